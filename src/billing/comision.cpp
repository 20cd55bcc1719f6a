// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/comision.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

using namespace sql;

comision::comision(DBConn *db) : cons(db) {}

double comision::doy_valor(const QString &emp)
{
    const QStringList exacta{QStringLiteral("select valor from TR000053 where empresa=") + cons.StrQuoted(emp)};
    if (hay_fila(cons, exacta))
        return doy_real(cons, exacta);
    // The company's name with or without the blanks the transport program
    // may pad it with: the settings keep the rate under the name the company
    // box shows, an invoice the name it was issued with.
    return doy_real(
        cons, {QStringLiteral("select valor from TR000053 where trim(empresa)=") + cons.StrQuoted(emp.trimmed())});
}

void comision::salvo(const QString &emp, double val)
{
    Transaccion t(cons.Database);
    ejecuto(cons, {QStringLiteral("delete from TR000053 where empresa=") + cons.StrQuoted(emp)});
    ejecuto(cons, {QStringLiteral("insert into TR000053 (empresa,valor) values(") + cons.StrQuoted(emp) + u',' +
                   cons.FloatToStr(val) + u')'});
    t.confirmo();
}
