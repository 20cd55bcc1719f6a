// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/xmlnodes.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>

namespace {

// A text element holds exactly one text or CDATA node.
QString texto_de(const QDomNode &nodo)
{
    // An element with child elements, mixed content or no content yields an empty string, as does
    // any non-element node.
    if (!nodo.isElement())
        return QString();
    const QDomNodeList hijos = nodo.childNodes();
    if (hijos.size() != 1 || !(hijos.at(0).isText() || hijos.at(0).isCDATASection()))
        return QString();
    return hijos.at(0).nodeValue();
}

// Unlike doy_nodo, the whole name, prefix included, must match with the same case, and the first
// such child is taken.
QDomNode hijo_exacto(const QDomNode &padre, const QString &nombre)
{
    if (padre.isNull())
        return QDomNode();
    for (QDomNode n = padre.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == nombre)
            return n;
    }
    return QDomNode();
}

QDomNode busco_hijo(const QDomNode &padre, const QString &nombre)
{
    const QDomNode exacto = hijo_exacto(padre, nombre);
    // A child named exactly as asked wins over the last prefix- or case-variant that doy_nodo
    // would otherwise return.
    return exacto.isNull() ? doy_nodo(padre, nombre) : exacto;
}

template <typename Texto>
QString medida_excedida(const Texto &texto)
{
    // The size is checked before any parsing, so an oversized text is never read. For bytes this
    // counts bytes, not characters.
    if (texto.size() > kMaxCaracteresXml)
        return QStringLiteral("el XML pasa de %1 caracteres").arg(kMaxCaracteresXml);
    QXmlStreamReader xml(texto);
    // As QDomDocument reads by default: prefixes need no declaration.
    xml.setNamespaceProcessing(false);
    // Each start element raises the depth and each end element lowers it, so the 257th open level
    // stops the scan. On a syntax error, atEnd turns true and the reader's message is returned.
    int profundidad = 0;
    while (!xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::StartElement && ++profundidad > kMaxProfundidadXml)
            return motivo_xml_profundo();
        if (tok == QXmlStreamReader::EndElement)
            --profundidad;
    }
    return xml.hasError() ? xml.errorString() : QString();
}

template <typename Texto>
bool leo_documento(const Texto &texto, QDomDocument &doc, QString *error)
{
    doc.clear();
    QString motivo = medida_excedida(texto);
    // setContent runs only when the scan found nothing; its parse error is then written into
    // motivo.
    if (motivo.isEmpty() && doc.setContent(texto, &motivo))
        return true;
    // Cleared again so a refused or partly parsed text leaves no nodes behind.
    doc.clear();
    if (error)
        *error = motivo;
    return false;
}

} // namespace

QString motivo_xml_profundo() { return QStringLiteral("el XML anida mas de %1 niveles").arg(kMaxProfundidadXml); }

bool leo_documento_xml(const QString &texto, QDomDocument &doc, QString *error)
{
    return leo_documento(texto, doc, error);
}

bool leo_documento_xml(const QByteArray &bytes, QDomDocument &doc, QString *error)
{
    return leo_documento(bytes, doc, error);
}

QDomNode doy_nodo(const QDomNode &padre, const QString &nombre)
{
    QDomNode encontrado;
    if (padre.isNull())
        return encontrado;
    const QString buscado = nombre.toUpper();
    for (QDomNode n = padre.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // The loop does not stop at a match, so a later matching sibling replaces an earlier one.
        if (n.isElement() && quito_prefijo(n.nodeName()).toUpper() == buscado)
            encontrado = n;
    }
    return encontrado;
}

QString doy_texto_nodo(const QDomNode &padre, const QString &nombre)
{
    return recorto(texto_de(busco_hijo(padre, nombre)));
}

int doy_entero_nodo(const QDomNode &padre, const QString &nombre)
{
    const QString t = limpio_texto_xml(doy_texto_nodo(padre, nombre), 0);
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == u' ')
        ++i;
    bool negativo = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        negativo = t.at(i++) == u'-';
    qint64 valor = 0;
    for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i) {
        valor = valor * 10 + (t.at(i).unicode() - u'0');
        // Stopping just past 2147483648 keeps the product within qint64. For example,
        // "99999999999" clamps to 2147483647, "-2147483648" gives the int minimum, and " -12ab"
        // gives -12.
        if (valor > 2147483648LL)
            break;
    }
    if (negativo)
        valor = -valor;
    return int(qBound<qint64>(-2147483648LL, valor, 2147483647LL));
}

double doy_float_nodo(const QDomNode &padre, const QString &nombre)
{
    const QString t = limpio_texto_xml(doy_texto_nodo(padre, nombre), 0);
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble always reads "."
    // An empty or non-numeric text fails the conversion and yields 0.
    return ok ? v : 0.0;
}

QDate doy_fecha_nodo(const QDomNode &padre, const QString &nombre, const QString &formato)
{
    // Only the exact name is looked up here. For dashed or slashed formats, characters 1–4, 6–7
    // and 9–10 are kept.
    QString t = texto_de(hijo_exacto(padre, nombre)).left(10);
    if (formato == u"yyyy-MM-dd" || formato == u"yyyy/MM/dd")
        t = t.left(4) + t.mid(5, 2) + t.mid(8, 2);
    return yyyymmdd_a_fecha_xml(t);
}

QString quito_prefijo(const QString &nombre)
{
    if (!nombre.contains(u':'))
        return nombre;
    // Only the text between the first and second colon is returned, so "a:b:c" gives "b".
    return nombre.section(u':', 1, 1);
}
