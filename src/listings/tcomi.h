// SPDX-License-Identifier: LicenseRef-Orvelina
// "Comisiones": the commissions earned on the collections of a period for
// one company and currency (comisiones.h computes them). "Calcular" lists
// them with their total, "&Mostrar" computes them again into a spreadsheet,
// "&Hacer Reporte" writes the list on screen as a rich-text report
// (reportecomisiones.h) and opens it; it is usable only while the list has
// rows.
#pragma once

#include "listings/comisiones.h"
#include "listings/reportecomisiones.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TListViewEx;
class Tmonedas;
class empresas;
namespace kit {
class EditFecha;
}

class Tcomi : public QDialog {
    Q_OBJECT
public:
    Tcomi(::empresas &empresas, Tmonedas &monedas, CalculoComisiones calculo, QWidget *parent = nullptr);

    // Each time the screen comes up: no first day, today as the last, no
    // company or currency chosen, the list and the total empty, no report.
    void FormActivate(const QDate &hoy = QDate::currentDate());
    // "Calcular": the list, its total and its report emptied, the checks,
    // the rows and the total.
    void BitBtn1Click();
    // "&Mostrar": the checks, then the commissions computed again into a
    // spreadsheet; the path of the workbook (empty when refused).
    QString BitBtn3Click();
    // "&Hacer Reporte": the report of the list on screen, headed by the
    // period, company and currency it was computed for; its path.
    QString repClick();

    kit::EditFecha *fecha;
    kit::EditFecha *fechafin;
    QComboBox *empresa;
    QComboBox *moneda;
    QPushButton *BitBtn1;
    TListViewEx *lista;
    QLineEdit *total;
    QPushButton *BitBtn3;
    QPushButton *rep;
    QPushButton *BitBtn4;

protected:
    void showEvent(QShowEvent *e) override;

private:
    int codigo_moneda() const;

    CalculoComisiones calculo_;
    // The first day, company and currency of the list on screen.
    ReporteComisiones calculado_;
};
