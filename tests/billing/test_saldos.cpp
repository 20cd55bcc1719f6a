// SPDX-License-Identifier: LicenseRef-Orvelina
// The one balance rule of an invoice, as a table of receipts and credit
// notes inserted directly, on both engines; and the current-account
// movements keyed by their document.
#include "qtprinters.h"
#include "testdb.h"

#include "billing/cuenta_cte.h"
#include "billing/saldos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"

namespace {

class SaldosTest : public DbTest {
public:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TImpQuery q(db());
        for (const Tabla *t : {&tablas::TR000043, &tablas::TR000045, &tablas::TR000046, &tablas::TR000047,
                               &tablas::TR000051, &tablas::TR000052, &tablas::TR000055, &tablas::TR000056})
            sql::aseguro_tabla(q, *t);
    }

    // The balances of the invoices the condition names, read with every
    // other one at once (the rule for many invoices), in its order.
    QStringList saldos_a_la_vez(const QString &condicion, const QDate &hasta = QDate())
    {
        TImpQuery q(db());
        saldos_en_bloque::Calculo calculo;
        sql::abro(q, saldos_en_bloque::partes(q, {condicion}, hasta));
        for (const saldos_en_bloque::Columnas columnas(q); !q.Eof(); q.Next())
            calculo.tomo(q, columnas);
        q.Close();
        QStringList r;
        for (const saldos_en_bloque::Factura &f : calculo.facturas())
            r << f.saldo.texto(2);
        return r;
    }

    void factura(int codigo, int numero, double total)
    {
        exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, total) values (%1, %2, %3)")
                       .arg(codigo)
                       .arg(numero)
                       .arg(total));
    }
    // A receipt of one item on the invoice; anulado -1 leaves the flag NULL.
    void recibo(int numero, int factura, double importe, int anulado = 0, const char *fecha = "2024-05-02")
    {
        exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, anulado) values (%1, '%2', %3)")
                       .arg(numero)
                       .arg(QLatin1String(fecha), anulado < 0 ? QStringLiteral("NULL") : QString::number(anulado)));
        exec(db(), QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (%1, 1, %2, %3)")
                       .arg(numero)
                       .arg(factura)
                       .arg(importe));
    }
    // A credit note of one line on the invoice, at a VAT rate.
    void nota(int codigo, int factura, double importe, double tasa, int anulado = 0, const char *fecha = "2024-05-02")
    {
        exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, fecha, anulado) values (%1, %1, '%2', %3)")
                       .arg(codigo)
                       .arg(QLatin1String(fecha))
                       .arg(anulado));
        exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                                  "(%1, 0, %2, %3, %4)")
                       .arg(codigo)
                       .arg(factura)
                       .arg(importe)
                       .arg(tasa));
    }
    // A paper debit note of one line charging the credit note of that number
    // again; iva 1 taxed.
    void debito(int numero, int credito, double importe, int iva, int anulado = 0, const char *fecha = "2024-05-02")
    {
        exec(db(), QStringLiteral("insert into TR000055 (numero, fecha, anulado) values (%1, '%2', %3)")
                       .arg(numero)
                       .arg(QLatin1String(fecha))
                       .arg(anulado));
        exec(db(), QStringLiteral("insert into TR000056 (numero, item, credito, iva, importe) values "
                                  "(%1, 1, %2, %3, %4)")
                       .arg(numero)
                       .arg(credito)
                       .arg(iva)
                       .arg(importe));
    }
    QString saldo(int codigo, const QDate &hasta = QDate())
    {
        TImpQuery q(db());
        return saldo_de_factura(q, codigo, hasta).texto(2);
    }
};
ORV_DB_TEST_SUITE(SaldosTest);

