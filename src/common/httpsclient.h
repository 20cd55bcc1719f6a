// SPDX-License-Identifier: LicenseRef-Orvelina
// The synchronous HTTP(S) client of the program. Every request returns the
// body text (decoded in the ANSI code page, whatever the server declares)
// and leaves its own status code in httpRes; nothing ever raises.
//
// Two editions share this class. They differ only in what they send:
// - HttpsClient: Connection "Keep-Alive" and Content-Type
//   "text/xml;charset=ISO-8859-1" by default, SOAPAction in double quotes,
//   extra header lines sent unchanged, cookies kept between requests.
// - HttpsClientX: no default content type, SOAPAction bare, extra header
//   lines split into name and value at the first colon outside quotes.
//
// The proxy comes from the settings key "Software\Vexmundal\Proxy".
// Server certificates are verified; a transport failure gives httpRes 0
// (404 for Get of the HttpsClient edition), never a leftover 200.
#pragma once

#include "common/settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QBuffer;
class QIODevice;
class TCurlSesion;

class THttpsClient {
public:
    enum class Edicion { HttpsClient, HttpsClientX };

    explicit THttpsClient(Edicion edicion = Edicion::HttpsClient);
    ~THttpsClient();
    THttpsClient(const THttpsClient &) = delete;
    THttpsClient &operator=(const THttpsClient &) = delete;

    Edicion edicion() const { return edicion_; }

    QStringList Headers; // "Name: value" lines added to every request
    QString SoapAction;
    QString Authorization;
    QString UserName; // HTTP credentials (basic) when not empty
    QString Password;
    QString ContentType; // of requests with a body
    QString Connection;

    int httpRes = 0; // status of the last request

    QString CaFile;             // empty: system trust store (or env ORV_CA_FILE)
    int ConnectTimeout = 15000; // milliseconds
    int Timeout = 60000;        // whole request, milliseconds

    QString Get(const QString &url);
    // The body in a buffer owned by the client, rewound; the previous one is
    // released.
    QIODevice *GetStream(const QString &url);

    QString Post(const QString &url, QIODevice &body);
    QString Post(const QString &url, const QStringList &lines);
    QString Post(const QString &url, const QString &text);
    // Multipart form: field "upload" = "Upload" and the file part "userfile".
    QString PostFile(const QString &url, QIODevice &data, const QString &fileName);

    QString Put(const QString &url, QIODevice &body);
    QString Put(const QString &url, const QStringList &lines);
    QString Put(const QString &url, const QString &text);

    // The proxy as read from the settings when the client was created.
    const TProxyConfig &proxy() const { return proxy_; }

    // Transport failure of the last request, told in Spanish for the clerk
    // (the server it could not reach and why); empty when it completed.
    const QString &ultimo_error() const { return error_; }
    // The last answer as it came: its bytes and the Content-Type it declared
    // (for callers that decode by the declared charset).
    const QByteArray &cuerpo() const { return cuerpo_; }
    const QString &tipo_contenido() const { return tipoContenido_; }

private:
    struct Pedido;
    QString ejecuto(const Pedido &pedido);
    void seteo_proxy();
    QByteArray texto_cuerpo(const QString &text) const;

    Edicion edicion_;
    TProxyConfig proxy_;
    std::unique_ptr<TCurlSesion> sesion_;
    std::unique_ptr<QBuffer> stream_;
    QByteArray cuerpo_;
    QString tipoContenido_;
    QString error_;
};
