// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the settings screens' outside input: the maker's
// exchange-rate service answer.
#include "arneses.h"
#include "bytes.h"

#include "listings/cambios.h"

namespace orv::fuzz {

int respuesta_cambios(const uint8_t *d, size_t n)
{
    const QList<LineaCambio> lineas = leo_respuesta_cambios(como_respuesta(d, n));
    CambiosDia dia;
    dia.arbitrajes = {{QStringLiteral("PESOS ARGENTINOS"), QString()}, {QStringLiteral("REALES"), QString()},
                      {QStringLiteral("REALES"), QString()}};
    const CambiosDia antes = dia;
    const std::optional<QString> error = aplico_respuesta(lineas, dia, QDate(2024, 5, 2));
    // A refused answer changes nothing; an accepted one fills only numbers
    // above 0 that the screen's checks take.
    if (error)
        return dia == antes ? 0 : 1;
    for (const QString *t : {&dia.compra, &dia.venta, &dia.compraB, &dia.ventaB, &dia.ur})
        if (!t->isEmpty() && !(leo_numero(*t).value_or(0) > 0))
            return 1;
    for (const auto &a : dia.arbitrajes)
        if (!a.second.isEmpty() && !(leo_numero(a.second).value_or(0) > 0))
            return 1;
    chequeo_cambios(dia);
    return 0;
}

} // namespace orv::fuzz
