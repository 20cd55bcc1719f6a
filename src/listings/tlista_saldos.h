// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado de Saldos": what each client owes in one currency at a date
// (billing/reportes.h, filas_saldo_cliente), for one client or all, with or
// without those that owe nothing, and the grand total. The pass over the
// clients moves the form's bar and a progress window with "Cancelar";
// cancelled (or the form closed meanwhile) it lists nothing. "Excel" writes
// the list to a spreadsheet, "Vista previa" to an HTML report with a
// "TOTAL:" row at its end.
#pragma once

#include "entry/tlistviewex.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Reportes;
class Tmonedas;
class clientes;
namespace kit {
class EditFecha;
}

class Tlista_saldos : public QDialog {
    Q_OBJECT
public:
    Tlista_saldos(Reportes &reportes, ::clientes &clientes, Tmonedas &monedas, QWidget *parent = nullptr);

    void btnBuscarClick();
    void btnExcelClick();
    void btnVistaPreviaClick();

    // Whether a pass over the clients is running.
    bool calculando() const { return calculando_; }

    QComboBox *cmbMoneda;
    QComboBox *cmbClientes;
    kit::EditFecha *fecha_rep;
    QCheckBox *clientesSaldoCero;
    QPushButton *btnBuscar;
    TListViewEx *lista;
    QLabel *total;
    QProgressBar *barra;
    QPushButton *btnExcel;
    QPushButton *Button1;

protected:
    // Closing the form while the pass runs cancels the pass; the form
    // closes once it has stopped.
    void done(int resultado) override;

private:
    Reportes &reportes_;
    bool calculando_ = false;
    bool cancelado_ = false;
    int cierre_ = -1; // the result the form was closed with during the pass
};
