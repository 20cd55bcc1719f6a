// SPDX-License-Identifier: LicenseRef-Orvelina
// Certificates on OpenSSL: loads from every form, the description, the
// serial number in decimal, the certificate store folder and its searches.
#include "certificadosfirma.h"
#include "tempregistry.h"

#include "common/error.h"
#include "efactura/tx509certificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the openssl command-line tool with the given arguments and returns its standard output read
// as Latin-1. A tool that does not start or does not finish within 30 seconds gives whatever
// output was read, possibly empty, and no test failure is raised here.
QString salida_openssl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

// Each hexadecimal serial is compared with its decimal text. The largest value accepted is 7F
// followed by F digits up to 48 digits, which is 2^191 - 1. With 40 F digits the value is 2^160 -
// 1.
TEST(SerieDecimal, HexadecimalSerialsBecomeDecimalUpTo191Bits)
{
    const struct {
        const char *hexa;
        const char *decimal;
    } casos[] = {
        {"0100", "256"},
        {"0A", "10"},
        {"000A", "10"}, // a leading zero octet leaves no trace
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "1461501637330902918203684832716283019655932542975"},
        {"7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "3138550867693340381917894711603833208051177722232017256447"},
        {"00", "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(serie_a_decimal(QLatin1String(c.hexa)), QLatin1String(c.decimal)) << c.hexa;
    // This is 2^191, which needs a 192nd bit, so the conversion throws EOrvError instead of
    // returning a longer number.
    EXPECT_THROW(serie_a_decimal(QStringLiteral("800000000000000000000000000000000000000000000000")), EOrvError);
    // Only bare hex digits are taken: a 0X prefix makes the conversion throw rather than being
    // skipped.
    EXPECT_THROW(serie_a_decimal(QStringLiteral("0X12")), EOrvError);

    // Each byte becomes two uppercase hex digits and one space, so n bytes give 3n characters,
    // trailing space included. An empty input gives an empty string.
    EXPECT_EQ(bytes_a_hexa(QByteArray("\x01\x00", 2)), "01 00 ");
    EXPECT_EQ(bytes_a_hexa(QByteArray("\xab", 1)), "AB ");
    EXPECT_EQ(bytes_a_hexa(QByteArray()), "");
}

TEST(Certificado, PkcsTwelveLoadsAndDescribesTheCertificate)
{
    // The test stops here if the fixture certificate could not be made, so later failures are not
    // blamed on the loader.
    const firmas::Certificado &e = firmas::empresa();
    ASSERT_TRUE(e.ok);
    TX509Certificate c;
    ASSERT_TRUE(c.LoadFromPfx(e.p12, QLatin1String(firmas::kClaveP12)));
    EXPECT_TRUE(c.HasPrivateKey());
    EXPECT_EQ(c.Subject().CommonName, "Orvelina Transportes SA");
    EXPECT_EQ(c.Subject().Organization, "Orvelina Transportes");
    EXPECT_EQ(c.Subject().Country, "UY");
    EXPECT_EQ(c.Subject().FullName, "Orvelina firma");
    EXPECT_EQ(c.Rut(), firmas::kRutEmpresa);
    // SerialNumber keeps the hex text with its leading zero octet, "0100", while SerialNumberDec
    // converts it to 256. Subject().SerialNumber carries the same hex, not the RUC-bearing
    // serialNumber attribute of the name.
    EXPECT_EQ(c.SerialNumber(), "0100");
    EXPECT_EQ(c.Subject().SerialNumber, "0100");
    EXPECT_EQ(c.SerialNumberDec(), "256");
    // Self-signed: the issuer is the subject, most specific part first.
    EXPECT_EQ(c.Issuer().FullName, "Orvelina Transportes SA");
    // UniqueID lists the name's attributes from the common name out to the country, joined by
    // commas without spaces. The serialNumber attribute is written as SN.
    EXPECT_EQ(
        c.Issuer().UniqueID,
        QStringLiteral("CN=Orvelina Transportes SA,SN=RUC%1,O=Orvelina Transportes,C=UY").arg(firmas::kRutEmpresa));
    // Validity times are in UTC, so the comparisons with currentDateTimeUtc hold whatever the
    // machine's time zone.
    EXPECT_EQ(c.ValidFrom().timeSpec(), Qt::UTC);
    EXPECT_LT(c.ValidFrom(), QDateTime::currentDateTimeUtc());
    EXPECT_GT(c.ValidTo(), QDateTime::currentDateTimeUtc().addDays(1));

    // The DER bytes in base64, as openssl writes them.
    const QString der = salida_openssl(
        {QStringLiteral("x509"), QStringLiteral("-in"), e.pem, QStringLiteral("-outform"), QStringLiteral("PEM")});
    // GetEncodeCert is the DER in base64 on one line. Both PEM armour lines and every newline are
    // removed from openssl's output so the two compare as plain strings.
    QString base64 = der;
    base64.remove(QStringLiteral("-----BEGIN CERTIFICATE-----")).remove(QStringLiteral("-----END CERTIFICATE-----"));
    base64.remove(u'\n');
    EXPECT_EQ(c.GetEncodeCert(), base64);

    // A wrong password or a missing file keeps what was loaded.
    const firmas::Certificado &p = firmas::proveedor();
    ASSERT_TRUE(p.ok);
    // A failed load returns false and keeps the certificate held before; the checks after both
    // failures confirm it is still the empresa one.
    EXPECT_FALSE(c.LoadFromPfx(p.p12, QStringLiteral("otra")));
    EXPECT_FALSE(c.LoadFromPfx(QStringLiteral("/no/existe.p12"), QLatin1String(firmas::kClaveP12)));
    EXPECT_EQ(c.Subject().CommonName, "Orvelina Transportes SA");
    EXPECT_EQ(c.SerialNumberDec(), "256");
}

TEST(Certificado, PkcsTwelveFilesOfEveryEncryptionLoad)
{
    // Certificate files exported from Windows protect their parts with
    // RC2 and Triple-DES, openssl's own with AES: the right password opens
    // every one of them, key included.
    const firmas::Certificado &e = firmas::empresa();
    ASSERT_TRUE(e.ok);
    QTemporaryDir dir;
    const struct {
        const char *nombre;
        QStringList cifrado;
    } casos[] = {
        {"RC2 y Triple-DES", {QStringLiteral("-legacy")}},
        {"Triple-DES",
         {QStringLiteral("-certpbe"), QStringLiteral("PBE-SHA1-3DES"), QStringLiteral("-keypbe"),
          QStringLiteral("PBE-SHA1-3DES"), QStringLiteral("-macalg"), QStringLiteral("sha1")}},
        {"AES", {}},
    };
    // For each case openssl exports the fixture certificate and key under the test password. The
    // case's arguments are appended to pick the encryption, and the empty list leaves openssl's
    // own choice.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString archivo = dir.filePath(QLatin1String(c.nombre) + QStringLiteral(".pfx"));
        QProcess p;
        p.start(QStringLiteral("openssl"),
                QStringList{QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), e.pem,
                            QStringLiteral("-inkey"), e.clave, QStringLiteral("-passout"),
                            QStringLiteral("pass:") + QLatin1String(firmas::kClaveP12), QStringLiteral("-out"),
                            archivo} +
                    c.cifrado);
        // A failed export stops this case and shows openssl's error text.
        ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        TX509Certificate cert;
        ASSERT_TRUE(cert.LoadFromPfx(archivo, QLatin1String(firmas::kClaveP12)));
        EXPECT_TRUE(cert.HasPrivateKey());
        EXPECT_EQ(cert.Rut(), firmas::kRutEmpresa);
        // A fresh object is used so the wrong-password failure cannot be hidden by the certificate
        // loaded just before.
        EXPECT_FALSE(TX509Certificate().LoadFromPfx(archivo, QStringLiteral("otra")));
    }
}

