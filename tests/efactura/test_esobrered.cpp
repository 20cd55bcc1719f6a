// SPDX-License-Identifier: LicenseRef-Orvelina
// The two posts of an envelope to the maker's network, on both engines: the
// documents the answer names are registered after it comes, and a failed
// post registers, prints and mails nothing. The CFE writer with a signer:
// its CFE signed alone and its fiscal complement encrypted.
#include "certificadosfirma.h"
#include "enviotest.h"
#include "loopbackhttp.h"
#include "tempregistry.h"

#include "common/error.h"
#include "common/serviciosweb.h"
#include "efactura/enviocfe.h"
#include "efactura/tx509signer.h"

#include <QFileInfo>

namespace {

class EnvioRedTest : public EnvioTest {
protected:
    // The envelope of one saved document, as the billing side writes it.
    QStringList lineas(const Numeracion_EDoc &n)
    {
        sobre->Clear();
        EDocumento &d = *sobre->add();
        lleno(d, n);
        const QString caratula = sobre->Xml_Caratula(QString(), 0, false);
        return lineas_envio_cfe(caratula, {d.Xml_EFactura(nullptr, false, false, true)});
    }

    LoopbackHttp red;
};

TEST_P(EnvioRedTest, PostsRegisterWhatTheAnswerNamesAfterItCame)
{
    int estado = 200;
    red.setHandler([&](const LoopbackHttp::Request &) {
        LoopbackHttp::Response r;
        r.status = estado;
        r.body = estado == 200 ? QByteArray("<RespuestaEDoc><Docs><Doc><NumeroDoc>1</NumeroDoc><SerieDoc>A</SerieDoc>"
                                            "<TipoDoc>111</TipoDoc><Link>https://dgi/1</Link><QR></QR>"
                                            "<CodigoSeguridad>Xy12Zw</CodigoSeguridad></Doc></Docs></RespuestaEDoc>")
                               : QByteArray("caido");
        return r;
    });
    TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("DGI"), red.url(QStringLiteral("/red")));
    const Numeracion_EDoc n = guardo(31);
    ASSERT_EQ(fila_registro(1), QStringLiteral("IN|~|31|") + kCae);

    // A failed post raises and leaves the document as the numbering left
    // it: no security code, no PDF, no mail.
    estado = 500;
    QStringList fallida = lineas(n);
    EXPECT_THROW(sobre->SendSobre(fallida), EOrvError);
    EXPECT_EQ(red.last().target, "/red/ws/DGI.exe/ESobre");
    EXPECT_EQ(fila_registro(1), QStringLiteral("IN|~|31|") + kCae);
    EXPECT_FALSE(QFileInfo::exists(pdf(1)));
    EXPECT_TRUE(smtp->mails().isEmpty());

    // The post that is answered registers the document.
    estado = 200;
    QStringList lista = lineas(n);
    const QByteArray enviado = bytes_envio_cfe(lista);
    ASSERT_TRUE(sobre->SendFacturaAnulada(lista));
    EXPECT_EQ(red.last().target, "/red/ws/DGI.exe/EDocAnu");
    EXPECT_EQ(red.last().header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromPercentEncoding(red.last().body)), enviado);
    EXPECT_EQ(fila_registro(1), QStringLiteral("IN|Xy12Zw|31|") + kCae);
    EXPECT_TRUE(QFileInfo::exists(pdf(1)));
}

TEST_P(EnvioRedTest, WriterSignsTheCfeAloneAndEncryptsItsComplement)
{
    ASSERT_TRUE(firmas::empresa().ok && firmas::dgi().ok);
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Certificados"), QStringLiteral("CertificadoDGI"),
                      firmas::dgi().pem);
    TX509Certificate cert;
    ASSERT_TRUE(cert.LoadFromPem(firmas::empresa().pem, firmas::empresa().clave));
    TX509Signer firmador;
    firmador.AssignX509Certificate(cert, true, false);
    const FirmadorCFE firma = firmador.firmador_cfe();

    const Numeracion_EDoc n = guardo(32);
    EDocumento &d = *sobre->add();
    lleno(d, n);
    Complemento_Fiscal &c = *d.Complemento_Fiscal.add();
    c.RUCEmisor = QStringLiteral("211111110007");
    c.TipoDocMdte = 3;
    c.Pais = QStringLiteral("UY");
    c.DocMdte = QStringLiteral("12345672");
    c.NombreMdte = QStringLiteral("Juan Pérez");
    d.Complemento_Fiscal.Enc = true;
    const QString cfe = d.Xml_EFactura(&firma, false, false, false);
    ASSERT_TRUE(cfe.startsWith(QLatin1String("<CFE "))) << cfe.toStdString();
    EXPECT_FALSE(cfe.contains(QLatin1String("12345672")));
    EXPECT_TRUE(cfe.contains(QLatin1String("<EncryptedData ")));
    EXPECT_EQ(firmas::verifico(cfe.toUtf8(), firmas::empresa()), "");
}

ORV_DB_TEST_SUITE(EnvioRedTest);

} // namespace
