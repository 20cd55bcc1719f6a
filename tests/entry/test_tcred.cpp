// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit-note form and its line dialog: the rules without widgets (the
// balance check, the line checks, what each invoice is taken of) and, on
// the sample site on both engines, a note entered line by line and whole
// invoices from the pending list, checked and saved.
#include "sitiodemo.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "common/archivos.h"
#include "common/lanzador.h"
#include "efactura/calculosdocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/edocumento.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/reglascredito.h"
#include "entry/tcred.h"
#include "entry/tdetalle.h"
#include "entry/tlist_fact.h"
#include "listings/incongruencias.h"
#include "masterdata/clientes.h"
#include "masterdata/empresa.h"
#include "masterdata/tmonedas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// An invoice of that key and number taking amounts (without VAT) at 22 %.
void afecto(creditoFacturas &cf, int codigo, int numero, QList<double> importes)
{
    creditoFactura *f = cf.add_factura(codigo);
    f->numero = numero;
    int orden = 1;
    for (const double i : importes) {
        creditoFacturaLinea *l = f->lineas.add();
        l->orden = orden++;
        l->ivaTasa = 22;
        l->importe = i;
    }
}

TEST(ReglasCredito, ANoteMayPassAnInvoicesOpenBalanceByLessThanOneUnit)
{
    const auto saldo = [](int) { return Dinero(100); };
    // 82.7049... with VAT is 100.90: passes; 82.7869 with VAT is 101.00: fails.
    creditoFacturas pasa;
    afecto(pasa, 5, 15, {82.70});
    EXPECT_TRUE(chequeo_saldos(pasa, saldo).isEmpty());
    creditoFacturas falla;
    afecto(falla, 5, 15, {50, 32.7869});
    afecto(falla, 6, 16, {10});
    afecto(falla, 7, 17, {100});
    const QStringList errores = chequeo_saldos(falla, saldo);
    EXPECT_EQ(errores, (QStringList{"Facturas con errores:", "", "Factura: 15 saldo insuficiente.",
                                    "Saldo: 100.00. Afectado: 101.00", "", "Factura: 17 saldo insuficiente.",
                                    "Saldo: 100.00. Afectado: 122.00", ""}));
    EXPECT_EQ(falla.errores, errores);

    // Deleting an invoice's last credited line takes it out of the check.
    falla.quito_linea(7, 1);
    falla.quito_linea(5, 2);
    EXPECT_EQ(falla.Count(), 2);
    EXPECT_EQ(falla.get_factura(7), nullptr);
    EXPECT_TRUE(chequeo_saldos(falla, saldo).isEmpty());

    // At the edge: 100 with VAT is 122.00, one unit past 121.00 and 0.99
    // past 121.01.
    const struct {
        double saldo;
        bool pasa;
    } bordes[] = {{121.01, true}, {121.00, false}};
    for (const auto &b : bordes) {
        SCOPED_TRACE(b.saldo);
        creditoFacturas cf;
        afecto(cf, 8, 18, {100});
        EXPECT_EQ(chequeo_saldos(cf, [&](int) { return Dinero::de_double(b.saldo); }).isEmpty(), b.pasa);
    }
}

TEST(ReglasCredito, LineChecksInTheirOrder)
{
    EntradaLineaCredito base;
    base.serie = QStringLiteral("A");
    base.tipoCFE = QStringLiteral("111");
    base.factura = 9;
    base.facturaTexto = QStringLiteral("00000015");
    base.linea = 1;
    base.precio = QStringLiteral("50.00");
    base.importe = QStringLiteral("100.00");
    base.cantidad = QStringLiteral("2.00");
    const SaldoLinea saldo{Dinero(2), Dinero(122)};
    const struct {
        std::function<void(EntradaLineaCredito &)> cambio;
        const char *control, *mensaje;
    } casos[] = {
        {[](EntradaLineaCredito &) {}, nullptr, nullptr},
        {[](EntradaLineaCredito &e) { e.serie.clear(); }, "cboSerie", "Falta serie"},
        {[](EntradaLineaCredito &e) { e.tipoCFE.clear(); }, "cboTipoCFE", "Falta Tipo CFE"},
        {[](EntradaLineaCredito &e) { e.factura = 0; }, "cboFacturas", "Falta factura"},
        {[](EntradaLineaCredito &e) { e.linea = -1; }, "conc", "Falta Concepto"},
        {[](EntradaLineaCredito &e) { e.precio = QStringLiteral("0"); }, "txtMonto", "Precio unitario incorrecto"},
        {[](EntradaLineaCredito &e) { e.importe = QStringLiteral("1a"); }, "importe", "Importe incorrecto"},
        {[](EntradaLineaCredito &e) { e.cantidad = QStringLiteral("3"); }, "txtCantidad",
         "Saldo de cantidad en linea: 1 de la factura 15 insuficiente."},
        // No quantity: no quantity check.
        {[](EntradaLineaCredito &e) { e.cantidad = QStringLiteral("0"); }, nullptr, nullptr},
        // A negative quantity would give the invoice line units back.
        {[](EntradaLineaCredito &e) { e.cantidad = QStringLiteral("-1"); }, "txtCantidad", "Cantidad incorrecta"},
        {[](EntradaLineaCredito &e) { e.importe = QStringLiteral("100.01"); }, "importe",
         "El importe + iva no puede superar el saldo de la linea. Factura: 15 linea: 1"},
        // The whole invoice needs no line and no amounts.
        {[](EntradaLineaCredito &e) {
             e.todoElDocumento = true;
             e.linea = -1;
             e.importe.clear();
             e.precio.clear();
         },
         nullptr, nullptr},
    };
    for (const auto &c : casos) {
        EntradaLineaCredito e = base;
        c.cambio(e);
        const std::optional<kit::Falla> f = chequeo_linea_credito(e, saldo, 22);
        if (!c.mensaje) {
            EXPECT_EQ(f, std::nullopt) << f->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(f) << c.mensaje;
        EXPECT_EQ(f->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(f->control, QLatin1String(c.control));
    }
}

class CredTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clientes &c = *og->clientes1;
        ASSERT_TRUE(c.cargo_nombre(kCliente, true));
        cliente = c.Codigo;
    }

    // A saved note of the client in pesos crediting 100 + 22 of the first
    // line of that invoice; its key.
    int nota_guardada(int factura)
    {
        credito &n = *og->creditos;
        n.inicializo();
        n.TipoCFE = QStringLiteral("C01");
        n.cliente = cliente;
        n.clienteNombre = kCliente;
        n.moneda = 858;
        n.fecha = QDate::currentDate().startOfDay();
        n.total = 122;
        item_credito *l = n.add();
        l->CodFact = factura;
        l->facturaItem = 1;
        l->iva = true;
        l->TasaIVA = 22;
        l->ivaIndicador = 3;
        l->cantidad = 1;
        l->importe = 100;
        EXPECT_TRUE(n.salvo()) << cuadros();
        return n.codigo;
    }

    // The form showing a stored note, as the statement opens it.
    std::unique_ptr<Tcred> mostrada(int nota, const ObjetosEntrada &o)
    {
        EXPECT_TRUE(og->creditos->cargo(nota));
        auto c = std::make_unique<Tcred>(o);
        c->alta = false;
        c->cargo_form();
        return c;
    }

    // A new invoice of the client in pesos, dated today, on credit.
    factura &factura_en_pesos()
    {
        factura &f = *og->facturas;
        f.inicializar();
        f.TipoCFE = QStringLiteral("F01");
        f.cliente = cliente;
        f.nombre_cliente = kCliente;
        f.moneda = 858;
        f.fecha = QDate::currentDate().startOfDay();
        f.vencimiento = f.fecha;
        f.formaPago = 1;
        return f;
    }

    // A line on the VAT indicator: 3 at 22 %, 7 an advance taken back, 0
    // without VAT.
    static void linea(factura &f, const QString &concepto, double importe, double cantidad, int indicador)
    {
        item_factura *l = f.add();
        l->concepto = concepto;
        l->importe = importe;
        l->Cantidad = cantidad;
        l->iva = indicador == 3;
        l->ivaIndicador = indicador;
        l->TasaIVA = indicador == 3 ? 22 : 0;
    }

    int guardada(factura &f)
    {
        EXPECT_TRUE(f.salvo()) << cuadros();
        dialogos.clear();
        return f.codigo;
    }

    // A saved invoice of the client in pesos: one line per (amount, quantity)
    // at 22 %; its key.
    int factura_guardada(QList<std::pair<double, double>> lineas)
    {
        factura &f = factura_en_pesos();
        for (const auto &[importe, cantidad] : lineas)
            linea(f, QStringLiteral("FLETE"), importe, cantidad, importe > 0 ? 3 : 0);
        return guardada(f);
    }

    // A saved invoice of the client in pesos: 1000 at 22 % (line 1) less an
    // advance taken back, 150 on indicator 7 (line 2); 1070 owed. Its key.
    int factura_con_anticipo()
    {
        factura &f = factura_en_pesos();
        linea(f, QStringLiteral("FLETE"), 1000, 1, 3);
        linea(f, QStringLiteral("ANTICIPO"), 150, 1, 7);
        return guardada(f);
    }

    std::unique_ptr<Tcred> nueva()
    {
        og->creditos->inicializo();
        return std::make_unique<Tcred>(objetos_entrada(*og));
    }

    // A new note of the client in pesos, as the clerk starts it.
    std::unique_ptr<Tcred> nueva_en_pesos()
    {
        auto c = nueva();
        elijo(c->cmbcliente, kCliente);
        elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
        return c;
    }

    // The whole of an invoice of series A (1 unless another number is
    // given) put in the note through its line dialog.
    void tomo_factura_entera(Tcred &nota, const QString &numero = QStringLiteral("00000001"))
    {
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, numero);
            d.ok->click();
        });
        nota.Agregar1->trigger();
    }

    // The note's first line opened again shows that unit price and amount.
    void muestra_linea(Tcred &nota, const char *precio, const char *importe)
    {
        nota.lineas->setCurrentItem(nota.lineas->topLevelItem(0));
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            EXPECT_EQ(d.txtMonto->text(), QLatin1String(precio));
            EXPECT_EQ(d.importe->text(), QLatin1String(importe));
            d.cancelar->click();
        });
        nota.Modificar1->trigger();
    }

    // A line on the first line of an invoice at 22 %, put in by hand past
    // the line dialog's checks, as the form then shows it.
    static void linea_a_mano(Tcred &c, int factura, double importe)
    {
        item_credito *l = c.documento().add();
        l->CodFact = factura;
        l->Numero = 1;
        l->facturaItem = 1;
        l->TasaIVA = 22;
        l->importe = importe;
        registro_afectacion(c.afectadas(), *l);
        c.refresco_lineas_credito();
    }

    static void elijo(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
        emit c->activated(c->currentIndex());
    }

    // The line dialog on invoice 1 of series A, type e-Factura.
    static void elijo_factura(Tdetalle &d, const QString &numero = QStringLiteral("00000001"))
    {
        elijo(d.cboSerie, QStringLiteral("A"));
        elijo(d.cboTipoCFE, QStringLiteral("Factura"));
        elijo(d.cboFacturas, numero);
    }

    // Clicks OK; the error shown (empty when none) and the control focused.
    template <class F>
    std::pair<QString, QString> acepto(F &f)
    {
        dialogos.clear();
        f.setResult(-1);
        f.ok->click();
        return {dialogos.texts(orv::MsgKind::Error).join(u'|'),
                f.focusWidget() ? f.focusWidget()->objectName() : QString()};
    }

    const QString kCliente = QStringLiteral("ACME URUGUAY SA");
    int cliente = 0;
};
ORV_DB_TEST_SUITE(CredTest);

