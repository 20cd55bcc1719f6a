// SPDX-License-Identifier: LicenseRef-Orvelina
// The check of a period the deferred-cheque and due-date screens read from
// two date edits before they list, export or print.
#pragma once

#include "entry/kitformulario.h"

#include <QString>
#include <optional>

// "La fecha desde es incorrecta" on desde, then mensajeHasta on hasta (their
// print says only "La fecha es incorrecta"), then a period that ends before
// it starts, on desde.
std::optional<kit::Falla> chequeo_fechas(const kit::EditFecha *desde, const kit::EditFecha *hasta,
                                         const QString &mensajeHasta = QStringLiteral("La fecha hasta es incorrecta"));
