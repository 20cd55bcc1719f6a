// SPDX-License-Identifier: LicenseRef-Orvelina
// The one balance rule of an invoice (or electronic debit note): its total,
// less the receipt items applied to it whose receipt is not annulled, less
// the credit-note lines against it, with their VAT, whose credit note is not
// annulled. A proforma (number 0) owes nothing. Every stored or listed
// invoice balance comes from here: the invoice's own save, and the saves and
// deletes of receipts and credit notes that touch it.
//
// Receipt items (TR000047) find their receipt (TR000046) by its number,
// credit-note lines (TR000052) their note (TR000051) by its key; an annulled
// flag that was never set (NULL) counts as not annulled.
#pragma once

#include "common/dinero.h"

#include <QDate>

class TImpQuery;

// The balance of the invoice with that key, to the cent (ties to even);
// with a date, only receipts and credit notes dated up to it count. 0 when
// there is no such invoice. Database errors raise.
Dinero saldo_de_factura(TImpQuery &q, int codigo, const QDate &hasta = QDate());

// The two parts of the rule, exact (not rounded): what live receipts paid on
// the invoice, and what live credit notes credited it with their VAT; with a
// date, only documents dated up to it.
Dinero cobrado_a_factura(TImpQuery &q, int codigo, const QDate &hasta = QDate());
Dinero acreditado_a_factura(TImpQuery &q, int codigo, const QDate &hasta = QDate());
