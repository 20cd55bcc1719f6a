// SPDX-License-Identifier: LicenseRef-Orvelina
// Exchange rates per exact day, inverted currencies, the peso value of a
// currency, the readjustable unit and the rate report.
#include "common/error.h"
#include "common/lanzador.h"
#include "common/serviciosweb.h"
#include "common/tformatsettings.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "loopbackhttp.h"
#include "tempregistry.h"
#include "testdb.h"

#include <QDir>
#include <QFile>

// Two consecutive days at midnight; rates are stored on dia and read on both days.
class TipoDeCambioTest : public DbTest {
protected:
    const QDateTime dia = QDate(2024, 3, 5).startOfDay();
    const QDateTime otroDia = QDate(2024, 3, 6).startOfDay();
};

TEST_P(TipoDeCambioTest, RatesOfTheExactDayOnly)
{
    tipo_de_cambio tc(db());
    // The dollar answers 1 with nothing stored, while a rate name such as Compra answers 0.
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "DOLARES AMERICANOS"), 1); // no rows at all
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "Compra"), 0);

    tc.alta(dia, "Compra", 40);
    tc.alta(dia, "Venta", 41.5);
    EXPECT_TRUE(tc.esta_valor(dia, "Compra"));
    EXPECT_FALSE(tc.esta_valor(otroDia, "Compra"));
    EXPECT_DOUBLE_EQ(tc.doy_valor(otroDia, "Compra"), 0); // no fallback to an earlier day
    // A reading ten hours into the same day also gives 0.
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia.addSecs(10 * 3600), "Compra"), 0);
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "Venta"), 41.5);

    // CompraB falls back to Compra; its own row wins.
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "CompraB"), 40);
    // The fallback to Compra works only on a day that has a Compra row.
    EXPECT_DOUBLE_EQ(tc.doy_valor(otroDia, "CompraB"), 0);
    tc.alta(dia, "CompraB", 41);
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "CompraB"), 41);

    // A second alta of the same day and name updates the one row.
    tc.alta(dia, "Compra", 40.5);
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "Compra"), 40.5);
    // The update leaves exactly one Compra row.
    EXPECT_EQ(scalar(db(), "select count(*) from D0000008 where moneda='Compra'").toInt(), 1);
    // Four decimals are kept.
    tc.alta(dia, "Venta", 41.12346);
    EXPECT_NEAR(tc.valor_real(dia, "Venta"), 41.1235, 1e-9);
}

TEST_P(TipoDeCambioTest, InvertedCurrenciesAndPesoValues)
{
    tipo_de_cambio tc(db());
    tc.alta(dia, "Compra", 40);
    tc.alta(dia, "EURO", 0.92);
    tc.alta(dia, "LIBRAS ESTERLINAS", 0.8);
    tc.alta(dia, "PESOS ARGENTINOS", 900);

    for (const char *m : {"EURO", "LIBRAS ESTERLINAS", "DOLARES NEOZELANDES", "DOLARES AUSTRALIANOS"})
        EXPECT_FALSE(tipo_de_cambio::divide(m)) << m;
    for (const char *m : {"PESOS ARGENTINOS", "Compra", "euro"})
        EXPECT_TRUE(tipo_de_cambio::divide(m)) << m;

    // EURO, stored as 0.92, comes back from doy_valor as 1/0.92 (about 1.087), while valor_real
    // gives the stored 0.92.
    EXPECT_NEAR(tc.doy_valor(dia, "EURO"), 1 / 0.92, 1e-12);
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "PESOS ARGENTINOS"), 900);
    EXPECT_DOUBLE_EQ(tc.valor_real(dia, "EURO"), 0.92);

    struct Caso {
        const char *moneda;
        double pesos;
    } casos[] = {{"PESO URUGUAYO", 1},
                 {"DOLARES AMERICANOS", 40},
                 {"EURO", 40 / 0.92},
                 {"LIBRAS ESTERLINAS", 40 / 0.8},
                 {"PESOS ARGENTINOS", 40.0 / 900},
                 {"REALES", 0}};
    // For both kinds, the peso value divides the Compra rate by the stored one: EURO gives 40/0.92
    // ≈ 43.48 and PESOS ARGENTINOS 40/900 ≈ 0.0444. The peso is 1, and a currency without a row
    // gives 0.
    for (const Caso &c : casos)
        EXPECT_NEAR(tc.doy_valor_Cotizacion(dia, c.moneda), c.pesos, 1e-9) << c.moneda;
    // The arbitrage example: 40 / 0.92 = 43.48.
    EXPECT_NEAR(tc.doy_valor_Cotizacion(dia, "EURO"), 43.48, 0.005);
    // A day without rates gives 0 for every foreign currency.
    EXPECT_DOUBLE_EQ(tc.doy_valor_Cotizacion(otroDia, "DOLARES AMERICANOS"), 0);
    // The peso needs no rate, so it stays 1 on a day without rates.
    EXPECT_DOUBLE_EQ(tc.doy_valor_Cotizacion(otroDia, "PESO URUGUAYO"), 1);

    // A stored 0 of an inverted currency is no rate, not infinity.
    tc.alta(dia, "DOLARES AUSTRALIANOS", 0);
    EXPECT_DOUBLE_EQ(tc.doy_valor(dia, "DOLARES AUSTRALIANOS"), 0);
    EXPECT_DOUBLE_EQ(tc.doy_valor_Cotizacion(dia, "DOLARES AUSTRALIANOS"), 0);
}

