// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt form on the sample site, on both engines: a new receipt from
// the main window pays part of a pending invoice in cash and is saved with
// the counter's number, the invoice keeps its balance by the rule, the PDF
// is made from the shipped template and mailed to the client through the
// loopback SMTP server; the ordered checks of OK with their two questions
// and an annulled receipt without lines; the payment dialog's fields, its
// checks and the exchange rate kept with four decimals; a client change
// drops the former client's lines and payments; a line above the invoice's
// balance is refused, also when another workstation's payment put it there
// after the line was checked; the commission dialog.
#include "fallaensentencia.h"
#include "herramientas.h"
#include "loopbacksmtp.h"
#include "sitiodemo.h"

#include "app/tprincipal.h"
#include "billing/comision.h"
#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "billing/reportes.h"
#include "entry/relleno.h"
#include "entry/tdetalle1.h"
#include "entry/reglasrecibo.h"
#include "entry/tlist_fact.h"
#include "entry/trec.h"
#include "entry/tsel_doc.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <optional>

namespace {

const QString kAcme = QString::fromLatin1(kClientesDemo[0]);
const QString kPerez = QString::fromLatin1(kClientesDemo[1]);

class RecTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ambiente(0);
        pesos = og->monedas->doy_nombre(858);
        dolares = og->monedas->doy_nombre(840);
        carpeta = tempDir() + QStringLiteral("/recibos");
        QDir().mkpath(carpeta);
        og->configEFact->dirRecibos = carpeta;
    }

    // Receipts mailed on saving, through that loopback server.
    void envio_recibos_por(const LoopbackSmtp &smtp)
    {
        Configuracion &c = *og->configuracion;
        c.EnvioRecibos = true;
        c.EnvioMail_Host = QStringLiteral("127.0.0.1");
        c.EnvioMail_Port = smtp.port();
        c.EnvioMail_Nombre = QStringLiteral("Orvelina Cobranzas");
        c.EnvioMail_valida_mail = false;
    }

    // A saved receipt of a credit invoice of 1220 paid whole with deferred
    // cheque "A-1" of bank 2, due 10 June 2024; its number (0 when it could
    // not be saved).
    int recibo_con_cheque(const QString &librador = {})
    {
        const int a = factura_de(kAcme, 1000); // 1220
        recibo &g = recibo_nuevo(og->clientes1->doy_codigo(kAcme), 858);
        EXPECT_EQ(agrego_facturas(g, *og->facturas, *og->comisiones, {a}, 858), QList<int>{a});
        Pago *p = og->pagos->add();
        p->documento = QStringLiteral("CHEQUE DIFERIDO");
        p->IDBanco = 2;
        p->numero = QStringLiteral("A-1");
        p->moneda = 858;
        p->vencimiento = QDate(2024, 6, 10).startOfDay();
        p->importe = 1220;
        p->librador = librador;
        return g.salvo() ? g.numero : 0;
    }

    // A saved credit invoice of the client, one line of that amount at 22 %,
    // on behalf of the agency.
    int factura_de(const QString &cliente, double importe, int moneda = 858)
    {
        factura &f = *og->facturas;
        f.inicializar();
        f.TipoCFE = QStringLiteral("F01");
        f.cliente = og->clientes1->doy_codigo(cliente);
        f.nombre_cliente = cliente;
        f.moneda = moneda;
        f.fecha = QDate::currentDate().startOfDay();
        f.vencimiento = QDate::currentDate().addDays(30).startOfDay();
        f.formaPago = 1;
        f.empresa = kEmpresaDemo;
        item_factura *l = f.add();
        l->concepto = QStringLiteral("FLETE INTERNACIONAL");
        l->importe = importe;
        l->iva = true;
        l->ivaIndicador = 3;
        l->TasaIVA = 22;
        EXPECT_TRUE(f.salvo()) << cuadros();
        dialogos.clear();
        return f.codigo;
    }

    // The form as the main window opens it for a new receipt.
    std::unique_ptr<Trec> nuevo()
    {
        og->recibos->inicializo();
        og->pagos->inicializar();
        auto r = std::make_unique<Trec>(objetos_entrada(*og));
        r->nuevo();
        return r;
    }

    // A receipt of 500 in cash paying part of a new invoice of ACME, saved,
    // made into its PDF and mailed through smtp; its number.
    QString recibo_enviado_de_500(const LoopbackSmtp &smtp)
    {
        factura_de(kAcme, 1000); // 1220
        envio_recibos_por(smtp);
        orv::setAbridor([](const QUrl &) { return true; });
        auto r = de_acme_con_pendientes();
        const QString n = r->numero->text().trimmed();
        cambio_importe(*r, 0, QStringLiteral("500"));
        pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("500"));
        EXPECT_EQ(acepto(*r, r->ok).first, QString());
        EXPECT_TRUE(QFileInfo::exists(pdf_de(n))) << cuadros();
        EXPECT_EQ(smtp.mails().size(), 1) << cuadros();
        return n;
    }

    // The PDF of receipt n in the receipts' folder.
    QString pdf_de(const QString &n) const
    {
        return carpeta + QStringLiteral("/Recibo") + n.rightJustified(8, u'0') + QStringLiteral(".pdf");
    }

    // "Enviar por mail" of receipt n from the main window.
    void envio_desde_principal(const QString &n)
    {
        TPrincipal principal;
        principal.setObjetos(og.get());
        principal.Primera = false;
        dialogos.clear();
        dialogos.answerForm<Tsel_doc>([=](Tsel_doc &s) {
            s.numero->setText(n);
            s.Aceptar->click();
        });
        principal.accion(QStringLiteral("Enviarpormail1"))->trigger();
    }

    // A new receipt of ACME in pesos, ACME's invoices pending payment as its
    // lines.
    std::unique_ptr<Trec> de_acme_con_pendientes()
    {
        auto r = nuevo();
        elijo(r->cliente, kAcme);
        elijo(r->monedas, pesos);
        pendientes(*r);
        return r;
    }

    // The shared receipt started for a client and currency, with the next
    // free number, to be given lines and instruments and saved.
    recibo &recibo_nuevo(int cliente, int moneda)
    {
        recibo &g = *og->recibos;
        g.inicializo();
        og->pagos->inicializar();
        g.numero = g.proximo_libre();
        g.cliente = cliente;
        g.moneda = moneda;
        return g;
    }

    // A saved receipt of the amount on account, paid in cash; its number.
    int a_cuenta_guardado(int cliente, int moneda, double importe)
    {
        recibo &g = recibo_nuevo(cliente, moneda);
        item_recibo *l = g.add();
        l->concepto = QStringLiteral("A CUENTA");
        l->importe = importe;
        Pago *p = og->pagos->add();
        p->documento = QStringLiteral("EFECTIVO");
        p->moneda = moneda;
        p->importe = importe;
        EXPECT_TRUE(g.salvo()) << cuadros();
        return g.numero;
    }

    // The form as Recibos > Modificar opens a stored receipt.
    std::unique_ptr<Trec> abro_guardado(int numero, const ObjetosEntrada &o)
    {
        EXPECT_TRUE(og->recibos->cargo(numero));
        og->pagos->cargo_pagos(numero);
        auto r = std::make_unique<Trec>(o);
        r->alta = false;
        r->cargo_form();
        return r;
    }
    std::unique_ptr<Trec> abro_guardado(int numero) { return abro_guardado(numero, objetos_entrada(*og)); }

    // A choice of the clerk: the item shown, then its change handler.
    static void elijo(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
        emit c->activated(c->currentIndex());
    }

    // Clicks OK; the error shown (empty when none) and the control focused.
    template <class F>
    std::pair<QString, QString> acepto(F &f, QPushButton *ok)
    {
        dialogos.clear();
        f.setResult(-1);
        ok->click();
        return {dialogos.texts(orv::MsgKind::Error).join(u'|'),
                f.focusWidget() ? f.focusWidget()->objectName() : QString()};
    }

    // A payment entered through the dialog.
    void pago(Trec &r, const QString &documento, const QString &importe, const QString &moneda = QString(),
              const QString &cambio = QString())
    {
        dialogos.answerForm<Tpago>([=](Tpago &p) {
            elijo(p.cmbDocumento, documento);
            if (!moneda.isEmpty())
                elijo(p.cmbMoneda, moneda);
            p.edtImporte->setText(importe);
            if (!cambio.isEmpty())
                p.edtTipoCambio->setText(cambio);
            p.ok->click();
        });
        r.Agregar1->trigger();
    }

    // Every pending invoice of the list checked.
    void pendientes(Trec &r)
    {
        dialogos.answerForm<Tlist_fact>([](Tlist_fact &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Listado de Facturas pendientes"));
            for (int i = 0; i < d.lista->topLevelItemCount(); ++i)
                d.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
            d.ok->click();
        });
        r.SpeedButton1->click();
    }

    // The selected line's amount changed through the line dialog.
    void cambio_importe(Trec &r, int fila, const QString &importe)
    {
        r.lineas->setCurrentItem(r.lineas->topLevelItem(fila));
        dialogos.answerForm<Tdetalle1>([=](Tdetalle1 &d) {
            d.importe->setText(importe);
            d.ok->click();
        });
        r.Modificar1->trigger();
    }

    QString saldo(int factura)
    {
        return filas(QStringLiteral("select saldo from TR000043 where codigo = %1").arg(factura)).value(0);
    }

    QString pesos, dolares, carpeta;
};
ORV_DB_TEST_SUITE(RecTest);

