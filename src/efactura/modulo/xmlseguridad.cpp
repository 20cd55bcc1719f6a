// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/modulo/xmlseguridad.h"

#include "common/error.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <QStringList>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace xmlseg {

namespace {

// Holds only the most recent xmlsec report: each call of anoto_error replaces it, and ultimo_error
// reads it back, so a message from an earlier failure stays until the next report comes.
QString &error_xmlsec()
{
    static QString e;
    return e;
}

// xmlsec's reports are kept for the message, not printed.
void anoto_error(const char *, int, const char *func, const char *objeto, const char *sujeto, int, const char *msg)
{
    // Null or empty parts are skipped, so a report with only func "Sign" and msg "failed" set
    // reads "Sign: failed", without empty pieces between the separators.
    QStringList partes;
    for (const char *p : {func, objeto, sujeto, msg})
        if (p && *p)
            partes << QString::fromUtf8(p);
    error_xmlsec() = partes.join(QStringLiteral(": "));
}

// Installed as libxml2's generic error handler in inicio, so parser messages are dropped; leo
// takes the reason from the parser context instead.
void sin_salida(void *, const char *, ...) {}

// Only reinterprets the pointer for libxml2's unsigned-char API; nothing is copied.
const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

// A null pointer gives a null QString, so callers can pass an absent name or text straight
// through.
QString desde(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

// Takes ownership of buf: it is always freed with xmlFree, and a null buffer or a length of zero
// or less gives an empty array.
QByteArray y_libero(xmlChar *buf, int largo)
{
    QByteArray b = buf && largo > 0 ? QByteArray(reinterpret_cast<const char *>(buf), largo) : QByteArray();
    xmlFree(buf);
    return b;
}

// An empty text node (null or empty content) also counts as blank, so it is removed as well.
bool solo_blancos(const xmlNode *n)
{
    if (n->type != XML_TEXT_NODE)
        return false;
    for (const xmlChar *c = n->content; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    return true;
}

// Removes the whitespace between elements, inside `n`; `salvo` and what it
// holds stay as they are.
void quito_blancos(xmlNode *n, const xmlNode *salvo = nullptr)
{
    // The next sibling is taken before c may be freed, because unlinking clears c->next and a
    // freed node must not be read.
    for (xmlNode *c = n->children; c;) {
        xmlNode *sig = c->next;
        if (solo_blancos(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE && c != salvo) {
            quito_blancos(c, salvo);
        }
        c = sig;
    }
}

// A base64 text as a line feed and lines of 64 characters, each ended by a
// line feed; a text of 64 characters or less as it is.
void en_lineas(xmlNode *n)
{
    // Whitespace already in the text is dropped first, so running this on an already wrapped value
    // gives the same result.
    xmlChar *contenido = xmlNodeGetContent(n);
    const QByteArray b = y_libero(contenido, contenido ? xmlStrlen(contenido) : 0);
    QByteArray limpio;
    for (const char c : b)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            limpio += c;
    // Example: a 130-character value becomes a line feed, then lines of 64, 64 and 2 characters,
    // each followed by a line feed; a 64-character value stays as one line with no feeds.
    if (limpio.size() > 64) {
        QByteArray lineas = "\n";
        for (qsizetype i = 0; i < limpio.size(); i += 64)
            lineas += limpio.mid(i, 64) + '\n';
        limpio = lineas;
    }
    // Clearing the content and then adding the new text by length replaces the node's text in
    // place.
    xmlNodeSetContent(n, nullptr);
    xmlNodeAddContentLen(n, x(limpio.constData()), int(limpio.size()));
}

// A matching element is rewrapped but not searched further; any other element is searched at any
// depth.
void en_lineas_todos(xmlNode *n, const char *nombre)
{
    for (xmlNode *c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(c->name, x(nombre)))
            en_lineas(c);
        else
            en_lineas_todos(c, nombre);
    }
}

// RFC 2253 order and escaping, except that ASN1_STRFLGS_ESC_MSB is cleared, so bytes with the high
// bit set are written as they are instead of as escapes.
QByteArray nombre_rfc2253(const X509_NAME *nombre)
{
    BIO *b = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(b, nombre, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char *datos = nullptr;
    // The data points into the BIO's own memory, so it is copied into the QByteArray before
    // BIO_free.
    const long largo = BIO_get_mem_data(b, &datos);
    const QByteArray t(datos, int(largo));
    BIO_free(b);
    return t;
}

// Going through a BIGNUM prints a serial of any length in decimal; when a conversion fails the
// text is "0".
QByteArray serie_decimal(const X509 *cert)
{
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
    char *dec = bn ? BN_bn2dec(bn) : nullptr;
    const QByteArray t = dec ? QByteArray(dec) : QByteArray("0");
    OPENSSL_free(dec);
    BN_free(bn);
    return t;
}

} // namespace

xmlSecKeyPtr clave_de(const Firmante &f)
{
    if (!f.cert || !f.clave)
        throw EOrvError(QStringLiteral("No hay Clave Privada Disponible para firmar."));
    // Adopting hands the key's reference to xmlsec, so an extra reference is taken first and the
    // Firmante keeps its own; when adopting fails, that extra reference is dropped again.
    EVP_PKEY_up_ref(f.clave);
    xmlSecKeyDataPtr datos = xmlSecOpenSSLEvpKeyAdopt(f.clave);
    if (!datos) {
        EVP_PKEY_free(f.clave);
        throw EOrvError(QStringLiteral("La clave privada no sirve para firmar: ") + ultimo_error());
    }
    // When setting the value fails, datos is destroyed here and the Clave wrapper destroys the
    // key; after success the key holds datos.
    Clave clave(xmlSecKeyCreate());
    if (!clave || xmlSecKeySetValue(clave.get(), datos) < 0) {
        xmlSecKeyDataDestroy(datos);
        throw EOrvError(QStringLiteral("La clave privada no sirve para firmar: ") + ultimo_error());
    }
    unsigned char *der = nullptr;
    // The certificate goes in as DER so that xmlsec attaches it to the key; a zero or negative
    // length skips the load and is treated as a failure.
    const int largo = i2d_X509(f.cert, &der);
    const int r = largo > 0 ? xmlSecOpenSSLAppKeyCertLoadMemory(clave.get(), der, static_cast<xmlSecSize>(largo),
                                                                xmlSecKeyDataFormatDer)
                            : -1;
    OPENSSL_free(der);
    if (r < 0)
        throw EOrvError(QStringLiteral("El certificado no sirve para firmar: ") + ultimo_error());
    // Released so the wrapper does not destroy it; from here the caller owns the key.
    return clave.release();
}

void inicio()
{
    static std::once_flag una;
    // If the lambda throws, call_once leaves the flag unset, so a later call tries the setup
    // again.
    std::call_once(una, [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, sin_salida);
        // xmlSecCheckVersion gives 1 only when the headers and the loaded library agree.
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw EOrvError(QStringLiteral("No se pudo iniciar la biblioteca de firma XML (xmlsec)."));
        xmlSecErrorsSetCallback(anoto_error);
    });
}

// Process-wide: the text may come from any earlier operation, not only the last one that failed.
QString ultimo_error() { return error_xmlsec(); }

Doc leo(const QByteArray &bytes, const char *codificacion)
{
    inicio();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EOrvError(QStringLiteral("No hay memoria para leer el XML."));
    // XML_PARSE_NONET stops any network fetching; NOERROR and NOWARNING keep the parser quiet,
    // while the reason is still read from the context afterwards.
    Doc d(xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), "documento.xml", codificacion,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    QString motivo;
    if (!d || !xmlDocGetRootElement(d.get())) {
        // A document without a root element is a failure too; the error is read before the context
        // is freed, since e points into the context.
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        motivo = e && e->message
                     ? QStringLiteral("linea %1: %2").arg(e->line).arg(QString::fromUtf8(e->message).trimmed())
                     : QStringLiteral("no tiene elemento raiz");
        d.reset();
    }
    xmlFreeParserCtxt(ctxt);
    if (!d)
        throw EOrvError(QStringLiteral("El texto no es XML valido (") + motivo + u')');
    return d;
}

QByteArray plano(xmlDoc *doc)
{
    xmlChar *buf = nullptr;
    int largo = 0;
    // When writing fails, buf stays null and largo stays 0, so the result is empty.
    xmlDocDumpMemoryEnc(doc, &buf, &largo, "UTF-8");
    return y_libero(buf, largo);
}

QByteArray canonico(xmlDoc *doc, int modo, bool comentarios)
{
    xmlChar *buf = nullptr;
    // A null node set writes the whole document; modo goes straight to libxml2 as its C14N mode.
    const int largo = xmlC14NDocDumpMemory(doc, nullptr, modo, nullptr, comentarios ? 1 : 0, &buf);
    if (largo < 0)
        throw EOrvError(QStringLiteral("No se pudo escribir la forma canonica del XML."));
    return y_libero(buf, largo);
}

QByteArray documento_de(xmlNode *elemento)
{
    Doc nuevo(xmlNewDoc(x("1.0")));
    xmlNode *copia = xmlDocCopyNode(elemento, nuevo.get(), 1);
    if (!copia)
        throw EOrvError(QStringLiteral("No hay memoria para copiar el elemento ") + nombre(elemento));
    // Setting the copy as root makes nuevo own it, so it is freed together with the new document
    // when nuevo goes.
    xmlDocSetRootElement(nuevo.get(), copia);
    return plano(nuevo.get());
}

QString nombre(const xmlNode *n) { return n ? desde(n->name) : QString(); }

QString texto(const xmlNode *n)
{
    if (!n)
        return QString();
    xmlChar *t = xmlNodeGetContent(n);
    const QString s = desde(t);
    xmlFree(t);
    return s;
}

xmlNode *primer_hijo(xmlNode *n)
{
    // Text, comments and other non-element nodes are skipped; a null node gives nullptr.
    for (xmlNode *c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

xmlNode *siguiente(xmlNode *n)
{
    for (xmlNode *c = n ? n->next : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

xmlNode *ultimo_hijo(xmlNode *padre, const char *nombre)
{
    xmlNode *hallado = nullptr;
    // Only the local name is compared, not the namespace, and the scan runs to the end so that the
    // last match wins.
    for (xmlNode *c = primer_hijo(padre); c; c = siguiente(c))
        if (xmlStrEqual(c->name, x(nombre)))
            hallado = c;
    return hallado;
}

xmlNode *firmo(xmlDoc *doc, xmlNode *nodo, const Firmante &firmante)
{
    inicio();
    Clave clave(clave_de(firmante));
    xmlNode *firma = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    if (!firma)
        throw EOrvError(QStringLiteral("No se pudo crear la firma: ") + ultimo_error());
    // The template is appended before signing because the empty-URI reference with the enveloped
    // transform digests the document in which this Signature already sits.
    xmlAddChild(nodo, firma);
    xmlNode *ref = xmlSecTmplSignatureAddReference(firma, xmlSecTransformSha1Id, nullptr, x(""), nullptr);
    bool ok = ref && xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    if (ok && (firmante.conCertificado || firmante.conEmisorSerie)) {
        xmlNode *info = xmlSecTmplSignatureEnsureKeyInfo(firma, nullptr);
        xmlNode *x509 = info ? xmlSecTmplKeyInfoAddX509Data(info) : nullptr;
        ok = x509 && (!firmante.conCertificado || xmlSecTmplX509DataAddCertificate(x509));
        // The library leaves the issuer and serial empty: they are written
        // here, as X509IssuerSerial asks (RFC 2253 name, decimal serial).
        if (ok && firmante.conEmisorSerie) {
            xmlNode *emisor = xmlNewChild(x509, x509->ns, x("X509IssuerSerial"), nullptr);
            const QByteArray nombre = nombre_rfc2253(X509_get_issuer_name(firmante.cert));
            const QByteArray serie = serie_decimal(firmante.cert);
            ok = emisor && xmlNewTextChild(emisor, x509->ns, x("X509IssuerName"), x(nombre.constData())) &&
                 xmlNewTextChild(emisor, x509->ns, x("X509SerialNumber"), x(serie.constData()));
        }
    }
    // Nothing between the signature's elements: what SignedInfo holds is
    // what gets signed.
    quito_blancos(firma);
    // A null context stands for both a failed template and a failed context creation; either way
    // the template is unlinked and freed, so the document is left without a half-made signature.
    ContextoFirma ctx(ok ? xmlSecDSigCtxCreate(nullptr) : nullptr);
    if (!ctx) {
        xmlUnlinkNode(firma);
        xmlFreeNode(firma);
        throw EOrvError(QStringLiteral("No se pudo crear la firma: ") + ultimo_error());
    }
    // The context destroys signKey with itself, so the wrapper gives it up to avoid freeing the
    // key twice.
    ctx->signKey = clave.release();
    if (xmlSecDSigCtxSign(ctx.get(), firma) < 0) {
        xmlUnlinkNode(firma);
        xmlFreeNode(firma);
        throw EOrvError(QStringLiteral("No se pudo firmar el documento: ") + ultimo_error());
    }
    // SignedInfo is left untouched because its canonical bytes are what was signed; the whitespace
    // removal elsewhere and the line wrapping of SignatureValue and X509Certificate lie outside it
    // and do not break the signature.
    quito_blancos(firma, xmlSecFindChild(firma, xmlSecNodeSignedInfo, xmlSecDSigNs));
    en_lineas_todos(firma, "SignatureValue");
    en_lineas_todos(firma, "X509Certificate");
    return firma;
}

bool verifico(xmlDoc *doc, QString *motivo)
{
    inicio();
    auto fallo = [&](const QString &m) {
        if (motivo)
            *motivo = m;
        return false;
    };
    xmlNode *raiz = xmlDocGetRootElement(doc);
    // Only a direct child of the root in the XML-DSig namespace is taken.
    xmlNode *firma = raiz ? xmlSecFindChild(raiz, xmlSecNodeSignature, xmlSecDSigNs) : nullptr;
    if (!firma)
        return fallo(QStringLiteral("el documento no esta firmado"));
    // Whoever looks for the signer's certificate takes the last Signature;
    // another one beside the checked signature could name someone else.
    int firmas = 0;
    // Names are compared ignoring case and namespace, so a "signature" element or a Signature in
    // another namespace beside the real one also counts; two of them make the document be refused.
    for (xmlNode *c = primer_hijo(raiz); c; c = siguiente(c))
        if (nombre(c).compare(QLatin1String("Signature"), Qt::CaseInsensitive) == 0)
            ++firmas;
    if (firmas > 1)
        return fallo(QStringLiteral("el documento tiene mas de una firma"));
    // A signature over a part would leave the rest free to change.
    xmlNode *info = xmlSecFindChild(firma, xmlSecNodeSignedInfo, xmlSecDSigNs);
    int referencias = 0;
    // When SignedInfo is missing, primer_hijo gives nullptr, no reference is counted, and the
    // check below refuses the document.
    for (xmlNode *c = primer_hijo(info); c; c = siguiente(c)) {
        if (nombre(c) != QLatin1String("Reference"))
            continue;
        ++referencias;
        xmlChar *uri = xmlGetProp(c, x("URI"));
        // The URI must be present and empty; a missing URI attribute or any "#id" is refused.
        const bool todo = uri && *uri == 0;
        xmlFree(uri);
        if (!todo)
            return fallo(QStringLiteral("la firma no cubre el documento entero"));
    }
    if (referencias == 0)
        return fallo(QStringLiteral("la firma no cubre el documento entero"));
    // The keys manager loads the system's certificate store: once for the
    // process (a verification at a time uses it).
    static std::mutex enUso;
    // Built once, on the first call; when setting it up fails it stays null for the whole process,
    // and every verification then fails here.
    static const Claves mngr = [] {
        Claves m(xmlSecKeysMngrCreate());
        if (m && xmlSecCryptoAppDefaultKeysMngrInit(m.get()) < 0)
            m.reset();
        return m;
    }();
    if (!mngr)
        return fallo(QStringLiteral("no se pudo preparar la verificacion"));
    // The lock is held through the whole verification, so contexts built on the shared manager run
    // one at a time.
    const std::lock_guard<std::mutex> uno(enUso);
    ContextoFirma ctx(xmlSecDSigCtxCreate(mngr.get()));
    if (!ctx)
        return fallo(QStringLiteral("no se pudo preparar la verificacion"));
    // The signer's certificate comes with the document; whose it is, the
    // caller judges.
    ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    // Zero levels means a RetrievalMethod in KeyInfo is never followed.
    ctx->keyInfoReadCtx.maxRetrievalMethodLevel = 0;
    // The key is the carried certificate's and no other: a KeyValue (or a
    // KeyName) beside it would check a signature made with any key while
    // the certificate names someone else.
    if (xmlSecPtrListAdd(&ctx->keyInfoReadCtx.enabledKeyData,
                         const_cast<void *>(static_cast<const void *>(xmlSecKeyDataX509Id))) < 0)
        return fallo(QStringLiteral("no se pudo preparar la verificacion"));
    // Only the empty URI and same-document references are allowed, so no reference is read from
    // outside.
    ctx->enabledReferenceUris =
        xmlSecTransformUriType(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
    for (xmlSecTransformId t :
         {xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformExclC14NId,
          xmlSecTransformExclC14NWithCommentsId, xmlSecTransformEnvelopedId, xmlSecTransformSha1Id,
          xmlSecTransformSha256Id, xmlSecTransformRsaSha1Id, xmlSecTransformRsaSha256Id}) {
        // Once transforms are enabled, only those listed are allowed, on both the reference and
        // the SignedInfo side; an XPath transform, for example, makes the verification fail.
        xmlSecDSigCtxEnableReferenceTransform(ctx.get(), t);
        xmlSecDSigCtxEnableSignatureTransform(ctx.get(), t);
    }
    // A negative result means processing failed; whether the digests and the signature value
    // matched is told by status below.
    if (xmlSecDSigCtxVerify(ctx.get(), firma) < 0)
        return fallo(QStringLiteral("la firma no se pudo verificar: ") + ultimo_error());
    if (ctx->status != xmlSecDSigStatusSucceeded)
        return fallo(QStringLiteral("la firma no corresponde al contenido"));
    return true;
}

} // namespace xmlseg
