// SPDX-License-Identifier: LicenseRef-Orvelina
// Invoice affectations: the list of invoices with the receipts and credit
// notes that affect them, read in one statement (cases over documents
// inserted directly, on both engines); the affectations screen over the
// shared documents of the listing screens, opened from the main window,
// its outputs and its documents opened read-only.
#include "documentoslistados.h"
#include "salidas_afectaciones.h"

#include "app/tprincipal.h"
#include "billing/saldos.h"
#include "entry/combos.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tlistviewex.h"
#include "entry/tpido_climon.h"
#include "entry/trec.h"
#include "listings/afectaciones.h"
#include "listings/tfrmafectacionesdefacturas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace prueba_afectaciones {

using namespace prueba_salidas;
using salidas_listados::filas_tabla;
using salidas_listados::leo_html;

using afectaciones::feListaDeFacturas;
using afectaciones::Tregistro;

// ---------------------------------------------------------------- ordering

TEST(AfectacionesOrden, ByDateKindDescendingSeriesAndNumber)
{
    // One input document: its day in May 2024, its kind letter, its series and its number. The
    // loop index becomes its key.
    struct Doc {
        int dia;
        const char *tipo;
        const char *serie;
        int numero;
    };
    afectaciones::feDocumentosAfectados docs;
    // Seven documents on days 1 to 3. Day 2 mixes both receipt letters with credit notes of series
    // A and B, so the sort has to break ties by kind, series and number.
    const Doc entrada[] = {{3, "C", "A", 7}, {2, "r", "", 9},  {2, "C", "B", 1}, {2, "R", "", 4},
                           {2, "C", "A", 5}, {1, "C", "A", 2}, {2, "C", "A", 3}};
    // The loop index is each document's key, so every (kind, key) pair is new and seven entries
    // are created.
    for (int i = 0; i < int(std::size(entrada)); ++i) {
        // agregar_documento returns the entry for this kind and key; the fields set below go
        // straight into the stored entry through that pointer.
        afectaciones::feDocumento *d = docs.agregar_documento(QString::fromLatin1(entrada[i].tipo), i);
        d->fecha = QDate(2024, 5, entrada[i].dia);
        d->serie = QString::fromLatin1(entrada[i].serie);
        d->numero = entrada[i].numero;
    }
    // ordenar sorts in place, and the range-for below reads the container in its new order. "2 R
    // 4" before "2 r 9" shows that two receipts on one date compare by number whatever the letter
    // case; credit notes follow by series, then number.
    docs.ordenar();
    QStringList orden;
    for (const afectaciones::feDocumento &d : docs)
        orden << QStringLiteral("%1 %2%3 %4").arg(d.fecha.day()).arg(d.tipo, d.serie).arg(d.numero);
    // Receipts (either case) before credit notes on one date.
    EXPECT_EQ(orden, (QStringList{"1 CA 2", "2 R 4", "2 r 9", "2 CA 3", "2 CA 5", "2 CB 1", "3 CA 7"}));
}

// A kind and a key together identify one entry. The same key under two kinds gives two entries,
// and asking again for a pair already present returns the existing entry instead of adding a
// duplicate.
TEST(AfectacionesOrden, AnEntryIsTheKindAndTheKeyTogether)
{
    afectaciones::feDocumentosAfectados docs;
    afectaciones::feDocumento *recibo = docs.agregar_documento(QStringLiteral("R"), 1);
    afectaciones::feDocumento *nota = docs.agregar_documento(QStringLiteral("C"), 1);
    EXPECT_NE(recibo, nota);
    EXPECT_EQ(docs.agregar_documento(QStringLiteral("R"), 1), recibo);
    EXPECT_EQ(docs.agregar_documento(QStringLiteral("C"), 1), nota);
    // Four calls leave only two entries, because the last two repeat pairs already present.
    EXPECT_EQ(docs.Count(), 2);
}

// ---------------------------------------------------------------- the list, on documents inserted directly

