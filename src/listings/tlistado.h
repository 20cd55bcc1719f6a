// SPDX-License-Identifier: LicenseRef-Orvelina
// "Facturas": the invoices of a period in one currency, of one client or
// all, optionally only those that owe, with what credit notes and receipts
// took and the balance at a date; the list goes, with the columns the clerk
// chooses, to an HTML report ("Vista previa") or a spreadsheet ("Excel").
// The rows come from busquedafacturas.h.
#pragma once

#include "entry/objetosentrada.h"
#include "listings/busquedafacturas.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class TListViewEx;
namespace kit {
class EditFecha;
}

class Tlistado : public QDialog {
    Q_OBJECT
public:
    explicit Tlistado(const ObjetosEntrada &objetos, QWidget *parent = nullptr);

    // The screen as it opens: no rows, the clients for invoicing and one
    // empty entry, the invoicing currencies, the last five days, balances
    // at hoy.
    void cargo_form(const QDate &hoy = QDate::currentDate());
    // "Buscar".
    void ToolButton3Click();
    void btnVistaPreviaClick() { genero_listado(true); }
    void btnExcelClick() { genero_listado(false); }
    // The list with the chosen columns as an HTML report (vistaPrevia) or a
    // spreadsheet, headed by the client, currency and period of the search
    // that filled it; the file's path, empty when nothing was written.
    QString genero_listado(bool vistaPrevia);

    QComboBox *moneda;
    QComboBox *clientes;
    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    kit::EditFecha *saldoal;
    QCheckBox *consaldo;
    QPushButton *BitBtn1;
    TListViewEx *lista;
    QPushButton *btnVistaPrevia;
    QPushButton *btnExcel;
    QPushButton *BitBtn2;

private:
    ObjetosEntrada o_;
    // The headings of the last search, whatever the filters hold by the
    // time the list is written out.
    std::optional<TextosListado> buscado_;
};
