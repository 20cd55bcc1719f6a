// SPDX-License-Identifier: LicenseRef-Orvelina
// The commissions of a period: which receipt lines earn and how much (the
// invoice's unpaid subtotal caps each line; annulled receipts neither earn
// nor pay), the screen's checks and list, its spreadsheet read back with
// openpyxl, and its rich-text report opened by LibreOffice's Writer.
#include "documentoslistados.h"
#include "informestest.h"

#include "entry/kitformulario.h"
#include "entry/tlistviewex.h"
#include "export/reportehtml.h"
#include "export/tceldas.h"
#include "listings/comisiones.h"
#include "listings/reportecomisiones.h"
#include "listings/tcomi.h"
#include "masterdata/empresa.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kEmpresa = QStringLiteral("ORVELINA SA");

QDate mayo(int dia) { return QDate(2024, 5, dia); }

QStringList filas_de(const Comisiones &c)
{
    QStringList r;
    for (const FilaComision &f : c.filas)
        r << QStringList{QString::number(f.recibo),
                         f.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                         QString::number(f.factura),
                         f.fechaFactura.toString(QStringLiteral("dd/MM/yyyy")),
                         f.clienteRecibo,
                         f.clienteFactura,
                         f.importe.texto(2),
                         f.porcentaje.texto(2),
                         f.valor.texto(2)}
                 .join(u'|');
    return r;
}

class ComisionesTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        acme = cliente("ACME URUGUAY SA");
        perez = cliente("JUAN PEREZ");
        // A: subtotal 100 of the company. An annulled receipt paid 50 of it
        // first; then 60, 60 and 10 (the last two on the same day).
        factura(101, 1, acme, mayo(1), {{70}, {30}}, kEmpresa);
        recibo(9, mayo(2), acme, {{101, 50, 5}}, 1);
        recibo(10, mayo(3), acme, {{101, 60, 5}, {0, 25, 5}}); // and 25 on account
        recibo(11, mayo(6), acme, {{101, 60, 5}});
        recibo(12, mayo(6), acme, {{101, 10, 5}});
        // B: no company text, paid by another client's receipt.
        factura(102, 2, acme, mayo(2), {{200}});
        recibo(14, mayo(4), perez, {{102, 100, 2.5}});
        // C: dollars; D: another company; E: paid after the period.
        factura(103, 3, acme, mayo(2), {{100}}, kEmpresa, 840);
        recibo(15, mayo(5), acme, {{103, 50, 5}});
        factura(104, 4, acme, mayo(2), {{100}}, QStringLiteral("TRANSPORTES DEL PLATA SA"));
        recibo(17, mayo(5), acme, {{104, 50, 5}});
        factura(105, 5, acme, mayo(2), {{100}}, kEmpresa);
        recibo(30, QDate(2024, 6, 1), acme, {{105, 50, 5}});
        // An annulled receipt of the period that would earn on its own.
        recibo(31, mayo(20), perez, {{105, 40, 10}}, 1);
    }

    Comisiones calculo(const QDate &desde = mayo(1), const QDate &hasta = mayo(31), bool porCantidad = false)
    {
        return CalculoComisiones(og->fact, og->clientes1->cons.Database, porCantidad)
            .calculo(desde, hasta, kEmpresa, 858);
    }

    Tcomi pantalla()
    {
        return Tcomi(*og->empresas, *og->monedas, CalculoComisiones(og->fact, og->clientes1->cons.Database, false));
    }

    // The screen as the clerk leaves it after "Calcular" for May, the
    // company and pesos.
    void calculo_de_mayo(Tcomi &f)
    {
        f.FormActivate(mayo(31));
        f.fecha->setText(QStringLiteral("01/05/2024"));
        f.empresa->setCurrentText(kEmpresa);
        f.moneda->setCurrentText(og->monedas->doy_nombre(858));
        f.BitBtn1Click();
    }

    int acme = 0, perez = 0;
};
ORV_DB_TEST_SUITE(ComisionesTest);

