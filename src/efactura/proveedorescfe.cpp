// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/proveedorescfe.h"

#include "common/fechas.h"
#include "common/xmlnodes.h"
#include "efactura/edocumento.h"

#include <QXmlStreamWriter>

namespace {

const QString kEnv = QString::fromLatin1(soap::kEnvelope);
const QString kWsse =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
const QString kWsu =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
const QString kPasswordText =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");
const QString kIdToken = QStringLiteral("IvmcyorgIizcg-QY274RU6TTT2I9IDZH505643383638717");

// A request: the envelope declaring its prefixes, the header the caller
// writes, the body's operation.
class Sobre {
public:
    Sobre(const QString &prefijo, const QString &ns) : w(&texto)
    {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        w.writeStartDocument();
        w.writeNamespace(kEnv, QStringLiteral("soapenv"));
        w.writeNamespace(ns, prefijo);
        w.writeStartElement(kEnv, QStringLiteral("Envelope"));
    }
    QString termino()
    {
        w.writeEndDocument();
        return texto;
    }
    void cdata(const QString &ns, const QString &nombre, const QString &contenido)
    {
        w.writeStartElement(ns, nombre);
        w.writeCDATA(soap::solo_xml(contenido));
        w.writeEndElement();
    }

    QString texto;
    QXmlStreamWriter w;
};

// A yyyyMMdd text, or a date with separators (yyyy-mm-dd), alone or followed
// by a time ("2026-06-30T00:00:00", as SOAP services write a date field), as
// "yyyy-MM-dd"; empty when it is no date.
QString fecha_iso(const QString &texto)
{
    QString digitos = texto.trimmed();
    if (digitos.size() == 10 || (digitos.size() > 10 && (digitos.at(10) == u'T' || digitos.at(10) == u' ')))
        digitos = digitos.left(4) + digitos.mid(5, 2) + digitos.mid(8, 2);
    const QDate d = digitos.size() == 8 ? yyyymmdd_a_fecha_xml(digitos) : QDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString sin_respuesta(const soap::Respuesta &r)
{
    if (!r.error.isEmpty())
        return r.error;
    if (!r.falla.isEmpty())
        return QStringLiteral("el servicio respondio con una falla: ") + r.falla;
    return QString();
}

// "codigo: mensaje" of a refusal; empty when the code says all went well.
QString rechazo(const QString &codigo, const QString &mensaje, std::initializer_list<const char *> aceptados)
{
    if (codigo.isEmpty())
        return QString();
    for (const char *a : aceptados)
        if (codigo == QLatin1String(a))
            return QString();
    return mensaje.isEmpty() ? codigo : codigo + QStringLiteral(": ") + mensaje;
}

} // namespace

// ---------------------------------------------------------------- UCFE

QString pedido_ucfe(const PedidoUcfe &p)
{
    Sobre s(QStringLiteral("web"), p.ns);
    QXmlStreamWriter &w = s.w;
    const QString &web = p.ns;
    w.writeStartElement(kEnv, QStringLiteral("Header"));
    if (p.seguridad) {
        w.writeStartElement(QStringLiteral("wsse:Security"));
        w.writeNamespace(kWsse, QStringLiteral("wsse"));
        w.writeNamespace(kWsu, QStringLiteral("wsu"));
        w.writeStartElement(kWsse, QStringLiteral("UsernameToken"));
        w.writeAttribute(kWsu, QStringLiteral("Id"), kIdToken);
        soap::hoja(w, kWsse, QStringLiteral("Username"), p.usuario);
        w.writeStartElement(kWsse, QStringLiteral("Password"));
        w.writeAttribute(QStringLiteral("Type"), kPasswordText);
        w.writeCharacters(soap::solo_xml(p.clave));
        w.writeEndElement();
        // The token's time is UTC, as its "Z" says.
        soap::hoja(w, kWsu, QStringLiteral("Created"),
                   p.momento.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz'Z'")));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();

    const auto hoja = [&](const char *nombre, const QString &valor) {
        soap::hoja(w, web, QString::fromLatin1(nombre), valor);
    };
    w.writeStartElement(kEnv, QStringLiteral("Body"));
    w.writeStartElement(web, QStringLiteral("Invoke"));
    w.writeStartElement(web, QStringLiteral("req"));
    hoja("HMAC", QString());
    w.writeStartElement(web, QStringLiteral("Req"));
    hoja("Adenda", p.consulta ? QString() : p.adenda);
    hoja("Certificado", QString());
    s.cdata(web, QStringLiteral("CfeXmlOTexto"),
            p.consulta ? QStringLiteral("<Consulta><DevolverXml>true</DevolverXml></Consulta>") : p.cfe);
    hoja("CifrarComplementoFiscal", QString());
    hoja("CodComercio", p.codComercio);
    hoja("CodTerminal", p.codTerminal);
    hoja("DatosQr", QString());
    hoja("EmailEnvioPdfReceptor", QString());
    hoja("EstadoSituacion", QString());
    hoja("FechaReq", p.momento.toString(QStringLiteral("yyyyMMdd")));
    hoja("HoraReq", p.momento.toString(QStringLiteral("hhmmss")));
    hoja("IdReq", QStringLiteral("01"));
    hoja("Impresora", QString());
    hoja("NumeroCfe", QString());
    hoja("RechCom", QString());
    hoja("RutEmisor", p.rutEmisor);
    hoja("Serie", QString());
    hoja("TipoCfe", p.tipoCfe);
    hoja("TipoMensaje", p.consulta ? QStringLiteral("360") : QStringLiteral("310"));
    hoja("Uuid", p.tipoCfe + QString::number(p.codigo));
    w.writeEndElement();
    hoja("RequestDate", QString());
    hoja("Tout", QStringLiteral("30000"));
    hoja("ReqEnc", QString());
    hoja("CodComercio", p.codComercio);
    hoja("CodTerminal", p.codTerminal);
    return s.termino();
}

RespuestaProveedor leo_respuesta_ucfe(const soap::Respuesta &respuesta)
{
    RespuestaProveedor r;
    r.error = sin_respuesta(respuesta);
    if (!r.error.isEmpty())
        return r;
    const QDomElement resultado = respuesta.resultado().firstChildElement();
    const QDomNode resp = doy_nodo(resultado, QStringLiteral("Resp"));
    if (resp.isNull()) {
        r.error = QStringLiteral("la respuesta no trae el resultado (Resp)");
        return r;
    }
    // "11": the provider issued the CFE and awaits the tax authority; "06":
    // the authority accepted it with remarks. Both hold the CFE's number.
    r.rechazo = rechazo(doy_texto_nodo(resp, QStringLiteral("CodRta")),
                        doy_texto_nodo(resp, QStringLiteral("MensajeRta")), {"00", "06", "11"});
    r.Serie = doy_texto_nodo(resp, QStringLiteral("Serie"));
    r.Numero = doy_entero_nodo(resp, QStringLiteral("NumeroCfe"));
    r.Link = doy_texto_nodo(resp, QStringLiteral("DatosQr"));
    r.QR = doy_texto_nodo(resp, QStringLiteral("ImagenQr"));
    r.Cae_Id = doy_texto_nodo(resp, QStringLiteral("IdCae"));
    r.CaeNroDesde = doy_entero_nodo(resp, QStringLiteral("CaeNroDesde"));
    r.CaeNroHasta = doy_entero_nodo(resp, QStringLiteral("CaeNroHasta"));
    r.CaeFechaVenc = fecha_iso(doy_texto_nodo(resp, QStringLiteral("VencimientoCae")));
    r.CodSeg = doy_texto_nodo(resp, QStringLiteral("CodigoSeguridad"));
    return r;
}

RespuestaProveedor leo_respuesta_ucfe(const QString &texto) { return leo_respuesta_ucfe(soap::leo_respuesta(texto)); }

QString leo_respuesta_consulta_ucfe(const soap::Respuesta &respuesta)
{
    if (!sin_respuesta(respuesta).isEmpty())
        return QString();
    const QDomNode resp = doy_nodo(respuesta.resultado().firstChildElement(), QStringLiteral("Resp"));
    return doy_texto_nodo(resp, QStringLiteral("XmlCfeFirmado"));
}

// ---------------------------------------------------------------- SICFE

QString cfe_con_adenda_sicfe(const QString &cfe, const QString &adenda)
{
    return QStringLiteral("<nsAdenda:CFE_Adenda xmlns:nsAdenda=\"") + QLatin1String(kNamespaceCFE) +
           QStringLiteral("\">") + cfe + QStringLiteral("<nsAdenda:Adenda>") + soap::escapo(adenda) +
           QStringLiteral("\n</nsAdenda:Adenda></nsAdenda:CFE_Adenda>");
}

QString pedido_sicfe(const PedidoSicfe &p)
{
    Sobre s(QStringLiteral("tem"), p.ns);
    QXmlStreamWriter &w = s.w;
    const auto hoja = [&](const char *nombre, const QString &valor) {
        soap::hoja(w, p.ns, QString::fromLatin1(nombre), valor);
    };
    w.writeEmptyElement(kEnv, QStringLiteral("Header"));
    w.writeStartElement(kEnv, QStringLiteral("Body"));
    w.writeStartElement(p.ns, QStringLiteral("EnvioCFE"));
    hoja("nomusuario", p.usuario);
    hoja("clave", p.clave);
    hoja("tenant", p.tenant);
    s.cdata(p.ns, QStringLiteral("cfexml"), p.cfe);
    hoja("referenciaERP", p.referencia);
    hoja("devolverQR", QStringLiteral("true"));
    hoja("sizeQR", QStringLiteral("22"));
    hoja("devolverXML", QStringLiteral("true"));
    hoja("version", QStringLiteral("1.34.7"));
    return s.termino();
}

RespuestaProveedor leo_respuesta_sicfe(const soap::Respuesta &respuesta)
{
    RespuestaProveedor r;
    r.error = sin_respuesta(respuesta);
    if (!r.error.isEmpty())
        return r;
    const QDomElement resultado = respuesta.resultado().firstChildElement();
    if (resultado.isNull()) {
        r.error = QStringLiteral("la respuesta no trae el resultado (EnvioCFEResult)");
        return r;
    }
    r.rechazo = rechazo(doy_texto_nodo(resultado, QStringLiteral("Codigo")),
                        doy_texto_nodo(resultado, QStringLiteral("Descripcion")), {"0", "00"});
    const QDomNode id = doy_nodo(resultado, QStringLiteral("IdCFE"));
    const QDomNode cae = doy_nodo(resultado, QStringLiteral("datosCAE"));
    if (id.isNull() || cae.isNull())
        return r;
    r.Serie = doy_texto_nodo(id, QStringLiteral("Serie"));
    r.Numero = doy_entero_nodo(id, QStringLiteral("Numero"));
    r.Link = doy_texto_nodo(resultado, QStringLiteral("LinkQR"));
    r.QR = doy_texto_nodo(resultado, QStringLiteral("ImagenQr"));
    r.Cae_Id = doy_texto_nodo(cae, QStringLiteral("nauto"));
    r.CaeNroDesde = doy_entero_nodo(cae, QStringLiteral("dnro"));
    r.CaeNroHasta = doy_entero_nodo(cae, QStringLiteral("hnro"));
    r.CaeFechaVenc = fecha_iso(doy_texto_nodo(cae, QStringLiteral("fvto")));
    r.CodSeg = doy_texto_nodo(resultado, QStringLiteral("hash")).left(6);
    return r;
}

RespuestaProveedor leo_respuesta_sicfe(const QString &texto) { return leo_respuesta_sicfe(soap::leo_respuesta(texto)); }
