// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/propietarios.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "masterdata/tipo_doc_personal.h"

using namespace patron;
using namespace sql;

// se_creo_tabla records whether aseguro_tabla made TR600006 during this construction.
propietarios::propietarios(DBConn *db) : cons(db) { se_creo_tabla = aseguro_tabla(cons, tablas::TR600006).creada; }

void propietarios::vinculo(paises *p, Tipo_Doc_Personal *td)
{
    // Neither pointer is owned. Either may stay null, and listaParaExportar then leaves the
    // country or document-type columns blank.
    paises_ = p;
    tipos_doc_ = td;
}

Campos propietarios::campos()
{
    // This single list of column–member pairs serves cargo_fila, actualizo_reservada and reinicio,
    // so a new column needs only one entry here.
    return {tablas::TR600006,
            {{"codigo", codigo},
             {"nombre", nombre},
             {"direccion", direccion},
             {"pais", pais},
             {"tipo_doc", tipo_doc},
             {"nro_doc", nro_doc},
             {"tipo_doc_rep", tipo_doc_rep},
             {"nro_doc_rep", nro_doc_rep},
             {"telefono1", telefono1},
             {"telefono2", telefono2},
             {"fax", fax},
             {"rol", rol},
             {"email", email},
             {"contacto", contacto}}};
}

bool propietarios::cargo_propietario(const QString &n)
{
    const int c = doy_codigo(n);
    // A code of 0 stands for a name not found, and then cargo is not called and the result is
    // false.
    return c != 0 && cargo(c);
}

bool propietarios::cargo(int cod) { return cargo_fila(cons, campos(), {"where codigo=" + num(cod)}); }

orv::ListaCombo propietarios::cargo_combo()
{
    // item_vacio puts the blank entry first. limpiar keeps its default, so the combo is emptied
    // before filling.
    return lista_combo(cons, {"select nombre,codigo from TR600006", "order by nombre"},
                       FormaCombo("nombre").codigo("codigo").item_vacio());
}

void propietarios::bajo(const QString &n)
{
    // Only the owner the name finds: two owners may share a name, and the
    // other one is no part of this deletion.
    const int c = doy_codigo(n);
    // A name that finds no owner (code 0) deletes nothing.
    if (c != 0)
        eliminar(c);
}

void propietarios::salvo()
{
    // nuevo is taken before proximo_codigo assigns a code, so actualizo_reservada still knows the
    // row must be inserted. The message names the owner when the row has gone from the table
    // because another workstation deleted it.
    const bool nuevo = codigo == 0;
    if (nuevo)
        codigo = proximo_codigo(cons, "TR600006");
    actualizo_reservada(
        cons, campos(), codigo, nuevo,
        QStringLiteral("El propietario %1 fue eliminado desde otro puesto y no se guardó.").arg(nombre));
}

// Resets every member in the column list, codigo among them.
void propietarios::inicializo() { campos().reinicio(); }

int propietarios::doy_codigo(const QString &n)
{
    return doy_entero(cons, {"select codigo from TR600006 where nombre=" + cons.StrQuoted(n)});
}

QString propietarios::doy_nombre(int cod)
{
    return doy_texto(cons, {"select nombre from TR600006 where codigo=" + QString::number(cod)});
}

bool propietarios::existe_nombre(const QString &n, int cod)
{
    // True when an owner with another code has the name. Passing the loaded code keeps the owner's
    // own row from counting.
    return hay_fila(
        cons, {"select codigo from TR600006 where nombre=" + cons.StrQuoted(n), "and codigo<>" + QString::number(cod)});
}

// Removes the row by code only; this statement touches no other table.
void propietarios::eliminar(int cod) { ejecuto(cons, {"delete from  TR600006 where codigo=" + QString::number(cod)}); }

orv::FilasLista propietarios::listaParaExportar()
{
    // campo reads the query's current row, so it is only valid inside the row function below.
    auto campo = [this](const char *c) { return cons.FieldByName(c).AsString(); };
    auto tipo = [this](const char *c) {
        // Document types are shown by name through the linked catalogue, and blank when none is
        // linked.
        return tipos_doc_ ? tipos_doc_->doy_nombre(cons.FieldByName(c).AsInteger()) : QString();
    };
    return filas_lista(
        cons, {"select * from  TR600006", "order by nombre"},
        [&]() -> std::optional<QStringList> {
            // The export column order differs from campos(): the country and document-type codes
            // are replaced by names, and rol comes last.
            return QStringList{campo("nombre"),
                               campo("direccion"),
                               paises_ ? paises_->doy_nombre(cons.FieldByName("pais").AsInteger()) : QString(),
                               tipo("tipo_doc"),
                               campo("nro_doc"),
                               tipo("tipo_doc_rep"),
                               campo("nro_doc_rep"),
                               campo("telefono1"),
                               campo("telefono2"),
                               campo("fax"),
                               campo("contacto"),
                               campo("email"),
                               campo("rol")};
        },
        Marca::Tildada);
}
