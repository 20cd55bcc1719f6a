// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/treportefr3.h"
#include "report/fr3plantilla.h"

#include "carpetacompartida.h"
#include "common/ansi.h"
#include "common/error.h"
#include "datosprueba.h"
#include "impresorasprueba.h"
#include "common/settings.h"
#include "scripteddialogs.h"
#include "tempregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Builds a report over prueba.fr3 that writes into dir, in the order every test below uses:
// Inicializar first, then the template, name and folder, then the CAB and DATOS data sets, and
// AddReport last, once the data it renders exist.
void preparo_treportefr3(TReporteFr3 &r, const QString &dir)
{
    r.Inicializar();
    r.LoadTemplateFromStream(leo_archivo(dato(QStringLiteral("prueba.fr3"))));
    r.setReportName(QStringLiteral("Prueba"));
    r.setDestinationDirectory(dir);
    // Each data set is a named table with one value. The print-job tests expect one CAB.xml and
    // one DATOS.xml named after these sets.
    TReportDataSet *cab = r.DataSets.AddReportDataSet(QStringLiteral("CAB"));
    cab->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Juan"));
    TReportDataSet *d = r.DataSets.AddReportDataSet(QStringLiteral("DATOS"));
    // The non-ASCII value is checked later: it must reach DATOS.xml as LINEA="única".
    d->AddData(QStringLiteral("LINEA"), QStringLiteral("única"));
    r.AddReport();
}

// Answers the report's questions from lists (an empty list: cancelled) and
// counts them.
class PreguntasDePrueba {
public:
    // setPreguntas is static and returns the pair it replaces. That pair is kept in previas_ and
    // put back by the destructor, so one test's answers never reach the next.
    explicit PreguntasDePrueba(QList<TReportResult> destinos, QStringList carpetasElegidas = {})
    {
        previas_ = TReporteFr3::setPreguntas(PreguntasReporte{
            [this, destinos](const TReporteFr3 &) mutable {
                ++this->destinos;
                return destinos.isEmpty() ? RepNone : destinos.takeFirst();
            },
            [this, carpetasElegidas](const QString &inicial) mutable {
                carpetas << inicial;
                return carpetasElegidas.isEmpty() ? QString() : carpetasElegidas.takeFirst();
            },
        });
    }
    ~PreguntasDePrueba() { TReporteFr3::setPreguntas(previas_); }
    PreguntasDePrueba(const PreguntasDePrueba &) = delete;
    PreguntasDePrueba &operator=(const PreguntasDePrueba &) = delete;

    // Counts every time the destination question is asked, including calls answered with RepNone.
    int destinos = 0;
    QStringList carpetas; // the folder offered each time

private:
    PreguntasReporte previas_;
};

} // namespace

// Destinos lists one entry per flag that is set, always in the order PDF, print, HTML, print job,
// spreadsheet. With no flag set it lists nothing.
TEST(TReporteFr3, OffersTheDestinationsOfItsFlags)
{
    const struct {
        bool pdf, imprimir, html, vxml, excel;
        QList<TReportResult> destinos;
    } casos[] = {
        {true, false, false, false, false, {RepPdf}},
        {false, true, false, false, false, {RepPrint}},
        {true, true, false, true, false, {RepPdf, RepPrint, RepVxml}},
        {true, true, true, true, true, {RepPdf, RepPrint, RepHtml, RepVxml, RepExcel}},
        {false, false, false, false, true, {RepExcel}},
        {false, false, false, false, false, {}},
    };
    for (const auto &c : casos) {
        TReporteFr3 r;
        r.PdfDocument = c.pdf;
        r.PrintDocument = c.imprimir;
        r.HtmlDocument = c.html;
        r.Vxml = c.vxml;
        r.XlsDocument = c.excel;
        // The streamed flags name the failing row of the table.
        EXPECT_EQ(r.Destinos(), c.destinos) << c.pdf << c.imprimir << c.html << c.vxml << c.excel;
    }
}

