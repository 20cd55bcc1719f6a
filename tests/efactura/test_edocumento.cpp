// SPDX-License-Identifier: LicenseRef-Orvelina
// The CFE writer: golden documents of every type, compared in full and
// validated inside an EnvioCFE against the tax authority's schemas; the
// error texts; the escaping and its edge cases.
#include "cfedocumentos.h"
#include "testdb.h"

#include "efactura/calculosdocumento.h"
#include "efactura/edocumento.h"
#include "efactura/firmadorcfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/tmonedas.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

// Database fixture for the CFE writer. Each test gets the DGI type catalogue over the test
// database, the export type 121 added to that database, and the default sample environment. The
// static clock and the minimum-amount source that tests set are cleared afterwards.
class EDocumentoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base fixture skipped or failed there is no usable database, so the catalogue is
        // not built.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Built after DbTest::SetUp, so db() already holds the test database.
        tipos = std::make_unique<Tipos_Doc_DGI>(db());
        // The export type reaches the catalogue from the service; here directly.
        exec(db(), QStringLiteral("insert into DGI00009 (codigo,nombre,nombreImpr,tag,tipoDoc,rut,ambiente) values "
                                  "('121','E-Factura Exportacion','E-Factura Exportacion','eFact_Exp','F',0,1)"));
        // Default environment; later calls pass a minimum amount to it. The stamps expected below
        // read 2024-05-02 10:30 at -03:00 under it.
        muestras::fijo_entorno();
    }
    void TearDown() override
    {
        // Both settings are static on EDocumento, so a test that changes them would otherwise hand
        // them on to the next test.
        EDocumento::set_reloj({});
        EDocumento::set_fuente_monto_minimo({});
        // The catalogue is released before DbTest::TearDown, while the database it was built on
        // still exists.
        tipos.reset();
        DbTest::TearDown();
    }

    // Builds a sample document of the given type that uses this fixture's catalogue. The catalogue
    // outlives each document, because tipos is reset only in TearDown.
    std::unique_ptr<EDocumento> doc(const QString &tipo) { return muestras::documento(tipo, tipos.get()); }
    // The writing form most tests use, with no signer. The result is either the CFE, possibly
    // followed by its addenda, or a message starting with "Error: ".
    static QString escribo(EDocumento &d) { return d.Xml_EFactura(nullptr, false, false, true); }

    std::unique_ptr<Tipos_Doc_DGI> tipos;
};

QString golden(const QString &tipo)
{
    // The golden file of a type is cfe_<type>.xml in the sample data folder, for example
    // cfe_111.xml.
    return QDir(muestras::carpeta_datos()).filePath(QStringLiteral("cfe_%1.xml").arg(tipo));
}

// The CFE element alone (what goes into EnvioCFE) and the addenda after it.
QString solo_cfe(const QString &texto)
{
    // Keeps the text up to and including the first </CFE>, so whatever the writer puts after it
    // stays out of the envelope.
    const QString fin = QStringLiteral("</CFE>");
    return texto.left(texto.indexOf(fin) + fin.size());
}

QDomDocument parseo(const QByteArray &bytes)
{
    QDomDocument dom;
    QString error;
    int linea_edocumento = 0, columna = 0;
    // Parsed with namespaces. A parse failure fails the current test with the parser's message and
    // position, and the empty document is still returned.
    EXPECT_TRUE(dom.setContent(bytes, true, &error, &linea_edocumento, &columna))
        << error.toStdString() << " at " << linea_edocumento << ":" << columna;
    return dom;
}

QString texto_de(const QDomDocument &dom, const QString &elemento, int n = 0)
{
    // Searches the whole tree for the nth element with that tag. A missing one gives a null node,
    // whose text is empty.
    return dom.elementsByTagName(elemento).item(n).toElement().text();
}

} // namespace

TEST_P(EDocumentoTest, GoldenDocumentsOfEveryType)
{
    // With ORV_UPDATE_GOLDEN=1, each golden file is rewritten from the current output instead of
    // being compared; the schema checks are skipped for that type.
    const bool actualizo = qEnvironmentVariable("ORV_UPDATE_GOLDEN") == u"1";
    for (const QString &tipo : muestras::tipos_golden()) {
        SCOPED_TRACE(tipo.toStdString());
        auto d = doc(tipo);
        const QString cfe = escribo(*d);
        // Any output starting with E is an error text, not XML, so the checks after it would mean
        // nothing.
        ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << cfe.toStdString();
        EXPECT_EQ(d->TipoCFE, tipo);
        // The CFE goes out as a single line with no CR or LF.
        EXPECT_FALSE(cfe.contains(QLatin1Char('\n')) || cfe.contains(QLatin1Char('\r')));

        QFile f(golden(tipo));
        if (actualizo) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // A newline is added for the file, and the comparison trims it off again.
            f.write(cfe.toUtf8() + "\n");
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_EQ(cfe, QString::fromUtf8(f.readAll()).trimmed());

        // The CFE alone goes into an envelope, which must pass the tax authority's schema.
        const QByteArray sobre = muestras::envelope({solo_cfe(cfe)});
        EXPECT_EQ(muestras::valido_esquema(sobre), QString());
        // The addenda that the service takes after the CFE: the authority's
        // CFE_Adenda form holds the same pair.
        if (cfe.size() > solo_cfe(cfe).size()) {
            // Output longer than the CFE part means addenda follow it. The pair is wrapped in
            // CFE_Adenda in the authority's namespace and checked against CFEEmpresas.xsd.
            const QByteArray conAdenda =
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CFE_Adenda xmlns=\"http://cfe.dgi.gub.uy\">" +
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
    // Each case sets the minimum amount, changes one thing in a sound sample and expects the whole
    // error text instead of XML. A minimum of 0 counts as not obtained. F01 is posted as 101
    // first, so it needs the minimum too. A foreign rate of 0 or -1 counts as not entered, and the
    // message names the document's date.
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
        // The minimum is set before the document is built.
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
    // Each case writes a fresh 111 sample. F01 and C01 become 111 and 112 for a RUT receiver
    // (document type 2), and 101 and 102 for a card (3) or a foreign document (4). F02 and 182
    // stay as they are.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + "/" + std::to_string(c.tipoDoc));
        auto d = doc(QStringLiteral("111"));
        d->TipoCFE = QString::fromLatin1(c.entrada);
        d->Tipo_doc_Receptor = c.tipoDoc;
        // A card receiver gets a number that passes the card check.
        if (c.tipoDoc == 3)
            d->Nro_doc_Receptor_Uruguayo = QStringLiteral("1.234.567-2");
        // A foreign-document receiver has no Uruguayan number, only the foreign one.
        if (c.tipoDoc == 4) {
            d->Nro_doc_Receptor_Uruguayo.clear();
            d->Nro_doc_Receptor_Extranjero = QStringLiteral("X1");
        }
        // The output is ignored; only the type written back into TipoCFE is checked.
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
        l->Monto_Item = Dinero::de_texto("819.67"); // VAT 180.33, total 1000.00
        t->Tipo_moneda = QString::fromLatin1(moneda);
        t->Tipo_cambio = cfe::a_fijo4(40);
        t->Siempre_Envia_Receptor = siempre;
        const QString cfe = escribo(*t);
        // CalculosEnvioDGI holds the totals of the last document written, so it is read here right
        // after escribo.
        EXPECT_EQ(CalculosEnvioDGI.MntTotal(), 1000);
        EXPECT_EQ(CalculosEnvioDGI.Monto_Iva(), Dinero::de_texto("180.33"));
        EXPECT_EQ(t->Envia_Receptor, cfe.contains(QStringLiteral("<Receptor>")));
        return t->Envia_Receptor;
    };
    // The net of 819.67 at rate 40 is 32,786.80. A minimum equal to that names the receiver; one
    // cent more does not.
    EXPECT_TRUE(ticket(32786.80, "USD", false));
    EXPECT_FALSE(ticket(32786.81, "USD", false));
    // In UYU the rate of 40 is not applied: 819.67 against 819.67 names the receiver, and 819.68
    // does not.
    EXPECT_TRUE(ticket(819.67, "UYU", false));
    EXPECT_FALSE(ticket(819.68, "UYU", false));
    // Siempre_Envia_Receptor names the receiver whatever the minimum.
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
    } casos[] = {{"1.234.567-2", "12345672"},
                 {"0.123.456-7", "1234567"},
                 {"12345672", "12345672"},
                 // Written with the other separators the check accepts.
                 {"1 234 567/2", "12345672"},
                 {"1.234.567 2", "12345672"},
                 {"1234567/2", "12345672"}};
    // Each card goes out as its digits only. The separators go, and the leading zero of
    // 0.123.456-7 goes too, leaving 1234567.
    for (const auto &c : casos) {
        auto d = doc(QStringLiteral("102"));
        d->Nro_doc_Receptor_Uruguayo = QString::fromLatin1(c.entrada);
        const QString cfe = escribo(*d);
        EXPECT_TRUE(cfe.contains(QStringLiteral("<DocRecep>%1</DocRecep>").arg(QLatin1String(c.salida))))
            << cfe.toStdString();
        // Writing also stores those digits back into the document's field.
        EXPECT_EQ(d->Nro_doc_Receptor_Uruguayo, QLatin1String(c.salida));
    }
}

