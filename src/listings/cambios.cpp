// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/cambios.h"

#include "common/httpsclient.h"
#include "common/serviciosweb.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/tipo_de_cambio.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// The keys under which the four dollar rates are stored and looked up, and also the names the
// service's answer gives them; kUR is matched only against the answer's names, since the unit is
// read and stored through doy_valor_ur and alta_ur.
const QString kCompra = QStringLiteral("Compra");
const QString kVenta = QStringLiteral("Venta");
const QString kCompraB = QStringLiteral("CompraB");
const QString kVentaB = QStringLiteral("VentaB");
const QString kUR = QStringLiteral("UNIDAD REAJUSTABLE");

// Fixed point with `decimales` places, padded with blanks on the left to `ancho` characters; a
// longer text is kept whole, not cut. For example, fijo(39.875, 4, 10) gives "   39.8750".
QString fijo(double v, int decimales, int ancho) { return QString::number(v, 'f', decimales).rightJustified(ancho); }

// An empty text counts as 0; any other must be a number.
bool vacio_o_positivo(const QString &texto)
{
    // A blank or whitespace-only text passes, so a cleared control is accepted; "0" goes on to
    // leo_numero and is refused by the test *v > 0.
    if (texto.trimmed().isEmpty())
        return true;
    const std::optional<double> v = leo_numero(texto);
    return v && *v > 0;
}

// An empty or unreadable text yields 0, and for a dollar rate salvo_cambios takes 0 to mean "store
// nothing".
double valor_de(const QString &texto) { return leo_numero(texto).value_or(0); }

} // namespace

std::optional<double> leo_numero(const QString &texto)
{
    // With the pattern below, "12", "+3.", ".5" and " 7.25 " are accepted, while "1,5", "4e1", "."
    // and "" are refused.
    const QString t = texto.trimmed();
    // Digits with the decimal point and nothing else: the C locale would
    // also read an exponent, so a rate typed "4e1" would be one of 40.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    // The decimal point only: the C locale would otherwise skip a comma as
    // a thousands separator, so a rate typed "39,875" would read 39875.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool bien = false;
    const double v = c.toDouble(t, &bien);
    // A digit string too long for a double is refused rather than kept as an infinite rate.
    if (!bien || !std::isfinite(v))
        return std::nullopt;
    return v;
}

CambiosDia cargo_cambios(tipo_de_cambio &tc, const QDate &dia, const QStringList &monedas)
{
    // Rates are looked up at the start of the day, the same instant salvo_cambios stores them
    // under.
    const QDateTime fecha = dia.startOfDay();
    auto dolar = [&](const QString &clave) {
        // An empty text, rather than 0, marks a dollar rate not stored, so the control shows blank
        // and chequeo_cambios lets it pass.
        return tc.esta_valor(fecha, clave) ? fijo(tc.valor_real(fecha, clave), 4, 10) : QString();
    };
    CambiosDia d;
    d.compra = dolar(kCompra);
    d.venta = dolar(kVenta);
    d.compraB = dolar(kCompraB);
    d.ventaB = dolar(kVentaB);
    for (const QString &m : monedas)
        d.arbitrajes.append({m, tc.esta_valor(fecha, m) ? fijo(tc.valor_real(fecha, m), 6, 15) : QString()});
    // The unit is always formatted, never left empty, so it always reaches chequeo_cambios as a
    // number; a month without a unit shows "0.000000", which that check refuses.
    d.ur = fijo(tc.doy_valor_ur(fecha, false), 6, 15);
    return d;
}

