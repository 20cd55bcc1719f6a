// SPDX-License-Identifier: LicenseRef-Orvelina
// A manual invoice line: its billing concept, text, amount, quantity, unit
// and VAT indicator. For a new line the caller reads the dialog after OK
// (entrada()); to change a line the caller sets Item and cargo_form, and
// OK writes into that line.
#pragma once

#include "entry/chequeosdialogos.h"

#include <QDate>
#include <QDialog>
#include <optional>

class Configuracion;
class EIndicadores_facturacion;
class QComboBox;
class QLineEdit;
class QPushButton;
class gastos;
class item_factura;
namespace kit {
class EditImporte;
}

class TfrmFacturaLinea : public QDialog {
    Q_OBJECT
public:
    // preciosUnitarios: whether the document's line amounts are unit prices
    // (factura::importes_por_cantidad); none, as the settings say.
    TfrmFacturaLinea(gastos &conceptos, EIndicadores_facturacion &indicadores, const Configuracion &configuracion,
                     QWidget *parent = nullptr, std::optional<bool> preciosUnitarios = std::nullopt);

    // The controls from Item.
    void cargo_form();
    // A concept chosen: its name as the text and its VAT indicator.
    void conceptosChange();
    void okClick();
    // What the controls hold.
    EntradaLinea entrada() const;

    item_factura *Item = nullptr; // the line being changed; none for a new one
    bool cant_oblig = false;      // quantity and unit required
    QDate fecha;                  // the invoice's: the changed line takes its indicator's rate of that day

    QComboBox *conceptos;
    QLineEdit *concepto;
    kit::EditImporte *importe;
    kit::EditImporte *cantidad;
    QLineEdit *unidad;
    QComboBox *cboIva;
    QPushButton *ok;
    QPushButton *cancelar;

private:
    gastos &gastos_;
    EIndicadores_facturacion &indicadores_;
    const Configuracion &configuracion_;
    bool preciosUnitarios_;
};
