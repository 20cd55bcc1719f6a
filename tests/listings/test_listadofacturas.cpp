// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoices of a period by client on the shared listing documents, on
// both engines: the checks in order, the rows and totals as a table (the
// proforma and the annulled invoice left out, balances by the one rule), the
// client taken by its code however the client master spells its name, the
// size warning, and the report and the spreadsheet with the chosen columns.
#include "documentoslistados.h"
#include "salidascobranzas.h"

#include "app/tprincipal.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tlistviewex.h"
#include "export/telijocolumnas.h"
#include "listings/busquedafacturas.h"
#include "listings/tlistado.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

TEST(ListadoFacturasTextos, TitleSubtitleAndHeaderLinesForOneClientOrAll)
{
    const TextosListado uno = textos_listado("ORVELINA SA", "ACME", "PESO URUGUAYO", "01/11/2026", "30/11/2026");
    EXPECT_EQ(uno.titulo, "ORVELINA SA Listado de Facturas ");
    EXPECT_EQ(uno.subtitulo, "CLIENTE: ACME, MONEDA: PESO URUGUAYO");
    EXPECT_EQ(uno.cabeceras,
              (QStringList{"CLIENTE: ACME", "MONEDA: PESO URUGUAYO", "DESDE EL : 01/11/2026  HASTA EL : 30/11/2026"}));
    EXPECT_EQ(uno.periodo, "DESDE EL : 01/11/2026  HASTA EL : 30/11/2026");
    const TextosListado todos = textos_listado("ORVELINA SA", "", "DOLAR USA", "01/11/2026", "30/11/2026");
    EXPECT_EQ(todos.subtitulo, "CLIENTE: -  Todos - MONEDA: DOLAR USA");
    EXPECT_EQ(todos.cabeceras.first(), "CLIENTE: -  Todos - ");
}

class ListadoFacturasTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        // The base setup can skip the test or fail fatally, and then there are no documents to
        // load.
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The ASSERT after the call is needed because a fatal failure inside documentos() only
        // returns from that helper, not from SetUp.
        documentos();
        ASSERT_FALSE(HasFatalFailure());
        pesos = og->monedas->doy_nombre(kPesos);
    }

    // Amounts in the list's cells are right-justified to 15 characters, so "0.00" is matched as
    // eleven spaces followed by "0.00".
    static QString m15(const char *importe) { return QString::fromLatin1(importe).rightJustified(15); }
    QString nro(int codigo) const { return QString::number(og->facturas->doy_Numero(codigo)); }
    QString tipo(const char *t) const { return og->tiposDocDgi->doy_Nombre(QString::fromLatin1(t)); }

    std::unique_ptr<Tlistado> pantalla()
    {
        // Every screen starts with the period 1st to 30th, the balance date on the 30th and the
        // currency in pesos. The client combo is left at its default entry.
        auto l = std::make_unique<Tlistado>(objetos_entrada(*og));
        l->desde->setFecha(kDia(1));
        l->hasta->setFecha(kDia(30));
        l->saldoal->setFecha(kDia(30));
        l->moneda->setCurrentIndex(l->moneda->findText(pesos));
        return l;
    }
    static void elijo(QComboBox *combo, const QString &texto) { combo->setCurrentIndex(combo->findText(texto)); }

    // Client A's invoices in pesos: f1, the debit note, fq (the proforma and
    // the annulled invoice are no debts), balances at the 30th.
    QStringList filas_a() const
    {
        // Builds one list row joined by '|': number, type name, date, client, an empty adenda,
        // concept, then the eight padded amounts.
        const auto fila = [&](int k, const char *t, int dia, const QStringList &importes) {
            QStringList f{
                nro(k), tipo(t), kDia(dia).toString("dd/MM/yyyy"), "ACME URUGUAY SA", QString(), "Flete internacional"};
            for (const QString &i : importes)
                f << m15(i.toLatin1().constData());
            return f.join(u'|');
        };
        // Each balance is the total less credit notes less receipts, e.g. f1: 1220 - 122 - 500 =
        // 598. The TOTAL row sums the columns: 1000 + 50 + 300 = 1350 taxed, 220 + 11 + 66 = 297
        // VAT, 598 + 61 + 366 = 1025 balance.
        return {fila(f1, "111", 2, {"0.00", "1000.00", "1000.00", "220.00", "1220.00", "122.00", "500.00", "598.00"}),
                fila(fd, "113", 7, {"0.00", "50.00", "50.00", "11.00", "61.00", "0.00", "0.00", "61.00"}),
                fila(fq, "111", 9, {"0.00", "300.00", "300.00", "66.00", "366.00", "0.00", "0.00", "366.00"}),
                QStringList(14, "----").join(u'|'),
                "TOTAL|----|----|----|----|----|" + QStringList{m15("0.00"), m15("1350.00"), m15("1350.00"),
                                                                m15("297.00"), m15("1647.00"), m15("122.00"),
                                                                m15("500.00"), m15("1025.00")}
                                                        .join(u'|')};
    }

    QString pesos;
};
ORV_DB_TEST_SUITE(ListadoFacturasTest);

