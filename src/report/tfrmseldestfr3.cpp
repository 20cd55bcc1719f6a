// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tfrmseldestfr3.h"

#include "common/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int kAltoCliente = 85;
constexpr int kAnchoBoton = 129;
constexpr int kAltoBoton = 57;
constexpr int kPaso = 136;
constexpr int kMargen = 8;
constexpr int kArriba = 16;
} // namespace

TFrmSelDestFr3::TFrmSelDestFr3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelDestFr3"));
    setWindowTitle(QStringLiteral("Seleccionar Destino del Documento"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    BtnDoc = boton(QStringLiteral("BtnDoc"), QStringLiteral("Documento"), QStyle::SP_FileIcon, RepPdf);
    BtnImp = boton(QStringLiteral("BtnImp"), QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton, RepPrint);
    BtnHtml = boton(QStringLiteral("BtnHtml"), QStringLiteral("Html"), QStyle::SP_DirHomeIcon, RepHtml);
    BtnVxml = boton(QStringLiteral("BtnVxml"), QStringLiteral("Vxml"), QStyle::SP_DirIcon, RepVxml);
    btnexcel = boton(QStringLiteral("btnexcel"), QStringLiteral("Excel"), QStyle::SP_FileDialogDetailedView, RepExcel);
    setFixedSize(kMargen * 2, kAltoCliente);
    res = RepNone;
}

QToolButton *TFrmSelDestFr3::boton(const QString &nombre, const QString &texto, int glifo, TReportResult r)
{
    auto *b = new QToolButton(this);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(glifo)));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setGeometry(0, 0, kAnchoBoton, kAltoBoton);
    b->setVisible(false);
    connect(b, &QToolButton::clicked, this, [this, r] {
        res = r;
        accept();
    });
    return b;
}

void TFrmSelDestFr3::Set_Reporte(TReporteFr3 *reporte)
{
    ReporteFr3 = reporte;
    const struct {
        QToolButton *boton;
        bool mostrar;
        TReportResult res;
    } botones[] = {
        {BtnDoc, reporte->PdfDocument, RepPdf},
        {BtnImp, reporte->PrintDocument, RepPrint},
        {BtnHtml, reporte->HtmlDocument, RepHtml},
        {BtnVxml, reporte->Vxml || leo_debug(), RepVxml},
        {btnexcel, reporte->XlsDocument, RepExcel},
    };
    int izquierda = kMargen;
    int mostrados = 0;
    TReportResult unico = RepNone;
    for (const auto &b : botones) {
        if (!b.mostrar)
            continue;
        b.boton->move(izquierda, kArriba);
        b.boton->setVisible(true);
        izquierda += kPaso;
        ++mostrados;
        unico = b.res;
    }
    setFixedSize(izquierda + kMargen, kAltoCliente);
    if (mostrados == 1)
        res = unico;
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}
