// SPDX-License-Identifier: LicenseRef-Orvelina
// A dialogs service for tests: records every box shown and answers from
// queues the test fills. Installed for the lifetime of the object. A modal
// dialog asked for while a database transaction is open fails the test.
#pragma once

#include "entry/dialogs.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <functional>
#include <gtest/gtest.h>

struct ShownMessage {
    orv::MsgKind kind;
    QString caption;
    QString text;
    orv::MsgButtons buttons;
};

class ScriptedDialogs : public orv::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    QList<ShownMessage> messages;
    QStringList systemErrors;
    QStringList prompts;
    QStringList fileFilters;  // the filter each open chooser offered
    QList<int> copiesOffered; // the copies each printer chooser proposed

    QQueue<bool> confirmAnswers; // answers for OK/No boxes; empty: defaultConfirm
    bool defaultConfirm = false; // like pressing Escape
    QQueue<std::optional<QString>> promptAnswers;
    QQueue<QString> fileAnswers; // open, save and directory choosers
    QQueue<std::optional<PrinterChoice>> printerAnswers;
    QQueue<int> itemAnswers;

    // Modal forms: the objectName of each form run, in order, and the
    // answers, each acting on its form as the clerk would (filling controls,
    // clicking OK or Cancel). A form without an answer is cancelled, as with
    // Escape; so is one the answer leaves open.
    QStringList forms;
    QQueue<std::function<void(QDialog &)>> formAnswers;
    // An answer for the next form, which must be an F.
    template <class F>
    void answerForm(std::function<void(F &)> answer)
    {
        formAnswers.enqueue([answer](QDialog &d) {
            auto *form = dynamic_cast<F *>(&d);
            ASSERT_NE(form, nullptr) << "another form came up: " << d.objectName().toStdString();
            answer(*form);
        });
    }

    // Progress windows: the caption of each one opened, every step it was
    // moved to ("hechos/total"), and the step at which the clerk cancels
    // (hechos reaching cancelAt; -1 never).
    QStringList progressCaptions;
    QStringList progressSteps;
    int cancelAt = -1;

    // The texts of every box of a kind, in order.
    QStringList texts(orv::MsgKind kind) const;
    QStringList allTexts() const;
    void clear();

    bool message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons) override;
    void systemError(const QString &text) override;
    std::optional<QString> prompt(const QString &caption, const QString &label, const QString &value) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<PrinterChoice> choosePrinter(const QString &caption, const QString &current, int copies,
                                               bool toPdf) override;
    int chooseItem(const QString &caption, const QString &label, const QStringList &items, int current) override;
    std::unique_ptr<orv::Progreso> progress(const QString &caption, const QString &label, bool cancellable) override;
    int exec(QDialog &form) override;

private:
    orv::DialogService *previous_;
};
