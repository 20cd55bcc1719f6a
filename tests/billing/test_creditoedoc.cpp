// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit note as a CFE on both engines: its type by the receiver, the
// credited documents' type and series in the references, the lines, the
// principal of a note on behalf of a third party, and the exchange rate.
#include "creditotest.h"
#include "herramientas.h"
#include "qtprinters.h"

#include "common/error.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/numeroscfe.h"

#include <QFile>
#include <QRegularExpression>

namespace {

TEST(TipoCredito, KindBecomesTheTypeOfItsReceiverAndNamesWhatItCredits)
{
    const struct {
        const char *tipo;
        bool rut;
        const char *cfe, *acreditado;
    } casos[] = {
        {"C01", true, "112", "111"},  {"C01", false, "102", "101"}, {"C02", true, "142", "141"},
        {"C02", false, "132", "131"}, {"112", false, "112", "111"}, {"122", true, "122", ""},
    };
    for (const auto &c : casos) {
        const QString cfe = tipo_cfe_posteado(QLatin1String(c.tipo), c.rut);
        EXPECT_EQ(cfe, QLatin1String(c.cfe)) << c.tipo << " " << c.rut;
        EXPECT_EQ(tipo_acreditado(cfe), QLatin1String(c.acreditado)) << c.cfe;
    }
}

class CreditoCfeTest : public CreditoTest {
protected:
    // An e-Factura of one line and a note crediting invoice acreditada,
    // both in moneda, each saved by its function, which returns why it was
    // not saved (empty when it was).
    struct EnMoneda {
        const char *documento;
        std::function<QString()> salvo;
    };
    std::vector<EnMoneda> en_moneda(int moneda, int acreditada)
    {
        return {
            {"invoice",
             [=, this] {
                 nueva(QStringLiteral("111"), clienteRut);
                 f->moneda = moneda;
                 linea(QStringLiteral("Flete"), 1000);
                 const factura::Grabacion g = f->salvo();
                 return g.grabado ? QString() : g.error;
             }},
            {"credit note",
             [=, this] {
                 nueva_nota(QStringLiteral("112"), clienteRut);
                 linea_nota(acreditada, 1, 100);
                 n->moneda = moneda;
                 const credito::Grabacion g = n->salvo();
                 return g.grabado ? QString() : g.avisos.join(u'|');
             }},
        };
    }

    // A CAE range of export credit notes (122), which the envelope sends.
    void rango_de_exportacion()
    {
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (90, '90240001220', 'A', 1, 100000, '122', "
                                  "'20240101', '20991231', 1)"));
        config->cargo();
        sobre->tipos().agregarCFE(QStringLiteral("122"));
    }

    // Numbering note 40 is refused with mensaje: nothing is claimed, stored
    // or posted.
    void numerar_rechazado(const QString &mensaje)
    {
        ASSERT_TRUE(n->cargo(40));
        const QStringList guardada = todo();
        const int enviados = ws->count(FakeEfactService::Route::EDoc);
        int nro = 0;
        try {
            n->numerar(nro);
            ADD_FAILURE() << "numbered";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), mensaje);
        }
        EXPECT_EQ(todo(), guardada);
        EXPECT_EQ(n->numero, 0);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), enviados);
    }

    // Saving the note is refused with rechazo: nothing is stored, claimed or
    // posted.
    void salvo_rechazado(const QString &rechazo)
    {
        const QStringList antes = todo();
        const int enviados = ws->count(FakeEfactService::Route::EDoc);
        const credito::Grabacion g = n->salvo();
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.avisos, QStringList{rechazo});
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(n->codigo, 0);
        EXPECT_EQ(n->numero, 0);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), enviados);
    }
};
ORV_DB_TEST_SUITE(CreditoCfeTest);

TEST_P(CreditoCfeTest, ReceiverTypeAndReferencesOfEachKind)
{
    empresa_principal();
    const int a = factura_guardada({1000});

    const struct {
        const char *tipo;
        int cliente;
        const char *cfe;
        int tipoDoc;
        const char *acreditado;
        int complementos;
    } casos[] = {
        {"C01", clienteRut, "112", 2, "111", 0},
        {"C01", clienteCedula, "102", 3, "101", 0},
        {"C02", clienteRut, "142", 2, "141", 1},
        {"142", clienteCedula, "142", 3, "141", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cfe);
        nueva_nota(QLatin1String(c.tipo), c.cliente);
        n->empresa = QLatin1String(kEmpresa);
        linea_nota(a, 1, 100);
        linea_nota(a, -1, 50);
        EDocumento d;
        ASSERT_TRUE(n->cargo_EDocumento(d, false)) << cuadros();
        EXPECT_EQ(d.TipoCFE, QLatin1String(c.cfe));
        EXPECT_EQ(d.Tipo_doc_Receptor, c.tipoDoc);
        EXPECT_EQ(d.Forma_Pago, 2);
        EXPECT_EQ(d.Fecha_Vencimiento, kFecha);
        EXPECT_EQ(d.Tasa_basica_iva, cfe::a_fijo4(22.0));
        EXPECT_EQ(d.Tasa_minima_iva, cfe::a_fijo4(10.0));
        EXPECT_EQ(d.TipoDocImp, QStringLiteral("C"));
        // Not numbered, not asked to: number 0, no series, no CAE.
        EXPECT_EQ(d.Numero, 0);
        EXPECT_EQ(d.Serie, QString());
        EXPECT_EQ(d.Cae_Id, QString());
        // Two lines on one invoice: two equal references to it.
        ASSERT_EQ(d.Referencias.Count(), 2);
        for (const Referencia &r : d.Referencias) {
            EXPECT_EQ(r.TipoDoc, QLatin1String(c.acreditado));
            EXPECT_EQ(r.Serie, QStringLiteral("A"));
            EXPECT_EQ(r.Numero, 1);
        }
        ASSERT_EQ(d.Complemento_Fiscal.Count(), c.complementos);
        if (c.complementos) {
            EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->NombreMdte, QLatin1String(kEmpresa));
            EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->DocMdte, QStringLiteral("212345670018"));
            EXPECT_EQ(d.Complemento_Fiscal.get_item(0)->RUCEmisor, QStringLiteral("211111110007"));
        }
    }
}