TEST_P(ListadoFacturasTest, ChecksRunInOrderAndFocusTheirControl)
{
    struct Caso {
        const char *nombre;
        const char *desde, *hasta, *saldo;
        bool moneda;
        QString mensaje, foco;
    };
    // The first failing check wins: "nothing given" reports only the from date, even though every
    // field is empty. 31/11 and 00/00/0000 count as invalid dates. A missing currency is only
    // reached once all three dates pass.
    const Caso casos[] = {
        {"no from date", "", "30/11/2026", "30/11/2026", true, "Fecha desde incorrecta", "desde"},
        {"nothing given", "", "", "", false, "Fecha desde incorrecta", "desde"},
        {"no to date", "01/11/2026", "31/11/2026", "", false, "Fecha hasta incorrecta", "hasta"},
        {"no balance date", "01/11/2026", "30/11/2026", "00/00/0000", false, "Fecha Saldo al incorrecta", "saldoal"},
        {"no currency", "01/11/2026", "30/11/2026", "30/11/2026", false, "Debe seleccionar la moneda", "moneda"},
        // The period's order is not checked: nothing is found.
        {"ends before it starts", "30/11/2026", "01/11/2026", "30/11/2026", true, QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The message list is cleared on each pass, so each case sees only its own error.
        dialogos.clear();
        auto l = pantalla();
        l->desde->setText(QLatin1String(c.desde));
        l->hasta->setText(QLatin1String(c.hasta));
        l->saldoal->setText(QLatin1String(c.saldo));
        // Index -1 leaves the currency combo with no selection, the state the currency check
        // refuses.
        if (!c.moneda)
            l->moneda->setCurrentIndex(-1);
        l->BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).join(u'|'), c.mensaje);
        if (!c.foco.isEmpty())
            EXPECT_EQ(l->focusWidget() ? l->focusWidget()->objectName() : QString(), c.foco);
        else
            EXPECT_EQ(l->lista->topLevelItemCount(), 2); // the dashes and the totals
    }
}

