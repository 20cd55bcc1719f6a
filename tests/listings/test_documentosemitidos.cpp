// SPDX-License-Identifier: LicenseRef-Orvelina
// The issued-documents listing: the search's checks in order, the rows and
// the totals of each currency for each choice (annulled documents listed
// but never added, proformas in no total), the outputs written from a copy
// so that the list stays as it was, "Ver" opening each kind of document in
// its own form without its OK, and the main window's commands.
#include "documentoslistados.h"
#include "salidasemitidos.h"

#include "app/tprincipal.h"
#include "entry/combos.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tlistviewex.h"
#include "entry/trec.h"
#include "listings/documentosemitidos.h"
#include "listings/tfrmfacturasanuladas.h"
#include "listings/tfrmlistadodedocumentosemitidos.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <tuple>

namespace {

using salidas_emitidos::fila_hoja;
using salidas_emitidos::Salidas;

// ---------------------------------------------------------------- without a database

TEST(DocumentosEmitidosReglas, ChecksInTheirOrder)
{
    const QDate d(2026, 11, 10);
    struct Caso {
        const char *nombre;
        emitidos::Filtro f;
        std::optional<kit::Falla> falla;
    };
    const auto filtro = [](bool kinds, const QDate &desde, const QDate &hasta, bool soloResguardos = false) {
        emitidos::Filtro f;
        f.facturas = f.recibos = f.notas = kinds && !soloResguardos;
        f.resguardos = soloResguardos;
        f.desde = desde;
        f.hasta = hasta;
        return f;
    };
    const kit::Falla opcion{QStringLiteral("cbxCliente"), QStringLiteral("Debe checkear alguna opcion")};
    const kit::Falla inicial{QStringLiteral("txtDesde"), QStringLiteral("La fecha inicial es incorrecta")};
    const kit::Falla final_{QStringLiteral("txtHasta"), QStringLiteral("La fecha final es incorrecta")};
    const kit::Falla periodo{QStringLiteral("txtDesde"),
                             QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta.")};
    const Caso casos[] = {
        {"no kind, no dates: the kinds first", filtro(false, QDate(), QDate()), opcion},
        {"no Desde, no Hasta", filtro(true, QDate(), QDate()), inicial},
        {"no Hasta, Hasta before", filtro(true, d, QDate()), final_},
        {"Hasta a day before Desde", filtro(true, d, d.addDays(-1)), periodo},
        {"one day", filtro(true, d, d), std::nullopt},
        {"withholding receipts alone", filtro(true, d, d.addDays(5), true), std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(emitidos::chequeo(c.f), c.falla) << c.nombre;
}

TEST(DocumentosEmitidosReglas, TotalsOfEachCurrencyInTheOrderFirstMet)
{
    TTotales t;
    t.getMoneda(858)->totalFactura = 10;
    t.getMoneda(840)->totalRecibo = 5;
    t.getMoneda(858)->totalNotas = 2;
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetItem(0)->moneda, 858);
    EXPECT_EQ(t.GetItem(0)->totalFactura, Dinero(10));
    EXPECT_EQ(t.GetItem(0)->totalNotas, Dinero(2));
    EXPECT_EQ(t.GetItem(1)->moneda, 840);
}

// The outputs' list: the totals under the rows, from the third column, and
// the list handed in left as it was.
TEST(DocumentosEmitidosReglas, TotalsGoUnderACopyOfTheList)
{
    orv::Listado docs;
    for (const QString &c : ListadoEmitidos::columnas())
        docs.agrego_columna(c);
    docs.agrego_fila({"02/11/2026", "1", "E-Factura", "$", "ACME", "1220.00"});
    orv::Listado totales;
    for (const QString &c : ListadoEmitidos::columnas_totales())
        totales.agrego_columna(c);
    totales.agrego_fila({"PESO URUGUAYO", "1220.000", "0.000", "0.000"});
    const orv::Listado antes = docs;

    const orv::Listado l = con_totales(docs, totales);
    QStringList filas;
    for (const orv::FilaListado &f : l.filas)
        filas << f.textos.join(u'|') + (f.total ? QStringLiteral(" T") : QString());
    EXPECT_EQ(filas,
              (QStringList{"02/11/2026|1|E-Factura|$|ACME|1220.00", "", "||Moneda|Facturas|Recibos|Notas de Credito T",
                           "||PESO URUGUAYO|1220.000|0.000|0.000 T"}));
    EXPECT_EQ(docs.filas.size(), antes.filas.size());
    EXPECT_EQ(con_totales(l, orv::Listado{}).filas.size(), 6); // each call adds to its own copy only
}

// ---------------------------------------------------------------- on the shared documents

class DocumentosEmitidosTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The sample currencies carry no sign; these two do, so that the
        // column shows them.
        exec(dna, QStringLiteral("update D0000010 set signo = '$' where codigo = 858"));
        exec(dna, QStringLiteral("update D0000010 set signo = 'U$S' where codigo = 840"));
        og->monedas->setFacturacion(kPesos);
        documentos();
    }

    // A withholding receipt of client A, 45.50 pesos, on the 11th.
    void resguardo()
    {
        exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total) "
                                  "values (900, '182', 'A', 7, %1, 858, '20261111', 45.5)")
                       .arg(clienteA));
    }

    emitidos::Filtro noviembre() const
    {
        emitidos::Filtro f;
        f.desde = kDia(1);
        f.hasta = kDia(30);
        return f;
    }

    QString n(int v) const { return QString::number(v); }
    QString tipo(const char *t) const { return og->tiposDocDgi->doy_Nombre(QString::fromLatin1(t)); }
    QString a() const { return og->clientes1->doy_nombre(clienteA); }
    QString b() const { return og->clientes1->doy_nombre(clienteB); }

    // Every document of November latest first, each as the list shows it
    // and with its record: "fecha|numero|tipo|moneda|cliente|total letra".
    QStringList todos() const
    {
        QStringList t;
        for (int numero = 12; numero >= 5; --numero)
            t << "12/11/2026|" + n(numero) + "|E-Factura|$|" + b() + "|12.20 F";
        t << "10/11/2026|" + n(r2) + "|Recibo|$|" + a() + "|200.00 R"
          << "10/11/2026|" + n(r1) + "|Recibo|$|" + a() + "|600.00 R"
          << "09/11/2026|4|E-Factura|$|" + a() + "|366.00 F"
          << "08/11/2026|2|NC de e-Factura|U$S|" + a() + "|61.00 C"
          << "08/11/2026|1|NC de e-Factura|$|" + a() + "|122.00 C"
          << "07/11/2026|1|ND de e-Factura|$|" + a() + "|61.00 D"
          << "06/11/2026|3|E-Factura|$|" + a() + "|122.00 F"
          << "05/11/2026|" + n(fp) + "|PROFORMA - E-Factura|$|" + a() + "|366.00 F"
          << "04/11/2026|1|E-Ticket|$|" + b() + "|244.00 F"
          << "03/11/2026|2|E-Factura|U$S|" + a() + "|610.00 F"
          << "02/11/2026|1|E-Factura|$|" + a() + "|1220.00 F";
        return t;
    }
};
ORV_DB_TEST_SUITE(DocumentosEmitidosTest);

