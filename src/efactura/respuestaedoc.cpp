// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/respuestaedoc.h"

#include "common/ansi.h"
#include "common/xmlnodes.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The charset named in a Content-Type value; empty when none.
QByteArray charset_de(const QString &contentType)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(contentType);
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// The encoding of the XML declaration at the start of the body; empty when none.
QByteArray codificacion_declarada(const QByteArray &cuerpo)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const auto m = re.match(QString::fromLatin1(cuerpo.left(200)));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

QString texto_respuesta(const QByteArray &cuerpo, const QString &contentType)
{
    QByteArray nombre = charset_de(contentType);
    if (nombre.isEmpty())
        nombre = codificacion_declarada(cuerpo);
    if (nombre.isEmpty()) {
        // Nothing declared: UTF-8 when the bytes are UTF-8, else the ANSI
        // code page every other answer is read in.
        return orv::fromUtf8OrAnsi(cuerpo);
    }
    QStringDecoder decodificador(nombre.constData());
    if (!decodificador.isValid())
        decodificador = QStringDecoder(QStringDecoder::Utf8);
    return decodificador.decode(cuerpo);
}

RespuestaEDoc leo_respuesta_edoc(const QString &texto)
{
    RespuestaEDoc r;
    QDomDocument xml;
    QString error;
    if (!leo_documento_xml(texto, xml, &error)) {
        r.error = QStringLiteral("la respuesta no es XML valido (%1)").arg(error);
        return r;
    }
    const QDomElement raiz = xml.documentElement();
    const QDomElement docs = raiz.firstChildElement(QStringLiteral("Docs"));
    if (docs.isNull()) {
        if (doy_nodo(raiz, QStringLiteral("ErrorCode")).isNull()) {
            r.error = QStringLiteral("la respuesta no trae documentos (Docs) ni codigo de error (ErrorCode)");
            return r;
        }
        r.ErrorCode = doy_entero_nodo(raiz, QStringLiteral("ErrorCode"));
        r.ErrorMessage = doy_texto_nodo(raiz, QStringLiteral("ErrorMessage"));
        return r;
    }
    r.conDocs = true;
    for (QDomElement e = docs.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        DocRespuesta d;
        d.NumeroDoc = doy_entero_nodo(e, QStringLiteral("NumeroDoc"));
        d.SerieDoc = doy_texto_nodo(e, QStringLiteral("SerieDoc"));
        d.TipoDoc = doy_texto_nodo(e, QStringLiteral("TipoDoc"));
        d.Link = doy_texto_nodo(e, QStringLiteral("Link"));
        d.QR = doy_texto_nodo(e, QStringLiteral("QR"));
        d.CodigoSeguridad = doy_texto_nodo(e, QStringLiteral("CodigoSeguridad"));
        d.CaeID = doy_texto_nodo(e, QStringLiteral("CaeID"));
        if (!d.CaeID.isEmpty()) {
            d.CaeDesde = doy_entero_nodo(e, QStringLiteral("CaeDesde"));
            d.CaeHasta = doy_entero_nodo(e, QStringLiteral("CaeHasta"));
            d.CaeVenc = doy_texto_nodo(e, QStringLiteral("CaeVenc"));
        }
        r.Docs << d;
    }
    return r;
}
