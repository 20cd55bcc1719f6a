// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/qtdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv {

static QWidget *parentWindow() { return QApplication::activeWindow(); }

std::unique_ptr<QMessageBox> caja_mensaje(MsgKind kind, const QString &caption, const QString &text,
                                          MsgButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(parentWindow());
    switch (kind) {
    case MsgKind::Error: box->setIcon(QMessageBox::Critical); break;
    case MsgKind::Warning: box->setIcon(QMessageBox::Warning); break;
    case MsgKind::Information: box->setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box->setIcon(QMessageBox::Question); break;
    }
    box->setWindowTitle(caption);
    box->setText(text);
    if (buttons == MsgButtons::OkNo) {
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

bool QtDialogService::message(MsgKind kind, const QString &caption, const QString &text,
                              MsgButtons buttons)
{
    const auto box = caja_mensaje(kind, caption, text, buttons);
    box->exec();
    return buttons == MsgButtons::Ok || box->clickedButton() == box->button(QMessageBox::Ok);
}

void QtDialogService::systemError(const QString &text)
{
    QDialog dlg(parentWindow());
    dlg.setWindowTitle(QStringLiteral("Error de sistema"));
    dlg.resize(612, 335);
    auto *layout = new QVBoxLayout(&dlg);
    auto *memo = new QPlainTextEdit(&dlg);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(text);
    layout->addWidget(memo);
    auto *panel = new QFrame(&dlg);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setMinimumHeight(33);
    layout->addWidget(panel);
    if (QScreen *screen = QApplication::primaryScreen())
        dlg.move(screen->geometry().center() - dlg.rect().center());
    dlg.exec();
}

std::optional<QString> QtDialogService::prompt(const QString &caption, const QString &label,
                                               const QString &value)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWindow(), caption, label, QLineEdit::Normal,
                                         value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogService::openFileName(const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}

QString QtDialogService::saveFileName(const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter);
}

QString QtDialogService::directory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, dir);
}

std::optional<DialogService::PrinterChoice>
QtDialogService::choosePrinter(const QString &caption, const QString &current, int copies)
{
    QDialog dlg(parentWindow());
    dlg.setWindowTitle(caption);
    auto *form = new QFormLayout(&dlg);
    auto *printers = new QComboBox(&dlg);
    printers->addItems(QPrinterInfo::availablePrinterNames());
    if (!current.isEmpty())
        printers->setCurrentText(current);
    auto *count = new QSpinBox(&dlg);
    count->setRange(1, 99);
    count->setValue(qMax(1, copies));
    form->addRow(QStringLiteral("Impresora:"), printers);
    form->addRow(QStringLiteral("Copias:"), count);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (dlg.exec() != QDialog::Accepted || printers->currentText().isEmpty())
        return std::nullopt;
    return PrinterChoice{printers->currentText(), count->value()};
}

int QtDialogService::chooseItem(const QString &caption, const QString &label,
                                const QStringList &items, int current)
{
    bool ok = false;
    QString item = QInputDialog::getItem(parentWindow(), caption, label, items,
                                         qBound(0, current, qMax(0, int(items.size()) - 1)),
                                         false, &ok);
    if (!ok)
        return -1;
    return int(items.indexOf(item));
}

} // namespace orv
