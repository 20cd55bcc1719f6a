// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/trep_factura.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/settings.h"
#include "report/fuentesimpresas.h"
#include "report/impresionpdf.h"
#include "report/lectorrtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr char kIni[] = "orvelin.ini";
constexpr char kSeccion[] = "FACTURA";

// A number of the settings file ("210", "12.5"); nullopt when it is
// missing. A text that is no number ("215,9") raises: read as missing it
// would print on another page, or without the margin.
std::optional<double> milimetros(const QString &archivo, const char *clave)
{
    const QString texto = leo_ini_registro(archivo, QLatin1String(kSeccion), QLatin1String(clave)).trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok)
        throw EOrvError(QStringLiteral("El valor %1 de la seccion %2 de %3 no es un numero: %4")
                            .arg(QLatin1String(clave), QLatin1String(kSeccion), archivo, texto));
    return v;
}

} // namespace

Trep_factura::Trep_factura()
    : pagina(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
    memo.setDefaultFont(fuente_memo());
    memo.setDocumentMargin(0);
}

QFont Trep_factura::fuente_memo()
{
    const QFont f = orv::rep::fuente_impresa(QStringLiteral("Courier New"), 10, true);
    if (QFontInfo(f).fixedPitch())
        return f;
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fija.setPointSize(10);
    return fija;
}

Trep_recibo::Trep_recibo()
{
    pagina = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    memo.setDefaultFont(fuente_memo());
}

QFont Trep_recibo::fuente_memo() { return orv::rep::fuente_impresa(QStringLiteral("Arial"), 10, false); }

bool Trep_factura::cargo_memo(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    leo_rtf(f.readAll(), memo);
    return true;
}

void Trep_factura::agrego_linea(const QString &texto)
{
    QTextCursor c(&memo);
    c.movePosition(QTextCursor::End);
    QTextCharFormat formato;
    formato.setFont(memo.defaultFont());
    if (!memo.isEmpty())
        c.insertBlock(QTextBlockFormat(), formato);
    c.insertText(texto, formato);
}

void Trep_factura::seteo_pagina(double ancho, double alto, double izquierdo, double superior, double derecho,
                                double inferior)
{
    pagina = QPageLayout(QPageSize(QSizeF(ancho, alto), QPageSize::Millimeter), QPageLayout::Portrait,
                         QMarginsF(izquierdo, superior, derecho, inferior), QPageLayout::Millimeter);
}

void Trep_factura::pinto(QPagedPaintDevice &dispositivo, QPainter &painter) const
{
    // Laid out for the device, so the fonts take its resolution.
    std::unique_ptr<QTextDocument> doc(memo.clone());
    doc->documentLayout()->setPaintDevice(&dispositivo);
    // The paragraphs' indents are in points, as the fonts; the layout takes
    // them in the device's pixels.
    const double escala = dispositivo.logicalDpiX() / 72.0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0)
            continue;
        f.setLeftMargin(f.leftMargin() * escala);
        f.setRightMargin(f.rightMargin() * escala);
        f.setTextIndent(f.textIndent() * escala);
        QTextCursor(b).setBlockFormat(f);
    }
    const QRectF area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
    doc->setPageSize(area.size());
    const int paginas = std::max(1, doc->pageCount());
    for (int i = 0; i < paginas; ++i) {
        if (i > 0)
            dispositivo.newPage();
        painter.save();
        const QRectF hoja(0, i * area.height(), area.width(), area.height());
        painter.translate(0, -hoja.top());
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = hoja;
        painter.setClipRect(hoja);
        doc->documentLayout()->draw(&painter, contexto);
        painter.restore();
    }
}

// ---------------------------------------------------------------- destinations

void DestinoPapel::imprimo_juntas(const Trep_factura &rep, int copias)
{
    for (int i = 0; i < copias; ++i)
        imprimo(rep);
}

void DestinoImpresora::imprimo(const Trep_factura &rep) { imprimo_job(rep, 1); }

void DestinoImpresora::imprimo_juntas(const Trep_factura &rep, int copias)
{
    if (copias > 0)
        imprimo_job(rep, copias);
}

void DestinoImpresora::imprimo_job(const Trep_factura &rep, int copias)
{
    if (!impresoras_del_sistema().contains(impresora_))
        throw EOrvError(QStringLiteral("La impresora %1 no esta disponible").arg(impresora_));
    // The job is the copy as a PDF handed to CUPS; the spooler keeps its own
    // copy, so the file goes when this returns.
    QTemporaryFile archivo(QDir::temp().filePath(QStringLiteral("orvelina-impresion-XXXXXX.pdf")));
    if (!archivo.open())
        throw EOrvError(QStringLiteral("No se pudo imprimir en la impresora %1").arg(impresora_));
    const QString path = archivo.fileName();
    archivo.close();
    DestinoPdf pdf(path);
    pdf.imprimo(rep);
    pdf.termino();
    envio_a_cups(path, impresora_, copias);
}

DestinoPdf::DestinoPdf(const QString &archivo) : archivo_(archivo), buffer_(std::make_unique<QBuffer>(&bytes_))
{
    buffer_->open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(buffer_.get());
    pdf_->setCreator(QStringLiteral("Orvelina"));
    // The resolution a high-resolution printer gets, so a print and its PDF
    // lay the text out alike.
    pdf_->setResolution(1200);
}

