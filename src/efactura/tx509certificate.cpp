// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tx509certificate.h"

#include "common/error.h"
#include "common/registro.h"
#include "common/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <algorithm>

// The certificate and its private key, shared by the objects that use them.
struct TX509Certificate::Material {
    X509 *cert = nullptr;
    EVP_PKEY *clave = nullptr;
    QString alias; // the friendly name of a PKCS #12 file

    Material(X509 *c, EVP_PKEY *k) : cert(c), clave(k) {}
    ~Material()
    {
        X509_free(cert);
        EVP_PKEY_free(clave);
    }
    Material(const Material &) = delete;
    Material &operator=(const Material &) = delete;
};

namespace {

using Material = TX509Certificate::Material;

const QString kClaveAlmacen = QStringLiteral("Software\\Vexmundal\\Certificados");

struct BioLibre {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioLibre>;

Bio bio_de(const QByteArray &bytes) { return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size()))); }

QByteArray leo_archivo(const QString &archivo, bool *ok = nullptr)
{
    QFile f(archivo);
    const bool abierto = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = abierto;
    return abierto ? f.readAll() : QByteArray();
}

// OpenSSL's default would ask for a pass phrase on the terminal.
int clave_dada(char *buf, int size, int, void *u)
{
    const QByteArray *pass = static_cast<const QByteArray *>(u);
    if (!pass || pass->size() >= size)
        return -1;
    std::copy(pass->cbegin(), pass->cend(), buf);
    return int(pass->size());
}

EVP_PKEY *clave_pem(const QByteArray &bytes, const QString &pass)
{
    QByteArray p = pass.toUtf8();
    Bio b = bio_de(bytes);
    return PEM_read_bio_PrivateKey(b.get(), nullptr, clave_dada, &p);
}

std::shared_ptr<Material> de_pkcs12(const QByteArray &bytes, const QString &pass)
{
    Bio b = bio_de(bytes);
    PKCS12 *p12 = d2i_PKCS12_bio(b.get(), nullptr);
    if (!p12)
        return nullptr;
    EVP_PKEY *clave = nullptr;
    X509 *cert = nullptr;
    const QByteArray p = pass.toUtf8();
    const bool ok = PKCS12_parse(p12, p.constData(), &clave, &cert, nullptr) == 1 && cert;
    PKCS12_free(p12);
    if (!ok) {
        EVP_PKEY_free(clave);
        X509_free(cert);
        return nullptr;
    }
    auto m = std::make_shared<Material>(cert, clave);
    int largo = 0;
    if (const unsigned char *alias = X509_alias_get0(cert, &largo))
        m->alias = QString::fromUtf8(reinterpret_cast<const char *>(alias), largo);
    return m;
}

X509 *de_pkcs7(const QByteArray &bytes)
{
    Bio b = bio_de(bytes);
    PKCS7 *p7 = d2i_PKCS7_bio(b.get(), nullptr);
    if (!p7) {
        Bio pem = bio_de(bytes);
        p7 = PEM_read_bio_PKCS7(pem.get(), nullptr, nullptr, nullptr);
    }
    if (!p7)
        return nullptr;
    X509 *cert = nullptr;
    if (PKCS7_type_is_signed(p7) && p7->d.sign && p7->d.sign->cert && sk_X509_num(p7->d.sign->cert) > 0) {
        cert = sk_X509_value(p7->d.sign->cert, 0);
        X509_up_ref(cert);
    }
    PKCS7_free(p7);
    return cert;
}

// A certificate file in any form; its key when the PEM file holds one.
std::shared_ptr<Material> de_archivo(const QByteArray &bytes)
{
    {
        Bio b = bio_de(bytes);
        if (X509 *cert = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr))
            return std::make_shared<Material>(cert, clave_pem(bytes, QString()));
    }
    {
        Bio b = bio_de(bytes);
        if (X509 *cert = d2i_X509_bio(b.get(), nullptr))
            return std::make_shared<Material>(cert, nullptr);
    }
    if (X509 *cert = de_pkcs7(bytes))
        return std::make_shared<Material>(cert, nullptr);
    return de_pkcs12(bytes, QString());
}

