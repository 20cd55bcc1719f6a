// SPDX-License-Identifier: LicenseRef-Orvelina
// The XML signer with the real cryptography: its outputs checked by the
// xmlsec1 command with certificates made by openssl at test time.
#include "certificadosfirma.h"
#include "cfedocumentos.h"
#include "scripteddialogs.h"
#include "tempregistry.h"

#include "common/error.h"
#include "efactura/sobrerecibido.h"
#include "efactura/tx509signer.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The elements of a document by name, as texts of their own (the CFEs of an
// envelope taken out, as the tax authority takes them).
QStringList elementos(const QString &xml, const QString &nombre)
{
    // The pattern takes each element from its opening tag, followed by a blank or '>', to the
    // nearest closing tag of the same name. For "CFE", "<CFE " matches but "<CFEAdenda" does not.
    // The lazy ".*?" lets two CFEs in a row give two matches. Without DotMatchesEverythingOption
    // the dot stops at a line break, so this only finds elements in one-line text, which is what
    // the signer's CFE output is.
    QStringList l;
    const QRegularExpression re(QStringLiteral("<%1[ >].*?</%1>").arg(nombre));
    for (auto it = re.globalMatch(xml); it.hasNext();)
        l << it.next().captured(0);
    return l;
}

// Takes the first element of that tag name anywhere in the document. If the text does not parse or
// has no such element, item(0) is a null node and the result is an empty string, so a missing
// element shows up as a failed comparison.
QString texto_de(const QString &xml, const QString &elemento)
{
    QDomDocument d;
    d.setContent(xml);
    return d.elementsByTagName(elemento).item(0).toElement().text();
}

// Every test starts from a signer holding the company certificate, read from its PKCS#12 file with
// the test password. Tests that need another certificate build a second TX509Signer or reassign
// this one.
class Firmador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The certificates are made with openssl when the tests run; if that failed, the ASSERT
        // ends the test before anything is signed.
        ASSERT_TRUE(firmas::empresa().ok);
        ASSERT_TRUE(cert.LoadFromPfx(firmas::empresa().p12, QLatin1String(firmas::kClaveP12)));
        firmador.AssignX509Certificate(cert, true, false);
        muestras::fijo_entorno();
    }

    TX509Certificate cert;
    TX509Signer firmador;
};

// The signed text is a single line that opens with the CFE root and its eFact child, and closes
// with the Signature as the CFE's last child.
TEST_F(Firmador, SignedCfeVerifiesAndFailsAfterOneChangedCharacter)
{
    const QString cfe = firmas::cfe_golden(QStringLiteral("111"));
    const QString firmado = firmador.SignXmlEFact(cfe);
    EXPECT_FALSE(firmado.contains(u'\n'));
    EXPECT_TRUE(firmado.startsWith(QLatin1String("<CFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><eFact>")));
    EXPECT_TRUE(firmado.endsWith(QLatin1String("</Signature></CFE>")));
    // The writer's stamp stays.
    EXPECT_EQ(texto_de(firmado, QStringLiteral("TmstFirma")), "2024-05-02T10:30:00-03:00");
    // verifico returns an empty text when xmlsec1 accepts the signature with the company
    // certificate, and a non-empty text when it refuses.
    EXPECT_EQ(firmas::verifico(firmado.toUtf8(), firmas::empresa()), "");

    QString alterado = firmado;
    // Changes one digit of the number, 1234 to 1235, inside the signed content. The ASSERT_NE
    // confirms the sample really holds "<Nro>1234</Nro>"; otherwise the refusal expected next
    // would be checked against an unchanged document.
    alterado.replace(QLatin1String("<Nro>1234</Nro>"), QLatin1String("<Nro>1235</Nro>"));
    ASSERT_NE(alterado, firmado);
    EXPECT_NE(firmas::verifico(alterado.toUtf8(), firmas::empresa()), "");

    // The schema's place for it: the signature closes the CFE.
    EXPECT_EQ(muestras::valido_esquema(muestras::envelope({firmado})), "");
}

