// SPDX-License-Identifier: LicenseRef-Orvelina
// A client's statement on both engines, as a table of cases over one set of
// documents (before and inside the period, annulled ones, proformas, cash
// invoices and what settles them, a withholding receipt, a receipt on
// account, another currency and another client); the order of one date; and
// the recomputed balances of a client's invoices.
#include "qtprinters.h"
#include "testdb.h"

#include "billing/cuentacorriente.h"
#include "billing/factura.h"
#include "billing/saldos.h"
#include "common/tformatsettings.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "efactura/tipos_doc_dgi.h"

namespace {

constexpr int kCliente = 7;

class EstadoCuentaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        formato = FormatSettings().ShortDateFormat;
        FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        TImpQuery q(db());
        for (const Tabla *t :
             {&tablas::TR000043, &tablas::TR000044, &tablas::TR000046, &tablas::TR000047, &tablas::TR000051,
              &tablas::TR000052, &tablas::TR000055, &tablas::TR000056, &tablas::TR000063, &tablas::TR000065})
            sql::aseguro_tabla(q, *t);
        f = std::make_unique<::factura>(db());
        tipos = std::make_unique<Tipos_Doc_DGI>(db());
        cc = std::make_unique<feCuentaCorriente>(db());
        cc->vinculo(f.get(), tipos.get());
    }
    void TearDown() override
    {
        FormatSettings().ShortDateFormat = formato;
        DbTest::TearDown();
    }

    struct Factura {
        int codigo;
        int numero;
        const char *fecha;
        double total;
        int formapago = 1;
        const char *tipo = "111";
        int anulado = 0;
        int cliente = kCliente;
        int moneda = 858;
    };
    void alta_factura(const Factura &x)
    {
        exec(db(),
             QStringLiteral("insert into TR000043 (codigo, numero, fecha, total, saldo, formapago, TipoCFE, serie, "
                            "anulado, cod_cli, moneda) values (%1, %2, '%3', %4, %4, %5, '%6', 'A', %7, %8, %9)")
                 .arg(x.codigo)
                 .arg(x.numero)
                 .arg(QLatin1String(x.fecha))
                 .arg(x.total)
                 .arg(x.formapago)
                 .arg(QLatin1String(x.tipo))
                 .arg(x.anulado)
                 .arg(x.cliente)
                 .arg(x.moneda));
    }
    // A receipt; each pair is (invoice key, amount), invoice 0 on account.
    void recibo(int numero, const char *fecha, QList<QPair<int, double>> items, int anulado = 0)
    {
        double total = 0;
        int i = 0;
        for (const auto &[fact, importe] : items) {
            exec(db(), QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (%1, %2, %3, %4)")
                           .arg(numero)
                           .arg(++i)
                           .arg(fact)
                           .arg(importe));
            total += importe;
        }
        exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, moneda, total, anulado) values "
                                  "(%1, '%2', %3, 858, %4, %5)")
                       .arg(numero)
                       .arg(QLatin1String(fecha))
                       .arg(kCliente)
                       .arg(total)
                       .arg(anulado));
    }
    // A credit note whose lines (invoice key, net amount) carry 22 % VAT.
    void nota(int codigo, const char *fecha, QList<QPair<int, double>> lineas, int anulado = 0)
    {
        double total = 0;
        int i = 0;
        for (const auto &[fact, importe] : lineas) {
            exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                                      "(%1, %2, %3, %4, 22)")
                           .arg(codigo)
                           .arg(i++)
                           .arg(fact)
                           .arg(importe));
            total += importe * 1.22;
        }
        exec(db(),
             QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, moneda, total, "
                            "anulado) values (%1, %1, '112', 'A', '%2', %3, 858, %4, %5)")
                 .arg(codigo)
                 .arg(QLatin1String(fecha))
                 .arg(kCliente)
                 .arg(total)
                 .arg(anulado));
    }
    // A paper debit note of one taxed line charging the credit note of that
    // number again.
    struct Debito {
        int numero;
        const char *fecha;
        int credito;
        double importe; // the line, before its 22 % VAT
        int anulado = 0;
        int cliente = kCliente;
        int moneda = 858;
    };
    void debito(const Debito &x)
    {
        exec(db(), QStringLiteral("insert into TR000056 (numero, item, credito, descripcion, iva, importe) values "
                                  "(%1, 1, %2, 'Debito', 1, %3)")
                       .arg(x.numero)
                       .arg(x.credito)
                       .arg(x.importe));
        exec(db(), QStringLiteral("insert into TR000055 (numero, fecha, cliente, moneda, total, anulado) values "
                                  "(%1, '%2', %3, %4, %5, %6)")
                       .arg(x.numero)
                       .arg(QLatin1String(x.fecha))
                       .arg(x.cliente)
                       .arg(x.moneda)
                       .arg(x.importe * 1.22)
                       .arg(x.anulado));
    }

    // A period's statement: its rows, and the balances it opens and ends with.
    struct Periodo {
        const char *caso, *desde, *hasta;
        bool anuladas;
        const char *inicial, *final;
        QStringList filas;
    };
    void compruebo(const Periodo &c)
    {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(estado(QLatin1String(c.desde), QLatin1String(c.hasta), c.anuladas), c.filas);
        EXPECT_EQ(cc->saldoInicial.texto(2), QLatin1String(c.inicial));
        EXPECT_EQ(cc->saldoFinal.texto(2), QLatin1String(c.final));
    }

    QStringList estado(const QString &desde, const QString &hasta, bool anuladas)
    {
        cc->inicializar();
        cc->cargo(desde, hasta, kCliente, 858, anuladas);
        cc->ordenar();
        cc->calcularSaldoFinal();
        QStringList filas;
        for (const orv::FilaLista &f : cc->cargo_lv_porFecha()) {
            QStringList c;
            for (int j = 0; j < 6; ++j)
                c << f.textos.value(j);
            filas << c.join(u'|');
        }
        return filas;
    }

    QString formato;
    std::unique_ptr<::factura> f;
    std::unique_ptr<Tipos_Doc_DGI> tipos;
    std::unique_ptr<feCuentaCorriente> cc;
};
ORV_DB_TEST_SUITE(EstadoCuentaTest);

