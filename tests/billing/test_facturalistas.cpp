// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice's list fillers as tables of rows on both engines (proformas
// and annulled invoices left out of the balance lists, debtors by client
// code, names without a code by key), the widgets they fill, the counters
// and copy names, and the pending-CRT query.
#include "facturatest.h"
#include "qtprinters.h"

#include "billing/numeros.h"
#include "billing/reportes.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/tipos_doc_dgi.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

// The rows as "texts | #key type".
QStringList tabla(const QList<factura::Fila> &filas)
{
    QStringList t;
    for (const factura::Fila &f : filas)
        t << f.textos.join(u'|') + QStringLiteral(" #") + QString::number(f.id.codigo) +
                 (f.id.tipoCfe.isEmpty() ? QString() : u' ' + f.id.tipoCfe);
    return t;
}

QString m15(const char *importe) { return QString::fromLatin1(importe).rightJustified(15); }

class ListasTest : public FacturaTest {
protected:
    // A saved invoice of one taxed line (amount x 1.22 total).
    int guardo(const char *tipo, int cliente, double importe, int moneda = 858, bool proforma = false)
    {
        nueva(QString::fromLatin1(tipo), cliente);
        f->moneda = moneda;
        f->proforma = proforma;
        linea(QStringLiteral("Flete internacional"), importe);
        EXPECT_TRUE(f->salvo()) << cuadros();
        return f->codigo;
    }
    QString nombre(const char *tipo) { return sobre->tipos().doy_Nombre(QString::fromLatin1(tipo)); }
    QString k(int codigo) { return QString::number(codigo); }
};
ORV_DB_TEST_SUITE(ListasTest);

TEST_P(ListasTest, InvoicesWithABalanceLeaveOutProformasAndAnnulledOnes)
{
    const int a = guardo("111", clienteRut, 100);
    const int b = guardo("101", clienteCedula, 200);
    const int d = guardo("111", clienteRut, 50, 840);
    const int p = guardo("111", clienteRut, 10, 858, true);
    const int x = guardo("111", clienteRut, 30);
    ASSERT_EQ(f->anular(x), QString());
    // Balances stored by hand on the proforma and the annulled one.
    exec(db(), QStringLiteral("update TR000043 set saldo = 5 where codigo in (%1, %2)").arg(p).arg(x));

    EXPECT_EQ(tabla(f->filas_facturas_con_saldo(0, 0)),
              (QStringList{"1|" + nombre("111") + u'|' + m15("122.00") + u'|' + m15("122.00") + " #" + k(a) + " 111",
                           "1|" + nombre("101") + u'|' + m15("244.00") + u'|' + m15("244.00") + " #" + k(b) + " 101",
                           "2|" + nombre("111") + u'|' + m15("61.00") + u'|' + m15("61.00") + " #" + k(d) + " 111"}));
    EXPECT_EQ(tabla(f->filas_facturas_con_saldo(clienteRut, 858)),
              QStringList{"1|" + nombre("111") + u'|' + m15("122.00") + u'|' + m15("122.00") + " #" + k(a) + " 111"});
    EXPECT_EQ(tabla(f->filas_impagas(0, 0, QStringLiteral("111"), QStringLiteral("A"))),
              (QStringList{"00000001 #" + k(a), "00000002 #" + k(d)}));
    EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 840, QStringLiteral("111"), QStringLiteral("A"))),
              QStringList{"00000002 #" + k(d)});
    // An old invoice stored before keys existed is offered to no credit
    // note: its number is no key.
    exec(db(), QStringLiteral("update TR000043 set codigo = 0 where codigo = %1").arg(d));
    EXPECT_TRUE(f->filas_impagas(0, 840, QStringLiteral("111"), QStringLiteral("A")).isEmpty());

    // As list rows: unchecked when asked, each with its record; as combo
    // items: the key as data and nothing chosen.
    const orv::FilasLista lista = factura::filas_lista(f->filas_facturas_con_saldo(clienteRut, 858), true);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).textos.value(3), m15("122.00"));
    EXPECT_EQ(lista.at(0).marca, orv::Marca::SinTildar);
    EXPECT_EQ(lista.at(0).dato.value<id_en_lista>().codigo, quint32(a));
    EXPECT_EQ(factura::filas_lista(f->filas_facturas_con_saldo(clienteRut, 858)).value(0).marca, orv::Marca::Ninguna);
    const orv::ListaCombo combo = f->cargoCombo_impagas(0, 858, QStringLiteral("111"), QStringLiteral("A"));
    ASSERT_EQ(combo.items.size(), 1);
    EXPECT_EQ(combo.items.at(0).codigo.toInt(), a);
    EXPECT_TRUE(combo.limpiar);
    EXPECT_FALSE(combo.seleccionUnica);
}

