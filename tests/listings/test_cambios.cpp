// SPDX-License-Identifier: LicenseRef-Orvelina
// The exchange-rate screen: its checks before anything is stored, the
// rates stored and read back, the rate service's answers (good, empty, cut,
// garbled, slow, refused) and the two states of the screen.
#include "loopbackhttp.h"
#include "sitiodemo.h"
#include "tempregistry.h"

#include "app/tprincipal.h"
#include "common/lanzador.h"
#include "common/serviciosweb.h"
#include "data/sentencias.h"
#include "listings/cambios.h"
#include "listings/tcambios.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The day every answer line from linea() is dated with. Its "20240502", and the "02/05/2024" in
// the messages and screen dates below, are this same day.
const QDate kDia(2024, 5, 2);

// One line of the service's answer, in its fixed columns.
QByteArray linea(const char *nombre, const char *valor)
{
    // Builds the fixed layout the reader expects: ten columns of date and two blanks, the name
    // left-justified in 21 columns, the value right-justified in 13, then CRLF. A longer name is
    // not cut and pushes the value right. For example, linea("Compra", "39.1") is 46 bytes long,
    // with the name at columns 10 to 30 and "39.1" at columns 40 to 43. That is why left(36)
    // further down keeps the name and only the value's blanks.
    return "20240502  " + QByteArray(nombre).leftJustified(21, ' ') + QByteArray(valor).rightJustified(13, ' ') +
           "\r\n";
}

QByteArray respuesta_buena()
{
    // A full answer: the four dollar rates, the unit, one catalogue currency and one name that
    // matches nothing. The tests below expect Compra 39.125, Venta 40.375, CompraB 38.9, VentaB
    // 41.1, unit 1650.25 and REAL BRASILERO 5.1023 from it, and never NINGUNA MONEDA among the
    // stored rates.
    return linea("Compra", "39.1250") + linea("Venta", "40.3750") + linea("CompraB", "38.9") + linea("VentaB", "41.1") +
           linea("UNIDAD REAJUSTABLE", "1650.25") + linea("REAL BRASILERO", "5.1023") + linea("NINGUNA MONEDA", "3.5");
}

CambiosDia dia_valido()
{
    // A day that chequeo_cambios accepts as it stands (the "valid" case below); the leading blanks
    // of compra show that blanks around a number are allowed. The arbitrage list has two rows, so
    // the cases that break REAL BRASILERO expect row 1.
    CambiosDia d;
    d.compra = QStringLiteral("  39.5");
    d.venta = QStringLiteral("40.1");
    d.compraB = QStringLiteral("39");
    d.ventaB = QStringLiteral("41");
    d.ur = QStringLiteral("1650.5");
    d.arbitrajes = {{QStringLiteral("PESOS ARGENTINOS"), QStringLiteral("877.5")},
                    {QStringLiteral("REAL BRASILERO"), QString()}};
    return d;
}

TEST(RespuestaCambios, ReadsNameAndValueFromTheirColumns)
{
    // (a value may fill its thirteen columns, its first digit right after
    // the name's)
    const QList<LineaCambio> l = leo_respuesta_cambios(
        QString::fromLatin1(linea("Compra", "39.1250") + "corta\n\n" + linea("REAL BRASILERO", "5.1") +
                            linea("UNIDAD REAJUSTABLE", "1650.25000000")));
    // The line "corta" and the empty line are dropped rather than reported, and names and values
    // come back without their padding.
    EXPECT_EQ(l, (QList<LineaCambio>{{QStringLiteral("Compra"), QStringLiteral("39.1250")},
                                     {QStringLiteral("REAL BRASILERO"), QStringLiteral("5.1")},
                                     {QStringLiteral("UNIDAD REAJUSTABLE"), QStringLiteral("1650.25000000")}}));
}

