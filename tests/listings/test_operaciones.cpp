// SPDX-License-Identifier: LicenseRef-Orvelina
// The operations listing over the shared documents of the listing screens,
// on both engines: its rows and sums per kind, as a table; the "Operaciones"
// screen's checks in order, its filters, and the rows its totals report and
// its spreadsheet receive.
#include "documentoslistados.h"
#include "salidas_afectaciones.h"

#include "app/tprincipal.h"
#include "billing/debito.h"
#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/tfrmgenrep.h"
#include "listings/operaciones.h"
#include "listings/tfacturas.h"
#include "masterdata/empresa.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace prueba_operaciones {

using namespace prueba_salidas;
using salidas_listados::filas_tabla;
using salidas_listados::leo_html;

// This adds one paper debit note to the documents that DocumentosListadosTest::documentos() makes.
// The fixture also gives helpers to look up document numbers, to spell an expected invoice row and
// to build a listing request.
class OperacionesTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        // The check comes before documentos(), and again after it, because ASSERTs in a helper
        // only leave the helper.
        if (IsSkipped() || HasFatalFailure())
            return;
        documentos();
        ASSERT_FALSE(HasFatalFailure());
        // A paper debit note charging n1 again: 50 taxed, dated the 11th.
        debito &d = *og->debitos;
        // numero 0 lets salvo() give the note its number, which is read back into nd once it is
        // saved.
        d.numero = 0;
        d.cliente = clienteA;
        d.moneda = kPesos;
        d.fecha = kDia(11).startOfDay();
        d.bajo_items();
        // One taxed item of 50 refers to credit note n1 by its number in TR000051. The total of 61
        // is 50 plus the 11 of 22% VAT, as the debit-note case expects.
        d.alta_item(1, numero("TR000051", n1), true, 50, QStringLiteral("Recargo"));
        d.total = 61;
        d.salvo();
        nd = d.numero;
        // The messages the set-up raised are cleared, so each test sees only its own.
        dialogos.clear();
    }

    // A document's number is looked up by its key. Invoices are in TR000043 and credit notes in
    // TR000051.
    int numero(const char *tabla, int codigo)
    {
        return scalar(db(),
                      QStringLiteral("select numero from %1 where codigo = %2").arg(QLatin1String(tabla)).arg(codigo))
            .toInt();
    }
    QString rut(int cliente) { return og->clientes1->DoyNumeroDocumentoPorCodigo(cliente, tdRut); }
    QString tipo(const char *cfe) { return og->tiposDocDgi->doy_Nombre(QString::fromLatin1(cfe)); }

    // An invoice's row: number, type, day, client A or B, references, amounts.
    QString factura(int codigo, const char *cfe, int dia, int cliente, const char *importes)
    {
        const QString nombre = og->clientes1->doy_nombre(cliente);
        // A row is number|type name|day/11/2026|client|RUT, then two empty reference fields and
        // the amounts. The day is padded to two digits, so 2 gives "02".
        return QStringLiteral("%1|%2|%3/11/2026|%4|%5|||%6")
            .arg(numero("TR000043", codigo))
            .arg(tipo(cfe))
            .arg(dia, 2, 10, QLatin1Char('0'))
            .arg(nombre, rut(cliente), QLatin1String(importes));
    }

    // letra picks the kind: F invoices, R receipts, C credit notes, D debit notes. An empty
    // empresa lists every company. Annulled documents appear only when anuladas is true.
    static ListadoOperaciones::Pedido pedido(QChar letra, const QDate &desde, const QDate &hasta, int moneda,
                                             const QString &empresa = QString(), bool anuladas = false)
    {
        ListadoOperaciones::Pedido p;
        p.letra = letra;
        p.desde = desde;
        p.hasta = hasta;
        p.moneda = moneda;
        p.empresa = empresa;
        p.anuladas = anuladas;
        return p;
    }

    ListadoOperaciones listado()
    {
        // Every listing gets og->facturas, the same invoice object the tests use to save and load
        // invoices.
        return ListadoOperaciones(og->fact, {og->clientes1, og->tiposDocDgi, og->facturas, og->indicadores});
    }

    // The number salvo() gave the debit note in SetUp.
    int nd = 0;
};

// ---------------------------------------------------------------- the listing

class OperacionesListadoTest : public OperacionesTest {};
ORV_DB_TEST_SUITE(OperacionesListadoTest);