TEST_P(TipoDeCambioTest, AnArbitrageKeepsTheSixDecimalsItWasGivenWith)
{
    tipo_de_cambio tc(db());
    struct Caso {
        const char *moneda;
        double dado;
        double guardado;
    } casos[] = {{"Venta", 41.123456, 41.1235},
                 {"CompraB", 39.87654, 39.8765},
                 {"EURO", 0.923456, 0.923456},
                 {"PESOS ARGENTINOS", 877.123456, 877.123456},
                 {"YENS JAPONESES", 149.000051, 149.000051}};
    for (const Caso &c : casos) {
        // Venta and CompraB keep four decimals, so 41.123456 becomes 41.1235, while the other
        // three keep all six they were given.
        tc.alta(dia, c.moneda, c.dado);
        EXPECT_NEAR(tc.valor_real(dia, c.moneda), c.guardado, 1e-9) << c.moneda;
    }
    // The peso value of a currency divides the dollar's rate by the
    // arbitrage as it was given.
    tc.alta(dia, "Compra", 40);
    EXPECT_NEAR(tc.doy_valor_Cotizacion(dia, "EURO"), 40 / 0.923456, 1e-9);
    EXPECT_NEAR(tc.doy_valor_Cotizacion(dia, "PESOS ARGENTINOS"), 40 / 877.123456, 1e-12);
}

TEST_P(TipoDeCambioTest, RealValueOfTheDollarComesFromTheCurrencyCatalogue)
{
    Tmonedas monedas(db(), false);
    tipo_de_cambio tc(db());
    // vinculo ties the rates to the currency catalogue, which the dollar's valor_real uses.
    tc.vinculo(&monedas);
    // With no rate stored, the dollar is 1 and EURO is 0.
    EXPECT_DOUBLE_EQ(tc.valor_real(dia, "DOLARES AMERICANOS"), 1);
    EXPECT_DOUBLE_EQ(tc.valor_real(dia, "EURO"), 0);
}

TEST_P(TipoDeCambioTest, ReadjustableUnit)
{
    tipo_de_cambio tc(db());
    // No table yet: nothing is read and nothing is written.
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(dia, false), 0);
    EXPECT_TRUE(tc.alta_ur(dia, 1500));
    exec(db(), "create table DUA00073(nombre varchar(100), fecha varchar(8), valor float)");

    // true lets the lookup fall back, and with the table empty it gives 200.
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(dia, true), 200); // no month stored at all
    tc.alta_ur(QDate(2024, 1, 31).startOfDay(), 1580.25);
    tc.alta_ur(dia, 1600);
    tc.alta_ur(dia.addDays(3), 1610); // same month: updated
    // Months are kept as yyyymm, so the March rows of the 5th and the 8th share one row, next to
    // January's.
    EXPECT_EQ(scalar(db(), "select count(*) from DUA00073").toInt(), 2);
    EXPECT_EQ(scalar(db(), "select fecha from DUA00073 where valor > 1600").toString(), "202403");
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(dia, false), 1610);
    // July has no row, so without the fallback it gives 0.
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(QDate(2024, 7, 1).startOfDay(), false), 0);
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(QDate(2024, 7, 1).startOfDay(), true), 1580.25); // earliest month

    // A stored 0 is a month without value, not 200.
    tc.alta_ur(QDate(2024, 8, 1).startOfDay(), 0);
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(QDate(2024, 8, 1).startOfDay(), false), 0);
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(QDate(2024, 8, 1).startOfDay(), true), 1580.25);

    // The unit's value keeps its four decimals, inserted and updated.
    tc.alta_ur(QDate(2024, 9, 1).startOfDay(), 1612.3456);
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(QDate(2024, 9, 1).startOfDay(), false), 1612.3456);
    tc.alta_ur(QDate(2024, 9, 1).startOfDay(), 1612.3457);
    EXPECT_DOUBLE_EQ(tc.doy_valor_ur(QDate(2024, 9, 1).startOfDay(), false), 1612.3457);
}