// A receipt item or credit line names its invoice by key, and one naming 0
// is on account. An invoice an older release stored without a key is
// offered neither to a receipt nor to a credit note: its row would carry
// its number, which is here the key of another client's invoice, and the
// receipt would pay, or the note credit, that one.
TEST_P(ListasTest, AnOldInvoiceWithoutAKeyIsOfferedToNoReceiptOrCreditNote)
{
    const int otra = guardo("101", clienteCedula, 200);
    const int vieja = guardo("111", clienteRut, 100);
    exec(db(), QStringLiteral("update TR000043 set codigo = 0, numero = %1 where codigo = %2").arg(otra).arg(vieja));
    EXPECT_EQ(tabla(f->filas_facturas_con_saldo(clienteRut, 858)), QStringList());
    EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 858, QStringLiteral("111"), QStringLiteral("A"))), QStringList());
    // The other client's invoice is still offered, under its own key.
    EXPECT_EQ(tabla(f->filas_impagas(clienteCedula, 858, QStringLiteral("101"), QStringLiteral("A"))),
              QStringList{"00000001 #" + k(otra)});
}

TEST_P(ListasTest, UnnumberedAndAnnulledInvoices)
{
    const int p1 = guardo("111", clienteRut, 10, 858, true);
    const int p2 = guardo("101", clienteCedula, 20, 858, true);
    const int x = guardo("111", clienteRut, 30);
    ASSERT_EQ(f->anular(x), QString());
    exec(db(), QStringLiteral("update TR000043 set total = 1234567.5 where codigo = %1").arg(x));
    EXPECT_EQ(tabla(f->filas_no_numeradas(0, 0)),
              (QStringList{
                  "02/05/2024|0|IMPORTADORA DEL ESTE SRL|" + nombre("111") + "|12.20|" + k(p1) + " #" + k(p1) + " 111",
                  "02/05/2024|0|MARÍA JOSÉ NÚÑEZ|" + nombre("101") + "|24.40|" + k(p2) + " #" + k(p2) + " 101"}));
    EXPECT_EQ(tabla(f->filas_no_numeradas(clienteCedula, 0)).size(), 1);
    EXPECT_EQ(tabla(f->filas_facturas_anuladas(858, kFecha, kFecha)),
              QStringList{"1|02/05/2024|IMPORTADORA DEL ESTE SRL|1,234,567.50 #" + k(x)});
    EXPECT_TRUE(f->filas_facturas_anuladas(858, kFecha.addDays(1), kFecha.addDays(30)).isEmpty());
    EXPECT_TRUE(f->filas_facturas_anuladas(840, kFecha, kFecha).isEmpty());
}

// The invoices with a balance (the receipt and credit-note forms) and the
// unnumbered ones (the numbering form) are read in statements whose count
// does not grow with the rows listed: a client with hundreds of open
// invoices is no longer a statement per invoice.
TEST_P(ListasTest, InvoiceListsReadInStatementsThatDoNotGrowWithTheirRows)
{
    struct Caso {
        const char *lista;
        std::function<QList<factura::Fila>()> filas;
    };
    const Caso casos[] = {
        {"con saldo", [&] { return f->filas_facturas_con_saldo(0, 858); }},
        {"con saldo del cliente", [&] { return f->filas_facturas_con_saldo(clienteRut, 858); }},
        {"no numeradas", [&] { return f->filas_no_numeradas(0, 0); }},
    };
    const auto guardo_tanda = [&] {
        guardo("111", clienteRut, 100);
        guardo("101", clienteCedula, 200);
        guardo("111", clienteRut, 10, 858, true);
        guardo("101", clienteCedula, 20, 858, true);
    };
    const auto sentencias = [&](const Caso &c, qsizetype &filas) {
        const qint64 antes = db()->sentencias();
        filas = c.filas().size();
        return db()->sentencias() - antes;
    };
    guardo_tanda();
    std::vector<std::pair<qint64, qsizetype>> pocas;
    for (const Caso &c : casos) {
        qsizetype filas = 0;
        const qint64 n = sentencias(c, filas);
        pocas.emplace_back(n, filas);
    }
    for (int i = 0; i < 3; ++i)
        guardo_tanda();
    for (size_t i = 0; i < std::size(casos); ++i) {
        qsizetype filas = 0;
        const qint64 n = sentencias(casos[i], filas);
        EXPECT_EQ(filas, 4 * pocas[i].second) << casos[i].lista;
        EXPECT_EQ(n, pocas[i].first) << casos[i].lista;
    }
}

