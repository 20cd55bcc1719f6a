// SPDX-License-Identifier: LicenseRef-Orvelina
// The collections of a period and the period prompts: the prompts' checks
// in order (a period that ends before it starts included), the collections
// of the shared listing documents on both engines (the annulled receipt
// neither listed nor added), the main window's commands driving the prompt
// and the collections screen, and the screen's HTML report and spreadsheet
// read back.
#include "documentoslistados.h"
#include "salidascobranzas.h"

#include "app/comandoscobranzas.h"
#include "app/tprincipal.h"
#include "billing/reportes.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/tceldas.h"
#include "listings/cobranzas.h"
#include "listings/columnaslista.h"
#include "listings/tcobranza.h"
#include "listings/tfecha_mone.h"
#include "listings/tfecha_mone_cu.h"
#include "masterdata/empresa.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using salidas_cobranzas::Carpetas;

// Turns a check's outcome into "control:message", or an empty string when nothing failed, so that
// a passing case compares equal to the QString() of the table below.
QString falla(const std::optional<kit::Falla> &f) { return f ? f->control + u':' + f->mensaje : QString(); }

// The cases pair failures so that the order shows: with no dates at all the from date is reported,
// a reversed period with no currency reports the order, and a missing company with no currency
// reports the currency.
TEST(CobranzaPedido, ChecksRunInOrderAndNameTheControlToFocus)
{
    const QDate d1(2026, 11, 1), d30(2026, 11, 30);
    const QDate nada;
    struct Caso {
        const char *nombre;
        PeriodoPedido p;
        QString esperado;
    };
    const QString desdeMal = QStringLiteral("desde:Fecha Desde incorrecta");
    const QString alReves = QStringLiteral("desde:Fecha desde no puede ser mayor que fecha hasta");
    const QString sinMoneda = QStringLiteral("moneda:Debe seleccionar la moneda.");
    const QString sinEmpresa = QStringLiteral("empresas:Debe seleccionar la empresa.");
    // The fourth and fifth values only matter together: with the fourth false no company is
    // required, and with it true a false fifth fails with the company's control.
    const Caso casos[] = {
        {"all given", {d1, d30, true}, QString()},
        {"one day", {d30, d30, true}, QString()},
        {"no from date", {nada, d30, true}, desdeMal},
        {"no dates at all", {nada, nada, false}, desdeMal},
        {"no to date", {d1, nada, false}, QStringLiteral("hasta:Fecha Hasta incorrecta")},
        {"ends before it starts", {d30, d1, true}, alReves},
        {"ends before it starts, no currency", {d30, d1, false}, alReves},
        {"no currency", {d1, d30, false}, sinMoneda},
        {"company not asked", {d1, d30, true, false, false}, QString()},
        {"company asked, none", {d1, d30, true, true, false}, sinEmpresa},
        {"company asked, no currency either", {d1, d30, false, true, false}, sinMoneda},
        {"company asked and given", {d1, d30, true, true, true}, QString()},
    };
    // SCOPED_TRACE labels any failure with the case's name, since all cases share one EXPECT.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(falla(chequeo_periodo_pedido(c.p)), c.esperado);
    }
}

