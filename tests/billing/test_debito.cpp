// SPDX-License-Identifier: LicenseRef-Orvelina
// The paper debit note on both engines: numbered by its own counter and
// claimed by the insert of its header, saved with its lines and its "D"
// movement, giving back to the invoice what it charges of a credit note,
// loaded, deleted whole; a save that fails leaves nothing; its totals and
// its paper print.
#include "creditotest.h"
#include "fallaensentencia.h"

#include "billing/debito.h"
#include "billing/numeros.h"
#include "billing/saldos.h"
#include "data/sentencias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class DebitoTest : public CreditoTest {
protected:
    void SetUp() override
    {
        CreditoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        contadores = std::make_unique<numeros>(db());
        d = std::make_unique<debito>(db());
        vinculos = {clientes.get(), monedas.get(), f.get(), contadores.get(), cuentas.get(), estado.get()};
        d->vinculo(vinculos);
    }
    void TearDown() override
    {
        d.reset();
        contadores.reset();
        CreditoTest::TearDown();
    }

    // A saved e-Factura of 1000 (1220 with VAT) and a saved credit note of
    // 100 of it (122 with VAT): the note's number.
    int credito_guardado()
    {
        factura = factura_guardada({1000});
        nueva_nota(QStringLiteral("112"), clienteRut);
        linea_nota(factura, 1, 100);
        EXPECT_TRUE(n->salvo()) << cuadros();
        ws->clearRequests();
        dialogos->clear();
        return n->numero;
    }
    // A new note (number 0) of the client in pesos dated kFecha, no lines.
    void nuevo_debito(double total)
    {
        d->bajo_items();
        d->numero = 0;
        d->cliente = clienteRut;
        d->moneda = 858;
        d->fecha = kFecha.startOfDay();
        d->total = total;
    }

    std::unique_ptr<numeros> contadores;
    std::unique_ptr<debito> d;
    debito::Vinculos vinculos;
    int factura = 0;
};
ORV_DB_TEST_SUITE(DebitoTest);

TEST_P(DebitoTest, TotalsOfTaxedAndUntaxedLinesAndTheCreditNotesNamed)
{
    nuevo_debito(172);
    d->alta_item(1, 7, true, 100, QStringLiteral("Flete"));
    d->alta_item(2, 9, false, 50, QStringLiteral("Seguro"));
    EXPECT_EQ(d->subtotal().texto(2), QStringLiteral("150.00"));
    EXPECT_EQ(d->subtotalgr().texto(2), QStringLiteral("100.00"));
    EXPECT_EQ(d->subtotalex().texto(2), QStringLiteral("50.00"));
    EXPECT_EQ(d->iva().texto(2), QStringLiteral("22.00"));
    EXPECT_EQ(d->doy_creditos_del_debito(), QStringLiteral("7-9"));
    EXPECT_FALSE(d->estaAnulada(7));
    EXPECT_FALSE(d->existe(7));
    EXPECT_FALSE(d->cargo(7));
}