TEST_P(ListadoFacturasTest, RowsAndTotalsOfAClientWithTheirBalances)
{
    auto l = pantalla();
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Facturas"));
    EXPECT_EQ(l->focusWidget(), l->consaldo);
    EXPECT_EQ(orden_tab(l.get()), (QStringList{"moneda", "clientes", "desde", "hasta", "saldoal", "consaldo", "BitBtn1",
                                               "lista", "btnVistaPrevia", "btnExcel", "BitBtn2"}));
    EXPECT_EQ(cabeceras(l->lista),
              (QStringList{"Factura", "Tipo", "Fecha", "Cliente", "Adenda", "Conceptos", "No Gravado", "Gravado",
                           "Total No Gravado", "Total IVA", "Total", "N. de Credito", "Recibos", "Saldo"}));
    // The first client entry is empty and stands for every client.
    EXPECT_EQ(items(l->clientes).first(), QString()); // the empty entry: every client
    EXPECT_TRUE(items(l->clientes).contains(QString::fromLatin1(kClientesDemo[0])));

    elijo(l->clientes, QString::fromLatin1(kClientesDemo[0]));
    l->BitBtn1->click();
    EXPECT_EQ(::filas(l->lista), filas_a()) << cuadros();
    EXPECT_EQ(l->lista->columnCount(), 14);
    miro(l.get(), QStringLiteral("listado"));

    // Client B: the cash invoice and the eight small ones.
    elijo(l->clientes, QString::fromLatin1(kClientesDemo[1]));
    l->BitBtn1->click();
    // Nine invoices plus the dash and TOTAL rows.
    EXPECT_EQ(l->lista->topLevelItemCount(), 9 + 2);
    // "Con Saldo" leaves out the debit note once a receipt paid it whole.
    recibo_de(r2 + 1, {{fd, 61}});
    elijo(l->clientes, QString::fromLatin1(kClientesDemo[0]));
    l->consaldo->setChecked(true);
    l->BitBtn1->click();
    ASSERT_EQ(l->lista->topLevelItemCount(), 2 + 2);
    EXPECT_EQ(l->lista->topLevelItem(0)->text(0), nro(f1));
    EXPECT_EQ(l->lista->topLevelItem(1)->text(0), nro(fq));
    EXPECT_EQ(l->lista->topLevelItem(3)->text(13), m15("964.00"));
    // Every client: A's three and B's nine.
    l->consaldo->setChecked(false);
    elijo(l->clientes, QString());
    l->BitBtn1->click();
    EXPECT_EQ(l->lista->topLevelItemCount(), 12 + 2);
    // The balances at the 9th: neither receipt yet.
    elijo(l->clientes, QString::fromLatin1(kClientesDemo[0]));
    // At the 9th the balance of f1 is 1220 less only the 122 credit note, giving 1098, since no
    // receipt is subtracted yet.
    l->saldoal->setFecha(kDia(9));
    l->BitBtn1->click();
    EXPECT_EQ(l->lista->topLevelItem(0)->text(13), m15("1098.00"));
}

TEST_P(ListadoFacturasTest, AWithholdingReceiptKeptAmongInvoicesIsNotListed)
{
    // A withholding receipt of client A issued from the invoice form: it is
    // kept among the invoices, numbered, and no receipt ever pays it.
    const int resguardo = resguardo_de(kDia(11), 50);
    // The withholding receipt gets a real number, so leaving it out of the listing cannot depend
    // on it being unnumbered.
    ASSERT_GT(og->facturas->doy_Numero(resguardo), 0);
    QStringList deB{nro(f3)};
    for (const int k : std::as_const(extra))
        deB << nro(k);
    const QStringList deA{nro(f1), nro(fd), nro(fq)};
    struct Caso {
        const char *nombre;
        const char *cliente;
        bool conSaldo;
        QStringList numeros;
        const char *saldo; // the TOTAL row's
    };
    // Nothing in this test is paid in full, so "with a balance" lists the same invoices as
    // "every". A's balance stays 1025, as without the withholding receipt, and every client's
    // total 1366.60 is A's 1025 plus 341.60 from B.
    const Caso casos[] = {
        {"every invoice of A", kClientesDemo[0], false, deA, "1025.00"},
        {"A's with a balance", kClientesDemo[0], true, deA, "1025.00"},
        {"every client's", "", false, deA + deB, "1366.60"},
        {"every client's with a balance", "", true, deA + deB, "1366.60"},
    };
    auto l = pantalla();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        elijo(l->clientes, QString::fromLatin1(c.cliente));
        l->consaldo->setChecked(c.conSaldo);
        l->BitBtn1->click();
        // kFilasTotalesListado counts the rows after the invoices. Row n is the dash row and row n
        // + 1 is the TOTAL row, whose balance is read below.
        const int n = l->lista->topLevelItemCount() - kFilasTotalesListado;
        ASSERT_GE(n, 0);
        QStringList numeros, tipos;
        for (int i = 0; i < n; ++i) {
            numeros << l->lista->topLevelItem(i)->text(0);
            tipos << l->lista->topLevelItem(i)->text(1);
        }
        // Both lists are sorted so the check compares the set of numbers, whatever order the
        // listing writes them in.
        numeros.sort();
        QStringList esperados = c.numeros;
        esperados.sort();
        EXPECT_EQ(numeros, esperados);
        // The type name of the withholding receipts must never appear in the Tipo column.
        EXPECT_FALSE(tipos.contains(tipo("182")));
        EXPECT_EQ(l->lista->topLevelItem(n + 1)->text(13), m15(c.saldo));
    }
}

