// SPDX-License-Identifier: LicenseRef-Orvelina
#include "fakeproveedores.h"

#include "fakeefactservice.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// The first element of that local name, depth first; null when none.
QDomElement busco(const QDomElement &e, const QString &nombre)
{
    // Depth first, the element itself is checked before its children, and the first match down any
    // branch wins over matches in later siblings. On a null element nothing matches, so an
    // unparsable request yields a null result rather than a crash.
    if (e.localName() == nombre)
        return e;
    for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
        if (const QDomElement r = busco(h, nombre); !r.isNull())
            return r;
    return QDomElement();
}

// Wraps an already-built body fragment in a SOAP 1.1 envelope and returns it as UTF-8 bytes; the
// fragment is inserted as is, with no escaping.
QByteArray sobre(const QString &cuerpo)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
                           "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>") +
            cuerpo + QStringLiteral("</s:Body></s:Envelope>"))
        .toUtf8();
}

QString hoja(const QString &nombre, const QString &valor)
{
    // Only the value is escaped, so markup passed as a value, such as "<CFE>firmado</CFE>",
    // arrives as text. Names go in raw, which is why prefixed names like "a:CodRta" rely on the
    // wrapper declaring that prefix.
    return u'<' + nombre + u'>' + valor.toHtmlEscaped() + QStringLiteral("</") + nombre + u'>';
}

} // namespace

// The server's callback captures this, so every request is answered by respondo with the current
// falla_ and proximo_.
FakeProveedor::FakeProveedor(Clase clase)
    : clase_(clase), http_(std::make_unique<LoopbackHttp>(
                         LoopbackServer::Tls::None, [this](const LoopbackHttp::Request &p) { return respondo(p); }))
{}

// Drops the server at the start of the destructor so the callback holding this is gone before any
// other member is destroyed.
FakeProveedor::~FakeProveedor() { http_.reset(); }

QString FakeProveedor::link(int numero)
{
    return QStringLiteral("https://www.efactura.dgi.gub.uy/consultaQR/cfe?211111110007,111,A,%1").arg(numero);
}

QString FakeProveedor::codigo_seguridad(int numero)
{
    // Zero-pads the number to two digits: 7 gives "Pr07xq", 123 gives "Pr123xq".
    return QStringLiteral("Pr%1xq").arg(numero, 2, 10, QLatin1Char('0'));
}