TEST_P(EDocumentoTest, RutsGoAsTheirTwelveDigits)
{
    // 212222220003 as people write it: checked and written as its digits.
    for (const char *escrito : {"212222220003", "21.222222.000-3", "21-222222-000-3", "21 222222 000 3"}) {
        SCOPED_TRACE(escrito);
        auto d = doc(QStringLiteral("111"));
        d->Nro_doc_Receptor_Uruguayo = QString::fromLatin1(escrito);
        const QString cfe = escribo(*d);
        EXPECT_TRUE(cfe.contains(QStringLiteral("<DocRecep>212222220003</DocRecep>"))) << cfe.toStdString();
    }
    // The check digit is still checked.
    auto d = doc(QStringLiteral("111"));
    // The same separators around a wrong final digit: the check fails and the error text comes
    // back instead of XML.
    d->Nro_doc_Receptor_Uruguayo = QStringLiteral("21.222222.000-4");
    EXPECT_EQ(escribo(*d), QStringLiteral("Error: Rut del destinatario Invalido"));
}

TEST_P(EDocumentoTest, WhatEachKindLeavesOut)
{
    // The e-Remito's totals hold only the line count, 2 for this sample. No price, amount,
    // currency or total appears anywhere.
    const QString remito = escribo(*doc(QStringLiteral("181")));
    EXPECT_TRUE(remito.contains(QStringLiteral("<Totales><CantLinDet>2</CantLinDet></Totales>")));
    for (const char *n : {"PrecioUnitario", "MontoItem", "TpoMoneda", "MntTotal", "MntPagar"})
        EXPECT_FALSE(remito.contains(QLatin1String(n))) << n;

    // The e-Resguardo leaves out the VAT rates and amounts, the totals, the item names and the
    // quantities.
    const QString resguardo = escribo(*doc(QStringLiteral("182")));
    for (const char *n : {"<IVATasaMin>", "<IVATasaBasica>", "<MntIVATasaMin>", "<MntIVATasaBasica>", "<MntTotal>",
                          "<MontoNF>", "<MntPagar>", "<NomItem>", "<Cantidad>"})
        EXPECT_FALSE(resguardo.contains(QLatin1String(n))) << n;
    // Its retained total is still written, 82.50.
    EXPECT_TRUE(resguardo.contains(QStringLiteral("<MntTotRetenido>82.50</MntTotRetenido>")));
    // The totals' retention values keep their right alignment.
    EXPECT_TRUE(resguardo.contains(QStringLiteral("<ValRetPerc>          70.00</ValRetPerc>")));

    // An export on credit never gets a due date nor VAT; a taxed line, which
    // its schema cannot carry, is refused instead of being left out of it.
    auto expo = doc(QStringLiteral("121"));
    // The sample export is on credit (Forma_Pago 2), so the absent FchVenc shows the rule and not
    // a cash sale.
    ASSERT_EQ(expo->Forma_Pago, 2);
    const QString e = escribo(*expo);
    ASSERT_TRUE(e.startsWith(QStringLiteral("<CFE "))) << e.toStdString();
    for (const char *n : {"<FchVenc>", "<IVATasaMin>", "<IVATasaBasica>", "<MntIVATasaMin>", "<MntIVATasaBasica>"})
        EXPECT_FALSE(e.contains(QLatin1String(n))) << n;
    // A fresh export whose first line is taxed at the basic rate is refused.
    expo = doc(QStringLiteral("121"));
    expo->Lineas.get_item(0)->Indicador_de_facturacion = 3;
    EXPECT_EQ(escribo(*expo),
              QStringLiteral("Error: La línea 1 tiene el indicador de facturación 3, que este tipo de CFE no admite"));
    // The totals were computed before the refusal: that line's basic VAT is already in
    // CalculosEnvioDGI.
    EXPECT_GT(CalculosEnvioDGI.MntIVATasaBasica(), 0);
}

TEST_P(EDocumentoTest, UnnumberedAndProviderForms)
{
    auto d = doc(QStringLiteral("111"));
    // In this writing form, number 0 leaves out the series, the number and the CAE data.
    d->Numero = 0;
    QString cfe = escribo(*d);
    EXPECT_FALSE(cfe.contains(QStringLiteral("<Serie>")));
    EXPECT_FALSE(cfe.contains(QStringLiteral("<Nro>")));
    EXPECT_FALSE(cfe.contains(QStringLiteral("CAEData")));

    d = doc(QStringLiteral("111"));
    d->NS = QStringLiteral("nsAd");
    // This form takes the prefix from NS and declares it. It writes Serie, Nro and each CAEData
    // child empty, writes no addenda, and leaves Numero at 0.
    cfe = d->Xml_EFactura(nullptr, false, true, false);
    EXPECT_EQ(d->Numero, 0);
    EXPECT_TRUE(
        cfe.startsWith(QStringLiteral("<nsAd:CFE version=\"1.0\" xmlns:nsAd=\"http://cfe.dgi.gub.uy\"><nsAd:eFact>")));
    EXPECT_TRUE(cfe.contains(QStringLiteral("<nsAd:Serie></nsAd:Serie><nsAd:Nro></nsAd:Nro>")));
    EXPECT_TRUE(cfe.contains(QStringLiteral("<nsAd:CAEData><nsAd:CAE_ID></nsAd:CAE_ID><nsAd:DNro></nsAd:DNro>"
                                            "<nsAd:HNro></nsAd:HNro><nsAd:FecVenc></nsAd:FecVenc></nsAd:CAEData>")));
    EXPECT_FALSE(cfe.contains(QStringLiteral("Adenda")));
    // The prefixed output must still parse as namespace-aware XML.
    parseo(cfe.toUtf8());

    d = doc(QStringLiteral("111"));
    // This form writes the default namespace with the xsd and xsi declarations before version.
    // Numero ends at 0 here too.
    cfe = d->Xml_EFactura(nullptr, true, false, false);
    EXPECT_TRUE(cfe.startsWith(
        QStringLiteral("<CFE xmlns=\"http://cfe.dgi.gub.uy\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"1.0\"><eFact>")));
    EXPECT_EQ(d->Numero, 0);
}

TEST_P(EDocumentoTest, SignerSignsAndEncryptsTheComplement)
{
    FirmadorCFE firmador;
    // The signer's functions are plain callables. The result of SignXmlEFact on the whole CFE is
    // what gets returned, and the result of Encrypt_Complemento takes the fiscal complement's
    // place.
    firmador.SignXmlEFact = [](const QString &cfe) { return QStringLiteral("[firmado]") + cfe; };
    firmador.Encrypt_Complemento = [](const QString &) {
        return QStringLiteral("<Compl_Fiscal>cifrado</Compl_Fiscal>");
    };
    auto d = doc(QStringLiteral("141"));
    d->Complemento_Fiscal.Enc = true;
    const QString cfe = d->Xml_EFactura(&firmador, false, false, true);
    EXPECT_TRUE(cfe.startsWith(QStringLiteral("[firmado]<CFE ")));
    // The encrypted complement is the last child of eFact.
    EXPECT_TRUE(cfe.contains(QStringLiteral("<Compl_Fiscal>cifrado</Compl_Fiscal></eFact></CFE>")));
}

