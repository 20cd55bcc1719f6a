// SPDX-License-Identifier: LicenseRef-Orvelina
// "Numerar documentos": the unnumbered invoices (proformas) or unnumbered
// credit notes of a client and currency; the checked ones are numbered
// (and sent when e-invoicing is on) from top to bottom. A numbered row shows
// its new number, unchecked, with image 2; a row whose document could not
// be numbered stays checked with image 1.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QTreeWidgetItem;
class TListViewEx;
class Tmonedas;
class clientes;
class credito;
class factura;

class TfrmNumerarDocumentos : public QDialog {
    Q_OBJECT
public:
    struct Objetos {
        factura *facturas = nullptr;
        credito *creditos = nullptr;
        ::clientes *clientes = nullptr;
        Tmonedas *monedas = nullptr;
    };
    TfrmNumerarDocumentos(const Objetos &o, QWidget *parent = nullptr);

    // true: invoices; false: credit notes.
    void cargo_form(bool facturas);
    void btnBuscarClick();
    void btnNumerarClick();
    void done(int resultado) override;

    bool verFacturas = true;

    QComboBox *cboClientes;
    QComboBox *cboMonedas;
    QPushButton *btnBuscar;
    TListViewEx *lista;
    QPushButton *btnNumerar;
    QPushButton *btnCancelar;

private:
    // Numbers the document of the row; its new number, 0 when not numbered.
    int numero_fila(QTreeWidgetItem *fila);

    Objetos o_;
    // The form was closed while it numbered: no further row is numbered.
    bool cerrado_ = false;
};
