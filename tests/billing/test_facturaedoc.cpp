// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice as a CFE, through the loopback e-invoicing service on both
// engines: its type by the receiver's tax-authority document, the receiver,
// the own numbering of the internal kinds, the references of a debit note,
// the totals it carries (which the invoice stores), the rate of the day of a
// foreign currency, the registered number of a document numbered earlier,
// and the proforma's PDF.
#include "facturatest.h"
#include "qtprinters.h"
#include "herramientas.h"

#include "common/error.h"
#include "common/lanzador.h"
#include "efactura/edocumento.h"
#include "efactura/esobre.h"
#include "efactura/numeroscfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/empresa.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace {

using Route = FakeEfactService::Route;

TEST(TipoCfe, KindsTheProgramNumbersItself)
{
    for (const char *t : {"F01", "F02", "D01", "D02"})
        EXPECT_TRUE(es_tipo_propio_de_factura(QLatin1String(t))) << t;
    EXPECT_FALSE(es_tipo_propio_de_factura(QStringLiteral("111")));
}

class FacturaCfeTest : public FacturaTest {
protected:
    QString enviado() { return ws->last(Route::EDoc).envelope; }

    // A CAE range of the export CFE type tipo (121, 123), key id, from 1,
    // offered for invoicing.
    void rango_de_exportacion(int id, const char *tipo)
    {
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (%1, '%2', 'A', 1, 100000, '%3', '20240101', "
                                  "'20991231', 1)")
                       .arg(id)
                       .arg(QStringLiteral("9024000") + QLatin1String(tipo) + u'0', QLatin1String(tipo)));
        config->cargo();
        sobre->tipos().agregarCFE(QLatin1String(tipo));
    }

    // Saves the invoice made: it is numbered and goes out in one CFE that
    // holds `texto`.
    void sale_con(const QString &texto)
    {
        ASSERT_TRUE(f->salvo()) << cuadros();
        EXPECT_GT(f->numero, 0);
        ASSERT_EQ(ws->count(Route::EDoc), 1) << f->ultimoEnvio.errores.join(u'|').toStdString();
        EXPECT_TRUE(enviado().contains(texto)) << enviado().toStdString();
    }

    // An invoice that prepara(proforma) makes is refused with that text
    // before it takes a number, whether saved numbered or numbered later
    // from a proforma: nothing is stored and nothing is sent. The proforma
    // itself is saved.
    void rechazada_antes_del_numero(const std::function<void(bool proforma)> &prepara, const QString &rechazo)
    {
        prepara(false);
        const QStringList antes = todo();
        const factura::Grabacion g = f->salvo();
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.error, rechazo);
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(f->codigo, 0);
        EXPECT_EQ(f->numero, 0);
        EXPECT_EQ(ws->count(Route::EDoc), 0);

        prepara(true);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const QStringList conProforma = todo();
        int nro = 0;
        try {
            f->numerar(nro);
            ADD_FAILURE() << "numbered with what its CFE does not take";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), rechazo);
        }
        EXPECT_EQ(todo(), conProforma);
        EXPECT_EQ(f->numero, 0);
        EXPECT_EQ(ws->count(Route::EDoc), 0);
    }
};
ORV_DB_TEST_SUITE(FacturaCfeTest);

TEST_P(FacturaCfeTest, ReceiverByItsTaxAuthorityDocumentAndOwnNumberingOfTheInternalKinds)
{
    const struct {
        const char *tipo;
        int cliente;
        const char *cfe;
        int tipoDoc;
        const char *uruguayo, *extranjero, *pais;
    } casos[] = {
        {"F01", clienteRut, "111", 2, kRutCliente, "", "UY"},
        {"F01", clienteCedula, "101", 3, "1.234.567-2", "", "UY"},
        // A passport is the authority's 5, its number a foreign one.
        {"F01", clientePasaporte, "101", 5, "", "FX123456", "AR"},
        {"D01", clienteRut, "113", 2, kRutCliente, "", "UY"},
        {"D01", clienteCedula, "103", 3, "1.234.567-2", "", "UY"},
    };
    const QString anio = QDate::currentDate().toString(QStringLiteral("yy"));
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.cfe);
        nueva(QLatin1String(c.tipo), c.cliente);
        linea(QStringLiteral("Flete"), 100);
        EDocumento d;
        ASSERT_TRUE(f->cargo_EDocumento(d, false)) << cuadros();
        EXPECT_EQ(d.TipoCFE, QLatin1String(c.cfe));
        EXPECT_EQ(d.Tipo_doc_Receptor, c.tipoDoc);
        EXPECT_EQ(d.Nro_doc_Receptor_Uruguayo, QLatin1String(c.uruguayo));
        EXPECT_EQ(d.Nro_doc_Receptor_Extranjero, QLatin1String(c.extranjero));
        EXPECT_EQ(d.Pais_Receptor, QLatin1String(c.pais));
        EXPECT_EQ(d.Serie, QStringLiteral("A"));
        EXPECT_EQ(d.Cae_Id, QStringLiteral("90") + anio + QStringLiteral("000") + QLatin1String(c.cfe) + u'0');
        EXPECT_EQ(d.CaeNroDesde, 1);
        EXPECT_EQ(d.CaeNroHasta, 100000);
        EXPECT_TRUE(d.CaeFechaVenc.endsWith(QStringLiteral("-12-31")));
        EXPECT_EQ(d.Forma_Pago, 2);
        EXPECT_EQ(d.Tipo_moneda, QStringLiteral("UYU"));
        EXPECT_EQ(d.Tasa_basica_iva, cfe::a_fijo4(22.0));
        EXPECT_EQ(d.Tasa_minima_iva, cfe::a_fijo4(10.0));
        ASSERT_EQ(d.Lineas.Count(), 1);
        EXPECT_EQ(d.Lineas.get_item(0)->Indicador_de_facturacion, 3);
    }

    // On behalf of a third party: the company named as principal.
    empresa_principal();
    nueva(QStringLiteral("F02"), clienteRut);
    linea(QStringLiteral("Flete"), 100);
    EDocumento d;
    ASSERT_TRUE(f->cargo_EDocumento(d, false));
    EXPECT_EQ(d.TipoCFE, QStringLiteral("141"));
    ASSERT_EQ(d.Complemento_Fiscal.Count(), 1);
    EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->NombreMdte, QLatin1String(kEmpresa));
    EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->DocMdte, QStringLiteral("212345670018"));
    EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->RUCEmisor, QStringLiteral("211111110007"));
}

