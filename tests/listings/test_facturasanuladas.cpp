// SPDX-License-Identifier: LicenseRef-Orvelina
// The annulled-invoices listing: how it starts, its checks in order, the
// invoices of the currency and period (the one dated on Hasta included),
// dates read day first whatever the process's date format (which a search
// leaves as it was), and its HTML report of the list as shown.
#include "documentoslistados.h"
#include "salidasemitidos.h"

#include "common/tformatsettings.h"
#include "entry/tlistviewex.h"
#include "listings/facturasanuladas.h"
#include "listings/tfrmfacturasanuladas.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

TEST(FacturasAnuladasReglas, ChecksInTheirOrder)
{
    struct Caso {
        const char *nombre;
        anuladas::Pedido p;
        std::optional<kit::Falla> falla;
    };
    const QString moneda = QStringLiteral("PESO URUGUAYO");
    const Caso casos[] = {
        {"nothing right: Desde first",
         {"  /  /    ", "xx", ""},
         kit::Falla{QStringLiteral("desde"), QStringLiteral("La fecha desde no es correcta.")}},
        {"Hasta no date",
         {"01/11/2026", "31/11/2026", moneda},
         kit::Falla{QStringLiteral("hasta"), QStringLiteral("La fecha hasta no es correcta.")}},
        {"no currency",
         {"01/11/2026", "30/11/2026", ""},
         kit::Falla{QStringLiteral("moneda"), QStringLiteral("Debe seleccionar la moneda ")}},
        {"Hasta before Desde is not checked", {"30/11/2026", "01/11/2026", moneda}, std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(anuladas::chequeo(c.p), c.falla) << c.nombre;
    EXPECT_EQ(anuladas::subtitulo({"01/11/2026", "30/11/2026", moneda}),
              QStringLiteral("Facturas anuladas desde 01/11/2026 hasta 30/11/2026 monteda PESO URUGUAYO"));
}

// Dates are read day first, whatever the process's short date format, and
// reading them leaves that format as it was.
TEST(FacturasAnuladasReglas, DatesAreReadDayFirstAndTheProcessFormatStays)
{
    TFormatSettings &f = FormatSettings();
    const TFormatSettings antes = f;
    f.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    EXPECT_EQ(anuladas::fecha_tecleada(QStringLiteral("13/11/2026")), QDate(2026, 11, 13));
    EXPECT_EQ(anuladas::fecha_tecleada(QStringLiteral("02/11/2026")), QDate(2026, 11, 2));
    EXPECT_FALSE(anuladas::fecha_tecleada(QStringLiteral("11/13/2026")).isValid());
    EXPECT_FALSE(anuladas::chequeo({"13/11/2026", "14/11/2026", "PESO URUGUAYO"}));
    EXPECT_EQ(f.ShortDateFormat, QStringLiteral("MM/dd/yyyy"));
    f = antes;
}

class FacturasAnuladasTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        documentos();
    }

    void busco(TfrmFacturasAnuladas &f, const char *desde, const char *hasta, const QString &moneda)
    {
        f.desde->setText(QLatin1String(desde));
        f.hasta->setText(QLatin1String(hasta));
        f.moneda->setCurrentIndex(f.moneda->findText(moneda));
        f.BitBtn1->click();
    }

    const QString pesos = QStringLiteral("PESO URUGUAYO");
    const QString dolares = QStringLiteral("DOLARES AMERICANOS");
};
ORV_DB_TEST_SUITE(FacturasAnuladasTest);

TEST_P(FacturasAnuladasTest, StartsWithTheMonthAndNoCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    TfrmFacturasAnuladas f(*og->facturas, *og->monedas);
    f.lista->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("9")}));
    f.CargoForm(kDia(18));
    EXPECT_EQ(f.desde->text(), QStringLiteral("01/11/2026"));
    EXPECT_EQ(f.hasta->text(), QStringLiteral("18/11/2026"));
    EXPECT_EQ(f.moneda->currentIndex(), -1);
    EXPECT_EQ(items(f.moneda), (QStringList{dolares, pesos}));
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    // On the first of a month both dates are that day.
    f.CargoForm(kDia(1));
    EXPECT_EQ(f.desde->text(), QStringLiteral("01/11/2026"));
    EXPECT_EQ(f.hasta->text(), QStringLiteral("01/11/2026"));
}

