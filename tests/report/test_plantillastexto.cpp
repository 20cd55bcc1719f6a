// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/treportefr3.h"

#include "common/ansi.h"
#include "datosprueba.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A report with a text template and the set CLIENTES (nombre, saldo).
void preparo_plantillastexto(TReporteFr3 &r, const QString &plantilla, const QStringList &nombres)
{
    // Inicializar runs before the extension, template and data set are set, so the report starts
    // from an empty state each time this helper is used.
    r.Inicializar();
    r.setExtension(QStringLiteral("TXT"));
    // The template is handed over as ANSI bytes, and lleno_plantillastexto decodes MsResult the
    // same way, so the strings compared below are plain text.
    r.LoadTemplateFromStream(orv::toAnsi(plantilla));
    // The field is declared as Nombre, yet the templates below write [nombre] and still receive
    // the names, so matching a tag to a field does not depend on case.
    TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("CLIENTES"));
    d->AddField(QStringLiteral("Nombre"));
    d->AddField(QStringLiteral("saldo"));
    // Each name becomes one record in the order given, and every record gets the same saldo of
    // 12.50, which the right-aligned cases expect.
    for (const QString &n : nombres) {
        d->AddRecord();
        d->AddData(QStringLiteral("Nombre"), n);
        d->AddData(QStringLiteral("saldo"), QStringLiteral("12.50"));
    }
}

QString lleno_plantillastexto(const QString &plantilla, const QStringList &nombres)
{
    TReporteFr3 r;
    preparo_plantillastexto(r, plantilla, nombres);
    // ParseTags locates the bracketed tags and their widths, and FillTags replaces them with
    // record values, so the two must run in this order.
    r.ParseTags();
    r.FillTags();
    // Every expected result below ends in CR LF after its last line, although no template here
    // ends with one.
    return orv::fromAnsi(r.MsResult);
}

} // namespace

// A tag's width counts both brackets, and its inner blanks choose the alignment. For example,
// "[nombre  ]" is 10 wide and gives "Ana Maria " on the left, "[ saldo]" is 8 wide and gives "
// 12.50" on the right, and "[  nombre   ]" is 13 wide with blanks on both sides, which centres the
// 9 letters.
TEST(PlantillasTexto, PlaceholdersAreFilledAtTheirWidthAndAlignment)
{
    const struct {
        const char *caso, *plantilla, *esperado;
    } casos[] = {
        {"left", "<[nombre  ]>", "<Ana Maria >"},
        {"right", "<[ saldo]>", "<   12.50>"},
        {"centre", "<[  nombre   ]>", "<  Ana Maria  >"},
        {"cut to the width", "[nombre]", "Ana Mari"},
        {"two occurrences take two records, then blanks", "[nombre   ][nombre   ][nombre   ]",
         "Ana Maria  Luis                  "},
        {"a tag no set has stays", "x[otro]x [nombre]", "x[otro]x Ana Mari"},
        {"] before [ and a lone [", "] [nombre    ] [", "] Ana Maria    ["},
    };
    // Every case fills from the same two records, Ana Maria then Luis. The third 11-wide [nombre]
    // finds no record left and becomes 11 blanks, while [otro] and stray brackets stay as written.
    for (const auto &c : casos)
        EXPECT_EQ(
            lleno_plantillastexto(QLatin1String(c.plantilla), {QStringLiteral("Ana Maria"), QStringLiteral("Luis")}),
            QString::fromUtf8(c.esperado) + QStringLiteral("\r\n"))
            << c.caso;
}

TEST(PlantillasTexto, TagsRecordTheirPlaceAndSet)
{
    TReporteFr3 r;
    preparo_plantillastexto(r, QStringLiteral("linea 0\r\nab[ Nombre ]c[x]"), {QStringLiteral("Ana")});
    r.ParseTags();
    ASSERT_EQ(r.Tags.Count(), 2);
    // Within "ab[ Nombre ]c[x]", the '[' is the third character and the ']' is the twelfth, and
    // the test expects Inicio 3 and Fin 13 for that span.
    const TReportTag *t = r.Tags.get_item(0);
    EXPECT_EQ(t->Nombre, QStringLiteral("nombre"));
    EXPECT_EQ(t->Dataset, r.DataSets.get_DataSetName(QStringLiteral("CLIENTES")));
    ASSERT_EQ(t->Items.size(), 1u);
    EXPECT_EQ(t->Items[0].Inicio, 3);
    EXPECT_EQ(t->Items[0].Fin, 13);
    // The second template line is expected as linea 1, so lines are counted from 0.
    EXPECT_EQ(t->Items[0].linea, 1);
    EXPECT_EQ(t->Items[0].Alineacion, taCenter);
    // [x] names no field of any set, so no data set is attached and the tag is left in the text.
    EXPECT_EQ(r.Tags.get_item(1)->Dataset, nullptr);
}

