// SPDX-License-Identifier: LicenseRef-Orvelina
// "Operaciones": the documents of one kind (invoices, receipts, credit notes
// or paper debit notes) issued in a period in one currency, one per row,
// then a blank row and the "Totales" row; invoices can be narrowed to one
// company on whose behalf they were issued and can include annulled ones.
// The rows come from ListadoOperaciones (operaciones.h); "&Reporte" hands
// the listed documents to the totals report, "&Planilla" the whole list to
// a spreadsheet.
#pragma once

#include "listings/operaciones.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TListViewEx;
class Tmonedas;
class empresas;
namespace kit {
class EditFecha;
}
namespace orv {
struct Listado;
}

class Tfacturas : public QDialog {
    Q_OBJECT
public:
    // The list's columns.
    enum Columna { cNumero, cTipo, cFecha, cCliente, cDocumento, cReferencia, cReferencia2, cSubTotal, cIva, cTotal };

    Tfacturas(ListadoOperaciones &listado, ::empresas &empresas, Tmonedas &monedas, QWidget *parent = nullptr);

    // Today in both dates; the companies and currencies, none chosen.
    void FormCreate(const QDate &hoy = QDate::currentDate());
    void cmboperacionChange();
    void cmbmonedaChange();
    void mskdesdeDblClick(const QDate &hoy = QDate::currentDate());
    // The checks in order, then the listing.
    void BitBtn1Click();
    // The list of the chosen kind ('F', 'R', 'C', 'D') and period.
    void listo_operacion(QChar letra, const QDate &desde, const QDate &hasta);
    // The totals report over the listed documents; its path (empty when
    // the clerk cancelled it).
    QString btnReporteClick();
    // The spreadsheet; its path (empty when nothing was written).
    QString btnPlanillaClick();

    // The rows the totals report receives: the listed documents, without
    // the blank and total rows; an annulled invoice with its amounts blank,
    // as it counts in no sum.
    orv::Listado listado_para_reporte() const;

    QString DetallesBusqueda;

    QComboBox *cmboperacion;
    QLabel *lblempresa;
    QComboBox *empresas;
    QComboBox *cmbmoneda;
    kit::EditFecha *mskdesde;
    kit::EditFecha *mskhasta;
    QCheckBox *FactAnuladas;
    QPushButton *BitBtn1;
    TListViewEx *lvfacturas;
    QLineEdit *edtsub;
    QLineEdit *edtiva;
    QLineEdit *edttot;
    QPushButton *btnReporte;
    QPushButton *btnPlanilla;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void vacio_resultado();
    // "Listado de " + the operation + " desde " + Desde + " hasta " + Hasta,
    // as on screen now.
    QString descripcion() const;
    // The description of what the list holds (empty while it holds nothing).
    QString listadoDe_;

    ListadoOperaciones &listado_;
    ::empresas &empresas_;
    Tmonedas &monedas_;
};
