// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/qtdialogs.h"

#include "common/bibliotecas.h"
#include "entry/kitformulario.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv {

static QWidget *parentWindow() { return QApplication::activeWindow(); }

// The printers the system offers, as Qt's print support lists them
// (QPrinterInfo::availablePrinterNames). The library is loaded the first
// time a printer is chosen, not mapped and bound at every start; without
// it the list is empty.
static QStringList impresoras_del_sistema()
{
    using Nombres = QStringList (*)();
    static const auto nombres = funcion_de_biblioteca<Nombres>("libQt6PrintSupport.so.6",
                                                               "_ZN12QPrinterInfo21availablePrinterNamesEv");
    return nombres ? nombres() : QStringList();
}

namespace {

// A message box that keeps to the screen. The toolkit's box grows with its
// text and is never held to the screen: a batch's report naming hundreds of
// numbers stood thousands of pixels high, its buttons far below the screen's
// edge. A box that would stand higher than three quarters of the screen shows
// its text in a read-only box of text that scrolls, where the label was, as
// wide as the label was laid out; a box that fits is shown as the toolkit lays
// it out.
class CajaMensaje : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e); // sizes the box to its text
        if (!texto_)
            texto_con_desplazamiento();
    }

private:
    void texto_con_desplazamiento()
    {
        const int alto_maximo = screen()->availableGeometry().height() * 3 / 4;
        auto *etiqueta = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        auto *grilla = qobject_cast<QGridLayout *>(layout());
        if (height() <= alto_maximo || !etiqueta || !grilla || grilla->indexOf(etiqueta) < 0)
            return;
        int fila = 0, columna = 0, filas = 1, columnas = 1;
        grilla->getItemPosition(grilla->indexOf(etiqueta), &fila, &columna, &filas, &columnas);
        const int resto = height() - etiqueta->height();
        texto_ = new QPlainTextEdit(this);
        texto_->setObjectName(QStringLiteral("TextoMensaje"));
        texto_->setReadOnly(true);
        // Read with the keys too, and copied from, as a label is not.
        texto_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        texto_->setPlainText(text());
        texto_->setMinimumSize(etiqueta->width(), qMax(alto_maximo - resto, 3 * fontMetrics().lineSpacing()));
        etiqueta->hide();
        grilla->addWidget(texto_, fila, columna, filas, columnas);
        // Laid out again now, before the window is mapped: the box takes the
        // height of its new contents.
        QEvent pedido(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &pedido);
    }

    QPlainTextEdit *texto_ = nullptr;
};

} // namespace

std::unique_ptr<QMessageBox> caja_mensaje(MsgKind kind, const QString &caption, const QString &text, MsgButtons buttons)
{
    std::unique_ptr<QMessageBox> box = std::make_unique<CajaMensaje>(parentWindow());
    switch (kind) {
    case MsgKind::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case MsgKind::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MsgKind::Confirmation:
        box->setIcon(QMessageBox::Question);
        break;
    }
    box->setWindowTitle(caption);
    // The text may carry a service's answer, a mail server's reply or a
    // client's name: taken as markup it would show something else, and the
    // box opens its links with the desktop's handler.
    box->setTextFormat(Qt::PlainText);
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

bool QtDialogService::message(MsgKind kind, const QString &caption, const QString &text, MsgButtons buttons)
{
    sin_transaccion_abierta(caption + QStringLiteral(": ") + text);
    const auto box = caja_mensaje(kind, caption, text, buttons);
    box->exec();
    return buttons == MsgButtons::Ok || box->clickedButton() == box->button(QMessageBox::Ok);
}

std::unique_ptr<QDialog> ventana_error_sistema(const QString &text)
{
    auto dlg = std::make_unique<QDialog>(parentWindow());
    kit::preparo(dlg.get(), "ErrorSistema", QStringLiteral("Error de sistema"));
    auto *memo = kit::control<QPlainTextEdit>(dlg.get(), "Memo");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(text);
    auto *panel = kit::control<QFrame>(dlg.get(), "Panel");
    panel->setMinimumHeight(33);
    auto *layout = new QVBoxLayout(dlg.get());
    layout->addWidget(memo);
    layout->addWidget(panel);
    kit::tamano_cliente(dlg.get(), {612, 335});
    return dlg;
}

void QtDialogService::systemError(const QString &text)
{
    sin_transaccion_abierta(QStringLiteral("Error de sistema: ") + text);
    const auto dlg = ventana_error_sistema(text);
    if (QScreen *screen = QApplication::primaryScreen())
        dlg->move(screen->geometry().center() - dlg->rect().center());
    dlg->exec();
}

std::optional<QString> QtDialogService::prompt(const QString &caption, const QString &label, const QString &value)
{
    sin_transaccion_abierta(caption + QStringLiteral(": ") + label);
    bool ok = false;
    QString text = QInputDialog::getText(parentWindow(), caption, label, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogService::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    sin_transaccion_abierta(caption);
    return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}

QString QtDialogService::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    sin_transaccion_abierta(caption);
    return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter);
}

