// SPDX-License-Identifier: LicenseRef-Orvelina
// Who owes what: the invoices falling due (list, spreadsheet and printed
// report show the same invoices), the invoices with a balance (stored or at
// a date) and the debtors, on the shared listing documents and on small
// cases of their own; the screens' checks; the main window's commands.
#include "documentoslistados.h"
#include "informestest.h"

#include "app/tprincipal.h"
#include "billing/cuentacorriente.h"
#include "billing/reportes.h"
#include "billing/saldos.h"
#include "entry/kitformulario.h"
#include "entry/tlistviewex.h"
#include "listings/tadeudados.h"
#include "listings/tcheques.h"
#include "listings/tcomi.h"
#include "listings/tfrmdeudores.h"
#include "listings/tvenc_fact.h"
#include "listings/vencimientos.h"
#include "masterdata/empresa.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Fixture for the listings built on the shared documents: SetUp stops early when the base setup
// was skipped or failed fatally, so documentos() never runs on a half-built database. Members are
// built in declaration order, so casa already holds its temporary directory when home is built
// from its path.
class VencimientosListadosTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Runs before every test of this suite; f1, f2, fd, fq, extra and r2 used below are read
        // only after it.
        documentos();
    }

    // The rows of these invoices as the due-date list shows them (number,
    // client, total, due date, balance), by number and key.
    QStringList por_vencer(const QList<std::pair<int, QString>> &facturas)
    {
        // Each pair is an invoice code and its expected balance text; the tuple puts the invoice
        // number first so sorting orders the rows by number, ties broken by code, as the list
        // shows them.
        QList<std::tuple<int, int, QString>> orden;
        for (const auto &[codigo, saldo] : facturas)
            orden << std::tuple{og->facturas->doy_Numero(codigo), codigo, saldo};
        std::sort(orden.begin(), orden.end());
        QStringList r;
        for (const auto &[numero, codigo, saldo] : orden) {
            // cargo1 loads one invoice into og->facturas, so the fields read on the next line
            // belong to this invoice only and are replaced on the next pass.
            og->facturas->cargo1(codigo);
            // The total is formatted with two decimals through Dinero and the due date as
            // dd/MM/yyyy, the list's own text forms.
            r << QStringList{QString::number(numero), og->clientes1->doy_nombre(og->facturas->cliente),
                             Dinero::de_double(og->facturas->total).texto(2),
                             og->facturas->vencimiento.date().toString(QStringLiteral("dd/MM/yyyy")), saldo}
                     .join(u'|');
        }
        return r;
    }

    QTemporaryDir casa;
    VariableEntorno home{"HOME", casa.path().toLocal8Bit()};
};
ORV_DB_TEST_SUITE(VencimientosListadosTest);

