// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado de Saldos" offscreen on both engines: its checks, what each
// client owes of the shared listing documents compared as a table (the one
// balance rule: proformas, cash and annulled invoices owe nothing), the same
// figures in the spreadsheet and the HTML report with its "TOTAL:" row, and
// the pass over 5,000 clients: its bar and window move, and cancelling it
// (or closing the form) lists nothing and writes nothing.
#include "documentoslistados.h"
#include "salidascuenta.h"

#include "billing/cuentacorriente.h"
#include "billing/debito.h"
#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "data/transaccion.h"
#include "listings/tlista_saldos.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace salidas_cuenta;

namespace {

class ListaSaldosTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        salidas = std::make_unique<Salidas>();
    }
    void TearDown() override
    {
        salidas.reset();
        DocumentosListadosTest::TearDown();
    }

    std::unique_ptr<Tlista_saldos> pantalla()
    {
        auto f = std::make_unique<Tlista_saldos>(*og->reportes, *og->clientes1, *og->monedas);
        dialogos.clear();
        return f;
    }

    void busco(Tlista_saldos &f, int moneda, const QDate &fecha, int cliente = 0, bool saldoCero = false)
    {
        f.cmbMoneda->setCurrentIndex(-1);
        selecciono_objeto_combo(moneda, f.cmbMoneda);
        f.cmbClientes->setCurrentIndex(-1);
        if (cliente)
            selecciono_objeto_combo(cliente, f.cmbClientes);
        f.fecha_rep->setFecha(fecha);
        f.clientesSaldoCero->setChecked(saldoCero);
        f.btnBuscar->click();
    }

    // A credit note of client B on account (no invoice), on the 14th: one
    // line at 22 %; its key.
    int nota_a_cuenta(double importe, double total)
    {
        return nota_de_cliente(clienteB, 0, kPesos, kDia(14), QStringLiteral("Bonificacion a cuenta"), importe, total);
    }

    // A client's row: name, address, telephone, then the rest.
    QString fila(int cliente, const QString &resto)
    {
        return QStringList{og->clientes1->doy_nombre(cliente), og->clientes1->DoyDireccionPorCodigo(cliente),
                           scalar(db(), QStringLiteral("select telefono from iclientes where codigo = %1").arg(cliente))
                               .toString()}
                   .join(u'|') +
               u'|' + resto;
    }

    // Everything the listing could have written.
    QStringList guardado()
    {
        QStringList t;
        t << filas_sql(db(), "select codigo, numero, saldo, total, anulado from TR000043 order by codigo")
          << filas_sql(db(), "select numero, total, anulado from TR000046 order by numero")
          << filas_sql(db(), "select numero, item, factura, importe from TR000047 order by numero, item")
          << filas_sql(db(), "select codigo, total, anulado from TR000051 order by codigo")
          << filas_sql(db(), "select codigo, nombre from iclientes order by codigo");
        return t;
    }

    std::unique_ptr<Salidas> salidas;
};
ORV_DB_TEST_SUITE(ListaSaldosTest);

QString m15(const char *importe) { return QString::fromLatin1(importe).rightJustified(15); }