class AfectacionesListaTest : public DbTest {
public:
    // Before each case, makes sure the seven tables exist that the helpers below write to:
    // invoices, receipt headers and items, credit note headers and lines, debit note headers and
    // lines.
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base fixture skipped this engine or failed fatally, no table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        TImpQuery q(db());
        for (const Tabla *t : {&tablas::TR000043, &tablas::TR000046, &tablas::TR000047, &tablas::TR000051,
                               &tablas::TR000052, &tablas::TR000055, &tablas::TR000056})
            sql::aseguro_tabla(q, *t);
    }

    // Invoices of client 1 in currency 858 unless said otherwise.
    void factura(int codigo, int numero, const char *fecha, double total, double saldo, int anulado = 0,
                 int cliente = 1, int moneda = 858)
    {
        // Every invoice gets series 'A' and type '111'. codigo is the key that receipts and credit
        // lines point to; numero is the printed number shown in the list.
        exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, serie, TipoCFE, fecha, cod_cli, moneda, "
                                  "total, saldo, anulado) values (%1, %2, 'A', '111', '%3', %4, %5, %6, %7, %8)")
                       .arg(codigo)
                       .arg(numero)
                       .arg(QLatin1String(fecha))
                       .arg(cliente)
                       .arg(moneda)
                       .arg(total)
                       .arg(saldo)
                       .arg(anulado));
    }
    // A receipt with one item per (invoice, amount); anulado -1 leaves the
    // flag NULL.
    void recibo(int numero, const char *fecha, const QList<QPair<int, double>> &items, int anulado = 0)
    {
        // The annulled flag is written as the bare word NULL when anulado is negative, so the
        // column stays unset.
        exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, moneda, anulado) values "
                                  "(%1, '%2', 1, 858, %3)")
                       .arg(numero)
                       .arg(QLatin1String(fecha), anulado < 0 ? QStringLiteral("NULL") : QString::number(anulado)));
        // Receipt items are numbered from 1 (pre-increment); credit note lines below are numbered
        // from 0.
        int item = 0;
        for (const auto &[factura, importe] : items)
            exec(db(), QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (%1, %2, %3, %4)")
                           .arg(numero)
                           .arg(++item)
                           .arg(factura)
                           .arg(importe));
    }
    // A credit note of key codigo with one line per (invoice, net amount) at
    // a VAT rate.
    void nota(int codigo, int numero, const char *fecha, const QList<QPair<int, double>> &lineas, double tasa,
              int anulado = 0)
    {
        // The header gets both a key (codigo) and a printed number (numero). Only the key links
        // the lines to it.
        exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, serie, TipoCFE, fecha, cod_cli, moneda, "
                                  "anulado) values (%1, %2, 'A', '112', '%3', 1, 858, %4)")
                       .arg(codigo)
                       .arg(numero)
                       .arg(QLatin1String(fecha))
                       .arg(anulado));
        // Each line's numero column holds the note's key, not its printed number. This is how a
        // note keyed 9 but numbered 3 owns its lines.
        int item = 0;
        for (const auto &[factura, importe] : lineas)
            exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                                      "(%1, %2, %3, %4, %5)")
                           .arg(codigo)
                           .arg(item++)
                           .arg(factura)
                           .arg(importe)
                           .arg(tasa));
    }

    // A paper debit note of one line charging the credit note of that number
    // again; iva 1 taxed.
    void debito(int numero, const char *fecha, int credito, double importe, int iva, int anulado = 0, int cliente = 1)
    {
        // The client is a parameter so the cases can insert debit notes of another client and
        // check that they are ignored.
        exec(db(), QStringLiteral("insert into TR000055 (numero, fecha, cliente, moneda, anulado) values "
                                  "(%1, '%2', %3, 858, %4)")
                       .arg(numero)
                       .arg(QLatin1String(fecha))
                       .arg(cliente)
                       .arg(anulado));
        // The single line's credito column holds the printed number of the credit note being
        // charged again. In the cases, a debit with credito 3 targets the note numbered 3, whose
        // key is 9.
        exec(db(), QStringLiteral("insert into TR000056 (numero, item, credito, iva, importe) values "
                                  "(%1, 1, %2, %3, %4)")
                       .arg(numero)
                       .arg(credito)
                       .arg(iva)
                       .arg(importe));
    }

    // Builds a fresh list, empties it and loads May 2024 for client 1 in currency 858. Each row
    // becomes date|document|number|debit|credit|balance joined by '|'.
    QStringList filas(bool anuladas = false, bool soloConSaldo = false)
    {
        feListaDeFacturas lista(db());
        lista.inicializar();
        lista.cargo(QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 858, anuladas, soloConSaldo);
        QStringList t;
        for (const afectaciones::FilaAfectacion &f : lista.filas_porFecha())
            t << f.textos.join(u'|');
        return t;
    }
};
ORV_DB_TEST_SUITE(AfectacionesListaTest);

