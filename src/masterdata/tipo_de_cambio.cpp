// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tipo_de_cambio.h"

#include "common/error.h"
#include "common/numeros.h"
#include "common/pagebuffer.h"
#include "common/tformatsettings.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/tmonedas.h"

#include <QDir>

using namespace sql;

namespace {
const QString kDolar = QStringLiteral("DOLARES AMERICANOS");
const QString kPeso = QStringLiteral("PESO URUGUAYO");
const QString kCompra = QStringLiteral("Compra");
const QString kCompraB = QStringLiteral("CompraB");
const QString kUR = QStringLiteral("UNIDAD REAJUSTABLE");
constexpr int kCodigoDolar = 840;

bool es_clave_dolar(const QString &moneda)
{
    return moneda == kCompra || moneda == kCompraB || moneda == u"Venta" || moneda == u"VentaB";
}
constexpr double kURSinDatos = 200;

// A rate as the report shows it: as stored, the dollar's with their four
// decimals and an arbitrage with the six it may keep; never fewer than four.
QString valor_de_reporte(double valor)
{
    QString t = FormatFloat(QStringLiteral("#,##0.000000"), valor);
    const qsizetype coma = t.lastIndexOf(FormatSettings().DecimalSeparator);
    while (coma >= 0 && t.size() - coma - 1 > 4 && t.endsWith(u'0'))
        t.chop(1);
    return t.rightJustified(15);
}

} // namespace

tipo_de_cambio::tipo_de_cambio(DBConn *db) : cons(db)
{
    aseguro_tabla(cons, tablas::D0000008);
    // An open read would hold the table against other workstations' writes.
    cons.Close();
}

void tipo_de_cambio::vinculo(Tmonedas *monedas) { monedas_ = monedas; }

bool tipo_de_cambio::leo_valor(const QDateTime &fecha, const QString &moneda, double &valor)
{
    const bool hay = abro(
        cons, {"select * from D0000008 where fecha=" + cons.fecha_sql(fecha), " and moneda=" + cons.StrQuoted(moneda)});
    valor = hay ? cons.FieldByName("valor").AsFloat() : 0;
    cons.Close();
    return hay;
}

bool tipo_de_cambio::divide(const QString &moneda)
{
    return moneda != u"EURO" && moneda != u"LIBRAS ESTERLINAS" && moneda != u"DOLARES NEOZELANDES" &&
           moneda != u"DOLARES AUSTRALIANOS";
}

double tipo_de_cambio::doy_valor(const QDateTime &fecha, const QString &moneda)
{
    if (moneda == kDolar)
        return 1;
    double v = 0;
    if (leo_valor(fecha, moneda, v)) {
        if (divide(moneda))
            return v;
        // A stored 0 is no rate; inverting it would give infinity.
        return v != 0 ? 1 / v : 0;
    }
    if (moneda != kCompraB)
        return 0;
    leo_valor(fecha, kCompra, v);
    return v;
}

double tipo_de_cambio::valor_real(const QDateTime &fecha, const QString &moneda)
{
    double v = 0;
    if (leo_valor(fecha, moneda, v))
        return v;
    const bool esDolar = monedas_ ? monedas_->doy_codigo(moneda) == kCodigoDolar : moneda == kDolar;
    return esDolar ? 1 : 0;
}

bool tipo_de_cambio::esta_valor(const QDateTime &fecha, const QString &moneda)
{
    double v = 0;
    return leo_valor(fecha, moneda, v);
}

