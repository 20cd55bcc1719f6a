// SPDX-License-Identifier: LicenseRef-Orvelina
// The PDF of a CFE as armo_PDF fills the printed CFE: the document is only
// read, amounts without VAT, packages per reservation, titles, receiver
// wording, split lines, each line's VAT rate, the issuer at the top of the
// page, the QR picture, the totals box adding up to the total and a missing
// template.
#include "enviotest.h"
#include "herramientas.h"

#include "efactura/armopdf.h"
#include "efactura/numeroscfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "report/pdfefact.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

class ArmoPdfTest : public EnvioTest {
protected:
    void SetUp() override
    {
        EnvioTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        numero = guardo(1);
        documento = std::make_unique<EDocumento>(&sobre->tipos());
        lleno(*documento, numero);
        for (ELinea &l : documento->Lineas)
            l.tasa = l.Indicador_de_facturacion == 3 ? 22 : 0;
        destino = tempDir() + QStringLiteral("/cfe.pdf");
    }
    // Writes the CFE (which adds its totals) and then its PDF.
    bool armo(int modoDescRec = 0)
    {
        const QString cfe = documento->Xml_EFactura(nullptr, false, false, false);
        EXPECT_FALSE(cfe.startsWith(u'E')) << cfe.toStdString();
        return documento->armo_PDF(destino, *sobre->Pdf, false, modoDescRec, false, sobre->fuentes_pdf());
    }
    PdfEFact &pdf() { return *sobre->Pdf; }

    Numeracion_EDoc numero;
    std::unique_ptr<EDocumento> documento;
    QString destino;
};

TEST_P(ArmoPdfTest, PrintingLeavesTheDocumentAsItWas)
{
    documento->ClienteExtendido = QStringList{"Ref. cliente 44"};
    documento->DestinatarioExtendido = QStringList{"Deposito 3"};
    documento->Lugar_destino_o_entrega = "Puerto de Montevideo";
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(armo());
        EXPECT_EQ(documento->ClienteExtendido, QStringList{"Ref. cliente 44"});
        EXPECT_EQ(documento->DestinatarioExtendido, QStringList{"Deposito 3"});
        EXPECT_EQ(pdf().ClienteExtendido,
                  QStringList({"Ref. cliente 44", "Importadora del Este S.R.L.", "Av. Italia 4455"}));
        EXPECT_EQ(pdf().DestinatarioExtendido, QStringList({"Deposito 3", "Puerto de Montevideo"}));
    }
    EXPECT_EQ(pdf().TOTAL, 2590.0);
    EXPECT_EQ(pdf().TOTALGRBAS, 2000.0);
    EXPECT_EQ(pdf().TOTALIVABAS, 440.0);
    EXPECT_EQ(pdf().TOTALEXENTO, 150.0);
    EXPECT_EQ(pdf().TipoDocReceptor, "RUT COMPRADOR");
    EXPECT_EQ(pdf().RutReceptor, "212222220003");
}

// The amount without VAT is the line's amount less its VAT only when the
// amounts include VAT (gross mode).
TEST_P(ArmoPdfTest, AmountWithoutVatDividesOnlyGrossAmounts)
{
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().Lineas.get_item(0).Valor, 2000.0);
    EXPECT_EQ(pdf().Lineas.get_item(0).ValorSinIva, 2000.0);
    EXPECT_EQ(pdf().Lineas.get_item(1).ValorSinIva, 150.0);

    documento->Indic_Montos_Brutos = 1;
    documento->Lineas.get_item(0)->precio_unitario = 610;
    documento->Lineas.get_item(0)->Monto_Item = 1220;
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().Lineas.get_item(0).Valor, 1220.0);
    EXPECT_EQ(pdf().Lineas.get_item(0).ValorSinIva, 1000.0);
    EXPECT_EQ(pdf().Lineas.get_item(1).ValorSinIva, 150.0);
}

