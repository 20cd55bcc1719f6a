// SPDX-License-Identifier: LicenseRef-Orvelina
#include "loopbackserver.h"

#include "testcertificates.h"

#include <QSemaphore>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // A port only looked up and let go would be free for the next server
    // that asks the system for one, in this test or another running beside
    // it. This one stays bound, without listening, until the process ends:
    // a connection there is refused and no server can take it (the socket
    // does not share its address).
    static const quint16 puerto = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in direccion{};
        direccion.sin_family = AF_INET;
        direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof direccion;
        if (s < 0)
            return quint16(0);
        if (::bind(s, reinterpret_cast<sockaddr *>(&direccion), largo) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr *>(&direccion), &largo) != 0) {
            ::close(s);
            return quint16(0);
        }
        return quint16(ntohs(direccion.sin_port));
    }();
    return puerto;
}
