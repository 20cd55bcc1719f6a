// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tvexmundalprintxml.h"

#include "common/error.h"
#include "common/settings.h"
#include "datosprueba.h"
#include "lanzamientos.h"
#include "report/txmlgendatapacket.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The job of the golden files: values that need escaping, a character
// outside Latin-1, a stream without a file.
void lleno_tvexmundalprintxml(TVexmundalPrintXML &job)
{
    // The values are chosen to need escaping: & in the template, quotes in the picture, < and > in
    // the printer, blanks and an apostrophe in paths, and € outside Latin-1. XMLLINEAS is held in
    // memory and has no path.
    job.template_ = QStringLiteral("/plantillas/efactura & cía.fr3");
    job.backPicture = QStringLiteral("/img/fondo \"a\".png");
    job.copies = 2;
    job.printer = QStringLiteral("Oficina <1>");
    job.savetofile = QStringLiteral("/tmp/salida.pdf");
    job.anchoRenglon = 1;
    job.sizeCmBase = 2.5;
    job.sizeCmPixelBase = 94.5;
    job.datafiles.addDataFile(QStringLiteral("XMLCABEZAL"), QStringLiteral("/tmp/Cabezal A1.xml"));
    job.datafiles.addDataStream(QStringLiteral("XMLLINEAS"), QByteArray("<DATAPACKET/>"));
    job.datafiles.addDataFile(QStringLiteral("DATOS€"), QStringLiteral("/tmp/l'una.xml"));
}

// Lists only plain files, sorted by name, so comparisons do not depend on the order the disk
// returns them in.
QStringList archivos(const QString &carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }

} // namespace

TEST(TVexmundalPrintXML, WritesTheGoldenParameterFiles)
{
    QTemporaryDir dir;
    TVexmundalPrintXML job;
    lleno_tvexmundalprintxml(job);
    job.tempdir = dir.path();
    QByteArray enMemoria;
    // The in-memory form must match the golden trabajo.vxml byte for byte.
    job.generoVXMLStream(enMemoria);
    EXPECT_EQ(enMemoria, leo_archivo(dato(QStringLiteral("trabajo.vxml"))));

    // No question is asked here, and the file goes into tempdir under a printparameters0. name
    // ending in .vxml, with the same bytes as the stream.
    const QString path = job.generoVXML(QStringLiteral("Efact"), false, false);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1String("printparameters0.")));
    EXPECT_TRUE(path.endsWith(QLatin1String(".vxml")));
    EXPECT_EQ(leo_archivo(path), enMemoria);
    // A second job in the same folder gets a file of its own.
    EXPECT_NE(job.generoVXML(QStringLiteral("Efact"), false, false), path);

    // Any XML reader gets every value back as it was.
    QDomDocument doc;
    // Reading the bytes back with QDomDocument checks the escaping: each attribute must come back
    // equal to the value set, including the € name and the apostrophe path.
    ASSERT_TRUE(doc.setContent(enMemoria));
    const QDomElement raiz = doc.documentElement();
    EXPECT_EQ(raiz.attribute(QStringLiteral("printers")), job.printer);
    EXPECT_EQ(raiz.attribute(QStringLiteral("picture_path")), job.backPicture);
    const QDomElement plantilla = raiz.firstChildElement().firstChildElement();
    EXPECT_EQ(plantilla.attribute(QStringLiteral("file")), job.template_);
    EXPECT_EQ(plantilla.lastChildElement().attribute(QStringLiteral("name")), QStringLiteral("DATOS€"));
    EXPECT_EQ(plantilla.lastChildElement().attribute(QStringLiteral("file")), QStringLiteral("/tmp/l'una.xml"));
}

