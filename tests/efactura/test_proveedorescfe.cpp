// SPDX-License-Identifier: LicenseRef-Orvelina
// A billing document handed to the outside e-invoicing providers on both
// engines: its CFE built in the envelope and posted to the loopback UCFE or
// SICFE provider; a numbered answer registered like the program's own
// sendings (register row, QR, PDF, mail); a fault, a refusal, an answer
// without a number, a page that is no SOAP and a time-out each registering
// nothing and telling why; the credentials only where they belong and never
// in a debug copy.
#include "documentows.h"
#include "enlaceajeno.h"
#include "enviotest.h"
#include "fakeproveedores.h"
#include "herramientas.h"

#include "common/settings.h"
#include "efactura/proveedorescfe.h"
#include "efactura/ajustesproveedores.h"
#include "efactura/ws_factura.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

using Clase = FakeProveedor::Clase;
using Falla_proveedorescfe = FakeProveedor::Falla;

void grabo_ajuste(const char *clave, const QString &valor)
{
    grabo_cfg(QString::fromLatin1(proveedores::kSeccion), QString::fromLatin1(clave), valor);
}

// The text of the first element of that local name.
QString texto_de(const QDomDocument &d, const QString &nombre) { return textos_xml(d, nombre).value(0); }

QDomDocument leo_proveedorescfe(const QByteArray &xml)
{
    QDomDocument d;
    EXPECT_TRUE(d.setContent(xml, true)) << xml.toStdString();
    return d;
}

} // namespace

class ProveedoresCfeTest : public EnvioTest {
protected:
    void SetUp() override
    {
        EnvioTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ws = std::make_unique<WS_Factura>(db());
        ws->vinculo(sobre.get(), config.get());
        ws->TiempoEspera = 800;
        grabo_ajuste("SICFE_USUARIO", QStringLiteral("orvelina"));
        grabo_ajuste("SICFE_CLAVE", QStringLiteral("Cl4ve&Secreta"));
    }
    void TearDown() override
    {
        ws.reset();
        EnvioTest::TearDown();
    }

    bool entrego(Clase c, const FakeProveedor &p, bool seguro = false, const DocumentoWs &d = DocumentoWs())
    {
        QStringList texto = d.texto();
        respuesta = texto;
        const bool r =
            ws->Envio_Factura(c == Clase::Ucfe ? WS_Factura::Ucfe : WS_Factura::Sicfe, texto,
                              QStringLiteral("usuario-ucfe"), QStringLiteral("Pw&Ucfe"), p.url(), QString(), seguro);
        respuesta = texto;
        return r;
    }

    int registrados() { return cuenta(QStringLiteral("select count(*) from DGI00002")); }

    std::unique_ptr<WS_Factura> ws;
    QStringList respuesta;
};

