// SPDX-License-Identifier: LicenseRef-Orvelina
// The signing and encryption operations, on xmlsec1 with OpenSSL.
#include "efactura/tx509signer.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/registro.h"
#include "efactura/cfexml.h"
#include "efactura/edocumento.h"
#include "efactura/xmlseguridad.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <libxml/c14n.h>
#include <libxml/valid.h>
#include <openssl/x509.h>
#include <typeinfo>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlenc.h>
#include <xmlsec/xmltree.h>

using xmlseg::Doc;

namespace {

const char *const kClaveDgi = "CERT_DGI_EFACTURA";
const char kWsse[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char kWsu[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const char kX509v3[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
const char kBase64Binary[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
const char kSoap11[] = "http://schemas.xmlsoap.org/soap/envelope/";

const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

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

// A Signature child of the document element (name without prefix and case).
xmlNode *firma_de(xmlNode *raiz)
{
    for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c).compare(QLatin1String("Signature"), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// A CFE gets its signature time stamp when it has none: the first child of
// a CFE is its document-type element; envelopes and acknowledgements open
// with their Caratula and get nothing.
void sello_tmst(xmlNode *raiz)
{
    xmlNode *tipo = xmlseg::primer_hijo(raiz);
    if (!tipo || xmlseg::nombre(tipo) == QLatin1String("Caratula"))
        return;
    for (xmlNode *c = xmlseg::primer_hijo(tipo); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c) == QLatin1String("TmstFirma"))
            return;
    const QByteArray ahora = cfe::fecha_hora_xml(EDocumento::ahora()).toUtf8();
    xmlNode *tmst = xmlNewDocNode(tipo->doc, tipo->ns, x("TmstFirma"), x(ahora.constData()));
    if (tipo->children)
        xmlAddPrevSibling(tipo->children, tmst);
    else
        xmlAddChild(tipo, tmst);
}

} // namespace

TX509Signer::TX509Signer() { xmlseg::inicio(); }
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

xmlseg::Firmante firmante(const TX509Certificate &cert, bool conCertificado, bool conEmisorSerie, bool asignado)
{
    if (!asignado || !cert.cargado())
        throw EOrvError(QStringLiteral("No se asigno el certificado con que firmar."));
    return xmlseg::Firmante{cert.cert(), cert.clave(), conCertificado, conEmisorSerie};
}

// An element signed as a document of its own, put back where it was.
void firmo_aparte(xmlNode *elemento, const xmlseg::Firmante &f)
{
    Doc aparte = xmlseg::leo(xmlseg::documento_de(elemento));
    xmlNode *raiz = xmlDocGetRootElement(aparte.get());
    if (firma_de(raiz))
        return;
    sello_tmst(raiz);
    xmlseg::firmo(aparte.get(), raiz, f);
    xmlNode *firmado = xmlDocCopyNode(raiz, elemento->doc, 1);
    if (!firmado)
        throw EOrvError(QStringLiteral("No hay memoria para copiar el CFE firmado."));
    xmlReplaceNode(elemento, firmado);
    xmlFreeNode(elemento);
}

} // namespace

QString TX509Signer::SignXml(const QString &xml)
{
    Doc doc = xmlseg::leo(utf8(quito_declaracion_xml(xml)));
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    if (xmlNode *anterior = firma_de(raiz)) {
        xmlUnlinkNode(anterior);
        xmlFreeNode(anterior);
    }
    xmlseg::firmo(doc.get(), raiz, firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_));
    return final(xmlseg::canonico(doc.get(), XML_C14N_1_0, false), false);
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
        // The encoding as declared; a DAE without declaration is Latin-1.
        const bool declarada = bytes.left(100).contains("encoding");
        Doc doc = xmlseg::leo(bytes, declarada ? nullptr : "ISO-8859-1");
        xmlseg::firmo(doc.get(), xmlDocGetRootElement(doc.get()),
                      firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_));
        texto = de_utf8(xmlseg::plano(doc.get()));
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
    {
        // A signed document is left as it came.
        Doc previo = xmlseg::leo(utf8(quito_declaracion_xml(xml)));
        xmlNode *raiz = xmlDocGetRootElement(previo.get());
        for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c))
            if (xmlseg::nombre(c) == QLatin1String("Signature"))
                return xml;
    }
    // Line breaks and tabs go before signing: the result is one line, and
    // removing them afterwards would change what was signed.
    Doc doc = xmlseg::leo(utf8(cfe::quito_saltos(quito_declaracion_xml(xml))));
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    const xmlseg::Firmante f = firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_);
    QList<xmlNode *> cfes;
    for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c) == QLatin1String("CFE"))
            cfes << c;
    if (cfes.isEmpty()) {
        sello_tmst(raiz);
        xmlseg::firmo(doc.get(), raiz, f);
    } else {
        for (xmlNode *c : cfes)
            firmo_aparte(c, f);
    }
    return final(xmlseg::plano(doc.get()), true);
}

