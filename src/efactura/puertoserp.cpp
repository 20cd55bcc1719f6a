// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/puertoserp.h"

#include "common/error.h"
#include "common/xmlnodes.h"
#include "efactura/ajustesproveedores.h"
#include "efactura/sdtdocumentows.h"
#include "efactura/soapfirma.h"

#include <QXmlStreamWriter>
#include <functional>

namespace {

const QString kSige = QString::fromLatin1(kNamespaceSige);

// The envelope around one operation element in the SIGE namespace.
QString sobre_sige(const QString &operacion, const std::function<void(QXmlStreamWriter &)> &parametros)
{
    const QString env = QString::fromLatin1(soap::kEnvelope);
    QString texto;
    QXmlStreamWriter w(&texto);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeNamespace(env, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(QString::fromLatin1(soap::kXsi), QStringLiteral("xsi"));
    w.writeStartElement(env, QStringLiteral("Envelope"));
    w.writeStartElement(env, QStringLiteral("Body"));
    w.writeStartElement(operacion);
    w.writeDefaultNamespace(kSige);
    parametros(w);
    w.writeEndDocument();
    return texto;
}

// The endpoint: the address, or the port's address in the WSDL the address
// names; an empty address is the service's own on the ERP's host. Raises
// when a WSDL gives no address for the port.
QString direccion(bool useWSDL, const QString &address, const QString &host, const QString &ruta, const char *servicio,
                  const char *puerto)
{
    const QString propia = QStringLiteral("http://") + host + QStringLiteral(":8080") + ruta;
    const QString dada = address.trimmed();
    if (!useWSDL)
        return dada.isEmpty() ? propia : dada;
    const QString wsdl = dada.isEmpty() ? propia + QStringLiteral("?wsdl") : dada;
    const QString d = direccion_en_wsdl(traigo_wsdl(wsdl), QLatin1String(servicio), QLatin1String(puerto));
    if (d.isEmpty())
        throw EOrvError(QStringLiteral("El WSDL %1 no da la direccion del puerto %2").arg(wsdl, QLatin1String(puerto)));
    return d;
}

// Posts and reads; what is no answer raises with its reason.
RespuestaErp llamo_erp(const soap::Pedido &p, const QString &sobre)
{
    const soap::Llamada l = soap::llamo(p, sobre);
    if (!l.ok())
        throw EOrvError(l.motivo);
    RespuestaErp r = leo_respuesta_erp(l.respuesta);
    if (!r.error.isEmpty())
        throw EOrvError(r.error);
    return r;
}

} // namespace

RespuestaErp leo_respuesta_erp(const soap::Respuesta &respuesta)
{
    RespuestaErp r;
    if (!respuesta.error.isEmpty()) {
        r.error = respuesta.error;
        return r;
    }
    if (!respuesta.falla.isEmpty()) {
        r.error = QStringLiteral("el servicio respondio con una falla: ") + respuesta.falla;
        return r;
    }
    const QDomElement resultado = respuesta.resultado();
    if (doy_nodo(resultado, QStringLiteral("Error")).isNull()) {
        r.error = QStringLiteral("la respuesta no trae el estado (Error)");
        return r;
    }
    r.Error = doy_texto_nodo(resultado, QStringLiteral("Error"));
    r.Errordsc = doy_texto_nodo(resultado, QStringLiteral("Errordsc"));
    r.Doccabid = doy_entero_nodo(resultado, QStringLiteral("Doccabid"));
    return r;
}

RespuestaErp leo_respuesta_erp(const QString &texto) { return leo_respuesta_erp(soap::leo_respuesta(texto)); }

QString pedido_recepcion(const SDTDocumentoWS &documento)
{
    return sobre_sige(QStringLiteral("xRecibirDocumento.Execute"),
                      [&](QXmlStreamWriter &w) { documento.escribo_soap(w, QStringLiteral("Documento")); });
}

QString pedido_anulacion(const QString &Doccod, const QString &Doccabtposf, const QString &Doccabserie,
                         qint32 Doccabnro)
{
    return sobre_sige(QStringLiteral("xAnuDoc.Execute"), [&](QXmlStreamWriter &w) {
        soap::hoja(w, QString(), QStringLiteral("Doccod"), Doccod);
        soap::hoja(w, QString(), QStringLiteral("Doccabtposf"), Doccabtposf);
        soap::hoja(w, QString(), QStringLiteral("Doccabserie"), Doccabserie);
        soap::hoja(w, QString(), QStringLiteral("Doccabnro"), QString::number(Doccabnro));
    });
}

void xRecibirDocumentoSoapPort::Execute(const SDTDocumentoWS &Documento, QString &Error, QString &Errordsc,
                                        qint32 &Doccabid)
{
    const RespuestaErp r = llamo_erp(pedido, pedido_recepcion(Documento));
    Error = r.Error;
    Errordsc = r.Errordsc;
    Doccabid = r.Doccabid;
}

void xAnuDocSoapPort::Execute(const QString &Doccod, const QString &Doccabtposf, const QString &Doccabserie,
                              qint32 Doccabnro, QString &Error, QString &Errordsc)
{
    const RespuestaErp r = llamo_erp(pedido, pedido_anulacion(Doccod, Doccabtposf, Doccabserie, Doccabnro));
    Error = r.Error;
    Errordsc = r.Errordsc;
}

std::unique_ptr<xRecibirDocumentoSoapPort> GetxRecibirDocumentoSoapPort(bool useWSDL, const QString &address)
{
    auto p = std::make_unique<xRecibirDocumentoSoapPort>();
    p->pedido.direccion = direccion(useWSDL, address, proveedores::host_sige(),
                                    QStringLiteral("/SIGE_WSInterno/servlet/axrecibirdocumento"), "xRecibirDocumento",
                                    "xRecibirDocumentoSoapPort");
    p->pedido.accion = QStringLiteral("SIGEaction/AXRECIBIRDOCUMENTO.Execute");
    return p;
}

std::unique_ptr<xAnuDocSoapPort> GetxAnuDocSoapPort(bool useWSDL, const QString &user, const QString &password,
                                                    const QString &address)
{
    auto p = std::make_unique<xAnuDocSoapPort>();
    p->pedido.direccion = direccion(useWSDL, address, proveedores::host_sige_anulacion(),
                                    QStringLiteral("/sige_vc_wse/servlet/axanudoc"), "xAnuDoc", "xAnuDocSoapPort");
    p->pedido.accion = QStringLiteral("SIGEaction/AXANUDOC.Execute");
    p->pedido.usuario = user;
    p->pedido.clave = password;
    return p;
}
