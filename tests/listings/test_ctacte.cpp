// SPDX-License-Identifier: LicenseRef-Orvelina
// "Cuenta Corriente" offscreen on the shared listing documents and both
// engines: its checks in order, the statement's rows and balances compared
// as tables (proformas, cash and annulled invoices are no debts), the same
// figures in its spreadsheet and HTML report, each kind of document opened
// read-only in its own form, and the form's own sheet layout.
#include "documentoslistados.h"
#include "salidascuenta.h"

#include "app/comandosentrada.h"
#include "billing/cuentacorriente.h"
#include "billing/pagos.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "common/tformatsettings.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/trec.h"
#include "listings/tctacte.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace salidas_cuenta;

namespace {

class CtacteTest : public DocumentosListadosTest {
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

    std::unique_ptr<Tctacte> pantalla()
    {
        auto f = std::make_unique<Tctacte>(*og->estadoCuenta, objetos_entrada(*og));
        dialogos.clear();
        return f;
    }

    // Client, currency and period chosen, "Buscar" clicked.
    void busco(Tctacte &f, int cliente, int moneda, const QDate &desde, const QDate &hasta, bool anulados = false)
    {
        f.cliente->setCurrentIndex(-1);
        selecciono_objeto_combo(cliente, f.cliente);
        f.monedas->setCurrentIndex(-1);
        selecciono_objeto_combo(moneda, f.monedas);
        f.desde->setFecha(desde);
        f.hasta->setFecha(hasta);
        f.chkVerAnulados->setChecked(anulados);
        f.btnBuscar->click();
    }

    QString numero(const char *tabla, int codigo)
    {
        return scalar(db(),
                      QStringLiteral("select numero from %1 where codigo = %2").arg(QLatin1String(tabla)).arg(codigo))
            .toString();
    }
    QString tipo(const char *codigo) { return og->tiposDocDgi->doy_Nombre(QLatin1String(codigo)); }

    // The row of the list that shows that document's number under that name.
    QTreeWidgetItem *fila_de(const Tctacte &f, const QString &nombre, const QString &nro)
    {
        for (int i = 0; i < f.lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = f.lista->topLevelItem(i);
            if (it->text(1) == nombre && it->text(2) == nro)
                return it;
        }
        ADD_FAILURE() << "no row " << nombre.toStdString() << " " << nro.toStdString();
        return nullptr;
    }

    std::unique_ptr<Salidas> salidas;
};
ORV_DB_TEST_SUITE(CtacteTest);

TEST_P(CtacteTest, OpensWithTheClientsCurrenciesAndTheLastThirtyDays)
{
    // Pesos and dollars: no currency chosen.
    auto f = pantalla();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cuenta Corriente"));
    EXPECT_EQ(orden_tab(f.get()), (QStringList{"desde", "hasta", "cliente", "monedas", "btnBuscar", "lista", "btnExcel",
                                               "btnVistaPrevia", "BitBtn2"}));
    EXPECT_EQ(f->monedas->currentIndex(), -1);
    EXPECT_EQ(f->monedas->count(), 2);
    EXPECT_EQ(f->cliente->currentIndex(), -1);
    EXPECT_GE(f->cliente->findText(QString::fromLatin1(kClientesDemo[0]).toUpper()), 0);
    EXPECT_EQ(f->desde->text(), QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(f->hasta->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(cabeceras(f->lista), (QStringList{"Fecha", "Documento", "Numero", "Debe", "Haber", "Saldo"}));
    EXPECT_TRUE(f->BitBtn3->isHidden());
    EXPECT_TRUE(f->btnBuscar->isDefault());
    miro(f.get(), QStringLiteral("ctacte"));

    // Searching at once, a client chosen: the currency is missing.
    selecciono_objeto_combo(og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0])), f->cliente);
    f->btnBuscar->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Debe seleccionar Moneda")});

    // With one invoicing currency, it is chosen.
    og->monedas->limpioFacturacion();
    og->monedas->setFacturacion(kPesos);
    f = pantalla();
    EXPECT_EQ(f->monedas->count(), 1);
    EXPECT_EQ(f->monedas->currentIndex(), 0);
    EXPECT_EQ(doy_objeto_combo(f->monedas), kPesos);
}

