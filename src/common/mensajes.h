// SPDX-License-Identifier: LicenseRef-Orvelina
// Message boxes, confirmations and the system-error report.
#pragma once

#include "common/error.h"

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

// The one way to show a failure and go on. Runs f; when it raises, shows an
// error box with texto followed by the error's own text and answers false.
template <typename F>
bool muestro_error_y_sigo(const QString &texto, F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        mensaje_error(texto + exceptionText(e));
        return false;
    }
}

// The same with the system-error report: the form, the description, the
// exception and other data (as a rule the SQL text).
template <typename F>
bool reporto_error_y_sigo(const QString &formulario, const QString &descripcion, const QString &otros, F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        muestro_error_sistema(formulario, descripcion, &e, otros);
        return false;
    }
}