TEST_P(RecTest, NewReceiptFromTheMainWindowIsSavedMadeIntoAPdfAndMailed)
{
    const int a = factura_de(kAcme, 1000); // 1220 with VAT
    og->comisiones->salvo(kEmpresaDemo, 2.5);
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    envio_recibos_por(smtp);
    og->configuracion->EnvioMail_Username = QStringLiteral("cobros@orvelina.com.uy");
    bool numera = false;
    const int proximo = og->numeros->doy_nuevo_recibo(numera);
    ASSERT_GT(proximo, 0);
    const QString n = QString::number(proximo);

    TPrincipal principal;
    principal.setObjetos(og.get());
    principal.Primera = false;
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    QStringList lineas, pagos;
    QString total, totalPagos, numero;
    bool numeroLibre = true;
    dialogos.answerForm<Trec>([&](Trec &r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Recibo"));
        numeroLibre = r.numero->isEnabled();
        r.numero->setEnabled(true); // Tab passes over it when locked
        EXPECT_EQ(orden_tab(&r), (QStringList{"cliente", "fecha", "numero", "monedas", "anulado", "SpeedButton1",
                                              "lineas", "pagos", "total", "edtPagos", "ok", "cancelar"}));
        EXPECT_EQ(cabeceras(r.lineas), (QStringList{"Concepto", "Factura", "Comision", "Importe"}));
        EXPECT_EQ(cabeceras(r.pagos),
                  (QStringList{"Documento", "Moneda", "Tipo Cambio", "Vencimiento", "Importe", "Importe Convertido"}));
        r.numero->setEnabled(numeroLibre);
        numero = r.numero->text();
        EXPECT_EQ(r.fecha->fecha(), QDate::currentDate());
        elijo(r.cliente, kAcme);
        elijo(r.monedas, pesos);
        pendientes(r);
        cambio_importe(r, 0, QStringLiteral("500"));
        pago(r, QStringLiteral("EFECTIVO"), QStringLiteral("500"));
        lineas = ::filas(r.lineas);
        pagos = ::filas(r.pagos);
        total = r.total->text();
        totalPagos = r.edtPagos->text();
        EXPECT_FALSE(r.cliente->isEnabled());
        EXPECT_FALSE(r.monedas->isEnabled());
        miro(&r, QStringLiteral("rec"));
        r.ok->click();
    });
    principal.accion(QStringLiteral("ToolButton2"))->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"rec", "list_fact", "detalle1", "pago"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();

    // The counter's number, not to be typed over: the sample counter numbers
    // by itself.
    EXPECT_EQ(numero, n.rightJustified(8));
    EXPECT_FALSE(numeroLibre);
    const int nroFactura = og->facturas->doy_Numero(a);
    EXPECT_EQ(lineas, QStringList{"CANCELACION DE FACTURA Nro: " + QString::number(nroFactura) + u'|' +
                                  QString::number(nroFactura).rightJustified(8) + "|    2.50|  500.00"});
    EXPECT_EQ(pagos, QStringList{QStringLiteral("EFECTIVO|") + og->monedas->doy_signo_codigo(858) +
                                 "| 0.0000|---|    500.00|    500.00"});
    EXPECT_EQ(total, QStringLiteral("500.00").rightJustified(15));
    EXPECT_EQ(totalPagos, total);

    // Saved with its instruments; the invoice owes 1220 - 500.
    const QString cli = QString::number(og->clientes1->doy_codigo(kAcme));
    EXPECT_EQ(filas(QStringLiteral("select numero, cod_cli, moneda, total, anulado from TR000046")),
              QStringList{n + u'|' + cli + "|858|500|0"});
    EXPECT_EQ(filas(QStringLiteral("select numero, item, factura, importe, comision from TR000047")),
              QStringList{n + "|1|" + QString::number(a) + "|500|2.5"});
    EXPECT_EQ(filas(QStringLiteral("select recibo, documento, moneda, importe, tipocambio from C0000016")),
              QStringList{n + "|EFECTIVO|858|500|0"});
    EXPECT_EQ(saldo(a), QStringLiteral("720"));
    bool numeraAhora = false;
    EXPECT_EQ(og->numeros->doy_nuevo_recibo(numeraAhora), proximo + 1);

    // The PDF from the shipped template, opened, and mailed to the client.
    const QString pdf = carpeta + QStringLiteral("/Recibo") + n.rightJustified(8, u'0') + QStringLiteral(".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << cuadros();
    EXPECT_EQ(abiertos, QStringList{pdf});
    const QString texto = paginas_pdf(pdf).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("500.00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("EFECTIVO"))) << texto.toStdString();
    ASSERT_EQ(smtp.mails().size(), 1) << cuadros();
    const LoopbackSmtp::Mail m = smtp.mails().first();
    EXPECT_EQ(m.recipients, QList<QByteArray>{"facturas@acme.com.uy"});
    EXPECT_TRUE(m.data.contains("=?UTF-8?B?" + (QStringLiteral("Recibo Nº ") + n).toUtf8().toBase64() + "?="))
        << m.data.left(600).toStdString();
    EXPECT_TRUE(m.data.contains("Recibo" + n.rightJustified(8, u'0').toLatin1() + ".pdf"));

    // Shown again by its number: number and client locked, lines and
    // payments as saved; a number without a receipt is told.
    for (const QString &pedido : {n, QStringLiteral("999")}) {
        dialogos.clear();
        dialogos.answerForm<Tsel_doc>([=](Tsel_doc &s) {
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Modificar Recibo"));
            EXPECT_EQ(items(s.tipo), QStringList{"Recibo"});
            s.numero->setText(pedido);
            s.Aceptar->click();
        });
        dialogos.answerForm<Trec>([&](Trec &r) {
            EXPECT_FALSE(r.alta);
            EXPECT_EQ(r.numero->text(), n);
            EXPECT_FALSE(r.numero->isEnabled());
            EXPECT_EQ(r.cliente->currentText(), kAcme);
            EXPECT_FALSE(r.cliente->isEnabled());
            EXPECT_EQ(r.monedas->currentText(), pesos);
            EXPECT_EQ(::filas(r.lineas), lineas);
            EXPECT_EQ(::filas(r.pagos), pagos);
            EXPECT_FALSE(r.anulado->isChecked());
            r.cancelar->click();
        });
        principal.accion(QStringLiteral("Modificar2"))->trigger();
        EXPECT_EQ(dialogos.forms, (pedido == n ? QStringList{"sel_doc", "rec"} : QStringList{"sel_doc"}));
        dialogos.formAnswers.clear();
    }
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"No se encontro Recibo"});
}

TEST_P(RecTest, OkChecksInOrderAsksTwiceAndTakesAnAnnulledReceiptWithoutLines)
{
    // Receipt 50 is saved: numbers go on from 51.
    recibo &guardado = *og->recibos;
    guardado.inicializo();
    og->pagos->inicializar();
    guardado.numero = 50;
    guardado.cliente = og->clientes1->doy_codigo(kPerez);
    guardado.moneda = 858;
    guardado.anulado = 1;
    ASSERT_TRUE(guardado.salvo()) << cuadros();
    ASSERT_EQ(guardado.doy_proximo_rec(), 51);

    auto r = nuevo();
    EXPECT_EQ(acepto(*r, r->ok), std::pair(QStringLiteral("Debe seleccionar Cliente"), QStringLiteral("cliente")));
    elijo(r->cliente, kPerez);
    EXPECT_EQ(acepto(*r, r->ok).first, QStringLiteral("Recibo con total incorrecto"));
    r->anulado->setChecked(true);
    r->fecha->setText(QStringLiteral("31/02/2024"));
    EXPECT_EQ(acepto(*r, r->ok), std::pair(QStringLiteral("Fecha de Recibo incorrecta"), QStringLiteral("fecha")));
    r->fecha->setFecha(QDate::currentDate());
    r->numero->setEnabled(false);
    for (const char *malo : {"0", "-3", "12a", ""}) {
        r->numero->setText(QString::fromLatin1(malo));
        EXPECT_EQ(acepto(*r, r->ok), std::pair(QStringLiteral("Numero de Recibo incorrecto"), QStringLiteral("numero")))
            << malo;
        EXPECT_TRUE(r->numero->isEnabled());
    }
    r->numero->setText(QStringLiteral("50"));
    EXPECT_EQ(acepto(*r, r->ok), std::pair(QStringLiteral("Numero de Recibo ya existe"), QStringLiteral("numero")));
    // Two above the next: asked, and No keeps the form open on the number.
    r->numero->setText(QStringLiteral("53"));
    dialogos.confirmAnswers.enqueue(false);
    EXPECT_EQ(acepto(*r, r->ok), std::pair(QString(), QStringLiteral("numero")));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{"El numero de recibo no coincide con el proximo correlativo, continua?"});
    EXPECT_EQ(r->result(), -1);
    // The next one, and one below it that is free, are not asked about.
    r->numero->setText(QStringLiteral("49"));
    EXPECT_EQ(acepto(*r, r->ok).first, QStringLiteral("Debe seleccionar Moneda de Factura"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).isEmpty());
    r->numero->setText(QStringLiteral("51"));
    EXPECT_EQ(acepto(*r, r->ok),
              std::pair(QStringLiteral("Debe seleccionar Moneda de Factura"), QStringLiteral("monedas")));
    elijo(r->monedas, pesos);
    // Annulled, no lines, total 0: saved.
    EXPECT_EQ(acepto(*r, r->ok).first, QString());
    EXPECT_EQ(r->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select numero, total, anulado from TR000046 where numero = 51")),
              QStringList{"51|0|1"});

    // Lines on an annulled receipt; totals that differ from the payments.
    const int a = factura_de(kAcme, 1000);
    r = de_acme_con_pendientes();
    cambio_importe(*r, 0, QStringLiteral("1000"));
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("999.99"));
    r->numero->setText(QStringLiteral("52"));
    r->anulado->setChecked(true);
    EXPECT_EQ(acepto(*r, r->ok).first, QStringLiteral("Si recibo anulado, no debe tener lineas."));
    r->anulado->setChecked(false);
    EXPECT_EQ(r->total->text().trimmed(), QStringLiteral("1000.00"));
    EXPECT_EQ(r->edtPagos->text().trimmed(), QStringLiteral("999.99"));
    dialogos.confirmAnswers.enqueue(false);
    EXPECT_EQ(acepto(*r, r->ok).first, QString());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{"No coincide el total del recibo con el total de pagos declarados, continua?"});
    EXPECT_EQ(r->result(), -1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000046 where numero = 52")), 0);
    dialogos.confirmAnswers.enqueue(true);
    acepto(*r, r->ok);
    EXPECT_EQ(r->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(saldo(a), QStringLiteral("220"));
}

// The receipt and the invoice's new balance are stored before its PDF and
// mail are tried: a missing receipts folder is told as such after the save,
// and the form closes as after any save.
TEST_P(RecTest, AReceiptWhosePdfCannotBeMadeIsToldAsSavedButAndTheFormCloses)
{
    const int a = factura_de(kAcme, 1000); // 1220
    og->configEFact->dirRecibos = tempDir() + QStringLiteral("/no-existe");
    og->configuracion->EnvioRecibos = true;
    og->configuracion->EnvioMail_Host = QStringLiteral("127.0.0.1");
    auto r = nuevo();
    const QString n = r->numero->text().trimmed();
    elijo(r->cliente, kAcme);
    elijo(r->monedas, pesos);
    pendientes(*r);
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1220"));
    acepto(*r, r->ok);
    EXPECT_EQ(r->result(), QDialog::Accepted);
    EXPECT_EQ(
        dialogos.texts(orv::MsgKind::Error),
        (QStringList{"El recibo " + n + " fue grabado, pero no se pudo crear su PDF: Directorio de Recibos Invalido",
                     "El recibo " + n +
                         " fue grabado, pero no se pudo enviar por correo: No se encontro el PDF del recibo"}));
    EXPECT_EQ(filas(QStringLiteral("select numero, total from TR000046")), QStringList{n + "|1220"});
    EXPECT_EQ(saldo(a), QStringLiteral("0"));
}

// The receipt is stored before the template is looked for: when the
// database cannot be read at that moment, the clerk is told that it was
// saved without its PDF, and the form closes instead of staying open on a
// receipt that a second OK would only find taken.
TEST_P(RecTest, AReceiptWhoseTemplateCannotBeLookedForIsToldAsSavedWithoutItsPdf)
{
    const int a = factura_de(kAcme, 1000); // 1220
    auto r = de_acme_con_pendientes();
    const QString n = r->numero->text().trimmed();
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1220"));
    exec(db(), QStringLiteral("drop table IMPRECPL"));
    acepto(*r, r->ok);
    EXPECT_EQ(r->result(), QDialog::Accepted);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.front().startsWith("El recibo " + n + " fue grabado, pero no se pudo crear su PDF: "))
        << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select numero, total from TR000046")), QStringList{n + "|1220"});
    EXPECT_EQ(saldo(a), QStringLiteral("0"));
}

// A receipt changed and saved again whose PDF cannot be made this time (a
// viewer holding the former one, a template that cannot be read): the
// clerk is told, and the client is not mailed the PDF of the first version
// as if it were the receipt saved.
TEST_P(RecTest, AReceiptWhosePdfCannotBeMadeAgainIsNotMailedWithItsFormerPdf)
{
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    const QString n = recibo_enviado_de_500(smtp);
    ASSERT_FALSE(HasFailure());
    const QString pdf = pdf_de(n);

    // Its amount corrected, with a template that cannot be read.
    og->recibos->Plantilla = QByteArrayLiteral("no es una plantilla");
    auto m = abro_guardado(n.toInt());
    cambio_importe(*m, 0, QStringLiteral("600"));
    m->pagos->setCurrentItem(m->pagos->topLevelItem(0));
    dialogos.answerForm<Tpago>([](Tpago &p) {
        p.edtImporte->setText(QStringLiteral("600"));
        p.ok->click();
    });
    m->Modificar2->trigger();
    acepto(*m, m->ok);
    EXPECT_EQ(m->result(), QDialog::Accepted);
    EXPECT_EQ(filas(QStringLiteral("select total from TR000046")), QStringList{"600"});
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 2) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith("El recibo " + n + " fue grabado, pero no se pudo crear su PDF: "))
        << cuadros();
    EXPECT_EQ(errores.at(1), "El recibo " + n + " fue grabado, pero no se pudo enviar por correo: " +
                                 QStringLiteral("No se encontro el PDF del recibo"));
    EXPECT_EQ(smtp.mails().size(), 1) << cuadros();

    // Nor later from the main window: the first version's PDF is gone.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    envio_desde_principal(n);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("No se encontro el PDF del recibo")});
    EXPECT_EQ(smtp.mails().size(), 1) << cuadros();
}

