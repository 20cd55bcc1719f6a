// SPDX-License-Identifier: LicenseRef-Orvelina
// A withholding line of an e-Resguardo: text, withholding code, rate and
// base, the withheld amount worked out as they are typed, and whether it
// annuls an earlier withholding receipt (its number). The caller reads the
// controls after OK.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
namespace kit {
class EditImporte;
}

class TDetalleResguardo : public QDialog {
    Q_OBJECT
public:
    explicit TDetalleResguardo(QWidget *parent = nullptr);

    // The withheld amount from rate and base.
    void calculo();
    void AnulacionClick();
    void AceptarClick();

    QLineEdit *concepto;
    QLineEdit *CodRet;
    kit::EditImporte *tasa;
    kit::EditImporte *MntSujetoaRet;
    QLineEdit *ValRetPerc;
    QCheckBox *Anulacion;
    QWidget *panelAnula;
    QLineEdit *NroResguardo;
    QPushButton *Aceptar;
    QPushButton *Cancelar;
};
