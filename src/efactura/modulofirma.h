// SPDX-License-Identifier: LicenseRef-Orvelina
// What the signing module (efactura/modulo/, liborvelina_firma.so) offers the
// program: reading certificates and private keys, signing, encrypting and
// checking XML documents, on OpenSSL, libxml2 and xmlsec1. The module is
// loaded the first time a certificate or a signed document is handled
// (modulo()), so a session that never signs does not map those libraries.
//
// Documents come and go as bytes (UTF-8 unless they declare otherwise).
// The library's failures raise EOrvError.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace firma {

// A certificate's subject or issuer.
struct Nombre {
    QString texto; // "/C=UY/O=.../SN=RUC.../CN=..."
    QString CommonName, Country, Email, Locality, Organization, OrganizationUnit, State;
};

// What a certificate says of itself, and of the key that came with it.
struct Datos {
    QDateTime desde, hasta; // UTC; invalid when unreadable
    Nombre sujeto, emisor;
    QString alias;      // the friendly name of a PKCS #12 file
    QByteArray serie;   // the serial number's content octets
    QByteArray der;     // the certificate
    bool conClave = false;
    bool claveValida = false; // the key is the certificate's
};

// A certificate with its key (opaque, from the module's readers; null when
// none was assigned, and signing then raises) and what the signature's
// KeyInfo carries.
struct Firmante {
    const void *material = nullptr;
    bool conCertificado = true;
    bool conEmisorSerie = false;
};

// The parts of a received envelope.
struct Sobre {
    bool raizEsperada = false; // EnvioCFE_entreEmpresas, any case
    bool conCaratula = false;
    QByteArray caratula;     // the first Caratula, as a document
    QList<QByteArray> cfes; // each CFE (also those inside CFE_Adenda), as a document
};

struct Modulo {
    // ---- certificates: a material the module owns, null when the bytes hold none
    // Any certificate file (PEM, DER, PKCS #7, PKCS #12 without password);
    // a private key in the same PEM file comes with it when it is the certificate's.
    void *(*de_archivo)(const QByteArray &bytes);
    void *(*de_pkcs12)(const QByteArray &bytes, const QString &pass);
    // A PEM certificate and its PEM key; null unless the key is the certificate's.
    void *(*de_pem)(const QByteArray &certificado, const QByteArray &clave, const QString &pass);
    void *(*de_der)(const QByteArray &der);
    // A certificate without key takes the PEM key given, when it is its own.
    void (*agrego_clave)(void *material, const QByteArray &pem);
    void (*libero)(void *material);
    Datos (*describo)(const void *material);
    // The certificate as a PKCS #7 certificate file (DER); empty on failure.
    QByteArray (*pkcs7)(const void *material);

    // ---- XML security
    // The libraries started, once for the process.
    void (*inicio)();
    // An enveloped signature over the whole document, a Signature under the
    // root removed first when quitoAnterior; canonical form C14N 1.0. With
    // unaLinea the tabs and line breaks of its texts go before it is signed.
    QByteArray (*firmo_documento)(const QByteArray &xml, const Firmante &f, bool quitoAnterior, bool unaLinea);
    // The same in the document's encoding (codificacion overrides a missing
    // declaration), written plainly.
    QByteArray (*firmo_plano)(const QByteArray &xml, const char *codificacion, const Firmante &f);
    // Whether the root holds a Signature child.
    bool (*firmado)(const QByteArray &xml);
    // A CFE, envelope or acknowledgement: each CFE of an envelope signed as
    // a document of its own, anything else as a whole; a CFE without
    // TmstFirma gets the time `ahora` gives when it is stamped. The tabs and
    // line breaks of its texts go before it is signed. Written plainly.
    QByteArray (*firmo_efactura)(const QByteArray &xml, QByteArray (*ahora)(), const Firmante &f);
    // A SOAP 1.1 envelope with its WS-Security header; C14N 1.1 with comments.
    QByteArray (*firmo_soap)(const QByteArray &xml, const Firmante &f);
    // The first Compl_Fiscal_Data encrypted for the PEM certificate read
    // from `archivo`; written plainly.
    QByteArray (*cifro_complemento)(const QByteArray &xml, const QByteArray &pem, const QString &archivo);
    Sobre (*leo_sobre)(const QByteArray &xml);
    // The signature of the document checks and covers all of it; motivo says why not.
    bool (*verifico)(const QByteArray &xml, QString *motivo);
};

// The module, loaded at the first call; raises EOrvError when it is missing.
const Modulo &modulo();

} // namespace firma

// The table the module exports.
using TablaFirma = const firma::Modulo *(*)();
