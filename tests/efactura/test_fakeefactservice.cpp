// SPDX-License-Identifier: LicenseRef-Orvelina
// The loopback e-invoicing service that later tests lean on: its answers,
// its failures and what it records, spoken to over a bare socket.
#include "fakeefactservice.h"

#include "common/httpsclient.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Route = FakeEfactService::Route;
using Failure = FakeEfactService::Failure;

struct Respuesta_fakeefactservice {
    int status = 0; // 0: the connection closed without an answer
    QByteArray body;
};

Respuesta_fakeefactservice leo_fakeefactservice(QTcpSocket &s)
{
    QByteArray all;
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000)
        if (s.waitForReadyRead(200))
            all += s.readAll();
    all += s.readAll();
    Respuesta_fakeefactservice r;
    const int end = all.indexOf("\r\n\r\n");
    if (end < 0)
        return r;
    r.status = all.mid(9, 3).toInt();
    r.body = all.mid(end + 4);
    return r;
}

Respuesta_fakeefactservice pidoCrudo(quint16 port, const QByteArray &raw)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(3000))
        return {};
    s.write(raw);
    s.waitForBytesWritten(3000);
    return leo_fakeefactservice(s);
}

Respuesta_fakeefactservice pido(quint16 port, const QByteArray &method, const QByteArray &target,
                                const QByteArray &body = QByteArray())
{
    QByteArray req = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (method == "POST")
        req += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n";
    return pidoCrudo(port, req + "\r\n" + body);
}

// The envelope as the program posts it: base64 text as one form line.
QByteArray formaSobre(const QString &xml)
{
    const QByteArray b64 = xml.toLatin1().toBase64();
    const int eq = b64.indexOf('=');
    if (eq < 0)
        return QUrl::toPercentEncoding(QString::fromLatin1(b64));
    return QUrl::toPercentEncoding(QString::fromLatin1(b64.left(eq))) + '=' +
           QUrl::toPercentEncoding(QString::fromLatin1(b64.mid(eq + 1)));
}

QString sobre(const QList<FakeEfactService::EnvelopeDoc> &docs)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<EnvioCFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\">"
                                 "<Caratula><RutReceptor>219999830019</RutReceptor>"
                                 "<RUCEmisor>211111110007</RUCEmisor><Idemisor>7</Idemisor></Caratula>");
    for (const auto &d : docs)
        xml += QStringLiteral("<CFE version=\"1.0\"><eFact><Encabezado><IdDoc><TipoCFE>%1</TipoCFE>"
                              "<Serie>%2</Serie><Nro>%3</Nro><FchEmis>2024-05-02</FchEmis></IdDoc>"
                              "<Emisor><RznSoc>Añil S.A.</RznSoc></Emisor></Encabezado></eFact></CFE>")
                   .arg(d.tipo, d.serie)
                   .arg(d.numero);
    return xml + QStringLiteral("</EnvioCFE>");
}

QDomElement raiz(const QByteArray &body)
{
    QDomDocument doc;
    if (!doc.setContent(body))
        return QDomElement();
    return doc.documentElement();
}

} // namespace