// The transport program may pad a company's name with blanks, before or
// after an invoice on its behalf copied the name: the invoice still names
// its principal.
TEST_P(FacturaCfeTest, ThePrincipalIsFoundWhetherItsNameWasPaddedBeforeOrAfterTheInvoice)
{
    empresa_principal();
    const int codigo = empresa->codigo;
    const QString llano = QLatin1String(kEmpresa);
    const QString relleno = llano + QStringLiteral("   ");
    const struct {
        const char *caso;
        QString enEmpresas, enFactura;
    } casos[] = {
        {"padded after the invoice took the name", relleno, llano},
        {"the invoice took the padded name, trimmed since", llano, relleno},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(), QStringLiteral("update TR600110 set nombre = '%1' where codigo = %2").arg(c.enEmpresas).arg(codigo));
        nueva(QStringLiteral("F02"), clienteRut);
        f->empresa = c.enFactura;
        linea(QStringLiteral("Flete"), 100);
        EDocumento d;
        ASSERT_TRUE(f->cargo_EDocumento(d, false)) << cuadros();
        ASSERT_EQ(d.Complemento_Fiscal.Count(), 1);
        EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->DocMdte, QStringLiteral("212345670018"));
        EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->TipoDocMdte, 2);
        EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->NombreMdte.trimmed(), llano);
    }
}

TEST_P(FacturaCfeTest, DebitNoteAgainstAnInvoiceCarriesItsReference)
{
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 1000);
    ASSERT_TRUE(f->salvo()) << cuadros();
    ASSERT_EQ(f->numero, 1);

    nueva(QStringLiteral("113"), clienteRut);
    linea(QStringLiteral("Diferencia de tarifa"), 100);
    f->agregarReferencia(1, QStringLiteral("111"), QStringLiteral("A"));
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(
        filas(QStringLiteral("select factura, orden, esRefGlobal, cfeTipo, cfeSerie, cfeNro from facturasReferencias")),
        QStringList{QString::number(f->codigo) + QStringLiteral("|0|0|111|A|1")});
    ASSERT_EQ(ws->count(Route::EDoc), 2);
    const QString sobreXml = enviado();
    EXPECT_TRUE(sobreXml.contains(QStringLiteral("<TipoCFE>113</TipoCFE>"))) << sobreXml.toStdString();
    for (const char *ref : {"<TpoDocRef>111</TpoDocRef>", "<NroCFERef>1</NroCFERef>"})
        EXPECT_TRUE(sobreXml.contains(QLatin1String(ref))) << ref << sobreXml.toStdString();
}

// Outside production invoices and credit notes keep their internal kind and
// go out as the CFE type of their receiver: a debit note names them by that
// type, which is all the tax authority knows them by.
TEST_P(FacturaCfeTest, ADebitNoteNamesADocumentOfAnInternalKindByTheCfeTypeItWentOutAs)
{
    const struct {
        int cliente;
        const char *referido, *enElCfe;
    } casos[] = {
        {clienteRut, "F01", "111"}, {clienteRut, "C01", "112"},    {clienteRut, "F02", "141"},
        {clienteRut, "111", "111"}, {clienteCedula, "F01", "101"}, {clienteCedula, "C01", "102"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.referido) + " " + c.enElCfe);
        nueva(QStringLiteral("D01"), c.cliente);
        linea(QStringLiteral("Diferencia de tarifa"), 100);
        f->agregarReferencia(7, QLatin1String(c.referido), QStringLiteral("A"));
        EDocumento d;
        ASSERT_TRUE(f->cargo_EDocumento(d, false)) << cuadros();
        ASSERT_EQ(d.Referencias.Count(), 1);
        const Referencia &r = *d.Referencias.get_item(0);
        EXPECT_EQ(r.TipoDoc, QString::fromLatin1(c.enElCfe));
        EXPECT_EQ(r.Serie, QStringLiteral("A"));
        EXPECT_EQ(r.Numero, 7);
        // The stored reference keeps the kind the clerk chose.
        EXPECT_EQ(f->referencias.get_item(0)->TipoDoc, QLatin1String(c.referido));
    }
}

TEST_P(FacturaCfeTest, StoredTotalIsTheAmountToPayTheCfeCarriesAtTheRatesOfItsDate)
{
    // The basic rate is 22 % for the document's year and 10 % before and
    // after (the CFE carries no other rate).
    exec(db(), "update DGI00013 set hasta = '20231231', tasa = 10 where codigo = 3");
    exec(db(), "insert into DGI00013 (codigo, orden, desde, hasta, tasa) values (3, 1, '20240101', '20241231', 22)");
    exec(db(), "insert into DGI00013 (codigo, orden, desde, hasta, tasa) values (3, 2, '20250101', '20991231', 10)");
    nueva(QStringLiteral("111"), clienteRut);
    item_factura *basica = linea(QStringLiteral("Flete"), 1000);
    basica->CodRet = QStringLiteral("2181126");
    basica->tasaRet = 7;
    basica->MntSujetoaRet = 1000;
    basica->ValRetPerc = 70;
    item_factura *minima = linea(QStringLiteral("Seguro"), 333.335);
    minima->ivaIndicador = 2;
    minima->TasaIVA = 10;
    ASSERT_TRUE(f->salvo()) << cuadros();

    // 1000 + 220 VAT, 333.34 + 33.33 VAT (ties to even), 70 perceived.
    const QString sobreXml = enviado();
    EXPECT_TRUE(sobreXml.contains(QStringLiteral("<IVATasaBasica>22.00</IVATasaBasica>"))) << sobreXml.toStdString();
    EXPECT_TRUE(sobreXml.contains(QStringLiteral("<MntTotal>1586.67</MntTotal>"))) << sobreXml.toStdString();
    EXPECT_TRUE(sobreXml.contains(QStringLiteral("<MntPagar>1656.67</MntPagar>"))) << sobreXml.toStdString();
    EXPECT_DOUBLE_EQ(f->total, 1656.67);
    EXPECT_EQ(filas(QStringLiteral("select total, saldo from TR000043")),
              QStringList{QStringLiteral("1656.67|1656.67")});
    EXPECT_EQ(filas(QStringLiteral("select importe from TR000045")), QStringList{QStringLiteral("1656.67")});
}

TEST_P(FacturaCfeTest, ForeignCurrencyNeedsItsRateOfTheDayBeforeAnythingIsSaved)
{
    nueva(QStringLiteral("111"), clienteRut);
    f->moneda = 840;
    f->fecha = kFecha.addDays(1).startOfDay();
    linea(QStringLiteral("Flete"), 1000);
    const QStringList antes = todo();
    dialogos->clear();
    const factura::Grabacion g = f->salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.error, QStringLiteral("No se ingreso tipo de Cambio del dia 03/05/2024."));
    EXPECT_EQ(g.sinCae, QString());
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(f->codigo, 0);

    // With the rate of its day it is saved and the CFE carries the rate.
    f->fecha = kFecha.startOfDay();
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<TpoMoneda>USD</TpoMoneda><TpoCambio>40.500</TpoCambio>")))
        << enviado().toStdString();

    // Nothing is written as a CFE without e-invoicing: no rate needed.
    ambiente(0);
    nueva(QStringLiteral("111"), clienteRut);
    f->moneda = 840;
    f->fecha = kFecha.addDays(1).startOfDay();
    linea(QStringLiteral("Flete"), 10);
    EXPECT_TRUE(f->salvo()) << cuadros();
}

