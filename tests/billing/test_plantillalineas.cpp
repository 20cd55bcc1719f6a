// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice line templates: the reader of "lineas.txt" on any bytes, the
// seeding of the stored list from the file once; and the tax rates (a tax
// at a date, the VAT of the lines for the paper print, the totals in memory).
#include "qtprinters.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include "billing/factura.h"
#include "billing/plantillalineas.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "efactura/indicadoresfacturacion.h"
#include "masterdata/configuracion.h"

#include <QDir>
#include <QFile>

namespace {

TEST(PlantillaLineas, ReaderGivesStorableLinesFromAnyBytes)
{
    const QString larga(300, u'a');
    const struct {
        const char *caso;
        QByteArray bytes;
        QStringList lineas;
    } casos[] = {
        {"CR LF, an empty line kept, no line after the last break", "uno\r\n\r\ndos\r\n", {"uno", "", "dos"}},
        {"LF and CR alone", "uno\ndos\rtres", {"uno", "dos", "tres"}},
        {"ANSI",
         "Mercader\xed"
         "a [mercaderia]",
         {QStringLiteral("Mercadería [mercaderia]")}},
        {"UTF-8 with its signature",
         "\xef\xbb\xbfMercader\xc3\xad"
         "a",
         {QStringLiteral("Mercadería")}},
        {"control characters dropped, the tab kept", QByteArray("a\0b\x01\tc", 6), {"ab\tc"}},
        {"past the Basic Multilingual Plane dropped", "Flete \xf0\x9f\x9a\x9a", {"Flete "}},
        {"cut to the stored width", larga.toLatin1(), {larga.left(kLargoPlantillaLinea)}},
        {"empty", "", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(lineas_de_plantilla(c.bytes), c.lineas) << c.caso;
}

class PlantillaLineasTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TImpQuery q(db());
        for (const Tabla *t : {&tablas::TR000043, &tablas::TR000044, &tablas::TR000065, &tablas::TR000063,
                               &tablas::TR600097, &tablas::TR000064, &tablas::CONFIG_FACT})
            sql::aseguro_tabla(q, *t);
        indicadores = std::make_unique<EIndicadores_facturacion>(db());
        configuracion = std::make_unique<Configuracion>(db());
        configuracion->cargo();
        f = std::make_unique<factura>(db());
        factura::Vinculos v;
        v.indicadores = indicadores.get();
        v.configuracion = configuracion.get();
        f->vinculo(v);
        f->fecha = QDate(2024, 5, 2).startOfDay();
        anterior = QDir::currentPath();
        QDir::setCurrent(tempDir());
    }
    void TearDown() override
    {
        if (!anterior.isEmpty())
            QDir::setCurrent(anterior);
        DbTest::TearDown();
    }

    item_factura *linea(double importe, int indicador, double tasa, bool iva = true)
    {
        item_factura *l = f->add();
        l->importe = importe;
        l->ivaIndicador = indicador;
        l->TasaIVA = tasa;
        l->iva = iva;
        return l;
    }

    ScriptedDialogs dialogos;
    std::unique_ptr<EIndicadores_facturacion> indicadores;
    std::unique_ptr<Configuracion> configuracion;
    std::unique_ptr<factura> f;
    QString anterior;
};
ORV_DB_TEST_SUITE(PlantillaLineasTest);

TEST_P(PlantillaLineasTest, TemplatesAreSeededOnceFromTheFileOfTheWorkingFolder)
{
    // No file: an empty list and nothing stored.
    f->cargo_definicion_lineas_facturacion();
    EXPECT_TRUE(f->definicion_lineas_facturacion.isEmpty());

    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/lineas.txt"),
                            QStringLiteral("LINEAS.TXT"))); // found whatever its case
    f->cargo_definicion_lineas_facturacion();
    const QStringList esperadas{QStringLiteral("Flete internacional CRT [numero][$flete_int]"), QString(),
                                QStringLiteral("Mercadería: [mercaderia]")};
    EXPECT_EQ(f->definicion_lineas_facturacion, esperadas);
    EXPECT_EQ(filas_sql(db(), "select tipo, orden, texto from TR600097 order by orden"),
              (QStringList{"1|0|" + esperadas.at(0), "1|1|", "1|2|" + esperadas.at(2)}));

    // The next start reads the table, not the file.
    QFile::remove(QStringLiteral("LINEAS.TXT"));
    QFile otro(QStringLiteral("lineas.txt"));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.write("otra cosa\n");
    otro.close();
    factura segunda(db());
    segunda.cargo_definicion_lineas_facturacion();
    EXPECT_EQ(segunda.definicion_lineas_facturacion, esperadas);
    EXPECT_EQ(scalar(db(), "select count(*) from TR600097").toInt(), 3);

    // Edited and stored again: the kind-1 rows are the new list.
    segunda.definicion_lineas_facturacion = QStringList{QStringLiteral("Solo esta")};
    segunda.salvo_definicion_lineas_facturacion();
    EXPECT_EQ(filas_sql(db(), "select tipo, orden, texto from TR600097"), QStringList{"1|0|Solo esta"});
}