QStringList tabla(const QList<emitidos::Fila> &filas)
{
    QStringList t;
    for (const emitidos::Fila &f : filas)
        t << f.textos.join(u'|') + u' ' + f.datos.tipoLetra;
    return t;
}

QStringList tabla(const QList<QStringList> &filas)
{
    QStringList t;
    for (const QStringList &f : filas)
        t << f.join(u'|');
    return t;
}

// Rows and totals for each choice, compared as tables. An annulled document
// is listed when asked for and adds to no total; the proforma is listed
// under its key and adds to none; electronic debit notes go with the
// invoices; a withholding receipt has no column.
TEST_P(DocumentosEmitidosTest, RowsAndTotalsForEachChoice)
{
    ASSERT_FALSE(HasFatalFailure());
    resguardo();
    const QString pesos = QStringLiteral("PESO URUGUAYO"), dolares = QStringLiteral("DOLARES AMERICANOS");
    const QStringList todos = this->todos();
    const auto sin = [&](const QStringList &quitar) {
        QStringList t = todos;
        for (const QString &q : quitar)
            t.removeAll(q);
        return t;
    };
    const auto con = [&](const std::function<bool(const QString &)> &queda) {
        QStringList t;
        for (const QString &f : todos)
            if (queda(f))
                t << f;
        return t;
    };
    const QString fx = "06/11/2026|3|E-Factura|$|" + a() + "|122.00 F";
    const QString r2 = "10/11/2026|" + n(this->r2) + "|Recibo|$|" + a() + "|200.00 R";
    const QStringList totales{pesos + "|1988.600|600.000|122.000", dolares + "|610.000|0.000|61.000"};
    struct Caso {
        const char *nombre;
        std::function<void(emitidos::Filtro &)> elijo;
        QStringList filas;
        QStringList totales;
    };
    const QList<Caso> casos{
        {"every kind with the annulled ones", [](emitidos::Filtro &f) { f.anulados = true; }, todos, totales},
        {"without the annulled ones: the same totals", [](emitidos::Filtro &) {}, sin({fx, r2}), totales},
        {"client B",
         [this](emitidos::Filtro &f) { f.cliente = clienteB; },
         con([this](const QString &f) { return f.contains(b()); }),
         {pesos + "|341.600|0.000|0.000"}},
        {"dollars",
         [](emitidos::Filtro &f) { f.moneda = kDolares; },
         con([](const QString &f) { return f.contains(QLatin1String("U$S")); }),
         {dolares + "|610.000|0.000|61.000"}},
        {"credit notes of e-invoices by type",
         [](emitidos::Filtro &f) { f.tipo = QStringLiteral("112"); },
         con([](const QString &f) { return f.endsWith(QLatin1String(" C")); }),
         {dolares + "|0.000|0.000|61.000", pesos + "|0.000|0.000|122.000"}},
        {"the receipt type lists the receipts",
         [](emitidos::Filtro &f) {
             f.tipo = QStringLiteral("R00");
             f.anulados = true;
         },
         con([](const QString &f) { return f.endsWith(QLatin1String(" R")); }),
         {pesos + "|0.000|600.000|0.000"}},
        {"invoices only: the debit note and the proforma with them",
         [](emitidos::Filtro &f) { f.recibos = f.notas = false; },
         con([&](const QString &f) {
             return (f.endsWith(QLatin1String(" F")) || f.endsWith(QLatin1String(" D"))) && f != fx;
         }),
         {pesos + "|1988.600|0.000|0.000", dolares + "|610.000|0.000|0.000"}},
        {"withholding receipts alone: listed, in no column",
         [](emitidos::Filtro &f) { f.facturas = f.recibos = f.notas = false, f.resguardos = true; },
         {"11/11/2026|7|E-Resguardo|$|" + a() + "|45.50 G"},
         {pesos + "|0.000|0.000|0.000"}},
        {"one day",
         [](emitidos::Filtro &f) { f.desde = f.hasta = kDia(8); },
         con([](const QString &f) { return f.startsWith(QLatin1String("08/11/2026")); }),
         {dolares + "|0.000|0.000|61.000", pesos + "|0.000|0.000|122.000"}},
    };
    ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        emitidos::Filtro f = noviembre();
        c.elijo(f);
        emitidos::documentos docs;
        l.busco(docs, f);
        TTotales t;
        QStringList pasos;
        const QList<emitidos::Fila> filas = l.filas(
            docs, f, t, [&](int hechos, int total) { pasos << QStringLiteral("%1/%2").arg(hechos).arg(total); });
        EXPECT_EQ(tabla(filas), c.filas) << engine().toStdString();
        EXPECT_EQ(tabla(l.filas_totales(t)), c.totales);
        // The progress moves once for each document of the query, listed or not.
        EXPECT_EQ(pasos.size(), docs.Count());
        if (!pasos.isEmpty()) {
            EXPECT_EQ(pasos.last(), QStringLiteral("%1/%1").arg(docs.Count()));
        }
    }
}

