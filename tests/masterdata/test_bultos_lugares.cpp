// SPDX-License-Identifier: LicenseRef-Orvelina
// Package kinds (read once into memory, with the bulk flag added on first
// use) and places (keyed by name, completion, saving a list whole).
#include "arnes.h"

#include "masterdata/bultos.h"
#include "masterdata/lugares.h"

namespace {

class Bultos : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *fila : {"'BLK', 'E1', 'GRANEL SOLIDO'", "'DBK', 'E2', 'GRANEL SECO'",
                                 "'LBK', 'E3', 'GRANEL LIQUIDO'", "'CAJ', 'E4', 'CAJA'", "'CAJ', 'E5', 'CAJON'"})
            ejecuto_sql(aduana(),
                        QStringLiteral("insert into DUA00016 (codigo, Cod_Externo, nombre) values (%1)").arg(fila));
    }
};

TEST_P(Bultos, FirstStartAddsTheBulkFlagForThreeKinds)
{
    bultos b(aduana());
    EXPECT_EQ(filas(aduana(), "select codigo, granel from DUA00016 order by codigo, cod_externo"),
              (QStringList{"BLK|1", "CAJ|", "CAJ|", "DBK|1", "LBK|1"}));
    EXPECT_TRUE(b.es_granel("BLK"));
    EXPECT_TRUE(b.es_granel("LBK"));
    EXPECT_FALSE(b.es_granel("CAJ"));
    EXPECT_FALSE(b.es_granel("blk")); // lookups compare exactly
    EXPECT_FALSE(b.es_granel("XXX"));

    ejecuto_sql(aduana(), "update DUA00016 set granel=0 where codigo='BLK'");
    bultos otra(aduana());
    EXPECT_FALSE(otra.es_granel("BLK")); // a later start changes nothing
}

TEST_P(Bultos, LookupsAnswerFromWhatWasReadAtConstruction)
{
    bultos b(aduana());
    EXPECT_EQ(b.doy_nombre("CAJ"), "CAJON"); // several rows of a code: the last in name order
    EXPECT_EQ(b.doy_nombre("blk"), QString());
    EXPECT_EQ(b.doy_codigo("CAJA"), "CAJ");
    ejecuto_sql(aduana(), "insert into DUA00016 (codigo, Cod_Externo, nombre) values ('PAL', 'E9', 'PALLET')");
    EXPECT_EQ(b.doy_nombre("PAL"), QString());
    EXPECT_EQ(b.doy_codigo_ext("PALLET"), "E9"); // the table already has it
    EXPECT_EQ(b.doy_codigo_ext("NADA"), "   ");
    EXPECT_EQ(items_combo(b.cargo_combo_codigo()), (QStringList{"CAJ", "CAJ", "LBK", "DBK", "BLK"}));
    EXPECT_EQ(items_combo(b.cargo_combo_nombre()),
              (QStringList{"CAJA", "CAJON", "GRANEL LIQUIDO", "GRANEL SECO", "GRANEL SOLIDO"}));
}

TEST_P(Bultos, TableOperations)
{
    bultos b(aduana());
    EXPECT_TRUE(b.EstaDuplicado("CAJ"));
    EXPECT_FALSE(b.EstaDuplicado("BLK"));
    EXPECT_EQ(b.doy_nombre_ext("E1"), "GRANEL SOLIDO");
    b.grabo_cod_ext("CAJ", "E7");
    EXPECT_EQ(filas(aduana(), "select distinct cod_externo from DUA00016 where codigo='CAJ'"), QStringList{"E7"});
    b.Elimino("BLK", "E1");
    EXPECT_EQ(filas(aduana(), "select count(*) from DUA00016"), QStringList{"4"});
    EXPECT_EQ(b.doy_nombre("BLK"), QString()); // nor named any more
    ejecuto_sql(aduana(), "delete from DUA00016 where codigo<>'LBK'");
    bultos soloUno(aduana());
    const orv::ListaCombo combo = soloUno.cargo_combo_conCodigoNombre();
    EXPECT_EQ(items_combo(combo), QStringList{"GRANEL LIQUIDO='LBK'"});
    EXPECT_EQ(seleccion(combo), 0);
}

