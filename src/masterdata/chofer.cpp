// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/chofer.h"

#include "data/sentencias.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "masterdata/tipo_doc_personal.h"

#include <QTreeWidget>

using namespace patron;
using namespace sql;

chofer::chofer(DBConn *db) : cons(db)
{
    se_creo_tabla = false;
    if (!existe_tabla()) {
        creo_tabla();
        se_creo_tabla = true;
    }
}

void chofer::vinculo(paises *p, Tipo_Doc_Personal *td)
{
    paises_ = p;
    tipos_doc_ = td;
}

bool chofer::existe_tabla()
{
    return sondeo(cons, {"select codigo from TR600028"});
}

void chofer::creo_tabla()
{
    // The key index is unique: two workstations reserving a code at once
    // must not both get it.
    ejecuto_cada(cons, {create_table("TR600028", {"codigo integer", "nombre varchar(240)", "direccion varchar(240)",
                                                  "telefono1 varchar(100)", "nro_doc varchar(15)", "pais integer",
                                                  "tipo_doc integer"}),
                        {"create unique index TR600028PX on TR600028 (codigo)"},
                        {"create index TR600028X01 on TR600028 (nombre)"}});
}

bool chofer::cargo(int codigo)
{
    const bool hay = abro(cons, {"select * from TR600028 where codigo=" + QString::number(codigo)});
    if (hay) {
        Codigo = codigo;
        nombre = cons.FieldByName("nombre").AsString();
        direccion = cons.FieldByName("direccion").AsString().trimmed();
        pais = cons.FieldByName("pais").AsInteger();
        tipo_doc = cons.FieldByName("tipo_doc").AsInteger();
        nro_doc = cons.FieldByName("nro_doc").AsString().trimmed();
        telefono1 = cons.FieldByName("telefono1").AsString();
    }
    cons.Close();
    return hay;
}

bool chofer::CargoPorNombre(const QString &nombreBuscado)
{
    if (!abro(cons, {"select codigo from TR600028 where nombre=" + cons.StrQuoted(nombreBuscado)})) {
        cons.Close();
        return false;
    }
    const int codigo = cons.FieldByName("codigo").AsInteger();
    cons.Close();
    Codigo = codigo;
    return cargo(codigo);
}

QString chofer::doy_nombre(int codigo)
{
    return doy_texto(cons, {"select nombre from TR600028 where codigo=" + QString::number(codigo)});
}

int chofer::doy_codigo(const QString &nombreBuscado)
{
    return doy_entero(cons, {"select codigo from TR600028 where nombre=" +
                             cons.StrQuoted(mayusculas_ascii(nombreBuscado.trimmed()))});
}

void chofer::cargo_combo(QComboBox *combo)
{
    patron::cargo_combo(combo, cons, {"select nombre from TR600028", "order by nombre"}, FormaCombo("nombre"));
}

void chofer::elimino(int codigo)
{
    ejecuto(cons, {"delete from TR600028", "where codigo=" + QString::number(codigo)});
}

void chofer::salvo()
{
    if (Codigo == 0)
        Codigo = proximo_codigo(cons, "TR600028");
    ejecuto(cons, {"update TR600028 set ",
                   "nombre=" + cons.StrQuoted(nombre) + ",",
                   "direccion=" + cons.StrQuoted(direccion) + ",",
                   "tipo_doc=" + QString::number(tipo_doc) + ",",
                   "nro_doc=" + cons.StrQuoted(nro_doc) + ",",
                   "telefono1=" + cons.StrQuoted(telefono1) + ",",
                   "pais=" + QString::number(pais),
                   "where codigo=" + QString::number(Codigo)});
}

void chofer::inicializo()
{
    Codigo = 0;
    nombre.clear();
    direccion.clear();
    pais = 0;
    tipo_doc = 0;
    nro_doc.clear();
    telefono1.clear();
}

// Caption and sub-items of the current row of a driver list.
QStringList chofer::columnas_lista()
{
    return {cons.FieldByName("nombre").AsString(),
            cons.FieldByName("direccion").AsString().trimmed(),
            paises_ ? paises_->doy_nombre(cons.FieldByName("pais").AsInteger()) : QString(),
            tipos_doc_ ? tipos_doc_->doy_nombre(cons.FieldByName("tipo_doc").AsInteger()) : QString(),
            cons.FieldByName("nro_doc").AsString().trimmed(),
            cons.FieldByName("telefono1").AsString()};
}

void chofer::listaParaExportar(QTreeWidget *lista)
{
    lista->clear();
    cargo_lista(lista, cons, {"select * from TR600028", "order by nombre"}, [this] { return columnas_lista(); },
                Marca::Tildada);
}

void chofer::listaPorNombreDocumento(QTreeWidget *lista, const QString &fragNombre, const QString &fragDocumento)
{
    // The fragments are matched here rather than by LIKE, so that the search
    // ignores case on every engine and takes "%" and "_" as typed.
    lista->clear();
    cargo_lista(
        lista, cons, {"select * from TR600028", "where 1 = 1", "order by nombre"},
        [&]() -> std::optional<QStringList> {
            const QStringList c = columnas_lista();
            if ((!fragNombre.isEmpty() && !contiene(c[0], fragNombre)) ||
                (!fragDocumento.isEmpty() && !contiene(cons.FieldByName("nro_doc").AsString(), fragDocumento)))
                return std::nullopt;
            return c;
        },
        Marca::SinTildar);
}
