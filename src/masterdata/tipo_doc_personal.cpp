// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tipo_doc_personal.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

Tipo_Doc_Personal::Tipo_Doc_Personal(DBConn *db) : cons(db) {}

Campos Tipo_Doc_Personal::campos()
{
    // Maps the four TR600112 columns to the four public members, so Cargo, inicializo and salvo
    // all act on exactly the same fields.
    return {tablas::TR600112, {{"codigo", Codigo}, {"pais", Cod_Pais}, {"Cod_doc", Cod_Doc}, {"Nombre", Nombre}}};
}

void Tipo_Doc_Personal::inicializo() { campos().reinicio(); }

// Reads the row with that code into the four members through the mapping above, and passes
// cargo_fila's answer on unchanged.
bool Tipo_Doc_Personal::Cargo(int codigo) { return cargo_fila(cons, campos(), {"where codigo = " + num(codigo)}); }

int Tipo_Doc_Personal::salvo()
{
    // A code of 0 marks a record not yet stored, so it takes the next code of TR600112 before the
    // write.
    if (Codigo == 0)
        Codigo = proximo_codigo(cons, "TR600112");
    // The row is written only after the code is set, so it carries that code, which is also what
    // the caller gets back.
    actualizo_fila(cons, campos());
    return Codigo;
}

int Tipo_Doc_Personal::doy_codigo(const QString &nombre, int pais)
{
    // The same name can exist in several countries, so the country narrows the match.
    return doy_entero(cons, {"select codigo from TR600112", "where nombre = " + cons.StrQuoted(nombre),
                             "and pais = " + QString::number(pais)});
}

QString Tipo_Doc_Personal::doy_nombre(int codigo)
{
    return doy_texto(cons, {"select nombre from TR600112", "where codigo = " + QString::number(codigo)});
}

int Tipo_Doc_Personal::doy_codigo_por_cod_doc(const QString &codDoc)
{
    return doy_entero(cons, {"select codigo from TR600112", "where cod_doc=" + cons.StrQuoted(codDoc)});
}

QString Tipo_Doc_Personal::doy_cod_doc_por_codigo(int codigo)
{
    return doy_texto(cons, {"select cod_doc from TR600112", "where codigo=" + QString::number(codigo)});
}

orv::ListaCombo Tipo_Doc_Personal::cargo_combo(int pais)
{
    // The items carry only names, not codes; callers turn a chosen name back into its code with
    // doy_codigo(nombre, pais).
    return lista_combo(cons,
                       {"select nombre from TR600112", "where pais = " + QString::number(pais), "order by nombre"},
                       FormaCombo("nombre").item_vacio());
}
