// SPDX-License-Identifier: LicenseRef-Orvelina
// The signer's outside signing services and its two hand-written SOAP
// envelopes.
#include "efactura/tx509signer.h"

#include "common/ansi.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "data/transaccion.h"
#include "efactura/soapfirma.h"

#include <QUrl>

namespace {

const QString kInicioSobre = QStringLiteral(
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");

// What the service returned: the signed text. An empty one is no signed
// document and raises.
QString firmado(const QString &texto, const QString &direccion)
{
    if (texto.trimmed().isEmpty())
        throw EOrvError(QStringLiteral("El servicio de firma en %1 no devolvio el documento firmado.").arg(direccion));
    return texto;
}

// The body of the service's answer: the signed text. An error page, an
// empty answer or none at all is no signed document and raises.
QString firmado(const THttpsClient &http, const QString &direccion, const QString &cuerpo)
{
    if (http.httpRes != 200)
        fallo_servicio_firma(http, direccion);
    return firmado(cuerpo, direccion);
}

} // namespace

QString TX509Signer::Firmador_extermo(int tipo, const QString &direccion, const QString &texto)
{
    QString provisional = texto;
    provisional.remove(u'\r');
    QString enviado = provisional;
    enviado.remove(u'\n');
    switch (tipo) {
    case 1: {
        auto puerto = GetIGetFirmaPortType(false, direccion);
        return firmado(puerto->firmarArchivo(enviado), puerto->direccion());
    }
    case 2: {
        auto puerto = GetFirmaPortType(false, direccion);
        return firmado(puerto->firmarArchivo(enviado), puerto->direccion());
    }
    case 3: {
        exijo_sin_transaccion(QStringLiteral("El envio al servicio de firma"));
        // The text as the code page holds it (a character it lacks becomes
        // "?"), read back through the code page, not as Latin-1: its quotes,
        // dashes and euro sign stay themselves.
        const QByteArray linea = QUrl::toPercentEncoding(orv::fromAnsi(orv::toAnsi(enviado))).toBase64();
        THttpsClient http;
        return firmado(http, direccion, http.Post(direccion, QStringList{QString::fromLatin1(linea)}));
    }
    default:
        return provisional;
    }
}

QString TX509Signer::Firmador_extermo(int tipo, const QString &direccion, QIODevice &stream, const QString &archivo)
{
    if (tipo != 3)
        return QString();
    exijo_sin_transaccion(QStringLiteral("El envio al servicio de firma"));
    THttpsClient http;
    return firmado(http, direccion,
                   http.PostFile(direccion, stream, archivo.isEmpty() ? QStringLiteral("File") : archivo));
}

QString TX509Signer::create_ENV_DGI(const QString &payload, const QString &operacion, const QString &espacio)
{
    // A "]]>" inside the payload would end the CDATA section: it is split
    // across two sections, so the service reads the payload unchanged.
    QString datos = payload;
    datos.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    QString t = kInicioSobre + QStringLiteral("><SOAP-ENV:Body><") + operacion;
    if (!espacio.isEmpty())
        t += QStringLiteral(" xmlns=\"") + espacio + u'"';
    t += QStringLiteral("><Datain><xmlData><![CDATA[") + datos + QStringLiteral("]]></xmlData></Datain></") +
         operacion + QStringLiteral("></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    return t;
}

QString TX509Signer::create_ENV_ZEZI(const QString &payload)
{
    return kInicioSobre +
           QStringLiteral(" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                          "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                          "<NS1:Add xmlns:NS1=\"urn:WSZeziIntf-IWSZezi\"><Data xsi:type=\"xsd:string\">") +
           payload + QStringLiteral("</Data></NS1:Add></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}