// A note falls due on its own date, never before it: a note dated ahead
// would go out, and print, due before it was issued, and one due the day it
// is sent would go out again later as another CFE under its number.
TEST_P(CreditoCfeTest, ANoteDatedAheadFallsDueOnItsOwnDate)
{
    const int a = factura_guardada({1000});
    const QDate hoy = QDate::currentDate();
    const struct {
        QDate fecha, vence;
    } casos[] = {{kFecha, kFecha}, {hoy, hoy}, {hoy.addDays(1), hoy.addDays(1)}, {hoy.addDays(40), hoy.addDays(40)}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        nueva_nota(QStringLiteral("112"), clienteRut);
        n->fecha = c.fecha.startOfDay();
        linea_nota(a, 1, 100);
        EDocumento d;
        ASSERT_TRUE(n->cargo_EDocumento(d, false)) << cuadros();
        EXPECT_EQ(d.fecha, c.fecha);
        EXPECT_EQ(d.Fecha_Vencimiento, c.vence);
    }
}

// A note sent on a later day than its date, and sent again under its number,
// goes out both times as the one CFE, due on its own date, and its PDF says
// the same both times: the tax authority keeps the first.
TEST_P(CreditoCfeTest, ANoteSentAgainIsTheCfeAndPdfItWentOutAs)
{
    // The service answers with the CAE of the notes' range, as the real one
    // does for the number it accepted.
    ws->setCaeData(QStringLiteral("90240001120"), 1, 100000, QStringLiteral("2099-12-31"));
    const int a = factura_guardada({1000, 400});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100);
    linea_nota(a, 2, 40);
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int k = n->codigo;
    ASSERT_GT(n->numero, 0);
    const QString pdf = config->ruta_pdf(n->TipoCFE, n->Serie, n->numero);
    const auto cfe = [this] {
        QString e = ws->last(FakeEfactService::Route::EDoc).envelope;
        e.remove(QRegularExpression(QStringLiteral("<TmstFirma>[^<]*</TmstFirma>")));
        return e.mid(e.indexOf(QStringLiteral("<CFE ")));
    };
    const auto vence = [](const QString &xml) {
        return QRegularExpression(QStringLiteral("<FchVenc>([^<]*)</FchVenc>")).match(xml).captured(1);
    };
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    const QString primero = cfe();
    EXPECT_EQ(vence(primero), kFecha.toString(Qt::ISODate)) << primero.toStdString();
    const QString pdfPrimero = paginas_pdf(pdf).join(u'\f');
    ASSERT_FALSE(pdfPrimero.isEmpty()) << pdf.toStdString();
    EXPECT_FALSE(pdfPrimero.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << pdfPrimero.toStdString();

    ws->clearRequests();
    n->inicializo();
    ASSERT_TRUE(n->cargo(k));
    ASSERT_EQ(n->Envio_Dgi(true), ESobre::Envio::Registrado) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    EXPECT_EQ(cfe(), primero);
    EXPECT_EQ(paginas_pdf(pdf).join(u'\f'), pdfPrimero);
}

// The CFE's unit price is the typed one only while quantity times it gives
// the line's amount to within half a cent; a discounted line, or one off by
// exactly half a cent, goes at its amount over its quantity.
TEST_P(CreditoCfeTest, TheUnitPriceGivesTheLineAmount)
{
    const int a = factura_guardada({1000});
    const struct {
        double cantidad, precio, importe;
        const char *enCfe;
    } casos[] = {
        {3, 33.333, 100, "33.3330"},    // 99.999: within half a cent
        {4, 25, 90, "22.5000"},         // a discount on the typed price
        {2, 10.0025, 20.01, "10.0050"}, // 20.005: exactly half a cent off
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.enCfe);
        nueva_nota(QStringLiteral("112"), clienteRut);
        linea_nota(a, 1, c.importe, c.cantidad)->precioUnitario = c.precio;
        EDocumento d;
        ASSERT_TRUE(n->cargo_EDocumento(d, false)) << cuadros();
        ASSERT_EQ(d.Lineas.Count(), 1);
        EXPECT_EQ(d.Lineas.get_item(0)->precio_unitario.texto(4), QString::fromLatin1(c.enCfe));
    }
}

TEST_P(CreditoCfeTest, LinesReferencesOfOtherSeriesAndTheRateOfTheDay)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    item_credito *gratis = linea_nota(a, 1, 0, 0);
    gratis->ivaIndicador = 3;
    item_credito *otraSerie = linea_nota(a, 1, 100, 4);
    otraSerie->Numero = 77;
    otraSerie->serie = QStringLiteral("B");
    otraSerie->tipoCFE = QStringLiteral("111");
    EDocumento d;
    ASSERT_TRUE(n->cargo_EDocumento(d, false)) << cuadros();
    ASSERT_EQ(d.Lineas.Count(), 2);
    const ELinea *l0 = d.Lineas.get_item(0), *l1 = d.Lineas.get_item(1);
    EXPECT_EQ(l0->Indicador_de_facturacion, 5);
    EXPECT_EQ(l0->cantidad.texto(2), QStringLiteral("1.00"));
    EXPECT_EQ(l0->unidad_de_medida, QStringLiteral("N/A"));
    EXPECT_EQ(l1->Nro_Linea, 2);
    EXPECT_EQ(l1->Indicador_de_facturacion, 3);
    EXPECT_EQ(l1->cantidad.texto(2), QStringLiteral("4.00"));
    EXPECT_EQ(l1->precio_unitario.texto(2), QStringLiteral("25.00"));
    EXPECT_EQ(l1->Monto_Item.texto(2), QStringLiteral("100.00"));
    ASSERT_EQ(d.Referencias.Count(), 2);
    EXPECT_EQ(d.Referencias.get_item(0)->Serie, QStringLiteral("A"));
    EXPECT_EQ(d.Referencias.get_item(1)->Serie, QStringLiteral("B"));
    EXPECT_EQ(d.Referencias.get_item(1)->Numero, 77);
    EXPECT_EQ(d.Tipo_cambio, cfe::a_fijo4(1.0));

    // Dollars of a day with no rate: 0, which the writer refuses.
    n->moneda = 840;
    n->fecha = kFecha.addDays(3).startOfDay();
    EDocumento sinCambio;
    ASSERT_TRUE(n->cargo_EDocumento(sinCambio, false));
    EXPECT_EQ(sinCambio.Tipo_moneda, QStringLiteral("USD"));
    EXPECT_EQ(sinCambio.Tipo_cambio, 0);
    n->fecha = kFecha.startOfDay();
    EDocumento conCambio;
    ASSERT_TRUE(n->cargo_EDocumento(conCambio, false));
    EXPECT_EQ(conCambio.Tipo_cambio, cfe::a_fijo4(40.5));
}