TEST_P(ComisionesTest, EachLineEarnsOnWhatIsStillUnpaidOfTheSubtotal)
{
    const Comisiones c = calculo();
    // 100 / 60 / 60 -> 40, the third -> nothing; the annulled receipts
    // neither earn nor count as paid; the receipt's client is listed, the
    // invoice's goes to the spreadsheet.
    EXPECT_EQ(filas_de(c), (QStringList{
                               "10|03/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|60.00|5.00|3.00",
                               "11|06/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|40.00|5.00|2.00",
                               "14|04/05/2024|2|02/05/2024|JUAN PEREZ|ACME URUGUAY SA|100.00|2.50|2.50",
                           }));
    EXPECT_EQ(c.total.texto(2), QStringLiteral("7.50"));
    EXPECT_EQ(texto_total_comisiones(c.total), QStringLiteral("      7.50"));

    // A period holding only the later receipts: what the earlier ones paid
    // still counts.
    EXPECT_EQ(filas_de(calculo(mayo(5), mayo(31))),
              QStringList{"11|06/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|40.00|5.00|2.00"});
    EXPECT_TRUE(calculo(mayo(25), mayo(31)).filas.isEmpty());
}

// The transport program may keep a company's name padded with blanks, and
// the invoices copy the name as the company box showed it when they were
// issued. The company as the box shows it earns on its invoices whether
// they were issued before or after the name was padded.
TEST_P(ComisionesTest, ACompanyWithAPaddedNameEarnsOnItsInvoices)
{
    const QStringList esperadas = filas_de(calculo());
    ASSERT_FALSE(esperadas.isEmpty());
    const QString relleno = kEmpresa + QStringLiteral("   ");
    const struct {
        const char *caso;
        QString enLaFactura;
    } casos[] = {
        {"issued before the name was padded", kEmpresa},
        {"issued with the padded name", relleno},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(), QStringLiteral("update TR000043 set empresa = '%1' where empresa = '%2' or empresa = '%3'")
                       .arg(c.enLaFactura, kEmpresa, relleno));
        EXPECT_EQ(filas_de(CalculoComisiones(og->fact, og->clientes1->cons.Database, false)
                               .calculo(mayo(1), mayo(31), relleno, 858)),
                  esperadas);
    }
}

// An invoice issued on behalf of no company earns for whichever company is
// chosen, however its empty company was stored: empty, unset, or as the
// blanks of a padded column.
TEST_P(ComisionesTest, AnInvoiceWithoutACompanyEarnsForTheCompanyChosen)
{
    const QStringList esperadas = filas_de(calculo());
    // The fixture's invoice 2 is of no company.
    ASSERT_EQ(esperadas.filter(QStringLiteral("|JUAN PEREZ|")).size(), 1);
    for (const char *vacia : {"null", "''", "'   '"}) {
        SCOPED_TRACE(vacia);
        exec(db(), QStringLiteral("update TR000043 set empresa = %1 where numero = 2").arg(QLatin1String(vacia)));
        EXPECT_EQ(filas_de(calculo()), esperadas);
    }
}

TEST_P(ComisionesTest, AnAnnulledReceiptEarnsNothingAndPaysNothing)
{
    struct Caso {
        const char *nombre;
        int anulado;
        QStringList filas;
    };
    const Caso casos[] = {
        // Had receipt 9 counted, it would have earned 50 x 5 % and left 10 of
        // receipt 10 to earn on, and nothing to receipt 11.
        {"live",
         0,
         {"9|02/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|50.00|5.00|2.50",
          "10|03/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|50.00|5.00|2.50"}},
        {"annulled",
         1,
         {"10|03/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|60.00|5.00|3.00",
          "11|06/05/2024|1|01/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|40.00|5.00|2.00"}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        exec(og->fact, QStringLiteral("update TR000046 set anulado = %1 where numero = 9").arg(k.anulado));
        QStringList a;
        for (const QString &f : filas_de(calculo(mayo(1), mayo(6))))
            if (f.section(u'|', 2, 2) == u"1")
                a << f;
        EXPECT_EQ(a, k.filas);
    }
    // An annulled flag never set counts as live.
    exec(og->fact, QStringLiteral("update TR000046 set anulado = null where numero = 9"));
    EXPECT_EQ(filas_de(calculo(mayo(2), mayo(2))).size(), 1);
}

// A receipt of 60 on an invoice whose subtotal caps it, stored with the
// total of the setting's reading: a line typed without a quantity is its
// amount, as the invoice adds it.
TEST_P(ComisionesTest, UnitPriceLinesCapWithTheirQuantity)
{
    struct Caso {
        bool porCantidad;
        QList<LineaFactura> lineas;
        double total;
        const char *importe;
    } casos[] = {
        {true, {{10, 5}}, 61, "50.00"}, {false, {{10, 5}}, 12.20, "10.00"}, {true, {{10, 5}, {7}}, 69.54, "57.00"}};
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(n);
        Factura f;
        f.codigo = 106 + n;
        f.numero = 6 + n;
        f.cliente = acme;
        f.fecha = mayo(10);
        f.lineas = k.lineas;
        f.total = k.total;
        f.empresa = kEmpresa;
        factura(f);
        recibo(40 + n, mayo(11 + n), acme, {{106 + n, 60, 10}});
        const Comisiones c = calculo(mayo(11 + n), mayo(11 + n), k.porCantidad);
        ++n;
        ASSERT_EQ(c.filas.size(), 1);
        EXPECT_EQ(c.filas[0].importe.texto(2), QLatin1String(k.importe));
    }
}