// xmlsec1, not TX509Signer, makes each signature here. Only the KeyInfo contents and what follows
// the Signature change from case to case, so firma_cfe_valida's verdict depends on those alone.
TEST_F(Firmador, ASignatureChecksOnlyWithTheKeyOfTheCertificateItCarries)
{
    // A CFE signed with the supplier's key (by xmlsec1); what its KeyInfo
    // says of the key decides whether the check may pass.
    const firmas::Certificado &p = firmas::proveedor();
    ASSERT_TRUE(p.ok);
    // This is an xmlsec1 signing template: the empty DigestValue and SignatureValue are filled by
    // --sign. %1 is the KeyInfo contents, %2 is text placed after the Signature, and the template
    // ends the CFE that was opened before it.
    const QString plantilla = QStringLiteral(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"\"><Transforms><Transform "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms><DigestMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/></Reference></SignedInfo>"
        "<SignatureValue/><KeyInfo>%1</KeyInfo></Signature>%2</CFE>");
    // The empty X509Certificate is a slot that xmlsec1 fills with the certificate given after the
    // key on its command line.
    const QString suyo = QStringLiteral("<X509Data><X509Certificate/></X509Data>");
    // Each case gives the expected result of firma_cfe_valida in valida. The first case is the
    // only one expected to pass.
    const struct {
        const char *nombre;
        QString keyInfo;
        bool conCertificadoEmpresa; // the company's certificate put in the supplier's place
        QString despues;            // signed along after the signature
        bool valida;
    } casos[] = {
        {"su certificado", suyo, false, {}, true},
        {"la clave sola, sin certificado", QStringLiteral("<KeyValue/>"), false, {}, false},
        {"su clave y el certificado de la empresa", QStringLiteral("<KeyValue/>") + suyo, true, {}, false},
        {"el certificado de la empresa", suyo, true, {}, false},
        // Whoever reads the signer's certificate takes it from the last
        // Signature: one holding only the company's certificate.
        {"otra firma despues, con el certificado de la empresa", suyo, false,
         QStringLiteral(
             "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><KeyInfo><X509Data><X509Certificate>") +
             cert.GetEncodeCert() + QStringLiteral("</X509Certificate></X509Data></KeyInfo></Signature>"),
         false},
    };
    // The case name goes into SCOPED_TRACE so a failure shows which KeyInfo arrangement caused it.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString cfe = firmas::cfe_golden(QStringLiteral("111"));
        ASSERT_TRUE(cfe.endsWith(QLatin1String("</CFE>")));
        // Removes the closing "</CFE>", six characters, so that the template, which supplies its
        // own "</CFE>", puts the Signature inside the CFE.
        cfe.chop(6);
        // p.clave and p.pem are joined by a comma, which xmlsec1 reads as a key file followed by
        // its certificate.
        const firmas::Salida s =
            firmas::xmlsec1({QStringLiteral("--sign"), QStringLiteral("--privkey-pem"), p.clave + u',' + p.pem},
                            (cfe + plantilla.arg(c.keyInfo, c.despues)).toUtf8());
        // A non-zero exit code means xmlsec1 did not sign; its error output is printed with the
        // failure.
        ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
        QString firmado = QString::fromUtf8(s.salida);
        // The swap happens after signing. The Reference has URI "" with the enveloped-signature
        // transform, so the Signature element is outside the digest and the SignatureValue still
        // matches. Only the certificate a verifier would take the key from changes.
        if (c.conCertificadoEmpresa)
            firmado.replace(QRegularExpression(QStringLiteral("<X509Certificate>[^<]*</X509Certificate>")),
                            QStringLiteral("<X509Certificate>") + cert.GetEncodeCert() +
                                QStringLiteral("</X509Certificate>"));
        QString motivo;
        // motivo is filled with the reason only when the signature is refused.
        EXPECT_EQ(firma_cfe_valida(firmado.toUtf8(), &motivo), c.valida) << motivo.toStdString();
        // What is refused says why.
        EXPECT_EQ(motivo.isEmpty(), c.valida);
    }
}