std::optional<kit::Falla> chequeo_cambios(const CambiosDia &d, int *fila)
{
    // The order of the exijo calls is the order of the checks, and primera() gives the refusal
    // that is reported.
    kit::Chequeos c;
    c.exijo([&] { return vacio_o_positivo(d.compra); }, QStringLiteral("dolarcompra"),
            QStringLiteral("Dolar Comprador FDO BCU Incorrecto"))
        .exijo([&] { return vacio_o_positivo(d.venta); }, QStringLiteral("dolarventa"),
               QStringLiteral("Dolar Vendedor FDO BCU Incorrecto"))
        .exijo(
            [&] {
                const double compra = valor_de(d.compra), venta = valor_de(d.venta);
                // The order test applies only when both rates are above 0. Compra 40.10 with venta
                // 39.90 is refused; an empty venta reads 0 and passes.
                return !(compra > 0 && venta > 0 && venta < compra);
            },
            QStringLiteral("dolarventa"), QStringLiteral("Dolar Vendedor FDO BCU mayor a Comprador FDO BCU "))
        // A banknote rate is stored like the others, so it is checked like
        // them: a negative or unreadable one would be a rate of the day.
        .exijo([&] { return vacio_o_positivo(d.compraB); }, QStringLiteral("compra_b"),
               QStringLiteral("Dolar Comprador BILLETE Incorrecto"))
        .exijo([&] { return vacio_o_positivo(d.ventaB); }, QStringLiteral("venta_b"),
               QStringLiteral("Dolar Vendedor BILLETE Incorrecto"));
    // The rates table holds names of limited width: a longer name fails the
    // whole day on an engine that enforces it and is cut or kept on another.
    const int largo = tablas::D0000008.columna(QStringLiteral("moneda"))->largo;
    // Each arbitrage adds two checks, and i is its grid row.
    for (int i = 0; i < d.arbitrajes.size(); ++i) {
        const auto &a = d.arbitrajes.at(i);
        // i is captured by copy, so each check reports its own row; *fila is written only on a
        // refusal, and only when the caller passed fila.
        auto marco = [i, fila](bool bien) {
            if (!bien && fila)
                *fila = i;
            return bien;
        };
        // The name's width matters only for a rate that salvo_cambios will store, so a blank
        // arbitrage passes both checks whatever its name.
        c.exijo([a, marco] { return marco(vacio_o_positivo(a.second)); }, QStringLiteral("arbitrajes"),
                QStringLiteral("Arbitraje de ") + a.first + QStringLiteral(" incorrecto"))
            .exijo([a, marco, largo] { return marco(a.second.trimmed().isEmpty() || a.first.size() <= largo); },
                   QStringLiteral("arbitrajes"),
                   QStringLiteral("El arbitraje de ") + a.first +
                       QStringLiteral(" no se puede guardar: el nombre de la moneda tiene mas de %1 caracteres")
                           .arg(largo));
    }
    c.exijo(
        [&] {
            // Unlike the dollar rates, the unit may not be blank: an empty text makes leo_numero
            // give nullopt.
            const std::optional<double> ur = leo_numero(d.ur);
            return ur && *ur > 0;
        },
        QStringLiteral("ur"), QStringLiteral("Unidad Reajustable incorrecta"));
    return c.primera();
}

void salvo_cambios(tipo_de_cambio &tc, const QDate &dia, const CambiosDia &d, const CambiosDia *leidos)
{
    const QDateTime fecha = dia.startOfDay();
    // Whether a text is to be stored: not when it is left as it was read.
    const auto nuevo = [&d, leidos](QString CambiosDia::*campo) { return !leidos || d.*campo != leidos->*campo; };
    // Every alta below runs in this one transaction; if one raises, confirmo is never reached.
    Transaccion t(tc.cons.Database);
    const std::pair<QString, QString CambiosDia::*> dolares[] = {{kCompra, &CambiosDia::compra},
                                                                 {kVenta, &CambiosDia::venta},
                                                                 {kCompraB, &CambiosDia::compraB},
                                                                 {kVentaB, &CambiosDia::ventaB}};
    for (const auto &[clave, campo] : dolares) {
        const double v = valor_de(d.*campo);
        // A zero dollar rate, whether empty or unreadable, is skipped. Clearing a control
        // therefore does not remove a rate already stored.
        if (v != 0 && nuevo(campo))
            tc.alta(fecha, clave, v); // the dollar's rates are kept with 4 decimals
    }
    for (qsizetype i = 0; i < d.arbitrajes.size(); ++i) {
        const auto &[moneda, texto] = d.arbitrajes.at(i);
        // A row counts as read only when name and text both match the row at the same index; a row
        // past the end of the read list is new.
        const bool comoSeLeyo =
            leidos && i < leidos->arbitrajes.size() && leidos->arbitrajes.at(i) == d.arbitrajes.at(i);
        if (!texto.trimmed().isEmpty() && !comoSeLeyo)
            tc.alta(fecha, moneda, valor_de(texto));
    }
    // The unit is stored when its text changed, even if the new text reads as 0.
    if (nuevo(&CambiosDia::ur))
        tc.alta_ur(fecha, valor_de(d.ur));
    t.confirmo();
}