TEST_P(OperacionesListadoTest, RowsAndSumsOfEachKind)
{
    const QString a = og->clientes1->doy_nombre(clienteA);
    const QString f1n = QString::number(numero("TR000043", f1));
    // These are the four invoices in pesos, in day order. f2 is in dollars and has its own case.
    QStringList facturas{factura(f1, "111", 2, clienteA, "1000.00|220.00|1220.00"),
                         factura(f3, "101", 4, clienteB, "200.00|44.00|244.00"),
                         factura(fd, "113", 7, clienteA, "50.00|11.00|61.00"),
                         factura(fq, "111", 9, clienteA, "300.00|66.00|366.00")};
    // The extra invoices are all on day 12, after the others. Among themselves they are expected
    // in document-number order, so they are sorted by number and not by key.
    QList<int> extras = extra;
    std::sort(extras.begin(), extras.end(),
              [this](int x, int y) { return numero("TR000043", x) < numero("TR000043", y); });
    for (const int e : std::as_const(extras))
        facturas << factura(e, "111", 12, clienteB, "10.00|2.20|12.20");
    QStringList conAnuladas = facturas;
    // The annulled invoice fx, on day 6, goes between the rows of day 4 and day 7. It shows
    // ANULADA with no client, RUT or references, but it keeps its amounts.
    conAnuladas.insert(
        2,
        QStringLiteral("%1|%2|06/11/2026|ANULADA||||100.00|22.00|122.00").arg(numero("TR000043", fx)).arg(tipo("111")));

    struct Caso {
        const char *nombre;
        ListadoOperaciones::Pedido pedido;
        QStringList filas;
        const char *sumas; // subtotal, VAT, total
    };
    // The pesos sums, 1630.00|358.60|1988.60, are 1550 from the four invoices plus 80 from extras
    // of 10.00 each, so eight extras. The annulled invoice's 122.00 is in no sum.
    const Caso casos[] = {
        {"invoices: proformas and annulled ones left out", pedido(u'F', kDia(1), kDia(30), kPesos), facturas,
         "1630.00|358.60|1988.60"},
        {"invoices with annulled ones, which count in no sum", pedido(u'F', kDia(1), kDia(30), kPesos, QString(), true),
         conAnuladas, "1630.00|358.60|1988.60"},
        {"invoices of one company", pedido(u'F', kDia(1), kDia(30), kPesos, kEmpresaDemo), facturas,
         "1630.00|358.60|1988.60"},
        {"invoices of a company that has none",
         pedido(u'F', kDia(1), kDia(30), kPesos, QStringLiteral("OTRA SA")),
         {},
         "0.00|0.00|0.00"},
        {"one day", pedido(u'F', kDia(9), kDia(9), kPesos), {facturas.at(3)}, "300.00|66.00|366.00"},
        {"invoices in dollars",
         pedido(u'F', kDia(1), kDia(30), kDolares),
         {factura(f2, "111", 3, clienteA, "500.00|110.00|610.00")},
         "500.00|110.00|610.00"},
        {"receipts: the invoices they pay, no subtotal or VAT; annulled ones left out",
         pedido(u'R', kDia(1), kDia(30), kPesos),
         {QStringLiteral("%1||10/11/2026|%2|%3|%4-0||||600.00").arg(r1).arg(a, rut(clienteA), f1n)},
         "0.00|0.00|600.00"},
        {"credit notes: the invoices they credit",
         pedido(u'C', kDia(1), kDia(30), kPesos),
         {QStringLiteral("%1|%2|08/11/2026|%3|%4|%5||100.00|22.00|122.00")
              .arg(numero("TR000051", n1))
              .arg(tipo("112"), a, rut(clienteA), f1n)},
         "100.00|22.00|122.00"},
        {"paper debit notes: the credit notes they charge again",
         pedido(u'D', kDia(1), kDia(30), kPesos),
         {QStringLiteral("%1||11/11/2026|%2|%3|%4||50.00|11.00|61.00")
              .arg(nd)
              .arg(a, rut(clienteA))
              .arg(numero("TR000051", n1))},
         "50.00|11.00|61.00"},
        {"nothing in the period", pedido(u'D', kDia(1), kDia(10), kPesos), {}, "0.00|0.00|0.00"},
    };
    // One ListadoOperaciones serves every case, so no request may leave anything that changes the
    // next one.
    ListadoOperaciones l = listado();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const ListadoOperaciones::Resultado r = l.listo_operacion(c.pedido);
        QStringList filas;
        for (const ListadoOperaciones::Fila &f : r.filas)
            filas << f.textos.join(u'|');
        EXPECT_EQ(sin_blancos(filas), c.filas);
        // Sums are compared as text with two decimals.
        EXPECT_EQ(QStringList({r.subtotal.texto(2), r.iva.texto(2), r.total.texto(2)}).join(u'|'),
                  QLatin1String(c.sumas));
    }
}

