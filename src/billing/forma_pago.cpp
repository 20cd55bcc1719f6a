// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/forma_pago.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace sql;

forma_pago::forma_pago(DBConn *db) : cons(db) {}

orv::ListaCombo forma_pago::cargo_combo()
{
    orv::ListaCombo l = patron::lista_combo(cons, {QStringLiteral("select * from TR000049")},
                                            patron::FormaCombo(QStringLiteral("Nombre")));
    // The other program may keep the names padded to the column: an
    // instrument is stored under the name without the blanks.
    for (auto &item : l.items)
        item.texto = item.texto.trimmed();
    return l;
}

QString forma_pago::doy_nombre(const QString &c)
{
    return doy_texto(cons, {QStringLiteral("select nombre from TR000049 where codigo=") + cons.StrQuoted(c)});
}

QString forma_pago::doy_codigo(const QString &n)
{
    return doy_texto(cons, {QStringLiteral("select codigo from TR000049 where nombre=") + cons.StrQuoted(n)});
}