TEST(TReporteFr3, ExecuteWritesThePdfAloneOrAsChosen)
{
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path()); // only PDF and print after Inicializar
    r.PrintDocument = false;
    PreguntasDePrueba preguntas({RepPdf});
    // With PDF as the only destination, nothing is asked and the PDF is written straight away.
    r.Execute(false);
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.pdf")));
    EXPECT_FALSE(r.OpenResult);
    EXPECT_EQ(preguntas.destinos, 0); // one destination: nothing asked

    QFile::remove(dir.path() + QStringLiteral("/Prueba.pdf"));
    r.PrintDocument = true;
    r.Vxml = true;
    // Three destinations make Execute ask once. The answer RepPdf writes the PDF, and Execute
    // returns its full path.
    EXPECT_EQ(r.Execute(false), dir.path() + QStringLiteral("/Prueba.pdf"));
    EXPECT_EQ(preguntas.destinos, 1);
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.pdf")));

    r.XlsDocument = true; // the spreadsheet writes nothing
    r.PdfDocument = r.PrintDocument = r.Vxml = false;
    // The spreadsheet is the only destination here and leaves no file, so the folder still holds
    // just the earlier PDF.
    r.Execute(false);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Prueba.pdf")});

    // Cancelled, or nobody to ask: nothing written.
    QFile::remove(dir.path() + QStringLiteral("/Prueba.pdf"));
    r.PdfDocument = r.PrintDocument = true;
    r.XlsDocument = false;
    // The answer list is now used up, so the question returns RepNone and Execute returns an empty
    // string.
    EXPECT_EQ(r.Execute(false), QString()); // the answers ran out: RepNone
    // Installing an empty pair hands back the test's pair, which is restored right after. This
    // shows that having nobody to ask writes nothing either.
    const PreguntasReporte ninguna = TReporteFr3::setPreguntas({});
    EXPECT_EQ(r.Execute(false), QString());
    TReporteFr3::setPreguntas(ninguna);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(TReporteFr3, PdfThatCannotBeReplacedIsNotReportedAsWritten)
{
    // ScriptedDialogs records the text of any dialog shown. The test checks it stays empty,
    // because the report only throws and shows nothing itself.
    ScriptedDialogs dialogos;
    QTemporaryDir dir;
    TReporteFr3 r;
    // The folder is given with a trailing separator. The expected message still has a single slash
    // before Prueba.pdf, so the join does not double it.
    preparo_treportefr3(r, dir.path() + QStringLiteral("/")); // already with its separator
    EXPECT_EQ(r.DestinationDirectory(), dir.path() + QStringLiteral("/"));
    // A folder of the PDF's name stands for a file held open by a viewer.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Prueba.pdf/dentro")));
    // The caller is told, and tells the clerk; the report shows nothing.
    const QString mensaje = QStringLiteral("Archivo Destino ya existe y no pudo ser eliminado\n"
                                           "Probablemente este abierto por alguna aplicacion\nArchivo: ") +
                            dir.path() + QStringLiteral("/Prueba.pdf");
    try {
        r.SaveAsPdf();
        ADD_FAILURE() << "no error";
    } catch (const EArchivoOcupado &e) {
        // EArchivoOcupado carries the whole message, including the occupied path, for the caller
        // to show.
        EXPECT_EQ(e.message(), mensaje);
    }
    // A full path ending in .pdf sends SaveAsHtml to the same occupied entry, so it throws the
    // same type.
    r.setReportFile(dir.path() + QStringLiteral("/Prueba.pdf")); // the HTML output of that name
    EXPECT_THROW(r.SaveAsHtml(), EArchivoOcupado);
    r.setReportFile(QString());
    EXPECT_TRUE(dialogos.allTexts().isEmpty());

    // A bare name is placed in the destination folder with .pdf added: "otro" becomes
    // dir/otro.pdf. The old contents "viejo" are replaced by a real PDF.
    r.setReportFile(QStringLiteral("otro"));
    QFile viejo(dir.path() + QStringLiteral("/otro.pdf"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    EXPECT_EQ(r.SaveAsPdf(), dir.path() + QStringLiteral("/otro.pdf"));
    EXPECT_TRUE(leo_archivo(dir.path() + QStringLiteral("/otro.pdf")).startsWith("%PDF"));

    QByteArray enMemoria;
    // With PdfStream set, the PDF goes into the byte array. SaveAsPdf still returns a non-empty
    // value, but no memoria.pdf appears on disk.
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
    // Empty bytes are refused when loaded.
    EXPECT_FALSE(r.LoadTemplateFromStream(QByteArray()));
    QTemporaryDir dir;
    const QString antes = QDir::currentPath();
    // The name is set while the working folder is empty, so no NoExiste.fr3 is found there. The
    // folder is restored before AddReport, which shows the lookup happens inside setReportName.
    QDir::setCurrent(dir.path()); // no local template, and the site does not answer
    r.setReportName(QStringLiteral("NoExiste"));
    QDir::setCurrent(antes);
    try {
        // With no template loaded, AddReport throws the EOrvError "Plantilla invalida" rather than
        // producing an empty report.
        r.AddReport();
        FAIL() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Plantilla invalida"));
    }
    // Bytes that are not XML get as far as loading, but AddReport still throws.
    r.LoadTemplateFromStream("no es xml");
    EXPECT_THROW(r.AddReport(), EOrvError);
    EXPECT_EQ(r.SaveAsXls(), QString());
    r.setDestinationDirectory(QStringLiteral("/tmp/x"));
    // SaveAsDoc joins folder, stem and .docx: "/tmp/x" and "doc" give "/tmp/x/doc.docx". An empty
    // stem gives an empty string.
    EXPECT_EQ(r.SaveAsDoc(QStringLiteral("doc")), QStringLiteral("/tmp/x/doc.docx"));
    EXPECT_EQ(r.SaveAsDoc(QString()), QString());
}

// A template is parsed once for its bytes: the next report made from them
// reuses it, and a template stored anew (other bytes) is parsed anew.
TEST(TReporteFr3, ATemplateIsParsedOnceForItsBytesAndAnewWhenItChanges)
{
    QTemporaryDir dir;
    // The changed column title marks which bytes were rendered, so the output shows whether a
    // stale parse was reused.
    const QByteArray plantilla = leo_archivo(dato(QStringLiteral("prueba.fr3"))).replace("COLUMNA", "COLUMNA UNO");
    int veces = 0;
    // Each call builds a fresh report and writes its own pruebaN.html. Any reuse must therefore
    // come from a cache keyed by the template bytes, not from the report object.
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
    // The parse counter is process-wide, so the checks compare against its value at the start and
    // not against zero.
    const int antes = orv::fr3::plantillas_parseadas();
    EXPECT_TRUE(html(plantilla).contains(QStringLiteral("COLUMNA UNO")));
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 1);
    EXPECT_TRUE(html(plantilla).contains(QStringLiteral("COLUMNA UNO")));
    // The same bytes a second time leave the counter at +1.
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 1);

    // The bytes are copied first because replace works in place and plantilla is const.
    const QString cambiada = html(QByteArray(plantilla).replace("COLUMNA UNO", "COLUMNA DOS"));
    EXPECT_TRUE(cambiada.contains(QStringLiteral("COLUMNA DOS")));
    EXPECT_FALSE(cambiada.contains(QStringLiteral("COLUMNA UNO")));
    EXPECT_EQ(orv::fr3::plantillas_parseadas(), antes + 2);
    // A broken template is refused each time and kept nowhere.
    EXPECT_THROW(html("<TfrxReport><roto"), EOrvError);
    EXPECT_THROW(html("<TfrxReport><roto"), EOrvError);
    // Two refused parses leave the counter at +2, so a failure is neither counted nor cached.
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
    // The working folder is restored before the template is checked. Local.fr3 was therefore read
    // while setReportName ran, because no template had been given.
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
    // VACIO gets no values. In the job it is listed with file="" and gets no xml file of its own.
    TReportDataSet *vacio = r.DataSets.AddReportDataSet(QStringLiteral("VACIO"));
    Q_UNUSED(vacio);
    // SaveAsVXml writes stem.vxml, a copy of the template as stem.fr3, and one <set>.xml per data
    // set that holds values, all in the destination folder.
    const QString vxml = r.SaveAsVXml(QStringLiteral("trabajo"));
    const QString d = dir.path() + QLatin1Char('/');
    EXPECT_EQ(vxml, d + QStringLiteral("trabajo.vxml"));
    EXPECT_EQ(r.TemplateFile(), d + QStringLiteral("trabajo.fr3"));
    EXPECT_EQ(leo_archivo(r.TemplateFile()), leo_archivo(dato(QStringLiteral("prueba.fr3"))));
    // The expected bytes declare ISO-8859-1 and use CRLF line ends and tabs. They are converted
    // with toAnsi so the comparison is byte for byte. The folder d fills all three %1 places, and
    // copies is "0".
    const QByteArray esperado = orv::toAnsi(
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<PARAMETERS copies=\"0\">\r\n\t<TEMPLATES>\r\n"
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

TEST(TReporteFr3, APrintJobStaysInItsFolderWhateverTheReportIsNamed)
{
    // The stem is the document's printed title, a text of the settings
    // (a proforma's title, a CFE type's printed name).
    const struct {
        // Each row pairs a title with the file base it must produce. "/" becomes "_", so
        // "../fuera" becomes ".._fuera" and cannot climb out of the folder. Blanks and hyphens are
        // kept.
        const char *stem, *archivo;
    } casos[] = {
        {"Proforma / Presupuesto", "Proforma _ Presupuesto"},
        {"../fuera", ".._fuera"},
        {"E-Factura Cobranza", "E-Factura Cobranza"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.stem);
        QTemporaryDir fuera;
        // The job goes into a subfolder, so any file written beside it would show up in the
        // listing of fuera.
        const QString dir = fuera.filePath(QStringLiteral("trabajos"));
        ASSERT_TRUE(QDir().mkpath(dir));
        TReporteFr3 r;
        preparo_treportefr3(r, dir);
        const QString vxml = r.SaveAsVXml(QString::fromUtf8(c.stem));
        const QString d = dir + QLatin1Char('/');
        EXPECT_EQ(vxml, d + QString::fromUtf8(c.archivo) + QStringLiteral(".vxml"));
        EXPECT_EQ(r.TemplateFile(), d + QString::fromUtf8(c.archivo) + QStringLiteral(".fr3"));
        EXPECT_TRUE(QFileInfo::exists(vxml));
        EXPECT_EQ(leo_archivo(r.TemplateFile()), leo_archivo(dato(QStringLiteral("prueba.fr3"))));
        // The job file must point at the renamed template copy, not at the title as given.
        EXPECT_TRUE(leo_archivo(vxml).contains(QStringLiteral("file=\"%1\"").arg(r.TemplateFile()).toUtf8()));
        // Nothing beside the chosen folder.
        EXPECT_EQ(QDir(fuera.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("trabajos")});
    }
}

TEST(TReporteFr3, PrintAsksForAPrinterOrUsesTheNamedOne)
{
    QTemporaryDir dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path());
    ImpresorasDePrueba impresoras;
    // No answer is queued, so the printer question is cancelled: no run is recorded and no printer
    // is kept.
    r.Print(); // cancelled: nothing happens
    EXPECT_EQ(impresoras.preguntas, QStringList{" x1"});
    EXPECT_EQ(impresoras.lp.runs, 0);
    EXPECT_EQ(r.PrinterName(), QString());

    // The chosen printer and copies; the printer stays the report's.
    impresoras.respuestas.enqueue(EleccionImpresora{QStringLiteral("Deposito"), 3});
    r.Print();
    EXPECT_EQ(r.PrinterName(), QStringLiteral("Deposito"));
    EXPECT_EQ(impresoras.orden(), (QStringList{"-d", "Deposito", "-n", "3"}));
    EXPECT_TRUE(leo_archivo(impresoras.impreso()).startsWith("%PDF"));
    EXPECT_GE(impresoras.lp.seconds, 1);
    // The temporary PDF handed to the print program is gone once the job is taken.
    EXPECT_FALSE(QFileInfo::exists(impresoras.archivo())); // the spooler has its copy

    // A printer name missing from the list is refused with its name in the message, before any new
    // run; the run count stays at 1.
    r.setPrinterName(QStringLiteral("No-Existe-Esta-Impresora"));
    r.setCopies(0);
    try {
        r.Print();
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La impresora No-Existe-Esta-Impresora no esta disponible"));
    }
    EXPECT_EQ(impresoras.lp.runs, 1);
    QStringList lista;
    // PrintList fills the given list with the available printer names, in the order they were
    // found.
    r.PrintList(lista);
    EXPECT_EQ(lista, (QStringList{"Oficina", "Deposito"}));

    // lp that does not take the job is said, and leaves no file behind.
    impresoras.lp.result = false;
    r.setPrinterName(QStringLiteral("Oficina"));
    try {
        r.Print();
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("No se pudo enviar el PDF a la impresora Oficina: el programa de impresion lp no lo acepto"));
    }
    EXPECT_EQ(impresoras.lp.runs, 2);
    EXPECT_FALSE(QFileInfo::exists(impresoras.archivo()));
}

