// SPDX-License-Identifier: LicenseRef-Orvelina
// The signing module: the signing, encryption and checking of XML documents
// on xmlsec1 with OpenSSL, and the table the program reaches them through
// (efactura/modulofirma.h).
#include "common/error.h"
#include "efactura/modulo/certificados.h"
#include "efactura/modulo/xmlseguridad.h"

#include <libxml/c14n.h>
#include <libxml/valid.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlenc.h>
#include <xmlsec/xmltree.h>

using xmlseg::Doc;

namespace {

// Both the name the authority's certificate gets in the keys manager and the KeyName written into
// the encrypted complement; the two must agree.
const char *const kClaveDgi = "CERT_DGI_EFACTURA";
const char kWsse[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char kWsu[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const char kX509v3[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
const char kBase64Binary[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
const char kSoap11[] = "http://schemas.xmlsoap.org/soap/envelope/";

const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

xmlseg::Firmante firmante(const firma::Firmante &f)
{
    // Throws when there is no material or certificate. A null key is passed through as it is.
    const auto *m = static_cast<const certificados::Material *>(f.material);
    if (!m || !m->cert)
        throw EOrvError(QStringLiteral("No se asigno el certificado con que firmar."));
    return xmlseg::Firmante{m->cert, m->clave, f.conCertificado, f.conEmisorSerie};
}

// A Signature child of the document element (name without prefix and case).
xmlNode *firma_de(xmlNode *raiz)
{
    // The first child named Signature in any case; the search does not go deeper.
    for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c).compare(QLatin1String("Signature"), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// A CFE gets its signature time stamp when it has none: the first child of
// a CFE is its document-type element; envelopes and acknowledgements open
// with their Caratula and get nothing.
void sello_tmst(xmlNode *raiz, QByteArray (*ahora)())
{
    xmlNode *tipo = xmlseg::primer_hijo(raiz);
    if (!tipo || xmlseg::nombre(tipo) == QLatin1String("Caratula"))
        return;
    for (xmlNode *c = xmlseg::primer_hijo(tipo); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c) == QLatin1String("TmstFirma"))
            return;
    // The time text comes from the caller. The element is put first among the type element's
    // children, in that element's namespace.
    const QByteArray momento = ahora();
    xmlNode *tmst = xmlNewDocNode(tipo->doc, tipo->ns, x("TmstFirma"), x(momento.constData()));
    if (tipo->children)
        xmlAddPrevSibling(tipo->children, tmst);
    else
        xmlAddChild(tipo, tmst);
}

// The one-line forms return their texts without tabs and line breaks; those
// written as character references (which survive the removal from the text
// the caller does) go here, before signing, so that what is signed is what
// is returned.
void quito_saltos_textos(xmlNode *n)
{
    for (xmlNode *c = n ? n->children : nullptr; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            // Recurses through every element, so texts at any depth lose tabs, CR and LF. "A\tB\n"
            // becomes "AB". A node is rewritten only when something was removed.
            quito_saltos_textos(c);
        } else if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
            QByteArray t(reinterpret_cast<const char *>(c->content));
            const qsizetype antes = t.size();
            t.replace('\t', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray());
            if (t.size() != antes)
                xmlNodeSetContentLen(c, x(t.constData()), int(t.size()));
        }
    }
}

// An element signed as a document of its own, put back where it was.
void firmo_aparte(xmlNode *elemento, QByteArray (*ahora)(), const xmlseg::Firmante &f)
{
    // The element is written out and read back as its own document. One that already has a
    // Signature is left as it is.
    Doc aparte = xmlseg::leo(xmlseg::documento_de(elemento));
    xmlNode *raiz = xmlDocGetRootElement(aparte.get());
    if (firma_de(raiz))
        return;
    sello_tmst(raiz, ahora);
    xmlseg::firmo(aparte.get(), raiz, f);
    // A deep copy goes back into the original document, replacing and freeing the element.
    // firmo_efactura collects the CFE nodes before this runs, so the replacement does not disturb
    // its walk.
    xmlNode *firmado = xmlDocCopyNode(raiz, elemento->doc, 1);
    if (!firmado)
        throw EOrvError(QStringLiteral("No hay memoria para copiar el CFE firmado."));
    xmlReplaceNode(elemento, firmado);
    xmlFreeNode(elemento);
}

QByteArray firmo_documento(const QByteArray &xml, const firma::Firmante &f, bool quitoAnterior, bool unaLinea)
{
    Doc doc = xmlseg::leo(xml);
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    if (unaLinea)
        quito_saltos_textos(raiz);
    // With quitoAnterior, an existing Signature is removed so the document leaves with only the
    // new one.
    if (xmlNode *anterior = quitoAnterior ? firma_de(raiz) : nullptr) {
        xmlUnlinkNode(anterior);
        xmlFreeNode(anterior);
    }
    xmlseg::firmo(doc.get(), raiz, firmante(f));
    return xmlseg::canonico(doc.get(), XML_C14N_1_0, false);
}

QByteArray firmo_plano(const QByteArray &xml, const char *codificacion, const firma::Firmante &f)
{
    Doc doc = xmlseg::leo(xml, codificacion);
    // The encoding given is used to parse, and the result comes back through plano rather than
    // canonicalized.
    xmlseg::firmo(doc.get(), xmlDocGetRootElement(doc.get()), firmante(f));
    return xmlseg::plano(doc.get());
}

bool firmado(const QByteArray &xml)
{
    Doc previo = xmlseg::leo(xml);
    xmlNode *raiz = xmlDocGetRootElement(previo.get());
    // Unlike firma_de, only an exact "Signature" among the root's children counts.
    for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c) == QLatin1String("Signature"))
            return true;
    return false;
}

QByteArray firmo_efactura(const QByteArray &xml, QByteArray (*ahora)(), const firma::Firmante &ff)
{
    Doc doc = xmlseg::leo(xml);
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    const xmlseg::Firmante f = firmante(ff);
    quito_saltos_textos(raiz);
    QList<xmlNode *> cfes;
    for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c))
        if (xmlseg::nombre(c) == QLatin1String("CFE"))
            cfes << c;
    // With no CFE children, the root itself is taken as a CFE: it gets its time stamp and is
    // signed whole. Otherwise each CFE is signed on its own and the envelope is not signed.
    if (cfes.isEmpty()) {
        sello_tmst(raiz, ahora);
        xmlseg::firmo(doc.get(), raiz, f);
    } else {
        for (xmlNode *c : cfes)
            firmo_aparte(c, ahora, f);
    }
    return xmlseg::plano(doc.get());
}

