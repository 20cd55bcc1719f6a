// SPDX-License-Identifier: LicenseRef-Orvelina
#include "testcertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testcerts {

namespace {

// Holds the files that every test in the process shares: a temporary folder with the authority's
// and the server's keys and certificates, and ok, which is true only when all three openssl steps
// succeeded.
struct Pki {
    QTemporaryDir dir;
    bool ok = false;

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Runs openssl inside the folder, so relative names such as ca.key land there. A nonzero exit,
    // or no finish within 30 s, adds a non-fatal failure showing openssl's stderr and returns
    // false.
    bool run(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            ADD_FAILURE() << "openssl " << args.join(u' ').toStdString() << ": "
                          << p.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    Pki()
    {
        QFile ext(path("server.ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        ext.close();
        // Every key is an unencrypted P-256 EC key (-nodes), which is why serverConfiguration
        // reads the key as QSsl::Ec with no passphrase.
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // Three chained steps: a self-signed CA valid two days, a server key with its signing
        // request, then the CA signs that request using server.ext. Because && short-circuits, a
        // failed step skips the later ones and leaves ok false.
        ok = run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                 QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                             QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=Orvelina Test CA"), QStringLiteral("-addext"),
                             QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
             run(QStringList{QStringLiteral("req")} + ec +
                 QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                             QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}) &&
             run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                  QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                  QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"),
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                  QStringLiteral("server.ext")});
    }
};

Pki &pki()
{
    // A function-local static, so the certificates are made once, on the first call from any test,
    // and the folder lasts until the process exits.
    static Pki p;
    return p;
}

QByteArray leo(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Each accessor creates the files on its first use; the path is returned even when ok is false.
QString caFile() { return pki().path("ca.pem"); }
QString certFile() { return pki().path("server.pem"); }
QString keyFile() { return pki().path("server.key"); }

QSslConfiguration serverConfiguration()
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(QSslCertificate(leo(certFile()), QSsl::Pem));
    c.setPrivateKey(QSslKey(leo(keyFile()), QSsl::Ec, QSsl::Pem));
    // The server never asks clients for a certificate, so clients connect without one of their
    // own.
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    return c;
}

} // namespace testcerts