QList<LineaCambio> leo_respuesta_cambios(const QString &respuesta)
{
    QList<LineaCambio> lineas;
    for (const QString &crudo : respuesta.split(u'\n')) {
        const QString linea = crudo.trimmed();
        // Name and value are cut from the trimmed line at fixed places: 21 characters from index
        // 10, and 13 from index 31. A line shorter than 11 characters gives an empty name and is
        // skipped.
        const QString nombre = linea.mid(10, 21).trimmed();
        if (nombre.isEmpty())
            continue;
        lineas.append({nombre, linea.mid(31, 13).trimmed()});
    }
    return lineas;
}

std::optional<QString> aplico_respuesta(const QList<LineaCambio> &lineas, CambiosDia &d, const QDate &dia)
{
    // Changes go into a copy and reach d only at the end, so a refused answer leaves d untouched.
    CambiosDia nuevo = d;
    bool alguna = false;
    for (const LineaCambio &l : lineas) {
        QString *destino = nullptr;
        // Names must match exactly; "compra" in small letters is an unknown name and is dropped.
        if (l.nombre == kCompraB)
            destino = &nuevo.compraB;
        else if (l.nombre == kVentaB)
            destino = &nuevo.ventaB;
        else if (l.nombre == kCompra)
            destino = &nuevo.compra;
        else if (l.nombre == kVenta)
            destino = &nuevo.venta;
        else if (l.nombre == kUR)
            destino = &nuevo.ur;
        else
            for (auto &a : nuevo.arbitrajes)
                if (a.first == l.nombre)
                    destino = &a.second; // the last row of that name
        // An unknown name is skipped before its value is read, so a bad value there refuses
        // nothing.
        if (!destino)
            continue;
        const std::optional<double> v = leo_numero(l.valor);
        // The first bad value of a known name refuses the whole answer, even if earlier lines were
        // good.
        if (!v || *v <= 0)
            return QStringLiteral("La respuesta del servicio de tipos de cambio es incorrecta: ") + l.nombre +
                   QStringLiteral(" \"") + l.valor + u'"';
        *destino = l.valor;
        alguna = true;
    }
    if (!alguna)
        return QStringLiteral("El servicio no devolvio tipos de cambio para el ") +
               dia.toString(QStringLiteral("dd/MM/yyyy"));
    d = nuevo;
    return std::nullopt;
}

QString url_cambios(const QDate &dia)
{
    return TServiciosWeb::base(TServiciosWeb::WsData) + QStringLiteral("/ws/tipocamb.exe/gettc?Fecha=") +
           dia.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<QString> descargo_cambios(const QDate &dia, int tiempoMs, CambiosDia &d)
{
    exijo_sin_transaccion(QStringLiteral("La descarga de tipos de cambio"));
    THttpsClient http;
    // The same number of milliseconds bounds both the connection and the whole request.
    http.ConnectTimeout = tiempoMs;
    http.Timeout = tiempoMs;
    const QString respuesta = http.Get(url_cambios(dia));
    const QString prefijo = QStringLiteral("No se pudieron descargar los tipos de cambio: ");
    // A transport error is reported before the status is looked at.
    if (!http.ultimo_error().isEmpty())
        return prefijo + http.ultimo_error();
    if (http.httpRes != 200)
        return prefijo + QStringLiteral("el servicio respondio ") + QString::number(http.httpRes);
    // d changes only here, and only if aplico_respuesta accepts the answer.
    return aplico_respuesta(leo_respuesta_cambios(respuesta), d, dia);
}