TEST_P(DebitoTest, NewNotesTakeTheInvoiceCounterWriteTheirMovementAndGiveTheInvoiceBackWhatTheyCharge)
{
    const int nota = credito_guardado();
    ASSERT_EQ(nota, 1);
    EXPECT_EQ(saldo(factura), QStringLiteral("1098"));
    const QString cli = QString::number(clienteRut);

    nuevo_debito(61);
    d->alta_item(1, nota, true, 50, QStringLiteral("Debito de bonificacion"));
    d->salvo();
    EXPECT_EQ(d->numero, 1);
    EXPECT_EQ(filas("select numero, cliente, moneda, total, anulado from TR000055"),
              QStringList{"1|" + cli + "|858|61|~"});
    EXPECT_EQ(filas("select numero, item, credito, descripcion, iva, importe from TR000056"),
              QStringList{"1|1|1|Debito de bonificacion|1|50"});
    EXPECT_EQ(filas("select tipo, numero, documento, cod_cli, moneda, importe from TR000045 where tipo = 'D'"),
              QStringList{"D|1|1|" + cli + "|858|61"});
    // Recorded in the invoices' counter, which paper notes share.
    EXPECT_EQ(filas("select tipo, numero from TR000050 order by tipo"), QStringList{"F|2"});
    // What the note charges again comes back onto the credited invoice.
    EXPECT_EQ(saldo(factura), QStringLiteral("1159"));

    // The next number; one another workstation took is passed over.
    exec(db(), "insert into TR000055 (numero) values (2)");
    nuevo_debito(10);
    d->alta_item(1, nota, false, 10, QStringLiteral("Gastos"));
    d->salvo();
    EXPECT_EQ(d->numero, 3);
    EXPECT_EQ(filas("select numero from TR000050 where tipo = 'F'"), QStringList{"4"});
    EXPECT_EQ(saldo(factura), QStringLiteral("1169"));

    // Loaded back, changed and saved again under its number: one movement.
    ASSERT_TRUE(d->cargo(1));
    EXPECT_EQ(d->cliente, clienteRut);
    EXPECT_EQ(d->fecha.date(), kFecha);
    ASSERT_EQ(d->items.Count(), 1);
    EXPECT_EQ(d->items.get_item(0)->descripcion, QStringLiteral("Debito de bonificacion"));
    EXPECT_TRUE(d->items.get_item(0)->iva);
    d->items.get_item(0)->importe = 20;
    d->total = 24.4;
    d->salvo();
    EXPECT_EQ(d->numero, 1);
    EXPECT_EQ(filas("select numero, importe from TR000045 where tipo = 'D' order by numero"),
              (QStringList{"1|24.4", "3|10"}));
    EXPECT_EQ(filas("select numero from TR000050 where tipo = 'F'"), QStringList{"4"});
    EXPECT_EQ(saldo(factura), QStringLiteral("1132.4"));

    // Annulled by another program: it no longer counts.
    exec(db(), "update TR000055 set anulado = 1 where numero = 1");
    EXPECT_TRUE(d->estaAnulada(1));

    // Deleted whole, the balance given back.
    EXPECT_TRUE(d->eliminar(3));
    EXPECT_FALSE(d->existe(3));
    EXPECT_EQ(cuenta("select count(*) from TR000056 where numero = 3"), 0);
    EXPECT_EQ(cuenta("select count(*) from TR000045 where tipo = 'D' and numero = 3"), 0);
    EXPECT_EQ(saldo(factura), QStringLiteral("1098"));
    EXPECT_EQ(filas("select numero from TR000055 order by numero"), (QStringList{"1", "2"}));
    // The credit note it names cannot go.
    EXPECT_FALSE(n->eliminar(n->codigo).isEmpty());
}

