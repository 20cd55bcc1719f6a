// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/comision.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

using namespace sql;

comision::comision(DBConn *db) : cons(db) {}

double comision::doy_valor(const QString &emp)
{
    return doy_real(cons, {QStringLiteral("select valor from TR000053 where empresa=") + cons.StrQuoted(emp)});
}

void comision::salvo(const QString &emp, double val)
{
    Transaccion t(cons.Database);
    ejecuto(cons, {QStringLiteral("delete from TR000053 where empresa=") + cons.StrQuoted(emp)});
    ejecuto(cons, {QStringLiteral("insert into TR000053 (empresa,valor) values(") + cons.StrQuoted(emp) + u',' +
                   cons.FloatToStr(val) + u')'});
    t.confirmo();
}
