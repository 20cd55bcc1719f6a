// SPDX-License-Identifier: LicenseRef-Orvelina
// The local XML signer of the e-invoicing side. Holding a certificate with
// its private key (TX509Certificate), it signs CFEs, envelopes and
// acknowledgements with enveloped XML-DSig signatures (C14N 1.0, RSA-SHA1,
// X509Data), signs SOAP messages with a WS-Security X.509 token, encrypts a
// CFE's fiscal complement for the tax authority (XML Encryption, Triple-DES
// under RSA PKCS #1 v1.5), finds the signing certificate in a signed
// document and computes the digests its callers use. The outside signing
// services and the two hand-written SOAP envelopes are in
// tx509signer_servicios.cpp.
//
// Documents come and go as texts. Every signing operation needs
// AssignX509Certificate first; the library's errors raise EOrvError.
//
//     TX509Certificate cert;
//     cert.LoadFromPfx(archivo, clave);
//     TX509Signer firmador;
//     firmador.AssignX509Certificate(cert, true, false);
//     const QString firmado = firmador.SignXmlEFact(cfe);
#pragma once

#include "efactura/firmadorcfe.h"
#include "efactura/tx509certificate.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

class TX509Signer {
public:
    TX509Signer();
    ~TX509Signer();
    TX509Signer(const TX509Signer &) = delete;
    TX509Signer &operator=(const TX509Signer &) = delete;

    // The signing certificate (shared, not copied) and what KeyInfo carries:
    // its X509Certificate and/or its X509IssuerSerial. Answers 0.
    int AssignX509Certificate(const TX509Certificate &certificado, bool IncludeX509Cert, bool IncludeIssuerSerial);
    // The certificate SignCode and get_Issuer_Info_node read (shared).
    void AssignCert(const TX509Certificate &certificado);
    const TX509Certificate &X509Cert() const { return Cert; }

    // The tax authority's certificate, for encrypting complements: the
    // setting "CertificadoDGI" of "Software\Vexmundal\Certificados"; by
    // default cert/dgi.pem in the debug folder.
    static QString certificado_dgi();

    // ---- signing
    // Any document: a Signature already under the document element is
    // replaced; the result is the canonical form (C14N 1.0), its base64
    // texts in lines of 64 characters.
    QString SignXml(const QString &xml);
    // A DAE document in a stream (its encoding as declared or as its
    // byte-order mark says, ISO-8859-1 when neither): the signed text from its DAE root. When the signature
    // fails errores holds the two texts that say why and nothing is
    // returned (empty).
    QString SignXml(QIODevice &stream);
    // A CFE, an envelope or an acknowledgement, as one line. A document
    // whose root already holds a Signature comes back unchanged. A CFE
    // without TmstFirma gets one, stamped now with its offset from UTC.
    // The CFEs of an envelope are each signed as documents of their own (the
    // tax authority checks each one alone), the envelope itself is not;
    // any other document is signed as a whole.
    QString SignXmlEFact(const QString &xml);
    // Any document, its line breaks and tabs removed before it is signed;
    // canonical form (C14N 1.0) as one line.
    QString SignXmlDGI(const QString &xml);
    // A SOAP 1.1 envelope with a WS-Security header: the certificate as
    // BinarySecurityToken, a signature (exclusive C14N, RSA-SHA256) over the
    // Body that names the token; the result in canonical form C14N 1.1 with
    // comments.
    QString SignSoap(const QString &envelope);
    // The text of a Compl_Fiscal element with its first Compl_Fiscal_Data
    // encrypted for the tax authority's certificate (Triple-DES CBC, key sent
    // with RSA PKCS #1 v1.5, key name "CERT_DGI_EFACTURA"), as one line.
    // Raises when the certificate cannot be read or there is nothing to
    // encrypt.
    QString Encrypt_Complemento(const QString &texto);

    // What the CFE writer calls.
    FirmadorCFE firmador_cfe();

