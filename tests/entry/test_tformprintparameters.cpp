// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tformprintparameters.h"

#include "common/settings.h"
#include "report/impresionpdf.h"
#include "formularios.h"
#include "lanzamientos.h"
#include "scripteddialogs.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Lists only the plain files in the folder, sorted by name, so an empty result shows that nothing
// was written there.
QStringList archivos(const QString &carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }

// The print program's template list of this program, in a folder of its own.
class ListaPlantillas {
public:
    // Points the registry's template folder at a fresh temporary directory and, unless told
    // otherwise, copies the test data's template list into it; with conArchivo false the folder
    // stays empty, which is how the no-templates test is set up.
    explicit ListaPlantillas(bool conArchivo = true)
    {
        TempRegistry::set(clave_ini(QStringLiteral("VexmundalPrint.ini"), QStringLiteral("TEMPLATES")),
                          QStringLiteral("FOLDER"), dir_.path());
        if (conArchivo)
            QFile::copy(qEnvironmentVariable("ORV_SOURCE_DIR") +
                            QStringLiteral("/tests/report/data/plantillas.VPTemplates.xml"),
                        archivo_lista_plantillas());
    }

private:
    // Declared before dir_, so it is built before the constructor body calls TempRegistry::set,
    // and it is destroyed after the directory is removed.
    TempRegistry registro_;
    QTemporaryDir dir_;
};

// The dialog answers the print jobs' questions while it lives.
class ConDialogo {
public:
    // setPregunta returns the handler it replaces, so passing an empty one saves the current
    // handler before instalo makes the dialog answer the jobs' questions.
    ConDialogo()
    {
        previa_ = TVexmundalPrintXML::setPregunta({});
        TFormPrintParameters::instalo();
    }
    // Puts back the handler saved at construction; copying is deleted so that handler is restored
    // only once.
    ~ConDialogo() { TVexmundalPrintXML::setPregunta(previa_); }
    ConDialogo(const ConDialogo &) = delete;
    ConDialogo &operator=(const ConDialogo &) = delete;

private:
    PreguntaTrabajo previa_;
};

} // namespace

// Loads the form for job type "Efact" with a stubbed printer list, then checks the tab order, the
// offered values and how the enabled groups follow the check boxes.
TEST(TFormPrintParameters, ControlsAndTemplatesOfTheJobType)
{
    ScriptedDialogs dialogos;
    ListaPlantillas lista;
    // setListaImpresoras returns the previous lister; it is restored right after cargo_form, so
    // the printer list is read while the form loads.
    const ListaImpresoras sistema = setListaImpresoras([] {
        return QStringList{QStringLiteral("Oficina"), QStringLiteral("Deposito")};
    });
    TFormPrintParameters f;
    f.cargo_form(QStringLiteral("Efact"));
    setListaImpresoras(sistema);
    EXPECT_EQ(orden_tab(&f),
              (QStringList{"cboplantilla", "impresion", "impresora", "cant_copias", "preview", "exportacion",
                           "tipo_exportacion", "archivo", "SpeedButton1", "BitBtn1", "BitBtn2"}));
    // Of TYPE exactly "Efact", in list order; an entry without a report file
    // offers nothing.
    EXPECT_EQ(items(f.cboplantilla), (QStringList{"Factura electrónica", "Ticket"}));
    // The path fields show the first offered template, "Factura electrónica".
    EXPECT_EQ(f.path_plantilla->text(), QStringLiteral("/plantillas/efactura.fr3"));
    EXPECT_EQ(f.path_imagenes->text(), QStringLiteral("/plantillas/fondo.png"));
    EXPECT_EQ(f.cant_copias->text(), QStringLiteral("1"));
    // A blank entry for the default printer, then the system's printers.
    EXPECT_EQ(items(f.impresora), (QStringList{"", "Oficina", "Deposito"}));
    EXPECT_TRUE(f.impresion->isChecked());
    EXPECT_FALSE(f.exportacion->isChecked());
    // Loading with a valid template list must raise no message.
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    miro(&f, QStringLiteral("FormPrintParameters"));

    // Browsing for the export file.
    f.tipo_exportacion->setCurrentText(QStringLiteral("HTML"));
    // The queued path is what the scripted file dialog returns when the browse button asks for a
    // file.
    dialogos.fileAnswers.enqueue(QStringLiteral("/tmp/elegido.html"));
    f.SpeedButton1->click();
    EXPECT_EQ(f.archivo->text(), QStringLiteral("/tmp/elegido.html"));

    // The groups follow their check boxes; preview disables the printer.
    f.preview->click();
    EXPECT_FALSE(f.impresora->isEnabled());
    // impresion starts checked, so this click unchecks it and disables the print group.
    f.impresion->click();
    EXPECT_FALSE(f.grpimpresin->isEnabled());
    f.exportacion->click();
    EXPECT_TRUE(f.grpexport->isEnabled());
    // A second click unchecks export again, so the group is disabled once more.
    f.exportacion->click();
    EXPECT_FALSE(f.grpexport->isEnabled());
}

