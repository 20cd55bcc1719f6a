// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRTs of an invoice: links in the invoicing database, the invoiced flag
// in the transport one, taking and giving back.
#include "fixture.h"

#include "common/error.h"
#include "scripteddialogs.h"
#include "transport/crt.h"
#include "transport/fact_crt.h"

namespace {

class FactCrt : public TransporteTest {
protected:
    void SetUp() override
    {
        TransporteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the invoicing table script leaves it, before cod_crt was added.
        exec(facturacion(), "create table TR000063 (factura integer, empresa varchar(100), crt varchar(25))");
    }
    DBConn *facturacion() { return extraDb("FACT"); }
    QStringList enlaces() { return filas(facturacion(), "select factura, cod_crt from TR000063 order by factura"); }
    int flag(int cod) { return entero(QStringLiteral("select facturado from TR600004 where codigo=%1").arg(cod)); }
    QStringList combo(crt &c, int empresa) { return c.cargo_combo_facturar(empresa, 0).textos(); }
    static QList<int> codigos(const fact_crt &f)
    {
        QList<int> r;
        for (int i = 0; i < f.count(); ++i)
            r << f.getitem(i)->crt;
        return r;
    }
};

TEST_P(FactCrt, LinksRoundTripWithTheInvoiceKey)
{
    fact_crt f(facturacion());
    EXPECT_TRUE(columnas(facturacion(), "TR000063").contains("cod_crt"));
    fact_crt otra(facturacion()); // the column is there: nothing raises
    for (int cod : {7, 3, 9})
        f.add()->crt = cod;
    f.salvo(100);
    f.salvo(100); // twice: still one row per link
    fact_crt g(facturacion());
    g.add()->crt = 4;
    g.salvo(200);
    EXPECT_EQ(enlaces().size(), 4);

    fact_crt leido(facturacion());
    leido.cargo(100);
    QList<int> cargados = codigos(leido);
    std::sort(cargados.begin(), cargados.end()); // rows come back in no set order
    EXPECT_EQ(cargados, (QList<int>{3, 7, 9}));
    leido.cargo(555);
    EXPECT_EQ(leido.count(), 0);
    EXPECT_THROW(leido.getitem(0), EOrvError);

    // No links: the invoice's rows go, none come.
    leido.salvo(100);
    EXPECT_EQ(enlaces(), QStringList{"200|4"});
    // The same CRT twice gives two identical rows.
    leido.add()->crt = 5;
    leido.add()->crt = 5;
    leido.salvo(300);
    EXPECT_EQ(enlaces(), (QStringList{"200|4", "300|5", "300|5"}));
}

// A save that fails part way keeps the invoice's old links, so no CRT stays
// flagged without one, and the CRTs taken still count as taken.
TEST_P(FactCrt, ASaveThatFailsPartWayKeepsTheOldLinks)
{
    crt c(transporte());
    const int uno = nuevo_crt(c, "U", 1), dos = nuevo_crt(c, "D", 1);
    fact_crt f(facturacion());
    exec(facturacion(), "create unique index TR000063X9 on TR000063 (factura, cod_crt)");
    f.add()->crt = uno;
    f.salvo(100);
    ASSERT_TRUE(f.tomo_crt(c, dos));
    f.add()->crt = uno; // twice now: its second insert is refused after dos's went in
    EXPECT_THROW(f.salvo(100), EDatabaseError);
    EXPECT_EQ(enlaces(), QStringList{QStringLiteral("100|%1").arg(uno)});
    EXPECT_EQ(f.tomados(), QList<int>{dos});
    EXPECT_FALSE(facturacion()->inTransaction());
}

TEST_P(FactCrt, TakingFlagsTheCrtAndGivingItBackOffersItAgain)
{
    ScriptedDialogs dialogos;
    crt c(transporte());
    const int a = nuevo_crt(c, "A", 1);
    const int b = nuevo_crt(c, "B", 1);
    fact_crt f(facturacion());
    ASSERT_TRUE(f.tomo_crt(c, a));
    ASSERT_TRUE(f.tomo_crt(c, b));
    EXPECT_EQ(flag(a), 1);
    EXPECT_EQ(flag(b), 1);
    EXPECT_EQ(combo(c, 1), QStringList{});
    EXPECT_EQ(codigos(f), (QList<int>{a, b}));
    // Removed from the invoice's list.
    f.devuelvo_crt(c, 0);
    EXPECT_EQ(flag(a), 0);
    EXPECT_EQ(codigos(f), QList<int>{b});
    EXPECT_EQ(combo(c, 1), QStringList{"A"});
    EXPECT_TRUE(dialogos.messages.isEmpty());
}

TEST_P(FactCrt, TheSecondClerkTakingTheSameCrtIsToldAndGetsNoLink)
{
    ScriptedDialogs dialogos;
    crt c(transporte());
    const int cod = nuevo_crt(c, "UY-77", 1);
    std::unique_ptr<DBConn> otraTransporte = openSecond();
    std::unique_ptr<DBConn> otraFacturacion = openSecond("FACT");
    crt c2(otraTransporte.get());
    fact_crt primera(facturacion());
    fact_crt segunda(otraFacturacion.get());
    // Both choosers were filled while the CRT was free.
    ASSERT_TRUE(primera.tomo_crt(c, cod));
    const fact_crt::Toma toma = segunda.tomo_crt(c2, cod);
    EXPECT_FALSE(toma.tomado);
    EXPECT_EQ(segunda.count(), 0);
    EXPECT_EQ(toma.aviso, "El CRT UY-77 ya fue tomado para otra factura, quizás desde otro puesto, "
                          "y no se agrega a esta. Elija otro CRT.");
    EXPECT_TRUE(dialogos.messages.isEmpty());
    // The second clerk abandons the invoice: the first one's CRT stays taken.
    segunda.devuelvo_tomados(c2);
    EXPECT_EQ(flag(cod), 1);
    primera.salvo(1);
    segunda.salvo(2);
    EXPECT_EQ(enlaces(), QStringList{"1|" + QString::number(cod)});
}

TEST_P(FactCrt, ADatabaseHeldByAnotherWorkstationIsToldAndNothingIsTaken)
{
    ScriptedDialogs dialogos;
    crt c(transporte());
    const int cod = nuevo_crt(c, "UY-88", 1);
    // This workstation waits a short while instead of the usual seconds.
    exec(transporte(), engine() == "SQLITE" ? "PRAGMA busy_timeout=200" : "SET lock_timeout = 200");
    // The other workstation's transaction is begun by a bare statement: it
    // is not one of this workstation's, during which no box may be shown.
    std::unique_ptr<DBConn> otra = openSecond();
    exec(otra.get(), QStringLiteral("BEGIN"));
    exec(otra.get(), QStringLiteral("update TR600004 set numero='UY-88' where codigo=%1").arg(cod));

    fact_crt f(facturacion());
    const fact_crt::Toma toma = f.tomo_crt(c, cod);
    EXPECT_FALSE(toma.tomado);
    EXPECT_EQ(f.count(), 0);
    EXPECT_TRUE(f.tomados().isEmpty());
    EXPECT_EQ(toma.aviso, "La base de datos está ocupada por otro puesto y el CRT UY-88 no se tomó. "
                          "Intente de nuevo en unos segundos.");
    EXPECT_TRUE(dialogos.messages.isEmpty());

    exec(otra.get(), QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(f.tomo_crt(c, cod));
    EXPECT_EQ(flag(cod), 1);
}

TEST_P(FactCrt, AnAbandonedInvoiceGivesBackOnlyTheCrtsItTook)
{
    crt c(transporte());
    const int guardado = nuevo_crt(c, "G", 1);
    const int nuevo = nuevo_crt(c, "N", 1);
    const int otro = nuevo_crt(c, "O", 1);

    // A saved invoice with one CRT.
    fact_crt f(facturacion());
    ASSERT_TRUE(f.tomo_crt(c, guardado));
    f.salvo(10);
    EXPECT_TRUE(f.tomados().isEmpty());

    // Modified: one more taken, then the form is left without saving.
    f.cargo(10);
    ASSERT_TRUE(f.tomo_crt(c, nuevo));
    f.devuelvo_tomados(c);
    EXPECT_EQ(flag(guardado), 1);
    EXPECT_EQ(flag(nuevo), 0);
    EXPECT_EQ(codigos(f), QList<int>{guardado});

    // A new invoice taking two, abandoned: both are offered again.
    f.inicializo();
    ASSERT_TRUE(f.tomo_crt(c, nuevo));
    ASSERT_TRUE(f.tomo_crt(c, otro));
    f.devuelvo_tomados(c);
    EXPECT_EQ(flag(nuevo), 0);
    EXPECT_EQ(flag(otro), 0);
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(combo(c, 1), (QStringList{"N", "O"}));
    EXPECT_EQ(enlaces(), QStringList{"10|" + QString::number(guardado)});
}

// The copy of an annulled invoice takes the annulled invoice's CRTs again;
// left without saving, it gives them back to the pending list.
TEST_P(FactCrt, ACrtTakenAgainByACopyIsGivenBackWhenTheCopyIsLeft)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "R", 1);
    fact_crt f(facturacion());
    ASSERT_TRUE(f.tomo_crt(c, cod));
    f.salvo(10);
    c.marco_facturado(cod, false); // the annulment gave it back

    f.cargo(10);
    ASSERT_TRUE(f.retomo_crt(c, 0));
    EXPECT_EQ(flag(cod), 1);
    f.devuelvo_tomados(c);
    EXPECT_EQ(flag(cod), 0);
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(combo(c, 1), QStringList{"R"});
}

TEST_P(FactCrt, AFailedGiveBackKeepsTheCrtListedAndRaises)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "X", 1);
    fact_crt f(facturacion());
    ASSERT_TRUE(f.tomo_crt(c, cod));
    exec(transporte(), "alter table TR600004 rename to TR600004_fuera");
    EXPECT_THROW(f.devuelvo_tomados(c), EOrvError);
    EXPECT_EQ(f.tomados(), QList<int>{cod});
    exec(transporte(), "alter table TR600004_fuera rename to TR600004");
    f.devuelvo_tomados(c);
    EXPECT_TRUE(f.tomados().isEmpty());
    EXPECT_EQ(flag(cod), 0);
}

ORV_DB_TEST_SUITE(FactCrt);

} // namespace
