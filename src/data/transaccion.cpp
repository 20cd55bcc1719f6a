// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/transaccion.h"

#include "common/error.h"
#include "data/dbconn.h"

Transaccion::Transaccion(DBConn *db) : db_(db)
{
    if (db_)
        db_->entro_transaccion();
}

Transaccion::~Transaccion()
{
    if (db_ && !cerrada_)
        db_->abandono_nivel();
}

void Transaccion::confirmo()
{
    if (!db_ || cerrada_)
        return;
    cerrada_ = true;
    db_->confirmo_nivel();
}

void exijo_sin_transaccion(const QString &que)
{
    if (hay_transaccion_abierta())
        throw EOrvError(QStringLiteral("%1 no puede hacerse con una transaccion abierta").arg(que));
}
