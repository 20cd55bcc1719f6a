// SPDX-License-Identifier: LicenseRef-Orvelina
// What goes to the outside parties and how their answers are read, without
// a network: the ERP document as plain XML and inside its SOAP requests, the
// UCFE and SICFE requests, each compared in full with its golden file and
// each carrying hostile values ("&", "<", quotes) that must read back
// unchanged; the answer readers on well-formed, refused and broken answers.
// ORV_UPDATE_GOLDEN=1 rewrites the golden files.
#include "cfedocumentos.h"
#include "documentows.h"

#include "common/error.h"
#include "efactura/proveedorescfe.h"
#include "efactura/puertoserp.h"
#include "efactura/sdtdocumentows.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Holds every character XML has to escape in text or attributes (ampersand, both angle brackets,
// both quote kinds); each request test parses its output and expects this value back exactly.
const QString kHostil = QStringLiteral("Ramos & Hijos <SA> \"Cia\" 'Ltda'");
// Local time at UTC-3 with milliseconds, so fields written in local time (FechaReq 20240502,
// HoraReq 103005) can be told apart from the token's UTC time (13:30:05.120Z).
const QDateTime kMomento(QDate(2024, 5, 2), QTime(10, 30, 5, 120), QTimeZone(-3 * 3600));

// Compares the text with its golden file (tests/efactura/data/proveedores).
void comparo_golden(const QString &nombre, const QString &texto)
{
    // The golden file sits under the data folder's proveedores subfolder, named as the caller
    // passes it.
    QFile f(QDir(muestras::carpeta_datos()).filePath(QStringLiteral("proveedores/") + nombre));
    // With ORV_UPDATE_GOLDEN=1 the folder is created, the text is written as UTF-8 and nothing is
    // compared, so the test passes whatever the text holds.
    if (qEnvironmentVariable("ORV_UPDATE_GOLDEN") == u"1") {
        QDir().mkpath(QFileInfo(f).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    // Compared as std::string so that on a mismatch gtest prints both texts in full.
    EXPECT_EQ(texto.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << nombre.toStdString();
}

QDomDocument leo_pedidosproveedores(const QString &texto)
{
    QDomDocument d;
    QString error;
    int linea = 0;
    // Parsed with namespace processing on, so localName and namespaceURI are filled for the checks
    // that follow; on a parse error the failure reports the line, and the null document still goes
    // back to the caller.
    EXPECT_TRUE(d.setContent(texto, true, &error, &linea)) << error.toStdString() << " line " << linea;
    return d;
}

// The text of every element of that local name, in document order.
QStringList textos(const QDomDocument &d, const QString &nombre) { return textos_xml(d, nombre); }

// A document with one item of every kind, hostile texts, a missing date.
SDTDocumentoWS documento_lleno()
{
    SDTDocumentoWS d;
    d.DocCod = QStringLiteral("F&1");
    d.DocCabSerie = QStringLiteral("A");
    d.DocCabNro = 1234;
    d.DocUsr = QStringLiteral("maria");
    d.DocCabFchEmi = QDate(2024, 3, 5);
    d.EmpId = QStringLiteral("77");
    d.EmpDsc = kHostil;
    d.MonId = QStringLiteral("2");
    d.DocCabImp = Dinero::de_texto("1234.5");
    d.TpoDocId = QStringLiteral("RUT");
    d.EmpRUC = QStringLiteral("211111110007");
    d.CndId = QStringLiteral("1");
    // The chained assignment sets all three codes to 1.
    d.DocSucCom = d.DocSucVen = d.LugId = 1;
    // lleno(i) gives the item at slot i, creating it; as the sizer test shows, filling slot 1 of
    // an empty list gives length 2 with slot 0 left null.
    auto &l = d.DocLineas.lleno(0);
    l.DocPrdLin = 1;
    l.PrdId = QStringLiteral("FLETE");
    // The trailing control character is expected to be dropped from the plain XML, while the
    // markup characters read back.
    l.PrdDsc = QStringLiteral("Flete <internacional> & seguro\x01");
    l.DocPrdCnt = 2;
    l.PresId = QStringLiteral("UNI");
    // Three decimals check rounding per format: the plain XML expects 1000.12, the SOAP request
    // expects 1000.125.
    l.DocPrdUni = l.DocPrdImpPrd = Dinero::de_texto("1000.125");
    auto &t = l.DocLinImpuestos.lleno(0);
    t.ImpId = 2;
    t.DocPrdIMto = Dinero::de_texto("1000.125");
    t.DocPrdIPcj = 22;
    t.DocPrdIImp = Dinero::de_texto("220.03");
    auto &i = d.DocImpuesto.lleno(0);
    i.DocImpId = 2;
    i.DocImpMnt = Dinero::de_texto("220.03");
    // A due date is filled, yet the plain XML is expected to hold no due-date item; only the SOAP
    // request carries DocVcmFch.
    auto &v = d.DocVencimientos.lleno(0);
    v.DocVcmFch = QDate(2024, 4, 4);
    v.DocVcmImp = 100;
    auto &o = d.DocObservaciones.lleno(0);
    o.DocObsLin = 1;
    o.DocObsDet = kHostil;
    // A slot left empty is passed over.
    d.seteo_largo_Asociaciones_NC(2);
    // Only slot 1 is filled, so slot 0 of the two stays empty and the plain XML is expected to
    // write one association item.
    auto &a = d.DocAsociaciones.lleno(1);
    a.DocCodAso = QStringLiteral("F");
    a.DocCabSerieAso = QStringLiteral("A");
    a.DocCabNroAso = 57;
    // A negative amount checks that the sign survives formatting: -10.5 is expected as -10.50.
    a.DocCabImpAso = Dinero::de_texto("-10.5");
    auto &p = d.DocMediosPago.lleno(0);
    p.MedPagId = QStringLiteral("CH<1>");
    p.PagNum = QStringLiteral("0012");
    p.PagImp = 500;
    p.MPMonId = QStringLiteral("1");
    p.PagFchEmi = QDate(2024, 3, 5);
    // Five decimals, which the plain XML is expected to write whole as 40.12345.
    p.DocPagCot = Dinero::de_texto("40.12345");
    p.BcoId = 12;
    // DocAdenda is used through the pointer right after, so seteo_Adenda has to run before any
    // addenda field is set.
    d.seteo_Adenda();
    d.DocAdenda->NroCliente = QStringLiteral("C-9");
    d.DocAdenda->Contenedor = QStringLiteral("MSCU1234567");
    d.DocAdenda->folio = 3;
    d.DocAdenda->Duaid = QStringLiteral("DUA 1");
    d.DocAdenda->ValorUSD = Dinero::de_texto("99.9");
    // Four decimals, the addenda's format; the empty document writes this field as 0.0000.
    d.DocAdenda->TC = Dinero::de_texto("39.4567");
    auto &ld = d.DocLinDet.lleno(0);
    ld.DocPrdLin = 1;
    ld.DocPrdLinLin = 1;
    ld.DocPrdLinDet = QStringLiteral("Montevideo - San Pablo");
    d.DocCarpeta = QStringLiteral("Carpeta 'X'");
    d.DocCabRefNro = 31;
    d.EmpMailFE = QStringLiteral("compras@importadora.com.uy");
    return d;
}

// The CFE a provider request carries (the golden requests do not depend on
// the CFE writer), with a "]]>" that its CDATA section must not end at.
const QString kCfe =
    QStringLiteral("<CFE version=\"1.0\" xmlns=\"http://cfe.dgi.gub.uy\"><eFact><Nota x=\"]]>\">a ]]&gt; b"
                   "</Nota></eFact></CFE>");

// One UCFE request with hostile values in the codes and the password; the tests flip seguridad and
// consulta on a copy to get the other request kinds.
PedidoUcfe pedido_ucfe_muestra()
{
    PedidoUcfe p;
    p.ns = QStringLiteral("http://tempuri.org/ucfe");
    p.adenda = kHostil;
    p.cfe = kCfe;
    p.codComercio = QStringLiteral("COM<1>");
    p.codTerminal = QStringLiteral("T&1");
    p.rutEmisor = QStringLiteral("211111110007");
    p.tipoCfe = QStringLiteral("111");
    // The send test expects Uuid 11131, which is tipoCfe "111" followed by this code.
    p.codigo = 31;
    p.momento = kMomento;
    p.usuario = QStringLiteral("orvelina");
    // The password holds ampersand, angle bracket and both quotes, and must come back exactly from
    // the security header.
    p.clave = QStringLiteral("s3cr&t<\"'");
    return p;
}

} // namespace

// ---------------------------------------------------------------- the ERP document

TEST(DocumentoErp, AnEmptyDocumentIsFiftyEightLinesEndedByCrLf)
{
    // Every field at its default: no items, no dates, zero amounts.
    const SDTDocumentoWS vacio;
    const QString xml = vacio.Xml();
    comparo_golden(QStringLiteral("erp_documento_vacio.xml"), xml);
    EXPECT_EQ(xml.count(QStringLiteral("\r\n")), 58);
    // Both counts being 58 means each newline is preceded by a carriage return; a bare LF would
    // make the second count larger.
    EXPECT_EQ(xml.count(u'\n'), 58);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Documento>\r\n<DocCod></DocCod>\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<DocLineas>\r\n</DocLineas>\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<DocVencimientos></DocVencimientos>\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<TC>0.0000</TC>\r\n")));
    // A missing date is an empty element whose xsi prefix is declared.
    EXPECT_TRUE(xml.contains(QStringLiteral("<DocCabFchEmi xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                            "xsi:NULL=\"true\"/>\r\n")));
    // Even with empty and nil elements, the output must parse as XML.
    EXPECT_FALSE(leo_pedidosproveedores(xml).isNull());
}

TEST(DocumentoErp, EveryValueIsWrittenEscapedAndReadsBack)
{
    // The filled document, with hostile texts, empty slots and amounts needing rounding.
    const SDTDocumentoWS d = documento_lleno();
    const QString xml = d.Xml();
    comparo_golden(QStringLiteral("erp_documento.xml"), xml);
    const QDomDocument dom = leo_pedidosproveedores(xml);
    EXPECT_EQ(textos(dom, "DocCod"), QStringList{"F&1"});
    EXPECT_EQ(textos(dom, "EmpDsc"), QStringList{kHostil});
    EXPECT_EQ(textos(dom, "DocObsDet"), QStringList{kHostil});
    EXPECT_EQ(textos(dom, "PrdDsc"), QStringList{"Flete <internacional> & seguro"}); // the control is dropped
    EXPECT_EQ(textos(dom, "MedPagId"), QStringList{"CH<1>"});
    EXPECT_EQ(textos(dom, "DocCarpeta"), QStringList{"Carpeta 'X'"});
    // Formats: dates, two decimals, the rate with five and the addenda's with four.
    EXPECT_EQ(textos(dom, "DocCabFchEmi"), QStringList{"2024-03-05"});
    // Amounts are padded to two decimals: 1234.5 becomes 1234.50.
    EXPECT_EQ(textos(dom, "DocCabImp"), QStringList{"1234.50"});
    EXPECT_EQ(textos(dom, "DocPrdUni"), QStringList{"1000.12"});
    EXPECT_EQ(textos(dom, "DocPagCot"), QStringList{"40.12345"});
    EXPECT_EQ(textos(dom, "TC"), QStringList{"39.4567"});
    EXPECT_EQ(textos(dom, "DocCabImpAso"), QStringList{"-10.50"});
    // The empty association slot is passed over; due dates and kits stay empty.
    EXPECT_EQ(dom.elementsByTagName("SDTDocumentoWS.DocAsociacionesItem").size(), 1);
    EXPECT_EQ(dom.elementsByTagName("SDTDocumentoWS.DocVencimientosItem").size(), 0);
    // Exactly one payment item: the one filled at slot 0.
    EXPECT_EQ(dom.elementsByTagName("SDTDocumentoWS.DocMediosPagoItem").size(), 1);
}

TEST(DocumentoErp, SizersKeepTheSlotsThatRemain)
{
    SDTDocumentoWS d;
    // Filling slot 1 of an empty list leaves slot 0 null.
    d.DocLineas.lleno(1).PrdId = QStringLiteral("B");
    EXPECT_EQ(d.DocLineas.largo(), 2);
    EXPECT_EQ(d.DocLineas.item(0), nullptr);
    // Growing to 3 keeps the item already at slot 1.
    d.seteo_largo_lineas(3);
    ASSERT_NE(d.DocLineas.item(1), nullptr);
    EXPECT_EQ(d.DocLineas.item(1)->PrdId, "B");
    // At length 0 the lines block is still written, open and closed with nothing between.
    d.seteo_largo_lineas(0);
    EXPECT_TRUE(d.Xml().contains(QStringLiteral("<DocLineas>\r\n</DocLineas>")));
    // A negative length gives an empty list rather than a failure.
    d.seteo_largo_lineas(-1);
    EXPECT_EQ(d.DocLineas.largo(), 0);
}

TEST(PedidosErp, IntakeAndCancellationRequests)
{
    // The filled document wrapped in the intake SOAP request.
    const QString recepcion = pedido_recepcion(documento_lleno());
    comparo_golden(QStringLiteral("erp_recepcion.xml"), recepcion);
    QDomDocument dom = leo_pedidosproveedores(recepcion);
    // Envelope, then Body as its first child element, then the operation as the Body's first child
    // element.
    const QDomElement operacion = dom.documentElement().firstChildElement().firstChildElement();
    EXPECT_EQ(operacion.localName(), "xRecibirDocumento.Execute");
    // Both the operation and its Documento must be in the SIGE namespace.
    EXPECT_EQ(operacion.namespaceURI(), "SIGE");
    EXPECT_EQ(operacion.firstChildElement().localName(), "Documento");
    EXPECT_EQ(operacion.firstChildElement().namespaceURI(), "SIGE");
    EXPECT_EQ(textos(dom, "EmpDsc"), QStringList{kHostil});
    // SOAP carries every decimal, the registered payment type, the due
    // dates, and a missing date as nil.
    EXPECT_EQ(textos(dom, "DocPrdUni"), QStringList{"1000.125"});
    // Unlike the plain XML, SOAP writes 1234.5 without padding, just as it keeps 1000.125.
    EXPECT_EQ(textos(dom, "DocCabImp"), QStringList{"1234.5"});
    EXPECT_EQ(dom.elementsByTagNameNS("SIGE", "SDTDocumentoWS_DocMediosPagoItem").size(), 1);
    EXPECT_EQ(textos(dom, "DocVcmFch"), QStringList{"2024-04-04"});
    // DocCabFchVal is never set in documento_lleno, so it must be written with the xsi nil
    // attribute set to true.
    const QDomElement val = dom.elementsByTagNameNS("SIGE", "DocCabFchVal").at(0).toElement();
    EXPECT_EQ(val.attributeNS(QString::fromLatin1(soap::kXsi), "nil"), "true");

    // Cancellation with an empty second argument and a series made of markup characters, which
    // must read back unchanged.
    const QString anulacion = pedido_anulacion(QStringLiteral("F1"), QString(), QStringLiteral("A&<\"'"), 1234);
    comparo_golden(QStringLiteral("erp_anulacion.xml"), anulacion);
    dom = leo_pedidosproveedores(anulacion);
    EXPECT_EQ(textos(dom, "Doccabserie"), QStringList{"A&<\"'"});
    EXPECT_EQ(textos(dom, "Doccabnro"), QStringList{"1234"});
}

TEST(PedidosErp, AnswersRead)
{
    // Wraps a body in a SOAP 1.1 envelope with the standard envelope namespace.
    const auto sobre = [](const QString &cuerpo) {
        return QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                              "<SOAP-ENV:Body>%1</SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(cuerpo);
    };
    struct Caso {
        const char *nombre;
        QString texto;
        QString error, Error, Errordsc;
        int Doccabid;
    };
    // error is the reader's own problem text; Error, Errordsc and Doccabid come from the answer,
    // and Doccabid is 0 when the answer does not give it.
    const Caso casos[] = {
        {"taken",
         sobre("<xRecibirDocumento.ExecuteResponse xmlns=\"SIGE\"><Error>N</Error><Errordsc/>"
               "<Doccabid>981</Doccabid></xRecibirDocumento.ExecuteResponse>"),
         "", "N", "", 981},
        {"refused", sobre("<r><Error>S</Error><Errordsc>Cliente &lt;77&gt; inexistente</Errordsc></r>"), "", "S",
         "Cliente <77> inexistente", 0},
        {"fault",
         sobre("<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>Base caida</faultstring>"
               "</SOAP-ENV:Fault>"),
         "el servicio respondio con una falla: Base caida", "", "", 0},
        {"no status", sobre("<r><Errordsc>x</Errordsc></r>"), "la respuesta no trae el estado (Error)", "", "", 0},
        {"no body", "<Envelope/>", "la respuesta no es un sobre SOAP (no tiene Body)", "", "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each field is compared separately, so a case shows which part of the reading went wrong.
        const RespuestaErp r = leo_respuesta_erp(c.texto);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.Error, c.Error);
        EXPECT_EQ(r.Errordsc, c.Errordsc);
        EXPECT_EQ(r.Doccabid, c.Doccabid);
    }
    // Unclosed tags: the error starts with the invalid-XML text.
    EXPECT_TRUE(leo_respuesta_erp(QStringLiteral("<a><b>")).error.startsWith("la respuesta no es XML valido"));
    // 300 nested open elements; the expected error speaks of levels rather than giving only the
    // invalid-XML text of the case above.
    QString profundo;
    for (int i = 0; i < 300; ++i)
        profundo += QStringLiteral("<a>");
    EXPECT_TRUE(leo_respuesta_erp(profundo).error.contains("niveles"));
}

// ---------------------------------------------------------------- UCFE and SICFE requests

TEST(PedidosProveedores, UcfeSendQueryAndTokenRequests)
{
    // Sent without seguridad or consulta first: a plain send request.
    PedidoUcfe p = pedido_ucfe_muestra();
    const QString envio = pedido_ucfe(p);
    comparo_golden(QStringLiteral("ucfe_envio.xml"), envio);
    QDomDocument dom = leo_pedidosproveedores(envio);
    // The CFE text, "]]>" included, must read back exactly from the request.
    EXPECT_EQ(textos(dom, "CfeXmlOTexto"), QStringList{kCfe});
    EXPECT_EQ(textos(dom, "Adenda"), QStringList{kHostil});
    // The commerce and terminal codes each appear twice in the request, both escaped.
    EXPECT_EQ(textos(dom, "CodComercio"), (QStringList{"COM<1>", "COM<1>"}));
    EXPECT_EQ(textos(dom, "CodTerminal"), (QStringList{"T&1", "T&1"}));
    // Date and time come from kMomento's local time, compact, without milliseconds.
    EXPECT_EQ(textos(dom, "FechaReq"), QStringList{"20240502"});
    EXPECT_EQ(textos(dom, "HoraReq"), QStringList{"103005"});
    // 310 for a send; the query below expects 360.
    EXPECT_EQ(textos(dom, "TipoMensaje"), QStringList{"310"});
    EXPECT_EQ(textos(dom, "Uuid"), QStringList{"11131"});
    // Without the token the header is empty and no credential is written.
    EXPECT_FALSE(envio.contains("orvelina"));
    EXPECT_FALSE(envio.contains("s3cr"));

    // With seguridad the request gains a token header carrying the username and the password.
    p.seguridad = true;
    const QString seguro = pedido_ucfe(p);
    comparo_golden(QStringLiteral("ucfe_envio_seguridad.xml"), seguro);
    dom = leo_pedidosproveedores(seguro);
    EXPECT_EQ(textos(dom, "Username"), QStringList{"orvelina"});
    EXPECT_EQ(textos(dom, "Password"), QStringList{"s3cr&t<\"'"});
    // The token's time in UTC, as its "Z" says (10:30 at UTC-3).
    EXPECT_EQ(textos(dom, "Created"), QStringList{"2024-05-02T13:30:05.120Z"});

    p.seguridad = false;
    // The query replaces the CFE with a fixed request for the signed XML and leaves the addenda
    // empty.
    p.consulta = true;
    const QString consulta = pedido_ucfe(p);
    comparo_golden(QStringLiteral("ucfe_consulta.xml"), consulta);
    dom = leo_pedidosproveedores(consulta);
    EXPECT_EQ(textos(dom, "CfeXmlOTexto"), QStringList{"<Consulta><DevolverXml>true</DevolverXml></Consulta>"});
    EXPECT_EQ(textos(dom, "Adenda"), QStringList{""});
    EXPECT_EQ(textos(dom, "TipoMensaje"), QStringList{"360"});
}

TEST(PedidosProveedores, SicfeRequestWithItsWrappedCfe)
{
    PedidoSicfe p;
    p.ns = QStringLiteral("http://tempuri.org/");
    p.usuario = QStringLiteral("orv&lina");
    p.clave = QStringLiteral("c<la>ve\"");
    p.tenant = QStringLiteral("T&1");
    // cfe_con_adenda_sicfe wraps kCfe with the addenda into a CFE_Adenda document, which the
    // request carries as text in cfexml.
    p.cfe = cfe_con_adenda_sicfe(kCfe, kHostil);
    p.referencia = QStringLiteral("11131");
    const QString pedido = pedido_sicfe(p);
    comparo_golden(QStringLiteral("sicfe_envio.xml"), pedido);
    const QDomDocument dom = leo_pedidosproveedores(pedido);
    // User, password and tenant each carry markup characters and must read back unchanged.
    EXPECT_EQ(textos(dom, "nomusuario"), QStringList{"orv&lina"});
    EXPECT_EQ(textos(dom, "clave"), QStringList{"c<la>ve\""});
    EXPECT_EQ(textos(dom, "tenant"), QStringList{"T&1"});
    EXPECT_EQ(textos(dom, "referenciaERP"), QStringList{"11131"});
    // The wrapped CFE is XML of its own, its addenda escaped.
    const QDomDocument envuelto = leo_pedidosproveedores(textos(dom, "cfexml").value(0));
    EXPECT_EQ(envuelto.documentElement().localName(), "CFE_Adenda");
    EXPECT_EQ(envuelto.documentElement().namespaceURI(), QLatin1String(kNamespaceCFE));
    // The addenda reads back with a newline appended.
    EXPECT_EQ(textos(envuelto, "Adenda"), QStringList{kHostil + "\n"});
    // The CFE's escaped "]]&gt;" must come back as "]]>", so the wrapping did not cut the text
    // there.
    EXPECT_EQ(textos(envuelto, "Nota"), QStringList{"a ]]> b"});
    // CFE_Adenda, then CFE, then eFact, then Nota, whose attribute x holds "]]>".
    EXPECT_EQ(envuelto.documentElement().firstChildElement().firstChildElement().firstChildElement().attribute("x"),
              "]]>");
}

// ---------------------------------------------------------------- provider answers

TEST(RespuestasProveedores, UcfeAnswers)
{
    // The answer's fields use prefix a, bound to an arbitrary namespace; the expiry test below
    // sends them with no namespace at all, and both are expected to read.
    const auto sobre = [](const QString &resp) {
        return QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                              "<InvokeResponse xmlns=\"http://tempuri.org/ucfe\"><InvokeResult xmlns:a=\"urn:x\">%1"
                              "</InvokeResult></InvokeResponse></s:Body></s:Envelope>")
            .arg(resp);
    };
    // A complete numbered answer, with an escaped ampersand in the QR link.
    const QString numerada =
        sobre("<a:Resp><a:CodRta>00</a:CodRta><a:Serie>A</a:Serie><a:NumeroCfe>57</a:NumeroCfe>"
              "<a:DatosQr>https://qr?x&amp;y</a:DatosQr><a:ImagenQr>iVBOR</a:ImagenQr><a:IdCae>90240001110</a:IdCae>"
              "<a:CaeNroDesde>1</a:CaeNroDesde><a:CaeNroHasta>1000</a:CaeNroHasta>"
              "<a:VencimientoCae>20261231</a:VencimientoCae><a:CodigoSeguridad>Ab12Cd</a:CodigoSeguridad></a:Resp>");
    RespuestaProveedor r = leo_respuesta_ucfe(numerada);
    EXPECT_TRUE(r.numerada()) << r.error.toStdString() << r.rechazo.toStdString();
    EXPECT_EQ(r.Serie, "A");
    EXPECT_EQ(r.Numero, 57);
    // The &amp; in the link is decoded to a plain ampersand.
    EXPECT_EQ(r.Link, "https://qr?x&y");
    EXPECT_EQ(r.QR, "iVBOR");
    EXPECT_EQ(r.Cae_Id, "90240001110");
    EXPECT_EQ(r.CaeNroDesde, 1);
    EXPECT_EQ(r.CaeNroHasta, 1000);
    // The compact expiry 20261231 is rewritten as 2026-12-31.
    EXPECT_EQ(r.CaeFechaVenc, "2026-12-31");
    EXPECT_EQ(r.CodSeg, "Ab12Cd");

    struct Caso {
        const char *nombre;
        QString texto;
        const char *error, *rechazo, *vencimiento;
        bool numerada;
    };
    // rechazo is "code: message"; codes 11 and 06 still count as numbered, while code 05 does not,
    // even though its answer holds number 60.
    const Caso casos[] = {
        {"refused", sobre("<a:Resp><a:CodRta>01</a:CodRta><a:MensajeRta>Firma invalida</a:MensajeRta></a:Resp>"), "",
         "01: Firma invalida", "", false},
        {"no number", sobre("<a:Resp><a:Serie>A</a:Serie></a:Resp>"), "", "", "", false},
        // The provider made the CFE and has yet to hear from the tax
        // authority, or the authority accepted it with remarks: the answer
        // holds the CFE's number and is registered, since sending the
        // document again would have the provider make a second CFE.
        {"issued, awaiting the tax authority",
         sobre("<a:Resp><a:CodRta>11</a:CodRta><a:MensajeRta>CFE aceptado por UCFE, en espera de respuesta de "
               "DGI</a:MensajeRta><a:NumeroCfe>58</a:NumeroCfe></a:Resp>"),
         "", "", "", true},
        {"observed by the tax authority",
         sobre("<a:Resp><a:CodRta>06</a:CodRta><a:MensajeRta>CFE observado por DGI</a:MensajeRta>"
               "<a:NumeroCfe>59</a:NumeroCfe></a:Resp>"),
         "", "", "", true},
        {"rejected by the tax authority",
         sobre("<a:Resp><a:CodRta>05</a:CodRta><a:MensajeRta>CFE rechazado por DGI</a:MensajeRta>"
               "<a:NumeroCfe>60</a:NumeroCfe></a:Resp>"),
         "", "05: CFE rechazado por DGI", "", false},
        {"expiry with hyphens",
         sobre("<a:Resp><a:NumeroCfe>5</a:NumeroCfe><a:VencimientoCae>2026-12-31"
               "</a:VencimientoCae></a:Resp>"),
         "", "", "2026-12-31", true},
        {"expiry no date",
         sobre("<a:Resp><a:NumeroCfe>5</a:NumeroCfe><a:VencimientoCae>31/12</a:VencimientoCae>"
               "</a:Resp>"),
         "", "", "", true},
        {"no Resp", sobre("<a:Otra/>"), "la respuesta no trae el resultado (Resp)", "", "", false},
        {"fault",
         "<s:Envelope xmlns:s=\"x\"><s:Body><s:Fault><faultstring>Terminal no habilitada</faultstring>"
         "</s:Fault></s:Body></s:Envelope>",
         "el servicio respondio con una falla: Terminal no habilitada", "", "", false},
        {"html", "<html><body>502 Bad Gateway</body></html>", "la respuesta no es un sobre SOAP (no tiene Body)", "",
         "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The same RespuestaProveedor is reused; each case overwrites every field checked.
        r = leo_respuesta_ucfe(c.texto);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.rechazo, c.rechazo);
        EXPECT_EQ(r.CaeFechaVenc, c.vencimiento);
        EXPECT_EQ(r.numerada(), c.numerada);
    }

    // The envelope is parsed first; the query reader takes that parsed answer and returns
    // XmlCfeFirmado with its escapes decoded.
    const soap::Respuesta consulta = soap::leo_respuesta(
        sobre("<a:Resp><a:XmlCfeFirmado>&lt;CFE&gt;firmado&lt;/CFE&gt;</a:XmlCfeFirmado></a:Resp>"));
    EXPECT_EQ(leo_respuesta_consulta_ucfe(consulta), "<CFE>firmado</CFE>");
}

TEST(RespuestasProveedores, SicfeAnswers)
{
    const auto sobre = [](const QString &resultado) {
        return QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                              "<EnvioCFEResponse xmlns=\"http://tempuri.org/\"><EnvioCFEResult>%1</EnvioCFEResult>"
                              "</EnvioCFEResponse></s:Body></s:Envelope>")
            .arg(resultado);
    };
    // The CAE block is written DATOSCAE here and datosCAE below, and both are expected to be read.
    RespuestaProveedor r = leo_respuesta_sicfe(
        sobre("<Codigo>0</Codigo><IdCFE><Serie>B</Serie><Numero>12</Numero></IdCFE>"
              "<DATOSCAE><nauto>9024</nauto><dnro>1</dnro><hnro>500</hnro><fvto>2026-06-30</fvto></DATOSCAE>"
              "<LinkQR>https://qr</LinkQR><ImagenQr>iVBOR</ImagenQr><hash>XyZ987654321</hash>"));
    EXPECT_TRUE(r.numerada());
    EXPECT_EQ(r.Serie, "B");
    EXPECT_EQ(r.Numero, 12);
    EXPECT_EQ(r.Cae_Id, "9024");
    EXPECT_EQ(r.CaeNroDesde, 1);
    EXPECT_EQ(r.CaeNroHasta, 500);
    EXPECT_EQ(r.CaeFechaVenc, "2026-06-30");
    EXPECT_EQ(r.Link, "https://qr");
    // The security code is the hash's first six characters: XyZ987654321 gives XyZ987.
    EXPECT_EQ(r.CodSeg, "XyZ987");

    // A short hash is kept whole; without datosCAE nothing is read.
    r = leo_respuesta_sicfe(sobre("<IdCFE><Numero>3</Numero></IdCFE><datosCAE/><hash>ab</hash>"));
    EXPECT_EQ(r.CodSeg, "ab");
    // Without the CAE block, even the number and the hash stay unread, so the answer is not
    // numbered.
    r = leo_respuesta_sicfe(sobre("<IdCFE><Numero>3</Numero></IdCFE><hash>ab</hash>"));
    EXPECT_EQ(r.Numero, 0);
    EXPECT_EQ(r.CodSeg, "");
    EXPECT_FALSE(r.numerada());
    // A nonzero code with its description becomes the rejection "45: RUT emisor invalido".
    r = leo_respuesta_sicfe(sobre("<Codigo>45</Codigo><Descripcion>RUT emisor invalido</Descripcion>"));
    EXPECT_EQ(r.rechazo, "45: RUT emisor invalido");
    EXPECT_FALSE(r.numerada());
    // A Body without EnvioCFEResult is an error, not an empty answer.
    r = leo_respuesta_sicfe(QStringLiteral("<s:Envelope xmlns:s=\"x\"><s:Body/></s:Envelope>"));
    EXPECT_EQ(r.error, "la respuesta no trae el resultado (EnvioCFEResult)");
}