// A withholding receipt numbered by the program keeps the type R01 (a type
// of receipt in the catalogue) and goes out as the e-Resguardo 182: it is
// listed with the withholding receipts, adds to no total, and one annulled
// by a later receipt shows as annulled.
TEST_P(DocumentosEmitidosTest, AWithholdingReceiptNumberedByTheProgramIsListedAsTheOneItGoesOutAs)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const auto &[codigo, nro, dia, total] :
         {std::tuple{901, 3, "20261111", "45.5"}, std::tuple{902, 4, "20261112", "-45.5"}})
        exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total) "
                                  "values (%1, 'R01', 'A', %2, %3, 858, '%4', %5)")
                       .arg(codigo)
                       .arg(nro)
                       .arg(clienteA)
                       .arg(QLatin1String(dia), QLatin1String(total)));
    exec(db(), "insert into resg0002 (codigo, orden, CodDGI, importe, indfact, NroResguardo, serie) "
               "values (902, 0, '2183-001', 45.5, 9, 3, 'A')");
    const QString pesos = QStringLiteral("PESO URUGUAYO"), dolares = QStringLiteral("DOLARES AMERICANOS");
    const QString anula = "12/11/2026|4|E-Resguardo|$|" + a() + "|-45.50 G";
    ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
    struct Caso {
        const char *nombre;
        bool todo;
        QStringList filas, totales;
    };
    const QList<Caso> casos{
        {"withholding receipts alone", false, {anula}, {pesos + "|0.000|0.000|0.000"}},
        {"with every other kind", true, {}, {pesos + "|1988.600|600.000|122.000", dolares + "|610.000|0.000|61.000"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        emitidos::Filtro f = noviembre();
        f.resguardos = true;
        if (!c.todo)
            f.facturas = f.recibos = f.notas = false;
        emitidos::documentos docs;
        l.busco(docs, f);
        TTotales t;
        const QStringList filas = tabla(l.filas(docs, f, t, {}));
        if (c.todo)
            EXPECT_TRUE(filas.contains(anula)) << filas.join(u'\n').toStdString();
        else
            EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(filas.filter(QStringLiteral("|3|")), QStringList()) << filas.join(u'\n').toStdString();
        EXPECT_EQ(tabla(l.filas_totales(t)), c.totales);
    }
}

// Withholding receipts numbered from CAE ranges of two series may share a
// number: the one annulled is the one of the series the annulling line
// names, and only that one shows as annulled.
TEST_P(DocumentosEmitidosTest, AWithholdingReceiptIsAnnulledOnlyInTheSeriesTheLineNames)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const auto &[codigo, serie, nro, total] :
         {std::tuple{911, "A", 5, "30"}, std::tuple{912, "B", 5, "40"}, std::tuple{913, "B", 6, "-40"}})
        exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total) "
                                  "values (%1, '182', '%2', %3, %4, 858, '20261111', %5)")
                       .arg(codigo)
                       .arg(QLatin1String(serie))
                       .arg(nro)
                       .arg(clienteA)
                       .arg(QLatin1String(total)));
    exec(db(), "insert into resg0002 (codigo, orden, CodDGI, importe, indfact, NroResguardo, serie) "
               "values (913, 0, '2183-001', 40, 9, 5, 'B')");
    ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
    emitidos::Filtro f = noviembre();
    f.facturas = f.recibos = f.notas = false;
    f.resguardos = true;
    emitidos::documentos docs;
    l.busco(docs, f);
    QStringList anulados;
    for (const emitidos::documento &d : docs)
        anulados << d.codigo + u'|' + (d.anulado ? u'1' : u'0');
    anulados.sort();
    EXPECT_EQ(anulados, (QStringList{"911|0", "912|1", "913|0"}));
}

