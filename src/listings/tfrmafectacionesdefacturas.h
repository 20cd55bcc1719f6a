// SPDX-License-Identifier: LicenseRef-Orvelina
// "Afectaciones de facturas": for one client and currency over a period,
// each invoice followed by the receipts and credit notes that affect it,
// with the balance after each. The main window's command loads the shared
// list and fills this screen (criteria and list); the screen never queries.
// "Detalles" (or a double click) opens the row's document read-only in its
// entry form; "Vista previa" writes the list as an HTML report, "Reporte"
// as a spreadsheet.
#pragma once

#include "entry/objetosentrada.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TListViewEx;
namespace afectaciones {
class feListaDeFacturas;
}

class TfrmAfectacionesDeFacturas : public QDialog {
    Q_OBJECT
public:
    TfrmAfectacionesDeFacturas(const afectaciones::feListaDeFacturas &lista, const ObjetosEntrada &objetos,
                               QWidget *parent = nullptr);

    // The HTML report, opened; its path (empty when the list holds no
    // invoice: the clerk is told).
    QString btnVistaPreviaClick();
    // The spreadsheet; its path (empty when nothing was written).
    QString btnExcelClick();
    // The selected row's document, read-only in its entry form; nothing
    // without a selection or when it does not load.
    void Detalle1Click();
    void listaDblClick() { Detalle1Click(); }

    QLineEdit *cliente;
    QLineEdit *moneda;
    QLineEdit *desde;
    QLineEdit *hasta;
    TListViewEx *lista;
    QPushButton *btnVistaPrevia;
    QPushButton *btnExcel;
    QPushButton *btnCancelar;
    QMenu *PopupMenu1;
    QAction *Detalle1;

private:
    bool vacia() const;
    void muestro_factura(int codigo);
    void muestro_recibo(int numero);
    void muestro_credito(int codigo);

    const afectaciones::feListaDeFacturas &lista_;
    ObjetosEntrada o_;
};