// The transport program may keep a company's name padded with blanks, and
// the invoices copy the name as the company box showed it when they were
// issued. The company as the box shows it lists its invoices whether they
// were issued before or after the name was padded.
TEST_P(OperacionesListadoTest, ACompanyWithAPaddedNameListsItsInvoices)
{
    ListadoOperaciones l = listado();
    const ListadoOperaciones::Resultado todas = l.listo_operacion(pedido(u'F', kDia(1), kDia(30), kPesos));
    // With no rows, the comparison below would pass on two empty listings.
    ASSERT_FALSE(todas.filas.isEmpty());
    // Inside por_nombre_en_las_facturas, filtering by empresa_rellena() must give as many rows,
    // and the same total, as listing every company.
    por_nombre_en_las_facturas([&] {
        const ListadoOperaciones::Resultado r =
            l.listo_operacion(pedido(u'F', kDia(1), kDia(30), kPesos, empresa_rellena()));
        EXPECT_EQ(r.filas.size(), todas.filas.size());
        EXPECT_EQ(r.total.texto(2), todas.total.texto(2));
    });
}

// An invoice's row shows what its CFE added: its subtotal and VAT add up to
// the total it stored.
TEST_P(OperacionesListadoTest, AnInvoiceShowsTheAmountsItAdded)
{
    struct Linea {
        double importe, cantidad;
        bool iva;
        int indicador;
        double tasa;
    };
    // In the first case the 200 line is not taxed but has indicator 2 at 10%, and it still adds
    // 20. So the VAT is 220 + 20 = 240. In the second case 100×3 at 22% gives 66 and 50×2 at rate
    // 0 gives 0, so 400|66|466. The third case takes 100 and 50 as they are, giving 150|22|172.
    const struct {
        const char *nombre;
        bool porCantidad; // amounts are unit prices
        QList<Linea> lineas;
        const char *importes; // subtotal, VAT, total
    } casos[] = {
        {"a line at the minimum rate, as the line dialog makes it",
         false,
         {{1000, 0, true, 3, 22}, {200, 0, false, 2, 10}},
         "1200.00|240.00|1440.00"},
        {"amounts that are unit prices", true, {{100, 3, true, 3, 22}, {50, 2, false, 1, 0}}, "400.00|66.00|466.00"},
        {"amounts as they are", false, {{100, 3, true, 3, 22}, {50, 2, false, 1, 0}}, "150.00|22.00|172.00"},
    };
    ListadoOperaciones l = listado();
    // Each case saves on its own day, so the one-day request lists only the invoice just saved.
    int dia = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The setting is the shared configuration's, read as the invoice is saved.
        og->configuracion->cantidadPorImporte = c.porCantidad;
        ::factura &f = *og->facturas;
        f.inicializar();
        f.TipoCFE = QStringLiteral("111");
        f.cliente = clienteA;
        f.nombre_cliente = og->clientes1->doy_nombre(clienteA);
        f.moneda = kPesos;
        f.fecha = kDia(dia).startOfDay();
        f.vencimiento = f.fecha.addDays(30);
        f.formaPago = 1;
        f.empresa = kEmpresaDemo;
        for (const Linea &x : c.lineas) {
            item_factura *i = f.add();
            i->concepto = QStringLiteral("Flete");
            i->importe = x.importe;
            i->Cantidad = x.cantidad;
            i->iva = x.iva;
            i->ivaIndicador = x.indicador;
            i->TasaIVA = x.tasa;
        }
        ASSERT_TRUE(f.salvo()) << cuadros();
        const ListadoOperaciones::Resultado r = l.listo_operacion(pedido(u'F', kDia(dia), kDia(dia), kPesos));
        ASSERT_EQ(r.filas.size(), 1);
        // Columns 7 onwards are subtotal, VAT and total.
        EXPECT_EQ(sin_blancos(r.filas.at(0).textos.mid(7)).join(u'|'), QLatin1String(c.importes));
        EXPECT_EQ(QStringList({r.subtotal.texto(2), r.iva.texto(2), r.total.texto(2)}).join(u'|'),
                  QLatin1String(c.importes));
        ++dia;
    }
}

