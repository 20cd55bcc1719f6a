// SPDX-License-Identifier: LicenseRef-Orvelina
// The document listings on both engines over one set of documents: credit
// invoices, a cash invoice, a proforma and an annulled invoice; a receipt
// paying in part and on account and an annulled one; a credit note; a
// withholding receipt kept with its text date; an invoiced and a pending
// CRT. Rows and totals are compared as tables; every balance follows the one
// balance rule. The client-balance pass over thousands of clients moves its
// progress and stops cleanly when the clerk cancels, without a window of
// its own.
#include "recibotest.h"

#include "billing/reportes.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "efactura/tipos_doc_dgi.h"

#include <vector>

namespace {

QString m15(const char *importe) { return QString::fromLatin1(importe).rightJustified(15); }

// The rows as "texts #key".
QStringList tabla(const QList<Reportes::Fila> &filas)
{
    QStringList t;
    for (const Reportes::Fila &f : filas)
        t << f.textos.join(u'|') + QStringLiteral(" #") + QString::number(f.id.codigo);
    return t;
}

} // namespace

// An amount column is the amount's text to the cent, right-aligned in
// fifteen places, for every amount, given as Dinero or as a sum: small and
// large, negative, halves of a cent either way, and past what fifteen places
// hold.
TEST(ReportesImporte, FifteenPlacesRightAlignedToTheCent)
{
    std::vector<Dinero> importes;
    for (int c = -30000; c <= 30000; c += 7)
        for (const int milesimos : {0, 4, 5, 6})
            importes.push_back(Dinero::de_fijo(qint64(c) * 10 + (c < 0 ? -milesimos : milesimos), 3));
    for (qint64 p = 1; p < 400'000'000'000'000'000LL; p = p * 10 + 9)
        for (const qint64 v : {p, -p, p + 5, -(p + 5)})
            importes.push_back(Dinero::de_fijo(v, 3));
    importes.push_back(Dinero(1) / 3);
    importes.push_back(Dinero(-2) / 3);
    importes.push_back(Dinero::de_texto("-0.004"));
    importes.push_back(Dinero::de_texto("-0.005"));
    importes.push_back(Dinero::de_texto("-0.015"));
    importes.push_back(Dinero::de_texto("9999999999999.995"));
    importes.push_back(Dinero::de_texto("-9999999999999.995"));
    importes.push_back(Dinero::de_texto("123456789012345678901234.5"));
    for (const Dinero &d : importes) {
        ASSERT_EQ(importe_fijo(d), d.texto(2).rightJustified(15)) << d.texto_exacto().toStdString();
        ASSERT_EQ(importe_fijo(SumaDinero(d)), d.texto(2).rightJustified(15)) << d.texto_exacto().toStdString();
    }
    EXPECT_EQ(importe_fijo(Dinero::de_texto("1234.565")), QStringLiteral("        1234.56"));
    EXPECT_EQ(importe_fijo(Dinero::de_texto("-0.07")), QStringLiteral("          -0.07"));
}

// A date column read row after row: each row's own date, whether the
// engine gives it as text, as a date or with a time, when it repeats the
// row before and when it changes back, and nothing for no date.
TEST(ReportesFecha, EachRowShowsItsOwnDate)
{
    const std::vector<std::pair<QVariant, const char *>> filas{
        {QStringLiteral("2024-05-02"), "02/05/2024"},
        {QStringLiteral("2024-05-02"), "02/05/2024"},
        {QStringLiteral("2024-05-03"), "03/05/2024"},
        {QDate(2024, 5, 3), "03/05/2024"},
        {QDate(2024, 12, 31), "31/12/2024"},
        {QDateTime(QDate(2024, 12, 31), QTime(10, 0)), "31/12/2024"},
        {QStringLiteral("2024-05-02"), "02/05/2024"},
        {QVariant(), ""},
        {QStringLiteral("2024-05-02"), "02/05/2024"},
        {QString(), ""},
        {QDate(2025, 1, 1), "01/01/2025"},
        {QDate(2025, 1, 1), "01/01/2025"},
        {QDate(), ""},
    };
    FechaDma fecha;
    for (const auto &[valor, texto] : filas)
        EXPECT_EQ(fecha.de(TField(QStringLiteral("fecha"), valor)), QLatin1String(texto)) << valor.toString().toStdString();
}

namespace {

class ReportesTest : public ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        rep = std::make_unique<Reportes>(db(), db());
        Reportes::Vinculos v;
        v.clientes = clientes.get();
        v.factura = f.get();
        v.monedas = monedas.get();
        v.tipos = &sobre->tipos();
        v.empresas = empresa.get();
        v.resguardoAnulado = [this](int numero, const QString &serie) {
            return numero == resguardoAnulado && serie == QLatin1String("A");
        };
        rep->vinculo(v);
    }
    void TearDown() override
    {
        rep.reset();
        ReciboTest::TearDown();
    }

    int guardo(const char *tipo, int cliente, double importe, const QDate &fecha, int formaPago = 1,
               bool proforma = false)
    {
        nueva(QString::fromLatin1(tipo), cliente);
        f->fecha = fecha.startOfDay();
        f->formaPago = formaPago;
        f->proforma = proforma;
        linea(QStringLiteral("Flete internacional"), importe);
        EXPECT_TRUE(f->salvo()) << cuadros();
        return f->codigo;
    }

    // The documents of May 2024 (kFecha is the 2nd):
    //   invoice A 111 nr 1, 2nd, RUT client, 1000 + VAT = 1220, credit;
    //   invoice B 111 nr 2, 3rd, RUT client, 2440, credit;
    //   invoice C 101 nr 1, 2nd, identity-card client, 610, cash;
    //   proforma P 111, 2nd, RUT client, 366;
    //   invoice X 111 nr 3, 2nd, RUT client, 122, annulled;
    //   credit note 112 nr 1, 3rd, on B: 100 + VAT = 122;
    //   receipt 1, 4th: 500 of A and 100 on account;
    //   receipt 2, 4th: 200 of B, annulled;
    //   withholding receipt 182 A nr 7, 3rd, RUT client, 45.50;
    //   CRT UY123 invoiced, UY124 pending.
    // Balances by the rule: A 720, B 2318; the RUT client owes 720 + 2318 -
    // 100 on account = 2938; the cash invoice and the proforma owe nothing.
    void documentos()
    {
        empresa_principal();
        a = guardo("111", clienteRut, 1000, kFecha);
        b = guardo("111", clienteRut, 2000, kFecha.addDays(1));
        c = guardo("101", clienteCedula, 500, kFecha, 0);
        p = guardo("111", clienteRut, 300, kFecha, 1, true);
        x = guardo("111", clienteRut, 100, kFecha);
        ASSERT_EQ(f->anular(x), QString());

        nueva_nota(QStringLiteral("112"), clienteRut);
        n->fecha = kFecha.addDays(1).startOfDay();
        linea_nota(b, -1, 100);
        ASSERT_TRUE(n->salvo()) << cuadros();
        nota = n->codigo;

        nuevo_recibo(1, clienteRut);
        r->fecha = kFecha.addDays(2).startOfDay();
        item(a, 500);
        item(0, 100);
        ASSERT_TRUE(r->salvo()) << cuadros();
        nuevo_recibo(2, clienteRut);
        r->fecha = kFecha.addDays(2).startOfDay();
        item(b, 200);
        ASSERT_TRUE(r->salvo()) << cuadros();
        ASSERT_TRUE(r->cargo(2));
        r->anulado = 1;
        ASSERT_TRUE(r->salvo()) << cuadros();

        exec(db(), QStringLiteral("create table if not exists resg0001 (codigo integer, TipoCFE varchar(3), "
                                  "Serie varchar(3), Nro integer, cliente integer, moneda integer, fecha varchar(8), "
                                  "total double precision)"));
        exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total) "
                                  "values (31, '182', 'A', 7, %1, 858, '20240503', 45.5)")
                       .arg(clienteRut));
        exec(
            db(),
            QStringLiteral("update TR600004 set facturado = 1, fechaemision = '20240501' where codigo = %1").arg(crt1));
        exec(
            db(),
            QStringLiteral("update TR600004 set facturado = 0, fechaemision = '20240510' where codigo = %1").arg(crt2));
        dialogos->clear();
    }

    QString k(int codigo) const { return QString::number(codigo); }
    QString tipo(const char *t) { return sobre->tipos().doy_Nombre(QString::fromLatin1(t)); }

    std::unique_ptr<Reportes> rep;
    int a = 0, b = 0, c = 0, p = 0, x = 0, nota = 0;
    int resguardoAnulado = 0;
    const QDate mayo1{2024, 5, 1}, mayo31{2024, 5, 31};
};
ORV_DB_TEST_SUITE(ReportesTest);

