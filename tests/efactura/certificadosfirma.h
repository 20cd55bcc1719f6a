// SPDX-License-Identifier: LicenseRef-Orvelina
// Signing certificates and keys made with the openssl command at test time
// (a small certificate authority of its own signs nothing: every certificate
// is self-signed, with the validity and serial number asked for), and the
// xmlsec1 command that checks what the signer wrote.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace firmas {

struct Certificado {
    QString pem;   // the certificate (PEM)
    QString clave; // its private key (PEM, unencrypted)
    QString p12;   // both as PKCS #12 with the password kClaveP12 and a friendly name
    bool ok = false;
};

inline constexpr const char *kClaveP12 = "clave secreta";
inline constexpr const char *kRutEmpresa = "211111110007";
inline constexpr const char *kRutProveedor = "212222220003";

// Made once per test process: the agency's signing certificate (RSA 1024,
// serial 01 00, subject with SN=RUC + kRutEmpresa, friendly name
// "Orvelina firma"), the tax authority's certificate for encryption, and a
// supplier's certificate (kRutProveedor).
const Certificado &empresa();
const Certificado &dgi();
const Certificado &proveedor();

// A certificate of its own in carpeta: subject as openssl writes it
// ("/C=UY/CN=..."), serial in hexadecimal, valid from desde to hasta
// seconds from now.
Certificado hago(const QString &carpeta, const QString &nombre, const QString &sujeto, const QString &serie,
                 qint64 desde, qint64 hasta, int bits = 1024);

// Runs xmlsec1 with the arguments and the document in a file put last;
// the exit code and what it printed.
struct Salida {
    int codigo = -1;
    QByteArray salida;
    QString errores;
};
Salida xmlsec1(const QStringList &argumentos, const QByteArray &documento);

// A golden CFE of tests/efactura/data (cfe_<tipo>.xml) as one line,
// without the addenda that follow it.
QString cfe_golden(const QString &tipo);

// xmlsec1 --verify of a document signed with `cert`'s key, its certificate
// trusted; empty when it verifies, else what xmlsec1 said.
QString verifico(const QByteArray &documento, const Certificado &cert);

} // namespace firmas
