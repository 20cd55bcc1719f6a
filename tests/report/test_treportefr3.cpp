// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tfrmseldestfr3.h"
#include "report/treportefr3.h"
#include "report/fr3plantilla.h"

#include "common/ansi.h"
#include "common/error.h"
#include "datosprueba.h"
#include "formularios.h"
#include "common/settings.h"
#include "scripteddialogs.h"
#include "tempregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void preparo_treportefr3(TReporteFr3 &r, const QString &dir)
{
    r.Inicializar();
    r.LoadTemplateFromStream(leo_archivo(dato(QStringLiteral("prueba.fr3"))));
    r.setReportName(QStringLiteral("Prueba"));
    r.setDestinationDirectory(dir);
    TReportDataSet *cab = r.DataSets.AddReportDataSet(QStringLiteral("CAB"));
    cab->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Juan"));
    TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("DATOS"));
    d->AddData(QStringLiteral("LINEA"), QStringLiteral("única"));
    r.AddReport();
}

} // namespace

TEST(TFrmSelDestFr3, ButtonsFollowTheFlags)
{
    const struct {
        bool pdf, imprimir, html, vxml, excel;
        QStringList visibles;
        TReportResult res;
    } casos[] = {
        {true, false, false, false, false, {"BtnDoc"}, RepPdf},
        {false, true, false, false, false, {"BtnImp"}, RepPrint},
        {true, true, false, true, false, {"BtnDoc", "BtnImp", "BtnVxml"}, RepNone},
        {true, true, true, true, true, {"BtnDoc", "BtnImp", "BtnHtml", "BtnVxml", "btnexcel"}, RepNone},
        {false, false, false, false, true, {"btnexcel"}, RepExcel},
        {false, false, false, false, false, {}, RepNone},
    };
    int anchoAnterior = 0;
    for (const auto &c : casos) {
        TReporteFr3 r;
        r.PdfDocument = c.pdf;
        r.PrintDocument = c.imprimir;
        r.HtmlDocument = c.html;
        r.Vxml = c.vxml;
        r.XlsDocument = c.excel;
        TFrmSelDestFr3 dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Seleccionar Destino del Documento"));
        dlg.Set_Reporte(&r);
        SCOPED_TRACE(c.visibles.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(orden_tab(&dlg), c.visibles);
        EXPECT_EQ(dlg.res, c.res);
        // Left to right at the top, none over another, each at least 129 x 57.
        int derecha = 0;
        for (const QString &nombre : c.visibles) {
            const QToolButton *b = dlg.findChild<QToolButton *>(nombre);
            EXPECT_GE(b->width(), 129);
            EXPECT_GE(b->height(), 57);
            EXPECT_EQ(b->y(), 16);
            EXPECT_GT(b->x(), derecha);
            derecha = b->geometry().right();
        }
        EXPECT_GE(dlg.height(), 85);
        EXPECT_LT(derecha, dlg.width());
        if (c.visibles.size() == 5) {
            EXPECT_GT(dlg.width(), anchoAnterior);
            miro(&dlg, QStringLiteral("FrmSelDestFr3"));
        }
        anchoAnterior = dlg.width();
    }
    TFrmSelDestFr3 dlg;
    EXPECT_EQ(controles(&dlg), (QStringList{"BtnDoc", "BtnImp", "BtnHtml", "BtnVxml", "btnexcel"}));
    EXPECT_EQ(dlg.findChild<QToolButton *>(QStringLiteral("BtnHtml"))->text(), QStringLiteral("Html"));
    EXPECT_EQ(dlg.btnexcel->text(), QStringLiteral("Excel"));
}

TEST(TReporteFr3, ExecuteWritesThePdfAloneOrAsChosen)
{
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path()); // only PDF and print after Inicializar
    r.PrintDocument = false;
    r.Execute(false);
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.pdf")));
    EXPECT_FALSE(r.OpenResult);

    QFile::remove(dir.path() + QStringLiteral("/Prueba.pdf"));
    r.PrintDocument = true;
    r.Vxml = true;
    ScriptedDialogs dialogos;
    dialogos.answerForm<TFrmSelDestFr3>([](TFrmSelDestFr3 &d) { d.BtnDoc->click(); });
    r.Execute(false);
    EXPECT_EQ(dialogos.forms, QStringList{"FrmSelDestFr3"});
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.pdf")));

    r.XlsDocument = true; // the spreadsheet writes nothing
    r.PdfDocument = r.PrintDocument = r.Vxml = false;
    r.Execute(false);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Prueba.pdf")});
}

