// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/treportefr3.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "common/serviciosweb.h"
#include "common/settings.h"
#include "data/timpquery.h"
#include "report/formatos.h"
#include "report/fr3salida.h"
#include "report/imagenes.h"
#include "report/impresionpdf.h"
#include "report/parametrosvxml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Names the template folder in the download URL.
QString programa() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

bool termina_en_separador(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'));
}

// These hooks are shared by every report in the process. setPreguntas swaps them and returns the
// previous ones so a caller can restore them.
PreguntasReporte &preguntas()
{
    static PreguntasReporte p;
    return p;
}

} // namespace

TReporteFr3::TReporteFr3() = default;

// With a database connection, templates come from the template store. Without one, they come from
// the working folder or a download.
TReporteFr3::TReporteFr3(DBConn *Db) : Cons(std::make_unique<TImpQuery>(Db))
{
    PrintScaling = false;
    CreateTemplateTables();
}

TReporteFr3::~TReporteFr3() = default;

void TReporteFr3::ClearDataSets()
{
    // The engine's data is cleared together with the sets whose tables BuildReport gave it.
    motor_.limpio_datos();
    DataSets.Clear();
}

void TReporteFr3::Inicializar_DataSets() { ClearDataSets(); }

// Resets to the defaults: stream mode, the FR3 extension, PDF and print destinations, and no QR.
// HtmlDocument, Vxml and XlsDocument keep their values.
void TReporteFr3::Inicializar()
{
    ClearDataSets();
    fTemplateFile.clear();
    UseStream = true;
    preparado_.paginas.clear();
    MsTemplate.clear();
    FExtension = QStringLiteral("FR3");
    PdfDocument = true;
    PrintDocument = true;
    fReportFileName.clear();
    QR = QImage();
}

bool TReporteFr3::LoadTemplateFromStream(const QByteArray &stream)
{
    MsTemplate.clear();
    // An empty stream leaves no template and gives false.
    if (stream.isEmpty())
        return false;
    MsTemplate = stream;
    return true;
}

void TReporteFr3::setTemplateFile(const QString &path)
{
    fTemplateFile = path;
    QFile f(path);
    // When the path is empty or cannot be opened, the previous template bytes stay.
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly))
        MsTemplate = f.readAll();
}

void TReporteFr3::SaveTemplate(const QString &fileName) const { grabo_archivo(fileName, MsTemplate); }

void TReporteFr3::setReportName(const QString &name)
{
    fReportName = name;
    if (Cons) {
        // A code of 0 triggers a download into the store before loading. If the download fails,
        // LoadTemplate still runs.
        if (TemplateCode(name) == 0)
            DownloadTemplate(name);
        LoadTemplate(name);
    } else if (MsTemplate.isEmpty()) {
        const QString local = QDir::current().filePath(name + QStringLiteral(".fr3"));
        QFile f(local);
        if (f.exists() && f.open(QIODevice::ReadOnly))
            MsTemplate = f.readAll();
        else if (DownloadTemplate(name))
            SaveTemplate(local);
    }
    // The data sets are cleared in every case, so data must be added after the name is set.
    ClearDataSets();
}

bool TReporteFr3::DownloadTemplate(const QString &name)
{
    // The template site is the maker's web host.
    const QString url = QStringLiteral("http://%1/templates/%2/%3.fr3").arg(TServiciosWeb::host(), programa(), name);
    THttpsClient pag;
    QIODevice *cuerpo = pag.GetStream(url);
    // Any answer other than 200, or a missing body, gives false and leaves the template as it was.
    if (pag.httpRes != 200 || !cuerpo)
        return false;
    const QByteArray plantilla = cuerpo->readAll();
    // Only a template is taken: a page the host answers with 200 (an error
    // page, an empty body) would otherwise stay as this report's template,
    // in the store or in the working folder, and never be asked for again.
    try {
        // The parse only validates; the parsed result is discarded.
        orv::fr3::Fr3Plantilla leida;
        leida.cargo(plantilla);
    } catch (const EOrvError &) {
        return false;
    }
    if (Cons)
        guardo_descarga(name, plantilla);
    else
        MsTemplate = plantilla;
    return true;
}

void TReporteFr3::setDestinationDirectory(const QString &dir)
{
    FDestinationDirectory = dir;
    // The separator lets later code simply append names: "/tmp/rep" becomes "/tmp/rep/". An empty
    // folder stays empty, so files are written relative to the current folder.
    if (!dir.isEmpty() && !termina_en_separador(dir))
        FDestinationDirectory += QLatin1Char('/');
}

