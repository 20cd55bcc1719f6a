// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tfrmseldestfr3.h"

#include "entry/preguntasreporte.h"
#include "lanzamientos.h"
#include "report/impresionpdf.h"

#include "common/settings.h"
#include "formularios.h"
#include "scripteddialogs.h"
#include "tempregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The template path depends on ORV_SOURCE_DIR; an unopenable file yields an empty array rather
// than failing here.
QByteArray plantilla_prueba()
{
    QFile f(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/report/data/prueba.fr3"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills a report with the test template, a name, an output directory and two datasets of one field
// each; AddReport comes last, after the data.
void preparo_reporte(TReporteFr3 &r, const QString &dir)
{
    r.Inicializar();
    r.LoadTemplateFromStream(plantilla_prueba());
    r.setReportName(QStringLiteral("Prueba"));
    r.setDestinationDirectory(dir);
    r.DataSets.AddReportDataSet(QStringLiteral("CAB"))->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Juan"));
    r.DataSets.AddReportDataSet(QStringLiteral("DATOS"))->AddData(QStringLiteral("LINEA"), QStringLiteral("una"));
    r.AddReport();
}

// The dialogs answer the reports' questions while it lives.
class ConDialogos {
public:
    ConDialogos()
    {
        // setPreguntas returns the hook it replaces, which the destructor puts back; copying is
        // deleted so that restore happens exactly once.
        previas_ = TReporteFr3::setPreguntas({});
        TFrmSelDestFr3::instalo();
    }
    ~ConDialogos() { TReporteFr3::setPreguntas(previas_); }
    ConDialogos(const ConDialogos &) = delete;
    ConDialogos &operator=(const ConDialogos &) = delete;

private:
    PreguntasReporte previas_;
};

} // namespace

TEST(TFrmSelDestFr3, ButtonsFollowTheFlags)
{
    // Each case gives the report's flags, the buttons expected visible in tab order and the result
    // preset: one visible button presets its own result, several or none leave RepNone.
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
    // The previous case's width, so the five-button dialog must come out wider than the
    // three-button one before it.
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
            // Each button must start right of the previous one's right edge, so none overlaps
            // another.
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
    // A dialog given no report still owns all five buttons, in this order.
    TFrmSelDestFr3 dlg;
    EXPECT_EQ(controles(&dlg), (QStringList{"BtnDoc", "BtnImp", "BtnHtml", "BtnVxml", "btnexcel"}));
    EXPECT_EQ(dlg.findChild<QToolButton *>(QStringLiteral("BtnHtml"))->text(), QStringLiteral("Html"));
    EXPECT_EQ(dlg.btnexcel->text(), QStringLiteral("Excel"));
}

TEST(TFrmSelDestFr3, TheReportAsksThroughTheDialogs)
{
    // Declared before the scripted dialogs, so it is destroyed after them and the previous
    // questions return last.
    ConDialogos conDialogos;
    ScriptedDialogs dialogos;
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_reporte(r, dir.path());
    r.Vxml = true;
    dialogos.answerForm<TFrmSelDestFr3>([](TFrmSelDestFr3 &d) { d.BtnDoc->click(); });
    // BtnDoc chooses the PDF, and Execute returns the path of the file written in the report's
    // directory.
    EXPECT_EQ(r.Execute(false), dir.path() + QStringLiteral("/Prueba.pdf"));
    EXPECT_EQ(dialogos.forms, QStringList{"FrmSelDestFr3"});
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.pdf")));

    // The print job's folder through the folder dialog.
    TempRegistry registro;
    QTemporaryDir carpeta;
    dialogos.answerForm<TFrmSelDestFr3>([](TFrmSelDestFr3 &d) { d.BtnVxml->click(); });
    // After BtnVxml the folder dialog is asked; its answer becomes the output folder and is stored
    // under VXML/DIRECTORY.
    dialogos.fileAnswers.enqueue(carpeta.path());
    r.Execute(false);
    EXPECT_TRUE(QFile::exists(carpeta.path() + QStringLiteral("/Prueba.vxml")));
    EXPECT_EQ(leo_ini_registro(QString(), QStringLiteral("VXML"), QStringLiteral("DIRECTORY")), carpeta.path());
    // No message box is shown along either run.
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
}

TEST(TFrmSelDestFr3, DebugFlagShowsThePrintJob)
{
    TempRegistry registro;
    // With DEBUG set to 1 the Vxml button shows although the report's Vxml flag was never set;
    // with PDF and print off, it is the only button, so its result is preset.
    TempRegistry::set(QStringLiteral("Software\\Vexmundal"), QStringLiteral("DEBUG"), 1);
    TReporteFr3 r;
    r.PdfDocument = r.PrintDocument = false;
    TFrmSelDestFr3 dlg;
    dlg.Set_Reporte(&r);
    EXPECT_TRUE(dlg.BtnVxml->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.res, RepVxml);
}

TEST(TFrmSelDestFr3, ThePrintDialogChoosesThePrinterOfAReport)
{
    // Each setter returns the hook it replaces; all are restored after the inner block, in reverse
    // order.
    const PreguntasReporte previas = TReporteFr3::setPreguntas({});
    const EligeImpresora elige = setEligeImpresora({});
    const ListaImpresoras lista = setListaImpresoras([] {
        return QStringList{QStringLiteral("Oficina"), QStringLiteral("Deposito")};
    });
    instalo_preguntas_reporte();
    {
        ScriptedDialogs dialogos;
        EjecucionRecorder lp;
        QTemporaryDir dir;
        TReporteFr3 r;
        preparo_reporte(r, dir.path());
        r.PdfDocument = false; // only the print: nothing asked but the printer
        // The printer choice answers "Deposito" with two copies.
        dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QStringLiteral("Deposito"), 2, QString()});
        r.Execute(false);
        EXPECT_TRUE(dialogos.forms.isEmpty());
        // The print dialog was offered one copy.
        EXPECT_EQ(dialogos.copiesOffered, QList<int>{1});
        EXPECT_EQ(lp.program, QStringLiteral("lp"));
        ASSERT_EQ(lp.args.size(), 5);
        // lp gets -d with the printer and -n with the copies; the fifth argument is the file to
        // print.
        EXPECT_EQ(lp.args.mid(0, 4), (QStringList{"-d", "Deposito", "-n", "2"}));
        // The file is gone by the time Execute returns.
        EXPECT_FALSE(QFile::exists(lp.args.last())); // the spooler has its copy
        EXPECT_EQ(r.PrinterName(), QStringLiteral("Deposito"));
    }
    setListaImpresoras(lista);
    setEligeImpresora(elige);
    TReporteFr3::setPreguntas(previas);
}
