// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tx509certificate.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/registro.h"
#include "common/utilidades.h"
#include "efactura/modulofirma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

// The certificate and its private key as the signing module holds them, and
// what it says of them; shared by the objects that use them.
struct TX509Certificate::Material {
    // The signing module's handle. It is owned here and freed by the destructor through libero.
    void *material;
    firma::Datos datos;

    // The description is taken once, when the handle is wrapped, so readers of datos never ask the
    // module again.
    explicit Material(void *m) : material(m), datos(firma::modulo().describo(m)) {}
    ~Material() { firma::modulo().libero(material); }
    // A copy would free the same handle twice; holders share one Material through std::shared_ptr
    // instead.
    Material(const Material &) = delete;
    Material &operator=(const Material &) = delete;
};

namespace {

using Material = TX509Certificate::Material;

const QString kClaveAlmacen = QStringLiteral("Software\\Vexmundal\\Certificados");

// With ok, a caller can tell a file that could not be opened from one that opened but is empty:
// both give empty bytes.
QByteArray leo_archivo(const QString &archivo, bool *ok = nullptr)
{
    QFile f(archivo);
    const bool abierto = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = abierto;
    return abierto ? f.readAll() : QByteArray();
}

// What a reader of the module gave; null when it read nothing.
std::shared_ptr<Material> leido(void *m) { return m ? std::make_shared<Material>(m) : nullptr; }

// The issuer's name, its components most specific first, joined by ",".
QString unique_id(const QString &nombre)
{
    // The leading character (the "/" that opens the name) is dropped; parts are then taken in
    // order and each new one is put in front of those already joined, so the last part comes
    // first. The loop ends at the first empty part, so an empty component in the middle ends the
    // id there.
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

bool vigente(const firma::Datos &d, const QDateTime &momento)
{
    // A missing date makes the certificate not valid. Both ends are inclusive.
    return d.desde.isValid() && d.hasta.isValid() && d.desde <= momento && d.hasta >= momento;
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
    if (archivos.isEmpty())
        return lista;
    const firma::Modulo &modulo = firma::modulo();
    for (const QString &nombre : archivos) {
        const QByteArray bytes = leo_archivo(dir.filePath(nombre));
        const QString ext = QFileInfo(nombre).suffix().toLower();
        // ".p12" and ".pfx" files are opened with an empty password, since the store holds them
        // without one; every other extension goes to the general reader.
        void *m = ext == QLatin1String("p12") || ext == QLatin1String("pfx") ? modulo.de_pkcs12(bytes, QString())
                                                                            : modulo.de_archivo(bytes);
        // Files the module cannot read are skipped without error.
        if (!m)
            continue;
        // A key file is looked for only when the certificate has no key yet. completeBaseName
        // keeps inner dots, so "a.b.pem" looks for "a.b.key".
        if (!modulo.describo(m).conClave) {
            const QString archivoClave = dir.filePath(QFileInfo(nombre).completeBaseName() + QStringLiteral(".key"));
            if (QFile::exists(archivoClave))
                modulo.agrego_clave(m, leo_archivo(archivoClave));
        }
        // leido describes the handle again, so the description includes a key added just above.
        lista << leido(m);
    }
    return lista;
}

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
    // The number is built one hex digit at a time as value*16+digit, carried through base-10
    // digits. For "1F": '1' gives [1]; then 'F' gives 1*16+15=31, so [1,3], printed as "31".
    std::vector<int> digitos{0}; // decimal digits, least significant first
    int bits = 0;
    for (const QChar c : hexa) {
        bool ok = false;
        const int v = QString(c).toInt(&ok, 16);
        if (!ok)
            throw EOrvError(QStringLiteral("El numero de serie \"%1\" no es hexadecimal.").arg(hexa));
        // Counts significant bits. Leading zeros add none, the first nonzero digit adds its own
        // bit length (1 for 1, 2 for 2-3, 3 for 4-7, 4 for 8-F), and every later digit adds 4. So
        // "00FF" counts 8 bits.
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
    // Digits are stored least significant first and printed in reverse. An empty or all-zero text
    // leaves [0], giving "0".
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
    // The setting is trimmed. A missing key or a blank value falls back to "certificados" under
    // the application data folder. The folder is not created here.
    if (reg.OpenKeyReadOnly(kClaveAlmacen))
        carpeta = reg.ReadString(QStringLiteral("Carpeta")).trimmed();
    if (carpeta.isEmpty())
        carpeta = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                      .filePath(QStringLiteral("certificados"));
    return carpeta;
}

const void *TX509Certificate::material() const { return material_ ? material_->material : nullptr; }

void TX509Certificate::comparto(const TX509Certificate &otro)
{
    // Sharing the same pointer means the module's handle is freed only when its last holder lets
    // go. Going through tomo recomputes the description, which may raise.
    if (otro.material_) {
        tomo(otro.material_);
        return;
    }
    // Sharing one that holds nothing leaves nothing: keeping the certificate
    // held before would sign with it in the other one's place.
    material_.reset();
    // Only the fields cargo_datos fills are reset; the expiry, revocation, root and version fields
    // are left alone.
    FValidFrom = FValidTo = QDateTime();
    FSubjectData = FIssuerData = TCertData();
    FSerialNumber.clear();
    FSerialNumberDec.clear();
    FRut.clear();
}

bool TX509Certificate::tomo(std::shared_ptr<Material> m)
{
    // A null handle, from a reader that read nothing or a store search with no match, answers
    // false and changes nothing.
    if (!m)
        return false;
    // A certificate that cannot be described (a serial number too long to
    // write in decimal) leaves the one held, and its description, as they were.
    std::shared_ptr<Material> antes = std::exchange(material_, std::move(m));
    try {
        cargo_datos();
    } catch (...) {
        material_ = std::move(antes);
        throw;
    }
    return true;
}

bool TX509Certificate::LoadFromFile(const QString &Filename)
{
    bool ok = false;
    const QByteArray bytes = leo_archivo(Filename, &ok);
    // A file that cannot be opened answers false before the module is called.
    return ok && tomo(leido(firma::modulo().de_archivo(bytes)));
}

bool TX509Certificate::LoadFromPfx(const QString &filename, const QString &pass)
{
    bool ok = false;
    const QByteArray bytes = leo_archivo(filename, &ok);
    return ok && tomo(leido(firma::modulo().de_pkcs12(bytes, pass)));
}

bool TX509Certificate::LoadFromPem(const QString &certificado, const QString &archivoClave, const QString &pass)
{
    bool okCert = false, okClave = false;
    const QByteArray bytesCert = leo_archivo(certificado, &okCert);
    const QByteArray bytesClave = leo_archivo(archivoClave, &okClave);
    if (!okCert || !okClave)
        return false;
    return tomo(leido(firma::modulo().de_pem(bytesCert, bytesClave, pass)));
}

bool TX509Certificate::LoadFromBase64(const QString &encodedCert)
{
    // Unlike the other loaders, a text that is no certificate raises instead of answering false.
    const QByteArray der = QByteArray::fromBase64(encodedCert.toLatin1());
    std::shared_ptr<Material> m = leido(firma::modulo().de_der(der));
    if (!m)
        throw EOrvError(QStringLiteral("El texto no contiene un certificado valido."));
    return tomo(m);
}

bool TX509Certificate::LoadByCommonName(const QString &CommonName)
{
    std::shared_ptr<Material> tomado;
    const QDateTime ahora = ahora_utc();
    // Later matches overwrite earlier ones, so the last in name order wins. Only expiry is checked
    // here, not the start date.
    for (const auto &m : almacen())
        if (m->datos.sujeto.CommonName == CommonName && m->datos.hasta > ahora)
            tomado = m;
    return tomo(tomado);
}

bool TX509Certificate::LoadByRUT(const QString &Rut)
{
    std::shared_ptr<Material> tomado;
    const QDateTime ahora = ahora_utc();
    for (const auto &m : almacen()) {
        const QString &sujeto = m->datos.sujeto.texto;
        const qsizetype sn = sujeto.indexOf(QLatin1String("/SN="));
        // The offset skips "/SN=" and three more characters, whatever they are, then takes 12.
        if (sn >= 0 && sujeto.mid(sn + 7, 12) == Rut && m->datos.hasta > ahora)
            tomado = m;
    }
    return tomo(tomado);
}

bool TX509Certificate::LoadByIssuerSerial(const QString &, const QString &) { return false; }

bool TX509Certificate::SaveToFile(const QString &Filename) const
{
    if (!material_)
        return false;
    // Answers false when the module gives no PKCS #7 bytes.
    const QByteArray bytes = firma::modulo().pkcs7(material_->material);
    if (bytes.isEmpty())
        return false;
    return archivo_grabado(Filename, bytes);
}

bool TX509Certificate::HasPrivateKey() const { return material_ && material_->datos.conClave; }

QString TX509Certificate::GetEncodeCert() const
{
    return material_ ? QString::fromLatin1(material_->datos.der.toBase64()) : QString();
}

orv::ListaCombo TX509Certificate::cargo_combo_certificados(bool vigentes, bool Pk)
{
    const QDateTime ahora = ahora_utc();
    QStringList nombres;
    for (const auto &m : almacen())
        if ((!vigentes || vigente(m->datos, ahora)) && (!Pk || m->datos.claveValida))
            nombres << m->datos.sujeto.CommonName;
    nombres.sort(Qt::CaseInsensitive);
    orv::ListaCombo l;
    for (const QString &n : std::as_const(nombres))
        l.agrego(n);
    return l;
}

QString TX509Certificate::texto_sujeto() const { return material_ ? material_->datos.sujeto.texto : QString(); }

QString TX509Certificate::texto_emisor() const { return material_ ? material_->datos.emisor.texto : QString(); }

namespace {

// Only the seven name components are copied; the caller sets FullName, the serial and the unique
// id.
void describo(const firma::Nombre &n, TCertData &d)
{
    d.CommonName = n.CommonName;
    d.Country = n.Country;
    d.Email = n.Email;
    d.Locality = n.Locality;
    d.Organization = n.Organization;
    d.OrganizationUnit = n.OrganizationUnit;
    d.State = n.State;
}

} // namespace

void TX509Certificate::cargo_datos()
{
    // With nothing loaded, the previous description stays.
    if (!material_)
        return;
    const firma::Datos &d = material_->datos;
    // What may raise comes first, before any of the description changes.
    const QString serie = bytes_a_hexa(d.serie).remove(u' ');
    const QString serieDecimal = serie_a_decimal(serie);
    FValidFrom = d.desde;
    FValidTo = d.hasta;

    FSubjectData = TCertData();
    describo(d.sujeto, FSubjectData);
    FSubjectData.FullName = d.alias;
    FSerialNumber = serie;
    FSubjectData.SerialNumber = FSerialNumber;
    FSerialNumberDec = serieDecimal;

    const QString sujeto = texto_sujeto();
    const qsizetype ruc = sujeto.indexOf(QLatin1String("/SN=RUC"));
    // Only a subject carrying "/SN=RUC" yields a RUT (the 12 characters after it); otherwise the
    // RUT is empty.
    FRut = ruc >= 0 ? sujeto.mid(ruc + 7, 12) : QString();

    FIssuerData = TCertData();
    describo(d.emisor, FIssuerData);
    // The issuer's FullName is its common name, while the subject's comes from the module's alias.
    FIssuerData.FullName = FIssuerData.CommonName;
    FIssuerData.UniqueID = unique_id(texto_emisor());
}