// A note crediting an electronic debit note refers to it as the debit note
// it went out as. The type the note's own type credits is the invoices',
// whose number n is another document: "112" named e-Factura n for e-Nota
// de Debito n.
TEST_P(CreditoCfeTest, ACreditedDebitNoteIsReferredToAsTheDebitNote)
{
    const struct {
        const char *debito;
        int cliente;
        const char *nota, *referencia;
    } casos[] = {
        {"113", clienteRut, "C01", "113"},
        {"D01", clienteRut, "112", "113"},
        {"D01", clienteCedula, "C01", "103"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.debito);
        nueva(QLatin1String(c.debito), c.cliente);
        linea(QStringLiteral("Intereses"), 100);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int debito = f->codigo, numero = f->numero;
        nueva_nota(QLatin1String(c.nota), c.cliente);
        linea_nota(debito, 1, 10);
        EDocumento d;
        ASSERT_TRUE(n->cargo_EDocumento(d, false)) << cuadros();
        ASSERT_EQ(d.Referencias.Count(), 1);
        EXPECT_EQ(d.Referencias.get_item(0)->TipoDoc, QLatin1String(c.referencia));
        EXPECT_EQ(d.Referencias.get_item(0)->Numero, numero);
        EXPECT_EQ(d.Referencias.get_item(0)->Serie, QStringLiteral("A"));
    }
}

// A note in dollars dated on a day without a rate cannot go out: nothing is
// stored or numbered, and the clerk is told, as for an invoice. Saved with
// the rate of its day, it goes out carrying that rate.
TEST_P(CreditoCfeTest, ForeignCurrencyNeedsItsRateOfTheDayBeforeAnythingIsSaved)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100);
    n->moneda = 840;
    n->fecha = kFecha.addDays(3).startOfDay();
    const int notas = cuenta("select count(*) from TR000051");
    const int claims = cuenta("select count(*) from DGI00002");
    dialogos->clear();
    const credito::Grabacion g = n->salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos, QStringList{QStringLiteral("No se ingreso tipo de Cambio del dia ") +
                                    kFecha.addDays(3).toString(QStringLiteral("dd/MM/yyyy")) + u'.'});
    EXPECT_EQ(n->codigo, 0);
    EXPECT_EQ(n->numero, 0);
    EXPECT_EQ(cuenta("select count(*) from TR000051"), notas);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), claims);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();

    n->fecha = kFecha.startOfDay();
    ASSERT_TRUE(n->salvo()) << cuadros();
    EXPECT_EQ(n->numero, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
    EXPECT_TRUE(sobre.contains(QStringLiteral("<TpoMoneda>USD</TpoMoneda><TpoCambio>40.500</TpoCambio>")))
        << sobre.toStdString();

    // A note in dollars stored without a number, dated on a day without a
    // rate: numbering it later is refused the same way, and with the rate of
    // its day it is numbered and goes out.
    nota_sin_numero(a, 1, "100", "122");
    const QDate sinCambio = kFecha.addDays(3);
    exec(db(), QStringLiteral("update TR000051 set moneda=840, fecha=%1 where codigo=40")
                   .arg(TImpQuery(db()).fecha_sql(sinCambio.startOfDay())));
    numerar_rechazado(QStringLiteral("No se ingreso tipo de Cambio del dia ") +
                      sinCambio.toString(QStringLiteral("dd/MM/yyyy")) + u'.');

    cambio->alta(sinCambio.startOfDay(), QStringLiteral("Compra"), 41.25);
    ASSERT_TRUE(n->cargo(40));
    int nro = 0;
    ASSERT_TRUE(n->numerar(nro)) << cuadros();
    EXPECT_EQ(nro, 2);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 2) << cuadros();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc)
                    .envelope.contains(QStringLiteral("<TpoMoneda>USD</TpoMoneda><TpoCambio>41.250</TpoCambio>")));
}

// A currency whose rate of the day is below half a thousandth of a peso (an
// arbitrage typed with zeros too many) goes out as the rate 0.000, which
// the CFE writer refuses: an invoice or a note in it is told so before it
// takes a number, and nothing is stored or posted. With a rate the CFE can
// carry it goes out.
TEST_P(CreditoCfeTest, ARateTheCfeWritesAsZeroIsToldBeforeTheNumberIsTaken)
{
    constexpr int kBolivar = 862;
    const int a = factura_guardada({1000});
    const auto casos = en_moneda(kBolivar, a);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documento);
        // 40.5 / 100000 = 0.000405, written 0.000.
        cambio->alta(kFecha.startOfDay(), monedas->doy_nombre(kBolivar), 100000);
        ws->clearRequests();
        const QStringList antes = todo();
        dialogos->clear();
        EXPECT_EQ(c.salvo(), QStringLiteral("No se ingreso tipo de Cambio del dia 02/05/2024."));
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

        // 40.5 / 50000 = 0.00081, written 0.001.
        cambio->alta(kFecha.startOfDay(), monedas->doy_nombre(kBolivar), 50000);
        EXPECT_EQ(c.salvo(), QString()) << cuadros();
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
        const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
        EXPECT_TRUE(sobre.contains(QStringLiteral("<TpoMoneda>VES</TpoMoneda><TpoCambio>0.001</TpoCambio>")))
            << sobre.toStdString();
    }
}

