// SPDX-License-Identifier: LicenseRef-Orvelina
// Invoice lines from a CRT without widgets: each placeholder, the freight
// shares, the client a CRT presets by the home country; then the data of a
// sample CRT as its catalogues and MIC give them, on both engines.
#include "qtprinters.h"
#include "sitiodemo.h"

#include "common/settings.h"
#include "efactura/indicadoresfacturacion.h"
#include "entry/lineascrt.h"
#include "masterdata/paises.h"
#include "transport/crt.h"

namespace {

DatosCrt ejemplo()
{
    DatosCrt d;
    d.codigo = 7;
    d.numero = QStringLiteral("UY0001001");
    d.mercaderia = QStringLiteral("CARNE BOVINA\r\nEN CAJAS\r\n");
    d.embarque = QStringLiteral("TACUAREMBÓ");
    d.factura = QStringLiteral("E-A 10452");
    d.destino = QStringLiteral("BUENOS AIRES");
    d.remitente = QStringLiteral("FRIGORÍFICO ÑANDÚ S.A.");
    d.destinatario = QStringLiteral("DISTRIBUIDORA PAMPA");
    d.frontera = QStringLiteral("FRAY BENTOS");
    d.camion = QStringLiteral("STP1234");
    d.flete = Dinero(1000);
    d.porcInternacional = Dinero(60);
    d.porcNacional = Dinero(40);
    return d;
}

TEST(LineasCrt, EachPlaceholderAndTheFreightShares)
{
    const struct {
        const char *plantilla;
        const char *texto;
        const char *importe;
        bool iva;
        int indicador;
    } casos[] = {
        {"Mercaderia: [mercaderia]", "Mercaderia: CARNE BOVINA\r\nEN CAJAS\r\n", "0", false, 0},
        {"Embarque [embarque], factura [factura]", "Embarque TACUAREMBÓ, factura E-A 10452", "0", false, 0},
        {"a [destino] por [frontera] en [camion]", "a BUENOS AIRES por FRAY BENTOS en STP1234", "0", false, 0},
        {"[remitente] -> [destinatario] ([numero], [numero])",
         "FRIGORÍFICO ÑANDÚ S.A. -> DISTRIBUIDORA PAMPA (UY0001001, UY0001001)", "0", false, 0},
        // Written otherwise, a placeholder stays.
        {"CRT [Numero] [NUMERO]", "CRT [Numero] [NUMERO]", "0", false, 0},
        {"Flete internacional CRT [numero][$flete_int]", "Flete internacional CRT UY0001001", "600", false, 1},
        {"Flete nacional[$flete_nac]", "Flete nacional", "400", true, 3},
        // With both, the national share stays.
        {"Flete [$flete_int][$flete_nac]", "Flete ", "400", true, 3},
        // Named without brackets, the share is taken and the text stays.
        {"Flete $flete_int", "Flete $flete_int", "600", false, 1},
        {"", "", "0", false, 0},
    };
    QStringList plantillas;
    for (const auto &c : casos)
        plantillas << QString::fromUtf8(c.plantilla);
    const QList<item_factura> lineas = lineas_desde_crt(plantillas, ejemplo(), 22, QStringLiteral("111"));
    ASSERT_EQ(lineas.size(), plantillas.size());
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const auto &c = casos[i];
        const item_factura &l = lineas.at(i);
        SCOPED_TRACE(c.plantilla);
        EXPECT_EQ(l.concepto, QString::fromUtf8(c.texto));
        EXPECT_EQ(Dinero::de_double(l.importe), Dinero::de_texto(c.importe));
        EXPECT_EQ(l.iva, c.iva);
        EXPECT_EQ(l.ivaIndicador, c.indicador);
        EXPECT_EQ(l.TasaIVA, c.indicador == 3 ? 22 : 0);
        EXPECT_EQ(l.crt, 7);
        EXPECT_EQ(l.cod_concepto, 0);
        EXPECT_EQ(l.Cantidad, 0);
    }
}

TEST(LineasCrt, SharesAreExactOnTheFreight)
{
    DatosCrt d = ejemplo();
    d.flete = Dinero::de_texto("1850.10");
    d.porcInternacional = Dinero::de_texto("33.33");
    const QList<item_factura> l = lineas_desde_crt({QStringLiteral("[$flete_int]")}, d, 22, QStringLiteral("111"));
    EXPECT_EQ(Dinero::de_double(l.first().importe), Dinero::de_texto("616.63833"));
}

// The tax authority takes a line of an export invoice only as an export (or
// a free or non-billable one): both shares go as exports, without VAT, on
// that type alone, and a text line stays a text line.
TEST(LineasCrt, OnAnExportInvoiceBothSharesAreExports)
{
    const QStringList plantillas{QStringLiteral("Internacional[$flete_int]"), QStringLiteral("Nacional[$flete_nac]"),
                                 QStringLiteral("CRT [numero]")};
    const struct {
        const char *tipo;
        int internacional, nacional;
        bool ivaNacional;
    } casos[] = {{"121", 10, 10, false}, {"101", 1, 3, true}, {"111", 1, 3, true},
                 {"131", 1, 3, true},    {"F01", 1, 3, true}, {"", 1, 3, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QList<item_factura> l = lineas_desde_crt(plantillas, ejemplo(), 22, QString::fromLatin1(c.tipo));
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l.at(0).ivaIndicador, c.internacional);
        EXPECT_FALSE(l.at(0).iva);
        EXPECT_EQ(l.at(0).TasaIVA, 0);
        EXPECT_EQ(l.at(1).ivaIndicador, c.nacional);
        EXPECT_EQ(l.at(1).iva, c.ivaNacional);
        EXPECT_EQ(l.at(1).TasaIVA, c.ivaNacional ? 22 : 0);
        EXPECT_EQ(Dinero::de_double(l.at(0).importe), Dinero(600));
        EXPECT_EQ(Dinero::de_double(l.at(1).importe), Dinero(400));
        EXPECT_EQ(l.at(2).ivaIndicador, 0);
        EXPECT_EQ(l.at(2).importe, 0);
    }
}

