// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fr3motor.h"
#include "report/fr3salida.h"
#include "report/pdfdirecto.h"
#include "report/fr3plantilla.h"
#include "report/imagenqr.h"
#include "report/treportefr3.h"

#include "common/error.h"
#include "datosprueba.h"
#include "impresorasprueba.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::fr3;

namespace {

// The fixture template over a header set and `n` detail records.
void preparo_fr3(TReporteFr3 &r, int n)
{
    r.Inicializar();
    ASSERT_TRUE(r.LoadTemplateFromStream(leo_archivo(dato(QStringLiteral("prueba.fr3")))));
    r.setReportName(QStringLiteral("Prueba"));
    TReportDataSet *cab = r.DataSets.AddReportDataSet(QStringLiteral("CAB"));
    cab->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Juan \"el\" <Gomez> & Cia"));
    cab->AddData(QStringLiteral("TOTAL"), 99.5);
    TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("DATOS"));
    for (int i = 1; i <= n; ++i) {
        d->AddRecord();
        d->AddData(QStringLiteral("LINEA"), QStringLiteral("Linea %1").arg(i, 2, 10, QLatin1Char('0')));
        d->AddData(QStringLiteral("IMPORTE"), i * 1000.5);
    }
    r.AddReport();
}

int veces(const QString &texto, const QString &que) { return int(texto.count(que)); }

} // namespace

TEST(Fr3Plantilla, ReadsBandsObjectsPicturesAndOldTextEncoding)
{
    Fr3Plantilla p;
    p.cargo(leo_archivo(dato(QStringLiteral("prueba.fr3"))));
    ASSERT_EQ(p.paginas.size(), 1u);
    EXPECT_EQ(p.paginas[0].papelMm, QSizeF(100, 80));
    EXPECT_EQ(p.paginas[0].bandas.size(), 7u);
    EXPECT_TRUE(p.tieneScript);
    const auto titulo = p.objetos(QStringLiteral("MemoTitulo"));
    ASSERT_EQ(titulo.size(), 1u);
    EXPECT_EQ(titulo[0]->texto, QStringLiteral("TITULO Señor"));
    EXPECT_TRUE(titulo[0]->fuente.bold());
    const auto logo = p.objetos(QStringLiteral("Logo"));
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0]->imagen.size(), QSize(4, 4));
    EXPECT_EQ(logo[0]->imagen.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(p.objetos(QStringLiteral("MemoCol"))[0]->fondo, QColor(0xF0, 0xF0, 0xF0));

    EXPECT_THROW(p.cargo("<no es un reporte/>"), EOrvError);
    EXPECT_THROW(p.cargo("<TfrxReport><TfrxReportPage"), EOrvError);
}

TEST(TReporteFr3, MasterDataBreaksPagesAndRepeatsHeadersAndFooters)
{
    TReporteFr3 r;
    preparo_fr3(r, 25);
    QTemporaryDir dir;
    r.setDestinationDirectory(dir.path());
    const QString pdf = r.SaveAsPdf();
    ASSERT_EQ(pdf, dir.path() + QStringLiteral("/Prueba.pdf"));
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(r.PageCount(), 3);
    const QString todo = paginas.join(QLatin1Char('\f'));
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("CABEZA Juan \"el\" <Gomez> & Cia")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("COLUMNA")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Hoja %1 de 3").arg(i + 1)));
        EXPECT_EQ(veces(paginas[i], QStringLiteral("TITULO")), i == 0 ? 1 : 0);
    }
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("TITULO Señor")));
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(veces(todo, QStringLiteral("Linea %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_TRUE(todo.contains(QStringLiteral("25,012.50")));
    EXPECT_EQ(veces(todo, QStringLiteral("[x]")), 25);
    EXPECT_EQ(veces(paginas[2], QStringLiteral("FIN DE LINEAS")), 1);
    EXPECT_EQ(veces(todo, QStringLiteral("FIN DE LINEAS")), 1);
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("RESUMEN 99.50")));
    EXPECT_FALSE(todo.contains(QStringLiteral("Desconocido")));
}