// A withholding receipt issued from the invoice form is kept with the
// invoices: it is listed with the withholding receipts whether or not the
// invoices are asked for, adds to no total, and one annulled shows as
// annulled and only with the annulled documents.
TEST_P(DocumentosEmitidosTest, AWithholdingReceiptOfTheInvoiceFormIsListedWithTheWithholdingReceipts)
{
    ASSERT_FALSE(HasFatalFailure());
    const int vivo = resguardo_de(kDia(22), 35);
    const int anulado = resguardo_de(kDia(23), 20);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(og->facturas->anular(anulado), QString()) << cuadros();
    dialogos.clear();
    const auto nro = [this](int codigo) {
        return scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(codigo)).toString();
    };
    const QString filaVivo = "22/11/2026|" + nro(vivo) + "|E-Resguardo|$|" + a() + "|35.00 G";
    const QString filaAnulado = "23/11/2026|" + nro(anulado) + "|E-Resguardo|$|" + a() + "|20.00 G";
    const struct {
        const char *nombre;
        bool facturas, anulados;
        QStringList filas;
    } casos[] = {
        {"without the invoices", false, false, {filaVivo}},
        {"without the invoices, with the annulled ones", false, true, {filaAnulado, filaVivo}},
        {"with the invoices", true, false, {filaVivo}},
        {"with the invoices and the annulled ones", true, true, {filaAnulado, filaVivo}},
    };
    ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        emitidos::Filtro f = noviembre();
        f.desde = kDia(22);
        f.resguardos = true;
        f.recibos = f.notas = false;
        f.facturas = c.facturas;
        f.anulados = c.anulados;
        emitidos::documentos docs;
        l.busco(docs, f);
        TTotales t;
        const QList<emitidos::Fila> filas = l.filas(docs, f, t, {});
        EXPECT_EQ(tabla(filas), c.filas);
        for (const emitidos::Fila &fila : filas)
            EXPECT_EQ(fila.datos.anulado, fila.textos.value(1) == nro(anulado)) << fila.textos.join(u'|').toStdString();
        EXPECT_EQ(tabla(l.filas_totales(t)), QStringList{QStringLiteral("PESO URUGUAYO|0.000|0.000|0.000")});
    }
}

// A withholding receipt annulled by a later one issued from the invoice
// form (its line keeps the annulled number) is listed as annulled, whichever
// form issued it; the annulling one is not.
TEST_P(DocumentosEmitidosTest, AWithholdingReceiptAnnulledFromTheInvoiceFormIsListedAnnulled)
{
    ASSERT_FALSE(HasFatalFailure());
    const int propio = resguardo_de(kDia(22), 35);
    ASSERT_FALSE(HasFailure());
    const int nroPropio =
        scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(propio)).toInt();
    // One of the withholding receipts' own form, of a number the register
    // gave it.
    const int nroOtro = 50;
    exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total) "
                              "values (900, '182', 'A', %1, %2, 858, '20261122', 20)")
                   .arg(nroOtro)
                   .arg(clienteA));
    resguardo_de(kDia(23), 35, nroPropio);
    resguardo_de(kDia(23), 20, nroOtro);
    ASSERT_FALSE(HasFailure());
    ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
    emitidos::Filtro f = noviembre();
    f.desde = kDia(22);
    f.facturas = f.recibos = f.notas = false;
    f.resguardos = f.anulados = true;
    emitidos::documentos docs;
    l.busco(docs, f);
    TTotales t;
    QStringList anulados;
    for (const emitidos::Fila &fila : l.filas(docs, f, t, {}))
        if (fila.datos.anulado)
            anulados << fila.textos.value(1);
    anulados.sort();
    EXPECT_EQ(anulados, (QStringList{n(nroPropio), n(nroOtro)}));
}

// A withholding receipt kept as a proforma in the invoice form is listed as
// a proforma and never as annulled: the lines of the receipts issued that
// annul nothing name no receipt, and a proforma has no number yet.
TEST_P(DocumentosEmitidosTest, AWithholdingReceiptKeptAsAProformaIsNotListedAnnulled)
{
    ASSERT_FALSE(HasFatalFailure());
    resguardo_de(kDia(22), 35);
    const int proforma = resguardo_de(kDia(23), 20, 0, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(proforma)).toInt(), 0);
    ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
    for (const bool anulados : {false, true}) {
        SCOPED_TRACE(anulados ? "with the annulled ones" : "without the annulled ones");
        emitidos::Filtro f = noviembre();
        f.desde = kDia(22);
        f.facturas = f.recibos = f.notas = false;
        f.resguardos = true;
        f.anulados = anulados;
        emitidos::documentos docs;
        l.busco(docs, f);
        TTotales t;
        QStringList proformas;
        for (const emitidos::Fila &fila : l.filas(docs, f, t, {}))
            if (fila.textos.value(1) == n(proforma))
                proformas << fila.textos.value(2) + (fila.datos.anulado ? QStringLiteral(" anulada") : QString());
        EXPECT_EQ(proformas, QStringList{QStringLiteral("PROFORMA - E-Resguardo")});
    }
}

// ---------------------------------------------------------------- the screen