// A currency whose rate of the day passes the 9,999.999 pesos a CFE can
// carry (an arbitrage typed as dollars a unit, or with a zero too few) can
// no more go out: an invoice or a note in it is told so before it takes a
// number, and nothing is stored or posted. At a rate the CFE can carry it
// goes out.
TEST_P(CreditoCfeTest, ARateAboveWhatTheCfeCarriesIsToldBeforeTheNumberIsTaken)
{
    constexpr int kBolivar = 862;
    const int a = factura_guardada({1000});
    const auto casos = en_moneda(kBolivar, a);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documento);
        for (const auto &[arbitraje, escrito] : {std::pair{0.004, "10125.000"}, std::pair{0.00405, "10000.000"}}) {
            SCOPED_TRACE(escrito);
            cambio->alta(kFecha.startOfDay(), monedas->doy_nombre(kBolivar), arbitraje);
            ws->clearRequests();
            const QStringList antes = todo();
            dialogos->clear();
            EXPECT_EQ(c.salvo(), QStringLiteral("El tipo de cambio (%1) no cabe en el formato del CFE").arg(escrito));
            EXPECT_EQ(todo(), antes);
            EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
        }

        // 40.5 / 0.0045 = 9000.
        cambio->alta(kFecha.startOfDay(), monedas->doy_nombre(kBolivar), 0.0045);
        EXPECT_EQ(c.salvo(), QString()) << cuadros();
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
        const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
        EXPECT_TRUE(sobre.contains(QStringLiteral("<TpoMoneda>VES</TpoMoneda><TpoCambio>9000.000</TpoCambio>")))
            << sobre.toStdString();
    }
}

// A note line or total the CFE cannot carry is told before the note takes
// a number, as for an invoice: a line credited at a tenth of its quantity
// whose unit price passes eleven whole digits, or two invoices whose nets
// add up past fifteen. Numbered, the CFE writer would refuse the note and
// the clerk could only annul it.
TEST_P(CreditoCfeTest, AnAmountTheCfeCannotCarryIsToldBeforeTheNoteIsNumbered)
{
    const auto factura_de = [&](double importe, double cantidad) {
        nueva(QStringLiteral("111"), clienteRut);
        linea(QStringLiteral("Flete"), importe)->Cantidad = cantidad;
        EXPECT_TRUE(f->salvo()) << cuadros();
        return f->codigo;
    };
    const int chica = factura_de(5e10, 1);
    const int grande1 = factura_de(5e14, 1e5), grande2 = factura_de(5e14, 1e5);
    const struct {
        std::function<void()> lineas;
        const char *rechazo;
    } casos[] = {
        {[&] { linea_nota(chica, 1, 5e10, 0.1); },
         "El precio unitario de la línea 1 (500000000000.000000) no cabe en el formato del CFE"},
        {[&] {
             linea_nota(grande1, 1, 5e14, 1e5);
             linea_nota(grande2, 1, 5e14, 1e5);
         },
         "El neto gravado a tasa básica (1000000000000000.00) no cabe en el formato del CFE"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        ws->clearRequests();
        nueva_nota(QStringLiteral("112"), clienteRut);
        c.lineas();
        const QStringList antes = todo();
        const credito::Grabacion g = n->salvo();
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.avisos, QStringList{QString::fromUtf8(c.rechazo)});
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(n->numero, 0);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    }

    // One of the two goes out.
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(grande1, 1, 5e14, 1e5);
    ASSERT_TRUE(n->salvo()) << cuadros();
    EXPECT_GT(n->numero, 0);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(
        ws->last(FakeEfactService::Route::EDoc)
            .envelope.contains(QStringLiteral("<MntNetoIVATasaBasica>500000000000000.00</MntNetoIVATasaBasica>")));
}