TEST(Certificado, PemFilesBase64AndTheCertificateFile)
{
    const firmas::Certificado &e = firmas::empresa();
    const firmas::Certificado &p = firmas::proveedor();
    ASSERT_TRUE(e.ok && p.ok);
    TX509Certificate c;
    // A certificate file alone has no key.
    ASSERT_TRUE(c.LoadFromFile(p.pem));
    EXPECT_FALSE(c.HasPrivateKey());
    EXPECT_EQ(c.Rut(), firmas::kRutProveedor);
    EXPECT_EQ(c.SerialNumber(), "0A");
    EXPECT_EQ(c.SerialNumberDec(), "10");
    // The pair; a key that is not the certificate's is refused.
    EXPECT_FALSE(c.LoadFromPem(e.pem, p.clave));
    EXPECT_EQ(c.Rut(), firmas::kRutProveedor);
    ASSERT_TRUE(c.LoadFromPem(e.pem, e.clave));
    EXPECT_TRUE(c.HasPrivateKey());
    EXPECT_EQ(c.Rut(), firmas::kRutEmpresa);

    TX509Certificate b;
    // The base64 text carries only the certificate, so the copy loads without a private key.
    EXPECT_TRUE(b.LoadFromBase64(c.GetEncodeCert()));
    EXPECT_FALSE(b.HasPrivateKey());
    EXPECT_EQ(b.SerialNumberDec(), "256");
    // Text that is not a certificate throws EOrvError rather than returning false.
    EXPECT_THROW(b.LoadFromBase64(QStringLiteral("bm8gZXMgdW4gY2VydGlmaWNhZG8=")), EOrvError);
    EXPECT_FALSE(b.LoadByIssuerSerial(b.Issuer().UniqueID, b.SerialNumber()));

    // Saved as a PKCS #7 certificate file that openssl reads back, and that
    // loads again.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("empresa.p7b"));
    // The file is PKCS #7 in DER form: openssl reads it with -inform DER and prints the subject's
    // common name.
    ASSERT_TRUE(c.SaveToFile(archivo));
    EXPECT_TRUE(salida_openssl({QStringLiteral("pkcs7"), QStringLiteral("-inform"), QStringLiteral("DER"),
                                QStringLiteral("-in"), archivo, QStringLiteral("-print_certs")})
                    .contains(QLatin1String("CN = Orvelina Transportes SA")));
    TX509Certificate leido;
    ASSERT_TRUE(leido.LoadFromFile(archivo));
    EXPECT_EQ(leido.GetEncodeCert(), c.GetEncodeCert());
    // Saving returns false when the folder does not exist, and also when nothing has been loaded.
    EXPECT_FALSE(c.SaveToFile(dir.filePath(QStringLiteral("no/existe/empresa.p7b"))));
    EXPECT_FALSE(TX509Certificate().SaveToFile(dir.filePath(QStringLiteral("vacio.p7b"))));
}

