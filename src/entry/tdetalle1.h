// SPDX-License-Identifier: LicenseRef-Orvelina
// A receipt line's text and amount, with its billing concept, quantity and
// unit: the dialog writes them into the line it was given (item) on OK.
#pragma once

#include "entry/chequeosdialogos.h"

#include <QDialog>
#include <QString>

class Configuracion;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class gastos;
namespace kit {
class EditImporte;
}

// What the dialog edits of a receipt line.
struct LineaDetalle {
    QString concepto; // the printed text
    double importe = 0;
    int codConcepto = 0; // billing concept, 0 none
    double cantidad = 0; // 0: no quantity
    QString unidad;
};

class Tdetalle1 : public QDialog {
    Q_OBJECT
public:
    Tdetalle1(gastos &conceptos, const Configuracion &configuracion, QWidget *parent = nullptr);

    // The controls from item.
    void cargo_form();
    // A concept chosen: its name as the text, its VAT flag in the box.
    void conceptosChange();
    void okClick();
    EntradaLinea entrada() const;

    LineaDetalle *item = nullptr;
    bool cant_oblig = false;

    QComboBox *conceptos;
    QLineEdit *concepto;
    kit::EditImporte *importe;
    kit::EditImporte *cantidad;
    QLineEdit *unidad;
    QCheckBox *iva;
    QPushButton *ok;
    QPushButton *cancelar;

private:
    gastos &gastos_;
    const Configuracion &configuracion_;
};
