// SPDX-License-Identifier: LicenseRef-Orvelina
// The outside signing services against loopback servers: the two SOAP
// ports, the form post and the file upload, the WSDL, faults; and the two
// hand-written SOAP envelopes.
#include "loopbackhttp.h"
#include "tempregistry.h"

#include "common/error.h"
#include "common/serviciosweb.h"
#include "efactura/soapfirma.h"
#include "efactura/soapxml.h"
#include "efactura/tx509signer.h"

#include <QBuffer>
#include <QDomDocument>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds an RPC-style SOAP 1.1 answer whose body element is operacion plus "Response", holding
// valor inside return. For example, respuesta("Invoke", "x") gives NS1:InvokeResponse with return
// x. valor is inserted unescaped, so callers wrap markup in CDATA or pass well-formed XML.
QByteArray respuesta(const QByteArray &operacion, const QByteArray &valor)
{
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><NS1:" +
           operacion + "Response xmlns:NS1=\"urn:x\"><return>" + valor + "</return></NS1:" + operacion +
           "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A SOAP 1.1 Fault whose faultstring, "Certificado vencido", is expected to reappear in the error
// the caller sees.
const QByteArray kFalla = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Certificado vencido</faultstring>"
                          "</soap:Fault></soap:Body></soap:Envelope>";

// The text of the first element of that local name in a request body.
QString valor(const QByteArray &xml, const QString &nombre)
{
    // The result of setContent is ignored. On text that does not parse, or when no element has
    // that name, item(0) is a null node and the text comes back empty.
    QDomDocument d;
    d.setContent(xml);
    return d.elementsByTagName(nombre).item(0).toElement().text();
}

// Fixture with one loopback server whose handler reads estado, cuerpo and wsdl when each request
// arrives. A test changes these fields before a call to shape the answer to that call.
class ServicioFirma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Routing by path: a target ending in /wsdl gets the wsdl text with the default status,
        // and one ending in /crudo gets estado and cuerpo exactly. Any other target gets a canned
        // signed answer when estado is 200, and cuerpo under that status otherwise.
        servidor.setHandler([this](const LoopbackHttp::Request &r) {
            LoopbackHttp::Response a;
            if (r.target.endsWith("/wsdl")) {
                a.body = wsdl;
                return a;
            }
            if (r.target.endsWith("/crudo")) {
                a.status = estado;
                a.body = cuerpo;
                return a;
            }
            a.status = estado;
            // The operation is guessed from the request: a body mentioning decirHola gets a
            // decirHolaResponse, anything else a firmarArchivoResponse. The CDATA lets
            // <CFE>firmado</CFE> travel as the text of return, so the caller reads back exactly
            // "<CFE>firmado</CFE>".
            a.body = estado == 200 ? respuesta(QByteArray(r.body.contains("decirHola") ? "decirHola" : "firmarArchivo"),
                                               "<![CDATA[<CFE>firmado</CFE>]]>")
                                   : cuerpo;
            return a;
        });
        // Both service bases go into the temporary registry under TServiciosWeb::clave(): FIRMA
        // points at /maker and FIRMACORREO at /correo. Kind 1 and kind 2 calls made with an empty
        // address are expected to resolve under these prefixes.
        TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("FIRMA"), servidor.url(QStringLiteral("/maker")));
        TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("FIRMACORREO"),
                          servidor.url(QStringLiteral("/correo")));
    }

    TempRegistry registro;
    LoopbackHttp servidor;
    // Starts at 200, so the handler answers with success unless a test sets another status; cuerpo
    // and wsdl start empty.
    int estado = 200;
    QByteArray cuerpo;
    QByteArray wsdl;
    TX509Signer firmador;
};

