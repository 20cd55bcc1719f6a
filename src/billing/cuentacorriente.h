// SPDX-License-Identifier: LicenseRef-Orvelina
// A client's statement of one currency and one period, and the upkeep of
// the stored balance of invoices.
//
// The statement reads the documents themselves: credit-sale invoices and
// paper debit notes are debits ("Debe"), receipts and credit notes credits
// ("Haber"). As the
// statement screen runs it:
//
//     feCuentaCorriente &cc = ...;                 // one for the process
//     cc.inicializar();
//     cc.cargo("01/05/24", "31/05/24", cliente, 858, false);
//     cc.ordenar();
//     cc.calcularSaldoFinal();
//     lleno_lista(lista, cc.cargo_lv_porFecha()); // row i is get_documento(i)
//
// One rule decides what counts, before the period (the opening balance) and
// inside it alike:
// - an invoice is a debt when it was sold on credit (formapago 1) and is
//   neither a proforma (number 0) nor a withholding receipt (type 182);
// - a paper debit note is a debt of its total (as its movement, TR000045
//   kind "D", holds it), as the invoices' balances count what it charges
//   again; what it charges back onto invoices that are no debt is left out
//   (a note that charges only such invoices is not listed);
// - a receipt or credit note counts for what it applies to such debts or to
//   the account (a receipt item on account, a note line naming no invoice);
//   what it applies to a cash invoice, a proforma or a withholding receipt
//   settles nothing of the account and is left out (a document that settles
//   only such invoices is not listed);
// - every document is bounded by its date the same way: from the first day
//   when there is one, up to the last when there is one; the opening
//   balance is everything before the first day;
// - annulled documents never count (an annulled flag never set counts as
//   not annulled); asked for, they are listed with amount 0;
// - each document counts what the list shows of it, to the cent, so that
//   every balance is the sum of the amounts shown.
//
// Invoice balances follow the one balance rule (billing/saldos.h) and are
// stored through the invoice object; the saves and deletes of credit notes
// and receipts call actualizarSaldo_deFactura inside their transaction.
#pragma once

#include "common/dinero.h"
#include "common/filas.h"
#include "data/timpquery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DBConn;
class NombresDeTipos;
class Tipos_Doc_DGI;
class factura;

// The statement's documents, apart from the documents that affect an
// invoice (the affectations listing has namesakes of its own).
namespace estado_cuenta {

class documento {
public:
    int codigo = 0; // invoice or credit-note key; a receipt's number
    QDate fecha;
    QString tipo;  // "F" invoice, "R" receipt, "C" credit note, "D" debit note
    QString serie; // receipts: "A"
    int numero = 0;
    Dinero importe;  // what the document counts in the account
    Dinero anticipo; // not filled here
    QString cfe;     // the CFE type of invoices and credit notes
    int anulado = 0;

    bool estaAnulado() const { return anulado == 1; }
};

// The documents the statement of the invoicing database hands out.
using feDocumento = documento;

} // namespace estado_cuenta

class cuentaCorriente {
public:
    cuentaCorriente() = default;
    cuentaCorriente(const cuentaCorriente &) = delete;
    cuentaCorriente &operator=(const cuentaCorriente &) = delete;

    // Both balances to 0, no document.
    void inicializar();
    // A new document with every field zero or empty, at the end.
    estado_cuenta::documento *add();
    // Null outside the documents.
    estado_cuenta::documento *get_documento(int i) const;
    int Count() const { return static_cast<int>(documentos_.size()); }
    // By date; on one date invoices and receipts keep their order, then
    // debit notes, then credit notes; one kind by series and number.
    void ordenar();
    // The opening balance, plus the debits, less the credits, of the
    // documents that are not annulled.
    void calcularSaldoFinal();
    int doy_cantidad_documentos(const QString &tipo) const;

    Dinero saldoInicial;
    Dinero saldoFinal;

private:
    std::vector<std::unique_ptr<estado_cuenta::documento>> documentos_;
};

class feCuentaCorriente : public cuentaCorriente {
public:
    explicit feCuentaCorriente(DBConn *db);

    // The invoice object stores the balances; the type catalogue names the
    // documents of the list.
    void vinculo(factura *f, Tipos_Doc_DGI *tipos)
    {
        factura_ = f;
        tipos_ = tipos;
    }

    estado_cuenta::feDocumento *get_documento(int i) const { return cuentaCorriente::get_documento(i); }

    // Adds the opening balance (when desde is a date) and the documents of
    // the period; clears nothing (inicializar first). desde and hasta are
    // dates in the process-wide short date format; one that is no date
    // leaves that side open. anuladas: annulled documents are listed too.
    void cargo(const QString &desde, const QString &hasta, int codCli, int codMon, bool anuladas);
    // The same with the period as dates; an invalid one leaves that side
    // open.
    void cargo(const QDate &desde, const QDate &hasta, int codCli, int codMon, bool anuladas);
    // Date, document, number, debit, credit, running balance; one row per
    // document in order (an annulled one named ". Doc ANULADO", its amount
    // set to 0), the last row showing the final balance: row i is
    // get_documento(i). No document: one row "--" with the final balance.
    // Amounts "0.00" (no thousands separator).
    QList<QStringList> filas_porFecha();
    // The same as list rows.
    orv::FilasLista cargo_lv_porFecha();

    // Recomputes and stores one invoice's balance by the balance rule;
    // nothing for 0.
    void actualizarSaldo_deFactura(int codFactura);
    // Every invoice of the client (todas) or every one not annulled,
    // whatever balance it has stored, in one transaction.
    void actualizarSaldoFacturas_cliente(int codCli, bool todas);

    // The amount the documents of one table ("TR000043", "TR000046",
    // "TR000051", "TR000055") that are not annulled count before that date.
    Dinero doy_suma_anterior(const QString &tabla, int codCli, int codMon, const QDate &fecha);
    void calculo_saldo_inicial(int codCli, int codMon, const QDate &fecha);

    TImpQuery cons;

private:
    struct Filtro;
    std::vector<estado_cuenta::documento> leo(const QString &tabla, const Filtro &f);
    std::vector<estado_cuenta::documento> leo_facturas(const Filtro &f);
    std::vector<estado_cuenta::documento> leo_recibos(const Filtro &f);
    std::vector<estado_cuenta::documento> leo_creditos(const Filtro &f);
    std::vector<estado_cuenta::documento> leo_debitos(const Filtro &f);
    QString nombre(const estado_cuenta::documento &d, NombresDeTipos &tipos);

    factura *factura_ = nullptr;
    Tipos_Doc_DGI *tipos_ = nullptr;
};
