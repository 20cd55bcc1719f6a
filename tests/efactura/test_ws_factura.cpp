// SPDX-License-Identifier: LicenseRef-Orvelina
// The outside-provider delivery: the document text parsed, the ERP's
// document filled from it and delivered to the loopback ERP (taken, refused,
// a fault, no status, a time-out, a rubro error that sends nothing), the
// cancellation, the code translations, the local file, the credentials row
// and the SAP bridge, on both engines.
#include "documentows.h"
#include "enviotest.h"
#include "fakeproveedores.h"
#include "loopbackhttp.h"

#include "common/error.h"
#include "common/settings.h"
#include "data/transaccion.h"
#include "efactura/ajustesproveedores.h"
#include "efactura/ws_factura.h"

#include <QDir>
#include <QFile>

namespace {

using Falla_ws_factura = FakeProveedor::Falla;

// Each setting goes into the providers' section, proveedores::kSeccion.
void grabo_ajuste(const char *clave, const QString &valor)
{
    grabo_cfg(QString::fromLatin1(proveedores::kSeccion), QString::fromLatin1(clave), valor);
}

// The parsed document of a text.
std::unique_ptr<WS_Fact> parseo(const QStringList &texto)
{
    // The lines are joined with "\n" before parsing. A parse failure is recorded as a test
    // failure, but the object is still returned, so the caller's checks run on whatever was
    // loaded.
    auto f = std::make_unique<WS_Fact>();
    QString error;
    EXPECT_TRUE(cargo_documento(texto.join(u'\n'), *f, &error)) << error.toStdString();
    return f;
}

} // namespace

// ---------------------------------------------------------------- the document text

TEST(DocumentoWsLeido, EveryFieldOfTheSample)
{
    // DocumentoWs supplies default fields and three lines; the blocks added here fill Datos and
    // Observaciones.
    const auto f = parseo(DocumentoWs()
                              .bloque("<Datos><NroCliente>C-9</NroCliente><Folio>3</Folio><ValorUSD>99.9</ValorUSD>"
                                      "<KilosBrutos>1500.25</KilosBrutos><Dua>DUA-1</Dua><TipoOper>IMP</TipoOper>"
                                      "<VnaPesos>100</VnaPesos><SaldoPrevio>5</SaldoPrevio></Datos>")
                              .bloque("<Observaciones><L>Uno</L><L><b>no es texto</b></L><L>Dos</L></Observaciones>")
                              .texto());
    // These values come from the builder's defaults, not from the blocks above.
    EXPECT_EQ(f->codigo, 31);
    EXPECT_EQ(f->tipo, "FC");
    EXPECT_EQ(f->TipoPago, 1);
    EXPECT_EQ(f->numero, 1234);
    EXPECT_EQ(f->Adenda, "Gracias por su preferencia & hasta pronto");
    EXPECT_EQ(f->fecha, QDate(2024, 5, 2));
    EXPECT_EQ(f->total, Dinero::de_texto("2590"));
    EXPECT_EQ(f->TDocClienteDGI, 2);
    EXPECT_EQ(f->FAdenda.folio, 3);
    // The Dua in Datos fills both FAdenda.Duaid and FDatos.Dua, and Folio fills FAdenda.folio as a
    // number and FDatos.Folio as text.
    EXPECT_EQ(f->FAdenda.KilosBrutos, Dinero::de_texto("1500.25"));
    EXPECT_EQ(f->FAdenda.Duaid, "DUA-1");
    EXPECT_EQ(f->FDatos.Dua, "DUA-1");
    EXPECT_EQ(f->FDatos.Folio, "3");
    EXPECT_EQ(f->FDatos.VNAPesos, "100");
    EXPECT_EQ(f->FDatos.SaldoPrevio, "5");
    // The line holding a <b> element instead of text is skipped, so only the two plain lines
    // remain.
    EXPECT_EQ(f->Observaciones, (QStringList{"Uno", "Dos"}));
    // Lines are read in order; the first one is checked in detail below.
    ASSERT_EQ(f->Lineas.Count(), 3);
    const WS_Linea &l = *f->Lineas.get_item(0);
    EXPECT_EQ(l.Concepto, "12");
    EXPECT_EQ(l.Imponible, Dinero(2000));
    EXPECT_EQ(l.Tasa_Iva, Dinero(22));
    EXPECT_EQ(l.Rubro, "VENTAS");
    EXPECT_EQ(l.IndFact, 3);
    EXPECT_FALSE(l.Redondeo);
}

