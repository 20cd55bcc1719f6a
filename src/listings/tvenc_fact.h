// SPDX-License-Identifier: LicenseRef-Orvelina
// "Vencimiento de Facturas": the invoices that fall due in a period and
// still owe (vencimientos.h), optionally of one "por cuenta y orden"
// company; shown in a list, written to a spreadsheet ("Mostrar") or printed
// as a banded report ("Imprimir", the same invoices as the list) on the
// printer the clerk chooses, or into a PDF file in its place.
#pragma once

#include "listings/vencimientos.h"

#include <QDialog>

class DBConn;
class QComboBox;
class QPushButton;
class TListViewEx;
class empresas;
namespace kit {
class EditFecha;
}

class Tvenc_fact : public QDialog {
    Q_OBJECT
public:
    Tvenc_fact(DBConn *fact, ::empresas &empresas, QWidget *parent = nullptr);

    // From today to today plus 30 days.
    void FormCreate(const QDate &hoy = QDate::currentDate());
    // "Buscar": the list emptied, the dates checked, the invoices listed.
    void BitBtn2Click();
    // "Mostrar": the list's rows into a spreadsheet, titled with the period
    // of the search that filled the list; its path (empty when a date was
    // refused).
    QString BitBtn1Click();
    // "Imprimir": the pages printed; 0 when a date was refused, the clerk
    // cancelled the printer choice or no invoice is due.
    int ImprimirClick();

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QComboBox *empresas;
    QPushButton *BitBtn2;
    TListViewEx *lista;
    QPushButton *BitBtn1;
    QPushButton *Imprimir;
    QPushButton *Cancelar;

private:
    QString titulo() const;

    DBConn *fact_;
    QString buscado_; // the title of the last search; empty before one
};
