// SPDX-License-Identifier: LicenseRef-Orvelina
// The one door through which the program talks to the clerk modally: message
// boxes, confirmations, the system-error report, prompts, file, printer and
// list choosers, and every modal form. The program installs the Qt
// implementation; tests install a scripted one that records what was shown
// and answers as told.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QDialog;

namespace orv {

enum class MsgKind { Error, Warning, Information, Confirmation };

enum class MsgButtons { Ok, OkNo };

// The progress window of a long task, open while the object lives.
class Progreso {
public:
    virtual ~Progreso() = default;
    // Moves it to hechos of total and lets the program handle what is
    // pending (the windows repaint, a click on "Cancelar" arrives); false
    // once the clerk has cancelled.
    virtual bool avanzo(int hechos, int total) = 0;
};

// The caption of a box of each kind, in Spanish like the toolkit's buttons:
// "Error", "Aviso", "Información", "Confirmación".
QString captionOf(MsgKind kind);

class DialogService {
public:
    virtual ~DialogService() = default;

    // A standard message box. Returns true when OK was pressed; Escape or
    // closing the box counts as No.
    virtual bool message(MsgKind kind, const QString &caption, const QString &text, MsgButtons buttons) = 0;

    // The "Error de sistema" report window with its finished text.
    virtual void systemError(const QString &text) = 0;

    // A one-line prompt; nullopt when cancelled.
    virtual std::optional<QString> prompt(const QString &caption, const QString &label, const QString &value) = 0;

    // File choosers; an empty text when cancelled.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString directory(const QString &caption, const QString &dir) = 0;

    // A printer chooser: the chosen printer's name and copies; nullopt when
    // cancelled. With toPdf it also offers a PDF file in place of a printer
    // (a workstation without printers can still print): then file names it
    // and printer is empty.
    struct PrinterChoice {
        QString printer;
        int copies = 1;
        QString file{};
    };
    virtual std::optional<PrinterChoice> choosePrinter(const QString &caption, const QString &current, int copies,
                                                       bool toPdf = false) = 0;

    // Picks one item of a list; -1 when cancelled.
    virtual int chooseItem(const QString &caption, const QString &label, const QStringList &items, int current) = 0;

    // A progress window for a long task, with a "Cancelar" button when the
    // task can stop part way. The base shows nothing and never cancels.
    virtual std::unique_ptr<Progreso> progress(const QString &caption, const QString &label, bool cancellable);

    // Runs a modal form and returns how it closed (QDialog::Accepted or
    // Rejected). Forms are always run through here, never by their own
    // exec(), so that a form opened from another form is answered like a box.
    virtual int exec(QDialog &form) = 0;
};

// A modal dialog while a database transaction is open keeps the rows locked
// (on a shared server, every workstation waits) for as long as the clerk
// reads it: messages are shown after the transaction ends. Every service
// calls this before showing anything modal; que names the dialog. True when
// no transaction is open; otherwise logs the call on "orv.dialogs" and
// answers false: the program's service still shows the dialog, the tests'
// service fails the test.
bool sin_transaccion_abierta(const QString &que);

// The installed service. Until something is installed, the Qt dialogs serve.
DialogService &dialogs();

// Installs a service (not owned) and returns the previous one; nullptr goes
// back to the Qt dialogs.
DialogService *setDialogs(DialogService *service);

} // namespace orv