TEST_P(CredTest, TheTypeChosenStaysWhenTheClientIsChosenAgain)
{
    // In production the client's family offers more than one type.
    og->configEFact->Ambiente = 2;
    auto c = nueva();
    elijo(c->cmbcliente, kCliente);
    ASSERT_GT(items(c->tipoCFE).size(), 1) << items(c->tipoCFE).join(u',').toStdString();
    EXPECT_EQ(c->tipoCFE->currentIndex(), -1);
    const QString elegido = items(c->tipoCFE).last();
    elijo(c->tipoCFE, elegido);
    c->cmbcliente->setCurrentIndex(-1);
    elijo(c->cmbcliente, kCliente);
    EXPECT_EQ(c->tipoCFE->currentText(), elegido);
}

// In production a client is offered more than one type and none is chosen
// for the clerk: a note left without one is refused by the form, before its
// numbering could claim anything or tell of a range of no type.
TEST_P(CredTest, ANoteWithoutATypeIsRefusedUntilOneIsChosen)
{
    const int factura = factura_guardada({{100, 1}});
    og->configEFact->Ambiente = 2;
    auto c = nueva_en_pesos();
    ASSERT_EQ(c->tipoCFE->currentIndex(), -1);
    linea_a_mano(*c, factura, 50);
    EXPECT_EQ(acepto(*c), std::make_pair(QStringLiteral("Falta Tipo CFE"), QStringLiteral("tipoCFE")));
    EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("Falta Tipo CFE")});
    EXPECT_NE(c->result(), QDialog::Accepted);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000051")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002 where TipoDoc = 'C'")), 0);
}

TEST_P(CredTest, InProductionTheTypesOfferedAreThoseOfTheReceiverTheCfeNames)
{
    // The client's document for the tax authority, not the transport
    // master's type, is what the note's CFE names.
    og->configEFact->Ambiente = 2;
    const struct {
        int local, dgi;
        const char *ofrecido, *nunca;
    } casos[] = {
        {9, 2, "NC de e-Factura", "NC de e-Ticket"},
        {tdRut, 3, "NC de e-Ticket", "NC de e-Factura"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.ofrecido);
        clientes &cli = *og->clientes1;
        cli.inicializo();
        ASSERT_TRUE(cli.cargo_por_id(cliente, false));
        cli.TipoDocumento = caso.local;
        cli.TipoDocumentoDGI = caso.dgi;
        ASSERT_TRUE(cli.salvo(false));
        auto c = nueva();
        elijo(c->cmbcliente, kCliente);
        EXPECT_TRUE(items(c->tipoCFE).contains(QLatin1String(caso.ofrecido)))
            << items(c->tipoCFE).join(u',').toStdString();
        EXPECT_FALSE(items(c->tipoCFE).contains(QLatin1String(caso.nunca)));
    }
}

TEST_P(CredTest, ALineOfAnInvoiceCreditedAndTheNoteSaved)
{
    const int codigo = factura_guardada({{100, 2}, {0, 0}, {50, 1}});
    auto c = nueva();
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Nota de Credito"));
    EXPECT_EQ(orden_tab(c.get()),
              (QStringList{"cmbcliente", "dir", "fecha", "tipoCFE", "cmbmoneda", "cmbempresas", "FactPendientes",
                           "adenda", "lineas", "subtotal", "iva", "total", "ok", "cancelar"}));
    EXPECT_EQ(cabeceras(c->lineas), (QStringList{"Documento", "Numero", "Linea", "Concepto", "Cantidad", "Iva",
                                                 "Precio unitario", "Importe"}));
    EXPECT_EQ(c->fecha->fecha(), QDate::currentDate());
    EXPECT_TRUE(c->anulado->isHidden());

    // Lines need a client and a currency first.
    c->Agregar1->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Falta cliente"});
    elijo(c->cmbcliente, kCliente);
    EXPECT_EQ(c->dir->text(), QStringLiteral("AV. ITALIA 2500"));
    EXPECT_EQ(items(c->tipoCFE).size(), 1);
    elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));

    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalle de Item"));
        EXPECT_FALSE(d.GroupBox1->isEnabled());
        elijo_factura(d);
        EXPECT_TRUE(d.chkTodoEldocumento->isChecked());
        EXPECT_EQ(d.lblSaldo->text(), QStringLiteral("Saldo: 183.00"));
        d.chkTodoEldocumento->click();
        EXPECT_TRUE(d.GroupBox1->isEnabled());
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        EXPECT_EQ(d.lblSaldoLinea->text(), QStringLiteral("Saldo: 122.00"));
        EXPECT_EQ(d.concepto->text(), QStringLiteral("DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO. 1"));
        EXPECT_EQ(d.txtCantidad->text(), QStringLiteral("2.00"));
        EXPECT_EQ(d.txtMonto->text(), QStringLiteral("50.00"));
        EXPECT_EQ(d.importe->text(), QStringLiteral("100.00"));
        EXPECT_EQ(d.cboIva->currentData().toInt(), 3);
        // More than the line has left.
        d.importe->setText(QStringLiteral("100.01"));
        EXPECT_EQ(acepto(d), std::make_pair(QStringLiteral("El importe + iva no puede superar el saldo de la linea. "
                                                           "Factura: 1 linea: 1"),
                                            QStringLiteral("importe")));
        d.txtCantidad->setText(QStringLiteral("1.00"));
        d.importe->setText(QStringLiteral("100.00"));
        miro(&d, QStringLiteral("detalle"));
        d.ok->click();
    });
    c->Agregar1->trigger();
    // The amount typed over one unit: the unit price shown is the line's,
    // 100 for 1, not the 50 the dialog offered.
    EXPECT_EQ(::filas(c->lineas), QStringList{"Factura|1|1|DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO. 1|1.00|22.00|"
                                              "100.00|100.00"});
    EXPECT_EQ(c->subtotal->text().trimmed(), QStringLiteral("100.00"));
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("22.00"));
    EXPECT_EQ(c->total->text(), QStringLiteral("         122.00"));
    ASSERT_EQ(c->afectadas().Count(), 1);
    EXPECT_EQ(c->afectadas().get_item(0)->codigo, codigo);

    // The same invoice line again is refused.
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d);
        d.chkTodoEldocumento->click();
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        d.importe->setText(QStringLiteral("10.00"));
        EXPECT_EQ(acepto(d).first, QStringLiteral("Factura: 00000001 linea: 1 ya existe en lineas"));
    });
    c->Agregar1->trigger();
    EXPECT_EQ(c->lineas->topLevelItemCount(), 1);
    miro(c.get(), QStringLiteral("cred"));

    // Saved, numbered, not sent (environment 0); the print not wanted.
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    EXPECT_TRUE(
        dialogos.texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea imprimir la nota de credito?")))
        << cuadros();
    // The number the save gave it is told by the form, before the print.
    const QStringList vistos = dialogos.allTexts();
    const qsizetype numerada = vistos.indexOf(QStringLiteral("Nota de Credito Nro: %1").arg(og->creditos->numero));
    EXPECT_GE(numerada, 0) << cuadros();
    EXPECT_LT(numerada, vistos.indexOf(QStringLiteral("Desea imprimir la nota de credito?")));
    EXPECT_EQ(filas(QStringLiteral("select cod_cli, moneda, total, anulado from TR000051")),
              QStringList{QString::number(cliente) + QStringLiteral("|858|122|0")});
    EXPECT_EQ(filas(QStringLiteral("select factura, facturaItem, importe from TR000052")),
              QStringList{QString::number(codigo) + QStringLiteral("|1|100")});
    EXPECT_EQ(filas(QStringLiteral("select saldo from TR000043 where codigo = %1").arg(codigo)), QStringList{"61"});

    // Shown again: read only, its number in the caption.
    const int nota = og->creditos->codigo;
    ASSERT_TRUE(og->creditos->cargo(nota));
    Tcred muestra(objetos_entrada(*og));
    muestra.alta = false;
    muestra.cargo_form();
    EXPECT_TRUE(muestra.ok->isHidden());
    EXPECT_EQ(muestra.windowTitle(), QStringLiteral("Nota de Credito (%1)").arg(og->creditos->numero));
    EXPECT_FALSE(muestra.cmbcliente->isEnabled());
    EXPECT_FALSE(muestra.PopupMenu1->isEnabled());
    EXPECT_FALSE(muestra.FactPendientes->isEnabled());
    EXPECT_EQ(muestra.cmbcliente->currentText(), kCliente);
    EXPECT_EQ(muestra.lineas->topLevelItemCount(), 1);
}

// A double click on a line opens it to be changed, as "Modificar" does; on
// a numbered note shown again it opens nothing.
TEST_P(CredTest, ADoubleClickOnALineChangesItUnlessTheNoteIsNumbered)
{
    const auto doble_click = [](Tcred &c) {
        QTreeWidgetItem *item = c.lineas->topLevelItem(0);
        c.lineas->setCurrentItem(item);
        emit c.lineas->itemDoubleClicked(item, 0);
    };
    factura_guardada({{100, 1}});
    auto c = nueva_en_pesos();
    tomo_factura_entera(*c);
    ASSERT_EQ(c->lineas->topLevelItemCount(), 1) << cuadros();
    dialogos.forms.clear();
    dialogos.answerForm<Tdetalle>([](Tdetalle &d) {
        EXPECT_EQ(d.importe->text(), QStringLiteral("100.00"));
        d.cancelar->click();
    });
    doble_click(*c);
    EXPECT_EQ(dialogos.forms.size(), 1);
    EXPECT_EQ(c->lineas->topLevelItemCount(), 1);
    EXPECT_EQ(acepto(*c).first, QString());
    ASSERT_GT(og->creditos->numero, 0);

    auto muestra = mostrada(og->creditos->codigo, objetos_entrada(*og));
    dialogos.forms.clear();
    doble_click(*muestra);
    EXPECT_TRUE(dialogos.forms.isEmpty()) << dialogos.forms.join(u',').toStdString();
    EXPECT_EQ(muestra->lineas->topLevelItemCount(), 1);
}

