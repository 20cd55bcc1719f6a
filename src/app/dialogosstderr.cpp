// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/dialogosstderr.h"

#include <QDialog>
#include <QTextStream>
#include <cstdio>

namespace {

// Each call opens a stream on stderr and ends the line with Qt::endl, which flushes, so the line
// is out before the caller goes on. Every kind of line break becomes " | ": "a\r\nb\nc" is written
// as "a | b | c". "\r\n" is replaced first so that it yields one separator and not two.
void escribo(const QString &tipo, const QString &texto)
{
    QTextStream err(stderr);
    // One line per box, so that a reader can match it whole.
    QString linea = texto;
    linea.replace(QLatin1String("\r\n"), QLatin1String(" | "))
        .replace(u'\r', QLatin1String(" | "))
        .replace(u'\n', QLatin1String(" | "));
    err << tipo << ": " << linea << Qt::endl;
}

QString nombre(orv::MsgKind kind)
{
    switch (kind) {
    case orv::MsgKind::Error:
        return QStringLiteral("Error");
    case orv::MsgKind::Warning:
        return QStringLiteral("Aviso");
    case orv::MsgKind::Information:
        return QStringLiteral("Informacion");
    case orv::MsgKind::Confirmation:
        return QStringLiteral("Confirmacion");
    }
    // Reached only for a value outside the four listed; the line then starts with an empty label.
    return QString();
}

} // namespace

bool DialogosStderr::message(orv::MsgKind kind, const QString &, const QString &text, orv::MsgButtons buttons)
{
    escribo(nombre(kind), text);
    // True only for a box whose sole button is Ok. A question with any other set of buttons reads
    // as declined.
    return buttons == orv::MsgButtons::Ok;
}

void DialogosStderr::systemError(const QString &text) { escribo(QStringLiteral("Error de sistema"), text); }

std::optional<QString> DialogosStderr::prompt(const QString &, const QString &label, const QString &)
{
    escribo(QStringLiteral("Pregunta"), label);
    // No value, as for a cancelled prompt; the initial value is ignored.
    return std::nullopt;
}

QString DialogosStderr::openFileName(const QString &caption, const QString &, const QString &)
{
    escribo(QStringLiteral("Archivo"), caption);
    return QString();
}

QString DialogosStderr::saveFileName(const QString &caption, const QString &, const QString &)
{
    escribo(QStringLiteral("Archivo"), caption);
    return QString();
}

QString DialogosStderr::directory(const QString &caption, const QString &)
{
    escribo(QStringLiteral("Carpeta"), caption);
    return QString();
}

std::optional<orv::DialogService::PrinterChoice> DialogosStderr::choosePrinter(const QString &caption, const QString &,
                                                                               int, bool)
{
    escribo(QStringLiteral("Impresora"), caption);
    return std::nullopt;
}

int DialogosStderr::chooseItem(const QString &caption, const QString &, const QStringList &, int)
{
    escribo(QStringLiteral("Lista"), caption);
    // -1: no item chosen, whatever the current one was.
    return -1;
}

int DialogosStderr::exec(QDialog &form)
{
    escribo(QStringLiteral("Formulario"), form.windowTitle());
    // The form is never shown; its title is logged and it reads as closed with Escape.
    return QDialog::Rejected;
}

void instalo_dialogos_segun_entorno()
{
    // Only the exact value "stderr" installs it; any other value leaves the dialogs service as it
    // was.
    if (qEnvironmentVariable("ORV_DIALOGS") == u"stderr") {
        // Static, so the pointer handed to setDialogs stays valid for the rest of the process.
        static DialogosStderr servicio;
        orv::setDialogs(&servicio);
    }
}
