// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/empresas.h"

#include "data/campos.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

empresas::empresas(DBConn *db, int tipo_objeto) : cons(db)
{
    // se_creo_tabla keeps whether TR600110 was created by this construction; the outcome for
    // TR600111 is not kept.
    se_creo_tabla = aseguro_tabla(cons, tablas::TR600110).creada;
    aseguro_tabla(cons, tablas::TR600111);
    // Only some transport databases carry this column.
    conEmpresaFactura_ = existe_columna(db, "TR600110", "empresa_factura");
    cons.Close();
    // tipo is the category every filter here works in: salvo files under it, and existe_nombre and
    // cargo_combo only see companies filed under it.
    tipo = tipo_objeto;
}

Campos empresas::campos()
{
    // The names as loaded, in the clerk's case; salvo builds its own list with them upper-cased,
    // so this one serves loading and clearing.
    return {tablas::TR600110,
            QList<Campo>{{"nombre", nombre}, {"direccion", direccion}, {"ciudad", ciudad}} + campos_sin_nombres()};
}

// All but the three names, which a save writes in upper case.
QList<Campo> empresas::campos_sin_nombres()
{
    return {{"codigo", codigo},
            {"pais", pais},
            {"telefono", telefono},
            {"telefono1", telefono1},
            {"fax", fax},
            {"tipo_doc", tipo_doc},
            {"tipodocumentoDGI", TipoDocumentoDGI},
            {"nro_doc", nro_doc},
            {"contacto", contacto},
            {"facturacion", mostrarEnFacturacion}};
}

bool empresas::cargo_empresa(int id)
{
    if (!cargo_fila(cons, campos(), {"where codigo=" + num(id)}))
        return false;
    // A database without the column leaves empresa_factura as it was; inicializo is what clears
    // it.
    if (conEmpresaFactura_)
        empresa_factura = doy_texto(cons, {"select empresa_factura from TR600110", "where codigo=" + num(id)});
    return true;
}

int empresas::salvo()
{
    // Without a key the update would write into whatever rows hold code 0.
    if (codigo == 0)
        codigo = proximo_codigo(cons, "TR600110");
    const QList<Campo> nombres{Campo::fijo("nombre", nombre.toUpper()), Campo::fijo("direccion", direccion.toUpper()),
                               Campo::fijo("ciudad", ciudad.toUpper())};
    actualizo_fila(cons, {tablas::TR600110, nombres + campos_sin_nombres()});
    if (conEmpresaFactura_)
        ejecuto(cons, {"update TR600110 set ", "empresa_factura=" + cons.StrQuoted(empresa_factura),
                       "where codigo=" + num(codigo)});
    // The category link is inserted only when missing, so saving twice leaves one TR600111 row,
    // and links to other categories stay.
    if (!hay_fila(cons, {"select * from TR600111", "where id_empresa=" + num(codigo), "and id_categoria=" + num(tipo)}))
        inserto_fila(cons, {tablas::TR600111, {Campo::fijo("id_empresa", codigo), Campo::fijo("id_categoria", tipo)}});
    return codigo;
}

void empresas::inicializo()
{
    // Resets every field bound in campos(), codigo and the three names included.
    campos().reinicio();
    empresa_factura.clear();
}

int empresas::doy_codigo(const QString &nombreBuscado)
{
    // Exact match first; a miss (0) falls through to the trimmed search. Stored "ACME  " searched
    // as "ACME" misses here and is found by trim(nombre).
    if (const int cod = doy_entero(cons, {"select codigo from TR600110 where nombre=" + cons.StrQuoted(nombreBuscado)}))
        return cod;
    // The transport program may pad a name with blanks, before or after a
    // document copied it: the name without them still finds its company.
    const QString llano = nombreBuscado.trimmed();
    // Blanks alone give 0 rather than matching any name stored as blanks.
    if (llano.isEmpty())
        return 0;
    return doy_entero(cons, {"select codigo from TR600110 where trim(nombre)=" + cons.StrQuoted(llano)});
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
    // The company's own code is excluded, so saving it under its unchanged name is no clash.
    return hay_fila(cons,
                    {"select e.codigo from TR600110 e,TR600111 c where e.nombre=" + cons.StrQuoted(nombreBuscado),
                     "and e.codigo<>" + num(cod), "and e.codigo=c.id_empresa", "and c.id_categoria=" + num(tipo)});
}

orv::ListaCombo empresas::cargo_combo(int facturacion)
{
    QStringList l{"select e.codigo, e.nombre", "from TR600110 e, TR600111 c", "where c.id_empresa=e.codigo",
                  "and c.id_categoria=" + num(tipo)};
    // 0 or below lists the whole category.
    if (facturacion > 0)
        l << "and e.facturacion =" + num(facturacion);
    l << "order by e.nombre";
    // Rows with an empty name are left out; the name is the shown text and codigo the row's data.
    return lista_combo(cons, l, FormaCombo("nombre").codigo("codigo").omitir_vacios());
}

void empresas::eliminar(int cod) { ejecuto(cons, {"delete from TR600110 where codigo=" + num(cod)}); }