TEST_P(ComisionesTest, TheSubtotalIsTheInvoicesAsItsLinesEnterIt)
{
    // Two lines of 3 x 3.335: each 10.005 enters the invoice at 10.00, so
    // its subtotal is 20.00 (total 24.40), not the 20.01 of the bare
    // products. A receipt of the whole total earns on the 20.00.
    factura(107, 7, acme, mayo(10), {{3.335, 3}, {3.335, 3}}, kEmpresa);
    recibo(41, mayo(11), acme, {{107, 24.40, 10}});
    const Comisiones c = calculo(mayo(11), mayo(11), true);
    EXPECT_EQ(filas_de(c), QStringList{"41|11/05/2024|7|10/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|20.00|10.00|2.00"});
}

// An invoice of 1000 less an advance taken back (150 on indicator 7,
// non-billable negative) has a subtotal of 850 (total 1070): a receipt of the
// whole total earns on those 850, not on what the advance took off.
TEST_P(ComisionesTest, AnAdvanceTakenBackComesOffTheSubtotal)
{
    factura(109, 9, acme, mayo(10), {{1000}, {150}}, kEmpresa);
    exec(db(), "update TR000044 set ivaIndicador = 7, TasaIVA = 0, iva = 0 where numero = 109 and item = 2");
    exec(db(), "update TR000043 set total = 1070, saldo = 1070 where codigo = 109");
    recibo(45, mayo(11), acme, {{109, 1070, 10}});
    EXPECT_EQ(filas_de(calculo(mayo(11), mayo(11))),
              QStringList{"45|11/05/2024|9|10/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|850.00|10.00|85.00"});
}

TEST_P(ComisionesTest, AReceiptDatedBeforeALowerNumberedOneCountsAsPaidBeforeIt)
{
    // Subtotal 100 (total 122) paid in two halves: receipt 43 was typed
    // first and dated 12 May, receipt 44 was typed later and dated back to
    // 10 May. What was paid earlier is what was dated earlier (on one day,
    // what was numbered lower): 44 earns on 61 and 43 on the 39 left. The
    // two never earn on more than the subtotal.
    factura(108, 8, acme, mayo(9), {{100}}, kEmpresa);
    recibo(43, mayo(12), acme, {{108, 61, 10}});
    recibo(44, mayo(10), acme, {{108, 61, 10}});
    const Comisiones c = calculo(mayo(10), mayo(12));
    EXPECT_EQ(filas_de(c), (QStringList{
                               "43|12/05/2024|8|09/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|39.00|10.00|3.90",
                               "44|10/05/2024|8|09/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|61.00|10.00|6.10",
                           }));
    EXPECT_EQ(c.total.texto(2), QStringLiteral("10.00"));
    // A period holding only the later one still counts the one dated before.
    EXPECT_EQ(filas_de(calculo(mayo(12), mayo(12))),
              QStringList{"43|12/05/2024|8|09/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|39.00|10.00|3.90"});
}

TEST_P(ComisionesTest, TwoLinesOfOneReceiptPayingOneInvoiceEarnOnItsSubtotalOnce)
{
    // Subtotal 100 (total 122) paid by one receipt in two lines: the first
    // line earns on 61, the second on the 39 left.
    factura(110, 10, acme, mayo(9), {{100}}, kEmpresa);
    recibo(46, mayo(12), acme, {{110, 61, 10}, {110, 61, 10}});
    const Comisiones c = calculo(mayo(12), mayo(12));
    EXPECT_EQ(filas_de(c), (QStringList{
                               "46|12/05/2024|10|09/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|61.00|10.00|6.10",
                               "46|12/05/2024|10|09/05/2024|ACME URUGUAY SA|ACME URUGUAY SA|39.00|10.00|3.90",
                           }));
    EXPECT_EQ(c.total.texto(2), QStringLiteral("10.00"));
}

