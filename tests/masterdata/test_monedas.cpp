// SPDX-License-Identifier: LicenseRef-Orvelina
// Currencies: seeded on creation, answered from the list read at start.
#include "arnes.h"

#include "masterdata/tmonedas.h"

#include <functional>

namespace {

class Monedas : public DbTest {};

TEST_P(Monedas, SeededCurrenciesAnswerByExactName)
{
    // On a database without D0000010 the constructor creates and seeds the table, and the lookups
    // below answer from that seed.
    Tmonedas m(db(), false);
    EXPECT_EQ(m.doy_codigo("EURO"), 902);
    // Names match exactly, so "Euro" finds nothing.
    EXPECT_EQ(m.doy_codigo("Euro"), 0);
    EXPECT_EQ(m.doy_nombre(858), "PESO URUGUAYO");
    EXPECT_EQ(m.doy_nombre(76), "REAL BRASILERO");
    // The CFE's currency code: ISO 4217 letters, whatever the key.
    EXPECT_EQ(m.doy_codigo_dgi(840), "USD");
    EXPECT_EQ(m.doy_codigo_dgi(858), "UYU");
    EXPECT_EQ(m.doy_codigo_dgi(902), "EUR");
    EXPECT_EQ(m.doy_codigo_dgi(76), "BRL");
    EXPECT_TRUE(m.existe(840));
    EXPECT_FALSE(m.existe(1));
    // No seeded currency is marked for invoicing, so that combo starts empty.
    EXPECT_TRUE(m.cargo_monedas_fact().items.isEmpty());
    const orv::ListaCombo combo = m.cargo_combo();
    // Name order puts BOLIVAR first among the 25 seeded rows; with several items, nothing is
    // selected.
    EXPECT_EQ(combo.items.size(), 25);
    EXPECT_EQ(items_combo(combo).first(), "BOLIVAR=862");
    EXPECT_EQ(seleccion(combo), -1);
}

TEST_P(Monedas, SeedStatementsAreTheSystemsOwn)
{
    Tmonedas m(db(), false);
    // All 25 seeded rows have an empty signo and a three-letter codigo_dgi.
    EXPECT_EQ(filas(db(), "select count(*) from D0000010 where signo = '' and length(codigo_dgi) = 3"),
              QStringList{"25"});
}

TEST_P(Monedas, AnExistingTableIsNotSeeded)
{
    exec(db(), "create table D0000010 (codigo integer, moneda varchar(240), signo varchar(3), cod_brou integer, "
               "mone_fact integer, cod_latu integer, codigo_dgi varchar(10))");
    // The table is already there, though empty, so this object adds no rows.
    Tmonedas m(db(), false);
    EXPECT_EQ(filas(db(), "select count(*) from D0000010"), QStringList{"0"});
    exec(db(), "insert into D0000010 values (0, 'CERO', '', 0, 0, 0, '')");
    Tmonedas otra(db(), false);
    // A row with code 0 is present, yet existe(0) is false.
    EXPECT_FALSE(otra.existe(0));
}

TEST_P(Monedas, LookupsOfOtherColumns)
{
    exec(db(), "create table D0000010 (codigo integer, moneda varchar(240), signo varchar(3), cod_brou integer, "
               "mone_fact integer, cod_latu integer, codigo_dgi varchar(10), CodExterno varchar(5))");
    exec(db(), "insert into D0000010 values (858, 'PESO URUGUAYO', '$', 1, 1, 11, 'UYU', 'UY')");
    exec(db(), "insert into D0000010 values (840, 'DOLARES AMERICANOS', 'U$S', 2, 1, 0, 'USD', 'US')");
    exec(db(), "insert into D0000010 values (902, 'EURO', 'E', 3, 0, 12, 'EUR', '')");
    Tmonedas m(db(), false);
    EXPECT_EQ(m.doy_signo("EURO"), "E");
    EXPECT_EQ(m.doy_signo_codigo(840), "U$S");
    EXPECT_EQ(m.doy_codigo_signo("$"), 858);
    EXPECT_EQ(m.doy_codigo_dgi(902), "EUR");
    EXPECT_EQ(m.doy_codigo_brou("EURO"), 3);
    EXPECT_EQ(m.doy_codigo_latu("PESO URUGUAYO"), 11);
    EXPECT_EQ(m.doy_codigo_latu_por_cod(902), 12);
    EXPECT_EQ(m.doy_nombre_latu(12), "EURO");
    EXPECT_EQ(m.doy_codigo_externo(840), "US");
    EXPECT_EQ(m.doy_codigo_por_externo("UY"), 858);
    EXPECT_EQ(m.doy_codigo_dna(858), QString()); // a column this table lacks

    const orv::ListaCombo fact = m.cargo_monedas_fact();
    // The two rows with mone_fact 1 appear, and PESO URUGUAYO comes before DOLARES AMERICANOS, so
    // this combo is not in name order.
    EXPECT_EQ(items_combo(fact), (QStringList{"PESO URUGUAYO=858", "DOLARES AMERICANOS=840"}));
    EXPECT_EQ(seleccion(fact), -1);
    // Only rows with a nonzero cod_latu appear; the dollar's is 0.
    EXPECT_EQ(items_combo(m.cargo_combo_latu()), (QStringList{"PESO URUGUAYO=858", "EURO=902"}));
}

TEST_P(Monedas, FlagUpdatesChangeTheTableAndTheList)
{
    Tmonedas m(db(), false);
    // Marks 858 for invoicing, both in the table and in the list this object holds.
    m.setFacturacion(858);
    EXPECT_THROW(m.set_codigo_externo(858, "UY"), EDatabaseError); // a column this object never adds
    // The invoicing currencies are offered at once, not after a restart.
    EXPECT_EQ(items_combo(m.cargo_monedas_fact()), QStringList{"PESO URUGUAYO=858"});
    EXPECT_EQ(filas(db(), "select codigo from D0000010 where mone_fact = 1"), QStringList{"858"});
    // A new object reads the flag back from the table.
    Tmonedas nueva(db(), false);
    EXPECT_EQ(items_combo(nueva.cargo_monedas_fact()), QStringList{"PESO URUGUAYO=858"});
    // Clears the flag of every row, in the table and in this object's list.
    nueva.limpioFacturacion();
    EXPECT_EQ(filas(db(), "select count(*) from D0000010 where mone_fact = 1"), QStringList{"0"});
    EXPECT_TRUE(nueva.cargo_monedas_fact().items.isEmpty());
}

// A list whose table could not be read at start-up: the combos and the grid
// that need it refuse in Spanish and say what to do.
TEST_P(Monedas, AListNotReadAtStartUpIsToldInSpanish)
{
    Tmonedas m(db(), false);
    // Marking the already read list inactive stands for a table that could not be read at
    // start-up.
    m.Data->activa = false;
    const std::function<void()> usos[] = {
        [&] { m.cargo_monedas_fact(); },
        [&] { m.cargo_combo_latu(); },
        [&] { m.Cargo_Grid(); },
    };
    for (const auto &uso : usos) {
        try {
            // Each use must throw EOrvError; if it returns normally, a failure is recorded and the
            // loop goes on.
            uso();
            ADD_FAILURE() << "the closed list answered";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), "No se pudo leer la lista de monedas al iniciar el programa. Cierre el programa "
                                   "y vuelva a abrirlo.");
        }
    }
}

