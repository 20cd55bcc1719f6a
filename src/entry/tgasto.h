// SPDX-License-Identifier: LicenseRef-Orvelina
// One billing concept, new or changed: its name, VAT flag and VAT
// indicator. It edits its own copy of the shared concept object, saves it on
// OK and only then hands it to the shared one.
#pragma once

#include <QDialog>
#include <memory>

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
    ~Tgasto() override;

    // The form's copy of the concept loaded taken again, and the controls
    // from it (nothing for a new one).
    void cargo_form();
    void okClick();

    bool alta = false; // a new concept

    QLineEdit *concepto;
    QCheckBox *iva;
    QComboBox *cboIva;
    QPushButton *ok;
    QPushButton *cancelar;

private:
    gastos &compartido_;
    std::unique_ptr<gastos> copia_;
    gastos &gastos_; // the form's copy
    EIndicadores_facturacion &indicadores_;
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