TEST_P(SaldosTest, BalanceIsTotalLessLiveReceiptsLessLiveCreditNotesWithTheirVat)
{
    const struct {
        const char *caso;
        std::function<void(SaldosTest &, int)> documentos;
        const char *saldo;
    } casos[] = {
        {"nothing applied", [](SaldosTest &, int) {}, "100.00"},
        {"two receipts",
         [](SaldosTest &t, int f) {
             t.recibo(f * 10, f, 30);
             t.recibo(f * 10 + 1, f, 20);
         },
         "50.00"},
        {"an annulled receipt",
         [](SaldosTest &t, int f) {
             t.recibo(f * 10, f, 30, 1);
             t.recibo(f * 10 + 1, f, 20);
         },
         "80.00"},
        {"a receipt whose flag was never set", [](SaldosTest &t, int f) { t.recibo(f * 10, f, 30, -1); }, "70.00"},
        {"a credit note with its VAT", [](SaldosTest &t, int f) { t.nota(f * 10, f, 10, 22); }, "87.80"},
        {"an annulled credit note", [](SaldosTest &t, int f) { t.nota(f * 10, f, 10, 22, 1); }, "100.00"},
        {"receipts and a credit note",
         [](SaldosTest &t, int f) {
             t.recibo(f * 10, f, 30);
             t.recibo(f * 10 + 1, f, 20);
             t.nota(f * 10, f, 10, 22);
         },
         "37.80"},
        // 33.335 with 10 % is 36.6685; the balance is kept to the cent.
        {"cents, ties to even", [](SaldosTest &t, int f) { t.nota(f * 10, f, 33.335, 10); }, "63.33"},
        {"a debit note charging the credit note again, at its rate",
         [](SaldosTest &t, int f) {
             t.nota(f * 10, f, 10, 22);
             t.debito(f * 10 + 5, f * 10, 10, 1);
         },
         "100.00"},
        {"an untaxed debit line",
         [](SaldosTest &t, int f) {
             t.nota(f * 10, f, 10, 22);
             t.debito(f * 10 + 5, f * 10, 5, 0);
         },
         "92.80"},
        {"an annulled debit note",
         [](SaldosTest &t, int f) {
             t.nota(f * 10, f, 10, 22);
             t.debito(f * 10 + 5, f * 10, 10, 1, 1);
         },
         "87.80"},
        {"a debit note gives back at most what its credit note took",
         [](SaldosTest &t, int f) {
             t.nota(f * 10, f, 10, 22);
             t.debito(f * 10 + 5, f * 10, 50, 1);
         },
         "100.00"},
        {"a debit note of another credit note",
         [](SaldosTest &t, int f) {
             t.nota(f * 10, f, 10, 22);
             t.debito(f * 10 + 5, 9999, 10, 1);
         },
         "87.80"},
    };
    int codigo = 0;
    for (const auto &c : casos) {
        ++codigo;
        factura(codigo, codigo, 100);
        c.documentos(*this, codigo);
        EXPECT_EQ(saldo(codigo), QLatin1String(c.saldo)) << c.caso;
    }

    // A proforma owes nothing, whatever is applied to it; nor does a missing
    // invoice.
    factura(50, 0, 100);
    recibo(500, 50, 30);
    EXPECT_EQ(saldo(50), QStringLiteral("0.00"));
    EXPECT_EQ(saldo(99), QStringLiteral("0.00"));

    // At a date, what came later does not count.
    factura(60, 60, 100);
    recibo(600, 60, 30, 0, "2024-05-01");
    recibo(601, 60, 20, 0, "2024-06-01");
    nota(600, 60, 10, 0, 0, "2024-06-01");
    EXPECT_EQ(saldo(60, QDate(2024, 5, 15)), QStringLiteral("70.00"));
    EXPECT_EQ(saldo(60), QStringLiteral("40.00"));
    debito(605, 600, 10, 0, 0, "2024-07-01");
    EXPECT_EQ(saldo(60, QDate(2024, 6, 15)), QStringLiteral("40.00"));
    EXPECT_EQ(saldo(60), QStringLiteral("50.00"));
}