// Which invoice the clerk opened last does not change the listing: an
// invoice stored before "amounts are unit prices" was switched, opened
// afterwards, leaves every invoice listed as the setting reads it.
TEST_P(OperacionesListadoTest, TheInvoiceOpenedLastDoesNotChangeHowTheOthersAreListed)
{
    const struct {
        bool antes;     // amounts were unit prices for the invoice opened
        double importe; // as the later invoice stores its three units
    } casos[] = {{true, 300}, {false, 100}};
    ListadoOperaciones l = listado();
    ::factura &f = *og->facturas;
    int dia = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.antes ? "opened one of unit prices" : "opened one of amounts");
        int claves[2] = {};
        for (int i = 0; i < 2; ++i) {
            // The first invoice is saved under c.antes and the second under the opposite, which is
            // still the setting when the listing runs.
            og->configuracion->cantidadPorImporte = i == 0 ? c.antes : !c.antes;
            f.inicializar();
            f.TipoCFE = QStringLiteral("111");
            f.cliente = clienteA;
            f.nombre_cliente = og->clientes1->doy_nombre(clienteA);
            f.moneda = kPesos;
            f.fecha = kDia(dia + i).startOfDay();
            f.vencimiento = f.fecha.addDays(30);
            f.formaPago = 1;
            f.empresa = kEmpresaDemo;
            item_factura *x = f.add();
            x->concepto = QStringLiteral("Flete");
            x->importe = i == 0 ? (c.antes ? 100 : 300) : c.importe;
            x->Cantidad = 3;
            x->iva = true;
            x->ivaIndicador = 3;
            x->TasaIVA = 22;
            ASSERT_TRUE(f.salvo()) << cuadros();
            // salvo() fills codigo, the key that cargo1 reloads below.
            claves[i] = f.codigo;
        }
        f.inicializar();
        // Loading the first invoice into og->facturas, the object the listing was built with, is
        // what must not change how the second day's invoice is listed.
        ASSERT_TRUE(f.cargo1(claves[0]));
        const ListadoOperaciones::Resultado r = l.listo_operacion(pedido(u'F', kDia(dia + 1), kDia(dia + 1), kPesos));
        ASSERT_EQ(r.filas.size(), 1);
        EXPECT_EQ(sin_blancos(r.filas.at(0).textos.mid(7)).join(u'|'), QStringLiteral("300.00|66.00|366.00"));
        dia += 2;
    }
    // The shared setting is put back to false.
    og->configuracion->cantidadPorImporte = false;
}

// "Amounts are unit prices" is each user's own setting: the listing may be
// made by a user whose setting is not the one an invoice was stored under.
// Each invoice of 3 x 100 + VAT shows 300.00 and 66.00 beside its 366.00,
// not 100.00 and 22.00, or 900.00 and 198.00.
TEST_P(OperacionesListadoTest, EachInvoiceShowsWhatItChargedWhateverTheSettingOfTheListing)
{
    // The keys are used only to label a failing row.
    const int deprecios = factura_de_tres(kDia(21), true);
    const int deimportes = factura_de_tres(kDia(22), false);
    ASSERT_FALSE(HasFailure());
    ListadoOperaciones l = listado();
    for (const bool ajuste : {true, false}) {
        SCOPED_TRACE(ajuste ? "listed where amounts are unit prices" : "listed where they are amounts");
        og->configuracion->cantidadPorImporte = ajuste;
        // Days 21 and 22 hold just the two invoices, so the subtotal is 2×300 = 600 and the VAT
        // 2×66 = 132 under either setting.
        const ListadoOperaciones::Resultado r = l.listo_operacion(pedido(u'F', kDia(21), kDia(22), kPesos));
        ASSERT_EQ(r.filas.size(), 2);
        for (const ListadoOperaciones::Fila &f : r.filas)
            EXPECT_EQ(sin_blancos(f.textos.mid(7)).join(u'|'), QStringLiteral("300.00|66.00|366.00"))
                << (f.clave == deprecios ? "unit prices" : f.clave == deimportes ? "amounts" : "?");
        EXPECT_EQ(r.subtotal.texto(2), QStringLiteral("600.00"));
        EXPECT_EQ(r.iva.texto(2), QStringLiteral("132.00"));
    }
    og->configuracion->cantidadPorImporte = false;
}