TEST_P(CtacteTest, SearchChecksInOrderAndFocusesTheControl)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char *caso;
        bool cliente, moneda;
        const char *desde, *hasta;
        const char *mensaje, *foco;
    } casos[] = {
        {"nothing chosen", false, false, "01/11/2026", "30/11/2026", "Debe seleccionar Cliente", "cliente"},
        {"no currency", true, false, "x", "x", "Debe seleccionar Moneda", "monedas"},
        {"start no date", true, true, "31/02/2026", "x", "La fecha inicial es incorrecta", "desde"},
        {"end no date", true, true, "01/11/2026", "  /  /    ", "La fecha final es incorrecta", "hasta"},
        {"start after end", true, true, "02/11/2026", "01/11/2026",
         "La fecha desde no puede ser mayor que la fecha hasta.", "desde"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto f = pantalla();
        f->show();
        if (c.cliente)
            selecciono_objeto_combo(clienteA, f->cliente);
        if (c.moneda)
            selecciono_objeto_combo(kPesos, f->monedas);
        f->desde->setText(QLatin1String(c.desde));
        f->hasta->setText(QLatin1String(c.hasta));
        f->btnBuscar->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        ASSERT_NE(f->focusWidget(), nullptr);
        EXPECT_EQ(f->focusWidget()->objectName(), QLatin1String(c.foco));
        EXPECT_EQ(f->lista->topLevelItemCount(), 0);
        EXPECT_TRUE(f->isVisible());
    }
}

// Client A in pesos: the invoice, debit note and invoice with quantities
// are debits, the credit note and the receipt credits; the proforma, the
// cash invoice of another client, the annulled invoice, the annulled receipt
// and the dollar documents stay out, and the final balance is what the
// balance rule says the client owes (925). With "Mostrar documentos
// anulados" the annulled ones show with amount 0 and change no balance.
TEST_P(CtacteTest, StatementRowsAndBalancesByTheOneBalanceRule)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString nf1 = numero("TR000043", f1), nfd = numero("TR000043", fd), nfq = numero("TR000043", fq),
                  nfx = numero("TR000043", fx), nf2 = numero("TR000043", f2), nn1 = numero("TR000051", n1),
                  nn2 = numero("TR000051", n2);
    const QString fac = tipo("111"), deb = tipo("113"), nc = tipo("112");
    ASSERT_FALSE(fac.isEmpty());
    const QString r1s = QString::number(r1), r2s = QString::number(r2);
    const QStringList pesos{
        "02/11/2026|" + fac + "|" + nf1 + "|1220.00|-|1220.00", "07/11/2026|" + deb + "|" + nfd + "|61.00|-|1281.00",
        "08/11/2026|" + nc + "|" + nn1 + "|-|122.00|1159.00",   "09/11/2026|" + fac + "|" + nfq + "|366.00|-|1525.00",
        "10/11/2026|RECIBO|" + r1s + "|-|600.00|925.00",
    };
    const struct {
        const char *caso;
        int moneda;
        QDate desde, hasta;
        bool anulados;
        QStringList filas;
    } casos[] = {
        {"November in pesos", kPesos, kDia(1), kDia(30), false, pesos},
        {"with the annulled ones",
         kPesos,
         kDia(1),
         kDia(30),
         true,
         {pesos.at(0), "06/11/2026|" + fac + ". Doc ANULADO|" + nfx + "|0.00|-|1220.00", pesos.at(1), pesos.at(2),
          pesos.at(3), pesos.at(4), "10/11/2026|RECIBO. Doc ANULADO|" + r2s + "|-|0.00|925.00"}},
        {"from the 8th: what came before is the opening balance",
         kPesos,
         kDia(8),
         kDia(30),
         false,
         {"08/11/2026|" + nc + "|" + nn1 + "|-|122.00|1159.00", pesos.at(3), pesos.at(4)}},
        {"dollars",
         kDolares,
         kDia(1),
         kDia(30),
         false,
         {"03/11/2026|" + fac + "|" + nf2 + "|610.00|-|610.00", "08/11/2026|" + nc + "|" + nn2 + "|-|61.00|549.00"}},
        {"December: nothing in it",
         kPesos,
         QDate(2026, 12, 1),
         QDate(2026, 12, 31),
         false,
         {"--|--|--|--|--|         925.00"}},
    };
    auto f = pantalla();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        busco(*f, clienteA, c.moneda, c.desde, c.hasta, c.anulados);
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        EXPECT_EQ(::filas(f->lista), c.filas) << engine().toStdString();
    }
    // The period is read as the screen shows it, whatever the process's
    // date format.
    const QString formato = FormatSettings().ShortDateFormat;
    FormatSettings().ShortDateFormat = QStringLiteral("MM/dd/yy");
    busco(*f, clienteA, kPesos, kDia(8), kDia(30));
    FormatSettings().ShortDateFormat = formato;
    EXPECT_EQ(::filas(f->lista), casos[2].filas);

    // The list and the statement share one order.
    busco(*f, clienteA, kPesos, kDia(1), kDia(30));
    feCuentaCorriente &cc = *og->estadoCuenta;
    ASSERT_EQ(cc.Count(), 5);
    EXPECT_EQ(cc.saldoInicial.texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(cc.saldoFinal.texto(2), QStringLiteral("925.00"));
    EXPECT_EQ(cc.get_documento(4)->tipo, QStringLiteral("R"));
    EXPECT_EQ(cc.get_documento(4)->codigo, r1);
    // Cells aligned as their columns: amounts to the right.
    EXPECT_TRUE(f->lista->topLevelItem(0)->textAlignment(3) & Qt::AlignRight);
    EXPECT_FALSE(f->lista->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);
    miro(f.get(), QStringLiteral("ctacte_estado"));
}