// Discounts and surcharges printed as lines are no goods: the packages of
// each reservation are those of its goods lines.
TEST_P(ArmoPdfTest, PrintedDiscountLinesCountNoPackages)
{
    documento->Lineas.get_item(0)->IdReserva = 7;
    documento->Lineas.get_item(0)->NroReserva = "R-7";
    documento->Lineas.get_item(1)->IdReserva = 7;
    muestras::global(*documento, "D", 1, 100, 3, "Descuento por volumen");
    muestras::global(*documento, "R", 1, 50, 3, "Recargo por urgencia");
    ASSERT_TRUE(armo(2));
    ASSERT_EQ(pdf().Lineas.Count(), 4);
    EXPECT_EQ(pdf().Lineas.get_item(2).Linea, "Descuento por volumen");
    EXPECT_EQ(pdf().Lineas.get_item(2).Valor, -100.0);
    EXPECT_EQ(pdf().Lineas.get_item(2).Cantidad, 1.0);
    EXPECT_EQ(pdf().Lineas.get_item(3).Valor, 50.0);
    ASSERT_EQ(pdf().Reservas.Count(), 1);
    EXPECT_EQ(pdf().Reservas.get_item(0).IdReserva, 7);
    EXPECT_EQ(pdf().Reservas.get_item(0).TotalBultos, 3.0);
    EXPECT_EQ(pdf().TDESCREC1, "Desc.");
    EXPECT_EQ(pdf().TDESCREC2, "Recargo");
    EXPECT_EQ(pdf().MDESCREC1, 100.0);
}

// A percentage discount or surcharge printed as a line shows the amount it
// takes off or adds, the amount the CFE writes, not the base it applies to:
// the printed lines add up to the document's net amounts.
TEST_P(ArmoPdfTest, APrintedPercentageDiscountLineShowsItsAmount)
{
    muestras::global(*documento, "D", 2, 10, 3, "Descuento 10%");
    ASSERT_TRUE(armo(2));
    ASSERT_EQ(pdf().Lineas.Count(), 3);
    EXPECT_EQ(pdf().Lineas.get_item(2).Linea, "Descuento 10%");
    EXPECT_EQ(pdf().Lineas.get_item(2).Valor, -200.0);
    EXPECT_EQ(pdf().TOTALGRBAS, 1800.0);
    double lineas = 0;
    for (const PdfLineaEFact &l : pdf().Lineas)
        lineas += l.Valor;
    EXPECT_EQ(lineas, pdf().TOTALGRBAS + pdf().TOTALEXENTO);

    documento->DescuentosRecargos.Clear();
    muestras::global(*documento, "R", 2, 5, 3, "Recargo 5%");
    ASSERT_TRUE(armo(2));
    ASSERT_EQ(pdf().Lineas.Count(), 3);
    EXPECT_EQ(pdf().Lineas.get_item(2).Valor, 100.0);
    EXPECT_EQ(pdf().TOTALGRBAS, 2100.0);
}

// A line that takes its amount off the document (non-billable negative,
// indicator 7, or a negative amount the writer turns into one) prints that
// amount negative, as the total takes it: the printed lines add up to the
// net amounts and the non-billable total.
TEST_P(ArmoPdfTest, ALineThatTakesItsAmountOffPrintsItNegative)
{
    const struct {
        const char *nombre;
        int indicador;
        const char *precio;
    } casos[] = {
        {"non-billable negative", 7, "300"},
        {"a negative amount the invoice gives", 5, "-300"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        while (documento->Lineas.Count() > 2)
            documento->Lineas.Delete(2);
        muestras::linea(*documento, c.indicador, QStringLiteral("Anticipo"), 1, Dinero::de_texto(c.precio));
        ASSERT_TRUE(armo());
        ASSERT_EQ(pdf().Lineas.Count(), 3);
        EXPECT_EQ(pdf().Lineas.get_item(2).IndFact, 7);
        EXPECT_EQ(pdf().Lineas.get_item(2).Valor, -300.0);
        EXPECT_EQ(pdf().Lineas.get_item(2).ValorSinIva, -300.0);
        EXPECT_EQ(pdf().TOTALNF, -300.0);
        double lineas = 0;
        for (const PdfLineaEFact &l : pdf().Lineas)
            lineas += l.Valor;
        EXPECT_EQ(lineas, pdf().TOTALGRBAS + pdf().TOTALEXENTO + pdf().TOTALNF);
    }
}

// On a withholding receipt a line that annuls a withholding (indicator 9)
// takes it off the total withheld: it prints negative, and the printed lines
// add up to the printed total.
TEST_P(ArmoPdfTest, AnAnnulledWithholdingPrintsNegative)
{
    documento->TipoCFE = QStringLiteral("182");
    documento->Forma_Pago = 0;
    documento->Lineas.Clear();
    const struct {
        int indicador;
        const char *codigo, *retenido;
        double impreso;
    } lineas[] = {{0, "2183114", "70", 70.0}, {9, "1146", "12.5", -12.5}};
    for (const auto &l : lineas) {
        ELinea *e = muestras::linea(*documento, l.indicador, QString(), 1, Dinero::de_texto(l.retenido));
        RetencPercep *r = e->Retenciones_Percepciones.add();
        r->CodRet = QLatin1String(l.codigo);
        r->Tasa = 7;
        r->MntSujetoaRet = 1000;
        r->ValRetPerc = Dinero::de_texto(l.retenido);
    }
    ASSERT_TRUE(armo());
    ASSERT_EQ(pdf().Lineas.Count(), 2);
    double suma = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pdf().Lineas.get_item(i).Valor, lineas[i].impreso) << i;
        suma += pdf().Lineas.get_item(i).Valor;
    }
    EXPECT_EQ(pdf().TOTAL, 57.5);
    EXPECT_EQ(suma, pdf().TOTAL);

    // The shipped e-Resguardo template prints it so.
    const QStringList paginas = paginas_pdf(destino);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("-12.50"))) << paginas[0].toStdString();
}