// A line an export CFE cannot carry (one typed by hand taxed at the basic
// rate) is told before the invoice takes a number, whether saved or numbered
// later, and nothing is saved: numbered, the CFE writer would refuse it and
// the clerk could only annul it. As an export it goes out.
TEST_P(FacturaCfeTest, AnExportInvoiceWithALineItsCfeDoesNotTakeIsToldBeforeItIsNumbered)
{
    rango_de_exportacion(90, "121");
    const auto exportacion = [&](bool proforma) {
        nueva(QStringLiteral("121"), clientePasaporte);
        f->moneda = 840;
        f->ClausulaVenta = QStringLiteral("FOB");
        f->Via_Transp = 1;
        f->proforma = proforma;
        item_factura *flete = linea(QStringLiteral("Flete internacional"), 1000);
        flete->iva = false;
        flete->ivaIndicador = 10;
        flete->TasaIVA = 0;
        linea(QStringLiteral("Gastos de despacho"), 100);
    };
    // A proforma is no CFE yet; it is told when it is to be numbered.
    rechazada_antes_del_numero(
        exportacion, QStringLiteral("La línea 2 tiene el indicador de facturación 3, que este tipo de CFE no admite"));

    // As an export the line goes out, and the invoice with it.
    exportacion(false);
    f->get_item(1)->iva = false;
    f->get_item(1)->ivaIndicador = 10;
    f->get_item(1)->TasaIVA = 0;
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(f->numero, 1);
    ASSERT_EQ(ws->count(Route::EDoc), 1) << f->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_EQ(enviado().count(QStringLiteral("<IndFact>10</IndFact>")), 2) << enviado().toStdString();
}

// An export debit note (123) is an export CFE as its invoice is: it carries
// the sale clause, mode and transport way the form gives it, and goes out.
TEST_P(FacturaCfeTest, AnExportDebitNoteCarriesItsExportDataAndGoesOut)
{
    rango_de_exportacion(90, "121");
    rango_de_exportacion(91, "123");
    for (const char *tipo : {"121", "123"}) {
        SCOPED_TRACE(tipo);
        nueva(QLatin1String(tipo), clientePasaporte);
        f->moneda = 840;
        f->ClausulaVenta = QStringLiteral("FOB");
        f->ModVenta = 1;
        f->Via_Transp = 1;
        if (QLatin1String(tipo) == QLatin1String("123"))
            f->agregarReferencia(1, QStringLiteral("121"), QStringLiteral("A"));
        item_factura *flete = linea(QStringLiteral("Flete internacional"), 1000);
        flete->iva = false;
        flete->ivaIndicador = 10;
        flete->TasaIVA = 0;
        ws->clearRequests();
        sale_con(QStringLiteral("<ClauVenta>FOB</ClauVenta><ModVenta>1</ModVenta>"
                                "<ViaTransp>1</ViaTransp>"));
        EXPECT_EQ(f->numero, 1);
    }
}

// A due date the CFE cannot carry (a year typed 2052 for 2025; the CFE's
// dates end with 2050) is told before the invoice takes a number, saved or
// numbered later from a proforma: numbered, the CFE writer would refuse it,
// the due date is locked and the clerk could only annul it.
TEST_P(FacturaCfeTest, ADueDateTheCfeCannotCarryIsToldBeforeTheInvoiceIsNumbered)
{
    const auto a_credito = [&](bool proforma) {
        nueva(QStringLiteral("111"), clienteRut);
        f->vencimiento = QDate(2052, 6, 15).startOfDay();
        f->proforma = proforma;
        linea(QStringLiteral("Flete"), 1000);
    };
    rechazada_antes_del_numero(a_credito,
                               QStringLiteral("La fecha de vencimiento (15/06/2052) no cabe en el formato del CFE"));

    // The last day the CFE takes goes out; a cash invoice carries no due date.
    a_credito(false);
    f->vencimiento = QDate(2050, 12, 31).startOfDay();
    sale_con(QStringLiteral("<FchVenc>2050-12-31</FchVenc>"));
    a_credito(false);
    f->formaPago = 0;
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(ws->count(Route::EDoc), 2) << f->ultimoEnvio.errores.join(u'|').toStdString();
}

// An invoice of more lines than its CFE holds (200 on an e-Factura; an
// invoice of many CRTs gets there) is told before it takes a number, saved
// or numbered later from a proforma: numbered, the CFE writer would refuse
// it and the clerk could only annul it. An e-Ticket holds 700.
TEST_P(FacturaCfeTest, MoreLinesThanTheCfeHoldsAreToldBeforeTheInvoiceIsNumbered)
{
    const auto con_lineas = [&](const char *tipo, int cliente, int n, bool proforma) {
        nueva(QLatin1String(tipo), cliente);
        f->proforma = proforma;
        for (int i = 1; i <= n; ++i)
            linea(QStringLiteral("Flete %1").arg(i), 10);
    };
    rechazada_antes_del_numero([&](bool proforma) { con_lineas("111", clienteRut, 201, proforma); },
                               QStringLiteral("El documento tiene 201 líneas; este tipo de CFE admite hasta 200"));

    const struct {
        const char *tipo;
        int cliente, lineas;
    } caben[] = {{"111", clienteRut, 200}, {"101", clienteCedula, 201}};
    for (const auto &c : caben) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.lineas));
        ws->clearRequests();
        con_lineas(c.tipo, c.cliente, c.lineas, false);
        sale_con(QStringLiteral("<CantLinDet>%1</CantLinDet>").arg(c.lineas));
    }
}

// A line or a total the CFE cannot carry (an amount past 15 whole digits, a
// unit price past 11, a quantity past 14) is told before the invoice takes a
// number, saved or numbered later from a proforma: numbered, the CFE writer
// would refuse it and the clerk could only annul it.
TEST_P(FacturaCfeTest, AnAmountTheCfeCannotCarryIsToldBeforeTheInvoiceIsNumbered)
{
    const struct {
        double importe, cantidad;
        int lineas;
        const char *rechazo;
    } casos[] = {
        // A line of a hundred thousand million at quantity 1 is its unit price.
        {1e11, 0, 1, "El precio unitario de la línea 1 (100000000000.000000) no cabe en el formato del CFE"},
        {1e15, 1e5, 1, "El importe de la línea 1 (1000000000000000.00) no cabe en el formato del CFE"},
        {1e14, 1e14, 1, "La cantidad de la línea 1 (100000000000000.000) no cabe en el formato del CFE"},
        // Lines that fit, adding up past what a total holds.
        {5e14, 1e5, 2, "El neto gravado a tasa básica (1000000000000000.00) no cabe en el formato del CFE"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        rechazada_antes_del_numero(
            [&](bool proforma) {
                nueva(QStringLiteral("111"), clienteRut);
                f->proforma = proforma;
                for (int i = 1; i <= c.lineas; ++i)
                    linea(QStringLiteral("Flete %1").arg(i), c.importe)->Cantidad = c.cantidad;
            },
            QString::fromUtf8(c.rechazo));
    }

    // The largest unit price a CFE holds goes out.
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 99999999999.99);
    sale_con(QStringLiteral("<PrecioUnitario>99999999999.990000</PrecioUnitario>"));
}