TEST(TReporteFr3, SecondReportAppendsItsPages)
{
    TReporteFr3 r;
    preparo_fr3(r, 3);
    EXPECT_EQ(r.PageCount(), 1);
    // Setting the name again clears the sets; the prepared pages stay.
    r.setReportName(QStringLiteral("Prueba"));
    TReportDataSet *cab = r.DataSets.AddReportDataSet(QStringLiteral("CAB"));
    cab->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Segundo"));
    r.AddReport();
    ASSERT_EQ(r.PageCount(), 2);
    QTemporaryDir dir;
    r.setReportFile(dir.path() + QStringLiteral("/dos"));
    const QStringList paginas = paginas_pdf(r.SaveAsPdf());
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Hoja 1 de 2")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("CABEZA Segundo")));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("Linea")));
}

TEST(TReporteFr3, SameReportAsHtmlAndOnAPrinter)
{
    TReporteFr3 r;
    preparo_fr3(r, 25);
    r.QR = imagen_qr(QStringLiteral("hola"));
    r.AddReport(); // again, now with the QR picture: pages 4 to 6
    QTemporaryDir dir;
    r.setReportFile(dir.path() + QStringLiteral("/prueba.html"));
    const QString html = r.SaveAsHtml();
    ASSERT_FALSE(html.isEmpty());
    const QString texto = QString::fromUtf8(leo_archivo(html));
    EXPECT_EQ(veces(texto, QStringLiteral("class=\"pagina\"")), 6);
    EXPECT_TRUE(texto.contains(QStringLiteral("Hoja 6 de 6")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CABEZA Juan &quot;el&quot; &lt;Gomez&gt; &amp; Cia")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Linea 25")));
    EXPECT_TRUE(texto.contains(QStringLiteral("alt=\"QR\"")));
    EXPECT_GE(veces(texto, QStringLiteral("data:image/png;base64,")), 9);

    // The printer gets the same pages as a PDF through lp.
    ImpresorasDePrueba impresoras;
    r.setPrinterName(QStringLiteral("Deposito"));
    r.setCopies(2);
    r.Print();
    EXPECT_EQ(impresoras.lp.program, QStringLiteral("lp"));
    EXPECT_EQ(impresoras.orden(), (QStringList{"-d", "Deposito", "-n", "2"}));
    EXPECT_TRUE(impresoras.preguntas.isEmpty());
    const QStringList paginas = paginas_pdf(impresoras.impreso());
    ASSERT_EQ(paginas.size(), 6);
    EXPECT_TRUE(paginas[5].contains(QStringLiteral("RESUMEN 99.50")));
}

namespace {

// A template of one page holding the given bands.
QByteArray plantilla_fr3(const QString &pagina, const QString &bandas)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\" ") +
            pagina + QStringLiteral(">") + bandas + QStringLiteral("</TfrxReportPage></TfrxReport>"))
        .toUtf8();
}

QString banda_fija(int filas, const QString &extra = QString(), const QString &memo = QStringLiteral("fila"))
{
    return QStringLiteral("<TfrxMasterData Name=\"B\" Top=\"10\" Height=\"20\" RowCount=\"%1\" %2>"
                          "<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"18\" Text=\"%3\"/>"
                          "</TfrxMasterData>")
        .arg(filas)
        .arg(extra, memo);
}

} // namespace

