// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tclientdataset.h"

#include "common/ansi.h"
#include "common/error.h"
#include "common/xmlnodes.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// XML readers turn a line break inside an attribute into a blank; the
// packet keeps them, so they are written as character references first.
QString protejo_saltos(const QString &xml)
{
    // Copied a stretch at a time, and not at all when nothing is replaced.
    QString r;
    // The end of the stretch already copied into r. It stays 0 until the first replacement, which
    // moves it to at least 1, so the test below can tell that nothing was replaced.
    qsizetype desde = 0;
    bool enTag = false;
    // The quote that opened the attribute value being read, or null outside a value. Only a quote
    // seen inside a tag opens a value, so quotes in text content are left as they are.
    QChar comilla;
    for (qsizetype i = 0; i < xml.size(); ++i) {
        const QChar c = xml[i];
        if (!comilla.isNull()) {
            // Only CR, LF and TAB inside a value are replaced. For example, the value a, LF, b
            // becomes a&#10;b, which the reader gives back as a line break instead of a blank.
            const char *ref = c == QLatin1Char('\r')   ? "&#13;"
                              : c == QLatin1Char('\n') ? "&#10;"
                              : c == QLatin1Char('\t') ? "&#9;"
                                                       : nullptr;
            // Only the same kind of quote closes the value; the other kind inside it is plain
            // text.
            if (c == comilla) {
                comilla = QChar();
            } else if (ref) {
                // The reserve is made once, at the first replacement, with some room for the
                // longer references.
                if (r.isEmpty())
                    r.reserve(xml.size() + 64);
                r += QStringView(xml).mid(desde, i - desde);
                r += QLatin1String(ref);
                desde = i + 1;
            }
        } else if (enTag) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                comilla = c;
            else if (c == QLatin1Char('>'))
                enTag = false;
        } else if (c == QLatin1Char('<')) {
            enTag = true;
        }
    }
    // When nothing was replaced, the input is returned as it is and r is never filled.
    if (desde == 0)
        return xml;
    r += QStringView(xml).mid(desde);
    return r;
}

} // namespace

// Close empties names, positions and rows, so a load that fails leaves a set that is inactive and
// empty.
void TClientDataSet::Close()
{
    activo_ = false;
    campos_.clear();
    posiciones_.clear();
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
    // Attribute names are matched exactly against this table. posiciones_ serves FieldIndex with
    // case-folded names.
    QHash<QString, int> posicion; // field name as written: attribute names are case-sensitive
    QStringList camino;           // the open elements
    QString error;
    while (error.isEmpty() && !xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::EndElement) {
            camino.removeLast();
            continue;
        }
        if (tok != QXmlStreamReader::StartElement)
            continue;
        const QString padre = camino.isEmpty() ? QString() : camino.last();
        // Parent and grandparent are taken before the element is pushed, so they name the elements
        // that enclose it.
        const QString abuelo = camino.size() < 2 ? QString() : camino.at(camino.size() - 2);
        const QString elemento = xml.qualifiedName().toString();
        camino << elemento;
        // Once error is set, the loop condition ends the read on the next turn.
        if (camino.size() > kMaxProfundidadXml) {
            error = motivo_xml_profundo();
            continue;
        }
        const bool campoPaquete = elemento == QLatin1String("FIELD");
        if (campoPaquete || elemento == QLatin1String("s:AttributeType")) {
            const QString nombre =
                xml.attributes().value(campoPaquete ? QLatin1String("attrname") : QLatin1String("name")).toString();
            // A FIELD counts only as a direct child of FIELDS inside METADATA; an s:AttributeType
            // counts only as a direct child of s:ElementType.
            const bool enDefinicion = campoPaquete
                                          ? padre == QLatin1String("FIELDS") && abuelo == QLatin1String("METADATA")
                                          : padre == QLatin1String("s:ElementType");
            if (!enDefinicion)
                error = QStringLiteral("el campo %1 esta fuera de %2")
                            .arg(nombre,
                                 campoPaquete ? QStringLiteral("METADATA/FIELDS") : QStringLiteral("s:ElementType"));
            else if (!filas_.empty())
                error = QStringLiteral("el campo %1 sigue a las filas").arg(nombre);
            else if (nombre.isEmpty())
                error = QStringLiteral("un campo no tiene nombre");
            else if (posicion.contains(nombre))
                error = QStringLiteral("el campo %1 esta repetido").arg(nombre);
            else {
                // Names that differ only in case are both kept as fields. FieldIndex finds only
                // the first of them, because posiciones_ keeps the first position for each folded
                // name.
                posicion.insert(nombre, int(campos_.size()));
                const QString clave = nombre.toCaseFolded();
                if (!posiciones_.contains(clave))
                    posiciones_.insert(clave, int(campos_.size()));
                campos_ << nombre;
            }
        } else if (elemento == QLatin1String("ROW") || elemento == QLatin1String("z:row")) {
            const QString datos =
                elemento == QLatin1String("ROW") ? QStringLiteral("ROWDATA") : QStringLiteral("rs:data");
            if (padre != datos) {
                error = QStringLiteral("una fila esta fuera de %1").arg(datos);
                continue;
            }
            Fila fila;
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                // Attributes that name no declared field are dropped.
                const int i = posicion.value(a.qualifiedName().toString(), -1);
                if (i >= 0)
                    fila.emplace_back(i, a.value().toString());
            }
            // Attributes may come in any order. Sorting by field position lets Value search the
            // row by halves.
            std::sort(fila.begin(), fila.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
            filas_.push_back(std::move(fila));
        }
    }
    // An error from the reader is reported only when no check of this code failed first.
    if (error.isEmpty() && xml.hasError())
        error = xml.errorString();
    if (!error.isEmpty()) {
        Close();
        throw EOrvError(QStringLiteral("Paquete de datos %1 invalido: %2").arg(Name, error));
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
    // By a table of the names: a report reads every field by name, and a
    // packet may declare thousands.
    return posiciones_.value(name.toCaseFolded(), -1);
}

QString TClientDataSet::Value(int record, int field) const
{
    // A record or field out of range, or -1 from FieldIndex, reads as empty.
    if (record < 0 || record >= int(filas_.size()) || field < 0 || field >= campos_.size())
        return QString();
    const Fila &fila = filas_[size_t(record)];
    // A field that the row does not carry reads as empty.
    const auto it =
        std::lower_bound(fila.begin(), fila.end(), field, [](const auto &valor, int f) { return valor.first < f; });
    return it != fila.end() && it->first == field ? it->second : QString();
}

QString TClientDataSet::Value(int record, const QString &field) const { return Value(record, FieldIndex(field)); }
