// SPDX-License-Identifier: LicenseRef-Orvelina
#include "loopbacksmtp.h"

#include <QSslSocket>
#include <memory>

struct LoopbackSmtp::Session {
    QByteArray buffer;
    bool inData = false;
    enum { None, PlainWait, LoginUser, LoginPass } auth = None;
    QByteArray pendingUser;
    bool loggedIn = false;
    Mail mail;
};

LoopbackSmtp::LoopbackSmtp(Mode mode) : LoopbackServer(mode == Mode::Implicit ? Tls::Implicit : Tls::None), mode_(mode)
{
    start();
}

LoopbackSmtp::~LoopbackSmtp() { stop(); }

void LoopbackSmtp::refuse(const QByteArray &address)
{
    QMutexLocker l(&mutex);
    refused_.insert(address.toLower());
}

void LoopbackSmtp::requireLogin(const QByteArray &user, const QByteArray &password)
{
    QMutexLocker l(&mutex);
    user_ = user;
    password_ = password;
}

void LoopbackSmtp::dropAfterData(bool drop)
{
    QMutexLocker l(&mutex);
    drop_ = drop;
}

QList<LoopbackSmtp::Mail> LoopbackSmtp::mails() const
{
    QMutexLocker l(&mutex);
    return mails_;
}

QList<QByteArray> LoopbackSmtp::commands() const
{
    QMutexLocker l(&mutex);
    return commands_;
}

