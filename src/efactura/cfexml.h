// SPDX-License-Identifier: LicenseRef-Orvelina
// Text pieces of the CFE writer and its parts: element tags with the
// document's namespace prefixes, and text values made safe for XML.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace cfe {

// A text value for element content: each run of control characters and line
// or paragraph separators one blank (as saltos_a_blancos), the characters XML
// cannot carry (U+0081, non-characters, lone surrogates) dropped, trimmed,
// cut to `largo` characters when largo > 0, then escaped exactly once
// ("&", "<", ">", "'"). The cut comes first, so an entity is never split
// and the value never exceeds its length once parsed.
QString valor_xml(const QString &texto, int largo = 0);

// A text split where its element can hold no more: the head that fits
// `largo` characters, cut between words when a blank falls within them, and
// what the element cannot take (empty when the whole text fits); both
// unescaped, as valor_xml takes them, without the blanks at the cut.
std::pair<QString, QString> parto_texto_xml(const QString &texto, int largo);

QString abro(const QString &NSL, const QString &nombre);   // "<" NSL nombre ">"
QString cierro(const QString &NSR, const QString &nombre); // "</" NSR nombre ">"
// A leaf element on one line; the content is written as given.
QString hoja(const QString &NSL, const QString &NSR, const QString &nombre, const QString &contenido);

// Lines of a fragment joined as the platform's string list does.
inline QString junto_lineas(const QStringList &lineas)
{
    return lineas.isEmpty() ? QString() : lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Every tab, carriage return and line feed removed.
QString quito_saltos(const QString &texto);

// Each run of control characters (tabs, carriage returns, line feeds and the
// rest below a blank) and line or paragraph separators one blank.
QString saltos_a_blancos(const QString &texto);

} // namespace cfe

#include <QDateTime>

namespace cfe {
// A time stamp as xs:dateTime with its true offset from UTC
// ("2024-05-01T14:03:07-03:00"; "Z" only for UTC itself).
QString fecha_hora_xml(const QDateTime &momento);
} // namespace cfe