TEST_P(ArmoPdfTest, TitlesReceiverWordingAndSplitLines)
{
    // A draft of an unnumbered document, with and without the configured title.
    documento->Numero = 0;
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().TipoDoc, "Borrador de " + sobre->tipos().doy_Nombre_Impr("111"));
    config->TextoProforma = "PRESUPUESTO";
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().TipoDoc, "PRESUPUESTO");

    // Receivers without RUT, on an e-Ticket.
    documento->TipoCFE = "101";
    documento->Tipo_doc_Receptor = 3;
    documento->Nro_doc_Receptor_Uruguayo = "12345672";
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().TipoDocReceptor, "CONSUMO FINAL");
    EXPECT_EQ(pdf().RutReceptor, "C.I. : 12345672");
    documento->Tipo_doc_Receptor = 4;
    documento->Pais_Receptor = "AR";
    documento->Nro_doc_Receptor_Extranjero = "30-71234567-8";
    documento->Lineas.get_item(0)->descripcion_adicional = QString(100, u'x');
    documento->caracteres_por_linea = 40;
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().RutReceptor, "30-71234567-8");
    // A text of 100 characters in lines of 40: the first carries the amounts.
    ASSERT_EQ(pdf().Lineas.Count(), 4);
    EXPECT_EQ(pdf().Lineas.get_item(0).Linea.size(), 40);
    EXPECT_EQ(pdf().Lineas.get_item(0).Cantidad, 2.0);
    for (int i : {1, 2}) {
        EXPECT_EQ(pdf().Lineas.get_item(i).IndFact, 5);
        EXPECT_EQ(pdf().Lineas.get_item(i).Valor, 0.0);
        EXPECT_EQ(pdf().Lineas.get_item(i).Cantidad, 0.0);
    }
    EXPECT_EQ(pdf().Lineas.get_item(2).Linea.size(), 20);
}