TEST(RespuestaCambios, AnAnswerWithoutRatesOrWithAGarbledRateChangesNothing)
{
    // One answer body, and the beginning of the message aplico_respuesta must give back for it.
    struct Caso {
        const char *nombre;
        QByteArray cuerpo;
        const char *mensaje; // the start of the message
    };
    // The first three cases give no usable rate line at all and report that nothing came for the
    // day. The last three have a line whose value is missing, not a number or zero, and the
    // message names that line. In the cut case Compra is valid, yet Venta's fault still fails the
    // whole answer.
    const Caso casos[] = {
        {"empty", "", "El servicio no devolvio tipos de cambio para el 02/05/2024"},
        {"unknown names only", linea("NINGUNA MONEDA", "1.5"), "El servicio no devolvio"},
        {"html page", "<html><body>Not found</body></html>\n", "El servicio no devolvio"},
        {"cut after the name", linea("Compra", "39.1") + "20240502  Venta       ",
         "La respuesta del servicio de tipos de cambio es incorrecta: Venta"},
        {"value not a number", linea("Compra", "39,1x"),
         "La respuesta del servicio de tipos de cambio es incorrecta: Compra"},
        {"value 0", linea("REAL BRASILERO", "0"),
         "La respuesta del servicio de tipos de cambio es incorrecta: REAL BRASILERO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Copied before the call, so that the comparison after it proves a failing answer fills no
        // field, not even those its valid lines carry.
        CambiosDia d = dia_valido();
        const CambiosDia antes = d;
        const std::optional<QString> error =
            aplico_respuesta(leo_respuesta_cambios(QString::fromLatin1(c.cuerpo)), d, kDia);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith(QLatin1String(c.mensaje))) << error->toStdString();
        EXPECT_EQ(d, antes);
    }
}

TEST(RespuestaCambios, FillsEachKnownNameAndTheLastRowOfACurrency)
{
    CambiosDia d;
    // Two rows for the same currency: only the later one receives the value, and the earlier stays
    // empty.
    d.arbitrajes = {{QStringLiteral("REAL BRASILERO"), QString()}, {QStringLiteral("REAL BRASILERO"), QString()}};
    // "Compra" without "Venta": only the buying rate.
    ASSERT_FALSE(aplico_respuesta(leo_respuesta_cambios(QString::fromLatin1(
                                      linea("Compra", "39.1") + linea("REAL BRASILERO", "5.2") + linea("compra", "1"))),
                                  d, kDia));
    // The lowercase "compra" line leaves the buying rate at 39.1 and is no error either, since the
    // call returned no message.
    EXPECT_EQ(d.compra, QStringLiteral("39.1"));
    EXPECT_EQ(d.venta, QString());
    EXPECT_EQ(d.arbitrajes.at(0).second, QString());
    EXPECT_EQ(d.arbitrajes.at(1).second, QStringLiteral("5.2"));
}

