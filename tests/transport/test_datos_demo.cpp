// SPDX-License-Identifier: LicenseRef-Orvelina
// The sample transport documents of a first run.
#include "testdb.h"

#include "data/timpquery.h"
#include "masterdata/aduanas.h"
#include "masterdata/camiones.h"
#include "masterdata/clientes.h"
#include "masterdata/empresas.h"
#include "masterdata/paises.h"
#include "scripteddialogs.h"
#include "transport/crt.h"
#include "transport/datos_demo_transporte.h"
#include "transport/fact_crt.h"
#include "transport/mic.h"

#include <QComboBox>

namespace {

// Each test starts from a database where one crt and one mic have already been constructed, which
// creates their tables, with any dialog they raise captured by ScriptedDialogs.
class DatosDemo : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops here when the base setup skipped the test or failed fatally, so no tables are
        // created on a connection that is not usable.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Start-up has created the shared objects: the CRT and MIC tables are there.
        ScriptedDialogs dialogos;
        crt c(db());
        mic m(db());
    }
    // The customs reference database is opened by name; the demo loader, paises and aduanas read
    // from it.
    DBConn *aduana() { return extraDb("ADUANA"); }
    // Counts rows with scalar; the table name is pasted into the SQL, so only the fixed names of
    // these tests are passed.
    int cuantos(const QString &tabla) { return scalar(db(), "select count(*) from " + tabla).toInt(); }
};

TEST_P(DatosDemo, ANewUserCanInvoiceASampleCrtAtOnce)
{
    ScriptedDialogs dialogos;
    datos_demo_transporte(db(), aduana());
    // The demo loader must show nothing: allTexts collects every text the dialogs would have
    // displayed.
    EXPECT_TRUE(dialogos.allTexts().isEmpty());

    crt c(db());
    mic m(db());
    empresas e(db(), 3);
    clientes cli(db(), db());
    paises p(aduana());
    aduanas oficinas(aduana(), db());
    camiones flota(db());
    const int uruguay = p.doy_codigo("URUGUAY");
    ASSERT_GT(uruguay, 0);

    EXPECT_GE(e.cargo_combo(0).items.size(), 2);
    QComboBox combo;

    // entran counts the CRTs whose destination is the code found for URUGUAY, salen all the
    // others; both must reach at least 2.
    int entran = 0, salen = 0;
    for (const QString &numero : numeros_crt_demo()) {
        SCOPED_TRACE(numero.toStdString());
        const int cod = c.doy_codigo(numero, 0);
        ASSERT_GT(cod, 0);
        ASSERT_TRUE(c.cargo(cod));
        EXPECT_FALSE(e.doy_nombre(c.empresa).isEmpty());
        EXPECT_FALSE(cli.doy_nombre(c.remitente).isEmpty());
        EXPECT_FALSE(cli.doy_nombre(c.destinatario).isEmpty());
        EXPECT_NE(c.PaisOrigen, c.PaisDestino);
        (c.PaisDestino == uruguay ? entran : salen)++;
        ASSERT_GE(c.count(), 1);
        EXPECT_FALSE(c.get_item(0)->descripcion().isEmpty());
        EXPECT_FALSE(oficinas.doy_Nombre(m.frontera_segun_crt(cod)).isEmpty());
        EXPECT_FALSE(flota.doy_matricula(m.camion_segun_crt(cod)).isEmpty());

        // Offered for invoicing by its company, and taken at once.
        EXPECT_TRUE(c.cargo_combo_facturar(c.empresa, 0).textos().contains(numero));
        fact_crt f(db());
        // The CRT is taken for the invoice and at once given back, so the next iteration and the
        // final checks find it free again.
        EXPECT_TRUE(f.tomo_crt(c, cod));
        f.devuelvo_tomados(c);
    }
    EXPECT_GE(entran, 2);
    EXPECT_GE(salen, 2);
    // Multi-line descriptions survive the round trip.
    ASSERT_TRUE(c.cargo(c.doy_codigo(numeros_crt_demo().first(), 0)));
    // The first demo CRT's description holds a CR LF break and a tab; both must come back
    // unchanged after storing and reading.
    EXPECT_TRUE(c.get_item(0)->descripcion().contains("\r\nEN CAJAS"));
    EXPECT_TRUE(c.get_item(0)->descripcion().contains('\t'));
}

TEST_P(DatosDemo, RunningTwiceAddsNothing)
{
    datos_demo_transporte(db(), aduana());
    const QStringList tablas{"TR600004", "TR600003", "TR600127",  "TR600007", "TR600008",
                             "TR600009", "TR600110", "iclientes", "TR600005", "TR600098"};
    QList<int> antes;
    for (const QString &t : tablas)
        antes << cuantos(t);
    // The first listed table holds one row per demo CRT number; the second run must leave every
    // count as it was.
    EXPECT_EQ(antes.first(), numeros_crt_demo().size());
    datos_demo_transporte(db(), aduana());
    QList<int> despues;
    for (const QString &t : tablas)
        despues << cuantos(t);
    EXPECT_EQ(despues, antes);
    // The customs table count must also stay at 3 after both runs.
    EXPECT_EQ(scalar(aduana(), "select count(*) from DUA00007").toInt(), 3);
}

ORV_DB_TEST_SUITE(DatosDemo);

} // namespace