// A long text split into printed lines never cuts a character of two UTF-16
// units (a truck pasted from a chat) in two: it goes whole to one line, and
// the lines together give the text back.
TEST_P(ArmoPdfTest, ASplitLineKeepsACharacterOfTwoUnitsWhole)
{
    const QString camion = QStringLiteral("\U0001F69A");
    const struct {
        const char *caso;
        QString texto;
        int ancho;
        QStringList lineas;
    } casos[] = {
        {"at the end of a line",
         QString(39, u'x') + camion + QStringLiteral("yy"),
         40,
         {QString(39, u'x'), camion + QStringLiteral("yy")}},
        {"right after the cut", QString(40, u'x') + camion, 40, {QString(40, u'x'), camion}},
        {"lines of one character", camion + QStringLiteral("ab"), 1, {camion, QStringLiteral("a"), "b"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        documento->Lineas.get_item(0)->descripcion_adicional = c.texto;
        documento->caracteres_por_linea = c.ancho;
        ASSERT_TRUE(armo());
        ASSERT_GT(pdf().Lineas.Count(), c.lineas.size());
        for (int i = 0; i < c.lineas.size(); ++i)
            EXPECT_EQ(pdf().Lineas.get_item(i).Linea, c.lineas[i]) << i;
        // The next printed line is the next line of the CFE.
        EXPECT_NE(pdf().Lineas.get_item(int(c.lineas.size())).IndFact, 5);
    }
}

// A goods text from a CRT keeps its tabs, and a text pasted from a word
// processor or a web page may bring a vertical tab, a form feed or a line or
// paragraph separator: each prints as the blank its CFE carries, and no word
// after it is lost from the page or glued to the one before.
TEST_P(ArmoPdfTest, ALineTextWithTabsAndOtherControlsPrintsEveryWordAsItsCfeCarriesIt)
{
    const struct {
        const char *caso;
        QString texto;
    } casos[] = {
        {"tabs and other controls", QStringLiteral("REPUESTOS\tVARIOS\vCAJAS\fCARTON\t55")},
        {"line and paragraph separators", QStringLiteral("REPUESTOS\u2028VARIOS\u2029CAJAS\u0085CARTON 55")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        documento->Lineas.get_item(0)->nombre_del_producto = c.texto;
        documento->Lineas.get_item(0)->descripcion_adicional.clear();
        const QString cfe = documento->Xml_EFactura(nullptr, false, false, false);
        EXPECT_TRUE(cfe.contains(QStringLiteral("<NomItem>REPUESTOS VARIOS CAJAS CARTON 55</NomItem>")))
            << cfe.toStdString();
        ASSERT_TRUE(armo());
        const QString texto = paginas_pdf(destino).join(u'\n');
        EXPECT_TRUE(texto.contains(QStringLiteral("REPUESTOS VARIOS CAJAS CARTON 55"))) << texto.toStdString();
    }
}

// A receiver known by a foreign document (a CUIT, a passport, a DNI) is
// printed with the number its CFE carries, under "CONSUMO FINAL"; a
// document number given for the print alone still goes first.
TEST_P(ArmoPdfTest, AForeignReceiversDocumentIsPrintedAsItsCfeCarriesIt)
{
    documento->TipoCFE = "101";
    documento->Nro_doc_Receptor_Uruguayo.clear();
    const struct {
        int tipo;
        const char *pais, *numero, *paraPdf, *tipoPdf, *rotulo, *impreso;
    } casos[] = {
        {4, "AR", "30-71234567-8", "", "", "CONSUMO FINAL", "30-71234567-8"},
        {5, "BR", "FA1234567", "", "", "CONSUMO FINAL", "FA1234567"},
        {6, "PY", "4123456", "", "", "CONSUMO FINAL", "4123456"},
        {4, "UY", "X-99871", "", "", "CONSUMO FINAL", "X-99871"},
        {4, "AR", "30-71234567-8", "CUIT 30712345678", "EXTRANJERO", "EXTRANJERO", "CUIT 30712345678"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        documento->Tipo_doc_Receptor = c.tipo;
        documento->Pais_Receptor = QLatin1String(c.pais);
        documento->Nro_doc_Receptor_Extranjero = QLatin1String(c.numero);
        documento->Doc_Extranjero_Pdf = QLatin1String(c.paraPdf);
        documento->TipoDocReceptorPdf = QLatin1String(c.tipoPdf);
        ASSERT_TRUE(armo());
        EXPECT_EQ(pdf().TipoDocReceptor, QLatin1String(c.rotulo));
        EXPECT_EQ(pdf().RutReceptor, QLatin1String(c.impreso));
        const QString texto = paginas_pdf(destino).join(u'\n');
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.rotulo) + QStringLiteral(" +") +
                                       QRegularExpression::escape(QLatin1String(c.impreso)))
                        .match(texto)
                        .hasMatch())
            << texto.toStdString();
    }
}

// A type whose catalogue row has no printable name (a row the service gave
// without one) is titled by its name, not left without a title.
TEST_P(ArmoPdfTest, ATypeWithoutAPrintableNameIsTitledByItsName)
{
    for (const char *vacio : {"''", "null"}) {
        SCOPED_TRACE(vacio);
        exec(db(),
             QStringLiteral("update DGI00009 set nombreImpr = %1 where codigo = '111'").arg(QLatin1String(vacio)));
        ASSERT_TRUE(armo());
        EXPECT_EQ(pdf().TipoDoc, QStringLiteral("E-Factura"));
        EXPECT_TRUE(paginas_pdf(destino).join(u'\n').contains(QStringLiteral("E-Factura")));
    }
    exec(db(), QStringLiteral("update DGI00009 set nombreImpr = 'e-Factura' where codigo = '111'"));
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().TipoDoc, QStringLiteral("e-Factura"));
}

