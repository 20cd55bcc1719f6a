// SPDX-License-Identifier: LicenseRef-Orvelina
// The commissions earned on the collections of a period ("Comisiones"),
// without the screen: every line of a live receipt of the period that pays
// an invoice of the chosen company (or of an invoice without company) and
// currency earns, at the rate stored on the line, on the part of its amount
// that does not go past what is still unpaid of the invoice's subtotal
// without VAT:
//
//     subtotal  the invoice's lines (times their quantity when amounts are
//               unit prices: read as the invoice was stored, the way whose
//               lines with their VAT come nearer its stored total, the
//               setting deciding where its lines read the same either
//               way), each as the invoice adds it: to 4 decimals, then to
//               the cent; less the lines of live credit notes on
//               it, whatever their date, each to the cent as the balance
//               counts them without VAT (what a note took back was never
//               charged), but for a note a live paper debit note of the
//               invoice's client charges again;
//     pagado    what the lines of live receipts paid on the invoice before
//               this one: receipts dated before this receipt's date, or on
//               that day and numbered below it (a receipt dated back under
//               a higher number still paid first);
//     importe   the line's amount, cut to subtotal - pagado; a line left
//               with nothing earns nothing (no row);
//     valor     importe x rate / 100.
//
// An annulled receipt (an annulled flag never set counts as live) earns
// nothing and pays nothing. importe and valor are kept to the cent, as the
// list shows them, and the total adds the values shown.
//
// The rows are read in one statement on the invoicing connection, after
// the VAT rates of the billing indicators in one more; the clients' names
// in one more on the clients' connection.
#pragma once

#include "common/dinero.h"
#include "common/listado.h"

#include <QDate>
#include <QList>
#include <QString>

class DBConn;
class TCeldas;

struct FilaComision {
    int recibo = 0;
    QDate fecha;     // the receipt's
    int factura = 0; // the invoice's number
    QDate fechaFactura;
    QString clienteRecibo;  // the receipt's client, as the list shows it
    QString clienteFactura; // the invoice's client, as the spreadsheet shows it
    Dinero importe;         // commissionable, to the cent
    Dinero porcentaje;      // the rate stored on the receipt line
    Dinero valor;           // to the cent
};

struct Comisiones {
    QList<FilaComision> filas; // receipts by number, each one's lines in order
    Dinero total;              // the sum of the values
};

class CalculoComisiones {
public:
    // fact: the documents; clientesDb: the client master (may be the same).
    // porCantidad: invoice line amounts are unit prices (the settings'
    // cantidadPorImporte), for the invoices whose lines read the same
    // either way.
    CalculoComisiones(DBConn *fact, DBConn *clientesDb, bool porCantidad);

    // The commissions of the receipts dated from desde to hasta (whole days)
    // on invoices of that currency code and of the company named empresa
    // (as invoices store it) or of none. Database errors raise.
    Comisiones calculo(const QDate &desde, const QDate &hasta, const QString &empresa, int moneda);

private:
    DBConn *fact_;
    DBConn *clientes_;
    bool porCantidad_;
};

// The total as the screen shows it: two decimals right-aligned in 10.
QString texto_total_comisiones(const Dinero &total);

// The list of the screen: Recibo, Fecha, Factura, Fecha Fact., Cliente (the
// receipt's), Importe S/IVA, Porcentaje, Valor; amounts "0.00".
orv::Listado listado_comisiones(const Comisiones &c);

// The spreadsheet's cells: the headings in row 0, a row per commission from
// row 1 (the dates as "dd/mm/yyyy" between double quotes, kept as text; the
// invoice's client; amounts with two decimals in 10), then
// "TOTAL COMISIONES:" and the total in columns 6 and 7.
void celdas_comisiones(TCeldas &celdas, const Comisiones &c);