TEST_P(ReportesTest, IssuedDocumentsOfEveryTableInOneUnion)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const auto leo = [&](bool veoF, bool veoR, bool veoC, bool veoRes, const QString &cfe = QString()) {
        emitidos::documentos docs;
        rep->documentosEmitidos(docs, mayo1, mayo31, 0, 0, cfe, false, veoF, veoR, veoC, veoRes);
        QStringList t;
        for (const emitidos::documento &d : docs)
            t << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(d.fecha, d.codigo)
                     .arg(d.numero)
                     .arg(d.tipo, d.tipoLetra)
                     .arg(d.moneda)
                     .arg(d.total.texto(2))
                     .arg(d.anulado)
                     .arg(d.codCliente);
        return t;
    };
    const QString cr = k(clienteRut), cc = k(clienteCedula);
    // Latest first, then by type (receipts' empty type first) and number
    // descending; the withholding receipt's text date read as a date.
    EXPECT_EQ(
        leo(true, true, true, true),
        (QStringList{"04/05/2024|2|2|R00|R|858|200.00|1|" + cr, "04/05/2024|1|1|R00|R|858|600.00|0|" + cr,
                     "03/05/2024|" + k(b) + "|2|111|F|858|2440.00|0|" + cr,
                     "03/05/2024|" + k(nota) + "|1|112|C|858|122.00|0|" + cr, "03/05/2024|31|7|182|G|858|45.50|0|" + cr,
                     "02/05/2024|" + k(c) + "|1|101|F|858|610.00|0|" + cc,
                     "02/05/2024|" + k(x) + "|3|111|F|858|122.00|1|" + cr,
                     "02/05/2024|" + k(a) + "|1|111|F|858|1220.00|0|" + cr,
                     "02/05/2024|" + k(p) + "|0|111|F|858|366.00|0|" + cr}))
        << engine().toStdString();
    // Only credit notes of a type; only receipts; the withholding receipt
    // annulled by another.
    EXPECT_EQ(leo(false, false, true, false, QStringLiteral("112")).size(), 1);
    EXPECT_TRUE(leo(false, false, true, false, QStringLiteral("102")).isEmpty());
    EXPECT_EQ(leo(false, true, false, false),
              (QStringList{"04/05/2024|2|2|R00|R|858|200.00|1|" + cr, "04/05/2024|1|1|R00|R|858|600.00|0|" + cr}));
    resguardoAnulado = 7;
    EXPECT_EQ(leo(false, false, false, true), QStringList{"03/05/2024|31|7|182|G|858|45.50|1|" + cr});
    EXPECT_TRUE(leo(false, false, false, false).isEmpty());
    // The bounds take whole days.
    emitidos::documentos dia;
    rep->documentosEmitidos(dia, kFecha.addDays(1), kFecha.addDays(1), 0, 0, QString(), false, true, true, true, true);
    EXPECT_EQ(dia.Count(), 3);
}

// Numbers repeat across series: the annulment of receipt A 7 leaves the
// receipt B 7 that the invoice form issued in force.
TEST_P(ReportesTest, AWithholdingReceiptOfTheInvoiceFormIsAnnulledInItsOwnSeriesOnly)
{
    const int enA = guardo("182", clienteRut, 100, kFecha, 1, true);
    const int enB = guardo("182", clienteRut, 200, kFecha, 1, true);
    exec(db(), QStringLiteral("update TR000043 set numero = 7, serie = 'A' where codigo = %1").arg(enA));
    exec(db(), QStringLiteral("update TR000043 set numero = 7, serie = 'B' where codigo = %1").arg(enB));
    exec(db(), QStringLiteral("create table if not exists resg0001 (codigo integer, TipoCFE varchar(3), "
                              "Serie varchar(3), Nro integer, cliente integer, moneda integer, fecha varchar(8), "
                              "total double precision)"));
    resguardoAnulado = 7;
    emitidos::documentos docs;
    rep->documentosEmitidos(docs, mayo1, mayo31, 0, 0, QString(), false, false, false, false, true);
    QStringList anulados;
    for (const emitidos::documento &d : docs)
        anulados << d.codigo + u'|' + QString::number(d.anulado);
    anulados.sort();
    QStringList esperados{k(enA) + "|1", k(enB) + "|0"};
    esperados.sort();
    EXPECT_EQ(anulados, esperados) << engine().toStdString();
}