TEST_P(DocumentosEmitidosTest, ScreenChecksInOrderAndListsWhatPasses)
{
    ASSERT_FALSE(HasFatalFailure());
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*og));
    f.FormCreate(kDia(20));
    EXPECT_EQ(f.txtDesde->text(), QStringLiteral("21/10/2026"));
    EXPECT_EQ(f.txtHasta->text(), QStringLiteral("20/11/2026"));
    EXPECT_EQ(f.cbxCliente->currentText(), QStringLiteral(" - TODOS - "));
    EXPECT_EQ(f.cbxMoneda->currentText(), QStringLiteral(" - TODAS - "));
    EXPECT_EQ(f.cboTiposCfe->currentText(), QStringLiteral(" - TODOS - "));
    EXPECT_EQ(doy_objeto_combo(f.cbxCliente), 0);
    EXPECT_EQ(items(f.cbxMoneda), (QStringList{" - TODAS - ", "DOLARES AMERICANOS", "PESO URUGUAYO"}));
    EXPECT_EQ(items(f.cbxCliente).count(QStringLiteral(" - TODOS - ")), 1);
    EXPECT_TRUE(f.chkVerFacturas->isChecked() && f.chkVerRecibos->isChecked() && f.chkVerNotasDeCredito->isChecked());
    EXPECT_FALSE(f.chkVerAnulados->isChecked() || f.chkVerResguardos->isChecked());

    struct Caso {
        const char *nombre;
        bool tipos;
        const char *desde, *hasta;
        const char *mensaje; // empty: listed
        const char *foco;
        int filas;
    };
    const Caso casos[] = {
        {"no kind checked: nothing asked", false, "  /  /    ", "  /  /    ", "Debe checkear alguna opcion",
         "cbxCliente", 0},
        {"Desde no date", true, "31/02/2026", "20/11/2026", "La fecha inicial es incorrecta", "txtDesde", 0},
        {"Hasta no date", true, "01/11/2026", "  /11/2026", "La fecha final es incorrecta", "txtHasta", 0},
        {"Hasta a day before Desde", true, "08/11/2026", "07/11/2026",
         "La fecha desde no puede ser mayor que la fecha hasta.", "txtDesde", 0},
        {"Desde equal to Hasta lists that day", true, "08/11/2026", "08/11/2026", "", "", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        f.docs.Clear();
        f.lstDocumentos->clear();
        for (QCheckBox *k : {f.chkVerFacturas, f.chkVerRecibos, f.chkVerNotasDeCredito, f.chkVerResguardos})
            k->setChecked(c.tipos && k != f.chkVerResguardos);
        f.txtDesde->setText(QLatin1String(c.desde));
        f.txtHasta->setText(QLatin1String(c.hasta));
        f.btnBuscar->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).join(u'|'), QLatin1String(c.mensaje));
        if (*c.foco) {
            EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
        }
        EXPECT_EQ(f.docs.Count(), c.filas);
        EXPECT_EQ(f.lstDocumentos->topLevelItemCount(), c.filas);
    }
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Documentos Emitidos (2)"));
    EXPECT_EQ(f.bar->value(), 0);
}

// The screen's lists with the annulled rows painted, the totals with three
// decimals, and its picture.
TEST_P(DocumentosEmitidosTest, ScreenShowsRowsTotalsAndAnnulledRowsApart)
{
    ASSERT_FALSE(HasFatalFailure());
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*og));
    f.txtDesde->setFecha(kDia(1));
    f.txtHasta->setFecha(kDia(30));
    f.chkVerAnulados->setChecked(true);
    f.btnBuscar->click();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    QStringList esperadas;
    for (const QString &t : todos())
        esperadas << t.section(u' ', 0, -2);
    EXPECT_EQ(::filas(f.lstDocumentos), esperadas);
    EXPECT_EQ(::filas(f.listaTotales),
              (QStringList{"PESO URUGUAYO|1988.600|600.000|122.000", "DOLARES AMERICANOS|610.000|0.000|61.000"}));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Documentos Emitidos (19)"));
    for (int i = 0; i < f.lstDocumentos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = f.lstDocumentos->topLevelItem(i);
        const bool anulado = item->data(0, Qt::UserRole).value<TDatos>().anulado;
        EXPECT_EQ(item->background(0).style() != Qt::NoBrush, anulado) << item->text(1).toStdString();
        EXPECT_EQ(anulado, item->text(0) == QLatin1String("06/11/2026") ||
                               (item->text(2) == QLatin1String("Recibo") && item->text(1) == n(r2)));
    }
    miro(&f, QStringLiteral("frmListadoDeDocumentosEmitidos"));
}

