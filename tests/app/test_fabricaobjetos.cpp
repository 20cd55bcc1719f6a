// SPDX-License-Identifier: LicenseRef-Orvelina
// The shared-object factory on new databases, and the sample data loaded
// through its objects.
#include "app/datosdemo.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "billing/cfecomun.h"
#include "billing/credito.h"
#include "billing/recibo.h"
#include "billing/factura.h"
#include "billing/remito.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"
#include "data/actualizacionesfacturacion.h"
#include "data/tablas.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "testdb.h"
#include "transport/datos_demo_transporte.h"
#include "transport/mic.h"

#include <QRegularExpression>

namespace {

class FabricaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both pointers are used by creo(), tablas() and the tests; dna must be non-null before
        // any of them run, so a missing extra database stops the test here.
        mic = db(); // transport and invoicing share a database, as by default
        dna = extraDb(QStringLiteral("DNA"));
        ASSERT_NE(dna, nullptr);
        // What another program creates at a real site.
        creo_tablas_de_otros_programas(mic, Base::Transporte);
        creo_tablas_de_otros_programas(dna, Base::Aduana);
        // The invoicing schema update runs after the other programs' tables exist and before any
        // test creates objects, so tablas() in a test sees only what the factory adds on top of
        // this.
        ActualizacionesFacturacion(mic, mic, dna).actualizo_esquema();
    }

    // Each call builds a new set of objects over the same two connections, with mic serving as
    // both transport and invoicing database; calling it twice is how the tests check that a second
    // start creates no tables.
    std::unique_ptr<ObjetosGlobales> creo()
    {
        auto og = std::make_unique<ObjetosGlobales>();
        og->mic = mic;
        og->fact = mic;
        og->aduana = dna;
        crear_objetos_globales(*og);
        return og;
    }

    // Builds names such as "<alias>.<lowercase table>" from both connections and sorts them, so
    // two lists taken before and after a step compare equal unless a table was added or dropped.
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

// Checks that the factory's order table has exactly 60 rows, with orden running 1, 2, …, 60 in row
// order and no gaps or repeats.
TEST(OrdenObjetos, SixtyRowsInOrder)
{
    const auto &tabla = orden_objetos_globales();
    // This is ASSERT, not EXPECT, so a table of the wrong size stops the test before the loop
    // reports one failure per row.
    ASSERT_EQ(tabla.size(), 60);
    for (int i = 0; i < tabla.size(); ++i)
        EXPECT_EQ(tabla.at(i).orden, i + 1);
}