TEST_F(ServicioFirma, MakersServiceIsCalledInRpcStyle)
{
    // Kind 1 with an empty address goes to the FIRMA base plus the fixed IGetFirmaPortType path.
    // The CR LF pairs are dropped before sending, and the & travels escaped; the DOM read in valor
    // turns it back into &.
    const QString firmado =
        firmador.Firmador_extermo(1, QString(), QStringLiteral("<CFE>\r\n<Nro>1 & 2</Nro>\r\n</CFE>"));
    EXPECT_EQ(firmado, "<CFE>firmado</CFE>");
    const LoopbackHttp::Request r = servidor.last();
    EXPECT_EQ(r.target, "/maker/ws2/firmador.exe/soap/IGetFirmaPortType");
    EXPECT_EQ(r.header("SOAPAction"), "\"urn:GetFirmaPortTypeIntf-IGetFirmaPortType#firmarArchivo\"");
    EXPECT_TRUE(r.header("Content-Type").startsWith("text/xml"));
    EXPECT_TRUE(r.body.contains("<NS1:firmarArchivo xmlns:NS1=\"urn:GetFirmaPortTypeIntf-IGetFirmaPortType\">"));
    // Sent as one line, escaped in the request, read back as it was.
    EXPECT_EQ(valor(r.body, QStringLiteral("inputFile")), "<CFE><Nro>1 & 2</Nro></CFE>");

    // Another address is the endpoint itself.
    EXPECT_EQ(firmador.Firmador_extermo(1, servidor.url(QStringLiteral("/otro")), QStringLiteral("x")),
              "<CFE>firmado</CFE>");
    // A non-empty address is used as the whole endpoint: /otro stays /otro, with no service path
    // appended.
    EXPECT_EQ(servidor.last().target, "/otro");

    // With no arguments the port reaches the same server. Crear_Parametros goes out with its own
    // SOAPAction and carries its second argument in a password element.
    auto puerto = GetIGetFirmaPortType();
    ASSERT_TRUE(puerto);
    puerto->Crear_Parametros(QStringLiteral("archivo"), QStringLiteral("clave"));
    EXPECT_EQ(servidor.last().header("SOAPAction"), "\"urn:GetFirmaPortTypeIntf-IGetFirmaPortType#Crear_Parametros\"");
    EXPECT_EQ(valor(servidor.last().body, QStringLiteral("password")), "clave");
}

TEST_F(ServicioFirma, SecondServiceIsCalledInDocumentStyle)
{
    // Kind 2 goes to the FIRMACORREO base plus the document-style endpoint path. Non-ASCII text
    // must arrive so that the request parses back to the same characters.
    EXPECT_EQ(firmador.Firmador_extermo(2, QString(), QStringLiteral("ñandú")), "<CFE>firmado</CFE>");
    const LoopbackHttp::Request r = servidor.last();
    EXPECT_EQ(r.target, "/correo/firmador/services/Firma.FirmaHttpSoap11Endpoint/");
    EXPECT_EQ(r.header("SOAPAction"), "\"urn:firmarArchivo\"");
    EXPECT_TRUE(r.body.contains("<firmarArchivo xmlns=\"http://firmador\"><inputFile>"));
    EXPECT_EQ(valor(r.body, QStringLiteral("inputFile")), QStringLiteral("ñandú")); // UTF-8

    // This port's decirHola gets a decirHolaResponse, because the handler looks for that name in
    // the request body.
    auto puerto = GetFirmaPortType();
    ASSERT_TRUE(puerto);
    EXPECT_EQ(puerto->decirHola(QStringLiteral("Ana")), "<CFE>firmado</CFE>");
    EXPECT_EQ(servidor.last().header("SOAPAction"), "\"urn:decirHola\"");
}

TEST_F(ServicioFirma, FaultsAndFailuresReachTheCaller)
{
    // A 500 status with a Fault body: the faultstring is expected inside the EOrvError message,
    // after a fixed prefix.
    estado = 500;
    cuerpo = kFalla;
    try {
        firmador.Firmador_extermo(1, QString(), QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), "El servicio de firma respondio con un error: Certificado vencido");
    }
    estado = 404;
    cuerpo = "no";
    EXPECT_THROW(firmador.Firmador_extermo(2, QString(), QStringLiteral("x")), EOrvError);
    // An error status whose body reads as an answer is still no signed text.
    for (const int e : {500, 503}) {
        estado = e;
        cuerpo = respuesta("firmarArchivo", "<CFE>sin firmar</CFE>");
        EXPECT_THROW(firmador.Firmador_extermo(1, QString(), QStringLiteral("x")), EOrvError) << e;
    }
    estado = 200;
    // Nothing listens on closedPort, so the failed connection must surface as EOrvError and not as
    // an empty result.
    EXPECT_THROW(firmador.Firmador_extermo(1, QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort()),
                                           QStringLiteral("x")),
                 EOrvError);

    // What no SOAP answer is.
    for (const QByteArray &malo : {QByteArray("no es xml"), QByteArray("<html><body/></html>"),
                                   QByteArray("<s:Envelope xmlns:s=\"urn:s\"><s:Body/></s:Envelope>")})
        EXPECT_THROW(leo_respuesta_soap(malo), EOrvError) << malo.constData();
}