// An envelope holding two CFEs, of types 111 and 101, goes through SignXmlEFact.
TEST_F(Firmador, EnvelopeCfesAreEachSignedAsTheirOwnDocument)
{
    const QString a = firmas::cfe_golden(QStringLiteral("111"));
    const QString b = firmas::cfe_golden(QStringLiteral("101"));
    const QString sobre = QString::fromUtf8(muestras::envelope({a, b}));
    const QString firmado = firmador.SignXmlEFact(sobre);
    // Each CFE is cut out as a text of its own and verified alone. That passes only if each
    // signature covers just its own CFE, not the envelope around it.
    const QStringList cfes = elementos(firmado, QStringLiteral("CFE"));
    ASSERT_EQ(cfes.size(), 2);
    for (const QString &cfe : cfes)
        EXPECT_EQ(firmas::verifico(cfe.toUtf8(), firmas::empresa()), "") << cfe.left(200).toStdString();
    // The envelope itself carries no signature: its cover opens it and the
    // CFEs follow as they were, each with its own.
    EXPECT_EQ(firmado.count(QLatin1String("<Signature ")), 2);
    // No Signature ends the envelope, so the envelope as a whole was left unsigned.
    EXPECT_FALSE(firmado.contains(QLatin1String("</Signature></EnvioCFE>")));
    // The whole envelope, with both signatures in place, still has to pass the schema check.
    EXPECT_EQ(muestras::valido_esquema(firmado.toUtf8()), "");
}

TEST_F(Firmador, TimeStampOnlyForACfeThatHasNone)
{
    // A CFE without TmstFirma gets one, stamped with its offset from UTC,
    // as the first child of its document-type element.
    QString cfe = firmas::cfe_golden(QStringLiteral("111"));
    // Strips the stamp from the sample so the signer has to add it.
    cfe.remove(QRegularExpression(QStringLiteral("<TmstFirma>[^<]*</TmstFirma>")));
    const QString firmado = firmador.SignXmlEFact(cfe);
    // The stamp must come right after <eFact> and before <Encabezado>.
    EXPECT_TRUE(firmado.contains(QLatin1String("<eFact><TmstFirma>2024-05-02T10:30:00-03:00</TmstFirma><Encabezado>")))
        << firmado.left(300).toStdString();
    // The signature verifies with the added stamp in place, so the stamp was added before signing.
    EXPECT_EQ(firmas::verifico(firmado.toUtf8(), firmas::empresa()), "");

    // An acknowledgement opens with its cover: it is signed as it is.
    const QString ack = QStringLiteral("<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula>"
                                       "<RUCReceptor>211111110007</RUCReceptor></Caratula><Detalle><Estado>AS</Estado>"
                                       "</Detalle></ACKSobre>");
    // ACKSobre has no document-type child to stamp. It gets a Signature as its last child and no
    // TmstFirma.
    const QString ackFirmado = firmador.SignXmlEFact(ack);
    EXPECT_FALSE(ackFirmado.contains(QLatin1String("TmstFirma")));
    EXPECT_TRUE(ackFirmado.endsWith(QLatin1String("</Signature></ACKSobre>")));
    EXPECT_EQ(firmas::verifico(ackFirmado.toUtf8(), firmas::empresa()), "");

    // A signed document comes back as it came, declaration and breaks too.
    const QString yaFirmado = QStringLiteral("<?xml version=\"1.0\"?>\n<CFE>\n  <eFact/>\n<Signature/></CFE>");
    // A text that already holds a Signature comes back identical, declaration, line feeds and
    // indentation included. By contrast, newly signed output has no line feeds.
    EXPECT_EQ(firmador.SignXmlEFact(yaFirmado), yaFirmado);
}