TEST_P(EDocumentoTest, TimeStampsCarryTheirTrueOffset)
{
    auto d = doc(QStringLiteral("111"));
    const QString cfe = escribo(*d);
    // The default sample clock gives 10:30 with Montevideo's -03:00.
    EXPECT_TRUE(cfe.contains(QStringLiteral("<TmstFirma>2024-05-02T10:30:00-03:00</TmstFirma>")));
    // The clock's own zone is kept, whatever it is: UTC is "Z" and only UTC.
    EDocumento::set_reloj([] { return QDateTime(QDate(2024, 5, 2), QTime(13, 30, 0), Qt::UTC); });
    EXPECT_TRUE(
        escribo(*doc(QStringLiteral("111"))).contains(QStringLiteral("<TmstFirma>2024-05-02T13:30:00Z</TmstFirma>")));
    // The envelope's Fecha reads 10:30-03:00, the same instant as 13:30Z.
    const QByteArray sobre = muestras::envelope({});
    EXPECT_TRUE(sobre.contains("<Fecha>2024-05-02T10:30:00-03:00</Fecha>"));
}

TEST_P(EDocumentoTest, TextsSurviveWriteAndParse)
{
    // Ampersand, angle brackets, both kinds of quote, a dash outside Latin-1 and accented
    // capitals, so escaping and UTF-8 are tested together.
    const QString raro = QStringLiteral("Peña & Cía <\"Ñandú\"> 'Ltda' — ÁÉÍÓÚ ü");
    auto d = doc(QStringLiteral("111"));
    d->Nombre_Receptor = raro;
    // A tab and a CRLF in the address; after parsing, each one reads as a single blank.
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
    // No value was escaped twice.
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
    EXPECT_EQ(texto_de(dom, QStringLiteral("DirRecep")), QStringLiteral("Calle 8 de Octubre 2020"));
    // The 80th character of the name is the ampersand. The cut keeps it whole, and it reads back
    // as a plain &.
    EXPECT_EQ(texto_de(dom, QStringLiteral("NomItem"), 1), QString(79, QLatin1Char('x')) + QLatin1Char('&'));
    // The bytes are UTF-8 as declared.
    EXPECT_TRUE(sobre.startsWith("<?xml version = \"1.0\" encoding = \"utf-8\"?>"));
    // In the bytes, &, <, > and ' appear as entities and " does not; the accented letters are raw
    // UTF-8.
    EXPECT_TRUE(sobre.contains(QStringLiteral("Peña &amp; Cía &lt;\"Ñandú\"&gt; &apos;Ltda&apos;").toUtf8()));
    EXPECT_EQ(muestras::valido_esquema(sobre), QString());
}

// An item's name holds 80 characters; an invoice line made from a CRT holds
// up to 240. What the name cannot take goes on at the head of the item's
// description (1000), cut between words where it can, so the CFE carries
// the whole line; a name that fits is written as before.
TEST_P(EDocumentoTest, AnItemNameLongerThanTheCfeTakesGoesOnInItsDescription)
{
    // 113 characters. The last blank within the first 80 is at index 77, after UY987654, so the
    // name keeps 77 characters and the description starts at MERCADERIA.
    const QString flete =
        QStringLiteral("FLETE INTERNACIONAL MONTEVIDEO - SAO PAULO SEGUN CRT UY123456 Y MIC UY987654, "
                       "MERCADERIA: 20 PALLETS DE REPUESTOS");
    // 90 characters with no blank: the name is cut hard at 80 and the other 10 go to the
    // description.
    const QString pegado = QString(90, QLatin1Char('X'));
    // A line made from a CRT keeps the goods description's line breaks.
    QString enLineas = flete;
    // The same text with a CRLF after each comma. The break counts as a blank, so the name and the
    // rest come out as for flete.
    enLineas.replace(QStringLiteral(", "), QStringLiteral(",\r\n"));
    // A typed description goes after the rest of the name, joined by " - ", and its own line break
    // becomes a blank.
    const struct {
        const char *tipo;
        QString nombre, descripcion;
        QString nomItem, dscItem; // dscItem empty: no element
    } casos[] = {
        {"111", flete, QString(), flete.left(77), flete.mid(78)},
        {"111", flete, QStringLiteral("Montevideo - San Pablo"), flete.left(77),
         flete.mid(78) + QStringLiteral(" - Montevideo - San Pablo")},
        {"181", flete, QString(), flete.left(77), flete.mid(78)},
        {"111", enLineas, QStringLiteral("Montevideo\r\nSan Pablo"), flete.left(77),
         flete.mid(78) + QStringLiteral(" - Montevideo San Pablo")},
        {"111", pegado, QString(), pegado.left(80), pegado.mid(80)},
        {"111", flete.left(80), QString(), flete.left(80), QString()},
        {"101", QStringLiteral("Flete & seguro ") + QString(70, QLatin1Char('y')), QString(),
         QStringLiteral("Flete & seguro"), QString(70, QLatin1Char('y'))},
    };
    // In the 101 case, "Flete & seguro " plus 70 letters is 85 characters. The blank at index 14
    // is the last one within 80, so the name is "Flete & seguro" and the 70 letters form the
    // description; the ampersand counts as one character.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.nombre.toStdString());
        auto d = doc(QLatin1String(c.tipo));
        // The long name goes on the sample's last line.
        ELinea *l = d->Lineas.get_item(d->Lineas.Count() - 1);
        l->nombre_del_producto = c.nombre;
        l->DscItem = c.descripcion;
        const QString cfe = escribo(*d);
        ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << cfe.toStdString();
        const QByteArray sobre = muestras::envelope({solo_cfe(cfe)});
        EXPECT_EQ(muestras::valido_esquema(sobre), QString());
        const QDomDocument dom = parseo(sobre);
        // The last Item element, the one written for that line.
        const QDomElement item = dom.elementsByTagName(QStringLiteral("Item")).item(d->Lineas.Count() - 1).toElement();
        EXPECT_EQ(item.firstChildElement(QStringLiteral("NomItem")).text(), c.nomItem);
        EXPECT_EQ(item.firstChildElement(QStringLiteral("DscItem")).text(), c.dscItem);
        // When nothing goes to the description there is no element at all, not an empty one.
        EXPECT_EQ(item.firstChildElement(QStringLiteral("DscItem")).isNull(), c.dscItem.isEmpty());
        // The line itself, which the PDF prints, keeps what the clerk typed.
        EXPECT_EQ(l->nombre_del_producto, c.nombre);
    }
}

TEST_P(EDocumentoTest, NumbersAndLineDiscounts)
{
    auto d = doc(QStringLiteral("103"));
    d->Lineas.Clear();
    ELinea *l = d->Lineas.add();
    l->Indicador_de_facturacion = 3;
    l->nombre_del_producto = QStringLiteral("a");
    // 8.8 at 12.5 is 110. With descuentaDescuentos, the discount of 10 comes off it, so MontoItem
    // is 100 and the net at the basic rate is 100.
    l->cantidad = Dinero::de_texto("8.8");
    l->precio_unitario = Dinero::de_texto("12.5");
    l->Monto_Item = 110;
    l->monto_descuento = 10;
    l->descuentaDescuentos = true;
    ELinea *l2 = d->Lineas.add();
    l2->Indicador_de_facturacion = 1;
    l2->nombre_del_producto = QStringLiteral("b");
    l2->cantidad = 1;
    // The second line, indicator 1, goes to MntNoGrv.
    l2->Monto_Item = Dinero::de_texto("1234.5");
    const QString cfe = escribo(*d);
    for (const char *parte :
         {"<TpoCambio>38.457</TpoCambio>", "<PrecioUnitario>12.500000</PrecioUnitario>", "<Cantidad>1.000</Cantidad>",
          "<DescuentoMonto>10.00</DescuentoMonto>", "<MontoItem>100.00</MontoItem>", "<MontoItem>1234.50</MontoItem>",
          "<MntNoGrv>1234.50</MntNoGrv>", "<MntNetoIVATasaBasica>100.00</MntNetoIVATasaBasica>"})
        EXPECT_TRUE(cfe.contains(QLatin1String(parte))) << parte;
    // Writing leaves the line's own amount at 100, with the discount already off.
    EXPECT_EQ(l->Monto_Item, 100);
}

