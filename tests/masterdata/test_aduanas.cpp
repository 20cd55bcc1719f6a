// SPDX-License-Identifier: LicenseRef-Orvelina
// Customs offices over two databases, and the customs error codes.
#include "arnes.h"

#include "masterdata/aduanas.h"
#include "masterdata/errores_dna.h"

#include <functional>

namespace {

class Aduanas : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // the authority's offices A (5) and B (6) of country 1, Z (7) of country 2
        for (const char *fila : {"5, '101', 1, 'A'", "6, '102', 1, 'B'", "7, '201', 2, 'Z'"})
            ejecuto_sql(
                aduana(),
                QStringLiteral("insert into DUA00002 (codigo, Codigo_DNA, pais, Nombre) values (%1)").arg(fila));
    }
    int propia(aduanas &a, const QString &nombre, int pais = 1, const QString &dna = "900")
    {
        a.inicializo();
        a.Nombre = nombre;
        a.Pais = pais;
        a.Codigo_DNA = dna;
        a.salvo();
        return a.codigo;
    }
};

TEST_P(Aduanas, NamesComeFromTheTableTheCodeSelects)
{
    aduanas a(aduana(), transporte());
    propia(a, "C");
    EXPECT_EQ(a.doy_Nombre(0), QString());
    EXPECT_EQ(a.doy_Nombre(-1), "C");
    EXPECT_EQ(a.doy_Nombre(5), "A");
    EXPECT_EQ(a.doy_CodigoDNA(-1), "900");
    EXPECT_EQ(a.doy_CodigoDNA(6), "102");
    EXPECT_EQ(a.doyCodigo(7, 1), "201"); // the country takes no part
    EXPECT_EQ(a.doyCodigo(-1, 1), QString());
}

TEST_P(Aduanas, OwnOfficesCountDownFromTheLowestCode)
{
    aduanas a(aduana(), transporte());
    EXPECT_EQ(propia(a, "C1"), -1);
    EXPECT_EQ(propia(a, "C2"), -2);
    a.eliminar(-2);
    EXPECT_EQ(propia(a, "C3"), -2);
    a.eliminar(-1);
    EXPECT_EQ(propia(a, "C4"), -3);
}