// A credit note keeps the VAT of its own date after the rates change.
TEST_P(OperacionesListadoTest, ACreditNoteShowsTheVatOfItsDate)
{
    // The rate row of codigo 3 is closed at the end of the month, and 23 applies from the day
    // after. The credit note, dated inside the month, still shows 22.00 on 100.00.
    exec(db(), "update DGI00013 set hasta = '20261130' where codigo = 3");
    exec(db(), "insert into DGI00013 (codigo, orden, desde, hasta, tasa) values (3, 1, '20261201', '20500101', 23)");
    const ListadoOperaciones::Resultado r = listado().listo_operacion(pedido(u'C', kDia(1), kDia(30), kPesos));
    ASSERT_EQ(r.filas.size(), 1);
    EXPECT_EQ(sin_blancos(r.filas.at(0).textos.mid(7)).join(u'|'), QLatin1String("100.00|22.00|122.00"));
    EXPECT_EQ(QStringList({r.subtotal.texto(2), r.iva.texto(2), r.total.texto(2)}).join(u'|'),
              QLatin1String("100.00|22.00|122.00"));
}

// A withholding receipt issued from the invoice form is kept with the
// invoices but is no sale: the invoices of its day are the invoice alone,
// and so are their sums.
TEST_P(OperacionesListadoTest, AWithholdingReceiptIsNoInvoiceOfTheListing)
{
    // On day 22 there are one invoice of 100 and two withholding receipts. Only the invoice may be
    // listed and summed.
    const int fa = factura_de("111", clienteA, kPesos, kDia(22), 100);
    resguardo_de(kDia(22), 35);
    resguardo_de(kDia(22), 35, 4); // annuls the withholding number 4
    ASSERT_FALSE(HasFailure());
    const ListadoOperaciones::Resultado r = listado().listo_operacion(pedido(u'F', kDia(22), kDia(22), kPesos));
    QStringList filas;
    for (const ListadoOperaciones::Fila &f : r.filas)
        filas << f.textos.join(u'|');
    EXPECT_EQ(sin_blancos(filas), QStringList{factura(fa, "111", 22, clienteA, "100.00|22.00|122.00")});
    EXPECT_EQ(QStringList({r.subtotal.texto(2), r.iva.texto(2), r.total.texto(2)}).join(u'|'),
              QLatin1String("100.00|22.00|122.00"));
}

// A receipt item or credit-note line on account names invoice 0: where an
// older release stored an invoice without a key (codigo 0), the row still
// names no invoice for it, not that invoice's number.
TEST_P(OperacionesListadoTest, WhatIsPutOnAccountNamesNoInvoiceStoredWithoutAKey)
{
    const int nota = nota_de_cliente(clienteA, 0, kPesos, kDia(14), QStringLiteral("Bonificacion a cuenta"), 50, 61);
    ASSERT_FALSE(HasFailure());
    // fq's key becomes 0, so a lookup of "invoice 0" would now find a real invoice.
    exec(db(), QStringLiteral("update TR000043 set codigo = 0 where codigo = %1").arg(fq));
    const QString f1n = QString::number(numero("TR000043", f1));
    const struct {
        const char *caso;
        QChar letra;
        int numero;
        QString referidos;
    } casos[] = {
        {"a receipt", u'R', r1, f1n + QStringLiteral("-0")},
        {"a credit note", u'C', numero("TR000051", nota), QStringLiteral("0")},
    };
    ListadoOperaciones l = listado();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList referidos;
        for (const ListadoOperaciones::Fila &f : l.listo_operacion(pedido(c.letra, kDia(1), kDia(30), kPesos)).filas)
            if (f.textos.value(0).trimmed() == QString::number(c.numero))
                referidos << f.textos.value(5).trimmed();
        EXPECT_EQ(referidos, QStringList{c.referidos});
    }
}

// ---------------------------------------------------------------- the screen

class OperacionesPantallaTest : public OperacionesTest {
protected:
    // The form with its search filled: the operation, pesos, November.
    void busco(Tfacturas &f, const QString &operacion, bool anuladas = false)
    {
        f.cmboperacion->setCurrentIndex(f.cmboperacion->findText(operacion));
        // The currency combo is chosen by the currency's object code through
        // selecciono_objeto_combo.
        selecciono_objeto_combo(kPesos, f.cmbmoneda);
        f.mskdesde->setFecha(kDia(1));
        f.mskhasta->setFecha(kDia(30));
        f.FactAnuladas->setChecked(anuladas);
        // BitBtn1 runs the search with everything above filled.
        f.BitBtn1->click();
    }
};
ORV_DB_TEST_SUITE(OperacionesPantallaTest);

