// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's commands that open the entry forms of invoices, credit
// and debit notes and billing concepts, and the shared objects those forms
// are given.
#pragma once

#include "entry/objetosentrada.h"

class ObjetosGlobales;
class TPrincipal;

// The entry forms' objects from the process's registry.
ObjetosEntrada objetos_entrada(ObjetosGlobales &og);

// A new invoice (or debit note) from CRTs: the shared invoice cleared, the
// form opened dated today; any way out but a save gives the CRTs taken
// back.
void nueva_factura(TPrincipal &p);
void nueva_nota_de_debito(TPrincipal &p);

// A new receipt: the shared receipt and its instruments cleared, the form
// opened with the counter's next number, dated today.
void nuevo_recibo(TPrincipal &p);
// A saved receipt, asked for by its number, shown to be changed.
void modifico_recibo(TPrincipal &p);
// A new credit note: the shared note cleared, the form opened dated today.
void nueva_nota_de_credito(TPrincipal &p);

// Billing concepts: a new one, one changed, one deleted (unless an invoice
// line uses it).
void nuevo_concepto(TPrincipal &p);
void modifico_concepto(TPrincipal &p);
void elimino_concepto(TPrincipal &p);
