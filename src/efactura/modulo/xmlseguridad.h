// SPDX-License-Identifier: LicenseRef-Orvelina
// The XML security of the e-invoicing side, on libxml2 and xmlsec1 with
// OpenSSL: documents read and written, enveloped XML-DSig signatures made
// and checked, XML Encryption. Only the signing module includes it; the
// program speaks to it in texts (efactura/modulofirma.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <libxml/tree.h>
#include <memory>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlenc.h>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace xmlseg {

inline constexpr char kDsig[] = "http://www.w3.org/2000/09/xmldsig#";

// libxml2, xmlsec and its OpenSSL engine, once for the process.
void inicio();

struct LiberoDoc {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, LiberoDoc>;

// The library's objects, released when they go.
struct LiberoClave {
    void operator()(xmlSecKey *k) const { xmlSecKeyDestroy(k); }
};
struct LiberoDsig {
    void operator()(xmlSecDSigCtx *c) const { xmlSecDSigCtxDestroy(c); }
};
struct LiberoEnc {
    void operator()(xmlSecEncCtx *c) const { xmlSecEncCtxDestroy(c); }
};
struct LiberoMngr {
    void operator()(xmlSecKeysMngr *m) const { xmlSecKeysMngrDestroy(m); }
};
using Clave = std::unique_ptr<xmlSecKey, LiberoClave>;
using ContextoFirma = std::unique_ptr<xmlSecDSigCtx, LiberoDsig>;
using ContextoCifrado = std::unique_ptr<xmlSecEncCtx, LiberoEnc>;
using Claves = std::unique_ptr<xmlSecKeysMngr, LiberoMngr>;

// Reads a document, whitespace kept; nothing is fetched from outside and no
// outside entity is read. codificacion overrides a missing declaration
// (nullptr: UTF-8 unless declared). Raises EOrvError with the parser's
// reason when the bytes are no well-formed XML.
Doc leo(const QByteArray &bytes, const char *codificacion = nullptr);

// The document as the library writes it: UTF-8 with its declaration.
QByteArray plano(xmlDoc *doc);
// The document in canonical form (XML_C14N_1_0, XML_C14N_1_1 ...).
QByteArray canonico(xmlDoc *doc, int modo, bool comentarios);
// One element as a document of its own, with the namespaces it uses
// declared on it, written plainly.
QByteArray documento_de(xmlNode *elemento);

// An element's local name, its text, its child elements.
QString nombre(const xmlNode *n);
QString texto(const xmlNode *n);
xmlNode *primer_hijo(xmlNode *n);
xmlNode *siguiente(xmlNode *n);
// The last child element of exactly that local name; nullptr when none.
xmlNode *ultimo_hijo(xmlNode *padre, const char *nombre);

// Who signs: the certificate, its private key and what the KeyInfo names.
struct Firmante {
    X509 *cert = nullptr;
    EVP_PKEY *clave = nullptr;
    bool conCertificado = true;  // X509Data/X509Certificate
    bool conEmisorSerie = false; // X509Data/X509IssuerSerial
};

// The signer's private key with its certificate, as xmlsec takes it (the
// caller owns it). Raises EOrvError.
xmlSecKeyPtr clave_de(const Firmante &firmante);

// Appends to `nodo` an enveloped signature over the whole document: C14N
// 1.0, RSA-SHA1, one reference with the empty URI, the enveloped-signature
// transform and SHA-1, KeyInfo with X509Data. Nothing between its elements;
// SignatureValue and X509Certificate in lines of 64 characters, each line
// and the text's start ended by a line feed. Raises EOrvError.
xmlNode *firmo(xmlDoc *doc, xmlNode *nodo, const Firmante &firmante);

// Checks the signature that is a child of the document element with the
// certificate its KeyInfo carries (whose chain is not judged): true when it
// verifies and covers the whole document (its references have the empty
// URI). Only the canonical forms, the enveloped-signature transform and
// RSA with SHA-1 or SHA-256 are followed. motivo, when given, says why not.
bool verifico(xmlDoc *doc, QString *motivo = nullptr);

// The last error xmlsec reported, for messages.
QString ultimo_error();

} // namespace xmlseg
