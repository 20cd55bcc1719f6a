// SPDX-License-Identifier: LicenseRef-Orvelina
// Every entry form edits its own copy of the shared document, on the sample
// site and both engines: opened as the main window opens it, typed into
// (header fields, lines through their dialogs, CRTs taken, payments), then
// cancelled or closed with the window, it leaves the shared objects'
// documents and the CRTs' invoiced flags as they were.
#include "sitiodemo.h"

#include "app/comandosentrada.h"
#include "app/datosdemo.h"
#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/gastos.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "billing/remito.h"
#include "billing/resguardo.h"
#include "common/error.h"
#include "entry/tclientes.h"
#include "entry/tcred.h"
#include "entry/tdetalle.h"
#include "entry/tdetalle1.h"
#include "entry/tfact.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tfrmremito.h"
#include "entry/tfrmresguardo.h"
#include "entry/tgasto.h"
#include "entry/tleo_conoc.h"
#include "entry/tlist_fact.h"
#include "entry/trec.h"
#include "masterdata/clientes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The first sample client's name, chosen by text in the forms' combos and turned into its code for
// the saved invoice.
const QString kCliente = QString::fromLatin1(kClientesDemo[0]);
// The company the CRT dialog is set to, only when its company box is enabled.
const QString kOriental = QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A.");

// Dates go into the snapshot as ISO text, so two snapshots compare as plain strings.
QString f(const QDateTime &d) { return d.toString(Qt::ISODate); }