TEST(DocumentoWsLeido, ListsAssociationsAndPayments)
{
    // lineas({}) removes the default lines, so the document has none.
    const auto f = parseo(
        DocumentoWs()
            .lineas({})
            .bloque("<DscRcgGlobal><D><Tipo>D</Tipo><TipoLiq>0</TipoLiq><Glosa>Pronto pago</Glosa><Valor>10.5</Valor>"
                    "<IndFact>3</IndFact></D></DscRcgGlobal>")
            // Invoice 7 is credited and un-credited: it leaves no association;
            // invoice 8 adds up and keeps its last number.
            .bloque("<Asociaciones><A><Factura>7</Factura><Importe>100</Importe><Numero>70</Numero></A>"
                    "<A><Factura>8</Factura><Importe>50</Importe><Numero>80</Numero></A>"
                    "<A><Factura>7</Factura><Importe>-100</Importe><Numero>70</Numero></A>"
                    "<A><Factura>8</Factura><Importe>25.25</Importe><Numero>81</Numero></A></Asociaciones>")
            .bloque("<Pagos><P><Documento>CHQ</Documento><Numero>0012</Numero><Importe>500</Importe>"
                    "<FechaEmision>20240502</FechaEmision><FechaVencimiento>20240601x</FechaVencimiento>"
                    "<Moneda>840</Moneda><TipoCambio>39.12345</TipoCambio><BancoID>12</BancoID></P></Pagos>")
            .texto());
    EXPECT_EQ(f->Lineas.Count(), 0);
    ASSERT_EQ(f->DescRec.Count(), 1);
    EXPECT_EQ(f->DescRec.get_item(0)->Glosa, "Pronto pago");
    EXPECT_EQ(f->DescRec.get_item(0)->valor, Dinero::de_texto("10.5"));
    // Invoice 7 adds up to 100 - 100 = 0 and is dropped. Invoice 8 adds up to 50 + 25.25 = 75.25
    // and keeps the Numero of its last entry, 81.
    ASSERT_EQ(f->Asos_NC.Count(), 1);
    EXPECT_EQ(f->Asos_NC.get_item(0)->factura, 8);
    EXPECT_EQ(f->Asos_NC.get_item(0)->Importe, Dinero::de_texto("75.25"));
    EXPECT_EQ(f->Asos_NC.get_item(0)->Numero, "81");
    ASSERT_EQ(f->Pagos.Count(), 1);
    const WS_Pago &p = *f->Pagos.get_item(0);
    EXPECT_EQ(p.MedPagId, "CHQ");
    EXPECT_EQ(p.PagFchEmi, QDate(2024, 5, 2));
    EXPECT_EQ(p.PagFchVcm, QDate(2024, 6, 1)); // only the first ten characters are read
    EXPECT_EQ(p.DocPagCot, Dinero::de_texto("39.12345"));
    EXPECT_EQ(p.BcoId, 12);

    WS_Fact g;
    QString error;
    // An unclosed document fails, and the error text starts with the fixed prefix.
    EXPECT_FALSE(cargo_documento(QStringLiteral("<Factura><Codigo>1"), g, &error));
    EXPECT_TRUE(error.startsWith("el documento no es XML valido: ")) << error.toStdString();
}

