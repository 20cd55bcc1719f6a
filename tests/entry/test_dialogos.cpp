// SPDX-License-Identifier: LicenseRef-Orvelina
// The small entry dialogs on the sample site, on both engines: their
// controls, tab order and pictures, their checks as the clerk meets them
// (the message shown and the control focused), and what they write.
#include "qtprinters.h"
#include "sitiodemo.h"

#include "billing/gastos.h"
#include "efactura/indicadoresfacturacion.h"
#include "entry/tdetalle1.h"
#include "entry/tdetalleresguardo.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tgasto.h"
#include "entry/tpido_climon.h"
#include "entry/tsel_doc.h"
#include "masterdata/configuracion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class DialogosTest : public SitioDemoTest {
protected:
    // Clicks OK; the error shown (empty when none) and the control focused.
    template <class D>
    std::pair<QString, QString> acepto(D &d, QPushButton *ok)
    {
        dialogos.clear();
        d.setResult(-1);
        ok->click();
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        return {errores.join(u'|'), d.focusWidget() ? d.focusWidget()->objectName() : QString()};
    }
    void elijo(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
        emit c->activated(c->currentIndex());
    }
};
ORV_DB_TEST_SUITE(DialogosTest);

TEST_P(DialogosTest, InvoiceLineOffersTheConceptsWritesTheLineAndChecksInOrder)
{
    TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Factura linea"));
    EXPECT_EQ(orden_tab(&d),
              (QStringList{"conceptos", "concepto", "importe", "cantidad", "unidad", "cboIva", "ok", "cancelar"}));
    // Concepts by name with the blank entry; the indicators with their codes.
    EXPECT_EQ(items(d.conceptos, true), (QStringList{" |0", "FLETE INTERNACIONAL|1", "SEGURO DE CARGA|2"}));
    EXPECT_EQ(items(d.cboIva, true).mid(0, 3),
              (QStringList{"1: EXENTO DE IVA|1", "2: GRAVADO IVA TASA MÍNIMA|2", "3: GRAVADO IVA TASA BASICA|3"}));
    EXPECT_EQ(d.cboIva->currentIndex(), 0);
    EXPECT_EQ(d.unidad->maxLength(), 4);

    // A concept brings its name and its indicator; the blank one clears both.
    elijo(d.conceptos, QStringLiteral("SEGURO DE CARGA"));
    EXPECT_EQ(d.concepto->text(), QStringLiteral("SEGURO DE CARGA"));
    EXPECT_EQ(d.cboIva->currentData().toInt(), 1);
    elijo(d.conceptos, QStringLiteral(" "));
    EXPECT_TRUE(d.concepto->text().isEmpty());
    EXPECT_EQ(d.cboIva->currentIndex(), -1);

    // With concepts required every check in turn.
    og->configuracion->concepto_obligatorio = true;
    d.cant_oblig = true;
    const struct {
        const char *concepto, *texto, *importe, *cantidad, *unidad;
        int indicador;
        const char *error, *foco;
    } casos[] = {
        {" ", "FLETE", "10", "1", "KG", 3, "Debe Seleccionar Concepto", "conceptos"},
        {"SEGURO DE CARGA", "", "10", "1", "KG", 3, "El concepto es obligatorio", "concepto"},
        {"SEGURO DE CARGA", "SEGURO", "0", "1", "KG", 3, "Importe incorrecto", "importe"},
        {"SEGURO DE CARGA", "SEGURO", "10", "", "KG", 3, "Cantidad incorrecta", "cantidad"},
        {"SEGURO DE CARGA", "SEGURO", "10", "1", "", 3, "Unidad de Venta incorrecta", "unidad"},
        {"SEGURO DE CARGA", "SEGURO", "10", "1", "KG", 0, "Falta iva", "cboIva"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.error);
        elijo(d.conceptos, QString::fromUtf8(c.concepto));
        d.concepto->setText(QString::fromUtf8(c.texto));
        d.importe->setText(QString::fromUtf8(c.importe));
        d.cantidad->setText(QString::fromUtf8(c.cantidad));
        d.unidad->setText(QString::fromUtf8(c.unidad));
        if (c.indicador)
            d.cboIva->setCurrentIndex(d.cboIva->findData(c.indicador));
        else
            d.cboIva->setCurrentIndex(-1);
        EXPECT_EQ(acepto(d, d.ok), std::make_pair(QString::fromUtf8(c.error), QString::fromUtf8(c.foco)));
        EXPECT_EQ(d.result(), -1);
    }

    // OK on a line writes every field into it, its rate the indicator's.
    item_factura linea;
    d.Item = &linea;
    elijo(d.conceptos, QStringLiteral("FLETE INTERNACIONAL"));
    d.concepto->setText(QStringLiteral("FLETE MONTEVIDEO - SÃO PAULO"));
    d.importe->setText(QStringLiteral("1234.5"));
    d.cantidad->setText(QStringLiteral("2"));
    d.unidad->setText(QStringLiteral("VIAJ"));
    EXPECT_EQ(acepto(d, d.ok).first, QString());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(linea.cod_concepto, 1);
    EXPECT_EQ(linea.concepto, QStringLiteral("FLETE MONTEVIDEO - SÃO PAULO"));
    EXPECT_EQ(linea.importe, 1234.5);
    EXPECT_EQ(linea.Cantidad, 2);
    EXPECT_EQ(linea.Unidad, QStringLiteral("VIAJ"));
    EXPECT_EQ(linea.ivaIndicador, 3);
    EXPECT_EQ(linea.TasaIVA, 22);
    EXPECT_TRUE(linea.iva);

    // Shown again for that line.
    TfrmFacturaLinea otra(*og->conceptos, *og->indicadores, *og->configuracion);
    otra.Item = &linea;
    otra.cargo_form();
    EXPECT_EQ(otra.conceptos->currentText(), QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(otra.importe->text(), QStringLiteral("1234.50"));
    EXPECT_EQ(otra.cantidad->text(), QStringLiteral("2.00"));
    EXPECT_EQ(otra.cboIva->currentData().toInt(), 3);
    otra.setWindowTitle(QStringLiteral("Modificar linea"));
    miro(&otra, QStringLiteral("frmFacturaLinea"));
}

// A clerk going through the concepts with the arrows, or typing the first
// letters of one, stays in the list until the concept is reached: the keys
// that follow neither end in the amount nor leave a concept passed on the
// way on the line. A concept chosen in the open list takes the clerk on to
// its amount.
TEST_P(DialogosTest, TheConceptsAreGoneThroughByKeyboardAndAChoiceInTheirListMovesOnToTheAmount)
{
    const struct {
        const char *caso;
        QList<Qt::Key> flechas;
        const char *letras;
        const char *concepto;
    } casos[] = {
        {"two arrows down", {Qt::Key_Down, Qt::Key_Down}, "", "SEGURO DE CARGA"},
        {"down, down and up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "", "FLETE INTERNACIONAL"},
        {"the first letters of a name", {}, "se", "SEGURO DE CARGA"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
        d.show();
        QApplication::setActiveWindow(&d);
        d.conceptos->setCurrentIndex(d.conceptos->findData(0));
        d.conceptos->setFocus();
        for (const Qt::Key tecla : c.flechas)
            QTest::keyClick(QApplication::focusWidget(), tecla);
        for (const char *letra = c.letras; *letra; ++letra)
            QTest::keyClick(QApplication::focusWidget(), *letra);
        EXPECT_EQ(d.conceptos->currentText(), QLatin1String(c.concepto));
        EXPECT_EQ(d.concepto->text(), QLatin1String(c.concepto));
        EXPECT_EQ(QApplication::focusWidget(), d.conceptos);
        EXPECT_EQ(d.importe->text(), QString());
    }

    TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
    d.show();
    QApplication::setActiveWindow(&d);
    d.conceptos->setCurrentIndex(d.conceptos->findData(0));
    d.conceptos->setFocus();
    d.conceptos->showPopup();
    QTest::keyClick(d.conceptos->view(), Qt::Key_Down);
    QTest::keyClick(d.conceptos->view(), Qt::Key_Return);
    EXPECT_EQ(d.conceptos->currentText(), QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(QApplication::focusWidget(), d.importe);
}

// An office with one billing concept finds it chosen in a new line: the line
// takes that concept's indicator, not the first one offered (a taxed
// freight went out exempt under the freight's name).
TEST_P(DialogosTest, ANewLineOfTheOnlyConceptTakesItsIndicator)
{
    exec(db(), QStringLiteral("delete from TR000062 where codigo = 2"));
    TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
    ASSERT_EQ(d.conceptos->currentText(), QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(d.concepto->text(), QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(d.cboIva->currentData().toInt(), 3);
    d.importe->setText(QStringLiteral("100"));
    EXPECT_EQ(acepto(d, d.ok).first, QString());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.entrada().concepto, 1);
    EXPECT_EQ(d.entrada().indicador, 3);
}

// Where line amounts are unit prices, a price per kilo takes the decimals
// the CFE's unit price carries (six), and the line shown again keeps its
// price (0.085 was refused, and a stored 0.085 came back as 0.08). A line
// amount stays in cents.
TEST_P(DialogosTest, AUnitPriceTakesTheDecimalsOfTheCfesUnitPrice)
{
    const struct {
        bool porCantidad;
        const char *importe;
        bool aceptado;
    } casos[] = {
        {true, "0.085", true},   {true, "12.345678", true}, {true, "0.1234567", false},
        {true, "1500.50", true}, {false, "0.085", false},   {false, "1500.50", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.porCantidad ? "unit price " : "amount ") + c.importe);
        og->configuracion->cantidadPorImporte = c.porCantidad;
        item_factura linea;
        TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
        d.Item = &linea;
        elijo(d.conceptos, QStringLiteral("FLETE INTERNACIONAL"));
        d.importe->setText(QLatin1String(c.importe));
        d.cantidad->setText(QStringLiteral("20000"));
        d.unidad->setText(QStringLiteral("KG"));
        const auto [error, foco] = acepto(d, d.ok);
        if (!c.aceptado) {
            EXPECT_EQ(error, QStringLiteral("Importe incorrecto"));
            EXPECT_EQ(foco, QStringLiteral("importe"));
            continue;
        }
        ASSERT_EQ(error, QString());
        EXPECT_EQ(Dinero::de_double(linea.importe), Dinero::de_texto(c.importe));

        // Shown again and accepted unchanged, the line keeps its price.
        TfrmFacturaLinea otra(*og->conceptos, *og->indicadores, *og->configuracion);
        otra.Item = &linea;
        otra.cargo_form();
        EXPECT_EQ(otra.importe->text(), QLatin1String(c.importe));
        EXPECT_EQ(acepto(otra, otra.ok).first, QString());
        EXPECT_EQ(Dinero::de_double(linea.importe), Dinero::de_texto(c.importe));
    }
    og->configuracion->cantidadPorImporte = false;
}

// A line opened to be changed keeps its billing indicator when the office
// no longer offers it for new lines (switched off since, or never switched
// on, as the non-billable negative of an advance taken back): changing its
// text never turns it into the first indicator offered, exempt.
TEST_P(DialogosTest, AChangedLineKeepsAnIndicatorNoLongerOffered)
{
    og->indicadores->set_activo(2, false);
    const struct {
        int indicador;
        double tasa;
        const char *texto;
    } casos[] = {{2, 10, "2: GRAVADO IVA TASA MÍNIMA"}, {7, 0, "7: PRODUCTO O SERVICIO NO FACTURABLE NEGATIVO"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.indicador);
        item_factura linea;
        linea.concepto = QStringLiteral("ANTICIPO");
        linea.importe = 150;
        linea.Cantidad = 1;
        linea.ivaIndicador = c.indicador;
        linea.TasaIVA = c.tasa;
        TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
        EXPECT_EQ(d.cboIva->findData(c.indicador), -1); // not offered for a new line
        d.Item = &linea;
        d.cargo_form();
        EXPECT_EQ(d.cboIva->currentText(), QString::fromUtf8(c.texto));
        d.concepto->setText(QStringLiteral("ANTICIPO RECIBIDO"));
        EXPECT_EQ(acepto(d, d.ok).first, QString());
        EXPECT_EQ(linea.concepto, QStringLiteral("ANTICIPO RECIBIDO"));
        EXPECT_EQ(linea.ivaIndicador, c.indicador);
        EXPECT_EQ(linea.TasaIVA, c.tasa);
    }
}

// A concept whose billing indicator the office has switched off since keeps
// it when the concept is opened to be renamed: the dialog shows it instead
// of the first indicator offered, which accepting it would store.
TEST_P(DialogosTest, AChangedConceptKeepsAnIndicatorNoLongerOffered)
{
    gastos &g = *og->conceptos;
    g.incializar();
    g.nombre = QStringLiteral("ALMACENAJE");
    g.ivaIndicador = 2;
    g.salvo();
    const int codigo = g.codigo;
    og->indicadores->set_activo(2, false);

    Tgasto d(g, *og->indicadores);
    EXPECT_EQ(d.cboIva->findData(2), -1); // not offered for a new concept
    d.cargo_form();
    EXPECT_EQ(d.cboIva->currentText(), QString::fromUtf8("2: GRAVADO IVA TASA MÍNIMA"));
    d.concepto->setText(QStringLiteral("ALMACENAJE EN DEPOSITO"));
    EXPECT_EQ(acepto(d, d.ok).first, QString());
    EXPECT_EQ(
        filas_sql(db(), QStringLiteral("select nombre, ivaIndicador from TR000062 where codigo = %1").arg(codigo)),
        QStringList{QStringLiteral("ALMACENAJE EN DEPOSITO|2")});
}

// Two concepts under one name (older versions let a concept be renamed to
// another's name): the line takes the indicator of the concept chosen, whose
// code it stores, not the indicator of the first one of that name.
TEST_P(DialogosTest, ALineTakesTheIndicatorOfTheConceptChosenWhenTwoShareAName)
{
    exec(db(), QStringLiteral(
                   "insert into TR000062 (codigo, nombre, liq_iva, ivaIndicador) values (10, 'ALMACENAJE', 0, 1)"));
    exec(db(), QStringLiteral(
                   "insert into TR000062 (codigo, nombre, liq_iva, ivaIndicador) values (11, 'ALMACENAJE', 1, 3)"));
    for (const int codigo : {10, 11}) {
        SCOPED_TRACE(codigo);
        TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
        item_factura linea;
        d.Item = &linea;
        d.conceptos->setCurrentIndex(d.conceptos->findData(codigo));
        emit d.conceptos->activated(d.conceptos->currentIndex());
        d.importe->setText(QStringLiteral("100"));
        EXPECT_EQ(acepto(d, d.ok).first, QString());
        EXPECT_EQ(linea.cod_concepto, codigo);
        EXPECT_EQ(linea.ivaIndicador, codigo == 10 ? 1 : 3);
    }
}

TEST_P(DialogosTest, WithholdingLineWorksOutTheAmountAndAsksForTheAnnulledNumber)
{
    TDetalleResguardo d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Linea de Resguardo"));
    EXPECT_EQ(orden_tab(&d), (QStringList{"concepto", "CodRet", "tasa", "MntSujetoaRet", "ValRetPerc", "Anulacion",
                                          "Aceptar", "Cancelar"}));
    EXPECT_TRUE(d.ValRetPerc->isReadOnly());
    d.concepto->setText(QStringLiteral("RETENCION IRAE"));
    d.CodRet->setText(QStringLiteral("2183114"));
    d.tasa->setText(QStringLiteral("7"));
    d.MntSujetoaRet->setText(QStringLiteral("1500"));
    EXPECT_EQ(d.ValRetPerc->text(), QStringLiteral("         105.00"));
    // A negative rate or base withholds a negative amount, which no
    // e-Resguardo carries: the invoice would be numbered and never go out.
    // A rate of 0 withholds nothing and one above 100 more than its base:
    // refused as the withholding receipt's own line refuses them.
    const struct {
        const char *tasa, *base, *mensaje, *control;
    } negativos[] = {
        {"-7", "1500", "La tasa no puede ser negativa", "tasa"},
        {"7", "-1500", "El imponible no puede ser negativo", "MntSujetoaRet"},
        {"-7", "-1500", "La tasa no puede ser negativa", "tasa"},
        {"0", "1500", "La tasa debe ser mayor que 0 y menor o igual que 100", "tasa"},
        {"", "1500", "La tasa debe ser mayor que 0 y menor o igual que 100", "tasa"},
        {"100.01", "1500", "La tasa debe ser mayor que 0 y menor o igual que 100", "tasa"},
        {"150", "1500", "La tasa debe ser mayor que 0 y menor o igual que 100", "tasa"},
    };
    for (const auto &c : negativos) {
        d.tasa->setText(QString::fromLatin1(c.tasa));
        d.MntSujetoaRet->setText(QString::fromLatin1(c.base));
        EXPECT_EQ(acepto(d, d.Aceptar), std::pair(QString::fromLatin1(c.mensaje), QString::fromLatin1(c.control)))
            << c.tasa << " " << c.base;
    }
    // The whole base withheld is a rate the line takes.
    d.tasa->setText(QStringLiteral("100"));
    EXPECT_EQ(acepto(d, d.Aceptar).first, QString());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    d.tasa->setText(QStringLiteral("7"));
    d.MntSujetoaRet->setText(QStringLiteral("1500"));
    EXPECT_TRUE(d.panelAnula->isHidden());
    d.Anulacion->setChecked(true);
    EXPECT_FALSE(d.panelAnula->isHidden());
    EXPECT_EQ(acepto(d, d.Aceptar), std::make_pair(QStringLiteral("Numero de Resguardo que anula/modifica es invalido"),
                                                   QStringLiteral("NroResguardo")));
    d.NroResguardo->setText(QStringLiteral("15"));
    miro(&d, QStringLiteral("DetalleResguardo"));
    EXPECT_EQ(acepto(d, d.Aceptar).first, QString());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_P(DialogosTest, ReceiptLineKeepsItsConceptQuantityAndUnit)
{
    LineaDetalle linea{QStringLiteral("A CUENTA"), 0, 0, 0, QString()};
    Tdetalle1 d(*og->conceptos, *og->configuracion);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalle"));
    d.item = &linea;
    d.cargo_form();
    EXPECT_EQ(d.concepto->text(), QStringLiteral("A CUENTA"));
    EXPECT_EQ(d.importe->text(), QStringLiteral("0.00"));
    EXPECT_EQ(acepto(d, d.ok), std::make_pair(QStringLiteral("Importe incorrecto"), QStringLiteral("importe")));
    elijo(d.conceptos, QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_TRUE(d.iva->isChecked());
    EXPECT_EQ(d.concepto->text(), QStringLiteral("FLETE INTERNACIONAL"));
    d.importe->setText(QStringLiteral("250"));
    d.cantidad->setText(QStringLiteral("3"));
    d.unidad->setText(QStringLiteral("UN"));
    miro(&d, QStringLiteral("detalle1"));
    EXPECT_EQ(acepto(d, d.ok).first, QString());
    EXPECT_EQ(linea.concepto, QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(linea.importe, 250);
    EXPECT_EQ(linea.codConcepto, 1);
    EXPECT_EQ(linea.cantidad, 3);
    EXPECT_EQ(linea.unidad, QStringLiteral("UN"));
}

TEST_P(DialogosTest, ConceptIsSavedUnderANameNoOtherConceptBears)
{
    gastos &g = *og->conceptos;
    g.incializar();
    Tgasto nuevo(g, *og->indicadores);
    nuevo.alta = true;
    nuevo.cargo_form();
    EXPECT_EQ(nuevo.windowTitle(), QStringLiteral("Concepto"));
    EXPECT_EQ(nuevo.concepto->maxLength(), 80);
    nuevo.concepto->setText(QStringLiteral("  "));
    EXPECT_EQ(acepto(nuevo, nuevo.ok),
              std::make_pair(QStringLiteral("Debe indicar el nombre del concepto"), QStringLiteral("concepto")));
    nuevo.concepto->setText(QStringLiteral(" SEGURO DE CARGA "));
    EXPECT_EQ(acepto(nuevo, nuevo.ok),
              std::make_pair(QStringLiteral("El Nombre del gasto ya existe"), QStringLiteral("concepto")));
    EXPECT_EQ(nuevo.concepto->text(), QStringLiteral("SEGURO DE CARGA"));
    nuevo.concepto->setText(QStringLiteral("DESPACHO"));
    nuevo.iva->setChecked(true);
    nuevo.cboIva->setCurrentIndex(nuevo.cboIva->findData(3));
    miro(&nuevo, QStringLiteral("gasto"));
    EXPECT_EQ(acepto(nuevo, nuevo.ok).first, QString());
    EXPECT_EQ(filas_sql(db(), "select codigo, nombre, LIQ_IVA, ivaIndicador from TR000062 order by codigo"),
              (QStringList{"1|FLETE INTERNACIONAL|1|3", "2|SEGURO DE CARGA|0|1", "3|DESPACHO|1|3"}));

    // Renamed to another concept's name: refused as well.
    ASSERT_TRUE(g.cargo_nombre(QStringLiteral("DESPACHO")));
    Tgasto cambio(g, *og->indicadores);
    cambio.cargo_form();
    EXPECT_EQ(cambio.concepto->text(), QStringLiteral("DESPACHO"));
    EXPECT_TRUE(cambio.iva->isChecked());
    cambio.concepto->setText(QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(acepto(cambio, cambio.ok),
              std::make_pair(QStringLiteral("El Nombre del gasto ya existe"), QStringLiteral("concepto")));
    cambio.concepto->setText(QStringLiteral("DESPACHO ADUANERO"));
    EXPECT_EQ(acepto(cambio, cambio.ok).first, QString());
    EXPECT_EQ(scalar(db(), "select nombre from TR000062 where codigo = 3").toString(),
              QStringLiteral("DESPACHO ADUANERO"));
}

// A concept opened and accepted keeps the VAT indicator it was stored with;
// only a taxed concept stored before indicators existed shows the basic
// rate.
TEST_P(DialogosTest, AConceptAcceptedUnchangedKeepsItsVatIndicator)
{
    const struct {
        int liqIva, guardado, mostrado;
    } casos[] = {{1, 2, 2}, {1, 1, 1}, {1, 3, 3}, {0, 2, 2}, {0, 1, 1}, {1, 0, 3}};
    gastos &g = *og->conceptos;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.liqIva << " " << c.guardado);
        exec(db(), QStringLiteral("update TR000062 set LIQ_IVA = %1, ivaIndicador = %2 where codigo = 1")
                       .arg(c.liqIva)
                       .arg(c.guardado));
        ASSERT_TRUE(g.cargo_nombre(QStringLiteral("FLETE INTERNACIONAL")));
        Tgasto cambio(g, *og->indicadores);
        cambio.iva->setChecked(g.liq_iva);
        cambio.cargo_form();
        EXPECT_EQ(cambio.cboIva->currentData().toInt(), c.mostrado);
        EXPECT_EQ(acepto(cambio, cambio.ok).first, QString());
        EXPECT_EQ(filas_sql(db(), "select nombre, LIQ_IVA, ivaIndicador from TR000062 where codigo = 1"),
                  QStringList{QStringLiteral("FLETE INTERNACIONAL|%1|%2").arg(c.liqIva).arg(c.mostrado)});
    }
}

TEST_P(DialogosTest, PeriodPromptProposesTheLastThirtyDaysAndChecksItsChoice)
{
    Tpido_climon d(*og->clientes1, *og->monedas);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cuenta Corriente"));
    EXPECT_TRUE(d.chkSoloConSaldo->isHidden());
    EXPECT_TRUE(d.tipo_listado->isHidden());
    // Every time it comes up it proposes the last thirty days.
    d.chkSoloConSaldo->setVisible(true);
    miro(&d, QStringLiteral("pido_climon"));
    EXPECT_EQ(d.hasta->fecha(), QDate::currentDate());
    d.FormActivate(QDate(2024, 3, 31));
    EXPECT_EQ(d.desde->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(d.hasta->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(d.focusWidget(), d.desde);
    EXPECT_TRUE(items(d.cliente).contains(QStringLiteral("ACME URUGUAY SA")));
    EXPECT_EQ(acepto(d, d.ok), std::make_pair(QStringLiteral("Debe seleccionar Cliente"), QStringLiteral("cliente")));
    d.cliente->setCurrentIndex(d.cliente->findText(QStringLiteral("ACME URUGUAY SA")));
    // Pesos and dollars: none chosen.
    EXPECT_EQ(items(d.monedas, true), (QStringList{"DOLARES AMERICANOS|840", "PESO URUGUAYO|858"}));
    EXPECT_EQ(acepto(d, d.ok), std::make_pair(QStringLiteral("Debe seleccionar Moneda"), QStringLiteral("monedas")));
    d.monedas->setCurrentIndex(1);
    d.hasta->setText(QStringLiteral("31/02/2024"));
    EXPECT_EQ(acepto(d, d.ok), std::make_pair(QStringLiteral("La fecha final es incorrecta"), QStringLiteral("hasta")));
    d.hasta->setText(QStringLiteral("28/02/2024"));
    EXPECT_EQ(acepto(d, d.ok), std::make_pair(QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta."),
                                              QStringLiteral("desde")));
    d.hasta->setText(QStringLiteral("31/03/2024"));
    EXPECT_EQ(acepto(d, d.ok).first, QString());
    EXPECT_EQ(d.fdesde, QDate(2024, 3, 1));
    EXPECT_EQ(d.fhasta, QDate(2024, 3, 31));
    EXPECT_EQ(d.codigo_cliente(), og->clientes1->doy_codigo(QStringLiteral("ACME URUGUAY SA")));
    // Its picture as the clerk fills it in.
    d.show();
    d.cliente->setCurrentIndex(d.cliente->findText(QStringLiteral("ACME URUGUAY SA")));
    d.monedas->setCurrentIndex(1);
    miro(&d, QStringLiteral("pido_climon"));
    d.hide();
}

TEST_P(DialogosTest, DocumentPickerOffersTheTypesOfALetterAndAProforma)
{
    Tsel_doc d(*og->tiposDocDgi);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar documento"));
    EXPECT_EQ(orden_tab(&d), (QStringList{"tipo", "numero", "Aceptar", "Cancelar"}));
    d.setWindowTitle(QStringLiteral("Imprimir factura"));
    d.Cargo_Form(QStringLiteral("F"));
    EXPECT_EQ(items(d.tipo).last(), QStringLiteral("PROFORMA"));
    EXPECT_EQ(d.tipo->currentText(), QStringLiteral("E-Factura"));
    d.tipo->setCurrentIndex(d.tipo->findText(QStringLiteral("PROFORMA")));
    EXPECT_TRUE(d.proforma());

    Tsel_doc anular(*og->tiposDocDgi);
    anular.setWindowTitle(QStringLiteral("Anular Factura"));
    anular.Cargo_Form(QStringLiteral("F"));
    EXPECT_FALSE(items(anular.tipo).contains(QStringLiteral("PROFORMA")));
    anular.texto->setText(QStringLiteral("Factura:"));
    for (const char *numero : {"0", "-4", "17b", ""}) {
        SCOPED_TRACE(numero);
        anular.numero->setText(QString::fromLatin1(numero));
        EXPECT_EQ(acepto(anular, anular.Aceptar),
                  std::make_pair(QStringLiteral("Numero de Factura: incorrecto"), QStringLiteral("numero")));
    }
    anular.numero->setText(QStringLiteral("17"));
    miro(&anular, QStringLiteral("sel_doc"));
    EXPECT_EQ(acepto(anular, anular.Aceptar).first, QString());
    EXPECT_EQ(anular.numero_elegido(), 17);

    // A letter without types leaves the list empty.
    Tsel_doc vacio(*og->tiposDocDgi);
    vacio.Cargo_Form(QStringList{QStringLiteral("'Z'")});
    EXPECT_EQ(vacio.tipo->count(), 0);
    vacio.numero->setText(QStringLiteral("3"));
    EXPECT_EQ(acepto(vacio, vacio.Aceptar),
              std::make_pair(QStringLiteral("Debe seleccionar el Tipo de Documento"), QStringLiteral("tipo")));
    // Several letters: their types by name, the first chosen.
    vacio.Cargo_Form(QStringList{QStringLiteral("'F'"), QStringLiteral("'C'")});
    EXPECT_EQ(vacio.tipo->currentIndex(), 0);
    EXPECT_TRUE(items(vacio.tipo).contains(QStringLiteral("NC de e-Factura")));
    EXPECT_TRUE(items(vacio.tipo).contains(QStringLiteral("E-Ticket")));
}

} // namespace
