// SPDX-License-Identifier: LicenseRef-Orvelina
// The deferred cheques of a period: which instruments are listed, and the
// totals of three currencies, each in its own total, the same on the list,
// in the spreadsheet (read back with openpyxl) and on the printed report
// (a PDF read back with pdftotext).
#include "informestest.h"

#include "entry/kitformulario.h"
#include "listings/chequesdiferidos.h"
#include "listings/tcheques.h"

#include <QFile>
#include <QPushButton>

namespace {

// A day of June 2024, the period every test lists.
QDate junio(int dia) { return QDate(2024, 6, dia); }

class ChequesDiferidosTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Dollars, pesos and euros (902 in the currency table), out of
        // order of due date; a bank named by its stored text; an account
        // with leading zeros.
        Cheque c;
        c.numero = QStringLiteral("A-100");
        c.sucursal = QStringLiteral("CENTRO");
        c.librador = QStringLiteral("ACME URUGUAY SA");
        c.cuenta = QStringLiteral("00123");
        c.recibo = 10;
        c.vencimiento = junio(10);
        c.moneda = 840;
        c.importe = 1500.5;
        cheque(c);
        c.numero = QStringLiteral("B-200");
        c.vencimiento = junio(1);
        c.moneda = 858;
        c.importe = 20000;
        // Bank 2 shows as BANCO ITAU on the expected list.
        c.banco = 2;
        cheque(c);
        c.numero = QStringLiteral("C-300");
        c.vencimiento = junio(30);
        c.moneda = 902;
        c.importe = 250.25;
        // Bank 0 with a stored name: the list shows that name.
        c.banco = 0;
        c.nombreBanco = QStringLiteral("BANCO SANTANDER");
        cheque(c);
        c.numero = QStringLiteral("D-400");
        c.vencimiento = junio(15);
        c.moneda = 858;
        c.importe = 1000.10;
        c.banco = 1;
        c.nombreBanco.clear();
        cheque(c);
        // Not listed: a cheque of the day, one due the day after the
        // period, one due the day before.
        c.numero = QStringLiteral("E-500");
        // Same due date and currency as D-400; it is left out only by its kind.
        c.documento = QStringLiteral("CHEQUE DIA");
        cheque(c);
        // Back to the deferred kind: these two fall one day outside each end of June.
        c.documento = QStringLiteral("CHEQUE DIFERIDO");
        c.vencimiento = QDate(2024, 7, 1);
        cheque(c);
        c.vencimiento = QDate(2024, 5, 31);
        cheque(c);
    }

    ChequesDiferidos leo(const QDate &desde = junio(1), const QDate &hasta = junio(30))
    {
        // Reads through the same ListadoCheques the screen is built with.
        return ListadoCheques(og->fact, og->aduana, og->monedas).leo(desde, hasta);
    }

    std::unique_ptr<Tcheques> pantalla()
    {
        // The screen, with its dates set to all of June.
        auto f = std::make_unique<Tcheques>(ListadoCheques(og->fact, og->aduana, og->monedas));
        f->desde->setText(QStringLiteral("01/06/2024"));
        f->hasta->setText(QStringLiteral("30/06/2024"));
        return f;
    }
};
ORV_DB_TEST_SUITE(ChequesDiferidosTest);

