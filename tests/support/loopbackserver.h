// SPDX-License-Identifier: LicenseRef-Orvelina
// A TCP server on 127.0.0.1 (a free port) that runs in its own thread, so a
// synchronous client of the program can talk to it from the test's thread.
// Subclasses speak the protocol; every accepted connection is a QSslSocket,
// encrypted from the first byte when asked (Tls::Implicit) or upgraded later
// by the protocol (startServerEncryption), with the test certificate.
#pragma once

#include <QMutex>
#include <QSslConfiguration>
#include <QString>
#include <memory>

class QSslSocket;

class LoopbackServer {
public:
    enum class Tls { None, Implicit };

    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    quint16 port() const { return port_; }

    // A port on 127.0.0.1 where nothing listens, held so for the whole
    // process: no other server can take it meanwhile.
    static quint16 closedPort();

protected:
    explicit LoopbackServer(Tls tls);
    // Call from the subclass constructor / destructor.
    void start();
    void stop();

    // In the server thread: a new connection, after the TLS handshake when
    // the server is implicit.
    virtual void serve(QSslSocket *socket) = 0;

    mutable QMutex mutex;

private:
    class Thread;
    friend class Thread;
    Tls tls_;
    QSslConfiguration config_;
    quint16 port_ = 0;
    std::unique_ptr<Thread> thread_;
};