// A stored receipt saved again while the program then ends before its new
// PDF is made (a power cut, the report engine failing hard): the PDF of the
// receipt as it was does not stay under its name, to be mailed later from
// the main window as the receipt stored. A save that does not happen keeps
// it.
TEST_P(RecTest, AReceiptSavedAgainByAProgramThatThenEndedLeavesNoFormerPdfToMail)
{
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    const QString n = recibo_enviado_de_500(smtp);
    ASSERT_FALSE(HasFailure());
    const QString pdf = pdf_de(n);

    // The receipt annulled as its form saves it, loaded as the form loads it.
    recibo &g = *og->recibos;
    const auto anulo = [&] {
        EXPECT_TRUE(g.cargo(n.toInt()));
        og->pagos->inicializar();
        og->pagos->cargo_pagos(n.toInt());
        g.anulado = 1;
    };
    // Refused part way, or its commit refused by the engine once the PDF was
    // set aside: the receipt and its PDF stay as they were, and no copy of
    // the PDF is left beside it.
    const QString aparte = pdf + QStringLiteral(".anterior");
    for (const bool alConfirmar : {false, true}) {
        SCOPED_TRACE(alConfirmar ? "commit refused" : "refused part way");
        anulo();
        std::optional<FallaEnSentencia> rehusa;
        if (alConfirmar)
            rehusa.emplace(og->fact, 1, true);
        else
            g.alSalvar = [](const char *paso) {
                if (qstrcmp(paso, "saldos") == 0)
                    throw EOrvError(QStringLiteral("falla planeada"));
            };
        EXPECT_THROW(g.salvo(), EOrvError);
        g.alSalvar = nullptr;
        if (rehusa) {
            EXPECT_TRUE(rehusa->rehusado());
            rehusa.reset();
        }
        EXPECT_EQ(filas(QStringLiteral("select anulado from TR000046")), QStringList{"0"});
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_FALSE(QFileInfo::exists(aparte));
    }

    // Committed, and the program ended there: none of the form's steps after
    // the save ran.
    anulo();
    EXPECT_TRUE(g.salvo());
    EXPECT_EQ(filas(QStringLiteral("select anulado from TR000046")), QStringList{"1"});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(aparte));

    // The next start: the receipt mailed from the main window.
    envio_desde_principal(n);
    EXPECT_EQ(smtp.mails().size(), 1) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("No se encontro el PDF del recibo")});
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A workstation with nothing to show a PDF: the receipt's PDF is made and
// mailed all the same, and the clerk is told it could not be shown instead
// of waiting for a viewer that never comes.
TEST_P(RecTest, AReceiptWhosePdfNothingOpensIsMadeAndMailedAndToldAsNotShown)
{
    factura_de(kAcme, 1000); // 1220
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    envio_recibos_por(smtp);
    orv::setAbridor([](const QUrl &) { return false; });
    auto r = de_acme_con_pendientes();
    const QString n = r->numero->text().trimmed();
    cambio_importe(*r, 0, QStringLiteral("500"));
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("500"));
    const QString errores = acepto(*r, r->ok).first;
    orv::setAbridor({});
    EXPECT_EQ(r->result(), QDialog::Accepted);
    const QString pdf = carpeta + QStringLiteral("/Recibo") + n.rightJustified(8, u'0') + QStringLiteral(".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << cuadros();
    EXPECT_EQ(errores, "El recibo " + n + " fue grabado, pero no se pudo mostrar su PDF: No se pudo abrir el archivo " +
                           pdf + ": no hay un programa para abrirlo");
    EXPECT_EQ(smtp.mails().size(), 1) << cuadros();
}

// Every command of the lists reachable by mouse and keyboard: a double
// click below the payments adds one, on a payment changes it; Insert, Intro
// and Supr add, change and remove; Shift+F10 opens the lists' menus, which
// show each command's key.
TEST_P(RecTest, EveryCommandOfTheListsIsReachableByMouseAndKeyboard)
{
    auto r = nuevo();
    elijo(r->cliente, kAcme);
    elijo(r->monedas, pesos);
    r->show();
    r->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.get()));
    const auto efectivo = [this](const QString &importe) {
        dialogos.answerForm<Tpago>([=](Tpago &p) {
            elijo(p.cmbDocumento, QStringLiteral("EFECTIVO"));
            p.edtImporte->setText(importe);
            p.ok->click();
        });
    };

    // A double click on the blank below the rows, even with a row chosen.
    efectivo(QStringLiteral("100"));
    QTest::mouseDClick(r->pagos->viewport(), Qt::LeftButton, {}, QPoint(20, r->pagos->viewport()->height() - 5));
    efectivo(QStringLiteral("200"));
    r->pagos->setCurrentItem(r->pagos->topLevelItem(0));
    QTest::mouseDClick(r->pagos->viewport(), Qt::LeftButton, {}, QPoint(20, r->pagos->viewport()->height() - 5));
    EXPECT_EQ(dialogos.forms, (QStringList{"pago", "pago"}));
    ASSERT_EQ(::filas(r->pagos).size(), 2) << cuadros();
    // On a row: that payment, changed.
    dialogos.forms.clear();
    dialogos.answerForm<Tpago>([](Tpago &p) {
        EXPECT_EQ(p.edtImporte->text(), QStringLiteral("200.00"));
        p.edtImporte->setText(QStringLiteral("250"));
        p.ok->click();
    });
    QTest::mouseDClick(r->pagos->viewport(), Qt::LeftButton, {},
                       r->pagos->visualItemRect(r->pagos->topLevelItem(1)).center());
    EXPECT_EQ(r->edtPagos->text().trimmed(), QStringLiteral("350.00"));

    // The keys, with the focus on the list.
    r->pagos->setFocus();
    efectivo(QStringLiteral("50"));
    QTest::keyClick(r->pagos, Qt::Key_Insert);
    EXPECT_EQ(::filas(r->pagos).size(), 3);
    r->pagos->setCurrentItem(r->pagos->topLevelItem(2));
    dialogos.answerForm<Tpago>([](Tpago &p) {
        EXPECT_EQ(p.edtImporte->text(), QStringLiteral("50.00"));
        p.cancelar->click();
    });
    QTest::keyClick(r->pagos, Qt::Key_Return);
    QTest::keyClick(r->pagos, Qt::Key_Delete);
    EXPECT_EQ(::filas(r->pagos).size(), 2);
    EXPECT_EQ(dialogos.forms, (QStringList{"pago", "pago", "pago"}));
    EXPECT_TRUE(r->isVisible()); // the keys went to the list, not to OK

    // The lines: Insert adds one on account, Intro changes it, Supr removes it.
    r->lineas->setFocus();
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("350"));
        d.ok->click();
    });
    QTest::keyClick(r->lineas, Qt::Key_Insert);
    ASSERT_EQ(::filas(r->lineas).size(), 1) << cuadros();
    r->lineas->setCurrentItem(r->lineas->topLevelItem(0));
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        EXPECT_EQ(d.importe->text(), QStringLiteral("350.00"));
        d.importe->setText(QStringLiteral("999"));
        d.cancelar->click();
    });
    QTest::keyClick(r->lineas, Qt::Key_Return);
    EXPECT_EQ(r->total->text().trimmed(), QStringLiteral("350.00")); // cancelled: the line as it was
    r->lineas->setCurrentItem(r->lineas->topLevelItem(0)); // the list was rebuilt
    QTest::keyClick(r->lineas, Qt::Key_Delete);
    EXPECT_TRUE(::filas(r->lineas).isEmpty());
    EXPECT_TRUE(r->isVisible());

    // The menus from the keyboard, each command with its key shown.
    for (const auto &[lista, menu] : {std::pair{r->lineas, r->PopupMenu1}, std::pair{r->pagos, r->PopupMenu2}}) {
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        menu->close();
    }
    for (QAction *a : {r->Modificar1, r->Eliminar1, r->ACuenta1, r->Agregar1, r->Modificar2, r->Eliminar2})
        EXPECT_FALSE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    EXPECT_FALSE(r->pagos->toolTip().isEmpty());
    miro(r.get(), QStringLiteral("rec_teclas"));
}

// A deferred cheque typed to the length each box takes is stored with the
// receipt: the boxes take no more than the instruments' columns hold (30
// characters of number, 50 of branch and of account), which an engine that
// checks them would otherwise refuse, and the receipt with them.
// Enter at the end of a field leaves the receipt as typed: it does not
// bring up the pending invoices again, nor accept the receipt.
TEST_P(RecTest, EnterInAFieldRunsNoCommandOfTheForm)
{
    factura_de(kAcme, 1000);
    auto r = de_acme_con_pendientes();
    ASSERT_EQ(::filas(r->lineas).size(), 1);
    r->show();
    r->numero->setText(QStringLiteral("15"));
    enter_sin_efecto(*r, {r->numero, r->fecha, r->cliente, r->monedas},
                     [&] { EXPECT_EQ(::filas(r->lineas).size(), 1); });
}

TEST_P(RecTest, ACheckTypedToTheFullBoxesIsStored)
{
    Pago p;
    Tpago t(objetos_entrada(*og));
    t.monedaRecibo = 858;
    t.p = &p;
    elijo(t.cmbDocumento, QStringLiteral("CHEQUE DIFERIDO"));
    elijo(t.cmbMoneda, pesos);
    t.cmbBanco->setCurrentIndex(t.cmbBanco->findText(QStringLiteral("BANCO ITAU")));
    t.edtImporte->setText(QStringLiteral("100"));
    t.mskVencimiento->setText(QStringLiteral("10/06/2024"));
    for (QLineEdit *e : {t.edtNumero, t.sucursal, t.librador, t.nro_cuenta})
        QTest::keyClicks(e, QString(120, u'A'));
    ASSERT_EQ(acepto(t, t.ok).first, QString());

    Pagos &pagos = *og->pagos;
    pagos.inicializar();
    *pagos.add() = p;
    pagos.salvo(77);
    EXPECT_EQ(filas(QStringLiteral("select length(numero) as n, length(sucursal) as s, length(librador) as l, "
                                   "length(nro_cuenta) as c from C0000016 where recibo = 77")),
              QStringList{QStringLiteral("30|50|100|50")});
}

// A line's description typed to the full box is stored with the receipt:
// the box takes what the line's column holds (240 characters), which an
// engine that checks it would otherwise refuse, and the receipt with it.
TEST_P(RecTest, ALineTypedToTheFullBoxIsStored)
{
    factura_de(kAcme, 1000); // 1220
    auto r = de_acme_con_pendientes();
    ASSERT_EQ(::filas(r->lineas).size(), 1);
    r->lineas->setCurrentItem(r->lineas->topLevelItem(0));
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.concepto->clear();
        QTest::keyClicks(d.concepto, QString(300, u'C'));
        d.ok->click();
    });
    r->Modificar1->trigger();
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1220"));
    r->numero->setText(QString::number(og->recibos->doy_proximo_rec()));
    EXPECT_EQ(acepto(*r, r->ok).first, QString());
    EXPECT_EQ(r->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select length(concepto) from TR000047")), QStringList{QStringLiteral("240")});
}

