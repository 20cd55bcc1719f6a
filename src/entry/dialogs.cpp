// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/dialogs.h"

#include "entry/qtdialogs.h"
#include "common/transaccionesabiertas.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "orv.dialogs", QtWarningMsg)

namespace orv {

namespace {
QtDialogService &qtService()
{
    // Built on first use and kept for the program's life, so dialogs() falls back to it whenever
    // nothing is installed.
    static QtDialogService service;
    return service;
}
// Not owned; nullptr means the Qt service serves.
DialogService *installed = nullptr;
} // namespace

QString captionOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error:
        return QStringLiteral("Error");
    case MsgKind::Warning:
        return QStringLiteral("Aviso");
    case MsgKind::Information:
        return QStringLiteral("Información");
    case MsgKind::Confirmation:
        return QStringLiteral("Confirmación");
    }
    // Reached only by a value outside the enum: an empty caption.
    return QString();
}

namespace {
class SinProgreso : public Progreso {
public:
    // Every step answers true, so a task run with the base progress never stops part way.
    bool avanzo(int, int) override { return true; }
};
} // namespace

std::unique_ptr<Progreso> DialogService::progress(const QString &, const QString &, bool)
{
    return std::make_unique<SinProgreso>();
}

bool sin_transaccion_abierta(const QString &que)
{
    if (transacciones_abiertas_en_proceso() == 0)
        return true;
    // Logged without quotes around the dialog's name.
    qCWarning(lcDialogs).noquote() << "modal dialog while a database transaction is open:" << que;
    return false;
}

DialogService &dialogs() { return installed ? *installed : qtService(); }

DialogService *setDialogs(DialogService *service)
{
    // A test can hand this back to setDialogs when it ends, restoring whatever was installed
    // before.
    DialogService *previous = installed;
    installed = service;
    return previous;
}

} // namespace orv