// Row 0 holds the headers and rows 1 to 3 the three list rows, so the total lands in row 4, under
// the fifth and sixth columns (0-based 4 and 5).
TEST(CobranzaPedido, TheSpreadsheetPutsTheTotalInTheRowAfterTheListUnderImporteAndTotal)
{
    orv::Listado l;
    for (const orv::ColumnaListado &c : columnas_cobranza())
        l.agrego_columna(c.titulo, c.tipo, c.alineacion);
    l.agrego_fila({"10/11/2026", "7", "ACME", "", "", "600.00"});
    l.agrego_fila({"", "", "", "A CUENTA", "600.00", ""});
    l.agrego_fila({"------------------------"});
    TCeldas celdas;
    // The total text is passed already padded and must come out unchanged in the total cell.
    celdas_cobranza(celdas, l, QStringLiteral("         600.00"));
    // The cell lookup can return null, so each is asserted before it is read.
    ASSERT_NE(celdas.get_celdaXColumnaFila(4, 4), nullptr);
    EXPECT_EQ(celdas.get_celdaXColumnaFila(4, 4)->Contenido, QStringLiteral("TOTAL"));
    ASSERT_NE(celdas.get_celdaXColumnaFila(5, 4), nullptr);
    EXPECT_EQ(celdas.get_celdaXColumnaFila(5, 4)->Contenido, QStringLiteral("         600.00"));
    EXPECT_EQ(celdas.get_celdaXColumnaFila(0, 0)->Contenido, QStringLiteral("Fecha"));
    // Headers, three rows of six, two total cells.
    EXPECT_EQ(celdas.Count(), 6 + 18 + 2);
}

// Builds the shared listing documents once per test and a main window bound to og's objects, whose
// commands the tests trigger.
class CobranzaTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        // A skipped or failed base setup leaves no database to build on.
        if (IsSkipped() || HasFatalFailure())
            return;
        documentos();
        ASSERT_FALSE(HasFatalFailure());
        // The currencies' display names are read from the master data rather than written out,
        // since the prompt and the titles use them.
        pesos = og->monedas->doy_nombre(kPesos);
        dolares = og->monedas->doy_nombre(kDolares);
        numeroF1 = QString::number(og->facturas->doy_Numero(f1));
        principal = std::make_unique<TPrincipal>();
        principal->setObjetos(og.get());
        principal->Primera = false;
    }
    // The window is destroyed before the base fixture's teardown, so it never outlives the objects
    // setObjetos handed it.
    void TearDown() override
    {
        principal.reset();
        DocumentosListadosTest::TearDown();
    }

    // Right-justifies an amount to 15 characters, as the screen shows its totals: "600.00" gets
    // nine leading blanks.
    static QString m15(const char *importe) { return QString::fromLatin1(importe).rightJustified(15); }

    // What the screen lists of the shared documents in pesos: r1 and its
    // two lines; r2 is annulled.
    QStringList filas_pesos() const
    {
        // Six columns: date, receipt, client, concept, amount, total. The receipt row carries the
        // total 600, its lines carry 500 and 100 under the amount, and a separator row closes the
        // receipt.
        return {"10/11/2026|" + QString::number(r1) + "|ACME URUGUAY SA|||" + m15("600.00"),
                "|||CANCELACION DE FACTURA Nro: " + numeroF1 + u'|' + m15("500.00") + u'|',
                "|||A CUENTA|" + m15("100.00") + u'|', "------------------------|||||"};
    }

    QAction *comando(const char *nombre) const { return principal->accion(QLatin1String(nombre)); }

    // Filled in SetUp from the master data and the shared invoice f1, and shared by the
    // expectations of every test.
    QString pesos, dolares, numeroF1;
    std::unique_ptr<TPrincipal> principal;
};
ORV_DB_TEST_SUITE(CobranzaTest);

