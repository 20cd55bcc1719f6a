// SPDX-License-Identifier: LicenseRef-Orvelina
#include "certificadosfirma.h"
#include "cfedocumentos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace firmas {

namespace {

bool escribo(const QString &archivo, const QByteArray &bytes)
{
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool openssl(const QString &carpeta, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << args.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

QString fecha_certificadosfirma(qint64 segundos)
{
    return QDateTime::currentDateTimeUtc().addSecs(segundos).toString(QStringLiteral("yyyyMMddHHmmss'Z'"));
}

QTemporaryDir &carpeta_proceso()
{
    static QTemporaryDir d;
    return d;
}

} // namespace

Certificado hago(const QString &carpeta, const QString &nombre, const QString &sujeto, const QString &serie,
                 qint64 desde, qint64 hasta, int bits)
{
    const QDir dir(carpeta);
    const QString trabajo = dir.filePath(nombre + QStringLiteral(".ca"));
    QDir().mkpath(trabajo);
    // openssl ca signs with dates of our choosing; its database is per
    // certificate so subjects may repeat.
    escribo(trabajo + QStringLiteral("/ca.cnf"), "[ ca ]\ndefault_ca = propia\n"
                                                 "[ propia ]\ndir = .\ndatabase = index.txt\nnew_certs_dir = .\n"
                                                 "serial = serial\ndefault_md = sha256\npolicy = libre\n"
                                                 "unique_subject = no\nemail_in_dn = yes\n"
                                                 "[ libre ]\ncountryName = optional\nstateOrProvinceName = optional\n"
                                                 "localityName = optional\norganizationName = optional\n"
                                                 "organizationalUnitName = optional\nserialNumber = optional\n"
                                                 "commonName = supplied\nemailAddress = optional\n");
    escribo(trabajo + QStringLiteral("/index.txt"), QByteArray());
    escribo(trabajo + QStringLiteral("/serial"), serie.toLatin1() + '\n');
    Certificado c;
    c.pem = dir.filePath(nombre + QStringLiteral(".pem"));
    c.clave = dir.filePath(nombre + QStringLiteral(".key"));
    c.p12 = dir.filePath(nombre + QStringLiteral(".p12"));
    const QString csr = trabajo + QStringLiteral("/pedido.csr");
    c.ok = openssl(trabajo, {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:%1").arg(bits),
                             QStringLiteral("-out"), c.clave}) &&
           openssl(trabajo, {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"), c.clave,
                             QStringLiteral("-subj"), sujeto, QStringLiteral("-out"), csr}) &&
           openssl(trabajo,
                   {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                    QStringLiteral("-selfsign"), QStringLiteral("-preserveDN"), QStringLiteral("-keyfile"), c.clave,
                    QStringLiteral("-in"), csr, QStringLiteral("-out"), c.pem, QStringLiteral("-notext"),
                    QStringLiteral("-startdate"), fecha_certificadosfirma(desde), QStringLiteral("-enddate"),
                    fecha_certificadosfirma(hasta)}) &&
           openssl(trabajo, {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), c.pem,
                             QStringLiteral("-inkey"), c.clave, QStringLiteral("-name"),
                             QStringLiteral("Orvelina firma"), QStringLiteral("-passout"),
                             QStringLiteral("pass:") + QLatin1String(kClaveP12), QStringLiteral("-out"), c.p12});
    return c;
}

const Certificado &empresa()
{
    static const Certificado c =
        hago(carpeta_proceso().path(), QStringLiteral("empresa"),
             QStringLiteral("/C=UY/O=Orvelina Transportes/serialNumber=RUC%1/CN=Orvelina Transportes SA")
                 .arg(QLatin1String(kRutEmpresa)),
             QStringLiteral("0100"), -3600, 2 * 86400);
    return c;
}

const Certificado &dgi()
{
    static const Certificado c =
        hago(carpeta_proceso().path(), QStringLiteral("dgi"), QStringLiteral("/C=UY/O=DGI/CN=CERT_DGI_EFACTURA"),
             QStringLiteral("2A"), -3600, 2 * 86400, 2048);
    return c;
}

const Certificado &proveedor()
{
    static const Certificado c = hago(
        carpeta_proceso().path(), QStringLiteral("proveedor"),
        QStringLiteral("/C=UY/O=Proveedor SRL/serialNumber=RUC%1/CN=Proveedor SRL").arg(QLatin1String(kRutProveedor)),
        QStringLiteral("0A"), -3600, 2 * 86400);
    return c;
}

Salida xmlsec1(const QStringList &argumentos, const QByteArray &documento)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("documento.xml"));
    Salida s;
    if (!escribo(archivo, documento))
        return s;
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), argumentos + QStringList{archivo});
    if (!p.waitForFinished(60000))
        return s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.salida = p.readAllStandardOutput();
    s.errores = QString::fromLocal8Bit(p.readAllStandardError());
    return s;
}

QString cfe_golden(const QString &tipo)
{
    QFile f(QDir(muestras::carpeta_datos()).filePath(QStringLiteral("cfe_%1.xml").arg(tipo)));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString t = QString::fromUtf8(f.readAll()).trimmed();
    t.remove(QRegularExpression(QStringLiteral("<Adenda>.*</Adenda>$")));
    return t;
}

QString verifico(const QByteArray &documento, const Certificado &cert)
{
    const Salida s = xmlsec1({QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), cert.pem}, documento);
    return s.codigo == 0 ? QString() : QStringLiteral("xmlsec1 (%1): %2").arg(s.codigo).arg(s.errores);
}

} // namespace firmas
