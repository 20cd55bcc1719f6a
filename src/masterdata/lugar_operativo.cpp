// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/lugar_operativo.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

lugar_operativo::lugar_operativo(DBConn *db) : cons(db) {}

orv::ListaCombo lugar_operativo::cargo_combo(int aduana)
{
    return lista_combo(cons, {"select * from TR600099", "where aduana=" + QString::number(aduana), "order by nombre"},
                       FormaCombo("nombre"));
}

int lugar_operativo::doy_codigo(int aduana, const QString &nombre)
{
    return doy_entero(cons, {"select codigo from TR600099", "where aduana=" + QString::number(aduana),
                             "and nombre=" + cons.StrQuoted(nombre)});
}

QString lugar_operativo::doy_codigo_dna(int codigo)
{
    return doy_texto(cons, {"select codigo_dna from TR600099", "where codigo=" + QString::number(codigo)});
}

QString lugar_operativo::doy_nombre(int codigo)
{
    return doy_texto(cons, {"select nombre from TR600099", "where codigo=" + QString::number(codigo)});
}

int lugar_operativo::doy_tipo_impresion(int tipoDocumento, int tipoOperacion, int aduana, const QDate &fecha)
{
    const QString dia = cons.StrQuoted(fecha.toString("yyyyMMdd"));
    return doy_entero(cons, {"SELECT tipoImpresion", "FROM IMPTE010",
                             "WHERE tipoDocumento = " + QString::number(tipoDocumento),
                             "AND tipoOperacion = " + QString::number(tipoOperacion),
                             "AND aduana = " + QString::number(aduana), "AND desde <= " + dia, "AND hasta >= " + dia});
}