TEST_P(PlantillaLineasTest, RateOfATaxAtADate)
{
    exec(db(), "insert into TR000064 (impuesto, hasta, valor) values ('IVA', '20241231', 23)");
    exec(db(), "insert into TR000064 (impuesto, hasta, valor) values ('IVA', '20240502', 21)");
    exec(db(), "insert into TR000064 (impuesto, hasta, valor) values ('IVA', '20240430', 19)");
    exec(db(), "insert into TR000064 (impuesto, hasta, valor) values ('IVAMIN', '20240430', 9)");
    const struct {
        const char *impuesto;
        QDate fecha;
        int indicador;
        double tasa;
    } casos[] = {
        // Of the rows still valid, the one whose validity ends first: it
        // ends that very day.
        {"IVA", QDate(2024, 5, 2), 0, 21},    {"IVA", QDate(2024, 5, 3), 0, 23},
        {"IVA", QDate(2025, 1, 1), 0, 22},    // none: the basic indicator's
        {"IVAMIN", QDate(2024, 5, 2), 0, 10}, // none: the minimum indicator's
        {"IVAMIN", QDate(2024, 4, 1), 0, 9},  {"OTRO", QDate(2024, 5, 2), 0, 0},
        {"IVA", QDate(2024, 5, 2), 2, 10}, // an indicator leaves the table aside
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(f->doy_valor_impuesto(QLatin1String(c.impuesto), c.fecha, c.indicador), c.tasa)
            << c.impuesto << " " << c.fecha.toString().toStdString() << " " << c.indicador;
}

TEST_P(PlantillaLineasTest, VatAndTotalsOfTheLinesInMemory)
{
    EXPECT_EQ(f->iva().texto(2), QStringLiteral("0.00"));
    linea(100.05, 3, 22);
    linea(50, 2, 0);        // no stored rate: its indicator's
    linea(10, 0, 0);        // no rate, no indicator: the basic rate
    linea(30, 1, 0, false); // exempt
    // 22 % of 110.05 and 10 % of 50, each to the cent.
    EXPECT_EQ(f->iva().texto(2), QStringLiteral("29.21"));
    EXPECT_EQ(f->subtotal().texto(2), QStringLiteral("190.05"));
    EXPECT_EQ(f->subtotalex().texto(2), QStringLiteral("30.00"));
    EXPECT_EQ(f->subtotalgr().texto(2), QStringLiteral("160.05"));

    f->get_item(0)->Cantidad = 2;
    EXPECT_EQ(f->doy_subtotal_enMemoria(3).texto(2), QStringLiteral("100.05"));
    EXPECT_EQ(f->doy_iva_enMemoria(0).texto(2), QStringLiteral("27.01")); // 22.01 + 5.00
    configuracion->cantidadPorImporte = true;
    EXPECT_EQ(f->doy_subtotal_enMemoria(3).texto(2), QStringLiteral("200.10"));
    EXPECT_EQ(f->doy_subtotal_enMemoria(0).texto(2), QStringLiteral("290.10"));
    EXPECT_EQ(f->doy_iva_enMemoria(3).texto(2), QStringLiteral("44.02"));
    EXPECT_EQ(f->doy_total_enMemoria().texto(2), QStringLiteral("339.12")); // 290.10 + 44.02 + 5.00

    f->get_item(0)->concepto = QStringLiteral("Flete");
    f->get_item(1)->concepto = QStringLiteral("Seguro");
    EXPECT_EQ(f->doy_texto_conceptos(), QStringLiteral("Flete, Seguro, , "));
}

// The VAT of the lines is each rate's sum to the cent: lines of one rate are
// added before rounding, lines of two rates are rounded apart, and two rates
// whose doubles differ are two rates however close.
TEST_P(PlantillaLineasTest, VatIsRoundedOncePerRate)
{
    const struct {
        const char *caso;
        QList<std::pair<double, double>> lineas; // amount, rate
        const char *iva;
    } casos[] = {
        {"una tasa", {{0.02, 22}, {0.02, 22}}, "0.01"},           // 0.0088
        {"dos tasas", {{0.02, 22}, {0.02, 10}}, "0.00"},          // 0.0044 and 0.002
        {"tasas vecinas", {{0.02, 22}, {0.02, 21.999999999999996}}, "0.00"},
        {"sin tasa ni indicador", {{0.02, 0}, {0.02, 22}}, "0.01"}, // the basic rate, 22
        {"negativas", {{-0.03, 22}, {0.01, 22}, {-0.03, 10}}, "0.00"}, // -0.0044 and -0.003
    };
    for (const auto &c : casos) {
        f->Clear();
        for (const auto &[importe, tasa] : c.lineas)
            linea(importe, tasa == 0 ? 0 : 3, tasa);
        EXPECT_EQ(f->iva().texto(2), QLatin1String(c.iva)) << c.caso;
    }
}

} // namespace