// Each client code is one debtor, whatever names its invoices carry.
TEST_P(ListasTest, DebtorsAreCountedOncePerClientCode)
{
    guardo("111", clienteRut, 100);
    nueva(QStringLiteral("111"), clienteRut);
    f->nombre_cliente = QStringLiteral("IMPORTADORA DEL ESTE"); // the same client under another name
    linea(QStringLiteral("Flete"), 50);
    ASSERT_TRUE(f->salvo()) << cuadros();
    guardo("111", clienteRut, 10, 840);
    guardo("101", clientePasaporte, 1000, 858, true); // a proforma owes nothing
    // A client the master no longer has still owes: listed and counted
    // under the name its latest invoice was issued to.
    guardo("101", clienteCedula, 100);
    const int huerfana = guardo("101", clienteCedula, 200);
    exec(db(), QStringLiteral("update TR000043 set cod_cli = 999 where cod_cli = %1").arg(clienteCedula));
    exec(db(), QStringLiteral("update TR000043 set cliente = 'NUNEZ Y CIA' where codigo = %1").arg(huerfana));

    Dinero dolares, pesos;
    EXPECT_EQ(tabla(f->filas_clientes_con_saldo(dolares, pesos)),
              (QStringList{QStringLiteral("IMPORTADORA DEL ESTE SRL|212222220003|") + m15("12.20") + u'|' +
                               m15("183.00") + " #" + k(clienteRut),
                           QStringLiteral("NUNEZ Y CIA||") + m15("0.00") + u'|' + m15("366.00") + " #999"}));
    EXPECT_EQ(dolares.texto(2), QStringLiteral("12.20"));
    EXPECT_EQ(pesos.texto(2), QStringLiteral("549.00"));
}

// A balance stored as a floating value with a tiny error, as older releases
// left paid invoices: what rounds to no cent is no debt, in every list of
// balances; a cent still is.
TEST_P(ListasTest, BalancesThatRoundToNoCentAreNoDebt)
{
    const struct {
        const char *saldo;
        bool debe;
    } casos[] = {{"0.0000000001", false}, {"0.004999", false}, {"0.005", false}, {"0.0051", true}, {"0.01", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.saldo);
        exec(db(), QStringLiteral("delete from TR000043"));
        const int a = guardo("111", clienteRut, 100);
        exec(db(),
             QStringLiteral("update TR000043 set saldo = %1 where codigo = %2").arg(QLatin1String(c.saldo)).arg(a));

        EXPECT_EQ(f->filas_facturas_con_saldo(clienteRut, 858).size(), c.debe ? 1 : 0);
        EXPECT_EQ(f->filas_impagas(clienteRut, 858, QStringLiteral("111"), QStringLiteral("A")).size(), c.debe ? 1 : 0);
        Dinero dolares, pesos;
        EXPECT_EQ(f->filas_clientes_con_saldo(dolares, pesos).size(), c.debe ? 1 : 0);
        EXPECT_EQ(pesos.texto(2), QLatin1String(c.debe ? "0.01" : "0.00"));
    }
}

// An invoice stored without a series (rows of older releases) is of series
// "A": the credit-note line dialog offers it there with what it owes, and
// in no other series.
TEST_P(ListasTest, UnpaidInvoicesStoredWithoutSeriesAreOfSeriesA)
{
    const int a = guardo("111", clienteRut, 100);
    for (const char *guardada : {"''", "null"}) {
        SCOPED_TRACE(guardada);
        exec(db(), QStringLiteral("update TR000043 set serie = %1 where codigo = %2").arg(guardada).arg(a));
        EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 858, QStringLiteral("111"), QStringLiteral("A"))),
                  QStringList{"00000001 #" + k(a)});
        EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 858, QStringLiteral("111"), QString())),
                  QStringList{"00000001 #" + k(a)});
        EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 858, QStringLiteral("111"), QStringLiteral("B"))), QStringList{});
    }
}

