// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/transaccion.h"

#include "common/error.h"
#include "data/dbconn.h"
#include "data/dialecto.h"
#include "data/sentencias.h"
#include "data/timpquery.h"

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

TurnoSesion::TurnoSesion(DBConn *db, qint64 clave) : db_(db), clave_(clave)
{
    if (const QString toma = dialecto::tomo_cerrojo_sesion(db_->motor, clave_); !toma.isEmpty()) {
        TImpQuery q(db_);
        sql::ejecuto(q, {toma});
        tomado_ = true;
    }
}

TurnoSesion::~TurnoSesion()
{
    if (tomado_)
        sin_error([this] {
            TImpQuery q(db_);
            sql::abro(q, {dialecto::suelto_cerrojo_sesion(db_->motor, clave_)});
            q.Close();
        });
}

void exijo_sin_transaccion(const QString &que)
{
    if (hay_transaccion_abierta())
        throw EOrvError(QStringLiteral("%1 no puede hacerse con una transaccion abierta").arg(que));
}