TEST_P(VencimientosListadosTest, TheDueDateListSpreadsheetAndPrintShowTheSameInvoices)
{
    // fd paid in full: it leaves the list and the paper alike; so do the
    // cash invoice, the proforma and the annulled invoice.
    recibo_de(r2 + 1, {{fd, 61}});
    // fd is left out because the receipt above pays its whole 61; every extra invoice is expected
    // with a balance of 12.20.
    QList<std::pair<int, QString>> esperadas{{f1, "598.00"}, {f2, "549.00"}, {fq, "366.00"}};
    for (const int e : std::as_const(extra))
        esperadas.append({e, QStringLiteral("12.20")});
    const QStringList filas = por_vencer(esperadas);

    Tvenc_fact f(og->fact, *og->empresas);
    f.desde->setText(QStringLiteral("01/12/2026"));
    f.hasta->setText(QStringLiteral("31/12/2026"));
    // BitBtn2 is the search button (the dates test below calls BitBtn2Click its Buscar); only
    // after it are there rows for the spreadsheet and print.
    f.BitBtn2->click();
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
    EXPECT_EQ(::cabeceras(f.lista), (QStringList{"Factura", "Cliente", "Importe", "Vencimiento", "Saldo"}));
    EXPECT_EQ(::filas(f.lista), filas);
    miro(&f, QStringLiteral("venc_fact"));

    // BitBtn1Click writes the spreadsheet and celdas_xlsx reads its cells by address: the title in
    // A1, headers in row 3, the first invoice in row 4, so n rows end at row 3 + n.
    const QJsonObject c = celdas_xlsx(f.BitBtn1Click());
    EXPECT_EQ(c.value("A1").toString(),
              QStringLiteral("FACTURAS CON FECHA DE VENCIMIENTO DESDE 01/12/2026 HASTA 31/12/2026"));
    EXPECT_EQ(c.value("A3").toString(), QStringLiteral("FACTURA"));
    EXPECT_EQ(c.value("E3").toString(), QStringLiteral("SALDO"));
    EXPECT_EQ(c.value("B4").toString(), filas[0].section(u'|', 1, 1));
    EXPECT_EQ(c.value("D4").toString(), QStringLiteral("2026-12-02")); // a date, whatever the desktop's order
    EXPECT_EQ(c.value("E4").toDouble(), 598);
    // The last data row holds 12.2, so an extra invoice sorts after f1, f2 and fq by number; the
    // next check proves no row follows it.
    EXPECT_EQ(c.value("E" + QString::number(3 + filas.size())).toDouble(), 12.2);
    EXPECT_FALSE(c.contains("A" + QString::number(4 + filas.size())));

    const QString pdf = casa.path() + QStringLiteral("/vencimientos.pdf");
    // Queues one answer for the print dialog that sends the output to a PDF inside casa;
    // ImprimirClick returns 1 when it printed.
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
    EXPECT_EQ(f.ImprimirClick(), 1);
    const QString texto = sin_espacios_de_mas(texto_pdf(pdf));
    EXPECT_TRUE(texto.contains(QLatin1String("FACTURAS CON FECHA DE VENCIMIENTO DESDE 01/12/2026 HASTA 31/12/2026")));
    EXPECT_TRUE(texto.contains(QLatin1String("FACTURA CLIENTE IMPORTE VENCIMIENTO SALDO")));
    // One printed line per listed invoice, with the list's figures (the
    // amount with its thousands separator).
    QStringList lineas = texto.split(u'\n').filter(QRegularExpression(QStringLiteral("\\d\\d/12/2026")));
    // The title line also contains December dates, so it is dropped to keep only one line per
    // invoice.
    lineas.removeIf([](const QString &l) { return l.contains(QLatin1String("FACTURAS CON")); });
    ASSERT_EQ(lineas.size(), filas.size()) << texto.toStdString();
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const QStringList t = filas[i].split(u'|');
        // The printed amount has a thousands separator: "1220.00" in the list reads "1,220.00" on
        // paper; the other amounts are below a thousand.
        const QString importe = t[2] == QLatin1String("1220.00") ? QStringLiteral("1,220.00") : t[2];
        // After whitespace is collapsed the printed columns are separated by one blank, so the
        // row's fields joined by spaces must match.
        EXPECT_EQ(lineas[i].trimmed(), QStringList({t[0], t[1], importe, t[3], t[4]}).join(u' '));
    }
}

TEST_P(VencimientosListadosTest, TheSpreadsheetIsTitledWithThePeriodOfTheListedInvoices)
{
    Tvenc_fact f(og->fact, *og->empresas);
    f.desde->setText(QStringLiteral("01/12/2026"));
    f.hasta->setText(QStringLiteral("31/12/2026"));
    f.BitBtn2->click();
    const int listadas = f.lista->topLevelItemCount();
    ASSERT_GT(listadas, 0);
    // Other dates typed afterwards, without searching again.
    f.desde->setText(QStringLiteral("20/12/2026"));
    f.hasta->setText(QStringLiteral("21/12/2026"));
    const QJsonObject c = celdas_xlsx(f.BitBtn1Click());
    EXPECT_EQ(c.value("A1").toString(),
              QStringLiteral("FACTURAS CON FECHA DE VENCIMIENTO DESDE 01/12/2026 HASTA 31/12/2026"));
    EXPECT_TRUE(c.contains("A" + QString::number(3 + listadas)));
    EXPECT_FALSE(c.contains("A" + QString::number(4 + listadas)));
    // Searched again, the title follows.
    f.BitBtn2->click();
    EXPECT_EQ(celdas_xlsx(f.BitBtn1Click()).value("A1").toString(),
              QStringLiteral("FACTURAS CON FECHA DE VENCIMIENTO DESDE 20/12/2026 HASTA 21/12/2026"));
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
}