// The receiver's number goes where the CFE carries a number of its
// tax-authority document type: a NIE (the number Uruguay gives a foreigner)
// as a Uruguayan document, as a RUT or an identity card; other documents,
// passports, DNI and NIFE as foreign ones.
TEST_P(FacturaCfeTest, TheReceiversNumberGoesAsItsTaxAuthorityDocumentTypeIsCarried)
{
    const struct {
        int dgi;
        bool uruguayo;
    } casos[] = {{1, true}, {4, false}, {5, false}, {6, false}, {7, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dgi);
        clientes->inicializo();
        ASSERT_TRUE(clientes->cargo_por_id(clientePasaporte, false));
        clientes->TipoDocumentoDGI = c.dgi;
        clientes->NumeroDocumento = QStringLiteral(" 98765432 ");
        ASSERT_TRUE(clientes->salvo(false));
        nueva(QStringLiteral("F01"), clientePasaporte);
        linea(QStringLiteral("Flete"), 100);
        EDocumento d;
        ASSERT_TRUE(f->cargo_EDocumento(d, false)) << cuadros();
        EXPECT_EQ(d.TipoCFE, QStringLiteral("101"));
        EXPECT_EQ(d.Tipo_doc_Receptor, c.dgi);
        EXPECT_EQ(d.Nro_doc_Receptor_Uruguayo, c.uruguayo ? QStringLiteral("98765432") : QString());
        EXPECT_EQ(d.Nro_doc_Receptor_Extranjero, c.uruguayo ? QString() : QStringLiteral("98765432"));
    }
}

// A receiver named by a RUT that fails its check (a digit mistyped in the
// client's master) is told before the invoice takes a number, saved or
// numbered later from a proforma: numbered, the CFE writer would refuse it
// and the clerk could only annul it. Points and dashes are no fault.
TEST_P(FacturaCfeTest, AReceiversRutThatFailsItsCheckIsToldBeforeTheInvoiceIsNumbered)
{
    const auto rut = [&](const char *numero) {
        clientes->inicializo();
        ASSERT_TRUE(clientes->cargo_por_id(clienteRut, false));
        clientes->NumeroDocumento = QLatin1String(numero);
        ASSERT_TRUE(clientes->salvo(false));
    };
    // The last one is the right RUT typed with one digit more.
    for (const char *malo : {"212222220004", "21.222222.000-4", "21222222000", "21.222222.000-31"}) {
        for (const char *tipo : {"111", "F01"}) {
            SCOPED_TRACE(std::string(malo) + " " + tipo);
            rut(malo);
            rechazada_antes_del_numero(
                [&](bool proforma) {
                    nueva(QLatin1String(tipo), clienteRut);
                    f->proforma = proforma;
                    linea(QStringLiteral("Flete"), 100);
                },
                QStringLiteral("Rut del destinatario Invalido"));
        }
    }

    rut("21.222222.000-3");
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 100);
    sale_con(QStringLiteral("<DocRecep>212222220003</DocRecep>"));
}

// A receiver the CFE cannot name as the client's master holds it (no
// country, an e-Factura's RUT of another country, a foreign client without
// its document number or with one longer than the CFE holds, an identity
// card whose check digit fails, which the service refuses) is told before
// the invoice takes a number, saved or numbered later from a proforma:
// numbered, the CFE writer would refuse it and the clerk could only annul
// it. Mended in the master, it goes out.
TEST_P(FacturaCfeTest, AReceiverTheCfeCannotNameIsToldBeforeTheInvoiceIsNumbered)
{
    rango_de_exportacion(90, "121");
    const auto cambio_cliente = [&](int cliente, int pais, const QString &documento) {
        clientes->inicializo();
        ASSERT_TRUE(clientes->cargo_por_id(cliente, false));
        clientes->Pais = pais;
        clientes->NumeroDocumento = documento;
        ASSERT_TRUE(clientes->salvo(false));
    };
    const auto prepara = [&](const char *tipo, int cliente, bool proforma) {
        nueva(QLatin1String(tipo), cliente);
        f->proforma = proforma;
        if (QLatin1String(tipo) == QLatin1String("121")) {
            f->moneda = 840;
            f->ClausulaVenta = QStringLiteral("FOB");
            f->Via_Transp = 1;
        }
        item_factura *l = linea(QStringLiteral("Flete internacional"), 1000);
        if (QLatin1String(tipo) == QLatin1String("121")) {
            l->iva = false;
            l->ivaIndicador = 10;
            l->TasaIVA = 0;
        }
    };
    const struct {
        const char *tipo;
        int cliente, pais;
        const char *documento, *rechazo, *bueno, *enviado;
    } casos[] = {
        {"111", clienteRut, 0, kRutCliente, "Pais del Receptor Invalido", kRutCliente,
         "<CodPaisRecep>UY</CodPaisRecep>"},
        {"F01", clienteRut, 0, kRutCliente, "Pais del Receptor Invalido", kRutCliente,
         "<CodPaisRecep>UY</CodPaisRecep>"},
        {"111", clienteRut, 2, kRutCliente, "El receptor de un e-Factura debe tener RUT uruguayo", kRutCliente,
         "<DocRecep>212222220003</DocRecep>"},
        {"121", clientePasaporte, 2, "", "Nro de Documento de Receptor Extranjero invalido", "FX123456",
         "<DocRecepExt>FX123456</DocRecepExt>"},
        {"121", clientePasaporte, 2, "CNPJ 12.345.678/0001-90",
         "El documento del receptor (CNPJ 12.345.678/0001-90) tiene más de 20 caracteres", "12.345.678/0001-90",
         "<DocRecepExt>12.345.678/0001-90</DocRecepExt>"},
        {"121", clienteCedula, 1, "1.234.567-3", "Cedula del receptor invalida.", "1.234.567-2",
         "<DocRecep>12345672</DocRecep>"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.rechazo);
        cambio_cliente(c.cliente, c.pais, QLatin1String(c.documento));
        ws->clearRequests();
        rechazada_antes_del_numero([&](bool proforma) { prepara(c.tipo, c.cliente, proforma); },
                                   QString::fromUtf8(c.rechazo));

        // Mended in the master, the invoice is numbered and goes out.
        cambio_cliente(c.cliente, c.cliente == clientePasaporte ? 2 : 1, QLatin1String(c.bueno));
        ws->clearRequests();
        prepara(c.tipo, c.cliente, false);
        sale_con(QLatin1String(c.enviado));
    }
}

// An e-Factura names a Uruguayan RUT. A proforma of one saved while its
// client had a RUT, numbered once the client's tax-authority document is
// an identity card, is told before it takes a number, as one saved
// numbered for such a client is.
TEST_P(FacturaCfeTest, AnEFacturaForAClientWithoutRutIsToldBeforeItIsNumbered)
{
    rechazada_antes_del_numero(
        [&](bool proforma) {
            nueva(QStringLiteral("111"), clienteCedula);
            f->proforma = proforma;
            linea(QStringLiteral("Flete internacional"), 1000);
        },
        QStringLiteral("El receptor de un e-Factura debe tener RUT uruguayo"));
}