TEST_P(AfectacionesListaTest, EachInvoiceWithItsAffectingDocumentsAndTheBalanceAfterEach)
{
    // One scenario: a name for the trace, a function that inserts its documents, the rows
    // expected, and the two filters passed to cargo.
    struct Caso {
        const char *nombre;
        std::function<void(AfectacionesListaTest &)> documentos;
        QStringList filas;
        bool anuladas = false;
        bool soloConSaldo = false;
    };
    // Worked traces of the cases below. 30+20 on one receipt is one row of 50, so 200 becomes 150.
    // 100 at 22 % is 122, so 200 becomes 78. 33.335 at 10 % is 36.6685, shown as 36.67, and 100 -
    // 36.67 = 63.33. With two credit lines, (100+50)·1.22 = 183; a debit of 100 taxed at the first
    // line's 22 % brings back 122.
    const Caso casos[] = {
        {"nothing affects it",
         [](AfectacionesListaTest &t) { t.factura(1, 5, "2024-05-02", 100, 100); },
         {"02/05/2024|FACTURA|5|100.00|-|100.00"}},
        {"two items of one receipt are one entry",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 200, 150);
             t.recibo(40, "2024-05-03", {{1, 30}, {1, 20}});
         },
         {"02/05/2024|FACTURA|5|200.00|-|200.00", "03/05/2024|RECIBO|40|-|50.00|150.00"}},
        {"a credit line of 100 at 22 % credits 122",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 200, 78);
             t.nota(9, 3, "2024-05-04", {{1, 100}}, 22);
         },
         {"02/05/2024|FACTURA|5|200.00|-|200.00", "04/05/2024|CREDITO|3|-|122.00|78.00"}},
        {"by date; on one date receipts by number, then credit notes",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 500, 300);
             t.nota(9, 3, "2024-05-06", {{1, 10}}, 0);
             t.recibo(42, "2024-05-06", {{1, 20}});
             t.recibo(41, "2024-05-06", {{1, 30}});
             t.nota(8, 2, "2024-05-04", {{1, 40}}, 0);
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00", "04/05/2024|CREDITO|2|-|40.00|460.00",
          "06/05/2024|RECIBO|41|-|30.00|430.00", "06/05/2024|RECIBO|42|-|20.00|410.00",
          "06/05/2024|CREDITO|3|-|10.00|400.00"}},
        {"a receipt whose number is a credit note's key stays apart from it",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 500, 0);
             t.nota(7, 3, "2024-05-03", {{1, 100}}, 22);
             t.recibo(7, "2024-05-04", {{1, 378}});
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00", "03/05/2024|CREDITO|3|-|122.00|378.00",
          "04/05/2024|RECIBO|7|-|378.00|0.00"}},
        {"under a live invoice annulled documents are left out; a flag never set is live",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 500, 450);
             t.recibo(41, "2024-05-03", {{1, 30}}, 1);
             t.recibo(42, "2024-05-03", {{1, 50}}, -1);
             t.nota(9, 3, "2024-05-04", {{1, 10}}, 0, 1);
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00", "03/05/2024|RECIBO|42|-|50.00|450.00"}},
        {"an annulled invoice is left out unless asked for",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 500, 0, 1);
             t.recibo(41, "2024-05-03", {{1, 30}}, 1);
         },
         {}},
        {"an annulled invoice and its annulled documents count 0",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 500, 0, 1);
             t.recibo(41, "2024-05-03", {{1, 30}}, 1);
             t.nota(9, 3, "2024-05-04", {{1, 10}}, 22, 1);
         },
         {"02/05/2024|FACTURA. Doc ANULADO|5|0.00|-|0.00", "03/05/2024|RECIBO. Doc ANULADO|41|-|0.00|0.00",
          "04/05/2024|CREDITO. Doc ANULADO|3|-|0.00|0.00"},
         true},
        {"with only invoices with balance, a stored 0.99 is left out",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 100, 0.99);
             t.factura(2, 6, "2024-05-03", 100, 1);
         },
         {"03/05/2024|FACTURA|6|100.00|-|100.00"},
         false,
         true},
        {"by date and number; other clients, currencies, proformas and days left out",
         [](AfectacionesListaTest &t) {
             // Invoice 4 has number 0 and is left out. Invoices 5 and 6 fall outside May, 7
             // belongs to client 2, and 8 is in currency 840. The two invoices of 2 May come out
             // by number, 7 before 8.
             t.factura(1, 9, "2024-05-31", 10, 10);
             t.factura(2, 8, "2024-05-02", 20, 20);
             t.factura(3, 7, "2024-05-02", 30, 30);
             t.factura(4, 0, "2024-05-02", 40, 40);
             t.factura(5, 6, "2024-06-01", 50, 50);
             t.factura(6, 5, "2024-04-30", 60, 60);
             t.factura(7, 4, "2024-05-02", 70, 70, 0, 2);
             t.factura(8, 3, "2024-05-02", 80, 80, 0, 1, 840);
         },
         {"02/05/2024|FACTURA|7|30.00|-|30.00", "02/05/2024|FACTURA|8|20.00|-|20.00",
          "31/05/2024|FACTURA|9|10.00|-|10.00"}},
        {"the balance goes down by the amount as shown",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 100, 63.33);
             t.nota(9, 3, "2024-05-04", {{1, 33.335}}, 10);
         },
         {"02/05/2024|FACTURA|5|100.00|-|100.00", "04/05/2024|CREDITO|3|-|36.67|63.33"}},
        {"a paper debit note charging a credit note again brings it back, taxed at the note's first line's rate",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 1220, 1220);
             t.nota(9, 3, "2024-05-04", {{1, 100}, {1, 50}}, 22);
             t.debito(70, "2024-05-06", 3, 100, 1);
         },
         {"02/05/2024|FACTURA|5|1220.00|-|1220.00", "04/05/2024|CREDITO|3|-|183.00|1037.00",
          "06/05/2024|DEBITO|70|122.00|-|1159.00"}},
        {"debit notes bring back no more than the note took; annulled ones and other clients' not at all",
         [](AfectacionesListaTest &t) {
             // The note takes 122. Debit 70 brings back 50 untaxed (378 → 428). Debit 71 would
             // bring back 122 taxed, but only 72 remains of what the note took, so the balance
             // stops at 500. Debits 72 (annulled), 73 (client 2) and 74 (no note numbered 4) add
             // nothing.
             t.factura(1, 5, "2024-05-02", 500, 500);
             t.nota(9, 3, "2024-05-04", {{1, 100}}, 22);
             t.debito(70, "2024-05-05", 3, 50, 0);
             t.debito(71, "2024-05-06", 3, 100, 1);
             t.debito(72, "2024-05-06", 3, 10, 0, 1);
             t.debito(73, "2024-05-06", 3, 10, 0, 0, 2);
             t.debito(74, "2024-05-06", 4, 10, 0);
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00", "04/05/2024|CREDITO|3|-|122.00|378.00",
          "05/05/2024|DEBITO|70|50.00|-|428.00", "06/05/2024|DEBITO|71|72.00|-|500.00"}},
        {"a debit note of an annulled credit note brings nothing back",
         [](AfectacionesListaTest &t) {
             t.factura(1, 5, "2024-05-02", 500, 500);
             t.nota(9, 3, "2024-05-04", {{1, 100}}, 22, 1);
             t.debito(70, "2024-05-05", 3, 50, 0);
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00"}},
        {"on one date a debit note comes after the receipt and the credit note it charges again",
         [](AfectacionesListaTest &t) {
             // All three affecting documents share 4 May, and the expected order is receipt,
             // credit note, debit: 500 - 30 = 470, - 122 = 348, + 50 = 398. The insertion order
             // differs from that, so the sort produces it.
             t.factura(1, 5, "2024-05-02", 500, 428);
             t.debito(70, "2024-05-04", 3, 50, 0);
             t.nota(9, 3, "2024-05-04", {{1, 100}}, 22);
             t.recibo(41, "2024-05-04", {{1, 30}});
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00", "04/05/2024|RECIBO|41|-|30.00|470.00",
          "04/05/2024|CREDITO|3|-|122.00|348.00", "04/05/2024|DEBITO|70|50.00|-|398.00"}},
        {"an invoice an older release stored without a key is affected by nothing put on account",
         [](AfectacionesListaTest &t) {
             // The invoice's key is 0. A receipt item and a credit line pointing to invoice 0
             // leave it untouched, and so does a debit charging that note again.
             t.factura(0, 5, "2024-05-02", 500, 500);
             t.recibo(41, "2024-05-03", {{0, 30}});
             t.nota(9, 3, "2024-05-04", {{0, 100}}, 22);
             t.debito(70, "2024-05-05", 3, 50, 0);
         },
         {"02/05/2024|FACTURA|5|500.00|-|500.00"}},
    };
    // Each case empties all seven tables before inserting its own documents, so no case sees
    // another's rows. SCOPED_TRACE names the failing case in the report.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char *t : {"TR000043", "TR000046", "TR000047", "TR000051", "TR000052", "TR000055", "TR000056"})
            exec(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
        c.documentos(*this);
        EXPECT_EQ(filas(c.anuladas, c.soloConSaldo), c.filas);
    }
}

