// SPDX-License-Identifier: LicenseRef-Orvelina
// How many database transactions the process has open, on any connection.
// The data layer moves the count as its connections begin and end them
// (data/dbconn.cpp); the layers that must not act while rows are locked ask
// it here without knowing about connections: a network call refuses to start
// (data/transaccion.h), a modal dialog is refused (common/dialogs.h).
#pragma once

namespace orv {

void abro_transaccion_en_proceso();
void cierro_transaccion_en_proceso();
int transacciones_abiertas_en_proceso();

} // namespace orv
