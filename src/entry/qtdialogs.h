// SPDX-License-Identifier: LicenseRef-Orvelina
#pragma once

#include "entry/dialogs.h"

#include <memory>

class QDialog;
class QMessageBox;

namespace orv {

// A message box as the real service shows it (standard buttons in the
// language of the installed translations), not yet shown.
std::unique_ptr<QMessageBox> caja_mensaje(MsgKind kind, const QString &caption, const QString &text,
                                          MsgButtons buttons);

// The "Error de sistema" report window with its text, not yet shown.
std::unique_ptr<QDialog> ventana_error_sistema(const QString &text);

// The real modal Qt dialogs.
class QtDialogService : public DialogService {
public:
    bool message(MsgKind kind, const QString &caption, const QString &text, MsgButtons buttons) override;
    void systemError(const QString &text) override;
    std::optional<QString> prompt(const QString &caption, const QString &label, const QString &value) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<PrinterChoice> choosePrinter(const QString &caption, const QString &current, int copies,
                                               bool toPdf) override;
    int chooseItem(const QString &caption, const QString &label, const QStringList &items, int current) override;
    std::unique_ptr<Progreso> progress(const QString &caption, const QString &label, bool cancellable) override;
    int exec(QDialog &form) override;
};

} // namespace orv
