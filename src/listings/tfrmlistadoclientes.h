// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado de Clientes": the clients flagged for invoicing whose name
// contains the typed text (all when blank), with their identity document
// (listings/listadoclientes.h); the first "Exportar" shows them in a
// spreadsheet, the second in an HTML report.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class TImpQuery;
class TListViewEx;
class TTipo_doc_DGI;

class TfrmListadoClientes : public QDialog {
    Q_OBJECT
public:
    // q: on the transport database, where the clients live.
    TfrmListadoClientes(TImpQuery &q, TTipo_doc_DGI &tipos, QWidget *parent = nullptr);

    void SpeedButton1Click();
    void BitBtn3Click();
    void BitBtn4Click();

    QLineEdit *txtNombre;
    QToolButton *SpeedButton1;
    TListViewEx *lista;
    QPushButton *BitBtn3;
    QPushButton *BitBtn4;

private:
    TImpQuery &q_;
    TTipo_doc_DGI &tipos_;
};
