// SPDX-License-Identifier: LicenseRef-Orvelina
// The one balance rule of an invoice (or electronic debit note): its total,
// less the receipt items applied to it whose receipt is not annulled, less
// the credit-note lines against it, with their share of their note's VAT
// (RepartoIva), whose credit note is not annulled. A proforma (number 0)
// owes nothing. Every stored or listed invoice balance comes from here: the
// invoice's own save, and the saves and deletes of receipts and credit notes
// that touch it.
//
// A paper debit note charges a credit note again: its lines name the credit
// note by its number, and what they charge (with VAT at the rate of the
// note's first line on the invoice when the debit line is taxed) comes back
// onto the invoice that note credited, never more than the note took from
// it. A note that credited several invoices of the client gives what its
// debit lines charge back once: onto its invoices in the order of its lines
// (the invoice of its first line first), each up to what it took from it.
// Notes of different types share numbers, so only debit notes of the
// invoice's own client count (any client's for an invoice stored without
// one), and the invoices sharing a note's number are that client's.
// Annulled debit notes never count.
//
// Receipt items (TR000047) find their receipt (TR000046) by its number,
// credit-note lines (TR000052) their note (TR000051) by its key, debit-note
// lines (TR000056) their note (TR000055) by its number; an annulled flag that
// was never set (NULL) counts as not annulled.
#pragma once

#include "common/dinero.h"
#include "common/error.h"
#include "efactura/numeroscfe.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <functional>
#include <vector>

class TImpQuery;

// The balance of the invoice with that key, to the cent (ties to even);
// with a date, only receipts, credit notes and debit notes dated up to it
// count (that whole day, whatever time a date was stored with). 0 when
// there is no such invoice. Database errors raise.
Dinero saldo_de_factura(TImpQuery &q, int codigo, const QDate &hasta = QDate());

// The same balance leaving one document out, as when that document is being
// changed: a receipt ('R', its number) or a credit note ('C', its key).
Dinero saldo_de_factura_sin(TImpQuery &q, int codigo, QChar tipo, int documento);

// The balance of an invoice whose number is being claimed in this same
// save: the rule as for a numbered invoice, whatever number it holds yet.
Dinero saldo_de_factura_a_numerar(TImpQuery &q, int codigo);

// The two parts of the rule, not rounded: what live receipts paid on the
// invoice, exact, and what live credit notes credited it with their share
// of each note's VAT (RepartoIva); with a date, only documents dated up to
// it.
Dinero cobrado_a_factura(TImpQuery &q, int codigo, const QDate &hasta = QDate());
Dinero acreditado_a_factura(TImpQuery &q, int codigo, const QDate &hasta = QDate());

// ---- a credit note's VAT among the invoices it credits
// A credit note adds its VAT by rate, to the cent on the sum of its lines at
// that rate (each line to the cent). Each invoice it credits, and the
// account for its lines naming none, takes a share of that VAT: the VAT of
// its own lines at the rate to the cent, moved by a cent where those shares
// do not add up to the note's (first where the own rounding dropped the
// most, or added the most when a cent is taken back; ties by invoice key,
// the account first). So a note of several invoices takes from them, with
// the account, exactly its total, and every balance and the statement agree.
class RepartoIva {
public:
    // One line of a live note (its key and number) on an invoice (0: on
    // account). Every line of the note must be given, whatever it credits.
    void tomo(int nota, int numero, int factura, const Dinero &importe, const Dinero &tasa);
    // What the notes of that key (nota) or number credited the invoice (0:
    // the account) with their VAT shares; false when none of their lines
    // is on it.
    bool de_nota(int nota, int factura, Dinero &acreditado) const;
    bool de_numero(int numero, int factura, Dinero &acreditado) const;

private:
    struct Nota {
        int numero = 0;
        QMap<Dinero, QMap<int, Dinero>> bases; // by rate, then invoice: its lines to the cent
    };
    QHash<int, Nota> notas_;        // by key
    QHash<int, QList<int>> claves_; // by number
    // By key, then invoice: the lines with their VAT shares.
    mutable QHash<int, QHash<int, Dinero>> acreditado_;
    mutable bool repartido_ = false;
    void reparto() const;
};

// The split of every line of the live notes (alias c) the conditions pick,
// each a line "and ...".
RepartoIva reparto_de_notas(TImpQuery &q, const QStringList &donde);

