// SPDX-License-Identifier: LicenseRef-Orvelina
// "Cuenta Corriente": a client's statement of one currency and one period
// (the shared statement object of billing/cuentacorriente.h): the opening
// balance, every credit-sale invoice, receipt and credit note of the period
// in order with its debit, credit and running balance. "Detalles" (or a
// double click) opens the row's document read-only in its entry form;
// "Reporte" writes the list to a spreadsheet, "Vista previa" to an HTML
// report.
//
// The form holds nothing of its own but what it searched for: list row i
// is the statement's document i, and the outputs are headed by the client,
// currency and period of that search.
#pragma once

#include "entry/objetosentrada.h"
#include "entry/tlistviewex.h"

#include <QDate>
#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class feCuentaCorriente;
namespace kit {
class EditFecha;
}

class Tctacte : public QDialog {
    Q_OBJECT
public:
    // The statement object, and the shared objects that fill the combos and
    // load the documents the entry forms show.
    Tctacte(feCuentaCorriente &cuenta, const ObjetosEntrada &objetos, QWidget *parent = nullptr);

    void btnBuscarClick();
    // The selected row's document in its form, read-only; nothing without
    // a row, for the placeholder row or for a document that does not load.
    void Detalles1Click();
    void listaDblClick() { Detalles1Click(); }
    void btnExcelClick();
    void btnVistaPreviaClick();
    // The form's own sheet layout (its button is not shown).
    void BitBtn3Click();

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QComboBox *cliente;
    QComboBox *monedas;
    QCheckBox *chkVerAnulados;
    QPushButton *btnBuscar;
    TListViewEx *lista;
    QMenu *PopupMenu1;
    QAction *Detalles1;
    QPushButton *btnExcel;
    QPushButton *btnVistaPrevia;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;

private:
    // "No hay items en la lista para generar el archivo" when the list is
    // empty; true when it has rows.
    bool hay_filas() const;
    void muestro_factura(int codigo);
    void muestro_recibo(int numero);
    void muestro_credito(int codigo);

    feCuentaCorriente &cuenta_;
    ObjetosEntrada o_;
    // What the list holds the statement of: the outputs name it, whatever
    // the combos and dates show by then.
    struct Buscado {
        QString cliente, moneda;
        QDate desde, hasta;
        static QString dia(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
    } buscado_;
};
