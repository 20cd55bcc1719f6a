// SPDX-License-Identifier: LicenseRef-Orvelina
// "Cheques Diferidos": the deferred cheques falling due in a period
// (chequesdiferidos.h), written to a spreadsheet ("Mostrar") or printed as a
// banded report ("Imprimir") on the printer the clerk chooses, or into a
// PDF file in its place. An empty period prints nothing.
#pragma once

#include "listings/chequesdiferidos.h"

#include <QDialog>

class QPushButton;
namespace kit {
class EditFecha;
}

class Tcheques : public QDialog {
    Q_OBJECT
public:
    Tcheques(ListadoCheques listado, QWidget *parent = nullptr);

    // From today to today plus 30 days.
    void FormCreate(const QDate &hoy = QDate::currentDate());
    // "Mostrar": the spreadsheet's path; empty when a date was refused.
    QString BitBtn1Click();
    // "Imprimir": the pages printed; 0 when a date was refused, the clerk
    // cancelled the printer choice or the period has no cheque.
    int ImprimirClick();

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QPushButton *BitBtn1;
    QPushButton *Imprimir;
    QPushButton *BitBtn3;

private:
    QString titulo() const;

    ListadoCheques listado_;
};