TEST_P(EDocumentoTest, AmountToPayFollowsTheAuthorityRule)
{
    auto d = doc(QStringLiteral("111"));
    const QString cfe = escribo(*d);
    auto valor = [&](const char *n) {
        // The pattern allows blanks before the number, as in the right-aligned totals, and takes
        // the first element of that name.
        const QRegularExpression re(QStringLiteral("<%1>\\s*([-0-9.]+)</%1>").arg(QLatin1String(n)));
        return Dinero::de_texto(re.match(cfe).captured(1));
    };
    // On the sample 111, MntPagar equals MntTotal plus MntTotRetenido plus MontoNF.
    EXPECT_EQ(valor("MntPagar"), valor("MntTotal") + valor("MntTotRetenido") + valor("MontoNF"));
    EXPECT_GT(valor("MntTotRetenido"), 0);
    auto nf = doc(QStringLiteral("113"));
    const QString cfe2 = escribo(*nf);
    EXPECT_TRUE(cfe2.contains(QStringLiteral("<MntTotal>366.00</MntTotal>")));
    // 366.00 plus 70.00 not billable makes 436.00 to pay.
    EXPECT_TRUE(cfe2.contains(QStringLiteral("<MontoNF>70.00</MontoNF><MntPagar>436.00</MntPagar>")));
}

TEST_P(EDocumentoTest, FeedRebuildsRetentionTotalsAndGlobalDiscounts)
{
    auto d = doc(QStringLiteral("111"));
    // calculo_totales_iva rebuilds the retention totals from the lines, so a second call still
    // leaves one item of 105, not 210.
    d->calculo_totales_iva();
    d->calculo_totales_iva(); // the retention totals are rebuilt, not added twice
    ASSERT_EQ(d->RetencionesPercepciones.Count(), 1);
    EXPECT_EQ(d->RetencionesPercepciones.get_item(0)->ValRetPerc, 105);
    const DescuentoRecargo *g = d->DescuentosRecargos.get_item(0);
    // The global discount's base is 1500 and its amount 150, one tenth of it. The document's
    // calculation and the DGI's agree on the discounts.
    EXPECT_EQ(g->imponible, 1500);
    EXPECT_EQ(g->montoValor, 150);
    EXPECT_EQ(CalculosDocumento.Descuentos(), CalculosEnvioDGI.Descuentos());

    // Indicator 9 lines turn the sign of their retentions.
    auto r = doc(QStringLiteral("182"));
    r->Lineas.get_item(1)->Indicador_de_facturacion = 9;
    r->calculo_totales_iva();
    EXPECT_EQ(CalculosEnvioDGI.MntTotRetenido(), Dinero::de_texto("57.5"));
}

TEST_P(EDocumentoTest, ReferencesForPrinting)
{
    EReferencias refs;
    // With no references the print text is empty.
    EXPECT_EQ(refs.Doy_Texto_impresion(*tipos), QString());
    Referencia *g = refs.add();
    g->Ref_Global = true;
    g->texto = QStringLiteral("Ajuste de precio");
    Referencia *r = refs.add();
    r->TipoDoc = QStringLiteral("101");
    r->Serie = QStringLiteral("A");
    r->Numero = 15;
    // The global text comes first, then the catalogue's print name for type 101, the series and
    // the number, all joined by " - ".
    EXPECT_EQ(refs.Doy_Texto_impresion(*tipos), QStringLiteral("Ajuste de precio - E-Ticket A 15"));
}

TEST_P(EDocumentoTest, TheSchemaCatchesWhatTheWriterAvoids)
{
    const QString cfe = solo_cfe(escribo(*doc(QStringLiteral("111"))));
    // The untouched CFE passes, so each failure below comes from its single change.
    ASSERT_EQ(muestras::valido_esquema(muestras::envelope({cfe})), QString());
    // Without its time stamp (the CFE as written only with a signer) the
    // envelope is rejected, and so is a value over its length.
    QString sinSello = cfe;
    sinSello.remove(QRegularExpression(QStringLiteral("<TmstFirma>[^<]*</TmstFirma>")));
    EXPECT_NE(muestras::valido_esquema(muestras::envelope({sinSello})), QString());
    QString largo = cfe;
    // Only the UniMed value changes, to a longer one.
    largo.replace(QStringLiteral("<UniMed>N/A</UniMed>"), QStringLiteral("<UniMed>UNIDAD</UniMed>"));
    EXPECT_NE(muestras::valido_esquema(muestras::envelope({largo})), QString());
}

namespace {
// A line of that indicator: quantity and unit price as typed, the amount their product.
ELinea *linea_edocumento(EDocumento &d, int indicador, const char *cantidad, const char *precio)
{
    // Lines are named "Línea n", counting after the lines already present, so the first one added
    // is Línea 1.
    return muestras::linea(d, indicador, QStringLiteral("Línea %1").arg(d.Lineas.Count() + 1),
                           Dinero::de_texto(cantidad), Dinero::de_texto(precio));
}
} // namespace