// The unit price proposed keeps the decimals it has (up to the CFE's six),
// so that part of the units comes to their share of the line: 10,000 of
// 20,000 KG at 0.085 is 850.00 (at the 0.08 shown it was 800.00), and 2 of 3
// units of 100.00 are 66.67 (66.66 at 33.33).
TEST_P(CredTest, TheUnitPriceProposedKeepsItsDecimals)
{
    const struct {
        bool porCantidad;
        double importe, cantidad;
        const char *precio, *total, *parte, *importeParte;
    } casos[] = {
        {true, 0.085, 20000, "0.085", "1700.00", "10000", "850.00"},
        {false, 100, 3, "33.333333", "100.00", "2", "66.67"},
        {false, 100, 2, "50.00", "100.00", "1", "50.00"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.precio);
        og->configuracion->cantidadPorImporte = c.porCantidad;
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        factura_guardada({{c.importe, c.cantidad}});
        auto nota = nueva_en_pesos();
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, factura);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
            EXPECT_EQ(d.txtMonto->text(), QLatin1String(c.precio));
            EXPECT_EQ(d.importe->text(), QLatin1String(c.total));
            d.txtCantidad->clear();
            QTest::keyClicks(d.txtCantidad, QLatin1String(c.parte));
            EXPECT_EQ(d.importe->text(), QLatin1String(c.importeParte));
            EXPECT_EQ(acepto(d).first, QString());
        });
        nota->Agregar1->trigger();
        ASSERT_EQ(nota->lineas->topLevelItemCount(), 1) << cuadros();

        // Shown again, the line keeps its price.
        muestra_linea(*nota, c.precio, c.importeParte);
    }
    og->configuracion->cantidadPorImporte = false;
}

// A whole invoice credited keeps each line's unit price with its decimals,
// as the line dialog then shows it (0.085 was kept as 0.08).
TEST_P(CredTest, AWholeInvoiceKeepsItsLinesUnitPrices)
{
    const struct {
        bool porCantidad;
        double importe, cantidad;
        const char *precio, *total;
    } casos[] = {
        {true, 0.085, 20000, "0.085", "1700.00"},
        {false, 100, 3, "33.333333", "100.00"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.precio);
        og->configuracion->cantidadPorImporte = c.porCantidad;
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        factura_guardada({{c.importe, c.cantidad}});
        auto nota = nueva_en_pesos();
        tomo_factura_entera(*nota, factura);
        ASSERT_EQ(nota->documento().items.Count(), 1) << cuadros();
        EXPECT_EQ(Dinero::de_double(nota->documento().items.get_item(0)->precioUnitario).texto(6),
                  Dinero::de_texto(c.precio).texto(6));
        muestra_linea(*nota, c.precio, c.total);
    }
    og->configuracion->cantidadPorImporte = false;
}

// An invoice stored before the amounts-are-unit-prices setting was switched
// is credited whole for what it charged: 3 units of 100 each way (the
// switch made the note take back 900, or 100, of an invoice of 300).
TEST_P(CredTest, AWholeInvoiceStoredBeforeTheSettingWasSwitchedIsCreditedForWhatItCharged)
{
    const struct {
        bool porCantidad;
        double importe; // as the invoice line stores it
    } casos[] = {{false, 300}, {true, 100}};
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porCantidad ? "unit prices" : "amounts");
        og->configuracion->cantidadPorImporte = c.porCantidad;
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        factura_guardada({{c.importe, 3}});
        og->configuracion->cantidadPorImporte = !c.porCantidad;
        auto nota = nueva_en_pesos();
        tomo_factura_entera(*nota, factura);
        ASSERT_EQ(nota->documento().items.Count(), 1) << cuadros();
        const item_credito *l = nota->documento().items.get_item(0);
        EXPECT_EQ(Dinero::de_double(l->importe).texto(2), QStringLiteral("300.00"));
        EXPECT_EQ(Dinero::de_double(l->precioUnitario).texto(2), QStringLiteral("100.00"));
        EXPECT_EQ(::filas(nota->lineas).at(0).section(u'|', 4), QStringLiteral("3.00|22.00|100.00|300.00"));
    }
    og->configuracion->cantidadPorImporte = false;
}

// The line list shows the unit price the line's amount comes from, with the
// decimals it has: 20000 kilos at 0.085 showed "0.08" beside 1700.00.
TEST_P(CredTest, TheLineListShowsTheUnitPriceOfItsAmount)
{
    const struct {
        bool porCantidad;
        double importe, cantidad;
        const char *fila;
    } casos[] = {
        {true, 0.085, 20000, "20000.00|22.00|0.085|1700.00"},
        {false, 100, 3, "3.00|22.00|33.333333|100.00"},
        {false, 100, 2, "2.00|22.00|50.00|100.00"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fila);
        og->configuracion->cantidadPorImporte = c.porCantidad;
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        factura_guardada({{c.importe, c.cantidad}});
        auto nota = nueva_en_pesos();
        tomo_factura_entera(*nota, factura);
        ASSERT_EQ(nota->lineas->topLevelItemCount(), 1) << cuadros();
        EXPECT_EQ(::filas(nota->lineas).at(0).section(u'|', 4), QLatin1String(c.fila));
    }
    og->configuracion->cantidadPorImporte = false;
}

// Part of an invoice line's units credited: the dialog's "Monto" is the unit
// price whether line amounts are unit prices or not, so a quantity or price
// the clerk types gives the amount of that many units at that price (it
// gave one unit's amount when amounts are not unit prices: 2 of 3 units at
// 30.00 credited 30.00).
TEST_P(CredTest, AQuantityOrPriceTypedGivesTheAmountOfThoseUnits)
{
    const struct {
        bool porCantidad;
        double importe; // as the invoice line stores it
    } ajustes[] = {{false, 90}, {true, 30}};
    const struct {
        const char *cantidad, *precio, *importe;
    } casos[] = {
        {"2", nullptr, "60.00"},
        {"2.5", nullptr, "75.00"},
        {nullptr, "25", "75.00"},
        {"2", "12.5", "25.00"},
        // No quantity: the price is the amount.
        {"0", nullptr, "30.00"},
    };
    int numero = 0;
    for (const auto &a : ajustes) {
        og->configuracion->cantidadPorImporte = a.porCantidad;
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        factura_guardada({{a.importe, 3}});
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(a.porCantidad ? "unit prices, " : "amounts, ") +
                         (caso.cantidad ? caso.cantidad : "-") + " x " + (caso.precio ? caso.precio : "-"));
            auto c = nueva_en_pesos();
            dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
                elijo_factura(d, factura);
                d.chkTodoEldocumento->click();
                elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
                EXPECT_EQ(d.txtCantidad->text(), QStringLiteral("3.00"));
                EXPECT_EQ(d.txtMonto->text(), QStringLiteral("30.00"));
                EXPECT_EQ(d.importe->text(), QStringLiteral("90.00"));
                const std::pair<QLineEdit *, const char *> tecleo[] = {{d.txtCantidad, caso.cantidad},
                                                                       {d.txtMonto, caso.precio}};
                for (const auto &[campo, texto] : tecleo)
                    if (texto) {
                        campo->clear();
                        QTest::keyClicks(campo, QLatin1String(texto));
                    }
                EXPECT_EQ(d.importe->text(), QLatin1String(caso.importe));
                EXPECT_EQ(acepto(d).first, QString());
            });
            c->Agregar1->trigger();
            ASSERT_EQ(c->lineas->topLevelItemCount(), 1) << cuadros();
            EXPECT_EQ(::filas(c->lineas).at(0).section(u'|', 7), QLatin1String(caso.importe));
        }
    }
    og->configuracion->cantidadPorImporte = false;
}

// A saved note of a client taken out of billing (no longer offered by the
// form) is shown with its own client, also when another client now bears its
// name in other letters.
TEST_P(CredTest, ASavedNoteOfAClientNoLongerBilledShowsItsOwnClient)
{
    const int otro = og->clientes1->doy_codigo(QStringLiteral("FRIGORIFICO DEMO TACUAREMBO S.A."));
    ASSERT_GT(otro, 0);
    const int nota = nota_guardada(factura_guardada({{100, 1}}));
    ASSERT_FALSE(HasFailure());
    exec(db(), QStringLiteral("update TR600001 set facturacion = 0 where codigo = %1").arg(cliente));
    exec(db(), QStringLiteral("update iclientes set nombre = 'Acme Uruguay SA' where codigo = %1").arg(otro));

    const auto muestra = mostrada(nota, objetos_entrada(*og));
    EXPECT_EQ(muestra->cmbcliente->currentData().toInt(), cliente);
    EXPECT_EQ(muestra->cmbcliente->currentText(), kCliente);
    EXPECT_EQ(muestra->dir->text(), QStringLiteral("AV. ITALIA 2500"));
}

// A saved note shows the addenda it was issued with, not the client's
// adenda of today in front of them: that text never was on the note.
TEST_P(CredTest, ASavedNoteShowsOnlyTheAddendaItWasIssuedWith)
{
    const int nota = nota_guardada(factura_guardada({{100, 1}}));
    ASSERT_FALSE(HasFailure());
    og->facturas->salvo_adenda(QStringLiteral("C"), nota,
                               {QStringLiteral("DEVOLUCION ORDEN 12"), QStringLiteral("SEGUN ACUERDO")});
    clientes &c = *og->clientes1;
    c.inicializo();
    ASSERT_TRUE(c.cargo_por_id(cliente, true));
    c.setAdenda(QStringLiteral("PAGAR EN DOLARES"));
    ASSERT_TRUE(c.salvo(true));

    const auto muestra = mostrada(nota, objetos_entrada(*og));
    EXPECT_EQ(muestra->adenda->toPlainText(), QStringLiteral("DEVOLUCION ORDEN 12\nSEGUN ACUERDO"));
}