// A live credit note as an invoice's balance counts it: what its lines
// took of the invoice with their VAT, and the rate of its first line there,
// the one the paper debit lines naming the note charge again with.
struct NotaAcreditada {
    Dinero acreditado, tasa;
    int item = 0;
    bool conTasa = false;
    // Its lines on the invoice by rate, each to the cent: each rate's VAT is
    // taken to the cent on their sum, as the note and the invoice add theirs,
    // so that a note crediting a whole invoice of two rates takes exactly its
    // total.
    QMap<Dinero, Dinero> porTasa;
    // One of its lines on the invoice.
    void tomo_linea(const Dinero &importe, const Dinero &tasaLinea, int itemLinea)
    {
        porTasa[tasaLinea] += cfe::monto_linea(importe);
        acreditado = Dinero();
        for (auto t = porTasa.cbegin(); t != porTasa.cend(); ++t)
            acreditado += t.value() + (t.value() * t.key() / 100).redondeado(2);
        // Notes of other types share numbers: two of one number may each
        // have their first line on the invoice at one position. The lower
        // rate is taken then, whatever order the engine gives the lines in,
        // so that every balance, the statement and the listings agree.
        if (!conTasa || itemLinea < item || (itemLinea == item && tasaLinea < tasa)) {
            tasa = tasaLinea;
            item = itemLinea;
            conTasa = true;
        }
    }
    // What the note's lines took of the invoice with their share of the
    // note's VAT (RepartoIva), in place of the VAT of those lines alone;
    // given once every line was taken.
    void con_reparto(const RepartoIva &r, int numero, int factura) { r.de_numero(numero, factura, acreditado); }
    // What a debit line naming the note charges again, before the balance
    // caps the sum at what the note took.
    Dinero cargo_debito(const Dinero &importe, bool gravada) const
    {
        return gravada ? importe * (Dinero(100) + tasa) / 100 : importe;
    }
};

// One line of a paper debit note: what it charges again before VAT, and
// whether it is taxed.
struct LineaDebito {
    Dinero importe;
    bool gravada = false;
};

// What debit lines naming one credit-note number bring back onto each
// invoice (by key) the live notes of that number credited, given what they
// took of each (grupo): in the order of the notes' first line on each
// invoice, each invoice up to what was taken from it, never more in all
// than the lines charge.
QHash<int, Dinero> reparto_debito(const QMap<int, NotaAcreditada> &grupo, const QList<LineaDebito> &lineas);

// The invoices of that client (none: those stored without one) that the
// live credit notes of that number credited (dated up to hasta when given),
// with what the notes took of each.
QMap<int, NotaAcreditada> grupo_de_nota(TImpQuery &q, int numeroNota, int cliente, const QDate &hasta = QDate());

// What the client's live credit notes of that number put on its account
// (their lines naming no invoice), as one note: a paper debit line naming the
// number charges that part again after what goes back onto the invoices.
// conTasa is false when they put nothing there.
NotaAcreditada a_cuenta_de_nota(TImpQuery &q, int numeroNota, int cliente);

// What the client's live paper debit notes (dated up to hasta when given)
// naming that credit-note number charge again onto its account: what they
// charge beyond what goes back onto the notes' invoices, up to what the
// client's live notes of that number and currency (dated up to hasta) put
// on the account. Exact.
Dinero vuelve_a_cuenta(TImpQuery &q, int numeroNota, int cliente, int moneda, const QDate &hasta = QDate());

// What the client's live receipts and credit notes of the currency (dated up
// to hasta when given) applied to its account without naming an invoice:
// receipt items on account, and credit-note lines of no invoice with their
// share of each note's VAT. Exact.
Dinero a_cuenta_de_cliente(TImpQuery &q, int cliente, int moneda, const QDate &hasta = QDate());

// Recomputes the balance of each invoice of the client (the filter's lines
// added to the where: "AND saldo > 0") and hands it to guardo, in one
// transaction on the query's connection; a row without a key is passed over.
void recalculo_saldos_de_cliente(TImpQuery &q, int cliente, const QStringList &filtro,
                                 const std::function<void(int codigo, const Dinero &saldo)> &guardo);

// ---- a document that takes from invoices, checked inside its save
// A clerk's form checks what a receipt or a credit note takes against the
// balance it read; another workstation may pay, credit or annul the invoice
// before the save. The save therefore locks the invoices it changes and
// reads their balances again in its own transaction.

// A save refused because a document takes more of an invoice than it owes,
// or takes from an annulled invoice; raised inside the save's transaction,
// which rolls back whole. The message says which invoices.
class ESaldoInsuficiente : public EOrvError {
public:
    using EOrvError::EOrvError;
};

// Locks the rows of those invoices (key 0 passed over) until the
// transaction ends: another save of a document on them waits here, and
// their balances stay as read until this one ends. In key order, so that
// two saves locking the same invoices never each wait for the other.
void bloqueo_facturas(TImpQuery &q, QList<int> codigos);

