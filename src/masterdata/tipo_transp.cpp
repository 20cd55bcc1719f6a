// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tipo_transp.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

tipo_transp::tipo_transp(DBConn *db) : cons(db) {}

int tipo_transp::doy_codigo(const QString &nombre)
{
    return doy_entero(cons, {"select codigo from DUA00003 where nombre=" + cons.StrQuoted(nombre)});
}

QString tipo_transp::doy_nombre(int codigo)
{
    return doy_texto(cons, {"select nombre from DUA00003 where codigo=" + QString::number(codigo)});
}

orv::ListaCombo tipo_transp::cargo_combo(bool soloCosto)
{
    // The statement is built in parts so the costo filter is added only when asked for; without
    // it, every mode is listed.
    QStringList l{"select nombre from DUA00003"};
    if (soloCosto)
        l << "where costo=1";
    // There is no order clause, so the modes come in the database's order.
    return lista_combo(cons, l, FormaCombo("nombre").seleccion_unica());
}

orv::ListaCombo tipo_transp::cargo_combo_orvelina()
{
    // Filters only on the terrestre flag, not on costo.
    return lista_combo(cons, {"select nombre from DUA00003", "where terrestre=1"},
                       FormaCombo("nombre").seleccion_unica());
}