TEST_P(EstadoCuentaTest, OpeningRunningAndFinalBalanceCountOnlyTheDebtsOfTheAccount)
{
    // April, before the period: 1000 owed, 400 paid, 122 credited.
    alta_factura({1, 1, "2024-04-10", 1000});
    alta_factura({2, 2, "2024-04-15", 500, 1, "111", 1});                  // annulled
    alta_factura({3, 0, "2024-04-20", 300});                               // proforma
    alta_factura({4, 4, "2024-04-22", 200, 0});                            // cash
    alta_factura({20, 20, "2024-04-23", 900, 1, "111", 0, kCliente, 840}); // dollars
    alta_factura({21, 21, "2024-04-23", 900, 1, "111", 0, 99});            // another client
    recibo(1, "2024-04-25", {{1, 400}});
    recibo(2, "2024-04-26", {{4, 200}}); // settles the cash invoice
    nota(1, "2024-04-28", {{1, 100}});
    // May, the period.
    alta_factura({5, 5, "2024-05-02", 2000});
    recibo(3, "2024-05-02", {{0, 300}});                  // on account
    alta_factura({6, 6, "2024-05-03", 700, 1, "111", 1}); // annulled
    nota(2, "2024-05-03", {{5, 200}});
    alta_factura({7, 7, "2024-05-04", 100, 0});       // cash
    nota(3, "2024-05-04", {{7, 100}});                // only on the cash invoice
    recibo(5, "2024-05-04", {{5, 50}}, 1);            // annulled
    alta_factura({8, 8, "2024-05-04", 30, 1, "182"}); // withholding receipt
    alta_factura({9, 0, "2024-05-04", 30});           // proforma
    recibo(4, "2024-05-05", {{5, 400}, {7, 100}});    // partly on the cash invoice
    nota(4, "2024-05-05", {{5, 100}, {7, 50}});       // partly on the cash invoice
    // June.
    alta_factura({10, 10, "2024-06-01", 100});

    const QStringList mayo{
        "02/05/2024|E-Factura|5|2000.00|-|2478.00", // 478 from April
        "02/05/2024|RECIBO|3|-|300.00|2178.00",     "03/05/2024|NC de e-Factura|2|-|244.00|1934.00",
        "05/05/2024|RECIBO|4|-|400.00|1534.00",     "05/05/2024|NC de e-Factura|4|-|122.00|1412.00",
    };
    const Periodo casos[] = {
        {"May", "01/05/24", "31/05/24", false, "478.00", "1412.00", mayo},
        {"May with the annulled ones",
         "01/05/2024",
         "31/05/2024",
         true,
         "478.00",
         "1412.00",
         {mayo.at(0), mayo.at(1), "03/05/2024|E-Factura. Doc ANULADO|6|0.00|-|2178.00", mayo.at(2),
          "04/05/2024|RECIBO. Doc ANULADO|5|-|0.00|1934.00", mayo.at(3), mayo.at(4)}},
        {"up to April, no first day",
         "",
         "30/04/24",
         false,
         "0.00",
         "478.00",
         {"10/04/2024|E-Factura|1|1000.00|-|1000.00", "25/04/2024|RECIBO|1|-|400.00|600.00",
          "28/04/2024|NC de e-Factura|1|-|122.00|478.00"}},
        {"from June on, no last day",
         "01/06/2024",
         "",
         false,
         "1412.00",
         "1512.00",
         {"01/06/2024|E-Factura|10|100.00|-|1512.00"}},
        {"July, nothing in it",
         "01/07/2024",
         "31/07/2024",
         false,
         "1512.00",
         "1512.00",
         {"--|--|--|--|--|        1512.00"}},
    };
    for (const Periodo &c : casos)
        compruebo(c);

    // The list rows and the documents share one order; a receipt is opened
    // by its number, with series "A".
    estado(QStringLiteral("01/05/24"), QStringLiteral("31/05/24"), false);
    ASSERT_EQ(cc->Count(), 5);
    EXPECT_EQ(cc->get_documento(3)->codigo, 4);
    EXPECT_EQ(cc->get_documento(3)->serie, QStringLiteral("A"));
    EXPECT_EQ(cc->get_documento(4)->codigo, 4);
    EXPECT_EQ(cc->get_documento(4)->tipo, QStringLiteral("C"));
    EXPECT_EQ(cc->doy_cantidad_documentos(QStringLiteral("R")), 2);
    EXPECT_EQ(cc->get_documento(5), nullptr);
}

