// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/errorsistema.h"

#include <QStringList>

EErrorSistema::EErrorSistema(const QString &formulario, const QString &descripcion, const std::exception *causa,
                             const QString &otros)
    : EOrvError(causa ? exceptionText(*causa) : descripcion),
      informe_(texto_error_sistema(formulario, descripcion, causa, otros))
{}

QString texto_error_sistema(const QString &formulario, const QString &descripcion, const std::exception *e,
                            const QString &otros_datos)
{
    QStringList lines;
    lines << QStringLiteral("Formulario: ") + formulario;
    lines << QStringLiteral("Descripción: ") + descripcion;
    // The Error line appears only with a cause; the empty string added next becomes a blank line
    // before Otros Datos once the lines are joined.
    if (e)
        lines << QStringLiteral("Error: ") + exceptionText(*e);
    lines << QString();
    lines << QStringLiteral("Otros Datos: ") + otros_datos;
    return lines.join(QLatin1Char('\n'));
}
