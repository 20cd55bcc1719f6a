// SPDX-License-Identifier: LicenseRef-Orvelina
#include "basesviejas.h"

#include "data/dbconn.h"
#include "data/timpquery.h"

#include <QList>
#include <QMap>

namespace {

// One column of an old table, present at steps desde up to hasta - 1 (the step numbers v uses). A
// column that changed type is listed twice with adjoining ranges, e.g. TR600110's nombre is
// varchar(100) for steps 0 to 26 and varchar(240) from 27 on.
struct Columna {
    const char *nombre;
    const char *tipo; // "integer", "double", "date", "varchar(n)"
    int desde = 0;    // the step that added it
    int hasta = 99;   // from this step on the column has another type (next entry)
};

using Fila = QMap<QString, QString>; // column -> SQL literal

// A table and the rows to insert into it; desde is the first step at which the table exists, e.g.
// TR000065 only from step 9. Rows may name columns from any step, and creo keeps only those the
// step has.
struct Tabla {
    const char *nombre;
    QList<Columna> columnas;
    QList<Fila> filas;
    int desde = 0;
};

// Turns a column type into the engine's spelling. Only "double" differs, written "double
// precision" when the engine is POSTGRESQL; integer, date and varchar(n) pass through as given.
QString tipo(const char *t, const QString &motor)
{
    if (QLatin1String(t) == QLatin1String("double"))
        return motor == u"POSTGRESQL" ? QStringLiteral("double precision") : QStringLiteral("double");
    return QString::fromLatin1(t);
}

// Runs one statement on the given connection with a new TImpQuery; nothing is read back or
// returned.
void ejecuto(DBConn *db, const QString &sql)
{
    TImpQuery q(db);
    q.SQL() << sql;
    q.ExecSQL();
}

// Creates one table as it stood at step version and fills it with its rows. Columns appear in the
// order of the Columna list.
void creo(DBConn *db, const Tabla &t, int version)
{
    // A table from a later step is not created, and its rows are not inserted.
    if (version < t.desde)
        return;
    QStringList defs;
    QStringList nombres;
    for (const Columna &c : t.columnas) {
        // Keeps a column when desde <= version < hasta: at version 27 TR600110 gets codigo and
        // nombre varchar(240), since the varchar(100) entry ended at 27 and facturacion arrives
        // only at 28.
        if (version >= c.desde && version < c.hasta) {
            defs << QString::fromLatin1(c.nombre) + u' ' + tipo(c.tipo, db->TipoMotor);
            nombres << QString::fromLatin1(c.nombre);
        }
    }
    // Names and types are pasted into the statement unquoted, so they must already be valid
    // identifiers and types for the engine.
    ejecuto(db, QStringLiteral("create table %1 (%2)").arg(QString::fromLatin1(t.nombre), defs.join(u", ")));
    // Each row becomes one insert statement.
    for (const Fila &f : t.filas) {
        QStringList cols, vals;
        for (const QString &n : std::as_const(nombres)) {
            // A value for a column the step lacks is dropped, e.g. TR000043's rows lose codigo
            // before step 8 and saldo before step 4. A column the row does not name is left out of
            // the insert.
            if (f.contains(n)) {
                cols << n;
                vals << f.value(n);
            }
        }
        // The values are already SQL literals (from q, n or bare numbers) and are joined with no
        // further quoting.
        ejecuto(db, QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(QString::fromLatin1(t.nombre), cols.join(u','), vals.join(u',')));
    }
}

// Wraps a text in single quotes as an SQL literal; an apostrophe inside is not doubled, so none of
// the texts passed here contains one.
QString q(const QString &s) { return u'\'' + s + u'\''; }
// Always two decimals with a dot, whatever the locale: 1220 gives "1220.00".
QString n(double v) { return QString::number(v, 'f', 2); }

} // namespace

