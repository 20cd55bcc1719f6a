// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tvexmundalprintxml.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/lanzador.h"
#include "common/settings.h"
#include "common/tlogfile.h"
#include "common/xmlnodes.h"
#include "report/formatos.h"
#include "report/fr3salida.h"
#include "report/parametrosvxml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>

using orv::rep::numero_general;

namespace {

// The print program, found on the search path.
const QString kProgramaImpresion = QStringLiteral("VexmundalPrint");
// Seconds print() waits for the print program when Esperar is set; it is passed to the waiting
// launcher.
constexpr int kEsperaSegundos = 60;

// The job format's yes/no values; pdfVXML and pdfEFact test for exactly "SI" when reading them
// back.
QString si_no(bool v) { return v ? QStringLiteral("SI") : QStringLiteral("NO"); }

// The path with its extension (after the last "." of the file name)
// replaced by `extension`; appended when it has none.
QString cambio_extension(const QString &path, const QString &extension)
{
    // The last separator of either kind, so that a dot in a folder name is not taken for the
    // extension; -1 when the path has none.
    const int barra = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    const int punto = int(path.lastIndexOf(QLatin1Char('.')));
    // E.g. ("c:/out/fact.txt", ".PDF") gives "c:/out/fact.PDF", while "c:/a.b/fact" has its dot
    // before the last separator and gives "c:/a.b/fact.PDF".
    return (punto > barra ? path.left(punto) : path) + extension;
}

// A new file name in the folder that no file has yet.
QString archivo_nuevo(const QString &carpeta, const QString &prefijo, const QString &extension)
{
    // Draws a random number in [0,1), formatted by numero_general, and draws again while a file of
    // that name exists in the folder.
    QString path;
    do {
        path =
            QDir(carpeta).filePath(prefijo + numero_general(QRandomGenerator::global()->generateDouble()) + extension);
    } while (QFileInfo::exists(path));
    return path;
}

// A parse failure raises EOrvError with the parser's message and origen (a path or "Stream"), so
// no empty document is ever returned.
QDomDocument leo_parametros(const QByteArray &texto, const QString &origen)
{
    QDomDocument doc;
    QString error;
    if (!leo_documento_xml(texto, doc, &error))
        throw EOrvError(QStringLiteral("Error : %1 (%2)").arg(error, origen));
    return doc;
}

// The whole file as bytes; a file that cannot be opened raises EOrvError with its path and the
// system's reason, which stops the rendering.
QByteArray leo_archivo(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrvError(QStringLiteral("Error : no se pudo leer %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// The DATA children of a TEMPLATE element, in order.
QList<QDomElement> datos_de(const QDomElement &plantilla)
{
    // Other child elements are skipped; a TEMPLATE with no DATA children gives an empty list.
    QList<QDomElement> r;
    for (QDomElement d = plantilla.firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
        if (d.tagName() == QLatin1String("DATA"))
            r << d;
    return r;
}

// One question shared by every job, held in a function-local static; it stays empty until
// setPregunta installs one, and empty counts as cancelled.
PreguntaTrabajo &pregunta_instalada()
{
    static PreguntaTrabajo f;
    return f;
}

// Case-insensitive: "out.pdf" and "OUT.PDF" both count.
bool es_pdf(const QString &path) { return path.toUpper().endsWith(QLatin1String(".PDF")); }

// Whole centimetres upwards: a roll cut short loses its last line.
double redondeo_arriba(double cm) { return std::ceil(cm - 1e-9); }

} // namespace

// ---- TDataFiles -------------------------------------------------------------

TDataFile *TDataFiles::add()
{
    // Items are owned through unique_ptr, so returned pointers stay valid while more are added,
    // until Clear.
    items_.push_back(std::make_unique<TDataFile>());
    return items_.back().get();
}

// The data set gets the same name the engine looks up; pathtofile stays empty, which is how
// pdfEFact tells a stream from a file.
TDataFile *TDataFiles::addDataStream(const QString &name, const QByteArray &Stream)
{
    TDataFile *d = add();
    d->name = name;
    d->ClientDataSet.Name = name;
    d->StreamData = Stream;
    return d;
}

TDataFile *TDataFiles::addDataFile(const QString &name, const QString &pathtofile)
{
    TDataFile *d = add();
    d->name = name;
    d->ClientDataSet.Name = name;
    d->pathtofile = pathtofile;
    return d;
}

TDataFile *TDataFiles::Get_Data_File(const QString &DataName) const
{
    TDataFile *r = nullptr;
    // The scan runs to the end, so among duplicate names the last one added wins.
    for (const auto &d : items_)
        if (d->name == DataName)
            r = d.get();
    return r;
}

// ---- writing the job --------------------------------------------------------

QByteArray TVexmundalPrintXML::texto(bool paraImprimir) const
{
    using orv::vxml::atributo;
    // Written for every job; printer and savetofile go as they stand, empty ones included.
    QString a = atributo(QStringLiteral("copies"), QString::number(copies)) +
                atributo(QStringLiteral("printers"), printer) + atributo(QStringLiteral("savetofile"), savetofile) +
                atributo(QStringLiteral("picture_path"), backPicture);
    // The layout attributes (row width, centimetre scale) go only into the file generoVXML writes,
    // not into the one handed to the print program.
    if (!paraImprimir)
        a += atributo(QStringLiteral("anchoRenglon"), QString::number(anchoRenglon)) +
             atributo(QStringLiteral("sizeCmBase"), numero_general(sizeCmBase)) +
             atributo(QStringLiteral("sizeCmPixelBase"), numero_general(sizeCmPixelBase));
    // The job is mailed by nobody: the print program is told so.
    a += atributo(QStringLiteral("deleteafterprint"), si_no(paraImprimir || deleteafterprint)) +
         atributo(QStringLiteral("send_mail"), si_no(false));
    // Each data item becomes a name and path pair; a stream item has an empty path.
    QList<orv::vxml::Dato> datos;
    for (int i = 0; i < datafiles.Count(); ++i)
        datos.append({datafiles.get_item(i)->name, datafiles.get_item(i)->pathtofile});
    return orv::vxml::archivo(a, QStringLiteral(" >"), template_, datos);
}

// The same text generoVXML writes, but nothing is asked and no file is written.
void TVexmundalPrintXML::generoVXMLStream(QByteArray &Ms) const { Ms = texto(false); }

QString TVexmundalPrintXML::escribo(bool paraImprimir)
{
    // A print job always goes to the temporary folder; otherwise tempdir is used when it is set.
    const QString carpeta = tempdir.isEmpty() || paraImprimir ? doy_dir_temp() : tempdir;
    // Named "printparameters", then the random number, then ".vxml", under a name no existing file
    // has.
    const QString path = archivo_nuevo(carpeta, QStringLiteral("printparameters"), QStringLiteral(".vxml"));
    grabo_archivo(path, texto(paraImprimir));
    return path;
}

PreguntaTrabajo TVexmundalPrintXML::setPregunta(PreguntaTrabajo pregunta)
{
    // std::exchange puts the new question in place and hands back the old one, so a caller can
    // restore it afterwards.
    return std::exchange(pregunta_instalada(), std::move(pregunta));
}

void TVexmundalPrintXML::aplico(const ParametrosTrabajo &p)
{
    // Template and background change only when the clerk chose a template; otherwise the job keeps
    // its own.
    if (p.plantilla) {
        template_ = p.plantilla->filename.trimmed();
        backPicture = p.plantilla->image.trimmed();
    }
    // Reset first: without printing, the job goes with one copy and an empty printer.
    copies = 1;
    printer.clear();
    if (p.impresion) {
        copies = p.copias;
        // Preview wins over a named printer; e.g. preview with impresora "HP" still writes "-2".
        if (p.preview)
            printer = QStringLiteral("-2");
        else if (!p.impresora.isEmpty())
            printer = p.impresora;
        else
            printer = QStringLiteral("0");
    }
    // savetofile changes only when exporting: an export with no type clears it, and type "PDF"
    // with archivo "c:/f/fact.xml" gives "c:/f/fact.PDF".
    if (p.exportacion) {
        const bool conTipo = !p.tipoExportacion.isEmpty();
        savetofile = conTipo ? cambio_extension(p.archivo, QLatin1Char('.') + p.tipoExportacion) : QString();
    }
}

bool TVexmundalPrintXML::ajustes_del_empleado(const QString &stype)
{
    // With no question installed, or one that returns nothing, the job is left unchanged and false
    // tells the caller to write nothing.
    const std::optional<ParametrosTrabajo> p =
        pregunta_instalada() ? pregunta_instalada()(stype) : std::optional<ParametrosTrabajo>();
    if (!p)
        return false;
    aplico(*p);
    return true;
}

void TVexmundalPrintXML::elimino_archivos(const QStringList &paths)
{
    // Empty and already-missing paths are skipped silently; only a failed removal of an existing
    // file adds a notice.
    for (const QString &p : paths)
        if (!p.isEmpty() && QFileInfo::exists(p) && !QFile::remove(p))
            avisos << QStringLiteral("No se pudo eliminar ") + p;
}

QString TVexmundalPrintXML::generoVXML(const QString &stype, bool ShowCustomizationForm, bool Esperar)
{
    Q_UNUSED(Esperar);
    // A cancelled dialog returns an empty path before any file is written.
    if (ShowCustomizationForm && !ajustes_del_empleado(stype))
        return QString();
    return escribo(false);
}

bool TVexmundalPrintXML::print(const QString &stype, bool ShowCustomizationForm, bool Esperar)
{
    if (ShowCustomizationForm && !ajustes_del_empleado(stype))
        return false;
    // This variant leaves the layout attributes out and forces deleteafterprint to "SI".
    const QString path = escribo(true);
    const QStringList argumentos{QStringLiteral("/IMPRIMIRPARAMETROS"), path};
    // Esperar chooses between waiting for the program to end and only starting it; hecho is the
    // chosen launcher's result.
    const bool hecho = Esperar ? orv::ejecuto_y_espero(kProgramaImpresion, argumentos, kEsperaSegundos)
                               : orv::lanzo_programa(kProgramaImpresion, argumentos);
    // A job the print program did not take (or gave up on) is removed here:
    // nobody else would, and the temporary folder would keep every one.
    if (!hecho)
        QFile::remove(path);
    return hecho;
}

void TVexmundalPrintXML::log(const QString &linea) const
{
    // Lines are dropped when no log is attached.
    if (Log)
        Log->Log(linea);
}

double TVexmundalPrintXML::alto_objeto_cm(const orv::fr3::Pagina &pagina, const QString &nombre) const
{
    // A zero or negative base would divide by zero or flip the sign, so the height is 0.
    if (sizeCmPixelBase <= 0)
        return 0;
    // Each band's own name is tested before its objects, and the first match wins; e.g. a band 100
    // units high with sizeCmBase 2.54 and sizeCmPixelBase 96 measures 100 × 2.54 / 96 ≈ 2.65 cm.
    for (const orv::fr3::Banda &b : pagina.bandas) {
        if (b.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return b.alto * sizeCmBase / sizeCmPixelBase;
        for (const orv::fr3::Objeto &o : b.objetos)
            if (o.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                return o.rect.height() * sizeCmBase / sizeCmPixelBase;
    }
    return 0;
}

// ---- rendering a parameter file here ----------------------------------------

void TVexmundalPrintXML::pdfVXML(const QString &filename, int functionality, const QString &ArchivoDestino,
                                 bool AgregarFonts)
{
    // There is no report designer here (functionality 1): the job is
    // rendered as for any other functionality. Fonts are always embedded.
    Q_UNUSED(functionality);
    Q_UNUSED(AgregarFonts);
    // Notices from an earlier rendering are cleared, so avisos holds only this run's.
    avisos.clear();
    const QDomDocument doc = leo_parametros(leo_archivo(filename), filename);
    const QDomElement raiz = doc.documentElement();
    const QString fondo = raiz.attribute(QStringLiteral("picture_path"));
    // Removal is asked only by the exact text "SI"; any other value keeps the files.
    const bool borrar = raiz.attribute(QStringLiteral("deleteafterprint")) == QLatin1String("SI");
    // The object's own data files are replaced by those the parameter file names, and cleared
    // again at the end.
    datafiles.Clear();
    // One engine serves all templates, so data sets enabled for an earlier TEMPLATE stay enabled
    // for the later ones.
    orv::fr3::Fr3Motor motor;
    const QDomElement plantillas = raiz.firstChildElement(QStringLiteral("TEMPLATES"));
    // Each child of TEMPLATES is rendered in turn, and each one writes to the same ArchivoDestino.
    for (QDomElement t = plantillas.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
        QStringList usados;
        for (const QDomElement &d : datos_de(t)) {
            TDataFile *df =
                datafiles.addDataFile(d.attribute(QStringLiteral("name")), d.attribute(QStringLiteral("file")));
            // Loaded from its path before it is enabled in the engine; the path is also kept for
            // removal.
            df->ClientDataSet.LoadFromFile(df->pathtofile);
            motor.habilito(&df->ClientDataSet);
            usados << df->pathtofile;
        }
        orv::fr3::Fr3Plantilla plantilla;
        // template_ when that file exists, else EPlantilla; with neither, an empty text is loaded.
        if (QFileInfo::exists(template_))
            plantilla.cargo(leo_archivo(template_));
        else
            plantilla.cargo(EPlantilla ? *EPlantilla : QByteArray());
        // The background picture is loaded once and set on every page of this template.
        if (!fondo.isEmpty()) {
            const QImage imagen(fondo);
            for (orv::fr3::Pagina &p : plantilla.paginas)
                p.fondo = imagen;
        }
        orv::fr3::Fr3Preparado preparado;
        motor.preparo(plantilla, preparado);
        // An empty destination prints one copy with no printer named, titled with the parameter
        // file's base name.
        if (ArchivoDestino.isEmpty()) {
            QString impresora;
            orv::fr3::imprimo_en(preparado, impresora, 1, QFileInfo(filename).completeBaseName());
        } else if (es_pdf(ArchivoDestino)) {
            grabo_archivo(ArchivoDestino,
                          orv::fr3::pdf_en_memoria(preparado, QFileInfo(ArchivoDestino).completeBaseName()));
        }
        // Data files are removed per template, after that template's output.
        if (borrar)
            elimino_archivos(usados);
    }
    // The parameter file itself is removed last, after all templates.
    if (borrar)
        elimino_archivos({filename});
    datafiles.Clear();
}

void TVexmundalPrintXML::pdfEFact(const QString &filename, const QByteArray *FileStream, const QString &ArchivoDestino,
                                  bool imprimirDoc)
{
    avisos.clear();
    QByteArray texto;
    // When both are given the stream's text replaces the file's, but the file is still read first
    // and a read failure raises.
    if (!filename.isEmpty()) {
        texto = leo_archivo(filename);
        log(QStringLiteral("Load xml from file ") + filename);
    }
    if (FileStream) {
        texto = *FileStream;
        log(QStringLiteral("Load xml from Stream"));
    }
    // A job that cannot be read makes no PDF: the error goes to the caller
    // instead of a document rendered from nothing.
    const QDomDocument doc = leo_parametros(texto, FileStream ? QStringLiteral("Stream") : filename);
    log(QStringLiteral("Xml Active OK"));
    const QDomElement raiz = doc.documentElement();
    const QString fondo = raiz.attribute(QStringLiteral("picture_path"));
    const bool borrar = raiz.attribute(QStringLiteral("deleteafterprint")) == QLatin1String("SI");
    // Missing or not a number gives 0, which turns roll sizing off.
    const int renglon = raiz.attribute(QStringLiteral("anchoRenglon")).toInt();

    const QDomElement plantillas = raiz.firstChildElement(QStringLiteral("TEMPLATES"));
    for (QDomElement t = plantillas.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
        // A fresh engine for each TEMPLATE, so only its own data sets are enabled.
        orv::fr3::Fr3Motor motor;
        int N = 0;
        QStringList archivos;
        for (QDomElement d = t.firstChildElement(); !d.isNull(); d = d.nextSiblingElement()) {
            if (d.tagName() != QLatin1String("DATA"))
                continue;
            const QString D = d.attribute(QStringLiteral("name"));
            // Found among the object's own data files by name; the DATA element's file attribute
            // is not used.
            TDataFile *df = datafiles.Get_Data_File(D);
            if (!df)
                throw EOrvError(QStringLiteral("El trabajo de impresion no tiene los datos ") + D);
            // Only the job's own files are removed, never a path the
            // parameter text names.
            archivos << df->pathtofile;
            log(QStringLiteral("Encontro ") + D);
            if (!df->pathtofile.isEmpty()) {
                log(QStringLiteral("File ") + df->pathtofile);
                df->ClientDataSet.LoadFromFile(df->pathtofile);
            } else {
                df->ClientDataSet.LoadFromStream(df->StreamData);
                log(QStringLiteral("Stream ") + QString::number(df->ClientDataSet.RecordCount()));
            }
            // Only these three names are given to the engine; other sets are loaded but not
            // offered to the template.
            if (D == QLatin1String("XMLCABEZAL") || D == QLatin1String("XMLLINEAS") || D == QLatin1String("XMLPAGOS"))
                motor.habilito(&df->ClientDataSet);
            // N, the row count of the lines, drives the roll height below; it stays 0 when there
            // is no XMLLINEAS.
            if (D == QLatin1String("XMLLINEAS"))
                N = df->ClientDataSet.RecordCount();
        }
        // The template is always EPlantilla here; template_ plays no part.
        const QByteArray plantilla = EPlantilla ? *EPlantilla : QByteArray();
        // With Debug/Pdf on, the template's bytes are copied to the path in Debug/Plantilla; a
        // file that cannot be opened is skipped.
        if (leo_cfg_si(QStringLiteral("Debug"), QStringLiteral("Pdf"))) {
            QFile copia(leo_cfg(QStringLiteral("Debug"), QStringLiteral("Plantilla")));
            if (copia.open(QIODevice::WriteOnly | QIODevice::Truncate))
                copia.write(plantilla);
        }
        orv::fr3::Fr3Plantilla reporte;
        reporte.cargo(plantilla);
        log(QStringLiteral("Cargo PLantilla desde Stream"));
        reporte.pongo_imagen(QStringLiteral("QR"), QR);
        const QImage imagenFondo = fondo.isEmpty() ? QImage() : QImage(fondo);
        for (orv::fr3::Pagina &p : reporte.paginas) {
            if (!fondo.isEmpty())
                p.fondo = imagenFondo;
            // Roll paper: each page as high as its own bands, in whole
            // centimetres, whether or not it has pictures. Bands that
            // measure nothing (the centimetres of the report units not set)
            // leave the template's height: a page of no height prints blank.
            if (renglon > 0) {
                // E.g. a 2.3 cm header and a 1.1 cm footer round to 3 + 2 = 5; with N = 4 rows of
                // 0.6 cm, 7.4 rounds to 8, so the page is 80 mm high.
                double H = redondeo_arriba(alto_objeto_cm(p, QStringLiteral("PageHeader1"))) +
                           redondeo_arriba(alto_objeto_cm(p, QStringLiteral("Footer1")));
                H = redondeo_arriba(H + N * alto_objeto_cm(p, QStringLiteral("MasterData1")));
                // H stays 0 when no band measures anything, which keeps the template's paper
                // height.
                if (H > 0)
                    p.papelMm.setHeight(H * 10);
            }
        }
        orv::fr3::Fr3Preparado preparado;
        motor.preparo(reporte, preparado);
        // The destination's base name, empty when none is named.
        const QString titulo = QFileInfo(ArchivoDestino).completeBaseName();
        // A named non-PDF destination gets nothing; PDFStream is filled only when no destination
        // is named.
        if (!ArchivoDestino.isEmpty() && es_pdf(ArchivoDestino)) {
            grabo_archivo(ArchivoDestino, orv::fr3::pdf_en_memoria(preparado, titulo));
        } else if (ArchivoDestino.isEmpty() && PDFStream) {
            *PDFStream = orv::fr3::pdf_en_memoria(preparado, titulo);
        }
        // Printing does not depend on the PDF: it can follow a file, a stream or neither.
        if (imprimirDoc) {
            QString impresora;
            orv::fr3::imprimo_en(preparado, impresora, 1, titulo);
        }
        // The parameter file is not removed here, and stream items' empty paths are skipped.
        if (borrar)
            elimino_archivos(archivos);
    }
}
