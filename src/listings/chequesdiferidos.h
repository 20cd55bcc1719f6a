// SPDX-License-Identifier: LicenseRef-Orvelina
// The deferred cheques falling due in a period ("Cheques Diferidos"),
// without the screen: the payment instruments (C0000016) whose kind is
// exactly "CHEQUE DIFERIDO" and whose due date is from the first day to the
// last (whole days), by due date.
//
// Each amount counts in the total of its own currency only, the same on the
// list, the spreadsheet and the paper: a dollar cheque (840) in the dollar
// column, a peso cheque (858) in the peso column, and a cheque in any other
// currency in neither of them (both show 0.00) but in the column of other
// currencies ("EUR 250.00"), with one total per such currency after the
// dollar and peso totals. Amounts are shown with two decimals and the totals
// add the amounts shown.
//
// The bank is the name stored with the cheque, or else the name of its bank
// code in the bank catalogue (customs reference database), read in one
// statement for the whole list.
#pragma once

#include "common/dinero.h"
#include "common/listado.h"

#include <QDate>
#include <QList>
#include <QString>

class DBConn;
class TCeldas;
class TReporteFr3;
class Tmonedas;

struct FilaCheque {
    QString banco, numero, sucursal, librador, cuenta;
    QDate vencimiento;
    int moneda = 0;
    Dinero importe; // to the cent
    int recibo = 0;
};

// The total of a currency other than dollars and pesos.
struct TotalOtraMoneda {
    int moneda = 0;
    QString letras; // its ISO letters, or its code when it has none
    Dinero total;
};

struct ChequesDiferidos {
    QList<FilaCheque> filas;
    Dinero dolares, pesos;
    QList<TotalOtraMoneda> otras; // by currency code
};

constexpr int kMonedaDolar = 840;
constexpr int kMonedaPeso = 858;

class ListadoCheques {
public:
    // fact: the instruments; bancos: the bank catalogue (may be null: the
    // stored names only); monedas: the currencies' letters (may be null).
    ListadoCheques(DBConn *fact, DBConn *bancos, Tmonedas *monedas);

    // Database errors raise.
    ChequesDiferidos leo(const QDate &desde, const QDate &hasta);

private:
    DBConn *fact_;
    DBConn *bancos_;
    Tmonedas *monedas_;
};

// "CHEQUES DIFERIDOS CON FECHA DE VENCIMIENTO DESDE " + desde + " HASTA " + hasta,
// the dates as the clerk typed them.
QString titulo_cheques(const QString &desde, const QString &hasta);

// The text of an amount in the column of other currencies: "EUR 250.00".
QString importe_otra_moneda(const TotalOtraMoneda &moneda, const Dinero &importe);

// The list: BANCO, N° CHEQUE, SUCURSAL, LIBRADOR, N° CUENTA, VENCIMIENTO
// (dd/mm/yyyy), IMPORTE U$S, IMPORTE $, RECIBO, OTRA MONEDA; then the total
// rows: "TOTALES:" with the dollar and peso totals, and "TOTAL <letters>:"
// with the total of each other currency in its column.
orv::Listado listado_cheques(const ChequesDiferidos &c);

// The spreadsheet's cells: the title in (0, 0), row 1 empty, the headings in
// row 2, a cheque per row from row 3 (the due date "dd/mm/yyyy" between
// double quotes, kept as text; the receipt as a whole number), then the
// total rows of the list.
void celdas_cheques(TCeldas &celdas, const ChequesDiferidos &c, const QString &titulo);

// The data sets of the printed report (data/plantillas/chequesdiferidos.fr3):
// CABEZAL (TITULO, SUMAD, SUMAP), CHEQUES (a record per cheque: BANCO,
// NUMERO, SUCURSAL, LIBRADOR, CUENTA, VENCIMIENTO, DOLARES, PESOS, RECIBO,
// OTRA) and OTRAS (a record per other currency: MONEDA, TOTAL).
void datos_reporte_cheques(TReporteFr3 &reporte, const ChequesDiferidos &c, const QString &titulo);