TEST_P(ListaSaldosTest, OpensDatedTodayAndChecksTheDateThenTheCurrency)
{
    auto f = pantalla();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Listado de Saldos"));
    EXPECT_EQ(orden_tab(f.get()), (QStringList{"cmbMoneda", "cmbClientes", "fecha_rep", "clientesSaldoCero",
                                               "btnBuscar", "lista", "btnExcel", "Button1"}));
    EXPECT_EQ(f->fecha_rep->fecha(), QDate::currentDate());
    EXPECT_EQ(f->cmbMoneda->count(), 2);
    EXPECT_EQ(f->cmbMoneda->currentIndex(), -1);
    EXPECT_EQ(f->cmbClientes->currentIndex(), -1);
    EXPECT_GE(f->cmbClientes->findText(QString::fromLatin1(kClientesDemo[0])), 0);
    EXPECT_TRUE(f->barra->isHidden());
    EXPECT_EQ(cabeceras(f->lista), (QStringList{"Cliente", "Direccion", "Telefono", "Total Facturas", "Total Notas",
                                                "Total Recibos", "Saldo"}));
    miro(f.get(), QStringLiteral("lista_saldos"));

    f->show();
    const struct {
        const char *caso;
        const char *fecha;
        bool moneda;
        const char *mensaje, *foco;
    } casos[] = {
        {"no date", "31/02/2026", true, "Fecha incorrecta", "fecha_rep"},
        {"blank", "  /  /    ", true, "Fecha incorrecta", "fecha_rep"},
        {"no currency", "30/11/2026", false, "Falta moneda", "cmbMoneda"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.clear();
        f->lista->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("anterior")}));
        f->cmbMoneda->setCurrentIndex(c.moneda ? 0 : -1);
        f->fecha_rep->setText(QLatin1String(c.fecha));
        f->btnBuscar->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        ASSERT_NE(f->focusWidget(), nullptr);
        EXPECT_EQ(f->focusWidget()->objectName(), QLatin1String(c.foco));
        EXPECT_EQ(f->lista->topLevelItemCount(), 0); // emptied first
        EXPECT_TRUE(dialogos.progressCaptions.isEmpty());
    }

    // A date to come: the balances of today, and the field says so.
    dialogos.clear();
    busco(*f, kPesos, QDate::currentDate().addDays(40));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(f->fecha_rep->fecha(), QDate::currentDate());
    EXPECT_EQ(dialogos.progressCaptions, QStringList{QStringLiteral("Listado de Saldos")});
}

// What each client owes by the one balance rule, by name: A 598 + 61 + 366
// less 100 on account = 925 (the proforma, the annulled invoice and receipt
// count nothing), B 8 x 12.20 (its cash invoice owes nothing).
TEST_P(ListaSaldosTest, BalancesOfEveryClientOrOneAtADate)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char *caso;
        int moneda;
        QDate fecha;
        int cliente; // 0 all, 1 A, 2 B
        bool saldoCero;
        QStringList filas;
        const char *total;
    } casos[] = {
        {"pesos at the end of November",
         kPesos,
         kDia(30),
         0,
         false,
         {fila(clienteA, "3|1|1|" + m15("925.00")), fila(clienteB, "8|0|0|" + m15("97.60"))},
         "1022.60"},
        {"dollars", kDolares, kDia(30), 0, false, {fila(clienteA, "1|1|0|" + m15("549.00"))}, "549.00"},
        {"one client", kPesos, kDia(30), 2, false, {fila(clienteB, "8|0|0|" + m15("97.60"))}, "97.60"},
        {"at the 9th: A's receipt of the 10th is not counted yet",
         kPesos,
         kDia(9),
         0,
         false,
         {fila(clienteA, "3|1|0|" + m15("1525.00"))},
         "1525.00"},
        {"at the 5th: B owes nothing yet",
         kPesos,
         kDia(5),
         0,
         false,
         {fila(clienteA, "1|0|0|" + m15("1220.00"))},
         "1220.00"},
        {"at the 5th with those without balance",
         kPesos,
         kDia(5),
         0,
         true,
         {fila(clienteA, "1|0|0|" + m15("1220.00")), fila(clienteB, "0|0|0|" + m15("0.00"))},
         "1220.00"},
    };
    auto f = pantalla();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        busco(*f, c.moneda, c.fecha, c.cliente == 1 ? clienteA : c.cliente == 2 ? clienteB : 0, c.saldoCero);
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        EXPECT_EQ(::filas(f->lista), c.filas) << engine().toStdString();
        EXPECT_EQ(f->total->text(), m15(c.total));
        EXPECT_TRUE(f->barra->isHidden());
    }
    busco(*f, kPesos, kDia(30));
    EXPECT_TRUE(f->lista->topLevelItem(0)->textAlignment(6) & Qt::AlignRight);
    EXPECT_TRUE(f->lista->topLevelItem(0)->textAlignment(3) & Qt::AlignHCenter);
    miro(f.get(), QStringLiteral("lista_saldos_filas"));
}