TEST_P(ReportesTest, IssuedDocumentsFilteredWithTheirTotals)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    Reportes::TotalesEmitidos t;
    const QString cli = QStringLiteral("IMPORTADORA DEL ESTE SRL"), ced = QStringLiteral("MARÍA JOSÉ NÚÑEZ");
    const QString t111 = tipo("111").toUpper(), t112 = tipo("112").toUpper(), t101 = tipo("101").toUpper(),
                  t182 = tipo("182").toUpper();
    const QString s = monedas->doy_signo_codigo(858);
    EXPECT_EQ(tabla(rep->filas_documentos_emitidos(mayo1, mayo31, 0, 858, QString(), true, true, true, true, true, t)),
              (QStringList{"04/05/2024|1|RECIBO|" + s + u'|' + cli + "|600.00 #1",
                           "04/05/2024|2|RECIBO (ANULADO)|" + s + u'|' + cli + "|200.00 #2",
                           "03/05/2024|1|" + t112 + u'|' + s + u'|' + cli + "|122.00 #" + k(nota),
                           "03/05/2024|2|" + t111 + u'|' + s + u'|' + cli + "|2440.00 #" + k(b),
                           "03/05/2024|7|" + t182 + u'|' + s + u'|' + cli + "|45.50 #31",
                           "02/05/2024|" + k(p) + "|PROFORMA - " + t111 + u'|' + s + u'|' + cli + "|366.00 #" + k(p),
                           "02/05/2024|1|" + t111 + u'|' + s + u'|' + cli + "|1220.00 #" + k(a),
                           "02/05/2024|1|" + t101 + u'|' + s + u'|' + ced + "|610.00 #" + k(c),
                           "02/05/2024|3|" + t111 + " (ANULADO)|" + s + u'|' + cli + "|122.00 #" + k(x)}))
        << engine().toStdString();
    // Invoices 1220 + 2440 + 610, the annulled one apart, proforma and
    // withholding receipt in none.
    EXPECT_EQ(t.tf.texto(2), QStringLiteral("4270.00"));
    EXPECT_EQ(t.tfa.texto(2), QStringLiteral("122.00"));
    EXPECT_EQ(t.tr.texto(2), QStringLiteral("600.00"));
    EXPECT_EQ(t.tra.texto(2), QStringLiteral("200.00"));
    EXPECT_EQ(t.tc.texto(2), QStringLiteral("122.00"));
    EXPECT_EQ(t.tca.texto(2), QStringLiteral("0.00"));

    // Without annulled ones, of one client.
    const QList<Reportes::Fila> filas =
        rep->filas_documentos_emitidos(mayo1, mayo31, clienteCedula, 0, QString(), false, true, true, true, true, t);
    EXPECT_EQ(tabla(filas), QStringList{"02/05/2024|1|" + t101 + u'|' + s + u'|' + ced + "|610.00 #" + k(c)});
    EXPECT_EQ(t.tf.texto(2), QStringLiteral("610.00"));
    EXPECT_EQ(t.tra.texto(2), QStringLiteral("0.00"));

    // Two currencies listed: no totals.
    guardo("101", clientePasaporte, 10, kFecha, 1);
    exec(db(), QStringLiteral("update TR000043 set moneda = 840 where cod_cli = %1").arg(clientePasaporte));
    EXPECT_EQ(
        rep->filas_documentos_emitidos(mayo1, mayo31, 0, 0, QString(), false, true, false, false, false, t).size(), 5);
    EXPECT_EQ(t.tf.texto(2), QStringLiteral("0.00"));
}

TEST_P(ReportesTest, DocumentsToExport)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString cli = QStringLiteral("IMPORTADORA DEL ESTE SRL"), ced = QStringLiteral("MARÍA JOSÉ NÚÑEZ");
    const QString pesos = monedas->doy_nombre(858);
    using E = Reportes::Exportables;
    // Not annulled, no proformas, by date and number.
    EXPECT_EQ(tabla(rep->filas_a_exportar(E::Facturas, mayo1, mayo31, 0, 0)),
              (QStringList{"1|02/05/2024|" + pesos + u'|' + cli + "|1220.00 #" + k(a),
                           "1|02/05/2024|" + pesos + u'|' + ced + "|610.00 #" + k(c),
                           "2|03/05/2024|" + pesos + u'|' + cli + "|2440.00 #" + k(b)}))
        << engine().toStdString();
    EXPECT_EQ(tabla(rep->filas_a_exportar(E::Facturas, mayo1, mayo31, clienteCedula, 858)).size(), 1);
    EXPECT_TRUE(rep->filas_a_exportar(E::Facturas, mayo1, mayo31, 0, 840).isEmpty());
    EXPECT_EQ(tabla(rep->filas_a_exportar(E::Recibos, mayo1, mayo31, 0, 0)),
              QStringList{"1|04/05/2024|" + pesos + u'|' + cli + "|600.00 #1"});
    EXPECT_EQ(tabla(rep->filas_a_exportar(E::Creditos, mayo1, mayo31, 0, 0)),
              QStringList{"1|03/05/2024|" + pesos + u'|' + cli + "|122.00 #" + k(nota)});
    EXPECT_TRUE(rep->filas_a_exportar(E::Creditos, mayo1, kFecha, 0, 0).isEmpty());
}

