// SPDX-License-Identifier: LicenseRef-Orvelina
// HTML reports read back with Python's HTML parser, and the totals report's
// sums and averages.
#include "comun.h"

#include "common/archivos.h"
#include "common/tformatsettings.h"
#include "common/error.h"
#include "export/reportehtml.h"
#include "export/reportetotales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// Every row of a parsed table, its cells joined with "|".
QStringList filas_de(const QJsonValue &tabla)
{
    QStringList filas;
    for (const QJsonValue &fila : tabla.toArray()) {
        QStringList celdas;
        for (const QJsonValue &c : fila.toArray())
            celdas << c.toString();
        filas << celdas.join(u'|');
    }
    return filas;
}

orv::Listado resumen(const QList<QStringList> &filas)
{
    orv::Listado l;
    l.agrego_columna("Campo");
    l.agrego_columna("Total");
    l.agrego_columna("Promedio");
    for (const QStringList &f : filas)
        l.agrego_fila(f);
    return l;
}

class ReporteTest : public SalidaTest {
protected:
    QTemporaryDir temp;
    VariableEntorno tempEnv{"TEMP", temp.path().toLocal8Bit()};
    ~ReporteTest() override { borro_reportes_temporales(); }
};

// The list with every kind of text, a list without rows (no table, not even
// its title), and the two summaries: every value as it was, no markup of
// the values taken for markup, the charset declared.
TEST_F(ReporteTest, TablasConSusValoresIntactos)
{
    const QString ruta =
        GeneroReporteHTML("Deudores & <cía>", "Cliente: \"A\" & 'B' </STRONG>",
                          {listado_de_prueba(), orv::Listado{},
                           resumen({{"A & B", "1,234.50"}, {"<i>x</i>", "-20.00"}}), resumen({{"Ñandú", "3", "1.50"}})},
                          {kTablaCompleta, kTablaCompleta, kTablaDosColumnas, kTablaTresColumnas},
                          {"Detalle <1>", "Vacía", "TOTALES & más", "PROMEDIOS"}, true);
    EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith("GES"));
    EXPECT_TRUE(ruta.endsWith(".HTML"));
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(temp.path()).absolutePath());
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos[0].toLocalFile(), ruta);

    const QJsonObject html = leo_html(ruta);
    EXPECT_EQ(html.value("charset").toString(), "utf-8");
    EXPECT_EQ(html.value("titulo").toString(), "Reportes - Vexmundal");
    // The page's own table and three inner ones; no <b>, <i> from the values.
    const QJsonObject etiquetas = html.value("etiquetas").toObject();
    EXPECT_EQ(etiquetas.value("table").toInt(), 4);
    EXPECT_FALSE(etiquetas.contains("b"));
    EXPECT_FALSE(etiquetas.contains("i"));
    EXPECT_EQ(etiquetas.value("strong").toInt(), 2 + 5 + 3); // title, subtitle; headers; three table titles
    EXPECT_EQ(html.value("fuertes").toArray(), (QJsonArray{"Deudores & <cía>", "Cliente: \"A\" & 'B' </STRONG>"}));

    const QJsonArray tablas = html.value("tablas").toArray();
    ASSERT_EQ(tablas.size(), 3);
    EXPECT_EQ(filas_de(tablas[0]), (QStringList{
                                       "Detalle <1>",
                                       "Fecha|Cliente|Importe|Código|Cantidad",
                                       "05/11/2024|A & B <SA>|1,234.50|12345678901234567890|3",
                                       "31/12/2023|Peña \"Ñandú\" 'sur'|-20.00|00123|0.50",
                                       "||||",
                                       "01/02/2024|<b>negrita</b>|10.50|2147483648|-1,000",
                                       "|TOTAL|1,225.00||",
                                   }));
    EXPECT_EQ(filas_de(tablas[1]), (QStringList{"TOTALES & más", "A & B|1,234.50", "<i>x</i>|-20.00"}));
    EXPECT_EQ(filas_de(tablas[2]), (QStringList{"PROMEDIOS", "Ñandú|3|1.50"}));

    // Columns aligned as the list says; empty cells after the first hold a
    // non-breaking space, an empty first cell nothing.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains("<TD ALIGN=\"right\" VALIGN=\"TOP\">\r\n<FONT FACE=\"Verdana, Arial, Helvetica\" "
                               "SIZE=\"1\" COLOR=\"#000000\">\r\n-20.00\r\n"));
    EXPECT_TRUE(texto.contains("<TD ALIGN=\"center\" VALIGN=\"TOP\">\r\n<FONT FACE=\"Verdana, Arial, Helvetica\" "
                               "SIZE=\"1\" COLOR=\"#000000\">\r\n00123\r\n"));
    EXPECT_TRUE(texto.contains("SIZE=\"1\" COLOR=\"#000000\">\r\n&nbsp;\r\n"));
    EXPECT_TRUE(texto.endsWith("</TABLE>\r\n</BODY></HTML>\r\n"));
}