// An invoice a document may not take that much of.
struct FacturaExcedida {
    int codigo = 0;
    int numero = 0;
    bool anulada = false;
    Dinero saldo; // what it owes without the document
    Dinero toma;  // what the document takes of it
};

// Of the invoices a document being saved takes from (toma: the amount by
// invoice key), those it may not take that much of: an annulled one, or one
// whose balance without the document (tipo and documento as in
// saldo_de_factura_sin) and what it takes do not pass cabe. A document that
// takes no more of an invoice than it took as stored (it is only saved
// again) leaves it as it stands and passes. Call it with the invoices locked.
QList<FacturaExcedida> facturas_excedidas(TImpQuery &q, QChar tipo, int documento, const QMap<int, Dinero> &toma,
                                          const std::function<bool(const Dinero &saldo, const Dinero &toma)> &cabe);

// ---- many invoices at once
// The same rule for a whole set of invoices, read in one statement: the
// invoices of TR000043 (alias f) that the conditions pick (the lines of a
// where, each column named "f.column"), with the receipt items, credit-note
// lines and debit-note lines their balances need, and every line of a
// credit note a live debit note names with its invoice's client, and every
// line of those credit notes (their VAT is split among their invoices). The
// statement's parts give six columns, "clase, clave, importe, nota, item,
// tasa" (a debit line's clave is its note's client); a listing may add parts
// of its own with a clase of 10 or more, which it reads itself.
namespace saldos_en_bloque {

// The statement for those invoices: its WITH line (the invoices, named
// facturas_del_saldo, after the caller's own named queries "name as (...)"
// given in otras), then the union's parts; with a date, only documents dated
// up to it count (as saldo_de_factura).
QStringList partes(const TImpQuery &q, const QStringList &donde, const QDate &hasta = QDate(),
                   const QStringList &otras = {});

// The columns of one row of the statement.
struct Fila {
    int clase = 0, clave = 0, nota = 0, item = 0;
    Dinero importe, tasa;
};
// The statement's columns in a query opened on it, found once.
struct Columnas {
    explicit Columnas(const TImpQuery &q);
    int clase, clave, importe, nota, item, tasa;
};
// Reads the current row of a query opened on the statement.
Fila leo_fila(const TImpQuery &q);
Fila leo_fila(const TImpQuery &q, const Columnas &c);

struct Factura {
    int codigo = 0;
    int cliente = 0;
    Dinero total;
    Dinero cobrado; // what live receipts paid (as cobrado_a_factura)
    Dinero saldo;   // by the rule, to the cent; 0 for a proforma
};

// The same invoice with its amounts as sums, for a caller that adds them up
// by the thousand (cheaper to add than Dinero, the same values).
struct FacturaSumada {
    int codigo = 0;
    int cliente = 0;
    SumaDinero total, cobrado, saldo;
};

// Takes the rows of the invoices' parts (clase below 10) and gives the
// invoices with their balances, by key.
class Calculo {
public:
    void tomo(const Fila &f);
    // The same for the current row of a query opened on the statement, its
    // cells read straight into the sums (only those its kind needs).
    void tomo(const TImpQuery &q, const Columnas &c);
    QList<Factura> facturas() const;
    // The same invoices handed one by one, in the same order, without the
    // list (the one handed is valid only during the call).
    void recorro(const std::function<void(const Factura &)> &cada) const;
    void recorro(const std::function<void(const FacturaSumada &)> &cada) const;

private:
    using Nota = NotaAcreditada;
    struct Datos {
        int codigo = 0;
        bool conFactura = false, proforma = false;
        int cliente = 0;
        SumaDinero total, cobrado;
        QMap<int, Nota> notas;
    };
    Datos &datos(int codigo);
    // The invoice's own row: its total, its number (0 for a proforma) and
    // its client.
    void anoto_factura(int codigo, SumaDinero total, int numero, int cliente);

    std::vector<Datos> facturas_;                        // as they came
    QHash<int, qsizetype> posiciones_;                   // in facturas_, by key
    struct Debito {
        int cliente = 0; // of the debit note
        Dinero importe;
        bool gravada = false;
    };
    QHash<int, QList<Debito>> debitos_; // by credit note number
    // Every invoice a debited note number credited (in the set or not):
    // what the live notes of the number took of each, and its client.
    QHash<int, QMap<int, Nota>> grupos_; // by credit note number, then invoice key
    QHash<int, int> clientesGrupo_;      // by invoice key
    RepartoIva reparto_;                 // every line of the notes above
    // What the debit lines naming that note number bring back onto the
    // invoice.
    Dinero vuelve(const Datos &d, int numeroNota) const;
};

} // namespace saldos_en_bloque