TEST(DocumentoWsLeido, ObservationsWrapAtBlanks)
{
    // With width 9, "uno dos" (7 characters) stays whole, but "tres cuatro" (11) and "cuatro
    // cinco" (12) do not fit, so the tab and the line feed become line ends.
    EXPECT_EQ(ajusto_observaciones({"uno dos", "tres\tcuatro\ncinco"}, 9),
              (QStringList{"uno dos", "tres", "cuatro", "cinco"}));
    // A 60-character word wider than the width of 50 is kept whole, not cut.
    EXPECT_EQ(ajusto_observaciones({"corta", QString(60, u'x')}, 50), (QStringList{"corta", QString(60, u'x')}));
    // Lines made only of blanks, and empty lines, are dropped.
    EXPECT_EQ(ajusto_observaciones({"  ", ""}, 50), QStringList{});
    // Texts stay as typed: the writers escape them once.
    EXPECT_EQ(ajusto_observaciones({"A & B <c>"}, 50), QStringList{"A & B <c>"});
}

// ---------------------------------------------------------------- deliveries

class WsFacturaTest : public EnvioTest {
protected:
    // Every test gets a WS_Factura on the fixture's database, linked to its envelope and
    // configuration, with the commerce code set to COM9.
    void SetUp() override
    {
        EnvioTest::SetUp();
        // The base fixture may have skipped the test, for example when the engine is unavailable,
        // or failed; nothing more is set up then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The chosen branch's commerce code.
        config->CodComercio = QStringLiteral("COM9");
        ws = std::make_unique<WS_Factura>(db());
        ws->vinculo(sobre.get(), config.get());
        // The wait is kept short, so the case in which the fake ERP does not answer ends quickly.
        ws->TiempoEspera = 800;
    }
    void TearDown() override
    {
        // The object is destroyed before the base teardown, because it was built on that fixture's
        // database, envelope and configuration.
        ws.reset();
        EnvioTest::TearDown();
    }

    // Delivers the builder's text with fixed user and password. The caller chooses the kind and
    // the address.
    bool entrego(int tipo, const DocumentoWs &d, const QString &direccion)
    {
        QStringList texto = d.texto();
        return ws->Envio_Factura(tipo, texto, QStringLiteral("usr"), QStringLiteral("pwd"), direccion, QString(),
                                 false);
    }

    std::unique_ptr<WS_Factura> ws;
};