// The CAE's expiry as each provider may write it: a bare date, or a
// date-time as SOAP services serialise their date fields. The date part is
// the expiry; anything that is no date leaves it empty.
TEST(RespuestasProveedores, CaeExpiryWithOrWithoutATime)
{
    // The UCFE answer without any namespace, code 00 and number 7, with only the expiry varying.
    const auto ucfe = [](const QString &venc) {
        return leo_respuesta_ucfe(
            QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                           "<InvokeResponse><InvokeResult><Resp><CodRta>00</CodRta><NumeroCfe>7</NumeroCfe>"
                           "<VencimientoCae>%1</VencimientoCae></Resp></InvokeResult></InvokeResponse>"
                           "</s:Body></s:Envelope>")
                .arg(venc));
    };
    // The SICFE answer with code 0, number 7 and the CAE block, with only fvto varying.
    const auto sicfe = [](const QString &venc) {
        return leo_respuesta_sicfe(
            QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                           "<EnvioCFEResponse><EnvioCFEResult><Codigo>0</Codigo><IdCFE><Serie>A</Serie>"
                           "<Numero>7</Numero></IdCFE><datosCAE><nauto>9024</nauto><fvto>%1</fvto></datosCAE>"
                           "</EnvioCFEResult></EnvioCFEResponse></s:Body></s:Envelope>")
                .arg(venc));
    };
    struct Caso {
        const char *texto;
        const char *vencimiento;
    };
    // A compact date, an ISO date, or a date-time with T, an offset or a space all keep the date
    // part; an impossible date, a day-first date, trailing junk or an empty value leave the expiry
    // empty.
    const Caso casos[] = {
        {"20260630", "2026-06-30"},
        {"2026-06-30", "2026-06-30"},
        {"2026-06-30T00:00:00", "2026-06-30"},
        {"2026-06-30T00:00:00-03:00", "2026-06-30"},
        {"2026-06-30 00:00:00", "2026-06-30"},
        {"2026-02-30T00:00:00", ""},
        {"30/06/2026", ""},
        {"2026-06-30X", ""},
        {"", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromLatin1(c.texto);
        // Both readers get the same text and must agree on the expiry.
        for (const RespuestaProveedor &r : {ucfe(texto), sicfe(texto)}) {
            // A bad expiry never keeps the answer from counting as numbered.
            EXPECT_TRUE(r.numerada()) << r.error.toStdString();
            EXPECT_EQ(r.CaeFechaVenc, QLatin1String(c.vencimiento));
        }
    }
}

