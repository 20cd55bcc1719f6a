// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/soapxml.h"

#include "common/httpsclient.h"
#include "common/xmlnodes.h"
#include "data/transaccion.h"
#include "efactura/respuestaedoc.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace soap {

namespace {

// Decides which UTF-16 code units XML 1.0 can carry. From 0x20 up, all pass except U+FFFE and
// U+FFFF; surrogates never reach here because solo_xml handles them first. Below 0x20, only tab,
// LF and CR pass, so a vertical tab (0x0B) is dropped.
bool cabe(char16_t c) { return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == u'\t' || c == u'\n' || c == u'\r'; }

// The local part of a name, whatever its prefix.
bool se_llama(const QDomNode &n, const QString &nombre)
{
    // Compares the name without its prefix, so "soap:Body", "s:Body" and "Body" all match. A node
    // that is not an element never matches.
    return n.isElement() && quito_prefijo(n.nodeName()) == nombre;
}

// Looks only at direct children and returns the first match. When there is none it returns a null
// element, which callers must test with isNull.
QDomElement hijo(const QDomNode &padre, const QString &nombre)
{
    for (QDomElement e = padre.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (se_llama(e, nombre))
            return e;
    return QDomElement();
}

} // namespace

QString solo_xml(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A surrogate is kept only as a pair: a high one directly followed by a low one, with the
        // index moved past both. A lone high or lone low surrogate falls to the isSurrogate test
        // below and is dropped.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            r += c;
            r += texto.at(++i);
        } else if (!c.isSurrogate() && cabe(c.unicode())) {
            r += c;
        }
    }
    return r;
}

QString escapo(const QString &texto)
{
    // Illegal characters go first. "&" is replaced before "<" and ">"; in the other order the "&"
    // of a fresh "&lt;" would become "&amp;lt;". Quotes stay as they are, so the result fits
    // element content only.
    QString r = solo_xml(texto);
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    return r;
}

// An empty ns writes the element without a namespace. The writer escapes the value; solo_xml only
// removes what no escaping could make legal.
void hoja(QXmlStreamWriter &w, const QString &ns, const QString &nombre, const QString &valor)
{
    if (ns.isEmpty())
        w.writeTextElement(nombre, solo_xml(valor));
    else
        w.writeTextElement(ns, nombre, solo_xml(valor));
}

QString doble(const Dinero &x)
{
    const QString exacto = x.texto_exacto();
    // A value without a finite decimal text (a third) is written as far as
    // a double carries.
    return exacto.contains(u'/') ? x.texto(15) : exacto;
}

// Never raises: each failure sets error and returns early. A Fault is looked for only once a Body
// exists. Whenever a Fault element is present, falla ends non-empty: its faultstring, else its
// faultcode, else a fixed text.
Respuesta leo_respuesta(const QString &texto)
{
    Respuesta r;
    QString motivo;
    if (!leo_documento_xml(texto, r.doc, &motivo)) {
        r.error = QStringLiteral("la respuesta no es XML valido: ") + motivo;
        return r;
    }
    r.cuerpo = hijo(r.doc.documentElement(), QStringLiteral("Body"));
    if (r.cuerpo.isNull()) {
        r.error = QStringLiteral("la respuesta no es un sobre SOAP (no tiene Body)");
        return r;
    }
    const QDomElement falla = hijo(r.cuerpo, QStringLiteral("Fault"));
    if (!falla.isNull()) {
        r.falla = doy_texto_nodo(falla, QStringLiteral("faultstring"));
        if (r.falla.isEmpty())
            r.falla = doy_texto_nodo(falla, QStringLiteral("faultcode"));
        if (r.falla.isEmpty())
            r.falla = QStringLiteral("falla SOAP sin detalle");
    }
    return r;
}

Llamada llamo(const Pedido &p, const QString &sobre)
{
    // Checked before any connection, so a call from inside a transaction fails at once instead of
    // holding it open while waiting on the network.
    exijo_sin_transaccion(QStringLiteral("El envio a ") + p.direccion);
    THttpsClient http(p.accionEntreComillas ? THttpsClient::Edicion::HttpsClient : THttpsClient::Edicion::HttpsClientX);
    http.SoapAction = p.accion;
    http.ContentType = p.tipoContenido;
    http.Connection = QStringLiteral("Keep-Alive");
    http.UserName = p.usuario;
    // The password goes out only together with a user name; without a user neither is sent.
    http.Password = p.usuario.isEmpty() ? QString() : p.clave;
    http.Timeout = p.espera;
    // The envelope is posted as UTF-8 through a read-only QBuffer over bytes, which must stay
    // alive until Post returns.
    QByteArray bytes = sobre.toUtf8();
    QBuffer cuerpo(&bytes);
    cuerpo.open(QIODevice::ReadOnly);
    http.Post(p.direccion, cuerpo);

    Llamada l;
    l.estado = http.httpRes;
    // Status 0 means nothing came back; the body is not read at all.
    if (l.estado == 0) {
        l.motivo = QStringLiteral("no hubo respuesta (%1)").arg(http.ultimo_error());
        return l;
    }
    l.texto = texto_respuesta(http.cuerpo(), http.tipo_contenido());
    l.respuesta = leo_respuesta(l.texto);
    // Precedence of the reasons: a Fault wins even when it arrives with a non-200 status. Then any
    // status other than 200, then an answer that is no SOAP.
    if (!l.respuesta.falla.isEmpty())
        l.motivo = QStringLiteral("el servicio respondio con una falla: ") + l.respuesta.falla;
    else if (l.estado != 200)
        l.motivo = QStringLiteral("el servicio respondio con el estado HTTP %1").arg(l.estado);
    else if (!l.respuesta.error.isEmpty())
        l.motivo = l.respuesta.error;
    return l;
}

} // namespace soap