TEST_P(SaldosTest, OneReceiptOrCreditNoteLeftOut)
{
    factura(70, 70, 100);
    recibo(700, 70, 30);
    recibo(701, 70, 20);
    nota(700, 70, 10, 22);
    TImpQuery q(db());
    EXPECT_EQ(saldo(70), QStringLiteral("37.80"));
    EXPECT_EQ(saldo_de_factura_sin(q, 70, u'R', 700).texto(2), QStringLiteral("67.80"));
    EXPECT_EQ(saldo_de_factura_sin(q, 70, u'C', 700).texto(2), QStringLiteral("50.00"));
    EXPECT_EQ(saldo_de_factura_sin(q, 70, u'C', 1).texto(2), QStringLiteral("37.80"));
}

// The balances of a whole set of invoices read in one statement agree with
// each invoice's own, to the cent, with and without a date: receipts (one of
// more decimals than a count of ten-thousandths holds), credit notes
// crediting two invoices, debit notes charging them again, annulled
// documents, a proforma. The invoices come by key whatever order they were
// stored in, read either way: row by row, or straight into the sums.
TEST_P(SaldosTest, ManyInvoicesAtOnceGiveEachItsOwnBalance)
{
    for (const int f : {4, 1, 6, 2, 5, 3})
        factura(f, f == 6 ? 0 : f, 100 + f);
    recibo(14, 4, 0.123456);
    recibo(10, 1, 30);
    recibo(11, 1, 20, 1);
    recibo(12, 2, 12.5, -1, "2024-06-01");
    recibo(13, 6, 40);
    nota(20, 2, 10, 22);
    // a second line of the same note on invoice 3, at another rate
    exec(db(), QStringLiteral(
                   "insert into TR000052 (numero, item, factura, importe, TasaIVA) values (20, 1, 3, 33.335, 10)"));
    exec(db(),
         QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values (20, 2, 3, 1, 0)"));
    nota(21, 4, 5, 22, 1);
    nota(22, 5, 8, 22, 0, "2024-07-01");
    debito(30, 20, 4, 1);
    debito(31, 20, 50, 0, 0, "2024-06-10");
    debito(32, 22, 3, 1, 1);
    for (const QDate &hasta : {QDate(), QDate(2024, 5, 15), QDate(2024, 6, 5), QDate(2024, 6, 30)})
        for (const bool enSumas : {false, true}) {
            SCOPED_TRACE(testing::Message() << hasta.toString().toStdString() << (enSumas ? " in sums" : " by rows"));
            TImpQuery q(db());
            saldos_en_bloque::Calculo calculo;
            sql::abro(q, saldos_en_bloque::partes(q, {QStringLiteral("f.codigo > 0")}, hasta));
            for (const saldos_en_bloque::Columnas columnas(q); !q.Eof(); q.Next())
                if (enSumas)
                    calculo.tomo(q, columnas);
                else
                    calculo.tomo(saldos_en_bloque::leo_fila(q));
            q.Close();
            const QList<saldos_en_bloque::Factura> facturas = calculo.facturas();
            ASSERT_EQ(facturas.size(), 6);
            QList<saldos_en_bloque::FacturaSumada> sumadas;
            calculo.recorro([&](const saldos_en_bloque::FacturaSumada &f) { sumadas << f; });
            ASSERT_EQ(sumadas.size(), 6);
            for (qsizetype i = 0; i < facturas.size(); ++i) {
                const saldos_en_bloque::Factura &f = facturas[i];
                SCOPED_TRACE(f.codigo);
                EXPECT_EQ(f.codigo, i + 1);
                EXPECT_EQ(f.saldo.texto(2), saldo(f.codigo, hasta));
                EXPECT_EQ(f.saldo, f.saldo.redondeado(2));
                EXPECT_EQ(f.cobrado.texto_exacto(), cobrado_a_factura(q, f.codigo, hasta).texto_exacto());
                EXPECT_EQ(f.total.texto(2), QString::number(100 + f.codigo) + QStringLiteral(".00"));
                const saldos_en_bloque::FacturaSumada &s = sumadas[i];
                EXPECT_EQ(s.codigo, f.codigo);
                EXPECT_EQ(s.cliente, f.cliente);
                EXPECT_EQ(s.total.valor(), f.total);
                EXPECT_EQ(s.cobrado.valor(), f.cobrado);
                EXPECT_EQ(s.saldo.valor(), f.saldo);
            }
        }
}

// A credit note of several invoices adds its VAT once, by rate, on all its
// lines; the invoices (and the account, for its lines naming none) share
// that VAT to the cent, so that what the note took of them adds up to its
// own total: each invoice's balance, read alone or with others, and what is
// on account agree with the note.
TEST_P(SaldosTest, ACreditNoteOfSeveralInvoicesTakesFromThemExactlyItsTotal)
{
    struct Linea {
        int factura; // the case's invoice, 1 to 3; 0 on account
        double importe, tasa;
    };
    const struct {
        const char *caso;
        QList<double> totales; // the invoices
        QList<Linea> lineas;   // of the note
        int anulada;
        QStringList saldos;
        const char *aCuenta, *totalNota;
    } casos[] = {
        // 10.03 + 22 % is 12.24 on each invoice; the note's VAT on 20.06 is
        // 4.41, not 2.21 twice: the first invoice keeps a cent.
        {"two whole invoices, shares rounded up",
         {12.24, 12.24},
         {{1, 10.03, 22}, {2, 10.03, 22}},
         0,
         {"0.01", "0.00"},
         "0.00",
         "24.47"},
        {"two invoices partly credited, shares rounded down",
         {100, 100},
         {{1, 10.02, 22}, {2, 10.02, 22}},
         0,
         {"87.77", "87.78"},
         "0.00",
         "24.45"},
        // 0.105 and 0.315 to the cent, ties to even: 0.10 each, 0.32 in all.
        {"three invoices at 10 %",
         {100, 100, 100},
         {{1, 1.05, 10}, {2, 1.05, 10}, {3, 1.05, 10}},
         0,
         {"98.84", "98.84", "98.85"},
         "0.00",
         "3.47"},
        {"two rates on two invoices",
         {17.79, 17.79},
         {{1, 10.03, 22}, {1, 5.05, 10}, {2, 10.03, 22}, {2, 5.05, 10}},
         0,
         {"0.00", "0.00"},
         "0.00",
         "35.58"},
        {"one invoice, two lines", {24.47}, {{1, 10.03, 22}, {1, 10.03, 22}}, 0, {"0.00"}, "0.00", "24.47"},
        {"an invoice and the account", {12.24}, {{1, 10.03, 22}, {0, 10.03, 22}}, 0, {"0.00"}, "12.23", "24.47"},
        {"an annulled note", {12.24, 12.24}, {{1, 10.03, 22}, {2, 10.03, 22}}, 1, {"12.24", "12.24"}, "0.00", "0.00"},
    };
    int cliente = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++cliente;
        const int primera = cliente * 10;
        Dinero totales;
        for (qsizetype i = 0; i < c.totales.size(); ++i) {
            exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, total, cod_cli) values (%1, %1, %2, %3)")
                           .arg(primera + i)
                           .arg(c.totales[i])
                           .arg(cliente));
            totales += Dinero::de_double(c.totales[i]);
        }
        exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, fecha, anulado, cod_cli, moneda) values "
                                  "(%1, %1, '2024-05-02', %2, %3, 858)")
                       .arg(cliente * 10)
                       .arg(c.anulada)
                       .arg(cliente));
        int item = 0;
        for (const Linea &l : c.lineas)
            exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                                      "(%1, %2, %3, %4, %5)")
                           .arg(cliente * 10)
                           .arg(item++)
                           .arg(l.factura == 0 ? 0 : primera + l.factura - 1)
                           .arg(l.importe)
                           .arg(l.tasa));

        TImpQuery q(db());
        QStringList saldos;
        Dinero adeudado;
        for (qsizetype i = 0; i < c.totales.size(); ++i) {
            const Dinero s = saldo_de_factura(q, primera + int(i));
            saldos << s.texto(2);
            adeudado += s;
            EXPECT_EQ((Dinero::de_double(c.totales[i]) - acreditado_a_factura(q, primera + int(i))).texto(2),
                      s.texto(2));
        }
        EXPECT_EQ(saldos, c.saldos);
        const Dinero aCuenta = a_cuenta_de_cliente(q, cliente, 858);
        EXPECT_EQ(aCuenta.texto(2), QLatin1String(c.aCuenta));
        EXPECT_EQ((totales - adeudado + aCuenta).texto(2), QLatin1String(c.totalNota));

        // The same balances read with every other invoice at once.
        EXPECT_EQ(saldos_a_la_vez(QStringLiteral("f.cod_cli=") + QString::number(cliente)), c.saldos);
    }
}

