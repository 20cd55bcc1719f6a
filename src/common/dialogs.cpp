// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/dialogs.h"

#include "common/qtdialogs.h"

namespace orv {

namespace {
QtDialogService &qtService()
{
    static QtDialogService service;
    return service;
}
DialogService *installed = nullptr;
} // namespace

DialogService &dialogs() { return installed ? *installed : qtService(); }

DialogService *setDialogs(DialogService *service)
{
    DialogService *previous = installed;
    installed = service;
    return previous;
}

} // namespace orv
