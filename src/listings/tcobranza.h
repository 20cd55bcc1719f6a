// SPDX-License-Identifier: LicenseRef-Orvelina
// The collections of a period: the receipts and their lines as the opener
// filled the list, the total the opener wrote, and the two outputs of the
// list, an HTML report ("Imprimir") and a spreadsheet ("&Mostrar") with the
// total under the amounts. The opener sets the caption.
#pragma once

#include "listings/cobranzas.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class TListViewEx;

class Tcobranza : public QDialog {
    Q_OBJECT
public:
    explicit Tcobranza(QWidget *parent = nullptr);

    // What the opener hands over: the list, the total, the caption and the
    // period and currency asked.
    void muestro(const Cobranzas &c, const QDate &desde, const QDate &hasta);

    // "Imprimir": the report's path.
    QString BitBtn1Click();
    // "&Mostrar": the workbook's path.
    QString BitBtn2Click();

    int moneda = 0;
    QDate fechad;
    QDate fechah;

    TListViewEx *lvcobranza;
    QLineEdit *edttotal;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;
};