// Adds to the sample-site fixture a text snapshot of the shared documents, a saved invoice to
// start from, and helpers that type into the forms as a clerk would.
class CopiaFormulariosTest : public SitioDemoTest {
protected:
    // The document data of every shared document object, and the CRTs
    // flagged invoiced; with cliente, the loaded client's billing data too
    // (the other forms load the client they show into the shared clients
    // object, as every look-up does).
    QStringList foto(bool cliente)
    {
        // One string per header, line, CRT or payment: when two snapshots are compared with
        // EXPECT_EQ, any field a form wrote back shows up as the entry that differs.
        QStringList r;
        const factura &fa = *og->facturas;
        // The three-string overload of arg fills %3, %4 and %5 in one call; the invoice header
        // takes two entries, each format string holding placeholders up to %9.
        r << QStringLiteral("factura %1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(fa.codigo)
                 .arg(fa.numero)
                 .arg(fa.TipoCFE, fa.Serie, fa.empresa)
                 .arg(fa.cliente)
                 .arg(fa.nombre_cliente)
                 .arg(fa.moneda)
                 .arg(f(fa.fecha));
        r << QStringLiteral("factura %1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(f(fa.vencimiento))
                 .arg(fa.formaPago)
                 .arg(fa.referencia, fa.referencia_2, fa.ClausulaVenta)
                 .arg(fa.ModVenta)
                 .arg(fa.Via_Transp)
                 .arg(fa.CompraID)
                 .arg(fa.proforma);
        // Addenda lines joined with '|' keep their count and order in one entry.
        r << QStringLiteral("adenda ") + fa.adenda.join(u'|');
        for (const item_factura &l : fa)
            r << QStringLiteral("linea %1 %2 %3 %4").arg(l.concepto).arg(l.importe).arg(l.Cantidad).arg(l.iva);
        for (int i = 0; i < fa.crts.count(); ++i)
            r << QStringLiteral("crt %1").arg(fa.crts.getitem(i)->crt);
        // Taken CRTs come from tomados(), apart from the CRT items above, so the snapshot covers
        // both.
        for (const int t : fa.crts.tomados())
            r << QStringLiteral("tomado %1").arg(t);
        r << QStringLiteral("referencias %1").arg(fa.referencias.Count());

        // The credit note's company and addenda share the ninth placeholder, joined with '|'.
        const credito &n = *og->creditos;
        r << QStringLiteral("credito %1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(n.codigo)
                 .arg(n.numero)
                 .arg(n.TipoCFE, n.Serie)
                 .arg(n.cliente)
                 .arg(n.moneda)
                 .arg(f(n.fecha))
                 .arg(n.total)
                 .arg(n.empresa + u'|' + n.adenda.join(u'|'));
        // Each credit line carries CodFact and facturaItem, so a line pointed at another invoice
        // line also differs.
        for (const item_credito &l : n.items)
            r << QStringLiteral("linea credito %1 %2 %3 %4")
                     .arg(l.descripcion)
                     .arg(l.importe)
                     .arg(l.CodFact)
                     .arg(l.facturaItem);

        const recibo &re = *og->recibos;
        r << QStringLiteral("recibo %1 %2 %3 %4 %5 %6")
                 .arg(re.numero)
                 .arg(re.cliente)
                 .arg(re.moneda)
                 .arg(f(re.fecha))
                 .arg(re.anulado)
                 .arg(re.facturas.join(u'|'));
        for (const item_recibo &l : re.lineas)
            r << QStringLiteral("linea recibo %1 %2 %3").arg(l.concepto).arg(l.importe).arg(l.CodFact);
        // The shared payments object is iterated directly; the receipt cases clear it together
        // with the receipt beforehand.
        for (const Pago &p : *og->pagos)
            r << QStringLiteral("pago %1 %2 %3 %4").arg(p.documento).arg(p.importe).arg(p.moneda).arg(p.numero);

        const Remito &rm = *og->remitos;
        r << QStringLiteral("remito %1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(rm.codigo)
                 .arg(rm.numero)
                 .arg(rm.TipoCFE)
                 .arg(rm.cliente)
                 .arg(rm.tipo_traslado)
                 .arg(f(rm.fecha))
                 .arg(rm.id_compra)
                 .arg(rm.adenda.join(u'|'));
        for (const Linea_Remito &l : rm.items)
            r << QStringLiteral("linea remito %1 %2 %3").arg(l.NomItem).arg(l.Cantidad).arg(l.UniMed);

        const Resguardo &rg = *og->resguardos;
        r << QStringLiteral("resguardo %1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(rg.Codigo)
                 .arg(rg.Nro)
                 .arg(rg.TipoCFE)
                 .arg(f(rg.Fecha))
                 .arg(rg.Cliente)
                 .arg(rg.Moneda)
                 .arg(rg.Total)
                 .arg(rg.NomUsrFact + u'|' + rg.Adenda.join(u'|'));
        for (const LineaResguardo &l : rg.Lineas)
            r << QStringLiteral("linea resguardo %1 %2 %3 %4")
                     .arg(l.codigo)
                     .arg(l.imponible)
                     .arg(l.tasa)
                     .arg(l.importe);

        const gastos &g = *og->conceptos;
        r << QStringLiteral("concepto %1 %2 %3 %4").arg(g.codigo).arg(g.nombre).arg(g.liq_iva).arg(g.ivaIndicador);

        if (cliente) {
            clientes &c = *og->clientes1;
            r << QStringLiteral("cliente %1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(c.Codigo)
                     .arg(c.Nombre, c.Direccion)
                     .arg(c.diasCredito)
                     .arg(c.email)
                     .arg(c.facturacion)
                     .arg(c.TipoDocumentoDGI)
                     .arg(c.Adenda());
        }
        // The count of CRT rows flagged invoiced is read from the database, so a form that marks a
        // taken CRT as invoiced without saving shows up here.
        r << QStringLiteral("crts facturados ") +
                 scalar(db(), QStringLiteral("select count(*) from TR600004 where facturado = 1")).toString();
        return r;
    }

    // A saved credit invoice (or proforma) of the first sample client in
    // pesos, two lines at 22 %, left loaded in the shared invoice; its key.
    int factura_guardada(bool proforma)
    {
        // Clearing first keeps lines the shared invoice already held out of the new one; called
        // twice, each call starts over instead of adding two more lines.
        factura &fa = *og->facturas;
        fa.inicializar();
        fa.TipoCFE = QStringLiteral("F01");
        fa.cliente = og->clientes1->doy_codigo(kCliente);
        fa.nombre_cliente = kCliente;
        // 858 is the ISO 4217 numeric code for the Uruguayan peso.
        fa.moneda = 858;
        fa.fecha = QDate::currentDate().startOfDay();
        fa.vencimiento = fa.fecha.addDays(30);
        fa.formaPago = 1;
        fa.empresa = kEmpresaDemo;
        fa.referencia = QStringLiteral("REF ORIGINAL");
        fa.adenda = QStringList{QStringLiteral("Adenda original")};
        fa.proforma = proforma;
        // Two FLETE lines, of 100 and 50, each taxed under indicator 3 at 22 %.
        for (const double importe : {100.0, 50.0}) {
            item_factura *l = fa.add();
            l->concepto = QStringLiteral("FLETE");
            l->importe = importe;
            l->Cantidad = 1;
            l->iva = true;
            l->ivaIndicador = 3;
            l->TasaIVA = 22;
        }
        EXPECT_TRUE(fa.salvo()) << cuadros();
        // Messages from saving are dropped, so a case's checks see only what its own form showed.
        dialogos.clear();
        return fa.codigo;
    }

    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is raised by hand to run the form's slot.
    static void elijo(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        // An ASSERT here ends only this helper, before activated is emitted for index -1; the
        // failure is recorded and the caller goes on.
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
        emit c->activated(c->currentIndex());
    }

    // The invoice form typed into as a clerk would: a CRT taken, a manual
    // line, the purchase id, the references and the addenda.
    void escribo_factura(Tfact &fa, bool crt)
    {
        if (crt) {
            // The answer is queued before SelCRTClick opens the dialog; the loops later require
            // every queued answer to have been used.
            dialogos.answerForm<Tleo_conoc>([](Tleo_conoc &c) {
                // empresaChange is called by hand after the company is picked, as the clerk's
                // choice would run it, before the CRT is looked up by number.
                if (c.empresa->isEnabled()) {
                    c.empresa->setCurrentIndex(c.empresa->findText(kOriental));
                    c.empresaChange();
                }
                c.crt->setCurrentIndex(c.crt->findText(QStringLiteral("UY0001001")));
                c.ok->click();
            });
            // The CRT taken shows as one entry in the form's CRT list.
            fa.SelCRTClick();
            EXPECT_EQ(fa.crts->topLevelItemCount(), 1) << cuadros();
        } else {
            elijo(fa.cliente, kCliente);
        }
        // A manual line: typed text, amount 100 and indicator 3 chosen by data, added through
        // Agregar1Click, which opens the queued dialog.
        dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
            d.concepto->setText(QStringLiteral("DESPACHO TIPEADO"));
            d.importe->setText(QStringLiteral("100"));
            d.cboIva->setCurrentIndex(d.cboIva->findData(3));
            d.ok->click();
        });
        fa.Agregar1Click();
        fa.compraID->setText(QStringLiteral("OC-TIPEADA"));
        fa.ref->setText(QStringLiteral("REF TIPEADA"));
        fa.ref2->setText(QStringLiteral("REF2 TIPEADA"));
        fa.adenda->setPlainText(QStringLiteral("Adenda tipeada"));
        EXPECT_GT(fa.lista->topLevelItemCount(), 0);
    }

    // The form's Cancel button.
    static QPushButton *cancelar(QDialog &d)
    {
        // The button is found by its text with the '&' mnemonic removed; the result is nullptr
        // when the form has no such button, which the loop asserts against.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text().remove(u'&') == u"Cancelar")
                return b;
        return nullptr;
    }
};
ORV_DB_TEST_SUITE(CopiaFormulariosTest);

TEST_P(CopiaFormulariosTest, CancellingOrClosingAnEntryFormLeavesTheSharedObjectsAsTheyWere)
{
    factura_guardada(false); // the credit note's invoice
    // The proforma's key is kept for the case that loads and changes it.
    const int proforma = factura_guardada(true);
    og->facturas->inicializar();

    // Fields left out of a row's initializer default to false, so a row names conCliente and
    // cierro only when it needs them.
    struct Caso {
        const char *nombre;
        // What the shared objects hold when the form opens.
        std::function<void()> antes;
        // The form opened as its command opens it, and typed into.
        std::function<std::unique_ptr<QDialog>()> abro_y_escribo;
        bool conCliente = false; // the client is the document
        bool cierro = false;     // the window's close instead of Cancel
    };
    const QList<Caso> casos{
        {"new invoice from a CRT", [&] { og->facturas->inicializar(); },
         [&] {
             // The entry forms take the shared objects through objetos_entrada; alta and the
             // enabled fields set up a new invoice.
             auto fa = std::make_unique<Tfact>(objetos_entrada(*og));
             fa->alta = true;
             fa->fecha->setEnabled(true);
             fa->fecha->setFecha(QDate::currentDate());
             fa->cliente->setEnabled(true);
             fa->cmbempresas->setEnabled(true);
             fa->show();
             escribo_factura(*fa, true);
             return fa;
         }},
        {"new debit note, closed", [&] { og->facturas->inicializar(); },
         [&] {
             auto fa = std::make_unique<Tfact>(objetos_entrada(*og));
             fa->alta = true;
             fa->fecha->setEnabled(true);
             fa->cliente->setEnabled(true);
             fa->cmbempresas->setEnabled(true);
             // The same invoice form is switched to a debit note, and this case then closes it
             // instead of pressing Cancel.
             fa->formNotaDeDebito();
             fa->show();
             escribo_factura(*fa, false);
             return fa;
         },
         false, true},
        {"saved proforma changed", [&] { ASSERT_TRUE(og->facturas->cargo1(proforma)); },
         [&] {
             auto fa = std::make_unique<Tfact>(objetos_entrada(*og));
             // alta false with modifico set opens the saved proforma for change; cargo_form fills
             // the form from the shared invoice, so its two saved lines appear, one is removed
             // through Eliminar2, and one is typed in.
             fa->alta = false;
             fa->modifico = true;
             fa->cargo_form();
             fa->show();
             EXPECT_EQ(fa->lista->topLevelItemCount(), 2);
             fa->lista->setCurrentItem(fa->lista->topLevelItem(0));
             fa->Eliminar2->trigger();
             EXPECT_EQ(fa->lista->topLevelItemCount(), 1);
             escribo_factura(*fa, false);
             return fa;
         }},
        {"new credit note", [&] { og->creditos->inicializo(); },
         [&] {
             // Tdetalle picks series A, type Factura and the first invoice offered; Agregar1 then
             // brings that invoice's lines, two of which the case expects.
             auto c = std::make_unique<Tcred>(objetos_entrada(*og));
             c->show();
             elijo(c->cmbcliente, kCliente);
             elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
             dialogos.answerForm<Tdetalle>([](Tdetalle &d) {
                 elijo(d.cboSerie, QStringLiteral("A"));
                 elijo(d.cboTipoCFE, QStringLiteral("Factura"));
                 d.cboFacturas->setCurrentIndex(0);
                 emit d.cboFacturas->activated(0);
                 d.ok->click();
             });
             c->Agregar1->trigger();
             EXPECT_EQ(c->lineas->topLevelItemCount(), 2) << cuadros();
             c->adenda->setPlainText(QStringLiteral("Adenda tipeada"));
             return c;
         }},
        {"new receipt, closed",
         [&] {
             // Receipts and payments both start empty, since the snapshot lists the shared
             // payments.
             og->recibos->inicializo();
             og->pagos->inicializar();
         },
         [&] {
             auto r = std::make_unique<Trec>(objetos_entrada(*og));
             r->nuevo();
             r->show();
             elijo(r->cliente, kCliente);
             elijo(r->monedas, QStringLiteral("PESO URUGUAYO"));
             // A cash payment of 10, an on-account line of 10 through Tdetalle1, then every
             // invoice in Tlist_fact ticked through SpeedButton1: the case expects two lines and
             // one payment.
             dialogos.answerForm<Tpago>([](Tpago &p) {
                 elijo(p.cmbDocumento, QStringLiteral("EFECTIVO"));
                 p.edtImporte->setText(QStringLiteral("10"));
                 p.ok->click();
             });
             r->Agregar1->trigger();
             dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
                 d.importe->setText(QStringLiteral("10"));
                 d.ok->click();
             });
             r->ACuenta1->trigger();
             // The client's pending invoice paid.
             dialogos.answerForm<Tlist_fact>([](Tlist_fact &d) {
                 for (int i = 0; i < d.lista->topLevelItemCount(); ++i)
                     d.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
                 d.ok->click();
             });
             r->SpeedButton1->click();
             EXPECT_EQ(r->lineas->topLevelItemCount(), 2) << cuadros();
             EXPECT_EQ(r->pagos->topLevelItemCount(), 1) << cuadros();
             return r;
         },
         false, true},
        {"delivery note over what an earlier one left",
         [&] {
             // What the shared note held before: the form must not clear it.
             Remito &rm = *og->remitos;
             // The leftover note has code 7, number 12, type 181 and one PALLETS line; opening the
             // form and cancelling it must leave all of it in the snapshot.
             rm.inicializo();
             rm.codigo = 7;
             rm.numero = 12;
             rm.TipoCFE = QStringLiteral("181");
             rm.id_compra = QStringLiteral("OC-ANTERIOR");
             Linea_Remito *l = rm.items.add();
             l->NomItem = QStringLiteral("PALLETS");
             l->Cantidad = 2;
             l->UniMed = QStringLiteral("UN");
         },
         [&] {
             // TfrmRemito and TfrmResguardo are built from their own Objetos rather than from
             // objetos_entrada.
             auto rm = std::make_unique<TfrmRemito>(
                 TfrmRemito::Objetos{og->remitos, og->clientes1, og->tiposDocDgi, og->configEFact, og->conceptos});
             rm->show();
             rm->cliente->setCurrentIndex(rm->cliente->findText(kCliente));
             // clienteChange runs by hand after the client is set by text.
             rm->clienteChange();
             rm->tipoTraslado->setCurrentIndex(1);
             rm->compraID->setText(QStringLiteral("OC-TIPEADA"));
             rm->adenda->setPlainText(QStringLiteral("Adenda tipeada"));
             // One item, 4 UN of CAJAS, through TfrmItemRemito, which Agregar1 opens.
             dialogos.answerForm<TfrmItemRemito>([](TfrmItemRemito &d) {
                 d.concepto->setText(QStringLiteral("CAJAS"));
                 d.cantidad->setText(QStringLiteral("4"));
                 d.unidad->setText(QStringLiteral("UN"));
                 d.Aceptar->click();
             });
             rm->Agregar1->trigger();
             EXPECT_EQ(rm->lista->topLevelItemCount(), 1) << cuadros();
             return rm;
         }},
        {"new withholding receipt", [&] { og->resguardos->inicializo(); },
         [&] {
             auto rg = std::make_unique<TfrmResguardo>(TfrmResguardo::Objetos{
                 og->resguardos, og->clientes1, og->monedas, og->configEFact, og->configuracion});
             rg->show();
             rg->cmbCliente->setCurrentIndex(rg->cmbCliente->findText(kCliente));
             // The currency is found by its code, 858, rather than by name.
             rg->cmbMoneda->setCurrentIndex(rg->cmbMoneda->findData(858));
             rg->adenda->setPlainText(QStringLiteral("Adenda tipeada"));
             // A line with base 1000 at rate 5, with its code.
             dialogos.answerForm<TfrmLineaResguardo>([](TfrmLineaResguardo &d) {
                 d.codigo->setText(QStringLiteral("1234-567"));
                 d.imponible->setText(QStringLiteral("1000"));
                 d.tasa->setText(QStringLiteral("5"));
                 d.Aceptar->click();
             });
             rg->Agregar->trigger();
             EXPECT_EQ(rg->lista->topLevelItemCount(), 1) << cuadros();
             return rg;
         }},
        {"client billing data",
         [&] {
             og->clientes1->inicializo();
             // The client is loaded by the code its name gives, so the shared clients object holds
             // it when Tclientes opens; an ASSERT inside this lambda returns only from the lambda,
             // and the snapshot is still taken.
             ASSERT_TRUE(og->clientes1->cargo_por_id(og->clientes1->doy_codigo(kCliente), true));
         },
         [&] {
             auto c = std::make_unique<Tclientes>(*og->clientes1, *og->tiposDocIdentidad);
             c->alta = false;
             c->CargoForm();
             c->show();
             c->txtDiasCredito->setText(QStringLiteral("45"));
             c->txtMail->setText(QStringLiteral("tipeado@ejemplo.com.uy"));
             c->memoAdenda->setPlainText(QStringLiteral("Adenda tipeada"));
             // Every field Tclientes edits is changed: credit days, mail, addenda, the billing box
             // flipped from whatever it held, and the last document type.
             c->facturacion->setChecked(!c->facturacion->isChecked());
             c->tipo_doc_dgi->setCurrentIndex(c->tipo_doc_dgi->count() - 1);
             return c;
         },
         true},
        {"billing concept",
         [&] {
             // A concept is saved first, so the shared object holds a stored one when the form
             // opens.
             og->conceptos->incializar();
             og->conceptos->nombre = QStringLiteral("CONCEPTO DE PRUEBA");
             og->conceptos->liq_iva = true;
             og->conceptos->ivaIndicador = 3;
             og->conceptos->salvo();
         },
         [&] {
             auto g = std::make_unique<Tgasto>(*og->conceptos, *og->indicadores);
             // The name and the VAT box are filled from the shared concept before cargo_form, then
             // both are typed over.
             g->alta = false;
             g->concepto->setText(og->conceptos->nombre);
             g->iva->setChecked(og->conceptos->liq_iva);
             g->cargo_form();
             g->show();
             g->concepto->setText(QStringLiteral("CONCEPTO TIPEADO"));
             g->iva->setChecked(false);
             return g;
         }},
    };

    // Each case starts with no dialogs or queued answers, sets the shared objects, and takes its
    // snapshot before the form exists.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        c.antes();
        const QStringList antes = foto(c.conCliente);
        // The form is returned still alive, so its closing or Cancel, and its destruction, happen
        // here after the typing.
        std::unique_ptr<QDialog> d = c.abro_y_escribo();
        ASSERT_NE(d, nullptr);
        if (c.cierro) {
            d->close();
        } else {
            QPushButton *b = cancelar(*d);
            ASSERT_NE(b, nullptr);
            b->click();
        }
        // Both ways of ending must leave the dialog Rejected: close() on a shown QDialog rejects
        // it.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        // A queued answer left over means its dialog never opened, so the typing the case meant
        // did not happen.
        EXPECT_TRUE(dialogos.formAnswers.isEmpty()) << "a dialog the case answered never came up";
        // Cleared so that a leftover answer is not handed to a dialog of the next case.
        dialogos.formAnswers.clear();
        // The form is destroyed before the second snapshot, so anything written back on
        // destruction is caught too.
        d.reset();
        EXPECT_EQ(foto(c.conCliente), antes);
    }
}

// A save that fails inside its transaction leaves the shared document as it
// was and the form open with what was typed; saved then, the form hands the
// saved document (its key and number) to the shared object.
TEST_P(CopiaFormulariosTest, AFailedSaveLeavesTheSharedDocumentAndTheNextSaveHandsItOver)
{
    factura_guardada(false); // the credit note's invoice
    og->facturas->inicializar();

    // The "lineas" step of the first save raises; later saves pass.
    const auto falla_una_vez = [] {
        // Each call makes a fresh counter shared by the copies of the returned callable, so every
        // case fails on its first "lineas" step only: that step sees 0 and throws, and later ones
        // see 1 or more and pass.
        auto veces = std::make_shared<int>(0);
        return [veces](const char *paso) {
            if (QLatin1String(paso) == QLatin1String("lineas") && (*veces)++ == 0)
                throw EOrvError(QStringLiteral("disco lleno"));
        };
    };
    struct Caso {
        const char *nombre;
        const char *tabla; // where the document's header is stored
        std::function<std::unique_ptr<QDialog>()> abro_y_escribo;
        // The receipt reports its key through numero, the others through codigo.
        std::function<int()> clave_compartida; // the shared document's key
        // A plain function pointer: the capture-less lambdas below convert to it, each casting the
        // dialog to its form type to reach ok.
        QPushButton *(*ok)(QDialog &);
    };
    const QList<Caso> casos{
        {"invoice", "TR000043",
         [&] {
             og->facturas->inicializar();
             // The hook goes on the shared object before the form is built.
             og->facturas->alSalvar = falla_una_vez();
             auto fa = std::make_unique<Tfact>(objetos_entrada(*og));
             fa->alta = true;
             fa->fecha->setEnabled(true);
             fa->fecha->setFecha(QDate::currentDate());
             fa->cliente->setEnabled(true);
             fa->cmbempresas->setEnabled(true);
             // The currency is chosen here, which the invoice cases of the cancel test leave
             // alone.
             elijo(fa->monedas, QStringLiteral("PESO URUGUAYO"));
             escribo_factura(*fa, false);
             return fa;
         },
         [&] { return og->facturas->codigo; }, [](QDialog &d) { return static_cast<Tfact &>(d).ok; }},
        {"credit note", "TR000051",
         [&] {
             og->creditos->inicializo();
             og->creditos->alSalvar = falla_una_vez();
             auto c = std::make_unique<Tcred>(objetos_entrada(*og));
             elijo(c->cmbcliente, kCliente);
             elijo(c->cmbmoneda, QStringLiteral("PESO URUGUAYO"));
             dialogos.answerForm<Tdetalle>([](Tdetalle &d) {
                 elijo(d.cboSerie, QStringLiteral("A"));
                 elijo(d.cboTipoCFE, QStringLiteral("Factura"));
                 d.cboFacturas->setCurrentIndex(0);
                 emit d.cboFacturas->activated(0);
                 d.ok->click();
             });
             c->Agregar1->trigger();
             return c;
         },
         [&] { return og->creditos->codigo; }, [](QDialog &d) { return static_cast<Tcred &>(d).ok; }},
        {"receipt", "TR000046",
         [&] {
             og->recibos->inicializo();
             og->pagos->inicializar();
             og->recibos->alSalvar = falla_una_vez();
             auto r = std::make_unique<Trec>(objetos_entrada(*og));
             r->nuevo();
             elijo(r->cliente, kCliente);
             elijo(r->monedas, QStringLiteral("PESO URUGUAYO"));
             dialogos.answerForm<Tpago>([](Tpago &p) {
                 elijo(p.cmbDocumento, QStringLiteral("EFECTIVO"));
                 p.edtImporte->setText(QStringLiteral("10"));
                 p.ok->click();
             });
             r->Agregar1->trigger();
             dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
                 d.importe->setText(QStringLiteral("10"));
                 d.ok->click();
             });
             r->ACuenta1->trigger();
             return r;
         },
         [&] { return og->recibos->numero; }, [](QDialog &d) { return static_cast<Trec &>(d).ok; }},
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Row counts of the header table tell whether a save reached the database.
        const QString filas = QStringLiteral("select count(*) from %1").arg(QLatin1String(c.tabla));
        const int guardados = scalar(db(), filas).toInt();
        dialogos.clear();
        std::unique_ptr<QDialog> d = c.abro_y_escribo();
        // The snapshot is taken after the typing, so a failed save must leave the shared objects
        // exactly as the typing left them.
        const QStringList antes = foto(false);
        // -1 is neither Accepted nor Rejected, so a result still at -1 after the click shows the
        // form was neither accepted nor rejected.
        d->setResult(-1);
        c.ok(*d)->click();
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).join(u'|').contains(QStringLiteral("disco lleno")))
            << cuadros();
        EXPECT_EQ(d->result(), -1) << "the form stays open";
        EXPECT_EQ(foto(false), antes);
        // No header row stays behind from the failed save.
        EXPECT_EQ(scalar(db(), filas).toInt(), guardados);

        dialogos.clear();
        // The second click finds the hook's counter at 1, so the save goes through: one more row,
        // a key in the shared object, and a snapshot that now differs.
        c.ok(*d)->click();
        EXPECT_EQ(d->result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(scalar(db(), filas).toInt(), guardados + 1);
        EXPECT_GT(c.clave_compartida(), 0);
        EXPECT_NE(foto(false), antes);
        EXPECT_TRUE(dialogos.formAnswers.isEmpty());
        dialogos.formAnswers.clear();
        d.reset();
    }
    // The hooks are removed after every case has run, so no later use of the shared objects calls
    // them.
    og->facturas->alSalvar = nullptr;
    og->creditos->alSalvar = nullptr;
    og->recibos->alSalvar = nullptr;
}

} // namespace