TEST(PedidosErp, PortsFromTheirAddressTheirWsdlOrTheErpHost)
{
    // An explicit address is used as it stands.
    EXPECT_EQ(GetxRecibirDocumentoSoapPort(false, QStringLiteral("http://erp:81/x"))->pedido.direccion,
              "http://erp:81/x");
    // With no address, the intake port falls back to the local default servlet.
    EXPECT_EQ(GetxRecibirDocumentoSoapPort(false, QString())->pedido.direccion,
              "http://localhost:8080/SIGE_WSInterno/servlet/axrecibirdocumento");
    // Empty WSDL path: the default cancellation address is used, the user is kept, and the SOAP
    // action is fixed.
    const auto anulacion = GetxAnuDocSoapPort(false, QStringLiteral("u"), QStringLiteral("p"), QString());
    EXPECT_EQ(anulacion->pedido.direccion, "http://localhost:8080/sige_vc_wse/servlet/axanudoc");
    EXPECT_EQ(anulacion->pedido.usuario, "u");
    EXPECT_EQ(anulacion->pedido.accion, "SIGEaction/AXANUDOC.Execute");

    QTemporaryDir dir;
    QFile wsdl(dir.filePath(QStringLiteral("axrecibirdocumento.wsdl")));
    ASSERT_TRUE(wsdl.open(QIODevice::WriteOnly));
    wsdl.write("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><service name=\"xRecibirDocumento\">"
               "<port name=\"xRecibirDocumentoSoapPort\" binding=\"b\"><soap:address "
               "location=\"http://sige.local:8080/SIGE_WSInterno/servlet/axrecibirdocumento\"/></port></service>"
               "</definitions>");
    wsdl.close();
    // With true, the second argument is a WSDL file, and the address is the location of that
    // file's xRecibirDocumentoSoapPort.
    EXPECT_EQ(GetxRecibirDocumentoSoapPort(true, wsdl.fileName())->pedido.direccion,
              "http://sige.local:8080/SIGE_WSInterno/servlet/axrecibirdocumento");
    // The cancellation port is not in that WSDL.
    EXPECT_THROW(GetxAnuDocSoapPort(true, QString(), QString(), wsdl.fileName()), EOrvError);
}
