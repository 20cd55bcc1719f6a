// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/httpsclient.h"

#include "common/email.h"
#include "common/settings.h"
#include "bibliotecascargadas.h"
#include "loopbackhttp.h"
#include "tempregistry.h"
#include "testcertificates.h"
#include "variableentorno.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QUrl>
#include <cstring>
#include <gtest/gtest.h>

using Edicion = THttpsClient::Edicion;
using Request = LoopbackHttp::Request;
using Response = LoopbackHttp::Response;

namespace {

class HttpsClientTest : public ::testing::Test {
protected:
    // A client with short time-outs, as every test wants.
    static std::unique_ptr<THttpsClient> client(Edicion e)
    {
        auto c = std::make_unique<THttpsClient>(e);
        c->ConnectTimeout = 2000;
        c->Timeout = 3000;
        return c;
    }

    TempRegistry registry;
    VariableEntorno sinCa{"ORV_CA_FILE", QByteArray()};
};

const Edicion kEdiciones[] = {Edicion::HttpsClient, Edicion::HttpsClientX};

const char *nombre(Edicion e) { return e == Edicion::HttpsClient ? "HttpsClient" : "HttpsClientX"; }

} // namespace

TEST_F(HttpsClientTest, EachEditionSendsItsOwnHeaders)
{
    LoopbackHttp server;
    struct Case {
        Edicion edicion;
        QByteArray soapAction, connection, contentType, destino, citado;
    } cases[] = {
        // The first edition sends its extra lines as they stand.
        {Edicion::HttpsClient, "\"urn:Invoke\"", "Keep-Alive", "text/xml;charset=ISO-8859-1", "http://servidor:8080/ws",
         "\"a:b\""},
        // The X edition splits each line at its first colon outside quotes:
        // an address keeps its "http:" and port.
        {Edicion::HttpsClientX, "urn:Invoke", "", "", "http://servidor:8080/ws", "a:b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(nombre(c.edicion));
        auto pag = client(c.edicion);
        pag->SoapAction = QStringLiteral("urn:Invoke");
        pag->Authorization = QStringLiteral("Bearer t0k3n");
        pag->Headers << QStringLiteral("X-Destino: http://servidor:8080/ws") << QStringLiteral("X-Citado: \"a:b\"");
        pag->Post(server.url(QStringLiteral("/ws")), QStringLiteral("<a/>"));
        ASSERT_EQ(pag->httpRes, 200);
        const Request r = server.last();
        EXPECT_EQ(r.header("SOAPAction"), c.soapAction);
        EXPECT_EQ(r.header("Authorization"), "Bearer t0k3n");
        EXPECT_EQ(r.header("X-Destino"), c.destino);
        EXPECT_EQ(r.header("X-Citado"), c.citado);
        EXPECT_EQ(r.header("Connection"), c.connection);
        if (!c.contentType.isEmpty())
            EXPECT_EQ(r.header("Content-Type"), c.contentType);
        else
            EXPECT_FALSE(r.header("Content-Type").startsWith("text/xml"));
        EXPECT_FALSE(r.hasHeader("Expect"));
    }
}

TEST_F(HttpsClientTest, RoundTripsOfEveryRequestKind)
{
    LoopbackHttp server(LoopbackServer::Tls::None, [](const Request &r) {
        Response resp;
        // Echo the method and body; answer in Windows-1252 whatever is declared.
        resp.body = r.method + " \xe1rbol|" + r.body;
        resp.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
        return resp;
    });
    const QByteArray binario("\x00\x01\xff\r\n.\xe1", 7);

    for (Edicion e : kEdiciones) {
        SCOPED_TRACE(nombre(e));
        const QByteArray salto = e == Edicion::HttpsClientX ? "\r\n" : "";
        auto pag = client(e);
        struct Case {
            const char *what;
            std::function<QString()> call;
            QByteArray method, body;
        } cases[] = {
            {"Get", [&] { return pag->Get(server.url(QStringLiteral("/g?a=1"))); }, "GET", ""},
            {"Post stream",
             [&] {
                 QByteArray datos = binario;
                 QBuffer b(&datos);
                 b.open(QIODevice::ReadOnly);
                 b.seek(3); // the whole stream goes, wherever it stands
                 return pag->Post(server.url(), b);
             },
             "POST", binario},
            {"Post lines",
             [&] {
                 return pag->Post(server.url(), QStringList{QStringLiteral("uno"), QStringLiteral("ñandú")});
             },
             "POST",
             "uno\r\n\xf1"
             "and\xfa\r\n"},
            {"Post text", [&] { return pag->Post(server.url(), QStringLiteral("año")); }, "POST", "a\xf1o" + salto},
            {"Put text", [&] { return pag->Put(server.url(), QStringLiteral("x")); }, "PUT", "x" + salto},
            {"Put lines", [&] { return pag->Put(server.url(), QStringList{QStringLiteral("l")}); }, "PUT", "l\r\n"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const QString body = c.call();
            EXPECT_EQ(pag->httpRes, 200);
            EXPECT_EQ(server.last().method, c.method);
            EXPECT_EQ(server.last().body, c.body);
            // Decoded in the ANSI code page, one request's body only.
            EXPECT_TRUE(body.startsWith(QString::fromLatin1(c.method) + QStringLiteral(" árbol|")));
            EXPECT_EQ(body.size(), c.method.size() + 7 + c.body.size());
        }
    }
}

TEST_F(HttpsClientTest, PostFileSendsAMultipartForm)
{
    LoopbackHttp server;
    auto pag = client(Edicion::HttpsClient);
    QByteArray datos("contenido\x00\xff", 11);
    QBuffer b(&datos);
    pag->PostFile(server.url(QStringLiteral("/firmar")), b, QStringLiteral("sobre.xml"));
    ASSERT_EQ(pag->httpRes, 200);
    const Request r = server.last();
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QByteArray &f = r.body;
    EXPECT_TRUE(f.contains("Content-Disposition: form-data; name=\"upload\"\r\n\r\nUpload\r\n"));
    EXPECT_TRUE(f.contains("Content-Disposition: form-data; name=\"userfile\"; filename=\"sobre.xml\""));
    EXPECT_TRUE(f.contains("\r\n\r\n" + datos + "\r\n--"));
}

TEST_F(HttpsClientTest, GetStreamHoldsTheBodyRewound)
{
    LoopbackHttp server(LoopbackServer::Tls::None, [](const Request &) {
        return Response{200, "plantilla", {}, 0, false};
    });
    auto pag = client(Edicion::HttpsClient);
    QIODevice *s = pag->GetStream(server.url(QStringLiteral("/templates/x.fr3")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pos(), 0);
    EXPECT_EQ(s->readAll(), "plantilla");
    EXPECT_EQ(pag->httpRes, 200);
}

TEST_F(HttpsClientTest, EveryRequestHasItsOwnStatus)
{
    LoopbackHttp server(LoopbackServer::Tls::None, [](const Request &r) {
        if (r.target == "/falla")
            return Response{500, "fallo interno", {}, 0, false};
        return Response{200, "bien", {}, 0, false};
    });
    const QString cerrado = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort());
    struct Case {
        Edicion edicion;
        bool get;
        int statusAfterRefusal;
    } cases[] = {
        {Edicion::HttpsClient, true, 404}, // Get of this edition reports a failure as 404
        {Edicion::HttpsClient, false, 0},
        {Edicion::HttpsClientX, true, 0},
        {Edicion::HttpsClientX, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(nombre(c.edicion)) + (c.get ? " Get" : " Post"));
        auto pag = client(c.edicion);
        auto call = [&](const QString &url) { return c.get ? pag->Get(url) : pag->Post(url, QStringLiteral("x")); };
        EXPECT_EQ(call(server.url(QStringLiteral("/falla"))), QStringLiteral("fallo interno"));
        EXPECT_EQ(pag->httpRes, 500);
        EXPECT_EQ(call(server.url(QStringLiteral("/bien"))), QStringLiteral("bien"));
        EXPECT_EQ(pag->httpRes, 200);
        // A refused connection never leaves the previous 200 behind.
        EXPECT_EQ(call(cerrado), QString());
        EXPECT_EQ(pag->httpRes, c.statusAfterRefusal);
        EXPECT_FALSE(pag->ultimo_error().isEmpty());
    }
}

TEST_F(HttpsClientTest, ASilentServerTimesOut)
{
    LoopbackHttp server(LoopbackServer::Tls::None, [](const Request &) {
        Response r;
        r.silent = true;
        return r;
    });
    auto pag = client(Edicion::HttpsClientX);
    pag->Timeout = 1000;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(pag->Get(server.url()), QString());
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(pag->httpRes, 0);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpsClientTest, AnAnswerPastItsLimitFailsInsteadOfFillingTheMemory)
{
    // 64 MB is taken whole; one byte more stops the transfer, which fails
    // with its reason and keeps nothing of the body.
    const qsizetype limite = 64 * 1024 * 1024;
    for (const qsizetype largo : {limite, limite + 1}) {
        SCOPED_TRACE(largo);
        LoopbackHttp server(LoopbackServer::Tls::None, [largo](const Request &) {
            return Response{200, QByteArray(largo, 'x'), {}, 0, false};
        });
        auto pag = client(Edicion::HttpsClientX);
        pag->Timeout = 30000;
        const qsizetype recibido = pag->Get(server.url()).size();
        if (largo == limite) {
            EXPECT_EQ(recibido, largo);
            EXPECT_EQ(pag->httpRes, 200);
            EXPECT_TRUE(pag->ultimo_error().isEmpty()) << pag->ultimo_error().toStdString();
        } else {
            EXPECT_EQ(recibido, 0);
            EXPECT_EQ(pag->httpRes, 0);
            EXPECT_TRUE(pag->cuerpo().isEmpty());
            EXPECT_TRUE(pag->ultimo_error().contains(QLatin1String("supera los 64 MB")))
                << pag->ultimo_error().toStdString();
        }
    }
}

// An address may carry its login ("http://user:password@host/"): the
// reason of a failure that names the address never shows the password.
TEST_F(HttpsClientTest, AnAnswerPastItsLimitIsToldWithoutThePasswordOfTheAddress)
{
    LoopbackHttp server(LoopbackServer::Tls::None, [](const Request &) {
        return Response{200, QByteArray(64 * 1024 * 1024 + 1, 'x'), {}, 0, false};
    });
    QUrl direccion(server.url(QStringLiteral("/ws/recibo.exe")));
    direccion.setUserName(QStringLiteral("oficina"));
    direccion.setPassword(QStringLiteral("Secreta-77"));
    auto pag = client(Edicion::HttpsClientX);
    pag->Timeout = 30000;
    EXPECT_EQ(pag->Get(direccion.toString()), QString());
    EXPECT_EQ(pag->httpRes, 0);
    const QString error = pag->ultimo_error();
    EXPECT_TRUE(error.contains(QLatin1String("supera los 64 MB"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1:%1/ws/recibo.exe").arg(direccion.port())))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("Secreta-77"))) << error.toStdString();
}

// What the clerk reads after "No se pudo ...:" when the other side cannot be
// reached: the reason in Spanish, naming the server.
TEST_F(HttpsClientTest, TransportFailuresAreToldInSpanish)
{
    LoopbackHttp callado(LoopbackServer::Tls::None, [](const Request &) {
        Response r;
        r.silent = true;
        return r;
    });
    LoopbackHttp seguro(LoopbackServer::Tls::Implicit, [](const Request &) {
        return Response{200, "seguro", {}, 0, false};
    });
    const quint16 cerrado = LoopbackServer::closedPort();
    const auto puerto = [](const LoopbackHttp &s) { return QUrl(s.url()).port(); };
    const struct {
        const char *nombre;
        QString url;
        QString motivo;
        int espera = 30000; // ms; only the silent server must run out of time
    } casos[] = {
        {"refused", QStringLiteral("http://127.0.0.1:%1/x").arg(cerrado),
         QStringLiteral("no se pudo conectar con el servidor 127.0.0.1:%1").arg(cerrado)},
        {"no answer in time", callado.url(QStringLiteral("/x")),
         QStringLiteral("el servidor 127.0.0.1:%1 no respondio a tiempo").arg(puerto(callado)), 1000},
        {"unknown host", QStringLiteral("http://nohay.invalid/x"),
         QStringLiteral("no se encontro el servidor nohay.invalid")},
        {"untrusted certificate", seguro.url(QStringLiteral("/x")),
         QStringLiteral("el certificado del servidor 127.0.0.1 no es valido o no es de confianza")},
        {"a blank in the address", QStringLiteral("http://127.0.0.1:%1/a b").arg(cerrado),
         QStringLiteral("la direccion http://127.0.0.1:%1/a b no es valida").arg(cerrado)},
    };
    for (const Edicion e : kEdiciones) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(nombre(e)) + " " + c.nombre);
            auto pag = client(e);
            // A TLS handshake may take more than a second on a busy machine
            // or in a sanitizer build.
            pag->Timeout = c.espera;
            EXPECT_EQ(pag->Post(c.url, QStringLiteral("x")), QString());
            EXPECT_EQ(pag->httpRes, 0);
            EXPECT_EQ(pag->ultimo_error(), c.motivo);
        }
    }
}

TEST_F(HttpsClientTest, ServerCertificatesAreVerified)
{
    LoopbackHttp server(LoopbackServer::Tls::Implicit, [](const Request &) {
        return Response{200, "seguro", {}, 0, false};
    });
    ASSERT_TRUE(server.url().startsWith(QLatin1String("https://")));

    // Unknown authority: refused before any request is made.
    auto desconfiado = client(Edicion::HttpsClient);
    EXPECT_EQ(desconfiado->Post(server.url(), QStringLiteral("x")), QString());
    EXPECT_EQ(desconfiado->httpRes, 0);
    EXPECT_TRUE(server.requests().isEmpty());

    // Trusted through the client's CA file, or through ORV_CA_FILE.
    auto confiado = client(Edicion::HttpsClientX);
    confiado->CaFile = testcerts::caFile();
    EXPECT_EQ(confiado->Get(server.url()), QStringLiteral("seguro"));
    EXPECT_EQ(confiado->httpRes, 200);

    VariableEntorno ca("ORV_CA_FILE", testcerts::caFile().toLocal8Bit());
    auto porEntorno = client(Edicion::HttpsClient);
    EXPECT_EQ(porEntorno->Get(server.url()), QStringLiteral("seguro"));
}

TEST_F(HttpsClientTest, ProxyComesFromTheSettings)
{
    // A fresh store gets the five proxy values, and no proxy is used.
    {
        LoopbackHttp directo;
        auto pag = client(Edicion::HttpsClient);
        EXPECT_TRUE(pag->proxy().host.isEmpty());
        TRegistro r;
        ASSERT_TRUE(r.OpenKeyReadOnly(QStringLiteral("Software\\Vexmundal\\Proxy")));
        EXPECT_EQ(r.GetValueNames().size(), 5);
        for (const char *v : {"HOST", "PORT", "AUTENTICATION", "USER", "PASS"})
            EXPECT_TRUE(r.ValueExists(QLatin1String(v))) << v;
        pag->Get(directo.url(QStringLiteral("/d")));
        EXPECT_EQ(directo.last().target, "/d");
    }

    LoopbackHttp proxy(LoopbackServer::Tls::None, [](const Request &) {
        return Response{200, "via proxy", {}, 0, false};
    });
    const QString clave = QStringLiteral("Software\\Vexmundal\\Proxy");
    TempRegistry::set(clave, QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    TempRegistry::set(clave, QStringLiteral("PORT"), int(proxy.port()));
    TempRegistry::set(clave, QStringLiteral("AUTENTICATION"), 1);
    TempRegistry::set(clave, QStringLiteral("USER"), QStringLiteral("agencia"));
    TempRegistry::set(clave, QStringLiteral("PASS"), QStringLiteral("s3creta"));
    for (Edicion e : kEdiciones) {
        SCOPED_TRACE(nombre(e));
        auto pag = client(e);
        // The proxy resolves the name; nothing here looks it up.
        EXPECT_EQ(pag->Get(QStringLiteral("http://servicio.invalid/ws/ofimic.exe/in?x=1")),
                  QStringLiteral("via proxy"));
        const Request r = proxy.last();
        EXPECT_EQ(r.method + ' ' + r.target, "GET http://servicio.invalid/ws/ofimic.exe/in?x=1");
        EXPECT_EQ(r.header("Proxy-Authorization"), "Basic " + QByteArray("agencia:s3creta").toBase64());
    }
}

// The proxy may be written with its login, as a proxy address allows
// ("http://user:password@host"): the reason of a failure names the proxy
// without it.
TEST_F(HttpsClientTest, AFailureThroughAProxyNeverShowsItsPassword)
{
    const quint16 cerrado = LoopbackServer::closedPort();
    const struct {
        const char *nombre;
        QString host;
        QString motivo;
    } casos[] = {
        {"refused", QStringLiteral("http://agencia:Secreta-5@127.0.0.1"),
         QStringLiteral("no se pudo conectar con el servidor servicio.invalid a traves del proxy http://127.0.0.1")},
        {"unknown", QStringLiteral("agencia:Secreta-5@nohay.invalid"),
         QStringLiteral("no se encontro el proxy nohay.invalid")},
    };
    const QString clave = QStringLiteral("Software\\Vexmundal\\Proxy");
    TempRegistry::set(clave, QStringLiteral("PORT"), int(cerrado));
    for (const auto &c : casos) {
        TempRegistry::set(clave, QStringLiteral("HOST"), c.host);
        for (Edicion e : kEdiciones) {
            SCOPED_TRACE(std::string(nombre(e)) + " " + c.nombre);
            auto pag = client(e);
            EXPECT_EQ(pag->Get(QStringLiteral("http://servicio.invalid/x")), QString());
            EXPECT_EQ(pag->ultimo_error(), c.motivo);
        }
    }
}

TEST_F(HttpsClientTest, CookiesAndCredentials)
{
    LoopbackHttp server(LoopbackServer::Tls::None, [](const Request &r) {
        Response resp;
        if (r.target == "/login")
            resp.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("sesion=abc123; Path=/")));
        return resp;
    });
    struct Case {
        Edicion edicion;
        QByteArray cookie;
    } cases[] = {{Edicion::HttpsClient, "sesion=abc123"}, {Edicion::HttpsClientX, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(nombre(c.edicion));
        auto pag = client(c.edicion);
        pag->UserName = QStringLiteral("usuario");
        pag->Password = QStringLiteral("clave");
        pag->Get(server.url(QStringLiteral("/login")));
        pag->Post(server.url(QStringLiteral("/datos")), QStringLiteral("x"));
        EXPECT_EQ(server.last().header("Cookie"), c.cookie);
        EXPECT_EQ(server.last().header("Authorization"), "Basic " + QByteArray("usuario:clave").toBase64());
    }
    // A new client starts without cookies.
    auto nuevo = client(Edicion::HttpsClient);
    nuevo->Get(server.url(QStringLiteral("/datos")));
    EXPECT_FALSE(server.last().hasHeader("Cookie"));
}

// The network objects live for the whole process (the settings row holds the
// mail account): making them loads no network library, the first transfer
// does. Run in a process of its own, which nothing else has loaded it into.
TEST(HttpsClientCarga, LibcurlIsLoadedAtTheFirstTransferNotWithTheObjects)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            THttpsClient http;
            TEmail mail;
            const bool antes = biblioteca_cargada("libcurl");
            http.ConnectTimeout = 2000;
            http.Timeout = 3000;
            http.Get(QStringLiteral("http://127.0.0.1:1/"));
            std::exit(!antes && biblioteca_cargada("libcurl") && http.httpRes != 200 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