QDateTime fecha_de(const ASN1_TIME *t)
{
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
    default: {
        const char *sn = OBJ_nid2sn(nid);
        return sn ? QString::fromLatin1(sn) : QStringLiteral("OID");
    }
    }
}

QString valor_entrada(const X509_NAME_ENTRY *e)
{
    unsigned char *utf8 = nullptr;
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
        t += u'/' + nombre_atributo(OBJ_obj2nid(X509_NAME_ENTRY_get_object(e))) + u'=' + valor_entrada(e);
    }
    return t;
}

// The value of the last attribute of that kind; empty when none.
QString atributo(const X509_NAME *n, int nid)
{
    QString v;
    for (int i = -1; n && (i = X509_NAME_get_index_by_NID(n, nid, i)) >= 0;)
        v = valor_entrada(X509_NAME_get_entry(n, i));
    return v;
}

void describo(const X509_NAME *n, TCertData &d)
{
    d.CommonName = atributo(n, NID_commonName);
    d.Country = atributo(n, NID_countryName);
    d.Email = atributo(n, NID_pkcs9_emailAddress);
    d.Locality = atributo(n, NID_localityName);
    d.Organization = atributo(n, NID_organizationName);
    d.OrganizationUnit = atributo(n, NID_organizationalUnitName);
    d.State = atributo(n, NID_stateOrProvinceName);
}

// The serial number's content octets as the certificate carries them (a
// leading zero octet stays).
QByteArray octetos_serie(const X509 *cert)
{
    const ASN1_INTEGER *s = X509_get0_serialNumber(cert);
    unsigned char *der = nullptr;
    const int largo = i2d_ASN1_INTEGER(s, &der);
    QByteArray octetos;
    if (largo > 2 && der) {
        // Tag, length (short or long form), content.
        int desde = 2;
        if (der[1] & 0x80)
            desde += der[1] & 0x7F;
        octetos = QByteArray(reinterpret_cast<const char *>(der) + desde, largo - desde);
    }
    OPENSSL_free(der);
    return octetos;
}

// The issuer's name, its components most specific first, joined by ",".
QString unique_id(const QString &nombre)
{
    QString resto = nombre.mid(1);
    QString id;
    for (int n = 1;; ++n) {
        const QString parte = doy_token(resto, n, u'/', true);
        if (parte.isEmpty())
            break;
        id = id.isEmpty() ? parte : parte + u',' + id;
    }
    return id;
}

QDateTime ahora_utc() { return QDateTime::currentDateTimeUtc(); }

bool vigente(const X509 *cert, const QDateTime &momento)
{
    const QDateTime desde = fecha_de(X509_get0_notBefore(cert));
    const QDateTime hasta = fecha_de(X509_get0_notAfter(cert));
    return desde.isValid() && hasta.isValid() && desde <= momento && hasta >= momento;
}

// The store's certificates in name order, each with its key when found.
QList<std::shared_ptr<Material>> almacen()
{
    QList<std::shared_ptr<Material>> lista;
    const QDir dir(TX509Certificate::carpeta_almacen());
    const QStringList archivos =
        dir.entryList({QStringLiteral("*.p12"), QStringLiteral("*.pfx"), QStringLiteral("*.pem"),
                       QStringLiteral("*.crt"), QStringLiteral("*.cer"), QStringLiteral("*.der")},
                      QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &nombre : archivos) {
        const QByteArray bytes = leo_archivo(dir.filePath(nombre));
        const QString ext = QFileInfo(nombre).suffix().toLower();
        std::shared_ptr<Material> m = ext == QLatin1String("p12") || ext == QLatin1String("pfx")
                                          ? de_pkcs12(bytes, QString())
                                          : de_archivo(bytes);
        if (!m)
            continue;
        if (!m->clave) {
            const QString archivoClave = dir.filePath(QFileInfo(nombre).completeBaseName() + QStringLiteral(".key"));
            if (QFile::exists(archivoClave)) {
                m->clave = clave_pem(leo_archivo(archivoClave), QString());
                if (m->clave && X509_check_private_key(m->cert, m->clave) != 1) {
                    EVP_PKEY_free(m->clave);
                    m->clave = nullptr;
                }
            }
        }
        lista << m;
    }
    return lista;
}