// With no template list copied, loading shows an information message, and OK then refuses with an
// error while result() stays 0.
TEST(TFormPrintParameters, WithoutTemplatesTheClerkIsTold)
{
    ScriptedDialogs dialogos;
    ListaPlantillas lista(false);
    TFormPrintParameters f;
    f.cargo_form(QStringLiteral("Efact"));
    EXPECT_EQ(f.cboplantilla->count(), 0);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{"Debe definir alguna plantilla"});
    f.BitBtn1->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{"Debe seleccionar la plantilla a utilizar en la impresión"});
    EXPECT_EQ(f.result(), 0);
}

// Each case runs its action inside the dialog that the print job opens, presses OK and then
// compares the job's fields with the case's expected values.
TEST(TFormPrintParameters, TheClerksChoicesBecomeTheJob)
{
    using Accion = std::function<void(TFormPrintParameters &)>;
    const struct {
        const char *caso;
        Accion accion;
        QString plantilla, fondo, impresora, archivo;
        // Expected copies; the "no print" case expects 1 even though 5 was typed.
        qint32 copias;
    } casos[] = {
        {"as offered: the default printer", [](TFormPrintParameters &) {}, "/plantillas/efactura.fr3",
         "/plantillas/fondo.png", "0", "", 1},
        {"second template, trimmed, no background", [](TFormPrintParameters &f) { f.cboplantilla->setCurrentIndex(1); },
         "/plantillas/ticket.fr3", "", "0", "", 1},
        {"a named printer and three copies",
         [](TFormPrintParameters &f) {
             // The ampersand and quotes check that the printer name reaches job.printer unchanged.
             f.impresora->addItem(QStringLiteral("Oficina & \"Central\""));
             f.impresora->setCurrentIndex(f.impresora->count() - 1);
             f.cant_copias->setText(QStringLiteral("3"));
         },
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "Oficina & \"Central\"", "", 3},
        {"preview wins over the printer",
         [](TFormPrintParameters &f) {
             f.impresora->addItem(QStringLiteral("Oficina"));
             f.impresora->setCurrentIndex(1);
             f.preview->click();
         },
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "-2", "", 1},
        {"no print: one copy, no printer",
         [](TFormPrintParameters &f) {
             f.cant_copias->setText(QStringLiteral("5"));
             f.impresion->click();
         },
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "", "", 1},
        {"export: the type becomes the extension",
         [](TFormPrintParameters &f) {
             f.exportacion->click();
             f.tipo_exportacion->setCurrentText(QStringLiteral("XLS"));
             // The typed ".pdf" extension is replaced by the chosen type, giving
             // "/tmp/listado.XLS".
             f.archivo->setText(QStringLiteral("/tmp/listado.pdf"));
         },
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "0", "/tmp/listado.XLS", 1},
        {"export without a file: just the extension",
         [](TFormPrintParameters &f) {
             // With the file field left empty, the expected savetofile is the extension alone,
             // ".TIF".
             f.exportacion->click();
             f.tipo_exportacion->setCurrentText(QStringLiteral("TIF"));
         },
         "/plantillas/efactura.fr3", "/plantillas/fondo.png", "0", ".TIF", 1},
    };
    // One handler install covers all cases; the dialogs, template list and directory are made
    // fresh for each case inside the loop.
    ConDialogo conDialogo;
    for (const auto &c : casos) {
        ScriptedDialogs dialogos;
        ListaPlantillas lista;
        QTemporaryDir dir;
        TVexmundalPrintXML job;
        // The job's tempdir is a per-case temporary directory, so a non-empty path is expected
        // without touching a shared folder.
        job.tempdir = dir.path();
        // The callback runs when the job shows the form, standing in for the clerk.
        dialogos.answerForm<TFormPrintParameters>([&](TFormPrintParameters &f) {
            c.accion(f);
            f.BitBtn1->click();
        });
        const QString path = job.generoVXML(QStringLiteral("Efact"), true, false);
        EXPECT_EQ(dialogos.forms, QStringList{"FormPrintParameters"}) << c.caso;
        EXPECT_FALSE(path.isEmpty()) << c.caso;
        EXPECT_EQ(job.template_, c.plantilla) << c.caso;
        EXPECT_EQ(job.backPicture, c.fondo) << c.caso;
        EXPECT_EQ(job.printer, c.impresora) << c.caso;
        EXPECT_EQ(job.savetofile, c.archivo) << c.caso;
        EXPECT_EQ(job.copies, c.copias) << c.caso;
        // On failure, every message shown is joined with '|' into the output to show what was
        // said.
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << c.caso << ": " << dialogos.allTexts().join('|').toStdString();
    }
}