TEST(FakeEfactService, AnswersTheEnvelopePostDocumentByDocument)
{
    FakeEfactService ws;
    ASSERT_TRUE(ws.isListening());
    const QString xml = sobre({{"111", "A", 57}, {"101", "", 0}});
    const Respuesta_fakeefactservice r = pido(ws.port(), "POST", "/ws/DGIX.exe/EDoc", formaSobre(xml));
    ASSERT_EQ(r.status, 200);
    const QDomElement docs = raiz(r.body).firstChildElement(QStringLiteral("Docs"));
    ASSERT_FALSE(docs.isNull()) << r.body.constData();
    QDomElement d = docs.firstChildElement();
    EXPECT_EQ(d.firstChildElement("NumeroDoc").text(), "57");
    EXPECT_EQ(d.firstChildElement("SerieDoc").text(), "A");
    EXPECT_EQ(d.firstChildElement("TipoDoc").text(), "111");
    EXPECT_EQ(d.firstChildElement("CodigoSeguridad").text(), FakeEfactService::securityCode("111", "A", 57));
    EXPECT_EQ(d.firstChildElement("CodigoSeguridad").text().size(), 6);
    EXPECT_TRUE(d.firstChildElement("Link").text().contains("211111110007,111,A,57"));
    EXPECT_TRUE(QByteArray::fromBase64(d.firstChildElement("QR").text().toLatin1()).startsWith("\x89PNG"));
    EXPECT_EQ(d.firstChildElement("CaeID").text(), "90230001234");
    EXPECT_EQ(d.firstChildElement("CaeVenc").text(), "2030-12-31");
    // A CFE posted without a number gets the service's next one, series A.
    d = d.nextSiblingElement();
    EXPECT_EQ(d.firstChildElement("NumeroDoc").text(), "1");
    EXPECT_EQ(d.firstChildElement("SerieDoc").text(), "A");

    const auto rec = ws.last(Route::EDoc);
    EXPECT_EQ(rec.method, "POST");
    EXPECT_TRUE(rec.envelopeValid);
    EXPECT_EQ(rec.envelope, xml);
    ASSERT_EQ(rec.documents.size(), 2);
    EXPECT_EQ(rec.documents[0].tipo, "111");
    EXPECT_EQ(rec.documents[1].numero, 0);
    EXPECT_EQ(rec.header("content-type"), "application/x-www-form-urlencoded");

    // Naming another document, an error code, an envelope that is no base64.
    ws.setFailure(Route::EDoc, Failure::OtherDocument);
    const QDomElement otro =
        raiz(pido(ws.port(), "POST", "/ws/DGIX.exe/EDoc", formaSobre(sobre({{"111", "A", 57}}))).body);
    EXPECT_EQ(otro.firstChildElement("Docs").firstChildElement().firstChildElement("NumeroDoc").text(), "1057");
    ws.setFailure(Route::EDoc, Failure::ErrorCode);
    ws.setErrorAnswer(7, "RUT no habilitado");
    const QDomElement err = raiz(pido(ws.port(), "POST", "/ws/DGIX.exe/EDoc", formaSobre(xml)).body);
    EXPECT_TRUE(err.firstChildElement("Docs").isNull());
    EXPECT_EQ(err.firstChildElement("ErrorCode").text(), "7");
    EXPECT_EQ(err.firstChildElement("ErrorMessage").text(), "RUT no habilitado");
    ws.clearFailures();
    const QDomElement malo = raiz(pido(ws.port(), "POST", "/ws/DGIX.exe/EDoc", "no*es*base64").body);
    EXPECT_EQ(malo.firstChildElement("ErrorCode").text(), "99");
    EXPECT_FALSE(ws.last(Route::EDoc).envelopeValid);
    EXPECT_EQ(ws.count(Route::EDoc), 4);
}

