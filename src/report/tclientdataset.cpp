// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tclientdataset.h"

#include "common/ansi.h"
#include "common/error.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// XML readers turn a line break inside an attribute into a blank; the
// packet keeps them, so they are written as character references first.
QString protejo_saltos(const QString &xml)
{
    QString r;
    r.reserve(xml.size());
    bool enTag = false;
    QChar comilla;
    for (QChar c : xml) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            else if (c == QLatin1Char('\r')) {
                r += QStringLiteral("&#13;");
                continue;
            } else if (c == QLatin1Char('\n')) {
                r += QStringLiteral("&#10;");
                continue;
            } else if (c == QLatin1Char('\t')) {
                r += QStringLiteral("&#9;");
                continue;
            }
        } else if (enTag) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                comilla = c;
            else if (c == QLatin1Char('>'))
                enTag = false;
        } else if (c == QLatin1Char('<')) {
            enTag = true;
        }
        r += c;
    }
    return r;
}

} // namespace

void TClientDataSet::Close()
{
    activo_ = false;
    campos_.clear();
    filas_.clear();
}

void TClientDataSet::LoadFromStream(const QByteArray &paquete)
{
    Close();
    // The writer's packets are ANSI; a UTF-8 packet says so or starts with
    // the signature (the rowset files).
    const bool utf8 = paquete.startsWith("\xEF\xBB\xBF") || paquete.left(100).toLower().contains("utf-8");
    const QString texto = utf8 ? QString::fromUtf8(paquete) : orv::fromAnsi(paquete);
    QXmlStreamReader xml(protejo_saltos(texto));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto nombre = xml.qualifiedName();
        if (nombre == QLatin1String("FIELD")) {
            campos_ << xml.attributes().value(QLatin1String("attrname")).toString();
        } else if (nombre == QLatin1String("s:AttributeType")) {
            campos_ << xml.attributes().value(QLatin1String("name")).toString();
        } else if (nombre == QLatin1String("ROW") || nombre == QLatin1String("z:row")) {
            QStringList fila;
            const auto atributos = xml.attributes();
            for (const QString &c : std::as_const(campos_))
                fila << atributos.value(c).toString();
            filas_.push_back(fila);
        }
    }
    if (xml.hasError()) {
        Close();
        throw EOrvError(QStringLiteral("Paquete de datos %1 invalido: %2").arg(Name, xml.errorString()));
    }
    activo_ = true;
}

void TClientDataSet::LoadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrvError(QStringLiteral("No se pudo leer el archivo %1: %2").arg(path, f.errorString()));
    LoadFromStream(f.readAll());
}

int TClientDataSet::FieldIndex(const QString &name) const
{
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TClientDataSet::Value(int record, int field) const
{
    if (record < 0 || record >= int(filas_.size()) || field < 0 || field >= campos_.size())
        return QString();
    return filas_[size_t(record)].at(field);
}

QString TClientDataSet::Value(int record, const QString &field) const
{
    return Value(record, FieldIndex(field));
}
