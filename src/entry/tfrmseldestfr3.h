// SPDX-License-Identifier: LicenseRef-Orvelina
// The small dialog that asks where a report goes: one button per offered
// destination, left to right, in the order Documento, Imprimir, Html, Vxml,
// Excel.
#pragma once

#include "report/treportefr3.h"

#include <QDialog>

class QIcon;
class QToolButton;

class TFrmSelDestFr3 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelDestFr3(QWidget *parent = nullptr);

    // Shows the buttons the report offers; with exactly one, `res` is set
    // to it and the dialog need not be shown.
    void Set_Reporte(const TReporteFr3 *reporte);

    // Installs the dialog (and the folder dialog of the print job files) as
    // the reports' questions, shown through the dialogs service.
    static void instalo();

    QToolButton *BtnDoc;
    QToolButton *BtnImp;
    QToolButton *BtnHtml;
    QToolButton *BtnVxml;
    QToolButton *btnexcel;
    const TReporteFr3 *ReporteFr3 = nullptr;
    TReportResult res = RepNone;

private:
    QToolButton *boton(const char *nombre, const QString &texto, const QIcon &icono, TReportResult r);
};