TEST_P(ReportesTest, InvoicesWithTheirBalanceAtADate)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString cli = QStringLiteral("IMPORTADORA DEL ESTE SRL"), ced = QStringLiteral("MARÍA JOSÉ NÚÑEZ");
    const QString t111 = tipo("111"), t101 = tipo("101");
    const QString conceptos = QStringLiteral("Flete internacional");
    const auto fila = [&](const char *nro, const QString &t, const char *dia, const QString &cliente,
                          QStringList importes, int clave) {
        QStringList l{QString::fromLatin1(nro), t, QString::fromLatin1(dia), cliente, QString(), conceptos};
        for (const QString &i : importes)
            l << i.rightJustified(15);
        return l.join(u'|') + " #" + k(clave);
    };
    const QString raya = QStringList(15, QStringLiteral("----")).join(u'|') + " #0";
    // At the end of the month: the annulled receipt and the proforma count
    // nothing; the credit note with its VAT.
    EXPECT_EQ(tabla(rep->filas_facturas_emitidas(mayo1, mayo31, mayo31, 0, 858, false)),
              (QStringList{fila("1", t111, "02/05/2024", cli,
                                {"0.00", "1000.00", "1000.00", "220.00", "1220.00", "0.00", "500.00", "720.00"}, a),
                           fila("1", t101, "02/05/2024", ced,
                                {"0.00", "500.00", "500.00", "110.00", "610.00", "0.00", "0.00", "610.00"}, c),
                           fila("2", t111, "03/05/2024", cli,
                                {"0.00", "2000.00", "2000.00", "440.00", "2440.00", "122.00", "0.00", "2318.00"}, b),
                           raya,
                           "TOTAL|----|----|----|----|----|" + m15("0.00") + u'|' + m15("3500.00") + u'|' +
                               m15("3500.00") + u'|' + m15("770.00") + u'|' + m15("4270.00") + u'|' + m15("122.00") +
                               u'|' + m15("500.00") + u'|' + m15("3648.00") + " #0"}))
        << engine().toStdString();
    // On the 2nd nothing was paid or credited yet; of one client.
    const QList<Reportes::Fila> antes = rep->filas_facturas_emitidas(mayo1, mayo31, kFecha, clienteRut, 858, true);
    ASSERT_EQ(antes.size(), 4);
    EXPECT_EQ(antes.at(0).textos.mid(11), (QStringList{m15("0.00"), m15("0.00"), m15("1220.00")}));
    EXPECT_EQ(antes.at(1).textos.mid(11), (QStringList{m15("0.00"), m15("0.00"), m15("2440.00")}));
    // A balance of exactly 0.50 is not a balance.
    exec(db(), QStringLiteral("update TR000047 set importe = 1219.5 where factura = %1").arg(a));
    EXPECT_EQ(rep->filas_facturas_emitidas(mayo1, mayo31, mayo31, clienteRut, 858, true).size(), 3);
    exec(db(), QStringLiteral("update TR000047 set importe = 1219.49 where factura = %1").arg(a));
    EXPECT_EQ(rep->filas_facturas_emitidas(mayo1, mayo31, mayo31, clienteRut, 858, true).size(), 4);
}

// The invoices of a period come by date, number and key whatever order
// their keys were given in; each with its lines' texts in their order, its
// addenda, and the master's name of its client (the name stored on the
// invoice when the master lacks the code).
TEST_P(ReportesTest, InvoicesOfAPeriodComeByDateWithTheirLinesAddendaAndClient)
{
    empresa_principal();
    const QDate junio(2024, 6, 1);
    const auto guardada = [&](const QDate &fecha, int cliente, const QStringList &adenda) {
        nueva(QStringLiteral("111"), cliente);
        f->fecha = fecha.startOfDay();
        linea(QStringLiteral("Flete"), 100);
        item_factura *exenta = linea(QStringLiteral("Seguro"), 10);
        exenta->iva = false;
        exenta->ivaIndicador = 1;
        exenta->TasaIVA = 0;
        f->adenda = adenda;
        EXPECT_TRUE(f->salvo()) << cuadros();
        return f->codigo;
    };
    const int tarde = guardada(junio.addDays(19), clienteRut, {QStringLiteral("Pago a 30 dias")});
    const int temprana = guardada(junio.addDays(9), clienteRut, {});
    const int huerfana = guardada(junio.addDays(9), clienteRut, {QStringLiteral("Uno"), QStringLiteral("Dos")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_LT(tarde, temprana);
    exec(db(), QStringLiteral("update TR000043 set cod_cli = 999999, cliente = 'GUARDADO SA' where codigo = %1")
                   .arg(huerfana));
    const QString t111 = tipo("111");
    const QStringList importes{m15("10.00"),  m15("100.00"), m15("110.00"), m15("22.00"),
                               m15("132.00"), m15("0.00"),   m15("0.00"),   m15("132.00")};
    const auto fila = [&](const char *numero, const QDate &fecha, const QString &cliente, const QString &adenda) {
        return QStringList{
                   QString::fromLatin1(numero),    t111, fecha.toString(QStringLiteral("dd/MM/yyyy")), cliente, adenda,
                   QStringLiteral("Flete, Seguro")} +
               importes;
    };
    for (const bool conSaldo : {false, true}) {
        const QList<Reportes::Fila> filas =
            rep->filas_facturas_emitidas(junio, junio.addDays(29), junio.addDays(29), 0, 858, conSaldo);
        ASSERT_EQ(filas.size(), 5) << conSaldo;
        EXPECT_EQ(filas.at(0).textos, fila("2", junio.addDays(9), clientes->doy_nombre(clienteRut), {}));
        EXPECT_EQ(filas.at(0).id.codigo, quint32(temprana));
        EXPECT_EQ(filas.at(1).textos,
                  fila("3", junio.addDays(9), QStringLiteral("GUARDADO SA"), QStringLiteral("Uno Dos")));
        EXPECT_EQ(filas.at(2).id.codigo, quint32(tarde));
        EXPECT_EQ(filas.at(2).textos,
                  fila("1", junio.addDays(19), clientes->doy_nombre(clienteRut), QStringLiteral("Pago a 30 dias")));
        EXPECT_EQ(filas.at(4).textos.mid(6).first(), m15("30.00"));
        EXPECT_EQ(filas.at(4).textos.last(), m15("396.00"));
    }
}

// An office bills many clients: past a few the listing reads every client's
// name at once, and each invoice is still named by its own client (one the
// master no longer has, by the name it was issued to), with or without the
// invoices already paid.
TEST_P(ReportesTest, InvoicesOfManyClientsAreEachNamedByItsOwnClient)
{
    empresa_principal();
    const QDate junio(2024, 6, 1);
    QStringList esperados;
    for (int i = 0; i < 20; ++i) {
        nueva(QStringLiteral("111"), clienteRut);
        f->fecha = junio.addDays(i).startOfDay();
        linea(QStringLiteral("Flete"), 100);
        ASSERT_TRUE(f->salvo()) << cuadros();
        int codigo = 999999;
        QString nombre = QStringLiteral("GUARDADO SA");
        if (i != 7) {
            clientes->inicializo();
            clientes->Nombre = QStringLiteral("CLIENTE %1 SA").arg(i, 2, 10, QLatin1Char('0'));
            clientes->TipoDocumento = tdRut;
            clientes->facturacion = 1;
            ASSERT_TRUE(clientes->salvo(false));
            codigo = clientes->Codigo;
            nombre = clientes->Nombre;
        }
        exec(db(), QStringLiteral("update TR000043 set cod_cli = %1, cliente = 'GUARDADO SA' where codigo = %2")
                       .arg(codigo)
                       .arg(f->codigo));
        esperados << nombre;
    }
    for (const bool conSaldo : {false, true}) {
        SCOPED_TRACE(conSaldo);
        const QList<Reportes::Fila> filas =
            rep->filas_facturas_emitidas(junio, junio.addDays(29), junio.addDays(29), 0, 858, conSaldo);
        ASSERT_EQ(filas.size(), 22);
        QStringList nombres;
        for (qsizetype i = 0; i < 20; ++i)
            nombres << filas.at(i).textos.value(3);
        EXPECT_EQ(nombres, esperados);
    }
}

// A line at the minimum rate, as the line dialog makes it (its taxed flag
// is only for the basic rate), carries VAT on the CFE: the issued-documents
// list and the paper print take it as taxed, with its VAT, so that exempt,
// taxed and VAT add up to the total the invoice stored.
TEST_P(ReportesTest, AMinimumRateLineIsTaxedOnTheListAndThePrint)
{
    empresa_principal();
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 1000);
    item_factura *exenta = linea(QStringLiteral("Gastos"), 150);
    exenta->iva = false;
    exenta->ivaIndicador = 1;
    exenta->TasaIVA = 0;
    item_factura *minima = linea(QStringLiteral("Seguro"), 200);
    minima->iva = false;
    minima->ivaIndicador = 2;
    minima->TasaIVA = 10;
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_DOUBLE_EQ(f->total, 1590.0);

    const QList<Reportes::Fila> filas = rep->filas_facturas_emitidas(kFecha, kFecha, kFecha, clienteRut, 858, false);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas.at(0).textos.mid(6), (QStringList{m15("150.00"), m15("1200.00"), m15("1350.00"), m15("240.00"),
                                                      m15("1590.00"), m15("0.00"), m15("0.00"), m15("1590.00")}));

    ASSERT_TRUE(f->cargo1(f->codigo));
    EXPECT_EQ(f->subtotalex().texto(2), QStringLiteral("150.00"));
    EXPECT_EQ(f->subtotalgr().texto(2), QStringLiteral("1200.00"));
    EXPECT_EQ(f->iva().texto(2), QStringLiteral("240.00"));
    EXPECT_EQ((f->subtotal() + f->iva()).texto(2), QStringLiteral("1590.00"));
    EXPECT_TRUE(f->doy_iva_linea(2));
    EXPECT_FALSE(f->doy_iva_linea(1));
}

