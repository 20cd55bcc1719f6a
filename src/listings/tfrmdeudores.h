// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado de deudores": the clients with a balance, what each owes in
// dollars and in pesos (factura::filas_clientes_con_saldo) and the two
// totals; "Reporte" writes the list to a spreadsheet, "Vista previa" shows
// it as an HTML report.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TListViewEx;
class factura;

class TfrmDeudores : public QDialog {
    Q_OBJECT
public:
    TfrmDeudores(factura &facturas, QWidget *parent = nullptr);

    // Fills the list and the totals ("#,##0.00").
    void cargo_form();
    // "Reporte": the workbook's path; empty when the list is empty or the
    // spreadsheet failed (the clerk told).
    QString btnExcelClick();
    // "Vista previa": the HTML report's path; empty with an empty list.
    QString btnVistaPreviaClick();

    TListViewEx *lista;
    QLineEdit *saldoDolar;
    QLineEdit *saldopeso;
    QPushButton *btnExcel;
    QPushButton *btnVistaPrevia;

private:
    factura &facturas_;
};
