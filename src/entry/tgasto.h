// SPDX-License-Identifier: LicenseRef-Orvelina
// One billing concept, new or changed: its name, VAT flag and VAT
// indicator. It edits the shared concept object and saves it on OK.
#pragma once

#include <QDialog>

class EIndicadores_facturacion;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class gastos;

class Tgasto : public QDialog {
    Q_OBJECT
public:
    Tgasto(gastos &conceptos, EIndicadores_facturacion &indicadores, QWidget *parent = nullptr);

    // The controls from the concept loaded (nothing for a new one).
    void cargo_form();
    void okClick();

    bool alta = false; // a new concept

    QLineEdit *concepto;
    QCheckBox *iva;
    QComboBox *cboIva;
    QPushButton *ok;
    QPushButton *cancelar;

private:
    gastos &gastos_;
};

// The concept picker of the main window's concept commands ("Elegir
// Concepto"): the concepts by name.
class Tconcs : public QDialog {
    Q_OBJECT
public:
    explicit Tconcs(gastos &conceptos, QWidget *parent = nullptr);

    QComboBox *concs;
    QPushButton *ok;
    QPushButton *cancelar;
};