// Whatever affects them, each invoice's last balance is its balance by the
// one rule: here a credit note on two invoices, charged again by debit
// notes beyond what it took from one of them. What they charge (183 + 20)
// comes back once: 122 onto the invoice of the note's first line, the other
// 81 onto the second.
TEST_P(AfectacionesListaTest, TheBalanceAfterTheLastDocumentIsTheInvoicesBalance)
{
    // Worked numbers. Invoice 1: 1000 - 122 (note) - 200 (receipt) + 122 (debits) = 800. Invoice
    // 2: 800 - 366 - 100 + 81 = 415. The debits charge 150·1.22 + 20 = 203, split 122 + 81.
    factura(1, 5, "2024-05-02", 1000, 0);
    factura(2, 6, "2024-05-03", 800, 0);
    nota(9, 3, "2024-05-04", {{1, 100}, {2, 300}}, 22);
    recibo(40, "2024-05-05", {{1, 200}, {2, 100}});
    debito(70, "2024-05-06", 3, 150, 1);
    debito(71, "2024-05-07", 3, 20, 0);
    feListaDeFacturas lista(db());
    lista.cargo(QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 858, false, false);
    QMap<int, QString> ultimo;
    // Holds the key of the last invoice row seen, so the document rows after it are credited to
    // that invoice; this depends on each invoice's documents following it. From here on this local
    // hides the factura helper.
    int factura = 0;
    for (const afectaciones::FilaAfectacion &f : lista.filas_porFecha()) {
        if (f.registro.tipo == QLatin1String("F"))
            factura = f.registro.codigo;
        // Overwritten for every row, so only the balance of each invoice's last row is kept.
        ultimo[factura] = f.textos.last();
    }
    TImpQuery q(db());
    // Each last balance must match the billing module's balance for that invoice, formatted by
    // texto(2), so the list and saldo_de_factura apply the same rule.
    EXPECT_EQ(ultimo.value(1), saldo_de_factura(q, 1).texto(2));
    EXPECT_EQ(ultimo.value(2), saldo_de_factura(q, 2).texto(2));
    EXPECT_EQ(ultimo, (QMap<int, QString>{{1, "800.00"}, {2, "415.00"}}));
}

