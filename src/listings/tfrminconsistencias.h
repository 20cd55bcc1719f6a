// SPDX-License-Identifier: LicenseRef-Orvelina
// "Inconsistencias": for one client and currency, each invoice's stored
// balance beside the one the balance rule computes, with the credit notes
// (with their VAT) and receipts that make it (listings/inconsistencias.h).
// The rows whose two balances differ are shown in red.
#pragma once

#include <QDialog>

class QComboBox;
class QToolButton;
class TImpQuery;
class TListViewEx;
class Tmonedas;
class clientes;

class TfrmInconsistencias : public QDialog {
    Q_OBJECT
public:
    // q: on the invoicing database.
    TfrmInconsistencias(::clientes &listaClientes, Tmonedas &monedas, TImpQuery &q, QWidget *parent = nullptr);

    // Both combos filled; the default client (clientePorDefecto, when the
    // list holds it) and the US dollar chosen.
    void cargo_form();
    // Empties the list, then lists the chosen client's invoices in the
    // chosen currency with a "Totales" row; nothing without both.
    void SpeedButton1Click();

    // The client the screen starts with; none when empty.
    QString clientePorDefecto;

    QComboBox *clientes;
    QComboBox *moneda;
    QToolButton *SpeedButton1;
    TListViewEx *lista;

private:
    ::clientes &clientes_;
    Tmonedas &monedas_;
    TImpQuery &q_;
};