// The spreadsheet and the HTML report hold the list as shown with the totals
// under it once, whatever was written before; the list stays as it was.
TEST_P(DocumentosEmitidosTest, OutputsHoldTheShownFiguresAndLeaveTheListAsItWas)
{
    ASSERT_FALSE(HasFatalFailure());
    Salidas salidas;
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*og));

    // An empty list writes nothing.
    EXPECT_TRUE(f.btnExcelClick().isEmpty());
    EXPECT_TRUE(f.btnVistaPreviaClick().isEmpty());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList(2, QStringLiteral("No hay items en la lista para generar el archivo")));
    EXPECT_TRUE(salidas.abiertos.isEmpty());
    dialogos.clear();

    f.txtDesde->setFecha(kDia(1));
    f.txtHasta->setFecha(kDia(30));
    f.cbxMoneda->setCurrentIndex(f.cbxMoneda->findText(QStringLiteral("PESO URUGUAYO")));
    f.btnBuscar->click();
    const QStringList mostradas = ::filas(f.lstDocumentos);
    ASSERT_EQ(mostradas.size(), 15);
    const QStringList totales = ::filas(f.listaTotales);
    ASSERT_EQ(totales, QStringList{"PESO URUGUAYO|1988.600|600.000|122.000"});

    const QString planilla1 = f.btnExcelClick();
    const QString html1 = f.btnVistaPreviaClick();
    const QString planilla2 = f.btnExcelClick();
    const QString html2 = f.btnVistaPreviaClick();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(salidas.abiertos, (QStringList{planilla1, html1, planilla2, html2}));
    EXPECT_EQ(::filas(f.lstDocumentos), mostradas);
    EXPECT_EQ(::filas(f.listaTotales), totales);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Documentos Emitidos (15)"));

    // The same rows with the blank, heading and totals rows under them.
    QStringList esperadas{ListadoEmitidos::columnas().join(u'|')};
    esperadas << mostradas << "|||||"
              << "||Moneda|Facturas|Recibos|Notas de Credito"
              << "||PESO URUGUAYO|1988.600|600.000|122.000";
    for (const QString &ruta : {html1, html2}) {
        SCOPED_TRACE(ruta.toStdString());
        const salidas_listados::Html r = salidas_listados::lee_html(ruta);
        EXPECT_EQ(r.fuertes, (QStringList{"Documentos emitidos", "Cliente:  - TODOS -"}));
        ASSERT_EQ(r.tablas.size(), 1);
        EXPECT_EQ(r.tablas[0].first(), QStringLiteral("Se muestran movimientos desde: 01/11/2026 hasta: 30/11/2026"));
        EXPECT_EQ(r.tablas[0].mid(1), esperadas);
    }
    for (const QString &ruta : {planilla1, planilla2}) {
        SCOPED_TRACE(ruta.toStdString());
        const QHash<QString, QString> c = salidas_emitidos::celdas(ruta);
        EXPECT_EQ(c.value("A1"), QStringLiteral("Documentos emitidos"));
        EXPECT_EQ(fila_hoja(c, 3, 1), QStringLiteral("Cliente:  - TODOS -"));
        EXPECT_EQ(fila_hoja(c, 4, 1), QStringLiteral("Modena: PESO URUGUAYO"));
        EXPECT_EQ(fila_hoja(c, 5, 1), QStringLiteral("Desde: 01/11/2026"));
        EXPECT_EQ(fila_hoja(c, 6, 1), QStringLiteral("Hasta: 30/11/2026"));
        EXPECT_EQ(fila_hoja(c, 8, 6), ListadoEmitidos::columnas().join(u'|'));
        // First and last document rows, then the totals once, and nothing after.
        EXPECT_EQ(fila_hoja(c, 9, 6), "2026-11-12|12|E-Factura|$|" + b() + "|12.2");
        EXPECT_EQ(fila_hoja(c, 23, 6), "2026-11-02|1|E-Factura|$|" + a() + "|1220");
        EXPECT_EQ(fila_hoja(c, 24, 6), QStringLiteral("|||||"));
        EXPECT_EQ(fila_hoja(c, 25, 6), QStringLiteral("||Moneda|Facturas|Recibos|Notas de Credito"));
        EXPECT_EQ(fila_hoja(c, 26, 6), QStringLiteral("||PESO URUGUAYO|1988.6|600|122"));
        EXPECT_EQ(fila_hoja(c, 27, 6), QStringLiteral("|||||"));
    }

    // A spreadsheet that cannot be opened: the clerk is told, the list stays.
    salidas.abre = false;
    EXPECT_TRUE(f.btnExcelClick().isEmpty());
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QStringLiteral("Error inesperado.\nNo se pudo abrir la planilla ")))
        << errores.at(0).toStdString();
    EXPECT_EQ(::filas(f.lstDocumentos), mostradas);
}