QString TX509Signer::SignXmlDGI(const QString &xml)
{
    Doc doc = xmlseg::leo(utf8(cfe::quito_saltos(quito_declaracion_xml(xml))));
    xmlseg::firmo(doc.get(), xmlDocGetRootElement(doc.get()),
                  firmante(claveFirma_, conCertificado_, conEmisorSerie_, asignado_));
    return final(xmlseg::canonico(doc.get(), XML_C14N_1_0, false), true);
}

// ---------------------------------------------------------------- SOAP

namespace {

xmlNode *hijo_soap(xmlNode *padre, const char *nombre)
{
    for (xmlNode *c = xmlseg::primer_hijo(padre); c; c = xmlseg::siguiente(c))
        if (xmlStrEqual(c->name, x(nombre)) && c->ns && xmlStrEqual(c->ns->href, x(kSoap11)))
            return c;
    return nullptr;
}

QByteArray der_de(X509 *cert)
{
    unsigned char *der = nullptr;
    const int largo = i2d_X509(cert, &der);
    QByteArray b = largo > 0 ? QByteArray(reinterpret_cast<const char *>(der), largo) : QByteArray();
    OPENSSL_free(der);
    return b;
}

} // namespace

QString TX509Signer::SignSoap(const QString &envelope)
{
    const xmlseg::Firmante f = firmante(claveFirma_, true, false, asignado_);
    Doc doc = xmlseg::leo(utf8(quito_declaracion_xml(envelope)));
    xmlNode *sobre = xmlDocGetRootElement(doc.get());
    xmlNode *cuerpo = hijo_soap(sobre, "Body");
    if (!sobre->ns || !xmlStrEqual(sobre->ns->href, x(kSoap11)) || !cuerpo)
        throw EOrvError(QStringLiteral("El mensaje no es un sobre SOAP 1.1 con Body."));
    xmlNode *cabezal = hijo_soap(sobre, "Header");
    if (!cabezal) {
        cabezal = xmlNewDocNode(doc.get(), cuerpo->ns, x("Header"), nullptr);
        xmlAddPrevSibling(cuerpo, cabezal);
    }

    xmlNode *seguridad = xmlNewDocNode(doc.get(), nullptr, x("Security"), nullptr);
    xmlAddChild(cabezal, seguridad);
    xmlNs *wsse = xmlNewNs(seguridad, x(kWsse), x("wsse"));
    // The Body carries an id of this namespace too.
    xmlNs *wsu = xmlSearchNsByHref(doc.get(), sobre, x(kWsu));
    if (!wsu)
        wsu = xmlNewNs(sobre, x(kWsu), x("wsu"));
    xmlSetNs(seguridad, wsse);
    xmlSetNsProp(seguridad, cuerpo->ns, x("mustUnderstand"), x("1"));
    const QByteArray certificado = der_de(f.cert).toBase64();
    xmlNode *token = xmlNewChild(seguridad, wsse, x("BinarySecurityToken"), x(certificado.constData()));
    xmlNewProp(token, x("EncodingType"), x(kBase64Binary));
    xmlNewProp(token, x("ValueType"), x(kX509v3));
    xmlAttr *idToken = xmlSetNsProp(token, wsu, x("Id"), x("X509Token"));
    xmlAttr *idCuerpo = xmlSetNsProp(cuerpo, wsu, x("Id"), x("Body"));
    xmlAddID(nullptr, doc.get(), x("X509Token"), idToken);
    xmlAddID(nullptr, doc.get(), x("Body"), idCuerpo);

    xmlNode *firma = xmlSecTmplSignatureCreateNsPref(doc.get(), xmlSecTransformExclC14NId, xmlSecTransformRsaSha256Id,
                                                     nullptr, x("ds"));
    xmlAddChild(seguridad, firma);
    xmlNode *ref = xmlSecTmplSignatureAddReference(firma, xmlSecTransformSha256Id, nullptr, x("#Body"), nullptr);
    xmlNode *info = xmlSecTmplSignatureEnsureKeyInfo(firma, nullptr);
    if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId) || !info)
        throw EOrvError(QStringLiteral("No se pudo crear la firma del mensaje: ") + xmlseg::ultimo_error());
    xmlNode *str = xmlNewChild(info, wsse, x("SecurityTokenReference"), nullptr);
    xmlNode *refToken = xmlNewChild(str, wsse, x("Reference"), nullptr);
    xmlNewProp(refToken, x("URI"), x("#X509Token"));
    xmlNewProp(refToken, x("ValueType"), x(kX509v3));

    xmlseg::ContextoFirma ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx)
        throw EOrvError(QStringLiteral("No se pudo crear la firma del mensaje: ") + xmlseg::ultimo_error());
    ctx->signKey = xmlseg::clave_de(f);
    if (xmlSecDSigCtxSign(ctx.get(), firma) < 0)
        throw EOrvError(QStringLiteral("No se pudo firmar el mensaje: ") + xmlseg::ultimo_error());
    return final(xmlseg::canonico(doc.get(), XML_C14N_1_1, true), false);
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

    Doc doc = xmlseg::leo(utf8(cfe::quito_saltos(quito_declaracion_xml(texto))));
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    xmlNode *datos = xmlseg::nombre(raiz) == QLatin1String("Compl_Fiscal_Data")
                         ? raiz
                         : xmlSecFindNode(raiz, x("Compl_Fiscal_Data"), raiz->ns ? raiz->ns->href : nullptr);
    if (!datos)
        throw EOrvError(QStringLiteral("El complemento fiscal no tiene Compl_Fiscal_Data que cifrar."));

    xmlseg::Claves mngr(xmlSecKeysMngrCreate());
    if (!mngr || xmlSecCryptoAppDefaultKeysMngrInit(mngr.get()) < 0)
        throw EOrvError(QStringLiteral("No se pudo preparar el cifrado: ") + xmlseg::ultimo_error());
    xmlSecKeyPtr dgi = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(pem.constData()),
                                                    static_cast<xmlSecSize>(pem.size()), xmlSecKeyDataFormatCertPem,
                                                    nullptr, nullptr, nullptr);
    if (!dgi)
        throw EOrvError(QStringLiteral("El archivo ") + archivo + QStringLiteral(" no tiene un certificado valido."));
    if (xmlSecKeySetName(dgi, x(kClaveDgi)) < 0 || xmlSecCryptoAppDefaultKeysMngrAdoptKey(mngr.get(), dgi) < 0) {
        xmlSecKeyDestroy(dgi);
        throw EOrvError(QStringLiteral("No se pudo preparar el cifrado: ") + xmlseg::ultimo_error());
    }

    // EncryptedData / KeyInfo / EncryptedKey (RSA 1.5, Recipient) / KeyInfo /
    // KeyName: the tax authority finds its key by that name alone.
    xmlNode *cifrado =
        xmlSecTmplEncDataCreate(doc.get(), xmlSecTransformDes3CbcId, nullptr, xmlSecTypeEncElement, nullptr, nullptr);
    xmlNode *info = cifrado ? xmlSecTmplEncDataEnsureKeyInfo(cifrado, nullptr) : nullptr;
    xmlNode *clave = info ? xmlSecTmplKeyInfoAddEncryptedKey(info, xmlSecTransformRsaPkcs1Id, nullptr, nullptr,
                                                             x("name:CERT_DGI_EFACTURA"))
                          : nullptr;
    xmlNode *infoClave = clave ? xmlSecTmplEncDataEnsureKeyInfo(clave, nullptr) : nullptr;
    if (!infoClave || !xmlSecTmplEncDataEnsureCipherValue(cifrado) || !xmlSecTmplEncDataEnsureCipherValue(clave) ||
        !xmlSecTmplKeyInfoAddKeyName(infoClave, x(kClaveDgi))) {
        if (cifrado)
            xmlFreeNode(cifrado);
        throw EOrvError(QStringLiteral("No se pudo preparar el cifrado: ") + xmlseg::ultimo_error());
    }

    xmlseg::ContextoCifrado ctx(xmlSecEncCtxCreate(mngr.get()));
    if (ctx)
        ctx->encKey = xmlSecKeyGenerate(xmlSecKeyDataDesId, 192, xmlSecKeyDataTypeSession);
    if (!ctx || !ctx->encKey || xmlSecEncCtxXmlEncrypt(ctx.get(), cifrado, datos) < 0) {
        if (!cifrado->parent)
            xmlFreeNode(cifrado);
        throw EOrvError(
            QStringLiteral("Encrypted data saving failed. (%s)").replace(QLatin1String("%s"), xmlseg::ultimo_error()));
    }
    return final(xmlseg::plano(doc.get()), true);
}
