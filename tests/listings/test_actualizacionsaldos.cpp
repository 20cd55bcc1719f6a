// SPDX-License-Identifier: LicenseRef-Orvelina
// The balance update of chosen clients: the balances it stores are the ones
// the per-client update stores; over 5,000 clients the progress moves step
// by step with no transaction open while it is told, and a cancel or a
// failed step leaves each client's balances all old or all new; the main
// window's command with its client picker and its bar.
#include "documentoscontrol.h"
#include "documentoslistados.h"

#include "app/tprincipal.h"
#include "billing/cuentacorriente.h"
#include "billing/saldos.h"
#include "common/transaccionesabiertas.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "listings/actualizacionsaldos.h"
#include "listings/tfrmactsalseleccionarclientes.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

class ActualizacionSaldosTest : public DocumentosControlTest {
protected:
    // Clients 1 to n, each with an invoice of 100 of which a receipt paid 40
    // (its balance stored as 100: wrong) and one of 50 stored right.
    void muchos_clientes(int n)
    {
        constexpr int kPorSentencia = 500;
        for (int desde = 1; desde <= n; desde += kPorSentencia) {
            QStringList facturas, recibos, items;
            for (int c = desde; c < desde + kPorSentencia && c <= n; ++c) {
                facturas << QStringLiteral("(%1, %1, '2024-05-02', %2, 858, 100, 100, 0, 1)").arg(2 * c - 1).arg(c)
                         << QStringLiteral("(%1, %1, '2024-05-02', %2, 858, 50, 50, 0, 1)").arg(2 * c).arg(c);
                recibos << QStringLiteral("(%1, '2024-05-10', %1, 858, 40, 0)").arg(c);
                items << QStringLiteral("(%1, 1, %2, 40)").arg(c).arg(2 * c - 1);
            }
            exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, fecha, cod_cli, moneda, total, saldo, "
                                      "anulado, formapago) values ") +
                           facturas.join(u','));
            exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, moneda, total, anulado) values ") +
                           recibos.join(u','));
            exec(db(),
                 QStringLiteral("insert into TR000047 (numero, item, factura, importe) values ") + items.join(u','));
        }
    }

    static QList<ClienteDeLaLista> todos(int n)
    {
        QList<ClienteDeLaLista> l;
        for (int c = 1; c <= n; ++c)
            l << ClienteDeLaLista{c, true};
        return l;
    }

    // The clients whose paid invoice shows its new balance, and those still
    // with the old one; any other balance is a half-written one.
    struct Estado {
        int nuevos = 0, viejos = 0, otros = 0, ultimoNuevo = 0;
    };
    Estado estado()
    {
        Estado e;
        for (const QString &f : filas_sql(db(), QStringLiteral("select cod_cli, saldo, total from TR000043 "
                                                               "where total=100 order by cod_cli"))) {
            const QStringList p = f.split(u'|');
            const Dinero saldo = Dinero::de_texto(p[1]);
            if (saldo == Dinero(60)) {
                ++e.nuevos;
                e.ultimoNuevo = p[0].toInt();
            } else if (saldo == Dinero(100)) {
                ++e.viejos;
            } else {
                ++e.otros;
            }
        }
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000043 where total=50 and saldo<>50")).toInt(),
                  0);
        return e;
    }
};
ORV_DB_TEST_SUITE(ActualizacionSaldosTest);

TEST_P(ActualizacionSaldosTest, OverFiveThousandClientsTheProgressMovesAndACancelLeavesOldOrNew)
{
    constexpr int kClientes = 5000;
    muchos_clientes(kClientes);
    TImpQuery q(og->fact);
    ActualizacionSaldos a(q);
    QList<int> pasos;
    bool conTransaccion = false;
    // Stopped once half the list is done.
    ActualizacionSaldos::Resultado r = a.actualizo(todos(kClientes), true, [&](int hechos, int total) {
        EXPECT_EQ(total, kClientes);
        conTransaccion = conTransaccion || orv::transacciones_abiertas_en_proceso() > 0;
        pasos << hechos;
        return hechos < kClientes / 2;
    });
    EXPECT_TRUE(r.cancelada);
    EXPECT_EQ(r.clientes, kClientes / 2);
    EXPECT_EQ(r.facturas, kClientes / 2);
    Estado e = estado();
    EXPECT_EQ(e.otros, 0);
    EXPECT_EQ(e.nuevos, kClientes / 2);
    EXPECT_EQ(e.ultimoNuevo, kClientes / 2); // the first half of the list, in order
    EXPECT_EQ(e.viejos, kClientes / 2);

    // Run whole: a step of 50 rows at a time, each told.
    pasos.clear();
    r = a.actualizo(todos(kClientes), true, [&](int hechos, int) {
        conTransaccion = conTransaccion || orv::transacciones_abiertas_en_proceso() > 0;
        pasos << hechos;
        return true;
    });
    EXPECT_FALSE(r.cancelada);
    EXPECT_EQ(r.clientes, kClientes);
    EXPECT_EQ(r.facturas, kClientes / 2); // only the balances still old
    QList<int> esperados;
    for (int h = 0; h <= kClientes; h += 50)
        esperados << h;
    EXPECT_EQ(pasos, esperados);
    EXPECT_FALSE(conTransaccion);
    e = estado();
    EXPECT_EQ(e.nuevos, kClientes);
    EXPECT_EQ(e.viejos + e.otros, 0);
}