TEST_P(ProveedoresCfeTest, UcfeNumbersTheCfeAndItIsRegisteredPrintedAndMailed)
{
    FakeProveedor ucfe(Clase::Ucfe);
    ASSERT_TRUE(entrego(Clase::Ucfe, ucfe)) << ws->errores.join(" | ").toStdString();
    EXPECT_TRUE(ws->errores.isEmpty()) << ws->errores.join(" | ").toStdString();

    // The request: bare SOAPAction, the user and password as HTTP
    // credentials, the CFE of the document in its CDATA section.
    const LoopbackHttp::Request p = ucfe.ultimo();
    EXPECT_EQ(p.header("SOAPAction"), "http://tempuri.org/ucfe/ICfeService/Invoke");
    EXPECT_EQ(p.header("Content-Type"), "text/xml;charset=UTF-8");
    EXPECT_EQ(p.header("Authorization"), "Basic " + QByteArray("usuario-ucfe:Pw&Ucfe").toBase64());
    const QDomDocument pedido = leo_proveedorescfe(p.body);
    EXPECT_EQ(texto_de(pedido, "TipoCfe"), "111");
    EXPECT_EQ(texto_de(pedido, "Uuid"), "11131");
    EXPECT_EQ(texto_de(pedido, "Adenda"), "Gracias por su preferencia & hasta pronto");
    EXPECT_EQ(texto_de(pedido, "CodComercio"), "1"); // the branch has none
    const QDomDocument cfe = leo_proveedorescfe(texto_de(pedido, "CfeXmlOTexto").toUtf8());
    EXPECT_EQ(texto_de(cfe, "TipoCFE"), "111");
    EXPECT_EQ(texto_de(cfe, "DocRecep"), "212222220003");
    EXPECT_EQ(texto_de(cfe, "FmaPago"), "2");
    EXPECT_EQ(texto_de(cfe, "FchVenc"), "2024-06-01");
    EXPECT_EQ(texto_de(cfe, "MntTotal"), "2590.00");
    EXPECT_EQ(textos_xml(cfe, "NroLinDet").size(), 2); // the text line stays out
    EXPECT_EQ(texto_de(cfe, "TpoCod"), "INT1");
    EXPECT_EQ(texto_de(cfe, "Cod"), "VENTAS");
    // The list is left holding the answer.
    ASSERT_EQ(respuesta.size(), 1);
    EXPECT_TRUE(respuesta.first().contains("<a:NumeroCfe>1</a:NumeroCfe>"));

    // Registered like the program's own sendings.
    EXPECT_EQ(filas("select TipoCFE, serie, numero, TipoDoc, estado, CodSeg, CaeId, CaeDesde, CaeHasta, CaeVenc, "
                    "CodigoDoc from DGI00002"),
              QStringList{"111|A|1|F|IN|" + FakeProveedor::codigo_seguridad(1) + "|" + FakeProveedor::kCae +
                          "|1|5000|2026-12-31|31"});
    EXPECT_FALSE(sobre->Get_QR("111", "A", 1).isEmpty());
    ASSERT_TRUE(QFileInfo::exists(pdf(1)));
    EXPECT_EQ(qr_de_pagina(pdf(1), 1, tempDir()), FakeProveedor::link(1));
    ASSERT_EQ(smtp->mails().size(), 1);
    EXPECT_EQ(smtp->mails().first().recipients, QList<QByteArray>{"compras@importadora.com.uy"});
    EXPECT_EQ(sobre->get_item(0)->Adenda.get_Text(true), "Gracias por su preferencia & hasta pronto");
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00001")), 1);

    // With the WS-Security token the credentials travel only in it.
    ASSERT_TRUE(entrego(Clase::Ucfe, ucfe, true)) << ws->errores.join(" | ").toStdString();
    EXPECT_FALSE(ucfe.ultimo().hasHeader("Authorization"));
    const QDomDocument seguro = leo_proveedorescfe(ucfe.ultimo().body);
    EXPECT_EQ(texto_de(seguro, "Username"), "usuario-ucfe");
    EXPECT_EQ(texto_de(seguro, "Password"), "Pw&Ucfe");
    EXPECT_EQ(registrados(), 2);
}

