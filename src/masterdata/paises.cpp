// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/paises.h"

#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

// The query cons is bound to db here and serves every lookup below; none of them checks for the
// table again.
paises::paises(DBConn *db) : cons(db)
{
    // Most sites bring the table with the customs database; a failure to
    // make it is passed over and shows at the first lookup.
    sin_error([this] { aseguro_tabla(cons, tablas::DUA00007); });
}

QString paises::doy_nombre(int codigo)
{
    // Lookups by code put the number into the statement as a literal, while lookups by name or
    // text quote the value with StrQuoted.
    return doy_texto(cons, {"select nombre from DUA00007 where codigo=" + QString::number(codigo)});
}

int paises::doy_codigo(const QString &n)
{
    return doy_entero(cons, {"select codigo from DUA00007 where nombre=" + cons.StrQuoted(n)});
}

QString paises::doy_codigo_pais(int codigo)
{
    return doy_texto(cons, {"select codigo_pais from DUA00007 where codigo=" + QString::number(codigo)});
}

// Reads the same codigo_pais column as doy_codigo_pais, so both methods give the same text for a
// code.
QString paises::doy_codigo_pais_DGI(int codigo) { return doy_codigo_pais(codigo); }

// codigo_latu is a second numbering of the same rows, separate from codigo; doy_cod_latu_por_cod
// translates from one to the other.
QString paises::doy_nombre_latu(int codigoLatu)
{
    return doy_texto(cons, {"select nombre from DUA00007 where codigo_latu=" + QString::number(codigoLatu)});
}

int paises::doy_codigo_latu(const QString &n)
{
    return doy_entero(cons, {"select codigo_latu from DUA00007 where nombre=" + cons.StrQuoted(n)});
}

int paises::doy_cod_latu_por_cod(int codigo)
{
    return doy_entero(cons, {"select codigo_latu from DUA00007 where codigo=" + QString::number(codigo)});
}

QString paises::doy_prefijo(int codigo)
{
    return doy_texto(cons, {"select prefijo from DUA00007 where codigo=" + QString::number(codigo)});
}

int paises::doy_codigo_por_prefijo(const QString &prefijo)
{
    return doy_entero(cons, {"select codigo from DUA00007 where prefijo=" + cons.StrQuoted(prefijo)});
}

int paises::doy_codigo_por_pais(const QString &texto)
{
    return doy_entero(cons, {"select codigo from DUA00007 where pais=" + cons.StrQuoted(texto)});
}

bool paises::es_oriente(int codigo)
{
    // True only when the stored region equals 2; any other region value gives false.
    return doy_entero(cons, {"select region from DUA00007 where codigo=" + QString::number(codigo)}) == 2;
}

orv::ListaCombo paises::cargo_combo()
{
    // Each item carries codigo as its data, and sin_limpiar leaves the combo's present items in
    // place.
    return lista_combo(cons, {"select codigo,nombre", "from DUA00007", "order by nombre"},
                       FormaCombo("nombre").codigo("codigo").sin_limpiar());
}

orv::ListaCombo paises::cargo_combo_latu()
{
    // Only countries with a positive codigo_latu are listed. No code column is named, so the items
    // carry names only.
    return lista_combo(cons, {"select nombre from DUA00007", "where codigo_latu>0"},
                       FormaCombo("nombre").sin_limpiar());
}

orv::ListaCombo paises::cargo_combo_tipo_1()
{
    // Lists the names of type 1 countries in upper case. There is no order clause, so the engine's
    // row order stands.
    return lista_combo(cons, {"select nombre from DUA00007 where tipo=1"}, FormaCombo("nombre").en_mayusculas());
}

orv::ListaCombo paises::cargo_combo_region(int region)
{
    QStringList l{"select nombre from DUA00007"};
    // A region of 0 or below adds no filter and lists every country.
    if (region > 0)
        l << "where region=" + QString::number(region);
    return lista_combo(cons, l, FormaCombo("nombre").en_mayusculas());
}

orv::FilasLista paises::listoCodigoDescripcion()
{
    // The caption is the code and the single sub-item is the name.
    return filas_lista(cons, {"select codigo, nombre from DUA00007", "order by nombre"}, {"codigo", "nombre"});
}

std::optional<QString> paises::Pais(const QString &tecleado)
{
    // Without an order clause, the name returned is the first match in whatever order the engine
    // returns rows.
    return completado(cons, {"select nombre from DUA00007"}, "nombre", tecleado);
}