// A line whose amount runs past the cent (a unit price of three decimals
// times its quantity) enters the CFE at the cent: the entry form's totals,
// the paper print and the issued-documents list take it at that amount, so
// what they show adds up to the total the invoice stored. Two lines of
// 3 x 3.335 = 10.005 are 10.00 each, 20.00 and 4.40 of VAT: 24.40, not
// 20.01 beside a total of 24.40.
TEST_P(ReportesTest, ALineAmountPastTheCentIsTakenAtTheCentItAdded)
{
    empresa_principal();
    configuracion->cantidadPorImporte = true;
    nueva(QStringLiteral("111"), clienteRut);
    for (int i = 0; i < 2; ++i) {
        item_factura *l = linea(QStringLiteral("Flete"), 3.335);
        l->Cantidad = 3;
    }
    EXPECT_EQ(f->doy_subtotal_enMemoria(0).texto_exacto(), QStringLiteral("20"));
    EXPECT_EQ(f->doy_total_enMemoria().texto_exacto(), QStringLiteral("24.4"));
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_DOUBLE_EQ(f->total, 24.40);

    const QList<Reportes::Fila> filas = rep->filas_facturas_emitidas(kFecha, kFecha, kFecha, clienteRut, 858, false);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas.at(0).textos.mid(6, 5),
              (QStringList{m15("0.00"), m15("20.00"), m15("20.00"), m15("4.40"), m15("24.40")}));

    ASSERT_TRUE(f->cargo1(f->codigo));
    EXPECT_EQ(f->doy_importe_linea(0).texto_exacto(), QStringLiteral("10"));
    EXPECT_EQ((f->subtotal() + f->iva()).texto_exacto(), QStringLiteral("24.4"));
}

TEST_P(ReportesTest, InvoicesAReceiptMayPay)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(tabla(rep->filas_facturas_con_saldo(clienteRut, 858)),
              (QStringList{"         1|--|" + m15("1220.00") + u'|' + m15("720.00") + " #" + k(a),
                           "         2|--|" + m15("2440.00") + u'|' + m15("2318.00") + " #" + k(b)}));
    // A stored balance that shows as 0.00 owes nothing.
    exec(db(), QStringLiteral("update TR000043 set saldo = 0.004 where codigo = %1").arg(a));
    EXPECT_EQ(rep->filas_facturas_con_saldo(clienteRut, 858).size(), 1);
    // A cash invoice keeps its balance until a receipt pays it.
    EXPECT_EQ(tabla(rep->filas_facturas_con_saldo(clienteCedula, 858)),
              QStringList{"         1|--|" + m15("610.00") + u'|' + m15("610.00") + " #" + k(c)});
    EXPECT_TRUE(rep->filas_facturas_con_saldo(clienteRut, 840).isEmpty());
    const orv::FilasLista lista = factura::filas_lista(rep->filas_facturas_con_saldo(clienteRut, 858));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).dato.value<id_en_lista>().codigo, quint32(b));
}

// A withholding receipt issued from the invoice form is kept among the
// invoices with its total as balance, but no receipt pays it and no credit
// note credits it.
TEST_P(ReportesTest, AWithholdingReceiptOfTheInvoiceFormIsNoInvoiceToPay)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const int resguardo = guardo("182", clienteRut, 45, kFecha, 1, true);
    exec(db(),
         QStringLiteral("update TR000043 set numero = 8, total = 45, saldo = 45 where codigo = %1").arg(resguardo));
    const auto codigos = [](const QList<factura::Fila> &filas) {
        QList<quint32> c;
        for (const factura::Fila &f : filas)
            c << f.id.codigo;
        return c;
    };
    const QList<quint32> pendientes{quint32(a), quint32(b)};
    EXPECT_EQ(codigos(rep->filas_facturas_con_saldo(clienteRut, 858)), pendientes) << engine().toStdString();
    EXPECT_EQ(codigos(f->filas_facturas_con_saldo(clienteRut, 858)), pendientes);
}

