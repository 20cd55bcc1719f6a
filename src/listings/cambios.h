// SPDX-License-Identifier: LicenseRef-Orvelina
// The exchange rates of one day as the rate screen edits them, without the
// screen: the texts of its controls loaded from the rates object, checked
// and stored; and the maker's rate service, asked for a day and its answer
// read.
//
// The answer of the service is text, one rate per line: characters 11 to 31
// (counted from 1) hold the rate's name, 32 to 44 its value; the first ten
// are not read. Names are "Compra", "Venta" (the US dollar of the central
// bank's fund), "CompraB", "VentaB" (the banknote dollar), "UNIDAD
// REAJUSTABLE" and currency names (their arbitrage).
#pragma once

#include "entry/kitformulario.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class tipo_de_cambio;

// The screen's texts: each as shown or typed.
struct CambiosDia {
    QString compra;                            // "Compra", dolarcompra
    QString venta;                             // "Venta", dolarventa
    QString compraB;                           // "CompraB", compra_b
    QString ventaB;                            // "VentaB", venta_b
    QString ur;                                // the readjustable unit of the day's month
    QList<QPair<QString, QString>> arbitrajes; // currency name, its arbitrage
    bool operator==(const CambiosDia &) const = default;
};

// One line of the service's answer.
struct LineaCambio {
    QString nombre;
    QString valor; // the value's columns, blanks removed
    bool operator==(const LineaCambio &) const = default;
};

// A number typed with the decimal point, blanks around allowed; nullopt for
// anything else (an exponent or an empty text included).
std::optional<double> leo_numero(const QString &texto);

// The rates stored for a day: the four dollar rates with 4 decimals in 10
// positions, the arbitrage of each currency of `monedas` (in that order) and
// the month's readjustable unit with 6 decimals in 15 positions; a rate not
// stored is an empty text, a month without unit shows 0.
CambiosDia cargo_cambios(tipo_de_cambio &tc, const QDate &dia, const QStringList &monedas);

// The checks of the screen's "Aceptar", in order; fila := the grid row of a
// refused arbitrage. Every check runs before anything is stored.
std::optional<kit::Falla> chequeo_cambios(const CambiosDia &d, int *fila = nullptr);

// Stores what passed chequeo_cambios in one transaction: each dollar rate
// that is not 0 (kept with 4 decimals), each arbitrage typed, and the unit
// for the day's month. With leidos (the texts as the day was read), a text
// left as it was read is not stored again: another workstation may have
// corrected that rate since. Raises on a database error, and then nothing
// is stored.
void salvo_cambios(tipo_de_cambio &tc, const QDate &dia, const CambiosDia &d, const CambiosDia *leidos = nullptr);

// The lines of the answer that carry a name, in order.
QList<LineaCambio> leo_respuesta_cambios(const QString &respuesta);

// The answer put into the day's texts: each known name into its text (a
// currency name into the last grid row of that name); other names are
// dropped. The answer is refused, and d left as it was, when no line names
// a rate the screen shows, or when such a line's value is not a number above
// 0 (a garbled or cut answer): the message for the clerk.
std::optional<QString> aplico_respuesta(const QList<LineaCambio> &lineas, CambiosDia &d, const QDate &dia);

// The address of the day's rates on the rate service: the web data
// service's base address (setting "WSDATA" of the maker's web key) and
// "/ws/tipocamb.exe/gettc?Fecha=" with the day as yyyyMMdd.
QString url_cambios(const QDate &dia);

// Asks the service for the day's rates and puts them into d (as
// aplico_respuesta); a transport failure, the time-out (milliseconds), an
// HTTP status other than 200 or a refused answer leave d as it was and give
// the message for the clerk. Never raises for the network.
std::optional<QString> descargo_cambios(const QDate &dia, int tiempoMs, CambiosDia &d);