// Keys kept as PEM files by older tools are often encrypted with single DES,
// which OpenSSL 3 keeps apart from its usual algorithms: the right password
// opens such a key even when it is the first thing the process reads.
TEST(Certificado, APemKeyEncryptedWithDesOpensWithItsPassword)
{
    const firmas::Certificado &e = firmas::empresa();
    ASSERT_TRUE(e.ok);
    QTemporaryDir dir;
    const QString clave = dir.filePath(QStringLiteral("clave_des.pem"));
    QProcess p;
    // openssl pkey rewrites the fixture key under single DES. The legacy provider supplies DES and
    // the default provider the rest.
    p.start(QStringLiteral("openssl"),
            QStringList{QStringLiteral("pkey"), QStringLiteral("-in"), e.clave, QStringLiteral("-des"),
                        QStringLiteral("-passout"), QStringLiteral("pass:secreta"), QStringLiteral("-out"), clave,
                        QStringLiteral("-provider"), QStringLiteral("legacy"), QStringLiteral("-provider"),
                        QStringLiteral("default")});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    TX509Certificate c;
    // The third argument is the key's password.
    ASSERT_TRUE(c.LoadFromPem(e.pem, clave, QStringLiteral("secreta")));
    EXPECT_TRUE(c.HasPrivateKey());
    EXPECT_EQ(c.Rut(), firmas::kRutEmpresa);
    EXPECT_FALSE(TX509Certificate().LoadFromPem(e.pem, clave, QStringLiteral("otra")));
}