TEST(TReporteFr3, PdfThatCannotBeReplacedIsNotReportedAsWritten)
{
    ScriptedDialogs dialogos;
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path() + QStringLiteral("/")); // already with its separator
    EXPECT_EQ(r.DestinationDirectory(), dir.path() + QStringLiteral("/"));
    // A folder of the PDF's name stands for a file held open by a viewer.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Prueba.pdf/dentro")));
    EXPECT_EQ(r.SaveAsPdf(), QString());
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error)[0],
              QStringLiteral("Archivo Destino ya existe y no pudo ser eliminado\n"
                             "Probablemente este abierto por alguna aplicacion\nArchivo: ") +
                  dir.path() + QStringLiteral("/Prueba.pdf"));

    r.setReportFile(QStringLiteral("otro"));
    QFile viejo(dir.path() + QStringLiteral("/otro.pdf"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    EXPECT_EQ(r.SaveAsPdf(), dir.path() + QStringLiteral("/otro.pdf"));
    EXPECT_TRUE(leo_archivo(dir.path() + QStringLiteral("/otro.pdf")).startsWith("%PDF"));

    QByteArray enMemoria;
    r.PdfStream = &enMemoria;
    r.setReportFile(QStringLiteral("memoria"));
    EXPECT_FALSE(r.SaveAsPdf().isEmpty());
    EXPECT_TRUE(enMemoria.startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/memoria.pdf")));
}

TEST(TReporteFr3, EmptyOrBrokenTemplateIsAnError)
{
    TReporteFr3 r;
    r.Inicializar();
    EXPECT_FALSE(r.LoadTemplateFromStream(QByteArray()));
    QTemporaryDir dir;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(dir.path()); // no local template, and the site does not answer
    r.setReportName(QStringLiteral("NoExiste"));
    QDir::setCurrent(antes);
    try {
        r.AddReport();
        FAIL() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Plantilla invalida"));
    }
    r.LoadTemplateFromStream("no es xml");
    EXPECT_THROW(r.AddReport(), EOrvError);
    EXPECT_EQ(r.SaveAsXls(), QString());
    r.setDestinationDirectory(QStringLiteral("/tmp/x"));
    EXPECT_EQ(r.SaveAsDoc(QStringLiteral("doc")), QStringLiteral("/tmp/x/doc.docx"));
    EXPECT_EQ(r.SaveAsDoc(QString()), QString());
}

// A template is parsed once for its bytes: the next report made from them
// reuses it, and a template stored anew (other bytes) is parsed anew.
TEST(TReporteFr3, ATemplateIsParsedOnceForItsBytesAndAnewWhenItChanges)
{
    QTemporaryDir dir;
    const QByteArray plantilla = leo_archivo(dato(QStringLiteral("prueba.fr3"))).replace("COLUMNA", "COLUMNA UNO");
    int veces = 0;
    const auto html = [&](const QByteArray &bytes) {
        TReporteFr3 r;
        r.Inicializar();
        r.LoadTemplateFromStream(bytes);
        r.setReportName(QStringLiteral("Prueba"));
        r.setReportFile(dir.filePath(QStringLiteral("prueba%1.html").arg(++veces)));
        r.DataSets.AddReportDataSet(QStringLiteral("CAB"))->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Juan"));
        r.DataSets.AddReportDataSet(QStringLiteral("DATOS"))->AddData(QStringLiteral("LINEA"), QStringLiteral("una"));
        r.AddReport();
        return QString::fromUtf8(leo_archivo(r.SaveAsHtml()));
    };
    const int antes = orv::fr3::plantillas_parseadas();
    EXPECT_TRUE(html(plantilla).contains(QStringLiteral("COLUMNA UNO")));
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 1);
    EXPECT_TRUE(html(plantilla).contains(QStringLiteral("COLUMNA UNO")));
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 1);

    const QString cambiada = html(QByteArray(plantilla).replace("COLUMNA UNO", "COLUMNA DOS"));
    EXPECT_TRUE(cambiada.contains(QStringLiteral("COLUMNA DOS")));
    EXPECT_FALSE(cambiada.contains(QStringLiteral("COLUMNA UNO")));
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 2);
    // A broken template is refused each time and kept nowhere.
    EXPECT_THROW(html("<TfrxReport><roto"), EOrvError);
    EXPECT_THROW(html("<TfrxReport><roto"), EOrvError);
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 2);
}