// A client with hundreds of documents: each kind's name is read once, not
// once per row, and the rows name them as before.
TEST_P(EstadoCuentaTest, AClientOfManyDocumentsIsListedInAFewStatements)
{
    constexpr int kFacturas = 400;
    for (int i = 1; i <= kFacturas; ++i)
        alta_factura({i, i, "2024-05-02", 10, 1, i % 2 ? "111" : "101"});
    nota(1, "2024-05-03", {{1, 5}});
    const qint64 antes = db()->sentencias();
    const QStringList filas = estado(QStringLiteral("01/05/24"), QStringLiteral("31/05/24"), false);
    EXPECT_LE(db()->sentencias() - antes, 20);
    ASSERT_EQ(filas.size(), kFacturas + 1);
    EXPECT_EQ(filas.at(0), QStringLiteral("02/05/2024|E-Factura|1|10.00|-|10.00"));
    EXPECT_EQ(filas.at(1), QStringLiteral("02/05/2024|E-Ticket|2|10.00|-|20.00"));
    EXPECT_EQ(filas.at(kFacturas), QStringLiteral("03/05/2024|NC de e-Factura|1|-|6.10|3993.90"));
}

// A paper debit note charges again what a credit note took: the invoice's
// balance counts it, so the statement does, before and inside the period,
// and ends where the invoice's balance stands.
TEST_P(EstadoCuentaTest, APaperDebitNoteIsADebitAsTheInvoicesBalanceCountsIt)
{
    alta_factura({1, 1, "2024-04-10", 1000});
    nota(1, "2024-04-20", {{1, 100}});
    debito({1, "2024-04-25", 1, 50});
    debito({2, "2024-05-03", 1, 20});
    debito({3, "2024-05-04", 1, 10, 1});                // annulled
    debito({4, "2024-05-04", 1, 10, 0, 99});            // another client's
    debito({5, "2024-05-04", 2, 10, 0, kCliente, 840}); // in dollars, of a dollar note
    recibo(1, "2024-05-05", {{1, 500}});

    const QString mayo0 = "03/05/2024|DEBITO|2|24.40|-|963.40", mayo1 = "05/05/2024|RECIBO|1|-|500.00|463.40";
    const Periodo casos[] = {
        {"April",
         "",
         "30/04/2024",
         false,
         "0.00",
         "939.00",
         {"10/04/2024|E-Factura|1|1000.00|-|1000.00", "20/04/2024|NC de e-Factura|1|-|122.00|878.00",
          "25/04/2024|DEBITO|1|61.00|-|939.00"}},
        {"May", "01/05/2024", "31/05/2024", false, "939.00", "463.40", {mayo0, mayo1}},
        {"May with the annulled ones",
         "01/05/2024",
         "31/05/2024",
         true,
         "939.00",
         "463.40",
         {mayo0, "04/05/2024|DEBITO. Doc ANULADO|3|0.00|-|963.40", mayo1}},
    };
    for (const Periodo &c : casos)
        compruebo(c);
    // Where the invoice's own balance stands, at the end of April and now.
    TImpQuery q(db());
    EXPECT_EQ(saldo_de_factura(q, 1, QDate(2024, 4, 30)).texto(2), QStringLiteral("939.00"));
    EXPECT_EQ(saldo_de_factura(q, 1).texto(2), QStringLiteral("463.40"));
}