// What the clerk wrote in the addenda stays when another currency or client
// proposes other addenda.
TEST_P(CredTest, AddendaLinesTypedStayWhenTheCurrencyOrClientChanges)
{
    const QString otro = QStringLiteral("FRIGORIFICO DEMO TACUAREMBO S.A.");
    clientes &c = *og->clientes1;
    for (const auto &[nombre, texto] :
         {std::pair{kCliente, QStringLiteral("PAGAR EN DOLARES")}, std::pair{otro, QStringLiteral("HORARIO 8 A 16")}}) {
        c.inicializo();
        ASSERT_TRUE(c.cargo_nombre(nombre, true));
        c.setAdenda(texto);
        ASSERT_TRUE(c.salvo(true));
    }
    const struct {
        const char *cambio;
        QComboBox *Tcred::*combo;
        QString elegido;
        QString queda;
    } casos[] = {
        {"currency", &Tcred::cmbmoneda, QStringLiteral("DOLARES AMERICANOS"),
         QStringLiteral("PAGAR EN DOLARES\nDEVOLUCION ORDEN 12")},
        {"client", &Tcred::cmbcliente, otro, QStringLiteral("HORARIO 8 A 16\nDEVOLUCION ORDEN 12")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cambio);
        auto n = nueva_en_pesos();
        EXPECT_EQ(n->adenda->toPlainText(), QStringLiteral("PAGAR EN DOLARES"));
        n->adenda->setPlainText(n->adenda->toPlainText() + QStringLiteral("\nDEVOLUCION ORDEN 12"));
        elijo((*n).*caso.combo, caso.elegido);
        EXPECT_EQ(n->adenda->toPlainText(), caso.queda);
    }
}

// A saved note opened again: the addenda its own choices propose are the
// ones another choice replaces, so choosing its type again neither repeats
// them nor drops what the clerk wrote.
TEST_P(CredTest, AnOpenedNoteReplacesTheAddendaItsOwnChoicesProposed)
{
    const int nota = nota_guardada(factura_guardada({{100, 1}}));
    ASSERT_FALSE(HasFailure());
    exec(db(), QStringLiteral("update TR000051 set numero = 0 where codigo = %1").arg(nota));
    og->facturas->salvo_adenda(QStringLiteral("C"), nota,
                               {QStringLiteral("PAGO EN PESOS"), QStringLiteral("DEVOLUCION ORDEN 12")});
    og->configuracion->AdendaMultiplePorDefecto = true;
    TAdenda *pesos = og->configEFact->Adendas.add();
    pesos->moneda = 858;
    pesos->texto = QStringList{QStringLiteral("PAGO EN PESOS")};

    const auto m = mostrada(nota, objetos_entrada(*og));
    ASSERT_EQ(m->adenda->toPlainText(), QStringLiteral("PAGO EN PESOS\nDEVOLUCION ORDEN 12"));
    elijo(m->tipoCFE, m->tipoCFE->currentText());
    EXPECT_EQ(m->adenda->toPlainText(), QStringLiteral("PAGO EN PESOS\nDEVOLUCION ORDEN 12"));
}

// A saved note names the company it was issued on behalf of as the company
// box showed it. Shown later it names that company still, whether the
// transport program pads the company's name with blanks or has renamed it
// since.
TEST_P(CredTest, ASavedNoteShowsTheCompanyItWasIssuedFor)
{
    const QString oriental = QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A.");
    const int codigo = og->empresas->doy_codigo(oriental);
    ASSERT_GT(codigo, 0);
    const struct {
        const char *caso;
        QString enElMaestro, enLaNota;
    } casos[] = {
        {"a padded name", oriental + QStringLiteral("    "), oriental + QStringLiteral("    ")},
        {"renamed since", QStringLiteral("TRANSPORTES ORIENTAL SA"), oriental},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(),
             QStringLiteral("update TR600110 set nombre = '%1' where codigo = %2").arg(c.enElMaestro).arg(codigo));
        const int nota = nota_guardada(factura_guardada({{100, 1}}));
        ASSERT_GT(nota, 0);
        exec(db(), QStringLiteral("update TR000051 set empresa = '%1' where codigo = %2").arg(c.enLaNota).arg(nota));

        const auto muestra = mostrada(nota, objetos_entrada(*og));
        EXPECT_EQ(muestra->cmbempresas->currentText(), c.enLaNota);
    }
}

// The companies offered for a new note are those the office bills on
// behalf of: a carrier whose invoicing flag is off is not among them.
TEST_P(CredTest, ANewNoteOffersOnlyTheCompaniesForInvoicing)
{
    Tcred nueva(objetos_entrada(*og));
    EXPECT_GE(nueva.cmbempresas->findText(QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A."), Qt::MatchExactly), 0);
    EXPECT_EQ(nueva.cmbempresas->findText(kTransportistaDemo, Qt::MatchExactly), -1);
}

// A saved note shows the type it was issued as, also when the form no longer
// offers that type to its client: ACME's document for the tax authority
// corrected from RUT to an identity card after its e-Factura note, or the
// office gone into production after a note of the internal kind.
TEST_P(CredTest, ASavedNoteShowsTheTypeItWasIssuedAs)
{
    const struct {
        const char *caso;
        int documentoDgi;
        const char *tipo, *nombre;
    } casos[] = {
        {"client corrected", 3, "112", "NC de e-Factura"},
        {"into production", 2, "C01", "Nota de Credito"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        og->configEFact->Ambiente = 0;
        const int nota = nota_guardada(factura_guardada({{100, 1}}));
        ASSERT_GT(nota, 0);
        exec(db(), QStringLiteral("update TR000051 set TipoCFE = '%1' where codigo = %2")
                       .arg(QLatin1String(c.tipo))
                       .arg(nota));
        clientes &cli = *og->clientes1;
        cli.inicializo();
        ASSERT_TRUE(cli.cargo_por_id(cliente, true));
        cli.TipoDocumentoDGI = c.documentoDgi;
        ASSERT_TRUE(cli.salvo(true));
        og->configEFact->Ambiente = 2;

        const auto muestra = mostrada(nota, objetos_entrada(*og));
        EXPECT_EQ(muestra->tipoCFE->currentText(), QLatin1String(c.nombre));
        EXPECT_EQ(muestra->cmbcliente->currentData().toInt(), cliente);
        EXPECT_EQ(muestra->cmbmoneda->currentText(), QStringLiteral("PESO URUGUAYO"));
        EXPECT_EQ(muestra->fecha->fecha(), QDate::currentDate());
        EXPECT_EQ(muestra->lineas->topLevelItemCount(), 1);
        EXPECT_EQ(muestra->total->text().trimmed(), QStringLiteral("122.00"));
    }
}

// A note of the internal kind "C01", numbered before the site went into
// production, has no CFE PDF: changed there (its addenda), it is offered on
// paper, not looked for as a PDF it cannot have. A CFE note still offers its
// PDF.
TEST_P(CredTest, AnInternalNoteChangedInProductionIsOfferedOnPaper)
{
    const struct {
        const char *tipo, *pregunta;
    } casos[] = {{"C01", "Desea imprimir la nota de credito?"}, {"112", "Desea visualizar la nota de credito?"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        og->configEFact->Ambiente = 0;
        const int nota = nota_guardada(factura_guardada({{100, 1}}));
        ASSERT_GT(nota, 0);
        exec(db(), QStringLiteral("update TR000051 set TipoCFE = '%1' where codigo = %2")
                       .arg(QLatin1String(c.tipo))
                       .arg(nota));
        og->configEFact->Ambiente = 2;
        const auto m = mostrada(nota, objetos_entrada(*og));
        m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
        EXPECT_EQ(acepto(*m).first, QString()) << cuadros();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{QLatin1String(c.pregunta)}) << cuadros();
    }
}

// A CFE note an older release stored without a series is of series "A",
// and so is the PDF of its CFE named: changed in production, that PDF is
// the one shown.
TEST_P(CredTest, ANoteStoredWithoutASeriesChangedInProductionShowsThePdfOfSeriesA)
{
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    og->configEFact->Ambiente = 0;
    const int nota = nota_guardada(factura_guardada({{100, 1}}));
    ASSERT_GT(nota, 0);
    exec(db(), QStringLiteral("update TR000051 set TipoCFE = '112', serie = NULL where codigo = %1").arg(nota));
    const QString pdf = og->configEFact->ruta_pdf(QStringLiteral("112"), QStringLiteral("A"), og->creditos->numero);
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    ASSERT_TRUE(archivo_grabado(pdf, "%PDF-1.4 la nota"));
    og->configEFact->Ambiente = 2;
    const auto m = mostrada(nota, objetos_entrada(*og));
    m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
    dialogos.confirmAnswers.enqueue(true);
    EXPECT_EQ(acepto(*m).first, QString()) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Desea visualizar la nota de credito?")});
    EXPECT_EQ(abiertos, QStringList{pdf});
}

// A PDF folder holds files of earlier notes numbered alike (those of the
// testing environment). A note numbered now in production whose sending
// wrote no PDF, because the service did not answer or the file of its name
// could not be replaced, is not shown with that file: the clerk who asks to
// see it is told it was not found.
TEST_P(CredTest, ANoteWhosePdfTheSendingDidNotWriteIsNotShownWithAnotherOfItsName)
{
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    const int factura = factura_guardada({{100, 1}});
    ambiente(2);
    const auto nota_nueva = [&] {
        auto c = nueva_en_pesos();
        elijo(c->tipoCFE, QStringLiteral("NC de e-Factura"));
        linea_a_mano(*c, factura, 10);
        item_credito &l = *c->documento().get_item(0);
        l.iva = true;
        l.ivaIndicador = 3;
        return c;
    };
    auto primera = nota_nueva();
    ASSERT_EQ(acepto(*primera).first, QString()) << cuadros();
    const credito &hecha = primera->documento();
    const QString tipo = hecha.TipoCFE, serie = hecha.Serie;
    int numero = hecha.numero;
    ASSERT_GT(numero, 0) << cuadros();
    const struct {
        const char *caso;
        bool servicioCaido; // else a file of the name that cannot be replaced
    } casos[] = {{"the service does not answer", true}, {"the file held open", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pdf = og->configEFact->ruta_pdf(tipo, serie, ++numero);
        ASSERT_TRUE(pdf_ajeno(*ws, pdf, c.servicioCaido));
        abiertos.clear();
        auto n = nota_nueva();
        dialogos.confirmAnswers.enqueue(true);
        const QString error = acepto(*n).first;
        EXPECT_EQ(n->result(), QDialog::Accepted);
        EXPECT_EQ(n->documento().numero, numero);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
                  QStringList{QStringLiteral("Desea visualizar la nota de credito?")});
        EXPECT_TRUE(error.endsWith(QStringLiteral("No se encontro PDF ") + pdf)) << error.toStdString();
        EXPECT_EQ(abiertos, QStringList());
        dialogos.confirmAnswers.clear();
    }
}

// A saved note in a currency no longer offered for invoicing is shown in
// its currency.
TEST_P(CredTest, ASavedNoteInACurrencyNoLongerInvoicedShowsItsCurrency)
{
    const int nota = nota_guardada(factura_guardada({{100, 1}}));
    ASSERT_FALSE(HasFailure());
    exec(db(), QStringLiteral("update TR000051 set moneda = 840 where codigo = %1").arg(nota));
    exec(dna, QStringLiteral("update D0000010 set mone_fact = 0 where codigo = 840"));
    EntradaConMonedas entrada(*og, dna);
    ObjetosEntrada &o = entrada.o;

    EXPECT_EQ(mostrada(nota, o)->cmbmoneda->currentText(), QStringLiteral("DOLARES AMERICANOS"));
}

// Two currencies may share a name: a saved note shows its own.
TEST_P(CredTest, OfTwoCurrenciesOfOneNameASavedNoteShowsItsOwn)
{
    const int nota = nota_guardada(factura_guardada({{100, 1}}));
    ASSERT_FALSE(HasFailure());
    copio_moneda(dna, 1, 858);
    EntradaConMonedas entrada(*og, dna);
    ObjetosEntrada &o = entrada.o;
    for (const int moneda : {858, 1}) {
        SCOPED_TRACE(moneda);
        exec(db(), QStringLiteral("update TR000051 set moneda = %1 where codigo = %2").arg(moneda).arg(nota));
        EXPECT_EQ(mostrada(nota, o)->cmbmoneda->currentData().toInt(), moneda);
    }
}

// A note credits invoices of its own client and currency: once it has a
// line both stay, so a peso invoice is never credited by a note in dollars
// (whose amounts its balance would take as pesos), and a note is never saved
// for one client while its lines credit another client's invoices (taking
// that client's balance down, and showing the credit on the wrong account).
// Without lines they may change again; a saved note shown never changes them.
// Enter at the end of a field leaves the note as typed: no pending-invoice
// list comes up and the note is not accepted.
TEST_P(CredTest, EnterInAFieldRunsNoCommandOfTheForm)
{
    auto c = nueva();
    elijo(c->cmbcliente, kCliente);
    elijo(c->cmbmoneda, c->cmbmoneda->itemText(0));
    linea_a_mano(*c, 1, 10);
    c->show();
    enter_sin_efecto(*c, {c->fecha, c->cmbcliente, c->tipoCFE, c->cmbmoneda, c->cmbempresas, c->lineas});
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000051")).toInt(), 0);
}

TEST_P(CredTest, TheClientAndCurrencyStayWhileTheNoteHasLines)
{
    const int codigo = factura_guardada({{100, 1}});
    auto c = nueva_en_pesos();
    const QList<QComboBox *> fijos{c->cmbcliente, c->cmbmoneda};
    for (QComboBox *fijo : fijos)
        EXPECT_TRUE(fijo->isEnabled()) << fijo->objectName().toStdString();
    linea_a_mano(*c, codigo, 10);
    for (QComboBox *fijo : fijos)
        EXPECT_FALSE(fijo->isEnabled()) << fijo->objectName().toStdString();
    dialogos.confirmAnswers << true;
    c->lineas->setCurrentItem(c->lineas->topLevelItem(0));
    c->Eliminar1->trigger();
    EXPECT_EQ(c->lineas->topLevelItemCount(), 0);
    for (QComboBox *fijo : fijos)
        EXPECT_TRUE(fijo->isEnabled()) << fijo->objectName().toStdString();
}

// A line credits the VAT its invoice line was charged at. Here the basic
// rate has a later row (20 % from tomorrow): the invoice line, at 22 %, is
// credited 100 + 22, which clears its balance; at the later rate the note
// took 120 and left 2 owing on a line credited whole.
TEST_P(CredTest, ALineIsCreditedAtTheRateItWasInvoicedAt)
{
    const int codigo = factura_guardada({{100, 1}});
    tasa_basica_desde_manana(20);
    auto c = nueva_en_pesos();
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d);
        d.chkTodoEldocumento->click();
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        EXPECT_EQ(d.lblSaldoLinea->text(), QStringLiteral("Saldo: 122.00"));
        EXPECT_EQ(d.importe->text(), QStringLiteral("100.00"));
        d.ok->click();
    });
    c->Agregar1->trigger();
    EXPECT_EQ(::filas(c->lineas), QStringList{"Factura|1|1|DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO. 1|1.00|22.00|"
                                              "100.00|100.00"});
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("122.00"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select TasaIVA from TR000052")), QStringList{"22"});
    EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
}

// A whole invoice is credited, as each of its lines, at the rates it was
// invoiced at, whatever the rate of its date says since: the basic rate of
// that date raised to 23 %, the invoice of 100 at 22 % is credited 122 and
// left owing nothing (it was refused as credited before, as if a note had
// taken part of it).
TEST_P(CredTest, AWholeInvoiceIsCreditedAtTheRatesItWasInvoicedAt)
{
    const int codigo = factura_guardada({{100, 1}});
    exec(db(), QStringLiteral("update DGI00013 set tasa = 23 where codigo = 3"));
    auto c = nueva_en_pesos();
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d);
        EXPECT_EQ(acepto(d).first, QString());
    });
    c->Agregar1->trigger();
    ASSERT_EQ(c->lineas->topLevelItemCount(), 1) << cuadros();
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("22.00"));
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("122.00"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
}