namespace {

// In a process whose files may not grow past 1 KiB (a full temporary folder,
// as far as the print can tell): the print is refused with the reason and lp
// is never given the cut file.
bool lleno_no_se_imprime(TReporteFr3 &r)
{
    ImpresorasDePrueba impresoras;
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are both 1024 bytes. An unprivileged process cannot raise a lowered
    // hard limit again, which is why this runs only in a child process.
    const rlimit limite{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0)
        return false;
    QString error;
    try {
        r.Print();
    } catch (const EOrvError &e) {
        error = e.message();
    }
    // Only the specific save error counts; any other error or a recorded run fails the test.
    return error.startsWith(QStringLiteral("No se pudo grabar el PDF de la impresion ")) && impresoras.lp.runs == 0;
}

} // namespace

TEST(TReporteFr3, APrintTheDiskCannotHoldWholeIsNotSpooled)
{
    CarpetaCompartida dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path());
    r.setPrinterName(QStringLiteral("Oficina"));
    // The threadsafe style runs the test again in a fresh child process, so the report is rebuilt
    // there before the limit is applied.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code carries the helper's verdict: 0 only if the print was refused with no run.
    EXPECT_EXIT(std::exit(lleno_no_se_imprime(r) ? 0 : 1), testing::ExitedWithCode(0), "");
}