// A currency whose catalogue row lacks its ISO code, or holds a code that
// is none (the dollar's sign, the currency's name), cannot be named in a
// CFE: an invoice or a note in it is told so before it takes a number, and
// nothing is stored or posted. With the code filled in it goes out.
TEST_P(CreditoCfeTest, ACurrencyWithoutItsIsoCodeIsToldBeforeTheNumberIsTaken)
{
    constexpr int kEuro = 902;
    const int a = factura_guardada({1000});
    cambio->alta(kFecha.startOfDay(), monedas->doy_nombre(kEuro), 0.9);
    const auto casos = en_moneda(kEuro, a);
    // The catalogue as the documents read it: the one loaded at start-up.
    const auto catalogo = [&](Tmonedas *m) {
        factura::Vinculos vf = f->vinculos();
        vf.monedas = m;
        f->vinculo(vf);
        credito::Vinculos vn = n->vinculos();
        vn.monedas = m;
        n->vinculo(vn);
    };
    const struct {
        const char *codigo;
        QString mensaje;
    } sinIso[] = {
        {"", QStringLiteral("La moneda del documento no tiene su código ISO 4217 (USD, UYU...); complételo en el "
                            "catálogo de monedas")},
        {"U$S", QStringLiteral("La moneda U$S no es un código ISO 4217 que admita el CFE; corríjalo en el catálogo de "
                               "monedas")},
        {"EURO", QStringLiteral("La moneda EURO no es un código ISO 4217 que admita el CFE; corríjalo en el catálogo "
                                "de monedas")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documento);
        for (const auto &x : sinIso) {
            SCOPED_TRACE(x.codigo);
            exec(dna, QStringLiteral("update D0000010 set codigo_dgi = '%1' where codigo = %2")
                          .arg(QLatin1String(x.codigo))
                          .arg(kEuro));
            Tmonedas sinCodigo(dna, false);
            catalogo(&sinCodigo);
            ws->clearRequests();
            const QStringList antes = todo();
            dialogos->clear();
            EXPECT_EQ(c.salvo(), x.mensaje);
            EXPECT_EQ(todo(), antes);
            EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
        }

        exec(dna, QStringLiteral("update D0000010 set codigo_dgi = 'EUR' where codigo = %1").arg(kEuro));
        Tmonedas conCodigo(dna, false);
        catalogo(&conCodigo);
        EXPECT_EQ(c.salvo(), QString()) << cuadros();
        catalogo(monedas.get());
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
        EXPECT_TRUE(
            ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<TpoMoneda>EUR</TpoMoneda>")));
    }
}

// A note of more lines than its CFE holds (200 on an e-Factura's note) is
// told before it takes a number, saved or numbered later: numbered, the CFE
// writer would refuse it and the clerk could only annul it.
TEST_P(CreditoCfeTest, MoreLinesThanTheCfeHoldsAreToldBeforeTheNoteIsNumbered)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    for (int i = 0; i < 201; ++i)
        linea_nota(a, 1, 1);
    const QString demas = QStringLiteral("El documento tiene 201 líneas; este tipo de CFE admite hasta 200");
    salvo_rechazado(demas);

    // A note stored without a number (no range had one when it was saved).
    nota_sin_numero(a, 201, "1", "245.22");
    numerar_rechazado(demas);

    // Two hundred go out.
    nueva_nota(QStringLiteral("112"), clienteRut);
    for (int i = 0; i < 200; ++i)
        linea_nota(a, 1, 1);
    ASSERT_TRUE(n->salvo()) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(
        ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<CantLinDet>200</CantLinDet>")));
}

// A CFE names 40 documents at most, and the writer leaves out references
// past the 40th: one per line, an invoice first credited on line 42 went
// unnamed. Past 40 lines each credited document is named once; a note on
// more documents than its CFE names is told before it takes a number.
TEST_P(CreditoCfeTest, EveryCreditedInvoiceIsNamedWhateverTheNumberOfLines)
{
    const int a = factura_guardada({1000});
    const int b = factura_guardada({1000});
    const int numeroB = filas(QStringLiteral("select numero from TR000043 where codigo = %1").arg(b)).value(0).toInt();
    nueva_nota(QStringLiteral("112"), clienteRut);
    for (int i = 0; i < 41; ++i)
        linea_nota(a, 1, 1);
    linea_nota(b, 1, 1);
    EDocumento d;
    ASSERT_TRUE(n->cargo_EDocumento(d, false)) << cuadros();
    ASSERT_EQ(d.Referencias.Count(), 2);
    EXPECT_EQ(d.Referencias.get_item(1)->Numero, numeroB);
    EXPECT_EQ(d.Referencias.get_item(1)->TipoDoc, QStringLiteral("111"));
    ASSERT_TRUE(n->salvo()) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc)
                    .envelope.contains(QStringLiteral("<NroCFERef>%1</NroCFERef>").arg(numeroB)));

    QList<int> facturas{a, b};
    while (facturas.size() < 41)
        facturas << factura_guardada({10});
    nueva_nota(QStringLiteral("112"), clienteRut);
    for (const int f : std::as_const(facturas))
        linea_nota(f, 1, 1);
    salvo_rechazado(QStringLiteral("La nota de credito acredita 41 documentos; su CFE admite hasta 40"));
}

// A receiver named by a RUT that fails its check is told before the note
// takes a number, saved or numbered later: numbered, the CFE writer would
// refuse it.
TEST_P(CreditoCfeTest, AReceiversRutThatFailsItsCheckIsToldBeforeTheNoteIsNumbered)
{
    const int a = factura_guardada({1000});
    clientes->inicializo();
    ASSERT_TRUE(clientes->cargo_por_id(clienteRut, false));
    clientes->NumeroDocumento = QStringLiteral("21.222222.000-4");
    ASSERT_TRUE(clientes->salvo(false));
    const QString rechazo = QStringLiteral("Rut del destinatario Invalido");
    for (const char *tipo : {"112", "C01"}) {
        SCOPED_TRACE(tipo);
        nueva_nota(QLatin1String(tipo), clienteRut);
        linea_nota(a, 1, 100);
        salvo_rechazado(rechazo);
    }

    // A note stored without a number.
    nota_sin_numero(a, 1, "100", "122");
    numerar_rechazado(rechazo);
}

// A branch code the CFE cannot carry as the settings hold it is told
// before the note takes a number, saved or numbered later: numbered, its CFE
// would be refused and the number left taken. Mended in the settings, the
// note goes out under that branch.
TEST_P(CreditoCfeTest, ABranchCodeTheCfeCannotCarryIsToldBeforeTheNoteIsNumbered)
{
    const int a = factura_guardada({1000});
    const auto sucursal = [&](const char *codigo) {
        exec(db(), QStringLiteral("update DGI00004 set sucursal = '%1' where 1=1").arg(QLatin1String(codigo)));
        config->cargo();
    };
    sucursal("Central");
    const QString rechazo = QStringLiteral("El código DGI de la sucursal del emisor (Central) no es un número de "
                                           "hasta 4 cifras; revise la configuración de facturación electrónica");
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100);
    salvo_rechazado(rechazo);
    nota_sin_numero(a, 1, "100", "122");
    numerar_rechazado(rechazo);

    sucursal("7");
    int nro = 0;
    ASSERT_TRUE(n->cargo(40));
    ASSERT_TRUE(n->numerar(nro)) << cuadros();
    EXPECT_GT(nro, 0);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(
        ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<CdgDGISucur>7</CdgDGISucur>")));
}