// The note's totals are those its CFE adds, each rate's VAT to the cent:
// 100.25 at 22 % shows and stores 100.25 + 22.06 = 122.31 (the exact VAT,
// 22.055, added before rounding gave 122.30 beside a VAT of 22.06).
TEST_P(CredTest, TheTotalIsTheSubtotalAndTheVatShown)
{
    const int codigo = factura_guardada({{200, 1}});
    auto c = nueva_en_pesos();
    linea_a_mano(*c, codigo, 100.25);
    EXPECT_EQ(c->subtotal->text().trimmed(), QStringLiteral("100.25"));
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("22.06"));
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("122.31"));
    linea_a_mano(*c, codigo, 0.25);
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("22.11"));
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("122.61"));
    const TotalesCredito t = totales_credito(c->documento());
    EXPECT_EQ(t.total, t.subtotal + t.iva);
    EXPECT_EQ(t.total.texto_exacto(), QStringLiteral("122.61"));

    // Stored so, the note is not one whose total differs from its lines.
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select total from TR000051")), QStringList{"122.61"});
    TImpQuery q(db());
    EXPECT_TRUE(Incongruencias(q).creditos_con_total_distinto().isEmpty());
}

// An amount typed past the cent counts at the cent its CFE and the balance
// take each line at: two lines of 10.006 are 10.01 + 10.01 = 20.02, and with
// 4.40 of VAT the note shows and stores 24.42 (adding the typed amounts
// first gave 20.012, shown 20.01, and a total of 24.41 under a CFE of 24.42).
TEST_P(CredTest, LinesTypedPastTheCentAddUpAtTheCentEachIsTakenAt)
{
    const int codigo = factura_guardada({{200, 1}});
    auto c = nueva_en_pesos();
    linea_a_mano(*c, codigo, 10.006);
    linea_a_mano(*c, codigo, 10.006);
    EXPECT_EQ(c->subtotal->text().trimmed(), QStringLiteral("20.02"));
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("4.40"));
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("24.42"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select total from TR000051")), QStringList{"24.42"});
}

// An invoice of 1000 at 22 % less an advance taken back (150 on indicator 7,
// non-billable negative) owes 1070. Credited whole, the note takes the
// advance back too: it credits 1070, which clears the invoice, and its CFE
// says so.
TEST_P(CredTest, AWholeInvoiceLessAnAdvanceIsCreditedForWhatItOwes)
{
    const int codigo = factura_con_anticipo();
    ASSERT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("1070.00"));

    auto c = nueva_en_pesos();
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d);
        EXPECT_TRUE(d.chkTodoEldocumento->isChecked());
        d.ok->click();
    });
    c->Agregar1->trigger();
    ASSERT_EQ(c->lineas->topLevelItemCount(), 2) << cuadros();
    EXPECT_EQ(c->subtotal->text().trimmed(), QStringLiteral("850.00"));
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("220.00"));
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("1070.00"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select total from TR000051")), QStringList{"1070"});
    EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
    TImpQuery q(db());
    EXPECT_TRUE(Incongruencias(q).creditos_con_total_distinto().isEmpty());

    // The note's CFE: the freight taxed, the advance non-billable negative.
    ASSERT_TRUE(og->creditos->cargo(og->creditos->codigo));
    EDocumento d;
    d.TipoCFE = QStringLiteral("112");
    og->creditos->lleno_lineas(d);
    d.calculo_totales_iva();
    EXPECT_EQ(CalculosEnvioDGI.MntPagar().texto(2), QStringLiteral("1070.00"));
}

