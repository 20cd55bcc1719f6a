// SPDX-License-Identifier: LicenseRef-Orvelina
// Two small services of the invoice: the line templates the CRT chooser
// turns into lines, and the tax-rate questions (the rate of a tax at a date,
// the VAT of the lines for the paper print, per-line look-ups of a saved
// invoice).
#include "billing/factura.h"
#include "billing/tablasdocumentos.h"

#include "billing/plantillalineas.h"
#include "common/archivos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/numeroscfe.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cmath>

using namespace sql;

namespace {

// The kind is the value in the tipo column under which the line templates are stored and read, so
// the loader and the saver must use the same value.
constexpr int kTipoLineas = 1; // TR600097 kind of the invoice line templates

Dinero dinero(double x) { return Dinero::de_double(x); }

// The VAT of amounts grouped by rate: each rate's sum to the cent.
Dinero iva_por_tasa(const QMap<QString, Dinero> &montos)
{
    // Keys are rates held as exact text and read back with Dinero::de_texto. Rounding is done once
    // per rate group, not per line: two lines of 10.03 at rate 22 give 20.06 × 22 / 100 = 4.4132,
    // which becomes 4.41.
    Dinero s;
    for (auto it = montos.cbegin(); it != montos.cend(); ++it)
        s += (it.value() * Dinero::de_texto(it.key()) / 100).redondeado(2);
    return s;
}

} // namespace

// ---------------------------------------------------------------- line templates