TEST(ChequeoCambios, RefusesInOrderBeforeAnythingIsStored)
{
    // Each case changes a valid day through cambio and names the control (by object name) and
    // message of the expected refusal. fila is the arbitrage row that must be reported, and stays
    // -1 for refusals outside the table.
    struct Caso {
        const char *nombre;
        std::function<void(CambiosDia &)> cambio;
        QString control, mensaje;
        int fila = -1;
    };
    // An empty message marks a case that must pass.
    const QString sinFalla;
    const Caso casos[] = {
        {"valid", [](CambiosDia &) {}, sinFalla, sinFalla},
        {"buying 0", [](CambiosDia &d) { d.compra = QStringLiteral("0"); }, "dolarcompra",
         "Dolar Comprador FDO BCU Incorrecto"},
        {"buying text", [](CambiosDia &d) { d.compra = QStringLiteral("40,5"); }, "dolarcompra",
         "Dolar Comprador FDO BCU Incorrecto"},
        // A comma is no decimal point here, nor a thousands separator that
        // is skipped: "39,875" would be a rate of 39875.
        {"buying with a comma and three decimals", [](CambiosDia &d) { d.compra = QStringLiteral("39,875"); },
         "dolarcompra", "Dolar Comprador FDO BCU Incorrecto"},
        {"selling with a thousands separator", [](CambiosDia &d) { d.venta = QStringLiteral("1,040.125"); },
         "dolarventa", "Dolar Vendedor FDO BCU Incorrecto"},
        {"arbitrage with a comma", [](CambiosDia &d) { d.arbitrajes[1].second = QStringLiteral("5,250"); },
         "arbitrajes", "Arbitraje de REAL BRASILERO incorrecto", 1},
        {"unit with a thousands separator", [](CambiosDia &d) { d.ur = QStringLiteral("1,650.500000"); }, "ur",
         "Unidad Reajustable incorrecta"},
        {"selling negative", [](CambiosDia &d) { d.venta = QStringLiteral("-1"); }, "dolarventa",
         "Dolar Vendedor FDO BCU Incorrecto"},
        // Nor is an exponent: "4e1" would be a rate of 40.
        {"buying with an exponent", [](CambiosDia &d) { d.compra = QStringLiteral("4e1"); }, "dolarcompra",
         "Dolar Comprador FDO BCU Incorrecto"},
        {"arbitrage with an exponent", [](CambiosDia &d) { d.arbitrajes[1].second = QStringLiteral("5.25E0"); },
         "arbitrajes", "Arbitraje de REAL BRASILERO incorrecto", 1},
        {"unit with an exponent", [](CambiosDia &d) { d.ur = QStringLiteral("1.65e3"); }, "ur",
         "Unidad Reajustable incorrecta"},
        {"selling below buying",
         [](CambiosDia &d) {
             // Selling below buying is refused on the selling control; the expected message keeps
             // its trailing blank.
             d.compra = QStringLiteral("40.5");
             d.venta = QStringLiteral("40.1");
         },
         "dolarventa", "Dolar Vendedor FDO BCU mayor a Comprador FDO BCU "},
        // The fund's rate is often one for both sides.
        {"selling equal to buying",
         [](CambiosDia &d) {
             d.compra = QStringLiteral("40.5");
             d.venta = QStringLiteral("40.5000");
         },
         sinFalla, sinFalla},
        {"selling empty",
         [](CambiosDia &d) {
             // An empty selling rate is not compared with buying and passes.
             d.compra = QStringLiteral("40.5");
             d.venta.clear();
         },
         sinFalla, sinFalla},
        {"banknote buying negative", [](CambiosDia &d) { d.compraB = QStringLiteral("-39"); }, "compra_b",
         "Dolar Comprador BILLETE Incorrecto"},
        {"banknote selling text", [](CambiosDia &d) { d.ventaB = QStringLiteral("abc"); }, "venta_b",
         "Dolar Vendedor BILLETE Incorrecto"},
        {"arbitrage 0", [](CambiosDia &d) { d.arbitrajes[1].second = QStringLiteral("0"); }, "arbitrajes",
         "Arbitraje de REAL BRASILERO incorrecto", 1},
        {"no unit", [](CambiosDia &d) { d.ur = QStringLiteral("0.000000"); }, "ur", "Unidad Reajustable incorrecta"},
        {"arbitrage of a name wider than the rates table",
         [](CambiosDia &d) {
             // Appended after the two rows of dia_valido, hence row 2; the name has 27 characters
             // against the 21 the message gives.
             d.arbitrajes.append({QStringLiteral("DOLARES DEL CARIBE ORIENTAL"), "2.7"});
         },
         "arbitrajes",
         "El arbitraje de DOLARES DEL CARIBE ORIENTAL no se puede guardar: el nombre de la moneda tiene mas de 21 "
         "caracteres",
         2},
        {"arbitrage of a name as wide as the rates table",
         [](CambiosDia &d) {
             // Exactly 21 characters: the limit itself is allowed.
             d.arbitrajes.append({QStringLiteral("DOLARES DEL CARIBE OR"), "2.7"});
         },
         sinFalla, sinFalla},
        {"no arbitrage for a wide name",
         [](CambiosDia &d) {
             // A value made only of blanks counts as no arbitrage, so the name's width is not
             // checked.
             d.arbitrajes.append({QStringLiteral("DOLARES DEL CARIBE ORIENTAL"), "  "});
         },
         sinFalla, sinFalla},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        CambiosDia d = dia_valido();
        c.cambio(d);
        // Starts at -1, so the comparison below shows that the check reports no row for a refusal
        // outside the arbitrage table.
        int fila = -1;
        const std::optional<kit::Falla> f = chequeo_cambios(d, &fila);
        if (c.mensaje.isEmpty()) {
            // gtest streams the message only when the expectation fails, which is also the only
            // time f holds a value to dereference.
            EXPECT_FALSE(f.has_value()) << f->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(f.has_value());
        // A refusal is compared as a whole: the control's name and the exact message text.
        EXPECT_EQ(*f, (kit::Falla{c.control, c.mensaje}));
        EXPECT_EQ(fila, c.fila);
    }
}

// Runs against the demo site's database, with a loopback HTTP server registered as the rate
// service's address.
class CambiosTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        // Stops when the base setup skipped or failed, before the registry or the server are
        // touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Points the service's WSDATA entry at the loopback server, so the screen's downloads
        // reach it.
        TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("WSDATA"), servicio.url(QString()));
        // The handler reads the member respuesta at each request, so a test may set it any time
        // before the download; until then it holds a default answer.
        servicio.setHandler([this](const LoopbackHttp::Request &) { return respuesta; });
    }
    tipo_de_cambio &tc() { return *og->tipoCambio1; }
    // Currency names in the order of the screen's arbitrage table, read from a screen built just
    // for this. Saved days therefore line up row by row with what TCambios shows.
    QStringList monedas()
    {
        TCambios f(tc(), *og->monedas);
        QStringList m;
        for (int i = 0; i < f.arbitrajes->rowCount(); ++i)
            m << f.arbitrajes->item(i, 0)->text();
        return m;
    }
    // The rates stored for a day, as "name=value".
    QStringList guardados(const QDate &dia)
    {
        QStringList g;
        TImpQuery q(og->fact);
        // Values pass through QString::number, so trailing zeros are lost: 40.50 reads "40.5" and
        // 41.0 reads "41". The unit is not among these rows; the tests read it through
        // doy_valor_ur.
        sql::abro(q, {QStringLiteral("select moneda, valor from D0000008 where fecha=") + q.fecha_sql(dia),
                      QStringLiteral("order by moneda")});
        for (; !q.Eof(); q.Next())
            g << q.FieldByName(QStringLiteral("moneda")).AsString() + u'=' +
                     QString::number(q.FieldByName(QStringLiteral("valor")).AsFloat());
        // Sorted again as strings, so the expected lists can be written in plain string order
        // whatever the database's collation.
        g.sort();
        return g;
    }
    TempRegistry registro;
    LoopbackHttp servicio;
    LoopbackHttp::Response respuesta;
};
ORV_DB_TEST_SUITE(CambiosTest);