TEST(TVexmundalPrintXML, PrintStartsTheProgramWithThePathAsOneArgument)
{
    // The temporary folder name contains blanks, so a path split on blanks would show up in the
    // arguments.
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/con blancos XXXXXX"));
    VariableEntorno variable("TEMP", temp.path().toLocal8Bit());
    TVexmundalPrintXML job;
    lleno_tvexmundalprintxml(job);
    // print writes its file under TEMP and ignores tempdir.
    job.tempdir = QStringLiteral("/otra/carpeta"); // print always writes into TEMP

    LaunchRecorder lanzado;
    EXPECT_TRUE(job.print(QStringLiteral("Efact"), false, false));
    ASSERT_EQ(lanzado.launches, 1);
    EXPECT_EQ(lanzado.program, QStringLiteral("VexmundalPrint"));
    ASSERT_EQ(lanzado.args.size(), 2);
    // Exactly two arguments: the switch, then the parameter path as a single argument despite its
    // blanks.
    EXPECT_EQ(lanzado.args.at(0), QStringLiteral("/IMPRIMIRPARAMETROS"));
    EXPECT_TRUE(lanzado.args.at(1).startsWith(temp.path() + QStringLiteral("/printparameters")));
    // The file print writes matches trabajo_impresion.vxml, a different golden file from the one
    // generoVXML writes.
    EXPECT_EQ(leo_archivo(lanzado.args.at(1)), leo_archivo(dato(QStringLiteral("trabajo_impresion.vxml"))));

    // Waiting: at most 60 seconds, and the program's answer is the result.
    EjecucionRecorder esperado(false);
    // When asked to wait, print runs the program with a limit of 60 seconds and returns its
    // result, here false. The launch count stays at 1, because waiting goes through the recorded
    // execution instead.
    EXPECT_FALSE(job.print(QStringLiteral("Efact"), false, true));
    EXPECT_EQ(esperado.program, QStringLiteral("VexmundalPrint"));
    EXPECT_EQ(esperado.seconds, 60);
    EXPECT_EQ(esperado.args.size(), 2);
    EXPECT_EQ(lanzado.launches, 1);
}

TEST(TVexmundalPrintXML, AJobThePrintProgramDidNotTakeLeavesNoParameterFile)
{
    QTemporaryDir temp;
    VariableEntorno variable("TEMP", temp.path().toLocal8Bit());
    const struct {
        const char *caso;
        bool esperar, resultado;
        // Only a program started and left running keeps its parameter file. A failed start or a
        // failed wait removes it.
        QStringList quedan;
    } casos[] = {
        {"started and left running", false, true, {"printparameters"}},
        {"not started", false, false, {}},
        {"waited for and failed", true, false, {}},
    };
    for (const auto &c : casos) {
        TVexmundalPrintXML job;
        lleno_tvexmundalprintxml(job);
        LaunchRecorder lanzado(c.resultado);
        EjecucionRecorder esperado(c.resultado);
        EXPECT_EQ(job.print(QStringLiteral("Efact"), false, c.esperar), c.resultado) << c.caso;
        QStringList quedan;
        for (const QString &f : archivos(temp.path())) {
            // Only the printparameters prefix is kept, because the rest of the name differs from
            // job to job.
            quedan << f.left(QStringLiteral("printparameters").size());
            QFile::remove(temp.filePath(f));
        }
        EXPECT_EQ(quedan, c.quedan) << c.caso;
    }
}

TEST(TVexmundalPrintXML, DataFilesByName)
{
    TDataFiles d;
    d.addDataFile(QStringLiteral("XMLLINEAS"), QStringLiteral("/a.xml"));
    QByteArray origen("paquete");
    // addDataStream keeps its own copy, which the later change to origen shows, and leaves
    // pathtofile empty.
    TDataFile *s = d.addDataStream(QStringLiteral("XMLLINEAS"), origen);
    origen = "otro"; // the job keeps its own copy
    EXPECT_EQ(s->StreamData, QByteArray("paquete"));
    EXPECT_TRUE(s->pathtofile.isEmpty());
    // Both entries under the same name are kept (Count is 2). Lookup returns the later one and is
    // case-sensitive.
    EXPECT_EQ(d.Get_Data_File(QStringLiteral("XMLLINEAS")), s); // the later one
    EXPECT_EQ(d.Get_Data_File(QStringLiteral("xmllineas")), nullptr);
    EXPECT_EQ(d.Count(), 2);
}

// ---- the clerk's choices ------------------------------------------------------