TEST_P(ProveedoresCfeTest, EveryWayAProviderCanFailRegistersNothingAndTellsWhy)
{
    struct Caso {
        const char *nombre;
        Clase clase;
        Falla_proveedorescfe falla;
        const char *motivo;
        bool archivoErr; // the answer kept beside the PDFs
    };
    const Caso casos[] = {
        {"UCFE fault", Clase::Ucfe, Falla_proveedorescfe::Falla,
         "El proveedor UCFE no numeró el documento: el servicio respondio con una falla: Error interno del proveedor",
         false},
        {"UCFE refusal", Clase::Ucfe, Falla_proveedorescfe::CodigoError,
         "El proveedor UCFE no numeró el documento: lo rechazó (05: CFE rechazado: RUT receptor invalido)", true},
        {"UCFE without number", Clase::Ucfe, Falla_proveedorescfe::SinNumero,
         "El proveedor UCFE no numeró el documento: la respuesta no trae número de CFE", true},
        {"UCFE not SOAP", Clase::Ucfe, Falla_proveedorescfe::NoSoap,
         "El proveedor UCFE no numeró el documento: la respuesta no es un sobre SOAP (no tiene Body)", false},
        {"UCFE time-out", Clase::Ucfe, Falla_proveedorescfe::Demora, "Servidor en : %1 no responde: no hubo respuesta",
         false},
        {"SICFE fault", Clase::Sicfe, Falla_proveedorescfe::Falla,
         "El proveedor SICFE no numeró el documento: el servicio respondio con una falla: Error interno del proveedor",
         false},
        {"SICFE refusal", Clase::Sicfe, Falla_proveedorescfe::CodigoError,
         "El proveedor SICFE no numeró el documento: lo rechazó (45: Tenant inexistente)", true},
        {"SICFE without number", Clase::Sicfe, Falla_proveedorescfe::SinNumero,
         "El proveedor SICFE no numeró el documento: la respuesta no trae número de CFE", true},
        {"SICFE time-out", Clase::Sicfe, Falla_proveedorescfe::Demora,
         "Servidor en : %1 no responde: no hubo respuesta", false},
    };
    const QString err = carpetaPdf + QStringLiteral("/31.err");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FakeProveedor proveedor(c.clase);
        proveedor.falla(c.falla);
        dialogos->clear();
        QFile::remove(err);
        EXPECT_FALSE(entrego(c.clase, proveedor));
        EXPECT_EQ(proveedor.pedidos().size(), 1);
        const QStringList errores = ws->errores;
        ASSERT_EQ(errores.size(), 1) << ws->errores.join(" | ").toStdString();
        QString motivo = QString::fromUtf8(c.motivo);
        if (motivo.contains(QLatin1String("%1")))
            motivo = motivo.arg(proveedor.url());
        EXPECT_TRUE(errores.first().startsWith(motivo)) << errores.first().toStdString();
        EXPECT_EQ(registrados(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00007")), 0);
        EXPECT_TRUE(smtp->mails().isEmpty());
        EXPECT_EQ(QFileInfo::exists(err), c.archivoErr);
        EXPECT_TRUE(dialogos->messages.isEmpty()); // the caller shows them
    }
}

TEST_P(ProveedoresCfeTest, SicfeNumbersTheCfeWithItsAddenda)
{
    FakeProveedor sicfe(Clase::Sicfe);
    ASSERT_TRUE(entrego(Clase::Sicfe, sicfe)) << ws->errores.join(" | ").toStdString();
    const LoopbackHttp::Request p = sicfe.ultimo();
    EXPECT_EQ(p.header("SOAPAction"), "\"http://tempuri.org/ISICFEEmisor/EnvioCFE\"");
    EXPECT_FALSE(p.hasHeader("Authorization"));
    const QDomDocument pedido = leo_proveedorescfe(p.body);
    // The account comes from the settings, not from the caller's row.
    EXPECT_EQ(texto_de(pedido, "nomusuario"), "orvelina");
    EXPECT_EQ(texto_de(pedido, "clave"), "Cl4ve&Secreta");
    EXPECT_EQ(texto_de(pedido, "referenciaERP"), "11131");
    const QDomDocument envuelto = leo_proveedorescfe(texto_de(pedido, "cfexml").toUtf8());
    EXPECT_EQ(envuelto.documentElement().localName(), "CFE_Adenda");
    EXPECT_EQ(texto_de(envuelto, "Adenda"), "Gracias por su preferencia & hasta pronto\n");
    // Every line goes, the text line as free delivery.
    EXPECT_EQ(textos_xml(envuelto, "NroLinDet").size(), 3);
    EXPECT_EQ(textos_xml(envuelto, "IndFact").value(1), "5");

    EXPECT_EQ(filas("select TipoCFE, serie, numero, CodSeg, CaeVenc, CodigoDoc from DGI00002"),
              QStringList{"111|A|1|" + FakeProveedor::codigo_seguridad(1) + "|2026-12-31|31"});
    EXPECT_TRUE(QFileInfo::exists(pdf(1)));

    // Without an account nothing is built or sent.
    grabo_ajuste("SICFE_USUARIO", QString());
    dialogos->clear();
    EXPECT_FALSE(entrego(Clase::Sicfe, sicfe));
    EXPECT_EQ(sicfe.pedidos().size(), 1);
    EXPECT_EQ(ws->errores, QStringList{"Falta el usuario del proveedor SICFE (ajuste PROVEEDORES/SICFE_USUARIO)."});
}

TEST_P(ProveedoresCfeTest, WriterRefusalsSendNothingAndTheQueryKeepsTheSignedCfe)
{
    // A receipt has no UCFE type: the CFE writer refuses it.
    FakeProveedor ucfe(Clase::Ucfe);
    EXPECT_FALSE(entrego(Clase::Ucfe, ucfe, false, DocumentoWs().con("TipoDocImp", "R")));
    EXPECT_EQ(ws->errores, QStringList{"Error: No se encontro tag de documento en base de datos.\n"
                                       "Documento Debe ser renviado manualmente"});
    EXPECT_TRUE(ucfe.pedidos().isEmpty());
    // SICFE takes it as an invoice.
    FakeProveedor sicfe(Clase::Sicfe);
    dialogos->clear();
    EXPECT_TRUE(entrego(Clase::Sicfe, sicfe, false, DocumentoWs().con("TipoDocImp", "R")))
        << ws->errores.join(" | ").toStdString();
    EXPECT_EQ(filas("select TipoCFE, TipoDoc from DGI00002"), QStringList{"111|R"});

    ws->Consultar = true;
    dialogos->clear();
    EXPECT_TRUE(entrego(Clase::Ucfe, ucfe));
    EXPECT_EQ(ws->XmlResult, "<CFE>firmado</CFE>");
    EXPECT_EQ(texto_de(leo_proveedorescfe(ucfe.ultimo().body), "TipoMensaje"), "360");
    EXPECT_EQ(registrados(), 1);
}

// Once the provider has issued the CFE its answer is the only record of the
// number, CAE and security code: when the register cannot take it, the
// delivery says so, keeps the answer beside the PDFs and registers nothing.
TEST_P(ProveedoresCfeTest, ANumberedAnswerTheRegisterCannotTakeIsKeptAndTold)
{
    struct Caso {
        Clase clase;
        const char *quien;
        const char *numero; // as the answer writes it
    };
    const Caso casos[] = {
        {Clase::Ucfe, "UCFE", "<a:NumeroCfe>1</a:NumeroCfe>"},
        {Clase::Sicfe, "SICFE", "<Numero>1</Numero>"},
    };
    const QString err = carpetaPdf + QStringLiteral("/31.err");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.quien);
        FakeProveedor proveedor(c.clase);
        QFile::remove(err);
        // The QR store, written with the register row, is out of reach.
        exec(db(), QStringLiteral("alter table DGI00007 rename to DGI00007_aparte"));
        bool entregado = true;
        EXPECT_NO_THROW(entregado = entrego(c.clase, proveedor));
        exec(db(), QStringLiteral("alter table DGI00007_aparte rename to DGI00007"));
        EXPECT_FALSE(entregado);
        ASSERT_EQ(ws->errores.size(), 1) << ws->errores.join(" | ").toStdString();
        const QString aviso = ws->errores.first();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("El proveedor %1 numeró el CFE 111 A 1, pero su respuesta no se "
                                                    "pudo registrar: ")
                                         .arg(QLatin1String(c.quien))))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith(QStringLiteral("\nSu respuesta quedó guardada en ") + err)) << aviso.toStdString();
        QFile guardada(err);
        ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
        EXPECT_TRUE(guardada.readAll().contains(c.numero));
        EXPECT_EQ(registrados(), 0);
        EXPECT_TRUE(smtp->mails().isEmpty());
        EXPECT_TRUE(dialogos->messages.isEmpty()); // the caller shows them
    }
}