// Checks four things: creating the objects adds tables, every shared object exists, the objects
// point to each other as shown below, and a second creation adds nothing.
TEST_P(FabricaTest, NewDatabasesGetTheirTablesOnceAndTheObjectsAreSeparate)
{
    const QStringList antes = tablas();
    auto og = creo();
    const QStringList despues = tablas();
    EXPECT_GT(despues.size(), antes.size());
    // The pointers are collected as void* so objects of different types fit in one list and can
    // each be checked for null.
    for (void *objeto : std::initializer_list<void *>{og->condiciones,      og->empresas,
                                                      og->clientes1,        og->clientes2,
                                                      og->monedas,          og->tiposDoc,
                                                      og->paises1,          og->paises2,
                                                      og->tiposTransp,      og->configuracionMic,
                                                      og->aduanasDna,       og->erroresDna,
                                                      og->bultosDna,        og->bancosDna,
                                                      og->tiposDocPersonal, og->ciudades,
                                                      og->lugaresMic,       og->lugaresOperativos,
                                                      og->camionesMic,      og->semisMic,
                                                      og->choferes,         og->propietariosMic,
                                                      og->tipoCambio1,      og->tipoCambio2,
                                                      og->tiposDocDgi,      og->configEFact,
                                                      og->configuracion,    og->consAduana,
                                                      og->consMic,          og->crts,
                                                      og->manifiestos,      og->tePaises,
                                                      og->teBultos,         og->remolquesMic,
                                                      og->representantes,   og->rolesOea,
                                                      og->datosImpresion,   og->plantillaImpresion,
                                                      og->armadoCampos,     og->sobre,
                                                      og->facturas,         og->cuentaCte,
                                                      og->estadoCuenta,     og->creditos,
                                                      og->numeros,          og->reportes,
                                                      og->recibos,          og->pagos,
                                                      og->formasPago,       og->comisiones,
                                                      og->remitos,          og->tiposDocIdentidad})
        EXPECT_NE(objeto, nullptr);
    // The invoice posts through the shared envelope and writes the shared
    // current account.
    EXPECT_EQ(og->facturas->vinculos().sobre, og->sobre);
    EXPECT_EQ(og->facturas->vinculos().cuenta, og->cuentaCte);
    EXPECT_EQ(og->facturas->vinculos().credito, og->creditos);
    // Numbering stays unset until crear_objetos_de_la_primera_activacion runs; the second half of
    // this test checks that it is set afterwards.
    EXPECT_EQ(og->facturas->vinculos().numeracion, nullptr);
    // The credit note stores the invoices' balances through the statement.
    EXPECT_EQ(og->creditos->vinculos().cuenta, og->estadoCuenta);
    EXPECT_EQ(og->creditos->vinculos().factura, og->facturas);
    // The receipt saves the shared instruments with itself, stores the
    // balances through the statement and moves the shared counter.
    EXPECT_EQ(og->recibos->vinculos().pagos, og->pagos);
    EXPECT_EQ(og->recibos->vinculos().cuenta, og->estadoCuenta);
    EXPECT_EQ(og->recibos->vinculos().numeros, og->numeros);
    // The envelope mails through the configuration, which loads the
    // envelope's templates.
    EXPECT_EQ(og->configEFact->plantillas, &og->sobre->plantillas());
    // Each pattern is escaped and anchored at the end, so ".dgi00001" matches "mic.dgi00001" but
    // not a name ending in ".dgi000010"; a count of exactly 1 means the table exists on only one
    // of the two connections.
    for (const char *t : {".dgi00001", ".dgi00002", ".dgi00006", ".dgi00007"})
        EXPECT_EQ(despues.filter(QRegularExpression(QRegularExpression::escape(QLatin1String(t)) + u'$')).size(), 1)
            << t;
    // The paired objects must be separate instances, so loading a record into one does not
    // overwrite the other; SampleDataLoadsOnceThroughTheObjects relies on this.
    EXPECT_NE(og->clientes1, og->clientes2);
    EXPECT_NE(og->configuracion, og->configuracionMic);

    // A second start creates nothing.
    og.reset();
    auto otra = creo();
    // The table list must match the list taken after the first creation exactly: nothing is added
    // and nothing is dropped.
    EXPECT_EQ(tablas(), despues);

    // The first activation gives the invoice its numbering and rates.
    crear_objetos_de_la_primera_activacion(*otra);
    EXPECT_EQ(otra->facturas->vinculos().numeracion, otra->numeracion);
    EXPECT_EQ(otra->facturas->vinculos().indicadores, otra->indicadores);
    EXPECT_EQ(otra->creditos->vinculos().numeracion, otra->numeracion);
    EXPECT_EQ(otra->creditos->vinculos().indicadores, otra->indicadores);
    EXPECT_EQ(otra->remitos->vinculos().numeracion, otra->numeracion);
    // The numbering reads the environment from the e-invoicing settings.
    EXPECT_EQ(otra->numeracion->vinculada(), otra->configEFact);
}

// The two TR600023 rows of manifest 5 start with the text "viejo"; they change only when the
// settings enable printing.
TEST_P(FabricaTest, AMicsCustomsNumberAndIssueDateReachItsPrintedFields)
{
    auto og = creo();
    exec(dna, QStringLiteral("insert into IMPTE010 values (1, 1, 55, '20000101', '29991231', 1)"));
    exec(mic, QStringLiteral("insert into TR600023 values (5, 1, 0, 'CAMPO4-0', 'viejo', 0)"));
    exec(mic, QStringLiteral("insert into TR600023 values (5, 3, 2, 'CAMPO6-0', 'viejo', 0)"));
    ::mic &m = *og->manifiestos;
    m.codigoID = 5;
    m.tipo = 1;
    m.aduana_partida = 55;
    m.numero_dna = QStringLiteral("24UY001");
    m.fecha_manif = QStringLiteral("20240315");
    // tiene_impresion is still false here, so this call must leave both rows as they were.
    m.modifico_datos_impresion();
    EXPECT_EQ(filas_sql(mic, QStringLiteral("select texto from TR600023 order by tipo")),
              (QStringList{"viejo", "viejo"}));
    og->configuracion->tiene_impresion = true; // the settings print them
    m.modifico_datos_impresion();
    // Rows are ordered by tipo: tipo 1 gets numero_dna, and tipo 3 gets fecha_manif turned from
    // 20240315 into 15/03/2024.
    EXPECT_EQ(filas_sql(mic, QStringLiteral("select campo, texto from TR600023 order by tipo")),
              (QStringList{"CAMPO4-0|24UY001", "CAMPO6-0|15/03/2024"}));
}

