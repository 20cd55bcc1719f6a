// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tipo_doc.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

// Every lookup below runs on this single query object, bound to the connection given here.
tipo_doc::tipo_doc(DBConn *db) : cons(db) {}

QString tipo_doc::doy_nombre(int codigo)
{
    return doy_texto(cons, {"select nombre from DUA00006 where codigo=" + QString::number(codigo)});
}

QString tipo_doc::doy_nombre(const QString &codigo)
{
    // The code goes through StrQuoted, so the statement compares codigo with a quoted literal,
    // while the int overload above writes a bare number.
    return doy_texto(cons, {"select nombre from DUA00006 where codigo=" + cons.StrQuoted(codigo)});
}

int tipo_doc::doy_codigo(const QString &nombre)
{
    return doy_entero(cons, {"select codigo from DUA00006 where nombre=" + cons.StrQuoted(nombre)});
}

QString tipo_doc::doy_codigo_DGI(int codigo)
{
    return doy_texto(cons, {"select codigo_dgi from DUA00006 where codigo=" + QString::number(codigo)});
}

orv::ListaCombo tipo_doc::cargo_combo()
{
    // With no order clause, the types come in whatever order the database returns them; each item
    // carries its type's code.
    return lista_combo(cons, {"select nombre,codigo from DUA00006"}, FormaCombo("nombre").codigo("codigo"));
}

orv::ListaCombo tipo_doc::cargo_combo_sin_interno()
{
    // Same statement and combo format as cargo_combo, so the two combos differ only by the row
    // with code 0.
    return lista_combo(cons, {"select nombre,codigo from DUA00006", "where codigo<>0"},
                       FormaCombo("nombre").codigo("codigo"));
}

orv::FilasLista tipo_doc::listoCodigoDescripcion()
{
    // Unlike the two combos, this is sorted by name; each row gives the code first, then the name.
    return filas_lista(cons, {"select codigo, nombre from DUA00006", "order by nombre"}, {"codigo", "nombre"});
}