// The providers' and the ERP's calls read an answer only when it came with
// status 200 and holds no Fault; otherwise the caller is told why, with what
// the service said when it said something.
TEST_F(ServicioFirma, ProviderCallTellsWhyAnAnswerIsNoAnswer)
{
    // A valid Invoke answer. It is used both at 200 and at 503 to show that the status alone turns
    // it into a failure.
    const QByteArray numerada = respuesta("Invoke", "<Resp><NumeroCfe>5</NumeroCfe></Resp>");
    // Wraps a detail in a SOAP 1.1 Fault. With only a faultcode the reason falls back to that
    // code, and with nothing at all it falls back to a fixed no-detail text.
    const auto falla = [](const QByteArray &detalle) {
        return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>" + detalle +
               "</s:Fault></s:Body></s:Envelope>";
    };
    struct Caso {
        int estado;
        QByteArray cuerpo;
        const char *motivo;
    };
    // Order of reasons as the cases show it: a Fault's text is given even under 500, a bad status
    // is reported for a good body, and a 200 HTML page fails for lacking a Body.
    const Caso casos[] = {
        {200, numerada, ""},
        {503, numerada, "el servicio respondio con el estado HTTP 503"},
        {500, kFalla, "el servicio respondio con una falla: Certificado vencido"},
        {500, falla("<faultcode>s:Client</faultcode>"), "el servicio respondio con una falla: s:Client"},
        {500, falla(""), "el servicio respondio con una falla: falla SOAP sin detalle"},
        {200, "<html><body>Servicio en mantenimiento</body></html>",
         "la respuesta no es un sobre SOAP (no tiene Body)"},
    };
    // Only direccion is set. It points at /crudo, so every case's status and body reach
    // soap::llamo unchanged.
    soap::Pedido pedido;
    pedido.direccion = servidor.url(QStringLiteral("/crudo"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuerpo.toStdString());
        estado = c.estado;
        cuerpo = c.cuerpo;
        const soap::Llamada l = soap::llamo(pedido, QStringLiteral("<a/>"));
        EXPECT_EQ(l.estado, c.estado);
        EXPECT_EQ(l.motivo, QString::fromLatin1(c.motivo));
        // ok() must agree with an empty motivo; *c.motivo == 0 tests whether the case's C string
        // is empty.
        EXPECT_EQ(l.ok(), *c.motivo == 0);
    }
}

TEST_F(ServicioFirma, FormPostAndUploadAndTheKindThatSendsNothing)
{
    // Kind 0: nothing sent, CRs gone, LFs kept.
    EXPECT_EQ(firmador.Firmador_extermo(0, servidor.url(), QStringLiteral("a\r\nb")), "a\nb");
    // Kind 0 only normalises line ends locally: the server must have received no request at all.
    EXPECT_TRUE(servidor.requests().isEmpty());

    // Kind 3: one line, ANSI, URL-encoded, base64; the reply body is the answer.
    estado = 200;
    // The test undoes the sending steps in reverse, base64 first and then percent-encoding, and
    // expects one line with the ñ intact.
    firmador.Firmador_extermo(3, servidor.url(QStringLiteral("/form")), QStringLiteral("<a>ñ</a>\r\n<b/>"));
    const QByteArray enviado = servidor.last().body.trimmed();
    EXPECT_FALSE(enviado.contains('\n'));
    EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray::fromBase64(enviado)), QString::fromLatin1("<a>\xf1</a><b/>"));

    QByteArray archivo = "contenido";
    QBuffer stream(&archivo);
    stream.open(QIODevice::ReadOnly);
    // The stream overload sends a multipart upload. With an empty file name the part is named
    // userfile with filename "File".
    firmador.Firmador_extermo(3, servidor.url(QStringLiteral("/subo")), stream, QString());
    EXPECT_TRUE(servidor.last().body.contains("name=\"userfile\"; filename=\"File\""));
    EXPECT_EQ(firmador.Firmador_extermo(1, servidor.url(), stream, QStringLiteral("x")), "");
}