// A template's pictures are drawn from their own bytes only: a drawing (SVG)
// that names an image file would read it from the workstation's disk into
// every PDF the template prints or mails.
TEST(Fr3Plantilla, APictureIsDrawnFromItsOwnBytesNeverFromAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage rojo(4, 4, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    const QString archivo = dir.filePath(QStringLiteral("privado.png"));
    ASSERT_TRUE(rojo.save(archivo));
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        rojo.save(&b, "PNG");
    }
    const QByteArray dibujo = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                              "width=\"4\" height=\"4\"><image width=\"4\" height=\"4\" xlink:href=\"" +
                              archivo.toUtf8() + "\"/></svg>";
    const struct {
        const char *nombre;
        QByteArray bytes;
        QSize tamano;
    } casos[] = {
        {"a picture file", png, QSize(4, 4)},
        {"a drawing naming a file", dibujo, QSize(0, 0)},
        {"the same behind a class name", "\x09TSVGImage" + dibujo, QSize(0, 0)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Fr3Plantilla p;
        p.cargo(plantilla_fr3({}, QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\">"
                                                 "<TfrxPictureView Name=\"Logo\" Width=\"4\" Height=\"4\" "
                                                 "Picture.PropData=\"%1\"/></TfrxMasterData>")
                                      .arg(QString::fromLatin1(c.bytes.toHex()))));
        const auto logo = p.objetos(QStringLiteral("Logo"));
        ASSERT_EQ(logo.size(), 1u);
        EXPECT_EQ(logo[0]->imagen.size(), c.tamano);
    }
}

TEST(Fr3Plantilla, TemplatesPastTheirBoundsAreRefusedWithAMessage)
{
    const QString memo =
        QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\"><TfrxMemoView Name=\"M\" %1/></TfrxMasterData>");
    const struct {
        const char *nombre;
        QByteArray plantilla;
        QString mensaje;
    } casos[] = {
        {"rows without end", plantilla_fr3({}, banda_fija(2000000000)),
         "Plantilla invalida: el valor 2000000000 de RowCount esta fuera de rango (0 a 1000)"},
        {"a font height past an int", plantilla_fr3({}, memo.arg("Font.Height=\"1e300\"")),
         "Plantilla invalida: el valor 1e300 de Font.Height esta fuera de rango (-1000 a 1000)"},
        {"a position that is no number", plantilla_fr3({}, memo.arg("Left=\"nan\"")),
         "Plantilla invalida: el valor nan de Left esta fuera de rango (-100000 a 100000)"},
        {"no paper", plantilla_fr3("PaperWidth=\"0\"", {}),
         "Plantilla invalida: el valor 0 de PaperWidth esta fuera de rango (1 a 5000)"},
        {"a margin past the paper sizes", plantilla_fr3("TopMargin=\"1e9\"", {}),
         "Plantilla invalida: el valor 1e9 de TopMargin esta fuera de rango (0 a 5000)"},
        {"too many bands", plantilla_fr3({}, banda_fija(1).repeated(201)),
         "Plantilla invalida: mas de 200 bandas en la pagina Page1"},
        {"too many objects",
         plantilla_fr3({}, "<TfrxMasterData Name=\"B\" Height=\"20\">" +
                               QStringLiteral("<TfrxMemoView Name=\"M\"/>").repeated(2001) + "</TfrxMasterData>"),
         "Plantilla invalida: mas de 2000 objetos en la banda B"},
        {"too many pages",
         (QStringLiteral("<TfrxReport>") + QStringLiteral("<TfrxReportPage/>").repeated(21) +
          QStringLiteral("</TfrxReport>"))
             .toUtf8(),
         "Plantilla invalida: mas de 20 paginas"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Fr3Plantilla p;
        p.cargo(plantilla_fr3({}, banda_fija(3)));
        try {
            p.cargo(c.plantilla);
            ADD_FAILURE() << "loaded";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), c.mensaje);
        }
        EXPECT_TRUE(p.paginas.empty()); // nothing of it, nor of the one before
    }

    // At the bounds the template lays out.
    Fr3Plantilla p;
    p.cargo(plantilla_fr3("PaperHeight=\"5000\"", banda_fija(1000)));
    Fr3Motor motor;
    Fr3Preparado hecho;
    motor.preparo(p, hecho);
    size_t objetos = 0;
    for (const PaginaPreparada &pag : hecho.paginas)
        objetos += pag.elementos.size();
    EXPECT_EQ(objetos, 1000u);
}

// Rows that each start a page of their own: the first goes on the first
// page, which is still empty, and no blank page is printed before it.
TEST(Fr3Motor, ARowStartingANewPageLeavesNoBlankFirstPage)
{
    Fr3Plantilla p;
    p.cargo(plantilla_fr3({}, banda_fija(3, "StartNewPage=\"True\"")));
    Fr3Motor motor;
    Fr3Preparado hecho;
    motor.preparo(p, hecho);
    ASSERT_EQ(hecho.paginas.size(), 3u);
    for (const PaginaPreparada &pag : hecho.paginas)
        EXPECT_EQ(pag.elementos.size(), 1u);
}