TEST_P(FacturasAnuladasTest, ListsTheAnnulledInvoicesOfTheCurrencyAndPeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    TfrmFacturasAnuladas f(*og->facturas, *og->monedas);
    f.CargoForm(kDia(30));
    const QString fx =
        QStringLiteral("3|06/11/2026|") + og->clientes1->doy_nombre(clienteA) + QStringLiteral("|122.00");
    struct Caso {
        const char *nombre;
        const char *desde, *hasta;
        QString moneda;
        QStringList filas;
    };
    const QList<Caso> casos{
        {"the month in pesos", "01/11/2026", "30/11/2026", pesos, {fx}},
        {"dated on Hasta", "01/11/2026", "06/11/2026", pesos, {fx}},
        {"dated on Desde", "06/11/2026", "30/11/2026", pesos, {fx}},
        {"before it", "01/11/2026", "05/11/2026", pesos, {}},
        {"dollars", "01/11/2026", "30/11/2026", dolares, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        busco(f, c.desde, c.hasta, c.moneda);
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        EXPECT_EQ(::filas(f.lista), c.filas) << engine().toStdString();
    }
}

// Two catalogue currencies may share a name: the list is the one of the
// currency picked, not the first of that name.
TEST_P(FacturasAnuladasTest, OfTwoCurrenciesOfOneNameThePickedOneIsListed)
{
    ASSERT_FALSE(HasFatalFailure());
    copio_moneda(dna, 2, 858);
    Tmonedas monedas(dna, false);
    TfrmFacturasAnuladas f(*og->facturas, monedas);
    f.CargoForm(kDia(30));
    const QString fx =
        QStringLiteral("3|06/11/2026|") + og->clientes1->doy_nombre(clienteA) + QStringLiteral("|122.00");
    const struct {
        int moneda;
        QStringList filas;
    } casos[] = {{858, {fx}}, {2, {}}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.moneda);
        f.desde->setText(QStringLiteral("01/11/2026"));
        f.hasta->setText(QStringLiteral("30/11/2026"));
        f.moneda->setCurrentIndex(f.moneda->findData(k.moneda));
        ASSERT_EQ(f.moneda->currentText(), pesos);
        f.BitBtn1->click();
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        EXPECT_EQ(::filas(f.lista), k.filas) << engine().toStdString();
    }
}

// A withholding receipt issued from the invoice form is kept with the
// invoices; annulled, it is still no annulled invoice, and the list has no
// column that would tell it apart.
TEST_P(FacturasAnuladasTest, AnAnnulledWithholdingReceiptIsNoAnnulledInvoice)
{
    ASSERT_FALSE(HasFatalFailure());
    const int resguardo = resguardo_de(kDia(20), 35);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(og->facturas->anular(resguardo), QString()) << cuadros();
    const int factura = factura_de("111", clienteA, kPesos, kDia(20), 100);
    ASSERT_EQ(og->facturas->anular(factura), QString()) << cuadros();
    dialogos.clear();
    TfrmFacturasAnuladas f(*og->facturas, *og->monedas);
    f.CargoForm(kDia(30));
    busco(f, "20/11/2026", "20/11/2026", pesos);
    const QString numero =
        scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(factura)).toString();
    EXPECT_EQ(::filas(f.lista), QStringList{numero + QStringLiteral("|20/11/2026|") +
                                            og->clientes1->doy_nombre(clienteA) + QStringLiteral("|122.00")});
}

