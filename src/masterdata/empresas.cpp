// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/empresas.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

#include <QComboBox>

using namespace patron;
using namespace sql;

empresas::empresas(DBConn *db, int tipo_objeto) : cons(db)
{
    se_creo_tabla = false;
    if (!existe_tabla()) {
        creo_tabla();
        se_creo_tabla = true;
    }
    if (!sondeo(cons, {"select tipodocumentoDGI from TR600110", "where codigo=0"}))
        ejecuto(cons, {"alter table TR600110 add tipodocumentoDGI integer"});
    cons.Close();
    tipo = tipo_objeto;
}

bool empresas::existe_tabla()
{
    return sondeo(cons, {"select codigo from TR600110", "where codigo=0"});
}

void empresas::creo_tabla()
{
    // facturacion comes from a schema upgrade that finds no table on a new
    // database; every load and save needs it.
    ejecuto_cada(cons, {create_table("TR600110", {"codigo integer", "nombre varchar(240)", "direccion varchar(240)",
                                                  "ciudad varchar(200)", "pais integer", "telefono varchar(50)",
                                                  "telefono1 varchar(50)", "fax varchar(50)", "tipo_doc integer",
                                                  "tipodocumentoDGI integer", "nro_doc varchar(50)",
                                                  "contacto varchar(240)", "facturacion integer"}),
                        {"create unique index TR600110PX on TR600110 (codigo)"},
                        {"create index TR600110X01 on TR600110 (nombre)"},
                        {"create table TR600111 (", "id_empresa integer,", "id_categoria integer)"},
                        {"create unique index TR600111PX on TR600111 (id_empresa,id_categoria)"}});
}

bool empresas::cargo_empresa(int id)
{
    const bool hay = abro(cons, {"select * from TR600110 where codigo=" + num(id)});
    if (hay) {
        codigo = cons.FieldByName("codigo").AsInteger();
        nombre = cons.FieldByName("nombre").AsString();
        direccion = cons.FieldByName("direccion").AsString();
        ciudad = cons.FieldByName("ciudad").AsString();
        pais = cons.FieldByName("pais").AsInteger();
        telefono = cons.FieldByName("telefono").AsString();
        telefono1 = cons.FieldByName("telefono1").AsString();
        fax = cons.FieldByName("fax").AsString();
        tipo_doc = cons.FieldByName("tipo_doc").AsInteger();
        nro_doc = cons.FieldByName("nro_doc").AsString();
        contacto = cons.FieldByName("contacto").AsString();
        mostrarEnFacturacion = cons.FieldByName("facturacion").AsInteger() == 1;
        TipoDocumentoDGI = cons.FieldByName("TipoDocumentoDGI").AsInteger();
        // Only some transport databases carry this column.
        if (cons.hasField("empresa_factura"))
            empresa_factura = cons.FieldByName("empresa_factura").AsString();
    }
    cons.Close();
    return hay;
}

int empresas::salvo()
{
    if (codigo == 0)
        codigo = cons.ProximoCodigo("TR600110", 0, "CODIGO");
    ejecuto(cons, {"update TR600110 set ",
                   "nombre=" + cons.StrQuoted(nombre.toUpper()) + ",",
                   "direccion=" + cons.StrQuoted(direccion.toUpper()) + ",",
                   "ciudad=" + cons.StrQuoted(ciudad.toUpper()) + ",",
                   "pais=" + num(pais) + ",",
                   "telefono=" + cons.StrQuoted(telefono) + ",",
                   "telefono1=" + cons.StrQuoted(telefono1) + ",",
                   "fax=" + cons.StrQuoted(fax) + ",",
                   "tipo_doc=" + num(tipo_doc) + ",",
                   "tipodocumentoDGI=" + num(TipoDocumentoDGI) + ",",
                   "nro_doc=" + cons.StrQuoted(nro_doc) + ",",
                   "contacto=" + cons.StrQuoted(contacto) + ",",
                   mostrarEnFacturacion ? "facturacion=1" : "facturacion=0",
                   "where codigo=" + num(codigo)});
    try {
        ejecuto(cons, {"update TR600110 set ", "empresa_factura=" + cons.StrQuoted(empresa_factura),
                       "where codigo=" + num(codigo)});
    } catch (const std::exception &) {
        // the column is optional
    }
    if (!hay_fila(cons, {"select * from TR600111", "where id_empresa=" + num(codigo),
                         "and id_categoria=" + num(tipo)}))
        ejecuto(cons, {"insert into TR600111 values (" + num(codigo) + "," + num(tipo) + ")"});
    return codigo;
}

void empresas::inicializo()
{
    codigo = 0;
    nombre.clear();
    direccion.clear();
    pais = 0;
    telefono.clear();
    telefono1.clear();
    fax.clear();
    tipo_doc = 0;
    TipoDocumentoDGI = 0;
    nro_doc.clear();
    contacto.clear();
    mostrarEnFacturacion = false;
}

int empresas::doy_codigo(const QString &nombreBuscado)
{
    return doy_entero(cons, {"select codigo from TR600110 where nombre=" + cons.StrQuoted(nombreBuscado)});
}

int empresas::doy_codigo_por_nro_documento(const QString &nro)
{
    return doy_entero(cons, {"select codigo from TR600110 where nro_doc=" + cons.StrQuoted(nro)});
}

QString empresas::doy_nombre(int cod)
{
    return doy_texto(cons, {"select nombre from TR600110 where codigo=" + num(cod)});
}

bool empresas::existe_nombre(const QString &nombreBuscado, int cod)
{
    return hay_fila(cons, {"select e.codigo from TR600110 e,TR600111 c where e.nombre=" + cons.StrQuoted(nombreBuscado),
                           "and e.codigo<>" + num(cod), "and e.codigo=c.id_empresa",
                           "and c.id_categoria=" + num(tipo)});
}

void empresas::cargo_combo(QComboBox *combo, int facturacion)
{
    QStringList l{"select e.codigo, e.nombre", "from TR600110 e, TR600111 c", "where c.id_empresa=e.codigo",
                  "and c.id_categoria=" + num(tipo)};
    if (facturacion > 0)
        l << "and e.facturacion =" + num(facturacion);
    l << "order by e.nombre";
    patron::cargo_combo(combo, cons, l, FormaCombo("nombre").codigo("codigo").omitir_vacios());
}

void empresas::eliminar(int cod)
{
    ejecuto(cons, {"delete from TR600110 where codigo=" + num(cod)});
}