TEST(FakeEfactService, AnswersEveryQueryInItsFormat)
{
    FakeEfactService ws;
    ws.setCaeRanges({{"90110000017", "A", 1, 500, "111", "20240101", "20251231"}});
    ws.setMinimumAmount("12345.67");
    ws.setCfeState("111", "A", 57, "BE");
    ws.setTemplates({{"000", QByteArray("plantilla\x01\x02", 11)}});
    ws.setReceiptTemplate("recibo-fr3");

    QDomElement cae = raiz(pido(ws.port(), "GET", "/ws/dgiX.exe/cae?rut=211111110007&sucursal=2").body)
                          .firstChildElement("Caes")
                          .firstChildElement();
    EXPECT_EQ(cae.firstChildElement("Id").text(), "90110000017");
    EXPECT_EQ(cae.firstChildElement("NroFinal").text(), "500");
    EXPECT_EQ(cae.firstChildElement("FHasta").text(), "20251231");
    EXPECT_EQ(ws.last(Route::Cae).param("SUCURSAL"), "2");

    Respuesta_fakeefactservice r = pido(ws.port(), "GET", "/ws/wsui.exe?fecha=20240502");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "12345.67");
    EXPECT_EQ(ws.last(Route::MinimumAmount).param("fecha"), "20240502");

    QDomElement tipo =
        raiz(pido(ws.port(), "GET", "/ws/wstipodocsefact.exe?tipodoc=121").body).firstChildElement("TipoDoc");
    EXPECT_EQ(tipo.firstChildElement("Codigo").text(), "121");
    EXPECT_EQ(tipo.firstChildElement("Tag").text(), "eFact_Exp");
    EXPECT_EQ(tipo.firstChildElement("Ambiente").text(), "1");
    EXPECT_TRUE(
        raiz(pido(ws.port(), "GET", "/ws/wstipodocsefact.exe?tipodoc=999").body).firstChildElement("TipoDoc").isNull());

    QDomElement estado = raiz(pido(ws.port(), "GET", "/ws/dgiX.exe/econs?Tipo=111&Serie=A&Nro=57&Rut=2111").body);
    EXPECT_EQ(estado.firstChildElement("Ackconsultaestadocfe").firstChildElement("EstadoCFE").text(), "BE");
    EXPECT_EQ(pido(ws.port(), "GET", "/ws/conscfe.exe?rut=2111&tipo=111&serie=A&Nro=57").body, "BE");
    EXPECT_EQ(pido(ws.port(), "GET", "/ws/conscfe.exe?rut=2111&tipo=111&serie=A&Nro=58").body, "AE");

    QDomElement pl = raiz(pido(ws.port(), "GET", "/ws/plantilla.exe?rut=2111").body).firstChildElement();
    EXPECT_EQ(pl.firstChildElement("TipoCFE").text(), "000");
    EXPECT_EQ(QByteArray::fromBase64(pl.firstChildElement("FR3").text().toLatin1()),
              QByteArray("plantilla\x01\x02", 11));
    EXPECT_EQ(QByteArray::fromBase64(pido(ws.port(), "GET", "/ws/recibo.exe?rut=2111").body), "recibo-fr3");

    r = pido(ws.port(), "GET", "/ws/otra.exe");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(ws.last(Route::Unknown).path, "/ws/otra.exe");
    EXPECT_EQ(ws.requests().size(), 10);
    ws.clearRequests();
    EXPECT_TRUE(ws.requests().isEmpty());
}

TEST(FakeEfactService, FailsAsToldPerRoute)
{
    FakeEfactService ws;
    struct Caso {
        Failure fallo;
        int status;
        bool xmlValido;
    };
    const Caso casos[] = {
        {Failure::Http500, 500, false}, {Failure::Http404, 404, false},   {Failure::MalformedXml, 200, false},
        {Failure::NotXml, 200, false},  {Failure::EmptyBody, 200, false}, {Failure::ErrorCode, 200, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.fallo));
        ws.setFailure(Route::CfeType, c.fallo);
        const Respuesta_fakeefactservice r = pido(ws.port(), "GET", "/ws/wstipodocsefact.exe?tipodoc=121");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(!raiz(r.body).isNull(), c.xmlValido);
        // Other routes keep answering.
        EXPECT_EQ(pido(ws.port(), "GET", "/ws/wsui.exe?fecha=20240101").body, "5000.00");
    }
    EXPECT_EQ(ws.count(Route::CfeType), 6);

    // A time-out: recorded, then silence until the hold ends.
    ws.setTimeoutHold(300);
    ws.setFailure(Route::MinimumAmount, Failure::Timeout);
    QElapsedTimer t;
    t.start();
    const Respuesta_fakeefactservice r = pido(ws.port(), "GET", "/ws/wsui.exe?fecha=20240101");
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_EQ(ws.count(Route::MinimumAmount), 7);

    ws.clearFailures();
    ws.setCannedReply(Route::CfeType, 200, "<a><TipoDoc><Codigo>777</Codigo></TipoDoc></a>");
    EXPECT_EQ(raiz(pido(ws.port(), "GET", "/ws/wstipodocsefact.exe?tipodoc=1").body)
                  .firstChildElement("TipoDoc")
                  .firstChildElement("Codigo")
                  .text(),
              "777");
}