// Each case writes a PEM file that holds the company certificate followed by a private key, then
// loads it with LoadFromFile.
TEST_F(Firmador, OnlyTheCertificatesOwnKeyInItsFileSigns)
{
    // A certificate file that also holds a private key: the agency's
    // renewed certificate beside the old key, or its own key.
    const firmas::Certificado &e = firmas::empresa();
    const firmas::Certificado &p = firmas::proveedor();
    ASSERT_TRUE(e.ok && p.ok);
    // Reads a whole file; a file that cannot be opened gives an empty array, and so a PEM missing
    // that part.
    const auto leo = [](const QString &archivo) {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTemporaryDir dir;
    const QString cfe = firmas::cfe_golden(QStringLiteral("111"));
    const struct {
        const char *nombre;
        QString clave;
        bool firma;
    } casos[] = {{"otra clave", p.clave, false}, {"su clave", e.clave, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case name becomes the file name, for example "su clave.pem", inside the temporary
        // folder that is removed when dir goes out of scope.
        const QString archivo = dir.filePath(QLatin1String(c.nombre) + QStringLiteral(".pem"));
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Certificate first, then the key, in one file. Which key follows is the only difference
        // between the cases.
        f.write(leo(e.pem) + leo(c.clave));
        f.close();
        TX509Certificate certificado;
        ASSERT_TRUE(certificado.LoadFromFile(archivo));
        // HasPrivateKey is true only when the key in the file belongs to the certificate. The
        // supplier's key next to the company certificate leaves the certificate without one.
        EXPECT_EQ(certificado.HasPrivateKey(), c.firma);
        TX509Signer otro;
        otro.AssignX509Certificate(certificado, true, false);
        if (c.firma)
            EXPECT_EQ(firmas::verifico(otro.SignXmlEFact(cfe).toUtf8(), e), "");
        else
            // Signed with a key that is not the certificate's, no one could
            // check the CFE: nothing is signed.
            EXPECT_THROW(otro.SignXmlEFact(cfe), EOrvError);
    }
}

// First a password that does not open the supplier's PKCS#12 file.
TEST_F(Firmador, ACertificateThatDidNotLoadTakesThePlaceOfTheOneAssignedBefore)
{
    // The signer moves on to another company's certificate, whose file
    // would not open with the password given: it signs nothing rather than
    // sign with the certificate it held before.
    TX509Certificate otra;
    // The load must fail; the rest of the test depends on assigning a certificate that did not
    // load.
    ASSERT_FALSE(otra.LoadFromPfx(firmas::proveedor().p12, QStringLiteral("no es la clave")));
    // Assigning the failed certificate replaces the company certificate that SetUp assigned,
    // rather than being ignored.
    firmador.AssignX509Certificate(otra, true, false);
    const QString cfe = firmas::cfe_golden(QStringLiteral("111"));
    // All four signing entry points, so none of them can fall back to the certificate held before.
    const std::function<QString()> llamadas[] = {
        [&] { return firmador.SignXmlEFact(cfe); },
        [&] { return firmador.SignXmlDGI(QStringLiteral("<DAE/>")); },
        [&] { return firmador.SignXml(QStringLiteral("<DAE/>")); },
        [&] { return firmador.SignSoap(TX509Signer::create_ENV_DGI(QStringLiteral("x"), QStringLiteral("Op"), {})); },
    };
    for (const auto &firma : llamadas)
        EXPECT_THROW(firma(), EOrvError);

    // The certificate SignCode and the issuer fragment read, the same.
    firmador.AssignCert(cert);
    firmador.AssignCert(otra);
    EXPECT_FALSE(firmador.X509Cert().HasPrivateKey());
    EXPECT_EQ(firmador.X509Cert().SerialNumberDec(), "");
    // SignCode does not throw. It records the failure in errores, and the check below expects that
    // single text.
    firmador.SignCode(QStringLiteral("texto"));
    EXPECT_EQ(firmador.errores, QStringList{"No hay Clave Privada Disponible para firmar."});
}

TEST_F(Firmador, ACertificateOutsideItsValiditySignsNothing)
{
    // The tax authority refuses what such a certificate signs, after the
    // CFE took its number: it is told before anything is signed.
    constexpr qint64 dia = 86400;
    QTemporaryDir dir;
    const QString cfe = firmas::cfe_golden(QStringLiteral("111"));
    const struct {
        const char *nombre;
        qint64 desde, hasta;
        const char *motivo; // empty: it signs
    } casos[] = {
        {"vencido", -3 * dia, -dia, "vencio el"},
        {"aun no vigente", dia, 3 * dia, "rige recien desde el"},
        {"vigente", -dia, dia, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case name with blanks turned into underscores names the files, for example
        // "aun_no_vigente". CN=Agencia in the subject is the name each refusal must mention.
        const firmas::Certificado hecho = firmas::hago(dir.path(), QString::fromLatin1(c.nombre).replace(u' ', u'_'),
                                                       QStringLiteral("/C=UY/serialNumber=RUC211111110007/CN=Agencia"),
                                                       QStringLiteral("03"), c.desde, c.hasta);
        ASSERT_TRUE(hecho.ok);
        TX509Certificate certificado;
        ASSERT_TRUE(certificado.LoadFromPem(hecho.pem, hecho.clave));
        TX509Signer otro;
        otro.AssignX509Certificate(certificado, true, false);
        // An empty motivo, whose first character is the terminator, marks the one certificate
        // expected to sign.
        if (*c.motivo == 0) {
            EXPECT_EQ(firmas::verifico(otro.SignXmlEFact(cfe).toUtf8(), hecho), "");
            continue;
        }
        const std::function<QString()> llamadas[] = {
            [&] { return otro.SignXmlEFact(cfe); },
            [&] { return otro.SignXmlDGI(QStringLiteral("<DAE/>")); },
            [&] { return otro.SignXml(QStringLiteral("<DAE/>")); },
            [&] { return otro.SignSoap(TX509Signer::create_ENV_DGI(QStringLiteral("x"), QStringLiteral("Op"), {})); },
        };
        // Each entry point must throw; one that returns adds a failure. The message must give both
        // the reason for the case and the subject's CN.
        for (const auto &firma : llamadas) {
            try {
                firma();
                ADD_FAILURE() << "firmo";
            } catch (const EOrvError &e) {
                EXPECT_TRUE(e.message().contains(QLatin1String(c.motivo))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QLatin1String("Agencia"))) << e.message().toStdString();
            }
        }
    }
}

TEST_F(Firmador, DocumentSignatureKeepsItsBase64InLinesOf64)
{
    // The text has an escaped ampersand, non-ASCII letters and a lowercase <signature> element.
    // The check below shows that the old element's contents are gone after signing.
    const QString doc = QStringLiteral("<DAE><Cabezal>Ñandú &amp; Cía</Cabezal><signature>vieja</signature></DAE>");
    const QString firmado = firmador.SignXml(doc);
    EXPECT_FALSE(firmado.contains(QLatin1String("vieja")));
    // The test key is 1024 bits, so the value is 128 bytes, which base64 writes as 172 characters
    // (43 groups of 4).
    const QString valor = texto_de(firmado, QStringLiteral("SignatureValue"));
    // 1024-bit key: 172 characters as 64, 64 and 44, after a line feed.
    const QStringList lineas = valor.split(u'\n');
    // A line feed before and after the value gives empty first and last parts when splitting. Five
    // parts means exactly three lines of content.
    ASSERT_EQ(lineas.size(), 5) << valor.toStdString();
    EXPECT_EQ(lineas[0], "");
    EXPECT_EQ(lineas[1].size(), 64);
    EXPECT_EQ(lineas[2].size(), 64);
    EXPECT_EQ(lineas[3].size(), 44);
    EXPECT_EQ(lineas[4], "");
    EXPECT_EQ(firmas::verifico(firmado.toUtf8(), firmas::empresa()), "");

    // The other two write one line.
    const QString dgi = firmador.SignXmlDGI(QStringLiteral("<DAE>\n\t<Cabezal>x</Cabezal>\r\n</DAE>"));
    // SignXmlDGI drops the "\n\t" and "\r\n" between the elements and appends the Signature as the
    // last child of DAE, all on one line.
    EXPECT_FALSE(dgi.contains(u'\n'));
    EXPECT_TRUE(dgi.startsWith(QLatin1String("<DAE><Cabezal>x</Cabezal><Signature")));
    EXPECT_EQ(firmas::verifico(dgi.toUtf8(), firmas::empresa()), "");
}

// In each case a newline, tab or carriage return enters only as a character reference, which the
// parser turns into a real character.
TEST_F(Firmador, TheOneLineFormsReturnWhatTheySigned)
{
    // A line break or a tab written as a character reference: the one-line
    // forms return the text without it, so it is not signed either.
    const struct {
        const char *nombre;
        // Each case wraps the entry point it exercises, so one loop covers SignXmlEFact for two
        // kinds of document and SignXmlDGI.
        std::function<QString(const QString &)> firmo;
        QString documento;
        QString queda;
    } casos[] = {
        {"acuse", [&](const QString &t) { return firmador.SignXmlEFact(t); },
         QStringLiteral("<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula><NomArch>sobre&#10;77"
                        "&#9;.xml</NomArch></Caratula><Detalle><Estado>AS</Estado></Detalle></ACKSobre>"),
         QStringLiteral("<NomArch>sobre77.xml</NomArch>")},
        {"CFE", [&](const QString &t) { return firmador.SignXmlEFact(t); },
         firmas::cfe_golden(QStringLiteral("111"))
             .replace(QLatin1String("<RUCEmisor>"), QLatin1String("<RUCEmisor>&#x0A;")),
         QStringLiteral("<RUCEmisor>211111110007</RUCEmisor>")},
        {"DGI", [&](const QString &t) { return firmador.SignXmlDGI(t); },
         QStringLiteral("<DAE><Cabezal>linea 1&#10;linea 2&#13;&#10;</Cabezal></DAE>"),
         QStringLiteral("<Cabezal>linea 1linea 2</Cabezal>")},
    };
    // For example, "sobre&#10;77&#9;.xml" must come out as "sobre77.xml": the parsed line feed and
    // tab are removed rather than written back as references. Verification shows they were removed
    // before signing.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString firmado = c.firmo(c.documento);
        EXPECT_FALSE(firmado.contains(u'\n') || firmado.contains(u'\t') || firmado.contains(u'\r'));
        EXPECT_TRUE(firmado.contains(c.queda)) << firmado.left(400).toStdString();
        EXPECT_EQ(firmas::verifico(firmado.toUtf8(), firmas::empresa()), "");
    }
}

// Each case feeds SignXml a QBuffer, so the bytes are decoded by the stream variant itself.
TEST_F(Firmador, StreamVariantReadsTheEncodingAByteOrderMarkGives)
{
    // Without a declaration a DAE is Latin-1, unless its bytes open with a
    // byte-order mark, which says what they are.
    const QString nombre = QStringLiteral("Ñandú €");
    // Builds UTF-16 by hand: the byte-order mark, then each QChar as two bytes, low byte first for
    // little-endian. This works here because every character of the name, the euro sign included,
    // is a single UTF-16 unit.
    const auto utf16 = [](const QString &t, bool le) {
        // FF FE is the little-endian mark and FE FF the big-endian one.
        QByteArray b = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : t) {
            const char alto = char(c.unicode() >> 8), bajo = char(c.unicode() & 0xFF);
            b += le ? bajo : alto;
            b += le ? alto : bajo;
        }
        return b;
    };
    const QString dae = QStringLiteral("<DAE><Nombre>%1</Nombre></DAE>").arg(nombre);
    const struct {
        const char *nombre;
        QByteArray bytes;
        QString queda;
    } casos[] = {
        {"Latin-1 sin declarar",
         QByteArray("<DAE><Nombre>\xd1"
                    "and\xfa"
                    "</Nombre></DAE>"),
         QStringLiteral("Ñandú")},
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF") + dae.toUtf8(), nombre},
        {"UTF-16LE con marca", utf16(dae, true), nombre},
        {"UTF-16BE con marca", utf16(dae, false), nombre},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A copy, because QBuffer needs a non-const QByteArray to point to.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        const QString firmado = firmador.SignXml(buffer);
        EXPECT_TRUE(firmador.errores.isEmpty()) << firmador.errores.join(u' ').toStdString();
        // The output begins right at <DAE> with the name decoded correctly. The signed text
        // carries neither the mark nor a declaration.
        EXPECT_TRUE(
            firmado.startsWith(QStringLiteral("<DAE><Nombre>") + c.queda + QStringLiteral("</Nombre><Signature")))
            << firmado.left(200).toStdString();
        EXPECT_EQ(firmas::verifico(firmado.toUtf8(), firmas::empresa()), "");
    }
}