// A query the provider answers without the signed CFE is no success: the
// caller is told why and is left with no signed CFE of an earlier query.
TEST_P(ProveedoresCfeTest, AQueryWithoutTheSignedCfeSaysWhy)
{
    struct Caso {
        const char *nombre;
        Falla_proveedorescfe falla;
        const char *motivo;
    };
    const Caso casos[] = {
        {"refused", Falla_proveedorescfe::CodigoError,
         "La consulta al proveedor UCFE no devolvio el CFE firmado: lo rechazó (01: CFE inexistente)"},
        {"without the CFE", Falla_proveedorescfe::SinNumero,
         "La consulta al proveedor UCFE no devolvio el CFE firmado: la respuesta no lo trae"},
        {"a fault", Falla_proveedorescfe::Falla,
         "La consulta al proveedor UCFE no tuvo respuesta: el servicio respondio con una falla: "
         "Error interno del proveedor"},
    };
    FakeProveedor ucfe(Clase::Ucfe);
    ws->Consultar = true;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ucfe.falla(Falla_proveedorescfe::Ninguna);
        ASSERT_TRUE(entrego(Clase::Ucfe, ucfe)) << ws->errores.join(" | ").toStdString();
        ASSERT_EQ(ws->XmlResult, "<CFE>firmado</CFE>");

        ucfe.falla(c.falla);
        EXPECT_FALSE(entrego(Clase::Ucfe, ucfe));
        EXPECT_EQ(ws->errores, QStringList{QString::fromUtf8(c.motivo)});
        EXPECT_EQ(ws->XmlResult, "");
        EXPECT_EQ(texto_de(leo_proveedorescfe(ucfe.ultimo().body), "TipoMensaje"), "360");
    }
    EXPECT_EQ(registrados(), 0);
    EXPECT_TRUE(dialogos->messages.isEmpty()); // the caller shows them
}