xmlNode *hijo_soap(xmlNode *padre, const char *nombre)
{
    for (xmlNode *c = xmlseg::primer_hijo(padre); c; c = xmlseg::siguiente(c))
        if (xmlStrEqual(c->name, x(nombre)) && c->ns && xmlStrEqual(c->ns->href, x(kSoap11)))
            return c;
    return nullptr;
}

QByteArray firmo_soap(const QByteArray &xml, const firma::Firmante &ff)
{
    const xmlseg::Firmante f = firmante(ff);
    Doc doc = xmlseg::leo(xml);
    xmlNode *sobre = xmlDocGetRootElement(doc.get());
    xmlNode *cuerpo = hijo_soap(sobre, "Body");
    // Both the envelope and its Body must be in the SOAP 1.1 namespace.
    if (!sobre->ns || !xmlStrEqual(sobre->ns->href, x(kSoap11)) || !cuerpo)
        throw EOrvError(QStringLiteral("El mensaje no es un sobre SOAP 1.1 con Body."));
    xmlNode *cabezal = hijo_soap(sobre, "Header");
    if (!cabezal) {
        // A missing Header is created in the envelope's namespace, just before Body.
        cabezal = xmlNewDocNode(doc.get(), cuerpo->ns, x("Header"), nullptr);
        xmlAddPrevSibling(cuerpo, cabezal);
    }

    xmlNode *seguridad = xmlNewDocNode(doc.get(), nullptr, x("Security"), nullptr);
    xmlAddChild(cabezal, seguridad);
    // Security is created without a namespace and put in wsse once that namespace is declared on
    // Security itself.
    xmlNs *wsse = xmlNewNs(seguridad, x(kWsse), x("wsse"));
    // The Body carries an id of this namespace too.
    xmlNs *wsu = xmlSearchNsByHref(doc.get(), sobre, x(kWsu));
    if (!wsu)
        wsu = xmlNewNs(sobre, x(kWsu), x("wsu"));
    xmlSetNs(seguridad, wsse);
    // mustUnderstand="1" is set in the SOAP namespace.
    xmlSetNsProp(seguridad, cuerpo->ns, x("mustUnderstand"), x("1"));
    const QByteArray certificado = certificados::der_de(f.cert).toBase64();
    xmlNode *token = xmlNewChild(seguridad, wsse, x("BinarySecurityToken"), x(certificado.constData()));
    xmlNewProp(token, x("EncodingType"), x(kBase64Binary));
    xmlNewProp(token, x("ValueType"), x(kX509v3));
    xmlAttr *idToken = xmlSetNsProp(token, wsu, x("Id"), x("X509Token"));
    xmlAttr *idCuerpo = xmlSetNsProp(cuerpo, wsu, x("Id"), x("Body"));
    // Registering the wsu:Id attributes as IDs lets xmlsec resolve "#Body", because libxml2 does
    // not know them as ID attributes.
    xmlAddID(nullptr, doc.get(), x("X509Token"), idToken);
    xmlAddID(nullptr, doc.get(), x("Body"), idCuerpo);

    // SignedInfo uses exclusive C14N and RSA-SHA256, under the prefix "ds".
    xmlNode *firma = xmlSecTmplSignatureCreateNsPref(doc.get(), xmlSecTransformExclC14NId, xmlSecTransformRsaSha256Id,
                                                     nullptr, x("ds"));
    xmlAddChild(seguridad, firma);
    // One SHA-256 reference to the Body by its Id, with exclusive C14N as its transform.
    xmlNode *ref = xmlSecTmplSignatureAddReference(firma, xmlSecTransformSha256Id, nullptr, x("#Body"), nullptr);
    xmlNode *info = xmlSecTmplSignatureEnsureKeyInfo(firma, nullptr);
    if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId) || !info)
        throw EOrvError(QStringLiteral("No se pudo crear la firma del mensaje: ") + xmlseg::ultimo_error());
    // KeyInfo points to the BinarySecurityToken through a SecurityTokenReference instead of
    // carrying the certificate.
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
    return xmlseg::canonico(doc.get(), XML_C14N_1_1, true);
}

