// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice search by content on the shared listing documents, on both
// engines: its checks in order, the rows by references and by line texts
// with the client, company and period filters (annulled invoices never
// found), "Ver" showing the right invoice read-only and writing nothing
// (not even the client an old table still knows), and the report and the
// spreadsheet read back.
#include "documentoslistados.h"
#include "salidascobranzas.h"

#include "app/tprincipal.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tfact.h"
#include "entry/tlistviewex.h"
#include "listings/busquedafacturas.h"
#include "listings/tbuscar.h"
#include "masterdata/empresa.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class BuscarFacturasTest : public DocumentosListadosTest {
protected:
    // After the base fixture builds the shared listing documents, five invoices get references, so
    // that "UY-100" is found in f1's first reference, inside f2's "UY-100B" and in f3's second
    // reference only, and also in the annulled fx. fq carries only "AR-7".
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        // documentos() needs the database from the base setup, so nothing is built when that setup
        // was skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        documentos();
        ASSERT_FALSE(HasFatalFailure());
        // Writes both reference columns of one row of TR000043. An empty text leaves that column
        // blank, which the listing shows as a bare " - " side.
        const auto referencias = [this](int codigo, const char *r1, const char *r2) {
            exec(db(), QStringLiteral("update TR000043 set referencia = '%1', referencia_2 = '%2' where codigo = %3")
                           .arg(QLatin1String(r1), QLatin1String(r2))
                           .arg(codigo));
        };
        referencias(f1, "CRT UY-100", "MIC 5");
        referencias(f2, "CRT UY-100B", "");
        referencias(f3, "", "UY-100 retorno");
        // fx matches "CRT UY-100" exactly like f1, yet no search may list it because it is
        // annulled.
        referencias(fx, "CRT UY-100", "anulada");
        referencias(fq, "CRT AR-7", "");
        // The main window gets the same objects as the screens under test.
        // TheReportAndTheSpreadsheetCarryTheListedFigures opens the search through its action.
        principal = std::make_unique<TPrincipal>();
        principal->setObjetos(og.get());
        principal->Primera = false;
    }
    void TearDown() override
    {
        // The window is reset first, the reverse of the SetUp order, since setObjetos handed it og
        // from the base fixture.
        principal.reset();
        DocumentosListadosTest::TearDown();
    }

    // Pads a figure on the left to width 15, as the money columns of a reference search show it.
    // For example, "0.00" becomes 11 blanks followed by "0.00".
    static QString m15(const char *importe) { return QString::fromLatin1(importe).rightJustified(15); }
    // The number shown in the Factura column, looked up from the invoice code.
    QString nro(int codigo) const { return QString::number(og->facturas->doy_Numero(codigo)); }

    // The period runs from day 1 to day 30, so every fixture invoice is in range until a test
    // narrows it.
    std::unique_ptr<Tbuscar> pantalla()
    {
        auto b = std::make_unique<Tbuscar>(objetos_entrada(*og), nullptr, kDia(13));
        b->desde->setFecha(kDia(1));
        b->hasta->setFecha(kDia(30));
        return b;
    }
    // findText gives -1 for a text not listed, which leaves nothing picked. An empty text picks
    // the empty first entry, which the search treats as no filter.
    static void elijo(QComboBox *combo, const QString &texto) { combo->setCurrentIndex(combo->findText(texto)); }
    // The row of that invoice selected; false when it is not listed.
    static bool selecciono(Tbuscar &b, int codigo)
    {
        // Rows are matched by the invoice code kept as an id_en_lista under Qt::UserRole, not by
        // the number shown. The row is made both current and selected.
        for (int i = 0; i < b.lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = b.lista->topLevelItem(i);
            if (item->data(0, Qt::UserRole).value<id_en_lista>().codigo == quint32(codigo)) {
                b.lista->setCurrentItem(item);
                item->setSelected(true);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<TPrincipal> principal;
};
ORV_DB_TEST_SUITE(BuscarFacturasTest);

// Each case sets the dates and the kind. The first check that fails gives exactly one error and
// puts the focus on its control. A case that passes every check runs the search.
TEST_P(BuscarFacturasTest, ChecksRunInOrderAndFocusTheirControl)
{
    struct Caso {
        const char *nombre;
        const char *desde, *hasta;
        // The index -1 leaves no kind chosen. From the second case on, the kind is missing too,
        // yet the date errors come out first, which shows that the dates are checked before the
        // kind.
        int deref;
        QString mensaje, foco;
    };
    const Caso casos[] = {
        {"no from date", "31/02/2026", "30/11/2026", 0, "Fecha desde incorrecta", "desde"},
        {"empty dates", "", "", -1, "Fecha desde incorrecta", "desde"},
        {"no to date", "01/11/2026", "", -1, "Fecha hasta incorrecta", "hasta"},
        {"ends before it starts", "30/11/2026", "01/11/2026", -1, "Fecha desde no puede ser mayor que fecha hasta",
         "desde"},
        {"nothing to search by", "01/11/2026", "30/11/2026", -1, "Falta buscar por", "deref"},
        {"one day", "02/11/2026", "02/11/2026", 0, QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The errors are cleared for each case and joined with '|', so a second error in the same
        // click would break the match.
        dialogos.clear();
        auto b = pantalla();
        b->desde->setText(QLatin1String(c.desde));
        b->hasta->setText(QLatin1String(c.hasta));
        b->deref->setCurrentIndex(c.deref);
        b->BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).join(u'|'), c.mensaje);
        // The last case searches an empty text by references on 02/11 alone, and every reference
        // of that day matches: only f1, one row.
        if (!c.foco.isEmpty())
            EXPECT_EQ(b->focusWidget() ? b->focusWidget()->objectName() : QString(), c.foco);
        else
            EXPECT_EQ(b->lista->topLevelItemCount(), 1);
    }
}

TEST_P(BuscarFacturasTest, RowsByReferencesAndByLinesWithTheirFilters)
{
    auto b = pantalla();
    // The screen opens searching by references, with no client picked. The company combo lists the
    // demo company.
    EXPECT_EQ(items(b->deref), (QStringList{"REFERENCIAS", "LINEAS DE FACTURA"}));
    EXPECT_EQ(b->deref->currentIndex(), 0);
    EXPECT_EQ(b->cboClientes->currentIndex(), -1);
    EXPECT_TRUE(items(b->cmbempresas).contains(kEmpresaDemo));
    EXPECT_EQ(cabeceras(b->lista),
              (QStringList{"Fecha", "Factura", "Cliente", "Referencias", "No Gravado", "Gravado", "Total"}));

    // "UY-100" is found in either reference column and as part of a longer reference. fx also
    // matches, but it is annulled, and fq does not match.
    b->ref->setText(QStringLiteral("UY-100"));
    b->BitBtn1->click();
    // Newest first; the annulled invoice with the same reference is not found.
    const QStringList porReferencias{"04/11/2026|" + nro(f3) + "|JUAN PEREZ| - UY-100 retorno|" + m15("0.00") + u'|' +
                                         m15("200.00") + u'|' + m15("244.00"),
                                     "03/11/2026|" + nro(f2) + "|ACME URUGUAY SA|CRT UY-100B - |" + m15("0.00") + u'|' +
                                         m15("500.00") + u'|' + m15("610.00"),
                                     "02/11/2026|" + nro(f1) + "|ACME URUGUAY SA|CRT UY-100 - MIC 5|" + m15("0.00") +
                                         u'|' + m15("1000.00") + u'|' + m15("1220.00")};
    // The Referencias column joins both references with " - ". For f3, whose first reference is
    // empty, that gives " - UY-100 retorno".
    EXPECT_EQ(::filas(b->lista), porReferencias) << cuadros();
    miro(b.get(), QStringLiteral("buscar"));
    // The shared invoice keeps the last one listed.
    EXPECT_EQ(og->facturas->codigo, f1);

    // desde and hasta are days passed to kDia. filas is the expected row count, and primera is the
    // code of the first row, checked only when there are rows.
    struct Caso {
        const char *nombre;
        int deref;
        const char *texto;
        QString cliente, empresa;
        int desde, hasta;
        int filas;
        QString primera; // the first row's key
    };
    // The first two demo clients. By references, the first owns f1 and f2 but not f3.
    const QString a = QString::fromLatin1(kClientesDemo[0]), bb = QString::fromLatin1(kClientesDemo[1]);
    const Caso casos[] = {
        {"references of one client", 0, "UY-100", a, QString(), 1, 30, 2, QString::number(f2)},
        {"references of a company that has none", 0, "UY-100", QString(), "CARGAS DEMO DEL PLATA LTDA.", 1, 30, 0, {}},
        {"references of the company", 0, "UY-100", QString(), kEmpresaDemo, 1, 30, 3, QString::number(f3)},
        {"references in a shorter period", 0, "UY-100", QString(), QString(), 3, 3, 1, QString::number(f2)},
        {"another reference", 0, "AR-7", QString(), QString(), 1, 30, 1, QString::number(fq)},
        {"a wildcard is a plain character", 0, "UY%100", QString(), QString(), 1, 30, 0, {}},
        // Every invoice but the annulled one has that line: 6 + 8 extras; the
        // extras of the 12th first, by number.
        {"lines", 1, "Flete", QString(), QString(), 1, 30, 14, QString::number(extra.first())},
        {"lines of one client", 1, "Flete", bb, QString(), 1, 30, 9, QString::number(extra.first())},
        {"lines of one day", 1, "Flete", QString(), QString(), 9, 9, 1, QString::number(fq)},
        {"lines that none has", 1, "Seguro", QString(), QString(), 1, 30, 0, {}},
    };
    // Every control is set in each case, so no filter from a previous case carries over.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        b->deref->setCurrentIndex(c.deref);
        b->ref->setText(QLatin1String(c.texto));
        elijo(b->cboClientes, c.cliente);
        elijo(b->cmbempresas, c.empresa);
        b->desde->setFecha(kDia(c.desde));
        b->hasta->setFecha(kDia(c.hasta));
        b->BitBtn1->click();
        // An ASSERT here, so that topLevelItem(0) is never read from a list shorter than expected.
        ASSERT_EQ(b->lista->topLevelItemCount(), c.filas);
        if (c.filas > 0) {
            EXPECT_EQ(QString::number(b->lista->topLevelItem(0)->data(0, Qt::UserRole).value<id_en_lista>().codigo),
                      c.primera);
        }
    }
    // By lines the total is not padded.
    b->deref->setCurrentIndex(1);
    b->ref->setText(QStringLiteral("Flete"));
    elijo(b->cboClientes, QString());
    elijo(b->cmbempresas, QString());
    b->desde->setFecha(kDia(2));
    b->hasta->setFecha(kDia(2));
    b->BitBtn1->click();
    EXPECT_EQ(::filas(b->lista), QStringList{"02/11/2026|" + nro(f1) + "|ACME URUGUAY SA|CRT UY-100 - MIC 5|" +
                                             m15("0.00") + u'|' + m15("1000.00") + "|1220.00"});
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
}