TEST_F(Firmador, StreamVariantSavesNothingWhenTheSignatureFails)
{
    // A declared ISO-8859-1 document with a line feed after its declaration. The output below
    // starts at <DAE>, so the declaration and that line feed are gone.
    QByteArray dae = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<DAE><Nombre>\xd1"
                     "and\xfa"
                     "</Nombre></DAE>";
    QBuffer buffer(&dae);
    const QString firmado = firmador.SignXml(buffer);
    EXPECT_TRUE(firmado.startsWith(QStringLiteral("<DAE><Nombre>Ñandú</Nombre><Signature"))) << firmado.toStdString();
    EXPECT_EQ(firmas::verifico(firmado.toUtf8(), firmas::empresa()), "");

    EXPECT_TRUE(firmador.errores.isEmpty());

    // No certificate: the two texts for the clerk, nothing shown, and
    // nothing to save.
    ScriptedDialogs dialogos;
    // A signer that was never given a certificate.
    TX509Signer sinCertificado;
    // A fresh buffer over the same bytes, so reading starts again from the first byte.
    QBuffer otro(&dae);
    // Without a certificate the stream variant returns an empty text instead of throwing.
    EXPECT_EQ(sinCertificado.SignXml(otro), "");
    // ScriptedDialogs captures any message box. None was shown; the two texts go to errores for
    // the caller.
    EXPECT_TRUE(dialogos.messages.isEmpty());
    ASSERT_EQ(sinCertificado.errores.size(), 2);
    EXPECT_TRUE(sinCertificado.errores[0].startsWith(QLatin1String("Exception class name = ")));
    EXPECT_EQ(sinCertificado.errores[1], "Exception message = No se asigno el certificado con que firmar.");
}