// Two live credit notes of one number (an internal note and a CFE, numbered
// in ranges of their own) each credit the invoice with their first line, one
// at 22 % and one exempt; a paper debit note naming that number charges 50
// again. Whichever of the two lines the engine reads first, every balance
// gives back the 50 at the lower rate: alone or with the other invoices, with
// and without a date.
TEST_P(SaldosTest, TwoCreditNotesOfOneNumberChargedAgainGiveBackAtOneRate)
{
    const struct {
        const char *caso;
        double primera, segunda; // the rates of the notes' lines, in the order stored
    } casos[] = {{"the taxed note stored first", 22, 0}, {"the exempt note stored first", 0, 22}};
    int codigo = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        const int numero = 50 + codigo;
        factura(codigo, codigo, 1000);
        int clave = codigo * 10;
        for (const double tasa : {c.primera, c.segunda}) {
            exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, fecha, anulado) values "
                                      "(%1, %2, '2024-05-02', 0)")
                           .arg(clave)
                           .arg(numero));
            exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                                      "(%1, 0, %2, 100, %3)")
                           .arg(clave++)
                           .arg(codigo)
                           .arg(tasa));
        }
        debito(numero * 10, numero, 50, 1);

        // 1000 - 122 - 100 + 50
        for (const QDate &hasta : {QDate(), QDate(2024, 6, 30)}) {
            EXPECT_EQ(saldo(codigo, hasta), QStringLiteral("828.00"));
            EXPECT_EQ(saldos_a_la_vez(QStringLiteral("f.codigo=") + QString::number(codigo), hasta),
                      QStringList{QStringLiteral("828.00")});
        }
    }
}