// An e-Ticket names its receiver from the minimum amount on (5000 pesos
// here): above it, a foreign client without its document number is told
// before the invoice takes a number, saved or numbered later from a
// proforma; below it the e-Ticket goes out without naming its receiver.
TEST_P(FacturaCfeTest, AnETicketNamingAReceiverItCannotNameIsToldBeforeItIsNumbered)
{
    exec(db(), QStringLiteral("update iclientes set numerodocumento = '' where codigo = %1").arg(clientePasaporte));
    rechazada_antes_del_numero(
        [&](bool proforma) {
            nueva(QStringLiteral("F01"), clientePasaporte);
            f->proforma = proforma;
            linea(QStringLiteral("Flete internacional"), 10000);
        },
        QStringLiteral("Nro de Documento de Receptor Extranjero invalido"));

    ws->clearRequests();
    nueva(QStringLiteral("F01"), clientePasaporte);
    linea(QStringLiteral("Flete internacional"), 100);
    sale_con(QStringLiteral("<TipoCFE>101</TipoCFE>"));
    EXPECT_FALSE(enviado().contains(QStringLiteral("<Receptor>"))) << enviado().toStdString();
}

// With "Siempre enviar Receptor del CFE" an e-Ticket names its receiver
// whatever its amount: one below the minimum goes out naming it, and one
// whose receiver the CFE cannot name is told before it takes a number.
TEST_P(FacturaCfeTest, AnETicketAlwaysNamingItsReceiverNamesItBelowTheMinimum)
{
    exec(db(), QStringLiteral("update DGI00004 set envia_recep = 1 where 1=1"));
    config->cargo();
    nueva(QStringLiteral("F01"), clienteCedula);
    linea(QStringLiteral("Flete internacional"), 100);
    sale_con(QStringLiteral("<TipoCFE>101</TipoCFE>"));
    EXPECT_TRUE(enviado().contains(QStringLiteral("<TipoDocRecep>3</TipoDocRecep>"))) << enviado().toStdString();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<DocRecep>12345672</DocRecep>"))) << enviado().toStdString();

    ws->clearRequests();
    exec(db(), QStringLiteral("update iclientes set numerodocumento = '' where codigo = %1").arg(clientePasaporte));
    rechazada_antes_del_numero(
        [&](bool proforma) {
            nueva(QStringLiteral("F01"), clientePasaporte);
            f->proforma = proforma;
            linea(QStringLiteral("Flete internacional"), 100);
        },
        QStringLiteral("Nro de Documento de Receptor Extranjero invalido"));
}

// A withholding receipt issued from the invoice form whose lines name no
// retention code would go out as an e-Resguardo without retentions, which
// its writer refuses: it is told before it takes a number, saved or
// numbered later from a proforma. With its code it goes out.
TEST_P(FacturaCfeTest, AWithholdingReceiptWithoutRetentionsIsToldBeforeItIsNumbered)
{
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (91, '90240001820', 'A', 1, 100000, '182', '20240101', '20991231', 1)");
    config->cargo();
    const auto resguardo = [&](bool proforma, const QString &codigo) {
        nueva(QStringLiteral("182"), clienteRut);
        f->proforma = proforma;
        item_factura *l = linea(QStringLiteral("Retencion IRAE"), 45);
        l->iva = false;
        l->ivaIndicador = 0;
        l->TasaIVA = 0;
        l->CodRet = codigo;
        l->tasaRet = 12;
        l->MntSujetoaRet = 375;
        l->ValRetPerc = 45;
    };
    rechazada_antes_del_numero([&](bool proforma) { resguardo(proforma, QString()); },
                               QStringLiteral("El e-Resguardo no tiene retenciones"));

    ws->clearRequests();
    resguardo(false, QStringLiteral("2183-001"));
    sale_con(QStringLiteral("<TipoCFE>182</TipoCFE>"));
}

// An issuer the CFE cannot carry as the settings hold it (a branch code
// that is no number of up to four digits, none, a RUT of other than twelve
// digits) is told before the invoice takes a number, saved or numbered later
// from a proforma: numbered, its CFE would be refused and the number left
// taken. Mended in the settings, the invoice goes out under that branch.
TEST_P(FacturaCfeTest, AnIssuerTheCfeCannotCarryIsToldBeforeTheInvoiceIsNumbered)
{
    const auto emisor = [&](const char *rut, const char *sucursal) {
        exec(db(), QStringLiteral("update DGI00004 set rut = '%1', sucursal = '%2' where 1=1")
                       .arg(QLatin1String(rut), QLatin1String(sucursal)));
        config->cargo();
    };
    const QString revise = QStringLiteral("; revise la configuración de facturación electrónica");
    const struct {
        const char *rut, *sucursal, *rechazo;
    } casos[] = {
        {"211111110007", "Central",
         "El código DGI de la sucursal del emisor (Central) no es un número de hasta 4 cifras"},
        {"211111110007", "12345", "El código DGI de la sucursal del emisor (12345) no es un número de hasta 4 cifras"},
        {"211111110007", "  ", "Falta el código DGI de la sucursal del emisor"},
        {"21111111", "1", "RUT del emisor inválido"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        emisor(c.rut, c.sucursal);
        ws->clearRequests();
        rechazada_antes_del_numero(
            [&](bool proforma) {
                nueva(QStringLiteral("111"), clienteRut);
                f->proforma = proforma;
                linea(QStringLiteral("Flete internacional"), 1000);
            },
            QString::fromUtf8(c.rechazo) + revise);
    }

    emisor("211111110007", "7");
    ws->clearRequests();
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete internacional"), 1000);
    sale_con(QStringLiteral("<CdgDGISucur>7</CdgDGISucur>"));
}

// A proforma sent with numbering while the settings hold a branch code its
// CFE cannot carry is told why and takes no number; mended in the settings,
// it is numbered and goes out under that branch.
TEST_P(FacturaCfeTest, AProformaSentUnderABranchCodeTheCfeCannotCarryTakesNoNumber)
{
    exec(db(), QStringLiteral("update DGI00004 set sucursal = 'Central' where 1=1"));
    config->cargo();
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 500);
    f->proforma = true;
    ASSERT_TRUE(f->salvo()) << cuadros();
    f->proforma = false;
    const QStringList antes = todo();
    EXPECT_EQ(f->Envio_Dgi(true), ESobre::Envio::NoEnviado);
    EXPECT_TRUE(f->ultimoEnvio.informes.contains(
        QStringLiteral("El código DGI de la sucursal del emisor (Central) no es un número de hasta 4 cifras; revise la "
                       "configuración de facturación electrónica")))
        << f->ultimoEnvio.informes.join(u'|').toStdString();
    EXPECT_EQ(f->numero, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(Route::EDoc), 0);

    exec(db(), QStringLiteral("update DGI00004 set sucursal = '7' where 1=1"));
    ASSERT_EQ(f->Envio_Dgi(true), ESobre::Envio::Registrado) << cuadros();
    EXPECT_GT(f->numero, 0);
    EXPECT_TRUE(enviado().contains(QStringLiteral("<CdgDGISucur>7</CdgDGISucur>"))) << enviado().toStdString();
}