// A discount on an invoice is a line of negative amount, which the
// invoice's CFE takes off without VAT whatever indicator it was entered on:
// 1000 at 22 % less a discount of 100 owes 1120. Credited whole, the note
// takes the discount back too and credits exactly 1120: it is accepted, the
// invoice owes nothing, and the note's CFE says 1120 in the lines it added.
TEST_P(CredTest, AWholeInvoiceWithADiscountIsCreditedForWhatItOwes)
{
    for (const int indicador : {3, 0}) {
        SCOPED_TRACE(indicador);
        factura &f = factura_en_pesos();
        linea(f, QStringLiteral("FLETE"), 1000, 1, 3);
        linea(f, QStringLiteral("DESCUENTO"), -100, 1, indicador);
        const int codigo = guardada(f);
        ASSERT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("1120.00"));
        // The discount's own balance is what it took off, without VAT.
        EXPECT_EQ(og->facturas->doy_saldoDeLinea(codigo, 2, true).texto(2), QStringLiteral("-100.00"));
        EXPECT_EQ(og->facturas->doy_saldoDeLinea(codigo, 2, false).texto(2), QStringLiteral("-100.00"));

        auto c = nueva_en_pesos();
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, QString::number(f.numero).rightJustified(8, u'0'));
            d.ok->click();
        });
        c->Agregar1->trigger();
        ASSERT_EQ(c->lineas->topLevelItemCount(), 2) << cuadros();
        EXPECT_EQ(c->subtotal->text().trimmed(), QStringLiteral("900.00"));
        EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("220.00"));
        EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("1120.00"));
        EXPECT_EQ(acepto(*c).first, QString());
        EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
        EXPECT_EQ(og->facturas->doy_saldoDeLinea(codigo, 2, true).texto(2), QStringLiteral("0.00"));
        EXPECT_EQ(og->creditos->doy_valor_factura(codigo, QDate()).texto(2), QStringLiteral("1120.00"));
        TImpQuery q(db());
        EXPECT_TRUE(Incongruencias(q).creditos_con_total_distinto().isEmpty());

        // The note's CFE and print: the freight taxed, the discount taken
        // off again as the invoice's CFE took it.
        ASSERT_TRUE(og->creditos->cargo(og->creditos->codigo));
        EDocumento d;
        d.TipoCFE = QStringLiteral("112");
        EXPECT_EQ(og->creditos->iva().texto(2), QStringLiteral("220.00"));
        // Printed, the freight is the taxed subtotal and the discount the
        // untaxed one, whatever indicator it was typed on.
        EXPECT_EQ(og->creditos->subtotalgr(0).texto(2), QStringLiteral("1000.00"));
        EXPECT_EQ(og->creditos->subtotalex().texto(2), QStringLiteral("-100.00"));
        og->creditos->lleno_lineas(d);
        d.calculo_totales_iva();
        EXPECT_EQ(CalculosEnvioDGI.MntPagar().texto(2), QStringLiteral("1120.00"));
        EXPECT_EQ(CalculosEnvioDGI.MntIVATasaBasica().texto(2), QStringLiteral("220.00"));
        ASSERT_EQ(d.Lineas.Count(), 2);
        const ELinea &descuento = *d.Lineas.get_item(1);
        EXPECT_EQ(descuento.Indicador_de_facturacion, 7);
        EXPECT_EQ(descuento.Monto_Item.texto(2), QStringLiteral("100.00"));
        EXPECT_EQ((descuento.cantidad * descuento.precio_unitario).texto(2), QStringLiteral("100.00"));
    }
}

// The same invoice credited line by line: the advance's line is taken back
// as the amount it took off, the note credits 1070, and that line has
// nothing left to credit (its change shows its amount as typed).
TEST_P(CredTest, AnAdvanceTakenBackIsCreditedLineByLineAsWhatItTookOff)
{
    const int codigo = factura_con_anticipo();
    auto c = nueva_en_pesos();
    for (const int linea : {1, 2}) {
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(linea)));
            EXPECT_EQ(d.cboIva->currentData().toInt(), linea == 1 ? 3 : 7);
            EXPECT_EQ(d.importe->text(), linea == 1 ? QStringLiteral("1000.00") : QStringLiteral("150.00"));
            d.ok->click();
        });
        c->Agregar1->trigger();
    }
    ASSERT_EQ(c->lineas->topLevelItemCount(), 2) << cuadros();
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("1070.00"));

    c->lineas->setCurrentItem(c->lineas->topLevelItem(1));
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        EXPECT_EQ(d.importe->text(), QStringLiteral("150.00"));
        EXPECT_EQ(d.txtMonto->text(), QStringLiteral("150.00"));
        d.ok->click();
    });
    c->Modificar1->trigger();
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("1070.00"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(og->facturas->doy_saldoDeLinea(codigo, 2, true).texto(2), QStringLiteral("0.00"));
}

// An invoice at both rates whose VAT rounds up at each: 100.25 at 22 %
// (22.055, 22.06) and 100.15 at 10 % (10.015, 10.02) make 232.48. Credited
// whole, the note says 232.48 and the invoice is left with nothing owed:
// what the note took of it is its lines with each rate's VAT to the cent,
// as the note and the invoice add it, not the exact 232.47 that left one
// cent owed for ever.
TEST_P(CredTest, AWholeInvoiceAtBothRatesIsLeftOwingNothing)
{
    factura &f = factura_en_pesos();
    linea(f, QStringLiteral("FLETE"), 100.25, 1, 3);
    linea(f, QStringLiteral("SEGURO"), 100.15, 1, 2);
    const int codigo = guardada(f);
    ASSERT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("232.48"));

    auto c = nueva_en_pesos();
    tomo_factura_entera(*c);
    ASSERT_EQ(c->lineas->topLevelItemCount(), 2) << cuadros();
    EXPECT_EQ(c->iva->text().trimmed(), QStringLiteral("32.08"));
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("232.48"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(og->creditos->doy_valor_factura(codigo, QDate()).texto(2), QStringLiteral("232.48"));
    TImpQuery q(db());
    EXPECT_TRUE(Incongruencias(q).creditos_con_total_distinto().isEmpty());
}

// Where line amounts are unit prices, a line whose price times quantity runs
// past the cent is credited whole at the cent the invoice's CFE took it:
// 2.0299 x 0.5 is 1.01495, which the CFE takes at 1.0150 and then 1.02.
// Credited at 1.01, the invoice was left owing a cent and its VAT.
TEST_P(CredTest, AWholeInvoiceOfUnitPricesIsCreditedAtTheCentItsCfeTook)
{
    og->configuracion->cantidadPorImporte = true;
    factura &f = factura_en_pesos();
    linea(f, QStringLiteral("FLETE POR KILO"), 2.0299, 0.5, 3);
    linea(f, QStringLiteral("ESTADIA"), 100, 1, 3);
    const int codigo = guardada(f);
    ASSERT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("123.24"));

    auto c = nueva_en_pesos();
    tomo_factura_entera(*c);
    ASSERT_EQ(c->lineas->topLevelItemCount(), 2) << cuadros();
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("123.24"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(og->facturas->doy_saldo(codigo).texto(2), QStringLiteral("0.00"));
    og->configuracion->cantidadPorImporte = false;
}

TEST_P(CredTest, OkChecksInTheirOrderAndTheOpenBalance)
{
    factura_guardada({{100, 1}});
    auto c = nueva();
    EXPECT_EQ(acepto(*c), std::make_pair(QStringLiteral("Debe seleccionar Cliente"), QStringLiteral("cmbcliente")));
    elijo(c->cmbcliente, kCliente);
    c->fecha->setText(QStringLiteral("31/02/2024"));
    EXPECT_EQ(acepto(*c),
              std::make_pair(QStringLiteral("Fecha de Nota de Credito incorrecta"), QStringLiteral("fecha")));
    c->fecha->setFecha(QDate::currentDate());
    EXPECT_EQ(acepto(*c), std::make_pair(QStringLiteral("Debe seleccionar Moneda de Nota de Credito"),
                                         QStringLiteral("cmbmoneda")));
    elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
    EXPECT_EQ(acepto(*c).first, QStringLiteral("Nota de Credito sin importes."));

    // A line the dialog would refuse, put in by hand: the invoice's open
    // balance refuses the note.
    linea_a_mano(*c, og->facturas->codigo, 101);
    EXPECT_EQ(acepto(*c).first, QStringLiteral("Facturas con errores:\n\nFactura: 1 saldo insuficiente.\n"
                                               "Saldo: 122.00. Afectado: 123.22\n"));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000051")), 0);

    // Deleted after its confirmation, the invoice leaves the check.
    c->lineas->setCurrentItem(c->lineas->topLevelItem(0));
    dialogos.confirmAnswers.enqueue(true);
    c->Eliminar1->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning),
              QStringList{"Esta seguro que desea eliminar la linea seleccionada?"});
    EXPECT_EQ(c->afectadas().Count(), 0);
    EXPECT_EQ(c->documento().items.Count(), 0);
}

// The open balance the note is checked against is the invoice's balance by
// the one rule: a receipt dated after today has paid it too.
TEST_P(CredTest, TheOpenBalanceCountsEveryLiveReceiptWhateverItsDate)
{
    const int a = factura_guardada({{100, 1}}); // 122
    recibo &r = *og->recibos;
    for (const int anulado : {0, 1}) {
        r.inicializo();
        og->pagos->inicializar();
        r.numero = r.proximo_libre();
        r.cliente = cliente;
        r.moneda = 858;
        r.fecha = QDate::currentDate().addDays(5).startOfDay();
        r.anulado = anulado;
        item_recibo *i = r.add();
        i->CodFact = a;
        i->importe = 100;
        ASSERT_TRUE(r.salvo()) << cuadros();
    }
    ASSERT_EQ(filas(QStringLiteral("select saldo from TR000043 where codigo = %1").arg(a)), QStringList{"22"});

    auto c = nueva();
    elijo(c->cmbcliente, kCliente);
    c->fecha->setFecha(QDate::currentDate());
    elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
    linea_a_mano(*c, a, 20);
    EXPECT_EQ(acepto(*c).first, QStringLiteral("Facturas con errores:\n\nFactura: 1 saldo insuficiente.\n"
                                               "Saldo: 22.00. Afectado: 24.40\n"));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000051")), 0);
}

// A description longer than its column's width is shown whole: the column
// widens for it.
TEST_P(CredTest, ALongDescriptionShowsWholeInTheLines)
{
    factura_guardada({{100, 1}});
    auto c = nueva_en_pesos();
    tomo_factura_entera(*c);
    ASSERT_EQ(c->lineas->topLevelItemCount(), 1);
    const QString descripcion = c->lineas->topLevelItem(0)->text(3);
    EXPECT_EQ(descripcion, QStringLiteral("DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO 1."));
    EXPECT_GT(c->lineas->columnWidth(3), c->lineas->fontMetrics().horizontalAdvance(descripcion));
    guardo_png(c.get(), QStringLiteral("cred_descripcion_larga"));
}

