// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the settings screens' outside input: the maker's
// exchange-rate service answer, the e-invoicing service's CAE list and the
// tax authority's CAE file.
#include "arneses.h"
#include "bytes.h"

#include "common/error.h"
#include "listings/caes.h"
#include "listings/cambios.h"

namespace orv::fuzz {

int respuesta_cambios(const uint8_t *d, size_t n)
{
    const QList<LineaCambio> lineas = leo_respuesta_cambios(como_respuesta(d, n));
    CambiosDia dia;
    dia.arbitrajes = {{QStringLiteral("PESOS ARGENTINOS"), QString()},
                      {QStringLiteral("REALES"), QString()},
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

int respuesta_caes(const uint8_t *d, size_t n)
{
    QString error;
    const std::optional<QList<TCae>> caes =
        leo_caes_servicio(como_respuesta(d, n), QStringLiteral("20240601"), false, &error);
    // Either ranges or the reason there are none.
    if (!caes)
        return error.isEmpty() ? 1 : 0;
    for (const TCae &c : *caes)
        if (c.activo != (c.fechaVencimiento < QStringLiteral("20240601") ? 0 : 1))
            return 1;
    return 0;
}

int archivo_cae(const uint8_t *d, size_t n)
{
    try {
        const TCae c = leo_archivo_cae(como_bytes(d, n));
        if (c.activo != 1 || c.fechaInicio.size() % 8 != 0)
            return 1;
    } catch (const EOrvError &) {
    }
    return 0;
}

} // namespace orv::fuzz