// A withholding receipt issued from the invoice form is kept among the
// invoices with its withheld amount as stored balance; it is no invoice and
// owes nothing, so it has no row, live or annulled, with or without the
// balance filter.
TEST_P(AfectacionesListaTest, AWithholdingReceiptKeptAmongInvoicesIsNotListed)
{
    factura(1, 5, "2024-05-02", 100, 100);
    factura(2, 6, "2024-05-03", 35, 35);
    factura(3, 7, "2024-05-04", 20, 20, 1);
    // Switches invoices 2 and 3, one live and one annulled, to type '182', which the comment above
    // calls a withholding receipt kept among the invoices.
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = '182' where codigo in (2, 3)"));
    // All four combinations of the two filters; under each, only the ordinary invoice 1 is listed.
    const struct {
        bool anuladas, soloConSaldo;
    } casos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "annulled " << c.anuladas << ", with a balance only " << c.soloConSaldo);
        EXPECT_EQ(filas(c.anuladas, c.soloConSaldo), QStringList{"02/05/2024|FACTURA|5|100.00|-|100.00"});
    }
}

// Credit notes whose VAT falls on half a cent each show what they take from
// the invoice as its balance counts it (each rate's VAT to the cent), and
// the balance after each document is what the invoice owes by then: after
// the last one it is the invoice's balance.
TEST_P(AfectacionesListaTest, HalfCentsOfSeveralCreditNotesLeaveTheInvoicesBalance)
{
    // Each note is 10.25 at 22 %: VAT 2.255 rounds to 2.26, so each note takes 12.51. Two notes
    // leave 100 - 25.02 = 74.98, three leave 62.47, and a receipt of 50 before two notes leaves
    // 24.98.
    const struct {
        const char *caso;
        int notas;      // each of 10.25 at 22 %: 12.51 with its VAT to the cent
        double cobrado; // a receipt before them, when not 0
        const char *saldo;
    } casos[] = {
        {"two notes", 2, 0, "74.98"},
        {"three notes", 3, 0, "62.47"},
        {"a receipt and two notes", 2, 50, "24.98"},
    };
    // codigo is both key and number of each case's invoice. Receipts are numbered codigo·10 and
    // notes keyed codigo·10+n, so in the third case the receipt number 30 equals a note key, which
    // the list already keeps apart by kind.
    int codigo = 0;
    for (const auto &c : casos) {
        ++codigo;
        factura(codigo, codigo, "2024-05-02", 100, 0);
        if (c.cobrado != 0)
            recibo(codigo * 10, "2024-05-03", {{codigo, c.cobrado}});
        for (int n = 0; n < c.notas; ++n)
            nota(codigo * 10 + n, codigo * 10 + n, "2024-05-04", {{codigo, 10.25}}, 22);
    }
    feListaDeFacturas lista(db());
    lista.cargo(QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 858, false, false);
    QMap<int, QStringList> porFactura;
    int factura = 0;
    // Groups the joined rows under the most recent invoice row, as in the test above.
    for (const afectaciones::FilaAfectacion &f : lista.filas_porFecha()) {
        if (f.registro.tipo == QLatin1String("F"))
            factura = f.registro.codigo;
        porFactura[factura] << f.textos.join(u'|');
    }
    TImpQuery q(db());
    codigo = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        const QStringList filas = porFactura.value(codigo);
        ASSERT_FALSE(filas.isEmpty());
        // Field -1 of a row is its balance and field 4 is the credit column. The list's last
        // balance and the stored rule's balance must both equal the expected text.
        EXPECT_EQ(filas.last().section(u'|', -1), QLatin1String(c.saldo));
        EXPECT_EQ(saldo_de_factura(q, codigo).texto(2), QLatin1String(c.saldo));
        // Each note shows its own amount to the cent.
        for (int n = 0; n < c.notas; ++n)
            EXPECT_EQ(filas.value(filas.size() - c.notas + n).section(u'|', 4, 4), QStringLiteral("12.51"));
    }
    // Invoice 1's first note row: 100 - 12.51 = 87.49.
    EXPECT_EQ(porFactura.value(1).value(1).section(u'|', -1), QStringLiteral("87.49"));
}

// Each row's registro pairs the document's key with its kind letter. The note keyed 7 and the
// receipt numbered 7 are told apart only by the kind.
TEST_P(AfectacionesListaTest, EachRowCarriesItsDocumentsKindAndKey)
{
    factura(1, 5, "2024-05-02", 500, 0);
    nota(7, 3, "2024-05-03", {{1, 100}}, 22);
    recibo(7, "2024-05-04", {{1, 378}});
    feListaDeFacturas lista(db());
    lista.cargo(QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 858, false, false);
    QList<Tregistro> registros;
    for (const afectaciones::FilaAfectacion &f : lista.filas_porFecha())
        registros << f.registro;
    EXPECT_EQ(registros, (QList<Tregistro>{{1, "F"}, {7, "C"}, {7, "R"}}));
    // busco_documento looks up by kind and key. ("R", 3) finds nothing, because 3 is the credit
    // note's printed number, not any receipt's key.
    ASSERT_NE(lista.busco_documento("C", 7), nullptr);
    EXPECT_EQ(lista.busco_documento("C", 7)->numero, 3);
    EXPECT_EQ(lista.busco_documento("R", 7)->numero, 7);
    EXPECT_EQ(lista.busco_documento("R", 3), nullptr);

    // cargo appends; inicializar empties.
    lista.cargo(QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 858, false, false);
    // Loading the same month again adds to what is already there instead of replacing it, so the
    // count goes from 1 to 2.
    EXPECT_EQ(lista.Count(), 2);
    lista.inicializar();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_TRUE(lista.filas_porFecha().isEmpty());
}