// The form post carries the text as the code page holds it: every character
// of the code page arrives as itself, the quotes, dashes and euro sign of a
// text pasted from a word processor too; one the code page lacks arrives as
// "?".
TEST_F(ServicioFirma, FormPostCarriesEveryCharacterOfTheCodePage)
{
    // Each case pairs the text sent with what the service must decode. Ł and ź are outside the
    // code page and arrive as "?", while the typographic quotes, dash, euro and ellipsis arrive
    // unchanged.
    struct Caso {
        QString texto;
        QString llega;
    };
    const Caso casos[] = {
        {QStringLiteral("<a>ñandú</a>"), QStringLiteral("<a>ñandú</a>")},
        {QStringLiteral("<a>“O’Neill” – 5 € …</a>"), QStringLiteral("<a>“O’Neill” – 5 € …</a>")},
        {QStringLiteral("<a>Šœž™</a>"), QStringLiteral("<a>Šœž™</a>")},
        {QStringLiteral("<a>Łódź</a>"), QStringLiteral("<a>?ód?</a>")},
    };
    estado = 200;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        firmador.Firmador_extermo(3, servidor.url(QStringLiteral("/form")), c.texto);
        const QByteArray enviado = servidor.last().body.trimmed();
        EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray::fromBase64(enviado)), c.llega);
    }
}

// What the form post and the upload bring back is the signed text only when
// the service answered 200 with something: an error page or nothing at all
// must not pass for a signed document.
TEST_F(ServicioFirma, AFailedFormPostOrUploadGivesNoSignedText)
{
    using Llamada = std::function<QString(const QString &)>;
    // Both lambdas share one signature, so every failure case below runs through the form post and
    // through the upload alike.
    const Llamada posteo = [this](const QString &direccion) {
        return firmador.Firmador_extermo(3, direccion, QStringLiteral("<a/>"));
    };
    const Llamada subo = [this](const QString &direccion) {
        QByteArray archivo = "contenido";
        QBuffer stream(&archivo);
        stream.open(QIODevice::ReadOnly);
        return firmador.Firmador_extermo(3, direccion, stream, QStringLiteral("x.xml"));
    };
    // An address with nothing listening, used for the case where the service never answers.
    const QString cerrado = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort());
    struct Caso {
        const char *nombre;
        int estado;
        QByteArray cuerpo;
        QString direccion; // empty: the loopback server
        QString mensaje;   // the start of the error
    };
    // Only message prefixes are checked. An HTTP error and an empty 200 share one prefix, and a
    // refused connection has another.
    const Caso casos[] = {
        {"an HTTP error", 500, "<html>Error interno</html>", QString(), "El servicio de firma en "},
        {"an empty answer", 200, "", QString(), "El servicio de firma en "},
        {"no answer", 200, "", cerrado, "No hubo respuesta del servicio de firma en "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        estado = c.estado;
        cuerpo = c.cuerpo;
        // An empty direccion selects /crudo, so the handler returns cuerpo exactly, under estado.
        const QString direccion = c.direccion.isEmpty() ? servidor.url(QStringLiteral("/crudo")) : c.direccion;
        for (const Llamada &llamada : {posteo, subo}) {
            try {
                const QString firmado = llamada(direccion);
                ADD_FAILURE() << "taken as signed: " << firmado.toStdString();
            } catch (const EOrvError &e) {
                EXPECT_TRUE(e.message().startsWith(c.mensaje)) << e.message().toStdString();
            }
        }
    }
}

// The SOAP ports likewise: an answer that returns nothing is no signed
// document, whichever of the two services gave it.
TEST_F(ServicioFirma, AnEmptySoapReturnIsNoSignedText)
{
    // A response element with no return child. Along with an empty return and a return holding
    // only blanks, it must count as no signed document.
    const QByteArray sinReturn = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                 "<SOAP-ENV:Body><NS1:firmarArchivoResponse xmlns:NS1=\"urn:x\"/>"
                                 "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    struct Caso {
        const char *nombre;
        QByteArray cuerpo;
    };
    const Caso casos[] = {
        {"an empty return", respuesta("firmarArchivo", "")},
        {"blanks only", respuesta("firmarArchivo", " \r\n ")},
        {"no return at all", sinReturn},
    };
    estado = 200;
    const QString direccion = servidor.url(QStringLiteral("/crudo"));
    for (const Caso &c : casos) {
        // Each body is tried against both SOAP kinds. The expected message names the address
        // actually used, here /crudo.
        for (const int tipo : {1, 2}) {
            SCOPED_TRACE(std::string(c.nombre) + ", kind " + std::to_string(tipo));
            cuerpo = c.cuerpo;
            try {
                const QString firmado = firmador.Firmador_extermo(tipo, direccion, QStringLiteral("<CFE/>"));
                ADD_FAILURE() << "taken as signed: '" << firmado.toStdString() << "'";
            } catch (const EOrvError &e) {
                EXPECT_EQ(
                    e.message(),
                    QStringLiteral("El servicio de firma en %1 no devolvio el documento firmado.").arg(direccion));
            }
        }
    }
}

