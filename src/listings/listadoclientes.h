// SPDX-License-Identifier: LicenseRef-Orvelina
// The clients flagged for invoicing with their identity document, as the
// client listing shows them: name, address, the name of the document's
// tax-authority type and its number, by name; with a name, only the clients
// whose name contains it. One statement on the transport database.
//
// The type named is the client's tax-authority type, or the one its local
// type stands for when none is set (as the client object derives it): the
// local codes (1 identity card, 2 RUT, 3 passport) are not the authority's
// (3, 2, 5), and naming one by the other would show an identity card as
// "NIE".
#pragma once

#include <QList>
#include <QStringList>

class TImpQuery;
class TTipo_doc_DGI;

QList<QStringList> filas_listado_clientes(TImpQuery &q, TTipo_doc_DGI &tipos, const QString &nombre);