TEST_P(ReportesTest, CollectionsLeaveOutAnnulledReceipts)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString cli = QStringLiteral("IMPORTADORA DEL ESTE SRL");
    Dinero total;
    EXPECT_EQ(tabla(rep->filas_cobranza_del_periodo(mayo1, mayo31, 858, total)),
              (QStringList{"04/05/2024|1|" + cli + "|||" + m15("600.00") + " #1",
                           "|||CANCELACION DE FACTURA Nro: 1|" + m15("500.00") + "| #1",
                           "|||A CUENTA|" + m15("100.00") + "| #1", QString(24, u'-') + " #0"}))
        << engine().toStdString();
    EXPECT_EQ(total.texto(2), QStringLiteral("600.00"));
    // A day without receipts.
    total = Dinero(5);
    EXPECT_TRUE(rep->filas_cobranza_del_periodo(kFecha, kFecha, 858, total).isEmpty());
    EXPECT_EQ(total.texto(2), QStringLiteral("0.00"));
}

TEST_P(ReportesTest, ClientBalancesByTheOneRule)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString cli = QStringLiteral("IMPORTADORA DEL ESTE SRL"), dir = QStringLiteral("Av. Italia 4455");
    Dinero total;
    // The cash invoice and the proforma owe nothing; what was paid on
    // account counts against the invoices; the annulled receipt not at all.
    auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(tabla(*filas), QStringList{cli + u'|' + dir + "||2|1|1|" + m15("2938.00") + " #" + k(clienteRut)})
        << engine().toStdString();
    EXPECT_EQ(total.texto(2), QStringLiteral("2938.00"));
    TRepCliente *rc = rep->clientes.get_CodCli(clienteRut);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->TotalMontoFacturas.texto(2), QStringLiteral("3660.00"));
    EXPECT_EQ(rc->TotalMontoRecibos.texto(2), QStringLiteral("600.00"));
    EXPECT_EQ(rc->TotalMontoNotas.texto(2), QStringLiteral("122.00"));
    // At the 2nd: only invoice A, nothing paid yet.
    filas = rep->filas_saldo_cliente(kFecha, 858, false, clienteRut, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(tabla(*filas), QStringList{cli + u'|' + dir + "||1|0|0|" + m15("1220.00") + " #" + k(clienteRut)});

    // A client owing 0.99 (2937.01 more paid on account) is listed only
    // with saldoCero; the client of the cash invoice owes nothing either way.
    exec(db(), QStringLiteral("insert into TR000047 (numero, item, concepto, factura, importe, comision) "
                              "values (1, 9, 'A CUENTA', 0, 2937.01, 0)"));
    filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_TRUE(filas->isEmpty()) << tabla(*filas).join(u'\n').toStdString();
    filas = rep->filas_saldo_cliente(mayo31, 858, true, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(tabla(*filas).size(), 1);
    EXPECT_EQ(filas->value(0).textos.value(6), m15("0.99"));
    EXPECT_EQ(total.texto(2), QStringLiteral("0.99"));

    // The pass tells its progress to whoever asks; it opens no window.
    int avisos = 0;
    filas = rep->filas_saldo_cliente(mayo31, 858, true, 0, total, [&](int, int) { return ++avisos > 0; });
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(filas->size(), 1);
    EXPECT_GT(avisos, 0);
    EXPECT_EQ(total.texto(2), QStringLiteral("0.99"));
    EXPECT_TRUE(dialogos->progressCaptions.isEmpty());
}

// A client owing exactly 1.00 (2937.00 more paid on account) is a debtor:
// the listing leaves out only balances under one unit.
TEST_P(ReportesTest, AClientOwingExactlyOneIsListed)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    exec(db(), QStringLiteral("insert into TR000047 (numero, item, concepto, factura, importe, comision) "
                              "values (1, 9, 'A CUENTA', 0, 2937, 0)"));
    Dinero total;
    const auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    ASSERT_EQ(filas->size(), 1) << tabla(*filas).join(u'\n').toStdString();
    EXPECT_EQ(filas->value(0).textos.value(6), m15("1.00"));
    EXPECT_EQ(total.texto(2), QStringLiteral("1.00"));
}

// A credit note of two invoices adds its VAT once on both lines (4.41 on
// 20.06, not 2.21 on each): the invoices keep between them the cent their
// own VAT added, and their stored balances, the client's balance and the
// account invoice by invoice agree on it.
TEST_P(ReportesTest, ACreditNoteOfTwoInvoicesLeavesItsCentOnEveryBalance)
{
    empresa_principal();
    const int uno = guardo("111", clienteRut, 110.03, kFecha);
    const int dos = guardo("111", clienteRut, 110.03, kFecha);
    nueva_nota(QStringLiteral("112"), clienteRut);
    n->fecha = kFecha.addDays(1).startOfDay();
    linea_nota(uno, -1, 10.03);
    linea_nota(dos, -1, 10.03);
    n->total = 24.47; // as the form adds it
    ASSERT_TRUE(n->salvo()) << cuadros();
    EXPECT_EQ(filas_sql(db(), "select codigo, total, saldo from TR000043 order by codigo"),
              (QStringList{k(uno) + "|134.24|122.01", k(dos) + "|134.24|122"}));
    Dinero total;
    const auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(total.texto(2), QStringLiteral("244.01"));
    QStringList cuenta;
    for (const Reportes::Fila &f : rep->filas_cta_cte_por_factura(mayo1, mayo31, clienteRut, 858, false))
        cuenta << f.textos.value(4).trimmed() + u'|' + f.textos.value(5).trimmed();
    EXPECT_EQ(cuenta, (QStringList{"|134.24", "12.23|122.01", "|256.25", "12.24|244.01"}));
}

TEST_P(ReportesTest, ClientBalancesAtADateCountThatDaysDocumentsStoredWithATime)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    // Receipt 1 (500 of A, 100 on account) and the credit note on B as an
    // older release stored them, on the last day with the time of day
    // (PostgreSQL keeps the day alone).
    exec(db(), "update TR000046 set fecha = '2024-05-31 16:30:00' where numero = 1");
    exec(db(), QStringLiteral("update TR000051 set fecha = '2024-05-31 17:00:00' where codigo = %1").arg(nota));
    Dinero total;
    const auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(tabla(*filas), QStringList{QStringLiteral("IMPORTADORA DEL ESTE SRL|Av. Italia 4455||2|1|1|") +
                                         m15("2938.00") + " #" + k(clienteRut)});
    EXPECT_EQ(total.texto(2), QStringLiteral("2938.00"));
}

