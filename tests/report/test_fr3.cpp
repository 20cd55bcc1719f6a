// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fr3plantilla.h"
#include "report/imagenqr.h"
#include "report/treportefr3.h"

#include "common/error.h"
#include "datosprueba.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::fr3;

namespace {

// The fixture template over a header set and `n` detail records.
void preparo(TReporteFr3 &r, int n)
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

int veces(const QString &texto, const QString &que)
{
    return int(texto.count(que));
}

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
    preparo(r, 25);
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
    preparo(r, 3);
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

TEST(TReporteFr3, SameReportAsHtmlAndOnAPdfFilePrinter)
{
    TReporteFr3 r;
    preparo(r, 25);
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

    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.path() + QStringLiteral("/impreso.pdf"));
    r.PrintTo(impresora);
    const QStringList paginas = paginas_pdf(dir.path() + QStringLiteral("/impreso.pdf"));
    ASSERT_EQ(paginas.size(), 6);
    EXPECT_TRUE(paginas[5].contains(QStringLiteral("RESUMEN 99.50")));
}