namespace {

// Installs a question that answers as told and records the job types asked.
class PreguntaDePrueba {
public:
    explicit PreguntaDePrueba(std::optional<ParametrosTrabajo> respuesta)
    {
        // setPregunta is static and returns the question it replaces, which the destructor
        // restores. The lambda captures this, so copying is disabled. Every call gives the same
        // answer, and std::nullopt stands for a cancelled question.
        previa_ = TVexmundalPrintXML::setPregunta([this, respuesta](const QString &stype) {
            tipos << stype;
            return respuesta;
        });
    }
    ~PreguntaDePrueba() { TVexmundalPrintXML::setPregunta(previa_); }
    PreguntaDePrueba(const PreguntaDePrueba &) = delete;
    PreguntaDePrueba &operator=(const PreguntaDePrueba &) = delete;
    QStringList tipos;

private:
    PreguntaTrabajo previa_;
};

} // namespace

TEST(TVexmundalPrintXML, TheClerksChoicesBecomeTheJob)
{
    // The blanks around the template path check that it is trimmed.
    const TTemplate efactura{QStringLiteral(" /plantillas/efactura.fr3 "), QStringLiteral("/plantillas/fondo.png")};
    // Starts each case from the efactura template with default choices and applies only that
    // case's change.
    const auto con = [&](const std::function<void(ParametrosTrabajo &)> &cambio) {
        ParametrosTrabajo p;
        p.plantilla = efactura;
        cambio(p);
        return p;
    };
    const struct {
        const char *caso;
        ParametrosTrabajo p;
        QString plantilla, fondo, impresora, archivo;
        qint32 copias;
    } casos[] = {
        {"the default printer, the template trimmed", con([](ParametrosTrabajo &) {}), "/plantillas/efactura.fr3",
         "/plantillas/fondo.png", "0", "antes.pdf", 1},
        {"no template chosen: the job keeps its own", con([](ParametrosTrabajo &p) { p.plantilla.reset(); }),
         "/propia.fr3", "", "0", "antes.pdf", 1},
        {"a named printer and three copies", con([](ParametrosTrabajo &p) {
             p.impresora = QStringLiteral("Oficina & \"Central\"");
             p.copias = 3;
         }),
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "Oficina & \"Central\"", "antes.pdf", 3},
        {"preview wins over the printer", con([](ParametrosTrabajo &p) {
             p.impresora = QStringLiteral("Oficina");
             p.preview = true;
         }),
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "-2", "antes.pdf", 1},
        {"no print: one copy, no printer", con([](ParametrosTrabajo &p) {
             p.copias = 5;
             p.impresion = false;
         }),
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "", "antes.pdf", 1},
        {"export: the type becomes the extension", con([](ParametrosTrabajo &p) {
             p.exportacion = true;
             p.tipoExportacion = QStringLiteral("XLS");
             p.archivo = QStringLiteral("/tmp/listado.pdf");
         }),
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "0", "/tmp/listado.XLS", 1},
        {"export without a type: no file", con([](ParametrosTrabajo &p) {
             p.exportacion = true;
             p.archivo = QStringLiteral("/tmp/listado.pdf");
         }),
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "0", "", 1},
    };
    for (const auto &c : casos) {
        QTemporaryDir dir;
        PreguntaDePrueba pregunta(c.p);
        TVexmundalPrintXML job;
        job.tempdir = dir.path();
        job.template_ = QStringLiteral("/propia.fr3");
        job.savetofile = QStringLiteral("antes.pdf");
        // The true argument asks the question once for the type "Efact", and the answers overwrite
        // the job's fields. Default choices give printer "0", preview gives "-2", and no print
        // gives "" with copies back to 1. An export replaces the extension with the type:
        // "/tmp/listado.pdf" with XLS becomes "/tmp/listado.XLS". An export with no type leaves no
        // file name.
        const QString path = job.generoVXML(QStringLiteral("Efact"), true, false);
        EXPECT_EQ(pregunta.tipos, QStringList{"Efact"}) << c.caso;
        EXPECT_FALSE(path.isEmpty()) << c.caso;
        EXPECT_EQ(job.template_, c.plantilla) << c.caso;
        EXPECT_EQ(job.backPicture, c.fondo) << c.caso;
        EXPECT_EQ(job.printer, c.impresora) << c.caso;
        EXPECT_EQ(job.savetofile, c.archivo) << c.caso;
        EXPECT_EQ(job.copies, c.copias) << c.caso;
    }
}