// A withholding receipt issued from the invoice form is kept among the
// invoices with its withheld amount as balance; where the catalogue files
// its type among the invoices' the credit-note line dialog offers that type,
// but a note credits no such receipt.
TEST_P(ListasTest, NoWithholdingReceiptIsOfferedToBeCredited)
{
    const int factura = guardo("111", clienteRut, 100);
    const int resguardo = guardo("111", clienteRut, 40);
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = '182', numero = 1, total = 40, saldo = 40 "
                              "where codigo = %1")
                   .arg(resguardo));
    EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 858, QStringLiteral("182"), QStringLiteral("A"))), QStringList{});
    EXPECT_TRUE(f->cargoCombo_impagas(0, 858, QStringLiteral("182"), QStringLiteral("A")).items.isEmpty());
    EXPECT_EQ(tabla(f->filas_impagas(clienteRut, 858, QStringLiteral("111"), QStringLiteral("A"))),
              QStringList{"00000001 #" + k(factura)});
}

TEST_P(ListasTest, NamesWithoutAClientCodeAreFoundByKey)
{
    const int conCodigo = guardo("111", clienteRut, 100);
    const int sinCodigo = guardo("101", clienteCedula, 100); // number 1 too, of another type
    exec(db(),
         QStringLiteral("update TR000043 set cod_cli = 0, cliente = 'VIEJO SA ' where codigo = %1").arg(sinCodigo));
    EXPECT_EQ(tabla(f->filas_sin_cod_cli()), QStringList{"VIEJO SA  #0"});
    // The stored name as the list shows it; the new one trimmed.
    f->set_nomCodCliente(QStringLiteral("VIEJO SA "), QStringLiteral(" NUEVO SA "), clienteCedula);
    EXPECT_EQ(filas(QStringLiteral("select codigo, cod_cli, cliente from TR000043 order by codigo")),
              (QStringList{k(conCodigo) + u'|' + k(clienteRut) + "|IMPORTADORA DEL ESTE SRL",
                           k(sinCodigo) + u'|' + k(clienteCedula) + "|NUEVO SA"}));
    EXPECT_TRUE(f->filas_sin_cod_cli().isEmpty());
}

// The invoices of a name are given their client while another workstation's
// save holds the first of them and is about to lock the next, as a receipt
// locks the invoices it pays (in key order). The move waits for that save
// instead of holding the second invoice while it waits for the first:
// neither is aborted by the database, and every invoice of the name moves.
TEST_P(ListasTest, NamesMovedWhileAnotherSaveLocksTheirInvoicesWaitAndBothEnd)
{
    const int a = guardo("111", clienteRut, 100);
    const int b = guardo("111", clienteRut, 200);
    // b written last before a: a table scan meets a's row after b's.
    for (const int c : {b, a})
        exec(db(), QStringLiteral("update TR000043 set cod_cli = 0, cliente = 'VIEJO SA' where codigo = %1").arg(c));
    std::thread puesto = otro_puesto(
        [&](TImpQuery &q) { sql::bloqueo_fila(q, QStringLiteral("TR000043"), QStringLiteral("codigo"), a); },
        [&](TImpQuery &q) { sql::bloqueo_fila(q, QStringLiteral("TR000043"), QStringLiteral("codigo"), b); });
    try {
        f->set_nomCodCliente(QStringLiteral("VIEJO SA"), QStringLiteral("NUEVO SA"), clienteCedula);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    puesto.join();
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(
        filas(QStringLiteral("select codigo, cod_cli, cliente from TR000043 order by codigo")),
        (QStringList{k(a) + u'|' + k(clienteCedula) + "|NUEVO SA", k(b) + u'|' + k(clienteCedula) + "|NUEVO SA"}));
}

// A client taken out of the master: the invoices found name it as they
// were issued.
TEST_P(ListasTest, SearchesNameAClientGoneFromTheMasterAsTheInvoiceWasIssued)
{
    const int a = guardo("111", clienteRut, 100);
    const QString nombre = clientes->doy_nombre(clienteRut);
    ASSERT_FALSE(nombre.isEmpty());
    exec(db(), QStringLiteral("delete from iclientes where codigo = %1").arg(clienteRut));
    for (const bool porLinea : {false, true}) {
        SCOPED_TRACE(porLinea ? "by line" : "by reference");
        const QList<factura::Fila> filas =
            porLinea ? f->filas_por_lin(QStringLiteral("Flete"), QString(), 0, QDate(), QDate())
                     : f->filas_por_ref(QStringLiteral("UY123"), QString(), 0, QDate(), QDate());
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas.first().id.codigo, quint32(a));
        EXPECT_EQ(filas.first().textos.value(2), nombre);
    }
}

