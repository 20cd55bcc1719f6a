// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/modulofirma.h"

#include "common/bibliotecas.h"
#include "common/error.h"

namespace firma {

const Modulo &modulo()
{
    // The lookup runs once; a missing module leaves m null for the whole process, so every later
    // call throws again without retrying the load.
    static const Modulo *m = [] {
        const auto tabla = funcion_de_modulo<TablaFirma>("liborvelina_firma.so", "orv_modulo_firma");
        return tabla ? tabla() : nullptr;
    }();
    if (!m)
        throw EOrvError(QStringLiteral("No se encuentra el modulo de firma (liborvelina_firma.so)."));
    return *m;
}

} // namespace firma