TEST_P(TipoDeCambioTest, ReportFillsThePageTemplate)
{
    // The report reads cambios.html from the current directory, so the test moves into the temp
    // dir and writes a template there whose <#name> tags are to be filled.
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tempDir()));
    QFile plantilla(QDir(tempDir()).filePath("cambios.html"));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.write("<p><#fecha></p><p>C=<#Compra></p><p>E=<#EURO></p><p>V=<#Venta></p><p>R=<#REAL></p>\n");
    plantilla.close();

    QUrl abierta;
    // Records the URL the report opens instead of opening it.
    orv::setAbridor([&](const QUrl &u) {
        abierta = u;
        return true;
    });
    // Sets the separators the expected numbers below rely on: a comma for thousands and a point
    // for decimals.
    fijo_separadores_principal();
    tipo_de_cambio tc(db());
    tc.alta(dia, "Compra", 41234.5);
    tc.alta(dia, "EURO", 0.92);
    // Venta is stored on the other day, so its tag must stay in the page unfilled.
    tc.alta(otroDia, "Venta", 50);
    tc.alta(dia, "REAL", 5.923456); // an arbitrage keeps six decimals
    tc.reporte(dia);
    // The opener and the current directory are restored before the checks, some of which return
    // early.
    orv::setAbridor({});
    QDir::setCurrent(anterior);

    ASSERT_TRUE(abierta.isLocalFile());
    EXPECT_TRUE(abierta.toLocalFile().endsWith(".HTML"));
    QFile pagina(abierta.toLocalFile());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(pagina.readAll());
    pagina.remove();
    // chopped(5) strips ".HTML", so the file under the bare name is removed as well.
    QFile::remove(abierta.toLocalFile().chopped(5)); // the name's empty reservation
    EXPECT_TRUE(texto.contains("<p>05/03/2024</p>")) << texto.toStdString();
    // Compra shows with a thousands separator and four decimals: 41234.5 becomes 41,234.5000.
    EXPECT_TRUE(texto.contains("C=41,234.5000")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("E=0.9200")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("R=5.923456")) << texto.toStdString(); // as stored, not cut to 5.9235
    EXPECT_TRUE(texto.contains("V=<#Venta>")) << texto.toStdString(); // another day's rate is not shown
}

TEST_P(TipoDeCambioTest, ReportWithoutItsTemplateSaysSoInsteadOfShowingABlankPage)
{
    // TempRegistry keeps the HTML base set below out of the real registry.
    TempRegistry registro;
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tempDir())); // no "cambios.html" on the workstation
    // Every request to this local server gets a 404.
    LoopbackHttp sitio(LoopbackServer::Tls::None, [](const LoopbackHttp::Request &) {
        return LoopbackHttp::Response{404, "<html>Not Found</html>", {}, 0, false};
    });
    const struct {
        const char *nombre;
        QString base;
    } casos[] = {
        {"the maker's host has no such page", sitio.url(QString())},
        {"the maker's host cannot be reached", QString("http://127.0.0.1:%1").arg(LoopbackServer::closedPort())},
    };
    tipo_de_cambio tc(db());
    tc.alta(dia, "Compra", 41.5);
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        // Points the HTML base under TServiciosWeb::clave() at this case's host.
        TempRegistry::set(TServiciosWeb::clave(), "HTML", k.base);
        bool abierta = false;
        orv::setAbridor([&](const QUrl &) {
            abierta = true;
            return true;
        });
        QString mensaje;
        try {
            // reporte must throw EOrvError; if it does not, mensaje stays empty and the check
            // below fails.
            tc.reporte(dia);
        } catch (const EOrvError &e) {
            mensaje = e.message();
        }
        orv::setAbridor({});
        // No page may be opened, the message must name the template, and no template file may be
        // left in the temp dir.
        EXPECT_FALSE(abierta);
        EXPECT_TRUE(mensaje.contains("cambios.html")) << mensaje.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(tempDir()).filePath("cambios.html")));
    }
    QDir::setCurrent(anterior);
}

ORV_DB_TEST_SUITE(TipoDeCambioTest);