TEST_P(CambiosTest, StoredRatesReadBackAndARefusedDayStoresNothing)
{
    CambiosDia d = dia_valido();
    // One row per catalogue currency, so the list read back can be indexed by the same position as
    // monedas().
    d.arbitrajes = {};
    for (const QString &m : monedas())
        d.arbitrajes.append({m, m == QStringLiteral("REAL BRASILERO") ? QStringLiteral("5.25") : QString()});
    salvo_cambios(tc(), kDia, d);
    // Read back, each value is formatted for the controls: dollar rates with four decimals
    // right-aligned in ten characters, unit and arbitrages with six in fifteen. So "  39.5"
    // becomes "   39.5000" and "1650.5" becomes "    1650.500000".
    const CambiosDia leido = cargo_cambios(tc(), kDia, monedas());
    EXPECT_EQ(leido.compra, QStringLiteral("   39.5000"));
    EXPECT_EQ(leido.venta, QStringLiteral("   40.1000"));
    EXPECT_EQ(leido.compraB, QStringLiteral("   39.0000"));
    EXPECT_EQ(leido.ventaB, QStringLiteral("   41.0000"));
    EXPECT_EQ(leido.ur, QStringLiteral("    1650.500000"));
    const int reales = int(monedas().indexOf(QStringLiteral("REAL BRASILERO")));
    ASSERT_GE(reales, 0);
    EXPECT_EQ(leido.arbitrajes.at(reales).second, QStringLiteral("       5.250000"));
    // A day without banknote rates after one with them shows them empty; a
    // month without unit shows 0.
    const CambiosDia otro = cargo_cambios(tc(), QDate(2024, 6, 3), monedas());
    EXPECT_EQ(otro.compraB, QString());
    EXPECT_EQ(otro.ur, QStringLiteral("       0.000000"));
}

