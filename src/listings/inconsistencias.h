// SPDX-License-Identifier: LicenseRef-Orvelina
// The balance check of one client and currency: each invoice's stored
// balance beside the balance the one balance rule gives it (billing/saldos.h),
// with the parts of the rule, so that a stored balance that went wrong
// stands out. Proformas owe nothing and are not listed, nor are withholding
// receipts kept among the invoices; annulled invoices are.
//
// Read in one statement; every amount is the one shown (to the cent), and
// the computed balance is what the shown total, receipts and notes leave:
// Saldo Calc = Importe - (Recibos + Notas).
#pragma once

#include "common/dinero.h"

#include <QList>
#include <QStringList>

class TImpQuery;

struct FacturaInconsistente {
    int codigo = 0; // the invoice's key
    int numero = 0;
    Dinero importe; // its total
    Dinero notas;   // what live credit notes took, with their VAT (less what paper debit notes charged again)
    Dinero recibos; // what live receipts paid
    Dinero saldoCalculado;
    Dinero saldoBase; // as stored
    bool difiere() const { return saldoCalculado != saldoBase; }
};

struct Inconsistencias {
    QList<FacturaInconsistente> facturas; // by date and number
    Dinero notas, recibos;                // the sums of the rows

    // The list's rows: "Factura" (the number), "Importe", "Notas",
    // "Recibos", "Saldo Calc", "Saldo Base", each amount right-aligned in 10
    // with 2 decimals; then "Totales" with the sums of Notas and Recibos.
    QList<QStringList> textos() const;
};

// The invoices of the client in the currency (annulled ones too), proformas
// and withholding receipts left out. Database errors raise.
Inconsistencias busco_inconsistencias(TImpQuery &q, int cliente, int moneda);
