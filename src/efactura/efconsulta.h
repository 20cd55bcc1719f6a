// SPDX-License-Identifier: LicenseRef-Orvelina
// Small routines the e-invoicing data objects share over their query object:
// the guarded probe of a table or column, statements whose failure is
// expected (the object already exists), and the transaction that keeps a
// list whole while it is rewritten.
#pragma once

#include "data/dbconn.h"
#include "data/timpquery.h"

#include <QStringList>

namespace efsql {

// Closes the query and replaces its text by these lines.
void preparo(TImpQuery &q, const QStringList &lineas);
// Opens a SELECT; true when it ran. Any failure means the table or the
// probed column is missing. The query is closed again.
bool sondeo(TImpQuery &q, const QStringList &lineas);
// Opens a SELECT and leaves the query on its first row; raises on failure.
// True when a row came back.
bool abro(TImpQuery &q, const QStringList &lineas);
// Runs a statement; a failure travels to the caller.
void ejecuto(TImpQuery &q, const QStringList &lineas);
// Runs a statement whose failure is expected and ignored; true when it ran.
bool intento(TImpQuery &q, const QStringList &lineas);

// A list that is saved by deleting every row and inserting it again runs in
// one transaction, so a failure part way keeps the old rows. Rolls back on
// destruction unless confirmo() ran. Inside a transaction already open on
// the connection it does nothing: the outer owner decides.
class TransaccionLista {
public:
    explicit TransaccionLista(DBConn *db);
    ~TransaccionLista();
    TransaccionLista(const TransaccionLista &) = delete;
    TransaccionLista &operator=(const TransaccionLista &) = delete;
    void confirmo();

private:
    DBConn *db_;
    bool propia_ = false;
};

} // namespace efsql