// An instrument or a line stored longer than its box now takes (by an older
// release, on an engine that does not check the width) is shown whole: the
// dialog accepted as it opens, to look at it or change its amount, leaves
// it as it was instead of cutting it.
TEST_P(RecTest, TextsStoredLongerThanTheBoxesAreKeptWhenADialogIsAccepted)
{
    Pago p;
    p.documento = QStringLiteral("CHEQUE DIFERIDO");
    p.moneda = 858;
    p.importe = 100;
    p.vencimiento = QDateTime(QDate(2024, 6, 10), QTime());
    p.numero = QString(45, u'7');
    p.sucursal = QString(90, u'S');
    p.librador = QString(100, u'L');
    p.nro_cuenta = QString(95, u'C');
    const QStringList guardado{p.numero, p.sucursal, p.librador, p.nro_cuenta};
    Tpago t(objetos_entrada(*og));
    t.monedaRecibo = 858;
    t.p = &p;
    t.cargo_form();
    EXPECT_EQ(t.edtNumero->text(), guardado.at(0));
    ASSERT_EQ(acepto(t, t.ok).first, QString());
    EXPECT_EQ((QStringList{p.numero, p.sucursal, p.librador, p.nro_cuenta}), guardado);

    LineaDetalle l;
    l.concepto = QString(300, u'D');
    l.importe = 1220;
    Tdetalle1 d(*og->conceptos, *og->configuracion);
    d.item = &l;
    d.cargo_form();
    ASSERT_EQ(acepto(d, d.ok).first, QString());
    EXPECT_EQ(l.concepto, QString(300, u'D'));
    EXPECT_EQ(l.importe, 1220);
}

TEST_P(RecTest, PaymentDialogShowsTheInstrumentsFieldsAndKeepsTheRateWithFourDecimals)
{
    Pago p;
    Tpago t(objetos_entrada(*og));
    t.monedaRecibo = 858;
    t.p = &p;
    const auto visibles = [&t] {
        QStringList v;
        for (QWidget *w : std::initializer_list<QWidget *>{t.cmbBanco, t.edtNumero, t.mskVencimiento, t.sucursal,
                                                           t.librador, t.nro_cuenta, t.edtTipoCambio})
            if (!w->isHidden())
                v << w->objectName();
        return v.join(u' ');
    };
    EXPECT_EQ(visibles(), QString());
    const struct {
        const char *documento, *campos;
    } casos[] = {
        {"EFECTIVO", ""},
        {"CHEQUE DIA", "cmbBanco edtNumero"},
        {"CHEQUE DIFERIDO", "cmbBanco edtNumero mskVencimiento sucursal librador nro_cuenta"},
        {"CERTIFICADO CREDITO", "edtNumero mskVencimiento"},
        {"RESGUARDO", "edtNumero"},
    };
    for (const auto &c : casos) {
        elijo(t.cmbDocumento, QString::fromLatin1(c.documento));
        EXPECT_EQ(visibles(), QString::fromLatin1(c.campos)) << c.documento;
    }
    // Another currency asks for the rate.
    elijo(t.cmbMoneda, pesos);
    EXPECT_TRUE(t.edtTipoCambio->isHidden());
    elijo(t.cmbMoneda, dolares);
    EXPECT_FALSE(t.edtTipoCambio->isHidden());
    miro(&t, QStringLiteral("pago"));

    // The checks in order: amount, rate, due date.
    elijo(t.cmbDocumento, QStringLiteral("CHEQUE DIFERIDO"));
    const struct {
        const char *importe, *cambio, *vencimiento, *mensaje, *control;
    } chequeos[] = {
        {"1.2.3", "39.875", "10/06/2024", "Error en el importe", "edtImporte"},
        // An instrument pays something: neither nothing nor less than nothing.
        {"0", "39.875", "10/06/2024", "Error en el importe", "edtImporte"},
        {"-100", "39.875", "10/06/2024", "Error en el importe", "edtImporte"},
        {"100", "x", "10/06/2024", "Error en el tipo de cambio", "edtTipoCambio"},
        // A payment in another currency at a rate of nothing would count its
        // amount as if it were in the receipt's currency.
        {"100", "0.0000", "10/06/2024", "Error en el tipo de cambio", "edtTipoCambio"},
        {"100", "-39.875", "10/06/2024", "Error en el tipo de cambio", "edtTipoCambio"},
        // Read as every amount edit reads: no exponent, no more digits than
        // an amount holds, and no decimals the instrument would drop unseen
        // (it keeps 2 for the amount, 4 for the rate).
        {"1e2", "39.875", "10/06/2024", "Error en el importe", "edtImporte"},
        {"100.555", "39.875", "10/06/2024", "Error en el importe", "edtImporte"},
        {"1234567890123456", "39.875", "10/06/2024", "Error en el importe", "edtImporte"},
        {"100", "4e1", "10/06/2024", "Error en el tipo de cambio", "edtTipoCambio"},
        {"100", "39.87512", "10/06/2024", "Error en el tipo de cambio", "edtTipoCambio"},
        {"100", "39.875", "31/06/2024", "fecha de Vencimiento Invalida", "mskVencimiento"},
    };
    for (const auto &c : chequeos) {
        t.edtImporte->setText(QString::fromLatin1(c.importe));
        t.edtTipoCambio->setText(QString::fromLatin1(c.cambio));
        t.mskVencimiento->setText(QString::fromLatin1(c.vencimiento));
        EXPECT_EQ(acepto(t, t.ok), std::pair(QString::fromLatin1(c.mensaje), QString::fromLatin1(c.control)));
    }
    t.edtImporte->setText(QStringLiteral("100"));
    t.edtTipoCambio->setText(QStringLiteral("39.875"));
    t.mskVencimiento->setText(QStringLiteral("10/06/2024"));
    t.edtNumero->setText(QStringLiteral("A-123"));
    t.cmbBanco->setCurrentIndex(t.cmbBanco->findText(QStringLiteral("BANCO ITAU")));
    t.librador->setText(QStringLiteral("acme"));
    EXPECT_EQ(acepto(t, t.ok).first, QString());
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(t.edtTipoCambio->text(), QStringLiteral("39.8750"));
    EXPECT_EQ(p.tipocambio, 39.875);
    EXPECT_EQ(p.importe, 100);
    EXPECT_EQ(p.moneda, 840);
    EXPECT_EQ(p.numero, QStringLiteral("A-123"));
    EXPECT_EQ(p.IDBanco, 2);
    EXPECT_EQ(p.vencimiento.date(), QDate(2024, 6, 10));
    EXPECT_EQ(p.librador, QStringLiteral("ACME"));

    // Without a document nothing is taken.
    Tpago vacio(objetos_entrada(*og));
    EXPECT_EQ(acepto(vacio, vacio.ok),
              std::pair(QStringLiteral("Debe seleccionar un documento"), QStringLiteral("cmbDocumento")));
    // Nor without a currency, as when the receipt's own is not chosen yet:
    // an amount of no currency would be stored as currency 0 and counted
    // as if it were in the receipt's.
    Tpago sinMoneda(objetos_entrada(*og));
    elijo(sinMoneda.cmbDocumento, QStringLiteral("CHEQUE DIFERIDO"));
    sinMoneda.edtImporte->setText(QStringLiteral("100"));
    sinMoneda.mskVencimiento->setText(QStringLiteral("10/06/2024"));
    Pago sinTomar;
    sinMoneda.p = &sinTomar;
    EXPECT_EQ(acepto(sinMoneda, sinMoneda.ok),
              std::pair(QStringLiteral("Debe seleccionar la moneda"), QStringLiteral("cmbMoneda")));
    EXPECT_NE(sinMoneda.result(), QDialog::Accepted);
    EXPECT_EQ(sinTomar.importe, 0);

    // In the receipt's list, converted at the rate kept; a cheque of the day
    // has no due date.
    auto r = nuevo();
    elijo(r->monedas, pesos);
    pago(*r, QStringLiteral("RESGUARDO"), QStringLiteral("100"), dolares, QStringLiteral("39.875"));
    pago(*r, QStringLiteral("CHEQUE DIA"), QStringLiteral("12.5"));
    const QString s = og->monedas->doy_signo_codigo(840), sp = og->monedas->doy_signo_codigo(858);
    ASSERT_EQ(::filas(r->pagos).size(), 2) << cuadros();
    EXPECT_EQ(::filas(r->pagos).at(0).section(u'|', 2), QStringLiteral("39.8750|---|    100.00|   3987.50"));
    EXPECT_EQ(::filas(r->pagos).at(1), "CHEQUE DIA|" + sp + "| 0.0000|---|     12.50|     12.50");
    EXPECT_EQ(r->edtPagos->text().trimmed(), QStringLiteral("4000.00"));
    Q_UNUSED(s)

    // Two cheques of 1000.25 dollars at 39.9 are 39909.975 pesos each,
    // shown as 39909.98: the total is the two rows, 79819.96, not the
    // exact sum's 79819.95.
    auto dos = nuevo();
    elijo(dos->monedas, pesos);
    for (int i = 0; i < 2; ++i)
        pago(*dos, QStringLiteral("RESGUARDO"), QStringLiteral("1000.25"), dolares, QStringLiteral("39.9"));
    ASSERT_EQ(::filas(dos->pagos).size(), 2) << cuadros();
    for (const QString &fila : ::filas(dos->pagos))
        EXPECT_EQ(fila.section(u'|', 5).trimmed(), QStringLiteral("39909.98"));
    EXPECT_EQ(dos->edtPagos->text().trimmed(), QStringLiteral("79819.96"));
}

TEST_P(RecTest, ClientChangeDropsLinesAndPaymentsAndALineAboveTheBalanceIsRefused)
{
    const int a = factura_de(kAcme, 1000); // 1220
    auto r = de_acme_con_pendientes();
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1220"));
    ASSERT_EQ(::filas(r->lineas).size(), 1);
    // Asked again: the invoice is paid by the receipt already.
    pendientes(*r);
    EXPECT_EQ(::filas(r->lineas).size(), 1);

    // Above the balance: removed, and said.
    cambio_importe(*r, 0, QStringLiteral("1220.01"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Importe mayor al saldo de la factura."});
    EXPECT_TRUE(::filas(r->lineas).isEmpty());
    EXPECT_TRUE(r->cliente->isEnabled());

    // On account: kept whatever its amount; its commission set.
    dialogos.clear();
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("300"));
        d.ok->click();
    });
    r->ACuenta1->trigger();
    cambio_importe(*r, 0, QStringLiteral("5000"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    r->lineas->setCurrentItem(r->lineas->topLevelItem(0));
    dialogos.answerForm<Tdef_com>([this](Tdef_com &d) {
        EXPECT_EQ(d.valor->text(), QStringLiteral("0.00"));
        d.valor->setText(QStringLiteral("dos"));
        d.BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Valor incorrecto"});
        EXPECT_EQ(d.result(), 0);
        d.valor->setText(QStringLiteral("1.5"));
        d.BitBtn1->click();
        miro(&d, QStringLiteral("def_com"));
    });
    r->Comision1->trigger();
    EXPECT_EQ(::filas(r->lineas), QStringList{"A CUENTA|       0|    1.50| 5000.00"});

    // Another client: neither the lines nor the payments stay.
    elijo(r->cliente, kPerez);
    EXPECT_TRUE(::filas(r->lineas).isEmpty());
    EXPECT_TRUE(::filas(r->pagos).isEmpty());
    EXPECT_EQ(r->instrumentos().Count(), 0);
    EXPECT_EQ(r->edtPagos->text().trimmed(), QStringLiteral("0.00"));
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("10"));
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("10"));
        d.ok->click();
    });
    r->ACuenta1->trigger();
    r->numero->setText(QString::number(og->recibos->doy_proximo_rec()));
    EXPECT_EQ(acepto(*r, r->ok).first, QString());
    EXPECT_EQ(r->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select documento, importe from C0000016")), QStringList{"EFECTIVO|10"});
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));

    // The pending list, as the dialog shows it.
    Tlist_fact d;
    lleno_lista(d.lista,
                factura::filas_lista(og->reportes->filas_facturas_con_saldo(og->clientes1->doy_codigo(kAcme), 858)));
    d.pongo_casillas();
    EXPECT_EQ(d.lista->topLevelItemCount(), 1);
    miro(&d, QStringLiteral("list_fact"));
}

