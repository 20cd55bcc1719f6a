// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/parametrosvxml.h"

#include <QStringList>

namespace orv::vxml {

namespace {

QString escapo(const QString &valor)
{
    QString r;
    r.reserve(valor.size());
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&apos;"); break;
        default:
            // Line breaks and tabs would reach a reader as blanks; the C1
            // range and anything past Latin-1 have no byte of their own.
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() > 0xFF)
                r += QStringLiteral("&#%1;").arg(c.unicode());
            else
                r += c;
        }
    }
    return r;
}

} // namespace

QString atributo(const QString &nombre, const QString &valor)
{
    return QLatin1Char(' ') + nombre + QStringLiteral("=\"") + escapo(valor) + QLatin1Char('"');
}

QByteArray archivo(const QString &atributos, const QString &cierre, const QString &plantilla,
                   const QList<Dato> &datos)
{
    QStringList l;
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")
      << QStringLiteral("<PARAMETERS") + atributos + cierre << QStringLiteral("\t<TEMPLATES>")
      << QStringLiteral("\t\t<TEMPLATE file=\"") + escapo(plantilla) + QStringLiteral("\">");
    for (const Dato &d : datos)
        l << QStringLiteral("\t\t        <DATA name=\"") + escapo(d.nombre) + QStringLiteral("\" file=\"") +
                 escapo(d.archivo) + QStringLiteral("\" />");
    l << QStringLiteral("\t\t</TEMPLATE>") << QStringLiteral("\t</TEMPLATES>") << QStringLiteral("</PARAMETERS>");
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

} // namespace orv::vxml