TEST(LineasCrt, ALongGoodsDescriptionGoesOnAsManyLinesAsItNeeds)
{
    // A CRT's goods description runs to several hundred characters; an
    // invoice line's text is stored in a column of 240, which PostgreSQL
    // enforces: the whole invoice could not be saved.
    DatosCrt d = ejemplo();
    QStringList palabras;
    for (int i = 0; i < 90; ++i)
        palabras << QStringLiteral("CAJAS%1").arg(i);
    d.mercaderia = palabras.join(u' ');
    const QList<item_factura> l = lineas_desde_crt(
        {QStringLiteral("[mercaderia][$flete_int]"), QStringLiteral("CRT [numero]")}, d, 22, QStringLiteral("111"));
    ASSERT_GE(l.size(), 4);
    QStringList texto;
    for (qsizetype i = 0; i + 1 < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(l.at(i).concepto.size(), 240);
        EXPECT_EQ(l.at(i).crt, 7);
        // The freight share stays once, on the line that starts the text.
        EXPECT_EQ(l.at(i).importe, i == 0 ? 600 : 0);
        EXPECT_EQ(l.at(i).ivaIndicador, i == 0 ? 1 : 0);
        texto << l.at(i).concepto;
    }
    EXPECT_EQ(texto.join(u' '), d.mercaderia);
    EXPECT_EQ(l.last().concepto, QStringLiteral("CRT UY0001001"));
    EXPECT_EQ(l.last().crt, 7);
}

class LineasCrtTest : public SitioDemoTest {};
ORV_DB_TEST_SUITE(LineasCrtTest);

TEST_P(LineasCrtTest, ASampleCrtGivesItsPartiesCityBorderAndTruck)
{
    crt &c = *og->crts;
    const int codigo = c.doy_codigo(QStringLiteral("UY0001001"), 0);
    ASSERT_GT(codigo, 0);
    ASSERT_TRUE(c.cargo(codigo));
    const DatosCrt d =
        datos_del_crt(c, {og->clientes1, og->ciudades, og->aduanasDna, og->camionesMic, og->manifiestos});
    EXPECT_EQ(d.codigo, codigo);
    EXPECT_EQ(d.numero, QStringLiteral("UY0001001"));
    EXPECT_EQ(d.remitente, QStringLiteral("FRIGORIFICO DEMO TACUAREMBO S.A."));
    EXPECT_EQ(d.destinatario, QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L."));
    EXPECT_EQ(d.destino, QStringLiteral("BUENOS AIRES"));
    EXPECT_EQ(d.frontera, QStringLiteral("FRAY BENTOS"));
    EXPECT_EQ(d.camion, QStringLiteral("STP1234"));
    EXPECT_EQ(d.factura, QStringLiteral("E-A 10452"));
    EXPECT_TRUE(d.mercaderia.startsWith(QStringLiteral("CARNE BOVINA CONGELADA, CORTES SIN HUESO\r\n")));
    EXPECT_EQ(d.flete, Dinero(1850));

    // The home country: "orvelin.ini" [CONFIGURACION] PAIS, else URUGUAY.
    paises &p = *og->paises1;
    EXPECT_EQ(pais_local(p), p.doy_codigo(QStringLiteral("URUGUAY")));
    grabo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("CONFIGURACION"), QStringLiteral("PAIS"),
                       QStringLiteral("ARGENTINA"));
    EXPECT_EQ(pais_local(p), p.doy_codigo(QStringLiteral("ARGENTINA")));
    EXPECT_NE(pais_local(p), 0);
}

// The country master keeps its names in capitals; the setting is typed by
// hand. A home country written "Uruguay" is still Uruguay: read as no
// country, every CRT coming home would propose its sender abroad as the
// invoice's client.
TEST_P(LineasCrtTest, TheHomeCountryOfTheSettingsIsFoundWhateverItsCase)
{
    paises &p = *og->paises1;
    const struct {
        const char *escrito, *pais;
    } casos[] = {{"Uruguay", "URUGUAY"}, {"argentina", "ARGENTINA"}, {" Brasil ", "BRASIL"}};
    for (const auto &c : casos) {
        grabo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("CONFIGURACION"), QStringLiteral("PAIS"),
                           QLatin1String(c.escrito));
        const int esperado = p.doy_codigo(QLatin1String(c.pais));
        ASSERT_NE(esperado, 0) << c.pais;
        EXPECT_EQ(pais_local(p), esperado) << c.escrito;
    }
}

TEST_P(LineasCrtTest, TheClientIsTheConsigneeWhenTheCrtComesHomeElseTheSender)
{
    crt &c = *og->crts;
    c.remitente = 10;
    c.destinatario = 20;
    const struct {
        int destino, local, cliente;
    } casos[] = {{1, 1, 20}, {2, 1, 10}, {0, 1, 10}, {5, 5, 20}};
    for (const auto &k : casos) {
        c.PaisDestino = k.destino;
        EXPECT_EQ(cliente_del_crt(c, k.local), k.cliente) << k.destino << " " << k.local;
    }
}

} // namespace