// A note on behalf of a principal company whose country has no code the CFE
// takes is told before it takes a number, saved or numbered later: numbered,
// the CFE writer would refuse its complement. With the code mended in the
// countries catalogue, the note goes out naming that country.
TEST_P(CreditoCfeTest, APrincipalsCountryTheCfeCannotNameIsToldBeforeTheNoteIsNumbered)
{
    exec(dna, QStringLiteral("insert into DUA00007 (codigo, nombre) values (3, 'PARAGUAY')"));
    empresa_principal();
    empresa->pais = 3;
    empresa->salvo();
    const int a = factura_guardada({1000});
    const QString rechazo = QStringLiteral("El país de la empresa por cuenta de la que se emite no tiene código para "
                                           "el CFE; complételo en el catálogo de países");
    nueva_nota(QStringLiteral("C02"), clienteRut);
    n->empresa = QLatin1String(kEmpresa);
    linea_nota(a, 1, 100);
    salvo_rechazado(rechazo);
    nota_sin_numero(a, 1, "100", "122");
    exec(db(), QStringLiteral("update TR000051 set TipoCFE = '142', empresa = '%1' where codigo = 40")
                   .arg(QLatin1String(kEmpresa)));
    numerar_rechazado(rechazo);

    exec(dna, QStringLiteral("update DUA00007 set codigo_pais = 'PY' where codigo = 3"));
    ASSERT_TRUE(n->cargo(40));
    int nro = 0;
    ASSERT_TRUE(n->numerar(nro)) << cuadros();
    EXPECT_GT(nro, 0);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<Pais>PY</Pais>")));
}