// A line on account whose dialog cannot be opened (the concepts cannot be
// read: their table is gone, the database went away) is told, and the
// receipt keeps no line that its list does not show.
TEST_P(RecTest, ALineOnAccountWhoseDialogCannotOpenIsToldAndLeavesNoLine)
{
    auto r = nuevo();
    elijo(r->cliente, kAcme);
    elijo(r->monedas, pesos);
    exec(db(), "alter table TR000062 rename to TR000062_aparte");
    dialogos.clear();
    EXPECT_NO_THROW(r->ACuenta1->trigger());
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("TR000062"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(r->documento().lineas.Count(), 0);
    EXPECT_TRUE(::filas(r->lineas).isEmpty());

    // With the concepts back, the clerk's next try adds just the one line.
    exec(db(), "alter table TR000062_aparte rename to TR000062");
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("300"));
        d.ok->click();
    });
    r->ACuenta1->trigger();
    EXPECT_EQ(r->documento().lineas.Count(), 1);
    EXPECT_EQ(::filas(r->lineas).size(), 1);
}

// Pending invoices whose commission cannot be read (its table is gone, the
// database went away) are told and none becomes a line: the receipt keeps no
// line that its list does not show. Once the commissions are back, the same
// choice adds every invoice.
TEST_P(RecTest, PendingInvoicesWhoseCommissionCannotBeReadAreToldAndAddNoLine)
{
    factura_de(kAcme, 1000);
    factura_de(kAcme, 500);
    auto r = nuevo();
    elijo(r->cliente, kAcme);
    elijo(r->monedas, pesos);
    exec(db(), "alter table TR000053 rename to TR000053_aparte");
    dialogos.clear();
    EXPECT_NO_THROW(pendientes(*r));
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("TR000053"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(r->documento().lineas.Count(), 0);
    EXPECT_TRUE(::filas(r->lineas).isEmpty());

    exec(db(), "alter table TR000053_aparte rename to TR000053");
    pendientes(*r);
    EXPECT_EQ(r->documento().lineas.Count(), 2);
    EXPECT_EQ(::filas(r->lineas).size(), 2);
}

// A line's amount changed while the invoice's balance cannot be read (a
// table went away meanwhile) is told, and the line keeps the amount it had:
// the receipt never holds an amount its list does not show, unchecked
// against the balance.
TEST_P(RecTest, ALineChangedWhileTheBalanceCannotBeReadKeepsItsAmount)
{
    factura_de(kAcme, 1000); // 1220
    auto r = de_acme_con_pendientes();
    const QStringList antes = ::filas(r->lineas);
    ASSERT_EQ(antes.size(), 1);
    r->lineas->setCurrentItem(r->lineas->topLevelItem(0));
    dialogos.clear();
    dialogos.answerForm<Tdetalle1>([this](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("5000"));
        exec(db(), "alter table TR000047 rename to TR000047_aparte");
        d.ok->click();
    });
    EXPECT_NO_THROW(r->Modificar1->trigger());
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("TR000047"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    ASSERT_EQ(r->documento().lineas.Count(), 1);
    EXPECT_EQ(r->documento().get_item(0)->importe, 1220);
    EXPECT_EQ(::filas(r->lineas), antes);
    exec(db(), "alter table TR000047_aparte rename to TR000047");
}

// A saved receipt opened to be changed counts in its invoices' balances
// already: its line may take what the invoice owes without it, and no more.
TEST_P(RecTest, ALineOfASavedReceiptMayTakeWhatTheInvoiceOwesWithoutIt)
{
    const int a = factura_de(kAcme, 1000); // 1220
    recibo &g = recibo_nuevo(og->clientes1->doy_codigo(kAcme), 858);
    ASSERT_EQ(agrego_facturas(g, *og->facturas, *og->comisiones, {a}, 858), QList<int>{a});
    g.get_item(0)->importe = 1000;
    ASSERT_TRUE(g.salvo()) << cuadros();
    ASSERT_EQ(saldo(a), QStringLiteral("220"));
    const auto guardada = abro_guardado(g.numero);
    Trec &r = *guardada;
    for (const char *importe : {"1000", "1100", "1220"}) {
        SCOPED_TRACE(importe);
        dialogos.clear();
        cambio_importe(r, 0, QLatin1String(importe));
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        ASSERT_EQ(::filas(r.lineas).size(), 1);
        EXPECT_EQ(::filas(r.lineas).first().section(u'|', 3).trimmed(), QLatin1String(importe) + ".00");
    }
    dialogos.clear();
    cambio_importe(r, 0, QStringLiteral("1220.01"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Importe mayor al saldo de la factura."});
    EXPECT_TRUE(::filas(r.lineas).isEmpty());
    // Nothing saved meanwhile.
    EXPECT_EQ(saldo(a), QStringLiteral("220"));
}

// A saved receipt reopened, its lines taken out and the invoices taken again
// from the pending list: each is offered, and becomes a line, at what it
// owes without this receipt, as the line dialog allows; one the receipt
// paid whole is offered too. The stored balances count the receipt's own
// payment, which its lines no longer make.
TEST_P(RecTest, PendingInvoicesOfAReopenedReceiptAreOfferedAtWhatTheyOweWithoutIt)
{
    const int parte = factura_de(kAcme, 1000); // 1220
    const int entera = factura_de(kAcme, 500); // 610
    recibo &g = recibo_nuevo(og->clientes1->doy_codigo(kAcme), 858);
    ASSERT_EQ(agrego_facturas(g, *og->facturas, *og->comisiones, {parte, entera}, 858), (QList<int>{parte, entera}));
    g.get_item(0)->importe = 1000;
    ASSERT_TRUE(g.salvo()) << cuadros();
    ASSERT_EQ(saldo(parte), QStringLiteral("220"));
    ASSERT_EQ(saldo(entera), QStringLiteral("0"));
    const int numeroParte = og->facturas->doy_Numero(parte);
    const int numeroEntera = og->facturas->doy_Numero(entera);

    const auto guardada = abro_guardado(g.numero);
    Trec &r = *guardada;
    while (r.lineas->topLevelItemCount() > 0) {
        r.lineas->setCurrentItem(r.lineas->topLevelItem(0));
        r.Eliminar1->trigger();
    }
    QStringList ofrecidas;
    dialogos.answerForm<Tlist_fact>([&](Tlist_fact &d) {
        for (int i = 0; i < d.lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = d.lista->topLevelItem(i);
            ofrecidas << f->text(0).trimmed() + u'|' + f->text(3).trimmed();
            d.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
        }
        d.ok->click();
    });
    r.SpeedButton1->click();
    EXPECT_EQ(ofrecidas, (QStringList{QString::number(numeroParte) + QStringLiteral("|1220.00"),
                                      QString::number(numeroEntera) + QStringLiteral("|610.00")}))
        << cuadros();
    QStringList importes;
    for (const QString &f : ::filas(r.lineas))
        importes << f.section(u'|', 1, 1).trimmed() + u'|' + f.section(u'|', 3).trimmed();
    EXPECT_EQ(importes, (QStringList{QString::number(numeroParte) + QStringLiteral("|1220.00"),
                                     QString::number(numeroEntera) + QStringLiteral("|610.00")}));
    // Saved so, the receipt settles both.
    pago(r, QStringLiteral("EFECTIVO"), QStringLiteral("1830"));
    EXPECT_EQ(acepto(r, r.ok).first, QString()) << cuadros();
    EXPECT_EQ(saldo(parte), QStringLiteral("0"));
    EXPECT_EQ(saldo(entera), QStringLiteral("0"));
}

// The transport program keeps a client's name as it was typed there; the
// client list shows it in capitals. The receipt still pays that client's
// invoices and is stored under its code, also when it is saved again.
TEST_P(RecTest, AReceiptOfAClientNamedInSmallLettersIsStoredUnderItsCode)
{
    const int codigo = og->clientes1->doy_codigo(kPerez);
    const int a = factura_de(kPerez, 1000); // 1220
    exec(db(), QStringLiteral("update iclientes set nombre = 'Juan Perez e Hijos' where codigo = %1").arg(codigo));
    const QString mostrado = QStringLiteral("JUAN PEREZ E HIJOS");

    auto r = nuevo();
    elijo(r->cliente, mostrado);
    elijo(r->monedas, pesos);
    pendientes(*r);
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Information).isEmpty()) << cuadros();
    ASSERT_EQ(::filas(r->lineas).size(), 1) << cuadros();
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("80"));
        d.ok->click();
    });
    r->ACuenta1->trigger();
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1300"));
    const int numero = og->recibos->doy_proximo_rec();
    r->numero->setText(QString::number(numero));
    EXPECT_EQ(acepto(*r, r->ok).first, QString());
    ASSERT_EQ(r->result(), QDialog::Accepted) << cuadros();
    const QString guardado = QString::number(numero) + u'|' + QString::number(codigo);
    EXPECT_EQ(filas(QStringLiteral("select numero, cod_cli from TR000046")), QStringList{guardado});
    EXPECT_EQ(saldo(a), QStringLiteral("0"));

    // Opened again and saved as it stands: still that client's.
    const auto otra = abro_guardado(numero);
    EXPECT_EQ(otra->cliente->currentText(), mostrado);
    EXPECT_EQ(acepto(*otra, otra->ok).first, QString());
    EXPECT_EQ(otra->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select numero, cod_cli from TR000046")), QStringList{guardado});
}

// A client no longer billed is not offered for new receipts, but a receipt
// already made to it is still its own: opened again it shows the client and
// can be changed (here annulled) and saved.
TEST_P(RecTest, AReceiptOfAClientNoLongerBilledCanStillBeChangedAndSaved)
{
    const int codigo = og->clientes1->doy_codigo(kPerez);
    const int numero = a_cuenta_guardado(codigo, 858, 150);
    ASSERT_FALSE(HasFailure());
    exec(db(), QStringLiteral("update TR600001 set facturacion = 0 where codigo = %1").arg(codigo));

    // Not offered for a new receipt.
    EXPECT_LT(nuevo()->cliente->findText(kPerez), 0);

    const auto guardada = abro_guardado(numero);
    Trec &r = *guardada;
    EXPECT_EQ(r.cliente->currentText(), kPerez);
    EXPECT_FALSE(r.cliente->isEnabled());
    r.lineas->setCurrentItem(r.lineas->topLevelItem(0));
    r.Eliminar1->trigger();
    r.anulado->setChecked(true);
    dialogos.confirmAnswers << true; // the payments no longer match the total
    EXPECT_EQ(acepto(r, r.ok).first, QString());
    EXPECT_EQ(r.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select numero, cod_cli, total, anulado from TR000046")),
              QStringList{QStringLiteral("%1|%2|0|1").arg(numero).arg(codigo)});
}