// Two credit notes on account of 10.03 + 22 % each: each note (its CFE, its
// stored total, the statement) took 10.03 + 2.21 = 12.24, not the exact
// 12.2366. Client B owes 97.60 - 24.48 = 73.12 in the listing as in the
// statement.
TEST_P(ListaSaldosTest, ACreditNoteOnAccountCountsTheVatItsCfeTook)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(nota_a_cuenta(10.03, 12.24), 0);
    }
    auto f = pantalla();
    busco(*f, kPesos, kDia(30), clienteB);
    EXPECT_EQ(::filas(f->lista), QStringList{fila(clienteB, "8|2|0|" + m15("73.12"))});
    EXPECT_EQ(f->total->text(), m15("73.12"));

    feCuentaCorriente &cc = *og->estadoCuenta;
    cc.inicializar();
    cc.cargo(kDia(1), kDia(30), clienteB, kPesos, false);
    cc.calcularSaldoFinal();
    EXPECT_EQ(cc.saldoFinal.texto(2), QStringLiteral("73.12"));
}

// A paper debit note that charges again a credit note on account brings the
// charge back onto the account, never more than the note put there: client
// B, owing 97.60, is credited 50 + 22 % on account on the 14th (36.60), then
// charged again 20 + VAT on the 16th (61.00) and 50 + VAT on the 18th, of
// which only the 36.60 the note still took comes back (97.60). The listing
// owes at each date what the statement ends with.
TEST_P(ListaSaldosTest, ADebitNoteOnACreditNoteOnAccountIsOwedAsInTheStatement)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const int nota =
        scalar(db(), QStringLiteral("select numero from TR000051 where codigo = %1").arg(nota_a_cuenta(50, 61)))
            .toInt();
    ASSERT_GT(nota, 0);
    for (const auto &[dia, importe] : {std::pair{16, 20.0}, std::pair{18, 50.0}}) {
        debito &d = *og->debitos;
        d.bajo_items();
        d.numero = 0;
        d.cliente = clienteB;
        d.moneda = kPesos;
        d.fecha = kDia(dia).startOfDay();
        d.alta_item(1, nota, true, importe, QStringLiteral("Se deja sin efecto la bonificacion"));
        d.total = importe * 1.22;
        d.salvo();
    }

    const struct {
        int dia;
        const char *saldo;
    } casos[] = {{15, "36.60"}, {17, "61.00"}, {30, "97.60"}};
    auto f = pantalla();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dia);
        busco(*f, kPesos, kDia(c.dia), clienteB);
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        EXPECT_EQ(::filas(f->lista), QStringList{fila(clienteB, "8|1|0|" + m15(c.saldo))});
        feCuentaCorriente &cc = *og->estadoCuenta;
        cc.inicializar();
        cc.cargo(kDia(1), kDia(c.dia), clienteB, kPesos, false);
        cc.calcularSaldoFinal();
        EXPECT_EQ(cc.saldoFinal.texto(2), QLatin1String(c.saldo));
    }
}

