// SPDX-License-Identifier: LicenseRef-Orvelina
// The CFE writer: golden documents of every type, compared in full and
// validated inside an EnvioCFE against the tax authority's schemas; the
// error texts; the escaping and the Part's edge cases.
#include "cfedocumentos.h"
#include "testdb.h"

#include "efactura/calculosdocumento.h"
#include "efactura/edocumento.h"
#include "efactura/firmadorcfe.h"
#include "efactura/tipos_doc_dgi.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

class EDocumentoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tipos = std::make_unique<Tipos_Doc_DGI>(db());
        // The export type reaches the catalogue from the service; here directly.
        exec(db(), QStringLiteral("insert into DGI00009 (codigo,nombre,nombreImpr,tag,tipoDoc,rut,ambiente) values "
                                  "('121','E-Factura Exportacion','E-Factura Exportacion','eFact_Exp','F',0,1)"));
        muestras::fijo_entorno();
    }
    void TearDown() override
    {
        EDocumento::set_reloj({});
        EDocumento::set_fuente_monto_minimo({});
        tipos.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<EDocumento> doc(const QString &tipo) { return muestras::documento(tipo, tipos.get()); }
    static QString escribo(EDocumento &d) { return d.Xml_EFactura(nullptr, false, false, true); }

    std::unique_ptr<Tipos_Doc_DGI> tipos;
};

QString golden(const QString &tipo)
{
    return QDir(muestras::carpeta_datos()).filePath(QStringLiteral("cfe_%1.xml").arg(tipo));
}

// The CFE element alone (what goes into EnvioCFE) and the addenda after it.
QString solo_cfe(const QString &texto)
{
    const QString fin = QStringLiteral("</CFE>");
    return texto.left(texto.indexOf(fin) + fin.size());
}

QDomDocument parseo(const QByteArray &bytes)
{
    QDomDocument dom;
    QString error;
    int linea = 0, columna = 0;
    EXPECT_TRUE(dom.setContent(bytes, true, &error, &linea, &columna))
        << error.toStdString() << " at " << linea << ":" << columna;
    return dom;
}

QString texto_de(const QDomDocument &dom, const QString &elemento, int n = 0)
{
    return dom.elementsByTagName(elemento).item(n).toElement().text();
}

} // namespace

TEST_P(EDocumentoTest, GoldenDocumentsOfEveryType)
{
    const bool actualizo = qEnvironmentVariable("ORV_UPDATE_GOLDEN") == u"1";
    for (const QString &tipo : muestras::tipos_golden()) {
        SCOPED_TRACE(tipo.toStdString());
        auto d = doc(tipo);
        const QString cfe = escribo(*d);
        ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << cfe.toStdString();
        EXPECT_EQ(d->TipoCFE, tipo);
        EXPECT_FALSE(cfe.contains(QLatin1Char('\n')) || cfe.contains(QLatin1Char('\r')));

        QFile f(golden(tipo));
        if (actualizo) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(cfe.toUtf8() + "\n");
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_EQ(cfe, QString::fromUtf8(f.readAll()).trimmed());

        const QByteArray sobre = muestras::envelope({solo_cfe(cfe)});
        EXPECT_EQ(muestras::valido_esquema(sobre), QString());
        // The addenda that the service takes after the CFE: the authority's
        // CFE_Adenda form holds the same pair.
        if (cfe.size() > solo_cfe(cfe).size()) {
            const QByteArray conAdenda = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CFE_Adenda xmlns=\"http://cfe.dgi.gub.uy\">" +
                                         cfe.toUtf8() + "</CFE_Adenda>\n";
            EXPECT_EQ(muestras::valido_esquema(conAdenda, QStringLiteral("CFEEmpresas.xsd")), QString());
        }
    }
}