TEST_P(CredTest, WholeInvoicesFromThePendingList)
{
    const int primera = factura_guardada({{100, 2}, {0, 0}, {50, 1}});
    const int segunda = factura_guardada({{40, 0}});
    auto c = nueva();
    c->FactPendientes->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Falta cliente."});
    elijo(c->cmbcliente, kCliente);
    elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));

    // The first invoice through the line dialog, whole.
    tomo_factura_entera(*c);
    // The text line is left out.
    EXPECT_EQ(::filas(c->lineas),
              (QStringList{"Factura|1|1|DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO 1.|2.00|22.00|50.00|100.00",
                           "Factura|1|3|DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO 3.|1.00|22.00|50.00|50.00"}));
    ASSERT_NE(c->afectadas().get_factura(primera), nullptr);
    EXPECT_EQ(c->afectadas().get_factura(primera)->lineas.Count(), 2);

    // Both ticked in the pending list: the first is there already and is
    // told, the second is added.
    dialogos.answerForm<Tlist_fact>([&](Tlist_fact &l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Listado de Facturas pendientes"));
        EXPECT_EQ(cabeceras(l.lista), (QStringList{"Factura", "Tipo cfe", "Total", "Saldo"}));
        ASSERT_EQ(l.lista->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i)
            l.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
        miro(&l, QStringLiteral("list_fact"));
        l.ok->click();
    });
    dialogos.clear();
    c->FactPendientes->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Factura: 1 ya existe en lineas"});
    ASSERT_EQ(c->lineas->topLevelItemCount(), 3);
    // An invoice line without a quantity is one unit at its amount.
    EXPECT_EQ(::filas(c->lineas).at(2), QStringLiteral("Factura|2|1|DESCUENTO SOBRE FACTURA NRO. 2 LINEA NRO 1.|"
                                                       "1.00|22.00|40.00|40.00"));
    ASSERT_NE(c->afectadas().get_factura(segunda), nullptr);
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("231.80"));
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select saldo from TR000043 order by codigo")), (QStringList{"0", "0"}));

    // Once part of a line is credited, the whole invoice must go by hand.
    const int tercera = factura_guardada({{100, 1}});
    auto otra = nueva();
    elijo(otra->cmbcliente, kCliente);
    elijo(otra->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d, QStringLiteral("00000003"));
        d.chkTodoEldocumento->click();
        elijo(d.conc, d.conc->itemText(0));
        d.txtCantidad->setText(QStringLiteral("0"));
        d.importe->setText(QStringLiteral("10.00"));
        d.ok->click();
    });
    otra->Agregar1->trigger();
    ASSERT_EQ(otra->lineas->topLevelItemCount(), 1);
    EXPECT_EQ(acepto(*otra).first, QString());
    auto tercerNota = nueva();
    elijo(tercerNota->cmbcliente, kCliente);
    elijo(tercerNota->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d, QStringLiteral("00000003"));
        EXPECT_EQ(acepto(d).first, QStringLiteral("Existe una afectacion hecha para la facutra 3 en la linea 1. "
                                                  "Agregar linea de forma manual."));
    });
    tercerNota->Agregar1->trigger();
    EXPECT_EQ(tercerNota->lineas->topLevelItemCount(), 0);
    EXPECT_EQ(og->facturas->doy_saldo(tercera).texto(2), QStringLiteral("109.80"));
}

// A line whose invoice line cannot be read when OK is pressed (a column is
// gone, the database went away) is told, and no line is left half written in
// the note, unseen in its list.
TEST_P(CredTest, ALineWhoseInvoiceLineCannotBeReadOnOkLeavesNoLine)
{
    factura_guardada({{100, 2}, {50, 1}});
    auto c = nueva_en_pesos();
    dialogos.answerForm<Tdetalle>([this](Tdetalle &d) {
        elijo_factura(d);
        d.chkTodoEldocumento->click();
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        d.txtCantidad->setText(QStringLiteral("1.00"));
        d.importe->setText(QStringLiteral("50.00"));
        exec(db(), "alter table TR000044 rename column cod_concepto to cod_concepto_aparte");
        dialogos.clear();
        EXPECT_NO_THROW(d.ok->click());
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        EXPECT_EQ(errores.size(), 1) << cuadros();
        EXPECT_EQ(d.result(), 0);
        exec(db(), "alter table TR000044 rename column cod_concepto_aparte to cod_concepto");
        d.cancelar->click();
    });
    c->Agregar1->trigger();
    EXPECT_EQ(c->documento().items.Count(), 0);
    EXPECT_EQ(c->lineas->topLevelItemCount(), 0);
    EXPECT_EQ(c->afectadas().Count(), 0);
}

// Invoices ticked in the pending list whose lines cannot all be read (a table
// went away half-way) are told, and the list and totals show every line the
// note took before the failure: the note stores no line, nor a total, that
// the clerk did not see.
TEST_P(CredTest, InvoicesFromThePendingListCutShortByAFailureShowEveryLineTaken)
{
    factura_guardada({{100, 1}});
    factura_guardada({{40, 1}});
    factura_guardada({{70, 1}});
    auto c = nueva_en_pesos();
    const auto marco = [&](QList<int> filas) {
        dialogos.answerForm<Tlist_fact>([filas](Tlist_fact &l) {
            ASSERT_EQ(l.lista->topLevelItemCount(), 3);
            for (int i : filas)
                l.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
            l.ok->click();
        });
    };
    marco({1});
    c->FactPendientes->click();
    ASSERT_EQ(c->lineas->topLevelItemCount(), 1);

    // The second one, there already, is told; while it is, the CRT links the
    // third one's reading needs go away.
    struct AlMostrar : ScriptedDialogs {
        std::function<void()> hago;
        bool message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons) override
        {
            if (kind == orv::MsgKind::Error && text.endsWith(QLatin1String("ya existe en lineas")))
                hago();
            return ScriptedDialogs::message(kind, caption, text, buttons);
        }
    } puesto;
    puesto.hago = [this] { exec(db(), "alter table TR000063 rename to TR000063_aparte"); };
    puesto.answerForm<Tlist_fact>([](Tlist_fact &l) {
        ASSERT_EQ(l.lista->topLevelItemCount(), 3);
        for (int i = 0; i < 3; ++i)
            l.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
        l.ok->click();
    });
    EXPECT_NO_THROW(c->FactPendientes->click());
    const QStringList errores = puesto.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 2) << errores.join(u'|').toStdString();
    EXPECT_TRUE(errores.at(1).contains(QLatin1String("TR000063"), Qt::CaseInsensitive)) << errores.at(1).toStdString();
    EXPECT_EQ(c->documento().items.Count(), 2);
    EXPECT_EQ(c->lineas->topLevelItemCount(), 2);
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("170.80"));
    exec(db(), "alter table TR000063_aparte rename to TR000063");
}

// A note with more lines than the template has rows: after saving, the clerk
// is told before the printer is chosen; answering No prints nothing.
TEST_P(CredTest, ANoteLongerThanItsTemplateAsksBeforePrinting)
{
    QFile plantilla(QDir(trabajo).filePath(QStringLiteral("credito.rtf")));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plantilla.write("{\\rtf1\\ansi\r\n[linea                 ][importe_g ]\\par\r\n[total     ]\\par\r\n}\r\n");
    plantilla.close();
    factura_guardada({{100, 1}, {50, 1}});
    auto c = nueva_en_pesos();
    tomo_factura_entera(*c);
    ASSERT_EQ(c->lineas->topLevelItemCount(), 2);

    dialogos.clear();
    // Print it; not with lines left out.
    dialogos.confirmAnswers.enqueue(true);
    dialogos.confirmAnswers.enqueue(false);
    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Desea imprimir la nota de credito?")});
    EXPECT_EQ(
        dialogos.texts(orv::MsgKind::Warning),
        QStringList{QStringLiteral("La plantilla tiene lugar para 1 lineas y el documento tiene 2: las lineas que "
                                   "no caben no se imprimen.\n¿Imprime de todos modos?")});
    EXPECT_TRUE(dialogos.copiesOffered.isEmpty());
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
}

// A clerk going through an invoice's lines with the arrows stays in the list
// until the line to credit is reached: the note credits that line, not the
// first one passed on the way.
TEST_P(CredTest, TheInvoicesLinesAreGoneThroughByKeyboardAndTheLineReachedIsCredited)
{
    factura_guardada({{100, 1}, {50, 1}, {30, 1}});
    auto c = nueva_en_pesos();
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d);
        d.chkTodoEldocumento->click();
        d.show();
        QApplication::setActiveWindow(&d);
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        d.conc->setFocus();
        for (const Qt::Key tecla : {Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(QApplication::focusWidget(), tecla);
        EXPECT_EQ(d.conc->currentData().toInt(), 3);
        EXPECT_EQ(QApplication::focusWidget(), d.conc);
        EXPECT_EQ(d.importe->text(), QStringLiteral("30.00"));
        d.ok->click();
    });
    c->Agregar1->trigger();
    ASSERT_EQ(c->documento().items.Count(), 1) << cuadros();
    EXPECT_EQ(c->documento().get_item(0)->facturaItem, 3);
    EXPECT_EQ(c->documento().get_item(0)->importe, 30);
}

TEST_P(CredTest, ChangingALineIntoAnotherLinesInvoiceLineIsRefused)
{
    factura_guardada({{100, 1}, {50, 1}});
    auto c = nueva_en_pesos();
    for (int linea : {1, 2}) {
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(linea)));
            d.importe->setText(QStringLiteral("10.00"));
            d.ok->click();
        });
        c->Agregar1->trigger();
    }
    ASSERT_EQ(c->lineas->topLevelItemCount(), 2);
    c->lineas->setCurrentItem(c->lineas->topLevelItem(0));
    // Into line 2, which the other line credits: refused.
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        EXPECT_EQ(d.conc->currentData().toInt(), 1);
        EXPECT_EQ(d.importe->text(), QStringLiteral("10.00"));
        elijo(d.conc, d.conc->itemText(d.conc->findData(2)));
        d.importe->setText(QStringLiteral("5.00"));
        EXPECT_EQ(acepto(d).first, QStringLiteral("Factura: 00000001 linea: 2 ya existe en las lineas."));
    });
    c->Modificar1->trigger();
    // Keeping its own line: accepted, and the affected line follows.
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        d.importe->setText(QStringLiteral("20.00"));
        d.ok->click();
    });
    c->Modificar1->trigger();
    EXPECT_EQ(c->documento().get_item(0)->importe, 20);
    EXPECT_EQ(c->afectadas().get_item(0)->lineas.get_linea(1)->importe, 20);
    EXPECT_EQ(c->lineas->topLevelItemCount(), 2);

    dialogos.confirmAnswers.enqueue(true);
    c->Eliminartodo1->trigger();
    EXPECT_EQ(c->lineas->topLevelItemCount(), 0);
    EXPECT_EQ(c->afectadas().Count(), 0);
}

