// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRT listing: invoiced or pending CRTs of a company and period (blank
// dates, and dates before 9 January 1900, leave that side open; a mistyped
// date is told), its spreadsheet and its totals report, and the command
// that opens it.
#include "documentoscontrol.h"

#include "app/tprincipal.h"
#include "entry/kitformulario.h"
#include "entry/tlistviewex.h"
#include "export/tfrmgenrep.h"
#include "listings/tfrmlistadocrtfacturados.h"
#include "masterdata/empresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Adds to the shared document fixture a helper that answers the report dialog and checks both the
// title it offers and the page it opens.
class ListadoCrtsTest : public DocumentosControlTest {
protected:
    // "Reporte" of the form: its title is titulo, and the page it opens
    // carries the title and the CRT crt.
    void reporte_titulado(TfrmListadoCrtFacturados &f, const QString &titulo, const QString &crt)
    {
        // Clears earlier opens, such as the spreadsheet's, so that the size check below counts
        // only the page this report opens.
        abiertos.clear();
        QString puesto;
        // The answer is registered before the click that opens the dialog: it records the title
        // shown in the dialog's title panel and presses OK so the report is produced.
        dialogos.answerForm<TfrmGenRep>([&](TfrmGenRep &r) {
            puesto = r.pnlTitulo->text();
            r.btnOK->click();
        });
        f.btnReporte->click();
        // If the dialog never appeared, puesto stays empty, so this check also fails then.
        EXPECT_EQ(puesto, titulo);
        ASSERT_EQ(abiertos.size(), 1);
        QFile html(abiertos[0].toLocalFile());
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(html.readAll());
        EXPECT_TRUE(texto.contains(titulo));
        EXPECT_TRUE(texto.contains(crt));
    }
};
ORV_DB_TEST_SUITE(ListadoCrtsTest);

