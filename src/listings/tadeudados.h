// SPDX-License-Identifier: LicenseRef-Orvelina
// "Facturas con Saldo": the invoices of one currency with a balance
// (vencimientos.h), by their stored balance, or with a period by their
// balance at its last day; optionally of one "por cuenta y orden" company
// (typed or chosen). The list ends with its totals; "Imprimir" shows it as
// an HTML report.
#pragma once

#include "listings/vencimientos.h"

#include <QDialog>

class DBConn;
class QComboBox;
class QPushButton;
class TListViewEx;
class Tmonedas;
class empresas;
namespace kit {
class EditFecha;
}

class Tadeudados : public QDialog {
    Q_OBJECT
public:
    Tadeudados(DBConn *fact, Tmonedas &monedas, ::empresas &empresas, QWidget *parent = nullptr);

    // Each time the screen comes up: no currency or company, the list
    // empty, "Imprimir" and "Cancelar" disabled.
    void FormActivate();
    // "&Buscar": the checks, then the list with its totals.
    void BitBtn1Click(const QDate &hoy = QDate::currentDate());
    // "Imprimir": the HTML report's path.
    QString printClick();

    QComboBox *cmbmoneda;
    kit::EditFecha *maskfi;
    kit::EditFecha *maskff;
    QComboBox *empresas;
    QPushButton *BitBtn1;
    TListViewEx *lista;
    QPushButton *print;
    QPushButton *Cancelar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    DBConn *fact_;
};