TEST_P(WsFacturaTest, TheErpTakesTheDocumentAsItsOwnType)
{
    FakeProveedor erp(FakeProveedor::Clase::Erp);
    const DocumentoWs d = DocumentoWs()
                              .bloque("<Datos><NroCliente>C-9</NroCliente><Dua>DUA-1</Dua></Datos>")
                              .bloque("<Observaciones><L>Retirar en deposito</L></Observaciones>")
                              .bloque("<Pagos><P><Documento>CHQ</Documento><Importe>500</Importe><Moneda>858</Moneda>"
                                      "<BancoID>12</BancoID></P></Pagos>")
                              .bloque("<Asociaciones><A><Factura>7</Factura><Importe>10</Importe><Numero>x</Numero>"
                                      "</A><A><Factura>8</Factura><Importe>20</Importe><Numero>80</Numero></A>"
                                      "</Asociaciones>");
    // The ERP kind posts to the fake ERP; on failure the errores are printed.
    ASSERT_TRUE(entrego(WS_Factura::SistemaGestion, d, erp.url())) << ws->errores.join(" | ").toStdString();
    EXPECT_EQ(ws->informes, QStringList{"Ws Ingreso Documento Exitoso"});

    const LoopbackHttp::Request p = erp.ultimo();
    // The SOAPAction header names the ERP's intake operation.
    EXPECT_EQ(p.header("SOAPAction"), "\"SIGEaction/AXRECIBIRDOCUMENTO.Execute\"");
    EXPECT_TRUE(p.header("Content-Type").startsWith("text/xml"));
    EXPECT_TRUE(p.body.contains("<xRecibirDocumento.Execute xmlns=\"SIGE\">"));

    // Header: no translations stored, so the system's own values.
    const SDTDocumentoWS &doc = ws->doc;
    // The document code is the type "FC" plus the payment type 1. The cancellation test below
    // shows payment type 0 giving "FC0".
    EXPECT_EQ(doc.DocCod, "FC1");
    EXPECT_EQ(doc.MonId, "2");
    EXPECT_EQ(doc.CndId, "1");
    EXPECT_EQ(doc.TpoDocId, "RUT");
    EXPECT_EQ(doc.EmpRUC, "212222220003");
    EXPECT_EQ(doc.EmpId, "77");
    EXPECT_EQ(doc.DocEmpDue, "COM9");
    EXPECT_EQ(doc.DocSucDue, 1);
    // The reference number is the parsed document's codigo, 31; the amount is its total, 2590.
    EXPECT_EQ(doc.DocCabRefNro, 31);
    EXPECT_EQ(doc.DocCabFchEmi, QDate(2024, 5, 2));
    EXPECT_EQ(doc.DocCabImp, Dinero(2590));
    // Priced lines are items; the text line is the second detail of the first.
    ASSERT_EQ(doc.DocLineas.largo(), 2);
    EXPECT_EQ(doc.DocLineas.item(0)->PrdId, "12");
    EXPECT_EQ(doc.DocLineas.item(0)->DocPrdRub, "VENTAS");
    ASSERT_EQ(doc.DocLineas.item(0)->DocLinImpuestos.largo(), 1);
    // The tax is 22% of the 2000 taxable amount, which is 440.
    EXPECT_EQ(doc.DocLineas.item(0)->DocLinImpuestos.item(0)->DocPrdIImp, Dinero(440));
    EXPECT_EQ(doc.DocLineas.item(1)->DocLinImpuestos.largo(), 0);
    QStringList detalle;
    for (int i = 0; i < doc.DocLinDet.largo(); ++i)
        detalle
            << QStringLiteral("%1,%2").arg(doc.DocLinDet.item(i)->DocPrdLin).arg(doc.DocLinDet.item(i)->DocPrdLinLin);
    EXPECT_EQ(detalle, (QStringList{"1,1", "1,2", "2,1"}));
    ASSERT_EQ(doc.DocImpuesto.largo(), 1);
    EXPECT_EQ(doc.DocImpuesto.item(0)->DocImpMnt, Dinero(440));
    // An association without a number keeps its slot empty.
    ASSERT_EQ(doc.DocAsociaciones.largo(), 2);
    // The association whose Numero "x" is not a number leaves a null slot at its place instead of
    // being removed.
    EXPECT_EQ(doc.DocAsociaciones.item(0), nullptr);
    EXPECT_EQ(doc.DocAsociaciones.item(1)->DocCabNroAso, 80);
    EXPECT_EQ(doc.DocAsociaciones.item(1)->DocCodAso, "F");
    EXPECT_EQ(doc.DocMediosPago.item(0)->MedPagId, "CHQ");
    EXPECT_EQ(doc.DocMediosPago.item(0)->MPMonId, "2");
    EXPECT_EQ(doc.DocObservaciones.item(0)->DocObsDet, "Retirar en deposito");
    EXPECT_EQ(doc.DocAdenda->Duaid, "DUA-1");
    EXPECT_EQ(doc.DocAdenda->TC, Dinero(1));
    EXPECT_EQ(doc.DocCabFchVal, QDate(2024, 5, 2));

    // The next document is filled from nothing of this one.
    ASSERT_TRUE(
        entrego(WS_Factura::SistemaGestion, DocumentoWs().con("Plazo", "31").con("TDocCliente", "9"), erp.url()));
    EXPECT_EQ(ws->doc.DocAsociaciones.largo(), 0);
    EXPECT_EQ(ws->doc.DocAdenda->Duaid, "");
    EXPECT_EQ(ws->doc.CndId, "2");
    EXPECT_EQ(ws->doc.TpoDocId, "OTRO");
    EXPECT_EQ(ws->doc.EmpRUC, "");
}