// On behalf of a principal company whose country the CFE cannot name (a
// country with no alphabetic code in the countries catalogue, or one that is
// no code the CFE takes), the invoice is refused before it takes a number:
// numbered, its CFE would be refused and the number left taken. With the
// code mended in the catalogue, the invoice goes out naming that country.
TEST_P(FacturaCfeTest, APrincipalsCountryTheCfeCannotNameIsToldBeforeTheInvoiceIsNumbered)
{
    exec(dna, QStringLiteral("insert into DUA00007 (codigo, nombre) values (3, 'PARAGUAY')"));
    empresa_principal();
    empresa->pais = 3;
    empresa->salvo();
    const struct {
        const char *codigo, *rechazo;
    } casos[] = {
        {nullptr, "El país de la empresa por cuenta de la que se emite no tiene código para el CFE; complételo en "
                  "el catálogo de países"},
        {"", "El país de la empresa por cuenta de la que se emite no tiene código para el CFE; complételo en el "
             "catálogo de países"},
        {"PYG", "El país de la empresa por cuenta de la que se emite (PYG) no es un código que admita el CFE; "
                "corríjalo en el catálogo de países"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo ? c.codigo : "null");
        const QString codigo = c.codigo ? QStringLiteral("'%1'").arg(QLatin1String(c.codigo)) : QStringLiteral("null");
        exec(dna, QStringLiteral("update DUA00007 set codigo_pais = %1 where codigo = 3").arg(codigo));
        ws->clearRequests();
        rechazada_antes_del_numero(
            [&](bool proforma) {
                nueva(QStringLiteral("F02"), clienteRut);
                f->proforma = proforma;
                linea(QStringLiteral("Flete internacional"), 1000);
            },
            QString::fromUtf8(c.rechazo));
    }

    exec(dna, QStringLiteral("update DUA00007 set codigo_pais = 'PY' where codigo = 3"));
    ws->clearRequests();
    nueva(QStringLiteral("F02"), clienteRut);
    linea(QStringLiteral("Flete internacional"), 1000);
    sale_con(QStringLiteral("<Pais>PY</Pais>"));
}

TEST_P(FacturaCfeTest, ADocumentNumberedEarlierIsSentWithItsRegisteredNumber)
{
    // Numbered without e-invoicing, sent later.
    ambiente(0);
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 1000);
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(ws->count(Route::EDoc), 0);
    ambiente(1);
    ASSERT_EQ(f->Envio_Dgi(false), ESobre::Envio::Registrado) << cuadros();
    const FakeEfactService::Request r = ws->last(Route::EDoc);
    ASSERT_EQ(r.documents.size(), 1);
    EXPECT_EQ(r.documents.first().serie, QStringLiteral("A"));
    EXPECT_EQ(r.documents.first().numero, 1);
    EXPECT_TRUE(r.envelope.contains(QStringLiteral("<CAE_ID>90240001110</CAE_ID>"))) << r.envelope.toStdString();

    // A document saved without a number gets it when sent with numbering,
    // and keeps it.
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 500);
    f->proforma = true;
    ASSERT_TRUE(f->salvo()) << cuadros();
    f->proforma = false;
    ASSERT_EQ(f->Envio_Dgi(true), ESobre::Envio::Registrado) << cuadros();
    EXPECT_EQ(f->numero, 2);
    EXPECT_EQ(filas(QStringLiteral("select numero, serie from TR000043 where codigo = %1").arg(f->codigo)),
              QStringList{QStringLiteral("2|A")});
    EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, 2);
}

// An invoice stored while line amounts were amounts, or while they were unit
// prices, reads as it was stored once the setting is switched: its CFE sent
// later and its print's subtotal are the 3 units it charged (the switch
// made them 900 or 100).
TEST_P(FacturaCfeTest, AStoredInvoiceReadsItsAmountsAsStoredAfterTheSettingChanges)
{
    const struct {
        bool porCantidad;
        double importe; // as the line stores it
    } casos[] = {{false, 300}, {true, 100}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porCantidad ? "unit prices" : "amounts");
        configuracion->cantidadPorImporte = c.porCantidad;
        ambiente(0);
        nueva(QStringLiteral("111"), clienteRut);
        linea(QStringLiteral("Flete"), c.importe)->Cantidad = 3;
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int k = f->codigo;
        ASSERT_DOUBLE_EQ(f->total, 366);

        configuracion->cantidadPorImporte = !c.porCantidad;
        ambiente(1);
        ASSERT_TRUE(f->cargo1(k));
        ASSERT_EQ(f->Envio_Dgi(false), ESobre::Envio::Registrado) << cuadros();
        const QString sobreXml = enviado();
        for (const char *texto : {"<MontoItem>300.00</MontoItem>", "<MntPagar>366.00</MntPagar>"})
            EXPECT_TRUE(sobreXml.contains(QLatin1String(texto))) << texto << "\n" << sobreXml.toStdString();
        EXPECT_EQ(f->subtotal().texto(2), QStringLiteral("300.00"));
        EXPECT_EQ(f->doy_total_enMemoria().texto(2), QStringLiteral("366.00"));
        EXPECT_EQ(filas(QStringLiteral("select total, saldo from TR000043 where codigo = %1").arg(k)),
                  QStringList{QStringLiteral("366|366")});

        // A new invoice takes the setting as it is now.
        nueva(QStringLiteral("111"), clienteRut);
        linea(QStringLiteral("Flete"), 100)->Cantidad = 3;
        EXPECT_EQ(f->subtotal().texto(2), QLatin1String(c.porCantidad ? "100.00" : "300.00"));
    }
    configuracion->cantidadPorImporte = false;
}

// An invoice whose stored total neither reading meets to the cent (366.01,
// as an older release may have rounded it) reads the way that comes nearer
// it, whoever opens it: the 3 units it charged, 300.00 + VAT, not 900.00
// or 100.00 by the setting of the workstation.
TEST_P(FacturaCfeTest, AStoredInvoiceATotalOffByACentReadsTheNearerWay)
{
    const struct {
        bool porCantidad;
        double importe; // as the line stores it
    } casos[] = {{false, 300}, {true, 100}};
    for (const auto &c : casos)
        for (const bool ajuste : {false, true}) {
            SCOPED_TRACE(QStringLiteral("stored as %1, opened where amounts are %2")
                             .arg(QLatin1String(c.porCantidad ? "unit prices" : "amounts"),
                                  QLatin1String(ajuste ? "unit prices" : "amounts"))
                             .toStdString());
            configuracion->cantidadPorImporte = c.porCantidad;
            nueva(QStringLiteral("111"), clienteRut);
            linea(QStringLiteral("Flete"), c.importe)->Cantidad = 3;
            ASSERT_TRUE(f->salvo()) << cuadros();
            const int k = f->codigo;
            exec(db(), QStringLiteral("update TR000043 set total = 366.01 where codigo = %1").arg(k));

            configuracion->cantidadPorImporte = ajuste;
            ASSERT_TRUE(f->cargo1(k));
            EXPECT_EQ(f->subtotal().texto(2), QStringLiteral("300.00"));
            EXPECT_EQ(f->doy_total_enMemoria().texto(2), QStringLiteral("366.00"));
        }
    configuracion->cantidadPorImporte = false;
}