// A paper debit note charges the account what it brings back onto the
// client's invoices, as their balances count it: nothing on a credit note
// annulled since, and never more in all than the note took. The statement
// ends where the invoices' balances stand.
TEST_P(EstadoCuentaTest, APaperDebitNoteChargesNoMoreThanItBringsBackOntoTheInvoices)
{
    const struct {
        const char *caso;
        QList<double> debitos; // each one line, before its 22 % VAT
        bool notaAnulada;      // the note annulled after the debit notes
        QStringList filas;     // the debit notes' rows
    } casos[] = {
        {"the credit note annulled since", {50}, true, {}},
        {"more than the note took", {150}, false, {"|DEBITO|%1|122.00|-|"}},
        {"two notes together more than the note took", {60, 60}, false, {"|DEBITO|%1|73.20|-|", "|DEBITO|%2|48.80|-|"}},
    };
    int codigo = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        alta_factura({codigo, codigo, "2024-05-02", 1000});
        nota(codigo, "2024-05-03", {{codigo, 100}});
        QStringList esperadas;
        for (int i = 0; i < c.debitos.size(); ++i) {
            const int numero = codigo * 10 + i;
            debito({numero, "2024-05-04", codigo, c.debitos[i]});
            if (i < c.filas.size())
                esperadas << QStringLiteral("04/05/2024") + c.filas[i].arg(numero).arg(numero + 1).section(u'|', 0, 4);
        }
        if (c.notaAnulada)
            exec(db(), QStringLiteral("update TR000051 set anulado = 1, total = 0 where codigo = %1").arg(codigo));

        QStringList debitos;
        for (const QString &fila : estado(QString(), QString(), false))
            if (fila.section(u'|', 1, 1) == QLatin1String("DEBITO") && fila.section(u'|', 2, 2).toInt() / 10 == codigo)
                debitos << fila.section(u'|', 0, 4);
        EXPECT_EQ(debitos, esperadas);
        TImpQuery q(db());
        Dinero saldos;
        for (int i = 1; i <= codigo; ++i)
            saldos += saldo_de_factura(q, i);
        EXPECT_EQ(saldo_de_factura(q, codigo).texto(2), QStringLiteral("1000.00"));
        EXPECT_EQ(cc->saldoFinal.texto(2), saldos.texto(2));
    }
}