TEST(Fr3Motor, AReportPastTheDocumentBoundsIsRefusedAndLeavesThePagesBefore)
{
    Fr3Plantilla una;
    una.cargo(plantilla_fr3({}, banda_fija(2)));
    // Eleven bands of a thousand rows, each row on a page of its own.
    Fr3Plantilla enorme;
    enorme.cargo(plantilla_fr3({}, banda_fija(1000, "StartNewPage=\"True\"").repeated(11)));
    Fr3Motor motor;
    Fr3Preparado hecho;
    motor.preparo(una, hecho);
    ASSERT_EQ(hecho.paginas.size(), 1u);
    try {
        motor.preparo(enorme, hecho);
        ADD_FAILURE() << "laid out";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El reporte pasa de 10000 paginas"));
    }
    EXPECT_EQ(hecho.paginas.size(), 1u);
    EXPECT_EQ(hecho.paginas[0].elementos.size(), 2u);

    // Objects and their lines count against what one document may hold:
    // two rows of one line each are four pieces.
    EXPECT_EQ(motor.maxPiezas, kMaxPiezasReporte);
    motor.maxPiezas = 9;
    motor.preparo(una, hecho);
    try {
        motor.preparo(una, hecho);
        ADD_FAILURE() << "laid out";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El reporte pasa de 9 objetos y lineas impresos"));
    }
    EXPECT_EQ(hecho.paginas.size(), 2u);
}

TEST(Fr3Motor, ALongWordIsCutIntoTheLongestPiecesThatFit)
{
    QFont fuente(QStringLiteral("DejaVu Sans"));
    fuente.setPixelSize(12);
    const QFontMetricsF fm(fuente);
    const QString palabra = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").repeated(300);
    for (const double ancho : {60.0, 7.0, 0.0, -5.0}) {
        SCOPED_TRACE(ancho);
        const QStringList lineas = envuelvo(palabra, fuente, ancho, true);
        EXPECT_EQ(lineas.join(QString()), palabra);
        for (int i = 0; i + 1 < lineas.size(); ++i) {
            const QString &l = lineas[i];
            // Fits, or is a single character; one more would not fit.
            EXPECT_TRUE(l.size() == 1 || fm.horizontalAdvance(l) <= ancho) << i;
            EXPECT_GT(fm.horizontalAdvance(l + lineas[i + 1].left(1)), ancho) << i;
        }
    }
}