// The transport program may keep a company's name padded with blanks, and
// the invoices copy the name as the company box showed it when they were
// issued. The company picked finds its invoices whether they were issued
// before or after the name was padded.
TEST_P(BuscarFacturasTest, ACompanyWithAPaddedNameFindsItsInvoices)
{
    // The padded company name, as the combo should list it, is taken before the company is padded.
    const QString relleno = empresa_rellena();
    relleno_la_empresa();
    por_nombre_en_las_facturas([&] {
        // Both kinds must give the same counts as the company filter unpadded: 3 by references and
        // 14 by lines.
        for (const int deref : {0, 1}) {
            auto b = pantalla();
            // An exact match so that the padded entry itself is picked. The ASSERT comes first
            // because an index of -1 would clear the pick and silently remove the filter.
            ASSERT_GE(b->cmbempresas->findText(relleno, Qt::MatchExactly), 0);
            b->cmbempresas->setCurrentIndex(b->cmbempresas->findText(relleno, Qt::MatchExactly));
            b->deref->setCurrentIndex(deref);
            b->ref->setText(deref == 0 ? QStringLiteral("UY-100") : QStringLiteral("Flete"));
            b->BitBtn1->click();
            EXPECT_EQ(b->lista->topLevelItemCount(), deref == 0 ? 3 : 14) << deref;
        }
    });
}