bool clave_valida(const Material &m) { return m.clave && X509_check_private_key(m.cert, m.clave) == 1; }

} // namespace

// ---------------------------------------------------------------- routines

QString bytes_a_hexa(const QByteArray &bytes)
{
    QString t;
    for (const char b : bytes)
        t += QStringLiteral("%1 ").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).toUpper();
    return t;
}

QString serie_a_decimal(const QString &hexa)
{
    std::vector<int> digitos{0}; // decimal digits, least significant first
    int bits = 0;
    for (const QChar c : hexa) {
        bool ok = false;
        const int v = QString(c).toInt(&ok, 16);
        if (!ok)
            throw EOrvError(QStringLiteral("El numero de serie \"%1\" no es hexadecimal.").arg(hexa));
        if (bits > 0 || v > 0)
            bits = bits > 0 ? bits + 4 : (v >= 8 ? 4 : v >= 4 ? 3 : v >= 2 ? 2 : 1);
        if (bits > 191)
            throw EOrvError(QStringLiteral("El numero de serie %1 es demasiado largo.").arg(hexa));
        int acarreo = v;
        for (int &d : digitos) {
            const int x = d * 16 + acarreo;
            d = x % 10;
            acarreo = x / 10;
        }
        for (; acarreo > 0; acarreo /= 10)
            digitos.push_back(acarreo % 10);
    }
    QString t;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it)
        t += QChar(u'0' + *it);
    return t;
}

// ---------------------------------------------------------------- the certificate

TX509Certificate::TX509Certificate() = default;
TX509Certificate::~TX509Certificate() = default;

QString TX509Certificate::carpeta_almacen()
{
    TRegistro reg;
    QString carpeta;
    if (reg.OpenKeyReadOnly(kClaveAlmacen))
        carpeta = reg.ReadString(QStringLiteral("Carpeta")).trimmed();
    if (carpeta.isEmpty())
        carpeta = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                      .filePath(QStringLiteral("certificados"));
    return carpeta;
}

X509 *TX509Certificate::cert() const { return material_ ? material_->cert : nullptr; }
EVP_PKEY *TX509Certificate::clave() const { return material_ ? material_->clave : nullptr; }

void TX509Certificate::comparto(const TX509Certificate &otro)
{
    if (otro.material_)
        tomo(otro.material_);
}

bool TX509Certificate::tomo(std::shared_ptr<Material> m)
{
    if (!m || !m->cert)
        return false;
    material_ = std::move(m);
    cargo_datos();
    return true;
}

bool TX509Certificate::LoadFromFile(const QString &Filename)
{
    bool ok = false;
    const QByteArray bytes = leo_archivo(Filename, &ok);
    return ok && tomo(de_archivo(bytes));
}

bool TX509Certificate::LoadFromPfx(const QString &filename, const QString &pass)
{
    bool ok = false;
    const QByteArray bytes = leo_archivo(filename, &ok);
    return ok && tomo(de_pkcs12(bytes, pass));
}

bool TX509Certificate::LoadFromPem(const QString &certificado, const QString &archivoClave, const QString &pass)
{
    bool okCert = false, okClave = false;
    const QByteArray bytesCert = leo_archivo(certificado, &okCert);
    const QByteArray bytesClave = leo_archivo(archivoClave, &okClave);
    if (!okCert || !okClave)
        return false;
    Bio b = bio_de(bytesCert);
    X509 *cert = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr);
    if (!cert)
        return false;
    auto m = std::make_shared<Material>(cert, clave_pem(bytesClave, pass));
    return clave_valida(*m) && tomo(m);
}

bool TX509Certificate::LoadFromBase64(const QString &encodedCert)
{
    const QByteArray der = QByteArray::fromBase64(encodedCert.toLatin1());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *cert = d2i_X509(nullptr, &p, long(der.size()));
    if (!cert)
        throw EOrvError(QStringLiteral("El texto no contiene un certificado valido."));
    return tomo(std::make_shared<Material>(cert, nullptr));
}

