// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/reportecomisiones.h"

#include "billing/reportes.h"
#include "common/error.h"
#include "common/lanzador.h"
#include "export/reportehtml.h"

#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// Column widths in points; an RTF measures in twips (a twentieth of one).
constexpr int kAnchos[8] = {40, 60, 40, 60, 120, 60, 60, 60};
// The amounts' columns, right-aligned.
constexpr bool kDerecha[8] = {false, false, false, false, false, true, true, true};

// A text as RTF: its control characters escaped, anything beyond ASCII as
// a Unicode escape (with "?" for a reader that does not know them), line
// breaks and tabs as blanks.
QByteArray escapo(const QString &texto)
{
    QByteArray r;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += '\\';
            r += char(u);
        } else if (u < 0x20) {
            r += ' ';
        } else if (u < 0x80) {
            r += char(u);
        } else {
            r += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return r;
}

QByteArray fila_tabla(const QStringList &textos, bool cabecera)
{
    QByteArray r = "\\trowd\\trgaph30\\trleft0";
    if (cabecera)
        r += "\\trhdr";
    r += '\n';
    int borde = 0;
    for (const int ancho : kAnchos) {
        borde += ancho * 20;
        r += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
        if (cabecera)
            r += "\\clcbpat2";
        r += "\\cellx" + QByteArray::number(borde) + '\n';
    }
    for (int i = 0; i < 8; ++i) {
        r += "\\pard\\intbl";
        r += kDerecha[i] && !cabecera ? "\\qr" : "\\ql";
        r += "\\f0\\fs16";
        r += cabecera ? "\\b " : "\\b0 ";
        r += escapo(textos.value(i)) + "\\cell\n";
    }
    r += "\\row\n";
    return r;
}

} // namespace

QByteArray rtf_comisiones(const ReporteComisiones &rep)
{
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
                   "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
                   // 2: 25 % grey, the heading row's background.
                   "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green192\\blue192;}\n"
                   "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
    // Title, then an empty paragraph.
    r += "\\pard\\qc\\f0\\fs28\\b\\ul CALCULO DE COMISIONES\\ulnone\\b0\\par\n\\par\n";
    // Heading lines.
    r += "\\pard\\ql\\f0\\fs20 Desde:" + escapo(fecha_dma(rep.desde)) + "\\par\n\\par\n";
    r += "\\b " + escapo(rep.empresa) + "\\b0\\par\n";
    r += escapo(rep.moneda) + "\\par\n\\par\n\\par\n";
    // The table: heading, the list's rows, the total.
    r += fila_tabla({QStringLiteral("RECIBO"), QStringLiteral("FECHA"), QStringLiteral("FACTURA"),
                     QStringLiteral("FECHA. FACT"), QStringLiteral("CLIENTE"), QStringLiteral("IMPORTE S/IVA"),
                     QStringLiteral("PORCENTAJE"), QStringLiteral("VALOR")},
                    true);
    for (const orv::FilaListado &f : rep.lista.filas)
        r += fila_tabla(f.textos, false);
    r += fila_tabla(
        {QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("TOTAL: "), rep.total},
        false);
    r += "\\pard\\par\n}\n";
    return r;
}

QString abro_reporte_comisiones(const ReporteComisiones &r)
{
    QTemporaryFile archivo(QDir::temp().filePath(QStringLiteral("Comisiones_XXXXXX.rtf")));
    archivo.setAutoRemove(false);
    if (!archivo.open())
        throw EOrvError(QStringLiteral("No se pudo grabar el reporte de comisiones: ") + archivo.errorString());
    const QByteArray contenido = rtf_comisiones(r);
    if (archivo.write(contenido) != contenido.size() || !archivo.flush()) {
        const QString error = archivo.errorString();
        archivo.remove();
        throw EOrvError(QStringLiteral("No se pudo grabar el reporte de comisiones: ") + error);
    }
    const QString ruta = archivo.fileName();
    archivo.close();
    // The viewer reads it while the program runs (the message below names
    // it, to be opened by hand); it goes when the program ends.
    agrego_reporte_temporal(ruta);
    if (!orv::abro_url(QUrl::fromLocalFile(ruta)))
        throw EOrvError(QStringLiteral("No se pudo abrir el reporte de comisiones ") + ruta +
                        QStringLiteral(": no hay un programa para documentos RTF"));
    return ruta;
}
