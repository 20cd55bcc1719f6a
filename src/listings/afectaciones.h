// SPDX-License-Identifier: LicenseRef-Orvelina
// Invoice affectations: for one client, one currency and one period, every
// invoice with the receipts and credit notes that affect it (receipt items
// that pay it, credit-note lines, with their VAT, that credit it), the paper
// debit notes that charge one of those credit notes again (what they bring
// back onto the invoice by the one balance rule, billing/saldos.h), and the
// invoice's balance after each of them.
//
//     og.listaDeFacturas->inicializar();
//     og.listaDeFacturas->cargo(desde, hasta, cliente, moneda, anuladas, soloConSaldo);
//     og.listaDeFacturas->cargo_lv_porFecha(lista);   // or filas_porFecha()
//
// One statement reads the invoices and every line that affects them. A
// receipt is known by its number and a credit note by its key: the two
// numberings overlap, so an affecting document is the pair kind and key.
// A live invoice lists only live receipts and notes; an annulled one
// (listed with `anuladas`) lists them all, annulled ones included, each
// counting 0. Proformas owe nothing and are not listed.
//
// The list object lives for the process (the start-up factory makes it on
// the invoicing connection) and keeps the last load until the next
// inicializar: the affectations screen reads it while it is open.
#pragma once

#include "common/dinero.h"
#include "data/timpquery.h"
#include "efactura/ecoleccion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class DBConn;
class QTreeWidget;
class QTreeWidgetItem;

namespace afectaciones {

// One affecting document: a receipt ("R", key its number), a credit note
// ("C", key its codigo) or a paper debit note ("D", key its number), with
// what its lines took from one invoice or brought back onto it.
class documento {
public:
    int codDocumento = 0; // the key: a receipt's number, a credit note's codigo
    int nroLinea = 0;     // item of the last line read for it
    QDate fecha;
    QString tipo;        // "R" receipt, "C" credit note, "D" paper debit note
    QString serie;       // empty for receipts
    int numero = 0;      // the document's number
    int formaDePago = 0; // not filled here
    Dinero importe;      // its lines on the invoice (credit lines with their VAT), exact
    QString cfe;         // CFE type of a credit note; empty for receipts
    int anulado = 0;     // 1 annulled

    bool estaAnulado() const { return anulado == 1; }
};

class feDocumento : public documento {};

class documentosAfectados : public EColeccion<feDocumento> {
public:
    void inicializar() { Clear(); }
    feDocumento *get_documento(int i) const { return get_item(i); }
    // By date, kind descending (on one date receipts before credit notes)
    // with paper debit notes last, series, number.
    void ordenar();
    // Swaps the documents at two positions.
    void intercambio(int a, int b);
};

class feDocumentosAfectados : public documentosAfectados {
public:
    // The entry of the document of that kind and key, added when there is
    // none yet: the lines of one document sum into one entry.
    feDocumento *agregar_documento(const QString &tipo, int cod);
};

// One invoice.
class documentoFactura {
public:
    QDate fecha;
    QString tipo; // "F"
    QString serie;
    int codigo = 0; // key
    int numero = 0;
    int formaDePago = 0; // not filled here
    int cliente = 0;     // not filled here
    Dinero importe;      // the invoice's total
    QString cfe;         // CFE type
    Dinero saldo;        // the stored balance
    int anulado = 0;

    bool estaAnulado() const { return anulado == 1; }
};

class fedocumentoFactura : public documentoFactura {
public:
    feDocumentosAfectados afectaciones;
};

class listaDeFacturas : public EColeccion<fedocumentoFactura> {
public:
    // Nothing loaded: no invoice, saldoDeFacturas 0.
    void inicializar();
    fedocumentoFactura *get_factura(int i) const { return get_item(i); }

    Dinero saldoDeFacturas; // kept at 0
};

// What a row of the list stands for: the document's key and kind letter
// ("F" invoice, "R" receipt, "C" credit note).
struct Tregistro {
    int codigo = 0;
    QString tipo;
    bool operator==(const Tregistro &) const = default;
};

struct FilaAfectacion {
    QStringList textos; // date, document, number, debit, credit, balance
    Tregistro registro;
};

class feListaDeFacturas : public listaDeFacturas {
public:
    explicit feListaDeFacturas(DBConn *db);

    fedocumentoFactura *add();

    // Appends the client's invoices in the currency dated from desde to
    // hasta (whole days; neither proformas nor withholding receipts), by
    // date and number, each with its affecting documents in order. With
    // soloConSaldo only invoices whose stored balance is 1 or more; annulled
    // invoices only with anuladas. Database errors raise.
    void cargo(const QDate &desde, const QDate &hasta, int codCli, int codMon, bool anuladas, bool soloConSaldo);

    // The list: each invoice ("FACTURA", its total as debit and as balance)
    // followed by its affecting documents ("RECIBO", "CREDITO", the amount
    // as credit, the balance less it; "DEBITO", the amount as debit, the
    // balance plus it). Annulled documents get ". Doc ANULADO" after their
    // name and count 0. Amounts "0.00"; the balance moves by the amount
    // shown.
    QList<FilaAfectacion> filas_porFecha() const;
    // Empties the list and fills it with those rows, each carrying its
    // Tregistro (read it back with registro_de).
    void cargo_lv_porFecha(QTreeWidget *lv) const;
    static Tregistro registro_de(const QTreeWidgetItem *item);

    // The affecting document of that kind and key, the first in list order;
    // null when none.
    const feDocumento *busco_documento(const QString &tipo, int codigo) const;
    // The invoice of that key; null when none.
    const fedocumentoFactura *busco_factura(int codigo) const;

    TImpQuery cons;
};

} // namespace afectaciones
