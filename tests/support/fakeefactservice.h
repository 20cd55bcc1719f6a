// SPDX-License-Identifier: LicenseRef-Orvelina
// A loopback imitation of the e-invoicing web service, for tests.
//
// It listens on 127.0.0.1 (a free port) from its own thread, so the
// synchronous HTTP client of the program can call it from the test's thread.
// It answers every call the program makes of the service:
//
//   route            request (path matched without regard to case, by its end)
//   EDoc             POST .../DGIX.exe/EDoc   form body: the base64 EnvioCFE envelope
//   Cae              GET  .../dgiX.exe/cae?rut=..&sucursal=..
//   MinimumAmount    GET  .../wsui.exe?fecha=yyyyMMdd
//   CfeType          GET  .../wstipodocsefact.exe?tipodoc=..
//   CfeState         GET  .../dgiX.exe/econs?Tipo=..&Serie=..&Nro=..&Rut=..
//   ConsCfe          GET  .../conscfe.exe?rut=..&tipo=..&serie=..&Nro=..
//   Templates        GET  .../plantilla.exe?rut=..
//   ReceiptTemplate  GET  .../recibo.exe?rut=..
//
// Answers (status 200 unless told to fail):
//   EDoc             <RespuestaEDoc><Docs><Doc> per CFE of the envelope with NumeroDoc,
//                    SerieDoc, TipoDoc, Link, QR (base64 PNG of the link), CodigoSeguridad, CaeID,
//                    CaeDesde, CaeHasta, CaeVenc. A CFE posted with number 0 gets the
//                    next number of the service (from 1) and series "A". An envelope
//                    that cannot be decoded gets ErrorCode 99 "Sobre no valido".
//   Cae              <CAEResp><Caes><CAE> per range with Id, Serie, NroInicial,
//                    NroFinal, TipoDoc, FDesde, FHasta (setCaeRanges).
//   MinimumAmount    the body text of setMinimumAmount (default "5000.00"), text/plain.
//   CfeType          <WSTipoDocsEFact><TipoDoc> with Codigo, Nombre, NombreImpr, Tag,
//                    TipoDoc, Recibo, NC, Rut, Ambiente, EMail; a code the service does not
//                    know gives the root without TipoDoc. Known from the start: 121, 122,
//                    123, 201, 211 (addCfeType adds or replaces).
//   CfeState         <ConsultaEstado><Ackconsultaestadocfe><EstadoCFE> state.
//   ConsCfe          the state as plain text ("AE" unless setCfeState/setDefaultCfeState).
//   Templates        <Plantillas><Plantilla> with TipoCFE and FR3 (base64); empty body
//                    when no template is set.
//   ReceiptTemplate  the base64 text of the receipt template; empty body when none.
//   anything else    404, empty body.
//
// Failures (setFailure per route; they stay until cleared):
//   Http500, Http404  that status with a short text body
//   Timeout           the request is read and recorded, then the connection stays silent
//                     for setTimeoutHold ms (default 30 s) and is dropped
//   MalformedXml      200 with XML cut short
//   NotXml            200 with a plain-text sentence
//   EmptyBody         200 with no body
//   ErrorCode         200 with <Respuesta><ErrorCode>n</ErrorCode><ErrorMessage>..
//                     (setErrorAnswer; default 1, "Error simulado")
//   OtherDocument     EDoc only: every Doc names the posted number plus 1000
//
// Every request is recorded (also failed ones) before it is answered, so a
// synchronous caller finds it recorded once its call returns.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <memory>

class FakeEfactService {
public:
    enum class Route { EDoc, Cae, MinimumAmount, CfeType, CfeState, ConsCfe, Templates, ReceiptTemplate, Unknown };
    enum class Failure { None, Http500, Http404, Timeout, MalformedXml, NotXml, EmptyBody, ErrorCode, OtherDocument };

    // One entry of the service's CFE type catalogue.
    struct CfeType {
        QString codigo, nombre, nombreImpr, tag, tipoDoc;
        int recibo = 0, nc = 0, rut = 0, ambiente = 0, email = 0;
    };

    // One CAE range as the CAE download lists it (dates "yyyyMMdd").
    struct CaeRange {
        QString id, serie;
        int nroInicial = 0, nroFinal = 0;
        QString tipoDoc, fDesde, fHasta;
    };

    // One CFE found in a posted envelope (IdDoc's TipoCFE, Serie, Nro).
    struct EnvelopeDoc {
        QString tipo, serie;
        int numero = 0;
    };

    struct Request {
        QByteArray method; // "GET", "POST"
        QByteArray target; // path and query as sent
        QString path;      // decoded path
        QUrlQuery query;
        Route route = Route::Unknown;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // as sent (form-encoded for EDoc)

        QString param(const QString &key) const;         // query value, key without regard to case
        QByteArray header(const QByteArray &name) const; // first header of that name, any case

        // EDoc only: the form value decoded back into base64 text, its bytes
        // decoded, the envelope read one byte per character, and its CFEs.
        QString envelopeBase64;
        QByteArray envelopeBytes;
        QString envelope;
        bool envelopeValid = false;
        QList<EnvelopeDoc> documents;
    };

    FakeEfactService(); // listening when constructed
    ~FakeEfactService();
    FakeEfactService(const FakeEfactService &) = delete;
    FakeEfactService &operator=(const FakeEfactService &) = delete;

    bool isListening() const;
    quint16 port() const;
    QString host() const;    // "127.0.0.1:<port>", for "http://" + host
    QString hostUrl() const; // "http://127.0.0.1:<port>"
    QString baseUrl() const; // hostUrl() + "/ws", the configuration's base address

    // Behaviour.
    void setFailure(Route route, Failure failure);
    void clearFailures();
    void setErrorAnswer(int code, const QString &message);
    void setTimeoutHold(int ms);
    // A fixed answer for a route, in place of the built one (failures still win).
    void setCannedReply(Route route, int status, const QByteArray &body,
                        const QByteArray &contentType = "text/xml; charset=utf-8");
    void clearCannedReplies();

    // Data the answers are built from.
    void addCfeType(const CfeType &tipo);
    void removeCfeType(const QString &codigo);
    void setCaeRanges(const QList<CaeRange> &ranges);
    void setMinimumAmount(const QByteArray &body);
    void setDefaultCfeState(const QString &state);
    void setCfeState(const QString &tipo, const QString &serie, int numero, const QString &state);
    void setTemplates(const QList<QPair<QString, QByteArray>> &templates); // (TipoCFE, FR3 bytes)
    void setReceiptTemplate(const QByteArray &bytes);
    // CAE data of every EDoc answer; an empty id leaves CaeID empty.
    void setCaeData(const QString &id, int desde, int hasta, const QString &venc);

    // What was received.
    QList<Request> requests() const;
    QList<Request> requests(Route route) const;
    int count(Route route) const;
    Request last(Route route) const; // a default Request when none
    void clearRequests();

    static Route routeOf(const QString &path);
    // The security code the service gives a CFE (deterministic).
    static QString securityCode(const QString &tipo, const QString &serie, int numero);
    // The PNG of a QR code holding the text, as the answers bring it.
    static QByteArray qrImage(const QString &texto);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Leaves at pdf what a sending that writes no PDF finds there: while the
// service does not answer (set so on ws), the PDF of another document of that
// number; with the service answering, a folder of that name, standing for a
// file a viewer holds open. False when it could not.
bool pdf_ajeno(FakeEfactService &ws, const QString &pdf, bool servicioCaido);