TEST_P(ListadoFacturasTest, TheOutputsAreHeadedByTheSearchThatFilledTheList)
{
    const salidas_cobranzas::Carpetas carpetas;
    auto l = pantalla();
    elijo(l->clientes, QString::fromLatin1(kClientesDemo[0]));
    l->BitBtn1->click();
    ASSERT_EQ(l->lista->topLevelItemCount(), 3 + 2);
    // The filters changed afterwards, without searching again.
    elijo(l->clientes, QString::fromLatin1(kClientesDemo[1]));
    elijo(l->moneda, og->monedas->doy_nombre(kDolares));
    l->desde->setFecha(kDia(20));
    l->hasta->setFecha(kDia(25));

    // The outputs are generated after the filters changed, yet they must carry client A, pesos and
    // the 1st–30th period of the search that filled the list.
    const salidas_listados::Html h = salidas_listados::lee_html(l->genero_listado(true));
    EXPECT_EQ(h.fuertes,
              (QStringList{"ORVELINA SA Listado de Facturas", "CLIENTE: ACME URUGUAY SA, MONEDA: " + pesos}));
    ASSERT_EQ(h.tablas.size(), 1);
    EXPECT_EQ(h.tablas.at(0).first(), "DESDE EL : 01/11/2026  HASTA EL : 30/11/2026");
    // One table: the period line, the header, the three invoices, the dash row and the TOTAL row.
    EXPECT_EQ(h.tablas.at(0).size(), 1 + 1 + 3 + 2);
    EXPECT_EQ(salidas_cobranzas::filas_xlsx(l->genero_listado(false)).mid(0, 5),
              (QStringList{"ORVELINA SA Listado de Facturas", "", "CLIENTE: ACME URUGUAY SA", "MONEDA: " + pesos,
                           "DESDE EL : 01/11/2026  HASTA EL : 30/11/2026"}));

    // Opened again, the screen heads an output by what it shows.
    l->cargo_form(kDia(30));
    elijo(l->moneda, pesos);
    EXPECT_EQ(salidas_listados::lee_html(l->genero_listado(true)).fuertes,
              (QStringList{"ORVELINA SA Listado de Facturas", "CLIENTE: -  Todos - MONEDA: " + pesos}));
}

TEST_P(ListadoFacturasTest, TheClientIsTakenByItsCodeHoweverItsNameIsSpelt)
{
    // The list shows names in upper case; the master keeps this one mixed.
    exec(db(), QStringLiteral("update iclientes set nombre = 'Acme Uruguay SA' where codigo = %1").arg(clienteA));
    auto l = pantalla();
    elijo(l->clientes, QStringLiteral("ACME URUGUAY SA"));
    ASSERT_GE(l->clientes->currentIndex(), 0);
    l->BitBtn1->click();
    // Only client A's three invoices, not every client's twelve.
    EXPECT_EQ(l->lista->topLevelItemCount(), 3 + 2);
}