// A line changed onto another invoice leaves what it credited of the first:
// that invoice may be credited whole again by another line, and the note is
// checked against what each invoice owes for the lines it now has.
TEST_P(CredTest, ALineMovedToAnotherInvoiceLeavesTheFirstOneUncredited)
{
    factura_guardada({{100, 1}}); // 00000001: 122
    factura_guardada({{100, 1}}); // 00000002: 122
    auto c = nueva_en_pesos();
    const auto linea_de = [&](const QString &numero) {
        dialogos.answerForm<Tdetalle>([&, numero](Tdetalle &d) {
            elijo_factura(d, numero);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
            d.ok->click();
        });
    };
    linea_de(QStringLiteral("00000001"));
    c->Agregar1->trigger();
    ASSERT_EQ(c->lineas->topLevelItemCount(), 1) << cuadros();

    c->lineas->setCurrentItem(c->lineas->topLevelItem(0));
    linea_de(QStringLiteral("00000002"));
    c->Modificar1->trigger();
    linea_de(QStringLiteral("00000001"));
    c->Agregar1->trigger();
    EXPECT_EQ(::filas(c->lineas),
              (QStringList{"Factura|2|1|DESCUENTO SOBRE FACTURA NRO. 2 LINEA NRO. 1|1.00|22.00|100.00|100.00",
                           "Factura|1|1|DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO. 1|1.00|22.00|100.00|100.00"}))
        << cuadros();
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("244.00"));

    EXPECT_EQ(acepto(*c).first, QString());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    EXPECT_EQ(filas(QStringLiteral("select f.numero, l.importe from TR000052 l, TR000043 f "
                                   "where f.codigo = l.factura order by f.numero")),
              (QStringList{"1|100", "2|100"}));
}

// A line being changed stays one line of one invoice: "Todo el documento"
// is offered only for a new line. Ticked while changing, it turned the line
// into one of no invoice line, no text and no amount, and the note lost
// what that line credited.
TEST_P(CredTest, ALineBeingChangedStaysOneInvoiceLine)
{
    factura_guardada({{100, 2}, {50, 1}});
    auto c = nueva_en_pesos();
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo_factura(d);
        d.chkTodoEldocumento->click();
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        d.ok->click();
    });
    c->Agregar1->trigger();
    ASSERT_EQ(c->lineas->topLevelItemCount(), 1);

    c->lineas->setCurrentItem(c->lineas->topLevelItem(0));
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        // Shown on its line, and so after the invoice is chosen again.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            EXPECT_FALSE(d.chkTodoEldocumento->isChecked());
            EXPECT_FALSE(d.chkTodoEldocumento->isEnabled());
            EXPECT_TRUE(d.GroupBox1->isEnabled());
            EXPECT_EQ(d.lblSaldo->text(), QStringLiteral("Saldo: 183.00"));
            d.chkTodoEldocumento->click();
            EXPECT_FALSE(d.chkTodoEldocumento->isChecked());
            elijo(d.cboFacturas, QStringLiteral("00000001"));
        }
        elijo(d.conc, d.conc->itemText(d.conc->findData(2)));
        EXPECT_EQ(acepto(d).first, QString());
    });
    c->Modificar1->trigger();
    EXPECT_EQ(::filas(c->lineas), QStringList{"Factura|1|2|DESCUENTO SOBRE FACTURA NRO. 1 LINEA NRO. 2|1.00|22.00|"
                                              "50.00|50.00"});
    EXPECT_EQ(c->total->text().trimmed(), QStringLiteral("61.00"));
    ASSERT_EQ(c->afectadas().Count(), 1);
    ASSERT_EQ(c->afectadas().get_item(0)->lineas.Count(), 1);
    EXPECT_EQ(c->afectadas().get_item(0)->lineas.get_item(0)->orden, 2);
    EXPECT_EQ(c->afectadas().get_item(0)->lineas.get_item(0)->importe, 50);
}

// An invoice line's open amount with VAT is kept to the cent, and so is
// what a credit takes of it: 100.01 at 22 % is 122.01 (its VAT 22.0022 to
// the cent), so the whole line may be credited, by itself or with its
// invoice, and one cent more may not. Compared with the exact 122.0122,
// an invoice nobody had credited was refused as already credited, and its
// line refused the amount the dialog itself proposed.
TEST_P(CredTest, AWholeLineIsCreditedWhenItsVatIsNotAWholeCent)
{
    const struct {
        const char *importe, *mas, *saldo;
    } casos[] = {{"100.01", "100.02", "122.01"}, {"33.33", "33.34", "40.66"}, {"100.03", "100.04", "122.04"}};
    int numero = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.importe);
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        factura_guardada({{Dinero::de_texto(caso.importe).a_double(), 1}});
        const QString importe = QLatin1String(caso.importe), mas = QLatin1String(caso.mas);

        // Its own line, at the amount proposed; a cent more is refused.
        auto c = nueva();
        elijo(c->cmbcliente, kCliente);
        elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, factura);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
            EXPECT_EQ(d.lblSaldoLinea->text(), QStringLiteral("Saldo: ") + QLatin1String(caso.saldo));
            EXPECT_EQ(d.importe->text(), importe);
            d.importe->setText(mas);
            EXPECT_EQ(acepto(d).first, QStringLiteral("El importe + iva no puede superar el saldo de la linea. "
                                                      "Factura: %1 linea: 1")
                                           .arg(numero));
            d.importe->setText(importe);
            EXPECT_EQ(acepto(d).first, QString());
        });
        c->Agregar1->trigger();
        EXPECT_EQ(c->lineas->topLevelItemCount(), 1);

        // The whole invoice.
        auto todo = nueva();
        elijo(todo->cmbcliente, kCliente);
        elijo(todo->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, factura);
            EXPECT_EQ(acepto(d).first, QString());
        });
        todo->Agregar1->trigger();
        EXPECT_EQ(::filas(todo->lineas).size(), 1);
        EXPECT_EQ(todo->total->text().trimmed(), QLatin1String(caso.saldo));
    }
}

// Where amounts are unit prices, what is left of a line is what its invoice
// added, the quantity times the price to 4 decimals and then to the cent:
// 2.5 x 0.40202 (1.00505) was invoiced as 1.00 and proposed as 1.01, so the
// note credited a cent more than the line; 3 x 0.338333 (1.014999) was
// invoiced as 1.02 and proposed as 1.01, leaving a cent owed.
TEST_P(CredTest, AUnitPriceLineIsLeftWithTheAmountItsInvoiceAdded)
{
    og->configuracion->cantidadPorImporte = true;
    const struct {
        double precio, cantidad;
        const char *importe, *mas, *saldo;
    } casos[] = {{0.40202, 2.5, "1.00", "1.01", "1.22"}, {0.338333, 3, "1.02", "1.03", "1.24"}};
    int numero = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.importe);
        const QString factura = QString::number(++numero).rightJustified(8, u'0');
        const int codigo = factura_guardada({{caso.precio, caso.cantidad}});
        ASSERT_EQ(og->facturas->doy_saldo(codigo).texto(2), QLatin1String(caso.saldo));
        const QString importe = QLatin1String(caso.importe), mas = QLatin1String(caso.mas);
        auto c = nueva_en_pesos();
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, factura);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
            EXPECT_EQ(d.lblSaldoLinea->text(), QStringLiteral("Saldo: ") + QLatin1String(caso.saldo));
            EXPECT_EQ(d.importe->text(), importe);
            d.importe->setText(mas);
            EXPECT_FALSE(acepto(d).first.isEmpty());
            d.importe->setText(importe);
            EXPECT_EQ(acepto(d).first, QString());
        });
        c->Agregar1->trigger();
        EXPECT_EQ(c->lineas->topLevelItemCount(), 1);
        EXPECT_EQ(c->total->text().trimmed(), QLatin1String(caso.saldo));

        // The whole invoice is credited for what it owes.
        auto todo = nueva_en_pesos();
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d, factura);
            EXPECT_EQ(acepto(d).first, QString());
        });
        todo->Agregar1->trigger();
        EXPECT_EQ(todo->total->text().trimmed(), QLatin1String(caso.saldo));
    }
    og->configuracion->cantidadPorImporte = false;
}

// An invoice line is credited by one line of the note, whatever line of
// that invoice the note took first: after lines 2 and 1, line 1 again is
// refused (only the note's first line on the invoice was compared, and each
// line may take the whole of what saved notes left, so line 1 was credited
// twice).
TEST_P(CredTest, AnInvoiceLineIsTakenOnceWhateverTheOrderOfTheLines)
{
    factura_guardada({{100, 1}, {50, 1}});
    auto c = nueva_en_pesos();
    const auto agrego = [&](int linea) {
        QString error;
        dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
            elijo_factura(d);
            d.chkTodoEldocumento->click();
            elijo(d.conc, d.conc->itemText(d.conc->findData(linea)));
            error = acepto(d).first;
        });
        c->Agregar1->trigger();
        return error;
    };
    EXPECT_EQ(agrego(2), QString());
    EXPECT_EQ(agrego(1), QString());
    EXPECT_EQ(agrego(1), QStringLiteral("Factura: 00000001 linea: 1 ya existe en lineas"));
    EXPECT_EQ(c->lineas->topLevelItemCount(), 2);
}

TEST_P(CredTest, OnlyNotesOnBehalfOfAThirdPartyCheckTheCompany)
{
    creditoFacturas ninguna;
    const auto saldo = [](int) { return Dinero(); };
    EntradaCredito e;
    e.cliente = kCliente;
    e.fecha = QDate::currentDate();
    e.hayMoneda = true;
    e.total = QStringLiteral("         122.00");
    for (const char *tipo : {"C01", "102", "112"}) {
        e.tipoCFE = QLatin1String(tipo);
        EXPECT_EQ(chequeo_credito(e, ninguna, saldo, *og->empresas), std::nullopt) << tipo;
    }
    for (const char *tipo : {"132", "142"}) {
        e.tipoCFE = QLatin1String(tipo);
        EXPECT_EQ(chequeo_credito(e, ninguna, saldo, *og->empresas),
                  (kit::Falla{QStringLiteral("cmbempresas"),
                              QStringLiteral("En Documento por cuenta ajena debe indicar Por cuenta de")}))
            << tipo;
    }
    e.total = QStringLiteral("0.00");
    EXPECT_EQ(chequeo_credito(e, ninguna, saldo, *og->empresas)->mensaje,
              QStringLiteral("Nota de Credito sin importes."));
}

} // namespace

// With the desktop's font at one and a half times its size, the titles of
// the note's lines ("Documento", "Precio unitario") still read whole.
TEST_P(CredTest, AtALargeFontTheColumnTitlesReadWhole)
{
    const LetraAgrandada letra(1.5);
    auto c = nueva();
    miro(c.get(), QStringLiteral("cred_letra_grande"));
}