TEST_P(Monedas, GridsLeaveTheDollarOut)
{
    Tmonedas m(db(), false);
    const QStringList grilla = m.Cargo_Grid();
    // The grid holds the 25 seeded currencies less the dollar, from PESOS ARGENTINOS to RUBLO
    // RUSO, so it is not in name order.
    EXPECT_EQ(grilla.size(), 24);
    EXPECT_EQ(grilla.first(), "PESOS ARGENTINOS");
    EXPECT_EQ(grilla.last(), "RUBLO RUSO");
    EXPECT_FALSE(grilla.contains("DOLARES AMERICANOS"));

    // from the table, in name order; every currency gets its row
    exec(db(), "insert into D0000010 values (1, 'ZLOTY', '', 0, 0, 0, '')");
    const QStringList arbitrajes = m.cargo_stringGrig_arbitrajes();
    // 26 rows less the dollar gives 25, in name order from BOLIVAR to ZLOTY.
    EXPECT_EQ(arbitrajes.size(), 25);
    EXPECT_EQ(arbitrajes.first(), "BOLIVAR");
    EXPECT_EQ(arbitrajes.last(), "ZLOTY");
    EXPECT_FALSE(arbitrajes.contains("DOLARES AMERICANOS"));

    const QStringList lista = items_lista(m.listoCodigoDescripcion());
    // All 26 rows, the dollar and ZLOTY included, as "code|name".
    EXPECT_EQ(lista.size(), 26);
    EXPECT_EQ(lista.first(), "862|BOLIVAR");
}

ORV_DB_TEST_SUITE(Monedas);

} // namespace
