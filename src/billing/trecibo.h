// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt's report template and its PDF: the base of the receipt
// (recibo.h). The template is an ".fr3" report kept in the invoicing database
// (IMPRECPL) as base64 text, 2000 characters a row in ten pieces of 200,
// downloaded from the e-invoicing service for the company's RUT, held
// decoded in memory from start-up on and read again for each PDF (another
// workstation may have stored a new one). Without a stored template the one
// the program ships (recibo.fr3 among the CFE templates) makes the PDF.
//
// The PDF is laid out from the receipt's XML data text (recibo::xml_recibo,
// or one from elsewhere) over three data sets: XMLCABEZAL (one record: the
// receipt's header), XMLLINEAS (one per document it pays) and XMLPAGOS (one
// per payment instrument).
#pragma once

#include "data/timpquery.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class DBConn;
class TReporteFr3;

// The receipt's PDF could not be made for want of a template; told to the
// clerk as information.
class ESinPlantillaRecibo : public EOrvError {
public:
    using EOrvError::EOrvError;
};

// A template's base64 text as the rows of IMPRECPL: each of ten pieces of
// 200 characters (the last row's pieces past the text empty).
QList<QStringList> filas_plantilla_recibo(const QString &base64);
// The template a base64 text decodes to, as the report reads it (followed by
// a line break); empty when the text is empty or no base64.
QByteArray decodifico_plantilla_recibo(const QString &base64);
// The template a downloaded answer decodes to when it is strict base64
// (blanks and line breaks left out first) of a report the engine reads;
// empty otherwise.
QByteArray plantilla_recibo_valida(const QString &base64);
// The receipt template the program ships; empty when it is not installed.
QByteArray plantilla_recibo_instalada();
// Fills the report's data sets XMLCABEZAL, XMLLINEAS and XMLPAGOS from a
// receipt's XML data text; raises EOrvError when the text is no XML.
void datos_pdf_recibo(TReporteFr3 &reporte, const QString &xml);
// The PDF's file stem of a receipt number: "Recibo" and the number with
// leading zeros to 8 digits (longer numbers as they are).
QString archivo_pdf_recibo(const QString &numero);

class TRecibo {
public:
    // Loads the stored template, creating its table when missing.
    explicit TRecibo(DBConn *db);
    ~TRecibo();
    // The same template, with its own query and report on the same
    // connection (nothing is read or created).
    TRecibo(const TRecibo &otro);
    TRecibo &operator=(const TRecibo &) = delete;

    bool existe_tabla_plantilla();
    void creo_tabla_plantilla();

    // Downloads the template of that RUT from the e-invoicing service and
    // stores it. No template for the RUT: the clerk is told and the stored
    // one stays. An answer that is not a readable template (an error page,
    // text that is no base64 or no report) is refused with EOrvError and
    // the stored one stays; so does a failed download. Never inside a
    // transaction. Answers what the clerk is to be told as information when
    // the service had no template for the RUT ("No se encontro plantilla de
    // Recibo para Rut: ..."); empty when one was stored.
    QString descargar_plantilla(const QString &rut);
    // Replaces the stored template by this base64 text, in one transaction.
    void salvo_plantilla(const QString &base64);
    // Loads the stored template into Plantilla; false when none is stored
    // (Plantilla then holds the shipped one, or nothing).
    bool cargar_plantilla();
    // A template to make the PDF with: stored, or the shipped one.
    bool tienePlantillaFR3();
    // The template stored now, decoded; empty when none is.
    QByteArray plantilla_guardada();

    // The receipt's PDF from the XML data text s into the folder, opened
    // afterwards when asked; the file's path. It is laid out by the template
    // stored now, or by the one held when none is stored or the stored one
    // cannot be read (Plantilla then holds the one used). A missing folder
    // raises EOrvError "Directorio de Recibos Invalido"; no template raises
    // ESinPlantillaRecibo "No se encontro Plantilla" (told as information);
    // nothing is written then.
    QString imprimir_pdf(const QString &Directorio, const QString &s, bool abrir, bool agregarFonts);

    TImpQuery cons;
    // The report of the PDF: without a database, so that it never looks the
    // template up in the report template store or on the maker's site.
    std::unique_ptr<TReporteFr3> ReporteFRRecibo;
    QByteArray Plantilla; // the decoded template; empty when there is none
};
