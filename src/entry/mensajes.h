// SPDX-License-Identifier: LicenseRef-Orvelina
// Message boxes, confirmations and the system-error report.
#pragma once

#include "common/error.h"
#include "common/errorsistema.h"

#include <QString>
#include <exception>

void mensaje_error(const QString &texto);
void mensaje_aviso(const QString &texto);
void mensaje_informacion(const QString &texto);
void informo(const QString &texto);
bool confirmo_aviso(const QString &texto);
bool confirmo(const QString &texto);
bool confirmo_accion(const QString &accion);

void muestro_error_sistema(const QString &formulario, const QString &descripcion, const std::exception *e,
                           const QString &otros_datos);
// Shows the report of e in the system-error form.
void muestro_error_sistema(const EErrorSistema &e);
// Tells a failure: the system-error report when e carries one, else an error
// box with texto followed by the error's own text.
void muestro_error(const QString &texto, const std::exception &e);

// The one way to show a failure and go on. Runs f; when it raises, tells the
// failure (muestro_error) and answers false.
template <typename F>
bool muestro_error_y_sigo(const QString &texto, F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        muestro_error(texto, e);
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
