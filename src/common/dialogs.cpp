// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/dialogs.h"

#include "common/qtdialogs.h"

namespace orv {

namespace {
// The Qt service is built at its first request, as a function-local static, and then lives to
// program exit.
QtDialogService &qtService()
{
    static QtDialogService service;
    return service;
}
// While this is null, dialogs() answers with the Qt service.
DialogService *installed = nullptr;
} // namespace

QString captionOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Warning: return QStringLiteral("Aviso");
    case MsgKind::Information: return QStringLiteral("Información");
    case MsgKind::Confirmation: return QStringLiteral("Confirmación");
    }
    return QString();
}

namespace {
class SinProgreso : public Progreso {
public:
    bool avanzo(int, int) override { return true; }
};
} // namespace

// The default progress shows nothing; its avanzo answers true at every step.
std::unique_ptr<Progreso> DialogService::progress(const QString &, const QString &, bool)
{
    return std::make_unique<SinProgreso>();
}

DialogService &dialogs() { return installed ? *installed : qtService(); }

// Returns the service installed before, so a caller can put it back later; null brings back the Qt
// service.
DialogService *setDialogs(DialogService *service)
{
    DialogService *previous = installed;
    installed = service;
    return previous;
}

} // namespace orv
