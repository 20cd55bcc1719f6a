// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tfrmseldestfr3.h"

#include "entry/kitformulario.h"
#include "entry/dialogs.h"

#include <QHBoxLayout>
#include <QToolButton>

TFrmSelDestFr3::TFrmSelDestFr3(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "FrmSelDestFr3", QStringLiteral("Seleccionar Destino del Documento"));
    setFont(kit::fuente(8));
    // Each button starts hidden and, when clicked, stores its own destination in res and closes
    // the dialog as accepted; Set_Reporte decides which ones show.
    BtnDoc = boton("BtnDoc", QStringLiteral("Documento"), kit::icono("application-pdf", QStyle::SP_FileIcon), RepPdf);
    BtnImp =
        boton("BtnImp", QStringLiteral("Imprimir"), kit::icono("document-print", QStyle::SP_ComputerIcon), RepPrint);
    BtnHtml = boton("BtnHtml", QStringLiteral("Html"), kit::icono("text-html", QStyle::SP_FileLinkIcon), RepHtml);
    BtnVxml = boton("BtnVxml", QStringLiteral("Vxml"), kit::icono("folder", QStyle::SP_DirIcon), RepVxml);
    btnexcel = boton("btnexcel", QStringLiteral("Excel"),
                     kit::icono("x-office-spreadsheet", QStyle::SP_FileDialogDetailedView), RepExcel);
    // The buttons shown, left to right; the dialog keeps the size they need
    // (a fixed dialog border).
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(8, 16, 8, 12);
    fila->setSpacing(7);
    for (QToolButton *b : {BtnDoc, BtnImp, BtnHtml, BtnVxml, btnexcel})
        fila->addWidget(b);
    fila->addStrut(57); // the client height of 85 also without buttons
    // With a fixed size constraint the dialog always takes the layout's size, so it shrinks or
    // grows with the buttons that are visible and cannot be resized by hand.
    fila->setSizeConstraint(QLayout::SetFixedSize);
    res = RepNone;
}

QToolButton *TFrmSelDestFr3::boton(const char *nombre, const QString &texto, const QIcon &icono, TReportResult r)
{
    auto *b = kit::control<QToolButton>(this, nombre);
    b->setText(texto);
    b->setIcon(icono);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumSize(129, 57);
    // A hidden button takes no room in the layout, so a report offering two destinations gets a
    // dialog two buttons wide.
    b->setVisible(false);
    // The lambda captures r by value, so each button reports its own destination even though all
    // five share this helper.
    connect(b, &QToolButton::clicked, this, [this, r] {
        res = r;
        accept();
    });
    return b;
}

void TFrmSelDestFr3::Set_Reporte(const TReporteFr3 *reporte)
{
    ReporteFr3 = reporte;
    const QList<TReportResult> destinos = reporte->Destinos();
    const struct {
        QToolButton *boton;
        TReportResult res;
    } botones[] = {
        {BtnDoc, RepPdf}, {BtnImp, RepPrint}, {BtnHtml, RepHtml}, {BtnVxml, RepVxml}, {btnexcel, RepExcel},
    };
    for (const auto &b : botones)
        b.boton->setVisible(destinos.contains(b.res));
    // Activating the layout now applies the new button visibility at once, so the fixed-size
    // dialog already has its final width before it is shown.
    layout()->activate();
    // With zero or several destinations res keeps RepNone, so the caller must ask; with one it is
    // preset.
    if (destinos.size() == 1)
        res = destinos.front();
}

void TFrmSelDestFr3::instalo()
{
    TReporteFr3::setPreguntas(PreguntasReporte{
        [](const TReporteFr3 &reporte) {
            TFrmSelDestFr3 dlg;
            dlg.Set_Reporte(&reporte);
            // The dialog is shown only when no destination was preset; closing it without a click
            // leaves RepNone as the answer.
            if (dlg.res == RepNone)
                orv::dialogs().exec(dlg);
            return dlg.res;
        },
        [](const QString &inicial) {
            return orv::dialogs().directory(QStringLiteral("Seleccione Directorio"), inicial);
        },
    });
}
