// SPDX-License-Identifier: LicenseRef-Orvelina
// The report object: one .fr3 template, its named data sets and an optional
// QR picture, prepared by the program's own engine and offered as a PDF, a
// print, an HTML file or a print job for the print program.
#pragma once

#include "report/fr3motor.h"
#include "report/fr3plantilla.h"
#include "report/treportdatasets.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QPrinter;

enum TReportResult { RepNone = 0, RepPdf = 1, RepPrint = 2, RepHtml = 3, RepVxml = 4, RepExcel = 5 };

class TReporteFr3 {
public:
    TReporteFr3();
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

    void Execute(bool open);
    // The PDF's path; empty when nothing was exported.
    QString SaveAsPdf();
    void SaveAsPdfStream(QByteArray &stream);
    void Print();
    // Prints the prepared pages on a printer the caller set up.
    void PrintTo(QPrinter &printer);
    void PrintList(QStringList &list) const;
    QString SaveAsVXml(const QString &stem);
    // The HTML file's path; empty when nothing was written.
    QString SaveAsHtml();
    QString SaveAsXls();
    QString SaveAsDoc(const QString &stem) const;
    void LoadQRStream(const QByteArray &stream);

    // Any data set names an existing HTML template file.
    bool HasHtmlFiles() const;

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
    void setReportDescription(const QString &d) { fReportDescription = d; }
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

private:
    void BuildReport();
    bool borro_existente(const QString &path);

    QString fTemplateFile;
    QString fReportName;
    QString fReportFileName;
    QString fReportDescription;
    QString FDestinationDirectory;
    QString FPrinter;
    QString FExtension;
    int fcopies = 0;

    orv::fr3::Fr3Plantilla plantilla_;
    orv::fr3::Fr3Motor motor_;
    orv::fr3::Fr3Preparado preparado_;
};