TEST_P(CobranzaTest, RowsAndTotalOfAPeriodLeaveTheAnnulledReceiptOut)
{
    TListViewEx vista;
    preparo_lista(&vista, columnas_cobranza());
    // Fills a real list view and reads it back, so the rows are compared as the screen would show
    // them, not as raw data.
    const auto vistas = [&vista](const QList<factura::Fila> &f) {
        lleno_lista(&vista, f);
        return ::filas(&vista);
    };
    const Cobranzas c = cobranzas_del_periodo(*og->reportes, kDia(1), kDia(30), kPesos, pesos);
    EXPECT_EQ(vistas(c.filas), filas_pesos());
    // r2 (200, annulled) would make it 800.
    EXPECT_EQ(c.total, Dinero(600));
    EXPECT_EQ(c.textoTotal, m15("600.00"));
    EXPECT_EQ(c.moneda, kPesos);
    EXPECT_EQ(c.titulo, "Cobranza desde el 01/11/2026 hasta el 30/11/2026 en " + pesos);

    struct Caso {
        const char *nombre;
        QDate desde, hasta;
        int moneda;
        int filas;
        Dinero total;
    };
    // Four rows on the tenth alone, and none on the days either side, show both ends of the period
    // are inclusive and the receipts fall on the tenth. Another currency finds nothing.
    const Caso casos[] = {
        {"the receipts' own day", kDia(10), kDia(10), kPesos, 4, Dinero(600)},
        {"the day after", kDia(11), kDia(30), kPesos, 0, Dinero()},
        {"the day before", kDia(1), kDia(9), kPesos, 0, Dinero()},
        {"another currency", kDia(1), kDia(30), kDolares, 0, Dinero()},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        const Cobranzas x = cobranzas_del_periodo(*og->reportes, k.desde, k.hasta, k.moneda, QString());
        EXPECT_EQ(x.filas.size(), k.filas);
        EXPECT_EQ(x.total, k.total);
        // The padded total text follows the total even when nothing is found, giving a padded
        // 0.00.
        EXPECT_EQ(x.textoTotal, importe_fijo(k.total));
    }
}

// The prompt is first given a reversed period, refused with the from date focused, then corrected
// and accepted. The collections screen then reports its title, total, currency, period, headers
// and rows, and its two buttons' results are read back below.
TEST_P(CobranzaTest, TheCommandChecksThePeriodThenShowsTheCollectionsAndTheirOutputs)
{
    const Carpetas carpetas;
    // (Referencias1 is hidden, and a hidden item reads as disabled.)
    for (const char *c : {"Cobranzadia1", "ToolButton5", "DetalledeCobranzas1"}) {
        ASSERT_NE(comando(c), nullptr) << c;
        EXPECT_TRUE(comando(c)->isEnabled()) << c;
    }
    QStringList ofrecidas;
    QString antes, foco;
    // answerForm scripts the prompt: the lambda runs when the window shows it, and its clicks act
    // on the live dialog.
    dialogos.answerForm<Tfecha_mone>([&](Tfecha_mone &f) {
        miro(&f, QStringLiteral("fecha_mone"));
        ofrecidas = items(f.moneda);
        antes = f.windowTitle() + u'|' + f.desde->text() + u'|' + f.hasta->text() + u'|' +
                QString::number(f.moneda->currentIndex());
        f.desde->setFecha(kDia(30));
        f.hasta->setFecha(kDia(1));
        f.moneda->setCurrentIndex(f.moneda->findText(pesos));
        f.BitBtn1->click();
        // Read right after the refused click, before the dates are corrected.
        foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.desde->setFecha(kDia(1));
        f.hasta->setFecha(kDia(30));
        f.BitBtn1->click();
    });
    QStringList vistas;
    QString html, planilla;
    dialogos.answerForm<Tcobranza>([&](Tcobranza &f) {
        miro(&f, QStringLiteral("cobranza"));
        vistas = QStringList{f.windowTitle(), f.edttotal->text(), QString::number(f.moneda),
                             f.fechad.toString(Qt::ISODate), f.fechah.toString(Qt::ISODate)} +
                 cabeceras(f.lvcobranza) + ::filas(f.lvcobranza);
        // Both outputs are taken while the screen is open; their contents are checked after the
        // command returns.
        html = f.BitBtn1Click();
        planilla = f.BitBtn2Click();
    });
    // One trigger drives both scripted forms in turn: the prompt, then the collections screen.
    comando("Cobranzadia1")->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"fecha_mone", "cobranza"})) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Fecha desde no puede ser mayor que fecha hasta"});
    EXPECT_EQ(foco, QStringLiteral("desde"));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The prompt opens with today's date in both fields and no currency chosen, index -1.
    EXPECT_EQ(antes, "Cobranzas|" + hoy + u'|' + hoy + "|-1");
    EXPECT_TRUE(ofrecidas.contains(pesos) && ofrecidas.contains(dolares)) << ofrecidas.join(u',').toStdString();
    EXPECT_EQ(vistas, QStringList({"Cobranza desde el 01/11/2026 hasta el 30/11/2026 en " + pesos, m15("600.00"),
                                   QString::number(kPesos), "2026-11-01", "2026-11-30", "Fecha", "Recibo", "Cliente",
                                   "Concepto", "Importe", "Total"}) +
                          filas_pesos());

    // The same figures in the report and in the spreadsheet, the total in
    // the row after the list.
    const salidas_listados::Html h = salidas_listados::lee_html(html);
    EXPECT_EQ(h.fuertes, (QStringList{"Cobranzas", ""}));
    ASSERT_EQ(h.tablas.size(), 1);
    // An empty section title, the headers, the rows.
    EXPECT_EQ(
        h.tablas.at(0), QStringList({"", "Fecha|Recibo|Cliente|Concepto|Importe|Total"}) + [&] {
            QStringList t;
            for (const QString &f : filas_pesos()) {
                QStringList celdas = f.split(u'|');
                for (QString &c : celdas)
                    c = c.trimmed();
                t << celdas.join(u'|');
            }
            return t;
        }());
    // The spreadsheet holds dates as ISO dates and the receipt number and amounts as numbers, and
    // drops trailing empty cells: the line "A CUENTA" has five fields and the separator one. The
    // total row follows the list under "Importe" and "Total".
    EXPECT_EQ(salidas_cobranzas::filas_xlsx(planilla),
              (QStringList{"Fecha|Recibo|Cliente|Concepto|Importe|Total",
                           "2026-11-10|" + QString::number(r1) + ".00|ACME URUGUAY SA|||600.00",
                           "|||CANCELACION DE FACTURA Nro: " + numeroF1 + "|500.00", "|||A CUENTA|100.00",
                           "------------------------", "||||TOTAL|600.00"}));
}