// Credit notes of different types share numbers (each type numbers from 1):
// a paper debit note names the credit note of its own client, and gives
// back only onto that client's invoice.
TEST_P(DebitoTest, ADebitNoteChargesAgainOnlyItsClientsCreditNoteOfThatNumber)
{
    const int nota = credito_guardado(); // 112 nro 1 of the RUT client, on A
    const int a = factura;
    nueva(QStringLiteral("101"), clienteCedula);
    linea(QStringLiteral("Flete"), 1000);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int b = f->codigo;
    nueva_nota(QStringLiteral("102"), clienteCedula);
    linea_nota(b, 1, 100);
    ASSERT_TRUE(n->salvo()) << cuadros();
    ASSERT_EQ(n->numero, nota);
    ASSERT_EQ(saldo(a), QStringLiteral("1098"));
    ASSERT_EQ(saldo(b), QStringLiteral("1098"));

    nuevo_debito(61);
    d->alta_item(1, nota, true, 50, QStringLiteral("Debito de bonificacion"));
    d->salvo();
    // Stored, by one invoice's rule, and by the rule over many invoices.
    EXPECT_EQ(saldo(a), QStringLiteral("1159"));
    EXPECT_EQ(saldo(b), QStringLiteral("1098"));
    TImpQuery q(db());
    EXPECT_EQ(saldo_de_factura(q, a).texto(2), QStringLiteral("1159.00"));
    EXPECT_EQ(saldo_de_factura(q, b).texto(2), QStringLiteral("1098.00"));
    saldos_en_bloque::Calculo calculo;
    sql::abro(q, saldos_en_bloque::partes(q, {QStringLiteral("f.codigo in (%1, %2)").arg(a).arg(b)}));
    for (; !q.Eof(); q.Next())
        calculo.tomo(saldos_en_bloque::leo_fila(q));
    q.Close();
    QStringList bloque;
    for (const saldos_en_bloque::Factura &x : calculo.facturas())
        bloque << QString::number(x.codigo) + u'|' + x.saldo.texto(2);
    EXPECT_EQ(bloque, (QStringList{QString::number(a) + "|1159.00", QString::number(b) + "|1098.00"}));
}

// A credit note on two invoices charged again by one debit note: the client
// is charged once what the debit note charges, onto the invoice of the
// note's first line first, each invoice up to what the note took from it;
// the stored balance, the rule for one invoice and the rule for many agree.
TEST_P(DebitoTest, ADebitNoteOnANoteOfTwoInvoicesIsChargedOnce)
{
    const int a = factura_guardada({1000});
    const int b = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100); // 122 with VAT
    linea_nota(b, 1, 100);
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int nota = n->numero;
    ASSERT_EQ(saldo(a), QStringLiteral("1098"));
    ASSERT_EQ(saldo(b), QStringLiteral("1098"));

    TImpQuery q(db());
    const auto ambos = [&] {
        saldos_en_bloque::Calculo calculo;
        sql::abro(q, saldos_en_bloque::partes(q, {QStringLiteral("f.codigo in (%1, %2)").arg(a).arg(b)}));
        for (; !q.Eof(); q.Next())
            calculo.tomo(saldos_en_bloque::leo_fila(q));
        q.Close();
        QStringList r;
        for (const saldos_en_bloque::Factura &x : calculo.facturas())
            r << x.saldo.texto(2);
        // One invoice alone through the rule for many (the other outside
        // the set).
        saldos_en_bloque::Calculo solo;
        sql::abro(q, saldos_en_bloque::partes(q, {QStringLiteral("f.codigo = %1").arg(b)}));
        for (; !q.Eof(); q.Next())
            solo.tomo(saldos_en_bloque::leo_fila(q));
        q.Close();
        r << solo.facturas().value(0).saldo.texto(2);
        return r;
    };
    const struct {
        const char *caso;
        double neto;         // what the debit line charges before VAT
        const char *aa, *bb; // the balances of both invoices after it
    } casos[] = {
        {"less than the note took from the first invoice", 50, "1159", "1098"},
        {"all the note took from the first, part of the second", 150, "1220", "1159"},
        {"more than the note took: no more than it took", 250, "1220", "1220"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        nuevo_debito(c.neto * 1.22);
        d->numero = numero;
        d->alta_item(1, nota, true, c.neto, QStringLiteral("Debito de bonificacion"));
        d->salvo();
        numero = d->numero;
        EXPECT_EQ(saldo(a), QLatin1String(c.aa));
        EXPECT_EQ(saldo(b), QLatin1String(c.bb));
        EXPECT_EQ(saldo_de_factura(q, a).texto(2), QString(c.aa) + ".00");
        EXPECT_EQ(saldo_de_factura(q, b).texto(2), QString(c.bb) + ".00");
        EXPECT_EQ(ambos(), (QStringList{QString(c.aa) + ".00", QString(c.bb) + ".00", QString(c.bb) + ".00"}));
    }
}