bool tipo_de_cambio::alta(const QDateTime &fecha, const QString &moneda, double valor)
{
    // The dollar's rates keep four decimals. A currency's arbitrage keeps
    // the six it is typed and shown with: the peso value of the currency
    // divides by it, so a cut one would change the rate of its documents.
    if (es_clave_dolar(moneda))
        valor = redondeo_texto(4, valor);
    double anterior = 0;
    const QStringList donde{"where fecha=" + cons.fecha_sql(fecha), " and moneda=" + cons.StrQuoted(moneda)};
    if (!leo_valor(fecha, moneda, anterior))
        inserto_fila(cons, {tablas::D0000008,
                            {Campo::fijo("fecha", fecha), Campo::fijo("moneda", moneda), Campo::fijo("valor", valor)}});
    else
        ejecuto(cons, lineas_update(cons, {tablas::D0000008, {Campo::fijo("valor", valor)}}, donde));
    return true;
}

double tipo_de_cambio::doy_valor_Cotizacion(const QDateTime &fecha, const QString &moneda)
{
    if (moneda == kPeso)
        return 1;
    const double compra = doy_valor(fecha, kCompra);
    if (moneda == kDolar)
        return compra;
    const double v = doy_valor(fecha, moneda);
    if (v <= 0)
        return 0;
    // doy_valor has already inverted the four, so every currency divides.
    return divide(moneda) ? compra / v : compra * v;
}

double tipo_de_cambio::doy_valor_ur(const QDateTime &fecha, bool aproxima)
{
    const QString mes = fecha.date().toString(QStringLiteral("yyyyMM"));
    // A database without the table has no values.
    double valor = 0;
    const bool leido = sin_error([&] {
        valor = doy_real(cons, {"select valor from DUA00073 where fecha=" + cons.StrQuoted(mes),
                                " and nombre=" + cons.StrQuoted(kUR)});
    });
    cons.Close();
    if (!leido)
        return 0;
    // A stored 0 is a month without value, not a value.
    if (valor != 0 || !aproxima)
        return valor;
    valor = kURSinDatos;
    if (abro(cons, {"select * from DUA00073 where nombre=" + cons.StrQuoted(kUR), " ORDER BY FECHA"}))
        valor = cons.FieldByName("valor").AsFloat();
    cons.Close();
    return valor;
}

bool tipo_de_cambio::alta_ur(const QDateTime &fecha, double valor)
{
    const QString mes = fecha.date().toString(QStringLiteral("yyyyMM"));
    // A database without the table stores nothing, and says so by nothing.
    bool hay = false;
    const bool leido = sin_error([&] {
        hay = hay_fila(
            cons, {"select * from DUA00073 where nombre=" + cons.StrQuoted(kUR), " and fecha=" + cons.StrQuoted(mes)});
    });
    cons.Close();
    if (!leido)
        return true;
    if (!hay)
        inserto_fila(cons, {tablas::DUA00073,
                            {Campo::fijo("nombre", kUR), Campo::fijo("fecha", mes), Campo::fijo("valor", valor)}});
    else
        ejecuto(cons, lineas_update(cons, {tablas::DUA00073, {Campo::fijo("valor", valor)}},
                                    {"where fecha=" + cons.StrQuoted(mes), " and nombre=" + cons.StrQuoted(kUR)}));
    return true;
}

void tipo_de_cambio::reporte(const QDateTime &fecha)
{
    TPageBuffer pagina;
    const QString plantilla = QDir::current().filePath(QStringLiteral("cambios.html"));
    // Without its template the page would open blank, as if the day had no
    // rates.
    if (!pagina.SourceFromFile(plantilla))
        throw EOrvError(QStringLiteral("No se encontro la plantilla del reporte ") + plantilla +
                        QStringLiteral(" ni se pudo descargar"));
    pagina.SetVarVal(QStringLiteral("Fecha"), fecha.date().toString(QStringLiteral("dd/MM/yyyy")));
    abro(cons, {"select * from D0000008 where fecha=" + cons.fecha_sql(fecha), " order by moneda"});
    while (!cons.Eof()) {
        pagina.SetVarVal(cons.FieldByName("moneda").AsString(), valor_de_reporte(cons.FieldByName("valor").AsFloat()));
        cons.Next();
    }
    cons.Close();
    pagina.ViewContent(QStringLiteral(".HTML"));
}
