// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit-note line dialog ("Detalle de Item"): series, CFE type and one
// unpaid invoice of the note's client and currency, then either the whole
// invoice ("Todo el documento") or one of its lines with quantity, unit
// price and amount, proposed from what is left of that line. It refuses
// more than the line's open quantity or open amount with VAT, and records
// each credit line in the shared credit note and in the form's affected
// invoices. It builds no SQL of its own.
#pragma once

#include "entry/objetosentrada.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class creditoFacturas;
class item_credito;

class Tdetalle : public QDialog {
    Q_OBJECT
public:
    Tdetalle(const ObjetosEntrada &objetos, creditoFacturas &afectadas, QWidget *parent = nullptr);

    // The controls from the line lc.
    void cargo_form_credito();

    void recargo_facturas();
    void cboTipoCFEChange();
    void cboFacturasChange();
    void chkTodoEldocumentoClick();
    void concChange();
    void recalculo_importe_linea();
    void okClick();
    // Every line of an invoice; false (the clerk told) when none was added.
    bool altaFacturaItems(int codigo);

    int codCliente = 0;
    int codMoneda = 0;
    item_credito *lc = nullptr; // the line being changed; nullptr adds one

    QComboBox *cboSerie;
    QComboBox *cboTipoCFE;
    QComboBox *cboFacturas;
    QLabel *lblSaldo;
    QCheckBox *chkTodoEldocumento;
    QGroupBox *GroupBox1;
    QComboBox *conc;
    QLineEdit *concepto;
    QLineEdit *txtCantidad;
    QLineEdit *txtMonto;
    QLineEdit *importe;
    QComboBox *cboIva;
    QLabel *lblSaldoLinea;
    QToolButton *SpeedButton1;
    QCheckBox *iva;
    QPushButton *ok;
    QPushButton *cancelar;

private:
    int factura_elegida() const;
    int linea_elegida() const;
    QString tipo_elegido() const;

    ObjetosEntrada o_;
    creditoFacturas &afectadas_;
};
