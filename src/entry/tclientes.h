// SPDX-License-Identifier: LicenseRef-Orvelina
// The client billing data: Tmodi_cli ("Modificar Cliente") picks a client
// by name; Tclientes ("Clientes") shows the client the shared client
// object holds and edits what billing uses of it: the tax authority's
// identity-document type, the days of credit, the adenda, the e-mail and
// the invoicing flag. The name and the address are shown only (a box of 30
// characters for an address kept up to 240 wide would cut it on a save, so
// the address is shown whole and never written back). OK refuses days of
// credit that are no count of days, then saves the client with its adenda;
// a save that fails is shown and the dialog stays open.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTipo_doc_DGI;
class clientes;

// The days of credit of the typed text: the leading digits, after blanks
// and a sign ("30 dias" 30, "-5" -5); 0 when it starts with none.
int leo_dias_credito(const QString &texto);

class Tmodi_cli : public QDialog {
    Q_OBJECT
public:
    explicit Tmodi_cli(QWidget *parent = nullptr);

    void BitBtn1Click();

    QLabel *Label1;
    QComboBox *cmbnombre; // the client names, each carrying its code
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};

// "Cuentas de Exportación": the export accounts in pesos and in dollars,
// with and without VAT. It loads and stores nothing.
class TfrmCuentasExpo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCuentasExpo(QWidget *parent = nullptr);

    QLineEdit *txtPesosConIva;
    QLineEdit *txtPesosSinIva;
    QLineEdit *txtDolaresConIva;
    QLineEdit *txtDolaresSinIva;
    QPushButton *Aceptar;
    QPushButton *Cancelar;
};

class Tclientes : public QDialog {
    Q_OBJECT
public:
    Tclientes(::clientes &cliente, TTipo_doc_DGI &tipos, QWidget *parent = nullptr);

    // The shared client into the controls.
    void CargoForm();
    // The controls into the shared client, then its save.
    void okClick();
    // The export accounts' form (no control opens it).
    void btnCuentasClick();

    bool alta = false; // a new client, named and addressed here; set by the opener before CargoForm

    QLineEdit *nombre;
    QLineEdit *direccion;
    QComboBox *tipo_doc_dgi;
    QLineEdit *txtDiasCredito;
    QPlainTextEdit *memoAdenda;
    QCheckBox *facturacion;
    QLineEdit *txtMail;
    QPushButton *ok;
    QPushButton *BitBtn2;

private:
    ::clientes &cliente_;
    TTipo_doc_DGI &tipos_;
};
