// SPDX-License-Identifier: LicenseRef-Orvelina
#include "loopbackserver.h"

#include "testcertificates.h"

#include <QSemaphore>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

namespace {
class Listener : public QTcpServer {
public:
    std::function<void(qintptr)> onIncoming;

protected:
    void incomingConnection(qintptr fd) override { onIncoming(fd); }
};
} // namespace

class LoopbackServer::Thread : public QThread {
public:
    explicit Thread(LoopbackServer *owner) : owner_(owner) {}
    QSemaphore ready;

protected:
    void run() override
    {
        auto listener = std::make_unique<Listener>();
        Listener *l = listener.get();
        listener->onIncoming = [this, l](qintptr fd) {
            auto *s = new QSslSocket(l);
            s->setSocketDescriptor(fd);
            s->setSslConfiguration(owner_->config_);
            QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
            if (owner_->tls_ == Tls::Implicit) {
                QObject::connect(s, &QSslSocket::encrypted, s, [this, s] { owner_->serve(s); });
                QObject::connect(s, &QSslSocket::sslErrors, s, [s] { s->abort(); });
                s->startServerEncryption();
            } else {
                owner_->serve(s);
            }
        };
        listener->listen(QHostAddress::LocalHost, 0);
        owner_->port_ = listener->serverPort();
        ready.release();
        exec();
    }

private:
    LoopbackServer *owner_;
};

LoopbackServer::LoopbackServer(Tls tls) : tls_(tls), config_(testcerts::serverConfiguration()) {}

LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::start()
{
    thread_ = std::make_unique<Thread>(this);
    thread_->start();
    thread_->ready.acquire();
}

void LoopbackServer::stop()
{
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();
    thread_.reset();
}

quint16 LoopbackServer::closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}