// A receiver the CFE cannot name as the client's master holds it (no
// country, a RUT of another country) is told before the note takes a
// number, saved or numbered later: numbered, the CFE writer would refuse it.
// Mended in the master, the note goes out.
TEST_P(CreditoCfeTest, AReceiverTheCfeCannotNameIsToldBeforeTheNoteIsNumbered)
{
    const int a = factura_guardada({1000});
    const auto pais = [&](int codigo) {
        clientes->inicializo();
        ASSERT_TRUE(clientes->cargo_por_id(clienteRut, false));
        clientes->Pais = codigo;
        ASSERT_TRUE(clientes->salvo(false));
    };
    const struct {
        int pais;
        const char *rechazo;
    } casos[] = {
        {0, "Pais del Receptor Invalido"},
        {2, "El receptor de un e-Factura debe tener RUT uruguayo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        pais(c.pais);
        ws->clearRequests();
        const QString rechazo = QString::fromUtf8(c.rechazo);
        for (const char *tipo : {"112", "C01"}) {
            SCOPED_TRACE(tipo);
            nueva_nota(QLatin1String(tipo), clienteRut);
            linea_nota(a, 1, 100);
            salvo_rechazado(rechazo);
        }

        // A note stored without a number.
        exec(db(), "delete from TR000052 where numero = 40");
        exec(db(), "delete from TR000051 where codigo = 40");
        nota_sin_numero(a, 1, "100", "122");
        numerar_rechazado(rechazo);
    }

    // Mended in the master, the note is numbered and goes out.
    pais(1);
    ASSERT_TRUE(n->cargo(40));
    int nro = 0;
    ASSERT_TRUE(n->numerar(nro)) << cuadros();
    EXPECT_GT(nro, 0);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<CodPaisRecep>UY")));
}

// A note dated where its CFE cannot carry it (a year typed 2052 for 2025;
// the CFE's dates end with 2050) is told before it takes a number, saved or
// numbered later: numbered, the CFE writer would refuse it.
TEST_P(CreditoCfeTest, ADateTheCfeCannotCarryIsToldBeforeTheNoteIsNumbered)
{
    const int a = factura_guardada({1000});
    const QDate fuera(2052, 6, 15);
    const QString rechazo = QStringLiteral("La fecha del documento (15/06/2052) no cabe en el formato del CFE");
    nueva_nota(QStringLiteral("112"), clienteRut);
    n->fecha = fuera.startOfDay();
    linea_nota(a, 1, 100);
    salvo_rechazado(rechazo);

    // A note stored without a number.
    nota_sin_numero(a, 1, "100", "122");
    exec(db(), QStringLiteral("update TR000051 set fecha=%1 where codigo=40")
                   .arg(TImpQuery(db()).fecha_sql(fuera.startOfDay())));
    numerar_rechazado(rechazo);
}

// An e-Ticket's note names its receiver from the minimum amount on (5000
// pesos here): above it, a foreign client without its document number is
// told before the note takes a number; below it the note goes out without
// naming its receiver.
TEST_P(CreditoCfeTest, AnETicketsNoteNamingAReceiverItCannotNameIsToldBeforeItIsNumbered)
{
    nueva(QStringLiteral("F01"), clientePasaporte);
    linea(QStringLiteral("Flete internacional"), 20000);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int a = f->codigo;
    exec(db(), QStringLiteral("update iclientes set numerodocumento = '' where codigo = %1").arg(clientePasaporte));
    ws->clearRequests();

    nueva_nota(QStringLiteral("C01"), clientePasaporte);
    linea_nota(a, 1, 10000);
    salvo_rechazado(QStringLiteral("Nro de Documento de Receptor Extranjero invalido"));

    nueva_nota(QStringLiteral("C01"), clientePasaporte);
    linea_nota(a, 1, 100);
    ASSERT_TRUE(n->salvo()) << cuadros();
    EXPECT_GT(n->numero, 0);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
    EXPECT_TRUE(sobre.contains(QStringLiteral("<TipoCFE>102</TipoCFE>"))) << sobre.toStdString();
    EXPECT_FALSE(sobre.contains(QStringLiteral("<Receptor>"))) << sobre.toStdString();
}

// With "Siempre enviar Receptor del CFE" the note of an e-Ticket names its
// receiver whatever its amount, and one whose receiver the CFE cannot name
// is told before it takes a number.
TEST_P(CreditoCfeTest, AnETicketsNoteAlwaysNamingItsReceiverNamesItBelowTheMinimum)
{
    nueva(QStringLiteral("F01"), clientePasaporte);
    linea(QStringLiteral("Flete internacional"), 300);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int a = f->codigo;
    exec(db(), QStringLiteral("update DGI00004 set envia_recep = 1 where 1=1"));
    config->cargo();
    ws->clearRequests();

    nueva_nota(QStringLiteral("C01"), clientePasaporte);
    linea_nota(a, 1, 100);
    ASSERT_TRUE(n->salvo()) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
    EXPECT_TRUE(sobre.contains(QStringLiteral("<TipoCFE>102</TipoCFE>"))) << sobre.toStdString();
    EXPECT_TRUE(sobre.contains(QStringLiteral("<DocRecepExt>FX123456</DocRecepExt>"))) << sobre.toStdString();

    exec(db(), QStringLiteral("update iclientes set numerodocumento = '' where codigo = %1").arg(clientePasaporte));
    nueva_nota(QStringLiteral("C01"), clientePasaporte);
    linea_nota(a, 1, 100);
    salvo_rechazado(QStringLiteral("Nro de Documento de Receptor Extranjero invalido"));
}

// A line whose billing indicator the note's CFE type does not take (the
// form copies the credited line's, here a line taxed at the basic rate on an
// export note), or that has none, is told before the note takes a number,
// saved or numbered later: numbered, the CFE writer would refuse it and the
// number would stay taken by a note that can never go out.
TEST_P(CreditoCfeTest, ALineItsCfeDoesNotTakeIsToldBeforeTheNoteIsNumbered)
{
    rango_de_exportacion();
    const int a = factura_guardada({1000});
    const struct {
        const char *tipo;
        int indicador;
        const char *rechazo;
    } casos[] = {
        {"122", 3, "La línea 1 tiene el indicador de facturación 3, que este tipo de CFE no admite"},
        {"112", 0, "La línea 1 no tiene indicador de facturación"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        nueva_nota(QLatin1String(c.tipo), clientePasaporte);
        linea_nota(a, 1, 100)->ivaIndicador = c.indicador;
        salvo_rechazado(QString::fromUtf8(c.rechazo));

        // A note stored without a number.
        nota_sin_numero(a, 1, "100", "122");
        exec(db(), QStringLiteral("update TR000051 set TipoCFE = '%1', cod_cli = %2 where codigo = 40")
                       .arg(QLatin1String(c.tipo))
                       .arg(clientePasaporte));
        exec(db(), QStringLiteral("update TR000052 set ivaIndicador = %1 where numero = 40").arg(c.indicador));
        numerar_rechazado(QString::fromUtf8(c.rechazo));
        exec(db(), "delete from TR000052 where numero = 40");
        exec(db(), "delete from TR000051 where codigo = 40");
    }
}

// An export credit note (122) takes back an export sale: its CFE carries the
// sale clause, mode and transport way of the export invoice it credits, and
// the client's department, and goes out. Without them the export CFE is not
// valid, and the note would stay numbered with a CFE that never goes out.
TEST_P(CreditoCfeTest, AnExportCreditNoteCarriesTheExportDataOfTheInvoiceItCredits)
{
    int id = 90;
    for (const char *tipo : {"121", "122"}) {
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (%1, '9024000%2', 'A', 1, 100000, '%3', "
                                  "'20240101', '20991231', 1)")
                       .arg(id++)
                       .arg(QLatin1String(tipo) + u'0', QLatin1String(tipo)));
        sobre->tipos().agregarCFE(QLatin1String(tipo));
    }
    config->cargo();
    nueva(QStringLiteral("121"), clientePasaporte);
    f->ClausulaVenta = QStringLiteral("CIF");
    f->ModVenta = 1;
    f->Via_Transp = 2;
    item_factura *flete = linea(QStringLiteral("Flete internacional"), 1000);
    flete->iva = false;
    flete->ivaIndicador = 10;
    flete->TasaIVA = 0;
    ASSERT_TRUE(f->salvo()) << cuadros();
    ASSERT_EQ(f->numero, 1);
    const int exportacion = f->codigo;
    ws->clearRequests();

    nueva_nota(QStringLiteral("122"), clientePasaporte);
    item_credito *l = linea_nota(exportacion, 1, 100);
    l->iva = false;
    l->ivaIndicador = 10;
    l->TasaIVA = 0;
    n->total = 100;
    ASSERT_TRUE(n->salvo()) << cuadros();
    EXPECT_EQ(n->numero, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
    const QString cfe = ws->last(FakeEfactService::Route::EDoc).envelope;
    for (const char *parte :
         {"<TipoCFE>122</TipoCFE>", "<ClauVenta>CIF</ClauVenta><ModVenta>1</ModVenta><ViaTransp>2</ViaTransp>",
          "<DeptoRecep>MONTEVIDEO</DeptoRecep>", "<TpoDocRef>121</TpoDocRef><Serie>A</Serie><NroCFERef>1</NroCFERef>"})
        EXPECT_TRUE(cfe.contains(QLatin1String(parte))) << parte << "\n" << cfe.toStdString();
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00002 where TipoCFE = '122' and numero = 1 and "
                                          "CodSeg <> ''"))
                  .toInt(),
              1);
}

// An export credit note that credits no export invoice with its sale
// clause (here an e-Factura) is told before it takes a number, saved or
// numbered later: its CFE could never carry the export data.
TEST_P(CreditoCfeTest, AnExportCreditNoteOfNoExportInvoiceIsToldBeforeItIsNumbered)
{
    rango_de_exportacion();
    const int a = factura_guardada({1000});
    const QString rechazo = QStringLiteral("La nota de crédito de exportación no acredita ninguna factura de "
                                           "exportación con su cláusula de venta (Incoterm)");
    nueva_nota(QStringLiteral("122"), clientePasaporte);
    linea_nota(a, 1, 100)->ivaIndicador = 10;
    salvo_rechazado(rechazo);

    nota_sin_numero(a, 1, "100", "100");
    exec(db(),
         QStringLiteral("update TR000051 set TipoCFE = '122', cod_cli = %1 where codigo = 40").arg(clientePasaporte));
    exec(db(), "update TR000052 set ivaIndicador = 10, TasaIVA = 0 where numero = 40");
    numerar_rechazado(rechazo);
}