void TReporteFr3::AddReport() { BuildReport(); }

void TReporteFr3::BuildReport()
{
    // Packets are built for every set even when the extension is not FR3. With another extension,
    // that is all the build does.
    for (int i = 0; i < DataSets.Count(); ++i)
        DataSets.get_item(i)->BuildDataPacket(FDestinationDirectory, UseStream);
    if (FExtension.compare(QLatin1String("FR3"), Qt::CaseInsensitive) != 0)
        return;
    if (MsTemplate.isEmpty())
        throw EOrvError(QStringLiteral("Plantilla invalida"));
    motor_.limpio_datos();
    for (int i = 0; i < DataSets.Count(); ++i)
        if (const TClientDataSet *t = DataSets.get_item(i)->FrDataSet)
            motor_.habilito(t);
    // Parsed once per template's bytes; this report's copy gets its QR.
    try {
        plantilla_ = *orv::fr3::plantilla_leida(MsTemplate);
    } catch (...) {
        // A template that fails to parse clears the previous one, so a later print cannot use
        // stale pages' template.
        plantilla_ = {};
        throw;
    }
    plantilla_.pongo_imagen(QStringLiteral("QR"), QR);
    motor_.preparo(plantilla_, preparado_);
}

// Returns the previous hooks.
PreguntasReporte TReporteFr3::setPreguntas(PreguntasReporte p) { return std::exchange(preguntas(), std::move(p)); }

QList<TReportResult> TReporteFr3::Destinos() const
{
    QList<TReportResult> r;
    if (PdfDocument)
        r << RepPdf;
    if (PrintDocument)
        r << RepPrint;
    if (HtmlDocument)
        r << RepHtml;
    // The debug setting always offers VXML.
    if (Vxml || leo_debug())
        r << RepVxml;
    if (XlsDocument)
        r << RepExcel;
    return r;
}

QString TReporteFr3::Execute(bool open)
{
    HtmlDocument = HtmlDocument || HasHtmlFiles();
    const QList<TReportResult> destinos = Destinos();
    TReportResult res = RepNone;
    // A single destination is used directly. Several are asked through the destination hook; with
    // no hook, or no destination, nothing is produced.
    if (destinos.size() == 1)
        res = destinos.front();
    else if (destinos.size() > 1 && preguntas().destino)
        res = preguntas().destino(*this);
    QString escrito;
    switch (res) {
    case RepPdf:
        OpenResult = open;
        escrito = SaveAsPdf();
        break;
    case RepPrint:
        Print();
        break;
    case RepVxml: {
        const QString inicial = leo_ini_registro(QString(), QStringLiteral("VXML"), QStringLiteral("DIRECTORY"));
        // The last folder from settings is the starting choice. An empty answer does nothing, and
        // only a chosen folder is saved back.
        const QString dir = preguntas().carpeta ? preguntas().carpeta(inicial) : QString();
        if (!dir.isEmpty()) {
            setDestinationDirectory(dir);
            SaveAsVXml(fReportName);
            grabo_ini_registro(QString(), QStringLiteral("VXML"), QStringLiteral("DIRECTORY"), dir);
        }
        break;
    }
    case RepExcel:
        OpenResult = true;
        SaveAsXls();
        break;
    case RepHtml:
        OpenResult = true;
        if (fReportFileName.isEmpty())
            fReportFileName = fReportName;
        // The full path is built here, so SaveAsHtml receives it with folder and extension.
        fReportFileName = FDestinationDirectory + fReportFileName + QStringLiteral(".html");
        escrito = SaveAsHtml();
        break;
    case RepNone:
        break;
    }
    return escrito;
}

void TReporteFr3::reemplazo(const QString &path, const QByteArray &contenido)
{
    // The file of that name is replaced only by one written whole: it is
    // not removed beforehand, so a disk that takes only part of the new one
    // leaves the old one as it was.
    const QFileInfo existente(path);
    // Overwrites only a missing file, or a writable regular file in a writable folder. Anything
    // else, such as a read-only file or a folder of that name, throws EArchivoOcupado.
    if (!existente.exists() ||
        (existente.isFile() && existente.isWritable() && QFileInfo(existente.absolutePath()).isWritable())) {
        grabo_archivo(path, contenido);
        return;
    }
    throw EArchivoOcupado(QStringLiteral("Archivo Destino ya existe y no pudo ser eliminado\n"
                                         "Probablemente este abierto por alguna aplicacion\n"
                                         "Archivo: ") +
                          path);
}

