// SPDX-License-Identifier: LicenseRef-Orvelina
// The signing module the program loads at the first certificate or signed
// document: found from the build folder, its whole table offered, and its
// failures reaching the program as the program's own error, text intact.
#include "certificadosfirma.h"

#include "common/bibliotecas.h"
#include "common/error.h"
#include "efactura/modulofirma.h"
#include "efactura/sobrerecibido.h"
#include "efactura/tx509signer.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Looks up orv_modulo_firma in liborvelina_firma.so through funcion_de_modulo, checks that it
// yields the same table firma::modulo() returns, and that no entry of that table is null.
TEST(ModuloFirma, EveryEntryOfTheTableIsThere)
{
    const auto tabla = funcion_de_modulo<TablaFirma>("liborvelina_firma.so", "orv_modulo_firma");
    ASSERT_NE(tabla, nullptr);
    const firma::Modulo &m = firma::modulo();
    // Compared by address: the library must hand out the very object the program uses, not a
    // second table.
    EXPECT_EQ(tabla(), &m);
    const void *entradas[] = {
        reinterpret_cast<const void *>(m.de_archivo),     reinterpret_cast<const void *>(m.de_pkcs12),
        reinterpret_cast<const void *>(m.de_pem),         reinterpret_cast<const void *>(m.de_der),
        reinterpret_cast<const void *>(m.agrego_clave),   reinterpret_cast<const void *>(m.libero),
        reinterpret_cast<const void *>(m.describo),       reinterpret_cast<const void *>(m.pkcs7),
        reinterpret_cast<const void *>(m.inicio),         reinterpret_cast<const void *>(m.firmo_documento),
        reinterpret_cast<const void *>(m.firmo_plano),    reinterpret_cast<const void *>(m.firmado),
        reinterpret_cast<const void *>(m.firmo_efactura), reinterpret_cast<const void *>(m.firmo_soap),
        reinterpret_cast<const void *>(m.cifro_complemento), reinterpret_cast<const void *>(m.leo_sobre),
        reinterpret_cast<const void *>(m.verifico)};
    // Ties the list to the struct: if firma::Modulo gains or loses a member without this list
    // following, the sizes differ and the build stops.
    static_assert(sizeof(firma::Modulo) == sizeof(entradas), "una entrada de la tabla sin revisar");
    // The index in the message points at the entry's place in the list above.
    for (size_t i = 0; i < std::size(entradas); ++i)
        EXPECT_NE(entradas[i], nullptr) << "entrada " << i;
}

TEST(ModuloFirma, ItsFailuresArriveAsTheProgramsErrorWithTheirText)
{
    // Without the company certificate, every case would fail for a reason unrelated to how errors
    // travel.
    ASSERT_TRUE(firmas::empresa().ok);
    TX509Certificate cert;
    ASSERT_TRUE(cert.LoadFromPfx(firmas::empresa().p12, QLatin1String(firmas::kClaveP12)));
    TX509Signer firmador;
    firmador.AssignX509Certificate(cert, true, false);
    // Never given a certificate, so its DGI signing must fail with the missing-certificate
    // message.
    TX509Signer sinCertificado;

    struct Caso {
        const char *nombre;
        std::function<void()> llamada;
        QString texto; // the start of the message
    };
    const Caso casos[] = {
        {"no SOAP", [&] { firmador.SignSoap(QStringLiteral("<a/>")); },
         QStringLiteral("El mensaje no es un sobre SOAP 1.1 con Body.")},
        {"no XML", [&] { firmador.SignXml(QStringLiteral("<a>")); }, QStringLiteral("El texto no es XML valido (")},
        {"sin certificado", [&] { sinCertificado.SignXmlDGI(QStringLiteral("<a/>")); },
         QStringLiteral("No se asigno el certificado con que firmar.")},
        {"sobre roto", [] { leo_sobre_recibido(QStringLiteral("<EnvioCFE_entreEmpresas>")); },
         QStringLiteral("El texto no es XML valido (")},
        {"certificado roto", [] { TX509Certificate().LoadFromBase64(QStringLiteral("AAAA")); },
         QStringLiteral("El texto no contiene un certificado valido.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            c.llamada();
            ADD_FAILURE() << "sin error";
        } catch (const EOrvError &e) {
            // Only the start is compared, since the invalid-XML messages go on after the
            // parenthesis with the parser's own detail.
            EXPECT_TRUE(e.message().startsWith(c.texto)) << e.message().toStdString();
            // exceptionText must yield the message unchanged, so the text reaches the program's
            // generic error path intact.
            EXPECT_EQ(exceptionText(e), e.message());
        } catch (...) {
            // Any other exception type means a failure escaped without becoming EOrvError.
            ADD_FAILURE() << "otro error que EOrvError";
        }
    }
}

} // namespace