// A credit note with a line naming no invoice credited the account itself:
// a paper debit note charging it again is a debt of the account up to what
// the note put on it, also beside what it brings back onto an invoice.
TEST_P(EstadoCuentaTest, APaperDebitNoteOnWhatACreditNotePutOnTheAccountIsADebt)
{
    const struct {
        const char *caso;
        QList<QPair<int, double>> lineasNota; // (invoice key, net), 0 on account
        double debito;                        // its line, before its 22 % VAT
        const char *fila;                     // the debit note's row
        const char *final;
    } casos[] = {
        {"all on the account", {{0, 100}}, 100, "04/05/2024|DEBITO|%1|122.00|-", "1000.00"},
        {"part of it", {{0, 100}}, 40, "04/05/2024|DEBITO|%1|48.80|-", "926.80"},
        {"more than the note took", {{0, 100}}, 150, "04/05/2024|DEBITO|%1|122.00|-", "1000.00"},
        {"an invoice first, then the account", {{1, 50}, {0, 50}}, 100, "04/05/2024|DEBITO|%1|122.00|-", "1000.00"},
    };
    int nro = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++nro;
        for (const QString &t : {QStringLiteral("TR000043"), QStringLiteral("TR000051"), QStringLiteral("TR000052"),
                                 QStringLiteral("TR000055"), QStringLiteral("TR000056")})
            exec(db(), QStringLiteral("delete from ") + t);
        alta_factura({1, 1, "2024-05-02", 1000});
        nota(nro, "2024-05-03", c.lineasNota);
        debito({nro, "2024-05-04", nro, c.debito});

        QStringList debitos;
        for (const QString &fila : estado(QString(), QString(), false))
            if (fila.section(u'|', 1, 1) == QLatin1String("DEBITO"))
                debitos << fila.section(u'|', 0, 4);
        EXPECT_EQ(debitos, QStringList{QString::fromLatin1(c.fila).arg(nro)});
        EXPECT_EQ(cc->saldoFinal.texto(2), QLatin1String(c.final));
    }
}

// What a credit note took from a cash invoice settled nothing of the
// account, so a paper debit note charging it again owes nothing to the
// account either: the statement ends where the credit invoices' balances
// stand.
TEST_P(EstadoCuentaTest, APaperDebitNoteOnWhatACashInvoiceWasCreditedIsNoDebt)
{
    alta_factura({1, 1, "2024-05-02", 1000});
    alta_factura({2, 2, "2024-05-02", 100, 0}); // cash
    alta_factura({3, 3, "2024-05-02", 500});
    nota(1, "2024-05-03", {{2, 20}});          // only on the cash invoice
    nota(2, "2024-05-03", {{3, 10}, {2, 10}}); // on invoice 3 first, then on the cash one
    debito({1, "2024-05-04", 1, 20});          // charges note 1 again: all on the cash invoice
    debito({2, "2024-05-04", 2, 20});          // 12.20 back onto invoice 3, the rest onto the cash one
    debito({3, "2024-05-05", 2, 5, 1});        // annulled

    compruebo({"May",
               "01/05/2024",
               "31/05/2024",
               false,
               "0.00",
               "1500.00",
               {"02/05/2024|E-Factura|1|1000.00|-|1000.00", "02/05/2024|E-Factura|3|500.00|-|1500.00",
                "03/05/2024|NC de e-Factura|2|-|12.20|1487.80", "04/05/2024|DEBITO|2|12.20|-|1500.00"}});
    compruebo({"June", "01/06/2024", "30/06/2024", false, "1500.00", "1500.00", {"--|--|--|--|--|        1500.00"}});
    // Where the credit invoices' own balances stand.
    TImpQuery q(db());
    EXPECT_EQ((saldo_de_factura(q, 1) + saldo_de_factura(q, 3)).texto(2), QStringLiteral("1500.00"));
}