// Lines as the billing documents build them carry no rate of their own:
// each prints its billing indicator's rate. The page names the issuer at
// the top (name and RUT of the CFE) and the company the document is issued
// on behalf of apart.
TEST_P(ArmoPdfTest, LinesPrintTheirIndicatorsRateAndTheIssuerHeadsThePage)
{
    muestras::linea(*documento, 2, QStringLiteral("Despacho de aduana"), Dinero(1), Dinero(100));
    for (ELinea &l : documento->Lineas)
        l.tasa = Dinero();
    documento->empresa = QStringLiteral("TRANSPORTES DEL SUR S.A.");
    ASSERT_TRUE(armo());
    ASSERT_EQ(pdf().Lineas.Count(), 3);
    EXPECT_EQ(pdf().Lineas.get_item(0).Iva, 22.0);
    EXPECT_EQ(pdf().Lineas.get_item(1).Iva, 0.0);
    EXPECT_EQ(pdf().Lineas.get_item(2).Iva, 10.0);
    EXPECT_EQ(pdf().NombreEmisor, documento->Nombre_Emisor);

    // Read back from the PDF of the shipped e-Factura template.
    const QStringList paginas = paginas_pdf(destino);
    ASSERT_EQ(paginas.size(), 1);
    const QString &texto = paginas[0];
    const struct {
        const char *linea, *cifras;
    } lineas[] = {
        {"Flete internacional Montevideo - San Pablo", "1000.00 +22 +2000.00"},
        {"Seguro de carga", "150.00 +0 +150.00"},
        {"Despacho de aduana", "100.00 +10 +100.00"},
    };
    for (const auto &l : lineas)
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(QLatin1String(l.linea)) + QStringLiteral(" +") +
                                       QLatin1String(l.cifras))
                        .match(texto)
                        .hasMatch())
            << l.linea << "\n"
            << texto.toStdString();
    const QStringList renglones = texto.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(renglones.isEmpty());
    EXPECT_TRUE(renglones[0].trimmed().startsWith(documento->Nombre_Emisor)) << renglones[0].toStdString();
    EXPECT_TRUE(renglones[0].contains(QStringLiteral("RUT EMISOR: 211111110007")));
    EXPECT_EQ(texto.count(QStringLiteral("TRANSPORTES DEL SUR S.A.")), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Por cuenta y orden de: TRANSPORTES DEL SUR S.A.")));
}

// The unit price with VAT (the e-Ticket template's "Precio con IVA") is the
// unit price with its line's VAT; the billing documents give none, and it
// printed 0.00 on every line. Amounts that include VAT (gross mode) are
// already that price.
TEST_P(ArmoPdfTest, TheUnitPriceWithVatIsTheLinesPriceWithItsRate)
{
    muestras::linea(*documento, 2, QStringLiteral("Despacho de aduana"), Dinero(3), Dinero::de_texto("33.333333"));
    for (ELinea &l : documento->Lineas)
        l.tasa = Dinero();
    const struct {
        int bruto;
        double flete, seguro, despacho;
    } casos[] = {{0, 1220, 150, 36.6666663}, {1, 1000, 150, 33.333333}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.bruto);
        documento->Indic_Montos_Brutos = c.bruto;
        ASSERT_TRUE(armo());
        ASSERT_EQ(pdf().Lineas.Count(), 3);
        EXPECT_DOUBLE_EQ(pdf().Lineas.get_item(0).Unitario_con_iva, c.flete);
        EXPECT_DOUBLE_EQ(pdf().Lineas.get_item(1).Unitario_con_iva, c.seguro);
        EXPECT_DOUBLE_EQ(pdf().Lineas.get_item(2).Unitario_con_iva, c.despacho);
    }

    // The shipped e-Ticket template prints it in its "Precio con IVA" column.
    documento->Indic_Montos_Brutos = 0;
    documento->TipoCFE = QStringLiteral("101");
    ASSERT_TRUE(armo());
    const QStringList paginas = paginas_pdf(destino);
    ASSERT_EQ(paginas.size(), 1);
    for (const char *linea : {"2.00 +Flete internacional Montevideo - San Pablo +1220.00 +22",
                              "1.00 +Seguro de carga +150.00 +0", "3.00 +Despacho de aduana +36.67 +10"})
        EXPECT_TRUE(QRegularExpression(QLatin1String(linea)).match(paginas[0]).hasMatch()) << linea << "\n"
                                                                                           << paginas[0].toStdString();

    // A price with VAT the document gives is printed as given.
    documento->Lineas.get_item(0)->precio_unitario_con_iva = Dinero::de_texto("1219.99");
    ASSERT_TRUE(armo());
    EXPECT_DOUBLE_EQ(pdf().Lineas.get_item(0).Unitario_con_iva, 1219.99);
}

