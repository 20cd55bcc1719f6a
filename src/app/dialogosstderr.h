// SPDX-License-Identifier: LicenseRef-Orvelina
// A dialogs service that never waits for anybody: every box is written to
// the standard error stream, one line per box ("Error: text"), and every
// question and every form is answered as if Escape were pressed. The program installs it
// when started with ORV_DIALOGS=stderr (scripted runs and the tests that
// start the program).
#pragma once

#include "entry/dialogs.h"

class DialogosStderr : public orv::DialogService {
public:
    bool message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons) override;
    void systemError(const QString &text) override;
    std::optional<QString> prompt(const QString &caption, const QString &label, const QString &value) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<PrinterChoice> choosePrinter(const QString &caption, const QString &current, int copies,
                                               bool toPdf) override;
    int chooseItem(const QString &caption, const QString &label, const QStringList &items, int current) override;
    int exec(QDialog &form) override;
};

// Installs the service when the environment asks for it (ORV_DIALOGS=stderr).
void instalo_dialogos_segun_entorno();
