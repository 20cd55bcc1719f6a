// SPDX-License-Identifier: LicenseRef-Orvelina
// A list of rows rewritten as a whole (delete, then insert each) runs in one
// transaction, so that a failure part way keeps the old rows.
#pragma once

#include "common/error.h"
#include "data/dbconn.h"

#include <exception>

// Runs f inside a transaction of db, unless one is already open (then f
// joins it). A failure, or a refused commit, rolls back and travels on.
template <typename F>
void reescribo_en_transaccion(DBConn *db, F &&f)
{
    const bool propia = db && !db->inTransaction() && db->BeginTransaction();
    try {
        f();
    } catch (...) {
        if (propia)
            db->RollbackTransaction();
        throw;
    }
    // A commit the engine refused has rolled back: the old rows stand, and
    // the caller must not report the list as saved.
    if (propia && !db->EndTransaction())
        throw EOrvError(QStringLiteral("No se pudieron grabar los cambios en la base de datos"));
}