TEST_P(ChequesDiferidosTest, EachCurrencyHasItsOwnTotalOnTheList)
{
    // Rows come in order of due date, not of entry: B-200 (1 June), A-100 (10), D-400 (15), C-300
    // (30). The euro cheque has 0.00 in both the dollar and peso columns, and its amount as "EUR
    // 250.25" in the last one. Totals: dollars 1500.50, pesos 20000 + 1000.10 = 21000.10, and
    // euros in a row of their own. Total rows are marked "T " here.
    const orv::Listado l = listado_cheques(leo());
    QStringList filas;
    for (const orv::FilaListado &f : l.filas)
        filas << (f.total ? QStringLiteral("T ") : QString()) + f.textos.join(u'|');
    EXPECT_EQ(filas, (QStringList{
                         "BANCO ITAU|B-200|CENTRO|ACME URUGUAY SA|00123|01/06/2024|0.00|20000.00|10|",
                         "BANCO REPUBLICA|A-100|CENTRO|ACME URUGUAY SA|00123|10/06/2024|1500.50|0.00|10|",
                         "BANCO REPUBLICA|D-400|CENTRO|ACME URUGUAY SA|00123|15/06/2024|0.00|1000.10|10|",
                         "BANCO SANTANDER|C-300|CENTRO|ACME URUGUAY SA|00123|30/06/2024|0.00|0.00|10|EUR 250.25",
                         "T |||||TOTALES:|1500.50|21000.10||",
                         "T |||||TOTAL EUR:||||250.25",
                     }));
    EXPECT_EQ(l.columnas.last().titulo, QStringLiteral("OTRA MONEDA"));
    // The first and last days count whole.
    EXPECT_EQ(leo(junio(30), junio(30)).filas.size(), 1);
    // 2 to 9 June catches nothing: B-200 on the 1st and A-100 on the 10th fall just outside.
    EXPECT_EQ(leo(junio(2), junio(9)).filas.size(), 0);
}

TEST_P(ChequesDiferidosTest, AChequeOfAnAnnulledReceiptIsNotListed)
{
    // Receipt 11 annulled, 12 live, each with a deferred cheque in pesos.
    const int acme = cliente("ACME URUGUAY SA");
    // The last argument of recibo sets receipt 11 apart as the annulled one.
    recibo(11, junio(1), acme, {{0, 300}}, 1);
    recibo(12, junio(1), acme, {{0, 400}});
    Cheque c;
    c.numero = QStringLiteral("F-600");
    c.vencimiento = junio(20);
    c.importe = 300;
    c.recibo = 11;
    cheque(c);
    c.numero = QStringLiteral("G-700");
    c.importe = 400;
    c.recibo = 12;
    cheque(c);
    const ChequesDiferidos l = leo();
    QStringList numeros;
    for (const FilaCheque &f : l.filas)
        numeros << f.numero;
    // G-700, due 20 June, falls between D-400 and C-300, and F-600 is missing. The pesos total
    // rises by 400 only: 21000.10 + 400 = 21400.10.
    EXPECT_EQ(numeros, (QStringList{"B-200", "A-100", "D-400", "G-700", "C-300"}));
    EXPECT_EQ(l.pesos.texto(2), QStringLiteral("21400.10"));
}

// Instruments stored by older releases under the kind's name as the other
// program's catalogue kept it: padded to the column, or in small letters.
TEST_P(ChequesDiferidosTest, AChequeStoredUnderAPaddedOrSmallLetterKindIsListed)
{
    const struct {
        const char *numero, *documento;
    } viejos[] = {{"H-800", "CHEQUE DIFERIDO     "}, {"I-900", "Cheque Diferido"}, {"J-950", "CHEQUE DIA   "}};
    int codigo = 900;
    // Written straight to the table with codes 900 to 902, all in pesos for 50 and due 20 June.
    // arg fills %1 with the code, %2 and %3 with kind and number, and %4 with the date.
    for (const auto &v : viejos)
        exec(og->fact,
             QStringLiteral("insert into C0000016 (codigo, recibo, documento, IDBanco, numero, moneda, "
                            "vencimiento, importe, tipocambio) values (%1, 10, '%2', 1, '%3', 858, %4, 50, 0)")
                 .arg(codigo++)
                 .arg(QLatin1String(v.documento), QLatin1String(v.numero))
                 .arg(TImpQuery(og->fact).fecha_sql(junio(20))));
    const ChequesDiferidos l = leo();
    QStringList numeros;
    for (const FilaCheque &f : l.filas)
        numeros << f.numero;
    // The padded and the small-letter deferred kinds are listed, but the padded CHEQUE DIA is not:
    // 21000.10 + 50 + 50 = 21100.10.
    EXPECT_EQ(numeros, (QStringList{"B-200", "A-100", "D-400", "H-800", "I-900", "C-300"}));
    EXPECT_EQ(l.pesos.texto(2), QStringLiteral("21100.10"));
}

