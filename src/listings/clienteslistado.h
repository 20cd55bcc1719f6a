// SPDX-License-Identifier: LicenseRef-Orvelina
// The client master's names and document numbers for a listing's rows. The
// client tables may live in another database than the documents (the
// transport one), so a listing reads its documents in one statement and
// their clients' names in another, never one look-up per row.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class DBConn;

struct ClienteListado {
    QString nombre;
    QString documento; // numerodocumento
};

// The clients of those codes found in iclientes (the first row of a code);
// a code not found is missing from the answer. Database errors raise.
QHash<int, ClienteListado> clientes_por_codigo(DBConn *db, const QSet<int> &codigos);