TEST_P(EstadoCuentaTest, OneDateOrdersInvoicesAndReceiptsThenDebitThenCreditNotes)
{
    auto doc = [&](const char *tipo, const char *serie, int numero, const QDate &fecha) {
        estado_cuenta::documento *d = cc->add();
        d->tipo = QLatin1String(tipo);
        d->serie = QLatin1String(serie);
        d->numero = numero;
        d->fecha = fecha;
    };
    const QDate hoy(2024, 5, 2), ayer(2024, 5, 1);
    doc("C", "A", 9, hoy);
    doc("F", "A", 3, hoy);
    doc("R", "A", 1, hoy);
    doc("D", "A", 2, hoy);
    doc("F", "b", 2, hoy);
    doc("F", "A", 1, hoy);
    doc("R", "A", 7, ayer);
    cc->ordenar();
    QStringList orden;
    for (int i = 0; i < cc->Count(); ++i) {
        const estado_cuenta::documento &d = *cc->get_documento(i);
        orden << d.tipo + d.serie + QString::number(d.numero);
    }
    // An invoice and a receipt of one date never trade places.
    EXPECT_EQ(orden, (QStringList{"RA7", "FA3", "RA1", "FA1", "Fb2", "DA2", "CA9"}));
}

// The documents come kind by kind, each kind by date, as the statement
// reads them: they end by date (a document without one first), and within
// a date as above. An invoice never passes a receipt, so two invoices with
// a receipt between them keep their order.
TEST_P(EstadoCuentaTest, DocumentsReadKindByKindEndByDateAndEachDatesOrder)
{
    struct Doc {
        const char *tipo, *serie;
        int numero;
        int dia; // of May 2024; 0: no date
    };
    struct Caso {
        const char *caso;
        QList<Doc> leidos;
        QStringList orden;
    };
    const Caso casos[] = {
        {"a month",
         {{"F", "A", 9, 0},
          {"F", "A", 2, 1},
          {"F", "A", 1, 2},
          {"F", "b", 3, 2},
          {"F", "A", 4, 3},
          {"R", "A", 5, 1},
          {"R", "A", 2, 2},
          {"R", "A", 1, 2},
          {"C", "A", 3, 1},
          {"C", "A", 7, 2},
          {"D", "A", 1, 2}},
         {"FA9@0", "FA2@1", "RA5@1", "CA3@1", "FA1@2", "Fb3@2", "RA1@2", "RA2@2", "DA1@2", "CA7@2", "FA4@3"}},
        {"a receipt between two invoices of a date",
         {{"R", "A", 8, 4}, {"F", "A", 3, 2}, {"R", "A", 1, 2}, {"F", "A", 1, 2}, {"C", "a", 2, 2}, {"C", "A", 1, 2}},
         {"FA3@2", "RA1@2", "FA1@2", "CA1@2", "Ca2@2", "RA8@4"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        cc->inicializar();
        for (const Doc &x : c.leidos) {
            estado_cuenta::documento *d = cc->add();
            d->tipo = QLatin1String(x.tipo);
            d->serie = QLatin1String(x.serie);
            d->numero = x.numero;
            d->fecha = x.dia ? QDate(2024, 5, x.dia) : QDate();
        }
        cc->ordenar();
        QStringList orden;
        for (int i = 0; i < cc->Count(); ++i) {
            const estado_cuenta::documento &d = *cc->get_documento(i);
            orden << d.tipo + d.serie + QString::number(d.numero) + u'@' +
                         QString::number(d.fecha.isValid() ? d.fecha.day() : 0);
        }
        EXPECT_EQ(orden, c.orden);
    }
}

// Documents of one date, kind, series and number (an e-Ticket and an
// e-Factura that share a number, two notes not yet numbered) come in the
// order they were saved in on every engine, whatever order the rows are
// kept in: each row's running balance is the same wherever it is read.
TEST_P(EstadoCuentaTest, DocumentsThatShareDateKindSeriesAndNumberComeInTheOrderTheyWereSaved)
{
    alta_factura({11, 5, "2024-05-02", 100});
    alta_factura({10, 5, "2024-05-02", 200, 1, "101"});
    for (const auto &[codigo, total] : {std::pair{21, 12.2}, std::pair{20, 24.4}})
        exec(db(),
             QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, moneda, total, "
                            "anulado) values (%1, 0, '112', 'A', '2024-05-03', %2, 858, %3, 0)")
                 .arg(codigo)
                 .arg(kCliente)
                 .arg(total));
    // Rows written again move to the end of a PostgreSQL table.
    exec(db(), QStringLiteral("update TR000043 set saldo = total where codigo = 10"));
    exec(db(), QStringLiteral("update TR000051 set total = 24.4 where codigo = 20"));
    compruebo({"May",
               "01/05/2024",
               "31/05/2024",
               false,
               "0.00",
               "263.40",
               {"02/05/2024|E-Ticket|5|200.00|-|200.00", "02/05/2024|E-Factura|5|100.00|-|300.00",
                "03/05/2024|NC de e-Factura|0|-|24.40|275.60", "03/05/2024|NC de e-Factura|0|-|12.20|263.40"}});
}

// Older releases stored a receipt's total as the floating sum of its lines
// (0.1 + 0.2 = 0.30000000000000004): one that only paid a cash invoice
// still leaves nothing on the account, and shows no row of 0.00.
TEST_P(EstadoCuentaTest, AReceiptOfACashInvoiceWithAFloatingTotalLeavesNoRow)
{
    alta_factura({1, 1, "2024-05-02", 1000});
    alta_factura({2, 2, "2024-05-03", 0.3, 0}); // cash
    exec(db(), QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (1, 1, 2, 0.1)"));
    exec(db(), QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (1, 2, 2, 0.2)"));
    exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, moneda, total, anulado) values "
                              "(1, '2024-05-04', %1, 858, 0.30000000000000004, 0)")
                   .arg(kCliente));
    compruebo(
        {"May", "01/05/2024", "31/05/2024", false, "0.00", "1000.00", {"02/05/2024|E-Factura|1|1000.00|-|1000.00"}});
    compruebo({"June", "01/06/2024", "30/06/2024", false, "1000.00", "1000.00", {"--|--|--|--|--|        1000.00"}});
}

