// SPDX-License-Identifier: LicenseRef-Orvelina
// The signer's text routines: digests, escapes, its own serialisation of
// DOM nodes, the hand-built SignedInfo and the certificates found inside
// signed documents.
#include "certificadosfirma.h"
#include "scripteddialogs.h"

#include "common/utilidades.h"
#include "efactura/tx509signer.h"

#include <QBuffer>
#include <QDomDocument>
#include <gtest/gtest.h>

namespace {

// Parses the text into a fresh document; a parse failure is reported with the offending XML, yet
// the possibly empty document is still returned so the calling test carries on.
QDomDocument doc_de(const QString &xml)
{
    QDomDocument d;
    EXPECT_TRUE(d.setContent(xml)) << xml.toStdString();
    return d;
}

TEST(TextosFirma, DigestsAreOfTheTextsUtf16Bytes)
{
    // Each case pairs a text with its expected base64 SHA-1 and MD5; an empty md5 field makes that
    // case skip the MD5 check, as the last case does.
    const struct {
        QString texto, sha1, md5;
    } casos[] = {
        {QString(), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        // One letter: its code and a zero byte (SHA-1 of "a" alone differs).
        {QStringLiteral("a"), "CgS5cbA9pgfObEVRhAN7Zgyon3g=", "QUThlfRt54o2I9pzZNBPEQ=="},
        {QStringLiteral("Ñandú"), "XlA+2Inbfw00IaBfoa9DpOXlySk=", ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TX509Signer::sha1ENC(c.texto), c.sha1) << c.texto.toStdString();
        if (!c.md5.isEmpty()) {
            EXPECT_EQ(TX509Signer::md5ENC(c.texto), c.md5) << c.texto.toStdString();
        }
    }
    EXPECT_NE(TX509Signer::sha1ENC(QStringLiteral("a")), "hvfkN/qlp/zhXR3cuerq6jd2Z7g=");
    // Unlike md5ENC, md5 gives lowercase hex, and for plain ASCII it matches the standard MD5 test
    // vector for "abc", so it hashes one byte per character.
    EXPECT_EQ(TX509Signer::md5(QStringLiteral("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // Since each non-ASCII letter ends up as the same byte, two texts differing only in such
    // letters at the same positions give the same md5.
    EXPECT_EQ(TX509Signer::md5(QStringLiteral("ñandú")), "52c50d99fe597830e89efda4c15210b9"); // "?and?"

    // The buffer holds the literal's UTF-8 bytes; opening it ReadWrite keeps them, and the stream
    // starts at position 0.
    QByteArray bytes = "Ñandú";
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    EXPECT_EQ(TX509Signer::MemoryStreamToString(&stream), QStringLiteral("Ã‘andÃº")); // UTF-8 read as ANSI
    // A null stream yields an empty string rather than failing.
    EXPECT_EQ(TX509Signer::MemoryStreamToString(nullptr), "");
    // Sha1Body must equal sha1ENC of the text MemoryStreamToString reads from the same stream,
    // which was already read once above.
    EXPECT_EQ(TX509Signer::Sha1Body(stream), TX509Signer::sha1ENC(TX509Signer::MemoryStreamToString(&stream)));
    EXPECT_EQ(TX509Signer::Decode(QStringLiteral("0WFuZPo=")), QStringLiteral("Ñandú")); // ANSI bytes

    QByteArray unicode;
    QBuffer destino(&unicode);
    destino.open(QIODevice::ReadWrite);
    // Each character is written as two bytes, low byte first, so "ñ" becomes F1 00; the stream is
    // then left rewound to position 0, as the check below shows.
    texto_unicode_a_stream(QStringLiteral("añ"), destino);
    EXPECT_EQ(unicode, QByteArray("a\0\xf1\0", 4));
    EXPECT_EQ(destino.pos(), 0);
}

TEST(TextosFirma, EscapesOfAttributesAndLatinOneCharacters)
{
    // Each of these Latin-1 letters becomes a decimal character reference; the next case shows the
    // soft hyphen and no-break space stay, so the rule is not every code point from 160 to 255.
    EXPECT_EQ(TX509Signer::EscXmlFirmaIso(QStringLiteral("ñ ¡ ÿ")), "&#241; &#161; &#255;");
    // Soft hyphen, no-break space, the euro and markup stay.
    const QString quedan = QStringLiteral("\u00AD\u00A0€&<");
    EXPECT_EQ(TX509Signer::EscXmlFirmaIso(quedan), quedan);

    // A CR LF pair becomes one space, not two; a lone CR, LF or tab also becomes one space each.
    EXPECT_EQ(escapo_atributo(QStringLiteral("a\r\nb\tc\rd\ne")), "a b c d e");
    // Only double quotes are escaped; the ampersand and angle brackets pass through.
    EXPECT_EQ(escapo_atributo(QStringLiteral("\"x\" & <y>")), "&quot;x&quot; & <y>");
    // The CR LF pair is taken first, so it yields one LF rather than two.
    EXPECT_EQ(normalizo_saltos(QStringLiteral("a\r\nb\rc\nd")), "a\nb\nc\nd");
    // Only a leading declaration is removed; text without one comes back unchanged.
    EXPECT_EQ(quito_declaracion_xml(QStringLiteral("<?xml version=\"1.0\"?><a/>")), "<a/>");
    EXPECT_EQ(quito_declaracion_xml(QStringLiteral("<a/>")), "<a/>");
}

TEST(TextosFirma, OwnSerialisationOfNodes)
{
    // Attributes out of order, an escaped quote, an escaped ampersand and a CR LF in the text
    // exercise each rule of the serialiser.
    const QDomDocument d = doc_de(QStringLiteral(
        "<Raiz xmlns=\"urn:r\" b=\"2\" A=\"1\"><Hijo xmlns:z=\"urn:z\" c=\"x&quot;y\">a&amp;b\r\nc</Hijo>"
        "<Vacio></Vacio><Texto/><Padre><Nieto>1</Nieto></Padre></Raiz>"));
    const QDomElement raiz = d.documentElement();
    // The namespace declaration comes first, then the other attributes with uppercase before
    // lowercase, each preceded by a space.
    EXPECT_EQ(escribo_atributos(raiz, false), " xmlns=\"urn:r\" A=\"1\" b=\"2\"");
    // Text keeps the ampersand unescaped and its CR LF turned into LF, while the attribute quote
    // stays escaped; every empty element is written as an open and close pair.
    EXPECT_EQ(escribo_nodo(raiz, false),
              "<Raiz xmlns=\"urn:r\" A=\"1\" b=\"2\"><Hijo xmlns:z=\"urn:z\" c=\"x&quot;y\">a&b\nc</Hijo>"
              "<Vacio></Vacio><Texto></Texto><Padre><Nieto>1</Nieto></Padre></Raiz>");
    // Without namespaces the root keeps its own; other elements lose theirs.
    EXPECT_EQ(escribo_nodo(raiz, true), "<Raiz xmlns=\"urn:r\" A=\"1\" b=\"2\"><Hijo c=\"x&quot;y\">a&b\nc</Hijo>"
                                        "<Vacio></Vacio><Texto></Texto><Padre><Nieto>1</Nieto></Padre></Raiz>");
    // The compact form differs only in writing childless elements as self-closing.
    EXPECT_EQ(escribo_nodo_compacto(raiz, false),
              "<Raiz xmlns=\"urn:r\" A=\"1\" b=\"2\"><Hijo xmlns:z=\"urn:z\" c=\"x&quot;y\">a&b\nc</Hijo>"
              "<Vacio/><Texto/><Padre><Nieto>1</Nieto></Padre></Raiz>");
    // When the element passed in is itself childless, only its opening tag comes out, with no
    // slash and no close.
    EXPECT_EQ(escribo_nodo_compacto(doc_de(QStringLiteral("<Solo a=\"1\"/>")).documentElement(), false),
              "<Solo a=\"1\">");

    TX509Signer firmador;
    // HashNode is the base64 SHA-1 of the compact serialisation with namespaces kept.
    EXPECT_EQ(firmador.HashNode(raiz), TX509Signer::sha1ENC(escribo_nodo_compacto(raiz, false)));
}

TEST(TextosFirma, HandBuiltSignedInfoDigestsTheEscapedRoot)
{
    TX509Signer firmador;
    QDomDocument d = doc_de(QStringLiteral("<Envio xmlns=\"urn:e\"><Dato>1 &lt; 2</Dato></Envio>"));
    // The expected digest is over the root's own text, with the DOM's literal "<" written raw,
    // passed through escapo_xml_comillas and then sha1ENC.
    const QString digest =
        TX509Signer::sha1ENC(escapo_xml_comillas(QStringLiteral("<Envio xmlns=\"urn:e\"><Dato>1 < 2</Dato></Envio>")));
    // The result is the root text with a Signature appended as its last child, holding SignedInfo
    // alone: no SignatureValue or KeyInfo yet.
    const QString texto = firmador.AddSignedInfo(d, QStringLiteral("#Envio"));
    EXPECT_EQ(texto,
              QStringLiteral(
                  "<Envio xmlns=\"urn:e\"><Dato>1 < 2</Dato><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                  "<SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\">"
                  "</CanonicalizationMethod><SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\">"
                  "</SignatureMethod><Reference URI=\"#Envio\"><Transforms><Transform Algorithm=\"http://www.w3.org/"
                  "2000/09/xmldsig#enveloped-signature\"></Transform></Transforms><DigestMethod Algorithm=\"http://"
                  "www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod><DigestValue>%1</DigestValue></Reference>"
                  "</SignedInfo></Signature></Envio>")
                  .arg(digest));

    QDomDocument dae = doc_de(QStringLiteral("<DAE><A>1</A></DAE>"));
    // For DAE the digest covers the document's unindented toString, trimmed, not the own
    // serialisation.
    const QString digestDae = TX509Signer::sha1ENC(dae.toString(-1).trimmed());
    const QString textoDae = firmador.AddSignedInfoDAE(dae);
    EXPECT_TRUE(textoDae.contains(QStringLiteral("<Reference URI=\"\">")));
    EXPECT_TRUE(textoDae.contains(QStringLiteral("<DigestValue>%1</DigestValue>").arg(digestDae)));
    EXPECT_FALSE(textoDae.contains(QLatin1String("SignatureValue")));
}

TEST(TextosFirma, CertificateFoundInsideASignedDocument)
{
    const firmas::Certificado &e = firmas::empresa();
    ASSERT_TRUE(e.ok);
    TX509Certificate cert;
    ASSERT_TRUE(cert.LoadFromPfx(e.p12, QLatin1String(firmas::kClaveP12)));
    TX509Signer firmador;
    firmador.AssignX509Certificate(cert, true, true);
    const QString firmado = firmador.SignXml(QStringLiteral("<Doc><A>1</A></Doc>"));
    // Both parts of X509Data, as asked.
    EXPECT_TRUE(firmado.contains(QLatin1String("<X509IssuerSerial><X509IssuerName>CN=Orvelina Transportes SA,")));
    EXPECT_TRUE(firmado.contains(QLatin1String("<X509SerialNumber>256</X509SerialNumber>")));
    // verifico returns empty text when the signed document checks out against the certificate.
    EXPECT_EQ(firmas::verifico(firmado.toUtf8(), e), "");
    const QDomDocument d = doc_de(firmado);

    // The encoded certificate may be wrapped with newlines; without them it must equal
    // GetEncodeCert.
    QString base64 = firmador.GetSignCertificateEnc(d.documentElement());
    base64.remove(u'\n');
    EXPECT_EQ(base64, cert.GetEncodeCert());
    const auto hallado = firmador.X509CertOnXml(d.documentElement());
    ASSERT_TRUE(hallado);
    EXPECT_EQ(hallado->SerialNumberDec(), "256");
    EXPECT_EQ(hallado->Rut(), firmas::kRutEmpresa);

    // Base64 whose "+" became blanks is repaired; a prefixed or missing
    // signature finds nothing.
    // The certificate is made afresh for each run, so its base64 almost
    // always holds a "+", but not for certain: nothing to assert on that.
    QString conBlancos = cert.GetEncodeCert();
    conBlancos.replace(u'+', u' ');
    // The lowercase signature element and the prefixed ds:KeyInfo are still searched through.
    const QDomDocument roto = doc_de(QStringLiteral("<Doc><signature><ds:KeyInfo><X509Data><X509Certificate>%1"
                                                    "</X509Certificate></X509Data></ds:KeyInfo></signature></Doc>")
                                         .arg(conBlancos));
    const auto reparado = firmador.X509CertOnXml(roto.documentElement());
    ASSERT_TRUE(reparado);
    EXPECT_EQ(reparado->GetEncodeCert(), cert.GetEncodeCert());
    // A prefixed ds:Signature is not found, even with an unprefixed KeyInfo inside.
    const QDomDocument prefijo = doc_de(QStringLiteral("<Doc><ds:Signature><KeyInfo><X509Data><X509Certificate>x"
                                                       "</X509Certificate></X509Data></KeyInfo></ds:Signature></Doc>"));
    EXPECT_EQ(firmador.GetSignCertificateEnc(prefijo.documentElement()), "");
    // A document with no signature gives a null result.
    EXPECT_EQ(firmador.X509CertOnXml(doc_de(QStringLiteral("<Doc/>")).documentElement()), nullptr);

    // The issuer fragment names the certificate's own serial number.
    firmador.AssignCert(cert);
    // Tags are joined by CR LF, and the issuer name here is the bare common-name value, unlike the
    // "CN=" form in the signed XML.
    EXPECT_EQ(firmador.get_Issuer_Info_node(),
              "<KeyInfo>\r\n<X509Data>\r\n<X509IssuerSerial>\r\n<X509IssuerName>Orvelina Transportes SA"
              "</X509IssuerName>\r\n<X509SerialNumber>256</X509SerialNumber>\r\n</X509IssuerSerial>\r\n"
              "</X509Data>\r\n</KeyInfo>");
}

TEST(TextosFirma, SignCodeNeverSignsAndSaysSoWithoutAKey)
{
    // Captures every message box, so the test can check that none is shown.
    ScriptedDialogs dialogos;
    TX509Signer firmador;
    // With no key assigned, SignCode returns empty text and records the reason in errores rather
    // than showing a box.
    EXPECT_EQ(firmador.SignCode(QStringLiteral("texto")), "");
    EXPECT_TRUE(dialogos.messages.isEmpty());
    EXPECT_EQ(firmador.errores, QStringList{"No hay Clave Privada Disponible para firmar."});

    QString resultado = QStringLiteral("como estaba");
    // These return their result through the reference; without a key each leaves it exactly as
    // passed in.
    firmador.SignHash(QStringLiteral("x"), resultado);
    firmador.Canonico(QStringLiteral("x"), resultado);
    firmador.SignXmlDAE(QStringLiteral("<DAE/>"), QStringLiteral("clave.pem"), resultado);
    EXPECT_EQ(resultado, "como estaba");
}

} // namespace