// With "Ver documentos anulados" the annulled invoice and receipt stand
// apart in the spreadsheet and the HTML report as they do in the list, each
// cell of their rows in the list's grey; the live rows and the totals under
// them do not. An accountant reading the output alone tells them apart.
TEST_P(DocumentosEmitidosTest, AnnulledDocumentsStandApartInTheOutputsAsInTheList)
{
    ASSERT_FALSE(HasFatalFailure());
    Salidas salidas;
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*og));
    f.txtDesde->setFecha(kDia(1));
    f.txtHasta->setFecha(kDia(30));
    f.chkVerAnulados->setChecked(true);
    f.btnBuscar->click();
    ASSERT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();

    // Each row as its number and kind with "*" when it is painted apart:
    // the list's, then the outputs' (the blank, heading and totals rows the
    // outputs add are never painted).
    const int columnas = int(ListadoEmitidos::columnas().size());
    QStringList enLista;
    for (int i = 0; i < f.lstDocumentos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = f.lstDocumentos->topLevelItem(i);
        enLista << item->text(1) + u' ' + item->text(2) +
                       (item->background(0).style() != Qt::NoBrush ? QStringLiteral(" *") : QString());
    }
    ASSERT_EQ(enLista.filter(QStringLiteral(" *")),
              (QStringList{n(r2) + " Recibo *", n(og->facturas->doy_Numero(fx)) + " E-Factura *"}));
    const QStringList esperadas = enLista + QStringList{" ", " Moneda", " PESO URUGUAYO", " DOLARES AMERICANOS"};

    const QString planilla = f.btnExcelClick();
    ASSERT_FALSE(planilla.isEmpty()) << cuadros();
    const QJsonObject celdas = salidas_listados::celdas_primera_hoja(planilla);
    QStringList enPlanilla;
    for (int fila = 9; fila < 9 + esperadas.size(); ++fila) {
        const auto celda = [&](int columna) {
            return celdas.value(QChar(u'A' + columna) + QString::number(fila)).toObject();
        };
        const auto texto = [&](int columna) {
            const QJsonValue v = celda(columna).value(QStringLiteral("valor"));
            return v.isDouble() ? QString::number(v.toInt()) : v.toString();
        };
        QStringList fondos;
        for (int c = 0; c < columnas; ++c)
            fondos << celda(c).value(QStringLiteral("fondo")).toString();
        fondos.removeDuplicates();
        EXPECT_EQ(fondos.size(), 1) << "row " << fila << " painted in part: " << fondos.join(u',').toStdString();
        enPlanilla << texto(1) + u' ' + texto(2) +
                          (fondos.first() == QLatin1String("B4B4B4") ? QStringLiteral(" *") : QString());
    }
    EXPECT_EQ(enPlanilla, esperadas);

    const QString reporte = f.btnVistaPreviaClick();
    ASSERT_FALSE(reporte.isEmpty()) << cuadros();
    const QJsonObject html = salidas_listados::leo_html(reporte);
    const QStringList filas = salidas_listados::lee_html(reporte).tablas.value(0);
    const QJsonArray fondos = html.value(QStringLiteral("fondos")).toArray().at(0).toArray();
    ASSERT_EQ(fondos.size(), filas.size());
    QStringList enReporte;
    for (int i = 2; i < filas.size(); ++i) { // after the table's title and the headings
        const QStringList celdasFila = filas.at(i).split(u'|');
        enReporte << celdasFila.value(1) + u' ' + celdasFila.value(2) +
                         (fondos.at(i).toString() == QLatin1String("#B4B4B4") ? QStringLiteral(" *") : QString());
    }
    EXPECT_EQ(enReporte, esperadas);
}

// The outputs are headed by the client, currency and period the list was
// searched for: choices changed after the search and not searched again say
// nothing of the rows, which are still those of the search.
TEST_P(DocumentosEmitidosTest, OutputsNameWhatTheListWasSearchedFor)
{
    ASSERT_FALSE(HasFatalFailure());
    Salidas salidas;
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*og));
    f.txtDesde->setFecha(kDia(1));
    f.txtHasta->setFecha(kDia(30));
    f.cbxMoneda->setCurrentIndex(f.cbxMoneda->findText(QStringLiteral("PESO URUGUAYO")));
    f.btnBuscar->click();
    const QStringList mostradas = ::filas(f.lstDocumentos);
    ASSERT_EQ(mostradas.size(), 15);

    f.txtDesde->setFecha(kDia(9));
    f.txtHasta->setFecha(kDia(10));
    f.cbxMoneda->setCurrentIndex(f.cbxMoneda->findText(QStringLiteral("DOLARES AMERICANOS")));
    f.cbxCliente->setCurrentIndex(f.cbxCliente->findData(clienteB));
    ASSERT_GE(f.cbxCliente->currentIndex(), 0);
    const QString planilla = f.btnExcelClick();
    const QString html = f.btnVistaPreviaClick();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(::filas(f.lstDocumentos), mostradas);

    const QHash<QString, QString> c = salidas_emitidos::celdas(planilla);
    EXPECT_EQ((QStringList{fila_hoja(c, 3, 1), fila_hoja(c, 4, 1), fila_hoja(c, 5, 1), fila_hoja(c, 6, 1)}),
              (QStringList{"Cliente:  - TODOS -", "Modena: PESO URUGUAYO", "Desde: 01/11/2026", "Hasta: 30/11/2026"}));
    EXPECT_EQ(fila_hoja(c, 9, 6), "2026-11-12|12|E-Factura|$|" + b() + "|12.2");
    const salidas_listados::Html r = salidas_listados::lee_html(html);
    EXPECT_EQ(r.fuertes, (QStringList{"Documentos emitidos", "Cliente:  - TODOS -"}));
    ASSERT_EQ(r.tablas.size(), 1);
    EXPECT_EQ(r.tablas[0].first(), QStringLiteral("Se muestran movimientos desde: 01/11/2026 hasta: 30/11/2026"));

    // A new search is what the outputs name next.
    f.cbxMoneda->setCurrentIndex(f.cbxMoneda->findText(QStringLiteral("PESO URUGUAYO")));
    f.cbxCliente->setCurrentIndex(f.cbxCliente->findData(clienteA));
    f.btnBuscar->click();
    ASSERT_EQ(f.lstDocumentos->topLevelItemCount(), 2);
    const salidas_listados::Html otra = salidas_listados::lee_html(f.btnVistaPreviaClick());
    EXPECT_EQ(otra.fuertes.value(1), QStringLiteral("Cliente: ") + f.cbxCliente->currentText());
    ASSERT_EQ(otra.tablas.size(), 1);
    EXPECT_EQ(otra.tablas[0].first(), QStringLiteral("Se muestran movimientos desde: 09/11/2026 hasta: 10/11/2026"));
}

