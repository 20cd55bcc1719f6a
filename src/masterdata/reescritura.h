// SPDX-License-Identifier: LicenseRef-Orvelina
// A list of rows rewritten as a whole (delete, then insert each) runs in one
// transaction, so that a failure part way keeps the old rows.
#pragma once

#include "data/dbconn.h"

#include <exception>

// Runs f inside a transaction of db, unless one is already open (then f
// joins it). A failure rolls back and travels on.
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
    if (propia)
        db->EndTransaction();
}
