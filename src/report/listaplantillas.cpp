// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/listaplantillas.h"

#include "common/settings.h"
#include "common/xmlnodes.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace {

// The text of the first child element called nombre, or an empty string when there is none. So an
// entry without TYPE never matches a non-empty stype, and an entry without NAME or FILE is dropped
// below.
QString texto_hijo(const QDomElement &e, const char *nombre)
{
    return e.firstChildElement(QLatin1String(nombre)).text();
}

} // namespace

QString archivo_lista_plantillas()
{
    const QString carpeta =
        leo_ini_registro(QStringLiteral("VexmundalPrint.ini"), QStringLiteral("TEMPLATES"), QStringLiteral("FOLDER"));
    // The stem is the executable's name before its first dot, so "Caja.exe" looks for
    // "Caja.VPTemplates.xml" in the configured folder.
    const QString stem = doy_nombre_exe().section(QLatin1Char('.'), 0, 0);
    return QDir(carpeta).filePath(stem + QStringLiteral(".VPTemplates.xml"));
}

QList<QPair<QString, TTemplate>> leo_lista_plantillas(const QString &stype)
{
    QFile f(archivo_lista_plantillas());
    // A list file that cannot be opened gives an empty list, the same result as a list with no
    // matching entries.
    return f.open(QIODevice::ReadOnly) ? plantillas_de_lista(f.readAll(), stype) : QList<QPair<QString, TTemplate>>();
}

QList<QPair<QString, TTemplate>> plantillas_de_lista(const QByteArray &contenido, const QString &stype)
{
    QList<QPair<QString, TTemplate>> r;
    QDomDocument doc;
    if (!leo_documento_xml(contenido, doc))
        return r;
    // Every direct child of the root element is a candidate entry, whatever its tag name; only its
    // TYPE, NAME, FILE and IMAGE children are read.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (texto_hijo(e, "TYPE") != stype)
            continue;
        TTemplate t{texto_hijo(e, "FILE"), texto_hijo(e, "IMAGE")};
        const QString nombre = texto_hijo(e, "NAME");
        // An entry without a name or a report file offers nothing to choose.
        if (nombre.isEmpty() || t.filename.trimmed().isEmpty())
            continue;
        r.append({nombre, t});
    }
    return r;
}