TEST(FakeEfactService, ReadsBodiesSentInChunksOrAfterContinue)
{
    FakeEfactService ws;
    const QByteArray body = formaSobre(sobre({{"181", "B", 3}}));
    const QByteArray head = "POST /ws/DGIX.exe/EDoc HTTP/1.1\r\nHost: x\r\n";
    Respuesta_fakeefactservice r =
        pidoCrudo(ws.port(), head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size() - 10, 16) +
                                 "\r\n" + body.left(body.size() - 10) + "\r\na\r\n" + body.right(10) + "\r\n0\r\n\r\n");
    EXPECT_EQ(r.status, 200);
    auto rec = ws.last(Route::EDoc);
    ASSERT_EQ(rec.documents.size(), 1);
    EXPECT_EQ(rec.documents[0].serie, "B");

    // "Expect: 100-continue": the body follows the interim answer.
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), ws.port());
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write(head + "Expect: 100-continue\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
    ASSERT_TRUE(s.waitForReadyRead(3000));
    EXPECT_TRUE(s.readAll().startsWith("HTTP/1.1 100"));
    s.write(body);
    r = leo_fakeefactservice(s);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(ws.count(Route::EDoc), 2);
}

// The program's own client against the service: a large form post, a
// time-out that ends the call, and a connection to a port nobody serves.
TEST(FakeEfactService, ServesTheProgramsHttpClient)
{
    FakeEfactService ws;
    QList<FakeEfactService::EnvelopeDoc> docs;
    for (int i = 1; i <= 250; ++i)
        docs.append({"111", "A", i});
    QString xml = sobre(docs);
    xml.insert(xml.indexOf("</EnvioCFE>"),
               QString(400000, u' ')); // a large body, which libcurl may send after an interim answer
    THttpsClient http;
    http.ContentType = QStringLiteral("application/x-www-form-urlencoded");
    const QString respuesta = http.Post(ws.baseUrl() + "/DGIX.exe/EDoc", QString::fromLatin1(formaSobre(xml)));
    EXPECT_EQ(http.httpRes, 200);
    const QDomElement docsXml = raiz(respuesta.toUtf8()).firstChildElement("Docs");
    EXPECT_EQ(docsXml.childNodes().size(), 250);
    EXPECT_EQ(ws.last(Route::EDoc).documents.size(), 250);
    EXPECT_EQ(ws.last(Route::EDoc).envelope, xml);

    ws.setTimeoutHold(5000);
    ws.setFailure(Route::MinimumAmount, Failure::Timeout);
    THttpsClient lento;
    lento.Timeout = 500;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(lento.Get(ws.baseUrl() + "/wsui.exe?fecha=20240101").isEmpty());
    EXPECT_NE(lento.httpRes, 200);
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(ws.count(Route::MinimumAmount), 1);

    ws.setFailure(Route::MinimumAmount, Failure::None);
    EXPECT_EQ(lento.Get(ws.baseUrl() + "/wsui.exe?fecha=20240101"), "5000.00");
    EXPECT_EQ(lento.httpRes, 200);

    QString cerrado;
    {
        FakeEfactService otro;
        cerrado = otro.baseUrl();
    }
    EXPECT_TRUE(lento.Get(cerrado + "/wsui.exe?fecha=20240101").isEmpty());
    EXPECT_NE(lento.httpRes, 200);
}