// A credit note over two invoices, its first line at 22 % and the other
// exempt, charged again by a paper debit note of 50 with VAT: the 61 goes
// back onto the first invoice, and the second, whose rate would charge only
// 50, takes nothing off its balance for the difference.
TEST_P(SaldosTest, ADebitNoteOfANoteOverTwoInvoicesTakesNothingOffTheLaterOne)
{
    factura(1, 1, 1000);
    factura(2, 2, 1000);
    exec(db(),
         QStringLiteral("insert into TR000051 (codigo, numero, fecha, anulado) values (10, 60, '2024-05-02', 0)"));
    exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                              "(10, 0, 1, 100, 22)"));
    exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, importe, TasaIVA) values "
                              "(10, 1, 2, 100, 0)"));
    debito(600, 60, 50, 1);

    // 1000 - 122 + 61, and 1000 - 100
    const QStringList esperados{QStringLiteral("939.00"), QStringLiteral("900.00")};
    EXPECT_EQ((QStringList{saldo(1), saldo(2)}), esperados);
    EXPECT_EQ(saldos_a_la_vez(QStringLiteral("f.codigo in (1, 2)")), esperados);
}

TEST_P(SaldosTest, MovementsAreKeyedByTheirDocument)
{
    cuenta_cte c(db());
    auto mueve = [&](int documento, int numero, int cliente, double importe) {
        c.codigo = c.doy_codigo_de_documento(QStringLiteral("F"), documento, numero, cliente);
        c.documento = documento;
        c.numero = numero;
        c.cliente = cliente;
        c.tipo = QStringLiteral("F");
        c.moneda = 858;
        c.importe = importe;
        c.fecha = QDate(2024, 5, 2).startOfDay();
        c.salvo();
        return c.codigo;
    };
    EXPECT_EQ(c.doy_codigo_de_documento(QStringLiteral("F"), 1, 5, 7), 0);
    // Two invoices of different types with the same number: a row each.
    EXPECT_EQ(mueve(1, 5, 7, 100), 1);
    EXPECT_EQ(mueve(2, 5, 7, 200), 2);
    // Saved again: the same row, the client changed too.
    EXPECT_EQ(mueve(1, 5, 8, 150), 1);
    EXPECT_EQ(filas_sql(db(), "select codigo, cod_cli, numero, importe, documento from TR000045 order by codigo"),
              (QStringList{"1|8|5|150|1", "2|7|5|200|2"}));
    EXPECT_EQ(c.doy_codigo(QStringLiteral("F"), 5), 1);
    EXPECT_EQ(c.doy_correlativo(), 3);

    // A row written before documents were keyed is found by kind and number
    // and takes the key.
    exec(db(), "insert into TR000045 (codigo, cod_cli, cliente, tipo, moneda, numero, importe) values "
               "(9, 0, 'CLIENTE VIEJO', 'F', 858, 40, 10)");
    EXPECT_EQ(mueve(3, 40, 7, 10), 9);
    EXPECT_EQ(filas_sql(db(), "select documento from TR000045 where codigo = 9"), QStringList{"3"});

    c.elimino_de_documento(QStringLiteral("F"), 2, 5, 7);
    EXPECT_EQ(filas_sql(db(), "select codigo from TR000045 order by codigo"), (QStringList{"1", "9"}));

    exec(db(), "insert into TR000045 (codigo, cod_cli, cliente, tipo, numero) values (20, 0, 'OTRO', 'R', 1)");
    EXPECT_EQ(orv::titulos(c.cargoLV_docSinCliente()), QStringList{"OTRO"});
}

