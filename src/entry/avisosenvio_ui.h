// SPDX-License-Identifier: LicenseRef-Orvelina
// The forms' side of a CFE sending: its texts shown as error boxes, and the
// clerk asked through the dialogs service.
#pragma once

#include "efactura/avisosenvio.h"
#include "entry/dialogs.h"
#include "efactura/esobre.h"

#include <functional>

// Shows each text of the sending as an error box, in order.
void muestro_envio(const QStringList &errores);
// Its information first, then its errors.
void muestro_envio(const ESobre::Envio &envio);
// The question the sendings ask the clerk with (set on the envelope at start-up).
AvisosEnvio::Pregunta pregunta_al_empleado();
// The box a question of that kind is asked in.
orv::MsgKind caja_de(AvisosEnvio::Tipo tipo);
// How the envelope's state follow-up tells its failure (set at start-up):
// an error box with the text.
std::function<void(const QString &)> aviso_estados_al_empleado();