TEST_P(VencimientosListadosTest, InvoicesWithABalanceStoredOrAtADate)
{
    Tadeudados f(og->fact, *og->monedas, *og->empresas);
    f.show();
    f.cmbmoneda->setCurrentText(og->monedas->doy_nombre(kPesos));
    // The date passed is taken as today, the same role hoy plays in the checks test below.
    f.BitBtn1Click(kDia(30));
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
    // Builds one expected row: number, issue date and client, then debit, credit and balance
    // right-justified to 15 characters, as the list pads them.
    const auto fila = [this](int codigo, const char *debe, const char *haber, const char *saldo) {
        og->facturas->cargo1(codigo);
        return QStringList{QString::number(og->facturas->numero),
                           og->facturas->fecha.date().toString(QStringLiteral("dd/MM/yyyy")),
                           og->clientes1->doy_nombre(og->facturas->cliente),
                           QString::fromLatin1(debe).rightJustified(15),
                           QString::fromLatin1(haber).rightJustified(15),
                           QString::fromLatin1(saldo).rightJustified(15)}
            .join(u'|');
    };
    // The stored balances: f1 paid 500 and credited 122.
    QStringList esperadas{fila(f1, "1220.00", "622.00", "598.00"), fila(fd, "61.00", "0.00", "61.00"),
                          fila(fq, "366.00", "0.00", "366.00")};
    for (const int e : std::as_const(extra))
        esperadas << fila(e, "12.20", "0.00", "12.20");
    // Sorts by the number as an integer, since comparing text would put "10" before "9".
    std::sort(esperadas.begin(), esperadas.end(), [](const QString &a, const QString &b) {
        return a.section(u'|', 0, 0).toInt() < b.section(u'|', 0, 0).toInt();
    });
    // Totals row: 1744.60 is 1220 + 61 + 366 plus 97.60 from the extras, and 1122.60 is 1744.60
    // less the 622 credited.
    esperadas << QStringList{QString(),
                             QString(),
                             QStringLiteral("TOTALES"),
                             QStringLiteral("1744.60").rightJustified(15),
                             QStringLiteral("622.00").rightJustified(15),
                             QStringLiteral("1122.60").rightJustified(15)}
                     .join(u'|');
    EXPECT_EQ(::filas(f.lista), esperadas);
    // With rows listed, print and Cancelar are enabled; an empty result leaves print disabled, as
    // checked further down.
    EXPECT_TRUE(f.print->isEnabled());
    EXPECT_TRUE(f.Cancelar->isEnabled());
    miro(&f, QStringLiteral("adeudados"));
    // printClick returns the path of the HTML page it wrote, read back here.
    const QString html = f.printClick();
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(pagina.contains(QLatin1String("Facturas con Saldo")));
    EXPECT_TRUE(pagina.contains(QLatin1String("1122.60")));

    // At the 9th: f1's receipt of the 10th is not counted yet, its credit
    // note of the 8th is; the extras are of the 12th.
    f.maskfi->setText(QStringLiteral("01/11/2026"));
    f.maskff->setText(QStringLiteral("09/11/2026"));
    // At the 9th f1 owes 1220 - 122 = 1098; the list holds f1, fd, fq and the totals row, four in
    // all, with no extra invoice.
    f.BitBtn1Click(kDia(30));
    EXPECT_EQ(::filas(f.lista).mid(0, 3),
              (QStringList{fila(f1, "1220.00", "122.00", "1098.00"), fila(fd, "61.00", "0.00", "61.00"),
                           fila(fq, "366.00", "0.00", "366.00")}));
    EXPECT_EQ(f.lista->topLevelItemCount(), 4);

    // Dollars: f2 only; the company typed must match.
    f.maskfi->clear();
    f.maskff->clear();
    f.cmbmoneda->setCurrentText(og->monedas->doy_nombre(kDolares));
    f.BitBtn1Click(kDia(30));
    EXPECT_EQ(::filas(f.lista).first(), fila(f2, "610.00", "61.00", "549.00"));
    // A company name no invoice carries lists nothing, which also disables print.
    f.empresas->setEditText(QStringLiteral("  OTRA EMPRESA "));
    f.BitBtn1Click(kDia(30));
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_FALSE(f.print->isEnabled());
    // The demo company typed with blanks around it matches again: f2 and its totals row.
    f.empresas->setEditText(QStringLiteral(" ") + kEmpresaDemo + u' ');
    f.BitBtn1Click(kDia(30));
    EXPECT_EQ(f.lista->topLevelItemCount(), 2);
}