TEST(PlantillasTexto, SaveDocWritesTheFilledTextBesideTheOthers)
{
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_plantillastexto(r, QStringLiteral("Cliente: [nombre    ]\r\nSaldo: [ saldo]"),
                            {QStringLiteral("Señora Núñez")});
    r.setDestinationDirectory(dir.path());
    const QString path = r.SaveDoc(QStringLiteral("estado"));
    // SaveDoc builds the path from the destination directory, the given name and the extension,
    // and returns that path.
    EXPECT_EQ(path, dir.path() + QStringLiteral("/estado.TXT"));
    // "[nombre    ]" is 12 wide and "Señora Núñez" is exactly 12 characters, so nothing is cut or
    // padded. The file holds ANSI bytes.
    EXPECT_EQ(leo_archivo(path), orv::toAnsi(QStringLiteral("Cliente: Señora Núñez\r\nSaldo:    12.50\r\n")));

    r.setExtension(QStringLiteral("FR3"));
    // With the extension FR3, SaveDoc returns an empty path instead of writing a text file.
    EXPECT_TRUE(r.SaveDoc(QStringLiteral("otro")).isEmpty());
}

TEST(PlantillasTexto, TheFilledTextKeepsTheEncodingOfItsTemplate)
{
    // Editors of this desktop save UTF-8, with or without a signature; an
    // ANSI template stays ANSI, and so does one of plain ASCII.
    const QString plantilla = QStringLiteral("Teléfono: [nombre    ]|\r\nSaldo: [ saldo]");
    // "[nombre    ]|" spans 13 characters, so Núñez plus 7 blanks keeps the '|' in place.
    const QString lleno = QStringLiteral("Teléfono: Núñez       |\r\nSaldo:    12.50\r\n");
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        const char *caso;
        QByteArray plantilla, esperado;
    } casos[] = {
        {"ANSI", orv::toAnsi(plantilla), orv::toAnsi(lleno)},
        {"UTF-8", plantilla.toUtf8(), lleno.toUtf8()},
        {"UTF-8 with its signature", bom + plantilla.toUtf8(), bom + lleno.toUtf8()},
        {"ASCII", "[nombre   ]", orv::toAnsi(QStringLiteral("Núñez      \r\n"))},
    };
    for (const auto &c : casos) {
        TReporteFr3 r;
        // The empty template loaded by the helper is replaced by the raw bytes of each case, so
        // those bytes alone decide the encoding of MsResult.
        preparo_plantillastexto(r, QString(), {QStringLiteral("Núñez")});
        r.LoadTemplateFromStream(c.plantilla);
        r.ParseTags();
        r.FillTags();
        EXPECT_EQ(r.MsResult, c.esperado) << c.caso;
    }
}

