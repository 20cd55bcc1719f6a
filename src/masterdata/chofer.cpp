// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/chofer.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "masterdata/tipo_doc_personal.h"

using namespace patron;
using namespace sql;

// se_creo_tabla records whether aseguro_tabla had to create TR600028 during this construction.
chofer::chofer(DBConn *db) : cons(db) { se_creo_tabla = aseguro_tabla(cons, tablas::TR600028).creada; }

void chofer::vinculo(paises *p, Tipo_Doc_Personal *td)
{
    paises_ = p;
    tipos_doc_ = td;
}

Campos chofer::campos()
{
    // Loading, saving and resetting all go through this one column-to-member map.
    return {tablas::TR600028,
            {{"codigo", Codigo},
             {"nombre", nombre},
             {"direccion", direccion},
             {"pais", pais},
             {"tipo_doc", tipo_doc},
             {"nro_doc", nro_doc},
             {"telefono1", telefono1}}};
}

bool chofer::cargo(int codigo) { return cargo_fila(cons, campos(), {"where codigo=" + num(codigo)}); }

bool chofer::CargoPorNombre(const QString &nombreBuscado)
{
    // The name must match exactly here, unlike doy_codigo, which trims and upper-cases it first.
    if (!abro(cons, {"select codigo from TR600028 where nombre=" + cons.StrQuoted(nombreBuscado)})) {
        cons.Close();
        return false;
    }
    const int codigo = cons.FieldByName("codigo").AsInteger();
    // The code is read and the query closed before cargo reuses the same cons. Codigo is set
    // first, so it keeps the found code even if the load then fails.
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

orv::ListaCombo chofer::cargo_combo()
{
    return lista_combo(cons, {"select nombre from TR600028", "order by nombre"}, FormaCombo("nombre"));
}

void chofer::elimino(int codigo) { ejecuto(cons, {"delete from TR600028", "where codigo=" + QString::number(codigo)}); }

void chofer::salvo()
{
    // A code of 0 means a new driver, which takes the next free code before actualizo_reservada
    // writes the row.
    const bool nuevo = Codigo == 0;
    if (nuevo)
        Codigo = proximo_codigo(cons, "TR600028");
    actualizo_reservada(cons, campos(), Codigo, nuevo,
                        QStringLiteral("El chofer %1 fue eliminado desde otro puesto y no se guardó.").arg(nombre));
}

void chofer::inicializo() { campos().reinicio(); }

// Caption and sub-items of the current row of a driver list.
QStringList chofer::columnas_lista()
{
    // The first entry, the name, is the caption. Country and document type names come from the
    // linked catalogues and are empty when those are not linked.
    return {cons.FieldByName("nombre").AsString(),
            cons.FieldByName("direccion").AsString().trimmed(),
            paises_ ? paises_->doy_nombre(cons.FieldByName("pais").AsInteger()) : QString(),
            tipos_doc_ ? tipos_doc_->doy_nombre(cons.FieldByName("tipo_doc").AsInteger()) : QString(),
            cons.FieldByName("nro_doc").AsString().trimmed(),
            cons.FieldByName("telefono1").AsString()};
}

orv::FilasLista chofer::listaParaExportar()
{
    return filas_lista(
        cons, {"select * from TR600028", "order by nombre"}, [this] { return columnas_lista(); }, Marca::Tildada);
}

orv::FilasLista chofer::listaPorNombreDocumento(const QString &fragNombre, const QString &fragDocumento)
{
    // The fragments are matched here rather than by LIKE, so that the search
    // ignores case on every engine and takes "%" and "_" as typed.
    return filas_lista(
        cons, {"select * from TR600028", "where 1 = 1", "order by nombre"},
        [&]() -> std::optional<QStringList> {
            // c[0] is the name. The document fragment is tested against the raw nro_doc, not the
            // trimmed copy in the row.
            const QStringList c = columnas_lista();
            // An empty fragment matches every driver. For example, a name fragment "per" with an
            // empty document fragment keeps each driver whose name contains "per", and
            // std::nullopt drops the rest.
            if ((!fragNombre.isEmpty() && !contiene(c[0], fragNombre)) ||
                (!fragDocumento.isEmpty() && !contiene(cons.FieldByName("nro_doc").AsString(), fragDocumento)))
                return std::nullopt;
            return c;
        },
        Marca::SinTildar);
}