// ---------------------------------------------------------------- the screen

class AfectacionesPantallaTest : public DocumentosListadosTest {
protected:
    // Besides the base setup, documentos() is run for every test of the screen. The document keys
    // used below (f1, n1, r1, fx, fd, fq) are read from that base fixture.
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        documentos();
    }

    // Reads the printed number of the document with this key from the given table. The screen
    // shows numbers, while the fixture holds keys.
    int numero(const char *tabla, int codigo)
    {
        return scalar(db(),
                      QStringLiteral("select numero from %1 where codigo = %2").arg(QLatin1String(tabla)).arg(codigo))
            .toInt();
    }

    // The prompt answered for client A in pesos over November.
    void pido_noviembre(bool anulados = false, bool soloConSaldo = false, bool foto = false)
    {
        // Registers the handler that answers the next Tpido_climon prompt. It checks the prompt's
        // title and that the balance filter is shown, then picks client A and pesos, sets the
        // start date and both filters, and presses ok.
        dialogos.answerForm<Tpido_climon>([this, anulados, soloConSaldo, foto](Tpido_climon &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Afectaciones de facturas"));
            EXPECT_FALSE(p.chkSoloConSaldo->isHidden());
            if (foto)
                miro(&p, QStringLiteral("pido_climon_afectaciones"));
            // FormActivate is given the 30th, and the start date is then set to the 1st, giving
            // the 01/11 to 30/11 range the screen test expects.
            p.FormActivate(kDia(30));
            selecciono_objeto_combo(clienteA, p.cliente);
            selecciono_objeto_combo(kPesos, p.monedas);
            p.desde->setFecha(kDia(1));
            p.chkVerAnulados->setChecked(anulados);
            p.chkSoloConSaldo->setChecked(soloConSaldo);
            p.ok->click();
        });
    }

    // The rows client A's pesos invoices of November show.
    QStringList esperadas(bool anulados)
    {
        // Invoice f1 is 1220. Credit note n1 takes 122 (1098), and receipt r1 takes 500 (598). The
        // receipt's number is its key r1, so it needs no lookup.
        const QString f1n = QString::number(numero("TR000043", f1)), n1n = QString::number(numero("TR000051", n1));
        QStringList e{"02/11/2026|FACTURA|" + f1n + "|1220.00|-|1220.00",
                      "08/11/2026|CREDITO|" + n1n + "|-|122.00|1098.00",
                      "10/11/2026|RECIBO|" + QString::number(r1) + "|-|500.00|598.00"};
        // The annulled invoice fx, dated the 6th, falls between f1's group and fd of the 7th. Its
        // amounts read 0.00.
        if (anulados)
            e << "06/11/2026|FACTURA. Doc ANULADO|" + QString::number(numero("TR000043", fx)) + "|0.00|-|0.00";
        e << "07/11/2026|FACTURA|" + QString::number(numero("TR000043", fd)) + "|61.00|-|61.00"
          << "09/11/2026|FACTURA|" + QString::number(numero("TR000043", fq)) + "|366.00|-|366.00";
        return e;
    }
};
ORV_DB_TEST_SUITE(AfectacionesPantallaTest);

TEST_P(AfectacionesPantallaTest, TheCommandShowsTheClientsInvoicesWithWhatAffectedThem)
{
    // A main window over the shared objects. The affectations command is found by its action name
    // and must be enabled.
    TPrincipal p;
    p.setObjetos(og.get());
    QAction *comando = p.accion(QStringLiteral("Afectacionesdefacturas1"));
    ASSERT_NE(comando, nullptr);
    EXPECT_TRUE(comando->isEnabled());

    pido_noviembre(false, false, true);
    QStringList mostradas;
    // Registers the answer to the result form: it checks the header fields and column titles, then
    // copies the rows shown for comparison after the command returns.
    dialogos.answerForm<TfrmAfectacionesDeFacturas>([&](TfrmAfectacionesDeFacturas &f) {
        EXPECT_EQ(f.cliente->text(), QString::fromLatin1(kClientesDemo[0]));
        EXPECT_EQ(f.desde->text(), QStringLiteral("01/11/2026"));
        EXPECT_EQ(f.hasta->text(), QStringLiteral("30/11/2026"));
        EXPECT_FALSE(f.moneda->text().isEmpty());
        EXPECT_EQ(cabeceras(f.lista), (QStringList{"Fecha", "Documento", "Numero", "Debe", "Haber", "Saldo"}));
        mostradas = ::filas(f.lista);
        miro(&f, QStringLiteral("frmAfectacionesDeFacturas"));
    });
    // Triggering runs the prompt and the result form through the registered answers.
    // dialogos.forms records their names in the order they opened.
    comando->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"pido_climon", "frmAfectacionesDeFacturas"})) << cuadros();
    // The receipt whose number is the credit note's key has a row of its own.
    EXPECT_EQ(mostradas, esperadas(false)) << cuadros();
    // Each invoice's last balance is the balance the one rule stored.
    EXPECT_EQ(scalar(db(), QStringLiteral("select saldo from TR000043 where codigo = %1").arg(f1)).toDouble(), 598.0);

    // Annulled documents asked for; only invoices with a balance.
    dialogos.clear();
    pido_noviembre(true);
    dialogos.answerForm<TfrmAfectacionesDeFacturas>(
        [&](TfrmAfectacionesDeFacturas &f) { mostradas = ::filas(f.lista); });
    comando->trigger();
    EXPECT_EQ(mostradas, esperadas(true));
    dialogos.clear();
    pido_noviembre(false, true);
    dialogos.answerForm<TfrmAfectacionesDeFacturas>(
        [&](TfrmAfectacionesDeFacturas &f) { mostradas = ::filas(f.lista); });
    comando->trigger();
    // Asking only for invoices with a balance shows the same rows, since every live invoice here
    // still owes something.
    EXPECT_EQ(mostradas, esperadas(false));

    // Cancelling the prompt shows nothing and leaves the list empty.
    dialogos.clear();
    // No answer is registered this time, so the prompt is not accepted. No result form opens, and
    // the shared list holds no invoice even though earlier runs loaded it.
    comando->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"pido_climon"});
    EXPECT_EQ(og->listaDeFacturas->Count(), 0);
}

