// SPDX-License-Identifier: LicenseRef-Orvelina
// Country and package-kind names translated to the system's codes, and the
// trailers by plate with and without their load data.
#include "fixture.h"

#include "data/dbconn.h"
#include "data/tablas.h"
#include "transport/mapeos.h"

namespace {

class Mapeos : public TransporteTest {
protected:
    void SetUp() override
    {
        TransporteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The translation tables come with the customs reference database.
        creo_tablas_de_otros_programas(transporte(), Base::Aduana);
    }
    void TearDown() override
    {
        datos_remolque_ampliados = false;
        TransporteTest::TearDown();
    }
};

TEST_P(Mapeos, TranslationsStoreAndFindNamesWithQuotes)
{
    te_paises paises(transporte());
    te_bultos bultos(transporte());
    EXPECT_EQ(paises.doy_codigo_interno("COTE D'IVOIRE"), "");
    EXPECT_EQ(bultos.doy_codigo_interno("CAJAS"), " ");
    paises.alta("COTE D'IVOIRE", "CI");
    bultos.alta("CAJAS", "CJ");
    EXPECT_EQ(paises.doy_codigo_interno("COTE D'IVOIRE"), "CI");
    EXPECT_EQ(bultos.doy_codigo_interno("CAJAS"), "CJ");
    paises.alta("COTE D'IVOIRE", "CIV"); // a name present: its code changes
    EXPECT_EQ(filas("select pais, codigo from TR000060"), QStringList{"COTE D'IVOIRE|CIV"});
}

TEST_P(Mapeos, TrailerKindComesFromTheFirstLetter)
{
    exec(transporte(), "insert into TR000011 (matricula, tipo) values ('A1', 'acoplado')");
    exec(transporte(), "insert into TR000011 (matricula, tipo) values ('S1', 'SEMI')");
    exec(transporte(), "insert into TR000011 (matricula, tipo) values ('V1', '')");
    const struct {
        const char *matricula;
        bool acoplado, semi;
    } casos[] = {{"A1", true, false}, {"S1", false, true}, {"V1", false, true}, {"NO", false, false}};
    remolques r(transporte());
    for (const auto &k : casos) {
        EXPECT_EQ(r.acoplado(k.matricula), k.acoplado) << k.matricula;
        EXPECT_EQ(r.semi(k.matricula), k.semi) << k.matricula;
    }
}

TEST_P(Mapeos, LoadDataOnlyWhileTheExtendedFlagIsSet)
{
    remolques r(transporte());
    r.matricula = "B 123";
    r.tipo = "A";
    r.propietario = "PEREZ";
    r.capcarga = 30.5;
    r.bse = "BSE-1";
    datos_remolque_ampliados = false;
    r.salvo(); // new plate, no make: stored as one blank, no load data
    EXPECT_EQ(filas("select matricula, marca, codigo, tipo, propietario, capcarga, bse from TR000011"),
              QStringList{"B 123| | |A|PEREZ||"});

    datos_remolque_ampliados = true;
    r.marca = "RANDON";
    r.salvo();
    remolques leido(transporte());
    leido.capcarga = 1;
    datos_remolque_ampliados = false;
    ASSERT_TRUE(leido.cargo_remolque("B 123"));
    EXPECT_EQ(leido.marca, "RANDON");
    EXPECT_EQ(leido.capcarga, 1); // untouched before the main window's first activation
    datos_remolque_ampliados = true;
    ASSERT_TRUE(leido.cargo_remolque("B 123"));
    EXPECT_EQ(leido.capcarga, 30.5);
    EXPECT_EQ(leido.bse, "BSE-1");
    EXPECT_FALSE(leido.cargo_remolque("NINGUNA"));
    EXPECT_EQ(leido.matricula, "B 123");

    EXPECT_EQ(leido.cargo_combo().textos(), QStringList{"B 123"});
    leido.bajo("B 123");
    QStringList lista{"x"};
    leido.cargo_lista(lista);
    EXPECT_TRUE(lista.isEmpty());
}

TEST_P(Mapeos, ATrailerWhoseDataCannotBeStoredLeavesNoBarePlate)
{
    remolques r(transporte());
    r.matricula = "C 456";
    r.tipo = "A";
    r.propietario = QString(150, u'P'); // more than the owner's column holds
    bool grabado = true;
    try {
        r.salvo();
    } catch (const std::exception &) {
        grabado = false;
    }
    // An engine that holds the whole owner stores the trailer; one that
    // refuses it stores nothing, not a plate without kind or owner.
    EXPECT_EQ(filas("select matricula, tipo, propietario from TR000011"),
              grabado ? QStringList{"C 456|A|" + r.propietario} : QStringList());
}

ORV_DB_TEST_SUITE(Mapeos);

} // namespace