TEST_P(CambiosTest, TheScreenDefinesADayAndAcceptsOnlyWhatPassesEveryCheck)
{
    TCambios f(tc(), *og->monedas);
    miro(&f, QStringLiteral("Cambios_eligiendo"));
    // A new screen starts by choosing a day, with one arbitrage row per currency in the combo.
    EXPECT_EQ(f.boton->text(), QStringLiteral("Definir"));
    EXPECT_FALSE(f.editando());
    EXPECT_EQ(f.arbitrajes->rowCount(), f.comboMonedas->count());
    EXPECT_GT(f.arbitrajes->rowCount(), 5);

    f.fecha->setText(QStringLiteral("01/05/2024"));
    // The arrows move the date by one day across month ends: 01/05 down gives 30/04, and two steps
    // up give 02/05.
    f.spinDown->click();
    EXPECT_EQ(f.fecha->text(), QStringLiteral("30/04/2024"));
    f.spinUp->click();
    f.spinUp->click();
    EXPECT_EQ(f.fecha->text(), QStringLiteral("02/05/2024"));

    // Definir switches to editing the day: the date is locked, and the unit of a day that has none
    // shows zero.
    f.boton->click();
    ASSERT_TRUE(f.editando());
    EXPECT_EQ(f.boton->text(), QStringLiteral("Aceptar"));
    EXPECT_FALSE(f.fecha->isEnabled());
    EXPECT_EQ(f.ur->text().trimmed(), QStringLiteral("0.000000"));
    f.dolarcompra->setText(QStringLiteral("40.5"));
    f.dolarventa->setText(QStringLiteral("40.1"));
    f.ur->setText(QStringLiteral("1650"));
    // Buying 40.5 above selling 40.1 is refused; the screen stays in editing and the day has no
    // stored rate.
    f.boton->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Dolar Vendedor FDO BCU mayor a Comprador FDO BCU ")});
    EXPECT_TRUE(f.editando());
    EXPECT_TRUE(guardados(kDia).isEmpty());

    // A refused arbitrage after valid dollar rates stores nothing either.
    f.dolarventa->setText(QStringLiteral("41"));
    const int fila = f.indice_de_arbitraje(QStringLiteral("REAL BRASILERO"));
    ASSERT_GE(fila, 0);
    // -2 in the REAL BRASILERO row fails the arbitrage check.
    f.arbitrajes->item(fila, 1)->setText(QStringLiteral("-2"));
    dialogos.clear();
    f.boton->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Arbitraje de REAL BRASILERO incorrecto")});
    // The refused row becomes the table's current row.
    EXPECT_EQ(f.arbitrajes->currentRow(), fila);
    EXPECT_TRUE(guardados(kDia).isEmpty());
    miro(&f, QStringLiteral("Cambios_editando"));

    f.arbitrajes->item(fila, 1)->setText(QStringLiteral("5.5"));
    // With every check passed, the rates are stored and the screen returns to choosing. Only
    // filled controls appear among the rows: the banknote rates were left empty, and the unit is
    // read on its own.
    f.boton->click();
    EXPECT_FALSE(f.editando());
    EXPECT_EQ(f.boton->text(), QStringLiteral("Definir"));
    EXPECT_EQ(guardados(kDia), (QStringList{"Compra=40.5", "REAL BRASILERO=5.5", "Venta=41"}));
    EXPECT_EQ(tc().doy_valor_ur(kDia.startOfDay(), false), 1650);

    // 31/02/2024 is not a date. Definir and the arrow each refuse it, with messages that differ in
    // the case of one letter.
    f.fecha->setText(QStringLiteral("31/02/2024"));
    dialogos.clear();
    f.boton->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Fecha Incorrecta")});
    f.spinUp->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).last(), QStringLiteral("Fecha incorrecta"));

    // Closing goes back to choosing and stores nothing.
    f.fecha->setText(QStringLiteral("03/05/2024"));
    f.boton->click();
    f.dolarcompra->setText(QStringLiteral("41"));
    f.reject();
    EXPECT_FALSE(f.editando());
    EXPECT_TRUE(guardados(QDate(2024, 5, 3)).isEmpty());
}

TEST_P(CambiosTest, TheDownloadFillsTheControlsAndAcceptStoresThem)
{
    respuesta.body = respuesta_buena();
    TCambios f(tc(), *og->monedas);
    f.fecha->setText(QStringLiteral("02/05/2024"));
    f.boton->click();
    // BitBtn2Click downloads for the screen's date and reports success; the query string carries
    // that date as yyyyMMdd.
    ASSERT_TRUE(f.BitBtn2Click());
    EXPECT_EQ(servicio.last().target, QByteArray("/ws/tipocamb.exe/gettc?Fecha=20240502"));
    // The controls get the service's text as sent, not reformatted.
    EXPECT_EQ(f.dolarcompra->text(), QStringLiteral("39.1250"));
    EXPECT_EQ(f.dolarventa->text(), QStringLiteral("40.3750"));
    EXPECT_EQ(f.compra_b->text(), QStringLiteral("38.9"));
    EXPECT_EQ(f.ur->text(), QStringLiteral("1650.25"));
    EXPECT_EQ(f.arbitrajes->item(f.indice_de_arbitraje(QStringLiteral("REAL BRASILERO")), 1)->text(),
              QStringLiteral("5.1023"));
    EXPECT_TRUE(guardados(kDia).isEmpty()); // downloading stores nothing
    // Accepting stores the downloaded values. NINGUNA MONEDA, which matches no currency, is not
    // among them.
    f.boton->click();
    EXPECT_EQ(guardados(kDia),
              (QStringList{"Compra=39.125", "CompraB=38.9", "REAL BRASILERO=5.1023", "Venta=40.375", "VentaB=41.1"}));
}

