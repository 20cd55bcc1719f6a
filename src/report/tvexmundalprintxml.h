// SPDX-License-Identifier: LicenseRef-Orvelina
// A print job for the maker's print program: the report template, the named
// data files or data streams that feed it and the print settings, written as
// the program's parameter file (parametrosvxml.h) and handed to it, or
// rendered here by the program's own report engine (pdfVXML, pdfEFact).
//
//     TVexmundalPrintXML job;
//     job.datafiles.addDataFile("XMLCABEZAL", cabezal);
//     const QString vxml = job.generoVXML("Efact", false, false);   // the file's path
//
// With the dialog switch on, the clerk chooses template, printer, copies
// and export first, through the question the program installs (its print
// settings dialog); a cancelled question writes and starts nothing.
#pragma once

#include "report/fr3motor.h"
#include "report/listaplantillas.h"
#include "report/tclientdataset.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TLogFile;

// One data file or data stream of a job. A file's data are a rowset file,
// a stream's a datapacket (TXMLGenDataPacket); either is loaded into
// ClientDataSet, the table the report engine reads by `name`.
struct TDataFile {
    QString name;
    QString pathtofile; // empty for a data stream
    TClientDataSet ClientDataSet;
    QByteArray StreamData; // a copy of the stream; empty for a file
};

class TDataFiles {
public:
    TDataFile *add();
    TDataFile *get_item(int i) const { return items_.at(size_t(i)).get(); }
    int Count() const { return int(items_.size()); }

    // A data stream: the caller keeps its own bytes, the job a copy.
    TDataFile *addDataStream(const QString &name, const QByteArray &Stream);
    TDataFile *addDataFile(const QString &name, const QString &pathtofile);
    // The last item of exactly that name (case counts); null when none.
    TDataFile *Get_Data_File(const QString &DataName) const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TDataFile>> items_;
};

// The clerk's choices for a print job.
struct ParametrosTrabajo {
    std::optional<TTemplate> plantilla; // none chosen: the job keeps its own
    bool impresion = true;
    int copias = 1;
    bool preview = false;
    QString impresora; // empty: the default printer
    bool exportacion = false;
    QString tipoExportacion; // "PDF", "HTML", ...; empty: none chosen
    QString archivo;
};
// Asks the clerk for a job of type stype; nothing when cancelled.
using PreguntaTrabajo = std::function<std::optional<ParametrosTrabajo>(const QString &stype)>;

class TVexmundalPrintXML {
public:
    // Installs the question; returns the one installed before. With none
    // installed a job that asks counts as cancelled.
    static PreguntaTrabajo setPregunta(PreguntaTrabajo pregunta);
    // The choices into the job: template and background, copies and
    // printer ("-2" preview, "0" the default one, empty without printing),
    // and the export file with the type's extension.
    void aplico(const ParametrosTrabajo &p);

    // The report template's path, written as the TEMPLATE element's file.
    // (The name the job format gives it is a word C++ reserves.)
    QString template_;
    const QByteArray *EPlantilla = nullptr; // the template itself when there is no file; not owned
    QString backPicture;
    qint32 copies = 0;
    // "-2" preview, "0" the default printer, any other text a printer's name,
    // "-3" the printed CFE's PDF, empty: no print asked.
    QString printer;
    QString savetofile;
    QString tempdir; // the parameter file's folder; empty: the temporary folder
    bool deleteafterprint = false;
    QImage QR; // put into the template's objects named "QR"; null: none
    TDataFiles datafiles;
    qint32 anchoRenglon = 0; // above 0: each page as high as its bands (roll paper)
    double sizeCmBase = 0;
    double sizeCmPixelBase = 0;
    QByteArray *PDFStream = nullptr; // the PDF goes here when no file is named; not owned
    TLogFile *Log = nullptr;         // not owned
    bool AddFonts = false;
    // The job's files that could not be removed ("No se pudo eliminar
    // <path>"), for the caller to tell; cleared when a rendering starts.
    QStringList avisos;

    // The parameter file's text into Ms (replacing it).
    void generoVXMLStream(QByteArray &Ms) const;
    // Optionally asks the clerk (job type stype), writes the parameter file
    // and returns its path; empty when the dialog was cancelled (nothing is
    // written). Esperar plays no part.
    QString generoVXML(const QString &stype, bool ShowCustomizationForm, bool Esperar);
    // The same with the print attributes, then starts the print program on
    // the file: waiting up to 60 seconds with Esperar, else returning at once.
    // A cancelled question writes and starts nothing. False when nothing was
    // started or, waited for, the program did not end well; the parameter
    // file is then removed.
    bool print(const QString &stype, bool ShowCustomizationForm, bool Esperar);

    // Renders a parameter file here: its data files feed the template (the
    // file `template_` when it exists, else EPlantilla); a destination ending
    // in ".pdf" gets the PDF, an empty one the print (on the printer the
    // clerk chooses, report/impresionpdf.h); any other gives nothing.
    // With deleteafterprint "SI" the data files and the parameter file are
    // removed afterwards. Raises EOrvError when the file or a template
    // cannot be read.
    void pdfVXML(const QString &filename, int functionality, const QString &ArchivoDestino, bool AgregarFonts);

    // Renders the printed CFE's job (its parameters in `filename` or, when
    // given, `FileStream`; its data the object's own data files) into the PDF
    // ArchivoDestino, or PDFStream when that is empty, and prints it when
    // asked. Raises EOrvError when the parameters cannot be read or name a
    // data file the job lacks.
    void pdfEFact(const QString &filename, const QByteArray *FileStream, const QString &ArchivoDestino,
                  bool imprimirDoc);

    // Height in centimetres of the page's band or object of that name:
    // its height in report units x sizeCmBase / sizeCmPixelBase; 0 when there
    // is none or sizeCmPixelBase is 0 or less.
    double alto_objeto_cm(const orv::fr3::Pagina &pagina, const QString &nombre) const;

private:
    QByteArray texto(bool paraImprimir) const;
    QString escribo(bool paraImprimir);
    bool ajustes_del_empleado(const QString &stype);
    void log(const QString &linea) const;
    void elimino_archivos(const QStringList &paths);
};
