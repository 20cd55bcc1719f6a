// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/chequeofechas.h"

std::optional<kit::Falla> chequeo_fechas(const kit::EditFecha *desde, const kit::EditFecha *hasta,
                                         const QString &mensajeHasta)
{
    return kit::Chequeos()
        .exijo([desde] { return desde->fecha().isValid(); }, desde, QStringLiteral("La fecha desde es incorrecta"))
        .exijo([hasta] { return hasta->fecha().isValid(); }, hasta, mensajeHasta)
        // A period that ends before it starts would list and print nothing,
        // as if nothing fell due.
        .exijo([desde, hasta] { return desde->fecha() <= hasta->fecha(); }, desde,
               QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta."))
        .primera();
}