TEST_P(AfectacionesPantallaTest, DetailsOpensTheRowsDocumentReadOnly)
{
    // Loads the shared list and builds the form over it directly, without going through the
    // command. The rows by date are f1, n1, r1, fd and fq at indices 0 to 4.
    og->listaDeFacturas->inicializar();
    og->listaDeFacturas->cargo(kDia(1), kDia(30), clienteA, kPesos, false, false);
    TfrmAfectacionesDeFacturas f(*og->listaDeFacturas, objetos_entrada(*og));
    og->listaDeFacturas->cargo_lv_porFecha(f.lista);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Double-clicks the centre of the given row's rectangle in the list's viewport.
    const auto doble_clic = [&f](int fila) {
        QTest::mouseDClick(f.lista->viewport(), Qt::LeftButton, {},
                           f.lista->visualItemRect(f.lista->topLevelItem(fila)).center());
    };

    // The credit note's row (its key is the receipt's number) opens the note.
    dialogos.answerForm<Tcred>([&](Tcred &c) {
        // The title carries the note's printed number, not its key n1. The checks below require
        // that nothing on the form can be changed or saved.
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Nota de Credito (%1)").arg(numero("TR000051", n1)));
        EXPECT_TRUE(c.ok->isHidden());
        EXPECT_FALSE(c.ok->isEnabled());
        EXPECT_TRUE(c.cancelar->isHidden());
        EXPECT_FALSE(c.adenda->isEnabled());
        EXPECT_FALSE(c.PopupMenu1->isEnabled());
        EXPECT_FALSE(c.Agregar1->isEnabled());
        EXPECT_EQ(::filas(c.lineas).size(), 1);
    });
    doble_clic(1);
    // Opening the row loaded the shared credit note object by its key.
    EXPECT_EQ(og->creditos->codigo, n1);

    // The receipt's row opens the receipt with its payments.
    dialogos.answerForm<Trec>([&](Trec &r) {
        EXPECT_EQ(r.numero->text().trimmed(), QString::number(r1));
        EXPECT_TRUE(r.ok->isHidden());
        EXPECT_TRUE(r.cancelar->isHidden());
        EXPECT_FALSE(r.SpeedButton1->isEnabled());
        EXPECT_FALSE(r.pagos->isEnabled());
        EXPECT_FALSE(r.PopupMenu1->isEnabled());
        EXPECT_FALSE(r.Modificar1->isEnabled());
        EXPECT_EQ(::filas(r.lineas).size(), 2);
        // A double click on a line opens nothing to change it.
        const QStringList antes = ::filas(r.lineas);
        r.lineas->setCurrentItem(r.lineas->topLevelItem(0));
        // The signal is emitted directly to stand for a double click on the first line. Neither a
        // line-detail form opening nor a change to the lines is allowed.
        emit r.lineas->itemDoubleClicked(r.lineas->topLevelItem(0), 0);
        EXPECT_FALSE(dialogos.forms.contains("detalle1"));
        EXPECT_EQ(::filas(r.lineas), antes);
    });
    doble_clic(2);
    // The shared receipt object now holds the receipt's number, which is also its key.
    EXPECT_EQ(og->recibos->numero, r1);

    // An invoice's row through the menu's "Detalles".
    dialogos.answerForm<Tfact>([&](Tfact &t) {
        EXPECT_TRUE(t.ok->isHidden());
        EXPECT_TRUE(t.cancelar->isHidden());
        EXPECT_FALSE(t.crts->isEnabled());
        EXPECT_FALSE(t.MenuLineas->isEnabled());
        EXPECT_EQ(t.total->text().trimmed(), QStringLiteral("366.00"));
    });
    // Row 4 is invoice fq, the one whose total is 366.00.
    f.lista->setCurrentItem(f.lista->topLevelItem(4));
    f.Detalle1->trigger();
    EXPECT_EQ(og->facturas->codigo, fq);
    // Three documents were opened read-only, in this order, and no other dialog appeared.
    EXPECT_EQ(dialogos.forms, (QStringList{"cred", "rec", "fact"})) << cuadros();

    // Without a selection nothing opens.
    f.lista->clearSelection();
    // The slot is called directly with nothing selected: no form opens and no message is shown.
    f.Detalle1Click();
    EXPECT_EQ(dialogos.forms.size(), 3);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

// A credit note saved without a number (its numbering failed) still credits
// its invoice; shown for reading, a double click on its line opens nothing
// to change it, as on a numbered one.
TEST_P(AfectacionesPantallaTest, AnUnnumberedCreditNoteShownForReadingOpensNoLineOnADoubleClick)
{
    // The note keeps its key n1 but gets number 0, and it still credits f1 in the list.
    exec(db(), QStringLiteral("update TR000051 set numero = 0 where codigo = %1").arg(n1));
    og->listaDeFacturas->inicializar();
    og->listaDeFacturas->cargo(kDia(1), kDia(30), clienteA, kPesos, false, false);
    TfrmAfectacionesDeFacturas f(*og->listaDeFacturas, objetos_entrada(*og));
    og->listaDeFacturas->cargo_lv_porFecha(f.lista);
    // Guards that row 1 is still the credit note before opening it.
    ASSERT_EQ(f.lista->topLevelItem(1)->text(1), QStringLiteral("CREDITO"));
    QStringList antes, despues;
    dialogos.answerForm<Tcred>([&](Tcred &c) {
        EXPECT_TRUE(c.ok->isHidden());
        antes = ::filas(c.lineas);
        c.lineas->setCurrentItem(c.lineas->topLevelItem(0));
        emit c.lineas->itemDoubleClicked(c.lineas->topLevelItem(0), 0);
        despues = ::filas(c.lineas);
    });
    f.lista->setCurrentItem(f.lista->topLevelItem(1));
    f.Detalle1->trigger();
    // Only the credit note form opened; the double click on its line started no other form.
    EXPECT_EQ(dialogos.forms, QStringList{"cred"}) << cuadros();
    EXPECT_EQ(antes.size(), 1);
    EXPECT_EQ(despues, antes);
}

TEST_P(AfectacionesPantallaTest, TheOutputsCarryTheListsFigures)
{
    // Records the files each output opens, so the test can check how many were opened.
    SalidasListados salidas;
    // An empty list: the message, and nothing written.
    og->listaDeFacturas->inicializar();
    {
        // With an empty list, both outputs return an empty path and each shows the same error
        // once.
        TfrmAfectacionesDeFacturas vacia(*og->listaDeFacturas, objetos_entrada(*og));
        EXPECT_EQ(vacia.btnVistaPreviaClick(), QString());
        EXPECT_EQ(vacia.btnExcelClick(), QString());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  (QStringList{"No hay items en la lista para generar el archivo",
                               "No hay items en la lista para generar el archivo"}));
        EXPECT_TRUE(salidas.abiertos.isEmpty());
    }

    og->listaDeFacturas->cargo(kDia(1), kDia(30), clienteA, kPesos, false, false);
    TfrmAfectacionesDeFacturas f(*og->listaDeFacturas, objetos_entrada(*og));
    og->listaDeFacturas->cargo_lv_porFecha(f.lista);
    // A client name with '&' and '<' checks that both outputs carry it through as text.
    f.cliente->setText(QStringLiteral("ACME & <SA>"));
    f.moneda->setText(QStringLiteral("PESOS"));
    f.desde->setText(QStringLiteral("01/11/2026"));
    f.hasta->setText(QStringLiteral("30/11/2026"));
    const QStringList filas = ::filas(f.lista);

    // The preview's bold lines are the title and the client. Its only table starts with the date
    // range and the column titles, followed by the same rows the list view shows.
    const QJsonObject html = leo_html(f.btnVistaPreviaClick());
    EXPECT_EQ(html.value("fuertes").toArray(), (QJsonArray{"Afectaciones de facturas", "Cliente: ACME & <SA>"}));
    const QJsonArray tablas = html.value("tablas").toArray();
    ASSERT_EQ(tablas.size(), 1);
    EXPECT_EQ(filas_tabla(tablas[0]), (QStringList{"Se muestran movimientos desde: 01/11/2026 hasta: 30/11/2026",
                                                   "Fecha|Documento|Numero|Debe|Haber|Saldo"} +
                                       filas));

    const QString planilla = f.btnExcelClick();
    ASSERT_FALSE(planilla.isEmpty()) << cuadros();
    const QStringList celdas = celdas_xlsx(planilla);
    // The sheet holds six header cells, then one cell per list row.
    ASSERT_EQ(celdas.size(), 6 + filas.size()) << celdas.join(u'\n').toStdString();
    EXPECT_EQ(celdas.mid(0, 6),
              (QStringList{"Afectaciones de facturas", "Cliente: ACME & <SA>", "Modena: PESOS", "Desde: 01/11/2026",
                           "Hasta: 30/11/2026", "Fecha|Documento|Numero|Debe|Haber|Saldo"}));
    EXPECT_EQ(celdas.mid(6), filas);
    // One file was opened by the preview and one by the spreadsheet.
    EXPECT_EQ(salidas.abiertos.size(), 2);
}

} // namespace prueba_afectaciones
