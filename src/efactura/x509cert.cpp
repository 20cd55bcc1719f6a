// SPDX-License-Identifier: LicenseRef-Orvelina
// The signer's text routines: its own serialisation of DOM nodes, the
// hand-built SignedInfo, the digests, and the certificates found inside
// signed documents.
#include "efactura/tx509signer.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/utilidades.h"

#include <QCryptographicHash>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QIODevice>
#include <algorithm>

namespace {

// Namespace of the signature elements; the identifiers for RSA-SHA1, the enveloped-signature
// transform and SHA-1 are built by appending a fragment name to it.
const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// True only for a node with exactly one child that is a text node; an empty element, or one with a
// comment beside its text or with child elements, is false and goes through the child-element
// branch of escribo.
bool es_elemento_texto(const QDomNode &n)
{
    const QDomNodeList hijos = n.childNodes();
    return hijos.count() == 1 && hijos.at(0).isText();
}

// Compares against the document element of the node's own document; escribo uses it to keep the
// root's namespace declarations and to stop the compact form from self-closing the root.
bool es_raiz(const QDomNode &n) { return n == n.ownerDocument().documentElement(); }

// Serialises an element recursively with attributes sorted by escribo_atributos. An element with a
// single text child keeps its text with line breaks normalised; otherwise only child elements are
// walked, so text mixed with elements, comments and processing instructions are left out. Example:
// <a x="1"><b>t</b><c/></a> gives <a x="1"><b>t</b><c></c></a> plainly, and keeps <c/> when
// compacto.
QString escribo(const QDomNode &n, bool sinEspacios, bool compacto)
{
    const QString nombre = n.nodeName();
    // With sinEspacios only non-root elements lose their namespace declarations; the root always
    // writes them.
    const QString atributos = escribo_atributos(n, sinEspacios && !es_raiz(n));
    if (es_elemento_texto(n)) {
        const QString texto = n.firstChild().nodeValue();
        // The compact form self-closes an element whose single text child is empty.
        if (compacto && texto.isEmpty())
            return u'<' + nombre + atributos + QStringLiteral("/>");
        return u'<' + nombre + atributos + u'>' + normalizo_saltos(texto) + QStringLiteral("</") + nombre + u'>';
    }
    QString hijos;
    bool conHijos = false;
    for (QDomElement c = n.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        hijos += escribo(c, sinEspacios, compacto);
        conHijos = true;
    }
    if (compacto && !conHijos)
        return u'<' + nombre + atributos + (es_raiz(n) ? QStringLiteral(">") : QStringLiteral("/>"));
    return u'<' + nombre + atributos + u'>' + hijos + QStringLiteral("</") + nombre + u'>';
}

// The last child element whose upper-cased name is one of `nombres`.
QDomElement ultimo_hijo(const QDomNode &padre, std::initializer_list<const char *> nombres)
{
    // Every sibling is checked and a later match overwrites an earlier one, so the last wins. Tag
    // names are upper-cased with any prefix kept, so callers pass upper-case names and need
    // "DS:KEYINFO" for a prefixed element. A null padre has no children and gives a null element,
    // which lets lookups be chained.
    QDomElement hallado;
    for (QDomElement c = padre.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        for (const char *n : nombres)
            if (c.tagName().toUpper() == QLatin1String(n))
                hallado = c;
    return hallado;
}

// Creates an element with no namespace of its own, carrying only an Algorithm attribute.
QDomElement con_algoritmo(QDomDocument &doc, const QString &nombre, const QString &algoritmo)
{
    QDomElement e = doc.createElement(nombre);
    e.setAttribute(QStringLiteral("Algorithm"), algoritmo);
    return e;
}

// Base64 output is plain ASCII, so reading it as Latin-1 loses nothing.
QString base64_de(QCryptographicHash::Algorithm a, const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, a).toBase64());
}

} // namespace

// ---------------------------------------------------------------- text routines