// An invoice an older release stored without a key (codigo 0) is named by
// no receipt item nor credit-note line: those naming invoice 0 are on
// account, of any client and currency. Stored so, an invoice keeps its whole
// total as balance (a cash one is no debt of the account), and client A owes at the end of
// the month what its statement ends with: 598 + 61 + 366 - 100 on account =
// 925, whatever was put on account in dollars or by client B.
TEST_P(VencimientosListadosTest, AnInvoiceWithoutAKeyTakesNothingPutOnAccount)
{
    // Both notes name invoice 0, so they are on account; one is in dollars for client A, the other
    // belongs to client B, so neither may reduce client A's pesos balance.
    nota_de_cliente(clienteA, 0, kDolares, kDia(14), QStringLiteral("Bonificacion a cuenta"), 50, 61);
    nota_de_cliente(clienteB, 0, kPesos, kDia(14), QStringLiteral("Bonificacion a cuenta"), 10, 12.2);
    // A cash invoice for client A; listed as issued, it shows a balance of 122.00.
    const int contado = factura_de("111", clienteA, kPesos, kDia(15), 100, 0);
    ASSERT_FALSE(HasFailure());
    const QDate fin = kDia(30);
    const struct {
        const char *caso;
        int factura;
        // Tested with *c.adeudada, so an empty text expects no row with code 0 from
        // facturas_adeudadas.
        const char *adeudada; // credited and paid, balance; empty: not listed
        const char *listada;  // credited, paid, balance
    } casos[] = {
        {"on credit", fq, "0.00|366.00", "0.00|0.00|366.00"},
        {"cash", contado, "", "0.00|0.00|122.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString numero = QString::number(og->facturas->doy_Numero(c.factura)) + u'|';
        // Gives this case's invoice code 0; the update back at the end of the loop must run before
        // the next case, or two invoices would share code 0.
        exec(db(), QStringLiteral("update TR000043 set codigo = 0 where codigo = %1").arg(c.factura));

        QStringList adeudada;
        // Pesos, the whole month, and an empty company text; only the row whose code is 0 is kept.
        for (const FilaAdeudada &f : facturas_adeudadas(og->fact, kPesos, kDia(1), fin, QString()).filas)
            if (f.codigo == 0)
                adeudada << numero + f.haber.texto(2) + u'|' + f.saldo.texto(2);
        EXPECT_EQ(adeudada, *c.adeudada ? QStringList{numero + QLatin1String(c.adeudada)} : QStringList());
        QStringList listada;
        // Columns 11 to 13 of an issued-invoice row are credited, paid and balance; their padding
        // blanks are removed before joining them with bars.
        for (const Reportes::Fila &f :
             og->reportes->filas_facturas_emitidas(kDia(1), fin, fin, clienteA, kPesos, false))
            if (f.id.codigo == 0 && f.textos.value(0) + u'|' == numero)
                listada << numero + f.textos.mid(11, 3).replaceInStrings(QStringLiteral(" "), QString()).join(u'|');
        EXPECT_EQ(listada, QStringList{numero + QLatin1String(c.listada)});
        // The invoice's own balance, as a single one is read.
        TImpQuery q(db());
        // saldo_de_factura reads the balance of key 0 alone and must agree with the balance field
        // of the listed row.
        EXPECT_EQ(saldo_de_factura(q, 0).texto(2), QString::fromLatin1(c.listada).section(u'|', 2));

        Dinero total;
        // total is filled through its reference: 598 + 61 + 366 - 100 = 925 in pesos for client A,
        // the 122 cash invoice not included.
        og->reportes->filas_saldo_cliente(fin, kPesos, false, clienteA, total);
        EXPECT_EQ(total.texto(2), QStringLiteral("925.00"));
        feCuentaCorriente &cc = *og->estadoCuenta;
        // inicializar, cargo and calcularSaldoFinal run in this order before saldoFinal is read;
        // the statement must end with the same 925.
        cc.inicializar();
        cc.cargo(kDia(1), fin, clienteA, kPesos, false);
        cc.calcularSaldoFinal();
        EXPECT_EQ(cc.saldoFinal.texto(2), QStringLiteral("925.00"));
        exec(db(), QStringLiteral("update TR000043 set codigo = %1 where codigo = 0").arg(c.factura));
    }
}

// The transport program may keep a company's name padded with blanks, and
// the invoices copy the name as the company box showed it when they were
// issued. The company picked in either screen lists its invoices whether
// they were issued before or after the name was padded.
TEST_P(VencimientosListadosTest, ACompanyWithAPaddedNameListsItsInvoices)
{
    const QString relleno = empresa_rellena();
    relleno_la_empresa();
    // Counts the December invoices with the company box left as built, the figure each padded-name
    // search must reach.
    const int todas = [&] {
        Tvenc_fact v(og->fact, *og->empresas);
        v.desde->setText(QStringLiteral("01/12/2026"));
        v.hasta->setText(QStringLiteral("31/12/2026"));
        v.BitBtn2->click();
        return v.lista->topLevelItemCount();
    }();
    ASSERT_GT(todas, 0);
    // ASSERT_EQ inside this lambda returns only from the lambda, so a failed company pick skips
    // the remaining checks in it but not the final message check.
    por_nombre_en_las_facturas([&] {
        Tvenc_fact v(og->fact, *og->empresas);
        // MatchExactly picks the entry holding the padded text itself, blanks included.
        v.empresas->setCurrentIndex(v.empresas->findText(relleno, Qt::MatchExactly));
        ASSERT_EQ(v.empresas->currentText(), relleno);
        v.desde->setText(QStringLiteral("01/12/2026"));
        v.hasta->setText(QStringLiteral("31/12/2026"));
        v.BitBtn2->click();
        EXPECT_EQ(v.lista->topLevelItemCount(), todas);

        Tadeudados a(og->fact, *og->monedas, *og->empresas);
        a.show();
        a.cmbmoneda->setCurrentText(og->monedas->doy_nombre(kDolares));
        a.empresas->setCurrentIndex(a.empresas->findText(relleno, Qt::MatchExactly));
        ASSERT_EQ(a.empresas->currentText(), relleno);
        a.BitBtn1Click(kDia(30));
        // Two rows: f2 in dollars and the totals row.
        EXPECT_EQ(a.lista->topLevelItemCount(), 2);
    });
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
}

TEST_P(VencimientosListadosTest, DebtorsOweTheirCreditInvoicesBalances)
{
    TfrmDeudores f(*og->facturas);
    f.cargo_form();
    // Each row is name, an identifier, the dollars balance and the pesos balance; ACME's 1025
    // pesos is 598 + 61 + 366, and Juan Perez's 97.60 is the extras' balance.
    EXPECT_EQ(::filas(f.lista), (QStringList{
                                    "ACME URUGUAY SA|211111110015|" + QStringLiteral("549.00").rightJustified(15) +
                                        u'|' + QStringLiteral("1025.00").rightJustified(15),
                                    "JUAN PEREZ|12345672|" + QStringLiteral("0.00").rightJustified(15) + u'|' +
                                        QStringLiteral("97.60").rightJustified(15),
                                }));
    EXPECT_EQ(f.saldoDolar->text(), QStringLiteral("549.00"));
    // The pesos total 1025 + 97.60 is shown with a thousands separator, unlike the list cells.
    EXPECT_EQ(f.saldopeso->text(), QStringLiteral("1,122.60"));
    miro(&f, QStringLiteral("frmDeudores"));
    const QJsonObject c = celdas_xlsx(f.btnExcelClick());
    EXPECT_EQ(c.value("A1").toString(), QStringLiteral("Listado de deudores"));
    // ACME's pesos balance sits in D5, the first data row of the spreadsheet.
    EXPECT_EQ(c.value("D5").toDouble(), 1025);
    EXPECT_FALSE(f.btnVistaPreviaClick().isEmpty());
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
}

TEST_P(VencimientosListadosTest, TheMainWindowOpensTheseListings)
{
    TPrincipal p;
    p.setObjetos(og.get());
    const char *const comandos[] = {"CalculodeComisiones1", "ChequesDiferidos1", "VencimientodeFacturas1", "Adeudados1",
                                    "ResumendeDeudores1"};
    // Every one of the five commands must be enabled once the objects are set.
    for (const char *c : comandos)
        EXPECT_TRUE(p.accion(QLatin1String(c))->isEnabled()) << c;
    int deudores = 0;
    // answerForm registers what runs when a form of that type is shown; only the debtors form
    // records something, its row count.
    dialogos.answerForm<Tcomi>([](Tcomi &) {});
    dialogos.answerForm<Tcheques>([](Tcheques &) {});
    dialogos.answerForm<Tvenc_fact>([](Tvenc_fact &) {});
    dialogos.answerForm<Tadeudados>([](Tadeudados &) {});
    dialogos.answerForm<TfrmDeudores>([&deudores](TfrmDeudores &f) { deudores = f.lista->topLevelItemCount(); });
    for (const char *c : comandos)
        p.ejecuto_comando(QLatin1String(c));
    // The names of the forms shown, in the order the commands were run.
    EXPECT_EQ(dialogos.forms, (QStringList{"comi", "cheques", "venc_fact", "adeudados", "frmDeudores"})) << cuadros();
    EXPECT_EQ(deudores, 2);
}

// ---------------------------------------------------------------- small cases

class VencimientosTest : public InformesTest {};
ORV_DB_TEST_SUITE(VencimientosTest);

TEST_P(VencimientosTest, ACentIsADebtAndTheLastDayCountsWhole)
{
    const int acme = cliente("ACME URUGUAY SA");
    Factura f;
    f.cliente = acme;
    f.fecha = QDate(2024, 5, 1);
    f.lineas = {{100}};
    struct Caso {
        int codigo;
        double total;
        QDate vencimiento;
        bool listada;
    } casos[] = {
        {201, 100.005, QDate(2024, 6, 10), false},                                       // half a cent rounds to none
        {202, 100.01, QDate(2024, 6, 10), true},   {203, 150, QDate(2024, 6, 30), true}, // due on the last day
        {204, 150, QDate(2024, 7, 1), false},                                            // the day after
        {205, 150, QDate(2024, 6, 1), true},                                             // the first day
    };
    for (const Caso &k : casos) {
        f.codigo = k.codigo;
        f.numero = k.codigo;
        f.total = k.total;
        f.vencimiento = k.vencimiento;
        factura(f);
        // One receipt of 100 per invoice, dated in May, before the June range.
        recibo(k.codigo, QDate(2024, 5, 2), acme, {{k.codigo, 100}});
    }
    QList<int> listadas;
    // June 1 to June 30 with an empty company text: due dates on either end are included, July 1
    // is not.
    for (const FilaVencimiento &v : facturas_por_vencer(og->fact, QDate(2024, 6, 1), QDate(2024, 6, 30), QString()))
        listadas << v.codigo;
    for (const Caso &k : casos)
        EXPECT_EQ(listadas.contains(k.codigo), k.listada) << k.codigo;
    // The first row carries 0.01, which only invoice 202 leaves (100.01 less 100).
    EXPECT_EQ(facturas_por_vencer(og->fact, QDate(2024, 6, 1), QDate(2024, 6, 30), QString()).at(0).saldo.texto(2),
              QStringLiteral("0.01"));
    // The company filter compares the stored text.
    EXPECT_TRUE(
        facturas_por_vencer(og->fact, QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("ORVELINA SA")).isEmpty());
}

TEST_P(VencimientosTest, TheBalanceAtTheLastDayCountsItsReceiptsStoredWithATime)
{
    const int acme = cliente("ACME URUGUAY SA");
    Factura f;
    f.cliente = acme;
    f.fecha = QDate(2024, 5, 10);
    f.lineas = {{1000}};
    f.total = 1000;
    // Two invoices of 1000 each, both dated May 10.
    for (const int codigo : {401, 402}) {
        f.codigo = codigo;
        f.numero = codigo;
        factura(f);
    }
    // 401 paid in full on the last day, as an older release stored the
    // receipt: with the time of day (PostgreSQL keeps the day alone).
    recibo(401, QDate(2024, 5, 31), acme, {{401, 1000}});
    // Gives the receipt a time of day; with May 31 as the last day the receipt must still count,
    // so 401 drops out.
    exec(og->fact, "update TR000046 set fecha = '2024-05-31 16:30:00' where numero = 401");
    // 402 is the only invoice left, with its whole 1000 as balance.
    const Adeudados a = facturas_adeudadas(og->fact, 858, QDate(2024, 5, 1), QDate(2024, 5, 31), QString());
    ASSERT_EQ(a.filas.size(), 1);
    EXPECT_EQ(a.filas[0].codigo, 402);
    EXPECT_EQ(a.saldo.texto(2), QStringLiteral("1000.00"));
}

TEST_P(VencimientosTest, AStoredBalanceOfOneIsNotListed)
{
    const int acme = cliente("ACME URUGUAY SA");
    Factura f;
    f.cliente = acme;
    f.fecha = QDate(2024, 5, 1);
    f.lineas = {{100}};
    // Only stored balances differ here: exactly 1 is not listed, 1.01 is.
    for (const auto &[codigo, saldo] : {std::pair{301, 1.0}, std::pair{302, 1.01}}) {
        f.codigo = codigo;
        f.numero = codigo;
        f.saldo = saldo;
        factura(f);
    }
    // Null dates make the listing read the stored balance.
    const Adeudados a = facturas_adeudadas(og->fact, 858, QDate(), QDate(), QString());
    ASSERT_EQ(a.filas.size(), 1);
    EXPECT_EQ(a.filas[0].codigo, 302);
    EXPECT_EQ(a.saldo.texto(2), QStringLiteral("1.01"));
}

// With dates the balance is the one at the last day, and it too must pass
// one unit: 101 less 100 received is not listed, 101.01 less 100 is.
TEST_P(VencimientosTest, ABalanceOfOneAtTheDateIsNotListed)
{
    const int acme = cliente("ACME URUGUAY SA");
    Factura f;
    f.cliente = acme;
    f.fecha = QDate(2024, 5, 1);
    f.lineas = {{100}};
    // Each invoice receives 100: 311 leaves 1.00 and is not listed, 312 leaves 1.01 and is.
    for (const auto &[codigo, total] : {std::pair{311, 101.0}, std::pair{312, 101.01}}) {
        f.codigo = codigo;
        f.numero = codigo;
        f.total = total;
        factura(f);
        recibo(codigo, QDate(2024, 5, 2), acme, {{codigo, 100}});
    }
    const Adeudados a = facturas_adeudadas(og->fact, 858, QDate(2024, 5, 1), QDate(2024, 5, 31), QString());
    ASSERT_EQ(a.filas.size(), 1);
    EXPECT_EQ(a.filas[0].codigo, 312);
    EXPECT_EQ(a.saldo.texto(2), QStringLiteral("1.01"));
}

TEST_P(VencimientosTest, TheBalanceScreenChecksInOrder)
{
    Tadeudados f(og->fact, *og->monedas, *og->empresas);
    f.show();
    // Before any search both print and Cancelar are disabled.
    EXPECT_FALSE(f.print->isEnabled());
    EXPECT_FALSE(f.Cancelar->isEnabled());
    // Passed as today: a start date of the 16th is after it, the 15th is not.
    const QDate hoy(2024, 6, 15);
    struct Caso {
        bool moneda;
        const char *desde, *hasta;
        const char *mensaje, *foco;
    } casos[] = {
        {false, "", "", "Debe seleccionar la moneda", "cmbmoneda"},
        {true, "", "30/06/2024", "La fecha desde es incorrecta", "maskfi"},
        {true, "01/06/2024", "31/06/2024", "La fecha hasta es incorrecta", "maskff"},
        {true, "16/06/2024", "30/06/2024", "La fecha desde es posterior a hoy", "maskfi"},
        {true, "10/06/2024", "09/06/2024", "La fecha desde es posterior a la fecha hasta", "maskfi"},
        {true, "", "", nullptr, nullptr},
        {true, "01/06/2024", "15/06/2024", nullptr, nullptr},
    };
    for (const Caso &c : casos) {
        // Index -1 leaves no currency selected.
        f.cmbmoneda->setCurrentIndex(c.moneda ? 0 : -1);
        f.maskfi->setText(QLatin1String(c.desde));
        f.maskff->setText(QLatin1String(c.hasta));
        // Messages are cleared before each case, so only that case's messages are compared.
        dialogos.clear();
        f.BitBtn1Click(hoy);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  c.mensaje ? QStringList{QLatin1String(c.mensaje)} : QStringList())
            << c.desde << " " << c.hasta;
        // Only failing cases name the widget that must take the focus.
        if (c.foco) {
            EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
        }
        // Nothing found: no totals, no print.
        EXPECT_EQ(f.lista->topLevelItemCount(), 0);
        EXPECT_FALSE(f.print->isEnabled());
    }
}

