// SPDX-License-Identifier: LicenseRef-Orvelina
// Message boxes, confirmations and the system-error report.
#pragma once

#include <QString>
#include <exception>

void mensaje_error(const QString &texto);
void mensaje_aviso(const QString &texto);
void mensaje_informacion(const QString &texto);
void informo(const QString &texto);
bool confirmo_aviso(const QString &texto);
bool confirmo(const QString &texto);
bool confirmo_accion(const QString &accion);

// The text of the system-error report, as the window shows it.
QString texto_error_sistema(const QString &formulario, const QString &descripcion,
                            const std::exception *e, const QString &otros_datos);

void muestro_error_sistema(const QString &formulario, const QString &descripcion,
                           const std::exception *e, const QString &otros_datos);
