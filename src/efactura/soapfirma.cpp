// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/soapfirma.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "common/serviciosweb.h"
#include "common/xmlnodes.h"
#include "data/transaccion.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>

namespace {

const QString kSoapEnv = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoapEnc = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");

QString escapo(const QString &t) { return t.toHtmlEscaped(); }

// The first child element of that local name (any prefix, any case).
QDomElement hijo(const QDomNode &padre, const QString &nombre)
{
    for (QDomElement c = padre.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (quito_prefijo(c.tagName()).compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    return QDomElement();
}

bool leo_xml(const QByteArray &bytes, QDomDocument &doc, QString *error)
{
    return leo_documento_xml(bytes, doc, error);
}

} // namespace

// Where a WSDL is read from: a file, or an HTTP(S) address.
QByteArray traigo_wsdl(const QString &ubicacion)
{
    if (!ubicacion.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !ubicacion.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        QFile f(ubicacion);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    exijo_sin_transaccion(QStringLiteral("La lectura del WSDL ") + ubicacion);
    THttpsClient http;
    http.Get(ubicacion);
    return http.httpRes == 200 ? http.cuerpo() : QByteArray();
}

namespace {

// The port's endpoint: the address itself, or what its WSDL names.
QString endpoint(bool usoWsdl, const QString &direccion, const QString &wsdlPropio, const QString &endpointPropio,
                 const char *servicio, const char *puerto)
{
    if (!usoWsdl)
        return direccion.isEmpty() ? endpointPropio : direccion;
    return direccion_en_wsdl(traigo_wsdl(direccion.isEmpty() ? wsdlPropio : direccion), QLatin1String(servicio),
                             QLatin1String(puerto));
}

} // namespace

const QList<InterfazSoap> &interfaces_soap()
{
    static const QList<InterfazSoap> lista = {
        {"IGetFirmaPortType", "urn:GetFirmaPortTypeIntf-IGetFirmaPortType",
         "urn:GetFirmaPortTypeIntf-IGetFirmaPortType#%operationName%", false},
        {"FirmaPortType", "http://firmador", "urn:%operationName%", true},
    };
    return lista;
}

// ---------------------------------------------------------------- the port

PuertoSoap::PuertoSoap(const InterfazSoap &interfaz, const QString &direccion)
    : interfaz_(interfaz), direccion_(direccion)
{}

QByteArray PuertoSoap::pedido(const QString &operacion, const QList<QPair<QString, QString>> &parametros) const
{
    const QString espacio = QLatin1String(interfaz_.espacio);
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"") +
                kSoapEnv +
                QStringLiteral("\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:SOAP-ENC=\"") +
                kSoapEnc + QStringLiteral("\">");
    if (interfaz_.documento) {
        t += QStringLiteral("<SOAP-ENV:Body><") + operacion + QStringLiteral(" xmlns=\"") + escapo(espacio) +
             QStringLiteral("\">");
        for (const auto &[nombre, valor] : parametros)
            t += u'<' + nombre + u'>' + escapo(valor) + QStringLiteral("</") + nombre + u'>';
        t += QStringLiteral("</") + operacion + u'>';
    } else {
        t += QStringLiteral("<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"") + kSoapEnc + QStringLiteral("\"><NS1:") +
             operacion + QStringLiteral(" xmlns:NS1=\"") + escapo(espacio) + QStringLiteral("\">");
        for (const auto &[nombre, valor] : parametros)
            t += u'<' + nombre + QStringLiteral(" xsi:type=\"xsd:string\">") + escapo(valor) + QStringLiteral("</") +
                 nombre + u'>';
        t += QStringLiteral("</NS1:") + operacion + u'>';
    }
    t += QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");
    return t.toUtf8();
}

QString PuertoSoap::llamo(const QString &operacion, const QList<QPair<QString, QString>> &parametros)
{
    exijo_sin_transaccion(QStringLiteral("La llamada al servicio de firma"));
    QByteArray cuerpo = pedido(operacion, parametros);
    QBuffer buffer(&cuerpo);
    buffer.open(QIODevice::ReadOnly);
    THttpsClient http;
    http.ContentType = QStringLiteral("text/xml; charset=utf-8");
    http.SoapAction = QString::fromLatin1(interfaz_.accion).replace(QLatin1String("%operationName%"), operacion);
    http.Timeout = TiempoEspera;
    http.Post(direccion_, buffer);
    if (http.httpRes == 200)
        return leo_respuesta_soap(http.cuerpo());
    // A fault comes with status 500: its text says more than the status.
    // Whatever else an error status brings is no answer.
    if (http.httpRes == 500 && !http.cuerpo().isEmpty())
        leo_respuesta_soap(http.cuerpo());
    fallo_servicio_firma(http, direccion_);
}

void fallo_servicio_firma(const THttpsClient &http, const QString &direccion)
{
    if (http.httpRes == 0)
        throw EOrvError(
            QStringLiteral("No hubo respuesta del servicio de firma en %1 (%2).").arg(direccion, http.ultimo_error()));
    throw EOrvError(QStringLiteral("El servicio de firma en %1 respondio con el estado HTTP %2.")
                        .arg(direccion)
                        .arg(http.httpRes));
}

QString IGetFirmaPortType::firmarArchivo(const QString &inputFile)
{
    return llamo(QStringLiteral("firmarArchivo"), {{QStringLiteral("inputFile"), inputFile}});
}

QString IGetFirmaPortType::Crear_Parametros(const QString &inputFile, const QString &password)
{
    return llamo(QStringLiteral("Crear_Parametros"),
                 {{QStringLiteral("inputFile"), inputFile}, {QStringLiteral("password"), password}});
}

QString FirmaPortType::decirHola(const QString &nombre)
{
    return llamo(QStringLiteral("decirHola"), {{QStringLiteral("nombre"), nombre}});
}

QString FirmaPortType::firmarArchivo(const QString &inputFile)
{
    return llamo(QStringLiteral("firmarArchivo"), {{QStringLiteral("inputFile"), inputFile}});
}

std::unique_ptr<IGetFirmaPortType> GetIGetFirmaPortType(bool UseWSDL, const QString &Addr)
{
    const QString base = TServiciosWeb::base(TServiciosWeb::Firma);
    const QString destino = endpoint(UseWSDL, Addr, base + QStringLiteral("/ws2/firmador.exe/wsdl/IGetFirmaPortType"),
                                     base + QStringLiteral("/ws2/firmador.exe/soap/IGetFirmaPortType"),
                                     "IGetFirmaPortTypeservice", "IGetFirmaPortTypePort");
    if (destino.isEmpty())
        return nullptr;
    return std::make_unique<IGetFirmaPortType>(interfaces_soap().at(0), destino);
}

std::unique_ptr<FirmaPortType> GetFirmaPortType(bool UseWSDL, const QString &Addr)
{
    const QString destino = endpoint(UseWSDL, Addr, QDir(doy_dir_temp()).filePath(QStringLiteral("temp/correo.xml")),
                                     TServiciosWeb::base(TServiciosWeb::FirmaCorreo) +
                                         QStringLiteral("/firmador/services/Firma.FirmaHttpSoap11Endpoint/"),
                                     "Firma", "FirmaHttpSoap11Endpoint");
    if (destino.isEmpty())
        return nullptr;
    return std::make_unique<FirmaPortType>(interfaces_soap().at(1), destino);
}

// ---------------------------------------------------------------- readers

QString leo_respuesta_soap(const QByteArray &cuerpo)
{
    QDomDocument doc;
    QString error;
    if (!leo_xml(cuerpo, doc, &error))
        throw EOrvError(QStringLiteral("La respuesta del servicio de firma no es XML (%1).").arg(error));
    const QDomElement sobre = doc.documentElement();
    const QDomElement body = hijo(sobre, QStringLiteral("Body"));
    if (quito_prefijo(sobre.tagName()) != QLatin1String("Envelope") || body.isNull())
        throw EOrvError(QStringLiteral("La respuesta del servicio de firma no es un mensaje SOAP."));
    const QDomElement respuesta = body.firstChildElement();
    if (respuesta.isNull())
        throw EOrvError(QStringLiteral("La respuesta del servicio de firma no trae resultado."));
    if (quito_prefijo(respuesta.tagName()) == QLatin1String("Fault")) {
        const QString texto = hijo(respuesta, QStringLiteral("faultstring")).text().trimmed();
        throw EOrvError(QStringLiteral("El servicio de firma respondio con un error: ") +
                        (texto.isEmpty() ? hijo(respuesta, QStringLiteral("faultcode")).text().trimmed() : texto));
    }
    return respuesta.firstChildElement().text();
}

QString direccion_en_wsdl(const QByteArray &wsdl, const QString &servicio, const QString &puerto)
{
    QDomDocument doc;
    if (!leo_xml(wsdl, doc, nullptr))
        return QString();
    for (QDomElement s = doc.documentElement().firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        if (quito_prefijo(s.tagName()) != QLatin1String("service") || s.attribute(QStringLiteral("name")) != servicio)
            continue;
        for (QDomElement p = s.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
            if (quito_prefijo(p.tagName()) == QLatin1String("port") && p.attribute(QStringLiteral("name")) == puerto)
                return hijo(p, QStringLiteral("address")).attribute(QStringLiteral("location")).trimmed();
    }
    return QString();
}
