// SPDX-License-Identifier: LicenseRef-Orvelina
// The annulled invoices of one currency issued in a period, as the
// "Facturas Anuladas" screen lists them, without the screen: the search's
// checks, the rows and the report's subtitle.
//
// The dates are read as the screen writes them, day first ("dd/MM/yyyy"),
// whatever the process's short date format; reading them changes nothing of
// the process, so every other screen keeps reading dates as it did.
#pragma once

#include "billing/factura.h"
#include "entry/kitformulario.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace anuladas {

// What the clerk typed and chose.
struct Pedido {
    QString desde, hasta; // as typed
    QString moneda;       // the currency's name; empty when none is chosen
    int codigoMoneda = 0; // the chosen item's code: two currencies may share a name
};

// A date typed "dd/MM/yyyy"; invalid for any other text.
QDate fecha_tecleada(const QString &texto);

// The search's checks, in order: Desde a date, Hasta a date, a currency.
std::optional<kit::Falla> chequeo(const Pedido &p);

// The report's subtitle.
QString subtitulo(const Pedido &p);

} // namespace anuladas

class ListadoAnuladas {
public:
    explicit ListadoAnuladas(factura &facturas);

    // The annulled invoices of the currency (by its code) dated from Desde up to the end
    // of Hasta, by date and number: number, date "dd/MM/yyyy", the client's
    // name as stored on the invoice, total "#,##0.00". The request has passed
    // the checks.
    QList<factura::Fila> filas(const anuladas::Pedido &p);

    static QStringList columnas();

private:
    factura &facturas_;
};