TEST_P(WsFacturaTest, StoredTranslationsAndTheRoundingLine)
{
    // ref_fact rows: codigo 1 translates document codes, 2 currencies and 3 payment means, each
    // from valor_a to valor_b.
    exec(db(), QStringLiteral("insert into ref_fact (codigo, valor_a, valor_b) values (1, 'FC1', 'FCRED')"));
    exec(db(), QStringLiteral("insert into ref_fact (codigo, valor_a, valor_b) values (2, '858', 'UYU')"));
    exec(db(), QStringLiteral("insert into ref_fact (codigo, valor_a, valor_b) values (3, '12', 'TRF')"));
    // A value without a row comes back unchanged.
    EXPECT_EQ(ws->doy_ref_fact(2, QStringLiteral("840")), "840");
    FakeProveedor erp(FakeProveedor::Clase::Erp);
    // Lines and tax (2000.40 + 440) pass the total by 0.03: the rounding
    // line gives it back.
    const DocumentoWs d =
        DocumentoWs()
            .con("Total", "2440.37")
            .lineas({DocumentoWs::linea(1, "12", "Flete", "Flete", "1", "2000", "2000", "22", "VENTAS", 3),
                     DocumentoWs::linea(2, "0", "", "Redondeo", "1", "0.40", "0.40", "0", "", 1)})
            .bloque("<Pagos><P><Documento>CHQ</Documento><Importe>500</Importe><BancoID>12</BancoID></P></Pagos>");
    ASSERT_TRUE(entrego(WS_Factura::SistemaGestion, d, erp.url())) << ws->errores.join(" | ").toStdString();
    const SDTDocumentoWS &doc = ws->doc;
    EXPECT_EQ(doc.DocCod, "FCRED");
    EXPECT_EQ(doc.MonId, "UYU");
    EXPECT_EQ(doc.DocMediosPago.item(0)->MedPagId, "TRF");
    EXPECT_EQ(doc.DocMediosPago.item(0)->MPMonId, "1");
    ASSERT_EQ(doc.DocLineas.largo(), 2);
    const SDTDocumentoWS_DocLineasItem &r = *doc.DocLineas.item(1);
    EXPECT_EQ(r.PrdId, "REDONDEO");
    EXPECT_EQ(r.DocPrdUni, Dinero::de_texto("0.37"));
    EXPECT_EQ(r.DocPrdImpPrd, r.DocPrdUni);
    // The parsed rounding line gets concept "-1", which makes it the item with PrdId REDONDEO.
    EXPECT_EQ(ws->Fact->Lineas.get_item(1)->Concepto, "-1");
}

