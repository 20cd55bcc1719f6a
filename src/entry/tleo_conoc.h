// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRT chooser ("Seleccionar CRT"): a company enabled for invoicing, then
// one of its CRTs not yet invoiced, optionally narrowed to the CRTs where a
// client is sender or consignee. The invoice form prepares it, shows it and
// takes the chosen CRT (Tfact::SelCRTClick).
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class Reportes;
class clientes;
class crt;
class empresa;

class Tleo_conoc : public QDialog {
    Q_OBJECT
public:
    Tleo_conoc(::empresa &empresas, ::clientes &listaClientes, Reportes &reportes, ::crt &crts,
               QWidget *parent = nullptr);

    // Ready for a choice: no CRT, OK off, the companies and clients again
    // (a blank client first); a single company is chosen.
    void cargo_form();
    void FormActivate();
    // The company's CRTs not yet invoiced (of the client shown, when one
    // is), and their parties as the client list; the client shown stays.
    void empresaChange();
    // The client's CRTs not yet invoiced, of the company shown.
    void clientesChange();
    void crtChange();
    void okClick();

    int codigo_empresa() const;
    int codigo_cliente() const;
    // The key of the CRT chosen (0 when none): the number alone may name
    // two CRTs of the company.
    int codigo_crt() const;

    QComboBox *empresa;
    QComboBox *clientes;
    QComboBox *crt;
    QPushButton *ok;
    QPushButton *cancelar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    ::empresa &empresas_;
    ::clientes &clientes_;
    Reportes &reportes_;
    ::crt &crts_;
};