TEST_P(Aduanas, CombosListTheAuthoritysOfficesThenTheOwn)
{
    aduanas a(aduana(), transporte());
    propia(a, "C");
    propia(a, "Y", 2);
    const orv::ListaCombo todas = a.CargoCombo(1);
    EXPECT_EQ(items_combo(todas), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(todas.limpiar);
    EXPECT_EQ(seleccion(todas), -1);
    const orv::ListaCombo propias = a.CargoComboPropias(2);
    EXPECT_EQ(items_combo(propias), QStringList{"Y"});
    EXPECT_EQ(seleccion(propias), -1);
}

TEST_P(Aduanas, CodeByNameAndCountryPrefersTheAuthority)
{
    aduanas a(aduana(), transporte());
    const int b = propia(a, "B");
    const int solo = propia(a, "SOLO");
    EXPECT_EQ(a.Doy_Codigo_Por_Nombre_y_Pais("B", 1), 6);
    EXPECT_EQ(a.Doy_Codigo_Por_Nombre_y_Pais("SOLO", 1), solo);
    EXPECT_EQ(a.Doy_Codigo_Por_Nombre_y_Pais("B", 2), 0);
    EXPECT_NE(b, 6);
}

// Loading by the authority's code used to look the office up among the own
// ones, where an authority's code can never be, and always failed.
TEST_P(Aduanas, LoadingByAuthorityCodeFindsTheOffice)
{
    aduanas a(aduana(), transporte());
    EXPECT_TRUE(a.cargoPorNombre("102"));
    EXPECT_EQ(a.codigo, 6);
    EXPECT_EQ(a.Nombre, "B");
    EXPECT_EQ(a.Pais, 1);
    EXPECT_EQ(a.Codigo_DNA, "102");
    EXPECT_FALSE(a.cargoPorNombre("999"));
    EXPECT_EQ(a.codigo, 6);
}

TEST_P(Aduanas, DuplicateChecks)
{
    aduanas a(aduana(), transporte());
    const int c = propia(a, "C");
    EXPECT_TRUE(a.existe_nombre("C", 1, 0));
    EXPECT_FALSE(a.existe_nombre("C", 1, c));
    EXPECT_FALSE(a.existe_nombre("C", 2, 0));
    EXPECT_TRUE(a.existe_codigo_dna("101", 1, 0));
    EXPECT_FALSE(a.existe_codigo_dna("101", 1, 5));
    EXPECT_FALSE(a.existe_codigo_dna("101", 2, 0));
}

TEST_P(Aduanas, OwnOfficeKeyIsUnique)
{
    aduanas a(aduana(), transporte());
    propia(a, "C");
    try {
        ejecuto_sql(transporte(), "insert into TR600118 (codigo) values (-1)");
        FAIL() << "a second office -1 was accepted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
}

// The server refuses the office's data (a name longer than its column): the
// save fails in words and leaves no nameless office behind, and the next
// save takes the code the refused one would have had.
TEST_P(Aduanas, ARefusedOfficeLeavesNoRowBehind)
{
    // The name's width as the server checks it, on every engine.
    ejecuto_sql(transporte(), "drop table TR600118");
    ejecuto_sql(transporte(), "create table TR600118 (codigo integer, codigo_dna varchar(10), pais integer, "
                              "nombre varchar(100) check (length(nombre) <= 100))");
    ejecuto_sql(transporte(), "create unique index TR600118PX on TR600118 (codigo)");
    aduanas a(aduana(), transporte());
    EXPECT_THROW(propia(a, QString(101, u'N')), EDatabaseError);
    EXPECT_EQ(a.codigo, 0);
    EXPECT_EQ(filas(transporte(), "select codigo from TR600118"), QStringList());
    EXPECT_EQ(propia(a, "C"), -1);
    EXPECT_EQ(filas(transporte(), "select codigo, nombre from TR600118"), QStringList{"-1|C"});
}

// Only the agency's own offices are written: saving an authority's office
// (loaded by its code) or an own office another workstation deleted says
// so, instead of reporting a save that stored nothing.
TEST_P(Aduanas, SavingAnOfficeThatIsNotAStoredOwnOfficeIsTold)
{
    aduanas a(aduana(), transporte());
    const int borrada = propia(a, "C");
    ejecuto_sql(transporte(), "delete from TR600118");
    const struct {
        const char *caso;
        std::function<bool()> cargo;
        QString error;
    } casos[] = {
        {"authority's by code", [&] { return a.Cargo(5); },
         QString::fromUtf8("Las aduanas de la DNA no se modifican en este programa.")},
        {"authority's by its code text", [&] { return a.cargoPorNombre("102"); },
         QString::fromUtf8("Las aduanas de la DNA no se modifican en este programa.")},
        {"own, deleted elsewhere",
         [&] {
             a.codigo = borrada;
             return true;
         },
         QString::fromUtf8("La aduana CAMBIADA fue eliminada desde otro puesto y no se guardó.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(c.cargo());
        a.Nombre = "CAMBIADA";
        try {
            a.salvo();
            ADD_FAILURE() << "reported as saved";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), c.error);
        }
        EXPECT_EQ(filas(transporte(), "select codigo from TR600118"), QStringList());
        EXPECT_EQ(filas(aduana(), "select Nombre from DUA00002 order by codigo"), (QStringList{"A", "B", "Z"}));
    }
}

class ErroresDna : public BasesTest {};

TEST_P(ErroresDna, AbsentCodesAnswerTheirDefaults)
{
    errores_dna e(transporte());
    EXPECT_EQ(e.doy_nombre("77"), "Codigo de error no determinado");
    EXPECT_EQ(e.doy_nombre(77), "Codigo de error no determinado");
    EXPECT_EQ(e.doy_tranca("77"), "N");
    EXPECT_EQ(e.doy_tranca(77), "N");
    EXPECT_EQ(e.doy_codigo("NADA"), QString());
    EXPECT_FALSE(e.existe(77));
    EXPECT_TRUE(e.es_observacion("77"));
    EXPECT_TRUE(e.es_urgente("77"));
    EXPECT_TRUE(e.muestro_error("77"));
}

// The codes are numbers: a code given as a text that is no number names no
// error and answers the defaults on every engine, instead of the server
// refusing to compare it; one with blanks around names its error.
TEST_P(ErroresDna, ACodeTextThatIsNoNumberAnswersTheDefaults)
{
    errores_dna e(transporte());
    ejecuto_sql(transporte(), "insert into DUA00047 values (12, 'DOCE', 'S', 1, 0, 0)");
    const struct {
        const char *codigo;
        const char *nombre, *tranca;
        bool muestro, observacion, urgente;
    } casos[] = {
        {"", "Codigo de error no determinado", "N", true, true, true},
        {"X", "Codigo de error no determinado", "N", true, true, true},
        {"12X", "Codigo de error no determinado", "N", true, true, true},
        {" 12 ", "DOCE", "S", false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        try {
            EXPECT_EQ(e.doy_nombre(QString(c.codigo)), c.nombre);
            EXPECT_EQ(e.doy_tranca(QString(c.codigo)), c.tranca);
            EXPECT_EQ(e.muestro_error(c.codigo), c.muestro);
            EXPECT_EQ(e.es_observacion(c.codigo), c.observacion);
            EXPECT_EQ(e.es_urgente(c.codigo), c.urgente);
        } catch (const std::exception &x) {
            ADD_FAILURE() << x.what();
        }
    }
}

TEST_P(ErroresDna, FlagsOfAStoredCode)
{
    errores_dna e(transporte());
    ejecuto_sql(transporte(), "insert into DUA00047 values (1, 'UNO', 'S', 1, 1, 0)");
    ejecuto_sql(transporte(), "insert into DUA00047 values (2, 'DOS', 'N', 0, 0, 1)");
    const struct {
        const char *codigo;
        const char *tranca;
        bool muestro, observacion, urgente;
    } casos[] = {{"1", "S", false, true, false}, {"2", "N", true, false, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(e.doy_tranca(c.codigo), c.tranca);
        EXPECT_EQ(e.muestro_error(c.codigo), c.muestro);
        EXPECT_EQ(e.es_observacion(c.codigo), c.observacion);
        EXPECT_EQ(e.es_urgente(c.codigo), c.urgente);
    }
    EXPECT_EQ(e.doy_codigo("DOS"), "2");
    EXPECT_TRUE(e.existe(1));
}

TEST_P(ErroresDna, AddingAHeldCodeChangesNothing)
{
    errores_dna e(transporte());
    e.alta_error(5, "CINCO", "S");
    e.alta_error(5, "OTRO", "N");
    EXPECT_EQ(filas(transporte(), "select codigo, nombre, tranca from DUA00047"), QStringList{"5|CINCO|S"});
}

// Only a code already held is passed over in silence: a code the server
// refuses for another reason (a text or flag longer than its column) is
// told, not lost without a word.
TEST_P(ErroresDna, AddingACodeTheServerRefusesIsTold)
{
    // The widths as the server checks them, on every engine.
    ejecuto_sql(transporte(), "drop table DUA00047");
    ejecuto_sql(transporte(),
                "create table DUA00047 (codigo integer, nombre varchar(240) check (length(nombre) <= 240), "
                "tranca varchar(1) check (length(tranca) <= 1), ocultar integer, obs_desp integer, "
                "urgente integer)");
    ejecuto_sql(transporte(), "create unique index DUA00047PX on DUA00047 (codigo)");
    errores_dna e(transporte());
    e.alta_error(5, "CINCO", "S");
    const struct {
        int codigo;
        QString nombre, tranca;
        bool avisa;
    } casos[] = {
        {5, "OTRO", "N", false},
        {6, QString(241, u'E'), "S", true},
        {7, "SIETE", "SI", true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.codigo);
        if (k.avisa)
            EXPECT_THROW(e.alta_error(k.codigo, k.nombre, k.tranca), EDatabaseError);
        else
            EXPECT_NO_THROW(e.alta_error(k.codigo, k.nombre, k.tranca));
    }
    EXPECT_EQ(filas(transporte(), "select codigo, nombre, tranca from DUA00047"), QStringList{"5|CINCO|S"});
}

TEST_P(ErroresDna, BrokerObservationsCarryTheirCodeInWhite)
{
    errores_dna e(transporte());
    ejecuto_sql(transporte(), "insert into DUA00047 values (9, 'NUEVE', 'N', 0, 1, 0)");
    ejecuto_sql(transporte(), "insert into DUA00047 values (3, 'TRES', 'N', 0, 1, 0)");
    ejecuto_sql(transporte(), "insert into DUA00047 values (4, 'CUATRO', 'N', 0, 0, 0)");
    const orv::FilasLista lista = e.cargo_observaciones_despachantes();
    EXPECT_EQ(items_lista(lista), (QStringList{"3|TRES", "9|NUEVE"}));
    const auto obs = lista[0].dato.value<colores_obs>();
    EXPECT_EQ(obs.error, "3");
    EXPECT_EQ(obs.color, QColor(Qt::white));
}

ORV_DB_TEST_SUITE(Aduanas);
ORV_DB_TEST_SUITE(ErroresDna);

} // namespace