// On the e-Ticket the column "Precio con IVA" of a line the CFE carries at
// its own unit price (no VAT on it, or amounts that include VAT) is that
// price as the CFE carries it: 20,000 KG at 0.085 printed 0.09 beside
// 1,700.00, and 3 units at 33.333333 printed 33.33 beside 100.00.
TEST_P(ArmoPdfTest, TheETicketPrintsTheUnitPriceItsCfeCarries)
{
    const struct {
        int bruto, indicador;
        const char *cantidad, *precio, *impreso;
    } casos[] = {
        {0, 10, "20000", "0.085", "20000.00 +Flete por kilo +0.085 +0"},
        {0, 1, "3", "33.333333", "3.00 +Flete por kilo +33.333333 +0"},
        {1, 3, "3", "33.333333", "3.00 +Flete por kilo +33.333333 +22"},
        {0, 10, "2", "987.6", "2.00 +Flete por kilo +987.60 +0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.impreso);
        documento = std::make_unique<EDocumento>(&sobre->tipos());
        lleno(*documento, numero);
        documento->TipoCFE = QStringLiteral("101");
        documento->Indic_Montos_Brutos = c.bruto;
        documento->Lineas.Clear();
        muestras::linea(*documento, c.indicador, QStringLiteral("Flete por kilo"), Dinero::de_texto(c.cantidad),
                        Dinero::de_texto(c.precio));
        ASSERT_TRUE(armo());
        const QStringList paginas = paginas_pdf(destino);
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.impreso)).match(paginas[0]).hasMatch())
            << paginas[0].toStdString();
    }
}

// A delivery note takes quantities to the gram, as its CFE carries them
// (three decimals): the shipped e-Remito template prints them so, not
// rounded to two (12.345 KG printed 12.34 and 0.005 KG printed 0.00).
TEST_P(ArmoPdfTest, TheDeliveryNotePrintsItsQuantitiesAsItsCfeCarriesThem)
{
    documento->Lineas.Clear();
    const struct {
        const char *nombre, *cantidad, *impresa;
    } lineas[] = {
        {"Lingotes de aluminio", "12.345", "12.345"}, {"Muestras", "0.005", "0.005"}, {"Pallets", "3", "3.000"}};
    for (const auto &l : lineas)
        muestras::linea(*documento, 0, QLatin1String(l.nombre), Dinero::de_texto(l.cantidad), Dinero())
            ->unidad_de_medida = QStringLiteral("KG");
    documento->TipoCFE = QStringLiteral("181");
    documento->Tipo_Traslado = 1;
    ASSERT_TRUE(armo());
    const QStringList paginas = paginas_pdf(destino);
    ASSERT_EQ(paginas.size(), 1);
    for (const auto &l : lineas)
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(QLatin1String(l.impresa)) + QStringLiteral(" +KG +") +
                                       QLatin1String(l.nombre))
                        .match(paginas[0])
                        .hasMatch())
            << l.nombre << "\n"
            << paginas[0].toStdString();
}

// The QR image bytes are the service's, whatever their format: the
// document's own base64 text, else the stored one.
TEST_P(ArmoPdfTest, QrImageBytesGoToThePictureUntouched)
{
    QImage bmp(33, 33, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    bmp.save(&b, "BMP");
    ASSERT_FALSE(bytes.contains("PNG"));

    documento->QR = QString::fromLatin1(bytes.toBase64());
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().ReporteFr3Efact.QR.size(), QSize(33, 33));

    documento->QR.clear();
    sobre->GuardarQR("111", "A", QString::fromLatin1(bytes.toBase64()), 1);
    ASSERT_TRUE(armo());
    EXPECT_EQ(pdf().ReporteFr3Efact.QR.size(), QSize(33, 33));
}