TEST_P(EstadoCuentaTest, TheLastDayCountsWholeWhenDatesAreStoredWithATime)
{
    // Rows an older release wrote with the time of day (PostgreSQL keeps the
    // day alone).
    alta_factura({1, 1, "2024-05-31 09:15:00", 1000});
    recibo(1, "2024-05-31 16:30:00", {{1, 400}});
    nota(1, "2024-05-31 17:00:00", {{1, 100}});

    EXPECT_EQ(estado(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024"), false),
              (QStringList{"31/05/2024|E-Factura|1|1000.00|-|1000.00", "31/05/2024|RECIBO|1|-|400.00|600.00",
                           "31/05/2024|NC de e-Factura|1|-|122.00|478.00"}));
    EXPECT_EQ(cc->saldoFinal.texto(2), QStringLiteral("478.00"));
    estado(QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"), false);
    EXPECT_EQ(cc->saldoInicial.texto(2), QStringLiteral("478.00"));

    // The invoice's balance at a date: the day before, then that day.
    TImpQuery q(db());
    EXPECT_EQ(saldo_de_factura(q, 1, QDate(2024, 5, 30)).texto(2), QStringLiteral("1000.00"));
    EXPECT_EQ(saldo_de_factura(q, 1, QDate(2024, 5, 31)).texto(2), QStringLiteral("478.00"));
}

// A credit note of two invoices adds its VAT once on both lines (4.41 on
// 20.06, not 2.21 twice): the statement shows its total, or its share of it
// when one of its invoices is cash, and ends where the invoices' balances
// add up.
TEST_P(EstadoCuentaTest, ACreditNoteOfTwoInvoicesLeavesTheSameCentOnTheStatementAsOnTheBalances)
{
    alta_factura({1, 1, "2024-05-02", 12.24});
    alta_factura({2, 2, "2024-05-02", 12.24});
    alta_factura({3, 3, "2024-05-02", 100});
    alta_factura({4, 4, "2024-05-02", 12.24, 0}); // cash
    nota(1, "2024-05-03", {{1, 10.03}, {2, 10.03}});
    nota(2, "2024-05-03", {{3, 10.03}, {4, 10.03}});
    exec(db(), "update TR000051 set total = 24.47 where codigo in (1, 2)");
    compruebo({"May",
               "01/05/24",
               "31/05/24",
               false,
               "0.00",
               "87.78",
               {"02/05/2024|E-Factura|1|12.24|-|12.24", "02/05/2024|E-Factura|2|12.24|-|24.48",
                "02/05/2024|E-Factura|3|100.00|-|124.48", "03/05/2024|NC de e-Factura|1|-|24.47|100.01",
                "03/05/2024|NC de e-Factura|2|-|12.23|87.78"}});
    cc->actualizarSaldoFacturas_cliente(kCliente, true);
    EXPECT_EQ(filas_sql(db(), "select codigo, saldo from TR000043 order by codigo"),
              (QStringList{"1|0.01", "2|0", "3|87.77", "4|0"}));
}

TEST_P(EstadoCuentaTest, ClientBalancesComeFromTheBalanceRuleWhateverWasStored)
{
    alta_factura({1, 1, "2024-04-10", 1000});
    alta_factura({2, 2, "2024-04-11", 500});
    alta_factura({3, 3, "2024-04-12", 300, 1, "111", 1}); // annulled
    alta_factura({4, 4, "2024-04-12", 300, 1, "111", 0, 99});
    recibo(1, "2024-04-20", {{1, 400}, {2, 500}, {3, 300}, {4, 100}});
    nota(1, "2024-04-21", {{1, 100}});
    // Stored balances that went stale: 0 and below too.
    exec(db(), "update TR000043 set saldo = 0 where codigo = 1");
    exec(db(), "update TR000043 set saldo = -5 where codigo = 2");

    cc->actualizarSaldoFacturas_cliente(kCliente, false);
    EXPECT_EQ(filas_sql(db(), "select codigo, saldo from TR000043 order by codigo"),
              (QStringList{"1|478", "2|0", "3|300", "4|300"}));
    cc->actualizarSaldoFacturas_cliente(kCliente, true);
    EXPECT_EQ(filas_sql(db(), "select codigo, saldo from TR000043 where codigo = 3"), QStringList{"3|0"});

    // One invoice; the key 0 names none.
    exec(db(), "update TR000043 set saldo = 9 where codigo = 4");
    cc->actualizarSaldo_deFactura(4);
    cc->actualizarSaldo_deFactura(0);
    EXPECT_EQ(filas_sql(db(), "select saldo from TR000043 where codigo = 4"), QStringList{"200"});
}

} // namespace