// Two currencies may share a name: the collections are those of the
// currency picked in the prompt, whichever of the two it is.
TEST_P(CobranzaTest, OfTwoCurrenciesOfOneNameThePickedOneIsListed)
{
    // A fresh Tmonedas is read after the copy so that the prompt offers both currencies;
    // og->monedas points at it until it is restored at the end.
    copio_moneda(dna, 1, kPesos);
    Tmonedas monedas(dna, false);
    Tmonedas *const antes = og->monedas;
    og->monedas = &monedas;
    const struct {
        int moneda;
        QStringList filas;
        const char *total;
    } casos[] = {{kPesos, filas_pesos(), "600.00"}, {1, {}, "0.00"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.moneda);
        // Cleared each round so the forms list holds only that round's windows.
        dialogos.clear();
        dialogos.answerForm<Tfecha_mone>([&](Tfecha_mone &f) {
            f.desde->setFecha(kDia(1));
            f.hasta->setFecha(kDia(30));
            // Chosen by code, not by text: findText would stop at the first of the two equal
            // names.
            f.moneda->setCurrentIndex(f.moneda->findData(k.moneda));
            ASSERT_GE(f.moneda->currentIndex(), 0);
            f.BitBtn1->click();
        });
        QStringList vistas;
        dialogos.answerForm<Tcobranza>([&](Tcobranza &f) {
            vistas = QStringList{QString::number(f.moneda), f.edttotal->text()} + ::filas(f.lvcobranza);
        });
        comando("Cobranzadia1")->trigger();
        EXPECT_EQ(dialogos.forms, (QStringList{"fecha_mone", "cobranza"})) << cuadros();
        EXPECT_EQ(vistas, QStringList({QString::number(k.moneda), m15(k.total)}) + k.filas);
    }
    og->monedas = antes;
}