TEST_P(CambiosTest, AFailedDownloadShowsItsMessageFillsAndStoresNothing)
{
    struct Caso {
        const char *nombre;
        LoopbackHttp::Response respuesta;
        const char *mensaje;
    };
    // Each answer gives status and body first; the slow one adds a fourth value, larger than the
    // wait the screen is given. Thirteen bytes in "short" end inside the name column, so it counts
    // as no rate line rather than a garbled one. left(36) keeps the name and only the value's
    // blanks, and a 500 fails even with a good body.
    const Caso casos[] = {
        {"empty", {200, QByteArray(), {}}, "El servicio no devolvio tipos de cambio para el "},
        {"short", {200, "20240502  Com", {}}, "El servicio no devolvio tipos de cambio para el "},
        {"cut value",
         {200, linea("Compra", "39.1").left(36), {}},
         "La respuesta del servicio de tipos de cambio es incorrecta: Compra"},
        {"garbled",
         {200, linea("Compra", "3#9.1") + linea("Venta", "40"), {}},
         "La respuesta del servicio de tipos de cambio es incorrecta: Compra"},
        {"HTTP 500",
         {500, respuesta_buena(), {}},
         "No se pudieron descargar los tipos de cambio: el servicio respondio 500"},
        // Last: the server is still asleep on it when the next request comes.
        {"slow", {200, respuesta_buena(), {}, 3000}, "No se pudieron descargar los tipos de cambio: "},
    };
    const QDate hoy = QDate::currentDate();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        respuesta = c.respuesta;
        dialogos.clear();
        TCambios f(tc(), *og->monedas);
        // A wait below the slow answer's delay, so that case fails without holding the test for
        // the whole delay.
        f.TiempoEspera = 500;
        f.fecha->setText(QStringLiteral("02/05/2024"));
        f.boton->click();
        // The controls after Definir, compared after the failure to show that no field was filled.
        const CambiosDia antes = f.dia();
        EXPECT_FALSE(f.BitBtn2Click());
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        ASSERT_EQ(errores.size(), 1);
        EXPECT_TRUE(errores.at(0).startsWith(QLatin1String(c.mensaje))) << errores.at(0).toStdString();
        EXPECT_EQ(f.dia(), antes);

        // The first activation's run: a message to show, nothing stored.
        exec(og->fact, QStringLiteral("delete from D0000008"));
        dialogos.clear();
        TCambios automatico(tc(), *og->monedas);
        automatico.TiempoEspera = 500;
        // The automatic run returns the message instead of showing it. The text may be wrapped in
        // more words, hence contains instead of startsWith.
        const std::optional<QString> aviso = automatico.bajarTipoDeCambioAutomatico();
        ASSERT_TRUE(aviso.has_value());
        EXPECT_TRUE(aviso->contains(QLatin1String(c.mensaje))) << aviso->toStdString();
        EXPECT_TRUE(dialogos.allTexts().isEmpty());
        EXPECT_TRUE(guardados(hoy).isEmpty());
    }
    // None of the failed downloads stored anything for the chosen day either.
    EXPECT_TRUE(guardados(kDia).isEmpty());
}

TEST_P(CambiosTest, TheReportWithoutItsTemplateTellsTheClerk)
{
    QTemporaryDir vacia; // a working folder without "cambios.html"
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(vacia.path()));
    // The HTML entry also points at the server, which answers 404 to every request in this test.
    TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("HTML"), servicio.url(QString()));
    respuesta = {404, "<html>Not Found</html>", {}};
    int abiertas = 0;
    // Counts every attempt to open a URL; the count must stay zero, since no report is opened
    // without its template.
    orv::setAbridor([&abiertas](const QUrl &) { return ++abiertas > 0; });
    dialogos.clear();
    TCambios f(tc(), *og->monedas);
    f.fecha->setText(QStringLiteral("02/05/2024"));
    f.BitBtn1->click();
    // The opener and the working folder are put back before the assertions: a failing ASSERT
    // returns at once and would leave them set for later tests.
    orv::setAbridor({});
    QDir::setCurrent(anterior);
    EXPECT_EQ(abiertas, 0);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << dialogos.allTexts().join(u'|').toStdString();
    EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se encontro la plantilla del reporte ")))
        << errores.at(0).toStdString();
}

