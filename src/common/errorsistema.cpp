// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/errorsistema.h"

#include "common/dialogs.h"
#include "common/mensajes.h"

EErrorSistema::EErrorSistema(const QString &formulario, const QString &descripcion, const std::exception *causa,
                             const QString &otros)
    : EOrvError(causa ? exceptionText(*causa) : descripcion),
      informe_(texto_error_sistema(formulario, descripcion, causa, otros))
{
}

void muestro_error_sistema(const EErrorSistema &e) { orv::dialogs().systemError(e.informe()); }
