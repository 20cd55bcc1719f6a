// SPDX-License-Identifier: LicenseRef-Orvelina
// What the truck and semi-trailer lists share: the owner and plate filter,
// and the list for export (every row ticked) against the filtered one (none
// ticked).
#pragma once

#include "common/filas.h"

#include <QStringList>
#include <functional>

class TImpQuery;
class propietarios;

namespace flota {

// "select * from T", "where 1 = 1", the owner (by the code its name has;
// a name no owner has matches nothing) and plate conditions when given,
// "order by matricula".
QStringList filtro(TImpQuery &q, const QString &tabla, propietarios *duenos, const QString &nombrePropietario,
                   const QString &plate);
// One row per vehicle: the plate, then the row's sub-items; a list view
// shows them in place of what it had.
orv::FilasLista lista(TImpQuery &q, const QStringList &sql, bool paraExportar,
                      const std::function<QStringList()> &subitems);

} // namespace flota
