// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/modulo/certificados.h"

#include <algorithm>
#include <memory>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace certificados {

// Material owns both pointers. Either may be null, which the OpenSSL free functions accept.
Material::~Material()
{
    X509_free(cert);
    EVP_PKEY_free(clave);
}

namespace {

// The deleter frees each memory BIO when its owner leaves scope, on every return path.
struct BioLibre {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioLibre>;

// A read-only memory BIO reads the array's bytes in place, so the QByteArray must outlive the BIO.
Bio bio_de(const QByteArray &bytes) { return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size()))); }

// OpenSSL's default would ask for a pass phrase on the terminal.
int clave_dada(char *buf, int size, int, void *u)
{
    // u is the pass phrase. The result is -1 when there is none or when it does not fit: with size
    // 1024, at most 1023 bytes are taken. The return value is the byte count, and buf needs no
    // terminator.
    const QByteArray *pass = static_cast<const QByteArray *>(u);
    if (!pass || pass->size() >= size)
        return -1;
    std::copy(pass->cbegin(), pass->cend(), buf);
    return int(pass->size());
}

// PKCS #12 files exported from Windows encrypt the certificate with RC2,
// and older PEM keys are encrypted with single DES: OpenSSL 3 keeps both in
// its legacy provider; loading a provider by name
// ends the automatic loading of the default one, so both are loaded. They
// stay loaded for the life of the process, held here.
void algoritmos_legados()
{
    // Function-local statics: each provider is loaded on the first call only, and later calls do
    // nothing.
    static OSSL_PROVIDER *const legado = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER *const base = OSSL_PROVIDER_load(nullptr, "default");
    (void)legado;
    (void)base;
}

EVP_PKEY *clave_pem(const QByteArray &bytes, const QString &pass)
{
    algoritmos_legados();
    // A non-const copy, because the callback receives it through a void pointer.
    QByteArray p = pass.toUtf8();
    Bio b = bio_de(bytes);
    // A key encrypted with another pass phrase, or bytes with no PEM key, yield null.
    return PEM_read_bio_PrivateKey(b.get(), nullptr, clave_dada, &p);
}

// Needs a key that matches the certificate's public key; no key means invalid.
bool clave_valida(const Material &m) { return m.clave && X509_check_private_key(m.cert, m.clave) == 1; }

Material *pkcs12_de(const QByteArray &bytes, const QString &pass)
{
    algoritmos_legados();
    Bio b = bio_de(bytes);
    // Only DER-encoded PKCS #12 is read.
    PKCS12 *p12 = d2i_PKCS12_bio(b.get(), nullptr);
    if (!p12)
        return nullptr;
    EVP_PKEY *clave = nullptr;
    X509 *cert = nullptr;
    const QByteArray p = pass.toUtf8();
    // Passing a null CA stack drops any extra certificates in the file. Success needs both a parse
    // and a certificate, but the key may be absent.
    const bool ok = PKCS12_parse(p12, p.constData(), &clave, &cert, nullptr) == 1 && cert;
    // The container is freed on both paths. On failure, whichever of key and certificate the parse
    // produced is freed too.
    PKCS12_free(p12);
    if (!ok) {
        EVP_PKEY_free(clave);
        X509_free(cert);
        return nullptr;
    }
    auto *m = new Material(cert, clave);
    int largo = 0;
    // The alias length comes from OpenSSL, because the friendly name is not null-terminated.
    if (const unsigned char *alias = X509_alias_get0(cert, &largo))
        m->alias = QString::fromUtf8(reinterpret_cast<const char *>(alias), largo);
    return m;
}

X509 *de_pkcs7(const QByteArray &bytes)
{
    Bio b = bio_de(bytes);
    PKCS7 *p7 = d2i_PKCS7_bio(b.get(), nullptr);
    if (!p7) {
        // A second BIO is opened, since the DER attempt has already consumed the first.
        Bio pem = bio_de(bytes);
        p7 = PEM_read_bio_PKCS7(pem.get(), nullptr, nullptr, nullptr);
    }
    if (!p7)
        return nullptr;
    X509 *cert = nullptr;
    // Only the first certificate of a signed PKCS #7 is taken. X509_up_ref keeps it alive after
    // PKCS7_free drops the container's reference.
    if (PKCS7_type_is_signed(p7) && p7->d.sign && p7->d.sign->cert && sk_X509_num(p7->d.sign->cert) > 0) {
        cert = sk_X509_value(p7->d.sign->cert, 0);
        X509_up_ref(cert);
    }
    PKCS7_free(p7);
    return cert;
}