TEST_P(BuscarFacturasTest, VerShowsTheInvoiceReadOnlyAndWritesNothing)
{
    // An invoice of a client that only the old client table knows.
    exec(db(), QStringLiteral("create table TR000001 (nombre varchar(100), domicilio varchar(100), tipo_doc integer, "
                              "nro_doc varchar(30), ciunom varchar(50), telefono varchar(30), fax varchar(30), "
                              "contacto varchar(50), mail varchar(100), facturacion varchar(10), despac varchar(10), "
                              "pais varchar(50))"));
    // The client exists only in TR000001. With cod_cli 0 below, f2 names it by text alone.
    exec(db(), QStringLiteral("insert into TR000001 (nombre, domicilio, ciunom, pais, facturacion, despac) values "
                              "('VIEJO TRANSPORTES SA', 'RONDEAU 1', 'MONTEVIDEO', 'URUGUAY', '1', '0')"));
    exec(db(),
         QStringLiteral("update TR000043 set cod_cli = 0, cliente = 'VIEJO TRANSPORTES SA' where codigo = %1").arg(f2));
    // This snapshot covers the invoice rows, the row counts of iclientes and TR600001, the
    // facturado flags of TR600004 and the lines in TR000044. It is compared after viewing to show
    // that Ver wrote nothing.
    const auto estado = [this] {
        return filas(QStringLiteral("select codigo, numero, saldo, anulado, cod_cli, cliente, referencia "
                                    "from TR000043 order by codigo")) +
               filas(QStringLiteral("select count(*) from iclientes")) +
               filas(QStringLiteral("select count(*) from TR600001")) +
               filas(QStringLiteral("select codigo, facturado from TR600004 order by codigo")) +
               filas(QStringLiteral("select numero, item, importe from TR000044 order by numero, item"));
    };
    const QStringList antes = estado();

    auto b = pantalla();
    b->ref->setText(QStringLiteral("CRT"));
    b->BitBtn1->click();
    // "CRT" matches f1, f2 and fq. The annulled fx, with the same text, stays out.
    ASSERT_EQ(b->lista->topLevelItemCount(), 3);
    // Nothing selected: nothing.
    b->Ver1->trigger();
    EXPECT_TRUE(dialogos.forms.isEmpty());

    // Each flag defaults to true. If Ver never shows the form, the handler never runs, and the
    // EXPECT_FALSE checks below fail.
    struct Visto {
        QString cliente, referencia, total, tipo;
        bool ok = true, crt = true, lineas = true, escribible = true;
    };
    const auto veo = [&](int codigo) {
        Visto v;
        // The handler is registered before Ver is triggered and runs when the Tfact form is shown.
        dialogos.answerForm<Tfact>([&](Tfact &f) {
            v = {f.cliente->currentText(),
                 f.ref->text(),
                 f.total->text().trimmed(),
                 f.tipoCFE->currentText(),
                 !f.ok->isHidden(),
                 f.SelCRT->isEnabled(),
                 f.MenuLineas->isEnabled() || f.Agregar1->isEnabled(),
                 !f.ref->isReadOnly() || !f.adenda->isReadOnly() || f.cmbempresas->isEnabled()};
            if (codigo == f1)
                miro(&f, QStringLiteral("fact_solo_lectura"));
            // Whatever the clerk does, only closing is left.
            f.cancelar->click();
        });
        EXPECT_TRUE(selecciono(*b, codigo));
        b->Ver1->trigger();
        return v;
    };
    const Visto v1 = veo(f1);
    EXPECT_EQ(v1.cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(v1.referencia, QStringLiteral("CRT UY-100"));
    EXPECT_EQ(v1.total, QStringLiteral("1220.00"));
    // The CFE type shown is the name tiposDocDgi gives for the code "111".
    EXPECT_EQ(v1.tipo, og->tiposDocDgi->doy_Nombre(QStringLiteral("111")));
    EXPECT_FALSE(v1.ok || v1.crt || v1.lineas || v1.escribible);
    const Visto v2 = veo(f2);
    // The client name comes from the invoice row even though cod_cli is 0 and iclientes has no
    // such client.
    EXPECT_EQ(v2.cliente, QStringLiteral("VIEJO TRANSPORTES SA"));
    EXPECT_EQ(v2.total, QStringLiteral("610.00"));
    EXPECT_FALSE(v2.ok || v2.crt || v2.lineas || v2.escribible);
    EXPECT_EQ(dialogos.forms, (QStringList{"fact", "fact"})) << cuadros();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    // Viewing wrote nothing: no client made from the old table.
    EXPECT_EQ(estado(), antes);

    // A proforma keeps no OK either (the form would offer saving it).
    exec(db(), QStringLiteral("update TR000043 set referencia = 'CRT PRO' where codigo = %1").arg(fp));
    b->BitBtn1->click();
    const Visto vp = veo(fp);
    EXPECT_FALSE(vp.ok || vp.crt || vp.lineas || vp.escribible);

    // Annulled or deleted since the search: the clerk is told, no form.
    dialogos.clear();
    // Both changes happen after the search, so their rows are still listed. Selecting them must
    // not fail.
    exec(db(), QStringLiteral("update TR000043 set anulado = 1 where codigo = %1").arg(fq));
    exec(db(), QStringLiteral("delete from TR000043 where codigo = %1").arg(f1));
    for (const int codigo : {fq, f1}) {
        ASSERT_TRUE(selecciono(*b, codigo));
        b->Ver1->trigger();
    }
    EXPECT_TRUE(dialogos.forms.isEmpty());
    // One message for each trigger, in the order fq then f1, and no form is shown.
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              (QStringList{"La factura no se puede modificar porque esta anulada", "No se encontro factura"}));
}