TEST(Certificado, OneWhoseSerialCannotBeWrittenInDecimalLeavesTheHeldOneAsItWas)
{
    const firmas::Certificado &p = firmas::proveedor();
    ASSERT_TRUE(p.ok);
    // 223 bits: openssl writes and reads it, the decimal form stops at 191.
    QTemporaryDir dir;
    // firmas::hago makes a certificate in the folder with the given subject, hex serial and
    // validity bounds in seconds from now. The serial's 223 bits exceed what the decimal form
    // accepts.
    const firmas::Certificado largo =
        firmas::hago(dir.path(), QStringLiteral("largo"), QStringLiteral("/C=UY/CN=Serie larga"),
                     QStringLiteral("7FAABBCCDDEEFF00112233445566778899AABBCCDDEEFF0011223344"), -60, 3600);
    ASSERT_TRUE(largo.ok);
    TX509Certificate otro;
    // The load throws and a fresh object stays unloaded, with an empty serial.
    ASSERT_THROW(otro.LoadFromFile(largo.pem), EOrvError);
    EXPECT_FALSE(otro.cargado());
    EXPECT_TRUE(otro.SerialNumber().isEmpty());

    TX509Certificate c;
    ASSERT_TRUE(c.LoadFromFile(p.pem));
    const QString antes = c.GetEncodeCert();
    // Both load paths must throw and leave c exactly as before: the same certificate bytes, still
    // no key, and the same RUT and serial. A failed replacement never leaves a mix of old and new.
    for (const auto &carga : std::initializer_list<std::function<bool()>>{
             [&] { return c.LoadFromFile(largo.pem); }, [&] { return c.LoadFromPem(largo.pem, largo.clave); }}) {
        EXPECT_THROW(carga(), EOrvError);
        EXPECT_EQ(c.GetEncodeCert(), antes);
        EXPECT_FALSE(c.HasPrivateKey());
        EXPECT_EQ(c.Rut(), firmas::kRutProveedor);
        EXPECT_EQ(c.SerialNumber(), "0A");
        EXPECT_EQ(c.SerialNumberDec(), "10");
    }
}

// A store of its own, with certificates made for each case.
class Almacen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the store folder setting at this test's temporary folder, so carpeta_almacen and
        // the searches see only certificates made here.
        TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Certificados"), QStringLiteral("Carpeta"), dir.path());
    }
    // Makes a certificate with the given common name and RUT in the store folder. The serial is
    // always 01 and it is valid from desde to hasta seconds relative to now. With conClave false
    // the key file is deleted, leaving a certificate without a key.
    void hago(const char *archivo, const QString &cn, const QString &rut, qint64 desde, qint64 hasta,
              bool conClave = true)
    {
        const firmas::Certificado c = firmas::hago(dir.path(), QLatin1String(archivo),
                                                   QStringLiteral("/C=UY/serialNumber=RUC%1/CN=%2").arg(rut, cn),
                                                   QStringLiteral("01"), desde, hasta);
        ASSERT_TRUE(c.ok);
        if (!conClave)
            QFile::remove(c.clave);
    }

    // Members are destroyed in reverse order, so dir goes before registro.
    TempRegistry registro;
    QTemporaryDir dir;
};