QDateTime fecha_de(const ASN1_TIME *t)
{
    // tm is zeroed. tm_year counts from 1900 and tm_mon from 0, hence the offsets. The result is
    // in UTC, as ASN.1 times are.
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return QDateTime();
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

// The attribute names of a distinguished name as certificate tools on the
// agency's side write them ("SN" is the serial number, where the tax
// authority's certificates carry "RUC" and the RUT).
QString nombre_atributo(int nid)
{
    switch (nid) {
    case NID_countryName:
        return QStringLiteral("C");
    case NID_stateOrProvinceName:
        return QStringLiteral("ST");
    case NID_localityName:
        return QStringLiteral("L");
    case NID_organizationName:
        return QStringLiteral("O");
    case NID_organizationalUnitName:
        return QStringLiteral("OU");
    case NID_commonName:
        return QStringLiteral("CN");
    case NID_serialNumber:
        return QStringLiteral("SN");
    case NID_pkcs9_emailAddress:
        return QStringLiteral("E");
    case NID_surname:
        return QStringLiteral("SURNAME");
    case NID_givenName:
        return QStringLiteral("G");
    // Other attributes use OpenSSL's short name, or "OID" when it has none.
    default: {
        const char *sn = OBJ_nid2sn(nid);
        return sn ? QString::fromLatin1(sn) : QStringLiteral("OID");
    }
    }
}

QString valor_entrada(const X509_NAME_ENTRY *e)
{
    unsigned char *utf8 = nullptr;
    // The conversion allocates utf8 and returns its length. A negative result leaves nothing to
    // free.
    const int largo = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    if (largo < 0)
        return QString();
    const QString v = QString::fromUtf8(reinterpret_cast<const char *>(utf8), largo);
    OPENSSL_free(utf8);
    return v;
}

QString texto_nombre(const X509_NAME *n)
{
    QString t;
    for (int i = 0; n && i < X509_NAME_entry_count(n); ++i) {
        const X509_NAME_ENTRY *e = X509_NAME_get_entry(n, i);
        // Each entry adds "/NAME=value" in the order the name holds them, for example
        // "/C=XX/CN=Name".
        t += u'/' + nombre_atributo(OBJ_obj2nid(X509_NAME_ENTRY_get_object(e))) + u'=' + valor_entrada(e);
    }
    return t;
}

// The value of the last attribute of that kind; empty when none.
QString atributo(const X509_NAME *n, int nid)
{
    QString v;
    // Each call searches after index i. The loop starts at -1 and stops when the search returns
    // -1.
    for (int i = -1; n && (i = X509_NAME_get_index_by_NID(n, nid, i)) >= 0;)
        v = valor_entrada(X509_NAME_get_entry(n, i));
    return v;
}

firma::Nombre nombre_de(const X509_NAME *n)
{
    firma::Nombre d;
    d.texto = texto_nombre(n);
    d.CommonName = atributo(n, NID_commonName);
    d.Country = atributo(n, NID_countryName);
    d.Email = atributo(n, NID_pkcs9_emailAddress);
    d.Locality = atributo(n, NID_localityName);
    d.Organization = atributo(n, NID_organizationName);
    d.OrganizationUnit = atributo(n, NID_organizationalUnitName);
    d.State = atributo(n, NID_stateOrProvinceName);
    return d;
}

// The serial number's content octets as the certificate carries them (a
// leading zero octet stays).
QByteArray octetos_serie(const X509 *cert)
{
    const ASN1_INTEGER *s = X509_get0_serialNumber(cert);
    unsigned char *der = nullptr;
    // i2d allocates der. largo > 2 requires a tag, a length and some content.
    const int largo = i2d_ASN1_INTEGER(s, &der);
    QByteArray octetos;
    if (largo > 2 && der) {
        // Tag, length (short or long form), content.
        int desde = 2;
        // A short length such as 0x09 puts the content at octet 2. A long form such as 0x81 adds
        // one length octet, so the content starts at octet 3.
        if (der[1] & 0x80)
            desde += der[1] & 0x7F;
        octetos = QByteArray(reinterpret_cast<const char *>(der) + desde, largo - desde);
    }
    OPENSSL_free(der);
    return octetos;
}

} // namespace