QString QtDialogService::directory(const QString &caption, const QString &dir)
{
    sin_transaccion_abierta(caption);
    return QFileDialog::getExistingDirectory(parentWindow(), caption, dir);
}

std::optional<DialogService::PrinterChoice>
QtDialogService::choosePrinter(const QString &caption, const QString &current, int copies, bool toPdf)
{
    sin_transaccion_abierta(caption);
    const QStringList impresoras = impresoras_del_sistema();
    // Nowhere to print: said, instead of a list whose OK does nothing.
    if (impresoras.isEmpty() && !toPdf) {
        message(MsgKind::Error, caption, QStringLiteral("No hay impresoras instaladas"), MsgButtons::Ok);
        return std::nullopt;
    }
    // The last entry stands for a PDF file, asked for once the choice is made.
    const QString archivoPdf = QStringLiteral("Archivo PDF...");
    QDialog dlg(parentWindow());
    dlg.setWindowTitle(caption);
    auto *form = new QFormLayout(&dlg);
    auto *printers = new QComboBox(&dlg);
    printers->addItems(impresoras);
    if (toPdf)
        printers->addItem(archivoPdf);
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
    if (toPdf && printers->currentIndex() == printers->count() - 1) {
        QString file = saveFileName(caption, QString(), QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return std::nullopt;
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            file += QStringLiteral(".pdf");
            // The file dialog asked about the name without the extension.
            if (QFileInfo::exists(file) &&
                !message(MsgKind::Warning, caption,
                         QStringLiteral("El archivo ") + file + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"),
                         MsgButtons::OkNo))
                return std::nullopt;
        }
        return PrinterChoice{QString(), count->value(), file};
    }
    return PrinterChoice{printers->currentText(), count->value(), QString()};
}

int QtDialogService::chooseItem(const QString &caption, const QString &label, const QStringList &items, int current)
{
    sin_transaccion_abierta(caption + QStringLiteral(": ") + label);
    bool ok = false;
    QString item = QInputDialog::getItem(parentWindow(), caption, label, items,
                                         qBound(0, current, qMax(0, int(items.size()) - 1)), false, &ok);
    if (!ok)
        return -1;
    return int(items.indexOf(item));
}

namespace {

// A window-modal progress dialog: the rest of the program waits, the window
// repaints and the clerk can cancel.
class ProgresoQt : public Progreso {
public:
    ProgresoQt(const QString &caption, const QString &label, bool cancellable)
        : dlg_(label, cancellable ? QStringLiteral("Cancelar") : QString(), 0, 100, parentWindow())
    {
        dlg_.setObjectName(QStringLiteral("Progreso"));
        dlg_.setWindowTitle(caption);
        dlg_.setWindowModality(Qt::WindowModal);
        dlg_.setAutoClose(false);
        dlg_.setAutoReset(false);
        dlg_.setMinimumDuration(500);
        dlg_.setValue(0);
    }
    bool avanzo(int hechos, int total) override
    {
        dlg_.setMaximum(qMax(1, total));
        dlg_.setValue(qBound(0, hechos, qMax(1, total)));
        QApplication::processEvents();
        return !dlg_.wasCanceled();
    }

private:
    QProgressDialog dlg_;
};

} // namespace

std::unique_ptr<Progreso> QtDialogService::progress(const QString &caption, const QString &label, bool cancellable)
{
    return std::make_unique<ProgresoQt>(caption, label, cancellable);
}

int QtDialogService::exec(QDialog &form)
{
    sin_transaccion_abierta(form.objectName());
    return form.exec();
}

} // namespace orv