TEST_P(ChequesDiferidosTest, TheSpreadsheetAndThePrintCarryTheListsTotals)
{
    auto f = pantalla();
    // BitBtn1Click writes the spreadsheet and returns its path; the cells are read back keyed by
    // address.
    const QString libro = f->BitBtn1Click();
    ASSERT_FALSE(libro.isEmpty());
    const QJsonObject c = celdas_xlsx(libro);
    EXPECT_EQ(c.value("A1").toString(),
              QStringLiteral("CHEQUES DIFERIDOS CON FECHA DE VENCIMIENTO DESDE 01/06/2024 HASTA 30/06/2024"));
    EXPECT_FALSE(c.contains("A2"));
    EXPECT_EQ(c.value("B3").toString(), QStringLiteral("N° CHEQUE"));
    EXPECT_EQ(c.value("G3").toString(), QStringLiteral("IMPORTE U$S"));
    EXPECT_EQ(c.value("J3").toString(), QStringLiteral("OTRA MONEDA"));
    // The account keeps its leading zeros as text, and the due date comes back as an ISO date.
    EXPECT_EQ(c.value("E4").toString(), QStringLiteral("00123"));
    EXPECT_EQ(c.value("F4").toString(), QStringLiteral("2024-06-01")); // a date, whatever the desktop's order
    EXPECT_EQ(c.value("H4").toDouble(), 20000);
    EXPECT_EQ(c.value("I4").toDouble(), 10);
    // The euro cheque: in neither the dollar nor the peso column.
    EXPECT_EQ(c.value("G7").toDouble(), 0);
    EXPECT_EQ(c.value("H7").toDouble(), 0);
    EXPECT_EQ(c.value("J7").toString(), QStringLiteral("EUR 250.25"));
    EXPECT_EQ(c.value("F8").toString(), QStringLiteral("TOTALES:"));
    EXPECT_EQ(c.value("G8").toDouble(), 1500.5);
    EXPECT_EQ(c.value("H8").toDouble(), 21000.1);
    EXPECT_EQ(c.value("F9").toString(), QStringLiteral("TOTAL EUR:"));
    EXPECT_EQ(c.value("J9").toDouble(), 250.25);
    // Cells with a value: the title 1, headers 10, three cheques of 9 each (no OTRA MONEDA), the
    // euro cheque's 10, the totals row's 3 (F, G, H) and the euro total's 2 (F, J), giving 53.
    EXPECT_EQ(c.size(), 1 + 10 + 3 * 9 + 10 + 3 + 2);

    const QString pdf = casa.path() + QStringLiteral("/cheques.pdf");
    // The queued printer answer sends the print to the PDF file. ImprimirClick gives 1 here, and 0
    // below where nothing is printed.
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
    EXPECT_EQ(f->ImprimirClick(), 1);
    // Runs of blanks are reduced so the lines match across the report's columns. The printed
    // header says NRO CHEQUE where the spreadsheet says N° CHEQUE, and the totals have no colon.
    const QString texto = sin_espacios_de_mas(texto_pdf(pdf));
    for (const char *linea :
         {"CHEQUES DIFERIDOS CON FECHA DE VENCIMIENTO DESDE 01/06/2024 HASTA 30/06/2024",
          "BANCO NRO CHEQUE SUCURSAL LIBRADOR NRO CUENTA VENCIMIENTO IMPORTE U$S IMPORTE $ RECIBO OTRA MONEDA",
          "BANCO ITAU B-200 CENTRO ACME URUGUAY SA 00123 01/06/2024 0.00 20000.00 10",
          "BANCO SANTANDER C-300 CENTRO ACME URUGUAY SA 00123 30/06/2024 0.00 0.00 10 EUR 250.25",
          "TOTALES 1500.50 21000.10", "TOTAL EUR 250.25"})
        EXPECT_TRUE(texto.contains(QLatin1String(linea))) << linea << "\n" << texto.toStdString();
}