TEST_P(EDocumentoTest, EveryErrorText)
{
    struct Caso {
        const char *nombre;
        const char *tipo;
        std::function<void(EDocumento &)> cambio;
        double montoMinimo;
        const char *error;
    };
    const Caso casos[] = {
        {"sin monto minimo, e-ticket", "101", [](EDocumento &) {}, 0,
         "Error: No se pudo obtener Monto minimo en pesos"},
        {"sin monto minimo, F01 que pasa a 101", "101", [](EDocumento &d) { d.TipoCFE = QStringLiteral("F01"); }, 0,
         "Error: No se pudo obtener Monto minimo en pesos"},
        {"rut invalido", "111", [](EDocumento &d) { d.Nro_doc_Receptor_Uruguayo = QStringLiteral("212222220004"); },
         5000, "Error: Rut del destinatario Invalido"},
        {"tipo sin tag", "111", [](EDocumento &d) { d.TipoCFE = QStringLiteral("999"); }, 5000,
         "Error: No se encontro tag de documento en base de datos."},
        {"pais vacio", "111", [](EDocumento &d) { d.Pais_Receptor.clear(); }, 5000,
         "Error: Pais del Receptor Invalido"},
        {"sin numero de documento", "121", [](EDocumento &d) { d.Nro_doc_Receptor_Extranjero.clear(); }, 5000,
         "Error: Nro de Documento de Receptor Extranjero invalido"},
        {"moneda extranjera sin cotizacion", "121", [](EDocumento &d) { d.Tipo_cambio = 0; }, 5000,
         "Error: No se ingreso tipo de Cambio del dia 02/05/2024"},
        {"cotizacion negativa", "111",
         [](EDocumento &d) {
             d.Tipo_moneda = QStringLiteral("USD");
             d.Tipo_cambio = -1;
         },
         5000, "Error: No se ingreso tipo de Cambio del dia 02/05/2024"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        muestras::fijo_entorno(c.montoMinimo);
        auto d = doc(QString::fromLatin1(c.tipo));
        c.cambio(*d);
        EXPECT_EQ(escribo(*d), QString::fromLatin1(c.error));
    }
    // Without any source of the minimum amount it counts as not obtained.
    EDocumento::set_fuente_monto_minimo({});
    auto d = doc(QStringLiteral("101"));
    EXPECT_EQ(escribo(*d), QStringLiteral("Error: No se pudo obtener Monto minimo en pesos"));
    // A document without catalogue has no tag.
    EDocumento sinCatalogo;
    muestras::emisor(sinCatalogo);
    sinCatalogo.TipoCFE = QStringLiteral("111");
    EXPECT_EQ(escribo(sinCatalogo), QStringLiteral("Error: No se encontro tag de documento en base de datos."));
}

TEST_P(EDocumentoTest, TypeMappingAndWhoIsNamed)
{
    struct Caso {
        const char *entrada;
        int tipoDoc;
        const char *salida;
    } casos[] = {{"F01", 2, "111"}, {"F01", 3, "101"}, {"F01", 4, "101"}, {"C01", 2, "112"},
                 {"C01", 3, "102"}, {"F02", 3, "F02"}, {"182", 2, "182"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + "/" + std::to_string(c.tipoDoc));
        auto d = doc(QStringLiteral("111"));
        d->TipoCFE = QString::fromLatin1(c.entrada);
        d->Tipo_doc_Receptor = c.tipoDoc;
        if (c.tipoDoc == 3)
            d->Nro_doc_Receptor_Uruguayo = QStringLiteral("1.234.567-2");
        if (c.tipoDoc == 4) {
            d->Nro_doc_Receptor_Uruguayo.clear();
            d->Nro_doc_Receptor_Extranjero = QStringLiteral("X1");
        }
        escribo(*d);
        EXPECT_EQ(d->TipoCFE, QString::fromLatin1(c.salida));
    }

    // A credit note of an e-ticket is written even without the minimum amount.
    muestras::fijo_entorno(0);
    auto nc = doc(QStringLiteral("102"));
    EXPECT_TRUE(escribo(*nc).startsWith(QStringLiteral("<CFE ")));

    // The receiver rule: (MntTotal - Monto_Iva) x rate against the minimum.
    auto ticket = [&](double minimo, const char *moneda, bool siempre) {
        muestras::fijo_entorno(minimo);
        auto t = doc(QStringLiteral("101"));
        t->Lineas.Clear();
        ELinea *l = t->Lineas.add();
        l->Indicador_de_facturacion = 3;
        l->nombre_del_producto = QStringLiteral("x");
        l->cantidad = 1;
        l->Monto_Item = 819.67; // VAT 180.33, total 1000.00
        t->Tipo_moneda = QString::fromLatin1(moneda);
        t->Tipo_cambio = cfe::a_fijo4(40);
        t->Siempre_Envia_Receptor = siempre;
        const QString cfe = escribo(*t);
        EXPECT_NEAR(CalculosEnvioDGI.MntTotal(), 1000.00, 1e-9);
        EXPECT_NEAR(CalculosEnvioDGI.Monto_Iva(), 180.33, 1e-9);
        EXPECT_EQ(t->Envia_Receptor, cfe.contains(QStringLiteral("<Receptor>")));
        return t->Envia_Receptor;
    };
    EXPECT_TRUE(ticket(32786.80, "USD", false));
    EXPECT_FALSE(ticket(32786.81, "USD", false));
    EXPECT_TRUE(ticket(819.67, "UYU", false));
    EXPECT_FALSE(ticket(819.68, "UYU", false));
    EXPECT_TRUE(ticket(1e9, "UYU", true));
    // An e-factura always names its receiver.
    muestras::fijo_entorno(1e9);
    auto f = doc(QStringLiteral("111"));
    EXPECT_TRUE(escribo(*f).contains(QStringLiteral("<Receptor>")));
}

TEST_P(EDocumentoTest, IdentityCardsGoAsDigits)
{
    struct {
        const char *entrada, *salida;
    } casos[] = {{"1.234.567-2", "12345672"}, {"0.123.456-7", "1234567"}, {"12345672", "12345672"}};
    for (const auto &c : casos) {
        auto d = doc(QStringLiteral("102"));
        d->Nro_doc_Receptor_Uruguayo = QString::fromLatin1(c.entrada);
        const QString cfe = escribo(*d);
        EXPECT_TRUE(cfe.contains(QStringLiteral("<DocRecep>%1</DocRecep>").arg(QLatin1String(c.salida)))) << cfe.toStdString();
        EXPECT_EQ(d->Nro_doc_Receptor_Uruguayo, QLatin1String(c.salida));
    }
}

TEST_P(EDocumentoTest, WhatEachKindLeavesOut)
{
    const QString remito = escribo(*doc(QStringLiteral("181")));
    EXPECT_TRUE(remito.contains(QStringLiteral("<Totales><CantLinDet>2</CantLinDet></Totales>")));
    for (const char *n : {"PrecioUnitario", "MontoItem", "TpoMoneda", "MntTotal", "MntPagar"})
        EXPECT_FALSE(remito.contains(QLatin1String(n))) << n;

    const QString resguardo = escribo(*doc(QStringLiteral("182")));
    for (const char *n : {"<IVATasaMin>", "<IVATasaBasica>", "<MntIVATasaMin>", "<MntIVATasaBasica>", "<MntTotal>",
                          "<MontoNF>", "<MntPagar>", "<NomItem>", "<Cantidad>"})
        EXPECT_FALSE(resguardo.contains(QLatin1String(n))) << n;
    EXPECT_TRUE(resguardo.contains(QStringLiteral("<MntTotRetenido>82.50</MntTotRetenido>")));
    // The totals' retention values keep their right alignment.
    EXPECT_TRUE(resguardo.contains(QStringLiteral("<ValRetPerc>          70.00</ValRetPerc>")));

    // An export never gets a due date nor VAT, even when the calculator holds it.
    auto expo = doc(QStringLiteral("121"));
    expo->Lineas.get_item(0)->Indicador_de_facturacion = 3;
    const QString e = escribo(*expo);
    EXPECT_GT(CalculosEnvioDGI.MntIVATasaBasica(), 0);
    for (const char *n : {"<FchVenc>", "<IVATasaMin>", "<IVATasaBasica>", "<MntIVATasaMin>", "<MntIVATasaBasica>"})
        EXPECT_FALSE(e.contains(QLatin1String(n))) << n;
}

TEST_P(EDocumentoTest, UnnumberedAndProviderForms)
{
    auto d = doc(QStringLiteral("111"));
    d->Numero = 0;
    QString cfe = escribo(*d);
    EXPECT_FALSE(cfe.contains(QStringLiteral("<Serie>")));
    EXPECT_FALSE(cfe.contains(QStringLiteral("<Nro>")));
    EXPECT_FALSE(cfe.contains(QStringLiteral("CAEData")));

    d = doc(QStringLiteral("111"));
    d->NS = QStringLiteral("nsAd");
    cfe = d->Xml_EFactura(nullptr, false, true, false);
    EXPECT_EQ(d->Numero, 0);
    EXPECT_TRUE(cfe.startsWith(QStringLiteral("<nsAd:CFE version=\"1.0\" xmlns:nsAd=\"http://cfe.dgi.gub.uy\"><nsAd:eFact>")));
    EXPECT_TRUE(cfe.contains(QStringLiteral("<nsAd:Serie></nsAd:Serie><nsAd:Nro></nsAd:Nro>")));
    EXPECT_TRUE(cfe.contains(QStringLiteral("<nsAd:CAEData><nsAd:CAE_ID></nsAd:CAE_ID><nsAd:DNro></nsAd:DNro>"
                                            "<nsAd:HNro></nsAd:HNro><nsAd:FecVenc></nsAd:FecVenc></nsAd:CAEData>")));
    EXPECT_FALSE(cfe.contains(QStringLiteral("Adenda")));
    parseo(cfe.toUtf8());

    d = doc(QStringLiteral("111"));
    cfe = d->Xml_EFactura(nullptr, true, false, false);
    EXPECT_TRUE(cfe.startsWith(QStringLiteral(
        "<CFE xmlns=\"http://cfe.dgi.gub.uy\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"1.0\"><eFact>")));
    EXPECT_EQ(d->Numero, 0);
}

TEST_P(EDocumentoTest, SignerSignsAndEncryptsTheComplement)
{
    FirmadorCFE firmador;
    firmador.SignXmlEFact = [](const QString &cfe) { return QStringLiteral("[firmado]") + cfe; };
    firmador.Encrypt_Complemento = [](const QString &) { return QStringLiteral("<Compl_Fiscal>cifrado</Compl_Fiscal>"); };
    auto d = doc(QStringLiteral("141"));
    d->Complemento_Fiscal.Enc = true;
    const QString cfe = d->Xml_EFactura(&firmador, false, false, true);
    EXPECT_TRUE(cfe.startsWith(QStringLiteral("[firmado]<CFE ")));
    EXPECT_TRUE(cfe.contains(QStringLiteral("<Compl_Fiscal>cifrado</Compl_Fiscal></eFact></CFE>")));
}

TEST_P(EDocumentoTest, TimeStampsCarryTheirTrueOffset)
{
    auto d = doc(QStringLiteral("111"));
    const QString cfe = escribo(*d);
    EXPECT_TRUE(cfe.contains(QStringLiteral("<TmstFirma>2024-05-02T10:30:00-03:00</TmstFirma>")));
    // The clock's own zone is kept, whatever it is: UTC is "Z" and only UTC.
    EDocumento::set_reloj([] { return QDateTime(QDate(2024, 5, 2), QTime(13, 30, 0), Qt::UTC); });
    EXPECT_TRUE(escribo(*doc(QStringLiteral("111"))).contains(QStringLiteral("<TmstFirma>2024-05-02T13:30:00Z</TmstFirma>")));
    const QByteArray sobre = muestras::envelope({});
    EXPECT_TRUE(sobre.contains("<Fecha>2024-05-02T10:30:00-03:00</Fecha>"));
}

TEST_P(EDocumentoTest, TextsSurviveWriteAndParse)
{
    const QString raro = QStringLiteral("Peña & Cía <\"Ñandú\"> 'Ltda' — ÁÉÍÓÚ ü");
    auto d = doc(QStringLiteral("111"));
    d->Nombre_Receptor = raro;
    d->Direccion_Receptor = QStringLiteral("Calle\t8 de Octubre\r\n2020");
    d->Lineas.get_item(0)->nombre_del_producto = raro;
    d->Lineas.get_item(0)->DscItem = raro;
    d->Lineas.get_item(0)->codigo_producto = QStringLiteral("A&B<1>");
    d->Info_adicional_receptor = raro;
    Referencia *r = d->Referencias.add();
    r->Ref_Global = true;
    r->texto = raro;
    Complemento_Fiscal *c = d->Complemento_Fiscal.add();
    c->RUCEmisor = d->Rut_Emisor;
    c->TipoDocMdte = 4;
    c->Pais = QStringLiteral("AR");
    c->DocMdte = QStringLiteral("30-1");
    c->NombreMdte = raro;
    // A name cut at the schema's 80 characters right where an "&" stands.
    d->Lineas.get_item(1)->nombre_del_producto = QString(79, QLatin1Char('x')) + QStringLiteral("&yyy");
    const QString cfe = escribo(*d);
    ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << cfe.toStdString();
    EXPECT_FALSE(cfe.contains(QStringLiteral("&amp;amp;")));

    const QByteArray sobre = muestras::envelope({solo_cfe(cfe)});
    QDomDocument dom = parseo(sobre);
    EXPECT_EQ(texto_de(dom, QStringLiteral("RznSocRecep")), raro);
    EXPECT_EQ(texto_de(dom, QStringLiteral("NomItem")), raro);
    EXPECT_EQ(texto_de(dom, QStringLiteral("DscItem")), raro);
    EXPECT_EQ(texto_de(dom, QStringLiteral("Cod")), QStringLiteral("A&B<1>"));
    EXPECT_EQ(texto_de(dom, QStringLiteral("InfoAdicional")), raro);
    EXPECT_EQ(texto_de(dom, QStringLiteral("RazonRef")), raro);
    EXPECT_EQ(texto_de(dom, QStringLiteral("NombreMdte")), raro);
    EXPECT_EQ(texto_de(dom, QStringLiteral("DirRecep")), QStringLiteral("Calle8 de Octubre2020"));
    EXPECT_EQ(texto_de(dom, QStringLiteral("NomItem"), 1), QString(79, QLatin1Char('x')) + QLatin1Char('&'));
    // The bytes are UTF-8 as declared.
    EXPECT_TRUE(sobre.startsWith("<?xml version = \"1.0\" encoding = \"utf-8\"?>"));
    EXPECT_TRUE(sobre.contains(QStringLiteral("Peña &amp; Cía &lt;\"Ñandú\"&gt; &apos;Ltda&apos;").toUtf8()));
    EXPECT_EQ(muestras::valido_esquema(sobre), QString());
}

TEST_P(EDocumentoTest, NumbersAndLineDiscounts)
{
    auto d = doc(QStringLiteral("103"));
    d->Lineas.Clear();
    ELinea *l = d->Lineas.add();
    l->Indicador_de_facturacion = 3;
    l->nombre_del_producto = QStringLiteral("a");
    l->cantidad = 1;
    l->precio_unitario = 12.5;
    l->Monto_Item = 110;
    l->monto_descuento = 10;
    l->descuentaDescuentos = true;
    ELinea *l2 = d->Lineas.add();
    l2->Indicador_de_facturacion = 1;
    l2->nombre_del_producto = QStringLiteral("b");
    l2->cantidad = 1;
    l2->Monto_Item = 1234.5;
    const QString cfe = escribo(*d);
    for (const char *parte : {"<TpoCambio>38.457</TpoCambio>", "<PrecioUnitario>12.500000</PrecioUnitario>",
                              "<Cantidad>1.000</Cantidad>", "<DescuentoMonto>10.00</DescuentoMonto>",
                              "<MontoItem>100.00</MontoItem>", "<MontoItem>1234.50</MontoItem>",
                              "<MntNoGrv>1234.50</MntNoGrv>", "<MntNetoIVATasaBasica>100.00</MntNetoIVATasaBasica>"})
        EXPECT_TRUE(cfe.contains(QLatin1String(parte))) << parte;
    EXPECT_DOUBLE_EQ(l->Monto_Item, 100);
}

TEST_P(EDocumentoTest, AmountToPayFollowsTheAuthorityRule)
{
    auto d = doc(QStringLiteral("111"));
    const QString cfe = escribo(*d);
    auto valor = [&](const char *n) {
        const QRegularExpression re(QStringLiteral("<%1>\\s*([-0-9.]+)</%1>").arg(QLatin1String(n)));
        return re.match(cfe).captured(1).toDouble();
    };
    EXPECT_NEAR(valor("MntPagar"), valor("MntTotal") + valor("MntTotRetenido") + valor("MontoNF"), 1e-9);
    EXPECT_GT(valor("MntTotRetenido"), 0);
    auto nf = doc(QStringLiteral("113"));
    const QString cfe2 = escribo(*nf);
    EXPECT_TRUE(cfe2.contains(QStringLiteral("<MntTotal>366.00</MntTotal>")));
    EXPECT_TRUE(cfe2.contains(QStringLiteral("<MontoNF>70.00</MontoNF><MntPagar>436.00</MntPagar>")));
}

TEST_P(EDocumentoTest, FeedRebuildsRetentionTotalsAndGlobalDiscounts)
{
    auto d = doc(QStringLiteral("111"));
    d->calculo_totales_iva();
    d->calculo_totales_iva(); // the retention totals are rebuilt, not added twice
    ASSERT_EQ(d->RetencionesPercepciones.Count(), 1);
    EXPECT_DOUBLE_EQ(d->RetencionesPercepciones.get_item(0)->ValRetPerc, 105);
    const DescuentoRecargo *g = d->DescuentosRecargos.get_item(0);
    EXPECT_DOUBLE_EQ(g->imponible, 1500);
    EXPECT_DOUBLE_EQ(g->montoValor, 150);
    EXPECT_NEAR(CalculosDocumento.Descuentos(), CalculosEnvioDGI.Descuentos(), 1e-9);

    // Indicator 9 lines turn the sign of their retentions.
    auto r = doc(QStringLiteral("182"));
    r->Lineas.get_item(1)->Indicador_de_facturacion = 9;
    r->calculo_totales_iva();
    EXPECT_NEAR(CalculosEnvioDGI.MntTotRetenido(), 57.5, 1e-9);
}

TEST_P(EDocumentoTest, ReferencesForPrinting)
{
    EReferencias refs;
    EXPECT_EQ(refs.Doy_Texto_impresion(*tipos), QString());
    Referencia *g = refs.add();
    g->Ref_Global = true;
    g->texto = QStringLiteral("Ajuste de precio");
    Referencia *r = refs.add();
    r->TipoDoc = QStringLiteral("101");
    r->Serie = QStringLiteral("A");
    r->Numero = 15;
    EXPECT_EQ(refs.Doy_Texto_impresion(*tipos), QStringLiteral("Ajuste de precio - E-Ticket A 15"));
}


TEST_P(EDocumentoTest, TheSchemaCatchesWhatTheWriterAvoids)
{
    const QString cfe = solo_cfe(escribo(*doc(QStringLiteral("111"))));
    ASSERT_EQ(muestras::valido_esquema(muestras::envelope({cfe})), QString());
    // Without its time stamp (the CFE as written only with a signer) the
    // envelope is rejected, and so is a value over its length.
    QString sinSello = cfe;
    sinSello.remove(QRegularExpression(QStringLiteral("<TmstFirma>[^<]*</TmstFirma>")));
    EXPECT_NE(muestras::valido_esquema(muestras::envelope({sinSello})), QString());
    QString largo = cfe;
    largo.replace(QStringLiteral("<UniMed>N/A</UniMed>"), QStringLiteral("<UniMed>UNIDAD</UniMed>"));
    EXPECT_NE(muestras::valido_esquema(muestras::envelope({largo})), QString());
}

TEST(EDocumentoSinBase, CompanyWrapperMailDataAndClearing)
{
    EDocumento d;
    muestras::emisor(d);
    d.TipoCFE = QStringLiteral("111");
    d.Tipo_doc_Receptor = 2;
    d.Forma_Pago = 2;
    d.DireccionMail = QStringLiteral("a@b.uy");
    EXPECT_EQ(d.Xml_EFactura_Empresas(QStringLiteral("<CFE/>")), QStringLiteral("<CFE_Adenda>\r\n<CFE/>\r\n</CFE_Adenda>\r\n"));
    d.Adenda.add()->Texto = QStringLiteral(" uno ");
    d.Adenda.add()->Texto = QStringLiteral("dos & tres ");
    EXPECT_EQ(d.Xml_EFactura_Empresas(QStringLiteral("<CFE/>")),
              QStringLiteral("<CFE_Adenda>\r\n<CFE/>\r\n<Adenda>uno  dos & tres</Adenda>\r\n</CFE_Adenda>\r\n"));

    TDatos_para_Mail datos;
    d.Seteo_Datos_Mail(datos);
    EXPECT_EQ(datos.TipoCFE, QStringLiteral("111"));
    EXPECT_EQ(datos.Serie, QStringLiteral("A"));
    EXPECT_EQ(datos.Numero, 1234);
    EXPECT_EQ(datos.Tipo_doc_Receptor, 2);
    EXPECT_EQ(datos.Forma_Pago, 2);
    EXPECT_EQ(datos.DireccionMail, QStringLiteral("a@b.uy"));

    d.Lineas.add();
    d.inicializo();
    EXPECT_EQ(d.Lineas.Count(), 0);
    EXPECT_TRUE(d.TipoCFE.isEmpty() && d.Rut_Emisor.isEmpty() && d.Tipo_moneda.isEmpty());
    EXPECT_EQ(d.Numero, 0);
    EXPECT_EQ(d.Tasa_basica_iva, 0);
    EXPECT_EQ(d.Adenda.Count(), 2);         // the collections other than the lines stay
    EXPECT_EQ(d.Cae_Id, QStringLiteral("90240001110")); // and so do the CAE data

    EXPECT_TRUE(EDocumento::lleva_complemento(QStringLiteral("141")));
    EXPECT_FALSE(EDocumento::lleva_complemento(QStringLiteral("111")));
}

ORV_DB_TEST_SUITE(EDocumentoTest);
