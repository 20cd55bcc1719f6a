// SPDX-License-Identifier: LicenseRef-Orvelina
// The signing and encryption operations, done by the signing module
// (modulofirma.h) on xmlsec1 with OpenSSL.
#include "efactura/tx509signer.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/registro.h"
#include "efactura/cfexml.h"
#include "efactura/edocumento.h"
#include "efactura/modulofirma.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <typeinfo>

namespace {

QByteArray utf8(const QString &t) { return t.toUtf8(); }
QString de_utf8(const QByteArray &b) { return QString::fromUtf8(b); }

// The text as the signer returns it: declaration cut, trimmed; with
// unaLinea also every tab, LF and CR removed.
QString final(const QByteArray &salida, bool unaLinea)
{
    QString t = quito_declaracion_xml(de_utf8(salida));
    if (unaLinea)
        t = cfe::quito_saltos(t);
    return t.trimmed();
}

} // namespace

TX509Signer::TX509Signer() { firma::modulo().inicio(); }
TX509Signer::~TX509Signer() = default;

int TX509Signer::AssignX509Certificate(const TX509Certificate &certificado, bool IncludeX509Cert,
                                       bool IncludeIssuerSerial)
{
    claveFirma_.comparto(certificado);
    conCertificado_ = IncludeX509Cert;
    conEmisorSerie_ = IncludeIssuerSerial;
    asignado_ = true;
    return 0;
}

void TX509Signer::AssignCert(const TX509Certificate &certificado) { Cert.comparto(certificado); }

QString TX509Signer::certificado_dgi()
{
    TRegistro reg;
    QString archivo;
    if (reg.OpenKeyReadOnly(QStringLiteral("Software\\Vexmundal\\Certificados")))
        archivo = reg.ReadString(QStringLiteral("CertificadoDGI")).trimmed();
    if (archivo.isEmpty())
        archivo = QDir(carpeta_debug()).filePath(QStringLiteral("cert/dgi.pem"));
    return archivo;
}

FirmadorCFE TX509Signer::firmador_cfe()
{
    return FirmadorCFE{[this](const QString &cfe) { return SignXmlEFact(cfe); },
                       [this](const QString &complemento) { return Encrypt_Complemento(complemento); }};
}

// ---------------------------------------------------------------- signing

namespace {

// What a certificate outside its validity signs, the tax authority
// refuses: nothing is signed with it.
void exijo_vigente(const TX509Certificate &cert)
{
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const QString nombre = cert.Subject().CommonName;
    const auto fecha = [](const QDateTime &d) { return d.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")); };
    if (!cert.ValidFrom().isValid() || !cert.ValidTo().isValid())
        throw EOrvError(
            QStringLiteral("El certificado de firma \"%1\" no tiene fechas de validez legibles.").arg(nombre));
    if (cert.ValidTo() < ahora)
        throw EOrvError(
            QStringLiteral("El certificado de firma \"%1\" vencio el %2.").arg(nombre, fecha(cert.ValidTo())));
    if (cert.ValidFrom() > ahora)
        throw EOrvError(QStringLiteral("El certificado de firma \"%1\" rige recien desde el %2.")
                            .arg(nombre, fecha(cert.ValidFrom())));
}

// Without a certificate the module raises, after reading the document.
firma::Firmante firmante(const TX509Certificate &cert, bool conCertificado, bool conEmisorSerie, bool asignado)
{
    if (asignado && cert.cargado())
        exijo_vigente(cert);
    return firma::Firmante{asignado ? cert.material() : nullptr, conCertificado, conEmisorSerie};
}

QByteArray ahora() { return cfe::fecha_hora_xml(EDocumento::ahora()).toUtf8(); }

} // namespace

QString TX509Signer::SignXml(const QString &xml)
{
    const firma::Modulo &m = firma::modulo();
    return final(m.firmo_documento(utf8(quito_declaracion_xml(xml)),
                                   firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_), true, false),
                 false);
}

QString TX509Signer::SignXml(QIODevice &stream)
{
    if (!stream.isOpen())
        stream.open(QIODevice::ReadOnly);
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    errores.clear();
    QString texto;
    try {
        // The encoding as declared or as a byte-order mark gives it; a DAE
        // with neither is Latin-1.
        const bool declarada = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                               bytes.startsWith("\xFE\xFF") || bytes.left(100).contains("encoding");
        const firma::Modulo &m = firma::modulo();
        texto = de_utf8(m.firmo_plano(bytes, declarada ? nullptr : "ISO-8859-1",
                                      firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_)));
    } catch (const std::exception &e) {
        errores << QStringLiteral("Exception class name = ") + QString::fromLatin1(typeid(e).name())
                << QStringLiteral("Exception message = ") + exceptionText(e);
        // Nothing is saved from a document that is not signed.
        return QString();
    }
    const qsizetype dae = texto.indexOf(QLatin1String("<DAE"));
    if (dae >= 0)
        texto = texto.mid(dae);
    return quito_declaracion_xml(texto).trimmed();
}

QString TX509Signer::SignXmlEFact(const QString &xml)
{
    const firma::Modulo &m = firma::modulo();
    // A signed document is left as it came.
    if (m.firmado(utf8(quito_declaracion_xml(xml))))
        return xml;
    // Line breaks and tabs go before signing: the result is one line, and
    // removing them afterwards would change what was signed.
    return final(m.firmo_efactura(utf8(cfe::quito_saltos(quito_declaracion_xml(xml))), ahora,
                                  firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_)),
                 true);
}

QString TX509Signer::SignXmlDGI(const QString &xml)
{
    const firma::Modulo &m = firma::modulo();
    return final(m.firmo_documento(utf8(cfe::quito_saltos(quito_declaracion_xml(xml))),
                                   firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_), false, true),
                 true);
}

// ---------------------------------------------------------------- SOAP

QString TX509Signer::SignSoap(const QString &envelope)
{
    return final(firma::modulo().firmo_soap(utf8(quito_declaracion_xml(envelope)),
                                            firmante(claveFirma_, true, false, asignado_)),
                 false);
}

// ---------------------------------------------------------------- the fiscal complement

QString TX509Signer::Encrypt_Complemento(const QString &texto)
{
    const QString archivo = certificado_dgi();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrvError(QStringLiteral("No se puede abrir el certificado de DGI ") + archivo + QStringLiteral(": ") +
                        f.errorString());
    const QByteArray pem = f.readAll();
    return final(firma::modulo().cifro_complemento(utf8(cfe::quito_saltos(quito_declaracion_xml(texto))), pem, archivo),
                 true);
}
