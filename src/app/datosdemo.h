// SPDX-License-Identifier: LicenseRef-Orvelina
// The sample data of the embedded default and of the tests: a few
// countries, two companies, the agency's clients (three of its own: RUT,
// identity card, foreign; and the senders and consignees of the sample
// CRTs, each with its e-mail address),
// the settings row's company name, two billing concepts, the document
// counters, the invoicing currencies (pesos and dollars), today's dollar
// rates, the agency as the issuer of its CFEs with
// CAE ranges (numbered by the program, not sent) and the transport samples
// (CRTs to invoice with their MICs). Each row is looked up first, so loading
// again adds nothing.
#pragma once

#include <QString>

class ObjetosGlobales;

// The names the samples use.
extern const QString kEmpresaDemo;       // the agency (the settings row's company)
extern const QString kTransportistaDemo; // a carrier abroad
// RUT, identity card, foreign; then the parties of the sample CRTs
// (numeros_crt_demo): two Uruguayan with a RUT, an Argentine, a Brazilian.
extern const char *const kClientesDemo[7];

// Through the shared objects; needs the objects created. Errors raise.
void cargo_datos_demo(ObjetosGlobales &og);
