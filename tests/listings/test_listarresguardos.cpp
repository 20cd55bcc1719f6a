// SPDX-License-Identifier: LicenseRef-Orvelina
// The withholding receipts listing: the period's receipts (of a client and a
// currency when chosen), what later receipts annulled of each, its checks
// and messages, the receipt opened read-only, and its two outputs with
// their heading lines.
#include "documentoscontrol.h"

#include "app/tprincipal.h"
#include "billing/resguardo.h"
#include "entry/tfrmresguardo.h"
#include "listings/tfrmlistarresguardos.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QDate kHoy(2024, 5, 20);

class ListarResguardosTest : public DocumentosControlTest {
protected:
    // Inserts a withholding receipt header and its lines straight into the tables. Every line has
    // a taxable base of 1000 at rate 12, giving 120. The second number of each pair is stored as
    // NroResguardo; 0 on all but one line.
    void resguardo(int codigo, int nro, int cliente, int moneda, const QDate &fecha, const char *total,
                   std::initializer_list<std::pair<const char *, int>> lineas)
    {
        // The date is stored as a yyyyMMdd string, and every header gets type 182, series A, user
        // ANA and rechazado 0.
        exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total, "
                                  "NomUsrFact, rechazado) values (%1, '182', 'A', %2, %3, %4, '%5', %6, 'ANA', 0)")
                       .arg(codigo)
                       .arg(nro)
                       .arg(cliente)
                       .arg(moneda)
                       .arg(fecha.toString(QStringLiteral("yyyyMMdd")), QLatin1String(total)));
        // Lines are numbered from 0 in the order given.
        int orden = 0;
        for (const auto &[codigoDgi, anula] : lineas)
            exec(db(), QStringLiteral("insert into resg0002 (codigo, orden, CodDGI, imponible, tasa, importe, indfact, "
                                      "NroResguardo, serie) values (%1, %2, '%3', 1000, 12, 120, 0, %4, 'A')")
                           .arg(codigo)
                           .arg(orden++)
                           .arg(QLatin1String(codigoDgi))
                           .arg(anula));
    }

    void prepara()
    {
        // The clients are looked up by their demo names, so the rows match whatever codes the demo
        // data assigned.
        acme = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
        perez = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[1]));
        // The default period runs from kHoy - 30 (20/04/2024) to kHoy. Receipts 1–3 fall inside
        // it; receipt 5 lies 40 days back. Receipt 2's one line carries NroResguardo 1.
        resguardo(1, 1, acme, kPesos, kHoy.addDays(-2), "240", {{"2183-001", 0}, {"1146-002", 0}});
        resguardo(2, 2, perez, kPesos, kHoy.addDays(-1), "120", {{"2183-001", 1}});
        resguardo(3, 3, acme, kDolares, kHoy, "120", {{"2183-001", 0}});
        resguardo(4, 4, acme, kPesos, kHoy, "0", {});                               // no lines: never listed
        resguardo(5, 5, acme, kPesos, kHoy.addDays(-40), "120", {{"2183-001", 0}}); // before the period
    }

    TfrmResguardo::Objetos objetos()
    {
        return {og->resguardos, og->clientes1, og->monedas, og->configEFact, og->configuracion};
    }

    int acme = 0, perez = 0;
};
ORV_DB_TEST_SUITE(ListarResguardosTest);

