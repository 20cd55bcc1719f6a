// SPDX-License-Identifier: LicenseRef-Orvelina
#include "loopbackhttp.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <memory>

QByteArray LoopbackHttp::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool LoopbackHttp::Request::hasHeader(const QByteArray &name) const { return count(name) > 0; }

int LoopbackHttp::Request::count(const QByteArray &name) const
{
    int n = 0;
    for (const auto &h : headers)
        n += h.first.compare(name, Qt::CaseInsensitive) == 0;
    return n;
}

LoopbackHttp::LoopbackHttp(Tls tls, Handler handler)
    : LoopbackServer(tls), tls_(tls == Tls::Implicit), handler_(std::move(handler))
{
    start();
}

LoopbackHttp::~LoopbackHttp() { stop(); }

void LoopbackHttp::setHandler(Handler handler)
{
    QMutexLocker l(&mutex);
    handler_ = std::move(handler);
}

QString LoopbackHttp::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(path);
}

QList<LoopbackHttp::Request> LoopbackHttp::requests() const
{
    QMutexLocker l(&mutex);
    return requests_;
}

LoopbackHttp::Request LoopbackHttp::last() const
{
    QMutexLocker l(&mutex);
    return requests_.isEmpty() ? Request{} : requests_.last();
}

namespace {
const char *reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

void LoopbackHttp::serve(QSslSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    auto process = [this, socket, buffer] {
        buffer->append(socket->readAll());
        for (;;) {
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request r;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            const qsizetype length = r.header("Content-Length").toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            r.body = buffer->mid(end + 4, length);
            buffer->remove(0, end + 4 + length);

            Handler h;
            {
                QMutexLocker l(&mutex);
                requests_.append(r);
                h = handler_;
            }
            const Response resp = h ? h(r) : Response{};
            if (resp.silent)
                continue;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + ' ' + reason(resp.status) +
                             "\r\nContent-Length: " + QByteArray::number(resp.body.size()) + "\r\n";
            for (const auto &hdr : resp.headers)
                out += hdr.first + ": " + hdr.second + "\r\n";
            out += "\r\n" + resp.body;
            QPointer<QSslSocket> s(socket);
            if (resp.delayMs > 0)
                QTimer::singleShot(resp.delayMs, socket, [s, out] {
                    if (s)
                        s->write(out);
                });
            else
                socket->write(out);
        }
    };
    QObject::connect(socket, &QIODevice::readyRead, socket, process);
    if (socket->bytesAvailable())
        process();
}