TEST_P(VencimientosTest, AnEmptyDebtorListIsNotExported)
{
    TfrmDeudores f(*og->facturas);
    f.cargo_form();
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_EQ(f.saldopeso->text(), QStringLiteral("0.00"));
    // With an empty list neither the spreadsheet nor the preview returns a path; each raises the
    // same error, two messages in all.
    EXPECT_TRUE(f.btnExcelClick().isEmpty());
    EXPECT_TRUE(f.btnVistaPreviaClick().isEmpty());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), (QStringList{"No hay items en la lista para generar el archivo",
                                                                "No hay items en la lista para generar el archivo"}));
    // No file may be left under casa's Documents folder.
    EXPECT_TRUE(QDir(casa.path() + QStringLiteral("/Documents")).entryList(QDir::Files).isEmpty());
}

TEST_P(VencimientosTest, TheDueDateScreenChecksItsDates)
{
    Tvenc_fact f(og->fact, *og->empresas);
    // Opened on June 1, the end date box reads July 1.
    f.FormCreate(QDate(2024, 6, 1));
    EXPECT_EQ(f.hasta->text(), QStringLiteral("01/07/2024"));
    // The company box begins with an empty entry and also lists ORVELINA SA.
    EXPECT_EQ(::items(f.empresas).value(0), QString());
    EXPECT_TRUE(::items(f.empresas).contains(QStringLiteral("ORVELINA SA")));
    struct Caso {
        const char *desde, *hasta;
        int boton; // 0 Buscar, 1 Mostrar, 2 Imprimir
        const char *mensaje, *foco;
    } casos[] = {
        {"", "30/06/2024", 0, "La fecha desde es incorrecta", "desde"},
        {"01/06/2024", "", 0, "La fecha hasta es incorrecta", "hasta"},
        {"01/06/2024", "", 1, "La fecha hasta es incorrecta", "hasta"},
        {"01/06/2024", "", 2, "La fecha es incorrecta", "hasta"},
        {"", "", 2, "La fecha desde es incorrecta", "desde"},
        {"30/06/2024", "01/06/2024", 0, "La fecha desde no puede ser mayor que la fecha hasta.", "desde"},
    };
    for (const Caso &c : casos) {
        f.desde->setText(QLatin1String(c.desde));
        f.hasta->setText(QLatin1String(c.hasta));
        dialogos.clear();
        if (c.boton == 0)
            f.BitBtn2Click();
        else if (c.boton == 1)
            EXPECT_TRUE(f.BitBtn1Click().isEmpty());
        else
            EXPECT_EQ(f.ImprimirClick(), 0);
        // Each case raises exactly one error, and the focus moves to the box named in the case.
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
    }
    // No failed case may reach the print dialog's copies question.
    EXPECT_TRUE(dialogos.copiesOffered.isEmpty());
}

} // namespace
