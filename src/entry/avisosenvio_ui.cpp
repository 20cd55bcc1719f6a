// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/avisosenvio_ui.h"

#include "entry/dialogs.h"
#include "entry/mensajes.h"

void muestro_envio(const QStringList &errores)
{
    for (const QString &e : errores)
        mensaje_error(e);
}

// Informes are shown before errores, each list in its own order.
void muestro_envio(const ESobre::Envio &envio)
{
    for (const QString &i : envio.informes)
        informo(i);
    muestro_envio(envio.errores);
}

// Informacion, and any value outside the listed ones, ends after the switch in an information box.
orv::MsgKind caja_de(AvisosEnvio::Tipo tipo)
{
    switch (tipo) {
    case AvisosEnvio::Tipo::Aviso:
        return orv::MsgKind::Warning;
    case AvisosEnvio::Tipo::Confirmacion:
        return orv::MsgKind::Confirmation;
    case AvisosEnvio::Tipo::Informacion:
        break;
    }
    return orv::MsgKind::Information;
}

AvisosEnvio::Pregunta pregunta_al_empleado()
{
    // The texts gathered before the question are shown as error boxes first; the answer is
    // whatever the dialogs service returns for the OK/No buttons.
    return [](const QStringList &antes, AvisosEnvio::Tipo tipo, const QString &texto) {
        muestro_envio(antes);
        const orv::MsgKind caja = caja_de(tipo);
        return orv::dialogs().message(caja, orv::captionOf(caja), texto, orv::MsgButtons::OkNo);
    };
}

std::function<void(const QString &)> aviso_estados_al_empleado()
{
    return [](const QString &texto) { mensaje_error(texto); };
}