TEST_P(ActualizacionSaldosTest, AFailedStepLeavesItsClientsOldAndTheLaterOnesUntouched)
{
    muchos_clientes(300); // three rows a step
    TImpQuery q(og->fact);
    ActualizacionSaldos a(q);
    a.alGuardar = [](int paso) {
        if (paso == 4)
            throw EOrvError(QStringLiteral("falla"));
    };
    QList<ClienteDeLaLista> lista = todos(300);
    lista[1].marcado = false; // an unticked row is not updated
    EXPECT_THROW(a.actualizo(lista, true, {}), EOrvError);
    const Estado e = estado();
    EXPECT_EQ(e.otros, 0);
    EXPECT_EQ(e.nuevos, 8);
    EXPECT_EQ(e.ultimoNuevo, 9);
    EXPECT_EQ(e.viejos, 292);
    EXPECT_EQ(scalar(db(), QStringLiteral("select saldo from TR000043 where codigo=3")).toDouble(), 100.0);
}

// What the picker's list stores is what the per-client update of the
// current account stores, with all the invoices or the live ones.
TEST_P(ActualizacionSaldosTest, StoresWhatThePerClientUpdateStores)
{
    const auto documentos = [this] {
        exec(db(), QStringLiteral("delete from TR000043"));
        factura(1, 101, 5, kPesos, "500", "7");
        factura(2, 102, 5, kPesos, "1000", "1000");
        factura(3, 103, 5, kPesos, "300", "300", 1); // annulled, paid before
        factura(4, 0, 5, kPesos, "999", "999");      // proforma: owes nothing
        factura(5, 105, 6, kDolares, "80", "-3");
        factura(6, 106, 7, kPesos, "10", "10"); // not ticked
        exec(db(), QStringLiteral("update TR000043 set saldo=null where codigo=2"));
    };
    recibo(1, 5, kPesos, "700", {{1, "500"}, {3, "200"}, {5, "8"}});
    credito(1, 11, 5, kPesos, "122", {{2, "100", "22"}});
    recibo(2, 7, kPesos, "10", {{6, "10"}});
    const QList<ClienteDeLaLista> lista{{5, true}, {7, false}, {6, true}};
    for (const bool todas : {true, false}) {
        SCOPED_TRACE(todas);
        documentos();
        og->estadoCuenta->actualizarSaldoFacturas_cliente(5, todas);
        og->estadoCuenta->actualizarSaldoFacturas_cliente(6, todas);
        const QStringList porCliente = saldos();
        documentos();
        TImpQuery q(og->fact);
        ActualizacionSaldos(q).actualizo(lista, todas, {});
        EXPECT_EQ(saldos(), porCliente);
    }
    // Without todas the annulled invoice keeps what it had.
    EXPECT_EQ(saldos(), (QStringList{"1|0.00", "2|878.00", "3|300.00", "4|0.00", "5|72.00", "6|10.00"}));
}