// The kinds of instrument are kept by another program, which may drop one
// that stored receipts hold. A cheque of such a kind opened again keeps its
// kind and its fields, and is saved with them.
TEST_P(RecTest, AChequeOfAKindNoLongerOfferedKeepsItsKindWhenChanged)
{
    const int numero = recibo_con_cheque(QStringLiteral("ACME"));
    ASSERT_GT(numero, 0) << cuadros();
    exec(dna, QStringLiteral("delete from TR000049 where nombre = 'CHEQUE DIFERIDO'"));

    const auto guardada = abro_guardado(numero);
    Trec &r = *guardada;
    r.pagos->setCurrentItem(r.pagos->topLevelItem(0));
    dialogos.answerForm<Tpago>([this](Tpago &t) {
        EXPECT_EQ(t.cmbDocumento->currentText(), QStringLiteral("CHEQUE DIFERIDO"));
        EXPECT_FALSE(t.mskVencimiento->isHidden());
        EXPECT_FALSE(t.cmbBanco->isHidden());
        t.edtNumero->setText(QStringLiteral("A-2"));
        EXPECT_EQ(acepto(t, t.ok).first, QString());
        EXPECT_EQ(t.result(), QDialog::Accepted);
    });
    r.Modificar2->trigger();
    EXPECT_EQ(acepto(r, r.ok).first, QString());
    EXPECT_EQ(r.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select documento, IDBanco, numero, importe, librador from C0000016")),
              QStringList{QStringLiteral("CHEQUE DIFERIDO|2|A-2|1220|ACME")});
    ASSERT_TRUE(og->pagos->cargo_pagos(numero));
    EXPECT_EQ(og->pagos->get_item(0)->vencimiento.date(), QDate(2024, 6, 10));
}

// The banks too are kept by another program, which may drop a bank that
// stored cheques name. Such a cheque opened again shows no bank, and
// changing its number keeps the bank it was drawn on instead of none.
TEST_P(RecTest, AChequeOfABankNoLongerListedKeepsItsBankWhenChanged)
{
    const int numero = recibo_con_cheque();
    ASSERT_GT(numero, 0) << cuadros();
    exec(dna, QStringLiteral("delete from DUA00011 where codigo = 2"));

    const auto guardada = abro_guardado(numero);
    Trec &r = *guardada;
    r.pagos->setCurrentItem(r.pagos->topLevelItem(0));
    dialogos.answerForm<Tpago>([this](Tpago &t) {
        EXPECT_FALSE(t.cmbBanco->isHidden());
        EXPECT_EQ(t.cmbBanco->currentIndex(), -1);
        t.edtNumero->setText(QStringLiteral("A-2"));
        EXPECT_EQ(acepto(t, t.ok).first, QString());
        EXPECT_EQ(t.result(), QDialog::Accepted);
    });
    r.Modificar2->trigger();
    EXPECT_EQ(acepto(r, r.ok).first, QString());
    EXPECT_EQ(r.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select documento, IDBanco, numero from C0000016")),
              QStringList{QStringLiteral("CHEQUE DIFERIDO|2|A-2")});
}

// The catalogue of instrument kinds belongs to the other program, which may
// keep its names padded to the column or in small letters: a deferred
// cheque is still one, with its bank, due date and account, and is stored
// under its name without the blanks.
TEST_P(RecTest, AChequeKindTheCatalogueKeepsPaddedOrInSmallLettersShowsItsFields)
{
    const struct {
        const char *enCatalogo, *guardado;
    } casos[] = {{"CHEQUE DIFERIDO      ", "CHEQUE DIFERIDO"}, {"Cheque Diferido", "Cheque Diferido"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.enCatalogo);
        exec(dna, QStringLiteral("update TR000049 set nombre = '%1' where upper(rtrim(nombre)) = 'CHEQUE DIFERIDO'")
                      .arg(QLatin1String(c.enCatalogo)));
        Pago p;
        Tpago t(objetos_entrada(*og));
        t.monedaRecibo = 858;
        t.p = &p;
        int cheque = -1;
        for (int i = 0; i < t.cmbDocumento->count(); ++i)
            if (t.cmbDocumento->itemText(i).trimmed().compare(QLatin1String("CHEQUE DIFERIDO"), Qt::CaseInsensitive) ==
                0)
                cheque = i;
        ASSERT_GE(cheque, 0);
        t.cmbDocumento->setCurrentIndex(cheque);
        emit t.cmbDocumento->activated(cheque);
        for (QWidget *w : std::initializer_list<QWidget *>{t.cmbBanco, t.edtNumero, t.mskVencimiento, t.sucursal,
                                                           t.librador, t.nro_cuenta})
            EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
        elijo(t.cmbMoneda, pesos);
        t.edtImporte->setText(QStringLiteral("100"));
        t.edtNumero->setText(QStringLiteral("A-1"));
        t.mskVencimiento->setText(QStringLiteral("10/06/2024"));
        EXPECT_EQ(acepto(t, t.ok).first, QString());
        EXPECT_EQ(p.documento, QLatin1String(c.guardado));
        EXPECT_EQ(p.vencimiento.date(), QDate(2024, 6, 10));
        EXPECT_EQ(p.numero, QStringLiteral("A-1"));
    }
}

// A currency no longer offered for invoicing stays the currency of the
// receipts and instruments stored in it: opened again they show it, convert
// with it and are saved in it.
TEST_P(RecTest, AReceiptInACurrencyNoLongerInvoicedKeepsItsCurrencyWhenChanged)
{
    const int numero = a_cuenta_guardado(og->clientes1->doy_codigo(kAcme), 840, 100);
    ASSERT_FALSE(HasFailure());
    exec(dna, QStringLiteral("update D0000010 set mone_fact = 0 where codigo = 840"));
    EntradaConMonedas entrada(*og, dna);
    ObjetosEntrada &o = entrada.o;

    const auto guardada = abro_guardado(numero, o);
    Trec &r = *guardada;
    EXPECT_EQ(r.monedas->currentText(), dolares);
    EXPECT_EQ(r.edtPagos->text().trimmed(), QStringLiteral("100.00"));
    r.pagos->setCurrentItem(r.pagos->topLevelItem(0));
    dialogos.answerForm<Tpago>([this](Tpago &t) {
        EXPECT_EQ(t.cmbMoneda->currentText(), dolares);
        EXPECT_TRUE(t.edtTipoCambio->isHidden());
        t.edtImporte->setText(QStringLiteral("100.00"));
        EXPECT_EQ(acepto(t, t.ok).first, QString());
        EXPECT_EQ(t.result(), QDialog::Accepted);
    });
    r.Modificar2->trigger();
    EXPECT_EQ(acepto(r, r.ok).first, QString());
    EXPECT_EQ(r.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select moneda, total from TR000046")), QStringList{QStringLiteral("840|100")});
    EXPECT_EQ(filas(QStringLiteral("select moneda, importe from C0000016")), QStringList{QStringLiteral("840|100")});
}

// A cheque stored with its bank's name only keeps that name while its bank
// is left as it is; a bank chosen from the list names it from then on.
TEST_P(RecTest, AChequesStoredBankNameGoesOnlyWhenAnotherBankIsChosen)
{
    const struct {
        const char *caso, *banco;
        int IDBanco;
        const char *nombre;
    } casos[] = {
        {"bank left alone", "", 0, "BCO. DEL ESTE"},
        {"a bank chosen", "BANCO ITAU", 2, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Pago p;
        p.documento = QStringLiteral("CHEQUE DIFERIDO");
        p.banco = QStringLiteral("BCO. DEL ESTE");
        p.numero = QStringLiteral("X-1");
        p.moneda = 858;
        p.vencimiento = QDate(2024, 6, 10).startOfDay();
        p.importe = 100;
        Tpago t(objetos_entrada(*og));
        t.monedaRecibo = 858;
        t.p = &p;
        t.cargo_form();
        EXPECT_EQ(t.cmbBanco->currentIndex(), -1);
        if (*c.banco)
            t.cmbBanco->setCurrentIndex(t.cmbBanco->findText(QLatin1String(c.banco)));
        t.edtImporte->setText(QStringLiteral("120"));
        ASSERT_EQ(acepto(t, t.ok).first, QString());
        EXPECT_EQ(p.IDBanco, c.IDBanco);
        EXPECT_EQ(p.banco, QLatin1String(c.nombre));
        EXPECT_EQ(p.importe, 120);
    }
}

// Two banks of one name (the customs list may hold a bank twice): a cheque
// of either stays of its own bank when changed.
TEST_P(RecTest, AChequeKeepsItsBankWhenAnotherBankBearsTheSameName)
{
    const int itau = 2, otro = 99;
    exec(dna, QStringLiteral("insert into DUA00011 (codigo, nombre) values (%1, 'BANCO ITAU')").arg(otro));
    for (const int banco : {itau, otro}) {
        SCOPED_TRACE(banco);
        Pago p;
        p.documento = QStringLiteral("CHEQUE DIFERIDO");
        p.IDBanco = banco;
        p.numero = QStringLiteral("X-1");
        p.moneda = 858;
        p.vencimiento = QDate(2024, 6, 10).startOfDay();
        p.importe = 100;
        Tpago t(objetos_entrada(*og));
        t.monedaRecibo = 858;
        t.p = &p;
        t.cargo_form();
        EXPECT_EQ(t.cmbBanco->currentText(), QStringLiteral("BANCO ITAU"));
        t.edtImporte->setText(QStringLiteral("120"));
        ASSERT_EQ(acepto(t, t.ok).first, QString());
        EXPECT_EQ(p.IDBanco, banco);
    }
}

// Two currencies may share a name: a receipt and an instrument added to it
// are stored, and shown again, in the currency picked for the receipt,
// whichever of the two it is.
TEST_P(RecTest, OfTwoCurrenciesOfOneNameThePickedOneIsStoredAndShown)
{
    copio_moneda(dna, 1, 858);
    EntradaConMonedas entrada(*og, dna);
    ObjetosEntrada &o = entrada.o;
    for (const int moneda : {858, 1}) {
        SCOPED_TRACE(moneda);
        og->recibos->inicializo();
        og->pagos->inicializar();
        Trec r(o);
        r.nuevo();
        elijo(r.cliente, kAcme);
        r.monedas->setCurrentIndex(r.monedas->findData(moneda));
        ASSERT_GE(r.monedas->currentIndex(), 0);
        emit r.monedas->activated(r.monedas->currentIndex());
        dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
            d.importe->setText(QStringLiteral("300"));
            d.ok->click();
        });
        r.ACuenta1->trigger();
        // The instrument's currency left as the dialog proposes it.
        dialogos.answerForm<Tpago>([](Tpago &t) {
            elijo(t.cmbDocumento, QStringLiteral("EFECTIVO"));
            t.edtImporte->setText(QStringLiteral("300"));
            t.ok->click();
        });
        r.Agregar1->trigger();
        EXPECT_EQ(r.edtPagos->text().trimmed(), QStringLiteral("300.00"));
        EXPECT_EQ(acepto(r, r.ok).first, QString());
        ASSERT_EQ(r.result(), QDialog::Accepted) << cuadros();
        const QString numero = QString::number(og->recibos->numero);
        EXPECT_EQ(filas(QStringLiteral("select moneda from TR000046 where numero = %1").arg(numero)),
                  QStringList{QString::number(moneda)});
        EXPECT_EQ(filas(QStringLiteral("select moneda from C0000016 where recibo = %1").arg(numero)),
                  QStringList{QString::number(moneda)});

        const auto guardada = abro_guardado(og->recibos->numero, o);
        EXPECT_EQ(guardada->monedas->currentData().toInt(), moneda);
        guardada->pagos->setCurrentItem(guardada->pagos->topLevelItem(0));
        int mostrada = 0;
        dialogos.answerForm<Tpago>([&mostrada](Tpago &t) {
            mostrada = t.cmbMoneda->currentData().toInt();
            t.cancelar->click();
        });
        guardada->Modificar2->trigger();
        EXPECT_EQ(mostrada, moneda);
    }
}

