// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/parametrosvxml.h"

#include "common/utilidades.h"

#include <QStringList>

namespace orv::vxml {

QString atributo(const QString &nombre, const QString &valor)
{
    // For example atributo("copies", "1") gives ` copies="1"`. archivo places such pieces straight
    // after "<PARAMETERS", so each one carries its own leading blank.
    return QLatin1Char(' ') + nombre + QStringLiteral("=\"") + escapo_atributo_xml(valor) + QLatin1Char('"');
}

QByteArray archivo(const QString &atributos, const QString &cierre, const QString &plantilla, const QList<Dato> &datos)
{
    QStringList l;
    // The lines are collected first and then joined with CR LF. One more CR LF follows the closing
    // tag, so the file always ends with a line break.
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")
      << QStringLiteral("<PARAMETERS") + atributos + cierre << QStringLiteral("\t<TEMPLATES>")
      << QStringLiteral("\t\t<TEMPLATE file=\"") + escapo_atributo_xml(plantilla) + QStringLiteral("\">");
    for (const Dato &d : datos)
        l << QStringLiteral("\t\t        <DATA name=\"") + escapo_atributo_xml(d.nombre) +
                 QStringLiteral("\" file=\"") + escapo_atributo_xml(d.archivo) + QStringLiteral("\" />");
    l << QStringLiteral("\t\t</TEMPLATE>") << QStringLiteral("\t</TEMPLATES>") << QStringLiteral("</PARAMETERS>");
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

} // namespace orv::vxml