// "Ver" opens each kind of document in its own form, showing it without a
// way to save it again; a withholding receipt, a row without a record and no
// selection open nothing.
TEST_P(DocumentosEmitidosTest, VerOpensTheChosenDocumentReadOnly)
{
    ASSERT_FALSE(HasFatalFailure());
    resguardo();
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*og));
    f.txtDesde->setFecha(kDia(1));
    f.txtHasta->setFecha(kDia(30));
    f.chkVerAnulados->setChecked(true);
    f.chkVerResguardos->setChecked(true);
    f.btnBuscar->click();
    const auto elijo = [&](const QString &letra, int numero, const QString &codigo = QString()) {
        f.lstDocumentos->clearSelection();
        for (int i = 0; i < f.lstDocumentos->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = f.lstDocumentos->topLevelItem(i);
            const TDatos d = item->data(0, Qt::UserRole).value<TDatos>();
            if (d.tipoLetra == letra && d.numero == numero && (codigo.isEmpty() || d.codigo == codigo)) {
                item->setSelected(true);
                return;
            }
        }
        ADD_FAILURE() << "no row " << letra.toStdString() << numero;
    };

    struct Caso {
        const char *nombre;
        QString letra;
        int numero;
        QString codigo;
    };
    const QList<Caso> casos{
        {"an invoice", "F", 1, n(f1)},
        {"a proforma", "F", 0, n(fp)},
        {"an annulled invoice", "F", 3, n(fx)},
        {"a debit note", "D", 1, n(fd)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        int codigo = -1;
        bool okVisible = true;
        dialogos.answerForm<Tfact>([&](Tfact &t) {
            codigo = og->facturas->codigo;
            okVisible = !t.ok->isHidden() || t.ok->isEnabled();
            t.ok->click(); // nothing to save from here
        });
        elijo(c.letra, c.numero, c.codigo);
        f.Ver1->trigger();
        EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("fact")}) << cuadros();
        EXPECT_EQ(codigo, c.codigo.toInt());
        EXPECT_FALSE(okVisible);
    }

    dialogos.clear();
    QString numero;
    bool okActivo = true;
    dialogos.answerForm<Trec>([&](Trec &r) {
        numero = r.numero->text();
        okActivo = r.ok->isEnabled();
    });
    elijo(QStringLiteral("R"), r1);
    f.Ver1->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("rec")}) << cuadros();
    EXPECT_EQ(numero, n(r1));
    EXPECT_FALSE(okActivo);

    dialogos.clear();
    int nota = -1;
    bool okNota = true;
    dialogos.answerForm<Tcred>([&](Tcred &c) {
        nota = og->creditos->codigo;
        okNota = !c.ok->isHidden() || c.ok->isEnabled();
        c.ok->click();
    });
    elijo(QStringLiteral("C"), 2);
    f.Ver1->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("cred")}) << cuadros();
    EXPECT_EQ(nota, n2);
    EXPECT_FALSE(okNota);

    // Nothing for a withholding receipt, nor without a selection.
    dialogos.clear();
    elijo(QStringLiteral("G"), 7);
    f.Ver1->trigger();
    f.lstDocumentos->clearSelection();
    f.Ver1->trigger();
    EXPECT_TRUE(dialogos.forms.isEmpty());
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();

    // The proforma, still a proforma and not annulled, stored as it was.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select numero, anulado, total from TR000043 where codigo in (%1, %2) "
                                             "order by codigo")
                                  .arg(fp)
                                  .arg(fx)),
              (QStringList{"0|0|366", "3|1|122"}));
}

// The main window opens both screens of issued documents from its menu.
TEST_P(DocumentosEmitidosTest, MainWindowCommandsOpenTheScreens)
{
    ASSERT_FALSE(HasFatalFailure());
    TPrincipal p;
    p.setObjetos(og.get());
    int monedas = -1;
    QString desde;
    dialogos.answerForm<TfrmListadoDeDocumentosEmitidos>(
        [](TfrmListadoDeDocumentosEmitidos &f) { EXPECT_GT(f.cbxCliente->count(), 1); });
    dialogos.answerForm<TfrmFacturasAnuladas>([&](TfrmFacturasAnuladas &f) {
        monedas = f.moneda->count();
        desde = f.desde->text();
    });
    for (const char *c : {"Documentosemitidos1", "FacturasAnuladas1"}) {
        ASSERT_NE(p.accion(QLatin1String(c)), nullptr) << c;
        EXPECT_TRUE(p.accion(QLatin1String(c))->isEnabled()) << c;
        p.accion(QLatin1String(c))->trigger();
    }
    EXPECT_EQ(dialogos.forms, (QStringList{"frmListadoDeDocumentosEmitidos", "frmFacturasAnuladas"})) << cuadros();
    EXPECT_GT(monedas, 0); // prepared by CargoForm
    EXPECT_EQ(desde, QDate::currentDate().toString(QStringLiteral("01/MM/yyyy")));
}

} // namespace