// The spreadsheet and the HTML report show the rows the list shows, with
// the header lines and titles of the screen.
TEST_P(CtacteTest, SpreadsheetAndReportHoldTheSameFigures)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    auto f = pantalla();
    busco(*f, clienteA, kPesos, kDia(1), kDia(30));
    const QStringList enPantalla = ::filas(f->lista);
    ASSERT_EQ(enPantalla.size(), 5);
    const QString cli = f->cliente->currentText(), mon = f->monedas->currentText();

    f->btnExcel->click();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    const QString planilla = salidas->planilla();
    ASSERT_FALSE(planilla.isEmpty());
    const QJsonObject celdas = celdas_planilla(planilla);
    EXPECT_EQ(fila_planilla(celdas, 1, 1), QStringList{"Cuenta corriente"});
    EXPECT_EQ(fila_planilla(celdas, 3, 1), QStringList{"Cliente: " + cli});
    EXPECT_EQ(fila_planilla(celdas, 4, 1), QStringList{"Modena: " + mon});
    EXPECT_EQ(fila_planilla(celdas, 5, 1), QStringList{"Desde: 01/11/2026"});
    EXPECT_EQ(fila_planilla(celdas, 6, 1), QStringList{"Hasta: 30/11/2026"});
    EXPECT_EQ(fila_planilla(celdas, 8, 6), (QStringList{"Fecha", "Documento", "Numero", "Debe", "Haber", "Saldo"}));
    for (int i = 0; i < enPantalla.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList esperada = enPantalla.at(i).split(u'|');
        const QDate d = QDate::fromString(esperada.at(0), QStringLiteral("dd/MM/yyyy"));
        esperada[0] = d.toString(Qt::ISODate);
        esperada[2] = esperada.at(2) + QStringLiteral(".00");
        EXPECT_EQ(fila_planilla(celdas, 9 + i, 6), esperada);
    }

    f->btnVistaPrevia->click();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    const QString reporte = salidas->reporte();
    ASSERT_FALSE(reporte.isEmpty());
    const QJsonObject html = leo_reporte(reporte);
    EXPECT_EQ(html.value("fuertes").toVariant().toStringList(), (QStringList{"Cuenta corriente", "Cliente: " + cli}));
    EXPECT_EQ(tabla_reporte(html), QStringList({"Se muestran movimientos desde: 01/11/2026 hasta: 30/11/2026",
                                                "Fecha|Documento|Numero|Debe|Haber|Saldo"}) +
                                       enPantalla);
    // The outputs leave the list as it was.
    EXPECT_EQ(::filas(f->lista), enPantalla);
}

