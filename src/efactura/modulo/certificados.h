// SPDX-License-Identifier: LicenseRef-Orvelina
// The module's certificates on OpenSSL (see efactura/modulofirma.h).
#pragma once

#include "efactura/modulofirma.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace certificados {

// The certificate and its private key, freed with the material.
struct Material {
    X509 *cert = nullptr;
    EVP_PKEY *clave = nullptr;
    QString alias; // the friendly name of a PKCS #12 file

    Material(X509 *c, EVP_PKEY *k) : cert(c), clave(k) {}
    ~Material();
    Material(const Material &) = delete;
    Material &operator=(const Material &) = delete;
};

void *de_archivo(const QByteArray &bytes);
void *de_pkcs12(const QByteArray &bytes, const QString &pass);
void *de_pem(const QByteArray &certificado, const QByteArray &clave, const QString &pass);
void *de_der(const QByteArray &der);
void agrego_clave(void *material, const QByteArray &pem);
void libero(void *material);
firma::Datos describo(const void *material);
QByteArray pkcs7(const void *material);
// The certificate in DER; empty when it cannot be written.
QByteArray der_de(X509 *cert);

} // namespace certificados
