// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/efconsulta.h"

#include "common/error.h"

namespace efsql {

void preparo(TImpQuery &q, const QStringList &lineas)
{
    q.Close();
    q.SQL() = lineas;
}

bool sondeo(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    bool ok = true;
    try {
        q.Open();
    } catch (const EDatabaseError &) {
        ok = false;
    }
    q.Close();
    return ok;
}

bool abro(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    q.Open();
    return !q.Eof();
}

void ejecuto(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    q.ExecSQL();
}

bool intento(TImpQuery &q, const QStringList &lineas)
{
    try {
        ejecuto(q, lineas);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

TransaccionLista::TransaccionLista(DBConn *db) : db_(db)
{
    if (db_ && !db_->inTransaction())
        propia_ = db_->BeginTransaction();
}

TransaccionLista::~TransaccionLista()
{
    if (propia_)
        db_->RollbackTransaction();
}

void TransaccionLista::confirmo()
{
    if (!propia_)
        return;
    propia_ = false;
    if (!db_->EndTransaction()) {
        db_->RollbackTransaction();
        throw EDatabaseError(QStringLiteral("No se pudo confirmar la transaccion"));
    }
}

} // namespace efsql