TEST_F(Firmador, SoapMessageCarriesItsTokenAndASignatureOverTheBody)
{
    // The payload, the operation and its namespace go into a SOAP envelope that SignSoap then
    // signs.
    const QString sobre = TX509Signer::create_ENV_DGI(QStringLiteral("<a>1</a>"), QStringLiteral("Ejecutar"),
                                                      QStringLiteral("http://dgi.gub.uy"));
    const QString firmado = firmador.SignSoap(sobre);
    QDomDocument d;
    QString error;
    // The parse is namespace-aware, so the WS-Security elements below can be found by namespace
    // URI. A parse error prints both the error and the text.
    ASSERT_TRUE(d.setContent(firmado, true, &error)) << error.toStdString() << firmado.toStdString();
    const QString wsse =
        QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
    // The BinarySecurityToken must hold exactly the base64 certificate that GetEncodeCert gives.
    const QDomElement token = d.elementsByTagNameNS(wsse, QStringLiteral("BinarySecurityToken")).item(0).toElement();
    EXPECT_EQ(token.text(), cert.GetEncodeCert());
    // The token reference points to the token by the fragment "#X509Token".
    EXPECT_EQ(d.elementsByTagNameNS(wsse, QStringLiteral("Reference")).item(0).toElement().attribute("URI"),
              "#X509Token");
    // --id-attr:Id registers the Id attribute of the SOAP Body as an XML ID, so the signature's
    // reference to the Body resolves during verification.
    const firmas::Salida s = firmas::xmlsec1({QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                                              firmas::empresa().pem, QStringLiteral("--id-attr:Id"),
                                              QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/:Body")},
                                             firmado.toUtf8());
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();

    // A changed payload no longer verifies.
    QString alterado = firmado;
    // (The canonical form writes the CDATA section as escaped text.)
    alterado.replace(QLatin1String("&lt;a&gt;1"), QLatin1String("&lt;a&gt;2"));
    // Confirms the escaped payload text was found and changed; otherwise the failed verification
    // below would not be caused by the edit.
    ASSERT_NE(alterado, firmado);
    EXPECT_NE(firmas::xmlsec1({QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"), firmas::empresa().pem,
                               QStringLiteral("--id-attr:Id"),
                               QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/:Body")},
                              alterado.toUtf8())
                  .codigo,
              0);
}

// TempRegistry provides the registry setting from which Encrypt_Complemento reads the path of the
// tax authority's certificate.
TEST_F(Firmador, EncryptedComplementDecryptsToTheOriginal)
{
    TempRegistry registro;
    ASSERT_TRUE(firmas::dgi().ok);
    // The setting points to the PEM of the certificate made for the tax authority.
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Certificados"), QStringLiteral("CertificadoDGI"),
                      firmas::dgi().pem);
    const QString datos = QStringLiteral("<Compl_Fiscal_Data><RUCEmisor>211111110007</RUCEmisor><TipoDocMdte>3"
                                         "</TipoDocMdte><Pais>UY</Pais><DocMdte>12345672</DocMdte><NombreMdte>"
                                         "Juan Pérez &amp; Hijos</NombreMdte></Compl_Fiscal_Data>");
    // The data is wrapped in a root with CRLF breaks around it. The decrypted result is compared
    // below with the same root without them.
    const QString complemento = QStringLiteral("<Compl_Fiscal xmlns=\"http://cfe.dgi.gub.uy\">\r\n") + datos +
                                QStringLiteral("\r\n</Compl_Fiscal>\r\n");
    const QString cifrado = firmador.Encrypt_Complemento(complemento);
    EXPECT_FALSE(cifrado.contains(u'\n'));
    // The mandate's document number must not appear in the encrypted text.
    EXPECT_FALSE(cifrado.contains(QLatin1String("12345672")));
    EXPECT_TRUE(cifrado.contains(QLatin1String("Recipient=\"name:CERT_DGI_EFACTURA\"")));
    EXPECT_TRUE(cifrado.contains(QLatin1String("<KeyName>CERT_DGI_EFACTURA</KeyName></KeyInfo>")));
    EXPECT_TRUE(cifrado.contains(QLatin1String("http://www.w3.org/2001/04/xmlenc#tripledes-cbc")));
    EXPECT_TRUE(cifrado.contains(QLatin1String("http://www.w3.org/2001/04/xmlenc#rsa-1_5")));
    // The key is named only by KeyName CERT_DGI_EFACTURA; no certificate data goes along.
    EXPECT_FALSE(cifrado.contains(QLatin1String("X509Data")));

    // "--privkey-pem:CERT_DGI_EFACTURA" loads the private key under that name, so xmlsec1 can
    // match it to the KeyName in the encrypted text.
    const firmas::Salida s = firmas::xmlsec1(
        {QStringLiteral("--decrypt"), QStringLiteral("--privkey-pem:CERT_DGI_EFACTURA"), firmas::dgi().clave},
        cifrado.toUtf8());
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    QDomDocument claro, original;
    ASSERT_TRUE(claro.setContent(s.salida));
    ASSERT_TRUE(original.setContent(QStringLiteral("<Compl_Fiscal xmlns=\"http://cfe.dgi.gub.uy\">") + datos +
                                    QStringLiteral("</Compl_Fiscal>")));
    // After the declaration is removed from the decrypted text and the result is trimmed, both
    // documents serialized on one line must be equal.
    EXPECT_EQ(quito_declaracion_xml(claro.toString(-1)).trimmed(), original.toString(-1));

    // No certificate where the setting points: nothing goes out unencrypted.
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Certificados"), QStringLiteral("CertificadoDGI"),
                      QStringLiteral("/no/existe/dgi.pem"));
    // With the setting pointing to a file that does not exist, Encrypt_Complemento throws instead
    // of returning the complement unencrypted.
    EXPECT_THROW(firmador.Encrypt_Complemento(complemento), EOrvError);
}

} // namespace
