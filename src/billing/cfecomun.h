// SPDX-License-Identifier: LicenseRef-Orvelina
// What every billing document writes alike into its CFE: the issuer from
// the e-invoicing configuration, the receiver from the client, and the
// principal of a document issued on behalf of a third party.
#pragma once

#include <QString>

class EDocumento;
class clientes;
class efactConfig;
class empresa;
class paises;

// The receiver's document type for the tax authority: the client's own when
// set, else the one its local type stands for (RUT 2, identity card 3,
// passport 5); unknown ones are "other" (4).
int tipo_doc_receptor(const clientes &c);

// Name, RUT, address, city and department of the issuer.
void lleno_emisor(EDocumento &d, const efactConfig &config);

// The receiver: its document (a RUT or an identity card is Uruguayan, any
// other foreign), name, address, city and country (code and name).
void lleno_receptor(EDocumento &d, const clientes &c, paises &p);

// For the types issued on behalf of a third party (EDocumento::
// lleva_complemento), the fiscal complement naming that company, found by
// its name; nothing for other types.
void agrego_complemento(EDocumento &d, const QString &tipoCfe, const QString &nombreEmpresa, empresa &e, paises &p,
                        const QString &rutEmisor);
