// SPDX-License-Identifier: LicenseRef-Orvelina
// The report object: one .fr3 template, its named data sets and an optional
// QR picture, prepared by the program's own engine and offered as a PDF, a
// print, an HTML file or a print job for the print program.
#pragma once

#include "common/error.h"
#include "common/filas.h"
#include "report/fr3motor.h"
#include "report/fr3plantilla.h"
#include "report/treportdatasets.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DBConn;
class TImpQuery;

enum TReportResult { RepNone = 0, RepPdf = 1, RepPrint = 2, RepHtml = 3, RepVxml = 4, RepExcel = 5 };

// A file the report has to replace exists and cannot be removed (a viewer
// holds it open): nothing was written.
class EArchivoOcupado : public EOrvError {
public:
    using EOrvError::EOrvError;
};

class TReporteFr3;

// What the clerk answers while a report is written, asked through the
// program's forms (installed at start); a question with no answer
// installed counts as cancelled.
struct PreguntasReporte {
    // Where the report goes, among those it offers; RepNone: cancelled.
    std::function<TReportResult(const TReporteFr3 &)> destino;
    // The folder of the print job files ("Seleccione Directorio"), offering
    // `inicial`; empty: cancelled.
    std::function<QString(const QString &inicial)> carpeta;
};

class TReporteFr3 {
public:
    TReporteFr3();
    // Over a database: templates are kept in its template store (REPORT01,
    // REPORT02), created when missing.
    explicit TReporteFr3(DBConn *Db);
    ~TReporteFr3();
    TReporteFr3(const TReporteFr3 &) = delete;
    TReporteFr3 &operator=(const TReporteFr3 &) = delete;

    void Inicializar();
    void Inicializar_DataSets();
    void ClearDataSets();

    bool LoadTemplateFromStream(const QByteArray &stream);
    bool TemplateLoaded() const { return !MsTemplate.isEmpty(); }
    void SaveTemplate(const QString &fileName) const;
    bool DownloadTemplate(const QString &name);

    // Builds the packets, loads the template, puts the QR picture in and
    // prepares the pages, after those of an earlier AddReport. Raises
    // EOrvError "Plantilla invalida" on an empty or unreadable template.
    void AddReport();

    // The destinations the report offers, in the order Documento, Imprimir,
    // Html, Vxml (also offered while the debug flag is on), Excel.
    QList<TReportResult> Destinos() const;
    // Asks for the destination (none asked when only one is offered) and
    // writes there; the path of the PDF or HTML file written, empty when
    // none was. Raises EArchivoOcupado when the file cannot be replaced.
    QString Execute(bool open);
    // Installs the questions; returns those installed before.
    static PreguntasReporte setPreguntas(PreguntasReporte preguntas);
    // The PDF's path; empty when nothing was exported. Raises
    // EArchivoOcupado when an existing file cannot be replaced.
    QString SaveAsPdf();
    void SaveAsPdfStream(QByteArray &stream);
    // The pages on PrinterName with Copies copies (report/fr3salida.h); with
    // no printer named the clerk chooses one, which becomes PrinterName.
    void Print();
    // The system's printers.
    void PrintList(QStringList &list) const;
    QString SaveAsVXml(const QString &stem);
    // The HTML file's path; empty when nothing was written. Raises
    // EArchivoOcupado when an existing file cannot be replaced.
    QString SaveAsHtml();
    QString SaveAsXls();
    QString SaveAsDoc(const QString &stem) const;
    void LoadQRStream(const QByteArray &stream);

    // Any data set names an existing HTML template file.
    bool HasHtmlFiles() const;

