// SPDX-License-Identifier: LicenseRef-Orvelina
// The print program's parameter file (".vxml"): which report template to
// use, which named data files feed it and the print settings, as
//
//     <?xml version="1.0" encoding="iso-8859-1"?>
//     <PARAMETERS copies="1" ... >
//     	<TEMPLATES>
//     		<TEMPLATE file="...">
//     		        <DATA name="XMLCABEZAL" file="..." />
//     		</TEMPLATE>
//     	</TEMPLATES>
//     </PARAMETERS>
//
// lines ended by CR LF. Every value is escaped as an XML attribute, and
// characters outside ISO 8859-1 are written as character references, so the
// bytes are what the declaration says and any XML reader gets the values back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace orv::vxml {

struct Dato {
    QString nombre;
    QString archivo;
};

// One attribute piece: a blank, the name, "=" and the escaped value in
// double quotes.
QString atributo(const QString &nombre, const QString &valor);

// The file's bytes: the PARAMETERS tag holds the attribute pieces and ends
// with `cierre` (" >" or ">").
QByteArray archivo(const QString &atributos, const QString &cierre, const QString &plantilla, const QList<Dato> &datos);

} // namespace orv::vxml