void factura::cargo_definicion_lineas_facturacion()
{
    // Cleared first, so a reload replaces the list instead of appending to it.
    definicion_lineas_facturacion.clear();
    // Rows come back in their stored order; no rows leaves the list empty, which is what starts
    // the seeding below.
    for (abro(cons, {QStringLiteral("select texto from TR600097"), QStringLiteral("where tipo=") + num(kTipoLineas),
                     QStringLiteral("order by orden")});
         !cons.Eof(); cons.Next())
        definicion_lineas_facturacion << cons.FieldByName(QStringLiteral("texto")).AsString();
    cons.Close();
    if (!definicion_lineas_facturacion.isEmpty())
        return;
    // Seeded once: from then on the stored list is read.
    const QString archivo = archivo_en_carpeta(QDir::currentPath(), QLatin1String(kArchivoLineas));
    QFile f(archivo);
    // With no file name or a file that cannot be opened, the list stays empty and no error is
    // raised.
    if (archivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    definicion_lineas_facturacion = lineas_de_plantilla(f.readAll());
    // Storing the seeded list makes the next load find rows, so the file is not read again.
    salvo_definicion_lineas_facturacion();
}

void factura::salvo_definicion_lineas_facturacion()
{
    // The delete and every insert are confirmed together by t.confirmo(). Each row's orden is its
    // list index, so the loader's order by orden gives back the same sequence.
    Transaccion t(cons.Database);
    ejecuto(cons, {QStringLiteral("delete from TR600097"), QStringLiteral("where tipo=") + num(kTipoLineas)});
    for (int i = 0; i < definicion_lineas_facturacion.size(); ++i)
        inserto_fila(cons, {tablas::TR600097,
                            {Campo::fijo("tipo", kTipoLineas), Campo::fijo("orden", i),
                             Campo::fijo("texto", definicion_lineas_facturacion.at(i))}});
    t.confirmo();
}

// ---------------------------------------------------------------- rates

double factura::doy_valor_impuesto(const QString &impuesto, const QDate &f, int indIva)
{
    // Without the indicator service, every indicator rate is 0.
    auto tasa = [&](int indicador) { return v_.indicadores ? v_.indicadores->doy_tasa(indicador, f) : 0.0; };
    // A positive indicator ignores the tax name and the table entirely.
    if (indIva >= 1)
        return tasa(indIva);
    // Of the rows still valid at the date, the one that ends first.
    const double valor = doy_real(
        consImpuesto, {QStringLiteral("select valor from TR000064"),
                       QStringLiteral("where impuesto=") + consImpuesto.StrQuoted(impuesto),
                       QStringLiteral("and hasta>=") + consImpuesto.StrQuoted(f.toString(QStringLiteral("yyyyMMdd"))),
                       QStringLiteral("order by hasta")});
    // A zero from the table, whether there is no valid row or the value is zero, falls back: "IVA"
    // to indicator 3, "IVAMIN" to indicator 2, and any other name to 0.
    if (valor != 0)
        return valor;
    if (impuesto == QLatin1String("IVA"))
        return tasa(3);
    if (impuesto == QLatin1String("IVAMIN"))
        return tasa(2);
    return 0;
}

Dinero factura::iva()
{
    // A rate that is no number counts as 0, as dinero reads it.
    cfe::IvaPorTasa porTasa;
    for (const item_factura &l : *this) {
        // Lines that are not taxed add nothing, not even to a zero-rate group.
        if (!l.gravada())
            continue;
        double tasa = l.TasaIVA;
        // A line saved without a rate takes its indicator's rate at the invoice date when the
        // indicator is 2 or above, and otherwise the "IVA" rate at that date.
        if (tasa == 0)
            tasa = l.ivaIndicador >= 2 ? doy_valor_impuesto(QString(), fecha.date(), l.ivaIndicador)
                                       : doy_valor_impuesto(QStringLiteral("IVA"), fecha.date(), 0);
        if (!std::isfinite(tasa))
            tasa = 0;
        // Amounts are grouped by rate, and cfe::IvaPorTasa computes the total from those groups.
        porTasa.agrego(tasa, importe_de_linea(l));
    }
    return porTasa.total();
}

Dinero factura::doy_iva_fact(int cod, const QDate &)
{
    QMap<QString, Dinero> porTasa;
    // Reads the saved lines of invoice cod. Taxed and untaxed lines are not told apart here, so
    // only a line's stored rate decides its share, and a rate of 0 adds nothing.
    for (abro(cons, {QStringLiteral("select importe, TasaIVA from ") + tablasdoc::lineas_factura(),
                     QStringLiteral("where numero=") + num(cod)});
         !cons.Eof(); cons.Next())
        porTasa[dinero(cons.FieldByName(QStringLiteral("TasaIVA")).AsFloat()).texto_exacto()] +=
            dinero(cons.FieldByName(QStringLiteral("importe")).AsFloat());
    cons.Close();
    return iva_por_tasa(porTasa);
}

int factura::doy_ivaIndicadorPorLinea(int cod, int lin)
{
    return doy_entero(cons, {QStringLiteral("SELECT lf.ivaIndicador"),
                             QStringLiteral("FROM ") + tablasdoc::facturas() + QStringLiteral(" f,") +
                                 tablasdoc::lineas_factura() + QStringLiteral(" lf"),
                             QStringLiteral("WHERE f.codigo = lf.numero"), QStringLiteral("AND f.codigo = ") + num(cod),
                             QStringLiteral("AND lf.item = ") + num(lin)});
}

double factura::doy_ivaTasaPorLinea(int cod, int lin)
{
    if (!abro(cons, {QStringLiteral("SELECT lf.TasaIVA, lf.ivaIndicador, f.fecha"),
                     QStringLiteral("FROM ") + tablasdoc::facturas() + QStringLiteral(" f,") +
                         tablasdoc::lineas_factura() + QStringLiteral(" lf"),
                     QStringLiteral("WHERE f.codigo = lf.numero"), QStringLiteral("AND f.codigo = ") + num(cod),
                     QStringLiteral("AND lf.item = ") + num(lin)})) {
        // A line that is not found gives a rate of 0.
        cons.Close();
        return 0;
    }
    const double tasa = cons.FieldByName(QStringLiteral("TasaIVA")).AsFloat();
    const int indicador = cons.FieldByName(QStringLiteral("ivaIndicador")).AsInteger();
    const QDate fecha = cons.FieldByName(QStringLiteral("fecha")).AsDateTime().date();
    cons.Close();
    // A stored zero rate is replaced by its indicator's rate at the invoice's own date. Indicator
    // 1 keeps 0, and so does every indicator when the service is missing.
    if (Dinero::de_double(tasa).es_cero() && indicador != 1 && v_.indicadores)
        return v_.indicadores->doy_tasa(indicador, fecha);
    return tasa;
}

int factura::doy_conceptoPorLinea(int cod, int lin)
{
    return doy_entero(cons,
                      {QStringLiteral("SELECT cod_concepto"), QStringLiteral("FROM ") + tablasdoc::lineas_factura(),
                       QStringLiteral("WHERE numero = ") + num(cod), QStringLiteral("AND item = ") + num(lin)});
}