// Tries, in order: a PEM certificate (with a matching key from the same file), a DER certificate,
// a PKCS #7 in DER or PEM, and a PKCS #12 with an empty password. Returns null when none of them
// reads.
void *de_archivo(const QByteArray &bytes)
{
    {
        Bio b = bio_de(bytes);
        if (X509 *cert = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr)) {
            // A key in the same file comes with it only when it is the
            // certificate's own: a signature made with another would not
            // check against the certificate it carries.
            auto m = std::make_unique<Material>(cert, clave_pem(bytes, QString()));
            // A key that does not match is dropped, but the certificate is kept.
            if (m->clave && !clave_valida(*m)) {
                EVP_PKEY_free(m->clave);
                m->clave = nullptr;
            }
            return m.release();
        }
    }
    {
        Bio b = bio_de(bytes);
        if (X509 *cert = d2i_X509_bio(b.get(), nullptr))
            return new Material(cert, nullptr);
    }
    if (X509 *cert = de_pkcs7(bytes))
        return new Material(cert, nullptr);
    return pkcs12_de(bytes, QString());
}

void *de_pkcs12(const QByteArray &bytes, const QString &pass) { return pkcs12_de(bytes, pass); }

void *de_pem(const QByteArray &certificado, const QByteArray &clave, const QString &pass)
{
    Bio b = bio_de(certificado);
    X509 *cert = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr);
    if (!cert)
        return nullptr;
    // If the key is missing or does not match, null is returned and the unique_ptr frees both.
    auto m = std::make_unique<Material>(cert, clave_pem(clave, pass));
    return clave_valida(*m) ? m.release() : nullptr;
}

void *de_der(const QByteArray &der)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    // d2i moves p forward, which is why a copy of the pointer is passed.
    X509 *cert = d2i_X509(nullptr, &p, long(der.size()));
    return cert ? new Material(cert, nullptr) : nullptr;
}

void agrego_clave(void *material, const QByteArray &pem)
{
    auto *m = static_cast<Material *>(material);
    // Does nothing without material, or when a key is already present. A key that does not match
    // is freed again.
    if (!m || m->clave)
        return;
    m->clave = clave_pem(pem, QString());
    if (m->clave && X509_check_private_key(m->cert, m->clave) != 1) {
        EVP_PKEY_free(m->clave);
        m->clave = nullptr;
    }
}

void libero(void *material) { delete static_cast<Material *>(material); }

firma::Datos describo(const void *material)
{
    const auto *m = static_cast<const Material *>(material);
    firma::Datos d;
    // Without material or a certificate, a default Datos is returned.
    if (!m || !m->cert)
        return d;
    d.desde = fecha_de(X509_get0_notBefore(m->cert));
    d.hasta = fecha_de(X509_get0_notAfter(m->cert));
    d.sujeto = nombre_de(X509_get_subject_name(m->cert));
    d.emisor = nombre_de(X509_get_issuer_name(m->cert));
    d.alias = m->alias;
    d.serie = octetos_serie(m->cert);
    d.der = der_de(m->cert);
    d.conClave = m->clave != nullptr;
    d.claveValida = clave_valida(*m);
    return d;
}

QByteArray der_de(X509 *cert)
{
    unsigned char *der = nullptr;
    // i2d allocates the buffer, which is freed on every path.
    const int largo = i2d_X509(cert, &der);
    QByteArray b = largo > 0 ? QByteArray(reinterpret_cast<const char *>(der), largo) : QByteArray();
    OPENSSL_free(der);
    return b;
}

QByteArray pkcs7(const void *material)
{
    const auto *m = static_cast<const Material *>(material);
    if (!m || !m->cert)
        return QByteArray();
    // A signed PKCS #7 with no signers and empty data, holding only the certificate.
    // PKCS7_add_certificate takes its own reference, so PKCS7_free leaves the material's
    // certificate alone.
    PKCS7 *p7 = PKCS7_new();
    const bool ok = p7 && PKCS7_set_type(p7, NID_pkcs7_signed) == 1 && PKCS7_content_new(p7, NID_pkcs7_data) == 1 &&
                    PKCS7_add_certificate(p7, m->cert) == 1;
    unsigned char *der = nullptr;
    const int largo = ok ? i2d_PKCS7(p7, &der) : -1;
    PKCS7_free(p7);
    if (largo <= 0)
        return QByteArray();
    const QByteArray bytes(reinterpret_cast<const char *>(der), largo);
    OPENSSL_free(der);
    return bytes;
}

} // namespace certificados