TEST_P(OperacionesPantallaTest, TheSearchChecksItsCriteriaInOrder)
{
    ListadoOperaciones l = listado();
    Tfacturas f(l, *og->empresas, *og->monedas);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Operaciones"));
    EXPECT_EQ(orden_tab(&f),
              (QStringList{"cmboperacion", "cmbmoneda", "mskdesde", "mskhasta", "FactAnuladas", "BitBtn1", "lvfacturas",
                           "edtsub", "edtiva", "edttot", "btnReporte", "btnPlanilla"}));
    // A new form shows today in both dates, no currency and a hidden, company combo whose first
    // item is empty, meaning all companies.
    EXPECT_EQ(f.mskdesde->fecha(), QDate::currentDate());
    EXPECT_EQ(f.mskhasta->fecha(), QDate::currentDate());
    EXPECT_EQ(f.cmbmoneda->currentIndex(), -1);
    EXPECT_TRUE(f.empresas->isHidden());
    EXPECT_EQ(f.empresas->itemText(0), QString());
    EXPECT_NE(f.empresas->findText(kEmpresaDemo), -1);

    struct Caso {
        const char *nombre;
        std::function<void(Tfacturas &)> cambio;
        const char *mensaje;
        const char *foco;
    };
    // The changes pile up on one form. Each case fixes the previous error and leaves only the next
    // one, so the checks come in this order: operation, from, to, from after to, currency. Each
    // failure shows one error, moves the focus to that field and leaves the list empty.
    const Caso casos[] = {
        {"no operation", [](Tfacturas &) {}, "Debe seleccionar la operacion", "cmboperacion"},
        {"from is no date",
         [](Tfacturas &t) {
             t.cmboperacion->setCurrentIndex(0);
             // 31/02 is no valid date, so the "from" field fails to read.
             t.mskdesde->setText("31/02/2026");
         },
         "Fecha desde incorrecta", "mskdesde"},
        {"to is no date",
         [this](Tfacturas &t) {
             t.mskdesde->setFecha(kDia(2));
             t.mskhasta->clear();
         },
         "Fecha hasta incorrecta", "mskhasta"},
        {"to before from",
         [this](Tfacturas &t) {
             t.mskdesde->setFecha(kDia(2));
             t.mskhasta->setFecha(kDia(1));
         },
         "La fecha desde no puede ser mayor que la fecha hasta", "mskdesde"},
        {"no currency", [this](Tfacturas &t) { t.mskhasta->setFecha(kDia(2)); }, "Debe seleccionar la moneda",
         "cmbmoneda"},
    };
    f.show();
    // The window must be active for focusWidget() to report the field the error focused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        c.cambio(f);
        f.BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QLatin1String(c.foco));
        EXPECT_EQ(f.lvfacturas->topLevelItemCount(), 0);
    }
    // Desde equal to Hasta is one day.
    dialogos.clear();
    selecciono_objeto_combo(kPesos, f.cmbmoneda);
    f.mskdesde->setFecha(kDia(2));
    f.mskhasta->setFecha(kDia(2));
    f.BitBtn1->click();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    // Day 2 holds only f1. Its row, a blank row and the Totales row make three, and the total is
    // f1's 1220.00.
    EXPECT_EQ(f.lvfacturas->topLevelItemCount(), 3);
    EXPECT_EQ(f.edttot->text().trimmed(), QStringLiteral("1220.00"));

    // A double click on Desde gives yesterday.
    QTest::mouseDClick(f.mskdesde, Qt::LeftButton);
    EXPECT_EQ(f.mskdesde->fecha(), QDate::currentDate().addDays(-1));
}