QByteArray texto_unicode(const QString &texto)
{
    // Encodes as UTF-16 little-endian, low byte first, two bytes per code unit and no byte-order
    // mark. Example: "Añ" (0x0041, 0x00F1) gives 41 00 F1 00. Characters outside the basic plane
    // pass as their two surrogate units.
    QByteArray b;
    b.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

// Writes at the device's current position, then rewinds to 0 so the next reader starts at the
// beginning; the device must be open for writing and seekable.
void texto_unicode_a_stream(const QString &texto, QIODevice &stream)
{
    stream.write(texto_unicode(texto));
    stream.seek(0);
}

// The double quote becomes an entity and each line break or tab a single blank. CRLF is replaced
// before lone CR and LF, so "a\r\nb" gives "a b" and not two blanks.
QString escapo_atributo(const QString &texto)
{
    QString t = texto;
    t.replace(u'"', QStringLiteral("&quot;"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\t', u' ');
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

// CRLF is turned into LF before lone CRs are; otherwise "x\r\ny" would become "x\n\ny".
QString normalizo_saltos(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// Splits attributes into namespace declarations (name starting with xmlns, any case) and the rest.
// Each group is sorted case-insensitively on its whole name="value" text, declarations first, each
// item after one blank. Example: Id="x" xmlns="n" a="1" gives ` xmlns="n" a="1" Id="x"`;
// sinEspacios drops the xmlns part. No attributes gives an empty string.
QString escribo_atributos(const QDomNode &nodo, bool sinEspacios)
{
    QStringList espacios, otros;
    const QDomNamedNodeMap atributos = nodo.attributes();
    for (int i = 0; i < atributos.count(); ++i) {
        const QDomNode a = atributos.item(i);
        const QString t = a.nodeName() + QStringLiteral("=\"") + escapo_atributo(a.nodeValue()) + u'"';
        (a.nodeName().toLower().startsWith(QLatin1String("xmlns")) ? espacios : otros) << t;
    }
    const auto sin_caso = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(espacios.begin(), espacios.end(), sin_caso);
    std::sort(otros.begin(), otros.end(), sin_caso);
    QString t;
    if (!sinEspacios)
        for (const QString &e : espacios)
            t += u' ' + e;
    for (const QString &o : otros)
        t += u' ' + o;
    return t;
}

QString escribo_nodo(const QDomNode &nodo, bool sinEspacios) { return escribo(nodo, sinEspacios, false); }

QString escribo_nodo_compacto(const QDomNode &nodo, bool sinEspacios) { return escribo(nodo, sinEspacios, true); }

// Drops everything up to and including the first '>' whenever "<?xml" appears, which suits a
// declaration that opens the text: "<?xml version=\"1.0\"?><a/>" gives "<a/>". Without any '>' the
// text comes back unchanged.
QString quito_declaracion_xml(const QString &texto)
{
    if (!texto.contains(QLatin1String("<?xml")))
        return texto;
    const qsizetype fin = texto.indexOf(u'>');
    return fin < 0 ? texto : texto.mid(fin + 1);
}

// ---------------------------------------------------------------- hand-built SignedInfo

namespace {
// Appends to the root, as its last child, a Signature holding one SignedInfo: canonicalisation and
// RSA-SHA1 signature methods, and one Reference to uri with the enveloped-signature transform,
// SHA-1 digest method and digest as its DigestValue text. No SignatureValue or KeyInfo is added.
void agrego_signed_info(QDomDocument &doc, const QString &uri, const QString &digest)
{
    QDomElement firma = doc.createElement(QStringLiteral("Signature"));
    firma.setAttribute(QStringLiteral("xmlns"), kDsig);
    QDomElement info = doc.createElement(QStringLiteral("SignedInfo"));
    info.appendChild(con_algoritmo(doc, QStringLiteral("CanonicalizationMethod"),
                                   QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315")));
    info.appendChild(con_algoritmo(doc, QStringLiteral("SignatureMethod"), kDsig + QStringLiteral("rsa-sha1")));
    QDomElement ref = doc.createElement(QStringLiteral("Reference"));
    ref.setAttribute(QStringLiteral("URI"), uri);
    QDomElement transforms = doc.createElement(QStringLiteral("Transforms"));
    transforms.appendChild(
        con_algoritmo(doc, QStringLiteral("Transform"), kDsig + QStringLiteral("enveloped-signature")));
    ref.appendChild(transforms);
    ref.appendChild(con_algoritmo(doc, QStringLiteral("DigestMethod"), kDsig + QStringLiteral("sha1")));
    QDomElement valor = doc.createElement(QStringLiteral("DigestValue"));
    valor.appendChild(doc.createTextNode(digest));
    ref.appendChild(valor);
    info.appendChild(ref);
    firma.appendChild(info);
    doc.documentElement().appendChild(firma);
}
} // namespace

// The digest is taken from the root serialised before agrego_signed_info runs, since arguments are
// evaluated first, so it never covers the Signature. The returned text is the root written again,
// now with the Signature inside.
QString TX509Signer::AddSignedInfo(QDomDocument &doc, const QString &uri)
{
    const QDomElement raiz = doc.documentElement();
    agrego_signed_info(doc, uri, sha1ENC(escapo_xml_comillas(escribo_nodo(raiz, false))));
    return escribo_nodo(raiz, false);
}

QString TX509Signer::AddSignedInfoDAE(QDomDocument &doc)
{
    // The digest covers the toolkit's own serialisation with no indentation, trimmed, and the
    // Reference gets an empty URI; the result is that serialisation after the Signature is added.
    agrego_signed_info(doc, QString(), sha1ENC(doc.toString(-1).trimmed()));
    return doc.toString(-1);
}

// Digest of the compact serialisation, namespace declarations kept, as UTF-16LE bytes.
QString TX509Signer::HashNode(const QDomNode &nodo) { return sha1ENC(escribo_nodo_compacto(nodo, false)); }

// Clears errores on each call and records a message when the certificate has no private key; the
// argument is unused and the result is empty either way.
QString TX509Signer::SignCode(const QString &)
{
    errores.clear();
    if (!Cert.HasPrivateKey())
        errores << QStringLiteral("No hay Clave Privada Disponible para firmar.");
    return QString();
}

void TX509Signer::SignXmlDAE(const QString &, const QString &, QString &) {}
void TX509Signer::SignHash(const QString &, QString &) {}
void TX509Signer::Canonico(const QString &, QString &) {}

// ---------------------------------------------------------------- certificates inside documents

QString TX509Signer::GetSignCertificateEnc(const QDomNode &nodo)
{
    // Walks Signature, KeyInfo, X509Data, X509Certificate, taking the last match at each level on
    // upper-cased unprefixed names, so a ds:Signature is not found. A missing step leaves a null
    // element that later lookups carry through, giving an empty string; so does a certificate
    // element that is not a single text node.
    QDomElement e = ultimo_hijo(nodo, {"SIGNATURE"});
    for (const char *n : {"KEYINFO", "X509DATA", "X509CERTIFICATE"})
        e = ultimo_hijo(e, {n});
    return !e.isNull() && es_elemento_texto(e) ? e.text() : QString();
}

std::unique_ptr<TX509Certificate> TX509Signer::X509CertOnXml(const QDomElement &raiz)
{
    // Only an unprefixed Signature is searched, though KeyInfo may carry the ds prefix; below it
    // X509Data and X509Certificate are the first children with those exact names. Null comes back
    // only when that chain breaks.
    const QDomElement firma = ultimo_hijo(raiz, {"SIGNATURE"});
    const QDomElement info = ultimo_hijo(firma, {"KEYINFO", "DS:KEYINFO"});
    const QDomElement cert =
        info.firstChildElement(QStringLiteral("X509Data")).firstChildElement(QStringLiteral("X509Certificate"));
    if (cert.isNull())
        return nullptr;
    // Base64 that went through URL decoding has blanks for its "+".
    const QString texto = cert.text().trimmed().replace(u' ', u'+');
    auto c = std::make_unique<TX509Certificate>();
    c->LoadFromBase64(texto);
    return c;
}

// One tag per line joined by CRLF, no trailing break: the issuer name through limpio_acentos and
// the serial number in decimal, inserted as they are.
QString TX509Signer::get_Issuer_Info_node() const
{
    return QStringList{QStringLiteral("<KeyInfo>"),
                       QStringLiteral("<X509Data>"),
                       QStringLiteral("<X509IssuerSerial>"),
                       QStringLiteral("<X509IssuerName>") + limpio_acentos(Cert.Issuer().FullName) +
                           QStringLiteral("</X509IssuerName>"),
                       QStringLiteral("<X509SerialNumber>") + Cert.SerialNumberDec() +
                           QStringLiteral("</X509SerialNumber>"),
                       QStringLiteral("</X509IssuerSerial>"),
                       QStringLiteral("</X509Data>"),
                       QStringLiteral("</KeyInfo>")}
        .join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- digests and encodings

QString TX509Signer::sha1ENC(const QString &texto) { return base64_de(QCryptographicHash::Sha1, texto_unicode(texto)); }

// Like sha1ENC, hashes the UTF-16LE bytes, so "A" is digested as 41 00 rather than 41; the result
// is Base64.
QString TX509Signer::md5ENC(const QString &texto) { return base64_de(QCryptographicHash::Md5, texto_unicode(texto)); }

// One byte per character, any code point from 0x80 up replaced by '?', so "ñ" and "é" hash alike;
// the 16-byte digest comes out as 32 lower-case hex digits.
QString TX509Signer::md5(const QString &texto)
{
    QByteArray ascii;
    for (const QChar c : texto)
        ascii += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex());
}

QString TX509Signer::Sha1Body(QIODevice &stream) { return sha1ENC(stream_a_texto(&stream)); }

QString TX509Signer::MemoryStreamToString(QIODevice *stream) { return stream_a_texto(stream); }

// Characters outside Latin-1 become '?' before Base64 decoding; the decoded bytes then go through
// orv::fromAnsi.
QString TX509Signer::Decode(const QString &texto) { return orv::fromAnsi(QByteArray::fromBase64(texto.toLatin1())); }

// Code points 0xA1 to 0xFF except 0xAD become decimal character references: "ñ" (0xF1) gives
// "&#241;". ASCII, 0xA0, 0xAD and anything from 0x100 up are copied unchanged.
QString TX509Signer::EscXmlFirmaIso(const QString &texto)
{
    QString t;
    for (const QChar c : texto) {
        const ushort u = c.unicode();
        if (u >= 0xA1 && u <= 0xFF && u != 0xAD)
            t += QStringLiteral("&#%1;").arg(u);
        else
            t += c;
    }
    return t;
}
