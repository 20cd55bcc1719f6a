// SPDX-License-Identifier: LicenseRef-Orvelina
// What the tax authority's listing holds for a period: the documents the
// listing screen asks for, read in one statement per table (invoices and
// electronic debit notes with their lines, credit notes with theirs), the
// clients' names and the VAT rates in one more each.
//
// Documents listed: those dated from desde to hasta (whole days), neither
// annulled nor without a number (a proforma, or a credit note never
// numbered, is no tax document); invoices as "FACTURA", electronic debit
// notes as "NOTA DEBITO", credit notes as "NOTA CREDITO", each kind only when
// asked. With soloConIva a document is listed only when one of its lines
// bears VAT above 0.
//
// Amounts, exact and to the cent:
// - an invoice line's amount is its stored amount, times its quantity when
//   amounts are unit prices (cantidadPorImporte; no quantity counts 1);
// - a credit-note line's stored amount is net, without VAT;
// - a line's rate is its stored rate, else (0 stored, a taxed indicator) the
//   indicator's rate at the document's date; its VAT is amount x rate / 100,
//   and the listed line amount is amount + VAT;
// - a document's amount is its stored total, its VAT the lines' amounts
//   grouped by rate, each group's VAT to the cent, added up.
#pragma once

#include <QDate>

class DBConn;
class TDGICampos;
class Tmonedas;
class TDGIFacturas;

struct FiltroDGI {
    QDate desde;
    QDate hasta;
    bool facturas = true;
    bool notasCredito = true;
    bool notasDebito = true;
    bool soloConIva = false;
};

// The positions the listing is written with: FECHA, CLIENTE, TIPODOCUMENTO,
// NRODOCUM, MONEDA, IMPORTE, CONCEPTO, IVA, DESCCONCEPTO, and no RUT.
void posiciones_listado_dgi(TDGICampos &campos);

// Empties the listing, sets its positions and fills it with the documents
// of the invoicing database `fact`, the clients' names and numbers read from
// the client master of `transporte`, the ISO code of a currency other than
// the peso and the dollar from `monedas`. Database errors raise.
void cargo_listado_dgi(TDGIFacturas &listado, DBConn *fact, DBConn *transporte, const FiltroDGI &filtro,
                       bool cantidadPorImporte, Tmonedas *monedas = nullptr);