// Another client, currency or period chosen after the search, without
// searching again: every output still names the client, currency and period
// of the statement it holds.
TEST_P(CtacteTest, TheOutputsNameTheClientAndPeriodTheStatementWasSearchedFor)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    auto f = pantalla();
    busco(*f, clienteA, kPesos, kDia(1), kDia(30));
    const QString cli = f->cliente->currentText(), mon = f->monedas->currentText();
    const QStringList enPantalla = ::filas(f->lista);
    // The next client picked, and a refused search for him: the list still
    // holds client A's statement.
    f->cliente->setCurrentIndex(-1);
    selecciono_objeto_combo(clienteB, f->cliente);
    f->monedas->setCurrentIndex(-1);
    selecciono_objeto_combo(kDolares, f->monedas);
    f->desde->setFecha(kDia(20));
    f->hasta->setFecha(kDia(10));
    f->btnBuscar->click();
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta.")});
    ASSERT_EQ(::filas(f->lista), enPantalla);
    ASSERT_NE(f->cliente->currentText(), cli);
    dialogos.clear();

    f->btnExcel->click();
    QJsonObject celdas = celdas_planilla(salidas->planilla());
    EXPECT_EQ(fila_planilla(celdas, 3, 1), QStringList{"Cliente: " + cli});
    EXPECT_EQ(fila_planilla(celdas, 4, 1), QStringList{"Modena: " + mon});
    EXPECT_EQ(fila_planilla(celdas, 5, 1), QStringList{"Desde: 01/11/2026"});
    EXPECT_EQ(fila_planilla(celdas, 6, 1), QStringList{"Hasta: 30/11/2026"});

    f->btnVistaPrevia->click();
    const QJsonObject html = leo_reporte(salidas->reporte());
    EXPECT_EQ(html.value("fuertes").toVariant().toStringList(), (QStringList{"Cuenta corriente", "Cliente: " + cli}));
    EXPECT_EQ(tabla_reporte(html).value(0),
              QStringLiteral("Se muestran movimientos desde: 01/11/2026 hasta: 30/11/2026"));

    f->BitBtn3->click();
    celdas = celdas_planilla(salidas->planilla());
    EXPECT_EQ(fila_planilla(celdas, 3, 6), (QStringList{"Desde:", "2026-11-01", "", "", "Hasta:", "2026-11-30"}));
    EXPECT_EQ(fila_planilla(celdas, 5, 5), (QStringList{cli, "", "", "", mon}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
}

// An output of a list never searched is refused; after a search without
// documents the "--" row goes out; a spreadsheet that cannot be shown is an
// "Error inesperado." followed by what failed.
TEST_P(CtacteTest, OutputsOfAnEmptyListAndAFailedSpreadsheet)
{
    auto f = pantalla();
    f->btnExcel->click();
    f->btnVistaPrevia->click();
    const QString vacia = QStringLiteral("No hay items en la lista para generar el archivo");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), (QStringList{vacia, vacia}));
    EXPECT_TRUE(salidas->abiertos().isEmpty());

    dialogos.clear();
    busco(*f, og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0])), kPesos, kDia(1), kDia(30));
    EXPECT_EQ(::filas(f->lista), QStringList{"--|--|--|--|--|           0.00"});
    f->btnExcel->click();
    f->btnVistaPrevia->click();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    ASSERT_EQ(salidas->abiertos().size(), 2);
    EXPECT_EQ(tabla_reporte(leo_reporte(salidas->reporte())).value(2), QStringLiteral("--|--|--|--|--|0.00"));

    salidas->abre = false;
    f->btnExcel->click();
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QStringLiteral("Error inesperado.\nNo se pudo abrir la planilla ")))
        << errores.at(0).toStdString();
}

