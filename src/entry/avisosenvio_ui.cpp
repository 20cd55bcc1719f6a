// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/avisosenvio_ui.h"

#include "common/dialogs.h"
#include "common/mensajes.h"

void muestro_envio(const QStringList &errores)
{
    for (const QString &e : errores)
        mensaje_error(e);
}

void muestro_envio(const ESobre::Envio &envio)
{
    for (const QString &i : envio.informes)
        informo(i);
    muestro_envio(envio.errores);
}

AvisosEnvio::Pregunta pregunta_al_empleado()
{
    return [](const QStringList &antes, orv::MsgKind tipo, const QString &texto) {
        muestro_envio(antes);
        return orv::dialogs().message(tipo, orv::captionOf(tipo), texto, orv::MsgButtons::OkNo);
    };
}