// A credit note's VAT at a rate is the VAT of its lines' sum to the cent;
// the invoices it credits share it, each its own lines' VAT to the cent,
// moved by a cent where the shares do not add up to the note's: the cent
// added goes to the share its rounding dropped the most from, the cent taken
// back from the share its rounding added the most to.
TEST(RepartoIvaTest, TheCentGoesToTheShareItsRoundingMovedTheMost)
{
    struct Caso {
        const char *que;
        QList<std::pair<int, const char *>> lineas; // invoice, amount at 22 %
        QStringList acreditado;                     // by invoice, with their VAT shares
    } casos[] = {
        // 0.2244 + 0.2244 = 0.4488: shares of 0.22 and a note of 0.45.
        {"added", {{11, "1.02"}, {12, "1.02"}}, {"1.25", "1.24"}},
        // 0.22 + 0.2244 + 0.2244 = 0.6688: the note's 0.67 has a cent more
        // than the shares, and 11, exact, is not the one that takes it.
        {"added past an exact share", {{11, "1.00"}, {12, "1.02"}, {13, "1.02"}}, {"1.22", "1.25", "1.24"}},
        // 0.275 + 0.22 + 0.275 = 0.77: shares of 0.28, 0.22 and 0.28 are
        // a cent more; 12, exact, keeps its own.
        {"taken back", {{11, "1.25"}, {12, "1.00"}, {13, "1.25"}}, {"1.52", "1.22", "1.53"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        RepartoIva r;
        for (const auto &[factura, importe] : c.lineas)
            r.tomo(1, 7, factura, Dinero::de_texto(importe), Dinero(22));
        QStringList acreditado;
        for (const auto &[factura, importe] : c.lineas) {
            Dinero a;
            EXPECT_TRUE(r.de_nota(1, factura, a));
            acreditado << a.texto(2);
        }
        EXPECT_EQ(acreditado, c.acreditado);
    }
}

} // namespace