namespace {

// In a process whose files may not grow past 64 bytes (a full disk, as far as
// the report can tell): the new PDF and the new HTML are refused, and each
// file that had the name keeps what it held.
bool lleno_deja_los_anteriores(TReporteFr3 &r, const QString &dir)
{
    const QString pdf = dir + QStringLiteral("/Prueba.pdf"), html = dir + QStringLiteral("/Prueba.html");
    for (const QString &path : {pdf, html}) {
        QFile f(path);
        // Both old files must hold exactly the 8 bytes of "anterior" before the limit is applied.
        // Otherwise the helper gives up with false.
        if (!f.open(QIODevice::WriteOnly) || f.write("anterior") != 8)
            return false;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 bytes is enough for neither a whole PDF nor a whole HTML file, so both saves must fail
    // partway.
    const rlimit limite{64, 64};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0)
        return false;
    int rechazos = 0;
    try {
        r.SaveAsPdf();
    } catch (const EOrvError &) {
        ++rechazos;
    }
    // The full path sends the HTML to the second prepared file.
    r.setReportFile(html);
    try {
        r.SaveAsHtml();
    } catch (const EOrvError &) {
        ++rechazos;
    }
    // Both saves must throw, and both old files must still read "anterior". A save that wrote over
    // the old file in place would leave a cut file instead.
    return rechazos == 2 && leo_archivo(pdf) == "anterior" && leo_archivo(html) == "anterior";
}

} // namespace

