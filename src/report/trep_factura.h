// SPDX-License-Identifier: LicenseRef-Orvelina
// The paper print of invoices, credit notes and debit notes (and the print
// files another workstation exported): the document's filled RTF print file
// laid in the memo area of the invoice report form, printed once per copy,
// each copy with its caption line ("Via 1 - ORIGINAL CLIENTE") when the
// counters ask for it.
//
//     Trep_factura rep;
//     DestinoImpresora destino(impresoraElegida);          // or DestinoPdf in tests
//     CopiasPapel copias{n, imprime_vias, desc_via};
//     imprimo_copias_papel(rep, copias, dir_trabajo + "/facturado.rtf", LeyendaVia::Factura,
//                          QStringLiteral("Impresion de Factura Orvelina"), destino);
//
// The memo's text is Courier New 10 pt, printed with the installed family
// of Courier New's widths (report/fuentesimpresas.h), so the template's
// columns stay columns and a page holds as many lines as it should; the page is the form's
// own (A4 portrait) unless "orvelin.ini" [FACTURA] TAMANO says SI, when that
// file gives the page size and margins in millimetres. A text longer than a
// page goes on to a new page of the same copy.
#pragma once

#include <QPageLayout>
#include <QString>
#include <QTextDocument>
#include <functional>
#include <memory>

class QBuffer;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

class Trep_factura {
public:
    Trep_factura();

    // The memo's font: Courier New 10 pt as printed (Liberation Mono), else
    // the system's fixed font at 10 pt when that is not installed.
    static QFont fuente_memo();

    // Loads the print file (RTF, or plain text) into the memo, replacing its
    // text; false when the file cannot be read.
    bool cargo_memo(const QString &archivo);
    // One more line at the end of the memo, in the memo's font.
    void agrego_linea(const QString &texto);
    // The page: size and margins in millimetres (custom paper).
    void seteo_pagina(double ancho, double alto, double izquierdo, double superior, double derecho, double inferior);

    // Paints the memo on the device's current page and, when it is longer,
    // on new pages; the page layout must be the device's already.
    void pinto(QPagedPaintDevice &dispositivo, QPainter &painter) const;

    QTextDocument memo;
    QPageLayout pagina;
    QString titulo;
};

// The receipt report form: the memo in Arial 10 pt on a Letter page,
// portrait, going on to new pages as its text grows.
class Trep_recibo : public Trep_factura {
public:
    Trep_recibo();
    static QFont fuente_memo();
};

// Where the copies go.
class DestinoPapel {
public:
    virtual ~DestinoPapel() = default;
    // Prints one copy of the report on its page; raises EOrvError when the
    // device cannot print.
    virtual void imprimo(const Trep_factura &rep) = 0;
    // Prints the report that many times as one print; by default each copy
    // as imprimo does.
    virtual void imprimo_juntas(const Trep_factura &rep, int copias);
    // Every copy is in: what the destination still holds goes out. Raises
    // EOrvError when that fails.
    virtual void termino() {}
};

// A printer of the system (a CUPS queue): each copy one print job, its
// pages written as a PDF and handed to lp (report/impresionpdf.h). Raises
// EOrvError when the system has no such printer or lp did not take the job.
class DestinoImpresora : public DestinoPapel {
public:
    explicit DestinoImpresora(QString impresora) : impresora_(std::move(impresora)) {}
    void imprimo(const Trep_factura &rep) override;
    // One print job of that many copies.
    void imprimo_juntas(const Trep_factura &rep, int copias) override;

private:
    void imprimo_job(const Trep_factura &rep, int copias);
    QString impresora_;
};

// One PDF file holding every copy, each from a new page. The pages are
// made in memory and the file written whole when the print ends
// (termino); a print that did not end leaves no file, nor one without
// pages. Raises EOrvError when the file cannot be written.
class DestinoPdf : public DestinoPapel {
public:
    explicit DestinoPdf(const QString &archivo);
    ~DestinoPdf() override;
    void imprimo(const Trep_factura &rep) override;
    void termino() override;

private:
    QString archivo_;
    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> painter_;
};

// The settings file whose page the invoice prints take: TAMANO of section
// FACTURA read from "orvelin.ini" of the current folder; when that gives
// nothing, from "orvelin.ini" of the settings search. The file that said
// "SI", or empty: the form keeps its page.
QString archivo_pagina_factura();
// Whether section FACTURA of that settings file asks for its own page
// (TAMANO "SI", in any case).
bool pide_pagina_propia(const QString &archivoIni);
// Sets the report's page from section FACTURA of that file: ANCHO and ALTO
// (page size), MIZQUIERDO, MSUPERIOR, mderecho, minferior (margins), in
// millimetres. A size that is missing or not above 0 leaves the page as it
// was; a missing margin is 0; a value that is no number, or margins that
// leave no room, raise EOrvError.
void seteo_pagina_factura(Trep_factura &rep, const QString &archivoIni);

// The copy-caption lines.
enum class LeyendaVia {
    Factura,          // "ESPACIOSVIA" + 1 blanks (32 when not above 0), "Via k - desc"
    FacturaImportada, // 32 blanks, "Via k - desc"
    Nota,             // credit and debit notes: 38 blanks, "Via k - desc"
};
QString leyenda_via(LeyendaVia forma, int k, const QString &desc);

// The copies of a document kind (numeros): how many, whether each carries
// its caption, and the caption of copy k.
struct CopiasPapel {
    int copias = 0;
    std::function<bool()> imprime_vias;
    std::function<QString(int)> desc_via;
};

// The paper print loop: for each copy k from 1, the page set up, the memo
// loaded from the print file, the caption line added when asked for, the
// title set, and the copy printed. False, printing nothing, when the print
// file cannot be read; nothing either for 0 copies.
bool imprimo_copias_papel(Trep_factura &rep, const CopiasPapel &copias, const QString &archivo, LeyendaVia forma,
                          const QString &titulo, DestinoPapel &destino);

// A file chosen for printing that cannot be a print file: empty, larger
// than any print file (kMaximoImpresion), or another program's file (a PDF,
// a picture, a spreadsheet): no RTF, and a NUL among its first bytes, which
// plain text never holds. False for a file that may be one, and for one that
// cannot be read (the print itself tells that).
constexpr qint64 kMaximoImpresion = 64LL * 1024 * 1024;
bool no_es_impresion(const QString &archivo);

// One print of a report form with that many copies and no caption lines
// (the receipt's paper print): the memo loaded from the print file, the
// title set. False, printing nothing, when the print file cannot be read;
// nothing either for 0 copies.
bool imprimo_una_vez(Trep_factura &rep, const QString &archivo, const QString &titulo, int copias,
                     DestinoPapel &destino);
