// SPDX-License-Identifier: LicenseRef-Orvelina
// Exchange rates per exact day (D0000008, invoicing database) and the monthly
// value of the readjustable unit (DUA00073).
//
// Rates are stored under a currency's name exactly as the currency catalogue
// spells it (that currency's units per US dollar) or under the keys
// "Compra", "Venta", "CompraB", "VentaB" (pesos per US dollar). Every lookup
// is for the exact day: a date-time with a time of day finds nothing, and
// there is no fallback to an earlier day.
//
// A missing rate reads as 0 (doy_valor, doy_valor_Cotizacion, except for the
// US dollar and the peso). 0 is never a rate: callers that write it into an
// electronic document must refuse the document instead.
#pragma once

#include "data/timpquery.h"

class DBConn;
class Tmonedas;

class tipo_de_cambio {
public:
    explicit tipo_de_cambio(DBConn *db);

    // The currency catalogue that valor_real asks for the US dollar's code;
    // set once by whoever builds the shared objects.
    void vinculo(Tmonedas *monedas);

    // The rate of a name for a day: 1 for the US dollar; the inverse of the
    // stored value for the four inverted currencies; "CompraB" falls back to
    // "Compra"; 0 when missing (or a stored 0).
    double doy_valor(const QDateTime &fecha, const QString &moneda);
    // The stored value unchanged; without a row 1 for the US dollar, else 0.
    double valor_real(const QDateTime &fecha, const QString &moneda);
    bool esta_valor(const QDateTime &fecha, const QString &moneda);
    // Inserts or updates the value of that day and name: the dollar's four
    // rates with four decimals, a currency's arbitrage with six.
    bool alta(const QDateTime &fecha, const QString &moneda, double valor);
    // Pesos per unit of the currency: 1 for the peso, "Compra" for the US
    // dollar, "Compra" divided by the currency's arbitrage otherwise; 0 when
    // any rate is missing.
    double doy_valor_Cotizacion(const QDateTime &fecha, const QString &moneda);
    // False for the four currencies stored the other way round.
    static bool divide(const QString &moneda);

    // The unit's value of the date's month; 0 when the month has none (a
    // stored 0 counts as none). With aproxima a month without value takes the
    // earliest month stored, or 200 when none is.
    double doy_valor_ur(const QDateTime &fecha, bool aproxima);
    bool alta_ur(const QDateTime &fecha, double valor);

    // Shows the rates of a day through the page template "cambios.html" of
    // the working folder (fetched from the maker's web host when missing).
    // Raises EOrvError, showing nothing, when there is no template.
    void reporte(const QDateTime &fecha);

    TImpQuery cons;

private:
    // The stored value of (fecha, moneda); false when there is no row.
    bool leo_valor(const QDateTime &fecha, const QString &moneda, double &valor);

    Tmonedas *monedas_ = nullptr;
};