// A rate is typed with up to six decimals: the list and the spreadsheet
// show the one the value was computed at, so that the amount times the
// percentage gives the value (2.125 % of 1000 is 21.25; "2.12" said 21.20).
// The total is the sum of the values shown, not of the values before their
// cent (59.58 here, not 59.59).
TEST_P(ComisionesTest, TheRateShownIsTheOneTheValueIsComputedAt)
{
    factura(111, 11, acme, mayo(9), {{1000}, {1000}, {1000}, {1000}}, kEmpresa);
    const struct {
        double tasa;
        const char *porcentaje, *valor;
    } casos[] = {
        {2.125, "2.125", "21.25"}, {2.5, "2.50", "25.00"}, {0.333333, "0.333333", "3.33"}, {1.0005, "1.0005", "10.00"}};
    QList<ItemRecibo> items;
    for (const auto &k : casos)
        items << ItemRecibo{111, 1000, k.tasa};
    recibo(47, mayo(12), acme, items);
    const Comisiones c = calculo(mayo(12), mayo(12));
    ASSERT_EQ(c.filas.size(), 4);
    EXPECT_EQ(c.total.texto(2), QStringLiteral("59.58"));
    const orv::Listado l = listado_comisiones(c);
    TCeldas celdas;
    celdas_comisiones(celdas, c);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(casos[i].porcentaje);
        EXPECT_EQ(l.filas[i].textos.value(6), QLatin1String(casos[i].porcentaje));
        EXPECT_EQ(l.filas[i].textos.value(7), QLatin1String(casos[i].valor));
        EXPECT_EQ(celdas.CeldaXColumnaFila(6, i + 1).Contenido.trimmed(), QLatin1String(casos[i].porcentaje));
    }
}

TEST_P(ComisionesTest, TheScreenChecksInOrderAndListsWithItsTotal)
{
    Tcomi f = pantalla();
    f.show();
    f.FormActivate(mayo(31));
    EXPECT_EQ(f.fechafin->text(), QStringLiteral("31/05/2024"));
    EXPECT_FALSE(f.rep->isEnabled());
    // Each check in its order, with its control focused.
    struct Caso {
        std::function<void()> prepara;
        const char *mensaje;
        QWidget *foco;
    };
    const Caso casos[] = {
        {[&] { f.fecha->setText(QStringLiteral("31/02/2024")); }, "La fecha inicial es incorrecta", f.fecha},
        {[&] {
             f.fecha->setText(QStringLiteral("01/05/2024"));
             f.fechafin->clear();
         },
         "La fecha final es incorrecta", f.fechafin},
        // A period that ends before it starts would show a total of 0.00,
        // as if nothing had earned a commission.
        {[&] { f.fechafin->setText(QStringLiteral("30/04/2024")); },
         "La fecha inicial no puede ser mayor que la fecha final", f.fecha},
        {[&] { f.fechafin->setText(QStringLiteral("31/05/2024")); }, "Debe definir la empresa", f.empresa},
        {[&] { f.empresa->setCurrentText(kEmpresa); }, "Debe definir la moneda", f.moneda},
    };
    for (const Caso &k : casos) {
        k.prepara();
        dialogos.clear();
        f.BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(k.mensaje)});
        EXPECT_EQ(f.focusWidget(), k.foco) << k.mensaje;
        EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    }
    f.moneda->setCurrentText(og->monedas->doy_nombre(858));
    dialogos.clear();
    f.BitBtn1->click();
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
    EXPECT_EQ(cabeceras(f.lista), (QStringList{"Recibo", "Fecha", "Factura", "Fecha Fact.", "Cliente", "Importe S/IVA",
                                               "Porcentaje", "Valor"}));
    EXPECT_EQ(::filas(f.lista), (QStringList{"10|03/05/2024|1|01/05/2024|ACME URUGUAY SA|60.00|5.00|3.00",
                                             "11|06/05/2024|1|01/05/2024|ACME URUGUAY SA|40.00|5.00|2.00",
                                             "14|04/05/2024|2|02/05/2024|JUAN PEREZ|100.00|2.50|2.50"}));
    EXPECT_EQ(f.total->text(), QStringLiteral("      7.50"));
    EXPECT_TRUE(f.rep->isEnabled());
    miro(&f, QStringLiteral("comi"));

    // A refused calculation empties the list: neither the former total nor
    // its report stays beside it.
    f.empresa->setCurrentIndex(-1);
    f.BitBtn1->click();
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_TRUE(f.total->text().isEmpty()) << f.total->text().toStdString();
    EXPECT_FALSE(f.rep->isEnabled());
    f.empresa->setCurrentText(kEmpresa);

    // Nothing found: the total 0.00 in 10, no report.
    f.fecha->setText(QStringLiteral("01/01/2023"));
    f.fechafin->setText(QStringLiteral("31/01/2023"));
    f.BitBtn1->click();
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_EQ(f.total->text(), QStringLiteral("      0.00"));
    EXPECT_FALSE(f.rep->isEnabled());

    // A new activation starts again.
    f.FormActivate(mayo(31));
    EXPECT_TRUE(f.fecha->fecha().isNull());
    EXPECT_EQ(f.empresa->currentIndex(), -1);
    EXPECT_TRUE(f.total->text().isEmpty());
}