TEST_P(CreditoCfeTest, SendingWithNumberingThatFailsSendsNothing)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("122"), clienteRut);
    linea_nota(a, 1, 100);
    const ESobre::Envio envio = n->Envio_Dgi(true);
    EXPECT_EQ(envio, ESobre::Envio::NoEnviado);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    // Why, for the form to tell after the claim has rolled back: no box here.
    EXPECT_EQ(
        envio.informes,
        (QStringList{"No se encontro CAE valido para tipo de Documento: 122. Verifique vencimiento y ultimo numero "
                     "emitido.",
                     "No se pudo Numerar Documento para DGI"}));
    EXPECT_EQ(n->ultimoEnvio.informes, envio.informes);
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
}

TEST_P(CreditoCfeTest, AnInternalKindIsRegisteredUnderTheTypeItIsPostedAs)
{
    const int a = factura_guardada({1000});
    for (const auto &[cliente, tipo] : {std::pair{clienteRut, "112"}, std::pair{clienteCedula, "102"}}) {
        SCOPED_TRACE(tipo);
        ws->clearRequests();
        nueva_nota(QStringLiteral("C01"), cliente);
        linea_nota(a, 1, 10);
        ASSERT_TRUE(n->salvo()) << cuadros();
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
        EXPECT_EQ(ws->last(FakeEfactService::Route::EDoc).documents.first().tipo, QLatin1String(tipo));
        EXPECT_EQ(
            filas(QStringLiteral("select TipoCFE, numero, TipoDoc, CodSeg from DGI00002 where CodigoDoc = %1 "
                                 "and TipoDoc = 'C'")
                      .arg(n->codigo)),
            QStringList{QStringLiteral("%1|%2|C|%3")
                            .arg(QLatin1String(tipo))
                            .arg(n->numero)
                            .arg(FakeEfactService::securityCode(QLatin1String(tipo), QStringLiteral("A"), n->numero))})
            << cuadros();
        // The note keeps its kind.
        EXPECT_EQ(
            scalar(db(), QStringLiteral("select TipoCFE from TR000051 where codigo = %1").arg(n->codigo)).toString(),
            QStringLiteral("C01"));
    }
}

// Outside production a note keeps its internal kind; sent again after its
// client's document changed, it is the CFE it was registered as, naming the
// invoice as before, and its register row keeps that type.
TEST_P(CreditoCfeTest, ANoteSentAgainIsTheCfeItWasRegisteredAsWhateverItsClientsDocumentIsNow)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("C01"), clienteCedula);
    linea_nota(a, 1, 10);
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int k = n->codigo, nro = n->numero;
    ASSERT_EQ(ws->last(FakeEfactService::Route::EDoc).documents.first().tipo, QStringLiteral("102"));

    cambio_documento(clienteCedula, tdRut, kRutCliente);
    ws->clearRequests();
    n->inicializo();
    ASSERT_TRUE(n->cargo(k));
    ASSERT_EQ(n->Envio_Dgi(true), ESobre::Envio::Registrado) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    const FakeEfactService::EnvelopeDoc reenvio = ws->last(FakeEfactService::Route::EDoc).documents.first();
    EXPECT_EQ(reenvio.tipo, QStringLiteral("102"));
    EXPECT_EQ(reenvio.numero, nro);
    EXPECT_EQ(
        filas(QStringLiteral("select TipoCFE, numero from DGI00002 where TipoDoc = 'C' and CodigoDoc = %1").arg(k)),
        QStringList{QStringLiteral("102|%1").arg(nro)});
}

// A note of the internal kind "C01" left without a number before the site
// went into production, numbered there (saved again or from the numbering
// form), is claimed and posted as the e-credit note it becomes and is that
// CFE from then on: its kind is stored as 112, so the PDF the credit-note
// form then offers is found. Outside production it keeps its kind.
TEST_P(CreditoCfeTest, AnInternalNoteNumberedInProductionBecomesTheCfeItIsPostedAs)
{
    const int a = factura_guardada({1000});
    const struct {
        int ambiente;
        bool alGuardar; // saved again; else numerar
        const char *tipo;
    } casos[] = {{1, true, "C01"}, {1, false, "C01"}, {2, true, "112"}, {2, false, "112"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(
            QStringLiteral("ambiente %1, %2").arg(c.ambiente).arg(c.alGuardar ? "salvo" : "numerar").toStdString());
        exec(db(), QStringLiteral("delete from TR000052 where numero = 40"));
        exec(db(), QStringLiteral("delete from TR000051 where codigo = 40"));
        exec(db(), QStringLiteral("delete from DGI00002 where TipoDoc = 'C' and CodigoDoc = 40"));
        nota_sin_numero(a, 1, "100", "122");
        exec(db(), QStringLiteral("update TR000051 set TipoCFE = 'C01' where codigo = 40"));
        ambiente(c.ambiente);
        ws->clearRequests();
        n->inicializo();
        ASSERT_TRUE(n->cargo(40));
        if (c.alGuardar) {
            ASSERT_TRUE(n->salvo()) << cuadros();
        } else {
            int nro = 0;
            ASSERT_TRUE(n->numerar(nro)) << cuadros();
        }
        ASSERT_GT(n->numero, 0);
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
        EXPECT_EQ(ws->last(FakeEfactService::Route::EDoc).documents.first().tipo, QStringLiteral("112"));
        EXPECT_EQ(n->TipoCFE, QLatin1String(c.tipo));
        EXPECT_EQ(scalar(db(), QStringLiteral("select TipoCFE from TR000051 where codigo = 40")).toString(),
                  QLatin1String(c.tipo));
        if (c.ambiente == 2) {
            const QString pdf = config->ruta_pdf(n->TipoCFE, n->Serie, n->numero);
            EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        }
    }
}

} // namespace