// "Excel" writes the list as it is; "Vista previa" adds a "TOTAL:" row to
// the report only, every time once.
TEST_P(ListaSaldosTest, SpreadsheetAndReportHoldTheSameFiguresAndOneTotalRow)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    auto f = pantalla();
    busco(*f, kPesos, kDia(30));
    const QStringList enPantalla = ::filas(f->lista);
    ASSERT_EQ(enPantalla.size(), 2);

    f->btnExcel->click();
    const QString planilla = salidas->planilla();
    ASSERT_FALSE(planilla.isEmpty()) << cuadros();
    const QJsonObject celdas = celdas_planilla(planilla);
    EXPECT_EQ(fila_planilla(celdas, 1, 7), (QStringList{"Cliente", "Direccion", "Telefono", "Total Facturas",
                                                        "Total Notas", "Total Recibos", "Saldo"}));
    for (int i = 0; i < enPantalla.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList esperada = enPantalla.at(i).split(u'|');
        for (int c = 3; c < 7; ++c)
            esperada[c] = QString::number(esperada.at(c).trimmed().toDouble(), 'f', 2);
        EXPECT_EQ(fila_planilla(celdas, 2 + i, 7), esperada);
    }
    EXPECT_TRUE(fila_planilla(celdas, 4, 7).join(QString()).isEmpty());

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        f->Button1->click();
        const QString reporte = salidas->reporte();
        ASSERT_FALSE(reporte.isEmpty()) << cuadros();
        const QJsonObject html = leo_reporte(reporte);
        EXPECT_EQ(html.value("fuertes").toVariant().toStringList(), (QStringList{"FACTURACION", ""}));
        QStringList esperadas{"Cliente|Direccion|Telefono|Total Facturas|Total Notas|Total Recibos|Saldo"};
        for (const QString &e : enPantalla) {
            QStringList c = e.split(u'|');
            c[6] = c.at(6).trimmed();
            esperadas << c.join(u'|');
        }
        esperadas << QStringLiteral("|||||TOTAL:|1022.60");
        EXPECT_EQ(tabla_reporte(html), QStringList{QString()} + esperadas);
        EXPECT_EQ(::filas(f->lista), enPantalla);
    }
}

