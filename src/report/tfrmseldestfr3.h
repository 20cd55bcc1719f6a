// SPDX-License-Identifier: LicenseRef-Orvelina
// The small dialog that asks where a report goes: one button per offered
// destination, laid out left to right.
#pragma once

#include "report/treportefr3.h"

#include <QDialog>

class QToolButton;

class TFrmSelDestFr3 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelDestFr3(QWidget *parent = nullptr);

    // Shows the buttons the report offers; with exactly one, `res` is set
    // to it and the dialog need not be shown.
    void Set_Reporte(TReporteFr3 *reporte);

    QToolButton *BtnDoc;
    QToolButton *BtnImp;
    QToolButton *BtnHtml;
    QToolButton *BtnVxml;
    QToolButton *btnexcel;
    TReporteFr3 *ReporteFr3 = nullptr;
    TReportResult res = RepNone;

private:
    QToolButton *boton(const QString &nombre, const QString &texto, int glifo, TReportResult r);
};