QByteArray cifro_complemento(const QByteArray &xml, const QByteArray &pem, const QString &archivo)
{
    Doc doc = xmlseg::leo(xml);
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    // The root itself when it is Compl_Fiscal_Data; otherwise the first such node found under it,
    // in the root's namespace.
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
    // When naming or adopting fails, the key is destroyed here because the manager did not take
    // it.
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
        // The template is not yet linked into the document, so it is freed here.
        if (cifrado)
            xmlFreeNode(cifrado);
        throw EOrvError(QStringLiteral("No se pudo preparar el cifrado: ") + xmlseg::ultimo_error());
    }

    xmlseg::ContextoCifrado ctx(xmlSecEncCtxCreate(mngr.get()));
    if (ctx)
        ctx->encKey = xmlSecKeyGenerate(xmlSecKeyDataDesId, 192, xmlSecKeyDataTypeSession);
    if (!ctx || !ctx->encKey || xmlSecEncCtxXmlEncrypt(ctx.get(), cifrado, datos) < 0) {
        // A successful encryption puts the template in place of datos. A template with no parent
        // was never placed, so it is freed.
        if (!cifrado->parent)
            xmlFreeNode(cifrado);
        throw EOrvError(
            QStringLiteral("Encrypted data saving failed. (%s)").replace(QLatin1String("%s"), xmlseg::ultimo_error()));
    }
    return xmlseg::plano(doc.get());
}

firma::Sobre leo_sobre(const QByteArray &xml)
{
    firma::Sobre s;
    const Doc doc = xmlseg::leo(xml, "UTF-8");
    xmlNode *raiz = xmlDocGetRootElement(doc.get());
    // The root name is compared without case. A different root is only recorded, and its children
    // are still read.
    s.raizEsperada = xmlseg::nombre(raiz).toUpper() == QLatin1String("ENVIOCFE_ENTREEMPRESAS");
    for (xmlNode *c = xmlseg::primer_hijo(raiz); c; c = xmlseg::siguiente(c)) {
        const QString nombre = xmlseg::nombre(c);
        // Only the first Caratula is kept. A CFE_Adenda adds just its first child as a CFE.
        if (nombre == QLatin1String("Caratula") && !s.conCaratula) {
            s.conCaratula = true;
            s.caratula = xmlseg::documento_de(c);
        } else if (nombre == QLatin1String("CFE")) {
            s.cfes << xmlseg::documento_de(c);
        } else if (nombre == QLatin1String("CFE_Adenda")) {
            if (xmlNode *cfe = xmlseg::primer_hijo(c))
                s.cfes << xmlseg::documento_de(cfe);
        }
    }
    return s;
}

bool verifico(const QByteArray &xml, QString *motivo)
{
    const Doc doc = xmlseg::leo(xml);
    return xmlseg::verifico(doc.get(), motivo);
}

// Positional initialization: each function fills the member in the same position of firma::Modulo,
// so the order matters.
const firma::Modulo kModulo{
    certificados::de_archivo, certificados::de_pkcs12, certificados::de_pem,  certificados::de_der,
    certificados::agrego_clave, certificados::libero, certificados::describo, certificados::pkcs7,
    xmlseg::inicio,           firmo_documento,        firmo_plano,            firmado,
    firmo_efactura,           firmo_soap,             cifro_complemento,      leo_sobre,
    verifico,
};

} // namespace

// C linkage and default visibility keep the name unmangled and exported. The table is static, so
// the pointer stays valid for the life of the process.
extern "C" __attribute__((visibility("default"))) const firma::Modulo *orv_modulo_firma() { return &kModulo; }