// A kind this object deletes, or whose external code it changes, is seen so
// at once by the lookups and combos read at construction; only what other
// software changes waits for the next start.
TEST_P(Bultos, ItsOwnEditsReachWhatItReadAtConstruction)
{
    bultos b(aduana());
    b.grabo_cod_ext("BLK", "E8");
    b.Elimino("BLK", "E8");
    b.Elimino("CAJ", "E5");
    EXPECT_EQ(filas(aduana(), "select codigo, cod_externo from DUA00016 order by codigo"),
              (QStringList{"CAJ|E4", "DBK|E2", "LBK|E3"}));
    const struct {
        const char *codigo, *nombre;
        bool granel;
    } casos[] = {{"BLK", "", false}, {"CAJ", "CAJA", false}, {"DBK", "GRANEL SECO", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(b.doy_nombre(c.codigo), QString(c.nombre));
        EXPECT_EQ(b.es_granel(c.codigo), c.granel);
    }
    EXPECT_EQ(b.doy_codigo("CAJON"), QString());
    EXPECT_EQ(items_combo(b.cargo_combo_conCodigoNombre()),
              (QStringList{"CAJA='CAJ'", "GRANEL LIQUIDO='LBK'", "GRANEL SECO='DBK'"}));
    // A kind stored with another external code than the one named stays.
    b.Elimino("DBK", "E9");
    EXPECT_EQ(b.doy_nombre("DBK"), "GRANEL SECO");
}

class Lugares : public BasesTest {
protected:
    void lugar(lugares &l, const QString &nombre, const QString &codigo)
    {
        l.lugar = nombre;
        l.codigo = codigo;
        l.salvo();
    }
};

TEST_P(Lugares, ComboSelectsASinglePlace)
{
    lugares l(transporte());
    lugar(l, "MONTEVIDEO", "MVD");
    EXPECT_EQ(seleccion(l.cargo_combo()), 0);
    lugar(l, "SALTO", "STO");
    EXPECT_EQ(seleccion(l.cargo_combo()), -1);
}

// Completion ignores case alike on every engine and takes "%" and "_" as
// plain characters.
TEST_P(Lugares, CompletesTheTypedStart)
{
    lugares l(transporte());
    lugar(l, "MONTEVIDEO", "MVD");
    lugar(l, "PASO_DE LOS TOROS", "PDT");
    const struct {
        const char *tecleado, *hallado; // nullptr: no completion
    } casos[] = {
        {"MON", "MONTEVIDEO"}, {"mon", "MONTEVIDEO"}, {"MONTEVIDEO", "MONTEVIDEO"},   {"XYZ", nullptr},
        {"%", nullptr},        {"_", nullptr},        {"PASO_", "PASO_DE LOS TOROS"}, {"", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        EXPECT_EQ(l.doy_lugar(c.tecleado), c.hallado ? std::optional<QString>(c.hallado) : std::nullopt);
    }
}

TEST_P(Lugares, AddingAPlaceGivesItABlankCodeOnce)
{
    lugares l(transporte());
    l.actualizo("RIVERA");
    lugar(l, "SALTO", "STO");
    l.actualizo("SALTO");
    EXPECT_EQ(filas(transporte(), "select lugar, codigo from DUA00132 order by lugar"),
              (QStringList{"RIVERA| ", "SALTO|STO"}));
    EXPECT_TRUE(l.cargo("RIVERA"));
    EXPECT_EQ(l.codigo, " ");
}

TEST_P(Lugares, SavingTheListReplacesTheTable)
{
    lugares l(transporte());
    lugar(l, "VIEJO", "V");
    orv::FilasLista lista;
    for (const auto &[n, c] : {std::pair{"B", "2"}, {"A", "1"}, {"B", "3"}})
        lista << orv::FilaLista{{n, c}, orv::Marca::Ninguna, {}};
    l.salvo_listview(lista);
    EXPECT_EQ(filas(transporte(), "select lugar, codigo from DUA00132 order by lugar"), (QStringList{"A|1", "B|2"}));
    EXPECT_EQ(items_lista(l.cargo_listview()), (QStringList{"A|1", "B|2"}));
}

// Emptying the table and writing the list is one piece of work: when a row
// cannot be written, the table keeps its old rows.
TEST_P(Lugares, AFailedListSaveKeepsTheOldRows)
{
    ejecuto_sql(transporte(), "drop table DUA00132");
    ejecuto_sql(transporte(), "create table DUA00132 (lugar varchar(100), codigo varchar(10), otro integer not null)");
    ejecuto_sql(transporte(), "insert into DUA00132 values ('VIEJO', 'V', 1)");
    lugares l(transporte());
    EXPECT_THROW(l.salvo_listview({orv::FilaLista{{"NUEVO", "N"}, orv::Marca::Ninguna, {}}}), EDatabaseError);
    EXPECT_EQ(filas(transporte(), "select lugar from DUA00132"), QStringList{"VIEJO"});
    EXPECT_FALSE(transporte()->inTransaction());
}

ORV_DB_TEST_SUITE(Bultos);
ORV_DB_TEST_SUITE(Lugares);

} // namespace