TEST_P(BuscarFacturasTest, TheReportAndTheSpreadsheetCarryTheListedFigures)
{
    // The folders object lives for the whole test, around both outputs written below.
    const salidas_cobranzas::Carpetas carpetas;
    // The handler runs when the main window's action opens the search screen, so the screen is
    // checked as the menu shows it.
    dialogos.answerForm<Tbuscar>([&](Tbuscar &b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Buscar Facturas"));
        EXPECT_EQ(orden_tab(&b), (QStringList{"deref", "ref", "cboClientes", "cmbempresas", "desde", "hasta", "BitBtn1",
                                              "lista", "BitBtn2", "BitBtn3"}));
        b.desde->setFecha(kDia(1));
        b.hasta->setFecha(kDia(30));
        b.ref->setText(QStringLiteral("UY-100"));
        elijo(b.cboClientes, QString::fromLatin1(kClientesDemo[0]));
        b.BitBtn1->click();
        const salidas_listados::Html h = salidas_listados::lee_html(b.BitBtn2Click());
        // The heading names the kind searched and its text.
        EXPECT_EQ(h.fuertes, (QStringList{"FACTURAS", "REFERENCIAS contiene..  UY-100"}));
        ASSERT_EQ(h.tablas.size(), 1);
        // The HTML table starts with an empty row, then the header. Its references lose the
        // trailing blank ("CRT UY-100B -") and its figures are unpadded.
        EXPECT_EQ(h.tablas.at(0),
                  (QStringList{"", "Fecha|Factura|Cliente|Referencias|No Gravado|Gravado|Total",
                               "03/11/2026|" + nro(f2) + "|ACME URUGUAY SA|CRT UY-100B -|0.00|500.00|610.00",
                               "02/11/2026|" + nro(f1) + "|ACME URUGUAY SA|CRT UY-100 - MIC 5|0.00|1000.00|1220.00"}));
        // The spreadsheet holds no empty first row. Its dates read back in ISO form and its
        // invoice number as a figure with ".00".
        EXPECT_EQ(
            salidas_cobranzas::filas_xlsx(b.BitBtn3Click()),
            (QStringList{"Fecha|Factura|Cliente|Referencias|No Gravado|Gravado|Total",
                         "2026-11-03|" + nro(f2) + ".00|ACME URUGUAY SA|CRT UY-100B -|0.00|500.00|610.00",
                         "2026-11-02|" + nro(f1) + ".00|ACME URUGUAY SA|CRT UY-100 - MIC 5|0.00|1000.00|1220.00"}));
    });
    QAction *a = principal->accion(QStringLiteral("ConsultarReferencia1"));
    // The action must exist and be enabled. Otherwise trigger would open nothing and the form
    // handler would never run.
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"buscar"}) << cuadros();
}

