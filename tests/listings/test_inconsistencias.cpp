// SPDX-License-Identifier: LicenseRef-Orvelina
// The balance check: every invoice of a client and currency with its stored
// balance beside the one the balance rule computes; a credit note counts
// with its VAT, proformas are not debts, and exactly the invoice whose
// stored balance went wrong shows a difference.
#include "documentoscontrol.h"
#include "documentoslistados.h"

#include "entry/combos.h"
#include "entry/tlistviewex.h"
#include "listings/inconsistencias.h"
#include "listings/tfrminconsistencias.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QToolButton>

namespace {

class InconsistenciasTest : public DocumentosControlTest {
protected:
    // Client 5 in pesos: a paid invoice, one credited 100 plus 22% VAT, one
    // whose stored balance is wrong, an annulled one, a proforma; beside
    // them an annulled receipt and an annulled note that count for nothing,
    // a debit note charging part of a note again, and documents of another
    // client and of another currency.
    void prepara()
    {
        factura(1, 101, 5, kPesos, "500", "0");
        factura(2, 102, 5, kPesos, "1000", "878");
        factura(3, 103, 5, kPesos, "300", "300");                  // 200 were paid: 100 owed
        factura(4, 104, 5, kPesos, "250", "250", 1);               // annulled, listed
        factura(5, 0, 5, kPesos, "999", "0");                      // proforma
        factura(6, 105, 5, kPesos, "400", "290", 0, "2024-04-30"); // earlier: first
        factura(7, 106, 6, kPesos, "700", "1");                    // another client
        factura(8, 107, 5, kDolares, "80", "3");                   // another currency
        recibo(1, 5, kPesos, "700", {{1, "500"}, {3, "200"}});
        recibo(2, 5, kPesos, "50", {{2, "50"}}, 1); // annulled
        credito(1, 11, 5, kPesos, "122", {{2, "100", "22"}});
        credito(2, 12, 5, kPesos, "61", {{2, "50", "22"}}, 1); // annulled
        credito(3, 13, 5, kPesos, "110", {{6, "100", "10"}});
        // A paper debit note charging 10 plus VAT of note 13 again.
        exec(db(), QStringLiteral("insert into TR000055 (numero, fecha, cliente, moneda, total, anulado) values "
                                  "(1, '2024-05-20', 5, 858, 11, 0)"));
        exec(db(), QStringLiteral("insert into TR000056 (numero, item, credito, descripcion, iva, importe) values "
                                  "(1, 1, 13, 'RECARGO', 1, 10)"));
    }
};
ORV_DB_TEST_SUITE(InconsistenciasTest);

TEST_P(InconsistenciasTest, OnlyTheInvoiceWithAWrongStoredBalanceDiffers)
{
    prepara();
    TImpQuery q(og->fact);
    const Inconsistencias r = busco_inconsistencias(q, 5, kPesos);
    QStringList filas;
    for (const QStringList &t : r.textos())
        filas << t.join(u'|');
    EXPECT_EQ(filas, (QStringList{
                         // 100 + 10% credited, 10 + 10% charged again: 99 taken.
                         "105|    400.00|     99.00|      0.00|    301.00|    290.00",
                         "101|    500.00|      0.00|    500.00|      0.00|      0.00",
                         // The note of 100 counts 122 with its VAT; the
                         // annulled receipt and note count nothing.
                         "102|   1000.00|    122.00|      0.00|    878.00|    878.00",
                         "103|    300.00|      0.00|    200.00|    100.00|    300.00",
                         "104|    250.00|      0.00|      0.00|    250.00|    250.00",
                         "Totales||    221.00|    700.00||",
                     }));
    QStringList difieren;
    for (const FacturaInconsistente &f : r.facturas)
        if (f.difiere())
            difieren << QString::number(f.numero);
    EXPECT_EQ(difieren, (QStringList{"105", "103"}));
}

TEST_P(InconsistenciasTest, ACreditNoteWithVatIsNoInconsistency)
{
    // Only the credited invoice, stored as its save stores it.
    factura(2, 102, 5, kPesos, "1000", "878");
    credito(1, 11, 5, kPesos, "122", {{2, "100", "22"}});
    TImpQuery q(og->fact);
    const Inconsistencias r = busco_inconsistencias(q, 5, kPesos);
    ASSERT_EQ(r.facturas.size(), 1);
    EXPECT_EQ(r.facturas[0].notas.texto(2), QStringLiteral("122.00"));
    EXPECT_FALSE(r.facturas[0].difiere());
}

TEST_P(InconsistenciasTest, AFullyPaidInvoiceComputesZeroWhateverItsStoredBalance)
{
    factura(1, 101, 5, kPesos, "500", "480.5");
    recibo(1, 5, kPesos, "500", {{1, "500"}});
    TImpQuery q(og->fact);
    const Inconsistencias r = busco_inconsistencias(q, 5, kPesos);
    ASSERT_EQ(r.facturas.size(), 1);
    EXPECT_EQ(r.facturas[0].saldoCalculado.texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(r.facturas[0].saldoBase.texto(2), QStringLiteral("480.50"));
    // No invoice: the total row alone.
    EXPECT_EQ(busco_inconsistencias(q, 99, kPesos).textos(),
              (QList<QStringList>{{"Totales", "", "      0.00", "      0.00", "", ""}}));
}

TEST_P(InconsistenciasTest, TheScreenListsTheChosenClientAndCurrency)
{
    prepara();
    // A client of the sample site takes client 5's documents.
    const int cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    exec(db(), QStringLiteral("update TR000043 set cod_cli=%1 where cod_cli=5").arg(cliente));
    TImpQuery q(og->fact);
    TfrmInconsistencias f(*og->clientes1, *og->monedas, q);
    f.clientePorDefecto = QString::fromLatin1(kClientesDemo[1]);
    f.cargo_form();
    EXPECT_EQ(f.clientes->currentText(), QString::fromLatin1(kClientesDemo[1]));
    EXPECT_EQ(f.moneda->currentText(), og->monedas->doy_nombre(kDolares));
    EXPECT_EQ(cabeceras(f.lista), (QStringList{"Factura", "Importe", "Notas", "Recibos", "Saldo Calc", "Saldo Base"}));

    f.clientes->setCurrentIndex(f.clientes->findText(QString::fromLatin1(kClientesDemo[0])));
    f.moneda->setCurrentIndex(f.moneda->findText(og->monedas->doy_nombre(kPesos)));
    f.SpeedButton1->click();
    ASSERT_EQ(f.lista->topLevelItemCount(), 6);
    EXPECT_EQ(f.lista->topLevelItem(3)->text(0), QStringLiteral("103"));
    EXPECT_EQ(f.lista->topLevelItem(3)->foreground(0).color(), QColor(Qt::red));
    EXPECT_NE(f.lista->topLevelItem(2)->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(f.lista->topLevelItem(5)->text(0), QStringLiteral("Totales"));
    miro(&f, QStringLiteral("frmInconsistencias"));

    // Without a currency the list is left empty, no total row.
    f.moneda->setCurrentIndex(-1);
    f.SpeedButton1->click();
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

// Another currency may bear the dollar's name: the screen opens on the
// dollar itself, and its search lists the dollar invoices.
TEST_P(InconsistenciasTest, OfTwoCurrenciesOfTheDollarsNameTheDollarIsPreselected)
{
    prepara();
    // The other one listed first, as a catalogue edited since may hold them.
    copio_moneda(dna, 2, kDolares);
    exec(dna, QStringLiteral("delete from D0000010 where codigo=%1").arg(kDolares));
    copio_moneda(dna, kDolares, 2);
    Tmonedas monedas(dna, false);
    const int cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    exec(db(), QStringLiteral("update TR000043 set cod_cli=%1 where cod_cli=5").arg(cliente));
    TImpQuery q(og->fact);
    TfrmInconsistencias f(*og->clientes1, monedas, q);
    f.clientePorDefecto = QString::fromLatin1(kClientesDemo[0]);
    f.cargo_form();
    EXPECT_EQ(doy_objeto_combo(f.moneda), kDolares);
    f.SpeedButton1->click();
    QStringList facturas;
    for (int i = 0; i < f.lista->topLevelItemCount(); ++i)
        facturas << f.lista->topLevelItem(i)->text(0);
    EXPECT_EQ(facturas, (QStringList{"107", "Totales"}));
}

} // namespace

namespace {

// On the documents every listing is checked against: every stored balance
// as the saves left it, then one gone wrong.
class InconsistenciasListadosTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(InconsistenciasListadosTest);

TEST_P(InconsistenciasListadosTest, OneWrongStoredBalanceIsTheOnlyDifference)
{
    documentos();
    const auto filas = [this](int cliente, int moneda) {
        TImpQuery q(og->fact);
        QStringList f;
        for (const QStringList &t : busco_inconsistencias(q, cliente, moneda).textos())
            f << t.join(u'|');
        return f;
    };
    const auto numero = [this](int codigo) { return QString::number(og->facturas->doy_Numero(codigo)); };
    const QStringList antes = filas(clienteA, kPesos);
    // The proforma is no debt; the annulled invoice is listed, owing its total
    // by the rule as when it was annulled.
    EXPECT_EQ(antes, (QStringList{numero(f1) + "|   1220.00|    122.00|    500.00|    598.00|    598.00",
                                  numero(fx) + "|    122.00|      0.00|      0.00|    122.00|    122.00",
                                  numero(fd) + "|     61.00|      0.00|      0.00|     61.00|     61.00",
                                  numero(fq) + "|    366.00|      0.00|      0.00|    366.00|    366.00",
                                  "Totales||    122.00|    500.00||"}));
    EXPECT_EQ(filas(clienteA, kDolares),
              (QStringList{numero(f2) + "|    610.00|     61.00|      0.00|    549.00|    549.00",
                           "Totales||     61.00|      0.00||"}));

    exec(db(), QStringLiteral("update TR000043 set saldo=720 where codigo=%1").arg(f1));
    TImpQuery q(og->fact);
    QStringList difieren;
    for (const FacturaInconsistente &f : busco_inconsistencias(q, clienteA, kPesos).facturas)
        if (f.difiere())
            difieren << QString::number(f.codigo);
    EXPECT_EQ(difieren, QStringList{QString::number(f1)});
    EXPECT_EQ(filas(clienteA, kPesos).value(0), numero(f1) + "|   1220.00|    122.00|    500.00|    598.00|    720.00");
}

// A withholding receipt issued from the invoice form is kept among the
// invoices with its withheld amount as total and stored balance; it is no
// invoice and owes nothing, so the check lists it neither live nor annulled.
TEST_P(InconsistenciasListadosTest, AWithholdingReceiptKeptAmongInvoicesIsNotListed)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const auto filas = [this] {
        TImpQuery q(og->fact);
        QStringList f;
        for (const QStringList &t : busco_inconsistencias(q, clienteA, kPesos).textos())
            f << t.join(u'|');
        return f;
    };
    const QStringList sinResguardos = filas();
    resguardo_de(kDia(20), 35);
    const int anulado = resguardo_de(kDia(21), 20);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(og->facturas->anular(anulado), QString()) << cuadros();
    EXPECT_EQ(filas(), sinResguardos);
}

} // namespace