TEST_P(ComisionesTest, TheSpreadsheetComputesAgainWithTheInvoicesClient)
{
    Tcomi f = pantalla();
    f.FormActivate(mayo(31));
    f.fecha->setText(QStringLiteral("01/05/2024"));
    f.empresa->setCurrentText(kEmpresa);
    // Its own messages, and the screen left as it was.
    f.fechafin->clear();
    EXPECT_TRUE(f.BitBtn3Click().isEmpty());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"La fecha es incorrecta"});
    f.fechafin->setText(QStringLiteral("30/04/2024"));
    dialogos.clear();
    EXPECT_TRUE(f.BitBtn3Click().isEmpty());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{"La fecha inicial no puede ser mayor que la fecha final"});
    f.fechafin->setText(QStringLiteral("31/05/2024"));
    dialogos.clear();
    EXPECT_TRUE(f.BitBtn3Click().isEmpty());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Debe definir la moneda"});

    f.moneda->setCurrentText(og->monedas->doy_nombre(858));
    const QString ruta = f.BitBtn3Click();
    ASSERT_FALSE(ruta.isEmpty());
    EXPECT_EQ(f.lista->topLevelItemCount(), 0); // computed apart from the list
    const QJsonObject c = celdas_xlsx(ruta);
    EXPECT_EQ(c.value("A1").toString(), QStringLiteral("RECIBO"));
    EXPECT_EQ(c.value("D1").toString(), QStringLiteral("FECHA FACT."));
    EXPECT_EQ(c.value("H1").toString(), QStringLiteral("VALOR"));
    // Row 4: receipt 14 of JUAN PEREZ on ACME's invoice.
    EXPECT_EQ(c.value("A4").toDouble(), 14);
    // The dates as dates, whatever the desktop's order.
    EXPECT_EQ(c.value("B4").toString(), QStringLiteral("2024-05-04"));
    EXPECT_EQ(c.value("D4").toString(), QStringLiteral("2024-05-02"));
    EXPECT_EQ(c.value("E4").toString(), QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(c.value("F4").toDouble(), 100);
    EXPECT_EQ(c.value("G4").toDouble(), 2.5);
    EXPECT_EQ(c.value("H4").toDouble(), 2.5);
    EXPECT_EQ(c.value("G5").toString(), QStringLiteral("TOTAL COMISIONES:"));
    EXPECT_EQ(c.value("H5").toDouble(), 7.5);
    EXPECT_FALSE(c.contains("A5"));
}