// A QR answer that is a drawing (SVG) naming an image file is no picture:
// the file would be read from the workstation's disk into the PDF that is
// printed and mailed to the client.
TEST_P(ArmoPdfTest, AQrAnswerThatIsADrawingReadsNoFileIntoThePdf)
{
    QImage rojo(33, 33, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    const QString archivo = tempDir() + QStringLiteral("/privado.png");
    ASSERT_TRUE(rojo.save(archivo));
    const QByteArray dibujo = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                              "width=\"33\" height=\"33\"><image width=\"33\" height=\"33\" xlink:href=\"" +
                              archivo.toUtf8() + "\"/></svg>";
    documento->QR = QString::fromLatin1(dibujo.toBase64());
    ASSERT_TRUE(armo());
    EXPECT_TRUE(pdf().ReporteFr3Efact.QR.isNull());
}

// The printed exchange rate is the one the CFE carries, to three decimals
// with half-way cases to the even neighbour, not rounded up by the print.
TEST_P(ArmoPdfTest, ThePrintedExchangeRateIsTheOneTheCfeCarries)
{
    const struct {
        double cambio;
        const char *cfe;
        double impreso;
    } casos[] = {
        {41.0005, "41.000", 41.0},
        {41.0015, "41.002", 41.002},
        {38.4567, "38.457", 38.457},
        {40.5, "40.500", 40.5},
    };
    documento->Tipo_moneda = QStringLiteral("USD");
    for (const auto &c : casos) {
        documento->Tipo_cambio = cfe::a_fijo4(c.cambio);
        ASSERT_TRUE(armo()) << c.cfe;
        const QString cfe = documento->Xml_EFactura(nullptr, false, false, false);
        EXPECT_TRUE(cfe.contains(QStringLiteral("<TpoCambio>") + QLatin1String(c.cfe) + QStringLiteral("</TpoCambio>")))
            << cfe.toStdString();
        EXPECT_EQ(pdf().TC, c.impreso) << c.cfe;
    }
}

// The printed total is the total the CFE carries, whatever line adds to it:
// amounts in VAT suspense, at another rate or of perceived tax included.
TEST_P(ArmoPdfTest, ThePrintedTotalIsTheTotalTheCfeCarries)
{
    const struct {
        int indicador;
        const char *nombre;
    } casos[] = {{12, "Flete en suspenso"}, {4, "Servicio a otra tasa"}, {11, "Impuesto percibido"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        documento = std::make_unique<EDocumento>(&sobre->tipos());
        lleno(*documento, numero);
        muestras::linea(*documento, c.indicador, QLatin1String(c.nombre), 1, Dinero::de_texto("75.25"));
        ASSERT_TRUE(armo());
        const QString cfe = documento->Xml_EFactura(nullptr, false, false, false);
        const auto total = QRegularExpression(QStringLiteral("<[a-zA-Z:]*MntTotal>([^<]*)<")).match(cfe);
        ASSERT_TRUE(total.hasMatch()) << cfe.toStdString();
        EXPECT_EQ(total.captured(1), QStringLiteral("2665.25"));
        EXPECT_EQ(pdf().TOTAL, 2665.25);
        EXPECT_EQ(pdf().TOTALSinRet, 2665.25);
        EXPECT_EQ(pdf().TOTALPAG, 2665.25);
    }
}

// The print carries what the tax authority asks of a printed CFE: the CAE
// the document was numbered under, with its range and its expiry, and the
// security code the answer brought.
TEST_P(ArmoPdfTest, ThePrintCarriesTheCaeWithItsRangeAndExpiryAndTheSecurityCode)
{
    ASSERT_LT(numero.CaeDesde, numero.CaeHasta);
    documento->CodSeg = QStringLiteral("Ab12Cd");
    ASSERT_TRUE(armo());
    const QDate vence = QDate::fromString(numero.venc, QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(vence.isValid()) << numero.venc.toStdString();
    const QString texto = paginas_pdf(destino).join(u'\n');
    for (const QString &impreso : {numero.CaeId, QStringLiteral("%1 al %2").arg(numero.CaeDesde).arg(numero.CaeHasta),
                                   vence.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Ab12Cd")})
        EXPECT_TRUE(texto.contains(impreso)) << impreso.toStdString() << '\n' << texto.toStdString();
}

TEST_P(ArmoPdfTest, WithoutTemplateNothingIsWritten)
{
    documento->Xml_EFactura(nullptr, false, false, false);
    FuentesPdf fuentes = sobre->fuentes_pdf();
    fuentes.plantillas = nullptr;
    TLogFile log;
    log.setFileName(tempDir() + "/log.txt");
    log.setActivo(true);
    fuentes.log = &log;
    EXPECT_FALSE(documento->armo_PDF(destino, pdf(), false, 0, false, fuentes));
    EXPECT_TRUE(log.lineas().contains("No encontro planilla"));
    EXPECT_FALSE(QFile::exists(destino));
}

// International freight is an export of services (indicator 10) and goes on
// the e-Factura and e-Ticket beside the national legs, and a line may carry
// a perceived tax: the totals box of their shipped templates shows both, so
// that the amounts printed above TOTAL add up to it, as the CFE's parts add
// up to its MntTotal, and TOTAL and the amounts below it to the amount to
// pay.
TEST_P(ArmoPdfTest, TheTotalsPrintedAboveTheTotalAddUpToIt)
{
    for (const char *tipo : {"111", "101"}) {
        SCOPED_TRACE(tipo);
        documento = std::make_unique<EDocumento>(&sobre->tipos());
        lleno(*documento, numero);
        documento->TipoCFE = QLatin1String(tipo);
        muestras::linea(*documento, 10, QStringLiteral("Flete internacional Rivera - Santana"), 1, Dinero(3000));
        RetencPercep *percibido =
            muestras::linea(*documento, 2, QStringLiteral("Despacho de aduana"), 1, Dinero::de_texto("100.05"))
                ->Retenciones_Percepciones.add();
        percibido->CodRet = QStringLiteral("2181126");
        percibido->Tasa = 7;
        percibido->MntSujetoaRet = Dinero::de_texto("100.05");
        percibido->ValRetPerc = Dinero::de_texto("7.00");
        ASSERT_TRUE(armo());
        const QString texto = paginas_pdf(destino).join(u'\n');

        // The rows of the totals box: a caption, then an amount at the right.
        static const QRegularExpression fila(QStringLiteral("^ {30,}(\\D.*?) {2,}(-?[0-9,]+\\.[0-9]{2})$"));
        QStringList arriba, abajo;
        Dinero sobreElTotal, bajoElTotal, total, aPagar;
        bool hayTotal = false, hayAPagar = false;
        for (const QString &renglon : texto.split(u'\n')) {
            const QRegularExpressionMatch m = fila.match(renglon);
            if (!m.hasMatch())
                continue;
            const Dinero importe = Dinero::de_texto(m.captured(2).remove(u','));
            if (m.captured(1) == u"Total a pagar") {
                aPagar = importe;
                hayAPagar = true;
                break;
            }
            if (m.captured(1) == u"TOTAL") {
                total = importe;
                hayTotal = true;
                continue;
            }
            (hayTotal ? abajo : arriba) << m.captured(1);
            (hayTotal ? bajoElTotal : sobreElTotal) += importe;
        }
        ASSERT_TRUE(hayTotal && hayAPagar) << texto.toStdString();
        const std::string rotulos =
            (arriba.join(QStringLiteral(" | ")) + QStringLiteral(" / ") + abajo.join(QStringLiteral(" | ")))
                .toStdString();
        // 2000 + 440 VAT, 150 exempt, 3000 exported, 100.05 + 10.00 VAT
        // (10.005 to the even cent); 7.00 perceived.
        EXPECT_EQ(total, Dinero::de_texto("5700.05"));
        EXPECT_EQ(aPagar, Dinero::de_texto("5707.05"));
        EXPECT_EQ(sobreElTotal, total) << rotulos << "\n" << texto.toStdString();
        EXPECT_EQ(total + bajoElTotal, aPagar) << rotulos << "\n" << texto.toStdString();
        EXPECT_TRUE(arriba.contains(QStringLiteral("Exportación y asimiladas"))) << rotulos;
        EXPECT_TRUE(abajo.contains(QStringLiteral("Retenciones y percepciones"))) << rotulos;
    }
}

ORV_DB_TEST_SUITE(ArmoPdfTest);
