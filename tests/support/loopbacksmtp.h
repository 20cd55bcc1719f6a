// SPDX-License-Identifier: LicenseRef-Orvelina
// A loopback SMTP server for tests: plain, STARTTLS (advertised and
// required before MAIL) or TLS from the first byte, with AUTH PLAIN and
// LOGIN. It can refuse chosen recipients (550) and drop the connection
// after the message text instead of answering it.
#pragma once

#include "loopbackserver.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>

class LoopbackSmtp : public LoopbackServer {
public:
    enum class Mode { Plain, StartTls, Implicit };

    struct Mail {
        QByteArray from;
        QList<QByteArray> recipients;
        QByteArray data; // the message as sent, dot-stuffing undone, CR LF kept
        bool encrypted = false;
        QByteArray user;      // who logged in; empty without login
        QByteArray mechanism; // "PLAIN" or "LOGIN"
    };

    explicit LoopbackSmtp(Mode mode);
    ~LoopbackSmtp() override;

    // Refuse RCPT TO for this address with 550.
    void refuse(const QByteArray &address);
    // Require login with these credentials (535 for others, 530 for MAIL
    // without login).
    void requireLogin(const QByteArray &user, const QByteArray &password);
    void dropAfterData(bool drop);

    QList<Mail> mails() const;
    QList<QByteArray> commands() const; // every command line received, in order

protected:
    void serve(QSslSocket *socket) override;

private:
    struct Session;
    void line(QSslSocket *socket, Session &s, const QByteArray &text);

    Mode mode_;
    QSet<QByteArray> refused_;
    QByteArray user_, password_;
    bool drop_ = false;
    QList<Mail> mails_;
    QList<QByteArray> commands_;
};

// One part of a received MIME message: its headers (lower-case names) and
// its body decoded (base64, quoted-printable).
struct PartMime {
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};
// A whole entity (headers and body).
PartMime parte_mime(const QByteArray &entity);
// The parts of a message: the message itself when it is no multipart.
QList<PartMime> partes_mime(const QByteArray &message);