TEST_P(ReportesTest, ClientBalancesAtAPastDateCountWhatWasPaidSinceAsOwed)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    // June: the RUT client pays both invoices, and their stored balances
    // become 0.
    nuevo_recibo(3, clienteRut);
    r->fecha = QDate(2024, 6, 10).startOfDay();
    item(a, 720);
    item(b, 2318);
    ASSERT_TRUE(r->salvo()) << cuadros();
    ASSERT_EQ(filas_sql(db(), QStringLiteral("select saldo from TR000043 where codigo in (%1, %2)").arg(a).arg(b)),
              (QStringList{"0", "0"}));
    const QString fila = QStringLiteral("IMPORTADORA DEL ESTE SRL|Av. Italia 4455||2|1|1|");
    Dinero total;
    // At the end of May it still owed them.
    auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(tabla(*filas), QStringList{fila + m15("2938.00") + " #" + k(clienteRut)});
    EXPECT_EQ(total.texto(2), QStringLiteral("2938.00"));
    filas = rep->filas_saldo_cliente(mayo31, 858, false, clienteRut, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(filas->size(), 1);
    // At the end of June it owes nothing.
    filas = rep->filas_saldo_cliente(QDate(2024, 6, 30), 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    EXPECT_TRUE(filas->isEmpty()) << tabla(*filas).join(u'\n').toStdString();
}

// The clients come by name in plain character order (capitals first),
// whatever order the engine's collation gives them in, equal names by code;
// the kept clients too.
TEST_P(ReportesTest, ClientBalancesComeByNameInPlainCharacterOrder)
{
    TImpQuery q(db());
    const QStringList nombres{QStringLiteral("beta"), QStringLiteral("Alfa"), QStringLiteral("ZETA"),
                              QStringLiteral("alfa"), QStringLiteral("beta")};
    const QList<int> codigos{20001, 20002, 20003, 20004, 20000};
    for (int i = 0; i < nombres.size(); ++i) {
        const int codigo = codigos.at(i);
        sql::ejecuto(q, {QStringLiteral("insert into iclientes (codigo, nombre, direccion, telefono) values (%1, %2, "
                                        "'', '')")
                             .arg(codigo)
                             .arg(q.StrQuoted(nombres.at(i)))});
        sql::ejecuto(q, {QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, fecha, cod_cli, moneda, "
                                        "total, saldo, anulado, formapago) values (%1, %1, '111', 'A', %2, %1, 858, "
                                        "100, 100, 0, 1)")
                             .arg(codigo)
                             .arg(q.fecha_sql(kFecha))});
    }
    Dinero total;
    const auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total);
    ASSERT_TRUE(filas.has_value());
    QStringList listados;
    for (const Reportes::Fila &f : *filas)
        listados << f.textos.value(0) + u' ' + QString::number(f.id.codigo) + u' ' + f.textos.value(6).trimmed();
    EXPECT_EQ(listados, (QStringList{"Alfa 20002 100.00", "ZETA 20003 100.00", "alfa 20004 100.00", "beta 20000 100.00",
                                     "beta 20001 100.00"}));
    QStringList guardados;
    for (const TRepCliente &c : rep->clientes)
        if (nombres.contains(c.nombre))
            guardados << c.nombre + u' ' + QString::number(c.codigo);
    EXPECT_EQ(guardados, (QStringList{"Alfa 20002", "ZETA 20003", "alfa 20004", "beta 20000", "beta 20001"}));
    EXPECT_EQ(total.texto(2), QStringLiteral("500.00"));
}

// A client taken out of the master keeps its debts in the listing and in
// its total, under the name its latest invoice was issued to.
TEST_P(ReportesTest, ClientBalancesKeepADebtorGoneFromTheMaster)
{
    TImpQuery q(db());
    sql::ejecuto(q, {QStringLiteral("insert into iclientes (codigo, nombre, direccion, telefono) values (20010, "
                                    "'MERIDIANO SA', 'Rambla 1', '')")});
    const struct {
        int codigo, cliente;
        const char *nombre;
        const char *total;
    } facturas[] = {
        {20010, 20010, "MERIDIANO SA", "100"},
        {20011, 20011, "TRANSPORTES VIEJOS SRL", "250"},
        {20012, 20011, "TRANSPORTES DEL ANDEN SRL", "50.5"},
    };
    for (const auto &fa : facturas)
        sql::ejecuto(q,
                     {QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, fecha, cliente, cod_cli, "
                                     "moneda, total, saldo, anulado, formapago) values (%1, %1, '111', 'A', %2, %3, "
                                     "%4, 858, %5, %5, 0, 1)")
                          .arg(fa.codigo)
                          .arg(q.fecha_sql(kFecha), q.StrQuoted(QString::fromLatin1(fa.nombre)))
                          .arg(fa.cliente)
                          .arg(QString::fromLatin1(fa.total))});
    for (const int solo : {0, 20011}) {
        Dinero total;
        const auto filas = rep->filas_saldo_cliente(mayo31, 858, false, solo, total);
        ASSERT_TRUE(filas.has_value());
        QStringList listados;
        for (const Reportes::Fila &f : *filas)
            listados << f.textos.value(0) + u'|' + f.textos.value(3) + u'|' + f.textos.value(6).trimmed();
        if (solo == 0) {
            EXPECT_EQ(listados, (QStringList{"MERIDIANO SA|1|100.00", "TRANSPORTES DEL ANDEN SRL|2|300.50"}))
                << engine().toStdString();
            EXPECT_EQ(total.texto(2), QStringLiteral("400.50"));
        } else {
            EXPECT_EQ(listados, QStringList{"TRANSPORTES DEL ANDEN SRL|2|300.50"}) << engine().toStdString();
            EXPECT_EQ(total.texto(2), QStringLiteral("300.50"));
        }
    }
}