// Loads the sample data twice and checks that the second load adds no rows, then checks the loaded
// records through the shared objects.
TEST_P(FabricaTest, SampleDataLoadsOnceThroughTheObjects)
{
    auto og = creo();
    // The settings are loaded before the sample data.
    og->configuracion->cargo();
    cargo_datos_demo(*og);
    const QStringList cuentas{"iclientes", "TR600110", "TR600004", "TR000062", "TR000050"};
    QList<int> antes;
    for (const QString &t : cuentas)
        antes << scalar(mic, "select count(*) from " + t).toInt();
    cargo_datos_demo(*og);
    for (qsizetype i = 0; i < cuentas.size(); ++i)
        EXPECT_EQ(scalar(mic, "select count(*) from " + cuentas.at(i)).toInt(), antes.at(i))
            << cuentas.at(i).toStdString();
    const QString nombres = QStringLiteral("'%1','%2','%3'").arg(kClientesDemo[0], kClientesDemo[1], kClientesDemo[2]);
    EXPECT_EQ(scalar(mic, "select count(*) from iclientes where nombre in (" + nombres + ")").toInt(), 3);
    EXPECT_EQ(scalar(mic, "select count(*) from TR600110 where nombre in ('" + kEmpresaDemo + "','" +
                              kTransportistaDemo + "')")
                  .toInt(),
              2);
    // antes indexes follow cuentas: index 2 is TR600004, index 3 is TR000062 and index 4 is
    // TR000050.
    EXPECT_EQ(antes.at(2), numeros_crt_demo().size()); // CRTs to invoice
    EXPECT_EQ(antes.at(3), 2);
    EXPECT_EQ(antes.at(4), 3);

    // The settings row, reloaded, names the agency.
    og->configuracion->cargo();
    // The settings are reloaded so this check reads the stored row, not a value set in memory
    // during the load.
    EXPECT_EQ(og->configuracion->nombre_empresa, kEmpresaDemo);

    // The two clients objects hold their records apart.
    ASSERT_TRUE(og->clientes1->cargo_nombre(QString::fromLatin1(kClientesDemo[0]), false));
    ASSERT_TRUE(og->clientes2->cargo_nombre(QString::fromLatin1(kClientesDemo[2]), false));
    EXPECT_EQ(og->clientes1->Nombre, QLatin1String(kClientesDemo[0]));
    EXPECT_EQ(og->clientes2->Nombre, QLatin1String(kClientesDemo[2]));
    // The second client's country code is looked up through paises1.
    EXPECT_EQ(og->paises1->doy_nombre(og->clientes2->Pais), QStringLiteral("ARGENTINA"));

    // Their RUTs carry the right check digit: the CFE writer takes the RUT
    // client as an e-Factura's receiver, and the agency's own is one too.
    int conRut = 0;
    for (const char *nombre : kClientesDemo) {
        ASSERT_TRUE(og->clientes1->cargo_nombre(QString::fromLatin1(nombre), false));
        EDocumento d;
        lleno_receptor(d, *og->clientes1, *og->paises1);
        // Only receivers that lleno_receptor marks with document type 2 are counted and have their
        // RUT checked; every other client is skipped.
        if (d.Tipo_doc_Receptor != 2)
            continue;
        ++conRut;
        EXPECT_TRUE(ValidarRut(d.Nro_doc_Receptor_Uruguayo))
            << nombre << " " << d.Nro_doc_Receptor_Uruguayo.toStdString();
    }
    EXPECT_EQ(conRut, 3); // ACME and the two Uruguayan parties of the CRTs
    // The company is loaded by the code that doy_codigo finds for the sample company's name; its
    // document type must also be 2 and its number must pass ValidarRut.
    ASSERT_TRUE(og->empresas->cargo(og->empresas->doy_codigo(kEmpresaDemo)));
    EXPECT_EQ(og->empresas->tipo_doc, 2);
    EXPECT_TRUE(ValidarRut(og->empresas->nro_doc)) << og->empresas->nro_doc.toStdString();
}

} // namespace