TEST_P(BuscarFacturasTest, AClientOrCompanyPickedCanBeLeftOutAgain)
{
    auto b = pantalla();
    b->ref->setText(QStringLiteral("UY-100"));
    b->BitBtn1->click();
    // With no client and no company picked, all three matches are listed.
    ASSERT_EQ(b->lista->topLevelItemCount(), 3); // every client and company
    // The clerk picks one and then the empty first entry: every one again.
    const struct {
        QComboBox *combo;
        QString elegido;
        int filas;
    } casos[] = {{b->cboClientes, QString::fromLatin1(kClientesDemo[0]), 2},
                 {b->cmbempresas, QStringLiteral("CARGAS DEMO DEL PLATA LTDA."), 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.elegido.toStdString());
        // Index 0 is the empty entry. Picking it again must drop the filter, not search for a
        // blank name.
        ASSERT_EQ(c.combo->itemText(0), QString());
        elijo(c.combo, c.elegido);
        ASSERT_GT(c.combo->currentIndex(), 0);
        b->BitBtn1->click();
        EXPECT_EQ(b->lista->topLevelItemCount(), c.filas);
        // Going back to the empty entry restores the three rows of the unfiltered search.
        c.combo->setCurrentIndex(0);
        b->BitBtn1->click();
        EXPECT_EQ(b->lista->topLevelItemCount(), 3);
    }
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
}

