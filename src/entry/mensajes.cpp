// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/mensajes.h"

#include "entry/dialogs.h"
#include "common/error.h"

using orv::dialogs;
using orv::MsgButtons;
using orv::MsgKind;

// Each message helper uses its kind's standard caption and a single OK button; the result of the
// dialog is ignored.
void mensaje_error(const QString &texto)
{
    dialogs().message(MsgKind::Error, orv::captionOf(MsgKind::Error), texto, MsgButtons::Ok);
}

void mensaje_aviso(const QString &texto)
{
    dialogs().message(MsgKind::Warning, orv::captionOf(MsgKind::Warning), texto, MsgButtons::Ok);
}

void mensaje_informacion(const QString &texto)
{
    dialogs().message(MsgKind::Information, orv::captionOf(MsgKind::Information), texto, MsgButtons::Ok);
}

void informo(const QString &texto) { mensaje_informacion(texto); }

// The choice returned by dialogs() is passed back as the answer, so a test double there decides
// the outcome.
bool confirmo_aviso(const QString &texto)
{
    return dialogs().message(MsgKind::Warning, orv::captionOf(MsgKind::Warning), texto, MsgButtons::OkNo);
}

bool confirmo(const QString &texto)
{
    return dialogs().message(MsgKind::Confirmation, orv::captionOf(MsgKind::Confirmation), texto, MsgButtons::OkNo);
}

// Example: "Borrar" asks "¿Confirma accion: Borrar?" in a warning box with OK and No.
bool confirmo_accion(const QString &accion)
{
    return confirmo_aviso(QStringLiteral("¿Confirma accion: ") + accion + QStringLiteral("?"));
}

void muestro_error_sistema(const QString &formulario, const QString &descripcion, const std::exception *e,
                           const QString &otros_datos)
{
    dialogs().systemError(texto_error_sistema(formulario, descripcion, e, otros_datos));
}

void muestro_error_sistema(const EErrorSistema &e) { dialogs().systemError(e.informe()); }

// An EErrorSistema shows its own report in the system-error dialog and ignores texto; any other
// exception has its text appended directly to texto in an error box, with no separator added.
void muestro_error(const QString &texto, const std::exception &e)
{
    if (const auto *sistema = dynamic_cast<const EErrorSistema *>(&e))
        muestro_error_sistema(*sistema);
    else
        mensaje_error(texto + exceptionText(e));
}