TEST_P(ListasTest, SearchesByReferenceAndByLineLoadEachInvoiceFound)
{
    const int a = guardo("111", clienteRut, 100);
    nueva(QStringLiteral("101"), clienteCedula);
    f->referencia = QStringLiteral("OTRA");
    f->referencia_2 = QStringLiteral("X-UY123-B");
    linea(QStringLiteral("SEGURO"), 10);
    item_factura *exenta = f->add();
    exenta->concepto = QStringLiteral("Gastos");
    exenta->importe = 5;
    exenta->ivaIndicador = 1;
    f->fecha = kFecha.addDays(3).startOfDay();
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int b = f->codigo;

    EXPECT_EQ(tabla(f->filas_por_ref(QStringLiteral("UY123"), QString(), 0, QDate(), QDate())),
              (QStringList{"05/05/2024|1|MARÍA JOSÉ NÚÑEZ|OTRA - X-UY123-B|" + m15("5.00") + u'|' + m15("10.00") +
                               u'|' + m15("17.20") + " #" + k(b) + " 101",
                           "02/05/2024|1|IMPORTADORA DEL ESTE SRL|UY123 - |" + m15("0.00") + u'|' + m15("100.00") +
                               u'|' + m15("122.00") + " #" + k(a) + " 111"}));
    // The object keeps the last invoice found.
    EXPECT_EQ(f->codigo, a);
    EXPECT_EQ(tabla(f->filas_por_ref(QStringLiteral("UY123"), QString(), clienteRut, QDate(), QDate())).size(), 1);
    EXPECT_EQ(
        tabla(f->filas_por_ref(QStringLiteral("UY123"), QString(), 0, kFecha.addDays(3), kFecha.addDays(3))).size(), 1);
    EXPECT_TRUE(
        f->filas_por_ref(QStringLiteral("UY123"), QStringLiteral("OTRA EMPRESA"), 0, QDate(), QDate()).isEmpty());
    EXPECT_EQ(tabla(f->filas_por_lin(QStringLiteral("Flete"), QString(), 0, QDate(), QDate())),
              QStringList{"02/05/2024|1|IMPORTADORA DEL ESTE SRL|UY123 - |" + m15("0.00") + u'|' + m15("100.00") +
                          "|122.00 #" + k(a) + " 111"});
    // A wildcard typed by the clerk is an ordinary character.
    EXPECT_TRUE(f->filas_por_lin(QStringLiteral("F%e"), QString(), 0, QDate(), QDate()).isEmpty());
}

// The clerk types a reference or a line's text in whatever case: the
// invoice is found on every engine.
TEST_P(ListasTest, SearchesFindTheTextTypedInAnotherCase)
{
    nueva(QStringLiteral("111"), clienteRut);
    f->referencia = QStringLiteral("Orden Acme 77");
    f->referencia_2 = QStringLiteral("Embarque Sur");
    linea(QStringLiteral("Flete internacional"), 100);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int a = f->codigo;
    const struct {
        const char *texto;
        bool porLinea;
    } casos[] = {{"ACME", false},
                 {"orden acme", false},
                 {"embarque SUR", false},
                 {"FLETE", true},
                 {"flete INTERNACIONAL", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const QList<factura::Fila> filas = c.porLinea ? f->filas_por_lin(texto, QString(), 0, QDate(), QDate())
                                                      : f->filas_por_ref(texto, QString(), 0, QDate(), QDate());
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas.at(0).id.codigo, quint32(a));
    }
}