TEST_P(ProveedoresCfeTest, DebugCopiesNeverHoldAPassword)
{
    const QString copias = tempDir() + QStringLiteral("/compartida");
    grabo_cfg(QStringLiteral("Debug"), QStringLiteral("Compartida"), copias);
    FakeProveedor ucfe(Clase::Ucfe);
    FakeProveedor sicfe(Clase::Sicfe);
    // Without the folder nothing is written and nothing fails.
    ASSERT_TRUE(entrego(Clase::Ucfe, ucfe, true));
    EXPECT_FALSE(QFileInfo::exists(copias));

    QDir().mkpath(copias);
    ASSERT_TRUE(entrego(Clase::Ucfe, ucfe, true));
    ASSERT_TRUE(entrego(Clase::Sicfe, sicfe));
    QStringList nombres = QDir(copias).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(nombres, (QStringList{"ENV11131.xml", "ENVSoap11131.xml", "RES11131.xml", "sicfeReq.xml"}));
    for (const QString &n : nombres) {
        QFile f(QDir(copias).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray t = f.readAll();
        EXPECT_FALSE(t.contains("Pw&amp;Ucfe") || t.contains("Pw&Ucfe")) << n.toStdString();
        EXPECT_FALSE(t.contains("Cl4ve")) << n.toStdString();
    }
    QFile soap(QDir(copias).filePath(QStringLiteral("sicfeReq.xml")));
    ASSERT_TRUE(soap.open(QIODevice::ReadOnly));
    EXPECT_TRUE(soap.readAll().contains(QByteArray("<tem:clave>") + kClaveOculta + "</tem:clave>"));
}

// The copies' folder may be shared by the users of the workstation and hold,
// under the copies' names, links another user made there: no copy goes
// through one into the file it names, and the documents go out as usual.
TEST_P(ProveedoresCfeTest, DebugCopiesAreNotWrittenThroughAnotherUsersLinks)
{
    const QString copias = tempDir() + QStringLiteral("/compartida");
    grabo_cfg(QStringLiteral("Debug"), QStringLiteral("Compartida"), copias);
    ASSERT_TRUE(carpeta_compartida(copias));
    const QStringList propios = enlaces_ajenos_a_propios(
        copias, tempDir(), {"ENV11131.xml", "ENVSoap11131.xml", "RES11131.xml", "sicfeReq.xml"});
    if (propios.isEmpty())
        GTEST_SKIP() << kSinDarArchivos;
    FakeProveedor ucfe(Clase::Ucfe);
    FakeProveedor sicfe(Clase::Sicfe);
    EXPECT_TRUE(entrego(Clase::Ucfe, ucfe, true));
    EXPECT_TRUE(entrego(Clase::Sicfe, sicfe));
    for (const QString &propio : propios) {
        QFile f(propio);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "mio") << propio.toStdString();
    }
}

ORV_DB_TEST_SUITE(ProveedoresCfeTest);
