// SPDX-License-Identifier: LicenseRef-Orvelina
// The print program's template list: for each job type, the templates the
// clerk may choose (a name to show, the report file and its background).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A template of the print program's list: its report file and background.
struct TTemplate {
    QString filename;
    QString image;
};

// The print program's template list of this program: FOLDER of section
// TEMPLATES of "VexmundalPrint.ini" + "/" + the program's stem up to its
// first "." + ".VPTemplates.xml".
QString archivo_lista_plantillas();

// The templates of that list whose TYPE is stype (exactly), in order, with
// the names to show. No file, or a file that does not parse, gives none.
QList<QPair<QString, TTemplate>> leo_lista_plantillas(const QString &stype);
// The same from the list's bytes.
QList<QPair<QString, TTemplate>> plantillas_de_lista(const QByteArray &contenido, const QString &stype);