TEST_F(Almacen, SearchesByCommonNameAndRutSkipExpiredCertificates)
{
    constexpr qint64 dia = 86400;
    // Two expired certificates share the name and RUT of the current one, so the searches must
    // check dates and not simply take a match.
    hago("a_vencido", QStringLiteral("Agencia"), QStringLiteral("211111110007"), -3 * dia, -dia);
    hago("b_vigente", QStringLiteral("Agencia"), QStringLiteral("211111110007"), -dia, dia);
    hago("c_vencido", QStringLiteral("Agencia"), QStringLiteral("211111110007"), -3 * dia, -dia);
    EXPECT_EQ(TX509Certificate::carpeta_almacen(), dir.path());

    TX509Certificate c;
    ASSERT_TRUE(c.LoadByCommonName(QStringLiteral("Agencia")));
    EXPECT_GT(c.ValidTo(), QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(c.HasPrivateKey());
    // The common name must match exactly, case included.
    EXPECT_FALSE(c.LoadByCommonName(QStringLiteral("agencia"))); // exact, case too
    ASSERT_TRUE(c.LoadByRUT(QStringLiteral("211111110007")));
    EXPECT_GT(c.ValidTo(), QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(c.LoadByRUT(QStringLiteral("219999830019")));

    // A subject without "RUC" has no RUT, and the search still reads the
    // twelve characters three after "/SN=".
    ASSERT_TRUE(firmas::hago(dir.path(), QStringLiteral("e_sin_ruc"),
                             QStringLiteral("/C=UY/serialNumber=DNI219999830019/CN=Otra"), QStringLiteral("02"), -dia,
                             dia)
                    .ok);
    // The RUT search reads twelve characters starting three after "/SN=", so a DNI prefix is
    // skipped like RUC. Rut() stays empty because the subject has no RUC.
    ASSERT_TRUE(c.LoadByRUT(QStringLiteral("219999830019")));
    EXPECT_EQ(c.Subject().CommonName, "Otra");
    EXPECT_EQ(c.Rut(), "");

    // Two current ones: the later in the store's order.
    hago("d_vigente", QStringLiteral("Agencia"), QStringLiteral("211111110007"), -2 * dia, 2 * dia);
    // d_vigente ends two days from now while b_vigente ends in one. A bound above one day plus an
    // hour shows the later one was taken.
    ASSERT_TRUE(c.LoadByCommonName(QStringLiteral("Agencia")));
    EXPECT_GT(c.ValidTo(), QDateTime::currentDateTimeUtc().addSecs(dia + 3600));
}

TEST_F(Almacen, ComboListsCertificatesValidNowInUtc)
{
    constexpr qint64 hora = 3600;
    hago("empieza_en_dos_horas", QStringLiteral("Empieza luego"), QStringLiteral("211111110007"), 2 * hora, 48 * hora);
    hago("termina_en_dos_horas", QStringLiteral("Termina luego"), QStringLiteral("211111110007"), -48 * hora, 2 * hora);
    hago("sin_clave", QStringLiteral("Sin clave"), QStringLiteral("211111110007"), -hora, 48 * hora, false);
    hago("vigente", QStringLiteral("Agencia"), QStringLiteral("211111110007"), -hora, 48 * hora);

    // With the first flag only certificates valid now are listed, and with the second only those
    // with a key. The texts come sorted by name, not in file order.
    const orv::ListaCombo todos = TX509Certificate::cargo_combo_certificados(false, false);
    // limpiar asks the combo to drop what it held before the list is added.
    EXPECT_TRUE(todos.limpiar); // what the combo held goes
    EXPECT_EQ(todos.textos(), (QStringList{"Agencia", "Empieza luego", "Sin clave", "Termina luego"}));
    EXPECT_EQ(TX509Certificate::cargo_combo_certificados(true, false).textos(),
              (QStringList{"Agencia", "Sin clave", "Termina luego"}));
    EXPECT_EQ(TX509Certificate::cargo_combo_certificados(true, true).textos(),
              (QStringList{"Agencia", "Termina luego"}));
}

} // namespace