TEST_P(ListadoFacturasTest, OutputsWithTheChosenColumnsAndTheSizeWarning)
{
    const salidas_cobranzas::Carpetas carpetas;
    TPrincipal principal;
    principal.setObjetos(og.get());
    principal.Primera = false;
    // Both actions must exist and be enabled before ToolButton8 is triggered below to open the
    // listing.
    for (const char *c : {"Facturas2", "ToolButton8"}) {
        QAction *a = principal.accion(QLatin1String(c));
        ASSERT_TRUE(a && a->isEnabled()) << c;
    }
    // This handler runs when the listing form is shown. Everything inside happens while that form
    // is open.
    dialogos.answerForm<Tlistado>([&](Tlistado &l) {
        l.desde->setFecha(kDia(1));
        l.hasta->setFecha(kDia(30));
        l.saldoal->setFecha(kDia(30));
        elijo(l.moneda, pesos);
        elijo(l.clientes, QString::fromLatin1(kClientesDemo[0]));
        l.BitBtn1->click();
        // The columns chooser: only number, date and balance.
        dialogos.answerForm<TElijoColumnas>([](TElijoColumnas &e) {
            // Rows 0, 2 and 13 of the chooser are Factura, Fecha and Saldo, the header order the
            // html table checks below.
            for (int i = 0; i < e.lstColumnas->count(); ++i)
                e.lstColumnas->item(i)->setCheckState(i == 0 || i == 2 || i == 13 ? Qt::Checked : Qt::Unchecked);
            e.btnGenerar->click();
        });
        const salidas_listados::Html h = salidas_listados::lee_html(l.genero_listado(true));
        EXPECT_EQ(h.fuertes,
                  (QStringList{"ORVELINA SA Listado de Facturas", "CLIENTE: ACME URUGUAY SA, MONEDA: " + pesos}));
        ASSERT_EQ(h.tablas.size(), 1);
        EXPECT_EQ(h.tablas.at(0),
                  (QStringList{"DESDE EL : 01/11/2026  HASTA EL : 30/11/2026", "Factura|Fecha|Saldo",
                               nro(f1) + "|02/11/2026|598.00", nro(fd) + "|07/11/2026|61.00",
                               nro(fq) + "|09/11/2026|366.00", "----|----|----", "TOTAL|----|1025.00"}));
        // No choice made: every column.
        const QStringList planilla = salidas_cobranzas::filas_xlsx(l.genero_listado(false));
        // Twelve rows: title, blank, client, currency, period, blank, header, three invoices,
        // dashes and TOTAL, with the TOTAL row at index 11.
        ASSERT_EQ(planilla.size(), 12);
        EXPECT_EQ(planilla.mid(0, 7),
                  (QStringList{"ORVELINA SA Listado de Facturas", "", "CLIENTE: ACME URUGUAY SA", "MONEDA: " + pesos,
                               "DESDE EL : 01/11/2026  HASTA EL : 30/11/2026", "",
                               "Factura|Tipo|Fecha|Cliente|Adenda|Conceptos|No Gravado|Gravado|"
                               "Total No Gravado|Total IVA|Total|N. de Credito|Recibos|Saldo"}));
        // In the spreadsheet the invoice number is written with two decimals, the date as
        // yyyy-MM-dd, and the amounts without padding.
        EXPECT_EQ(planilla.at(7), nro(f1) + ".00|" + tipo("111") +
                                      "|2026-11-02|ACME URUGUAY SA||Flete internacional|0.00|1000.00|1000.00|220.00|"
                                      "1220.00|122.00|500.00|598.00");
        EXPECT_EQ(planilla.at(11), "TOTAL|----|----|----|----|----|0.00|1350.00|1350.00|297.00|1647.00|122.00|500.00|"
                                   "1025.00");

        // More than 1000 rows: asked first; No writes nothing.
        for (int i = 0; i < kFilasSinPreguntar; ++i)
            new QTreeWidgetItem(l.lista, QStringList{QString::number(i)});
        // Answers are consumed in queue order: No for the first call, which must return an empty
        // string, and Yes for the second, which writes the output.
        dialogos.confirmAnswers.enqueue(false);
        EXPECT_EQ(l.genero_listado(true), QString());
        dialogos.confirmAnswers.enqueue(true);
        EXPECT_FALSE(l.genero_listado(true).isEmpty());
    });
    principal.accion(QStringLiteral("ToolButton8"))->trigger();
    // Four outputs open the chooser three times: the call answered No stops at the question before
    // any chooser appears.
    EXPECT_EQ(dialogos.forms, (QStringList{"listado", "ElijoColumnas", "ElijoColumnas", "ElijoColumnas"})) << cuadros();
    // One size question for each of the two calls made on the enlarged list.
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning), (QStringList{kPreguntaFilas, kPreguntaFilas}));
}

} // namespace