TEST(TVexmundalPrintXML, ACancelledQuestionWritesAndStartsNothing)
{
    QTemporaryDir dir;
    VariableEntorno variable("TEMP", dir.path().toLocal8Bit());
    LaunchRecorder lanzado;
    TVexmundalPrintXML job;
    job.tempdir = dir.path();
    job.printer = QStringLiteral("antes");
    {
        PreguntaDePrueba pregunta(std::nullopt);
        // A cancelled question makes generoVXML return an empty path and print return false,
        // asking each time.
        EXPECT_TRUE(job.generoVXML(QStringLiteral("Efact"), true, false).isEmpty());
        EXPECT_FALSE(job.print(QStringLiteral("Efact"), true, false));
        EXPECT_EQ(pregunta.tipos, (QStringList{"Efact", "Efact"}));
    }
    // With no question installed the job is not written either.
    const PreguntaTrabajo ninguna = TVexmundalPrintXML::setPregunta({});
    EXPECT_FALSE(job.print(QStringLiteral("Efact"), true, false));
    TVexmundalPrintXML::setPregunta(ninguna);
    EXPECT_EQ(lanzado.launches, 0);
    EXPECT_TRUE(archivos(dir.path()).isEmpty());
    EXPECT_EQ(job.printer, QStringLiteral("antes"));
}

// ---- rendering a parameter file here ----------------------------------------

namespace {

// A job over prueba.fr3 with its two data sets as rowset files in `dir`.
QString trabajo_prueba(const QString &dir, bool borrar)
{
    TXMLGenDataPacket cab;
    // Each column is declared with a type and width before any row is added. The values in a row
    // follow the declaration order.
    cab.AddAtribute(QStringLiteral("NOMBRE"), attstring, 50);
    cab.AddAtribute(QStringLiteral("TOTAL"), attstring, 20);
    cab.AddData({QStringLiteral("Transportes del Sur"), QStringLiteral("1,234.50")});
    TXMLGenDataPacket lineas;
    lineas.AddAtribute(QStringLiteral("LINEA"), attstring, 100);
    lineas.AddAtribute(QStringLiteral("IMPORTE"), attstring, 20);
    lineas.AddData({QStringLiteral("Flete Montevideo - Santos"), QStringLiteral("1,000.00")});
    lineas.AddData({QStringLiteral("Seguro \"todo riesgo\""), QStringLiteral("234.50")});
    TVexmundalPrintXML job;
    job.template_ = dato(QStringLiteral("prueba.fr3"));
    job.deleteafterprint = borrar;
    job.tempdir = dir;
    // write_xml returns the path it wrote in dir, and that path becomes the data set's file.
    job.datafiles.addDataFile(QStringLiteral("CAB"), cab.write_xml(QStringLiteral("CAB.xml"), dir + QLatin1Char('/')));
    job.datafiles.addDataFile(QStringLiteral("DATOS"),
                              lineas.write_xml(QStringLiteral("DATOS.xml"), dir + QLatin1Char('/')));
    // No question is asked, and the job file is written into dir beside the two rowsets.
    return job.generoVXML(QStringLiteral("Efact"), false, false);
}

} // namespace

TEST(TVexmundalPrintXML, RendersAParameterFileIntoAPdf)
{
    QTemporaryDir dir;
    const QString vxml = trabajo_prueba(dir.path(), false);
    TVexmundalPrintXML r;
    r.template_ = dato(QStringLiteral("prueba.fr3"));
    const QString pdf = dir.filePath(QStringLiteral("salida.PDF"));
    // The .PDF extension is accepted in capitals. Since deleteafterprint is false, the rowsets and
    // the job file stay beside the output.
    r.pdfVXML(vxml, 0, pdf, true);
    // The pages' text is joined with form feeds, so a single contains check covers every page.
    const QString texto = paginas_pdf(pdf).join(QLatin1Char('\f'));
    EXPECT_TRUE(texto.contains(QLatin1String("CABEZA Transportes del Sur"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("Seguro \"todo riesgo\""))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("RESUMEN 1,234.50"))) << texto.toStdString();
    // Rendering the parameter file adds nothing to the renderer's own data files.
    EXPECT_EQ(r.datafiles.Count(), 0);
    EXPECT_EQ(archivos(dir.path()), (QStringList{"CAB.xml", "DATOS.xml", QFileInfo(vxml).fileName(), "salida.PDF"}));

    // Another extension makes nothing.
    r.pdfVXML(vxml, 0, dir.filePath(QStringLiteral("salida.txt")), true);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("salida.txt"))));
}