// A blank the clerk leaves before or after the text (pasted from a mail, or
// typed after the last word) is no part of what is searched: the invoice
// is found all the same, and a box of blanks alone is an empty box.
TEST_P(ListasTest, SearchesLeaveOutTheBlanksAroundTheText)
{
    nueva(QStringLiteral("111"), clienteRut);
    f->referencia = QStringLiteral("UY123");
    linea(QStringLiteral("Flete"), 100);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int a = f->codigo;
    nueva(QStringLiteral("111"), clienteRut);
    f->referencia = QStringLiteral("Orden  77");
    linea(QStringLiteral("Seguro  de carga"), 10);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int b = f->codigo;
    const struct {
        const char *texto;
        bool porLinea;
        QList<int> halladas;
    } casos[] = {{" UY123", false, {a}},
                 {"UY123 ", false, {a}},
                 {"  UY123  ", false, {a}},
                 {" Flete ", true, {a}},
                 {"Flete  ", true, {a}},
                 // Blanks inside the text are searched as typed.
                 {"Orden  77", false, {b}},
                 {"Orden 77", false, {}},
                 {" Seguro  de ", true, {b}},
                 {"   ", false, {a, b}},
                 {"  ", true, {a, b}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromLatin1(c.texto);
        QList<int> halladas;
        for (const factura::Fila &fila : c.porLinea ? f->filas_por_lin(texto, QString(), 0, QDate(), QDate())
                                                    : f->filas_por_ref(texto, QString(), 0, QDate(), QDate()))
            halladas << int(fila.id.codigo);
        std::sort(halladas.begin(), halladas.end());
        EXPECT_EQ(halladas, c.halladas);
    }
}

TEST_P(ListasTest, CombosOfSeriesCompaniesAndLines)
{
    const int a = guardo("111", clienteRut, 100);
    exec(db(), QStringLiteral("update TR000043 set serie = 'B', empresa = 'OTRA SA' where codigo = %1").arg(a));
    orv::ListaCombo combo = f->cargo_combo_empresas();
    EXPECT_EQ(combo.textos(), QStringList{"OTRA SA"});
    EXPECT_TRUE(combo.seleccionUnica);
    guardo("111", clienteRut, 100);
    EXPECT_EQ(f->cargo_combo_empresas().textos().size(), 2);
    combo = f->cargoCombo_series();
    EXPECT_EQ(combo.textos(), (QStringList{"B", "A"}));
    EXPECT_FALSE(combo.seleccionUnica);

    combo = f->cargo_cmb_conceptosfact(a);
    EXPECT_EQ(combo.textos(), QStringList{"1 - Flete internacional"});
    EXPECT_EQ(combo.items.value(0).codigo.toInt(), 1);
    EXPECT_TRUE(combo.seleccionUnica);
}

TEST_P(ListasTest, TheCrtsAndReferencesOfTheInvoiceInMemory)
{
    nueva(QStringLiteral("111"), clienteRut);
    ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
    ASSERT_TRUE(f->crts.tomo_crt(*crts, crt2));
    f->agregarReferencia(7, QStringLiteral("111"), QStringLiteral("A"));
    exec(db(), QStringLiteral("insert into TR600110 (codigo, nombre) values (1, 'ORVELINA SA')"));
    const QString fila = QStringLiteral("|IMPORTADORA DEL ESTE SRL|MARÍA JOSÉ NÚÑEZ|ORVELINA SA #");
    EXPECT_EQ(tabla(f->filas_crts()), (QStringList{"UY123" + fila + k(crt1), "UY124" + fila + k(crt2)}));
    EXPECT_EQ(tabla(f->cargoLvReferencias()), QStringList{nombre("111") + "|7 #7 111"});
}

TEST_P(ListasTest, CountersNeverGoBackAndCopyNames)
{
    numeros n(db());
    exec(db(), QStringLiteral("delete from TR000050"));
    bool numera = false;
    EXPECT_EQ(n.doy_nuevo_recibo(numera), 1);
    EXPECT_TRUE(numera);
    EXPECT_EQ(n.copias_recibo(), 2);
    EXPECT_FALSE(n.doy_print_vias());
    n.salvo(QStringLiteral("R"), 1);
    EXPECT_EQ(filas(QStringLiteral("select tipo, numera, numero from TR000050")), QStringList{"R|1|2"});
    // The row the first receipt made sets no copies: still the default.
    EXPECT_EQ(n.copias_recibo(), 2);
    n.salvo(QStringLiteral("R"), 57);
    EXPECT_EQ(n.doy_nuevo_recibo(numera), 58);
    n.salvo(QStringLiteral("R"), 10); // an older number used again: the counter stays
    EXPECT_EQ(n.doy_nuevo_recibo(numera), 58);

    n.marco_numeracion(QStringLiteral("F"), false, 5, 3);
    n.marco_numeracion(QStringLiteral("R"), false, 20, 1);
    EXPECT_EQ(n.doy_nueva_factura(numera), 5);
    EXPECT_FALSE(numera);
    EXPECT_EQ(n.copias_factura(), 3);
    EXPECT_EQ(n.doy_nuevo_recibo(numera), 58);
    EXPECT_EQ(n.copias_recibo(), 1);
    EXPECT_EQ(n.copias_credito(), 2);
    n.set_print_vias(true);
    EXPECT_EQ(filas(QStringLiteral("select tipo, impr_vias from TR000050 order by tipo")), (QStringList{"F|1", "R|1"}));
    EXPECT_TRUE(n.doy_print_vias());

    // No copy names stored: the defaults; saved, they are stored.
    exec(db(), QStringLiteral("delete from TR000054"));
    QList<factura::Fila> vias = f->filas_vias(3);
    EXPECT_EQ(tabla(vias), (QStringList{"1|ORIGINAL CLIENTE #0", "2|COPIA #0", "3|COPIA #0"}));
    vias[2].textos[1] = QStringLiteral("ARCHIVO");
    vias[2].textos[0] = QStringLiteral(" 3 ");
    f->salvo_lista_vias(vias);
    EXPECT_EQ(filas(QStringLiteral("select via, descripcion from TR000054 order by via")),
              (QStringList{"1|ORIGINAL CLIENTE", "2|COPIA", "3|ARCHIVO"}));
    EXPECT_EQ(n.doy_desc_vias(3), QStringLiteral("ARCHIVO"));
    EXPECT_EQ(n.doy_desc_vias(4), QString());
}

TEST_P(ListasTest, PendingCrtsOfACompanyWithAndWithoutAParty)
{
    Reportes r(db(), db());
    Reportes::Vinculos v;
    v.clientes = clientes.get();
    r.vinculo(v);
    // A third CRT of other parties, one of another company, one invoiced and
    // one whose flag was never set.
    exec(db(), QStringLiteral("insert into TR600004 (codigo, numero, empresa, remitente, destinatario, facturado) "
                              "values (900, 'UY200', 1, %1, %1, NULL)")
                   .arg(clientePasaporte));
    exec(db(), QStringLiteral("insert into TR600004 (codigo, numero, empresa, remitente, destinatario, facturado) "
                              "values (901, 'UY201', 2, %1, %1, 0)")
                   .arg(clientePasaporte));
    exec(db(), QStringLiteral("update TR600004 set facturado = 1 where codigo = %1").arg(crt2));

    Reportes::Pendientes p = r.crts_pendientes(1, 0);
    EXPECT_EQ(p.crts, (QStringList{"UY123", "UY200"}));
    EXPECT_EQ(p.codigosCrt, (QList<int>{crt1, 900}));
    EXPECT_EQ(p.partes, (QStringList{QString(), "IMPORTADORA DEL ESTE SRL", "MARÍA JOSÉ NÚÑEZ", "JOÃO DA SILVA"}));
    p = r.crts_pendientes(1, clientePasaporte);
    EXPECT_EQ(p.crts, QStringList{"UY200"});
    EXPECT_EQ(p.partes, (QStringList{QString(), "JOÃO DA SILVA"}));
    EXPECT_EQ(p.codigos, (QList<int>{0, clientePasaporte}));
    p = r.crts_pendientes(3, 0);
    EXPECT_TRUE(p.crts.isEmpty());
    EXPECT_EQ(p.partes, QStringList{QString()});
    p = r.crts_pendientes(1, clienteCedula);
    EXPECT_EQ(p.crts, QStringList{"UY123"});
    EXPECT_EQ(p.partes.size(), 3);
}

} // namespace