// Each check in its order, the list emptied first; the process's date
// format stays what it was after a search.
TEST_P(FacturasAnuladasTest, ChecksInOrderAndTheDateFormatStays)
{
    ASSERT_FALSE(HasFatalFailure());
    TFormatSettings &formato = FormatSettings();
    const TFormatSettings antes = formato;
    formato.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    TfrmFacturasAnuladas f(*og->facturas, *og->monedas);
    f.CargoForm(kDia(30));
    struct Caso {
        const char *nombre;
        const char *desde, *hasta;
        QString moneda;
        const char *mensaje;
        const char *foco;
    };
    const QList<Caso> casos{
        {"Desde no date", "31/11/2026", "  /  /    ", QString(), "La fecha desde no es correcta.", "desde"},
        {"Hasta no date", "01/11/2026", "  /  /    ", pesos, "La fecha hasta no es correcta.", "hasta"},
        {"no currency", "01/11/2026", "30/11/2026", QString(), "Debe seleccionar la moneda ", "moneda"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        busco(f, "01/11/2026", "13/11/2026", pesos); // day first: the 13th of November
        ASSERT_EQ(f.lista->topLevelItemCount(), 1) << cuadros();
        dialogos.clear();
        busco(f, c.desde, c.hasta, c.moneda);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
        EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    }
    EXPECT_EQ(formato.ShortDateFormat, QStringLiteral("MM/dd/yyyy"));
    formato = antes;
}

// The report holds the list as shown under its title and subtitle, and is
// written for an empty list too.
TEST_P(FacturasAnuladasTest, ReportOfTheListAsShown)
{
    ASSERT_FALSE(HasFatalFailure());
    salidas_emitidos::Salidas salidas;
    TfrmFacturasAnuladas f(*og->facturas, *og->monedas);
    f.CargoForm(kDia(30));
    busco(f, "01/11/2026", "30/11/2026", pesos);
    const QString ruta = f.SpeedButton1Click();
    EXPECT_EQ(salidas.abiertos, QStringList{ruta});
    salidas_listados::Html r = salidas_listados::lee_html(ruta);
    EXPECT_EQ(r.fuertes, (QStringList{"Facturas Anuladas",
                                      "Facturas anuladas desde 01/11/2026 hasta 30/11/2026 monteda PESO URUGUAYO"}));
    ASSERT_EQ(r.tablas.size(), 1);
    EXPECT_EQ(r.tablas[0], (QStringList{QString(), "Factura|Fecha|Cliente|Total"} + ::filas(f.lista)));
    miro(&f, QStringLiteral("frmFacturasAnuladas"));

    busco(f, "01/11/2026", "30/11/2026", dolares);
    ASSERT_EQ(f.lista->topLevelItemCount(), 0);
    const QString vacio = f.SpeedButton1Click();
    EXPECT_FALSE(vacio.isEmpty());
    r = salidas_listados::lee_html(vacio);
    EXPECT_EQ(r.fuertes.value(1),
              QStringLiteral("Facturas anuladas desde 01/11/2026 hasta 30/11/2026 monteda ") + dolares);
    EXPECT_TRUE(r.tablas.isEmpty());
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

// The report names the period and currency its rows were searched for,
// whatever the filters were changed to afterwards.
TEST_P(FacturasAnuladasTest, ReportNamesWhatTheListWasSearchedFor)
{
    ASSERT_FALSE(HasFatalFailure());
    salidas_emitidos::Salidas salidas;
    TfrmFacturasAnuladas f(*og->facturas, *og->monedas);
    f.CargoForm(kDia(30));
    busco(f, "01/11/2026", "30/11/2026", pesos);
    const QStringList filas = ::filas(f.lista);
    ASSERT_EQ(filas.size(), 1);
    f.desde->setText(QStringLiteral("07/11/2026"));
    f.hasta->setText(QStringLiteral("08/11/2026"));
    f.moneda->setCurrentIndex(f.moneda->findText(dolares));
    const salidas_listados::Html r = salidas_listados::lee_html(f.SpeedButton1Click());
    EXPECT_EQ(r.fuertes.value(1),
              QStringLiteral("Facturas anuladas desde 01/11/2026 hasta 30/11/2026 monteda PESO URUGUAYO"));
    ASSERT_EQ(r.tablas.size(), 1);
    EXPECT_EQ(r.tablas[0].mid(2), filas);

    // A refused search leaves no list, and the report says what the filters say.
    f.moneda->setCurrentIndex(-1);
    f.BitBtn1->click();
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Debe seleccionar la moneda ")});
    EXPECT_EQ(salidas_listados::lee_html(f.SpeedButton1Click()).fuertes.value(1),
              QStringLiteral("Facturas anuladas desde 07/11/2026 hasta 08/11/2026 monteda"));
}

} // namespace
