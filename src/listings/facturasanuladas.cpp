// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/facturasanuladas.h"

namespace anuladas {

// Surrounding blanks are ignored, but the text must match dd/MM/yyyy exactly; a one-digit day or
// month gives an invalid date.
QDate fecha_tecleada(const QString &texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

std::optional<kit::Falla> chequeo(const Pedido &p)
{
    // The checks run in this order, dates first. Only the currency's text is required here, and
    // the code sent to the query is codigoMoneda.
    return kit::Chequeos()
        .exijo([&] { return fecha_tecleada(p.desde).isValid(); }, QStringLiteral("desde"),
               QStringLiteral("La fecha desde no es correcta."))
        .exijo([&] { return fecha_tecleada(p.hasta).isValid(); }, QStringLiteral("hasta"),
               QStringLiteral("La fecha hasta no es correcta."))
        .exijo([&] { return !p.moneda.isEmpty(); }, QStringLiteral("moneda"),
               QStringLiteral("Debe seleccionar la moneda "))
        .primera();
}

QString subtitulo(const Pedido &p)
{
    // The subtitle repeats the dates and currency exactly as typed, untrimmed.
    return QStringLiteral("Facturas anuladas desde ") + p.desde + QStringLiteral(" hasta ") + p.hasta +
           QStringLiteral(" monteda ") + p.moneda;
}

} // namespace anuladas

ListadoAnuladas::ListadoAnuladas(factura &facturas) : facturas_(facturas) {}

QList<factura::Fila> ListadoAnuladas::filas(const anuladas::Pedido &p)
{
    // The dates are parsed again here, so chequeo should pass first; otherwise invalid dates reach
    // the query.
    return facturas_.filas_facturas_anuladas(p.codigoMoneda, anuladas::fecha_tecleada(p.desde),
                                             anuladas::fecha_tecleada(p.hasta));
}

QStringList ListadoAnuladas::columnas()
{
    return {QStringLiteral("Factura"), QStringLiteral("Fecha"), QStringLiteral("Cliente"), QStringLiteral("Total")};
}