void LoopbackSmtp::serve(QSslSocket *socket)
{
    auto session = std::make_shared<Session>();
    auto process = [this, socket, session] {
        session->buffer.append(socket->readAll());
        qsizetype end;
        while ((end = session->buffer.indexOf("\r\n")) >= 0) {
            const QByteArray text = session->buffer.left(end);
            session->buffer.remove(0, end + 2);
            line(socket, *session, text);
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
    };
    QObject::connect(socket, &QIODevice::readyRead, socket, process);
    socket->write("220 localhost ESMTP test\r\n");
}

void LoopbackSmtp::line(QSslSocket *socket, Session &s, const QByteArray &text)
{
    QMutexLocker l(&mutex);
    auto reply = [socket](const QByteArray &r) { socket->write(r + "\r\n"); };
    auto check = [&](const QByteArray &user, const QByteArray &pass, const QByteArray &mech) {
        if (user_.isEmpty() || (user == user_ && pass == password_)) {
            s.loggedIn = true;
            s.mail.user = user;
            s.mail.mechanism = mech;
            reply("235 Authentication successful");
        } else {
            reply("535 Authentication failed");
        }
        s.auth = Session::None;
    };

    if (s.inData) {
        if (text == ".") {
            s.inData = false;
            s.mail.encrypted = socket->isEncrypted();
            if (drop_) {
                socket->abort();
                return;
            }
            mails_.append(s.mail);
            Mail next; // the login holds for the next mail of the connection
            next.user = s.mail.user;
            next.mechanism = s.mail.mechanism;
            s.mail = next;
            reply("250 OK queued");
        } else {
            s.mail.data += (text.startsWith("..") ? text.mid(1) : text) + "\r\n";
        }
        return;
    }

    commands_.append(text);
    switch (s.auth) {
    case Session::PlainWait: {
        const QList<QByteArray> p = QByteArray::fromBase64(text).split('\0');
        check(p.value(1), p.value(2), "PLAIN");
        return;
    }
    case Session::LoginUser:
        s.pendingUser = QByteArray::fromBase64(text);
        s.auth = Session::LoginPass;
        reply("334 UGFzc3dvcmQ6");
        return;
    case Session::LoginPass:
        check(s.pendingUser, QByteArray::fromBase64(text), "LOGIN");
        return;
    case Session::None:
        break;
    }

    const QByteArray verb = text.split(' ').value(0).toUpper();
    const QByteArray arg = text.mid(verb.size()).trimmed();
    auto address = [&arg] {
        const qsizetype a = arg.indexOf('<'), b = arg.indexOf('>');
        return a >= 0 && b > a ? arg.mid(a + 1, b - a - 1) : arg.mid(arg.indexOf(':') + 1);
    };
    if (verb == "EHLO") {
        QByteArray r = "250-localhost\r\n";
        if (mode_ == Mode::StartTls && !socket->isEncrypted())
            r += "250-STARTTLS\r\n";
        r += "250-AUTH PLAIN LOGIN\r\n250 SIZE 10000000";
        reply(r);
    } else if (verb == "HELO" || verb == "NOOP" || verb == "RSET") {
        reply("250 OK");
    } else if (verb == "STARTTLS" && mode_ == Mode::StartTls && !socket->isEncrypted()) {
        reply("220 Ready to start TLS");
        s.loggedIn = false;
        socket->startServerEncryption();
    } else if (verb == "AUTH") {
        const QList<QByteArray> p = arg.split(' ');
        const QByteArray mech = p.value(0).toUpper();
        if (mech == "PLAIN" && p.size() > 1) {
            const QList<QByteArray> c = QByteArray::fromBase64(p[1]).split('\0');
            check(c.value(1), c.value(2), "PLAIN");
        } else if (mech == "PLAIN") {
            s.auth = Session::PlainWait;
            reply("334 ");
        } else if (mech == "LOGIN" && p.size() > 1) {
            s.pendingUser = QByteArray::fromBase64(p[1]);
            s.auth = Session::LoginPass;
            reply("334 UGFzc3dvcmQ6");
        } else if (mech == "LOGIN") {
            s.auth = Session::LoginUser;
            reply("334 VXNlcm5hbWU6");
        } else {
            reply("504 Unrecognized authentication type");
        }
    } else if (verb == "MAIL") {
        if (mode_ == Mode::StartTls && !socket->isEncrypted())
            reply("530 Must issue a STARTTLS command first");
        else if (!user_.isEmpty() && !s.loggedIn)
            reply("530 Authentication required");
        else {
            s.mail.from = address();
            s.mail.recipients.clear();
            s.mail.data.clear();
            reply("250 OK");
        }
    } else if (verb == "RCPT") {
        const QByteArray a = address();
        if (refused_.contains(a.toLower())) {
            reply("550 5.1.1 <" + a + ">: Recipient address rejected");
        } else {
            s.mail.recipients.append(a);
            reply("250 OK");
        }
    } else if (verb == "DATA") {
        s.inData = true;
        reply("354 End data with <CR><LF>.<CR><LF>");
    } else if (verb == "QUIT") {
        reply("221 Bye");
        socket->disconnectFromHost();
    } else {
        reply("502 Command not implemented");
    }
}

PartMime parte_mime(const QByteArray &entity)
{
    PartMime p;
    const qsizetype end = entity.indexOf("\r\n\r\n");
    QByteArray head = entity.left(end);
    head.replace("\r\n ", " ");
    for (const QByteArray &l : head.split('\n')) {
        const qsizetype c = l.indexOf(':');
        if (c > 0)
            p.headers.insert(l.left(c).trimmed().toLower(), l.mid(c + 1).trimmed());
    }
    p.body = entity.mid(end + 4);
    const QByteArray cte = p.headers.value("content-transfer-encoding").toLower();
    if (cte == "base64") {
        p.body = QByteArray::fromBase64(QByteArray(p.body).replace("\r\n", ""));
    } else if (cte == "quoted-printable") {
        QByteArray out;
        QByteArray b = QByteArray(p.body).replace("=\r\n", "");
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] == '=' && i + 2 < b.size()) {
                out += char(b.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                out += b[i];
            }
        }
        p.body = out;
    }
    return p;
}

QList<PartMime> partes_mime(const QByteArray &message)
{
    const PartMime top = parte_mime(message);
    const QByteArray ct = top.headers.value("content-type");
    if (!ct.startsWith("multipart/"))
        return {top};
    const QByteArray boundary = "--" + ct.mid(ct.indexOf("boundary=\"") + 10).split('"').value(0);
    QList<PartMime> r;
    const QList<QByteArray> pieces = top.body.split('\n');
    QByteArray current;
    bool inside = false;
    for (const QByteArray &raw : pieces) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.startsWith(boundary)) {
            if (inside)
                r << parte_mime(current.chopped(2));
            inside = !line.endsWith("--");
            current.clear();
        } else if (inside) {
            current += line + "\r\n";
        }
    }
    return r;
}