// Gives the texts of column c of every top-level row, in the order the search listed them; an
// empty list gives an empty result.
QStringList columna(const QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

TEST_P(ListadoCrtsTest, PendingOrInvoicedCrtsOfACompanyAndPeriod)
{
    // UY0001002 becomes invoiced and issued on 15/03/2024, and UY0001001 is dated 10/03/2024; the
    // period cases below rest on these two dates.
    exec(db(), QStringLiteral("update TR600004 set facturado=1, fechaemision='20240315' where numero='UY0001002'"));
    exec(db(), QStringLiteral("update TR600004 set fechaemision='20240310' where numero='UY0001001'"));
    TfrmListadoCrtFacturados f(*og->empresas, *og->reportes);
    // Every test here calls Cargo_Form before the first search.
    f.Cargo_Form();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Listado de CRTs No Facturados"));
    EXPECT_EQ(cabeceras(f.lvCrts),
              (QStringList{"Empresa", "Remitente", "Destinatario", "CRT", "Estado", "Fecha Emision"}));

    // Both dates blank: every pending CRT.
    f.BitBtn1->click();
    // With the box unticked, UY0001002, invoiced above, is the one CRT left out.
    EXPECT_EQ(columna(f.lvCrts, 3), (QStringList{"AR0002001", "UY0001001", "BR0003001", "UY0004001"}));
    // The CRTs not dated above show today as their emission date, as checked for one company at
    // the end.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(f.lvCrts->topLevelItem(1)->text(0), QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A."));
    EXPECT_EQ(::filas(f.lvCrts).value(1),
              QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A.|FRIGORIFICO DEMO TACUAREMBO S.A.|DISTRIBUIDORA DEMO "
                             "PAMPA S.R.L.|UY0001001|NO FACTURADO|10/03/2024"));

    // Each case sets both date fields and the box, then searches. Example: "up to 12/03/2024"
    // keeps only UY0001001 (10/03/2024), while "from 01/04/2024" keeps the three dated today;
    // "08/01/1900" lies before 9/1/1900, so that side stays open.
    const struct {
        const char *caso;
        const char *desde;
        const char *hasta;
        bool facturados;
        QStringList crts;
    } casos[] = {
        {"invoiced", "", "", true, {"UY0001002"}},
        {"from a date", "01/04/2024", "", false, {"AR0002001", "BR0003001", "UY0004001"}},
        {"up to a date", "", "12/03/2024", false, {"UY0001001"}},
        {"a date before 9/1/1900 is no bound",
         "08/01/1900",
         "31/12/2099",
         false,
         {"AR0002001", "UY0001001", "BR0003001", "UY0004001"}},
        {"a period without CRTs", "01/01/2020", "31/12/2020", false, {}},
        {"one day", "10/03/2024", "10/03/2024", false, {"UY0001001"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        f.fchDesde->setText(QLatin1String(c.desde));
        f.fchhasta->setText(QLatin1String(c.hasta));
        f.chkFacturados->setChecked(c.facturados);
        f.BitBtn1->click();
        EXPECT_EQ(columna(f.lvCrts, 3), c.crts);
    }
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();

    // A mistyped date is no open side: it is told on its field and the list
    // stays as it was.
    const struct {
        const char *desde;
        const char *hasta;
        const char *mensaje;
        const char *foco;
    } malas[] = {
        {"31/02/2024", "", "La fecha desde es incorrecta", "fchDesde"},
        {"  /03/2024", "31/12/2024", "La fecha desde es incorrecta", "fchDesde"},
        {"01/03/2024", "31/04/2024", "La fecha hasta es incorrecta", "fchhasta"},
    };
    for (const auto &c : malas) {
        SCOPED_TRACE(c.mensaje);
        // Cleared on each pass so that the error list holds only this case's message.
        dialogos.clear();
        f.fchDesde->setText(QLatin1String(c.desde));
        f.fchhasta->setText(QLatin1String(c.hasta));
        // The box is ticked: had a search run, the list would hold UY0001002, so finding UY0001001
        // from the last "one day" case proves none did.
        f.chkFacturados->setChecked(true);
        f.BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        // Focus goes to the field whose date is wrong, even when the other field is valid.
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
        EXPECT_EQ(columna(f.lvCrts, 3), QStringList{"UY0001001"}) << "the list of the last search stays";
    }
    dialogos.clear();

    // One company.
    f.fchDesde->clear();
    f.fchhasta->clear();
    f.chkFacturados->setChecked(false);
    f.empresa->setCurrentIndex(f.empresa->findText(QStringLiteral("CARGAS DEMO DEL PLATA LTDA.")));
    // findText returns -1 when the name is missing; the message then shows the entries the combo
    // holds.
    ASSERT_GE(f.empresa->currentIndex(), 0) << items(f.empresa).join(u',').toStdString();
    f.BitBtn1->click();
    EXPECT_EQ(columna(f.lvCrts, 3), (QStringList{"BR0003001", "UY0004001"}));
    EXPECT_EQ(columna(f.lvCrts, 5), (QStringList{hoy, hoy}));
    miro(&f, QStringLiteral("frmListadoCrtFacturados"));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

TEST_P(ListadoCrtsTest, ACompanyPickedCanBeLeftOutAgain)
{
    TfrmListadoCrtFacturados f(*og->empresas, *og->reportes);
    f.Cargo_Form();
    // After loading, no entry is chosen and the first entry is blank.
    EXPECT_EQ(f.empresa->currentIndex(), -1);
    ASSERT_EQ(f.empresa->itemText(0), QString());
    f.BitBtn1->click();
    const QStringList todos = columna(f.lvCrts, 3);
    // Five: every pending CRT of the fixture, as UY0001002 is not invoiced in this test.
    ASSERT_EQ(todos.size(), 5);
    f.empresa->setCurrentIndex(f.empresa->findText(QStringLiteral("CARGAS DEMO DEL PLATA LTDA.")));
    f.BitBtn1->click();
    EXPECT_EQ(columna(f.lvCrts, 3), (QStringList{"BR0003001", "UY0004001"}));
    // The empty first entry: every company again.
    f.empresa->setCurrentIndex(0);
    f.BitBtn1->click();
    EXPECT_EQ(columna(f.lvCrts, 3), todos);
}

TEST_P(ListadoCrtsTest, TheSpreadsheetAndTheTotalsReportTakeTheList)
{
    TfrmListadoCrtFacturados f(*og->empresas, *og->reportes);
    f.Cargo_Form();
    f.BitBtn1->click();
    ASSERT_EQ(f.lvCrts->topLevelItemCount(), 5);
    // The export is opened through the hook that records it in abiertos.
    f.btnPlanilla->click();
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].toLocalFile().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFile::exists(abiertos[0].toLocalFile()));

    // Updated after the first search, so the unticked search lists UY0004001 and the ticked one
    // lists UY0001002.
    exec(db(), QStringLiteral("update TR600004 set facturado=1 where numero='UY0001002'"));
    for (const bool facturados : {false, true}) {
        SCOPED_TRACE(facturados);
        f.chkFacturados->setChecked(facturados);
        f.BitBtn1->click();
        reporte_titulado(f,
                         facturados ? QStringLiteral("Listado de CRT Facturados")
                                    : QStringLiteral("Listado de CRT No Facturados"),
                         facturados ? QStringLiteral("UY0001002") : QStringLiteral("UY0004001"));
    }
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

TEST_P(ListadoCrtsTest, TheReportIsTitledByWhatTheListHolds)
{
    exec(db(), QStringLiteral("update TR600004 set facturado=1 where numero='UY0001002'"));
    TfrmListadoCrtFacturados f(*og->empresas, *og->reportes);
    f.Cargo_Form();
    // The box is ticked or cleared after each search, without searching again.
    const struct {
        bool buscados, caja;
        const char *titulo;
        const char *crt; // one of the listed CRTs
    } casos[] = {
        {false, true, "Listado de CRT No Facturados", "UY0004001"},
        {true, false, "Listado de CRT Facturados", "UY0001002"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        // The box decides the search, then it is changed without searching again; the title must
        // follow what was searched. Example: pending CRTs searched, box ticked afterwards, title
        // still "No Facturados".
        f.chkFacturados->setChecked(c.buscados);
        f.BitBtn1->click();
        f.chkFacturados->setChecked(c.caja);
        reporte_titulado(f, QLatin1String(c.titulo), QLatin1String(c.crt));
    }
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

TEST_P(ListadoCrtsTest, TheCommandOpensTheListingWithItsCompanies)
{
    TPrincipal p;
    p.setObjetos(og.get());
    int empresas = 0;
    // The handler runs while the form is shown, so the count shows the companies the command
    // loaded before opening it.
    dialogos.answerForm<TfrmListadoCrtFacturados>([&](TfrmListadoCrtFacturados &f) { empresas = f.empresa->count(); });
    p.ejecuto_comando(QStringLiteral("Crtsnofacturados1"));
    EXPECT_EQ(dialogos.forms, QStringList{"frmListadoCrtFacturados"});
    EXPECT_GT(empresas, 0);
}

} // namespace