TEST_P(ListarResguardosTest, TheReceiptsOfThePeriodClientAndCurrency)
{
    prepara();
    TfrmListarResguardos f(objetos());
    f.FormCreate(kHoy);
    // The from date defaults to 30 days before the day passed to FormCreate. Both combos start
    // with no selection, meaning no client or currency filter.
    EXPECT_EQ(f.txtfDesde->date(), kHoy.addDays(-30));
    EXPECT_EQ(f.cboClientes->currentIndex(), -1);
    EXPECT_EQ(f.cboMonedas->currentIndex(), -1);
    EXPECT_EQ(cabeceras(f.lista),
              (QStringList{"Fecha", "Numero", "Serie", "Cliente", "Moneda", "Importe", "Importe a anular", "Usuario"}));
    f.btnBuscar->click();
    const QString acmeNombre = QString::fromLatin1(kClientesDemo[0]),
                  perezNombre = QString::fromLatin1(kClientesDemo[1]);
    const QString uyu = og->monedas->doy_codigo_dgi(kPesos), usd = og->monedas->doy_codigo_dgi(kDolares);
    // Receipts 4 (no lines) and 5 (out of period) are missing. The currency column shows the DGI
    // code, not the name, and only receipt 2, whose line carries NroResguardo 1, fills "Importe a
    // anular".
    EXPECT_EQ(::filas(f.lista), (QStringList{"18/05/2024|1|A|" + acmeNombre + "|" + uyu + "|240.00||ANA",
                                             "19/05/2024|2|A|" + perezNombre + "|" + uyu + "|120.00|120.00|ANA",
                                             "20/05/2024|3|A|" + acmeNombre + "|" + usd + "|120.00||ANA"}));
    miro(&f, QStringLiteral("frmListarResguardos"));

    f.cboClientes->setCurrentIndex(f.cboClientes->findText(acmeNombre));
    f.cboMonedas->setCurrentIndex(f.cboMonedas->findText(og->monedas->doy_nombre(kPesos)));
    f.btnBuscar->click();
    // Client ACME in pesos leaves only receipt 1: receipt 3 is in dollars, 4 has no lines and 5 is
    // outside the period.
    EXPECT_EQ(::filas(f.lista), QStringList{"18/05/2024|1|A|" + acmeNombre + "|" + uyu + "|240.00||ANA"});
    EXPECT_EQ(f.lineas(), (QStringList{"Cliente: " + acmeNombre, "Moneda: " + og->monedas->doy_nombre(kPesos),
                                       "Se muestran los resguardos Desde: 20/04/2024 Hasta: 20/05/2024"}));

    // "Desde" after "Hasta": refused, the list as it was.
    f.txtfDesde->setDate(kHoy.addDays(1));
    f.btnBuscar->click();
    // The refused search does not clear or refill the list, so it keeps the single row of the
    // previous search.
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Fecha desde no puede ser mayor a la fecha hasta"});
    EXPECT_EQ(f.lista->topLevelItemCount(), 1);
}

TEST_P(ListarResguardosTest, OutputsWithTheirHeadingLinesOrTheEmptyListMessage)
{
    prepara();
    TfrmListarResguardos f(objetos());
    f.FormCreate(kHoy);
    // Nothing listed yet: both outputs refuse.
    f.btnVistaPrevia->click();
    f.btnExcel->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), (QStringList{"No hay items en la lista para generar el archivo",
                                                                "No hay items en la lista para generar el archivo"}));
    EXPECT_TRUE(abiertos.isEmpty());

    dialogos.clear();
    f.btnBuscar->click();
    f.btnVistaPrevia->click();
    ASSERT_EQ(abiertos.size(), 1);
    QFile html(abiertos[0].toLocalFile());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(html.readAll());
    // No client chosen: the line ends after its label.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Cliente: \\s*</STRONG>"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Moneda: \\s*</STRONG>"))));
    for (const char *t : {"Listado Resguardos", "Se muestran los resguardos Desde: 20/04/2024 Hasta: 20/05/2024",
                          "Importe a anular", "240.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    f.btnExcel->click();
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_TRUE(abiertos[1].toLocalFile().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();

    // A spreadsheet nothing opens.
    abre = false;
    f.btnExcel->click();
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QStringLiteral("Error inesperado.\nNo se pudo abrir la planilla ")))
        << errores.at(0).toStdString();
}