// The cases where binary rounding wrote one amount and added another: now
// every amount is rounded once, ties to even, on its exact value, and what
// is written is what was added.
TEST_P(EDocumentoTest, WrittenAmountsAreTheAmountsAdded)
{
    struct Caso {
        const char *nombre;
        std::function<void(EDocumento &)> lineas;
        std::vector<const char *> partes;
    };
    const Caso casos[] = {
        {"IVA basico de 100.25: 22.055 va a 22.06",
         [](EDocumento &d) { linea_edocumento(d, 3, "1", "100.25"); },
         {"<MntNetoIVATasaBasica>100.25</MntNetoIVATasaBasica>", "<MntIVATasaBasica>22.06</MntIVATasaBasica>",
          "<MntTotal>122.31</MntTotal>"}},
        {"IVA minimo de 1234.45: 123.445 va a 123.44",
         [](EDocumento &d) { linea_edocumento(d, 2, "1", "1234.45"); },
         {"<MntIVATasaMin>123.44</MntIVATasaMin>", "<MntTotal>1357.89</MntTotal>"}},
        {"2.5 x 10.05 es 25.125: se escribe y se suma 25.12, a 10.048 para que 2.5 x precio lo de",
         [](EDocumento &d) { linea_edocumento(d, 1, "2.5", "10.05"); },
         {"<Cantidad>2.500</Cantidad>", "<PrecioUnitario>10.048000</PrecioUnitario>", "<MontoItem>25.12</MontoItem>",
          "<MntNoGrv>25.12</MntNoGrv>", "<MntTotal>25.12</MntTotal>"}},
        {"0.125 y 1.005 van al par",
         [](EDocumento &d) {
             // 0.125 and 1.005 are ties and round to even, giving 0.12 and 1.00. Indicator 12 goes
             // to MntIVaenSusp.
             linea_edocumento(d, 1, "1", "0.125");
             linea_edocumento(d, 12, "1", "1.005");
         },
         {"<MontoItem>0.12</MontoItem>", "<MontoItem>1.00</MontoItem>", "<MntNoGrv>0.12</MntNoGrv>",
          "<MntIVaenSusp>1.00</MntIVaenSusp>"}},
        {"10 % de 55,673.85: se resta y se escribe 5,567.38",
         [](EDocumento &d) {
             // 10 % of 55,673.85 is 5,567.385, which goes to 5,567.38. The net is 55,673.85 -
             // 5,567.38 = 50,106.47.
             linea_edocumento(d, 3, "1", "55673.85");
             muestras::global(d, "D", 2, 10, 3, QStringLiteral("Descuento"));
         },
         {"<ValorDR>5567.38</ValorDR>", "<MntNetoIVATasaBasica>50106.47</MntNetoIVATasaBasica>"}},
        {"dos retenciones de 7.0035: 7.00 cada una, 14.00 en total",
         [](EDocumento &d) {
             // Each 7.0035 goes to 7.00, and the total is the sum of the written values, 14.00. To
             // pay: 100 + 22 VAT + 14 = 136.00.
             ELinea *l = linea_edocumento(d, 3, "1", "100");
             for (int i = 0; i < 2; ++i) {
                 RetencPercep *r = l->Retenciones_Percepciones.add();
                 r->CodRet = QStringLiteral("2183114");
                 r->Tasa = 7;
                 r->MntSujetoaRet = 100;
                 r->ValRetPerc = Dinero::de_texto("7.0035");
             }
         },
         {"<ValRetPerc>7.00</ValRetPerc></RetencPercep><RetencPercep><CodRet>2183114</CodRet><Tasa>7.00</Tasa>",
          "<MntTotRetenido>14.00</MntTotRetenido>", "<ValRetPerc>          14.00</ValRetPerc>",
          "<MntPagar>136.00</MntPagar>"}},
        {"montos brutos: el IVA es el bruto menos el neto",
         [](EDocumento &d) {
             // With gross amounts, 1234.56 is the total. The net is 1234.56 / 1.22 = 1011.93, and
             // the VAT is 1234.56 - 1011.93 = 222.63.
             d.Indic_Montos_Brutos = 1;
             linea_edocumento(d, 3, "1", "1234.56");
         },
         {"<MntBruto>1</MntBruto>", "<MntNetoIVATasaBasica>1011.93</MntNetoIVATasaBasica>",
          "<MntIVATasaBasica>222.63</MntIVATasaBasica>", "<MntTotal>1234.56</MntTotal>"}},
        {"otra tasa e impuesto percibido tienen su total",
         [](EDocumento &d) {
             // Indicator 4 goes to the other rate's net and indicator 11 to perceived tax: 40 +
             // 2.5 = 42.50.
             linea_edocumento(d, 4, "1", "40");
             linea_edocumento(d, 11, "1", "2.5");
         },
         {"<MntImpuestoPerc>2.50</MntImpuestoPerc>", "<MntNetoIVAOtra>40.00</MntNetoIVAOtra>",
          "<MntTotal>42.50</MntTotal>"}},
        {"un anticipo devuelto es no facturable negativo con montos positivos",
         [](EDocumento &d) {
             // The second line becomes indicator 7 with a positive quantity, price and amount, and
             // MontoNF of -500. The total is 1000 + 220 VAT = 1220, and the amount to pay is 1220
             // - 500 = 720.
             linea_edocumento(d, 3, "1", "1000");
             linea_edocumento(d, 5, "1", "-500"); // as the invoice gives an amount not above 0
         },
         {"<IndFact>7</IndFact><NomItem>Línea 2</NomItem><Cantidad>1.000</Cantidad><UniMed>N/A</UniMed>"
          "<PrecioUnitario>500.000000</PrecioUnitario><MontoItem>500.00</MontoItem>",
          "<MntTotal>1220.00</MntTotal>", "<MontoNF>-500.00</MontoNF><MntPagar>720.00</MntPagar>"}},
        {"una devolucion gravada lleva el signo en la cantidad",
         [](EDocumento &d) {
             // The taxed return goes out as quantity -1 at price 30. The net is 200 - 30 = 170,
             // and the VAT at 22 % of 170 is 37.40.
             linea_edocumento(d, 3, "2", "100");
             linea_edocumento(d, 3, "1", "-30");
         },
         {"<Cantidad>-1.000</Cantidad><UniMed>N/A</UniMed><PrecioUnitario>30.000000</PrecioUnitario>"
          "<MontoItem>-30.00</MontoItem>",
          "<MntNetoIVATasaBasica>170.00</MntNetoIVATasaBasica>", "<MntIVATasaBasica>37.40</MntIVATasaBasica>"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = doc(QStringLiteral("111"));
        // The sample's lines and global discounts are removed, so only the case's lines reach the
        // totals.
        d->Lineas.Clear();
        d->DescuentosRecargos.Clear();
        c.lineas(*d);
        const QString cfe = escribo(*d);
        for (const char *parte : c.partes)
            EXPECT_TRUE(cfe.contains(QString::fromUtf8(parte))) << parte << "\n" << cfe.toStdString();
        // Every case must also pass the schema.
        EXPECT_EQ(muestras::valido_esquema(muestras::envelope({solo_cfe(cfe)})), QString());
    }
}

// Every line goes out with a quantity and unit price whose product, less the
// discount, is its amount, in the values as written (the amount is what the
// totals took): the clerk's price when it gives the amount, else the amount
// over the written quantity, else quantity 1 at the amount with the measured
// quantity in the description.
TEST_P(EDocumentoTest, WrittenQuantityTimesPriceIsTheAmount)
{
    struct Caso {
        const char *nombre;
        const char *tipo;
        const char *cantidad, *precio, *monto, *descuento;
        const char *unidad;
        std::vector<const char *> partes;
    };
    // 1 x 1480 with its amount changed to 1000 goes out at price 1000. 12.3456 is written as
    // 12.346, and the price is 18524.57 / 12.346 = 1500.451158. For 70000 kg at 1000, the
    // six-decimal price 0.014286 gives 70000 x 0.014286 = 1000.02, so the line goes as 1 at 1000
    // with the measure in the description. A quantity below 0.0005 rounds to 0.000 and takes the
    // same way.
    const Caso casos[] = {
        {"nota de credito con el importe cambiado: 1 x 1480 por 1000",
         "112",
         "1",
         "1480",
         "1000",
         "0",
         "N/A",
         {"<Cantidad>1.000</Cantidad><UniMed>N/A</UniMed><PrecioUnitario>1000.000000</PrecioUnitario>"
          "<MontoItem>1000.00</MontoItem>"}},
        {"cantidad de 4 decimales: el precio sale de la cantidad escrita",
         "111",
         "12.3456",
         "1500.50",
         "18524.5728",
         "0",
         "KG",
         {"<Cantidad>12.346</Cantidad><UniMed>KG</UniMed><PrecioUnitario>1500.451158</PrecioUnitario>"
          "<MontoItem>18524.57</MontoItem>"}},
        {"70.000 kg por 1000: ningun precio de 6 decimales da el importe",
         "111",
         "70000",
         "0",
         "1000",
         "0",
         "KG",
         {"<NomItem>Flete</NomItem><DscItem>Cantidad: 70000 KG - CRT UY123</DscItem><Cantidad>1.000</Cantidad>"
          "<UniMed>N/A</UniMed><PrecioUnitario>1000.000000</PrecioUnitario><MontoItem>1000.00</MontoItem>"}},
        {"17.000 kg: 17000 x 0.058824 da 1000.008",
         "121",
         "17000",
         "0.0588235",
         "1000",
         "0",
         "KG",
         {"<DscItem>Cantidad: 17000 KG - CRT UY123</DscItem><Cantidad>1.000</Cantidad>"}},
        {"2.5 x 0.40202 es 1.00505: a 4 decimales 1.0050, y al centesimo par 1.00",
         "111",
         "2.5",
         "0.40202",
         "1.00505",
         "0",
         "UN",
         {"<Cantidad>2.500</Cantidad><UniMed>UN</UniMed><PrecioUnitario>0.400000</PrecioUnitario>"
          "<MontoItem>1.00</MontoItem>"}},
        {"el precio del empleado se queda cuando da el importe",
         "111",
         "3",
         "33.333333",
         "100",
         "0",
         "UN",
         {"<Cantidad>3.000</Cantidad><UniMed>UN</UniMed><PrecioUnitario>33.333333</PrecioUnitario>"
          "<MontoItem>100.00</MontoItem>"}},
        {"con descuento: cantidad por precio menos el descuento",
         "111",
         "2",
         "55",
         "110",
         "10",
         "UN",
         {"<Cantidad>2.000</Cantidad><UniMed>UN</UniMed><PrecioUnitario>55.000000</PrecioUnitario>"
          "<DescuentoMonto>10.00</DescuentoMonto><MontoItem>100.00</MontoItem>"}},
        {"cantidad que no llega a 3 decimales",
         "111",
         "0.0004",
         "2500000",
         "1000",
         "0",
         "M3",
         {"<DscItem>Cantidad: 0.0004 M3 - CRT UY123</DscItem><Cantidad>1.000</Cantidad><UniMed>N/A</UniMed>"
          "<PrecioUnitario>1000.000000</PrecioUnitario>"}},
        {"devolucion de 70.000 kg: la cantidad lleva el signo",
         "111",
         "-70000",
         "0",
         "-1000",
         "0",
         "KG",
         {"<Cantidad>-1.000</Cantidad><UniMed>N/A</UniMed><PrecioUnitario>1000.000000</PrecioUnitario>"
          "<MontoItem>-1000.00</MontoItem>"}},
    };
    // 3 x 33.333333 is 99.999999, which rounds to 100.00, so the clerk's price stays. 2 x 55 - 10
    // gives the discounted 100. A return of -70000 kg goes as -1 at a positive 1000.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = doc(QString::fromLatin1(c.tipo));
        d->Lineas.Clear();
        d->DescuentosRecargos.Clear();
        ELinea *base = muestras::linea(*d, 10, QStringLiteral("Flete"), 1, 10000);
        base->Monto_Item = 10000; // so that a negative line has something to take back
        ELinea *l = d->Lineas.add();
        // The base line and the tested one share an indicator: 10 on the export 121, which refuses
        // 3, and 3 on the others.
        l->Indicador_de_facturacion = c.tipo == std::string("121") ? 10 : 3;
        if (c.tipo == std::string("121"))
            base->Indicador_de_facturacion = 10;
        else
            base->Indicador_de_facturacion = 3;
        l->nombre_del_producto = QStringLiteral("Flete");
        l->DscItem = QStringLiteral("CRT UY123");
        l->cantidad = Dinero::de_texto(c.cantidad);
        l->precio_unitario = Dinero::de_texto(c.precio);
        l->Monto_Item = Dinero::de_texto(c.monto);
        l->monto_descuento = Dinero::de_texto(c.descuento);
        // When there is a discount, the given amount is before it and the discount comes off in
        // writing.
        l->descuentaDescuentos = l->monto_descuento > 0;
        l->unidad_de_medida = QString::fromLatin1(c.unidad);
        const QString cfe = escribo(*d);
        for (const char *parte : c.partes)
            EXPECT_TRUE(cfe.contains(QString::fromUtf8(parte))) << parte << "\n" << cfe.toStdString();
        EXPECT_EQ(muestras::valido_esquema(muestras::envelope({solo_cfe(cfe)})), QString());
        // Writing again finds the line in its written form and leaves it so
        // (its amount already has the discount off).
        l->descuentaDescuentos = false;
        // A second writing with the flag off must give the same parts, because the line already
        // holds its quantity, price and net amount as written.
        const QString otra = escribo(*d);
        for (const char *parte : c.partes)
            EXPECT_TRUE(otra.contains(QString::fromUtf8(parte))) << parte;
    }
}

// The values the schema's facets cannot take are refused with an "Error: "
// text, never written; the limits themselves go through.
TEST_P(EDocumentoTest, ValuesTheSchemaCannotCarryAreRefused)
{
    struct Caso {
        const char *tipo;
        std::function<void(EDocumento &)> cambio;
        const char *error; // nullptr: written, and schema-valid
    };
    const QString largo36(36, QLatin1Char('X'));
    // From the cases: the CAE range and the number must lie within 1 to 9999999. The series, the
    // CAE, the date and the rate must fit their formats. The postal code is checked on its digits,
    // so 01310-100 is reported as 01310100. Only the VAT rates 10 and 22 are taken.
    const Caso casos[] = {
        {"111",
         [](EDocumento &d) {
             // The top of the range: a number and a range end of 9999999 are still written.
             d.CaeNroHasta = 9999999;
             d.Numero = 9999999;
         },
         nullptr},
        {"111", [](EDocumento &d) { d.CaeNroHasta = 10000000; },
         "Error: El rango del CAE (1 a 10000000) no cabe en el CFE: sus números van de 1 a 9999999"},
        {"181", [](EDocumento &d) { d.CaeNroDesde = 0; },
         "Error: El rango del CAE (0 a 100000) no cabe en el CFE: sus números van de 1 a 9999999"},
        {"111", [](EDocumento &d) { d.Numero = 10000000; },
         "Error: El número 10000000 del documento pasa de 9999999, el mayor que admite un CFE"},
        {"111", [](EDocumento &d) { d.Serie = QStringLiteral("A1"); },
         "Error: La serie del documento (A1) no cabe en el formato del CFE"},
        {"111", [](EDocumento &d) { d.Cae_Id = QStringLiteral("902400011100"); },
         "Error: El número del CAE (902400011100) no cabe en el formato del CFE"},
        {"111", [](EDocumento &d) { d.CaeFechaVenc = QStringLiteral("31/12/2025"); },
         "Error: El vencimiento del CAE (31/12/2025) no cabe en el formato del CFE"},
        {"111", [](EDocumento &d) { d.Sucursal_Codigo = QStringLiteral("12345"); },
         "Error: El código DGI de la sucursal del emisor (12345) no es un número de hasta 4 cifras; revise la "
         "configuración de facturación electrónica"},
        {"111", [](EDocumento &d) { d.fecha = QDate(2051, 1, 1); },
         "Error: La fecha del documento (01/01/2051) no cabe en el formato del CFE"},
        {"103", [](EDocumento &d) { d.Tipo_moneda = QStringLiteral("XYZ"); },
         "Error: La moneda XYZ no es un código ISO 4217 que admita el CFE; corríjalo en el catálogo de monedas"},
        {"103", [](EDocumento &d) { d.Tipo_cambio = cfe::a_fijo4(Dinero(10000)); },
         "Error: El tipo de cambio (10000.000) no cabe en el formato del CFE"},
        {"111", [=](EDocumento &d) { d.Lineas.get_item(0)->codigo_producto = largo36; },
         "Error: El código del artículo de la línea 1 (INT1 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX) no cabe en el "
         "formato del CFE"},
        {"111", [](EDocumento &d) { d.Lineas.get_item(0)->Retenciones_Percepciones.get_item(0)->CodRet = "123456789"; },
         "Error: El código de retención de la línea 1 (123456789) no cabe en el formato del CFE"},
        {"111",
         [](EDocumento &d) {
             ELinea *l = d.Lineas.get_item(2);
             l->cantidad = 1;
             // Quantity 1 at a price of 1e11: the price is what gets refused.
             l->precio_unitario = l->Monto_Item = Dinero::de_texto("100000000000");
         },
         "Error: El precio unitario de la línea 3 (100000000000.000000) no cabe en el formato del CFE"},
        {"111",
         [](EDocumento &d) {
             ELinea *l = d.Lineas.get_item(2);
             // A quantity of 1e14 with zero price and amount: the quantity alone is refused.
             l->cantidad = Dinero::de_texto("100000000000000");
             l->precio_unitario = 0;
             l->Monto_Item = 0;
         },
         "Error: La cantidad de la línea 3 (100000000000000.000) no cabe en el formato del CFE"},
        {"111",
         [](EDocumento &d) {
             // 200 added lines plus the sample's 3 make 203, over the limit of 200.
             for (int i = 0; i < 200; ++i)
                 muestras::linea(d, 1, QStringLiteral("x"), 1, 1);
         },
         "Error: El documento tiene 203 líneas; este tipo de CFE admite hasta 200"},
        {"113", [](EDocumento &d) { d.Referencias.get_item(0)->Numero = 0; },
         "Error: El número de CFE de la referencia 1 (0) no cabe en el formato del CFE"},
        {"113", [](EDocumento &d) { d.Referencias.get_item(0)->TipoDoc = QStringLiteral("F01"); },
         "Error: El tipo de CFE de la referencia 1 (F01) no cabe en el formato del CFE"},
        {"111", [](EDocumento &d) { d.Pais_Receptor = QStringLiteral("XX"); },
         "Error: El país del receptor (XX) no es un código que admita el CFE; corríjalo en el catálogo de países"},
        {"111", [](EDocumento &d) { d.cod_postal_receptor = QStringLiteral("01310-100"); },
         "Error: El código postal del receptor (01310100) tiene más de 5 cifras"},
        {"121", [](EDocumento &d) { d.Nro_doc_Receptor_Extranjero = QStringLiteral("CNPJ 12.345.678/0001-90"); },
         "Error: El documento del receptor (CNPJ 12.345.678/0001-90) tiene más de 20 caracteres"},
        {"121", [](EDocumento &d) { d.Via_Transp = 4; },
         "Error: La vía de transporte (4) no cabe en el formato del CFE"},
        {"121", [](EDocumento &d) { d.ModVenta = 5; },
         "Error: La modalidad de venta (5) no cabe en el formato del CFE"},
        {"131", [](EDocumento &d) { d.Complemento_Fiscal.get_item(0)->DocMdte = QString(21, QLatin1Char('1')); },
         "Error: El documento del mandante (111111111111111111111) no cabe en el formato del CFE"},
        {"131", [](EDocumento &d) { d.Complemento_Fiscal.get_item(0)->Pais.clear(); },
         "Error: El país de la empresa por cuenta de la que se emite no tiene código para el CFE; complételo en el "
         "catálogo de países"},
        {"141", [](EDocumento &d) { d.Complemento_Fiscal.get_item(0)->Pais = QStringLiteral("PYG"); },
         "Error: El país de la empresa por cuenta de la que se emite (PYG) no es un código que admita el CFE; "
         "corríjalo en el catálogo de países"},
        {"111", [](EDocumento &d) { d.Tasa_basica_iva = cfe::a_fijo4(Dinero(23)); },
         "Error: Las tasas de IVA (10.00 y 23.00) no son las que admite el CFE (10 y 22); revise los indicadores "
         "de facturación"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.error ? c.error : "accepted");
        auto d = doc(QString::fromLatin1(c.tipo));
        c.cambio(*d);
        const QString cfe = escribo(*d);
        if (c.error) {
            EXPECT_EQ(cfe, QString::fromUtf8(c.error));
        } else {
            ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << cfe.toStdString();
            // DNro and HNro carry the CAE range, here 1 to 9999999.
            EXPECT_TRUE(cfe.contains(QStringLiteral("<DNro>1</DNro><HNro>9999999</HNro>")));
            EXPECT_EQ(muestras::valido_esquema(muestras::envelope({solo_cfe(cfe)})), QString());
        }
    }
}

// A foreign postal code longer than the element allows (a Brazilian CEP) is
// left out, not a reason to refuse the document; a Uruguayan one is checked.
TEST_P(EDocumentoTest, AForeignPostalCodeThatDoesNotFitIsLeftOut)
{
    auto d = doc(QStringLiteral("121"));
    d->Tipo_doc_Receptor = 4;
    d->Nro_doc_Receptor_Extranjero = QStringLiteral("12.345.678/0001-90");
    d->Pais_Receptor = QStringLiteral("BR");
    d->Nombre_Pais_Receptor = QStringLiteral("Brasil");
    // On the 121 with a Brazilian receiver, the nine-character code is left out and the document
    // is still written.
    d->cod_postal_receptor = QStringLiteral("01310-100");
    const QString cfe = escribo(*d);
    ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << cfe.toStdString();
    EXPECT_FALSE(cfe.contains(QStringLiteral("<CP>")));
    EXPECT_EQ(muestras::valido_esquema(muestras::envelope({solo_cfe(cfe)})), QString());

    // A five-digit code fits and is written.
    d->cod_postal_receptor = QStringLiteral("90010");
    EXPECT_TRUE(escribo(*d).contains(QStringLiteral("<CP>90010</CP>")));
}

// What the schema requires and the document lacks, or a line it cannot
// carry: an "Error: " text, never invalid XML.
TEST_P(EDocumentoTest, MissingRequiredDataIsAnError)
{
    struct Caso {
        const char *tipo;
        std::function<void(EDocumento &)> cambio;
        const char *error;
    };
    // Forma_Pago 0, and 3 on an export, both count as missing. A global discount of 150 % on the
    // sample's base of 1500 takes 2250, leaving -750 at the basic rate.
    const Caso casos[] = {
        {"111", [](EDocumento &d) { d.Forma_Pago = 0; },
         "Error: Falta la forma de pago del documento (contado o crédito)"},
        {"121", [](EDocumento &d) { d.Forma_Pago = 3; },
         "Error: Falta la forma de pago del documento (contado o crédito)"},
        {"181", [](EDocumento &d) { d.Tipo_Traslado = 0; }, "Error: Falta el tipo de traslado del e-Remito"},
        {"121", [](EDocumento &d) { d.Clausula_Venta.clear(); },
         "Error: Falta la cláusula de venta (Incoterm) de la exportación"},
        {"121", [](EDocumento &d) { d.Via_Transp = 0; }, "Error: Falta la vía de transporte de la exportación"},
        {"111", [](EDocumento &d) { d.Sucursal_Codigo.clear(); },
         "Error: Falta el código DGI de la sucursal del emisor; revise la configuración de facturación electrónica"},
        {"111", [](EDocumento &d) { d.Rut_Emisor = QStringLiteral("21111111000"); },
         "Error: RUT del emisor inválido; revise la configuración de facturación electrónica"},
        {"111", [](EDocumento &d) { d.Cae_Id.clear(); }, "Error: Faltan la serie o los datos del CAE del número 1234"},
        {"111", [](EDocumento &d) { d.Tipo_moneda.clear(); },
         "Error: La moneda del documento no tiene su código ISO 4217 (USD, UYU...); complételo en el catálogo de "
         "monedas"},
        {"111", [](EDocumento &d) { d.Lineas.Clear(); }, "Error: El documento no tiene líneas"},
        {"111", [](EDocumento &d) { d.Lineas.get_item(1)->Indicador_de_facturacion = 0; },
         "Error: La línea 2 no tiene indicador de facturación"},
        {"111", [](EDocumento &d) { d.Lineas.get_item(0)->Indicador_de_facturacion = 13; },
         "Error: La línea 1 tiene el indicador de facturación 13, que este tipo de CFE no admite"},
        {"121", [](EDocumento &d) { d.Lineas.get_item(0)->Indicador_de_facturacion = 3; },
         "Error: La línea 1 tiene el indicador de facturación 3, que este tipo de CFE no admite"},
        {"181", [](EDocumento &d) { d.Lineas.get_item(0)->Indicador_de_facturacion = 3; },
         "Error: La línea 1 tiene el indicador de facturación 3, que este tipo de CFE no admite"},
        {"121", [](EDocumento &d) { d.Lineas.get_item(0)->Retenciones_Percepciones.add()->ValRetPerc = 1; },
         "Error: Este tipo de CFE no lleva retenciones ni percepciones"},
        {"182",
         [](EDocumento &d) {
             // Every line of the e-Resguardo loses its retentions.
             for (ELinea &l : d.Lineas)
                 l.Retenciones_Percepciones.Clear();
         },
         "Error: El e-Resguardo no tiene retenciones"},
        {"111", [](EDocumento &d) { d.Lineas.get_item(0)->Retenciones_Percepciones.get_item(0)->ValRetPerc = -1; },
         "Error: La retención 2183114 de la línea 1 es negativa"},
        {"111", [](EDocumento &d) { d.DescuentosRecargos.get_item(0)->IndicadorFacturacion = 5; },
         "Error: El descuento o recargo global 1 tiene el indicador de facturación 5, que este tipo de CFE no admite"},
        {"111", [](EDocumento &d) { d.DescuentosRecargos.get_item(0)->TipoDescRec = QStringLiteral("X"); },
         "Error: El descuento o recargo global 1 no dice si es descuento o recargo, en importe o porcentaje"},
        {"111", [](EDocumento &d) { d.DescuentosRecargos.get_item(0)->valor = 150; },
         "Error: El neto gravado a tasa básica da negativo (-750.00): los descuentos o las líneas negativas "
         "superan los importes"},
        {"121", [](EDocumento &d) { muestras::global(d, "D", 1, 3000, 10, QStringLiteral("Bonificación")); },
         "Error: El total del documento da negativo (-654.50): los descuentos o las líneas negativas superan los "
         "importes"},
        {"111",
         [](EDocumento &d) {
             // A card receiver is refused on type 111, and a foreign country is refused on 141,
             // both with the same RUT message.
             d.TipoCFE = QStringLiteral("111");
             d.Tipo_doc_Receptor = 3;
             d.Nro_doc_Receptor_Uruguayo = QStringLiteral("12345672");
         },
         "Error: El receptor de un e-Factura debe tener RUT uruguayo"},
        {"141", [](EDocumento &d) { d.Pais_Receptor = QStringLiteral("AR"); },
         "Error: El receptor de un e-Factura debe tener RUT uruguayo"},
        // A rate that rounds to nothing in three decimals is no rate.
        {"121", [](EDocumento &d) { d.Tipo_cambio = 4; }, "Error: No se ingreso tipo de Cambio del dia 02/05/2024"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.error);
        auto d = doc(QString::fromLatin1(c.tipo));
        c.cambio(*d);
        EXPECT_EQ(escribo(*d), QString::fromUtf8(c.error));
    }
}

// Elements a body does not have are left out, whatever the document holds.
TEST_P(EDocumentoTest, BodiesWithoutPaymentFormOrGrossMode)
{
    // The e-Remito and e-Resguardo get a payment form, gross mode and own collection, and none of
    // them appears.
    for (const char *tipo : {"181", "182"}) {
        SCOPED_TRACE(tipo);
        auto d = doc(QString::fromLatin1(tipo));
        d->Forma_Pago = 2;
        d->Indic_Montos_Brutos = 1;
        d->Indicador_cobranza_propia = true;
        const QString cfe = escribo(*d);
        for (const char *n : {"<FmaPago>", "<FchVenc>", "<MntBruto>", "<IndCobPropia>"})
            EXPECT_FALSE(cfe.contains(QLatin1String(n))) << n;
        EXPECT_EQ(muestras::valido_esquema(muestras::envelope({solo_cfe(cfe)})), QString());
    }
    // A withholding receipt always carries its retained total, even at zero.
    auto r = doc(QStringLiteral("182"));
    // With both lines' retentions at 0, MntTotRetenido still appears, as 0.00.
    r->Lineas.get_item(0)->Retenciones_Percepciones.get_item(0)->ValRetPerc = 0;
    r->Lineas.get_item(1)->Retenciones_Percepciones.get_item(0)->ValRetPerc = 0;
    EXPECT_TRUE(escribo(*r).contains(QStringLiteral("<MntTotRetenido>0.00</MntTotRetenido>")));
    // An export always carries MntExpoyAsim.
    auto e = doc(QStringLiteral("121"));
    // With every export amount at 0, MntExpoyAsim and MntTotal still appear, as 0.00.
    for (ELinea &l : e->Lineas)
        l.Monto_Item = 0;
    const QString expo = escribo(*e);
    EXPECT_TRUE(expo.contains(QStringLiteral("<MntExpoyAsim>0.00</MntExpoyAsim><MntTotal>0.00</MntTotal>")));
    EXPECT_EQ(muestras::valido_esquema(muestras::envelope({solo_cfe(expo)})), QString());
}

// The currencies the system seeds carry codes the schema knows.
TEST_P(EDocumentoTest, EverySeededCurrencyIsACodeTheSchemaKnows)
{
    Tmonedas monedas(db(), false);
    QStringList cfes;
    // One 111 per seeded currency code. Each is numbered 1000 + code, so no two CFEs in the
    // envelope share a number.
    for (const QString &codigo : filas_sql(db(), QStringLiteral("select codigo from D0000010 order by codigo"))) {
        auto d = doc(QStringLiteral("111"));
        d->Numero = 1000 + codigo.toInt();
        // doy_codigo_dgi gives the code that the CFE carries for that currency.
        d->Tipo_moneda = monedas.doy_codigo_dgi(codigo.toInt());
        d->Tipo_cambio = cfe::a_fijo4(Dinero::de_texto("38.4567"));
        const QString cfe = escribo(*d);
        ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << codigo.toStdString() << ": " << cfe.toStdString();
        cfes << solo_cfe(cfe);
    }
    // 25 seeded currencies, all checked together in one envelope against the schema.
    ASSERT_EQ(cfes.size(), 25);
    EXPECT_EQ(muestras::valido_esquema(muestras::envelope(cfes)), QString());
}

TEST(EDocumentoSinBase, CompanyWrapperMailDataAndClearing)
{
    // No database: only the issuer data from muestras::emisor and the fields set here.
    EDocumento d;
    muestras::emisor(d);
    d.TipoCFE = QStringLiteral("111");
    d.Tipo_doc_Receptor = 2;
    d.Forma_Pago = 2;
    d.DireccionMail = QStringLiteral("a@b.uy");
    // With no addenda, the wrapper holds only the CFE, each part on its own CRLF-ended line.
    EXPECT_EQ(d.Xml_EFactura_Empresas(QStringLiteral("<CFE/>")),
              QStringLiteral("<CFE_Adenda>\r\n<CFE/>\r\n</CFE_Adenda>\r\n"));
    d.Adenda.add()->Texto = QStringLiteral(" uno ");
    d.Adenda.add()->Texto = QStringLiteral("dos & tres ");
    // The addenda texts come trimmed, one after another with two blanks between them, in a single
    // Adenda element after the CFE; the ampersand is left as typed.
    EXPECT_EQ(d.Xml_EFactura_Empresas(QStringLiteral("<CFE/>")),
              QStringLiteral("<CFE_Adenda>\r\n<CFE/>\r\n<Adenda>uno  dos & tres</Adenda>\r\n</CFE_Adenda>\r\n"));

    TDatos_para_Mail datos;
    // Seteo_Datos_Mail copies the type, series, number, receiver document type, payment form and
    // mail address into the mail data.
    d.Seteo_Datos_Mail(datos);
    EXPECT_EQ(datos.TipoCFE, QStringLiteral("111"));
    EXPECT_EQ(datos.Serie, QStringLiteral("A"));
    EXPECT_EQ(datos.Numero, 1234);
    EXPECT_EQ(datos.Tipo_doc_Receptor, 2);
    EXPECT_EQ(datos.Forma_Pago, 2);
    EXPECT_EQ(datos.DireccionMail, QStringLiteral("a@b.uy"));

    d.Lineas.add();
    // inicializo clears the lines and the plain fields, yet keeps the other collections (the two
    // addenda) and the CAE data.
    d.inicializo();
    EXPECT_EQ(d.Lineas.Count(), 0);
    EXPECT_TRUE(d.TipoCFE.isEmpty() && d.Rut_Emisor.isEmpty() && d.Tipo_moneda.isEmpty());
    EXPECT_EQ(d.Numero, 0);
    EXPECT_EQ(d.Tasa_basica_iva, 0);
    EXPECT_EQ(d.Adenda.Count(), 2);                     // the collections other than the lines stay
    EXPECT_EQ(d.Cae_Id, QStringLiteral("90240001110")); // and so do the CAE data

    // Of these two types, only 141 carries a fiscal complement.
    EXPECT_TRUE(EDocumento::lleva_complemento(QStringLiteral("141")));
    EXPECT_FALSE(EDocumento::lleva_complemento(QStringLiteral("111")));
}

// gtest runs TEST_P cases only for an instantiated suite, and this line does that for
// EDocumentoTest.
ORV_DB_TEST_SUITE(EDocumentoTest);