// "Detalles" and a double click open the row's document in its own form,
// loaded and shown without a way to save it; the statement stays as it was.
TEST_P(CtacteTest, DetailsOpenEachDocumentReadOnlyInItsForm)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    // The receipt with a payment instrument of its own.
    {
        recibo &r = *og->recibos;
        ASSERT_TRUE(r.cargo(r1));
        og->pagos->cargo_pagos(r1);
        Pago *p = og->pagos->add();
        p->documento = QStringLiteral("EFECTIVO");
        p->moneda = kPesos;
        p->importe = 600;
        ASSERT_TRUE(r.salvo()) << cuadros();
    }
    auto f = pantalla();
    f->show();
    busco(*f, clienteA, kPesos, kDia(1), kDia(30));
    const QStringList estado = ::filas(f->lista);
    ASSERT_EQ(estado.size(), 5);
    const QString nf1 = numero("TR000043", f1), nn1 = numero("TR000051", n1);

    struct Visto {
        QString form;
        bool alta = true, okVisible = true, okActivo = true, menu = true, otro = true;
        QString numero, total, cliente;
        int lineas = 0, pagos = 0;
    } visto;
    dialogos.answerForm<Tfact>([&](Tfact &d) {
        visto = {d.objectName(),
                 d.alta,
                 d.ok->isVisibleTo(&d),
                 d.ok->isEnabled(),
                 d.MenuLineas->isEnabled(),
                 d.crts->isEnabled(),
                 QString::number(og->facturas->numero),
                 d.total->text().trimmed(),
                 d.cliente->currentText(),
                 d.lista->topLevelItemCount(),
                 0};
        miro(&d, QStringLiteral("ctacte_factura"));
    });
    f->lista->setCurrentItem(fila_de(*f, tipo("111"), nf1));
    f->Detalles1->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"fact"});
    EXPECT_EQ(og->facturas->codigo, f1);
    EXPECT_FALSE(visto.alta);
    EXPECT_FALSE(visto.okVisible);
    EXPECT_FALSE(visto.okActivo);
    EXPECT_FALSE(visto.menu);
    EXPECT_FALSE(visto.otro); // the CRT list
    EXPECT_EQ(visto.numero, nf1);
    EXPECT_EQ(visto.total, QStringLiteral("1220.00"));
    EXPECT_EQ(visto.lineas, 1);

    // The receipt, by a double click on its row, with its instrument.
    dialogos.forms.clear();
    dialogos.answerForm<Trec>([&](Trec &d) {
        bool comandos = d.PopupMenu1->isEnabled() || d.PopupMenu2->isEnabled();
        for (const QMenu *m : {d.PopupMenu1, d.PopupMenu2})
            for (const QAction *a : m->actions())
                comandos = comandos || a->isEnabled();
        visto = {d.objectName(),
                 d.alta,
                 d.ok->isVisibleTo(&d),
                 d.ok->isEnabled(),
                 comandos,
                 d.SpeedButton1->isEnabled(),
                 d.numero->text(),
                 d.total->text().trimmed(),
                 d.cliente->currentText(),
                 d.lineas->topLevelItemCount(),
                 d.pagos->topLevelItemCount()};
        miro(&d, QStringLiteral("ctacte_recibo"));
        // Double clicks on a line or a payment open nothing to change them.
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        for (QTreeWidget *l : {d.lineas, d.pagos}) {
            l->setCurrentItem(l->topLevelItem(0));
            const QPointF p = l->visualItemRect(l->topLevelItem(0)).center();
            for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                QMouseEvent e(t, p, l->viewport()->mapToGlobal(p), Qt::LeftButton,
                              t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(l->viewport(), &e);
            }
        }
    });
    QTreeWidgetItem *recibo = fila_de(*f, QStringLiteral("RECIBO"), QString::number(r1));
    ASSERT_NE(recibo, nullptr);
    QTest::mouseDClick(f->lista->viewport(), Qt::LeftButton, {}, f->lista->visualItemRect(recibo).center());
    EXPECT_EQ(dialogos.forms, QStringList{"rec"}) << dialogos.forms.join(",").toStdString() << cuadros();
    EXPECT_FALSE(visto.alta);
    EXPECT_FALSE(visto.okVisible);
    EXPECT_FALSE(visto.okActivo);
    EXPECT_FALSE(visto.menu);
    EXPECT_FALSE(visto.otro); // "Facturas pendientes"
    EXPECT_EQ(visto.numero, QString::number(r1));
    EXPECT_EQ(visto.total, QStringLiteral("600.00"));
    EXPECT_EQ(visto.lineas, 2);
    EXPECT_EQ(visto.pagos, 1);

    // The credit note, whose key is the receipt's number: opened as a note.
    dialogos.forms.clear();
    dialogos.answerForm<Tcred>([&](Tcred &d) {
        visto = {d.objectName(),
                 d.alta,
                 d.ok->isVisibleTo(&d),
                 d.ok->isEnabled(),
                 d.PopupMenu1->isEnabled(),
                 d.adenda->isEnabled(),
                 QString::number(og->creditos->numero),
                 d.total->text().trimmed(),
                 d.cmbcliente->currentText(),
                 d.lineas->topLevelItemCount(),
                 0};
        miro(&d, QStringLiteral("ctacte_credito"));
    });
    f->lista->clearSelection();
    f->lista->setCurrentItem(fila_de(*f, tipo("112"), nn1));
    f->Detalles1->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"cred"});
    EXPECT_EQ(og->creditos->codigo, n1);
    EXPECT_FALSE(visto.alta);
    EXPECT_FALSE(visto.okVisible);
    EXPECT_FALSE(visto.okActivo);
    EXPECT_FALSE(visto.menu);
    EXPECT_FALSE(visto.otro); // the addenda
    EXPECT_EQ(visto.numero, nn1);
    EXPECT_EQ(visto.total, QStringLiteral("122.00"));

    // No row chosen, a double click below the rows, the placeholder row of
    // an empty statement: nothing opens.
    dialogos.forms.clear();
    f->lista->clearSelection();
    f->lista->setCurrentItem(nullptr);
    f->Detalles1->trigger();
    QTest::mouseDClick(f->lista->viewport(), Qt::LeftButton, {}, QPoint(20, f->lista->viewport()->height() - 5));
    EXPECT_TRUE(dialogos.forms.isEmpty());
    EXPECT_EQ(::filas(f->lista), estado);
    EXPECT_EQ(og->estadoCuenta->Count(), 5);

    busco(*f, clienteA, kPesos, QDate(2026, 12, 1), QDate(2026, 12, 31));
    f->lista->setCurrentItem(f->lista->topLevelItem(0));
    f->Detalles1->trigger();
    EXPECT_TRUE(dialogos.forms.isEmpty());
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
}