TEST_P(ListarResguardosTest, AClientOrCurrencyPickedCanBeLeftOutAgain)
{
    prepara();
    TfrmListarResguardos f(objetos());
    f.FormCreate(kHoy);
    f.btnBuscar->click();
    ASSERT_EQ(f.lista->topLevelItemCount(), 3); // every client and currency
    // The clerk picks one and then the empty first entry: every one again.
    const struct {
        QComboBox *combo;
        QString elegido;
        int filas;
    } casos[] = {{f.cboClientes, QString::fromLatin1(kClientesDemo[1]), 1},
                 {f.cboMonedas, og->monedas->doy_nombre(kDolares), 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.elegido.toStdString());
        // Entry 0 of each combo is empty. Choosing it again after a pick must drop that filter.
        ASSERT_EQ(c.combo->itemText(0), QString());
        c.combo->setCurrentIndex(c.combo->findText(c.elegido));
        ASSERT_GT(c.combo->currentIndex(), 0);
        f.btnBuscar->click();
        // One row each: Perez has only receipt 2 and only receipt 3 is in dollars.
        EXPECT_EQ(f.lista->topLevelItemCount(), c.filas);
        c.combo->setCurrentIndex(0);
        f.btnBuscar->click();
        EXPECT_EQ(f.lista->topLevelItemCount(), 3);
    }
    // After the last search both filters are back on the empty entry, so the heading lines end
    // right after their labels.
    EXPECT_EQ(f.lineas().mid(0, 2), (QStringList{"Cliente: ", "Moneda: "}));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

TEST_P(ListarResguardosTest, TheOutputsAreHeadedByTheSearchThatFilledTheList)
{
    prepara();
    TfrmListarResguardos f(objetos());
    f.FormCreate(kHoy);
    const QString acmeNombre = QString::fromLatin1(kClientesDemo[0]);
    const QString pesos = og->monedas->doy_nombre(kPesos);
    f.cboClientes->setCurrentIndex(f.cboClientes->findText(acmeNombre));
    f.cboMonedas->setCurrentIndex(f.cboMonedas->findText(pesos));
    f.btnBuscar->click();
    ASSERT_EQ(f.lista->topLevelItemCount(), 1);
    const QStringList buscadas{"Cliente: " + acmeNombre, "Moneda: " + pesos,
                               "Se muestran los resguardos Desde: 20/04/2024 Hasta: 20/05/2024"};
    // The filters changed afterwards, without searching again.
    f.cboClientes->setCurrentIndex(f.cboClientes->findText(QString::fromLatin1(kClientesDemo[1])));
    f.cboMonedas->setCurrentIndex(f.cboMonedas->findText(og->monedas->doy_nombre(kDolares)));
    f.txtfDesde->setDate(kHoy.addDays(-3));
    f.txtfHasta->setDate(kHoy.addDays(-1));
    // lineas() still reports the filters of the last search, not the controls changed since.
    EXPECT_EQ(f.lineas(), buscadas);
    f.btnVistaPrevia->click();
    ASSERT_EQ(abiertos.size(), 1);
    QFile html(abiertos[0].toLocalFile());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(html.readAll());
    for (const QString &linea : buscadas)
        EXPECT_TRUE(texto.contains(linea)) << linea.toStdString();
    // The html must not mention client B, whose name the combo shows but no search used.
    EXPECT_FALSE(texto.contains(QString::fromLatin1(kClientesDemo[1])));
    // A new search heads by its own filters.
    f.btnBuscar->click();
    // The new dates kHoy - 3 and kHoy - 1 give the period 17/05/2024 to 19/05/2024 in the heading.
    EXPECT_EQ(f.lineas(), (QStringList{"Cliente: " + QString::fromLatin1(kClientesDemo[1]),
                                       "Moneda: " + og->monedas->doy_nombre(kDolares),
                                       "Se muestran los resguardos Desde: 17/05/2024 Hasta: 19/05/2024"}));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

TEST_P(ListarResguardosTest, ConsultarOpensTheReceiptReadOnly)
{
    prepara();
    TfrmListarResguardos f(objetos());
    f.FormCreate(kHoy);
    f.btnBuscar->click();
    // Without a row chosen: nothing.
    f.Consultar->trigger();
    EXPECT_TRUE(dialogos.forms.isEmpty());

    // Row 1 of the full list is receipt 2, Perez's, which is why the form opens on that client.
    f.lista->setCurrentItem(f.lista->topLevelItem(1));
    QString cliente, cancelar;
    bool aceptar = true;
    dialogos.answerForm<TfrmResguardo>([&](TfrmResguardo &r) {
        cliente = r.cmbCliente->currentText();
        cancelar = r.btnCancelar->text();
        aceptar = r.btnAceptar->isEnabled();
    });
    f.Consultar->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"frmResguardo"});
    EXPECT_EQ(cliente, QString::fromLatin1(kClientesDemo[1]));
    // Read-only shows as a cancel button labelled "Cerrar" and a disabled accept button.
    EXPECT_EQ(cancelar, QStringLiteral("Cerrar"));
    EXPECT_FALSE(aceptar);

    // A receipt deleted meanwhile.
    exec(db(), QStringLiteral("delete from resg0001 where codigo=2"));
    f.Consultar->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"No existe el resguardo"});
    EXPECT_EQ(dialogos.forms.size(), 1);

    TPrincipal p;
    p.setObjetos(og.get());
    // The main window's "Listado2" command opens this listing form.
    p.ejecuto_comando(QStringLiteral("Listado2"));
    EXPECT_EQ(dialogos.forms.last(), QStringLiteral("frmListarResguardos"));
}