// The day's report cannot read the rates (the database went away, the table
// is gone): the clerk is told in an error box and the screen stays, the
// failure never leaving the button's handler, where it would end the program.
TEST_P(CambiosTest, AReportThatCannotReadTheRatesIsToldAndTheScreenStays)
{
    QTemporaryDir trabajo; // the workstation has the report's template
    QFile plantilla(trabajo.filePath(QStringLiteral("cambios.html")));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    // A template with a single <#Fecha> tag, so the run gets as far as reading the rates.
    plantilla.write("<html><body>Cotizaciones del <#Fecha></body></html>");
    plantilla.close();
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(trabajo.path()));
    TCambios f(tc(), *og->monedas);
    f.fecha->setText(QStringLiteral("02/05/2024"));
    // Removing the rates table makes that reading fail.
    exec(og->fact, QStringLiteral("drop table D0000008"));
    dialogos.clear();
    // The failure must end as an error box, not as an exception out of the click.
    EXPECT_NO_THROW(f.BitBtn1->click());
    QDir::setCurrent(anterior);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    // The message names the missing table, in whatever letter case.
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("D0000008"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
}

TEST_P(CambiosTest, TheAutomaticRunStoresTodaysRatesWithoutShowingAnything)
{
    // Starts with no stored rates, so today's values can only come from this run.
    exec(og->fact, QStringLiteral("delete from D0000008"));
    respuesta.body = respuesta_buena();
    TCambios f(tc(), *og->monedas);
    // No message means success; the run shows no dialog and asks the service for today's date.
    const std::optional<QString> aviso = f.bajarTipoDeCambioAutomatico();
    EXPECT_FALSE(aviso.has_value()) << aviso.value_or(QString()).toStdString();
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    const QDateTime hoy = QDate::currentDate().startOfDay();
    EXPECT_EQ(servicio.last().target, QByteArray("/ws/tipocamb.exe/gettc?Fecha=") +
                                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1());
    // Read back as numbers: Compra and VentaB from the answer, and the unit 1650.25 through its
    // own reader.
    EXPECT_DOUBLE_EQ(tc().valor_real(hoy, QStringLiteral("Compra")), 39.125);
    EXPECT_DOUBLE_EQ(tc().valor_real(hoy, QStringLiteral("VentaB")), 41.1);
    EXPECT_DOUBLE_EQ(tc().doy_valor_ur(hoy, false), 1650.25);
}

TEST_P(CambiosTest, TheStartWithAFailingRateServiceReachesTheIdleMainWindow)
{
    exec(og->fact, QStringLiteral("delete from D0000008"));
    // Every request gets a 500.
    respuesta = {500, "Internal Server Error", {}};
    TPrincipal p;
    p.setObjetos(og.get());
    QSignalSpy activado(&p, &TPrincipal::activado);
    // The first activation tries the download once: activado is emitted once and Primera is
    // cleared, with no dialog. The failure is told only on the status bar, nothing is stored, and
    // the rates action stays enabled.
    p.FormActivate();
    EXPECT_EQ(activado.count(), 1);
    EXPECT_FALSE(p.Primera);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_TRUE(p.statusBar()->currentMessage().contains(QLatin1String("no descargados")))
        << p.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(guardados(QDate::currentDate()).isEmpty());
    EXPECT_EQ(servicio.requests().size(), 1);
    EXPECT_TRUE(p.accion(QStringLiteral("iposdeCambio1"))->isEnabled());
}

} // namespace

// A currency of the catalogue whose name is wider than the rates table can
// hold: the clerk is told which, before anything of the day is stored, and
// the day is stored once its arbitrage is cleared.
TEST_P(CambiosTest, AnArbitrageOfACurrencyNamedWiderThanTheRatesTableIsRefused)
{
    // A 27-character name, against the 21 the rates table holds.
    const QString larga = QStringLiteral("DOLARES DEL CARIBE ORIENTAL");
    TImpQuery q(og->aduana);
    // Adds the currency to the catalogue under code 951. The screen below gets a Tmonedas loaded
    // afterwards, so its table has a row for it.
    sql::ejecuto(q, {QStringLiteral("insert into D0000010 (codigo, moneda, signo, cod_brou, mone_fact, cod_latu, "
                                    "codigo_dgi) values (951, ") +
                     q.StrQuoted(larga) + QStringLiteral(", '', 0, 0, 0, 'XCD')")});
    Tmonedas monedas(og->aduana, false);
    TCambios f(tc(), monedas);
    f.fecha->setText(kDia.toString(QStringLiteral("dd/MM/yyyy")));
    f.boton->click();
    ASSERT_TRUE(f.editando());
    // Only the buying rate and the unit are filled; an empty selling rate passes.
    f.dolarcompra->setText(QStringLiteral("40.5"));
    f.ur->setText(QStringLiteral("1650"));
    const int fila = f.indice_de_arbitraje(larga);
    ASSERT_GE(fila, 0);
    f.arbitrajes->item(fila, 1)->setText(QStringLiteral("2.7"));
    // The long name's arbitrage is refused with its width in the message, its row is selected, and
    // nothing of the day is stored.
    f.boton->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{"El arbitraje de " + larga +
                          " no se puede guardar: el nombre de la moneda tiene mas de 21 caracteres"});
    EXPECT_TRUE(f.editando());
    EXPECT_EQ(f.arbitrajes->currentRow(), fila);
    EXPECT_TRUE(guardados(kDia).isEmpty());

    // With its value cleared, the row counts as no arbitrage and the day is stored: the buying
    // rate alone, since the unit is not among these rows.
    f.arbitrajes->item(fila, 1)->setText(QString());
    f.boton->click();
    EXPECT_FALSE(f.editando()) << cuadros();
    EXPECT_EQ(guardados(kDia), QStringList{"Compra=40.5"});
}