// While the pass runs the clerk can only stop it: the filters keep what the
// pass is computing, so the list comes out under the currency, client and
// date it was computed for, and "Excel" and "Vista previa" wait for the list
// instead of writing an empty one.
TEST_P(ListaSaldosTest, FiltersAndOutputsWaitForThePass)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    auto f = pantalla();
    f->show();
    bool pulsado = false;
    // Once the first client is done: the pass has read its filters.
    QObject::connect(f->barra, &QProgressBar::valueChanged, f.get(), [&](int v) {
        if (v == 0 || std::exchange(pulsado, true))
            return;
        QTest::keyClick(f->cmbMoneda, Qt::Key_Down);
        QTest::keyClick(f->cmbClientes, Qt::Key_Down);
        QTest::keyClick(f->clientesSaldoCero, Qt::Key_Space);
        QTest::keyClick(f->fecha_rep, Qt::Key_Home);
        QTest::keyClicks(f->fecha_rep, QStringLiteral("01"));
        QTest::mouseClick(f->btnExcel, Qt::LeftButton);
        QTest::mouseClick(f->Button1, Qt::LeftButton);
    });
    const QStringList abiertos = salidas->abiertos();
    busco(*f, kPesos, kDia(30));
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(doy_objeto_combo(f->cmbMoneda), kPesos);
    EXPECT_EQ(f->cmbClientes->currentIndex(), -1);
    EXPECT_FALSE(f->clientesSaldoCero->isChecked());
    EXPECT_EQ(f->fecha_rep->fecha(), kDia(30));
    EXPECT_EQ(salidas->abiertos(), abiertos);
    EXPECT_EQ(::filas(f->lista),
              (QStringList{fila(clienteA, "3|1|1|" + m15("925.00")), fila(clienteB, "8|0|0|" + m15("97.60"))}));
    // Once the pass has ended they answer again.
    for (QWidget *w : std::initializer_list<QWidget *>{f->cmbMoneda, f->cmbClientes, f->fecha_rep, f->clientesSaldoCero,
                                                       f->btnExcel, f->Button1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

class ListaSaldosMilesTest : public ListaSaldosTest {
protected:
    // 5,000 clients that each owe 100 pesos of one invoice.
    void miles()
    {
        TImpQuery q(db());
        Transaccion t(db());
        for (int i = 1; i <= 5000; ++i) {
            const int codigo = 20000 + i;
            sql::ejecuto(q,
                         {QStringLiteral("insert into iclientes (codigo, nombre, direccion, telefono, inactivo) values "
                                         "(%1, 'CLIENTE %2', 'CALLE %2', '', 0)")
                              .arg(codigo)
                              .arg(i, 5, 10, QLatin1Char('0'))});
            sql::ejecuto(q, {QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, fecha, cod_cli, "
                                            "moneda, total, saldo, anulado, formapago) values (%1, %2, '111', 'B', %3, "
                                            "%1, 858, 100, 100, 0, 1)")
                                 .arg(codigo)
                                 .arg(i)
                                 .arg(q.fecha_sql(kDia(20)))});
        }
        t.confirmo();
    }
};
ORV_DB_TEST_SUITE(ListaSaldosMilesTest);

// The bar and the window move client by client; "Cancelar" at the 40th
// stops the pass: no row, no total, nothing written, the bar hidden. Then
// the whole pass, to the end.
TEST_P(ListaSaldosMilesTest, TheProgressMovesAndCancellingListsAndWritesNothing)
{
    miles();
    const QStringList antes = guardado();
    auto f = pantalla();
    QList<int> valores;
    QObject::connect(f->barra, &QProgressBar::valueChanged, f.get(), [&valores](int v) { valores << v; });

    dialogos.cancelAt = 40;
    busco(*f, kPesos, kDia(30));
    ASSERT_EQ(dialogos.progressSteps.size(), 40);
    EXPECT_EQ(dialogos.progressSteps.front(), QStringLiteral("1/5000"));
    EXPECT_EQ(dialogos.progressSteps.back(), QStringLiteral("40/5000"));
    EXPECT_EQ(f->lista->topLevelItemCount(), 0);
    EXPECT_TRUE(f->total->text().isEmpty());
    EXPECT_TRUE(f->barra->isHidden());
    EXPECT_FALSE(f->calculando());
    EXPECT_TRUE(f->btnBuscar->isEnabled());
    EXPECT_EQ(guardado(), antes);

    dialogos.cancelAt = -1;
    dialogos.progressSteps.clear();
    valores.clear();
    busco(*f, kPesos, kDia(30));
    EXPECT_EQ(dialogos.progressSteps.size(), 5000);
    EXPECT_EQ(dialogos.progressSteps.back(), QStringLiteral("5000/5000"));
    ASSERT_FALSE(valores.isEmpty());
    EXPECT_EQ(valores.back(), 100);
    EXPECT_GE(QSet<int>(valores.cbegin(), valores.cend()).size(), 50); // it moved, step by step
    EXPECT_EQ(f->lista->topLevelItemCount(), 5000);
    EXPECT_EQ(f->total->text(), m15("500000.00"));
    EXPECT_EQ(f->lista->topLevelItem(0)->text(0), QStringLiteral("CLIENTE 00001"));
    EXPECT_EQ(guardado(), antes);
}

// Closing the form while the pass runs stops it and closes the form once it
// has stopped; "Buscar" meanwhile starts nothing.
TEST_P(ListaSaldosMilesTest, ClosingTheFormDuringThePassCancelsIt)
{
    miles();
    const QStringList antes = guardado();
    auto f = pantalla();
    f->show();
    bool cerrado = false;
    QObject::connect(f->barra, &QProgressBar::valueChanged, f.get(), [&](int v) {
        if (v >= 10 && !cerrado) {
            cerrado = true;
            f->btnBuscarClick();
            f->reject();
            EXPECT_TRUE(f->isVisible()); // not while the pass runs
        }
    });
    busco(*f, kPesos, kDia(30));
    EXPECT_TRUE(cerrado);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), int(QDialog::Rejected));
    EXPECT_LT(dialogos.progressSteps.size(), 5000);
    EXPECT_EQ(dialogos.progressCaptions.size(), 1);
    EXPECT_EQ(f->lista->topLevelItemCount(), 0);
    EXPECT_EQ(guardado(), antes);
}

} // namespace