TEST_F(ReporteTest, SinFilasNoHayTablas)
{
    const QJsonObject html = leo_html(GeneroReporteHTML("Vacío", "", {orv::Listado{}}, {1}, {""}, false));
    EXPECT_EQ(html.value("etiquetas").toObject().value("table").toInt(), 1);
    EXPECT_TRUE(abiertos.isEmpty());
}

// Header lines, one row each; without any, one empty row.
TEST_F(ReporteTest, LineasDeCabecera)
{
    const QJsonObject con =
        leo_html(GeneroReporteHTMLResguardos("R", QStringList{"Línea <1>", "Línea & 2"}, {}, {}, {}, false));
    EXPECT_EQ(con.value("fuertes").toArray(), (QJsonArray{"R", "Línea <1>", "Línea & 2"}));
    const QJsonObject sin = leo_html(GeneroReporteHTMLRecibos("R", std::nullopt, {}, {}, {}, false));
    EXPECT_EQ(sin.value("fuertes").toArray(), (QJsonArray{"R", ""}));
}

// Two reports in a row are two files; the reports of the run are deleted
// (as the end of the program does); nothing to open them with is a failure
// the clerk hears of.
TEST_F(ReporteTest, ArchivosTemporales)
{
    const QString a = GeneroReporteHTML("A", "", {}, {}, {}, false);
    const QString b = GeneroReporteHTML("B", "", {}, {}, {}, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(reportes_temporales(), (QStringList{a, b}));
    borro_reportes_temporales();
    EXPECT_FALSE(QFileInfo::exists(a) || QFileInfo::exists(b));
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    abre = false;
    EXPECT_THROW(GeneroReporteHTML("C", "", {}, {}, {}, true), EOrvError);
}

// ---------------------------------------------------------------- totals

TEST(Totales, TextoDeUnTotal)
{
    fijo_separadores_principal();
    const struct {
        const char *importe;
        const char *texto;
    } casos[] = {{"1234567.891", "1,234,567.89"}, {"-1234.5", "-1,234.50"}, {"0", "-"},       {"-0.004", "-"},
                 {"999.995", "1,000.00"},         {"0.5", "0.50"},          {"123", "123.00"}};
    for (const auto &c : casos)
        EXPECT_EQ(texto_total(Dinero::de_texto(c.importe)).toStdString(), c.texto) << c.importe;
}

// Sums and averages as the columns are shown: separators read, total and
// blank rows and blank cells left out, a word zeroes its column, a column
// without numbers has no average.
TEST(Totales, SumasYPromedios)
{
    fijo_separadores_principal();
    struct Caso {
        const char *nombre;
        QStringList textos;
        QList<bool> totales; // per row; missing: false
        const char *suma;
        const char *promedio;
        int cantidad;
    };
    const Caso casos[] = {
        {"ejemplo", {"10.50", "20", "30.25"}, {}, "60.75", "20.25", 3},
        {"separadores y negativos", {"1,234.50", "-20.00", "-1,000"}, {}, "214.50", "71.50", 3},
        {"total y blancos fuera",
         {"10", "", "  ", "20", "30"},
         {false, false, false, false, true},
         "30.00",
         "15.00",
         2},
        {"una palabra", {"10", "diez"}, {}, "-", "-", 0},
        // Thousands come in groups of three: these are no amount shown.
        {"grupo corto al final", {"10", "1,5"}, {}, "-", "-", 0},
        {"grupo corto en medio", {"10", "1,23,456"}, {}, "-", "-", 0},
        {"sin filas", {}, {}, "-", "-", 0},
        {"solo el total", {"100"}, {true}, "-", "-", 0},
        {"promedio redondeado", {"1", "1", "2"}, {}, "4.00", "1.33", 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        orv::Listado l;
        l.agrego_columna("Importe", orv::TipoColumna::Importe, orv::Alineacion::Derecha);
        l.agrego_columna("Texto");
        for (int i = 0; i < c.textos.size(); ++i)
            l.agrego_fila({c.textos[i], "x"}, c.totales.value(i));
        const QList<CampoTotales> campos = campos_totales(l, {"importe"});
        ASSERT_EQ(campos.size(), 2);
        EXPECT_TRUE(campos[0].numerico);
        EXPECT_EQ(campos[0].textoSuma.toStdString(), c.suma);
        EXPECT_EQ(campos[0].textoPromedio.toStdString(), c.promedio);
        EXPECT_EQ(campos[0].cantidad, c.cantidad);
        EXPECT_FALSE(campos[1].numerico);
        EXPECT_EQ(campos[1].textoSuma, "-");
        EXPECT_EQ(campos[1].textoPromedio, "-");
    }
}

TEST(Totales, SobreLaListaDePrueba)
{
    fijo_separadores_principal();
    const QList<CampoTotales> campos = campos_totales(listado_de_prueba(), {"Importe", "Cantidad", "Código"});
    ASSERT_EQ(campos.size(), 5);
    // The total row and the blank row are not summed.
    EXPECT_EQ(campos[2].suma, Dinero::de_texto("1225"));
    EXPECT_EQ(campos[2].textoPromedio, "408.33");
    EXPECT_EQ(campos[4].textoSuma, "-996.50");
    EXPECT_EQ(campos[4].textoPromedio, "-332.17");
    // Twenty digits are a number too; the sum is exact.
    EXPECT_EQ(campos[3].suma, Dinero::de_texto("12345678901234567890") + 123 + Dinero::de_texto("2147483648"));
}

// The report's lists: "#" numbers the rows that are neither totals nor
// blank; only listed fields are printed and only their shown sums and
// averages.
TEST(Totales, ListasDelReporte)
{
    fijo_separadores_principal();
    const orv::Listado l = listado_de_prueba();
    QList<CampoTotales> campos = campos_totales(l, {"Importe", "Cantidad"});
    campos[1].listado = false;
    campos[3].listado = false;
    campos[2].mostrarSuma = true;
    campos[2].mostrarPromedio = true;
    campos[4].mostrarPromedio = true;
    campos[4].listado = false; // not listed: its average is not reported
    const ListasTotales r = listas_totales(l, campos, true);
    QStringList columnas;
    for (const auto &c : r.impresion.columnas)
        columnas << c.titulo;
    EXPECT_EQ(columnas, (QStringList{"#", "Fecha", "Importe"}));
    EXPECT_EQ(r.impresion.columnas[2].alineacion, orv::Alineacion::Derecha);
    QStringList filas;
    for (const auto &f : r.impresion.filas)
        filas << f.textos.join(u'|') + (f.total ? "*" : "");
    EXPECT_EQ(filas, (QStringList{"1|05/11/2024|   1,234.50", "2|31/12/2023|-20.00", "||", "3|01/02/2024|10.50",
                                  "||1,225.00*"}));
    ASSERT_EQ(r.totales.filas.size(), 1);
    EXPECT_EQ(r.totales.filas[0].textos, (QStringList{"Importe", "1,225.00"}));
    ASSERT_EQ(r.promedios.filas.size(), 1);
    EXPECT_EQ(r.promedios.filas[0].textos, (QStringList{"Importe", "408.33"}));
}

// With sums shown: the main table and "TOTALES" and "PROMEDIOS"; without,
// the main table alone, with an empty title.
TEST_F(ReporteTest, ReporteDeTotales)
{
    const orv::Listado l = listado_de_prueba();
    QList<CampoTotales> campos = campos_totales(l, {"Importe"});
    const QJsonObject solo = leo_html(escribo_reporte_totales("T", "S", l, campos, false, false));
    ASSERT_EQ(solo.value("tablas").toArray().size(), 1);
    EXPECT_EQ(filas_de(solo.value("tablas").toArray()[0]).first(), "");

    campos[2].mostrarSuma = true;
    const QJsonObject con = leo_html(escribo_reporte_totales("T", "S", l, campos, false, false));
    const QJsonArray tablas = con.value("tablas").toArray();
    ASSERT_EQ(tablas.size(), 2); // PROMEDIOS has no rows
    EXPECT_EQ(filas_de(tablas[1]), (QStringList{"TOTALES", "Importe|1,225.00"}));

    // A list without rows: a dash for its sum and its average.
    orv::Listado vacia = l;
    vacia.filas.clear();
    QList<CampoTotales> sin = campos_totales(vacia, {"Importe"});
    sin[2].mostrarSuma = sin[2].mostrarPromedio = true;
    const QJsonArray t = leo_html(escribo_reporte_totales("T", "S", vacia, sin, true, false)).value("tablas").toArray();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(filas_de(t[0]), (QStringList{"TOTALES", "Importe|-"}));
    EXPECT_EQ(filas_de(t[1]), (QStringList{"PROMEDIOS", "Importe|-"}));
}

} // namespace