TEST_P(ChequesDiferidosTest, AnEmptyPeriodPrintsNothingAndGivesTheTotalsOnly)
{
    auto f = pantalla();
    f->desde->setText(QStringLiteral("01/01/2023"));
    f->hasta->setText(QStringLiteral("31/01/2023"));
    const QString pdf = casa.path() + QStringLiteral("/vacio.pdf");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
    // With no cheque in January 2023, the print gives 0 and leaves no PDF. The spreadsheet still
    // holds the title, the headers and a totals row of zeros: 1 + 10 + 3 cells.
    EXPECT_EQ(f->ImprimirClick(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    const QJsonObject c = celdas_xlsx(f->BitBtn1Click());
    EXPECT_EQ(c.value("A3").toString(), QStringLiteral("BANCO"));
    EXPECT_EQ(c.value("F4").toString(), QStringLiteral("TOTALES:"));
    EXPECT_EQ(c.value("G4").toDouble(), 0);
    EXPECT_EQ(c.value("H4").toDouble(), 0);
    EXPECT_EQ(c.size(), 1 + 10 + 3);
    // A cancelled printer choice prints nothing either.
    f->desde->setText(QStringLiteral("01/06/2024"));
    f->hasta->setText(QStringLiteral("30/06/2024"));
    // nullopt stands for a cancelled printer choice.
    dialogos.printerAnswers.enqueue(std::nullopt);
    EXPECT_EQ(f->ImprimirClick(), 0);
}

TEST_P(ChequesDiferidosTest, TheScreenChecksItsDatesAndClosesOnEnter)
{
    auto f = pantalla();
    // FormCreate fills the period from the day it is given to the same day a month later.
    f->FormCreate(junio(1));
    EXPECT_EQ(f->desde->text(), QStringLiteral("01/06/2024"));
    EXPECT_EQ(f->hasta->text(), QStringLiteral("01/07/2024"));
    EXPECT_EQ(orden_tab(f.get()), (QStringList{"desde", "hasta", "BitBtn1", "Imprimir", "BitBtn3"}));
    // BitBtn3 is the default button, the one Enter presses.
    EXPECT_TRUE(f->BitBtn3->isDefault());
    miro(f.get(), QStringLiteral("cheques"));
    // Each case sets both dates, presses the spreadsheet or the print button, and expects exactly
    // one error with the focus on the faulty field. An impossible end day (31 June) on the print
    // path gets a message worded apart from the others.
    struct Caso {
        const char *desde, *hasta;
        bool imprimir;
        const char *mensaje;
        const char *foco;
    } casos[] = {
        {"32/06/2024", "30/06/2024", false, "La fecha desde es incorrecta", "desde"},
        {"01/06/2024", "", false, "La fecha hasta es incorrecta", "hasta"},
        {"", "30/06/2024", true, "La fecha desde es incorrecta", "desde"},
        {"01/06/2024", "31/06/2024", true, "La fecha es incorrecta", "hasta"},
        // A period that ends before it starts would list nothing and print
        // nothing, as if no cheque fell due.
        {"30/06/2024", "01/06/2024", false, "La fecha desde no puede ser mayor que la fecha hasta.", "desde"},
        {"30/06/2024", "01/06/2024", true, "La fecha desde no puede ser mayor que la fecha hasta.", "desde"},
    };
    // No printer choice is offered for any refused period, as checked after the loop.
    for (const Caso &c : casos) {
        f->desde->setText(QLatin1String(c.desde));
        f->hasta->setText(QLatin1String(c.hasta));
        dialogos.clear();
        if (c.imprimir)
            EXPECT_EQ(f->ImprimirClick(), 0);
        else
            EXPECT_TRUE(f->BitBtn1Click().isEmpty());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), QLatin1String(c.foco));
    }
    // No printer was asked for.
    EXPECT_TRUE(dialogos.copiesOffered.isEmpty());
}

} // namespace
