// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/cfexml.h"

#include "common/utilidades.h"

#include <algorithm>

namespace cfe {

namespace {

bool cabe_en_xml(char16_t c)
{
    if (c < 0x20 || c == 0x81 || c == 0xFFFE || c == 0xFFFF)
        return false;
    return true;
}

bool es_salto(QChar c) { return parte_palabras(c); }

bool todo_cabe(const QString &texto)
{
    for (QChar c : texto)
        if (c.isSurrogate() || !cabe_en_xml(c.unicode()) || es_salto(c))
            return false;
    return true;
}

bool algo_que_escapar(const QString &texto)
{
    for (QChar c : texto)
        if (c == u'&' || c == u'<' || c == u'>' || c == u'\'')
            return true;
    return false;
}

QString solo_caracteres_xml(const QString &original)
{
    if (todo_cabe(original))
        return original;
    const QString texto = saltos_a_blancos(original);
    QString res;
    res.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
                res += c;
                res += texto.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate() || !cabe_en_xml(c.unicode()))
            continue;
        res += c;
    }
    return res;
}

} // namespace

QString valor_xml(const QString &texto, int largo)
{
    QString v = solo_caracteres_xml(texto).trimmed();
    if (largo > 0 && v.size() > largo) {
        v = izquierda_entera(v, largo).trimmed();
    }
    // Without anything to escape, escapo_xml would give the same text back.
    return algo_que_escapar(v) ? escapo_xml(v, 0) : v;
}

std::pair<QString, QString> parto_texto_xml(const QString &texto, int largo)
{
    const QString v = solo_caracteres_xml(texto).trimmed();
    if (largo <= 0 || v.size() <= largo)
        return {v, QString()};
    // A blank right after the head still cuts between words.
    qsizetype corte = v.lastIndexOf(u' ', largo);
    if (corte <= 0) {
        corte = largo;
        if (v.at(corte - 1).isHighSurrogate())
            --corte;
    }
    return {v.left(corte).trimmed(), v.mid(corte).trimmed()};
}

QString abro(const QString &NSL, const QString &nombre) { return QLatin1Char('<') + NSL + nombre + QLatin1Char('>'); }

QString cierro(const QString &NSR, const QString &nombre)
{
    return QLatin1String("</") + NSR + nombre + QLatin1Char('>');
}

QString hoja(const QString &NSL, const QString &NSR, const QString &nombre, const QString &contenido)
{
    return abro(NSL, nombre) + contenido + cierro(NSR, nombre);
}

QString quito_saltos(const QString &texto)
{
    QString res = texto;
    res.remove(QLatin1Char('\t'));
    res.remove(QLatin1Char('\r'));
    res.remove(QLatin1Char('\n'));
    return res;
}

// A line break, a tab or another control character stands between words
// ("20 PALLETS" on one line of a goods description, "REPUESTOS" on the
// next): dropped, it would join them, where the stored text and the PDF
// keep them apart.
QString saltos_a_blancos(const QString &texto)
{
    if (!std::any_of(texto.cbegin(), texto.cend(), es_salto))
        return texto;
    QString res;
    res.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (!es_salto(texto.at(i))) {
            res += texto.at(i);
            continue;
        }
        while (i + 1 < texto.size() && es_salto(texto.at(i + 1)))
            ++i;
        res += u' ';
    }
    return res;
}

} // namespace cfe

namespace cfe {
QString fecha_hora_xml(const QDateTime &momento)
{
    QDateTime m = momento;
    // A local time is written by Qt without its zone, which the tax
    // authority would read as Montevideo's whatever the desktop's zone: it
    // goes out as the same moment at its fixed offset. That is fixed before
    // the milliseconds are dropped: a clock reading of the hour repeated when
    // summer time ends, set again as a local time, may name the other one.
    if (m.timeSpec() == Qt::LocalTime || m.timeSpec() == Qt::TimeZone)
        m = m.toOffsetFromUtc(m.offsetFromUtc());
    m.setTime(QTime(m.time().hour(), m.time().minute(), m.time().second()));
    return m.toString(Qt::ISODate);
}
} // namespace cfe