TEST_P(WsFacturaTest, EveryWayTheErpCanFailIsToldAndAnswersFalse)
{
    struct Caso {
        const char *nombre;
        Falla_ws_factura falla;
        const char *mensaje;
    };
    // Each way of failing gives a single error text that begins with the message expected for it.
    const Caso casos[] = {
        {"refused", Falla_ws_factura::CodigoError, "Ws Documento Error: Cliente 77 <sin cuenta> en SIGE"},
        {"fault", Falla_ws_factura::Falla,
         "No se Recibio OK del SIGE. Verifique si documento fue ingresado.\nDetalle: el "
         "servicio respondio con una falla: Error interno del proveedor"},
        {"no status", Falla_ws_factura::SinNumero,
         "No se Recibio OK del SIGE. Verifique si documento fue ingresado.\nDetalle: "
         "la respuesta no trae el estado (Error)"},
        {"not SOAP", Falla_ws_factura::NoSoap,
         "No se Recibio OK del SIGE. Verifique si documento fue ingresado.\nDetalle: la "
         "respuesta no es un sobre SOAP (no tiene Body)"},
        {"time-out", Falla_ws_factura::Demora,
         "No se Recibio OK del SIGE. Verifique si documento fue ingresado.\nDetalle: no "
         "hubo respuesta"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FakeProveedor erp(FakeProveedor::Clase::Erp);
        // This fake ERP answers with the failure chosen for the case.
        erp.falla(c.falla);
        dialogos->clear();
        EXPECT_FALSE(entrego(WS_Factura::SistemaGestion, DocumentoWs(), erp.url()));
        ASSERT_EQ(ws->errores.size(), 1) << ws->errores.join(" | ").toStdString();
        EXPECT_TRUE(ws->errores.first().startsWith(QLatin1String(c.mensaje))) << ws->errores.join(" | ").toStdString();
        // Exactly one request is made for each failure, so a failure is not retried.
        EXPECT_EQ(erp.pedidos().size(), 1);
        EXPECT_TRUE(dialogos->messages.isEmpty()); // the caller shows them
    }

    // A priced line without rubro stops the delivery before any request.
    FakeProveedor erp(FakeProveedor::Clase::Erp);
    // A priced line with an empty rubro.
    dialogos->clear();
    EXPECT_FALSE(
        entrego(WS_Factura::SistemaGestion,
                DocumentoWs().lineas({DocumentoWs::linea(1, "12", "Flete", "Flete", "1", "2590", "2590", "0", "", 1)}),
                erp.url()));
    EXPECT_EQ(ws->errores, QStringList{"Error: Flete no tiene rubro definido"});
    // The rubro check comes before any request, so the ERP receives nothing.
    EXPECT_TRUE(erp.pedidos().isEmpty());

    // Never while a transaction is open.
    {
        // With a transaction open on the connection the delivery throws, and no request is made.
        Transaccion t(db());
        EXPECT_THROW(entrego(WS_Factura::SistemaGestion, DocumentoWs(), erp.url()), EOrvError);
    }
    EXPECT_TRUE(erp.pedidos().isEmpty());

    // Nobody listening.
    dialogos->clear();
    // Nothing listens on port 1; the connection error is the single text in errores.
    EXPECT_FALSE(entrego(WS_Factura::SistemaGestion, DocumentoWs(), QStringLiteral("http://127.0.0.1:1/x")));
    EXPECT_EQ(ws->errores.size(), 1);
}

TEST_P(WsFacturaTest, CancellationAtTheErp)
{
    FakeProveedor erp(FakeProveedor::Clase::Erp);
    const QStringList texto = DocumentoWs().texto();
    // Credentials sige and clave go as Basic authorization, that is "Basic " plus the base64 of
    // "sige:clave".
    EXPECT_TRUE(ws->Envio_Baja_Factura(WS_Factura::SistemaGestion, texto, QStringLiteral("sige"),
                                       QStringLiteral("clave"), erp.url(), QString()));
    EXPECT_EQ(ws->informes, QStringList{"Ws Anulacion de Documento Exitoso"});
    const LoopbackHttp::Request p = erp.ultimo();
    EXPECT_EQ(p.header("SOAPAction"), "\"SIGEaction/AXANUDOC.Execute\"");
    EXPECT_EQ(p.header("Authorization"), "Basic " + QByteArray("sige:clave").toBase64());
    // The cancellation names the document by code, series and number.
    EXPECT_TRUE(p.body.contains("<Doccod>FC1</Doccod>"));
    EXPECT_TRUE(p.body.contains("<Doccabserie>A</Doccabserie>"));
    EXPECT_TRUE(p.body.contains("<Doccabnro>1234</Doccabnro>"));

    // A refusal returns false with the ERP's text after a fixed prefix.
    erp.falla(Falla_ws_factura::CodigoError);
    dialogos->clear();
    EXPECT_FALSE(ws->Envio_Baja_Factura(WS_Factura::SistemaGestion, texto, QString(), QString(), erp.url(), QString()));
    EXPECT_EQ(ws->errores, QStringList{"Ws Anulacion de Documento con error: Cliente 77 <sin cuenta> en SIGE"});
    // A SOAP fault in a cancellation throws, whereas at intake it returns false.
    erp.falla(Falla_ws_factura::Falla);
    EXPECT_THROW(ws->Envio_Baja_Factura(WS_Factura::SistemaGestion, texto, QString(), QString(), erp.url(), QString()),
                 EOrvError);
    // Another kind cancels nothing.
    const int antes = erp.pedidos().size();
    // The Ucfe kind does not cancel here: it returns false without a request.
    EXPECT_FALSE(ws->Envio_Baja_Factura(WS_Factura::Ucfe, texto, QString(), QString(), erp.url(), QString()));
    EXPECT_EQ(erp.pedidos().size(), antes);
}

// The ERP finds the document to cancel by the kind code it received it
// under: the cancellation names it by the same code, translated or not.
TEST_P(WsFacturaTest, TheCancellationNamesTheDocumentAsTheIntakeDid)
{
    struct Caso {
        const char *nombre;
        const char *tipoPago;
        const char *traduccion; // ref_fact row for "FC1"; none when empty
        const char *codigo;
    };
    const Caso casos[] = {
        {"no translation", "1", "", "FC1"},
        {"a stored translation", "1", "FCRED", "FCRED"},
        {"cash, not translated", "0", "FCRED", "FC0"},
    };
    // Parses the request body with namespaces and takes the first text of the named element. The
    // intake writes DocCod and the cancellation writes Doccod.
    const auto doccod = [](const LoopbackHttp::Request &r, const QString &elemento) {
        QDomDocument d;
        EXPECT_TRUE(d.setContent(r.body, true));
        return textos_xml(d, elemento).value(0);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts without a row for codigo 1, so only a case that inserts one has a
        // translation.
        exec(db(), QStringLiteral("delete from ref_fact where codigo=1"));
        if (*c.traduccion)
            exec(db(), QStringLiteral("insert into ref_fact (codigo, valor_a, valor_b) values (1, 'FC1', '%1')")
                           .arg(QLatin1String(c.traduccion)));
        // With payment type 0 the code is "FC0", which has no row, so it goes untranslated even
        // though a row for "FC1" exists.
        const DocumentoWs d = DocumentoWs().con("TipoPago", QLatin1String(c.tipoPago));
        FakeProveedor erp(FakeProveedor::Clase::Erp);
        ASSERT_TRUE(entrego(WS_Factura::SistemaGestion, d, erp.url())) << ws->errores.join(" | ").toStdString();
        EXPECT_EQ(doccod(erp.ultimo(), QStringLiteral("DocCod")), QLatin1String(c.codigo));
        ASSERT_TRUE(ws->Envio_Baja_Factura(WS_Factura::SistemaGestion, d.texto(), QStringLiteral("sige"),
                                           QStringLiteral("clave"), erp.url(), QString()))
            << ws->errores.join(" | ").toStdString();
        EXPECT_EQ(doccod(erp.ultimo(), QStringLiteral("Doccod")), QLatin1String(c.codigo));
    }
}

TEST_P(WsFacturaTest, TheLocalFileKindAndTheSapBridge)
{
    // The folder is created first, because the Archivo kind writes into it and throws when the
    // folder is missing (see below).
    const QString carpeta = tempDir() + QStringLiteral("/entrega");
    QDir().mkpath(carpeta);
    grabo_ajuste("CARPETA_ARCHIVO", carpeta);
    const DocumentoWs d = DocumentoWs().con("NomCliente", "Compañía Ñandú");
    // The Archivo kind needs no address.
    EXPECT_TRUE(entrego(WS_Factura::Archivo, d, QString()));
    QFile f(carpeta + QStringLiteral("/VizeVeded.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file opens with an XML declaration and <Factura>, each line ending in CRLF.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Factura>\r\n"));
    EXPECT_TRUE(bytes.contains("Compa\xF1\xED"
                               "a \xD1"
                               "and\xFA")); // in the ANSI code page
    // There are as many CRLF pairs as the document text has lines.
    EXPECT_EQ(bytes.count("\r\n"), d.texto().size());
    // After delivery the number and series of the document are read back from the object.
    EXPECT_EQ(ws->Numero_Doc(), 1234);
    EXPECT_EQ(ws->Serie_Doc(), "A");

    // A second document without Datos carries nothing of the first one's.
    EXPECT_TRUE(entrego(WS_Factura::Archivo, DocumentoWs().bloque("<Datos><Dua>D-1</Dua></Datos>"), QString()));
    EXPECT_EQ(ws->Fact->FDatos.Dua, "D-1");
    EXPECT_TRUE(entrego(WS_Factura::Archivo, DocumentoWs().con("Numero", "9"), QString()));
    EXPECT_EQ(ws->Fact->FDatos.Dua, "");
    EXPECT_EQ(ws->Numero_Doc(), 9);

    // The folder setting now points to a path that does not exist, so the delivery throws.
    grabo_ajuste("CARPETA_ARCHIVO", tempDir() + QStringLiteral("/no/existe"));
    EXPECT_THROW(entrego(WS_Factura::Archivo, d, QString()), EOrvError);
    // An unknown kind delivers nothing.
    EXPECT_FALSE(entrego(7, d, QString()));

    // A loopback server that records any request sent to it.
    LoopbackHttp sap;
    ws->envio_SAP(d.texto()); // no address set: nothing posted
    // With no SAP_URL setting, envio_SAP posts nothing.
    EXPECT_TRUE(sap.requests().isEmpty());
    // Once the address is set, a single request goes out, carrying the document's codigo.
    grabo_ajuste("SAP_URL", sap.url(QStringLiteral("/sap")));
    ws->envio_SAP(d.texto());
    ASSERT_EQ(sap.requests().size(), 1);
    EXPECT_TRUE(sap.last().body.contains("<Codigo>31</Codigo>"));
}

TEST_P(WsFacturaTest, CredentialsRowOfAnOutsideParty)
{
    // The credentials table with the security column.
    exec(db(), QStringLiteral("create table WS000001 (id integer, usuario varchar(100), pass varchar(100), "
                              "direccion varchar(250), seguridad varchar(50))"));
    // The stored user has blanks around it; the row comes back trimmed to "ucfe".
    exec(db(), QStringLiteral("insert into WS000001 values (4, ' ucfe ', 'clave', 'https://ucfe.example/x', 'WSS')"));
    WS_Factura::Credenciales c = ws->credenciales(4);
    EXPECT_EQ(c.usuario, "ucfe");
    EXPECT_EQ(c.pass, "clave");
    EXPECT_EQ(c.direccion, "https://ucfe.example/x");
    EXPECT_EQ(c.seguridad, "WSS");
    // A missing id gives empty credentials rather than an error.
    c = ws->credenciales(5);
    EXPECT_EQ(c.usuario, "");
    // An older table without the security column.
    exec(db(), QStringLiteral("drop table WS000001"));
    // The table is recreated without the security column; the row still reads, and security comes
    // back empty.
    exec(db(), QStringLiteral("create table WS000001 (id integer, usuario varchar(100), pass varchar(100), "
                              "direccion varchar(250))"));
    exec(db(), QStringLiteral("insert into WS000001 values (2, 'sige', 'x', 'http://erp')"));
    c = ws->credenciales(2);
    EXPECT_EQ(c.direccion, "http://erp");
    EXPECT_EQ(c.seguridad, "");
    // ref_fact was made by the first object; a second finds it.
    EXPECT_NO_THROW(WS_Factura otro(db()));
}

// Instantiates the parameterized tests of WsFacturaTest; without this line the TEST_P cases would
// not run.
ORV_DB_TEST_SUITE(WsFacturaTest);