QString TReporteFr3::SaveAsPdf()
{
    // Without a file name or a report name, nothing is written and the result is empty.
    if (fReportFileName.isEmpty())
        fReportFileName = fReportName;
    if (fReportFileName.isEmpty())
        return QString();
    const QString path = FDestinationDirectory + fReportFileName + QStringLiteral(".pdf");
    // With a caller's buffer, the PDF goes there and no file is written or opened. The path is
    // still returned.
    if (PdfStream) {
        SaveAsPdfStream(*PdfStream);
        return path;
    }
    // A file that cannot be replaced is not reported as written: the caller
    // would otherwise mail or show the old PDF.
    QByteArray pdf;
    SaveAsPdfStream(pdf);
    reemplazo(path, pdf);
    if (OpenResult)
        abro_archivo(path);
    return path;
}

// Reads the prepared pages, so BuildReport must have run.
void TReporteFr3::SaveAsPdfStream(QByteArray &stream) { stream = orv::fr3::pdf_en_memoria(preparado_, fReportName); }

void TReporteFr3::Print() { orv::fr3::imprimo_en(preparado_, FPrinter, fcopies, fReportName); }

void TReporteFr3::PrintList(QStringList &list) const { list = impresoras_del_sistema(); }

QString TReporteFr3::SaveAsVXml(const QString &stem)
{
    // The stem is a document's printed title (a settings text): a slash in
    // it would put the job's files into another folder, or into one that is
    // not there.
    QString archivo = stem;
    archivo.replace(QLatin1Char('/'), QLatin1Char('_'));
    // Stream mode off makes BuildReport write each set's rowset file and record it in FFileName.
    // The mode stays off afterwards.
    UseStream = false;
    BuildReport();
    if (fTemplateFile.isEmpty())
        fTemplateFile = FDestinationDirectory + archivo + QStringLiteral(".fr3");
    // An existing template file is never overwritten.
    if (!QFileInfo::exists(fTemplateFile) && !MsTemplate.isEmpty())
        SaveTemplate(fTemplateFile);
    QList<orv::vxml::Dato> datos;
    for (int i = 0; i < DataSets.Count(); ++i) {
        const TReportDataSet *d = DataSets.get_item(i);
        // A set without fields is not bound in BuildDataPacket and keeps whatever FFileName it
        // had.
        datos.append({d->DataSetName, d->FFileName});
    }
    const QString path = FDestinationDirectory + archivo + QStringLiteral(".vxml");
    grabo_archivo(path,
                  orv::vxml::archivo(orv::vxml::atributo(QStringLiteral("copies"), QStringLiteral("0")),
                                     QStringLiteral(">"), fTemplateFile, datos));
    return path;
}

QString TReporteFr3::SaveAsHtml()
{
    // Unlike SaveAsPdf, no folder or extension is added here. Execute adds them before calling.
    const QString path = fReportFileName.isEmpty() ? fReportName : fReportFileName;
    if (path.isEmpty())
        return QString();
    QByteArray html;
    // Sets with existing HTML files take precedence over the engine's export.
    if (HasHtmlFiles()) {
        QStringList lineas;
        BuildHtml(lineas);
        html = bytes_html(orv::rep::texto_de_lineas(lineas));
    } else {
        html = orv::fr3::exporto_html(preparado_, fReportName);
    }
    reemplazo(path, html);
    if (OpenResult)
        abro_archivo(path);
    return path;
}

// Produces nothing and returns an empty path.
QString TReporteFr3::SaveAsXls() { return QString(); }

QString TReporteFr3::SaveAsDoc(const QString &stem) const
{
    // Only the path is formed; no file is written.
    return stem.isEmpty() ? QString() : FDestinationDirectory + stem + QStringLiteral(".docx");
}

void TReporteFr3::LoadQRStream(const QByteArray &stream) { QR = imagen_de_bytes(stream); }

bool TReporteFr3::HasHtmlFiles() const
{
    for (int i = 0; i < DataSets.Count(); ++i) {
        const QString f = DataSets.get_item(i)->HtmlFile();
        // Counts only sets whose HTML file exists on disk.
        if (!f.isEmpty() && QFileInfo::exists(f))
            return true;
    }
    return false;
}