LoopbackHttp::Response FakeProveedor::respondo(const LoopbackHttp::Request &pedido)
{
    LoopbackHttp::Response r;
    r.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    // Read once; every branch below decides on this copy.
    const Falla f = falla_;
    if (f == Falla::Falla) {
        r.status = 500;
        r.body = sobre(QStringLiteral("<s:Fault><faultcode>s:Server</faultcode>"
                                      "<faultstring>Error interno del proveedor</faultstring></s:Fault>"));
        return r;
    }
    if (f == Falla::NoSoap) {
        // The status is left at the Response default; only the content type and body differ from a
        // normal answer.
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html><body><h1>Servicio en mantenimiento</h1></body></html>";
        return r;
    }
    // The answer is otherwise the normal one, just held back for 3000 ms.
    if (f == Falla::Demora)
        r.delayMs = 3000;

    QDomDocument dom;
    // Parsed with namespace processing so localName matches without prefixes; a parse failure
    // leaves raiz null.
    dom.setContent(pedido.body, true);
    const QDomElement raiz = dom.documentElement();
    const bool sinNumero = f == Falla::SinNumero || f == Falla::CodigoError;
    // The counter advances only on answers that carry a number. If proximo_ is 5, this request
    // gets 5 and the next gets 6, while SinNumero and CodigoError get 0 and leave it at 5. Erp
    // answers also consume a number even though they never show it.
    const int numero = sinNumero ? 0 : proximo_++;
    // Built for every request, even when the chosen answer does not include it.
    const QString qr = QString::fromLatin1(FakeEfactService::qrImage(link(numero)).toBase64());

    switch (clase_) {
    case Clase::Erp: {
        // The answer element is named after the request's operation. A Body whose first child is
        // Foo gets FooResponse, and an unparsable request gets plain "Response".
        const QString op =
            busco(raiz, QStringLiteral("Body")).firstChildElement().localName() + QStringLiteral("Response");
        QString datos;
        if (f == Falla::CodigoError)
            datos = hoja(QStringLiteral("Error"), QStringLiteral("S")) +
                    hoja(QStringLiteral("Errordsc"), QStringLiteral("Cliente 77 <sin cuenta> en SIGE"));
        else if (f == Falla::SinNumero)
            datos = hoja(QStringLiteral("Errordsc"), QString());
        else
            datos = hoja(QStringLiteral("Error"), QStringLiteral("N")) + hoja(QStringLiteral("Errordsc"), QString()) +
                    hoja(QStringLiteral("Doccabid"), QStringLiteral("981"));
        r.body = sobre(u'<' + op + QStringLiteral(" xmlns=\"SIGE\">") + datos + QStringLiteral("</") + op + u'>');
        break;
    }
    case Clase::Ucfe: {
        QString resp;
        // Requests whose TipoMensaje is 360 get a different shape: CodRta plus either an error
        // message or the signed CFE. Under SinNumero only CodRta comes back.
        if (busco(raiz, QStringLiteral("TipoMensaje")).text() == QLatin1String("360")) {
            if (f == Falla::CodigoError)
                resp = hoja(QStringLiteral("a:CodRta"), QStringLiteral("01")) +
                       hoja(QStringLiteral("a:MensajeRta"), QStringLiteral("CFE inexistente"));
            else
                resp = hoja(QStringLiteral("a:CodRta"), QStringLiteral("00")) +
                       (f == Falla::SinNumero
                            ? QString()
                            : hoja(QStringLiteral("a:XmlCfeFirmado"), QStringLiteral("<CFE>firmado</CFE>")));
        } else if (f == Falla::CodigoError) {
            resp = hoja(QStringLiteral("a:CodRta"), QStringLiteral("05")) +
                   hoja(QStringLiteral("a:MensajeRta"), QStringLiteral("CFE rechazado: RUT receptor invalido"));
        } else {
            resp = hoja(QStringLiteral("a:CodRta"), QStringLiteral("00")) +
                   hoja(QStringLiteral("a:Serie"), QStringLiteral("A"));
            // Under SinNumero numero is 0, so the answer carries only CodRta 00 and Serie A, with
            // no number, CAE or QR.
            if (numero > 0)
                resp += hoja(QStringLiteral("a:NumeroCfe"), QString::number(numero)) +
                        hoja(QStringLiteral("a:DatosQr"), link(numero)) + hoja(QStringLiteral("a:ImagenQr"), qr) +
                        hoja(QStringLiteral("a:IdCae"), QLatin1String(kCae)) +
                        hoja(QStringLiteral("a:CaeNroDesde"), QStringLiteral("1")) +
                        hoja(QStringLiteral("a:CaeNroHasta"), QStringLiteral("5000")) +
                        hoja(QStringLiteral("a:VencimientoCae"), QStringLiteral("20261231")) +
                        hoja(QStringLiteral("a:CodigoSeguridad"), codigo_seguridad(numero));
        }
        // Declares the a: prefix that the leaf names in resp use.
        r.body = sobre(QStringLiteral("<InvokeResponse xmlns=\"http://tempuri.org/ucfe\"><InvokeResult "
                                      "xmlns:a=\"http://schemas.datacontract.org/ucfe\"><a:Resp>") +
                       resp + QStringLiteral("</a:Resp></InvokeResult></InvokeResponse>"));
        break;
    }
    case Clase::Sicfe: {
        QString res;
        if (f == Falla::CodigoError)
            res = hoja(QStringLiteral("Codigo"), QStringLiteral("45")) +
                  hoja(QStringLiteral("Descripcion"), QStringLiteral("Tenant inexistente"));
        else if (numero > 0)
            res = hoja(QStringLiteral("Codigo"), QStringLiteral("0")) + QStringLiteral("<IdCFE>") +
                  hoja(QStringLiteral("Serie"), QStringLiteral("A")) +
                  hoja(QStringLiteral("Numero"), QString::number(numero)) + QStringLiteral("</IdCFE><datosCAE>") +
                  hoja(QStringLiteral("nauto"), QLatin1String(kCae)) +
                  hoja(QStringLiteral("dnro"), QStringLiteral("1")) +
                  hoja(QStringLiteral("hnro"), QStringLiteral("5000")) +
                  hoja(QStringLiteral("fvto"), QStringLiteral("2026-12-31")) + QStringLiteral("</datosCAE>") +
                  hoja(QStringLiteral("LinkQR"), link(numero)) + hoja(QStringLiteral("ImagenQr"), qr) +
                  hoja(QStringLiteral("hash"), codigo_seguridad(numero) + QStringLiteral("restodelhash"));
        else
            res = hoja(QStringLiteral("Codigo"), QStringLiteral("0"));
        r.body = sobre(QStringLiteral("<EnvioCFEResponse xmlns=\"http://tempuri.org/\"><EnvioCFEResult>") + res +
                       QStringLiteral("</EnvioCFEResult></EnvioCFEResponse>"));
        break;
    }
    }
    return r;
}