TEST(TReporteFr3, ADescriptionLongerThanAPageGoesOnOverTheNextPages)
{
    // An invoice of three lines whose second one describes the goods in a
    // text of several pages: every word of it is printed once, the page
    // header and footer are on every page and the totals close the last.
    const QByteArray fr3 = plantilla_fr3(
        QStringLiteral("PaperWidth=\"100\" PaperHeight=\"80\" LeftMargin=\"5\" RightMargin=\"5\" TopMargin=\"5\" "
                       "BottomMargin=\"5\""),
        QStringLiteral(
            "<TfrxPageHeader Name=\"Cab\" Height=\"20\"><TfrxMemoView Name=\"C\" Width=\"300\" Height=\"18\" "
            "Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"FACTURA 123\"/></TfrxPageHeader>"
            "<TfrxMasterData Name=\"D\" Height=\"18\" DataSetName=\"DATOS\" Stretched=\"True\">"
            "<TfrxMemoView Name=\"L\" Width=\"200\" Height=\"18\" StretchMode=\"smActualHeight\" "
            "Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"[DATOS.&#34;LINEA&#34;]\"/>"
            "<TfrxMemoView Name=\"I\" Left=\"200\" Width=\"100\" Height=\"18\" HAlign=\"haRight\" "
            "Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"[DATOS.&#34;IMPORTE&#34;]\"/></TfrxMasterData>"
            "<TfrxReportSummary Name=\"R\" Height=\"20\"><TfrxMemoView Name=\"T\" Width=\"300\" Height=\"18\" "
            "Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"TOTAL 600.00\"/></TfrxReportSummary>"
            "<TfrxPageFooter Name=\"Pie\" Height=\"20\"><TfrxMemoView Name=\"P\" Width=\"300\" Height=\"18\" "
            "Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"Hoja [Page#] de [TotalPages#]\"/></TfrxPageFooter>"));
    QStringList palabras;
    for (int i = 1; i <= 150; ++i)
        palabras << QStringLiteral("Bulto%1").arg(i, 3, 10, QLatin1Char('0'));
    TReporteFr3 r;
    r.Inicializar();
    ASSERT_TRUE(r.LoadTemplateFromStream(fr3));
    r.setReportName(QStringLiteral("Larga"));
    TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("DATOS"));
    const QStringList lineas = {QStringLiteral("Flete Montevideo"), palabras.join(QLatin1Char(' ')),
                                QStringLiteral("Seguro de carga")};
    for (const QString &l : lineas) {
        d->AddRecord();
        d->AddData(QStringLiteral("LINEA"), l);
        d->AddData(QStringLiteral("IMPORTE"), QStringLiteral("200.00"));
    }
    r.AddReport();
    QTemporaryDir dir;
    r.setDestinationDirectory(dir.path());
    const QStringList paginas = paginas_pdf(r.SaveAsPdf());
    ASSERT_GE(paginas.size(), 3);
    EXPECT_EQ(r.PageCount(), paginas.size());
    const QString todo = paginas.join(QLatin1Char('\f'));
    for (const QString &p : palabras)
        EXPECT_EQ(veces(todo, p), 1) << p.toStdString();
    const int n = int(paginas.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(veces(paginas[i], QStringLiteral("FACTURA 123")), 1);
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Hoja %1 de %2").arg(i + 1).arg(n)));
    }
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Flete Montevideo")));
    EXPECT_EQ(veces(todo, QStringLiteral("Seguro de carga")), 1);
    EXPECT_TRUE(paginas[n - 1].contains(QStringLiteral("Seguro de carga")));
    EXPECT_EQ(veces(todo, QStringLiteral("TOTAL 600.00")), 1);
    EXPECT_TRUE(paginas[n - 1].contains(QStringLiteral("TOTAL 600.00")));
}

TEST(Fr3Motor, AMemoGrowsWithItsTextOnlyInABandThatStretches)
{
    // Three rows of a long description in a memo that stretches: rows never
    // print over each other; the band that does not stretch keeps the
    // memo's own height and shows what fits in it.
    const QString texto = QStringLiteral("palabra ").repeated(60).trimmed();
    for (const bool estirable : {true, false}) {
        SCOPED_TRACE(estirable);
        Fr3Plantilla p;
        p.cargo(plantilla_fr3(QStringLiteral("PaperHeight=\"297\""),
                              QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\" RowCount=\"3\" Stretched=\"%1\">"
                                             "<TfrxMemoView Name=\"M\" Width=\"200\" Height=\"18\" "
                                             "StretchMode=\"smActualHeight\" Font.Name=\"Arial\" "
                                             "Font.Height=\"-12\" Text=\"%2\"/></TfrxMasterData>")
                                  .arg(estirable ? QStringLiteral("True") : QStringLiteral("False"), texto)));
        Fr3Motor motor;
        Fr3Preparado hecho;
        motor.preparo(p, hecho);
        ASSERT_EQ(hecho.paginas.size(), 1u);
        const std::vector<Elemento> &el = hecho.paginas[0].elementos;
        ASSERT_EQ(el.size(), 3u);
        for (size_t i = 0; i + 1 < el.size(); ++i)
            EXPECT_LE(el[i].rect.bottom(), el[i + 1].rect.top() + 0.01) << i;
        for (const Elemento &e : el) {
            EXPECT_EQ(e.rect.height() > 18, estirable);
            EXPECT_EQ(e.lineas.join(QLatin1Char(' ')) == texto, estirable);
        }
    }
}

// A figure wider than its box (a total of a hundred thousand million in the
// totals column of the CFE templates) is drawn whole inside it, in a
// smaller size: cut at the box's edge it would print another amount, its
// first digits lost on the left of a right-aligned box, its last ones
// wrapped below a box of one line. A figure that fits, and a text that is
// no figure, keep the template's size.
TEST(Fr3Motor, AFigureWiderThanItsBoxIsDrawnWholeInsideIt)
{
    const struct {
        const char *texto, *alineado, *ajuste;
        bool achica;
    } casos[] = {
        {"100,000,000,000.00", "haRight", "False", true},
        {"-1,234,567,890,123.45", "haRight", "False", true},
        // Padded to the width of its column.
        {"   999999999999999.99", "haLeft", "False", true},
        {"999999999999999.99", "haRight", "True", true},
        {"1,000.00", "haRight", "False", false},
        {"Transportes del Litoral", "haRight", "False", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        Fr3Plantilla p;
        p.cargo(plantilla_fr3(QStringLiteral("PaperHeight=\"297\""),
                              QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\" RowCount=\"1\">"
                                             "<TfrxMemoView Name=\"M\" Left=\"10\" Width=\"105.8268\" "
                                             "Height=\"15.1181\" Font.Name=\"Arial\" Font.Height=\"-12\" "
                                             "HAlign=\"%1\" WordWrap=\"%2\" Text=\"%3\"/></TfrxMasterData>")
                                  .arg(QLatin1String(c.alineado), QLatin1String(c.ajuste), QLatin1String(c.texto))));
        Fr3Motor motor;
        Fr3Preparado hecho;
        motor.preparo(p, hecho);
        ASSERT_EQ(hecho.paginas.size(), 1u);
        ASSERT_EQ(hecho.paginas[0].elementos.size(), 1u);
        const Elemento &e = hecho.paginas[0].elementos[0];
        const QRectF hoja(0, 0, 800, 1200);
        const std::vector<LineaDibujada> lineas = lineas_dibujadas(e, hoja, 1, 1);
        ASSERT_EQ(lineas.size(), 1u);
        EXPECT_EQ(e.obj.fuente.pixelSize() < 12, c.achica);
        if (c.achica) {
            // The whole figure, inside the box.
            EXPECT_EQ(lineas[0].texto, QLatin1String(c.texto).trimmed());
            const double largo = QFontMetricsF(e.obj.fuente).horizontalAdvance(lineas[0].texto);
            EXPECT_GE(lineas[0].x, e.rect.left());
            EXPECT_LE(lineas[0].x + largo, e.rect.right());
        } else {
            EXPECT_EQ(lineas[0].texto, QLatin1String(c.texto));
        }
    }
}

// A figure inside its box but within a pixel of the box's inner width was
// drawn whole at the template's size, and still is: a box of one line that
// does not wrap cuts nothing of it.
TEST(Fr3Motor, AFigureThatFitsItsBoxKeepsItsSizeUpToTheBoxsEdge)
{
    const auto preparo = [](double ancho, const char *alineado) {
        Fr3Plantilla p;
        p.cargo(plantilla_fr3(QStringLiteral("PaperHeight=\"297\""),
                              QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\" RowCount=\"1\">"
                                             "<TfrxMemoView Name=\"M\" Left=\"10\" Width=\"%1\" "
                                             "Height=\"15.1181\" Font.Name=\"Arial\" Font.Height=\"-12\" "
                                             "HAlign=\"%2\" WordWrap=\"False\" Text=\"1,234,567.89\"/>"
                                             "</TfrxMasterData>")
                                  .arg(QString::number(ancho, 'f', 4), QLatin1String(alineado))));
        Fr3Motor motor;
        Fr3Preparado hecho;
        motor.preparo(p, hecho);
        return hecho;
    };
    const Fr3Preparado ancho = preparo(300, "haRight");
    ASSERT_EQ(ancho.paginas.size(), 1u);
    ASSERT_EQ(ancho.paginas[0].elementos.size(), 1u);
    const Objeto &o = ancho.paginas[0].elementos[0].obj;
    const double figura = QFontMetricsF(o.fuente).horizontalAdvance(QStringLiteral("1,234,567.89"));
    for (const double holgura : {0.0, 0.5}) {
        for (const char *alineado : {"haRight", "haLeft"}) {
            SCOPED_TRACE(std::string(alineado) + " " + std::to_string(holgura));
            const Fr3Preparado hecho = preparo(figura + 2 * o.gapX + holgura, alineado);
            ASSERT_EQ(hecho.paginas.size(), 1u);
            ASSERT_EQ(hecho.paginas[0].elementos.size(), 1u);
            const Elemento &e = hecho.paginas[0].elementos[0];
            EXPECT_EQ(e.obj.fuente.pixelSize(), o.fuente.pixelSize());
            EXPECT_EQ(e.lineas, QStringList{QStringLiteral("1,234,567.89")});
        }
    }
}

// A figure in a large font is made smaller in a moment: the template's
// figures of a thousand pixels in boxes a few figures wide are each drawn
// whole in the largest size that fits, without measuring every size on the
// way down (each one loads a font of its own, and the report stood still
// for seconds at every figure).
TEST(Fr3Motor, ALargeFigureIsMadeSmallerInAMoment)
{
    const QString figura = QStringLiteral("1,234.50");
    const QString memo = QStringLiteral("<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"44\" "
                                        "Height=\"18\" Font.Name=\"Arial\" Font.Height=\"-1000\" "
                                        "WordWrap=\"False\" Text=\"%1\"/>")
                             .arg(figura);
    Fr3Plantilla p;
    p.cargo(plantilla_fr3(QStringLiteral("PaperHeight=\"5000\""),
                          QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\" RowCount=\"40\">") +
                              memo.repeated(5) + QStringLiteral("</TfrxMasterData>")));
    Fr3Motor motor;
    Fr3Preparado hecho;
    QElapsedTimer reloj;
    reloj.start();
    motor.preparo(p, hecho);
    EXPECT_LT(reloj.elapsed(), 5000);
    size_t figuras = 0;
    for (const PaginaPreparada &pagina : hecho.paginas)
        for (const Elemento &e : pagina.elementos) {
            ++figuras;
            const double ancho = e.rect.width() - 2 * e.obj.gapX;
            QFont mayor = e.obj.fuente;
            mayor.setPixelSize(mayor.pixelSize() + 1);
            EXPECT_LE(QFontMetricsF(e.obj.fuente).horizontalAdvance(figura), ancho);
            EXPECT_GT(QFontMetricsF(mayor).horizontalAdvance(figura), ancho);
        }
    EXPECT_EQ(figuras, 200u);
}

TEST(TReporteFr3, ALongAddendaInTheTotalsGoesOnOverTheNextPages)
{
    // The totals of an invoice, at the foot of the last page or right after
    // the lines, with an addenda of more than a page: every word of it is
    // printed once, with the totals, and each page has its footer.
    QStringList palabras;
    for (int i = 1; i <= 150; ++i)
        palabras << QStringLiteral("Nota%1").arg(i, 3, 10, QLatin1Char('0'));
    for (const bool alPie : {true, false}) {
        SCOPED_TRACE(alPie);
        const QByteArray fr3 = plantilla_fr3(
            QStringLiteral("PaperWidth=\"100\" PaperHeight=\"80\" LeftMargin=\"5\" RightMargin=\"5\" TopMargin=\"5\" "
                           "BottomMargin=\"5\""),
            QStringLiteral(
                "<TfrxMasterData Name=\"D\" Height=\"18\" RowCount=\"2\"><TfrxMemoView Name=\"L\" Width=\"300\" "
                "Height=\"18\" Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"Flete\"/></TfrxMasterData>"
                "<TfrxReportSummary Name=\"R\" Top=\"50\" Height=\"40\" Stretched=\"True\" PrintAtBottom=\"%1\">"
                "<TfrxMemoView Name=\"T\" Width=\"300\" Height=\"18\" Font.Name=\"Arial\" Font.Height=\"-12\" "
                "Text=\"TOTAL 400.00\"/><TfrxMemoView Name=\"A\" Top=\"20\" Width=\"200\" Height=\"18\" "
                "StretchMode=\"smActualHeight\" Font.Name=\"Arial\" Font.Height=\"-12\" Text=\"%2\"/>"
                "</TfrxReportSummary><TfrxPageFooter Name=\"Pie\" Top=\"200\" Height=\"20\"><TfrxMemoView Name=\"P\" "
                "Width=\"300\" Height=\"18\" Font.Name=\"Arial\" Font.Height=\"-12\" "
                "Text=\"Hoja [Page#] de [TotalPages#]\"/></TfrxPageFooter>")
                .arg(alPie ? QStringLiteral("True") : QStringLiteral("False"), palabras.join(QLatin1Char(' '))));
        TReporteFr3 r;
        r.Inicializar();
        ASSERT_TRUE(r.LoadTemplateFromStream(fr3));
        r.setReportName(QStringLiteral("Adenda"));
        r.AddReport();
        QTemporaryDir dir;
        r.setDestinationDirectory(dir.path());
        const QStringList paginas = paginas_pdf(r.SaveAsPdf());
        ASSERT_GE(paginas.size(), 3);
        const QString todo = paginas.join(QLatin1Char('\f'));
        for (const QString &p : palabras)
            EXPECT_EQ(veces(todo, p), 1) << p.toStdString();
        EXPECT_EQ(veces(todo, QStringLiteral("Flete")), 2);
        EXPECT_EQ(veces(todo, QStringLiteral("TOTAL 400.00")), 1);
        const int n = int(paginas.size());
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(paginas[i].contains(QStringLiteral("Hoja %1 de %2").arg(i + 1).arg(n))) << i;
    }
}

namespace {

// The font family of the first text written with a style: the style
// attribute read as HTML, then its font-family read as a CSS string.
std::optional<QString> familia_html(const QString &html)
{
    const qsizetype estilo = html.indexOf(QStringLiteral("style=\"position:absolute;box-sizing"));
    if (estilo < 0)
        return std::nullopt;
    const qsizetype desde = estilo + 7;
    const qsizetype hasta = html.indexOf(QLatin1Char('"'), desde);
    QString css = html.mid(desde, hasta - desde);
    css.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const qsizetype f = css.indexOf(QStringLiteral("font-family:'"));
    if (f < 0)
        return std::nullopt;
    QString familia;
    for (qsizetype i = f + 13; i < css.size(); ++i) {
        if (css.at(i) == QLatin1Char('\''))
            return familia;
        if (css.at(i) == QLatin1Char('\\') && i + 1 < css.size())
            ++i;
        familia += css.at(i);
    }
    return std::nullopt;
}

} // namespace

TEST(Fr3Salida, AFontNameOfTheTemplateStaysInsideTheHtmlStyle)
{
    for (const QString &fuente : {QStringLiteral("Ar\"><script>alert(1)</script>"), QStringLiteral("Jim's Sans"),
                                  QStringLiteral("Barra\\Sans")}) {
        SCOPED_TRACE(fuente.toStdString());
        Fr3Plantilla p;
        p.cargo(plantilla_fr3(QString(), QStringLiteral("<TfrxMasterData Name=\"B\" Height=\"20\" RowCount=\"1\">"
                                                        "<TfrxMemoView Name=\"M\" Width=\"200\" Height=\"18\" "
                                                        "Font.Name=\"%1\" Text=\"hola\"/></TfrxMasterData>")
                                             .arg(fuente.toHtmlEscaped())));
        Fr3Motor motor;
        Fr3Preparado hecho;
        motor.preparo(p, hecho);
        const QString html = QString::fromUtf8(exporto_html(hecho, QStringLiteral("prueba")));
        EXPECT_FALSE(html.contains(QStringLiteral("<script")));
        EXPECT_EQ(html.count(QStringLiteral("<div")), 3); // the page, the memo and its line
        EXPECT_EQ(familia_html(html), fuente);
    }
}