// An instrument in the other of two currencies of one name is in a currency
// other than the receipt's: its rate is asked for and its amount converted.
TEST_P(RecTest, AnInstrumentInAnotherCurrencyOfTheReceiptsNameIsConverted)
{
    copio_moneda(dna, 1, 858);
    EntradaConMonedas entrada(*og, dna);
    const struct {
        int recibo, pago;
        const char *importe, *enRecibo;
    } casos[] = {{858, 1, "10", "400.00"}, {1, 858, "400", "10.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.recibo);
        og->recibos->inicializo();
        og->pagos->inicializar();
        Trec r(entrada.o);
        r.nuevo();
        elijo(r.cliente, kAcme);
        r.monedas->setCurrentIndex(r.monedas->findData(c.recibo));
        ASSERT_GE(r.monedas->currentIndex(), 0);
        emit r.monedas->activated(r.monedas->currentIndex());
        bool conCambio = false;
        dialogos.answerForm<Tpago>([&](Tpago &t) {
            elijo(t.cmbDocumento, QStringLiteral("EFECTIVO"));
            t.cmbMoneda->setCurrentIndex(t.cmbMoneda->findData(c.pago));
            emit t.cmbMoneda->activated(t.cmbMoneda->currentIndex());
            conCambio = !t.edtTipoCambio->isHidden();
            t.edtTipoCambio->setText(QStringLiteral("40"));
            t.edtImporte->setText(QString::fromLatin1(c.importe));
            t.ok->click();
        });
        r.Agregar1->trigger();
        EXPECT_TRUE(conCambio);
        EXPECT_EQ(r.edtPagos->text().trimmed(), QString::fromLatin1(c.enRecibo));
    }
}

// A payment being added and then cancelled, also after OK refused it, leaves
// no instrument: the list, and the total paid the receipt is checked
// against, keep only the payments accepted.
TEST_P(RecTest, ACancelledNewPaymentLeavesNoInstrument)
{
    auto r = nuevo();
    elijo(r->cliente, kAcme);
    elijo(r->monedas, pesos);
    dialogos.answerForm<Tpago>([](Tpago &p) {
        elijo(p.cmbDocumento, QStringLiteral("EFECTIVO"));
        p.edtImporte->setText(QStringLiteral("100"));
        p.ok->click();
    });
    r->Agregar1->trigger();
    for (const bool rechazado : {false, true}) {
        SCOPED_TRACE(rechazado);
        dialogos.answerForm<Tpago>([rechazado](Tpago &p) {
            elijo(p.cmbDocumento, QStringLiteral("EFECTIVO"));
            p.edtImporte->setText(rechazado ? QStringLiteral("abc") : QStringLiteral("999"));
            if (rechazado)
                p.ok->click();
            p.cancelar->click();
        });
        r->Agregar1->trigger();
        EXPECT_EQ(::filas(r->pagos).size(), 1) << cuadros();
        EXPECT_EQ(r->edtPagos->text().trimmed(), QStringLiteral("100.00"));
    }
}

// An instrument's rate was typed against the receipt's currency, and one in
// that currency was given none: under another receipt currency 1,000 pesos
// in cash would count as 1,000 dollars, and dollars at 40 pesos as euros at
// 40 dollars. The currency is not changed while such an instrument is
// entered; one in the currency chosen now counts as it is.
TEST_P(RecTest, TheReceiptsCurrencyChangesOnlyUnderInstrumentsItStillConverts)
{
    exec(dna, QStringLiteral("insert into D0000010 select 978, 'EUROS', 'EUR', cod_brou, 1, cod_latu, codigo_dgi "
                             "from D0000010 where codigo = 840"));
    EntradaConMonedas entrada(*og, dna);
    const struct {
        int pago;
        const char *importe, *cambio;
        int otra;
        bool cambia;
        const char *enRecibo;
    } casos[] = {{858, "1000", "", 840, false, "1000.00"},
                 {840, "25", "40", 978, false, "1000.00"},
                 {840, "25", "40", 840, true, "25.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.pago << " -> " << c.otra);
        og->recibos->inicializo();
        og->pagos->inicializar();
        Trec r(entrada.o);
        r.nuevo();
        elijo(r.cliente, kAcme);
        r.monedas->setCurrentIndex(r.monedas->findData(858));
        emit r.monedas->activated(r.monedas->currentIndex());
        dialogos.answerForm<Tpago>([&](Tpago &t) {
            elijo(t.cmbDocumento, QStringLiteral("EFECTIVO"));
            t.cmbMoneda->setCurrentIndex(t.cmbMoneda->findData(c.pago));
            emit t.cmbMoneda->activated(t.cmbMoneda->currentIndex());
            t.edtTipoCambio->setText(QString::fromLatin1(c.cambio));
            t.edtImporte->setText(QString::fromLatin1(c.importe));
            t.ok->click();
        });
        r.Agregar1->trigger();
        ASSERT_EQ(r.edtPagos->text().trimmed(), QStringLiteral("1000.00")) << cuadros();

        dialogos.clear();
        r.monedas->setCurrentIndex(r.monedas->findData(c.otra));
        ASSERT_GE(r.monedas->currentIndex(), 0);
        emit r.monedas->activated(r.monedas->currentIndex());
        EXPECT_EQ(r.monedas->currentData().toInt(), c.cambia ? c.otra : 858);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  c.cambia
                      ? QStringList()
                      : QStringList{QStringLiteral("Los pagos ingresados se convirtieron a ") +
                                    entrada.monedas.doy_nombre(858) + QStringLiteral(": elimine los que no son en ") +
                                    entrada.monedas.doy_nombre(c.otra) +
                                    QStringLiteral(" para cambiar la moneda del recibo.")});
        EXPECT_EQ(r.edtPagos->text().trimmed(), QString::fromLatin1(c.enRecibo));
    }
}

// An instrument's rate is typed against the receipt's currency: entered
// while none was chosen, it was asked for a rate of no pair, and once a
// currency was chosen 1,000 pesos in cash at that rate 1 counted as 1,000
// dollars. The receipt's currency comes first, as for its invoices.
TEST_P(RecTest, AnInstrumentIsEnteredOnlyOnceTheReceiptHasItsCurrency)
{
    auto r = nuevo();
    elijo(r->cliente, kAcme);
    ASSERT_LT(r->monedas->currentIndex(), 0);
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1000"), pesos, QStringLiteral("1"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Debe seleccionar la moneda")});
    EXPECT_EQ(r->focusWidget(), r->monedas);
    EXPECT_TRUE(dialogos.forms.isEmpty());
    EXPECT_TRUE(::filas(r->pagos).isEmpty());

    // (the answer for the dialog that did not open goes too)
    dialogos.clear();
    dialogos.formAnswers.clear();
    elijo(r->monedas, dolares);
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1000"), pesos, QStringLiteral("40"));
    EXPECT_EQ(::filas(r->pagos).size(), 1);
    EXPECT_EQ(r->edtPagos->text().trimmed(), QStringLiteral("25.00"));
}

} // namespace

namespace {

// The form checked the line against the balance it read; another
// workstation pays part of the invoice before OK. The save counts that
// payment and refuses the receipt: the clerk is told why once the save has
// ended, the form stays open with the receipt as entered, and nothing of it
// is stored.
TEST_P(RecTest, AReceiptThatAnotherWorkstationsPaymentLeftAboveTheBalanceIsNotSaved)
{
    const int a = factura_de(kAcme, 1000); // 1220
    auto r = de_acme_con_pendientes();
    pago(*r, QStringLiteral("EFECTIVO"), QStringLiteral("1220"));
    const int numero = og->recibos->doy_proximo_rec();
    r->numero->setText(QString::number(numero));

    // The other workstation's receipt of 200 on the invoice.
    exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, moneda, total, anulado) "
                              "values (%1, '%2', %3, 858, 200, 0)")
                   .arg(numero + 1)
                   .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                   .arg(og->clientes1->doy_codigo(kAcme)));
    exec(db(), QStringLiteral("insert into TR000047 (numero, item, concepto, factura, importe, comision) "
                              "values (%1, 1, 'OTRO PUESTO', %2, 200, 0)")
                   .arg(numero + 1)
                   .arg(a));

    EXPECT_EQ(acepto(*r, r->ok).first, QStringLiteral("Importe mayor al saldo de la factura.\nFactura: %1. Saldo: "
                                                      "1020.00. Importe: 1220.00.\nEl recibo no se guardó.")
                                           .arg(og->facturas->doy_Numero(a)));
    EXPECT_NE(r->result(), QDialog::Accepted);
    EXPECT_EQ(::filas(r->lineas).size(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000046 where numero = %1").arg(numero)), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from C0000016")), 0);
}

