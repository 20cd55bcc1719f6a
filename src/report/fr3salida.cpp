// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fr3salida.h"

#include "common/archivos.h"
#include "common/error.h"
#include "report/impresionpdf.h"
#include "report/pdfdirecto.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>

namespace orv::fr3 {

namespace {

// Builds the pen for frames, lines and shape outlines. An invalid colour falls back to black, so a
// frame that has no colour still shows.
QPen pluma(const Marco &m)
{
    QPen p(m.color.isValid() ? m.color : QColor(Qt::black));
    p.setWidthF(m.ancho);
    p.setStyle(m.estilo);
    return p;
}

// Draws only the sides set in the lados bit mask, and draws nothing when it is zero. For example,
// lados 9 (MarcoIzq | MarcoAbajo) draws the left and bottom edges.
void pinto_marco(QPainter &p, const Elemento &e)
{
    const Marco &m = e.obj.marco;
    if (!m.lados)
        return;
    p.setPen(pluma(m));
    const QRectF r = e.rect;
    if (m.lados & MarcoIzq)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (m.lados & MarcoDer)
        p.drawLine(r.topRight(), r.bottomRight());
    if (m.lados & MarcoArriba)
        p.drawLine(r.topLeft(), r.topRight());
    if (m.lados & MarcoAbajo)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Paints the text object's background first, then its lines, then its frame, so the frame stays on
// top of the fill and the text.
void pinto_texto(QPainter &p, const Elemento &e, const QRectF &hoja, int numero, int total)
{
    const Objeto &o = e.obj;
    if (o.fondo.isValid())
        p.fillRect(e.rect, o.fondo);
    if (!e.lineas.isEmpty()) {
        // save/restore keeps the clip, font and pen from leaking into the elements painted after
        // this one on the same painter.
        p.save();
        // The clip is the object's box grown by 1 px on each side. Text that overflows the box is
        // cut off, but glyph edges right at the border are kept.
        p.setClipRect(e.rect.adjusted(-1, -1, 1, 1));
        p.setFont(o.fuente);
        p.setPen(o.colorFuente);
        // The page number and page total are passed in for each line. lineas_dibujadas gives the x
        // position and baseline of each line to draw.
        for (const LineaDibujada &l : lineas_dibujadas(e, hoja, numero, total))
            p.drawText(QPointF(l.x, l.base), l.texto);
        p.restore();
    }
    pinto_marco(p, e);
}

// Outlines the shape with the frame pen, whatever the frame's lados mask says, and fills it only
// when a background colour is valid.
void pinto_forma(QPainter &p, const Elemento &e)
{
    const Objeto &o = e.obj;
    p.setPen(pluma(o.marco));
    p.setBrush(o.fondo.isValid() ? QBrush(o.fondo) : QBrush(Qt::NoBrush));
    const QRectF r = e.rect;
    switch (o.forma) {
    case FormaGeom::Rectangulo:
        p.drawRect(r);
        break;
    case FormaGeom::RectanguloRedondo: {
        // A positive curva gives a radius of twice its value. Otherwise the radius is a quarter of
        // the shorter side: an 80×40 box gets 10 px.
        const double radio = o.curva > 0 ? o.curva * 2 : std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radio, radio);
        break;
    }
    case FormaGeom::Elipse:
        p.drawEllipse(r);
        break;
    case FormaGeom::Triangulo:
        // The apex is at the top centre, and the base runs along the bottom edge.
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case FormaGeom::Rombo:
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                 QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    // Diagonal1 runs from bottom-left to top-right, and Diagonal2 from top-left to bottom-right.
    case FormaGeom::Diagonal1:
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
    case FormaGeom::Diagonal2:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    // Resets the brush so a shape's fill does not carry over into later drawing on the same
    // painter.
    p.setBrush(Qt::NoBrush);
}

} // namespace

// Paints one prepared page in 96-dpi pixels, and the caller sets the scale to the device. Elements
// are painted in list order, so later ones cover earlier ones. numero and total are the 1-based
// page number and the page count, used when texts are resolved.
void pinto_pagina(QPainter &p, const PaginaPreparada &pagina, int numero, int total)
{
    // The paper in pixels: a 210 mm width becomes about 793.7 px.
    const QRectF hoja(QPointF(0, 0), pagina.papelMm * kPxPorMm);
    // The background picture is stretched over the whole sheet before any element is drawn.
    if (!pagina.fondo.isNull())
        p.drawImage(hoja, pagina.fondo);
    for (const Elemento &e : pagina.elementos) {
        switch (e.obj.tipo) {
        case TipoObjeto::Texto:
            pinto_texto(p, e, hoja, numero, total);
            break;
        case TipoObjeto::Linea:
            p.setPen(pluma(e.obj.marco));
            // The line starts at the box's top-left and moves by the box's width and height. A box
            // of height zero gives a horizontal line.
            p.drawLine(e.rect.topLeft(), QPointF(e.rect.left() + e.rect.width(), e.rect.top() + e.rect.height()));
            break;
        case TipoObjeto::Forma:
            pinto_forma(p, e);
            break;
        case TipoObjeto::Imagen:
            if (e.obj.fondo.isValid())
                p.fillRect(e.rect, e.obj.fondo);
            if (!e.obj.imagen.isNull()) {
                // Sharp modules: a QR code must stay readable when enlarged.
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                p.drawImage(lugar_imagen(e), e.obj.imagen);
            }
            pinto_marco(p, e);
            break;
        }
    }
}

namespace {

QPageSize tamano(const PaginaPreparada &p)
{
    // ExactMatch keeps the template's paper size exactly, instead of letting Qt snap it to a
    // nearby standard size.
    return QPageSize(p.papelMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

template <typename Dispositivo>
void pinto_todo(const Fr3Preparado &rep, Dispositivo &d, QPainter &painter)
{
    // The output device is scaled so that the pages' 96-dpi pixels land at the right place.
    const int total = int(rep.paginas.size());
    for (int i = 0; i < total; ++i) {
        // The first page takes the size set before painting began. Each later page sets its own
        // size before newPage, so pages of one report may differ in size.
        if (i > 0) {
            d.setPageSize(tamano(rep.paginas[size_t(i)]));
            d.newPage();
        }
        painter.save();
        // Maps pixels to device units. At a resolution of 1200 dpi the scale is 12.5. save/restore
        // keeps the scale from building up from page to page.
        const double escala = d.resolution() / 96.0;
        painter.scale(escala, escala);
        pinto_pagina(painter, rep.paginas[size_t(i)], i + 1, total);
        painter.restore();
    }
}

} // namespace

void exporto_pdf(const Fr3Preparado &rep, QIODevice *destino, const QString &titulo)
{
    // The direct writer is tried first. Only when it returns false is the PDF painted through
    // QPdfWriter.
    if (escribo_pdf(rep, destino, titulo))
        return;
    QPdfWriter pdf(destino);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Orvelina"));
    // With zero margins, the painter's origin is the paper corner, which matches the coordinates
    // of the prepared pages.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!rep.paginas.empty())
        pdf.setPageSize(tamano(rep.paginas.front()));
    QPainter painter;
    // A writer that cannot begin raises EOrvError, so nothing is painted.
    if (!painter.begin(&pdf))
        throw EOrvError(QStringLiteral("No se pudo generar el PDF"));
    pinto_todo(rep, pdf, painter);
    painter.end();
}

// The whole PDF is collected in memory, so the caller gets either all the bytes or an exception.
QByteArray pdf_en_memoria(const Fr3Preparado &rep, const QString &titulo)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    exporto_pdf(rep, &buffer, titulo);
    return pdf;
}

// impresora is both input and output. When it is empty, the user picks a printer, and the choice
// is written back. The function returns false only when that choice is cancelled. The copy count
// is at least 1, so 0 becomes 1.
bool imprimo_en(const Fr3Preparado &rep, QString &impresora, int copias, const QString &documento)
{
    QString nombre = impresora;
    copias = std::max(1, copias);
    if (nombre.isEmpty()) {
        const auto eleccion = elijo_impresora(QString(), 1);
        if (!eleccion)
            return false;
        nombre = eleccion->impresora;
        impresora = nombre;
        copias = std::max(1, eleccion->copias);
    }
    // A named printer is checked against the system's printers before any PDF is made.
    if (!impresoras_del_sistema().contains(nombre))
        throw EOrvError(QStringLiteral("La impresora %1 no esta disponible").arg(nombre));
    // The spooler keeps its own copy: the file goes when this returns.
    QTemporaryFile archivo(QDir::temp().filePath(QStringLiteral("orvelina-impresion-XXXXXX.pdf")));
    // The temporary file is opened only so that it gets its unique name, then it is closed.
    // grabo_archivo writes to it by that name.
    if (!archivo.open())
        throw EOrvError(QStringLiteral("No se pudo imprimir en la impresora %1").arg(nombre));
    // A file the disk did not take whole (a full temporary folder) is never
    // handed to the spooler: lp would take the cut file and print nothing.
    archivo.close();
    grabo_archivo(archivo.fileName(), pdf_en_memoria(rep, documento),
                  QStringLiteral("No se pudo grabar el PDF de la impresion %1: %2"));
    envio_a_cups(archivo.fileName(), nombre, copias);
    return true;
}

namespace {

QString css_color(const QColor &c) { return c.name(QColor::HexRgb); }

QString css_px(double v) { return QString::number(v, 'f', 2) + QStringLiteral("px"); }

QString css_marco(const Marco &m)
{
    if (!m.lados)
        return QString();
    // Only dashed and dotted styles carry over. Every other pen style becomes a solid border.
    const QString estilo = m.estilo == Qt::DashLine  ? QStringLiteral("dashed")
                           : m.estilo == Qt::DotLine ? QStringLiteral("dotted")
                                                     : QStringLiteral("solid");
    // For example, a 1 px solid black frame gives "1.00px solid #000000".
    const QString borde = css_px(m.ancho) + QLatin1Char(' ') + estilo + QLatin1Char(' ') + css_color(m.color);
    QString r;
    if (m.lados & MarcoIzq)
        r += QStringLiteral("border-left:") + borde + QLatin1Char(';');
    if (m.lados & MarcoDer)
        r += QStringLiteral("border-right:") + borde + QLatin1Char(';');
    if (m.lados & MarcoArriba)
        r += QStringLiteral("border-top:") + borde + QLatin1Char(';');
    if (m.lados & MarcoAbajo)
        r += QStringLiteral("border-bottom:") + borde + QLatin1Char(';');
    return r;
}

// A font family as a CSS string inside a style attribute: a quote, a
// backslash or a line break of a template's font name ends neither the
// string nor the attribute.
QString css_familia(const QString &familia)
{
    // Inside the single-quoted CSS string, each backslash and single quote is prefixed with a
    // backslash, and each control character becomes a space. The result is then HTML-escaped for
    // the style attribute.
    QString r = QStringLiteral("'");
    for (const QChar c : familia) {
        if (c == u'\\' || c == u'\'')
            r += u'\\';
        r += c.unicode() < 0x20 ? QChar(u' ') : c;
    }
    return (r + u'\'').toHtmlEscaped();
}

QString caja(const QRectF &r)
{
    // border-box keeps any border inside the object's box, as the painted frame is.
    return QStringLiteral("position:absolute;box-sizing:border-box;left:%1;top:%2;width:%3;height:%4;")
        .arg(css_px(r.left()), css_px(r.top()), css_px(r.width()), css_px(r.height()));
}

// Encodes the image as base64 PNG for a data: URI in the HTML.
QString png_base64(const QImage &img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QString::fromLatin1(b.toBase64());
}

// Appends the element's HTML to h, piece by piece: a page of many objects
// (or an object of many lines) costs what it writes, never a copy of what
// was written before.
void html_elemento(QString &h, const Elemento &e, int numero, int total)
{
    const Objeto &o = e.obj;
    switch (o.tipo) {
    case TipoObjeto::Texto: {
        h += QStringLiteral("<div style=\"");
        h += caja(e.rect);
        h += QStringLiteral("overflow:hidden;");
        h += css_marco(o.marco);
        if (o.fondo.isValid()) {
            h += QStringLiteral("background:");
            h += css_color(o.fondo);
            h += QLatin1Char(';');
        }
        h += QStringLiteral("font-family:%1;font-size:%2;color:%3;")
                 .arg(css_familia(o.fuente.family()), css_px(o.fuente.pixelSize()), css_color(o.colorFuente));
        if (o.fuente.bold())
            h += QStringLiteral("font-weight:bold;");
        if (o.fuente.italic())
            h += QStringLiteral("font-style:italic;");
        if (o.fuente.underline())
            h += QStringLiteral("text-decoration:underline;");
        h += QStringLiteral("\">");
        // Right alignment takes precedence over centring. Any other horizontal alignment is
        // written as left.
        const QString alinea = (o.horizontal & Qt::AlignRight)     ? QStringLiteral("right")
                               : (o.horizontal & Qt::AlignHCenter) ? QStringLiteral("center")
                                                                   : QStringLiteral("left");
        // Each line is placed one altoLinea below the one before, starting at yTexto. With yTexto
        // 1 and altoLinea 14, the tops are 1, 15 and 29 px.
        double y = e.yTexto;
        for (const QString &l : e.lineas) {
            // Each line is inset by gapX on both sides. white-space:pre keeps runs of spaces, and
            // no breaks are added beyond the prepared lines.
            h += QStringLiteral("<div style=\"position:absolute;left:%1;right:%1;top:%2;white-space:pre;"
                                "text-align:%3;line-height:%4\">")
                     .arg(css_px(o.gapX), css_px(y), alinea, css_px(e.altoLinea));
            // Page variables are resolved before escaping, so text that comes from the data cannot
            // insert markup.
            h += resuelvo_variables(l, numero, total).toHtmlEscaped();
            h += QStringLiteral("</div>");
            y += e.altoLinea;
        }
        h += QStringLiteral("</div>");
        break;
    }
    case TipoObjeto::Linea: {
        const QRectF r = e.rect;
        const double x2 = r.left() + r.width(), y2 = r.top() + r.height();
        // The SVG sits at the page origin with visible overflow, so the line's coordinates are
        // page pixels, not offsets inside a box.
        h += QStringLiteral("<svg style=\"position:absolute;left:0;top:0;overflow:visible\" width=\"1\" height=\"1\">"
                            "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/></svg>")
                 .arg(r.left())
                 .arg(r.top())
                 .arg(x2)
                 .arg(y2)
                 .arg(css_color(o.marco.color))
                 .arg(o.marco.ancho);
        break;
    }
    case TipoObjeto::Forma: {
        h += QStringLiteral("<div style=\"");
        h += caja(e.rect);
        // Every shape is written as a bordered box. Only the ellipse and the rounded rectangle get
        // a radius, and other geometries come out as plain boxes.
        h += QStringLiteral("border:%1 solid %2;").arg(css_px(o.marco.ancho), css_color(o.marco.color));
        if (o.forma == FormaGeom::Elipse)
            h += QStringLiteral("border-radius:50%;");
        else if (o.forma == FormaGeom::RectanguloRedondo) {
            h += QStringLiteral("border-radius:");
            // A positive curva gives twice its value, and otherwise 8 px.
            h += css_px(o.curva > 0 ? o.curva * 2 : 8);
            h += QLatin1Char(';');
        }
        if (o.fondo.isValid()) {
            h += QStringLiteral("background:");
            h += css_color(o.fondo);
            h += QLatin1Char(';');
        }
        h += QStringLiteral("\"></div>");
        break;
    }
    case TipoObjeto::Imagen: {
        // A picture object with no image writes nothing at all, not even its background or frame.
        if (o.imagen.isNull())
            break;
        h += QStringLiteral("<img style=\"");
        h += caja(lugar_imagen(e));
        // Pixelated rendering matches the unsmoothed painting, so enlarged codes keep sharp
        // modules.
        h += QStringLiteral("image-rendering:pixelated\" src=\"data:image/png;base64,");
        h += png_base64(o.imagen);
        h += QStringLiteral("\" alt=\"");
        h += o.nombre.toHtmlEscaped();
        h += QStringLiteral("\"/>");
        break;
    }
    }
}

} // namespace

QByteArray exporto_html(const Fr3Preparado &rep, const QString &titulo)
{
    // Pages appear as white sheets on a grey background. Each sheet is relatively positioned, so
    // its elements' absolute pixel coordinates are measured from the sheet's corner, and anything
    // beyond the paper is clipped.
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
                titulo.toHtmlEscaped() +
                QStringLiteral("</title>\n<style>body{background:#808080;margin:0;padding:8px 0}"
                               ".pagina{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden}"
                               "</style></head><body>\n");
    const int total = int(rep.paginas.size());
    for (int i = 0; i < total; ++i) {
        const PaginaPreparada &p = rep.paginas[size_t(i)];
        h += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                 .arg(css_px(p.papelMm.width() * kPxPorMm), css_px(p.papelMm.height() * kPxPorMm));
        for (const Elemento &e : p.elementos) {
            html_elemento(h, e, i + 1, total);
            h += QLatin1Char('\n');
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    // UTF-8, matching the charset declared in the head.
    return h.toUtf8();
}

} // namespace orv::fr3