TEST(TVexmundalPrintXML, RemovesTheJobsFilesWhenAsked)
{
    QTemporaryDir dir;
    const QString vxml = trabajo_prueba(dir.path(), true);
    TVexmundalPrintXML r;
    r.template_ = dato(QStringLiteral("prueba.fr3"));
    QTemporaryDir salida;
    // With deleteafterprint set, rendering removes the job file and both rowsets. The PDF, written
    // in another folder, stays.
    r.pdfVXML(vxml, 0, salida.filePath(QStringLiteral("salida.pdf")), true);
    EXPECT_TRUE(archivos(dir.path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(salida.filePath(QStringLiteral("salida.pdf"))));
}

TEST(TVexmundalPrintXML, AParameterFileThatDoesNotParseIsAnError)
{
    QTemporaryDir dir;
    const QString vxml = dir.filePath(QStringLiteral("roto.vxml"));
    QFile f(vxml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<PARAMETERS copies=\"1\"><TEMPLATES>");
    f.close();
    TVexmundalPrintXML r;
    // A truncated parameter file and a missing one both throw, and neither leaves a PDF.
    EXPECT_THROW(r.pdfVXML(vxml, 0, dir.filePath(QStringLiteral("x.pdf")), true), EOrvError);
    EXPECT_THROW(r.pdfVXML(dir.filePath(QStringLiteral("no_existe.vxml")), 0, QString(), true), EOrvError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

TEST(TVexmundalPrintXML, APrintedCfeJobRemovesOnlyItsOwnDataFiles)
{
    QTemporaryDir dir;
    const QString ajeno = dir.filePath(QStringLiteral("ajeno.xml"));
    // Creates an empty file that the parameters name for XMLLINEAS.
    QFile(ajeno).open(QIODevice::WriteOnly);
    TXMLGenDataPacket p;
    p.AddAtribute(QStringLiteral("LINEA"), attstring, 200);
    p.AddData({QStringLiteral("uno")});
    TVexmundalPrintXML job;
    const QString propio = p.write_xml(QStringLiteral("Lineas.xml"), dir.path() + QLatin1Char('/'));
    job.datafiles.addDataFile(QStringLiteral("XMLLINEAS"), propio);
    const QByteArray plantilla = leo_archivo(dato(QStringLiteral("rollo.fr3")));
    job.EPlantilla = &plantilla;
    // The parameters ask for deletion with "SI" and point XMLLINEAS at the other file, while the
    // template comes from EPlantilla in memory.
    const QByteArray parametros = "<PARAMETERS deleteafterprint=\"SI\"><TEMPLATES><TEMPLATE file=\"\">"
                                  "<DATA name=\"XMLLINEAS\" file=\"" +
                                  ajeno.toUtf8() +
                                  "\"/>"
                                  "</TEMPLATE></TEMPLATES></PARAMETERS>";
    job.pdfEFact(QString(), &parametros, QString(), false);
    // Deletion reaches only the file the job itself added for XMLLINEAS. The file named in the
    // parameters stays.
    EXPECT_FALSE(QFileInfo::exists(propio));
    EXPECT_TRUE(QFileInfo::exists(ajeno));
    // A data set the job lacks is an error, not a report without it.
    const QByteArray otros = "<PARAMETERS><TEMPLATES><TEMPLATE><DATA name=\"XMLPAGOS\"/></TEMPLATE></TEMPLATES>"
                             "</PARAMETERS>";
    // XMLPAGOS is not among the job's data sets, so rendering throws.
    EXPECT_THROW(job.pdfEFact(QString(), &otros, QString(), false), EOrvError);
}