// The hidden sheet layout: title, period, client and currency, headings on
// silver, then the rows as the list shows them, dates day first; the
// process's date format is left as it was.
TEST_P(CtacteTest, OwnSheetLayoutLeavesTheDateFormatAlone)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    auto f = pantalla();
    busco(*f, clienteA, kPesos, kDia(1), kDia(30));
    const QString formato = FormatSettings().ShortDateFormat;
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    f->BitBtn3->click();
    EXPECT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("yyyy-MM-dd"));
    FormatSettings().ShortDateFormat = formato;
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    const QString planilla = salidas->planilla();
    ASSERT_FALSE(planilla.isEmpty());
    const QJsonObject celdas = celdas_planilla(planilla);
    const QJsonObject titulo = celdas.value("C1").toObject();
    EXPECT_EQ(titulo.value("valor").toString(), QStringLiteral("Cuenta Corriente"));
    EXPECT_TRUE(titulo.value("negrita").toBool());
    EXPECT_EQ(titulo.value("tamano").toDouble(), 14);
    EXPECT_EQ(fila_planilla(celdas, 3, 6), (QStringList{"Desde:", "2026-11-01", "", "", "Hasta:", "2026-11-30"}));
    EXPECT_EQ(fila_planilla(celdas, 5, 5),
              (QStringList{f->cliente->currentText(), "", "", "", f->monedas->currentText()}));
    EXPECT_TRUE(celdas.value("A5").toObject().value("negrita").toBool());
    EXPECT_EQ(fila_planilla(celdas, 9, 6), (QStringList{"FECHA", "DOCUMENTO", "NUMERO", "DEBE", "HABER", "SALDO"}));
    EXPECT_EQ(celdas.value("D9").toObject().value("fondo").toString(), QStringLiteral("C0C0C0"));
    const QStringList primera = ::filas(f->lista).value(0).split(u'|');
    EXPECT_EQ(fila_planilla(celdas, 10, 6),
              (QStringList{"2026-11-02", primera.at(1), primera.at(2) + ".00", "1220.00", "-", "1220.00"}));
    EXPECT_EQ(fila_planilla(celdas, 14, 6).value(5), QStringLiteral("925.00"));
}

} // namespace