TEST(TReporteFr3, TemplateFromTheWorkingFolderWhenNoneWasGiven)
{
    QTemporaryDir dir;
    QFile::copy(dato(QStringLiteral("prueba.fr3")), dir.path() + QStringLiteral("/Local.fr3"));
    const QString antes = QDir::currentPath();
    QDir::setCurrent(dir.path());
    TReporteFr3 r;
    r.Inicializar();
    r.setReportName(QStringLiteral("Local"));
    QDir::setCurrent(antes);
    EXPECT_TRUE(r.TemplateLoaded());
    r.AddReport();
    EXPECT_EQ(r.PageCount(), 1);
}

TEST(TReporteFr3, PrintJobFilesForThePrintProgram)
{
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path());
    TReportDataSet *vacio = r.DataSets.AddReportDataSet(QStringLiteral("VACIO"));
    Q_UNUSED(vacio);
    const QString vxml = r.SaveAsVXml(QStringLiteral("trabajo"));
    const QString d = dir.path() + QLatin1Char('/');
    EXPECT_EQ(vxml, d + QStringLiteral("trabajo.vxml"));
    EXPECT_EQ(r.TemplateFile(), d + QStringLiteral("trabajo.fr3"));
    EXPECT_EQ(leo_archivo(r.TemplateFile()), leo_archivo(dato(QStringLiteral("prueba.fr3"))));
    const QByteArray esperado = orv::toAnsi(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<PARAMETERS copies=\"0\">\r\n\t<TEMPLATES>\r\n"
                       "\t\t<TEMPLATE file=\"%1trabajo.fr3\">\r\n"
                       "\t\t        <DATA name=\"CAB\" file=\"%1CAB.xml\" />\r\n"
                       "\t\t        <DATA name=\"DATOS\" file=\"%1DATOS.xml\" />\r\n"
                       "\t\t        <DATA name=\"VACIO\" file=\"\" />\r\n"
                       "\t\t</TEMPLATE>\r\n\t</TEMPLATES>\r\n</PARAMETERS>\r\n")
            .arg(d));
    EXPECT_EQ(leo_archivo(vxml), esperado);
    EXPECT_TRUE(leo_archivo(d + QStringLiteral("DATOS.xml")).contains("LINEA=\"única\""));
    EXPECT_FALSE(r.UseStream);
}

TEST(TReporteFr3, PrintAsksForAPrinterOrUsesTheNamedOne)
{
    ScriptedDialogs dialogos;
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path());
    dialogos.printerAnswers.enqueue(std::nullopt); // cancelled: nothing happens
    r.Print();
    EXPECT_EQ(r.PrinterName(), QString());
    r.setPrinterName(QStringLiteral("No-Existe-Esta-Impresora"));
    r.setCopies(0);
    EXPECT_THROW(r.Print(), EOrvError);
}

TEST(TReporteFr3, DebugFlagOffersThePrintJobWhichGoesToTheChosenFolder)
{
    TempRegistry registro;
    TempRegistry::set(QStringLiteral("Software\\Vexmundal"), QStringLiteral("DEBUG"), 1);
    ScriptedDialogs dialogos;
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, QString());
    r.PdfDocument = r.PrintDocument = false; // only the print job, through the flag
    TFrmSelDestFr3 dlg;
    dlg.Set_Reporte(&r);
    EXPECT_TRUE(dlg.BtnVxml->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.res, RepVxml);

    dialogos.fileAnswers.enqueue(dir.path());
    r.Execute(false);
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.vxml")));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/DATOS.xml")));
    EXPECT_EQ(leo_ini_registro(QString(), QStringLiteral("VXML"), QStringLiteral("DIRECTORY")), dir.path());

    dialogos.fileAnswers.enqueue(QString()); // cancelled: nothing more
    QFile::remove(dir.path() + QStringLiteral("/Prueba.vxml"));
    r.Execute(false);
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/Prueba.vxml")));
}