// A series read back padded to its column (as a CHAR column of an older
// table keeps it) is still the series the number was claimed in: the
// invoice loaded is sent with it, and its PDF is the one of that series.
TEST_P(FacturaCfeTest, AnInvoiceWhoseStoredSeriesIsPaddedIsSentInItsSeries)
{
    ambiente(0);
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 1000);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int codigo = f->codigo;
    exec(db(), QStringLiteral("update TR000043 set serie = 'A  ' where codigo = %1").arg(codigo));

    ASSERT_TRUE(f->cargo1(codigo));
    EXPECT_EQ(f->Serie, QStringLiteral("A"));
    EXPECT_EQ(config->ruta_pdf(f->TipoCFE, f->Serie, f->numero),
              config->ruta_pdf(QStringLiteral("111"), QStringLiteral("A"), 1));
    ambiente(1);
    ASSERT_EQ(f->Envio_Dgi(false), ESobre::Envio::Registrado) << cuadros();
    const FakeEfactService::Request r = ws->last(Route::EDoc);
    ASSERT_EQ(r.documents.size(), 1);
    EXPECT_EQ(r.documents.first().serie, QStringLiteral("A"));
    EXPECT_EQ(r.documents.first().numero, 1);
}

// The invoice is saved and numbered before it is posted. When the service's
// answer cannot be written into the register, the clerk learns that the
// invoice is saved and its answer is not; sending it again records the
// answer under the same number.
TEST_P(FacturaCfeTest, AnAnswerTheRegisterCannotTakeLeavesTheInvoiceSavedToBeSentAgain)
{
    // The QR store, written with the register row, is out of reach.
    exec(db(), QStringLiteral("alter table DGI00007 rename to DGI00007_aparte"));
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 1000);
    factura::Grabacion g;
    ASSERT_NO_THROW(g = f->salvo());
    EXPECT_TRUE(g.grabado);
    EXPECT_EQ(g.error, QString());
    EXPECT_EQ(g.informacion, QStringLiteral("Emitido : E-Factura A 1"));
    EXPECT_EQ(f->ultimoEnvio, ESobre::Envio::Rechazado);
    ASSERT_EQ(f->ultimoEnvio.errores.size(), 1) << f->ultimoEnvio.errores.join(u'|').toStdString();
    const QString aviso = f->ultimoEnvio.errores.first();
    EXPECT_TRUE(aviso.startsWith(
        QStringLiteral("El servicio recibió el CFE 111 A 1, pero su respuesta no se pudo registrar: ")))
        << aviso.toStdString();
    EXPECT_TRUE(
        aviso.endsWith(QStringLiteral("\nEl documento quedó guardado. Envíelo de nuevo para registrar la respuesta.")))
        << aviso.toStdString();
    // Saved and numbered; its register row waits for the answer, and no PDF
    // or mail went out.
    EXPECT_EQ(filas(QStringLiteral("select numero, serie from TR000043")), QStringList{QStringLiteral("1|A")});
    EXPECT_EQ(filas(QStringLiteral("select numero, estado from DGI00002")), QStringList{QStringLiteral("1|IN")});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002 where CodSeg is not null and CodSeg <> ''")), 0);
    EXPECT_TRUE(QDir(carpetaPdf).entryList(QDir::Files).isEmpty());

    // Sent again once the register can take it: the same number, answered.
    exec(db(), QStringLiteral("alter table DGI00007_aparte rename to DGI00007"));
    ws->clearRequests();
    ASSERT_EQ(f->Envio_Dgi(true), ESobre::Envio::Registrado) << f->ultimoEnvio.errores.join(u'|').toStdString();
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, 1);
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(filas(QStringLiteral("select numero, CodSeg from DGI00002")),
              QStringList{QStringLiteral("1|") +
                          FakeEfactService::securityCode(QStringLiteral("111"), QStringLiteral("A"), 1)});
    EXPECT_EQ(QDir(carpetaPdf).entryList(QDir::Files), QStringList{QStringLiteral("111A0000000001.pdf")});
}

TEST_P(FacturaCfeTest, ProformaPdfIsAlwaysNamedProformaAndAMissingFolderIsTold)
{
    nueva(QStringLiteral("F01"), clienteCedula);
    f->proforma = true;
    linea(QStringLiteral("Flete"), 1000);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const QString pdf = carpetaPdf + QStringLiteral("/PROFORMA.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    const qint64 primero = QFileInfo(pdf).size();
    EXPECT_GT(primero, 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002")), 0);

    // Overwritten by the next one.
    linea(QStringLiteral("Seguro"), 20);
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(QDir(carpetaPdf).entryList(QDir::Files), QStringList{QStringLiteral("PROFORMA.pdf")});

    // The proforma is saved even when its PDF cannot be written.
    exec(db(), QStringLiteral("update DGI00004 set dirPdf = '%1/no_existe' where 1=1").arg(tempDir()));
    config->cargo();
    dialogos->clear();
    const factura::Grabacion g = f->salvo();
    ASSERT_TRUE(g) << cuadros();
    EXPECT_EQ(g.error, QStringLiteral("El documento se guardo, pero no se pudo crear su PDF: Error al crear pdf. "
                                      "El directorio %1/no_existe no existe")
                           .arg(tempDir()));
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
}

// On a desktop with nothing to show a PDF the proforma's PDF is made all
// the same, and what is told is that it could not be shown.
TEST_P(FacturaCfeTest, AProformaPdfNothingShowsIsMadeAndToldAsNotShown)
{
    nueva(QStringLiteral("F01"), clienteCedula);
    f->proforma = true;
    linea(QStringLiteral("Flete"), 1000);
    orv::setAbridor([](const QUrl &) { return false; });
    const factura::Grabacion g = f->salvo();
    ASSERT_TRUE(g) << cuadros();
    const QString pdf = carpetaPdf + QStringLiteral("/PROFORMA.pdf");
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(g.pdfProforma);
    EXPECT_EQ(g.error, QStringLiteral("El documento se guardo, pero no se pudo mostrar su PDF: No se pudo abrir el "
                                      "archivo ") +
                           pdf + QStringLiteral(": no hay un programa para abrirlo"));
}

// A proforma takes no number and so no CAE: its PDF shows none, also for a
// kind the program numbers itself with a CAE of its own making.
TEST_P(FacturaCfeTest, AProformaPrintsNoCae)
{
    for (const char *tipo : {"F01", "111"}) {
        SCOPED_TRACE(tipo);
        nueva(QLatin1String(tipo), clienteRut);
        f->proforma = true;
        linea(QStringLiteral("Flete"), 1000);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const EDocumento &d = *sobre->get_item(0);
        EXPECT_TRUE(d.proforma);
        EXPECT_EQ(d.Cae_Id, QString());
        EXPECT_EQ(d.CaeNroDesde, 0);
        EXPECT_EQ(d.CaeNroHasta, 0);
        EXPECT_EQ(d.CaeFechaVenc, QString());
        const QString texto = paginas_pdf(carpetaPdf + QStringLiteral("/PROFORMA.pdf")).join(u'\f');
        EXPECT_TRUE(texto.contains(QStringLiteral("Borrador de"))) << texto.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("N° de CAE: *\n")).match(texto).hasMatch())
            << texto.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Rango: *\n")).match(texto).hasMatch()) << texto.toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002")), 0);
    }
}