// A client with a thousand invoices: their balances are locked and read in
// a few statements, not in one per invoice, and only the two stored wrong
// are written.
TEST_P(ActualizacionSaldosTest, AClientsThousandInvoicesAreLockedAndReadInAFewStatements)
{
    constexpr int kFacturas = 1200;
    QStringList valores;
    for (int c = 1; c <= kFacturas; ++c)
        valores << QStringLiteral("(%1, %1, '2024-05-02', 5, 858, 100, 100, 0, 1)").arg(c);
    exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, fecha, cod_cli, moneda, total, saldo, anulado, "
                              "formapago) values ") +
                   valores.join(u','));
    recibo(1, 5, kPesos, "40", {{7, "40"}});
    exec(db(), QStringLiteral("update TR000043 set saldo=null where codigo=900"));
    TImpQuery q(og->fact);
    ActualizacionSaldos a(q);
    const qint64 antes = og->fact->sentencias();
    const ActualizacionSaldos::Resultado r = a.actualizo({{5, true}}, true, {});
    EXPECT_LE(og->fact->sentencias() - antes, 10);
    EXPECT_EQ(r.clientes, 1);
    EXPECT_EQ(r.facturas, 2);
    const QStringList s = saldos();
    ASSERT_EQ(s.size(), kFacturas);
    EXPECT_EQ(s[6], QStringLiteral("7|60.00"));
    EXPECT_EQ(s[899], QStringLiteral("900|100.00"));
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000043 where saldo=100")).toInt(), kFacturas - 1);
}

// The update runs while another workstation's receipt paying the whole of
// an invoice, whose balance was stored wrong, is still being saved: that
// save has locked the invoice and written its balance 0. The update waits
// for it and stores nothing over that balance.
TEST_P(ActualizacionSaldosTest, AnUpdateWhileAnotherWorkstationSavesAReceiptKeepsTheBalanceThatReceiptStored)
{
    factura(1, 101, 5, kPesos, "1220", "999");
    factura(2, 102, 5, kPesos, "500", "7");

    // The other workstation, on its own connection and thread.
    std::thread puesto = otro_puesto([&](TImpQuery &q) {
        bloqueo_facturas(q, {1});
        sql::ejecuto(q, {QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, cliente, moneda, total, "
                                        "anulado) values (1, '2024-05-10', 5, 'CLIENTE 5', 858, 1220, 0)")});
        sql::ejecuto(q, {QStringLiteral("insert into TR000047 (numero, item, concepto, factura, importe, "
                                        "comision) values (1, 1, 'PAGO', 1, 1220, 0)")});
        sql::ejecuto(q, {QStringLiteral("update TR000043 set saldo=0 where codigo=1")});
    });
    try {
        TImpQuery q(og->fact);
        ActualizacionSaldos(q).actualizo({{5, true}}, true, {});
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    puesto.join();

    EXPECT_EQ(saldos(), (QStringList{"1|0.00", "2|500.00"}));
}

TEST_P(ActualizacionSaldosTest, TheCommandUpdatesTheTickedClientsWithItsBar)
{
    const int acme = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    factura(1, 101, acme, kPesos, "500", "500");
    recibo(1, acme, kPesos, "200", {{1, "200"}});
    TPrincipal p;
    p.setObjetos(og.get());
    QList<int> barra;
    QObject::connect(p.MenuPrincipalPbar, &QProgressBar::valueChanged, [&](int v) {
        barra << v;
        EXPECT_TRUE(p.MenuPrincipalPbar->isVisibleTo(&p));
        EXPECT_FALSE(p.menuBar()->isEnabled());
    });
    int filas = 0;
    dialogos.answerForm<TfrmActSalSeleccionarClientes>([&](TfrmActSalSeleccionarClientes &f) {
        filas = f.lvClientes->topLevelItemCount();
        EXPECT_EQ(cabeceras(f.lvClientes), QStringList{"Clientes"});
        f.btnAceptar->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"No hay ningun cliente seleccionado"});
        f.popMarcarTodo->trigger();
        EXPECT_EQ(f.lista().size(), filas);
        for (const ClienteDeLaLista &c : f.lista())
            EXPECT_TRUE(c.marcado);
        f.popDesmarcarTodos->trigger();
        for (int i = 0; i < filas; ++i)
            if (f.lvClientes->topLevelItem(i)->text(0) == QString::fromLatin1(kClientesDemo[0]))
                f.lvClientes->topLevelItem(i)->setCheckState(0, Qt::Checked);
        f.chkActualizarTodo->setChecked(true);
        miro(&f, QStringLiteral("frmActSalSeleccionarClientes"));
        f.btnAceptar->click();
    });
    p.ejecuto_comando(QStringLiteral("ActualizarSaldos1"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{"Saldos actualizados"});
    EXPECT_EQ(saldos(), QStringList{"1|300.00"});
    // After each row, ticked or not, the bar shows how many rows are done.
    ASSERT_EQ(filas, 7);
    EXPECT_EQ(barra, (QList<int>{0, 14, 28, 42, 57, 71, 85, 100}));
    EXPECT_EQ(dialogos.progressCaptions, QStringList{"Actualizar saldos"});
    EXPECT_FALSE(p.MenuPrincipalPbar->isVisibleTo(&p));
    EXPECT_TRUE(p.menuBar()->isEnabled());

    // Cancelled after the third row: said so, not "Saldos actualizados".
    dialogos.clear();
    exec(db(), QStringLiteral("update TR000043 set saldo=500 where 1=1"));
    dialogos.cancelAt = 3;
    dialogos.answerForm<TfrmActSalSeleccionarClientes>([](TfrmActSalSeleccionarClientes &f) {
        f.popMarcarTodo->trigger();
        f.btnAceptar->click();
    });
    p.ejecuto_comando(QStringLiteral("ActualizarSaldos1"));
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Information).size(), 1);
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Information)[0].startsWith(QStringLiteral("Actualizacion cancelada")));
    EXPECT_EQ(dialogos.progressSteps, (QStringList{"0/7", "1/7", "2/7", "3/7"}));

    // Closed without OK: nothing runs.
    dialogos.clear();
    p.ejecuto_comando(QStringLiteral("ActualizarSaldos1"));
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    EXPECT_TRUE(dialogos.progressCaptions.isEmpty());
}

