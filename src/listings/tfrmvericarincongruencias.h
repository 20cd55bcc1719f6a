// SPDX-License-Identifier: LicenseRef-Orvelina
// "Vericar incongruencias": the client names under which invoices, receipts
// or credit notes were stored without a client code, one sub-page each,
// whose documents "Asociar a otro cliente" moves to a chosen client; and
// the page "Saldos / Montos": the clients with an invoice whose stored
// balance is not the computed one, the clients with an invoice the balance
// rule leaves below zero, and the credit notes whose total is not the sum
// of their lines (listings/incongruencias.h). The lists are read when the
// screen is made.
#pragma once

#include <QDialog>

class QAction;
class QMenu;
class QTabWidget;
class QTreeWidget;
class Incongruencias;
class clientes;
enum class ClaseSinCliente;

class TfrmVericarIncongruencias : public QDialog {
    Q_OBJECT
public:
    // cliente: the shared client object the chosen client is loaded into.
    TfrmVericarIncongruencias(Incongruencias &datos, clientes &cliente, QWidget *parent = nullptr);

    // Fills every list.
    void FormCreate();
    // "Asociar a otro cliente" on the selected row of the active sub-page.
    void popCliFacturasClick();

    QTabWidget *PageControl1;
    QTabWidget *PageControl2; // "Facturas", "Recibos", "Creditos"
    QTreeWidget *lvCliFacturas;
    QTreeWidget *lvCliRecibos;
    QTreeWidget *lvCliCreditos;
    QTreeWidget *lvSaldosDistintos;
    QTreeWidget *lvSaldosNegativos;
    QTreeWidget *lvCreditosDistintos;
    QMenu *PopupMenu1;
    QAction *popCliFacturas;

private:
    QTreeWidget *lista_de_clase(ClaseSinCliente clase) const;
    void lleno(ClaseSinCliente clase);

    Incongruencias &datos_;
    clientes &cliente_;
};