TEST_P(RecTest, ReceiptChecksAsATable)
{
    recibo &r = *og->recibos;
    r.inicializo();
    og->pagos->inicializar();
    r.numero = 7;
    r.cliente = og->clientes1->doy_codigo(kPerez);
    r.moneda = 858;
    r.anulado = 1;
    ASSERT_TRUE(r.salvo()) << cuadros();
    // A valid new receipt: the next number, a line, totals alike.
    EntradaRecibo bueno;
    bueno.hayCliente = true;
    bueno.total = QStringLiteral("         100.00");
    bueno.pagos = bueno.total;
    bueno.fecha = QDate(2024, 5, 2);
    bueno.numero = QStringLiteral("       8");
    bueno.alta = true;
    bueno.lineas = 1;
    bueno.hayMoneda = true;
    struct Caso {
        const char *nombre;
        std::function<void(EntradaRecibo &)> cambio;
        bool respuesta;      // the clerk's answer to a question
        const char *control; // nullptr: passes
        const char *mensaje;
        const char *pregunta; // asked, or nullptr
    };
    const Caso casos[] = {
        {"valid", [](EntradaRecibo &) {}, true, nullptr, "", nullptr},
        {"no client", [](EntradaRecibo &e) { e.hayCliente = false; }, true, "cliente", "Debe seleccionar Cliente",
         nullptr},
        {"total 0", [](EntradaRecibo &e) { e.total = QStringLiteral("0.00"); }, true, "", "Recibo con total incorrecto",
         nullptr},
        {"total 0 annulled, no lines",
         [](EntradaRecibo &e) {
             e.total = e.pagos = QStringLiteral("0.00");
             e.anulado = true;
             e.lineas = 0;
         },
         true, nullptr, "", nullptr},
        {"no date", [](EntradaRecibo &e) { e.fecha = QDate(); }, true, "fecha", "Fecha de Recibo incorrecta", nullptr},
        {"number 0", [](EntradaRecibo &e) { e.numero = QStringLiteral("0"); }, true, "numero",
         "Numero de Recibo incorrecto", nullptr},
        {"taken", [](EntradaRecibo &e) { e.numero = QStringLiteral("7"); }, true, "numero",
         "Numero de Recibo ya existe", nullptr},
        {"taken, shown again",
         [](EntradaRecibo &e) {
             e.numero = QStringLiteral("7");
             e.alta = false;
         },
         true, nullptr, "", nullptr},
        {"two above, yes", [](EntradaRecibo &e) { e.numero = QStringLiteral("10"); }, true, nullptr, "",
         "El numero de recibo no coincide con el proximo correlativo, continua?"},
        {"two above, no", [](EntradaRecibo &e) { e.numero = QStringLiteral("10"); }, false, "numero", "",
         "El numero de recibo no coincide con el proximo correlativo, continua?"},
        {"below, free", [](EntradaRecibo &e) { e.numero = QStringLiteral("3"); }, false, nullptr, "", nullptr},
        {"annulled with lines", [](EntradaRecibo &e) { e.anulado = true; }, true, "",
         "Si recibo anulado, no debe tener lineas.", nullptr},
        {"no lines", [](EntradaRecibo &e) { e.lineas = 0; }, true, "", "Recibo sin Lineas", nullptr},
        {"no currency", [](EntradaRecibo &e) { e.hayMoneda = false; }, true, "monedas",
         "Debe seleccionar Moneda de Factura", nullptr},
        {"payments differ, no", [](EntradaRecibo &e) { e.pagos = QStringLiteral("          99.99"); }, false, "", "",
         "No coincide el total del recibo con el total de pagos declarados, continua?"},
        {"payments differ, yes", [](EntradaRecibo &e) { e.pagos = QStringLiteral("          99.99"); }, true, nullptr,
         "", "No coincide el total del recibo con el total de pagos declarados, continua?"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EntradaRecibo e = bueno;
        c.cambio(e);
        QStringList preguntas;
        const std::optional<kit::Falla> f = chequeo_recibo(e, r, [&](const QString &q) {
            preguntas << q;
            return c.respuesta;
        });
        if (c.control)
            EXPECT_EQ(f, (kit::Falla{QString::fromLatin1(c.control), QString::fromLatin1(c.mensaje)}));
        else
            EXPECT_FALSE(f.has_value()) << f->mensaje.toStdString();
        EXPECT_EQ(preguntas, c.pregunta ? QStringList{QString::fromLatin1(c.pregunta)} : QStringList());
    }
}

TEST_P(RecTest, OnlyInvoicesOfTheReceiptsCurrencyNotYetPaidByItBecomeLines)
{
    const int pesosA = factura_de(kAcme, 1000);
    const int dolaresB = factura_de(kAcme, 100, 840);
    og->comisiones->salvo(kEmpresaDemo, 3);
    recibo &r = *og->recibos;
    r.inicializo();
    EXPECT_EQ(agrego_facturas(r, *og->facturas, *og->comisiones, {dolaresB, pesosA, pesosA, 99999}, 858),
              QList<int>{pesosA});
    ASSERT_EQ(r.lineas.Count(), 1);
    const item_recibo &l = *r.get_item(0);
    EXPECT_EQ(l.importe, 1220);
    EXPECT_EQ(l.comision, 3);
    EXPECT_EQ(l.TipoCFE, og->facturas->TipoCFE);
    EXPECT_EQ(l.concepto, "CANCELACION DE FACTURA Nro: " + QString::number(og->facturas->doy_Numero(pesosA)));
    EXPECT_EQ(agrego_facturas(r, *og->facturas, *og->comisiones, {pesosA}, 858), QList<int>());
}

// An invoice partly paid becomes a line of what it still owes: 1220 less
// 220 received is a line of 1000, not of its total.
TEST_P(RecTest, AnInvoicePartlyPaidBecomesALineOfWhatItStillOwes)
{
    const int codigo = factura_de(kAcme, 1000);
    const int numero = og->facturas->doy_Numero(codigo);
    recibo &g = recibo_nuevo(og->clientes1->doy_codigo(kAcme), 858);
    item_recibo *l = g.add();
    l->concepto = QStringLiteral("CANCELACION DE FACTURA Nro: ") + QString::number(numero);
    l->CodFact = codigo;
    l->Numero = numero;
    l->importe = 220;
    Pago *p = og->pagos->add();
    p->documento = QStringLiteral("EFECTIVO");
    p->moneda = 858;
    p->importe = 220;
    ASSERT_TRUE(g.salvo()) << cuadros();

    recibo &r = *og->recibos;
    r.inicializo();
    EXPECT_EQ(agrego_facturas(r, *og->facturas, *og->comisiones, {codigo}, 858), QList<int>{codigo});
    ASSERT_EQ(r.lineas.Count(), 1);
    EXPECT_EQ(r.get_item(0)->importe, 1000);
}

// Where lines of nothing are allowed, a line paying a peso invoice may be
// brought to 0; the receipt's currency stays the invoice's all the same, or
// the line raised again would pay pesos with dollars. A receipt whose only
// line is on account and of nothing may still change its currency.
TEST_P(RecTest, ALineThatPaysAnInvoiceKeepsTheReceiptsCurrencyWhateverItsAmount)
{
    factura_de(kAcme, 1000);
    og->configuracion->concepto_valorNulo = true;
    auto r = de_acme_con_pendientes();
    ASSERT_EQ(::filas(r->lineas).size(), 1);
    cambio_importe(*r, 0, QStringLiteral("0"));
    ASSERT_EQ(::filas(r->lineas).size(), 1) << cuadros();
    EXPECT_EQ(r->total->text().trimmed(), QStringLiteral("0.00"));
    EXPECT_FALSE(r->monedas->isEnabled());

    r->lineas->setCurrentItem(r->lineas->topLevelItem(0));
    r->Eliminar1->trigger();
    dialogos.answerForm<Tdetalle1>([](Tdetalle1 &d) {
        d.importe->setText(QStringLiteral("0"));
        d.ok->click();
    });
    r->ACuenta1->trigger();
    ASSERT_EQ(::filas(r->lineas).size(), 1) << cuadros();
    EXPECT_TRUE(r->monedas->isEnabled());
}

// A stored receipt opened again to be changed keeps its client and, while
// it has lines, its currency: its lines were taken in that currency.
TEST_P(RecTest, AStoredReceiptWithLinesOpensWithItsCurrencyLocked)
{
    const int numero = a_cuenta_guardado(og->clientes1->doy_codigo(kAcme), 858, 150);
    ASSERT_FALSE(HasFailure());
    const auto r = abro_guardado(numero);
    EXPECT_EQ(r->monedas->currentData().toInt(), 858);
    EXPECT_FALSE(r->cliente->isEnabled());
    EXPECT_FALSE(r->monedas->isEnabled());
}

} // namespace

// A stored receipt opened to be changed and accepted as it stands, each of
// its instruments opened in its dialog and accepted as it stands too,
// leaves every stored row as it was.
TEST_P(RecTest, AReceiptOpenedAndAcceptedUnchangedLeavesEveryRowAsItWas)
{
    og->comisiones->salvo(kEmpresaDemo, 1.125);
    const int a = factura_de(kAcme, 1000); // 1220
    recibo &g = recibo_nuevo(og->clientes1->doy_codigo(kAcme), 858);
    ASSERT_EQ(agrego_facturas(g, *og->facturas, *og->comisiones, {a}, 858), QList<int>{a});
    ASSERT_EQ(g.get_item(0)->comision, 1.125);
    Pago *cheque = og->pagos->add();
    cheque->documento = QStringLiteral("CHEQUE DIFERIDO");
    cheque->IDBanco = 2;
    cheque->numero = QStringLiteral("A-1");
    cheque->moneda = 858;
    cheque->vencimiento = QDate(2024, 6, 10).startOfDay();
    cheque->importe = 1000.68; // with the dollars at the rate, 1220
    cheque->sucursal = QStringLiteral("CENTRO");
    cheque->librador = QStringLiteral("ACME");
    cheque->nro_cuenta = QStringLiteral("0012-3");
    Pago *dolares = og->pagos->add();
    dolares->documento = QStringLiteral("EFECTIVO");
    dolares->moneda = 840;
    dolares->tipocambio = 39.8765;
    dolares->importe = 5.5;
    ASSERT_TRUE(g.salvo()) << cuadros();
    const int numero = g.numero;
    const QStringList antes = todas_las_filas(db());

    const auto guardada = abro_guardado(numero);
    Trec &r = *guardada;
    for (int i = 0; i < r.pagos->topLevelItemCount(); ++i) {
        r.pagos->setCurrentItem(r.pagos->topLevelItem(i));
        dialogos.answerForm<Tpago>([this](Tpago &t) {
            EXPECT_EQ(acepto(t, t.ok).first, QString());
            EXPECT_EQ(t.result(), QDialog::Accepted);
        });
        r.Modificar2->trigger();
    }
    r.lineas->setCurrentItem(r.lineas->topLevelItem(0));
    dialogos.answerForm<Tdetalle1>([this](Tdetalle1 &d) { EXPECT_EQ(acepto(d, d.ok).first, QString()); });
    r.Modificar1->trigger();
    dialogos.answerForm<Tdef_com>([](Tdef_com &d) { d.BitBtn1->click(); });
    r.Comision1->trigger();
    EXPECT_EQ(acepto(r, r.ok).first, QString());
    EXPECT_EQ(r.result(), QDialog::Accepted) << cuadros();
    const QStringList despues = todas_las_filas(db());
    EXPECT_TRUE(despues == antes) << filas_cambiadas(antes, despues);
}

// A line's commission is offered with the decimals it has: the dialog
// accepted as it opens leaves it as it was.
TEST_P(RecTest, ALinesCommissionAcceptedUnchangedKeepsItsDecimals)
{
    const struct {
        double comision;
        const char *mostrada;
    } casos[] = {{1.125, "1.125"}, {2.5, "2.50"}, {0, "0.00"}};
    factura_de(kAcme, 1000);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mostrada);
        auto r = de_acme_con_pendientes();
        ASSERT_GT(r->lineas->topLevelItemCount(), 0);
        r->documento().get_item(0)->comision = c.comision;
        r->lineas->setCurrentItem(r->lineas->topLevelItem(0));
        dialogos.answerForm<Tdef_com>([&](Tdef_com &d) {
            EXPECT_EQ(d.valor->text(), QLatin1String(c.mostrada));
            d.BitBtn1->click();
        });
        r->Comision1->trigger();
        EXPECT_EQ(r->documento().get_item(0)->comision, c.comision);
        // Changed and cancelled, it stays too.
        r->lineas->setCurrentItem(r->lineas->topLevelItem(0)); // the list was rebuilt
        dialogos.answerForm<Tdef_com>([](Tdef_com &d) {
            d.valor->setText(QStringLiteral("9"));
            d.BitBtn2->click();
        });
        r->Comision1->trigger();
        EXPECT_EQ(r->documento().get_item(0)->comision, c.comision);
    }
}

// The line list shows a line's commission rate with the decimals it has (at
// least two), the rate it earns at: 1.125 % was shown as 1.12.
TEST_P(RecTest, TheLineListShowsTheCommissionRateItEarnsAt)
{
    const struct {
        double comision;
        const char *mostrada;
    } casos[] = {{1.125, "1.125"}, {2.5, "2.50"}, {0.333333, "0.333333"}};
    factura_de(kAcme, 1000);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mostrada);
        og->comisiones->salvo(kEmpresaDemo, c.comision);
        auto r = de_acme_con_pendientes();
        ASSERT_GT(r->lineas->topLevelItemCount(), 0);
        EXPECT_EQ(r->lineas->topLevelItem(0)->text(2).trimmed(), QLatin1String(c.mostrada));
    }
}

// With the desktop's font at one and a half times its size, the titles of
// the lines and of the payments ("Tipo Cambio", "Vencimiento", "Importe
// Convertido") still read whole.
TEST_P(RecTest, AtALargeFontTheColumnTitlesReadWhole)
{
    const LetraAgrandada letra(1.5);
    auto r = nuevo();
    miro(r.get(), QStringLiteral("rec_letra_grande"));
}

// With the desktop's font at one and a half times its size, the lists read
// every amount and date whole: a cheque of 120,493,827.16 showed as
// "1204938…" in the payments and its due date lost its year.
TEST_P(RecTest, AtALargeFontEveryAmountAndDateOfTheListsReadsWhole)
{
    const LetraAgrandada letra(1.5);
    factura_de(kAcme, 98765432.10); // 120493827.16
    auto r = de_acme_con_pendientes();
    dialogos.answerForm<Tpago>([](Tpago &p) {
        elijo(p.cmbDocumento, QStringLiteral("CHEQUE DIFERIDO"));
        p.cmbBanco->setCurrentIndex(p.cmbBanco->findText(QStringLiteral("BANCO ITAU")));
        p.edtNumero->setText(QStringLiteral("A-1"));
        p.mskVencimiento->setText(QStringLiteral("31/12/2026"));
        p.edtImporte->setText(QStringLiteral("120493827.16"));
        p.ok->click();
    });
    r->Agregar1->trigger();
    ASSERT_EQ(::filas(r->pagos).size(), 1) << cuadros();
    EXPECT_TRUE(::filas(r->pagos).value(0).contains(QLatin1String("120493827.16")));
    miro(r.get(), QStringLiteral("rec_importes_grandes"));
}