TEST_P(ReportesTest, TheBalancePassOverThousandsOfClientsShowsItsProgressAndCanBeCancelled)
{
    constexpr int kClientes = 5000;
    {
        TImpQuery q(db());
        Transaccion t(db());
        for (int i = 1; i <= kClientes; ++i) {
            const int codigo = 10000 + i;
            sql::ejecuto(q, {QStringLiteral("insert into iclientes (codigo, nombre, direccion, telefono) values (%1, "
                                            "'CLIENTE %2', 'CALLE %2', '')")
                                 .arg(codigo)
                                 .arg(i, 5, 10, QLatin1Char('0'))});
            sql::ejecuto(q, {QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, fecha, cod_cli, "
                                            "moneda, total, saldo, anulado, formapago) values (%1, %2, '111', 'A', %3, "
                                            "%4, 858, 100, 100, 0, 1)")
                                 .arg(codigo)
                                 .arg(i)
                                 .arg(q.fecha_sql(kFecha))
                                 .arg(codigo)});
        }
        t.confirmo();
    }
    const QStringList antes = todo();
    // The clerk cancels at the 40th client.
    QStringList pasos;
    const auto avance = [&](int hechos, int total) {
        pasos << QStringLiteral("%1/%2").arg(hechos).arg(total);
        return pasos.size() < 40;
    };
    Dinero total(7);
    EXPECT_FALSE(rep->filas_saldo_cliente(mayo31, 858, false, 0, total, avance).has_value());
    EXPECT_EQ(rep->clientes.Count(), 0);
    ASSERT_EQ(pasos.size(), 40);
    EXPECT_EQ(pasos.front(), QStringLiteral("1/5000"));
    EXPECT_EQ(pasos.back(), QStringLiteral("40/5000"));
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(dialogos->progressCaptions.isEmpty());

    // The balances of all the thousands are read in one statement, beside
    // the one that names the clients.
    const qint64 sentencias = db()->sentencias();
    const auto todas = rep->filas_saldo_cliente(mayo31, 858, false, 0, total, [](int, int) { return true; });
    ASSERT_TRUE(todas.has_value());
    EXPECT_EQ(total.texto(2), QStringLiteral("500000.00"));
    EXPECT_EQ(todas->size(), kClientes);
    EXPECT_EQ(db()->sentencias() - sentencias, 2);

    // One client of the thousands, to the end.
    pasos.clear();
    const auto filas = rep->filas_saldo_cliente(mayo31, 858, false, 12345, total, avance);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(total.texto(2), QStringLiteral("100.00"));
    EXPECT_EQ(pasos, QStringList{QStringLiteral("1/1")});
    ASSERT_EQ(filas->size(), 1);
    EXPECT_EQ(filas->at(0).textos.value(0), QStringLiteral("CLIENTE 02345"));
}

TEST_P(ReportesTest, CrtsInvoicedOrNot)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString cli = QStringLiteral("IMPORTADORA DEL ESTE SRL"), ced = QStringLiteral("MARÍA JOSÉ NÚÑEZ");
    const QString emp = empresa->doy_nombre(1);
    EXPECT_EQ(tabla(rep->filas_crts_facturados(0, true, QDate(), QDate())),
              QStringList{emp + u'|' + cli + u'|' + ced + "|UY123|FACTURADO|01/05/2024 #" + k(crt1)});
    EXPECT_EQ(tabla(rep->filas_crts_facturados(1, false, mayo1, mayo31)),
              QStringList{emp + u'|' + cli + u'|' + ced + "|UY124|NO FACTURADO|10/05/2024 #" + k(crt2)});
    EXPECT_TRUE(rep->filas_crts_facturados(0, false, mayo1, kFecha).isEmpty());
    EXPECT_TRUE(rep->filas_crts_facturados(2, true, QDate(), QDate()).isEmpty());
    // A CRT never stamped with its date shows none.
    exec(db(), QStringLiteral("update TR600004 set fechaemision = NULL where codigo = %1").arg(crt2));
    EXPECT_EQ(rep->filas_crts_facturados(0, false, QDate(), QDate()).value(0).textos.value(5), QString());
}

TEST_P(ReportesTest, AClientsAccountByDateAndByInvoice)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    // From the movements: invoices A, X (annulled, counting 0), B; the
    // proforma has none.
    const QStringList porFecha = tabla(rep->filas_cta_cte_por_fecha(mayo1, mayo31, clienteRut, 858, true));
    ASSERT_FALSE(porFecha.isEmpty()) << engine().toStdString();
    EXPECT_EQ(tabla(rep->filas_cta_cte_por_fecha(kFecha.addDays(1), mayo31, clienteRut, 858, false)).value(0),
              "03/05/2024|FACTURA|         2|" + m15("2440.00") + u'|' + m15("0.00") + u'|' + m15("3660.00") + " #" +
                  k(b))
        << porFecha.join(u'\n').toStdString();

    // Invoice by invoice, with what was paid, credited and paid on account.
    EXPECT_EQ(tabla(rep->filas_cta_cte_por_factura(mayo1, mayo31, clienteRut, 858, false)),
              (QStringList{"02/05/2024|FACTURA|         1|1220.00||" + m15("1220.00") + " #" + k(a),
                           "04/05/2024|RECIBO|         1||500.00|" + m15("720.00") + " #1",
                           "03/05/2024|FACTURA|         2|2440.00||" + m15("3160.00") + " #" + k(b),
                           "03/05/2024|NOTA DE CREDITO|         1||122.00|" + m15("3038.00") + " #1",
                           "04/05/2024|RECIBO|         1||100.00|" + m15("2938.00") + " #1"}))
        << engine().toStdString();
    // From the 3rd: invoice A owed 1220 the day before.
    EXPECT_EQ(
        rep->filas_cta_cte_por_factura(kFecha.addDays(1), mayo31, clienteRut, 858, false).value(0).textos.value(5),
        m15("3660.00"));
}

// A withholding receipt issued from the invoice form leaves its movement in
// the account, but is no debt of the client: both statements read from the
// movements stay as they were without it.
TEST_P(ReportesTest, AWithholdingReceiptOfTheInvoiceFormIsNoDebtOfTheAccountStatements)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const auto estados = [&] {
        return tabla(rep->filas_cta_cte_por_fecha(mayo1, mayo31, clienteRut, 858, true)) +
               tabla(rep->filas_cta_cte_por_factura(mayo1, mayo31, clienteRut, 858, true));
    };
    const QStringList antes = estados();
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (91, '90240001820', 'A', 1, 100000, '182', '20240101', '20991231', 1)");
    nueva(QStringLiteral("182"), clienteRut);
    f->fecha = kFecha.addDays(1).startOfDay();
    item_factura *l = linea(QStringLiteral("Retencion IRAE"), 45);
    l->iva = false;
    l->ivaIndicador = 0;
    l->TasaIVA = 0;
    l->CodRet = QStringLiteral("2183-001");
    l->tasaRet = 12;
    l->MntSujetoaRet = 375;
    l->ValRetPerc = 45;
    ASSERT_TRUE(f->salvo()) << cuadros();
    ASSERT_GT(f->numero, 0);
    ASSERT_EQ(cuenta(QStringLiteral("select count(*) from TR000045 where tipo = 'F' and documento = %1 and importe > 0")
                         .arg(f->codigo)),
              1);
    EXPECT_EQ(estados(), antes) << engine().toStdString();
}

} // namespace