TEST(PlantillasHtml, MasterRowsWithTheirDetailTables)
{
    QTemporaryDir dir;
    // Template files are written in ANSI, and the lambda returns the full file name that
    // setHtmlFile expects.
    auto escribo = [&](const char *nombre, const QString &texto) {
        QFile f(dir.filePath(QLatin1String(nombre)));
        f.open(QIODevice::WriteOnly);
        f.write(orv::toAnsi(texto));
        return f.fileName();
    };
    TReporteFr3 r;
    r.Inicializar();
    TReportDataSet *m = r.DataSets.AddReportDataSet(QStringLiteral("FACTURAS"));
    // <#LINEAS> matches the HTML tag of the detail set, and <#NADA> matches neither a field nor a
    // tag, which the expected output shows as XNADAX.
    m->setHtmlFile(escribo("facturas.html", QStringLiteral("<h1><#CLIENTE></h1>\r\n<table><#LINEAS></table><#NADA>")));
    TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("LINEAS"));
    d->setHtmlFile(escribo("lineas.html", QStringLiteral("<tr><td><#DETALLE></td></tr>")));
    d->setHtmlTag(QStringLiteral("lineas"));
    // The filter joins detail rows to the master row whose NUMERO equals FACTURA, so invoice 1
    // gets Flete and Seguro and invoice 2 gets Peaje.
    d->setFilter(QStringLiteral("FACTURAS.NUMERO=LINEAS.FACTURA"));
    const struct {
        const char *cliente, *numero;
    } facturas[] = {{"Sur & Cía <S.A.>", "1"}, {"Norte", "2"}};
    for (const auto &f : facturas) {
        m->AddRecord();
        m->AddData(QStringLiteral("CLIENTE"), QString::fromUtf8(f.cliente));
        m->AddData(QStringLiteral("NUMERO"), QLatin1String(f.numero));
    }
    const struct {
        const char *factura, *detalle;
    } lineas[] = {{"1", "Flete"}, {"1", "Seguro"}, {"2", "Peaje"}};
    for (const auto &l : lineas) {
        d->AddRecord();
        d->AddData(QStringLiteral("FACTURA"), QLatin1String(l.factura));
        d->AddData(QStringLiteral("DETALLE"), QLatin1String(l.detalle));
    }
    // Both sets build their data packets before HasHtmlFiles and BuildHtml are called.
    m->BuildDataPacket(QString(), true);
    d->BuildDataPacket(QString(), true);
    EXPECT_TRUE(r.HasHtmlFiles());
    // The lookup of "Lineas" finds the set tagged "lineas", so tag names match regardless of case.
    EXPECT_EQ(r.DataSetOfHtmlTag(QStringLiteral("Lineas")), d);

    QStringList html;
    r.BuildHtml(html);
    // Each line of the master template becomes one list entry per master row, and the detail rows
    // join with "\n" inside a single entry. Field values are escaped, with & < > becoming &amp;
    // &lt; &gt;.
    EXPECT_EQ(html, (QStringList{"<h1>Sur &amp; Cía &lt;S.A.&gt;</h1>",
                                 "<table><tr><td>Flete</td></tr>\n<tr><td>Seguro</td></tr></table>XNADAX",
                                 "<h1>Norte</h1>", "<table><tr><td>Peaje</td></tr></table>XNADAX"}));

    r.setReportFile(dir.filePath(QStringLiteral("salida.html")));
    EXPECT_EQ(r.SaveAsHtml(), dir.filePath(QStringLiteral("salida.html")));
    // SaveAsHtml writes each entry of the list followed by CR LF and returns the report file path.
    EXPECT_EQ(leo_archivo(dir.filePath(QStringLiteral("salida.html"))),
              orv::toAnsi(QStringLiteral("<h1>Sur &amp; Cía &lt;S.A.&gt;</h1>\r\n")) +
                  "<table><tr><td>Flete</td></tr>\n<tr><td>Seguro</td></tr></table>XNADAX\r\n"
                  "<h1>Norte</h1>\r\n<table><tr><td>Peaje</td></tr></table>XNADAX\r\n");
}

TEST(PlantillasHtml, TheHtmlKeepsTheEncodingOfItsTemplateAndEveryLetterOfItsValues)
{
    // A letter the ANSI code page lacks goes into an ANSI page as its
    // character reference; a UTF-8 template gives a UTF-8 page.
    const QString plantilla = QStringLiteral("<p>Teléfono: <#CLIENTE></p>");
    // The UTF-8 pages keep Łódź as it is, while the ANSI page writes Ł and ź as &#321; and &#378;,
    // their decimal code points.
    const QString lleno = QStringLiteral("<p>Teléfono: Núñez &amp; Łódź</p>\r\n");
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        const char *caso;
        QByteArray plantilla, esperado;
    } casos[] = {
        {"ANSI", orv::toAnsi(plantilla),
         orv::toAnsi(QStringLiteral("<p>Teléfono: Núñez &amp; &#321;ód&#378;</p>\r\n"))},
        {"UTF-8", plantilla.toUtf8(), lleno.toUtf8()},
        {"UTF-8 with its signature", bom + plantilla.toUtf8(), bom + lleno.toUtf8()},
    };
    for (const auto &c : casos) {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("clientes.html")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.plantilla);
        f.close();
        TReporteFr3 r;
        r.Inicializar();
        TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("CLIENTES"));
        d->setHtmlFile(f.fileName());
        // A value is added without AddRecord, and the page still shows it once.
        d->AddData(QStringLiteral("CLIENTE"), QStringLiteral("Núñez & Łódź"));
        d->BuildDataPacket(QString(), true);
        r.setReportFile(dir.filePath(QStringLiteral("salida.html")));
        ASSERT_EQ(r.SaveAsHtml(), dir.filePath(QStringLiteral("salida.html"))) << c.caso;
        EXPECT_EQ(leo_archivo(dir.filePath(QStringLiteral("salida.html"))), c.esperado) << c.caso;
    }
}