TEST_P(DebitoTest, ASaveThatFailsLeavesNothing)
{
    const int nota = credito_guardado();
    const QStringList antes = todo();
    debito::Vinculos sinCuenta = vinculos;
    sinCuenta.cuenta = nullptr; // the movement cannot be written
    d->vinculo(sinCuenta);
    nuevo_debito(61);
    d->alta_item(1, nota, true, 50, QStringLiteral("Debito"));
    EXPECT_THROW(d->salvo(), EOrvError);
    EXPECT_EQ(d->numero, 0);
    EXPECT_EQ(todo(), antes);
}

// The database failing at each statement of a save in turn, as the same
// note is saved again and again from one window: each failure is told and
// leaves every row and the counter as they were; the save that works stores
// the note once and whole under the next number.
TEST_P(DebitoTest, ASaveFailingAtAnyStatementLeavesEveryRowAndTheNextStoresItWhole)
{
    const int nota = credito_guardado();
    nuevo_debito(61);
    d->alta_item(1, nota, true, 50, QStringLiteral("Debito de bonificacion"));
    const QStringList antes = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      d->salvo();
                      return Intento{true, QString()};
                  },
                  [&] {
                      nada_cambio(antes);
                      EXPECT_EQ(d->numero, 0);
                  }),
              5);
    EXPECT_EQ(d->numero, 1);
    EXPECT_EQ(filas("select numero, total from TR000055"), QStringList{"1|61"});
    EXPECT_EQ(filas("select numero, item, credito, importe from TR000056"), QStringList{"1|1|1|50"});
    EXPECT_EQ(filas("select numero, documento, importe from TR000045 where tipo = 'D'"), QStringList{"1|1|61"});
    EXPECT_EQ(filas("select tipo, numero from TR000050 order by tipo"), QStringList{"F|2"});
    EXPECT_EQ(saldo(factura), QStringLiteral("1159"));

    // Deleted the same way.
    const QStringList guardada = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      return Intento{d->eliminar(1), QStringLiteral("no eliminada")};
                  },
                  [&] { nada_cambio(guardada); }),
              3);
    for (const char *t : {"TR000055", "TR000056", "TR000045 where tipo = 'D'"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(saldo(factura), QStringLiteral("1098"));
}

TEST_P(DebitoTest, PaperPrintFillsTheTemplate)
{
    const int nota = credito_guardado();
    exec(dna, "update D0000010 set signo = '$' where codigo = 858");
    Tmonedas conSigno(dna, false);
    debito::Vinculos v = vinculos;
    v.monedas = &conSigno;
    d->vinculo(v);
    nuevo_debito(172);
    d->alta_item(1, nota, true, 100, QStringLiteral("Flete {parcial}"));
    d->alta_item(2, nota, false, 50, QStringLiteral("Seguro \\ exento"));
    d->salvo();

    const QString carpeta = tempDir() + QStringLiteral("/impresion");
    QDir().mkpath(carpeta);
    const QString datos = QString::fromLocal8Bit(qgetenv("ORV_TEST_DATA")) + QStringLiteral("/debito/");
    ASSERT_TRUE(QFile::copy(datos + QStringLiteral("debito.rtf"), carpeta + QStringLiteral("/Debito.RTF")));
    ASSERT_TRUE(d->imprime_debito(carpeta));
    QFile salida(carpeta + QStringLiteral("/debitado.rtf")), esperado(datos + QStringLiteral("debitado.rtf"));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    EXPECT_EQ(salida.readAll().toStdString(), esperado.readAll().toStdString());
    salida.close();

    QFile::remove(carpeta + QStringLiteral("/Debito.RTF"));
    EXPECT_FALSE(d->imprime_debito(carpeta));
    EXPECT_EQ(QFileInfo(carpeta + QStringLiteral("/debitado.rtf")).size(), 0);
}

} // namespace