// Builds the invoicing tables on fact and the transport tables on mic as they stood at step v,
// with the same few clients, invoices and receipts at every step; conConfig01 adds the table that
// records the step.
void creo_base_vieja(DBConn *fact, DBConn *mic, int v, bool conConfig01)
{
    // True from the given step on: desde(2) holds for v = 2 and for every later step.
    const auto desde = [v](int paso) { return v >= paso; };
    // GAMMA SRL got its code from step 2 (invoices) and step 3 (current account).
    const QString gamma = desde(2) ? QString::number(kCodigoGamma) : QStringLiteral("0");
    const QString gammaCuenta = desde(3) ? gamma : QStringLiteral("0");

    // ---------------------------------------------------------- transport
    const QList<Tabla> transporte{
        {"iclientes",
         {{"codigo", "integer"},
          {"nombre", "varchar(240)"},
          {"direccion", "varchar(240)"},
          {"tipodocumento", "integer"},
          {"tipodocumentoDGI", "integer"},
          {"numerodocumento", "varchar(100)"},
          {"numerodocumentoefact", "varchar(100)"},
          {"pais", "integer"},
          {"inactivo", "integer"},
          {"telefono", "varchar(200)"}},
         [&] {
             // ACME SA and BETA LTDA hold codes 1 and 2 at every step. GAMMA SRL joins them only
             // from step 2, while the old TR000001 table holds it at every step.
             QList<Fila> f{{{"codigo", "1"}, {"nombre", q("ACME SA")}, {"inactivo", "0"}},
                           {{"codigo", "2"}, {"nombre", q("BETA LTDA")}, {"inactivo", "0"}}};
             if (desde(2))
                 f.append({{"codigo", gamma}, {"nombre", q("GAMMA SRL")}, {"inactivo", "0"}});
             return f;
         }()},
        // the old client table, where GAMMA SRL still lives
        {"TR000001",
         {{"nombre", "varchar(100)"},
          {"domicilio", "varchar(100)"},
          {"tipo_doc", "integer"},
          {"nro_doc", "varchar(30)"},
          {"ciunom", "varchar(50)"},
          {"telefono", "varchar(30)"},
          {"fax", "varchar(30)"},
          {"contacto", "varchar(50)"},
          {"mail", "varchar(100)"},
          {"facturacion", "varchar(10)"},
          {"despac", "varchar(10)"},
          {"pais", "varchar(50)"}},
         {{{"nombre", q("GAMMA SRL")},
           {"domicilio", q("RAMBLA 1")},
           {"tipo_doc", "2"},
           {"nro_doc", q("211111110019")},
           {"pais", q("URUGUAY")}}}},
        {"TR600001",
         {{"codigo", "integer"},
          {"nombre", "varchar(100)"},
          {"domicilio", "varchar(100)"},
          {"tipo_doc", "integer"},
          {"nro_doc", "varchar(30)"},
          {"ciunom", "varchar(50)"},
          {"telefono", "varchar(30)"},
          {"telefono2", "varchar(30)"},
          {"fax", "varchar(30)"},
          {"contacto", "varchar(50)"},
          {"contacto2", "varchar(50)"},
          {"mail", "varchar(100)"},
          {"facturacion", "integer"},
          {"despachante", "integer"},
          {"pais", "integer"}},
         {{{"codigo", "1"}, {"nombre", q("ACME SA")}, {"facturacion", "1"}, {"pais", "1"}},
          {{"codigo", "2"}, {"nombre", q("BETA LTDA")}, {"facturacion", "1"}, {"pais", "1"}}}},
        {"TR600004",
         {{"codigo", "integer"}, {"numero", "varchar(25)"}, {"empresa", "integer"}, {"facturado", "integer", 1}},
         {{{"codigo", "10"}, {"numero", q("UY123")}, {"empresa", "1"}, {"facturado", "1"}},
          {{"codigo", "11"}, {"numero", q("UY124")}, {"empresa", "1"}, {"facturado", "0"}}}},
        {"TR600110",
         {{"codigo", "integer"},
          {"nombre", "varchar(100)", 0, 27},
          {"nombre", "varchar(240)", 27},
          {"facturacion", "integer", 28}},
         {{{"codigo", "1"}, {"nombre", q("ORVELINA SA")}, {"facturacion", "1"}}}},
        {"TR600010",
         {{"codigo", "integer"}, {"cuentaYOrden", "integer", 23}},
         {{{"codigo", "1"}, {"cuentaYOrden", "0"}}}},
        {"DUA00007",
         {{"codigo", "integer"}, {"nombre", "varchar(100)"}},
         {{{"codigo", "1"}, {"nombre", q("URUGUAY")}}}},
    };
    // DUA00007 goes to the invoicing connection and every other transport table goes to mic,
    // created in list order.
    for (const Tabla &t : transporte)
        creo(t.nombre == QLatin1String("DUA00007") ? fact : mic, t, v);

    // ---------------------------------------------------------- invoicing
    const QList<Tabla> facturacion{
        {"TR000043",
         {{"numero", "integer"},
          {"cliente", "varchar(100)", 0, 22},
          {"cliente", "varchar(240)", 22},
          {"empresa", "varchar(100)"},
          {"fecha", "date"},
          {"moneda", "integer"},
          {"total", "double"},
          {"anulado", "integer"},
          {"referencia", "varchar(100)"},
          {"referencia_2", "varchar(100)"},
          {"vencimiento", "date"},
          {"CompraID", "varchar(50)"},
          {"cod_cli", "integer", 1},
          {"saldo", "double", 4},
          {"TipoCFE", "varchar(3)", 7},
          {"serie", "varchar(3)", 7},
          {"codigo", "integer", 8},
          {"formapago", "integer", 9},
          {"ClausulaVenta", "varchar(3)", 11},
          {"ModVenta", "integer", 11},
          {"Via_Transp", "integer", 11}},
         {{{"numero", "1"},
           {"codigo", "1"},
           {"cliente", q("ACME SA")},
           {"cod_cli", "1"},
           {"total", "1220"},
           {"saldo", n(kSaldoFactura1)},
           {"TipoCFE", q("F01")},
           {"serie", q("A")},
           {"formapago", "1"}},
          {{"numero", "2"},
           {"codigo", "2"},
           {"cliente", q("GAMMA SRL")},
           {"cod_cli", gamma},
           {"total", "500"},
           {"saldo", n(kSaldoFactura2)},
           {"TipoCFE", q("F01")},
           {"serie", q("A")},
           {"formapago", "1"}},
          {{"numero", "3"},
           {"codigo", "3"},
           {"cliente", q("BETA LTDA")},
           {"cod_cli", "2"},
           {"total", "300"},
           {"saldo", n(kSaldoFactura3)},
           {"TipoCFE", q("F01")},
           {"serie", q("A")},
           {"formapago", "1"}}}},
        {"TR000044",
         {{"numero", "integer"},
          {"item", "integer"},
          {"concepto", "varchar(240)"},
          {"importe", "double"},
          {"iva", "integer"},
          {"cod_concepto", "integer"},
          {"TasaIVA", "double"},
          {"CodRet", "varchar(8)", 9},
          {"tasaRet", "double", 9},
          {"MntSujetoaRet", "double", 9},
          {"ValRetPerc", "double", 9},
          {"cantidad", "double", 11},
          {"unidad", "varchar(4)", 11},
          {"ivaIndicador", "integer", 15}},
         {{{"numero", "1"},
           {"item", "1"},
           {"concepto", q("FLETE")},
           {"importe", "1000"},
           {"iva", "1"},
           {"TasaIVA", "22"},
           {"ivaIndicador", "3"}},
          {{"numero", "1"},
           {"item", "2"},
           {"concepto", q("SEGURO")},
           {"importe", "220"},
           {"iva", "0"},
           {"ivaIndicador", "1"}},
          {{"numero", "2"},
           {"item", "1"},
           {"concepto", q("FLETE")},
           {"importe", "500"},
           {"iva", "0"},
           {"ivaIndicador", "1"}},
          {{"numero", "3"},
           {"item", "1"},
           {"concepto", q("FLETE")},
           {"importe", "300"},
           {"iva", "1"},
           {"ivaIndicador", "3"}}}},
        {"TR000045",
         {{"codigo", "integer"},
          {"tipo", "varchar(1)"},
          {"numero", "integer"},
          {"fecha", "date"},
          {"cliente", "varchar(100)"},
          {"moneda", "integer"},
          {"importe", "double"},
          {"cod_cli", "integer", 1}},
         {{{"codigo", "1"}, {"tipo", q("F")}, {"numero", "1"}, {"cliente", q("ACME SA")}, {"cod_cli", "1"}},
          {{"codigo", "2"}, {"tipo", q("F")}, {"numero", "2"}, {"cliente", q("GAMMA SRL")}, {"cod_cli", gamma}},
          {{"codigo", "3"}, {"tipo", q("F")}, {"numero", "3"}, {"cliente", q("BETA LTDA")}, {"cod_cli", "2"}}}},
        {"TR000046",
         {{"numero", "integer"},
          {"fecha", "date"},
          {"cliente", "varchar(100)", 0, 19},
          {"cliente", "varchar(240)", 19},
          {"moneda", "integer"},
          {"total", "double"},
          {"anulado", "integer"},
          {"cod_cli", "integer", 1}},
         {{{"numero", "1"}, {"cliente", q("ACME SA")}, {"cod_cli", "1"}, {"total", "200"}, {"anulado", "0"}},
          {{"numero", "2"}, {"cliente", q("ACME SA")}, {"cod_cli", "1"}, {"total", "100"}, {"anulado", "1"}}}},
        {"TR000047",
         {{"numero", "integer"},
          {"item", "integer"},
          {"concepto", "varchar(240)"},
          {"factura", "integer"},
          {"importe", "double"},
          {"comision", "double"}},
         {{{"numero", "1"}, {"item", "1"}, {"factura", "1"}, {"importe", "200"}},
          {{"numero", "2"}, {"item", "1"}, {"factura", "1"}, {"importe", "100"}}}},
        {"TR000050",
         {{"tipo", "varchar(1)"},
          {"numera", "integer"},
          {"numero", "integer"},
          {"copias", "integer"},
          {"impr_vias", "integer"}},
         {}},
        {"TR000051",
         {{"numero", "double", 0, 8},
          {"fecha", "date"},
          {"cliente", "varchar(100)", 0, 19},
          {"cliente", "varchar(240)", 19},
          {"moneda", "integer"},
          {"total", "double"},
          {"anulado", "integer"},
          {"cod_cli", "integer", 1},
          {"codigo", "integer", 8},
          {"TipoCFE", "varchar(3)", 8},
          {"serie", "varchar(3)", 8},
          {"empresa", "varchar(200)", 21},
          {"numero", "integer", 8}},
         {{{"numero", "7"},
           {"codigo", "7"},
           {"cliente", q("ACME SA")},
           {"cod_cli", "1"},
           {"total", "122"},
           {"anulado", "0"},
           {"TipoCFE", q("C01")},
           {"serie", q("A")}},
          {{"numero", "8"},
           {"codigo", "8"},
           {"cliente", q("BETA LTDA")},
           {"cod_cli", "2"},
           {"total", "122"},
           {"anulado", "0"},
           {"TipoCFE", q("C01")},
           {"serie", q("A")}}}},
        {"TR000052",
         {{"numero", "integer"},
          {"item", "integer"},
          {"factura", "integer"},
          {"descripcion", "varchar(240)"},
          {"iva", "integer"},
          {"importe", "double"},
          {"TasaIVA", "double"},
          {"cod_concepto", "integer"},
          {"precioUnitario", "double"},
          {"facturaItem", "integer", 16},
          {"ivaIndicador", "integer", 16},
          {"cantidad", "double", 16}},
         {{{"numero", "7"},
           {"item", "1"},
           {"factura", "1"},
           {"descripcion", q("DESCUENTO")},
           {"iva", "1"},
           {"importe", desde(24) ? "100" : "122"},
           {"TasaIVA", "22"},
           {"facturaItem", "0"},
           {"ivaIndicador", "3"},
           {"cantidad", "1"}},
          {{"numero", "8"},
           {"item", "1"},
           {"factura", "3"},
           {"descripcion", q("DESCUENTO")},
           {"iva", "1"},
           {"importe", "100"},
           {"TasaIVA", "22"},
           {"facturaItem", "0"},
           {"ivaIndicador", "3"},
           {"cantidad", "1"}}}},
        {"TR000053", {{"empresa", "varchar(200)"}, {"valor", "double"}}, {}},
        {"TR000054", {{"via", "integer"}, {"descripcion", "varchar(100)"}}, {}},
        {"TR000055",
         {{"numero", "integer"},
          {"fecha", "date"},
          {"cliente", "integer"},
          {"moneda", "integer"},
          {"total", "double"},
          {"anulado", "integer"}},
         {}},
        {"TR000056",
         {{"numero", "integer"},
          {"item", "integer"},
          {"credito", "integer"},
          {"descripcion", "varchar(240)"},
          {"iva", "integer"},
          {"importe", "double"}},
         {}},
        {"TR000062",
         {{"codigo", "integer"}, {"nombre", "varchar(80)"}, {"LIQ_IVA", "integer"}, {"ivaIndicador", "integer", 15}},
         {{{"codigo", "1"}, {"nombre", q("FLETE")}, {"LIQ_IVA", "1"}, {"ivaIndicador", "3"}},
          {{"codigo", "2"}, {"nombre", q("SEGURO")}, {"LIQ_IVA", "0"}, {"ivaIndicador", "1"}}}},
        {"TR000063",
         {{"factura", "integer"}, {"empresa", "varchar(100)"}, {"crt", "varchar(20)"}, {"cod_crt", "integer", 1}},
         {{{"factura", "1"}, {"empresa", q("ORVELINA SA")}, {"crt", q("UY123")}, {"cod_crt", "10"}}}},
        {"TR000064", {{"impuesto", "varchar(10)"}, {"hasta", "varchar(8)"}, {"valor", "double"}}, {}},
        {"TR600097", {{"tipo", "integer"}, {"orden", "integer"}, {"texto", "varchar(240)"}}, {}, 1},
        {"TR000065",
         {{"tipo", "varchar(3)"}, {"codigo", "integer"}, {"orden", "integer"}, {"texto", "varchar(200)"}},
         {},
         9},
        {"DUA00073", {{"nombre", "varchar(100)"}, {"fecha", "varchar(8)"}, {"valor", "double"}}, {}, 12},
        {"C0000016",
         {{"codigo", "integer"},
          {"recibo", "integer"},
          {"documento", "varchar(50)"},
          {"banco", "varchar(100)"},
          {"numero", "varchar(30)"},
          {"moneda", "integer"},
          {"vencimiento", "date"},
          {"importe", "double"},
          {"tipocambio", "double"},
          {"sucursal", "varchar(50)"},
          {"librador", "varchar(100)"},
          {"nro_cuenta", "varchar(50)"},
          {"IDBanco", "integer", 6}},
         {{{"codigo", "1"},
           {"recibo", "1"},
           {"documento", q("CHEQUE")},
           {"banco", q("BANCO COMERCIAL")},
           {"importe", "200"},
           {"IDBanco", QString::number(kCodigoBancoComercial)}}}},
        {"CONFIG_FACT",
         {{"empresa", "varchar(200)"},
          {"concepto_oblig", "integer"},
          {"EnvioRecibos", "integer"},
          {"concepto_valorNulo", "integer", 13},
          {"caractlinea", "integer", 14},
          {"adendaMultiplePorDefecto", "integer", 18},
          {"mail_host", "varchar(200)", 20},
          {"mail_port", "integer", 20},
          {"mail_usuario", "varchar(200)", 20},
          {"mail_password", "varchar(200)", 20},
          {"mail_remitente", "varchar(200)", 20},
          {"mail_nombre", "varchar(200)", 20},
          {"mail_validar", "integer", 20},
          {"mail_copia", "varchar(200)", 20}},
         {{{"empresa", q("ORVELINA SA")},
           {"concepto_oblig", "0"},
           {"concepto_valorNulo", "0"},
           {"caractlinea", "0"},
           {"adendaMultiplePorDefecto", "0"}}}},
    };
    // Creates each invoicing table on fact as of step v, skipping those with a later desde
    // (TR600097 from 1, TR000065 from 9, DUA00073 from 12). Some values change with v: TR000051's
    // numero is double until step 8 and integer from then on, and the first TR000052 row's importe
    // is 122 before step 24 and 100 from it.
    for (const Tabla &t : facturacion)
        creo(fact, t, v);

    // The key indexes: the number until step 8 made codigo the key.
    if (desde(8)) {
        // From step 8 both tables are keyed on codigo; the unique index needs distinct codes, and
        // the rows here use 1 to 3 and 7 to 8.
        ejecuto(fact, QStringLiteral("create unique index TR000043PX on TR000043 (codigo)"));
        ejecuto(fact, QStringLiteral("create unique index TR000051PX on TR000051 (codigo)"));
    } else {
        // Before step 8, TR000043 has no codigo column and gets no key index, while TR000051 is
        // keyed on numero.
        ejecuto(fact, QStringLiteral("create unique index TR000051PX on TR000051 (numero)"));
    }
    // TR000065 exists only from step 9, so creating its index any earlier would refer to a table
    // that is not there.
    if (desde(9))
        ejecuto(fact, QStringLiteral("create index TR000065PX on TR000065 (tipo, codigo, orden)"));
    // config01 is made only on request, so a test can also build a database with no record of its
    // step.
    if (conConfig01) {
        ejecuto(fact, QStringLiteral("create table config01 (ult_act_fact integer)"));
        // ult_act_fact holds v itself, e.g. 23 for a database built as of step 23.
        ejecuto(fact, QStringLiteral("insert into config01 (ult_act_fact) values (%1)").arg(v));
    }
}