TEST_F(ServicioFirma, WsdlGivesThePortsAddress)
{
    // A minimal WSDL naming service IGetFirmaPortTypeservice and port IGetFirmaPortTypePort, whose
    // soap:address points at /segun-wsdl. The handler serves it at any path ending in /wsdl.
    wsdl = "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><service name=\"IGetFirmaPortTypeservice\">"
           "<port name=\"IGetFirmaPortTypePort\"><soap:address location=\"" +
           servidor.url(QStringLiteral("/segun-wsdl")).toUtf8() + "\"/></port></service></definitions>";
    // Given true and a WSDL address, the port takes its endpoint from soap:address instead of from
    // the registry.
    auto puerto = GetIGetFirmaPortType(true, servidor.url(QStringLiteral("/wsdl")));
    ASSERT_TRUE(puerto);
    EXPECT_EQ(puerto->direccion(), servidor.url(QStringLiteral("/segun-wsdl")));
    // A WSDL without that port gives no port.
    EXPECT_EQ(GetFirmaPortType(true, servidor.url(QStringLiteral("/wsdl"))), nullptr);
    // Text that is not XML yields an empty address rather than an error.
    EXPECT_EQ(direccion_en_wsdl("no es xml", QStringLiteral("a"), QStringLiteral("b")), "");
}

TEST(SobresSoap, HandWrittenEnvelopes)
{
    // With an empty namespace the operation element carries no xmlns. The payload sits in a CDATA
    // section inside Datain and xmlData.
    const QString sinEspacio = TX509Signer::create_ENV_DGI(QStringLiteral("<a/>"), QStringLiteral("Op_1"), QString());
    EXPECT_TRUE(sinEspacio.contains(QLatin1String("<SOAP-ENV:Body><Op_1><Datain><xmlData><![CDATA[<a/>]]>")));
    EXPECT_TRUE(sinEspacio.endsWith(QLatin1String("</xmlData></Datain></Op_1></SOAP-ENV:Body></SOAP-ENV:Envelope>")));
    EXPECT_TRUE(sinEspacio.startsWith(QLatin1String(
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">")));

    // A payload holding "]]>" reaches the service unchanged.
    const QString payload = QStringLiteral("<x>a]]>b</x>]]>");
    // The DOM text of xmlData must equal the payload exactly, so a "]]>" inside it cannot end the
    // section early or be altered.
    const QString sobre = TX509Signer::create_ENV_DGI(payload, QStringLiteral("Op"), QStringLiteral("urn:op"));
    EXPECT_TRUE(sobre.contains(QLatin1String("<Op xmlns=\"urn:op\"><Datain>")));
    QDomDocument d;
    ASSERT_TRUE(d.setContent(sobre));
    EXPECT_EQ(d.elementsByTagName(QStringLiteral("xmlData")).item(0).toElement().text(), payload);

    // An RPC-style NS1:Add envelope carrying the text as a typed string Data element, inserted as
    // given.
    const QString zezi = TX509Signer::create_ENV_ZEZI(QStringLiteral("hola"));
    EXPECT_TRUE(
        zezi.contains(QLatin1String("<NS1:Add xmlns:NS1=\"urn:WSZeziIntf-IWSZezi\"><Data xsi:type=\"xsd:string\">"
                                    "hola</Data></NS1:Add>")));
    ASSERT_TRUE(d.setContent(zezi));
    // Escaping is the caller's task.
    EXPECT_FALSE(d.setContent(TX509Signer::create_ENV_ZEZI(QStringLiteral("1 < 2"))));
}

} // namespace