// Each of the three prompts ends without the collections screen: cancelled, refused for the
// currency, and refused for a date that does not exist.
TEST_P(CobranzaTest, ACancelledOrUnfinishedPromptShowsNoCollections)
{
    // Cancelled.
    dialogos.answerForm<Tfecha_mone>([](Tfecha_mone &f) { f.BitBtn2->click(); });
    comando("ToolButton5")->trigger();
    // No currency: the prompt stays open on the currency, then is closed.
    QString foco;
    dialogos.answerForm<Tfecha_mone>([&](Tfecha_mone &f) {
        f.desde->setFecha(kDia(1));
        f.hasta->setFecha(kDia(30));
        f.BitBtn1->click();
        foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
    });
    comando("Cobranzadia1")->trigger();
    // A date that is no date.
    dialogos.answerForm<Tfecha_mone>([&](Tfecha_mone &f) {
        // The from date keeps its default of today, so only the impossible to date is refused.
        f.moneda->setCurrentIndex(0);
        f.hasta->setText(QStringLiteral("31/02/2026"));
        f.BitBtn1->click();
    });
    comando("Cobranzadia1")->trigger();
    // Three prompts and no collections screen; the cancelled one adds no error.
    EXPECT_EQ(dialogos.forms, (QStringList{"fecha_mone", "fecha_mone", "fecha_mone"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              (QStringList{"Debe seleccionar la moneda.", "Fecha Hasta incorrecta"}));
    EXPECT_EQ(foco, QStringLiteral("moneda"));
}

// DetalledeCobranzas1 shows the plain prompt titled "Cobranzas", and the hidden Referencias1 shows
// the company prompt titled "Referencias". Both are accepted (result 1), and no further window
// follows either.
TEST_P(CobranzaTest, TheOtherPromptsAreShownAndTheirAnswerUsedForNothing)
{
    QStringList vistos;
    dialogos.answerForm<Tfecha_mone>([&](Tfecha_mone &f) {
        vistos << f.windowTitle();
        f.moneda->setCurrentIndex(0);
        f.BitBtn1->click();
        vistos << QString::number(f.result());
    });
    comando("DetalledeCobranzas1")->trigger();
    QString foco;
    dialogos.answerForm<Tfecha_mone_cu>([&](Tfecha_mone_cu &f) {
        miro(&f, QStringLiteral("fecha_mone_cu"));
        vistos << f.windowTitle() << QString::number(items(f.empresas).contains(kEmpresaDemo))
               << QString::number(f.empresas->currentIndex())
               << (f.con_saldo->isChecked() ? QStringLiteral("con saldo") : QStringLiteral("todo"));
        // The first click, with a currency but no company, is refused and leaves focus on the
        // company; the second, with a company, is accepted.
        f.moneda->setCurrentIndex(0);
        f.BitBtn1->click();
        foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
        f.empresas->setCurrentIndex(0);
        f.BitBtn1->click();
        vistos << QString::number(f.result());
    });
    comando("Referencias1")->trigger();
    EXPECT_FALSE(comando("Referencias1")->isVisible());
    EXPECT_EQ(dialogos.forms, (QStringList{"fecha_mone", "fecha_mone_cu"}));
    EXPECT_EQ(vistos, (QStringList{"Cobranzas", "1", "Referencias", "1", "-1", "con saldo", "1"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Debe seleccionar la empresa."});
    EXPECT_EQ(foco, QStringLiteral("empresas"));
}

TEST_P(CobranzaTest, ThePromptsTabThroughTheirControlsInOrder)
{
    Tfecha_mone f(*og->monedas);
    EXPECT_EQ(orden_tab(&f), (QStringList{"desde", "hasta", "moneda", "BitBtn1", "BitBtn2"}));
    Tfecha_mone_cu g(*og->monedas, *og->empresas);
    EXPECT_EQ(orden_tab(&g), (QStringList{"desde", "hasta", "moneda", "empresas", "con_saldo", "BitBtn1", "BitBtn2"}));
    Tcobranza c;
    // The screen tabs from its list to BitBtn2 before BitBtn1.
    EXPECT_EQ(orden_tab(&c), (QStringList{"lvcobranza", "BitBtn2", "BitBtn1"}));
}

} // namespace
