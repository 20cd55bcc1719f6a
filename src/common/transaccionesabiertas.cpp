// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/transaccionesabiertas.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<int> abiertas{0};
} // namespace

void abro_transaccion_en_proceso() { ++abiertas; }

void cierro_transaccion_en_proceso() { --abiertas; }

int transacciones_abiertas_en_proceso() { return abiertas.load(); }

} // namespace orv
