// SPDX-License-Identifier: LicenseRef-Orvelina
// A loopback HTTP/1.1 server for tests (plain or TLS with the test
// certificate). Every request is recorded before the handler answers it, so
// a synchronous caller finds it recorded once its call returns. It also
// serves as a proxy: a request through it arrives with the absolute address
// in its request line.
#pragma once

#include "loopbackserver.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <functional>

class LoopbackHttp : public LoopbackServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // as in the request line
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray &name) const; // first of that name, any case
        bool hasHeader(const QByteArray &name) const;
        int count(const QByteArray &name) const;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;     // wait before answering
        bool silent = false; // never answer
    };
    using Handler = std::function<Response(const Request &)>;

    explicit LoopbackHttp(Tls tls = Tls::None, Handler handler = {});
    ~LoopbackHttp() override;

    void setHandler(Handler handler);
    // "http://127.0.0.1:<port>" + path (https for a TLS server).
    QString url(const QString &path = QStringLiteral("/")) const;
    QList<Request> requests() const;
    Request last() const;

protected:
    void serve(QSslSocket *socket) override;

private:
    bool tls_;
    Handler handler_;
    QList<Request> requests_;
};
