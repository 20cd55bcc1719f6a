// SPDX-License-Identifier: LicenseRef-Orvelina
// A failure that the clerk is told with the system-error report (form,
// description, error, other data), raised by the layers below the forms and
// shown by whoever catches it.
#pragma once

#include "common/error.h"

#include <exception>

class EErrorSistema : public EOrvError {
public:
    // message() is the cause's own text (the description when there is no
    // cause), so a catch that only tells the text still says what failed;
    // informe() is the whole report.
    EErrorSistema(const QString &formulario, const QString &descripcion, const std::exception *causa,
                  const QString &otros);
    const QString &informe() const noexcept { return informe_; }

private:
    QString informe_;
};

// The text of the system-error report, as the window shows it.
QString texto_error_sistema(const QString &formulario, const QString &descripcion, const std::exception *e,
                            const QString &otros_datos);
