// SPDX-License-Identifier: LicenseRef-Orvelina
// Who owes what, without the screens: the invoices that fall due in a period
// and still owe ("Vencimiento de Facturas"), and the invoices of a currency
// with a balance ("Facturas con Saldo").
//
// Only numbered invoices sold on credit that are not annulled are debts (an
// annulled flag never set counts as not annulled; a proforma, number 0, a
// cash sale and a withholding receipt owe nothing).
// Balances are the one balance rule (billing/saldos.h), to the cent: the
// stored balance, or the balance worked out at a date for the whole list in
// one statement. The invoices are read in one statement too, whatever
// their number. Dates bound whole days.
//
// The company filters compare the invoice's company text with the text
// given, as stored; an empty text does not filter.
#pragma once

#include "common/dinero.h"
#include "common/listado.h"

#include <QDate>
#include <QList>
#include <QString>

class DBConn;
class TCeldas;
class TReporteFr3;

// ---- invoices falling due

struct FilaVencimiento {
    int codigo = 0;
    int numero = 0;
    QString cliente; // as stored on the invoice
    Dinero total;
    QDate vencimiento;
    Dinero saldo;
};

// The invoices due from desde to hasta that owe a cent or more, by number.
// Database errors raise.
QList<FilaVencimiento> facturas_por_vencer(DBConn *fact, const QDate &desde, const QDate &hasta,
                                           const QString &empresa);

// "FACTURAS CON FECHA DE VENCIMIENTO DESDE " + desde + " HASTA " + hasta.
QString titulo_vencimientos(const QString &desde, const QString &hasta);

// The list: Factura, Cliente, Importe ("0.00"), Vencimiento (dd/mm/yyyy),
// Saldo ("0.00").
orv::Listado listado_vencimientos(const QList<FilaVencimiento> &filas);

// The spreadsheet of the list's rows: the title in (0, 0), the headings in
// row 2, the rows from row 3 (the due date a date cell shown dd/mm/yyyy).
void celdas_vencimientos(TCeldas &celdas, const orv::Listado &lista, const QString &titulo);

// The data sets of the printed report (data/plantillas/vencimientos.fr3):
// CABEZAL (TITULO) and FACTURAS (FACTURA, CLIENTE, IMPORTE "#,##0.00",
// VENCIMIENTO dd/mm/yyyy, SALDO with two decimals), the rows of the list.
void datos_reporte_vencimientos(TReporteFr3 &reporte, const QList<FilaVencimiento> &filas, const QString &titulo);

// ---- invoices with a balance

struct FilaAdeudada {
    int codigo = 0;
    int numero = 0;
    QDate fecha;
    QString cliente; // as stored on the invoice
    Dinero debe;     // the total
    Dinero haber;    // total - balance
    Dinero saldo;
};

struct Adeudados {
    QList<FilaAdeudada> filas;
    Dinero debe, haber, saldo; // the sums of the rows
};

// The invoices of the currency that owe more than 1, by number. Without
// dates (both invalid), by their stored balance; with dates, those dated
// from desde to hasta, by their balance at hasta. Database errors raise.
Adeudados facturas_adeudadas(DBConn *fact, int moneda, const QDate &desde, const QDate &hasta, const QString &empresa);

// The list: Numero, Fecha, Cliente, Debe, Haber, Saldo (amounts with two
// decimals right-aligned in 15); with rows, a last row "TOTALES" with the
// three sums, marked as a total.
orv::Listado listado_adeudados(const Adeudados &a);