    // The template store: each template's name, description and kind, and
    // its bytes as base64 text in pieces of 200 characters.
    bool TemplateTableExists() const;
    bool ExtensionColumnExists() const;
    void CreateTemplateTables();
    void AddExtensionColumn() { CreateTemplateTables(); }
    // The name's code (its kind becomes Extension); 0 when not stored, -1
    // without a database.
    int TemplateCode(const QString &name);
    void SaveTemplateText(int cod, const QString &texto);
    void LoadTemplate(const QString &name);
    // Deletes the stored template when confirma, asked "Seguro desea
    // eliminar la Plantilla \"<name>\" ?", answers yes (the form asks the
    // clerk). A name not stored asks nothing.
    void DeleteTemplate(const QString &name, const std::function<bool(const QString &pregunta)> &confirma);
    bool TemplateNameExists(const QString &name);
    void AddTemplateName(const QString &name);
    void SetTemplateExtension(int cod, const QString &extension);
    // The file becomes the template (and, stored, the name's template and
    // kind); false when the file is missing or the name is not stored.
    bool LoadTemplateFromFile(const QString &name, const QString &fileName);
    // The stored templates: name and description, the code as item data.
    orv::FilasLista TemplatesListView();

    // Text templates (any Extension but "FR3"): every "[name]" of the
    // template is filled with the records of the data set that has that
    // field, in the placeholder's width, aligned by its blanks ("[ name]"
    // right, "[ name ]" centred). SaveDoc writes the filled text to the
    // destination folder + stem + "." + Extension and returns the path;
    // nothing for an FR3 template.
    QString SaveDoc(const QString &stem);
    void ParseTags();
    void FillTags();
    // The data set with a field of that lower-case name (the last one).
    TReportDataSet *DataSetOfField(const QString &name) const;

    // HTML templates: every data set with an HtmlFile is filled per record;
    // a placeholder "<#TAG>" of the first two sets becomes the HTML of the
    // detail set whose HtmlTag it is, filtered by its master's record, or
    // "XTAGX" when there is none. The first set's lines are appended to list.
    void BuildHtml(QStringList &list);
    TReportDataSet *DataSetOfHtmlTag(const QString &tag) const;

    int PageCount() const { return int(preparado_.paginas.size()); }
    // Template scripts are not run; true when the last template had one.
    bool TemplateHadScript() const { return plantilla_.tieneScript; }

    QString TemplateFile() const { return fTemplateFile; }
    void setTemplateFile(const QString &path);
    QString ReportName() const { return fReportName; }
    void setReportName(const QString &name);
    QString ReportFile() const { return fReportFileName; }
    void setReportFile(const QString &f) { fReportFileName = f; }
    QString ReportDescription() const { return fReportDescription; }
    // With a database, also the stored template's description.
    void setReportDescription(const QString &d);
    QString DestinationDirectory() const { return FDestinationDirectory; }
    void setDestinationDirectory(const QString &dir);
    QString PrinterName() const { return FPrinter; }
    void setPrinterName(const QString &p) { FPrinter = p; }
    QString Extension() const { return FExtension; }
    void setExtension(const QString &e) { FExtension = e; }
    int Copies() const { return fcopies; }
    void setCopies(int c) { fcopies = c; }

    bool OpenResult = false;
    bool AddFonts = true;
    bool PrintScaling = true;
    bool UseStream = false;
    bool Vxml = false;
    bool PdfDocument = false;
    bool PrintDocument = false;
    bool HtmlDocument = false;
    bool XlsDocument = false;

    QByteArray MsTemplate;
    QByteArray MsResult;
    QImage QR;                       // null: none
    QByteArray *PdfStream = nullptr; // not owned; when set the PDF goes there
    TReportDataSets DataSets;
    TReportTemplateNames TemplateNames;
    TReportTags Tags;

    std::unique_ptr<TImpQuery> Cons; // the template store's database; none without one

private:
    void BuildReport();
    void guardo_descarga(const QString &name, const QByteArray &plantilla);
    // Raises EArchivoOcupado when the file there cannot be replaced.
    void reemplazo(const QString &path, const QByteArray &contenido);
    // The filled HTML in the encoding of the first set's template (BuildHtml).
    QByteArray bytes_html(const QString &html) const;

    QString fTemplateFile;
    QString fReportName;
    QString fReportFileName;
    QString fReportDescription;
    QString FDestinationDirectory;
    QString FPrinter;
    QString FExtension;
    int fcopies = 0;
    bool htmlUtf8_ = false;  // the first set's HTML template is UTF-8
    bool htmlFirma_ = false; // ... and begins with the signature

    orv::fr3::Fr3Plantilla plantilla_;
    orv::fr3::Fr3Motor motor_;
    orv::fr3::Fr3Preparado preparado_;
};