TEST_P(FacturaCfeTest, EveryKindIsRegisteredUnderTheTypeItIsPostedAsAndTheAnswerUpdatesThatRow)
{
    // Internal kinds are claimed under the CFE type they are posted as; a
    // kind whose type has no range takes the number from its own ranges.
    exec(db(), QStringLiteral("delete from DGI00005 where tipo_documento = '101'"));
    config->cargo();
    const struct {
        const char *tipo;
        int cliente;
        const char *registrado;
    } casos[] = {
        {"F01", clienteRut, "111"},
        {"F01", clienteCedula, "101"}, // numbered from the F01 range
        {"111", clienteRut, "111"},
        {"D01", clienteCedula, "103"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.registrado);
        ws->clearRequests();
        nueva(QLatin1String(c.tipo), c.cliente);
        if (factura::esNotaDeDebito(f->TipoCFE))
            f->agregarReferencia(1, QStringLiteral("101"), QStringLiteral("A"));
        linea(QStringLiteral("Flete"), 100);
        ASSERT_TRUE(f->salvo()) << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 1);
        ASSERT_EQ(ws->last(Route::EDoc).documents.size(), 1);
        EXPECT_EQ(ws->last(Route::EDoc).documents.first().tipo, QLatin1String(c.registrado));
        // One row, claimed with the number and completed by the answer (the
        // service's CAE and security code).
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, serie, numero, TipoDoc, CaeId, CodSeg from DGI00002 "
                                       "where CodigoDoc = %1")
                            .arg(f->codigo)),
                  QStringList{QStringLiteral("%1|A|%2|F|%3|%4")
                                  .arg(QLatin1String(c.registrado))
                                  .arg(f->numero)
                                  .arg(QStringLiteral("90240001110"),
                                       FakeEfactService::securityCode(QLatin1String(c.registrado), QStringLiteral("A"),
                                                                      f->numero))})
            << cuadros();
        // The document keeps its kind.
        EXPECT_EQ(f->doy_tipoCFE(f->codigo), QLatin1String(c.tipo));
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002 where numero = %1 and TipoCFE = '%2'")
                             .arg(f->numero)
                             .arg(QLatin1String(c.registrado))),
                  1);
    }
}

// Outside production an invoice keeps its internal kind; sent again after
// its client's document changed, it is the CFE it was registered as, under
// the same number, or nothing when that CFE cannot name the receiver now;
// its register row keeps its type either way.
TEST_P(FacturaCfeTest, AnInvoiceSentAgainIsTheCfeItWasRegisteredAsWhateverItsClientsDocumentIsNow)
{
    const struct {
        int cliente;
        int tipoDocNuevo;
        const char *documentoNuevo, *registrado, *error;
    } casos[] = {
        {clienteCedula, tdRut, kRutCliente, "101", ""},
        // An e-Factura names a RUT: the writer refuses it and says why.
        {clienteRut, tdCedula, "3.456.789-1", "111", "Error: El receptor de un e-Factura debe tener RUT uruguayo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.registrado);
        nueva(QStringLiteral("F01"), c.cliente);
        linea(QStringLiteral("Flete"), 100);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int k = f->codigo, nro = f->numero;
        ASSERT_EQ(ws->last(Route::EDoc).documents.first().tipo, QLatin1String(c.registrado));

        cambio_documento(c.cliente, c.tipoDocNuevo, c.documentoNuevo);
        ws->clearRequests();
        f->inicializar();
        ASSERT_TRUE(f->cargo1(k));
        const ESobre::Envio envio = f->Envio_Dgi(true);
        if (*c.error) {
            EXPECT_EQ(envio.errores, QStringList{QLatin1String(c.error)});
            EXPECT_EQ(ws->count(Route::EDoc), 0);
        } else {
            ASSERT_EQ(envio, ESobre::Envio::Registrado) << envio.errores.join(u'|').toStdString();
            ASSERT_EQ(ws->count(Route::EDoc), 1);
            EXPECT_EQ(ws->last(Route::EDoc).documents.first().tipo, QLatin1String(c.registrado));
            EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, nro);
        }
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero from DGI00002 where CodigoDoc = %1").arg(k)),
                  QStringList{QStringLiteral("%1|%2").arg(QLatin1String(c.registrado)).arg(nro)});
    }
}

TEST_P(FacturaCfeTest, ARowClaimedUnderTheInternalKindBeforeTakesTheTypeTheAnswerNames)
{
    nueva(QStringLiteral("F01"), clienteRut);
    linea(QStringLiteral("Flete"), 100);
    ambiente(0);
    ASSERT_TRUE(f->salvo()) << cuadros();
    // As an older release left it.
    exec(db(), QStringLiteral("update DGI00002 set TipoCFE = 'F01' where CodigoDoc = %1").arg(f->codigo));
    ambiente(1);
    ASSERT_EQ(f->Envio_Dgi(false), ESobre::Envio::Registrado) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero from DGI00002")),
              QStringList{QStringLiteral("111|%1").arg(f->numero)});
}

// A proforma made before the site went into production is of the internal
// kind "F01". Numbered in production, whether saved again as an invoice or
// numbered from the numbering form, it is claimed and posted as the e-Factura
// it becomes and is that CFE from then on: its kind is stored as 111, so the
// PDF the invoice form then offers is found under that type. Outside
// production it keeps its kind.
TEST_P(FacturaCfeTest, AnInternalProformaNumberedInProductionBecomesTheCfeItIsPostedAs)
{
    const struct {
        int ambiente;
        bool alGuardar; // saved again without the proforma mark; else numerar
        const char *tipo;
    } casos[] = {{1, true, "F01"}, {1, false, "F01"}, {2, true, "111"}, {2, false, "111"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(
            QStringLiteral("ambiente %1, %2").arg(c.ambiente).arg(c.alGuardar ? "salvo" : "numerar").toStdString());
        ambiente(0);
        nueva(QStringLiteral("F01"), clienteRut);
        f->proforma = true;
        linea(QStringLiteral("Flete"), 1000);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int k = f->codigo;
        ambiente(c.ambiente);
        ws->clearRequests();
        ASSERT_TRUE(f->cargo1(k));
        if (c.alGuardar) {
            f->proforma = false;
            ASSERT_TRUE(f->salvo()) << cuadros();
        } else {
            int nro = 0;
            ASSERT_TRUE(f->numerar(nro)) << cuadros();
        }
        ASSERT_GT(f->numero, 0);
        ASSERT_EQ(ws->count(Route::EDoc), 1);
        EXPECT_EQ(ws->last(Route::EDoc).documents.first().tipo, QStringLiteral("111"));
        EXPECT_EQ(f->TipoCFE, QLatin1String(c.tipo));
        EXPECT_EQ(f->doy_tipoCFE(k), QLatin1String(c.tipo));
        if (c.ambiente == 2) {
            const QString pdf = config->ruta_pdf(f->TipoCFE, f->Serie, f->numero);
            EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        }
    }
}

} // namespace
