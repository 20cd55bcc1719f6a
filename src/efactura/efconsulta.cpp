// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/efconsulta.h"

namespace efsql {

// Only EDatabaseError becomes false; any other exception passes to the caller.
bool intento(TImpQuery &q, const QStringList &lineas)
{
    try {
        ejecuto(q, lineas);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

} // namespace efsql