bool TX509Certificate::LoadByCommonName(const QString &CommonName)
{
    std::shared_ptr<Material> tomado;
    const QDateTime ahora = ahora_utc();
    for (const auto &m : almacen())
        if (atributo(X509_get_subject_name(m->cert), NID_commonName) == CommonName &&
            fecha_de(X509_get0_notAfter(m->cert)) > ahora)
            tomado = m;
    return tomo(tomado);
}

bool TX509Certificate::LoadByRUT(const QString &Rut)
{
    std::shared_ptr<Material> tomado;
    const QDateTime ahora = ahora_utc();
    for (const auto &m : almacen()) {
        const QString sujeto = texto_nombre(X509_get_subject_name(m->cert));
        const qsizetype sn = sujeto.indexOf(QLatin1String("/SN="));
        if (sn >= 0 && sujeto.mid(sn + 7, 12) == Rut && fecha_de(X509_get0_notAfter(m->cert)) > ahora)
            tomado = m;
    }
    return tomo(tomado);
}

bool TX509Certificate::LoadByIssuerSerial(const QString &, const QString &) { return false; }

bool TX509Certificate::SaveToFile(const QString &Filename) const
{
    if (!cert())
        return false;
    PKCS7 *p7 = PKCS7_new();
    bool ok = p7 && PKCS7_set_type(p7, NID_pkcs7_signed) == 1 && PKCS7_content_new(p7, NID_pkcs7_data) == 1 &&
              PKCS7_add_certificate(p7, cert()) == 1;
    unsigned char *der = nullptr;
    const int largo = ok ? i2d_PKCS7(p7, &der) : -1;
    PKCS7_free(p7);
    if (largo <= 0)
        return false;
    const QByteArray bytes(reinterpret_cast<const char *>(der), largo);
    OPENSSL_free(der);
    QFile f(Filename);
    ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    return f.flush() && ok;
}

bool TX509Certificate::HasPrivateKey() const { return clave() != nullptr; }

QString TX509Certificate::GetEncodeCert() const
{
    if (!cert())
        return QString();
    unsigned char *der = nullptr;
    const int largo = i2d_X509(cert(), &der);
    if (largo <= 0)
        return QString();
    const QByteArray bytes(reinterpret_cast<const char *>(der), largo);
    OPENSSL_free(der);
    return QString::fromLatin1(bytes.toBase64());
}

orv::ListaCombo TX509Certificate::cargo_combo_certificados(bool vigentes, bool Pk)
{
    const QDateTime ahora = ahora_utc();
    QStringList nombres;
    for (const auto &m : almacen())
        if ((!vigentes || vigente(m->cert, ahora)) && (!Pk || clave_valida(*m)))
            nombres << atributo(X509_get_subject_name(m->cert), NID_commonName);
    nombres.sort(Qt::CaseInsensitive);
    orv::ListaCombo l;
    for (const QString &n : std::as_const(nombres))
        l.agrego(n);
    return l;
}

QString TX509Certificate::texto_sujeto() const
{
    return cert() ? texto_nombre(X509_get_subject_name(cert())) : QString();
}

QString TX509Certificate::texto_emisor() const
{
    return cert() ? texto_nombre(X509_get_issuer_name(cert())) : QString();
}

void TX509Certificate::cargo_datos()
{
    X509 *c = cert();
    if (!c)
        return;
    FValidFrom = fecha_de(X509_get0_notBefore(c));
    FValidTo = fecha_de(X509_get0_notAfter(c));

    FSubjectData = TCertData();
    describo(X509_get_subject_name(c), FSubjectData);
    FSubjectData.FullName = material_->alias;
    FSerialNumber = bytes_a_hexa(octetos_serie(c)).remove(u' ');
    FSubjectData.SerialNumber = FSerialNumber;
    FSerialNumberDec = serie_a_decimal(FSerialNumber);

    const QString sujeto = texto_sujeto();
    const qsizetype ruc = sujeto.indexOf(QLatin1String("/SN=RUC"));
    FRut = ruc >= 0 ? sujeto.mid(ruc + 7, 12) : QString();

    FIssuerData = TCertData();
    describo(X509_get_issuer_name(c), FIssuerData);
    FIssuerData.FullName = FIssuerData.CommonName;
    FIssuerData.UniqueID = unique_id(texto_emisor());
}