TEST(TFormPrintParameters, CopiesMustBeAPositiveWholeNumber)
{
    // Letters, zero, a negative number and an empty text must each be rejected.
    for (const char *copias : {"abc", "0", "-2", ""}) {
        ScriptedDialogs dialogos;
        ListaPlantillas lista;
        TFormPrintParameters f;
        f.cargo_form(QStringLiteral("Efact"));
        f.cant_copias->setText(QLatin1String(copias));
        f.BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Cant de copias incorrecta"}) << copias;
        // A result of 0 means OK did not accept the dialog.
        EXPECT_EQ(f.result(), 0) << copias; // the dialog stays open
    }
}

TEST(TFormPrintParameters, ACancelledDialogWritesAndStartsNothing)
{
    ConDialogo conDialogo;
    ScriptedDialogs dialogos;
    ListaPlantillas lista;
    QTemporaryDir dir;
    // TEMP points at the same empty directory, so a file written through TEMP would also show up
    // in the final file check.
    VariableEntorno variable("TEMP", dir.path().toLocal8Bit());
    // Counts the programs started, which must stay at zero after a cancel.
    LaunchRecorder lanzado;
    TVexmundalPrintXML job;
    job.tempdir = dir.path();
    // A known printer value lets the last check prove a cancel leaves the job's fields untouched.
    job.printer = QStringLiteral("antes");
    // Only one answer is scripted; the second showing from print() has none and is cancelled as
    // with Escape.
    dialogos.answerForm<TFormPrintParameters>([](TFormPrintParameters &f) { f.BitBtn2->click(); });
    EXPECT_TRUE(job.generoVXML(QStringLiteral("Efact"), true, false).isEmpty());
    // Without an answer the dialog is cancelled as with Escape.
    EXPECT_FALSE(job.print(QStringLiteral("Efact"), true, false));
    // Both calls showed the form, so both cancels came from the dialog itself.
    EXPECT_EQ(dialogos.forms, (QStringList{"FormPrintParameters", "FormPrintParameters"}));
    EXPECT_EQ(lanzado.launches, 0);
    EXPECT_TRUE(archivos(dir.path()).isEmpty());
    EXPECT_EQ(job.printer, QStringLiteral("antes"));
}
