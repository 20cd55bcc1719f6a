// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/bancos.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

// Every lookup runs on this single connection to DUA00011.
bancos::bancos(DBConn *db) : cons(db) {}

QString bancos::doy_nombre(int cod)
{
    // Codes are concatenated as numbers, while names go through StrQuoted.
    return doy_texto(cons, {"select nombre from DUA00011 where codigo=" + QString::number(cod)});
}

QString bancos::doy_nombre_por_nombre2(const QString &nombre2)
{
    return doy_texto(cons, {"select nombre from DUA00011 where nombre2=" + cons.StrQuoted(nombre2)});
}

int bancos::doy_codigo(const QString &nom)
{
    return doy_entero(cons, {"select codigo from DUA00011 where nombre=" + cons.StrQuoted(nom)});
}

int bancos::doy_codigo_brou(const QString &nom)
{
    return doy_entero(cons, {"select cod_brou from DUA00011 where nombre=" + cons.StrQuoted(nom)});
}

orv::ListaCombo bancos::cargo_combo()
{
    // Each name carries its bank code, in name order.
    return lista_combo(cons, {"select codigo, nombre from DUA00011", "order by nombre"},
                       FormaCombo("nombre").codigo("codigo"));
}

orv::ListaCombo bancos::cargo_combo_2()
{
    // This list offers the second name column, without codes.
    return lista_combo(cons, {"select nombre2 from DUA00011", "order by nombre2"}, FormaCombo("nombre2"));
}

orv::ListaCombo bancos::cargo_combo_latu()
{
    // Only banks with depo_latu=1 are listed, in no set order. With seleccion_unica, a lone item
    // is selected.
    return lista_combo(cons, {"select nombre from DUA00011", "where depo_latu=1"},
                       FormaCombo("nombre").seleccion_unica());
}