// The calendar the dates drop down speaks the program's language whatever
// language the workstation is set to: months and days in Spanish, weeks
// from Monday.
TEST_P(ListarResguardosTest, TheCalendarNamesMonthsAndDaysInSpanishOnEveryWorkstation)
{
    // The workstation's language, as the toolkit takes it for its widgets.
    struct Puesto {
        // The member antes is initialised before the constructor body runs, so it holds the
        // previous default locale, which the destructor puts back after each pass.
        explicit Puesto(const QLocale &idioma) { QLocale::setDefault(idioma); }
        ~Puesto() { QLocale::setDefault(antes); }
        const QLocale antes;
    };
    for (const QLocale &idioma : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Spanish, QLocale::Uruguay)}) {
        SCOPED_TRACE(idioma.name().toStdString());
        const Puesto puesto(idioma);
        TfrmListarResguardos f(objetos());
        f.FormCreate(kHoy);
        for (QDateEdit *fecha : {f.txtfDesde, f.txtfHasta}) {
            QCalendarWidget *calendario = fecha->calendarWidget();
            ASSERT_NE(calendario, nullptr);
            auto *mes = calendario->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
            auto *dias = calendario->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
            ASSERT_NE(mes, nullptr);
            ASSERT_NE(dias, nullptr);
            // The from date is 20/04 and the to date 20/05, so their calendars open on April and
            // May.
            EXPECT_EQ(mes->text().toLower(), fecha == f.txtfDesde ? QStringLiteral("abril") : QStringLiteral("mayo"));
            QStringList meses;
            for (const QAction *a : mes->menu()->actions())
                meses << a->text().toLower();
            // Index 8 of the month menu is the ninth month, expected as "setiembre".
            EXPECT_EQ(meses.value(8), QStringLiteral("setiembre"));
            QStringList cabecera;
            for (int c = 0; c < dias->model()->columnCount(); ++c)
                cabecera << dias->model()->index(0, c).data().toString();
            EXPECT_EQ(cabecera, (QStringList{"lun", "mar", "mié", "jue", "vie", "sáb", "dom"}));
            // The edit shows its date as dd/MM/yyyy whatever the locale.
            EXPECT_EQ(fecha->text(), fecha->date().toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
}

} // namespace