    // ---- hand-built signatures and digests
    // Appends to the document element a Signature that holds only
    // SignedInfo: the digest is sha1ENC of the document element as written by
    // escribo_nodo and escaped by escapo_xml_comillas. Returns the document
    // element as escribo_nodo writes it.
    QString AddSignedInfo(QDomDocument &doc, const QString &uri);
    // The same over the whole text of the document, with the empty URI;
    // returns the document's text.
    QString AddSignedInfoDAE(QDomDocument &doc);
    // sha1ENC of the node as escribo_nodo_compacto writes it.
    QString HashNode(const QDomNode &nodo);
    // Always empty; says so in errores when the certificate has no private key.
    QString SignCode(const QString &texto);
    // What the last SignXml of a stream or SignCode has to tell the clerk
    // (its caller shows it); empty when nothing went wrong.
    QStringList errores;
    // These three leave the result as it was.
    void SignXmlDAE(const QString &xml, const QString &pem, QString &resultado);
    void SignHash(const QString &texto, QString &resultado);
    void Canonico(const QString &texto, QString &resultado);

    // ---- certificates inside documents
    // The X509Certificate text under node / Signature / KeyInfo / X509Data
    // (names without prefix, any case); empty when the path is missing.
    QString GetSignCertificateEnc(const QDomNode &nodo);
    // The certificate of the last Signature of the root; null when missing.
    std::unique_ptr<TX509Certificate> X509CertOnXml(const QDomElement &raiz);
    // A KeyInfo fragment naming the issuer and the serial number of Cert.
    QString get_Issuer_Info_node() const;

    // ---- digests and encodings
    static QString sha1ENC(const QString &texto); // base64 SHA-1 of the UTF-16LE bytes
    static QString md5ENC(const QString &texto);  // base64 MD5 of the UTF-16LE bytes
    static QString md5(const QString &texto);     // hexadecimal MD5 of the ASCII bytes ("?" for others)
    static QString Sha1Body(QIODevice &stream);   // sha1ENC of the stream read as ANSI text
    static QString MemoryStreamToString(QIODevice *stream);
    static QString Decode(const QString &texto); // base64 to ANSI text
    // Each character from U+00A1 to U+00FF, but the soft hyphen, as "&#n;".
    static QString EscXmlFirmaIso(const QString &texto);

    // ---- outside signing services (tx509signer_servicios.cpp)
    // Kind 1: the maker's signing service; 2: the second signing service;
    // 3: a form post of the text (ANSI, URL-encoded, base64) to the address;
    // any other: nothing sent, the text without its CRs. An empty address
    // takes the service's own. What the service answers is the result; no
    // answer, an HTTP error or a fault raises EOrvError, and so does an
    // empty answer to the form post.
    QString Firmador_extermo(int tipo, const QString &direccion, const QString &texto);
    // Kind 3 uploads the stream as a file ("File" when unnamed) and raises
    // as above; other kinds give the empty text.
    QString Firmador_extermo(int tipo, const QString &direccion, QIODevice &stream, const QString &archivo);
    // The SOAP envelope of the tax authority's services: the payload in a
    // CDATA section of Datain/xmlData under the operation element.
    static QString create_ENV_DGI(const QString &payload, const QString &operacion, const QString &espacio);
    // The SOAP envelope of the Add operation of IWSZezi; the payload goes
    // in unchanged (escaping it is the caller's task).
    static QString create_ENV_ZEZI(const QString &payload);

private:
    TX509Certificate Cert;
    TX509Certificate claveFirma_; // X509KeyData's certificate
    bool conCertificado_ = true;
    bool conEmisorSerie_ = false;
    bool asignado_ = false;
};

// ---- routines of the signer's XML texts (x509cert.cpp)

// The text's UTF-16LE code units, no BOM.
QByteArray texto_unicode(const QString &texto);
// The text's UTF-16LE bytes written into the stream, rewound.
void texto_unicode_a_stream(const QString &texto, QIODevice &stream);
// Double quotes as "&quot;"; CR LF, tab, CR and LF each as one blank.
QString escapo_atributo(const QString &texto);
// CR LF and lone CR as LF.
QString normalizo_saltos(const QString &texto);
// The attributes of an element, each after one blank: namespace
// declarations first (unless sinEspacios), then the others, each group
// sorted without regard to case.
QString escribo_atributos(const QDomNode &nodo, bool sinEspacios);
// The element and its subtree; texts written as they are (not escaped).
QString escribo_nodo(const QDomNode &nodo, bool sinEspacios);
// The same with empty-element tags.
QString escribo_nodo_compacto(const QDomNode &nodo, bool sinEspacios);
// Everything up to the first ">" cut when the text holds "<?xml".
QString quito_declaracion_xml(const QString &texto);