TEST(TReporteFr3, AFileTheDiskCannotHoldWholeLeavesTheOneThatHadItsName)
{
    CarpetaCompartida dir;
    TReporteFr3 r;
    preparo_treportefr3(r, dir.path());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(lleno_deja_los_anteriores(r, dir.path()) ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(TReporteFr3, DebugFlagOffersThePrintJobWhichGoesToTheChosenFolder)
{
    TempRegistry registro;
    // With the DEBUG value set, the print job is added to the destinations even though Vxml was
    // never set.
    TempRegistry::set(QStringLiteral("Software\\Vexmundal"), QStringLiteral("DEBUG"), 1);
    QTemporaryDir dir;
    TReporteFr3 r;
    // With no destination folder, the print job's folder can only come from the folder question.
    preparo_treportefr3(r, QString());
    r.PdfDocument = r.PrintDocument = false; // only the print job, through the flag
    EXPECT_EQ(r.Destinos(), QList<TReportResult>{RepVxml});

    // No destination answers are needed, because a single destination is never asked about. The
    // folder answers are first dir, then cancel.
    PreguntasDePrueba preguntas({}, {dir.path(), QString()});
    r.Execute(false);
    // The first offer is empty because no folder has been stored yet.
    EXPECT_EQ(preguntas.carpetas, QStringList{QString()}); // nothing remembered yet
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Prueba.vxml")));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/DATOS.xml")));
    // The chosen folder is stored under VXML/DIRECTORY, and the next run offers it.
    EXPECT_EQ(leo_ini_registro(QString(), QStringLiteral("VXML"), QStringLiteral("DIRECTORY")), dir.path());

    QFile::remove(dir.path() + QStringLiteral("/Prueba.vxml")); // cancelled: nothing more
    // The folder question is cancelled this time, so no job is written.
    r.Execute(false);
    EXPECT_EQ(preguntas.carpetas, (QStringList{QString(), dir.path()}));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/Prueba.vxml")));
}

TEST(TReporteFr3, ThePrintersAreTheQueuesLpstatLists)
{
    // Lines are trimmed, including the \r. Blank lines and repeated names are dropped, so "
    // Oficina  " does not add a second Oficina.
    EXPECT_EQ(colas_de_lpstat("Oficina\nDeposito_2\n\n  Oficina  \r\n"), (QStringList{"Oficina", "Deposito_2"}));
    EXPECT_TRUE(colas_de_lpstat(QByteArray()).isEmpty());
}