// While the update runs no command of the window starts, neither from its
// menus and tool bar nor by a key: the keys of "Configuracion" and "Envio
// DGI", and the one of the hidden SQL console, wait for it to end.
TEST_P(ActualizacionSaldosTest, NoCommandStartsByItsKeyWhileTheUpdateRuns)
{
    const int acme = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    factura(1, 101, acme, kPesos, "500", "500");
    TPrincipal p;
    p.setObjetos(og.get());
    const struct {
        const char *comando;
        QKeyCombination tecla;
    } teclas[] = {{"Configuracion1", Qt::Key_F4},
                  {"EnvioDGI1", Qt::Key_F5},
                  {"consolaSQL1", Qt::ControlModifier | Qt::AltModifier | Qt::Key_S}};
    QStringList corridos;
    for (const auto &t : teclas)
        p.cableo(QString::fromLatin1(t.comando),
                 [&corridos, c = t.comando](TPrincipal &) { corridos << QString::fromLatin1(c); });
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    const auto pulso = [&] {
        for (const auto &t : teclas)
            QTest::keyClick(&p, t.tecla.key(), t.tecla.keyboardModifiers());
    };
    bool pulsadas = false;
    // Once the first client is done.
    QObject::connect(p.MenuPrincipalPbar, &QProgressBar::valueChanged, &p, [&](int v) {
        if (v > 0 && !std::exchange(pulsadas, true))
            pulso();
    });
    dialogos.answerForm<TfrmActSalSeleccionarClientes>([](TfrmActSalSeleccionarClientes &f) {
        f.popMarcarTodo->trigger();
        f.btnAceptar->click();
    });
    p.ejecuto_comando(QStringLiteral("ActualizarSaldos1"));
    EXPECT_TRUE(pulsadas);
    EXPECT_EQ(corridos, QStringList{});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{"Saldos actualizados"});
    // Once it has ended, each key runs its command again.
    pulso();
    EXPECT_EQ(corridos, (QStringList{"Configuracion1", "EnvioDGI1", "consolaSQL1"}));
}

} // namespace

namespace {

// On the documents every listing is checked against: every stored balance
// wrong, both clients ticked; each comes back as the rule gives it.
class ActualizacionSaldosListadosTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(ActualizacionSaldosListadosTest);

TEST_P(ActualizacionSaldosListadosTest, EveryTickedClientsBalancesComeBack)
{
    documentos();
    const QString sql = QStringLiteral("select codigo, saldo from TR000043 order by codigo");
    const QStringList guardados = filas_sql(db(), sql);
    exec(db(), QStringLiteral("update TR000043 set saldo=12345 where 1=1"));
    TImpQuery q(og->fact);
    const ActualizacionSaldos::Resultado r =
        ActualizacionSaldos(q).actualizo({{clienteA, true}, {clienteB, true}}, true, {});
    EXPECT_EQ(r.clientes, 2);
    EXPECT_EQ(filas_sql(db(), sql), guardados);
    QStringList saldos;
    for (const int c : {f1, f2, f3, fp, fx, fd, fq})
        saldos << Dinero::de_double(
                      scalar(db(), QStringLiteral("select saldo from TR000043 where codigo=%1").arg(c)).toDouble())
                      .texto(2);
    EXPECT_EQ(saldos, (QStringList{"598.00", "549.00", "244.00", "0.00", "122.00", "61.00", "366.00"}));
}

} // namespace