// A day's rates opened and accepted as they are leave every stored rate,
// arbitrage and unit as they were.
// The day's rates shown when the day was chosen are not put back over what
// another workstation corrected meanwhile: only what the clerk changed here
// is stored.
TEST_P(CambiosTest, ARateCorrectedElsewhereWhileTheDayIsOpenIsNotPutBack)
{
    CambiosDia d = dia_valido();
    d.arbitrajes = {};
    // The day stored first, as the screen will load it.
    for (const QString &m : monedas())
        d.arbitrajes.append({m, m == QStringLiteral("REAL BRASILERO") ? QStringLiteral("5.25") : QString()});
    salvo_cambios(tc(), kDia, d);

    TCambios f(tc(), *og->monedas);
    f.fecha->setText(kDia.toString(QStringLiteral("dd/MM/yyyy")));
    f.boton->click();
    ASSERT_TRUE(f.editando());

    // A second connection changes the buying rate, the arbitrage and the unit while the screen
    // holds the day open.
    const std::unique_ptr<DBConn> conexion = openSecond();
    tipo_de_cambio otro(conexion.get());
    ASSERT_TRUE(otro.alta(kDia.startOfDay(), QStringLiteral("Compra"), 39.75));
    ASSERT_TRUE(otro.alta(kDia.startOfDay(), QStringLiteral("REAL BRASILERO"), 5.3));
    ASSERT_TRUE(otro.alta_ur(kDia.startOfDay(), 1700));

    // The clerk changes only the selling rate.
    f.dolarventa->setText(QStringLiteral("40.2"));
    f.boton->click();
    EXPECT_FALSE(f.editando()) << cuadros();
    // Stored: the other connection's Compra, REAL BRASILERO and unit, the clerk's Venta, and the
    // unchanged banknote rates. Writing back every control would have brought back 39.5, 5.25 and
    // 1650.5.
    EXPECT_EQ(guardados(kDia),
              (QStringList{"Compra=39.75", "CompraB=39", "REAL BRASILERO=5.3", "Venta=40.2", "VentaB=41"}));
    EXPECT_EQ(tc().doy_valor_ur(kDia.startOfDay(), false), 1700);
}

TEST_P(CambiosTest, ADayAcceptedUnchangedLeavesItsRatesAsTheyWere)
{
    CambiosDia d = dia_valido();
    d.arbitrajes = {};
    for (const QString &m : monedas())
        d.arbitrajes.append({m, m == QStringLiteral("REAL BRASILERO") ? QStringLiteral("5.2513") : QString()});
    // The arbitrage and the unit carry four decimals, while the screen shows them with six.
    d.ur = QStringLiteral("1650.4321");
    salvo_cambios(tc(), kDia, d);
    // A snapshot of every row of the database, compared after the accept; filas_cambiadas lists
    // what differs when they do not match.
    const QStringList antes = todas_las_filas(og->fact);

    TCambios f(tc(), *og->monedas);
    f.fecha->setText(kDia.toString(QStringLiteral("dd/MM/yyyy")));
    f.boton->click();
    ASSERT_TRUE(f.editando());
    // Accept at once, with no control changed.
    f.boton->click();
    EXPECT_FALSE(f.editando()) << cuadros();
    const QStringList despues = todas_las_filas(og->fact);
    EXPECT_TRUE(despues == antes) << filas_cambiadas(antes, despues);
}