TEST_P(ComisionesTest, TheReportOpensInWriterWithItsTableAndTotal)
{
    Tcomi f = pantalla();
    calculo_de_mayo(f);
    QList<QUrl> abiertos;
    orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u;
        return true;
    });
    const QString rtf = f.repClick();
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos[0].toLocalFile(), rtf);
    EXPECT_TRUE(rtf.endsWith(QLatin1String(".rtf")));
    EXPECT_TRUE(rtf.startsWith(casa.path() + QStringLiteral("/tmp/"))) << rtf.toStdString();

    const QString pdf = rtf_a_pdf(rtf, casa.path());
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = sin_espacios_de_mas(texto_pdf(pdf));
    // (A heading wider than its column wraps, as in Word.)
    for (const char *linea : {"CALCULO DE COMISIONES", "Desde:01/05/2024", "ORVELINA SA", "PESO URUGUAYO",
                              "RECIBO FECHA FACTURA FECHA. FACT CLIENTE IMPORTE PORCENTAJE VALOR",
                              "10 03/05/2024 1 01/05/2024 ACME URUGUAY SA 60.00 5.00 3.00",
                              "14 04/05/2024 2 02/05/2024 JUAN PEREZ 100.00 2.50 2.50", "TOTAL: 7.50"})
        EXPECT_TRUE(texto.contains(QLatin1String(linea))) << linea << "\n" << texto.toStdString();
    // The last day is not printed.
    EXPECT_FALSE(texto.contains(QLatin1String("31/05/2024"))) << texto.toStdString();

    // Nothing opens rich text: told, not passed over.
    orv::setAbridor([](const QUrl &) { return false; });
    EXPECT_THROW(f.repClick(), EOrvError);
}

// Each report is a file of its own that the viewer reads while the program
// runs, whether or not a viewer took it; none stays in the temporary folder
// once the program ends.
TEST_P(ComisionesTest, TheReportsFilesLastUntilTheProgramEnds)
{
    Tcomi f = pantalla();
    calculo_de_mayo(f);
    bool abre = true;
    orv::setAbridor([&abre](const QUrl &) { return abre; });
    const QString primero = f.repClick();
    const QString segundo = f.repClick();
    abre = false;
    EXPECT_THROW(f.repClick(), EOrvError);
    const QDir temporal(casa.filePath(QStringLiteral("tmp")));
    const QStringList patron{QStringLiteral("Comisiones_*.rtf")};
    EXPECT_NE(primero, segundo);
    EXPECT_EQ(temporal.entryList(patron, QDir::Files).size(), 3);

    borro_reportes_temporales(); // as the end of the program does
    EXPECT_EQ(temporal.entryList(patron, QDir::Files), QStringList());
}

TEST_P(ComisionesTest, TheReportIsHeadedByThePeriodCompanyAndCurrencyItWasCalculatedFor)
{
    Tcomi f = pantalla();
    calculo_de_mayo(f);
    ASSERT_TRUE(f.rep->isEnabled());
    // The clerk changes the filters for the next calculation, then asks for
    // the report of the list still on screen.
    f.fecha->setText(QStringLiteral("01/01/2023"));
    f.empresa->setCurrentIndex(-1);
    f.moneda->setCurrentText(og->monedas->doy_nombre(840));
    QFile archivo(f.repClick());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray rtf = archivo.readAll();
    EXPECT_TRUE(rtf.contains("Desde:01/05/2024\\par")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\b " + kEmpresa.toLatin1() + "\\b0\\par")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\n" + og->monedas->doy_nombre(858).toLatin1() + "\\par")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("01/01/2023"));
    EXPECT_FALSE(rtf.contains(og->monedas->doy_nombre(840).toLatin1()));
}

// Two currencies may share a name: the commissions are those of the
// currency picked, whichever of the two it is.
TEST_P(ComisionesTest, OfTwoCurrenciesOfOneNameThePickedOneEarns)
{
    copio_moneda(dna, 2, 840);
    Tmonedas monedas(dna, false);
    Tcomi f(*og->empresas, monedas, CalculoComisiones(og->fact, og->clientes1->cons.Database, false));
    const struct {
        int moneda;
        QStringList filas;
    } casos[] = {
        {840, {"15|05/05/2024|3|02/05/2024|ACME URUGUAY SA|50.00|5.00|2.50"}},
        {2, {}},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.moneda);
        f.FormActivate(mayo(31));
        f.fecha->setText(QStringLiteral("01/05/2024"));
        f.empresa->setCurrentText(kEmpresa);
        f.moneda->setCurrentIndex(f.moneda->findData(k.moneda));
        ASSERT_GE(f.moneda->currentIndex(), 0);
        dialogos.clear();
        f.BitBtn1->click();
        EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
        EXPECT_EQ(::filas(f.lista), k.filas);
    }
}

class ComisionesListadosTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        documentos();
    }
};
ORV_DB_TEST_SUITE(ComisionesListadosTest);

TEST_P(ComisionesListadosTest, OnTheSharedDocumentsOnlyTheLiveReceiptEarns)
{
    // r1 pays 500 of f1 (and 100 on account), r2 pays 200 of it and is
    // annulled; both at 2.5 %.
    const Comisiones c = CalculoComisiones(og->fact, og->clientes1->cons.Database, false)
                             .calculo(kDia(1), kDia(30), kEmpresaDemo, kPesos);
    const QString numero = QString::number(og->facturas->doy_Numero(f1));
    EXPECT_EQ(filas_de(c), QStringList{QString::number(r1) + "|10/11/2026|" + numero +
                                       "|02/11/2026|ACME URUGUAY SA|ACME URUGUAY SA|500.00|2.50|12.50"});
    EXPECT_EQ(c.total.texto(2), QStringLiteral("12.50"));
    EXPECT_TRUE(CalculoComisiones(og->fact, og->clientes1->cons.Database, false)
                    .calculo(kDia(1), kDia(30), kEmpresaDemo, kDolares)
                    .filas.isEmpty());
}

// f1 charged 1000 without VAT, and n1 took 100 of it back: the invoice sold
// 900. Once a last receipt pays the 598 it still owes, its receipts have
// earned on those 900, never on the part the note credited, also when the
// note is dated after them. An annulled note takes nothing back, nor does
// one that a paper debit note of an older release charges again; a debit
// note of another client names another note of that number (notes of other
// types share numbers), and this one still takes back.
TEST_P(ComisionesListadosTest, WhatACreditNoteTookBackOfAnInvoiceEarnsNothing)
{
    const int r3 = r2 + 1;
    recibo_de(r3, {{f1, 598}});
    ASSERT_FALSE(HasFailure());
    const QString numero = QString::number(og->facturas->doy_Numero(f1));
    const QString r1Fila =
        QString::number(r1) + "|10/11/2026|" + numero + "|02/11/2026|ACME URUGUAY SA|ACME URUGUAY SA|500.00|2.50|12.50";
    const QString r3Fila =
        QString::number(r3) + "|10/11/2026|" + numero + "|02/11/2026|ACME URUGUAY SA|ACME URUGUAY SA|%1|2.50|%2";
    const struct {
        const char *caso;
        int anulada;
        const char *fecha;
        int debitada; // the client of a paper debit note naming the note's number (0: none)
        const char *importe, *valor, *total;
    } casos[] = {
        {"live note", 0, "2026-11-08", 0, "400.00", "10.00", "22.50"},
        {"live note dated after the receipts", 0, "2026-11-20", 0, "400.00", "10.00", "22.50"},
        {"annulled note", 1, "2026-11-08", 0, "500.00", "12.50", "25.00"},
        {"note charged again by a paper debit note", 0, "2026-11-08", clienteA, "500.00", "12.50", "25.00"},
        {"another client's paper debit note of that number", 0, "2026-11-08", clienteB, "400.00", "10.00", "22.50"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        exec(og->fact, "delete from TR000055");
        exec(og->fact, "delete from TR000056");
        if (k.debitada) {
            exec(og->fact, "insert into TR000055 (numero, fecha, cliente, moneda, total, anulado) values "
                           "(900, '2026-11-09', " +
                               QString::number(k.debitada) + ", 858, 122, 0)");
            exec(og->fact, QStringLiteral("insert into TR000056 (numero, item, credito, iva, importe) "
                                          "select 900, 1, numero, 1, 100 from TR000051 where codigo = %1")
                               .arg(n1));
        }
        exec(og->fact, QStringLiteral("update TR000051 set anulado = %1, fecha = '%2' where codigo = %3")
                           .arg(k.anulada)
                           .arg(QLatin1String(k.fecha))
                           .arg(n1));
        const Comisiones c = CalculoComisiones(og->fact, og->clientes1->cons.Database, false)
                                 .calculo(kDia(1), kDia(30), kEmpresaDemo, kPesos);
        EXPECT_EQ(filas_de(c), (QStringList{r1Fila, r3Fila.arg(QLatin1String(k.importe), QLatin1String(k.valor))}));
        EXPECT_EQ(c.total.texto(2), QLatin1String(k.total));
    }
}

// "Amounts are unit prices" is each user's own setting: the commissions may
// be listed by a user whose setting is not the one an invoice was stored
// under. A receipt of the whole 366.00 of each invoice of 3 x 100 + VAT
// earns on the 300.00 it charged without VAT, not on 100.00, nor on the
// 366.00 that 900.00 would leave uncapped.
TEST_P(ComisionesListadosTest, EachInvoiceEarnsOnWhatItChargedWhateverTheSettingOfTheListing)
{
    const int deprecios = factura_de_tres(kDia(21), true);
    const int deimportes = factura_de_tres(kDia(22), false);
    const int r3 = r2 + 1;
    recibo_de(r3, {{deprecios, 366}, {deimportes, 366}});
    ASSERT_FALSE(HasFailure());
    const QString fila =
        QString::number(r3) + "|10/11/2026|%1|%2/11/2026|ACME URUGUAY SA|ACME URUGUAY SA|300.00|2.50|7.50";
    const QStringList esperadas{QString::number(r1) + "|10/11/2026|" + QString::number(og->facturas->doy_Numero(f1)) +
                                    "|02/11/2026|ACME URUGUAY SA|ACME URUGUAY SA|500.00|2.50|12.50",
                                fila.arg(og->facturas->doy_Numero(deprecios)).arg(21),
                                fila.arg(og->facturas->doy_Numero(deimportes)).arg(22)};
    for (const bool ajuste : {true, false}) {
        SCOPED_TRACE(ajuste ? "listed where amounts are unit prices" : "listed where they are amounts");
        const Comisiones c = CalculoComisiones(og->fact, og->clientes1->cons.Database, ajuste)
                                 .calculo(kDia(1), kDia(30), kEmpresaDemo, kPesos);
        EXPECT_EQ(filas_de(c), esperadas);
        EXPECT_EQ(c.total.texto(2), QStringLiteral("27.50"));
    }
}

TEST(ReporteComisiones, MarkupAndAccentsAreWrittenAsRichTextEscapes)
{
    ReporteComisiones r;
    r.desde = QDate(2024, 5, 1);
    r.empresa = QStringLiteral("PEÑA {SUR} \\ SA");
    r.moneda = QStringLiteral("PESO URUGUAYO");
    r.lista = listado_comisiones({});
    r.lista.agrego_fila({"1", "01/05/2024", "2", "01/05/2024", "JOSÉ", "1.00", "5.00", "0.05"});
    r.total = QStringLiteral("      0.05");
    const QByteArray rtf = rtf_comisiones(r);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("PE\\u209?A \\{SUR\\} \\\\ SA"));
    EXPECT_TRUE(rtf.contains("JOS\\u201?\\cell"));
    // Heading, one row, total: three table rows.
    EXPECT_EQ(rtf.count("\\row"), 3);
    EXPECT_EQ(rtf.count("\\clcbpat2"), 8);
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(ReporteComisiones, WriterReadsNamesWithMarkupAccentsAndWideCharactersAsTyped)
{
    // Braces and backslashes that would be markup, a control word spelt in
    // a name, accents, a character past 0x7FFF (a negative escape) and one
    // past 0xFFFF (two escapes).
    const QString empresa = QStringLiteral("PEÑA {SUR} \\ SA");
    const QString cliente = QString::fromUtf8("JOSÉ \\par ÑANDÚ \xef\xbc\xa1\xf0\x9f\x9a\x9a {1}");
    ReporteComisiones r;
    r.desde = QDate(2024, 5, 1);
    r.empresa = empresa;
    r.moneda = QStringLiteral("PESO URUGUAYO");
    r.lista = listado_comisiones({});
    r.lista.agrego_fila({"1", "01/05/2024", "2", "01/05/2024", cliente, "1.00", "5.00", "0.05"});
    r.total = QStringLiteral("      0.05");
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("comisiones.rtf"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(rtf_comisiones(r));
    archivo.close();
    const QStringList lineas = rtf_a_texto(ruta, carpeta.path()).split(u'\n');
    EXPECT_TRUE(lineas.contains(empresa)) << lineas.join(u'|').toStdString();
    EXPECT_TRUE(lineas.contains(cliente)) << lineas.join(u'|').toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL: "))) << lineas.join(u'|').toStdString();
}

} // namespace
