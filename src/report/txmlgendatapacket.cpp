// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/txmlgendatapacket.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/utilidades.h"
#include "report/formatos.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTime>
#include <algorithm>

namespace {

const char *const kCrLf = "\r\n";

void valido(const TXMLGenDataPacket &p)
{
    for (const TAttribute &a : p.Attributes)
        if (a.atttype < attint || a.atttype > attGraphic)
            throw EOrvError(QStringLiteral("Tipo de datos desconocido: %1").arg(int(a.atttype)));
    for (const QStringList &fila : p.Data)
        if (fila.size() < int(p.Attributes.size()))
            throw EOrvError(QStringLiteral("Range check error: fila de %1 valores para %2 columnas")
                                .arg(fila.size())
                                .arg(p.Attributes.size()));
}

// The width a string column is declared with: its own, or its longest text
// when that is longer, so that a program that sizes the column by the
// declaration reads every text whole.
int ancho_declarado(const TXMLGenDataPacket &p, size_t columna)
{
    qsizetype ancho = p.Attributes[columna].attlenght;
    for (const QStringList &fila : p.Data)
        ancho = std::max(ancho, fila.at(qsizetype(columna)).size());
    return int(ancho);
}

// A line break or a tab inside an attribute reaches an XML reader as a
// blank; written as its reference it reaches it as it is.
QString saltos_como_referencias(const QString &texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
    r.replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
    r.replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    return r;
}

// conReferencias: for a file another program reads with any XML reader; the
// packet's own reader keeps the line breaks as they are.
QString fila(const TXMLGenDataPacket &p, const QStringList &valores, const QString &tag, bool conReferencias)
{
    QString r = QLatin1Char('<') + tag;
    for (size_t i = 0; i < p.Attributes.size(); ++i) {
        const QString valor = escapo_xml_paquete(valores.at(int(i)));
        r += QLatin1Char(' ') + p.Attributes[i].attname + QStringLiteral("=\"") +
             (conReferencias ? saltos_como_referencias(valor) : valor) + QLatin1Char('"');
    }
    return r + QStringLiteral(" />");
}

} // namespace

QString escapo_xml_paquete(const QString &texto)
{
    QString r = texto;
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    r.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    r.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    r.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    r.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    // The stream is ANSI: a name with letters the code page lacks would
    // otherwise print with "?" in their place.
    return orv::referencesBeyondAnsi(blanqueo_controles_xml(r));
}

void TXMLGenDataPacket::AddAtribute(const QString &name, TAttributeTypes attType, int attLen)
{
    Attributes.push_back({name, attType, attLen});
}

void TXMLGenDataPacket::AddData(const QStringList &valores) { Data.push_back(valores); }

QString TXMLGenDataPacket::write_Stream(QByteArray &stream, const QString &name)
{
    valido(*this);
    QStringList l;
    // The packet is ANSI; the declaration says so, so that any XML reader
    // (not only the one that assumes it) reads accented texts right.
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>")
      << QStringLiteral("<DATAPACKET Version=\"2.0\">") << QStringLiteral("<METADATA>") << QStringLiteral("<FIELDS>");
    for (size_t i = 0; i < Attributes.size(); ++i) {
        const TAttribute &a = Attributes[i];
        const QString n = QStringLiteral("<FIELD attrname=\"") + a.attname + QLatin1Char('"');
        switch (a.atttype) {
        case attint:
            l << n + QStringLiteral(" fieldtype=\"int\"/>");
            break;
        case attfloat:
            l << n + QStringLiteral(" fieldtype=\"float\"/>");
            break;
        case attstring:
            l << n + QStringLiteral(" fieldtype=\"string\" WIDTH=\"%1\"/>").arg(ancho_declarado(*this, i));
            break;
        case attGraphic:
            l << n + QStringLiteral(" fieldtype=\"bin.hex\" SUBTYPE=\"Graphics\"/>");
            break;
        }
    }
    l << QStringLiteral("</FIELDS>") << QStringLiteral("</METADATA>") << QStringLiteral("<ROWDATA>");
    for (const QStringList &valores : Data)
        l << fila(*this, valores, QStringLiteral("ROW"), false);
    l << QStringLiteral("</ROWDATA>") << QStringLiteral("</DATAPACKET>");
    stream = orv::toAnsi(l.join(QLatin1String(kCrLf)) + QLatin1String(kCrLf));
    return name;
}

QString TXMLGenDataPacket::write_xml(const QString &filename, const QString &folder)
{
    valido(*this);
    QStringList l;
    l << QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'")
      << QStringLiteral("  xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'")
      << QStringLiteral("  xmlns:rs='urn:schemas-microsoft-com:rowset'") << QStringLiteral("  xmlns:z='#RowsetSchema'>")
      << QStringLiteral("<s:Schema id='RowsetSchema'>")
      << QStringLiteral("  <s:ElementType name='row' content='eltOnly' rs:updatable='true'>") << QString();
    int numero = 0;
    for (size_t i = 0; i < Attributes.size(); ++i) {
        const TAttribute &a = Attributes[i];
        QString q = a.attname;
        q.replace(QLatin1Char('\''), QStringLiteral("''"));
        q = QLatin1Char('\'') + q + QLatin1Char('\'');
        l << QStringLiteral("    <s:AttributeType name=%1 rs:number='%2' rs:basecolumn=%1>").arg(q).arg(++numero);
        switch (a.atttype) {
        case attint:
            l << QStringLiteral(
                "    <s:datatype dt:type='int'    dt:maxLength='4' rs:precision='10' rs:fixedlength='true'/>");
            break;
        case attfloat:
            l << QStringLiteral(
                "    <s:datatype dt:type='float'  dt:maxLength='8' rs:precision='10' rs:fixedlength='true'/>");
            break;
        case attstring:
            l << QStringLiteral("    <s:datatype dt:type='string' dt:maxLength='%1' rs:fixedlength='true'/>")
                     .arg(ancho_declarado(*this, i));
            break;
        case attGraphic:
            l << QStringLiteral("    <s:datatype dt:type='bin.hex' SUBTYPE='Graphics' rs:fixedlength='false'/>");
            break;
        }
        l << QStringLiteral("    </s:AttributeType>");
    }
    l << QString() << QStringLiteral("  </s:ElementType>") << QStringLiteral("</s:Schema>")
      << QStringLiteral("<rs:data>");
    for (const QStringList &valores : Data)
        l << fila(*this, valores, QStringLiteral("z:row"), true);
    l << QStringLiteral("</rs:data>") << QStringLiteral("</xml>");

    QString path;
    if (!folder.isEmpty()) {
        path = folder + filename;
    } else {
        // A fresh random generator per call, seeded from the clock.
        QRandomGenerator azar(quint32(QTime::currentTime().msecsSinceStartOfDay()));
        path = QDir::toNativeSeparators(QDir::tempPath()) + QDir::separator() + filename +
               orv::rep::numero_general(azar.generateDouble()) +
               QTime::currentTime().toString(QStringLiteral("hhsszzz")) + QStringLiteral(".vxml");
    }
    grabo_archivo(path, "\xEF\xBB\xBF" + (l.join(QLatin1String(kCrLf)) + QLatin1String(kCrLf)).toUtf8());
    return path;
}