TEST_P(BuscarFacturasTest, TheReportIsHeadedByWhatTheListWasSearchedFor)
{
    const salidas_cobranzas::Carpetas carpetas;
    auto b = pantalla();
    b->ref->setText(QStringLiteral("UY-100"));
    b->BitBtn1->click();
    ASSERT_EQ(b->lista->topLevelItemCount(), 3);
    // Another kind and text chosen afterwards, without searching again.
    b->deref->setCurrentIndex(1);
    b->ref->setText(QStringLiteral("Seguro"));
    const salidas_listados::Html h = salidas_listados::lee_html(b->BitBtn2Click());
    EXPECT_EQ(h.fuertes, (QStringList{"FACTURAS", "REFERENCIAS contiene..  UY-100"}));
    ASSERT_EQ(h.tablas.size(), 1);
    // An empty first row, the header and the three listed rows: 2 + 3.
    EXPECT_EQ(h.tablas.at(0).size(), 2 + 3);
    // Searched again, the report says so.
    b->BitBtn1->click();
    // Only after searching again does the heading take the new kind and text, even though the
    // lines search for "Seguro" finds nothing.
    EXPECT_EQ(salidas_listados::lee_html(b->BitBtn2Click()).fuertes,
              (QStringList{"FACTURAS", "LINEAS DE FACTURA contiene..  Seguro"}));
}

} // namespace