DestinoPdf::~DestinoPdf()
{
    if (painter_)
        painter_->end();
}

void DestinoPdf::imprimo(const Trep_factura &rep)
{
    if (!pdf_)
        throw EOrvError(QStringLiteral("El PDF de la impresion ya se cerro"));
    pdf_->setTitle(rep.titulo);
    pdf_->setPageLayout(rep.pagina);
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(pdf_.get())) {
            painter_.reset();
            throw EOrvError(QStringLiteral("No se pudo generar el PDF de la impresion"));
        }
    } else {
        pdf_->newPage();
    }
    rep.pinto(*pdf_, *painter_);
}

void DestinoPdf::termino()
{
    if (!pdf_)
        return;
    const bool paginas = painter_ != nullptr;
    if (painter_)
        painter_->end();
    painter_.reset();
    pdf_.reset();
    if (paginas)
        grabo_archivo(archivo_, bytes_, QStringLiteral("No se pudo grabar el PDF de la impresion %1: %2"));
}

// ---------------------------------------------------------------- page and copies

bool pide_pagina_propia(const QString &archivoIni)
{
    return leo_ini_registro(archivoIni, QLatin1String(kSeccion), QStringLiteral("TAMANO"))
               .trimmed()
               .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

QString archivo_pagina_factura()
{
    const QString local = QDir::current().filePath(QLatin1String(kIni));
    if (!leo_ini_registro(local, QLatin1String(kSeccion), QStringLiteral("TAMANO")).trimmed().isEmpty())
        return pide_pagina_propia(local) ? busco_archivo_ini(local) : QString();
    return pide_pagina_propia(QLatin1String(kIni)) ? busco_archivo_ini(QLatin1String(kIni)) : QString();
}

void seteo_pagina_factura(Trep_factura &rep, const QString &archivoIni)
{
    const auto ancho = milimetros(archivoIni, "ANCHO");
    const auto alto = milimetros(archivoIni, "ALTO");
    if (!ancho || !alto || *ancho <= 0 || *alto <= 0)
        return;
    const auto margen = [&](const char *clave) { return std::max(0.0, milimetros(archivoIni, clave).value_or(0)); };
    const double izquierdo = margen("MIZQUIERDO"), superior = margen("MSUPERIOR");
    const double derecho = margen("mderecho"), inferior = margen("minferior");
    // Nothing would print, or each line would take a sheet of its own.
    if (izquierdo + derecho >= *ancho || superior + inferior >= *alto)
        throw EOrvError(
            QStringLiteral("Los margenes de la hoja de factura (seccion FACTURA de %1) no dejan lugar para imprimir")
                .arg(archivoIni));
    rep.seteo_pagina(*ancho, *alto, izquierdo, superior, derecho, inferior);
}

QString leyenda_via(LeyendaVia forma, int k, const QString &desc)
{
    QString blancos;
    switch (forma) {
    case LeyendaVia::Factura: {
        const int espacios =
            leo_ini_registro(QLatin1String(kIni), QLatin1String(kSeccion), QStringLiteral("ESPACIOSVIA"))
                .trimmed()
                .toInt();
        blancos = espacios > 0 ? QString(std::min(espacios, 200) + 1, u' ') + u' ' : QString(32, u' ');
        break;
    }
    case LeyendaVia::FacturaImportada:
        blancos = QString(32, u' ');
        break;
    case LeyendaVia::Nota:
        blancos = QString(38, u' ');
        break;
    }
    return blancos + QStringLiteral("Via ") + QString::number(k) + QStringLiteral(" - ") + desc;
}

bool imprimo_copias_papel(Trep_factura &rep, const CopiasPapel &copias, const QString &archivo, LeyendaVia forma,
                          const QString &titulo, DestinoPapel &destino)
{
    if (!QFile::exists(archivo) || !QFileInfo(archivo).isReadable())
        return false;
    for (int k = 1; k <= copias.copias; ++k) {
        const bool conVia = copias.imprime_vias && copias.imprime_vias();
        const QString pagina = archivo_pagina_factura();
        if (!pagina.isEmpty())
            seteo_pagina_factura(rep, pagina);
        if (!rep.cargo_memo(archivo))
            return false;
        if (conVia)
            rep.agrego_linea(leyenda_via(forma, k, copias.desc_via ? copias.desc_via(k) : QString()));
        rep.titulo = titulo;
        destino.imprimo(rep);
    }
    destino.termino();
    return true;
}

bool no_es_impresion(const QString &archivo)
{
    QFile f(archivo);
    if (!QFileInfo(archivo).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const qint64 largo = f.size();
    if (largo == 0 || largo > kMaximoImpresion)
        return true;
    // An RTF may carry a picture's raw bytes (\binN); plain text has no NUL.
    const QByteArray cabeza = f.read(64 * 1024);
    return !cabeza.trimmed().startsWith("{\\rtf") && cabeza.contains('\0');
}

bool imprimo_una_vez(Trep_factura &rep, const QString &archivo, const QString &titulo, int copias,
                     DestinoPapel &destino)
{
    if (!QFileInfo(archivo).isReadable() || !rep.cargo_memo(archivo))
        return false;
    rep.titulo = titulo;
    if (copias > 0)
        destino.imprimo_juntas(rep, copias);
    destino.termino();
    return true;
}