TEST_P(OperacionesPantallaTest, TheListEndsWithTheTotalsAndTheOperationChangesTheFilters)
{
    ListadoOperaciones l = listado();
    Tfacturas f(l, *og->empresas, *og->monedas);
    busco(f, QStringLiteral("FACTURAS"), true);
    // The company combo shows for invoices and hides again for receipts below.
    EXPECT_FALSE(f.empresas->isHidden());
    EXPECT_EQ(f.lvfacturas->headerItem()->text(Tfacturas::cReferencia), QStringLiteral("Referencia"));
    const QStringList filas = sin_blancos(::filas(f.lvfacturas));
    // The 15 rows are the 13 documents (four invoices, eight extras, the annulled one), then a
    // blank row at index 13 and the Totales row at index 14.
    ASSERT_EQ(filas.size(), 15) << filas.join(u'\n').toStdString();
    EXPECT_EQ(filas.at(13), QString());
    EXPECT_EQ(filas.at(14), QStringLiteral("||||||Totales|1630.00|358.60|1988.60"));
    EXPECT_EQ(f.edtsub->text().trimmed(), QStringLiteral("1630.00"));
    EXPECT_EQ(f.edtiva->text().trimmed(), QStringLiteral("358.60"));
    EXPECT_EQ(f.edttot->text().trimmed(), QStringLiteral("1988.60"));
    // The total box holds the amount as importe_fijo formats it, padding included.
    EXPECT_EQ(f.edttot->text(), importe_fijo(Dinero::de_texto("1988.60")));
    miro(&f, QStringLiteral("facturas"));

    // Another currency empties the result; another operation relabels.
    f.cmbmoneda->setCurrentIndex(f.cmbmoneda->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(f.lvfacturas->topLevelItemCount(), 0);
    EXPECT_TRUE(f.edttot->text().isEmpty());
    busco(f, QStringLiteral("RECIBOS"));
    EXPECT_TRUE(f.empresas->isHidden());
    EXPECT_EQ(f.lvfacturas->headerItem()->text(Tfacturas::cReferencia), QStringLiteral("Factura"));
    // Receipts sum only the total column, as the listing does.
    EXPECT_EQ(sin_blancos(::filas(f.lvfacturas)).last(), QStringLiteral("||||||Totales|0.00|0.00|600.00"));
}

TEST_P(OperacionesPantallaTest, TheTotalsReportGetsTheListedDocumentsOnly)
{
    SalidasListados salidas;
    ListadoOperaciones l = listado();
    Tfacturas f(l, *og->empresas, *og->monedas);
    busco(f, QStringLiteral("FACTURAS"), true);
    const QStringList filas = sin_blancos(::filas(f.lvfacturas));

    // The report's rows: the documents, without the blank and "Totales"
    // rows; the annulled invoice without amounts, as in the sums.
    QStringList recibidas;
    // The three values are captured while TfrmGenRep is open and read after btnReporteClick
    // returns.
    QList<CampoTotales> campos;
    QString subtitulo;
    dialogos.answerForm<TfrmGenRep>([&](TfrmGenRep &g) {
        recibidas = ::filas(g.LstCampos);
        campos = g.campos();
        subtitulo = g.pnlDetalle->text();
    });
    EXPECT_EQ(f.btnReporteClick(), QString());
    EXPECT_EQ(f.DetallesBusqueda, QStringLiteral("Listado de FACTURAS desde 01/11/2026 hasta 30/11/2026"));
    EXPECT_EQ(subtitulo, f.DetallesBusqueda);
    const orv::Listado reporte = f.listado_para_reporte();
    // The report gets the 13 document rows, without the blank and Totales rows, and none of them
    // is marked as a total.
    ASSERT_EQ(reporte.filas.size(), 13);
    for (const orv::FilaListado &fila : reporte.filas)
        EXPECT_FALSE(fila.total);
    QStringList esperadas = filas.mid(0, 13);
    // The annulled row at index 2 keeps only its first four fields, so its amounts are dropped, as
    // in the sums.
    esperadas[2] = esperadas[2].section(u'|', 0, 3);
    QStringList textos;
    for (const orv::FilaListado &fila : reporte.filas)
        textos << fila.textos.join(u'|');
    EXPECT_EQ(sin_blancos(textos), esperadas);
    // Its sums are the screen's.
    ASSERT_EQ(campos.size(), 10);
    // The report formats sums with a thousands separator, unlike the screen's boxes.
    EXPECT_EQ(campos[Tfacturas::cSubTotal].textoSuma, QStringLiteral("1,630.00"));
    EXPECT_EQ(campos[Tfacturas::cIva].textoSuma, QStringLiteral("358.60"));
    EXPECT_EQ(campos[Tfacturas::cTotal].textoSuma, QStringLiteral("1,988.60"));
    // 12 of the 13 rows count: the annulled invoice is left out.
    EXPECT_EQ(campos[Tfacturas::cTotal].cantidad, 12);
    EXPECT_FALSE(campos[Tfacturas::cCliente].numerico);
    EXPECT_FALSE(recibidas.isEmpty());

    // The report written with the sums shown carries them.
    QList<CampoTotales> conSumas = campos;
    for (const int c : {Tfacturas::cSubTotal, Tfacturas::cIva, Tfacturas::cTotal})
        conSumas[c].mostrarSuma = true;
    // With the three sums shown, the HTML gets a second table holding the totals, and the first
    // table has no Totales row.
    const QJsonObject html = leo_html(escribo_reporte_totales(QStringLiteral("Listado de Operaciones"),
                                                              f.DetallesBusqueda, reporte, conSumas, false, false));
    const QJsonArray tablas = html.value("tablas").toArray();
    ASSERT_EQ(tablas.size(), 2);
    EXPECT_EQ(filas_tabla(tablas[1]), (QStringList{"TOTALES", "SubTotal|1,630.00", "IVA|358.60", "Total|1,988.60"}));
    EXPECT_FALSE(filas_tabla(tablas[0]).join(u'\n').contains(QLatin1String("Totales")));
}

// The report is described by what was listed, whatever dates are typed
// afterwards; another operation chosen leaves no invoices under the
// receipts' headings.
TEST_P(OperacionesPantallaTest, TheReportNamesTheOperationAndPeriodThatWereListed)
{
    ListadoOperaciones l = listado();
    Tfacturas f(l, *og->empresas, *og->monedas);
    busco(f, QStringLiteral("FACTURAS"));
    const QStringList listadas = ::filas(f.lvfacturas);
    ASSERT_GT(listadas.size(), 2);
    // Dates typed after the search must change neither the report's description nor the listed
    // rows.
    f.mskdesde->setFecha(kDia(20));
    f.mskhasta->setFecha(kDia(25));
    dialogos.answerForm<TfrmGenRep>([](TfrmGenRep &) {});
    f.btnReporteClick();
    EXPECT_EQ(f.DetallesBusqueda, QStringLiteral("Listado de FACTURAS desde 01/11/2026 hasta 30/11/2026"));
    EXPECT_EQ(::filas(f.lvfacturas), listadas);

    // Choosing another operation clears the rows and totals at once and renames the reference
    // column "Factura".
    f.cmboperacion->setCurrentIndex(f.cmboperacion->findText(QStringLiteral("RECIBOS")));
    EXPECT_EQ(f.lvfacturas->headerItem()->text(Tfacturas::cReferencia), QStringLiteral("Factura"));
    EXPECT_EQ(f.lvfacturas->topLevelItemCount(), 0);
    EXPECT_TRUE(f.edtsub->text().isEmpty() && f.edtiva->text().isEmpty() && f.edttot->text().isEmpty());
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
}

TEST_P(OperacionesPantallaTest, TheSpreadsheetGetsTheWholeList)
{
    // salidas collects the files the screen opens, so the first call can be seen to open none.
    SalidasListados salidas;
    ListadoOperaciones l = listado();
    Tfacturas f(l, *og->empresas, *og->monedas);
    // An empty list raises an error and returns an empty path.
    EXPECT_EQ(f.btnPlanillaClick(), QString());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No hay items en la lista para generar el archivo")});
    EXPECT_TRUE(salidas.abiertos.isEmpty());

    busco(f, QStringLiteral("NOTAS DE CREDITO"));
    const QString ruta = f.btnPlanillaClick();
    ASSERT_FALSE(ruta.isEmpty()) << cuadros();
    EXPECT_EQ(salidas.abiertos.size(), 1);
    QStringList lista = sin_blancos(::filas(f.lvfacturas));
    // The blank separator row is dropped, but the Totales row stays: the spreadsheet gets its
    // header and then the whole list.
    lista.removeAll(QString());
    EXPECT_EQ(celdas_xlsx(ruta), QStringList{"Numero|Tipo|Fecha|Cliente|Nro. de documento|Factura|Referencia 2|"
                                             "SubTotal|IVA|Total"} +
                                     lista);
}

TEST_P(OperacionesPantallaTest, TheMainWindowsCommandsOfTheseListingsAreEnabled)
{
    TPrincipal p;
    p.setObjetos(og.get());
    // Both commands have to exist and be enabled in the main window.
    for (const char *c : {"Afectacionesdefacturas1", "Estadodecuenta1"}) {
        SCOPED_TRACE(c);
        ASSERT_NE(p.accion(QLatin1String(c)), nullptr);
        EXPECT_TRUE(p.accion(QLatin1String(c))->isEnabled());
    }
    EXPECT_EQ(p.accion(QStringLiteral("Estadodecuenta1"))->text(), QStringLiteral("Operaciones"));
    // The command labelled "Operaciones" opens Tfacturas. Searching debit notes there must raise
    // no dialog.
    dialogos.answerForm<Tfacturas>([this](Tfacturas &f) { busco(f, QStringLiteral("NOTAS DE DEBITO")); });
    p.accion(QStringLiteral("Estadodecuenta1"))->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"facturas"}) << cuadros();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

} // namespace prueba_operaciones
