// SPDX-License-Identifier: LicenseRef-Orvelina
// The shared-object factory on new databases, and the sample data loaded
// through its objects.
#include "app/datosdemo.h"
#include "app/fabricaobjetos.h"
#include "data/actualizacionesfacturacion.h"
#include "data/objetosglobales.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/esquemaexterno.h"
#include "masterdata/paises.h"
#include "testdb.h"

namespace {

class FabricaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mic = db(); // transport and invoicing share a database, as by default
        dna = extraDb(QStringLiteral("DNA"));
        ASSERT_NE(dna, nullptr);
        // What another program creates at a real site.
        crear_tablas_externas(mic, BaseExterna::Transporte);
        crear_tablas_externas(dna, BaseExterna::Aduana);
        ActualizacionesFacturacion(mic, mic, dna).actualizo_esquema();
    }

    std::unique_ptr<ObjetosGlobales> creo()
    {
        auto og = std::make_unique<ObjetosGlobales>();
        og->mic = mic;
        og->fact = mic;
        og->aduana = dna;
        crear_objetos_globales(*og);
        return og;
    }

    QStringList tablas()
    {
        QStringList t;
        for (DBConn *c : {mic, dna}) {
            for (const QString &n : c->GetTableNames())
                t << c->Alias + u'.' + n.toLower();
        }
        t.sort();
        return t;
    }

    DBConn *mic = nullptr;
    DBConn *dna = nullptr;
};
ORV_DB_TEST_SUITE(FabricaTest);

TEST(OrdenObjetos, SixtyRowsInOrder)
{
    const auto &tabla = orden_objetos_globales();
    ASSERT_EQ(tabla.size(), 60);
    for (int i = 0; i < tabla.size(); ++i)
        EXPECT_EQ(tabla.at(i).orden, i + 1);
}

TEST_P(FabricaTest, NewDatabasesGetTheirTablesOnceAndTheObjectsAreSeparate)
{
    const QStringList antes = tablas();
    auto og = creo();
    const QStringList despues = tablas();
    EXPECT_GT(despues.size(), antes.size());
    for (void *objeto : std::initializer_list<void *>{
             og->condiciones, og->empresas, og->clientes1, og->clientes2, og->monedas, og->tiposDoc, og->paises1,
             og->paises2, og->tiposTransp, og->configuracionMic, og->aduanasDna, og->erroresDna, og->bultosDna,
             og->bancosDna, og->tiposDocPersonal, og->ciudades, og->lugaresMic, og->lugaresOperativos,
             og->camionesMic, og->semisMic, og->choferes, og->propietariosMic, og->tipoCambio1, og->tipoCambio2,
             og->tiposDocDgi, og->configEFact, og->configuracion, og->consAduana, og->consMic})
        EXPECT_NE(objeto, nullptr);
    EXPECT_NE(og->clientes1, og->clientes2);
    EXPECT_NE(og->configuracion, og->configuracionMic);

    // A second start creates nothing.
    og.reset();
    creo();
    EXPECT_EQ(tablas(), despues);
}

TEST_P(FabricaTest, SampleDataLoadsOnceThroughTheObjects)
{
    auto og = creo();
    og->configuracion->cargo();
    cargo_datos_demo(*og);
    const int clientesAntes = scalar(mic, "select count(*) from iclientes").toInt();
    cargo_datos_demo(*og);
    EXPECT_EQ(scalar(mic, "select count(*) from iclientes").toInt(), clientesAntes);
    EXPECT_EQ(clientesAntes, 3);
    EXPECT_EQ(scalar(mic, "select count(*) from TR600110").toInt(), 2);
    EXPECT_EQ(scalar(mic, "select count(*) from TR000062").toInt(), 2);
    EXPECT_EQ(scalar(mic, "select count(*) from TR000050").toInt(), 3);

    // The settings row, reloaded, names the agency.
    og->configuracion->cargo();
    EXPECT_EQ(og->configuracion->nombre_empresa, kEmpresaDemo);

    // The two clients objects hold their records apart.
    ASSERT_TRUE(og->clientes1->cargo_nombre(QString::fromLatin1(kClientesDemo[0]), false));
    ASSERT_TRUE(og->clientes2->cargo_nombre(QString::fromLatin1(kClientesDemo[2]), false));
    EXPECT_EQ(og->clientes1->Nombre, QLatin1String(kClientesDemo[0]));
    EXPECT_EQ(og->clientes2->Nombre, QLatin1String(kClientesDemo[2]));
    EXPECT_EQ(og->paises1->doy_nombre(og->clientes2->Pais), QStringLiteral("ARGENTINA"));
}

} // namespace
