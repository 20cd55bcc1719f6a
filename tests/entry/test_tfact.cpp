// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice form on the sample site, on both engines: CRTs taken through
// the chooser and turned into lines, manual lines, the ordered checks of OK
// (message and focused control), the debit note's references, and a saved
// invoice opened again to show it or to change it.
#include "qtprinters.h"
#include "sitiodemo.h"

#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "billing/reportes.h"
#include "billing/rtfrelleno.h"
#include "entry/combos.h"
#include "entry/reglasfactura.h"
#include "entry/tdetalleresguardo.h"
#include "entry/tfact.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tleo_conoc.h"
#include "entry/tsel_doc.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/paises.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QCoreApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString kOriental = QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A.");
const QString kPlata = QStringLiteral("CARGAS DEMO DEL PLATA LTDA.");
const QString kFrigorifico = QStringLiteral("FRIGORIFICO DEMO TACUAREMBO S.A.");

class FactTest : public SitioDemoTest {
protected:
    // The form as the main window opens it for a new document.
    std::unique_ptr<Tfact> nueva(bool debito = false)
    {
        og->facturas->inicializar();
        auto f = std::make_unique<Tfact>(objetos_entrada(*og));
        f->alta = true;
        f->fecha->setEnabled(true);
        f->fecha->setFecha(QDate::currentDate());
        f->cliente->setEnabled(true);
        f->cmbempresas->setEnabled(true);
        if (debito)
            f->formNotaDeDebito();
        return f;
    }

    // The form on a duplicate of a saved invoice, as the duplicate command
    // opens it: its lines and links, no key, no number.
    std::unique_ptr<Tfact> duplicado(int codigo)
    {
        og->facturas->cargo1(codigo);
        og->facturas->codigo = 0;
        og->facturas->numero = 0;
        auto d = std::make_unique<Tfact>(objetos_entrada(*og));
        d->alta = true;
        d->cargo_form();
        return d;
    }

    // Production, with ranges of the e-Ticket and e-Factura on behalf of a
    // third party, and the demo's third party a RUT holder.
    void por_cuenta_ajena_en_produccion()
    {
        ambiente(2);
        for (const char *tipo : {"131", "141"}) {
            og->tiposDocDgi->agregarCFE(QLatin1String(tipo));
            exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                      "desde, hasta, activo) values (9%1, '9000000%1', 'A', 1, 99999, '%1', "
                                      "'20240101', '20991231', 1)")
                           .arg(QLatin1String(tipo)));
        }
        og->configEFact->cargo();
        ::empresa &e = *og->empresas;
        ASSERT_TRUE(e.cargo(e.doy_codigo(kOriental)));
        e.TipoDocumentoDGI = 2;
        e.salvo();
    }

    // One envelope was posted, a CFE of that type with the third party's
    // fiscal section.
    void posteado_por_cuenta_ajena(const QString &tipo)
    {
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
        const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
        for (const QString &texto :
             {QStringLiteral("<TipoCFE>%1</TipoCFE>").arg(tipo), QStringLiteral("Compl_Fiscal_Data")})
            EXPECT_TRUE(sobre.contains(texto)) << texto.toStdString() << "\n" << sobre.toStdString();
    }

    // A peso invoice of ACME URUGUAY SA, saved: number 1, for a debit note
    // to refer to.
    void factura_a_referir()
    {
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("FLETE"), QStringLiteral("100"));
        EXPECT_EQ(acepto(*f).first, QString());
    }

    // The debit note refers to invoice numero (of that series when given)
    // through the document picker; the series the picker offered.
    QStringList refiero(Tfact &d, const QString &numero, const QString &serie = QString())
    {
        QStringList series;
        dialogos.clear();
        dialogos.answerForm<Tsel_doc>([&](Tsel_doc &s) {
            EXPECT_TRUE(s.windowTitle().isEmpty());
            series = items(s.serie);
            s.tipo->setCurrentIndex(s.tipo->findText(QStringLiteral("Factura")));
            if (!serie.isEmpty())
                s.serie->setCurrentIndex(s.serie->findText(serie));
            s.numero->setText(numero);
            s.Aceptar->click();
        });
        d.Agregar2->trigger();
        return series;
    }

    // A new export invoice (121) in dollars of the demo's export client, in
    // production with a range of its own; conditions, transport and
    // modality still to be chosen.
    std::unique_ptr<Tfact> exportacion_nueva()
    {
        ambiente(2);
        og->tiposDocDgi->agregarCFE(QStringLiteral("121"));
        efactConfig &config = *og->configEFact;
        TCae rango;
        rango.idDGI = QStringLiteral("90000001210");
        rango.serie = QStringLiteral("A");
        rango.nroInicio = 1;
        rango.nroFin = 99999;
        rango.tipoDocumento = QStringLiteral("121");
        rango.fechaInicio = QStringLiteral("20000101");
        rango.fechaVencimiento = QStringLiteral("20991231");
        rango.activo = 1;
        EXPECT_EQ(config.Caes.agrego(rango), QString());
        config.salvo();
        config.cargo();
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L."));
        elijo(f->tipoCFE, og->tiposDocDgi->doy_Nombre(QStringLiteral("121")));
        elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
        return f;
    }

    // A proforma in dollars with the CRTs UY0001001 and UY0001002, saved;
    // its key is og->facturas->codigo (0 when the save failed).
    std::unique_ptr<Tfact> proforma_con_dos_crts()
    {
        auto f = nueva();
        tomo(*f, kOriental, QStringLiteral("UY0001001"));
        tomo(*f, kOriental, QStringLiteral("UY0001002"));
        elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
        f->chkProforma->setChecked(true);
        EXPECT_EQ(acepto(*f).first, QString());
        return f;
    }

    // The saved invoice opened to be changed, as the modify command opens
    // it.
    std::unique_ptr<Tfact> abierta(int codigo)
    {
        og->facturas->cargo1(codigo);
        auto m = std::make_unique<Tfact>(objetos_entrada(*og));
        m->modifico = true;
        m->cargo_form();
        return m;
    }
    // Its first CRT taken off through the CRT list's menu.
    static void quito_primer_crt(Tfact &m)
    {
        m.crts->setCurrentItem(m.crts->topLevelItem(0));
        m.Eliminar1->trigger();
    }

    // A choice of the clerk: the item shown, then its change handler.
    static void elijo(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
        emit c->activated(c->currentIndex());
    }

    // The chooser answered: the company (when it may be chosen) and the CRT.
    void tomo(Tfact &f, const QString &empresa, const QString &numero, QStringList *empresasFijas = nullptr)
    {
        dialogos.answerForm<Tleo_conoc>([=](Tleo_conoc &c) {
            if (empresasFijas && !c.empresa->isEnabled())
                *empresasFijas << c.empresa->currentText();
            if (c.empresa->isEnabled()) {
                c.empresa->setCurrentIndex(c.empresa->findText(empresa));
                c.empresaChange();
            }
            c.crt->setCurrentIndex(c.crt->findText(numero));
            c.ok->click();
        });
        f.SelCRTClick();
    }

    // A manual line through its dialog, with a quantity when one is given.
    void linea(Tfact &f, const QString &texto, const QString &importe, int indicador = 3,
               const QString &cantidad = QString())
    {
        dialogos.answerForm<TfrmFacturaLinea>([=](TfrmFacturaLinea &d) {
            d.concepto->setText(texto);
            d.importe->setText(importe);
            if (!cantidad.isEmpty())
                d.cantidad->setText(cantidad);
            d.cboIva->setCurrentIndex(d.cboIva->findData(indicador));
            d.ok->click();
        });
        f.Agregar1Click();
    }

    int facturado(const QString &numero)
    {
        return scalar(db(), QStringLiteral("select facturado from TR600004 where numero = '%1'").arg(numero)).toInt();
    }

    // Clicks OK; the error shown (empty when none) and the control focused.
    std::pair<QString, QString> acepto(Tfact &f)
    {
        dialogos.clear();
        f.setResult(-1);
        f.ok->click();
        return {dialogos.texts(orv::MsgKind::Error).join(u'|'),
                f.focusWidget() ? f.focusWidget()->objectName() : QString()};
    }

    int cliente_nuevo(const QString &nombre, int pais, const QString &ciudad, int tipoDgi)
    {
        clientes &c = *og->clientes1;
        c.inicializo();
        c.Nombre = nombre;
        c.Direccion = QStringLiteral("CALLE 1");
        c.ciudad = ciudad;
        c.Pais = pais;
        c.TipoDocumento = 9;
        c.TipoDocumentoDGI = tipoDgi;
        c.NumeroDocumento = QStringLiteral("X1");
        c.facturacion = 1;
        EXPECT_TRUE(c.salvo(false));
        return c.Codigo;
    }
};
ORV_DB_TEST_SUITE(FactTest);

TEST_P(FactTest, CrtsBecomeLinesFilledFromTheCrtAndItsMicAndTheClientComesFromTheFirst)
{
    auto f = nueva();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Factura"));
    EXPECT_EQ(orden_tab(f.get()),
              (QStringList{"cliente",  "dir",         "tipoCFE",  "formaPago", "venc",  "fecha",       "monedas",
                           "compraID", "chkProforma", "lista",    "ref",       "ref2",  "cmbempresas", "adenda",
                           "crts",     "SelCRT",      "subtotal", "iva",       "total", "ok",          "cancelar"}));
    EXPECT_EQ(cabeceras(f->lista), (QStringList{"Concepto", "Cantidad", "Unid.", "Iva", "Importe"}));
    EXPECT_EQ(f->formaPago->currentText(), QStringLiteral("CREDITO"));
    EXPECT_TRUE(f->panelReferencias->isHidden());
    EXPECT_TRUE(f->panelExport->isHidden());

    QStringList fijas;
    tomo(*f, kOriental, QStringLiteral("UY0001001"), &fijas);
    EXPECT_EQ(dialogos.forms, QStringList{"leo_conoc"});
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    // Going abroad: the sender is the client.
    EXPECT_EQ(f->cliente->currentText(), kFrigorifico);
    EXPECT_EQ(f->dir->text(), QStringLiteral("RUTA 5 KM 390"));
    EXPECT_EQ(f->tipoCFE->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(f->cmbempresas->currentText(), kOriental);
    EXPECT_EQ(f->ref->text(), QStringLiteral("UY0001001"));
    EXPECT_EQ(::filas(f->crts),
              QStringList{"UY0001001|" + kFrigorifico + "|DISTRIBUIDORA DEMO PAMPA S.R.L.|" + kOriental});
    EXPECT_FALSE(f->tipoCFE->isEnabled()); // lines now
    const QStringList esperadas{
        "Flete internacional CRT UY0001001 de " + kFrigorifico + " a DISTRIBUIDORA DEMO PAMPA S.R.L.||| |   1480.00",
        "Mercaderia: CARNE BOVINA CONGELADA, CORTES SIN HUESO EN CAJAS DE CARTON DE 20 KG "
        "Temperatura de transporte: -18 C Lote 2291||| |",
        "Embarque en TACUAREMBO, frontera FRAY BENTOS, camion STP1234||| |",
        "Flete nacional hasta BUENOS AIRES|||22|    370.00",
    };
    EXPECT_EQ(::filas(f->lista), esperadas);
    // The line keeps its text as the CRT gives it.
    EXPECT_TRUE(f->documento().get_item(1)->concepto.contains(QStringLiteral("SIN HUESO\r\nEN CAJAS")));
    EXPECT_EQ(f->subtotal->text(), QStringLiteral("1850.00"));
    EXPECT_EQ(f->iva->text(), QStringLiteral("81.40"));
    EXPECT_EQ(f->total->text(), QStringLiteral("1931.40"));

    // The second CRT comes from the first one's company, of the client.
    tomo(*f, kPlata, QStringLiteral("UY0001002"), &fijas);
    EXPECT_EQ(fijas, QStringList{kOriental});
    EXPECT_EQ(f->cliente->currentText(), kFrigorifico);
    EXPECT_EQ(f->crts->topLevelItemCount(), 2);
    EXPECT_EQ(f->documento().Count(), 8);
    EXPECT_EQ(f->total->text(), QStringLiteral("3601.80"));

    // A manual line stays when a CRT goes; that CRT's lines go with it.
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    quito_primer_crt(*f);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);
    EXPECT_EQ(f->documento().Count(), 5);
    EXPECT_EQ(::filas(f->lista).last(), QStringLiteral("DESPACHO|||22|    100.00"));

    elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
    f->compraID->setText(QStringLiteral("OC-4471"));
    miro(f.get(), QStringLiteral("fact"));

    // Leaving without saving gives the CRTs back.
    f->cancelar->click();
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 0);
}

TEST_P(FactTest, TheChooserListsPendingCrtsAndACrtTakenElsewhereIsNotAdded)
{
    auto f = nueva();
    dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Seleccionar CRT"));
        EXPECT_EQ(items(c.empresa), (QStringList{kPlata, QStringLiteral("ORVELINA SA"), kOriental}));
        EXPECT_FALSE(c.ok->isEnabled());
        c.empresa->setCurrentIndex(c.empresa->findText(kPlata));
        c.empresaChange();
        EXPECT_EQ(items(c.crt), (QStringList{"BR0003001", "UY0004001"}));
        EXPECT_EQ(c.clientes->itemText(0), QString());
        EXPECT_TRUE(items(c.clientes).contains(QStringLiteral("COMERCIAL DEMO GAUCHA LTDA.")));
        // A client narrows the list.
        c.clientes->setCurrentIndex(c.clientes->findText(QStringLiteral("COMERCIAL DEMO GAUCHA LTDA.")));
        c.clientesChange();
        EXPECT_EQ(items(c.crt), (QStringList{"BR0003001", "UY0004001"}));
        c.clientes->setCurrentIndex(c.clientes->findText(QStringLiteral("LANERA DEMO DEL ESTE S.A.")));
        c.clientesChange();
        EXPECT_EQ(items(c.crt), QStringList{"UY0004001"});
        c.crt->setCurrentIndex(0);
        EXPECT_TRUE(c.ok->isEnabled());
        miro(&c, QStringLiteral("leo_conoc"));
        // Another workstation takes it meanwhile.
        exec(db(), QStringLiteral("update TR600004 set facturado = 1 where numero = 'UY0004001'"));
        c.ok->click();
    });
    f->SelCRTClick();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Warning)
                    .contains(QStringLiteral("El CRT UY0004001 ya fue tomado para otra factura, quizás desde otro "
                                             "puesto, y no se agrega a esta. Elija otro CRT.")))
        << cuadros();
    EXPECT_EQ(f->crts->topLevelItemCount(), 0);
    EXPECT_EQ(f->documento().Count(), 0);
    EXPECT_EQ(f->cliente->currentIndex(), -1);

    // No company chosen: told, the chooser stays open.
    dialogos.clear();
    dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &c) {
        c.empresa->setCurrentIndex(-1);
        c.ok->setEnabled(true);
        c.ok->click();
        EXPECT_EQ(c.result(), QDialog::Rejected);
    });
    f->SelCRTClick();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral(" Debe seleccionar la empresa ")});

    // A company without CRTs to invoice, preset by the form: told, no chooser.
    exec(db(), QStringLiteral("update TR600004 set facturado = 1 where 1=1"));
    dialogos.clear();
    f->cmbempresas->setCurrentIndex(f->cmbempresas->findText(kPlata));
    f->SelCRTClick();
    EXPECT_TRUE(dialogos.forms.isEmpty());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information),
              QStringList{QStringLiteral("La empresa seleccionada no tiene crts para facturar")});
}

// A CRT that cannot be made into lines once it is taken (its data, or the
// definition of the lines it makes, cannot be read: a table is gone, the
// database went away) is told, and goes back to the pending list: the
// invoice neither bills it without showing it nor keeps it from being chosen
// again, nor stays on behalf of the company the CRT put in "Por cuenta y
// orden de:" once that was shown.
TEST_P(FactTest, ACrtThatCannotBeMadeIntoLinesIsToldAndGoesBackToThePendingList)
{
    for (const QString &tabla : {QStringLiteral("TR600127"), QStringLiteral("TR600097")}) {
        SCOPED_TRACE(tabla.toStdString());
        auto f = nueva();
        const QString empresa = f->cmbempresas->currentText();
        exec(db(), QStringLiteral("alter table %1 rename to %1_aparte").arg(tabla));
        dialogos.clear();
        dialogos.answerForm<Tleo_conoc>([](Tleo_conoc &c) {
            c.empresa->setCurrentIndex(c.empresa->findText(kOriental));
            c.empresaChange();
            c.crt->setCurrentIndex(c.crt->findText(QStringLiteral("UY0001001")));
            c.ok->click();
        });
        EXPECT_NO_THROW(QTest::mouseClick(f->SelCRT, Qt::LeftButton));
        exec(db(), QStringLiteral("alter table %1_aparte rename to %1").arg(tabla));
        EXPECT_EQ(dialogos.forms, QStringList{"leo_conoc"});
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        ASSERT_EQ(errores.size(), 1) << cuadros();
        EXPECT_TRUE(errores.at(0).contains(tabla, Qt::CaseInsensitive)) << errores.at(0).toStdString();
        EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
        EXPECT_EQ(f->documento().crts.count(), 0);
        EXPECT_TRUE(f->documento().crts.tomados().isEmpty());
        EXPECT_EQ(f->crts->topLevelItemCount(), 0);
        EXPECT_EQ(f->documento().Count(), 0);
        EXPECT_EQ(f->cmbempresas->currentText(), empresa);
    }
}

// A CRT taken off while the database refuses to give it back is told, and
// the invoice keeps the CRT and its lines as the form shows them, instead of
// losing the lines the list still shows.
TEST_P(FactTest, ACrtThatCannotBeGivenBackKeepsItsLinesOnTheInvoice)
{
    auto f = nueva();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    const QStringList lineas = ::filas(f->lista);
    const int cuantas = f->documento().Count();
    ASSERT_GT(cuantas, 0);
    refuso_devolver_crts();
    dialogos.clear();
    EXPECT_NO_THROW(quito_primer_crt(*f));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1) << cuadros();
    EXPECT_EQ(f->documento().Count(), cuantas);
    EXPECT_EQ(::filas(f->lista), lineas);
    EXPECT_EQ(f->crts->topLevelItemCount(), 1);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);

    acepto_devolver_crts();
    f->cancelar->click();
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
}

// The chooser as the clerk works it, through its controls' signals: a
// client chosen before or after the company stays chosen, the client list
// offers a blank entry (any client) without choosing it, and a second CRT of
// the same client and company is offered with the company fixed.
TEST_P(FactTest, TheChooserKeepsTheClientChosenAndOffersTheSecondCrtOfTheSameClient)
{
    const QString kPampa = QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L.");
    auto f = nueva();
    QStringList vistos;
    dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &c) {
        // Nothing chosen at first; the blank entry heads the client list.
        EXPECT_EQ(c.clientes->currentIndex(), -1);
        EXPECT_EQ(c.clientes->itemText(0), QString());
        EXPECT_TRUE(c.empresa->isEnabled());
        // The client first: the CRTs it is a party of, of every company.
        elijo(c.clientes, kFrigorifico);
        EXPECT_EQ(items(c.crt), (QStringList{"BR0003001", "UY0001001", "UY0001002"}));
        // Then the company: the client stays, and the list is its CRTs
        // of that company.
        elijo(c.empresa, kOriental);
        EXPECT_EQ(c.clientes->currentText(), kFrigorifico);
        EXPECT_EQ(items(c.crt), (QStringList{"UY0001001", "UY0001002"}));
        EXPECT_EQ(items(c.clientes), (QStringList{QString(), kPampa, kFrigorifico}));
        // Another company whose CRTs do not name that client: none listed,
        // the client still shown.
        elijo(c.empresa, kPlata);
        EXPECT_EQ(items(c.crt), QStringList{"BR0003001"});
        EXPECT_EQ(c.clientes->currentText(), kFrigorifico);
        // The blank entry: any client of the company.
        elijo(c.empresa, kOriental);
        elijo(c.clientes, QString());
        EXPECT_EQ(items(c.crt), (QStringList{"AR0002001", "UY0001001", "UY0001002"}));
        elijo(c.clientes, kFrigorifico);
        elijo(c.crt, QStringLiteral("UY0001001"));
        EXPECT_TRUE(c.ok->isEnabled());
        c.ok->click();
    });
    f->SelCRTClick();
    ASSERT_EQ(f->crts->topLevelItemCount(), 1) << cuadros();
    EXPECT_EQ(f->cliente->currentText(), kFrigorifico);
    EXPECT_EQ(f->cmbempresas->currentText(), kOriental);

    // The second CRT of the same client and company: the chooser comes up
    // with the company fixed and the invoice's client chosen.
    dialogos.clear();
    dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &c) {
        EXPECT_FALSE(c.empresa->isEnabled());
        EXPECT_EQ(c.empresa->currentText(), kOriental);
        EXPECT_EQ(c.clientes->currentText(), kFrigorifico);
        vistos = items(c.crt);
        elijo(c.crt, QStringLiteral("UY0001002"));
        c.ok->click();
    });
    f->SelCRTClick();
    EXPECT_EQ(dialogos.forms, QStringList{"leo_conoc"});
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(vistos, QStringList{"UY0001002"});
    EXPECT_EQ(f->crts->topLevelItemCount(), 2);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);
}

// The transport program may give two clients one name, or names differing
// only in case (the invoice shows both in capitals): the chooser lists the
// CRTs of the invoice's client, by its code, and keeps that client when the
// company is chosen.
TEST_P(FactTest, TheChooserListsTheCrtsOfTheInvoicesClientWhenAnotherBearsItsName)
{
    const int frigorifico = og->clientes1->doy_codigo(kFrigorifico);
    const int lanera = og->clientes1->doy_codigo(QStringLiteral("LANERA DEMO DEL ESTE S.A."));
    ASSERT_GT(frigorifico, 0);
    ASSERT_GT(lanera, 0);
    for (const QString &nombre : {kFrigorifico, QStringLiteral("Frigorifico Demo Tacuarembo S.A.")}) {
        SCOPED_TRACE(nombre.toStdString());
        exec(db(), QStringLiteral("update iclientes set nombre = '%1' where codigo = %2").arg(nombre).arg(lanera));
        auto f = nueva();
        f->cliente->setCurrentIndex(-1);
        selecciono_objeto_combo(lanera, f->cliente);
        ASSERT_GE(f->cliente->currentIndex(), 0);
        emit f->cliente->activated(f->cliente->currentIndex());
        QStringList deCualquiera, deLaEmpresa;
        int elegido = -1;
        dialogos.clear();
        dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &c) {
            deCualquiera = items(c.crt);
            elijo(c.empresa, kOriental);
            deLaEmpresa = items(c.crt);
            elegido = c.codigo_cliente();
            elijo(c.crt, QStringLiteral("AR0002001"));
            c.ok->click();
        });
        f->SelCRTClick();
        EXPECT_EQ(deCualquiera, (QStringList{"AR0002001", "UY0004001"}));
        EXPECT_EQ(deLaEmpresa, QStringList{"AR0002001"});
        EXPECT_EQ(elegido, lanera);
        EXPECT_EQ(f->crts->topLevelItemCount(), 1) << cuadros();
        EXPECT_EQ(doy_objeto_combo(f->cliente), lanera);
        f->cancelar->click();
        exec(db(), QStringLiteral("update TR600004 set facturado = 0 where 1=1"));
    }
}

// An agency that invoices for one company only: the chooser comes up with
// that company chosen, and so with its CRTs to invoice listed, as when the
// clerk chooses it.
TEST_P(FactTest, TheChooserOfTheOnlyCompanyListsItsCrtsAtOnce)
{
    exec(db(), QStringLiteral("update TR600110 set facturacion = 0 where nombre <> '%1'").arg(kOriental));
    auto f = nueva();
    ASSERT_EQ(f->cmbempresas->currentIndex(), -1);
    QStringList listados, partes;
    dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &c) {
        EXPECT_EQ(items(c.empresa), QStringList{kOriental});
        EXPECT_EQ(c.empresa->currentText(), kOriental);
        listados = items(c.crt);
        partes = items(c.clientes);
        c.crt->setCurrentIndex(c.crt->findText(QStringLiteral("UY0001002")));
        c.ok->click();
    });
    f->SelCRTClick();
    EXPECT_EQ(listados, (QStringList{"AR0002001", "UY0001001", "UY0001002"}));
    EXPECT_EQ(partes.value(0), QString());
    EXPECT_TRUE(partes.contains(kFrigorifico));
    ASSERT_EQ(f->crts->topLevelItemCount(), 1) << cuadros();
    EXPECT_EQ(f->crts->topLevelItem(0)->text(0), QStringLiteral("UY0001002"));
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);
}

// Older releases cleared a CRT's flag when the clerk took it off a saved
// invoice, and left it so when the change was then cancelled: the invoice
// still bills the CRT, but the chooser offers it as not invoiced. Taking it
// into another invoice is refused and the CRT is flagged again, so that
// the shipment is not billed twice; once that invoice is annulled the CRT
// is taken as any other.
TEST_P(FactTest, ACrtAnInvoiceBillsIsNotTakenAgainWhenAnOlderReleaseLeftItUnflagged)
{
    auto a = nueva();
    tomo(*a, kOriental, QStringLiteral("UY0001001"));
    elijo(a->monedas, QStringLiteral("DOLARES AMERICANOS"));
    ASSERT_EQ(acepto(*a).first, QString());
    const int original = og->facturas->codigo;
    exec(db(), QStringLiteral("update TR600004 set facturado = 0 where numero = 'UY0001001'"));
    const int empresa = og->empresas->doy_codigo(kOriental);
    ASSERT_TRUE(og->reportes->crts_pendientes(empresa, 0).crts.contains(QStringLiteral("UY0001001")));

    auto f = nueva();
    dialogos.clear();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning),
              QStringList{QStringLiteral(
                  "El CRT UY0001001 ya se factura en otra factura y no se agrega a esta. Elija otro CRT.")})
        << cuadros();
    EXPECT_EQ(f->crts->topLevelItemCount(), 0);
    EXPECT_EQ(f->documento().Count(), 0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    EXPECT_FALSE(og->reportes->crts_pendientes(empresa, 0).crts.contains(QStringLiteral("UY0001001")));

    ASSERT_EQ(og->facturas->anular(original), QString());
    dialogos.clear();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Warning).isEmpty()) << cuadros();
    EXPECT_EQ(f->crts->topLevelItemCount(), 1);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
}

// A company may number its CRTs per country, so one number can name two of
// its CRTs. Each entry of the chooser is its own CRT: taking the number twice
// takes both, never the same one again.
TEST_P(FactTest, TwoCrtsOfOneCompanyWithOneNumberAreEachTakenFromTheirOwnEntry)
{
    crt &c = *og->crts;
    const int empresa = og->empresas->doy_codigo(kOriental);
    const int primero = c.doy_codigo(QStringLiteral("UY0001001"), empresa);
    ASSERT_GT(primero, 0);
    ASSERT_TRUE(c.cargo(primero));
    c.poner_id_cero();
    c.Monto_Flete = 777;
    ASSERT_NO_THROW(c.salvo());
    const int segundo = c.Codigo;
    ASSERT_NE(segundo, primero);

    auto f = nueva();
    QStringList listados;
    dialogos.answerForm<Tleo_conoc>([&](Tleo_conoc &d) {
        elijo(d.empresa, kOriental);
        listados = items(d.crt);
        elijo(d.crt, QStringLiteral("UY0001001"));
        d.ok->click();
    });
    f->SelCRTClick();
    EXPECT_EQ(listados.count(QStringLiteral("UY0001001")), 2);
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Warning).isEmpty()) << cuadros();
    const fact_crt &links = f->documento().crts;
    ASSERT_EQ(links.count(), 2);
    EXPECT_EQ((QSet<int>{links.getitem(0)->crt, links.getitem(1)->crt}), (QSet<int>{primero, segundo}));
    for (const int cod : {primero, segundo})
        EXPECT_EQ(scalar(db(), QStringLiteral("select facturado from TR600004 where codigo = %1").arg(cod)).toInt(), 1);
}

TEST_P(FactTest, ManualLinesAreCutAtTheLineWidthAndOnlyTheFirstCarriesTheAmount)
{
    og->configuracion->caractlinea = 20;
    auto f = nueva();
    linea(*f, QStringLiteral("TRASLADO DE CONTENEDOR VACIO AL PUERTO"), QStringLiteral("250"));
    EXPECT_EQ(::filas(f->lista),
              (QStringList{"TRASLADO DE|||22|    250.00", "CONTENEDOR VACIO AL||| |", "PUERTO||| |"}));
    const item_factura *segunda = f->documento().get_item(1);
    EXPECT_EQ(segunda->importe, 0);
    EXPECT_EQ(segunda->ivaIndicador, 0);
    EXPECT_FALSE(segunda->iva);

    // Changed through the same dialog; removed without asking.
    f->lista->setCurrentItem(f->lista->topLevelItem(0));
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Modificar linea"));
        EXPECT_EQ(d.importe->text(), QStringLiteral("250.00"));
        d.importe->setText(QStringLiteral("300"));
        d.ok->click();
    });
    f->Modificar1->trigger();
    EXPECT_EQ(f->subtotal->text(), QStringLiteral("300.00"));
    EXPECT_EQ(f->iva->text(), QStringLiteral("66.00"));
    f->lista->setCurrentItem(f->lista->topLevelItem(2));
    f->Eliminar2->trigger();
    EXPECT_EQ(f->lista->topLevelItemCount(), 2);
}

// A double click on a line opens it to be changed, as "Modificar" does; on
// a numbered invoice, shown or opened to change its addenda, it opens
// nothing and the lines stay.
TEST_P(FactTest, ADoubleClickOnALineChangesItUnlessTheInvoiceIsNumbered)
{
    const auto doble_click = [](Tfact &f, int fila) {
        QTreeWidgetItem *item = f.lista->topLevelItem(fila);
        f.lista->setCurrentItem(item);
        emit f.lista->itemDoubleClicked(item, 0);
    };
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("FLETE"), QStringLiteral("100"));
    linea(*f, QStringLiteral("ESTADIA"), QStringLiteral("50"));
    dialogos.forms.clear();
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Modificar linea"));
        EXPECT_EQ(d.importe->text(), QStringLiteral("50.00"));
        d.importe->setText(QStringLiteral("60"));
        d.ok->click();
    });
    doble_click(*f, 1);
    EXPECT_EQ(dialogos.forms.size(), 1);
    EXPECT_EQ(::filas(f->lista).size(), 2);
    EXPECT_EQ(f->subtotal->text(), QStringLiteral("160.00"));
    EXPECT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    f.reset();

    for (const bool modifico : {false, true}) {
        SCOPED_TRACE(modifico ? "opened to change" : "shown");
        ASSERT_TRUE(og->facturas->cargo1(codigo));
        Tfact m(objetos_entrada(*og));
        m.modifico = modifico;
        m.cargo_form();
        dialogos.forms.clear();
        doble_click(m, 0);
        EXPECT_TRUE(dialogos.forms.isEmpty()) << dialogos.forms.join(u',').toStdString();
        EXPECT_EQ(::filas(m.lista).size(), 2);
        EXPECT_EQ(m.subtotal->text(), QStringLiteral("160.00"));
    }
}

// Every line is stored at the VAT rate of the invoice's date, the one its
// CFE carries, which the paper print and a credit note of the line take from
// it. Here the basic rate has a later row (20 % from tomorrow): the national
// freight share of a CRT, a typed line and a changed one are stored at 22 %.
TEST_P(FactTest, LinesAreStoredAtTheRateOfTheInvoicesDate)
{
    tasa_basica_desde_manana(20);
    auto f = nueva();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    linea(*f, QStringLiteral("ESTADIA"), QStringLiteral("50"));
    f->lista->setCurrentItem(f->lista->topLevelItem(f->lista->topLevelItemCount() - 1));
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        d.importe->setText(QStringLiteral("60"));
        d.ok->click();
    });
    f->Modificar1->trigger();
    EXPECT_EQ(f->iva->text(), QStringLiteral("116.60"));
    EXPECT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select concepto, TasaIVA from TR000044 where numero = %1 and ivaIndicador = 3 "
                                   "order by item")
                        .arg(og->facturas->codigo)),
              (QStringList{"Flete nacional hasta BUENOS AIRES|22", "DESPACHO|22", "ESTADIA|22"}));
}

// The basic rate went from 20 % to 22 % today. The clerk types the lines and
// then dates the invoice back to yesterday, and forward again: the rate
// column and the totals follow the date at once, and OK stores the total
// the form showed.
TEST_P(FactTest, TheRatesAndTotalsShownFollowTheDateTypedAfterTheLines)
{
    const QDate hoy = QDate::currentDate(), ayer = hoy.addDays(-1);
    const auto ymd = [](const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    exec(db(), QStringLiteral("update DGI00013 set tasa = 20, hasta = '%1' where codigo = 3").arg(ymd(ayer)));
    exec(db(), QStringLiteral("insert into DGI00013 (codigo, orden, desde, hasta, tasa) "
                              "values (3, 1, '%1', '20991231', 22)")
                   .arg(ymd(hoy)));
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    linea(*f, QStringLiteral("ESTADIA"), QStringLiteral("50"), 1);
    const struct {
        QDate fecha;
        const char *tasa, *iva, *total;
    } casos[] = {{ayer, "20", "20.00", "170.00"}, {hoy, "22", "22.00", "172.00"}, {ayer, "20", "20.00", "170.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        f->fecha->setText(c.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f->lista->topLevelItem(0)->text(3), QLatin1String(c.tasa));
        EXPECT_EQ(f->iva->text(), QLatin1String(c.iva));
        EXPECT_EQ(f->total->text(), QLatin1String(c.total));
    }
    ASSERT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select total from TR000043 where codigo = %1").arg(og->facturas->codigo)),
              QStringList{"170"});
}

// A line changed while its VAT rate cannot be read (the rates' table is
// gone, the database went away) is told, and left with "Cancelar" it stays as
// it was: the invoice never holds the new amount and indicator at the former
// rate, unseen in its list.
TEST_P(FactTest, ALineChangedWhileItsRateCannotBeReadStaysAsItWas)
{
    auto f = nueva();
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    const QStringList antes = ::filas(f->lista);
    f->lista->setCurrentItem(f->lista->topLevelItem(0));
    dialogos.answerForm<TfrmFacturaLinea>([this](TfrmFacturaLinea &d) {
        d.importe->setText(QStringLiteral("200"));
        d.cboIva->setCurrentIndex(d.cboIva->findData(1));
        exec(db(), "alter table DGI00013 rename to DGI00013_aparte");
        dialogos.clear();
        EXPECT_NO_THROW(d.ok->click());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1) << cuadros();
        EXPECT_EQ(d.result(), 0);
        exec(db(), "alter table DGI00013_aparte rename to DGI00013");
        d.cancelar->click();
    });
    f->Modificar1->trigger();
    ASSERT_EQ(f->documento().Count(), 1);
    EXPECT_EQ(f->documento().get_item(0)->importe, 100);
    EXPECT_EQ(f->documento().get_item(0)->ivaIndicador, 3);
    EXPECT_EQ(::filas(f->lista), antes);
}

// An advance taken back is a line of indicator 7 (non-billable negative),
// typed with its amount positive: the line shows it negative, and the
// totals take it off, as the invoice's CFE does.
TEST_P(FactTest, AnAdvanceTakenBackShowsNegativeAndComesOffTheTotal)
{
    og->indicadores->set_activo(7, true);
    auto f = nueva();
    linea(*f, QStringLiteral("FLETE"), QStringLiteral("1000"));
    linea(*f, QStringLiteral("ANTICIPO RECIBIDO"), QStringLiteral("150"), 7);
    EXPECT_EQ(::filas(f->lista), (QStringList{"FLETE|||22|   1000.00", "ANTICIPO RECIBIDO||| |   -150.00"}));
    EXPECT_EQ(f->subtotal->text(), QStringLiteral("850.00"));
    EXPECT_EQ(f->iva->text(), QStringLiteral("220.00"));
    EXPECT_EQ(f->total->text(), QStringLiteral("1070.00"));
}

// Where amounts are unit prices, a line shows the amount its document adds
// (the quantity times the price to 4 decimals, then to the cent), so the
// rows add up to the subtotal: 2.5 x 0.40202 is 1.00505, added as 1.00, and
// 3 x 0.338333 is 1.014999, added as 1.02.
TEST_P(FactTest, AUnitPriceLineShowsTheAmountItsDocumentAdds)
{
    og->configuracion->cantidadPorImporte = true;
    auto f = nueva();
    const struct {
        const char *cantidad, *precio, *importe;
    } casos[] = {{"2.5", "0.40202", "1.00"}, {"3", "0.338333", "1.02"}};
    for (const auto &c : casos) {
        dialogos.answerForm<TfrmFacturaLinea>([&](TfrmFacturaLinea &d) {
            d.concepto->setText(QStringLiteral("FLETE"));
            d.importe->setText(QLatin1String(c.precio));
            d.cantidad->setText(QLatin1String(c.cantidad));
            d.cboIva->setCurrentIndex(d.cboIva->findData(3));
            d.ok->click();
        });
        f->Agregar1Click();
    }
    og->configuracion->cantidadPorImporte = false;
    ASSERT_EQ(f->lista->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f->lista->topLevelItem(i)->text(4).trimmed(), QLatin1String(casos[i].importe)) << i;
    EXPECT_EQ(f->subtotal->text(), QStringLiteral("2.02"));
}

// A line stored longer than the box now takes (a line width over 240 made
// such lines, and SQLite keeps them) is shown whole: the dialog accepted to
// change the amount leaves its text as it was instead of cutting it.
TEST_P(FactTest, ALineStoredLongerThanTheBoxKeepsItsTextWhenChanged)
{
    item_factura l;
    l.concepto = QString(280, u'V');
    l.importe = 100;
    l.ivaIndicador = 3;
    TfrmFacturaLinea d(*og->conceptos, *og->indicadores, *og->configuracion);
    d.Item = &l;
    d.cargo_form();
    EXPECT_EQ(d.concepto->text(), QString(280, u'V'));
    d.importe->setText(QStringLiteral("150"));
    d.ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(l.concepto, QString(280, u'V'));
    EXPECT_EQ(l.importe, 150);
}

// References stored longer than their boxes take (the columns hold 100
// characters, the boxes 50; SQLite keeps a purchase identifier past its 50)
// are shown whole, and the invoice accepted as it stands keeps them whole.
TEST_P(FactTest, ReferencesStoredLongerThanTheBoxesAreKeptWhenAccepted)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    const QString ref = QStringLiteral("BL MVD-") + QString(63, u'7'), ref2 = QString(100, u'R');
    const QString compra = engine() == QLatin1String("SQLITE") ? QString(80, u'C') : QString(50, u'C');
    exec(db(), QStringLiteral("update TR000043 set referencia = '%1', referencia_2 = '%2', CompraID = '%3' "
                              "where codigo = %4")
                   .arg(ref, ref2, compra)
                   .arg(codigo));
    auto m = abierta(codigo);
    EXPECT_EQ((QStringList{m->ref->text(), m->ref2->text(), m->compraID->text()}), (QStringList{ref, ref2, compra}));
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(m->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(
        filas(QStringLiteral("select referencia, referencia_2, CompraID from TR000043 where codigo = %1").arg(codigo)),
        QStringList{ref + u'|' + ref2 + u'|' + compra});
}

// Lines typed to the full are stored with the invoice: a new line is broken
// into lines no longer than a line's column holds (240 characters) even
// when the line width is set wider, and a changed line's box takes no more,
// so no engine refuses the invoice and none keeps more than declared. The
// withholding line's box takes as much.
TEST_P(FactTest, LinesTypedToTheFullAreStoredWithinTheirColumn)
{
    og->configuracion->caractlinea = 300;
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringList(60, QStringLiteral("PALABRAXX")).join(u' '), QStringLiteral("100"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("50"));
    f->lista->setCurrentItem(f->lista->topLevelItem(f->lista->topLevelItemCount() - 1));
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        d.concepto->clear();
        QTest::keyClicks(d.concepto, QString(300, u'M'));
        d.ok->click();
    });
    f->Modificar1->trigger();
    EXPECT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select length(concepto) from TR000044 where numero = %1 order by item")
                        .arg(og->facturas->codigo)),
              (QStringList{"239", "239", "119", "240"}));

    auto g = nueva();
    g->tipoCFE->addItem(QStringLiteral("E-Resguardo"));
    g->tipoCFE->setCurrentIndex(g->tipoCFE->count() - 1);
    dialogos.answerForm<TDetalleResguardo>([](TDetalleResguardo &d) {
        QTest::keyClicks(d.concepto, QString(300, u'R'));
        d.CodRet->setText(QStringLiteral("2183114"));
        d.tasa->setText(QStringLiteral("7"));
        d.MntSujetoaRet->setText(QStringLiteral("1500"));
        d.Aceptar->click();
    });
    g->Agregar1Click();
    ASSERT_EQ(g->documento().Count(), 1);
    EXPECT_EQ(g->documento().get_item(0)->concepto, QString(240, u'R'));
}

// A description pasted from a mail keeps no line break: the invoice stores
// one line of text, as the CFE and the listing files take it, with a blank
// where the break was.
TEST_P(FactTest, APastedDescriptionIsStoredAsOneLine)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    f->lista->setCurrentItem(f->lista->topLevelItem(0));
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        QGuiApplication::clipboard()->setText(QStringLiteral("Traslado de\r\ncontenedor\tvacio"));
        d.concepto->selectAll();
        d.concepto->paste();
        d.ok->click();
    });
    f->Modificar1->trigger();
    EXPECT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select concepto from TR000044 where numero = %1").arg(og->facturas->codigo)),
              QStringList{QStringLiteral("TRASLADO DE CONTENEDOR VACIO")});
}

TEST_P(FactTest, AWithholdingTypeTakesItsLinesFromTheRetentionDialogAndShowsNoVat)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    // A catalogue that offers the e-Resguardo under the invoice's letter.
    f->tipoCFE->addItem(QStringLiteral("E-Resguardo"));
    f->tipoCFE->setCurrentIndex(f->tipoCFE->count() - 1);
    dialogos.answerForm<TDetalleResguardo>([](TDetalleResguardo &d) {
        d.concepto->setText(QStringLiteral(" RETENCION IRAE "));
        d.CodRet->setText(QStringLiteral("2183114"));
        d.tasa->setText(QStringLiteral("7"));
        d.MntSujetoaRet->setText(QStringLiteral("1500"));
        d.Anulacion->setChecked(true);
        d.NroResguardo->setText(QStringLiteral("15"));
        d.Aceptar->click();
    });
    f->Agregar1Click();
    ASSERT_EQ(f->documento().Count(), 2);
    const item_factura *l = f->documento().get_item(1);
    EXPECT_EQ(l->concepto, QStringLiteral("RETENCION IRAE"));
    EXPECT_EQ(l->CodRet, QStringLiteral("2183114"));
    EXPECT_EQ(l->ValRetPerc, 105);
    EXPECT_EQ(l->importe, 105);
    EXPECT_EQ(l->TasaIVA, 15); // the withholding it annuls
    EXPECT_FALSE(l->iva);
    EXPECT_EQ(l->ivaIndicador, 0);
    // No VAT, whatever the lines hold.
    EXPECT_EQ(f->iva->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->total->text(), f->subtotal->text());

    // Changed through the same dialog, filled from the line.
    f->lista->setCurrentItem(f->lista->topLevelItem(1));
    dialogos.answerForm<TDetalleResguardo>([](TDetalleResguardo &d) {
        EXPECT_EQ(d.tasa->text(), QStringLiteral("7.00"));
        EXPECT_EQ(d.MntSujetoaRet->text(), QStringLiteral("1500.00"));
        EXPECT_TRUE(d.Anulacion->isChecked());
        EXPECT_EQ(d.NroResguardo->text(), QStringLiteral("15"));
        d.MntSujetoaRet->setText(QStringLiteral("2000"));
        d.Anulacion->setChecked(false);
        d.Aceptar->click();
    });
    f->Modificar1->trigger();
    EXPECT_EQ(l->importe, 140);
    EXPECT_EQ(l->MntSujetoaRet, 2000);
    EXPECT_EQ(l->TasaIVA, 0);
}

// A receipt that annuls an earlier one takes that withholding off, as its
// CFE does: the line list, the totals and the stored total agree with it.
TEST_P(FactTest, AnAnnullingWithholdingLineComesOffTheTotals)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    f->tipoCFE->addItem(QStringLiteral("E-Resguardo"));
    f->tipoCFE->setCurrentIndex(f->tipoCFE->count() - 1);
    const auto retencion = [&](const QString &sujeto, const QString &anulado) {
        dialogos.answerForm<TDetalleResguardo>([&](TDetalleResguardo &d) {
            d.concepto->setText(QStringLiteral("RETENCION IRAE"));
            d.CodRet->setText(QStringLiteral("2183114"));
            d.tasa->setText(QStringLiteral("7"));
            d.MntSujetoaRet->setText(sujeto);
            d.Anulacion->setChecked(!anulado.isEmpty());
            d.NroResguardo->setText(anulado);
            d.Aceptar->click();
        });
        f->Agregar1Click();
    };
    retencion(QStringLiteral("2000"), QString());
    retencion(QStringLiteral("1500"), QStringLiteral("15"));
    ASSERT_EQ(f->documento().Count(), 2);
    EXPECT_EQ(f->lista->topLevelItem(0)->text(4).trimmed(), QStringLiteral("140.00"));
    EXPECT_EQ(f->lista->topLevelItem(1)->text(4).trimmed(), QStringLiteral("-105.00"));
    EXPECT_EQ(f->subtotal->text(), QStringLiteral("35.00"));
    EXPECT_EQ(f->total->text(), QStringLiteral("35.00"));
    f->chkProforma->setChecked(true);
    EXPECT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select total from TR000043 where codigo = %1").arg(og->facturas->codigo)),
              QStringList{QStringLiteral("35")});
    EXPECT_EQ(og->facturas->valores_impresion().fijos.value(QStringLiteral("sbt")).trimmed(),
              og->facturas->valores_impresion().fijos.value(QStringLiteral("total")).trimmed());
}

// The shared invoice keeps the type of the document it held last: a new
// document's VAT, total and OK check go by the type chosen in the form.
TEST_P(FactTest, TheTotalsAndTheirCheckGoByTheTypeChosenNotByTheDocumentHeldBefore)
{
    const QString resguardo = QStringLiteral("E-Resguardo");
    const auto retencion = [&](Tfact &f, const QString &sujeto, const QString &anulado) {
        dialogos.answerForm<TDetalleResguardo>([&](TDetalleResguardo &d) {
            d.concepto->setText(QStringLiteral("RETENCION IRAE"));
            d.CodRet->setText(QStringLiteral("2183114"));
            d.tasa->setText(QStringLiteral("7"));
            d.MntSujetoaRet->setText(sujeto);
            d.Anulacion->setChecked(!anulado.isEmpty());
            d.NroResguardo->setText(anulado);
            d.Aceptar->click();
        });
        f.Agregar1Click();
    };
    // A document of the type (a withholding receipt, else the type offered)
    // with its lines, before OK.
    const auto documento = [&](bool deResguardo, const std::function<void(Tfact &)> &lineas) {
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        if (deResguardo) {
            f->tipoCFE->addItem(resguardo);
            f->tipoCFE->setCurrentIndex(f->tipoCFE->count() - 1);
        }
        lineas(*f);
        f->chkProforma->setChecked(true);
        return f;
    };
    const struct {
        const char *caso;
        bool antesResguardo; // the document saved before
        bool resguardo;      // the new one
        std::function<void(Tfact &)> lineas;
        const char *iva;
        const char *total;
        QString error;
    } casos[] = {
        {"a withholding receipt annulling more than it withholds, after an invoice", false, true,
         [&](Tfact &f) {
             retencion(f, QStringLiteral("2000"), QString());
             retencion(f, QStringLiteral("3000"), QStringLiteral("15"));
         },
         "0.00", "-70.00", QStringLiteral("Factura sin importes o total negativo. No se puede Facturar")},
        {"an invoice after a withholding receipt", true, false,
         [&](Tfact &f) { linea(f, QStringLiteral("FLETE"), QStringLiteral("1000")); }, "220.00", "1220.00", QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto antes = documento(c.antesResguardo, [&](Tfact &f) {
            if (c.antesResguardo)
                retencion(f, QStringLiteral("2000"), QString());
            else
                linea(f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        });
        ASSERT_EQ(acepto(*antes).first, QString());
        const int guardados = filas(QStringLiteral("select codigo from TR000043")).size();
        auto f = documento(c.resguardo, c.lineas);
        EXPECT_EQ(f->iva->text(), QLatin1String(c.iva));
        EXPECT_EQ(f->total->text(), QLatin1String(c.total));
        EXPECT_EQ(acepto(*f).first, c.error);
        EXPECT_EQ(filas(QStringLiteral("select codigo from TR000043")).size(), guardados + (c.error.isEmpty() ? 1 : 0));
    }
}

TEST_P(FactTest, InProductionTheTypesOfferedAreThoseOfTheReceiverTheCfeNames)
{
    // The client's document for the tax authority decides whom the CFE
    // names, so it decides between e-Factura and e-Ticket, whatever the
    // transport master's own document type says.
    og->configEFact->Ambiente = 2;
    const int uruguay = og->paises1->doy_codigo(QStringLiteral("URUGUAY"));
    const struct {
        const char *nombre;
        int local, dgi;
        const char *ofrecido, *nunca;
    } casos[] = {
        {"CON RUT PARA DGI SA", 9, 2, "E-Factura", "E-Ticket"},
        {"CON CEDULA PARA DGI SA", tdRut, 3, "E-Ticket", "E-Factura"},
        {"CON RUT EN AMBOS SA", tdRut, 2, "E-Factura", "E-Ticket"},
    };
    for (const auto &c : casos) {
        cliente_nuevo(QLatin1String(c.nombre), uruguay, QStringLiteral("SALTO"), c.dgi);
        og->clientes1->TipoDocumento = c.local;
        ASSERT_TRUE(og->clientes1->salvo(false));
    }
    auto f = nueva();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        elijo(f->cliente, QLatin1String(c.nombre));
        EXPECT_TRUE(items(f->tipoCFE).contains(QLatin1String(c.ofrecido)))
            << items(f->tipoCFE).join(u',').toStdString();
        EXPECT_FALSE(items(f->tipoCFE).contains(QLatin1String(c.nunca)));
    }
}

TEST_P(FactTest, OkChecksInOrderShowingTheFirstFailureAndFocusingItsControl)
{
    const int sinPais = cliente_nuevo(QStringLiteral("SIN PAIS SA"), 0, QStringLiteral("SALTO"), 4);
    const int sinCiudad = cliente_nuevo(QStringLiteral("SIN CIUDAD SA"),
                                        og->paises1->doy_codigo(QStringLiteral("URUGUAY")), QStringLiteral(" "), 4);
    const int sinTipo = cliente_nuevo(QStringLiteral("SIN TIPO SA"), og->paises1->doy_codigo(QStringLiteral("URUGUAY")),
                                      QStringLiteral("SALTO"), 0);
    ASSERT_TRUE(sinPais > 0 && sinCiudad > 0 && sinTipo > 0);
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString manana = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char *caso;
        std::function<void(Tfact &)> prepara;
        const char *error, *foco;
    } casos[] = {
        {"no client", [](Tfact &) {}, "Debe seleccionar Cliente", "cliente"},
        {"bad date", [](Tfact &f) { f.fecha->setText(QStringLiteral("31/02/2024")); }, "Fecha de Factura incorrecta",
         "fecha"},
        {"bad due date", [](Tfact &f) { f.venc->setText(QStringLiteral("00/00/0000")); },
         "Vencimiento de Factura incorrecta", "venc"},
        {"no currency", [](Tfact &f) { f.monedas->setCurrentIndex(-1); }, "Debe seleccionar Moneda de Factura",
         "monedas"},
        {"no lines",
         [](Tfact &f) {
             f.documento().bajo_items();
             f.refresco_lineas();
         },
         "Factura sin importes o total negativo. No se puede Facturar", ""},
        {"total exactly 0", [](Tfact &f) { f.documento().get_item(0)->importe = 0; },
         "Factura sin importes o total negativo. No se puede Facturar", ""},
        {"cash dated tomorrow",
         [manana](Tfact &f) {
             f.fecha->setText(manana);
             elijo(f.formaPago, QStringLiteral("CONTADO"));
         },
         "Fecha de Vencimiento menor a Fecha de Factura", ""},
        {"credit due before the date",
         [manana, hoy](Tfact &f) {
             f.fecha->setText(manana);
             f.venc->setText(hoy);
         },
         "Fecha de Vencimiento menor a Fecha de Factura", ""},
        {"client without country", [](Tfact &f) { elijo(f.cliente, QStringLiteral("SIN PAIS SA")); },
         "Cliente no tiene Definido Pais", "cliente"},
        {"client without city", [](Tfact &f) { elijo(f.cliente, QStringLiteral("SIN CIUDAD SA")); },
         "Cliente no tiene definida la Ciudad", "cliente"},
        {"client without DGI type", [](Tfact &f) { elijo(f.cliente, QStringLiteral("SIN TIPO SA")); },
         "Cliente no tiene Definido Tipo de Documento para DGI", "cliente"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto f = nueva();
        if (std::string(c.caso) != "no client") {
            elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
            elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
            f->venc->setText(manana);
            linea(*f, QStringLiteral("FLETE"), QStringLiteral("100"));
        }
        c.prepara(*f);
        EXPECT_EQ(acepto(*f), std::make_pair(QString::fromUtf8(c.error), QString::fromUtf8(c.foco)));
        EXPECT_EQ(f->result(), -1);
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000043")).toInt(), 0);
    }
}

// A clerk who ends a field with Enter stays in the form: no chooser opens
// and the invoice is not accepted half-typed. Enter on the focused OK
// button accepts it.
TEST_P(FactTest, EnterInAFieldRunsNoCommandAndEnterOnOkAcceptsTheInvoice)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("FLETE"), QStringLiteral("100"));
    f->show();
    enter_sin_efecto(*f,
                     {f->ref, f->ref2, f->fecha, f->venc, f->cliente, f->monedas, f->cmbempresas, f->lista, f->crts});
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000043")).toInt(), 0);

    QTest::keyClick(f->ok, Qt::Key_Return);
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000043")).toInt(), 1);
}

// The export data and the documents a debit note refers to appear below the
// lines: the form grows for them, the lines keep their room.
TEST_P(FactTest, ThePanelsThatAppearLeaveTheLinesTheirRoom)
{
    ambiente(2);
    og->tiposDocDgi->agregarCFE(QStringLiteral("121"));
    const QString exportacion = og->tiposDocDgi->doy_Nombre(QStringLiteral("121"));
    const struct {
        const char *caso;
        bool debito;
        std::function<void(Tfact &)> prepara;
        QWidget *Tfact::*panel;
    } casos[] = {
        {"export", false,
         [&](Tfact &f) {
             elijo(f.cliente, QStringLiteral("COMERCIAL PORTENA SRL"));
             elijo(f.tipoCFE, exportacion);
         },
         &Tfact::panelExport},
        {"debit note", true, [](Tfact &) {}, &Tfact::panelReferencias},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto f = nueva(c.debito);
        f->show();
        c.prepara(*f);
        QCoreApplication::processEvents();
        ASSERT_TRUE((f.get()->*c.panel)->isVisible());
        EXPECT_GE(f->lista->viewport()->height(), 5 * f->lista->fontMetrics().lineSpacing());
        miro(f.get(), QStringLiteral("fact_") + QString::fromLatin1(c.caso).replace(u' ', u'_'));
    }
}

TEST_P(FactTest, ExportAndThirdPartyDocumentsCheckTheirOwnFieldsInProduction)
{
    ambiente(2);
    og->tiposDocDgi->agregarCFE(QStringLiteral("121"));
    og->tiposDocDgi->agregarCFE(QStringLiteral("131"));
    ::empresa &e = *og->empresas;
    e.inicializo();
    e.nombre = QStringLiteral("SIN PAIS SRL");
    e.mostrarEnFacturacion = true;
    e.salvo();
    const QString exportacion = og->tiposDocDgi->doy_Nombre(QStringLiteral("121"));
    const QString ajena = og->tiposDocDgi->doy_Nombre(QStringLiteral("141"));
    const QString ajenaTicket = og->tiposDocDgi->doy_Nombre(QStringLiteral("131"));
    ASSERT_FALSE(exportacion.isEmpty());
    ASSERT_FALSE(ajenaTicket.isEmpty());
    const struct {
        const char *caso, *cliente;
        QString tipo;
        std::function<void(Tfact &)> prepara;
        const char *error, *foco;
    } casos[] = {
        {"export: no condition", "COMERCIAL PORTENA SRL", exportacion, [](Tfact &) {},
         "Debe seleccionar Condicion de Venta", "condicion"},
        {"export: no transport", "COMERCIAL PORTENA SRL", exportacion,
         [](Tfact &f) { f.condicion->setCurrentIndex(0); }, "Debe seleccionar Medio de Transporte", "transporte"},
        {"export: no modality", "COMERCIAL PORTENA SRL", exportacion,
         [](Tfact &f) {
             f.condicion->setCurrentIndex(0);
             f.transporte->setCurrentIndex(2);
         },
         "Debe seleccionar Modalidad de Pago", "modalidad"},
        {"third party: none named", "ACME URUGUAY SA", ajena, [](Tfact &f) { f.cmbempresas->setCurrentIndex(-1); },
         "En Documento por cuenta ajena debe indicar Por cuenta de", "cmbempresas"},
        {"third party: no country", "ACME URUGUAY SA", ajena,
         [](Tfact &f) { f.cmbempresas->setCurrentIndex(f.cmbempresas->findText(QStringLiteral("SIN PAIS SRL"))); },
         "Empresa por cuenta y orden no tiene Definido Pais", "cmbempresas"},
        {"third party: no DGI type", "ACME URUGUAY SA", ajena,
         [](Tfact &f) { f.cmbempresas->setCurrentIndex(f.cmbempresas->findText(kPlata)); },
         "Empresa por cuenta y orden no tiene Definido Tipo de Documento para DGI", "cmbempresas"},
        {"third party e-Ticket: none named", "DISTRIBUIDORA DEMO PAMPA S.R.L.", ajenaTicket,
         [](Tfact &f) { f.cmbempresas->setCurrentIndex(-1); },
         "En Documento por cuenta ajena debe indicar Por cuenta de", "cmbempresas"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto f = nueva();
        elijo(f->cliente, QString::fromUtf8(c.cliente));
        elijo(f->tipoCFE, c.tipo);
        EXPECT_EQ(f->panelExport->isHidden(), c.tipo != exportacion);
        elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
        f->venc->setFecha(QDate::currentDate().addDays(30));
        dialogos.answerForm<TfrmFacturaLinea>([esExportacion = c.tipo == exportacion](TfrmFacturaLinea &d) {
            // Export lines carry a quantity and a unit.
            EXPECT_EQ(d.cant_oblig, esExportacion);
            d.concepto->setText(QStringLiteral("FLETE"));
            d.importe->setText(QStringLiteral("100"));
            d.cantidad->setText(QStringLiteral("1"));
            d.unidad->setText(QStringLiteral("VJ"));
            d.cboIva->setCurrentIndex(d.cboIva->findData(1));
            d.ok->click();
        });
        f->Agregar1Click();
        c.prepara(*f);
        EXPECT_EQ(acepto(*f), std::make_pair(QString::fromUtf8(c.error), QString::fromUtf8(c.foco)));
    }
}

// An export invoice made from a CRT goes out: its freight lines are exports,
// the only lines with an amount that CFE takes, and not lines that would
// have it refused once numbered.
TEST_P(FactTest, AnExportInvoiceFromACrtIsPostedWithItsFreightAsExports)
{
    auto f = exportacion_nueva();
    ASSERT_FALSE(HasFailure());
    f->condicion->setCurrentIndex(0);
    f->transporte->setCurrentIndex(2);
    f->modalidad->setCurrentIndex(0);
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    ASSERT_EQ(f->documento().Count(), 4);
    EXPECT_EQ(f->iva->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->total->text(), QStringLiteral("1850.00"));
    EXPECT_EQ(acepto(*f).first, QString()) << cuadros();

    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
    EXPECT_EQ(sobre.count(QStringLiteral("<IndFact>10</IndFact>")), 2) << sobre.toStdString();
    EXPECT_TRUE(sobre.contains(QStringLiteral("<MntExpoyAsim>1850.00</MntExpoyAsim>"))) << sobre.toStdString();
    EXPECT_TRUE(sobre.contains(QStringLiteral("<MntPagar>1850.00</MntPagar>"))) << sobre.toStdString();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero, total from TR000043")),
              QStringList{QStringLiteral("121|1|1850")});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002 where TipoCFE = '121' and CodSeg <> ''")), 1);
}

// The sale conditions offered are those in force today: an export invoice
// whose condition has lapsed since, opened to change its addenda, shows the
// condition it was saved with and keeps it.
TEST_P(FactTest, AnExportInvoiceKeepsItsSaleConditionWhenTheConditionHasLapsed)
{
    auto f = exportacion_nueva();
    ASSERT_FALSE(HasFailure());
    f->condicion->setCurrentIndex(0);
    const QString condicion = f->condicion->currentText();
    ASSERT_FALSE(condicion.isEmpty());
    f->transporte->setCurrentIndex(2);
    f->modalidad->setCurrentIndex(0);
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    ASSERT_EQ(acepto(*f).first, QString()) << cuadros();
    const int codigo = og->facturas->codigo;
    ASSERT_GT(codigo, 0);

    exec(dna, QStringLiteral("update D0000026 set hasta = '20000101' where 1=1"));
    auto m = abierta(codigo);
    EXPECT_EQ(m->condicion->currentText(), condicion);
    m->adenda->setPlainText(QStringLiteral("ORDEN 58"));
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select ClausulaVenta from TR000043 where codigo = %1").arg(codigo)),
              QStringList{condicion});
}

// An invoice stored while line amounts were amounts, opened again once the
// setting makes them unit prices, shows and keeps what it charged: 3 units
// for 300 (the form showed 900 and its save stored 1098, VAT included, as
// its total and its movement).
TEST_P(FactTest, AnInvoiceStoredBeforeTheSettingChangedShowsAndKeepsItsAmounts)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("FLETE"), QStringLiteral("300"), 3, QStringLiteral("3"));
    ASSERT_EQ(acepto(*f).first, QString()) << cuadros();
    const int codigo = og->facturas->codigo;
    const QString guardada = QStringLiteral("select f.total, f.saldo, m.importe from TR000043 f, TR000045 m "
                                            "where f.codigo = %1 and m.documento = f.codigo")
                                 .arg(codigo);
    ASSERT_EQ(filas(guardada), QStringList{"366|366|366"});

    og->configuracion->cantidadPorImporte = true;
    auto m = abierta(codigo);
    EXPECT_EQ(m->lista->topLevelItem(0)->text(4).trimmed(), QStringLiteral("300.00"));
    EXPECT_EQ(m->subtotal->text(), QStringLiteral("300.00"));
    EXPECT_EQ(m->total->text(), QStringLiteral("366.00"));
    EXPECT_EQ(acepto(*m).first, QString()) << cuadros();
    EXPECT_EQ(filas(guardada), QStringList{"366|366|366"});
    og->configuracion->cantidadPorImporte = false;
}

// A proforma stored while line amounts were unit prices keeps the decimals
// of its prices when a line is opened and accepted after the setting was
// switched off: 20000 kilos at 0.085 stay 1700.00 (the line dialog showed
// the price to the cent, and its OK made them 1600.00).
TEST_P(FactTest, AProformaLineOpenedAfterTheSettingChangedKeepsItsUnitPrice)
{
    og->configuracion->cantidadPorImporte = true;
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("FLETE"), QStringLiteral("0.085"), 3, QStringLiteral("20000"));
    f->chkProforma->setChecked(true);
    ASSERT_EQ(acepto(*f).first, QString()) << cuadros();
    const int codigo = og->facturas->codigo;

    og->configuracion->cantidadPorImporte = false;
    auto m = abierta(codigo);
    m->lista->setCurrentItem(m->lista->topLevelItem(0));
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        EXPECT_EQ(d.importe->text(), QStringLiteral("0.085"));
        d.ok->click();
    });
    m->Modificar1->trigger();
    EXPECT_EQ(m->subtotal->text(), QStringLiteral("1700.00"));
    ASSERT_EQ(acepto(*m).first, QString()) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select importe, total from TR000044 l, TR000043 f "
                                   "where l.numero = f.codigo and f.codigo = %1")
                        .arg(codigo)),
              QStringList{"0.085|2074"});
}

// A document on behalf of a third party whose client is changed after its
// lines (the type box locked) stays on behalf of it: it takes the new
// client's type of that kind, and goes out so, with the third party named,
// not as the agency's own e-Factura or e-Ticket, the first of the list.
TEST_P(FactTest, AThirdPartyDocumentWhoseClientIsChangedAfterTheLinesStaysOnBehalfOfIt)
{
    ASSERT_NO_FATAL_FAILURE(por_cuenta_ajena_en_produccion());
    const struct {
        const char *antes, *desde, *cliente, *despues;
    } casos[] = {{"131", "DISTRIBUIDORA DEMO PAMPA S.R.L.", "ACME URUGUAY SA", "141"},
                 {"141", "ACME URUGUAY SA", "DISTRIBUIDORA DEMO PAMPA S.R.L.", "131"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.antes);
        auto f = nueva();
        elijo(f->cliente, QLatin1String(c.desde));
        elijo(f->tipoCFE, og->tiposDocDgi->doy_Nombre(QLatin1String(c.antes)));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        elijo(f->cmbempresas, kOriental);
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        ASSERT_FALSE(f->tipoCFE->isEnabled());
        dialogos.clear();
        ws->clearRequests();
        elijo(f->cliente, QLatin1String(c.cliente));
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList());
        EXPECT_EQ(f->cliente->currentText(), QLatin1String(c.cliente));
        EXPECT_EQ(f->tipoCFE->currentText(), og->tiposDocDgi->doy_Nombre(QLatin1String(c.despues)));
        ASSERT_EQ(acepto(*f).first, QString()) << cuadros();
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, cliente, empresa from TR000043 where codigo = %1")
                            .arg(og->facturas->codigo)),
                  QStringList{QLatin1String(c.despues) + u'|' + QLatin1String(c.cliente) + u'|' + kOriental});
        posteado_por_cuenta_ajena(QLatin1String(c.despues));
    }
}

// A debit note on behalf of a third party whose client is changed after its
// lines (the type box locked) stays on behalf of it, as an invoice does: it
// takes the new client's debit note of that kind, not the agency's own debit
// note, the first of the list.
TEST_P(FactTest, AThirdPartyDebitNoteWhoseClientIsChangedAfterTheLinesStaysOnBehalfOfIt)
{
    ambiente(2);
    const struct {
        const char *codigo, *nombre, *tag;
        int rut;
    } tipos[] = {{"133", "ND de e-Ticket Venta por Cuenta Ajena", "eTck", 0},
                 {"143", "ND de e-Factura Venta por Cuenta Ajena", "eFact", 1}};
    for (const auto &t : tipos) {
        ws->addCfeType({QLatin1String(t.codigo), QLatin1String(t.nombre), QLatin1String(t.nombre), QLatin1String(t.tag),
                        QStringLiteral("D"), 0, 0, t.rut, 1, 1});
        og->tiposDocDgi->agregarCFE(QLatin1String(t.codigo));
        ASSERT_EQ(og->tiposDocDgi->doy_Nombre(QLatin1String(t.codigo)), QLatin1String(t.nombre));
    }
    const struct {
        const char *antes, *desde, *cliente, *despues;
    } casos[] = {{"133", "DISTRIBUIDORA DEMO PAMPA S.R.L.", "ACME URUGUAY SA", "143"},
                 {"143", "ACME URUGUAY SA", "DISTRIBUIDORA DEMO PAMPA S.R.L.", "133"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.antes);
        auto d = nueva(true);
        elijo(d->cliente, QLatin1String(c.desde));
        elijo(d->tipoCFE, og->tiposDocDgi->doy_Nombre(QLatin1String(c.antes)));
        elijo(d->monedas, QStringLiteral("PESO URUGUAYO"));
        elijo(d->cmbempresas, kOriental);
        linea(*d, QStringLiteral("INTERESES"), QStringLiteral("10"));
        ASSERT_FALSE(d->tipoCFE->isEnabled());
        dialogos.clear();
        elijo(d->cliente, QLatin1String(c.cliente));
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList());
        EXPECT_EQ(d->cliente->currentText(), QLatin1String(c.cliente));
        EXPECT_EQ(d->tipoCFE->currentText(), og->tiposDocDgi->doy_Nombre(QLatin1String(c.despues)));
    }
}

// A duplicate of a document on behalf of a third party, whose client's
// document for the tax authority was corrected since, stays on behalf of it:
// the copy takes the type of that kind the client takes now, and goes out
// so, with the third party named, not as the agency's own e-Factura or
// e-Ticket, the first type of the client's list.
TEST_P(FactTest, ADuplicateOfAThirdPartyDocumentWhoseClientWasCorrectedStaysOnBehalfOfIt)
{
    ASSERT_NO_FATAL_FAILURE(por_cuenta_ajena_en_produccion());
    const int uruguay = og->paises1->doy_codigo(QStringLiteral("URUGUAY"));
    // The client's document as corrected after the first document.
    const struct {
        const char *antes, *cliente;
        int local;
        const char *documento, *despues;
    } casos[] = {{"131", "DISTRIBUIDORA DEMO PAMPA S.R.L.", tdRut, "211234560019", "141"},
                 {"141", "ACME URUGUAY SA", 1, "12345672", "131"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.antes);
        auto f = nueva();
        elijo(f->cliente, QLatin1String(c.cliente));
        elijo(f->tipoCFE, og->tiposDocDgi->doy_Nombre(QLatin1String(c.antes)));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        elijo(f->cmbempresas, kOriental);
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        ASSERT_EQ(acepto(*f).first, QString()) << cuadros();
        const int original = og->facturas->codigo;
        ASSERT_EQ(filas(QStringLiteral("select TipoCFE from TR000043 where codigo = %1").arg(original)),
                  QStringList{QLatin1String(c.antes)});

        clientes &k = *og->clientes1;
        k.inicializo();
        ASSERT_TRUE(k.cargo_por_id(k.doy_codigo(QLatin1String(c.cliente)), true));
        k.Pais = uruguay;
        k.TipoDocumento = c.local;
        k.TipoDocumentoDGI = clientes::tipo_dgi_de_local(c.local);
        k.NumeroDocumento = QLatin1String(c.documento);
        ASSERT_TRUE(k.salvo(false));

        dialogos.clear();
        ws->clearRequests();
        auto d = duplicado(original);
        EXPECT_EQ(d->tipoCFE->currentText(), og->tiposDocDgi->doy_Nombre(QLatin1String(c.despues)));
        EXPECT_EQ(d->cmbempresas->currentText(), kOriental);
        ASSERT_EQ(acepto(*d).first, QString()) << cuadros();
        ASSERT_NE(og->facturas->codigo, original);
        EXPECT_EQ(
            filas(QStringLiteral("select TipoCFE, empresa from TR000043 where codigo = %1").arg(og->facturas->codigo)),
            QStringList{QLatin1String(c.despues) + u'|' + kOriental});
        posteado_por_cuenta_ajena(QLatin1String(c.despues));
    }
}

// A duplicate made in production of an invoice on behalf of a third party
// kept before the site went into production (the internal kind "F02") stays
// on behalf of it: it goes out as the e-Ticket or e-Factura of that kind
// for its client, with the third party's fiscal section, not as the
// agency's own, the first type of the client's list.
TEST_P(FactTest, ADuplicateInProductionOfAnInternalThirdPartyInvoiceStaysOnBehalfOfIt)
{
    const struct {
        const char *cliente, *despues;
    } casos[] = {{"ACME URUGUAY SA", "141"}, {"DISTRIBUIDORA DEMO PAMPA S.R.L.", "131"}};
    QList<int> originales;
    for (const auto &c : casos) {
        auto f = nueva();
        elijo(f->cliente, QLatin1String(c.cliente));
        elijo(f->tipoCFE, og->tiposDocDgi->doy_Nombre(QStringLiteral("F02")));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        elijo(f->cmbempresas, kOriental);
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        ASSERT_EQ(acepto(*f).first, QString()) << cuadros();
        originales << og->facturas->codigo;
        ASSERT_EQ(og->facturas->TipoCFE, QStringLiteral("F02"));
    }

    ASSERT_NO_FATAL_FAILURE(por_cuenta_ajena_en_produccion());
    for (qsizetype i = 0; i < originales.size(); ++i) {
        const auto &c = casos[i];
        SCOPED_TRACE(c.cliente);
        dialogos.clear();
        ws->clearRequests();
        auto d = duplicado(originales[i]);
        EXPECT_EQ(d->tipoCFE->currentText(), og->tiposDocDgi->doy_Nombre(QLatin1String(c.despues)));
        ASSERT_EQ(acepto(*d).first, QString()) << cuadros();
        ASSERT_NE(og->facturas->codigo, originales[i]);
        EXPECT_EQ(
            filas(QStringLiteral("select TipoCFE, empresa from TR000043 where codigo = %1").arg(og->facturas->codigo)),
            QStringList{QLatin1String(c.despues) + u'|' + kOriental});
        posteado_por_cuenta_ajena(QLatin1String(c.despues));
    }
}

// The type a document takes for a client: the one made for, when offered;
// else the type of its kind for the client's receiver, also across the
// internal kinds kept outside production and the CFE types of production;
// else the client's first.
TEST(ReglasFactura, TheTypeTakenForAClientIsOfTheSameKindWhenOffered)
{
    const QStringList produccionRut{"111", "141"}, produccionSinRut{"101", "121", "131"}, interna{"F01", "F02"},
        debitoRut{"113", "143"};
    const struct {
        const char *tipo;
        QStringList ofrecidos;
        bool conRut;
        const char *toma;
    } casos[] = {
        {"131", produccionSinRut, false, "131"}, {"131", produccionRut, true, "141"},
        {"141", produccionSinRut, false, "131"}, {"101", produccionRut, true, "111"},
        {"133", debitoRut, true, "143"},         {"121", produccionRut, true, "111"},
        {"F02", produccionRut, true, "141"},     {"F02", produccionSinRut, false, "131"},
        {"F01", produccionSinRut, false, "101"}, {"131", interna, false, "F02"},
        {"141", interna, true, "F02"},           {"111", interna, true, "F01"},
        {"121", interna, false, "F01"},          {"F02", {}, true, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.ofrecidos.join(u',').toStdString());
        EXPECT_EQ(tipo_para_cliente(QLatin1String(c.tipo), c.ofrecidos, c.conRut), QLatin1String(c.toma));
    }
}

// The type box is locked while the document has lines: another client
// chosen then keeps the type chosen when that client is offered it, and the
// export invoice goes out as such, not as the first type of the list.
TEST_P(FactTest, AnotherClientChosenAfterTheLinesKeepsTheTypeItIsOffered)
{
    auto f = exportacion_nueva();
    ASSERT_FALSE(HasFailure());
    const QString exportacion = og->tiposDocDgi->doy_Nombre(QStringLiteral("121"));
    f->condicion->setCurrentIndex(0);
    f->transporte->setCurrentIndex(2);
    f->modalidad->setCurrentIndex(0);
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    ASSERT_FALSE(f->tipoCFE->isEnabled());

    elijo(f->cliente, QStringLiteral("COMERCIAL DEMO GAUCHA LTDA."));
    EXPECT_EQ(f->tipoCFE->currentText(), exportacion);
    EXPECT_FALSE(f->panelExport->isHidden());
    EXPECT_EQ(acepto(*f).first, QString()) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, cliente from TR000043")),
              QStringList{QStringLiteral("121|COMERCIAL DEMO GAUCHA LTDA.")});
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<TipoCFE>121</TipoCFE>")));

    // A client not offered that type gets the first of its own.
    auto g = nueva();
    elijo(g->cliente, QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L."));
    elijo(g->tipoCFE, exportacion);
    elijo(g->cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(g->tipoCFE->currentIndex(), 0);
    EXPECT_NE(g->tipoCFE->currentText(), exportacion);
    EXPECT_TRUE(g->panelExport->isHidden());
}

// The lines of a CRT are made for the type chosen: on an export invoice both
// freight shares go as exports, without VAT. A client who is not offered
// that type would turn them into an e-Factura charging the national share
// without its VAT: the client stays as it was. Lines that fit the client's
// own type (an e-Ticket becoming an e-Factura) let the client change.
TEST_P(FactTest, AClientChangedAfterTheLinesMayNotTurnThemIntoAnotherKindOfDocument)
{
    auto f = exportacion_nueva();
    ASSERT_FALSE(HasFailure());
    const QString exportacion = og->tiposDocDgi->doy_Nombre(QStringLiteral("121"));
    f->condicion->setCurrentIndex(0);
    f->transporte->setCurrentIndex(2);
    f->modalidad->setCurrentIndex(0);
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    ASSERT_EQ(f->iva->text(), QStringLiteral("0.00"));
    dialogos.clear();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Las lineas ingresadas son de un documento E-Factura Exportacion, que no "
                                         "se emite a ACME URUGUAY SA. Elimine las lineas para cambiar el cliente.")});
    EXPECT_EQ(f->cliente->currentText(), QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L."));
    EXPECT_EQ(f->tipoCFE->currentText(), exportacion);
    EXPECT_FALSE(f->panelExport->isHidden());
    EXPECT_EQ(acepto(*f).first, QString()) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, cliente, total from TR000043")),
              QStringList{QStringLiteral("121|DISTRIBUIDORA DEMO PAMPA S.R.L.|1850")});
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<TipoCFE>121</TipoCFE>")));

    // An e-Ticket's lines go on an e-Factura as they are.
    auto g = nueva();
    elijo(g->cliente, QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L."));
    ASSERT_EQ(g->tipoCFE->currentText(), og->tiposDocDgi->doy_Nombre(QStringLiteral("101")));
    linea(*g, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    dialogos.clear();
    elijo(g->cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList());
    EXPECT_EQ(g->tipoCFE->currentText(), og->tiposDocDgi->doy_Nombre(QStringLiteral("111")));
    EXPECT_EQ(g->total->text(), QStringLiteral("122.00"));
}

TEST_P(FactTest, SavedInvoiceKeepsWhatTheFormHeldAndReopensWithItsOwnAddendaOnly)
{
    // The client's own addenda are what a new invoice proposes.
    clientes &c = *og->clientes1;
    ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
    c.setAdenda(QStringLiteral("ENTREGAR EN DEPOSITO"));
    ASSERT_TRUE(c.salvo(true));

    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(f->adenda->toPlainText(), QStringLiteral("ENTREGAR EN DEPOSITO"));
    EXPECT_EQ(f->dir->text(), QStringLiteral("AV. ITALIA 2500"));
    EXPECT_EQ(f->venc->fecha(), QDate::currentDate().addDays(30));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    f->compraID->setText(QStringLiteral("OC-4471"));
    f->ref2->setText(QStringLiteral("  EXP 12  "));
    f->adenda->setPlainText(QStringLiteral("ENTREGAR EN DEPOSITO\nORDEN 55"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    EXPECT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Numbered under the type it would be posted as, not sent (environment 0).
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Information).contains(QStringLiteral("Emitido : Factura A 1")))
        << cuadros();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea imprimir la factura?")));
    const int codigo = og->facturas->codigo;
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero, serie, cliente, moneda, CompraID, referencia_2, formapago "
                                   "from TR000043 where codigo = %1")
                        .arg(codigo)),
              QStringList{QStringLiteral("F01|1|A|ACME URUGUAY SA|858|OC-4471|EXP 12|1")});
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero, TipoDoc from DGI00002 where CodigoDoc = %1").arg(codigo)),
              QStringList{QStringLiteral("111|1|F")});
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    // Shown again: the stored addenda only, no OK for a numbered invoice.
    ASSERT_TRUE(og->facturas->cargo1(codigo));
    Tfact muestra(objetos_entrada(*og));
    muestra.cargo_form();
    EXPECT_EQ(muestra.adenda->toPlainText(), QStringLiteral("ENTREGAR EN DEPOSITO\nORDEN 55"));
    EXPECT_EQ(muestra.compraID->text(), QStringLiteral("OC-4471"));
    EXPECT_EQ(muestra.cliente->currentText(), QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(muestra.tipoCFE->currentText(), QStringLiteral("Factura"));
    EXPECT_FALSE(muestra.cliente->isEnabled());
    EXPECT_FALSE(muestra.monedas->isEnabled());
    EXPECT_FALSE(muestra.SelCRT->isEnabled());
    EXPECT_FALSE(muestra.MenuLineas->isEnabled());
    EXPECT_TRUE(muestra.ok->isHidden());
    EXPECT_EQ(muestra.total->text(), QStringLiteral("122.00"));

    // Opened to change it: what enters the CFE is locked and the form says
    // why; the addenda change and nothing is added twice.
    ASSERT_TRUE(og->facturas->cargo1(codigo));
    Tfact cambio(objetos_entrada(*og));
    cambio.modifico = true;
    cambio.cargo_form();
    EXPECT_FALSE(cambio.ok->isHidden());
    EXPECT_FALSE(cambio.aviso->isHidden());
    EXPECT_TRUE(cambio.aviso->text().startsWith(QStringLiteral("Documento registrado como CFE")));
    for (QWidget *w : std::initializer_list<QWidget *>{cambio.cliente, cambio.tipoCFE, cambio.fecha, cambio.monedas,
                                                       cambio.formaPago, cambio.compraID, cambio.SelCRT})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(cambio.adenda->isEnabled());
    EXPECT_TRUE(cambio.ref->isEnabled());
    miro(&cambio, QStringLiteral("fact_registrada"));
    // The note beside the amounts leaves them, and itself, whole in the window.
    for (QWidget *w : {static_cast<QWidget *>(cambio.aviso), static_cast<QWidget *>(cambio.total)})
        EXPECT_TRUE(entero_en_ventana(w)) << w->objectName().toStdString();
    cambio.adenda->setPlainText(cambio.adenda->toPlainText() + QStringLiteral("\nCONTACTO: SR. GOMEZ"));
    EXPECT_EQ(acepto(cambio).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select texto from TR000065 where codigo = %1 order by orden").arg(codigo)),
              (QStringList{"ENTREGAR EN DEPOSITO", "ORDEN 55", "CONTACTO: SR. GOMEZ"}));
    EXPECT_EQ(filas(QStringLiteral("select numero, TipoCFE, total from TR000043")),
              QStringList{QStringLiteral("1|F01|122")});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002")), 1);
}

// What the clerk wrote in the addenda stays when a later choice proposes
// other addenda: the proposal changes, the lines written beside it do not go.
TEST_P(FactTest, AddendaLinesTypedStayWhenTheClientCurrencyOrPaymentChanges)
{
    clientes &c = *og->clientes1;
    ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
    c.setAdenda(QStringLiteral("ENTREGAR EN DEPOSITO"));
    ASSERT_TRUE(c.salvo(true));
    c.inicializo();
    ASSERT_TRUE(c.cargo_nombre(QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L."), true));
    c.setAdenda(QStringLiteral("HORARIO 8 A 16"));
    ASSERT_TRUE(c.salvo(true));

    const struct {
        const char *cambio;
        std::function<void(Tfact &)> hago;
        QString queda;
    } casos[] = {
        {"currency", [](Tfact &f) { elijo(f.monedas, QStringLiteral("DOLARES AMERICANOS")); },
         QStringLiteral("ENTREGAR EN DEPOSITO\nORDEN 55")},
        {"payment", [](Tfact &f) { elijo(f.formaPago, QStringLiteral("CONTADO")); },
         QStringLiteral("ENTREGAR EN DEPOSITO\nORDEN 55")},
        {"client", [](Tfact &f) { elijo(f.cliente, QStringLiteral("DISTRIBUIDORA DEMO PAMPA S.R.L.")); },
         QStringLiteral("HORARIO 8 A 16\nORDEN 55")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cambio);
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        f->adenda->setPlainText(f->adenda->toPlainText() + QStringLiteral("\nORDEN 55"));
        caso.hago(*f);
        EXPECT_EQ(f->adenda->toPlainText(), caso.queda);
        // Nothing typed: the proposal follows the choice as before.
        auto g = nueva();
        elijo(g->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(g->monedas, QStringLiteral("PESO URUGUAYO"));
        caso.hago(*g);
        EXPECT_EQ(g->adenda->toPlainText(), caso.queda.section(u'\n', 0, 0));
    }
}

// A saved proforma opened to be changed: the addenda its own choices propose
// are the ones another choice replaces, and the lines the clerk wrote stay.
TEST_P(FactTest, AnOpenedProformaReplacesTheAddendaItsOwnChoicesProposed)
{
    clientes &c = *og->clientes1;
    ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
    c.setAdenda(QStringLiteral("ENTREGAR EN DEPOSITO"));
    ASSERT_TRUE(c.salvo(true));
    og->configuracion->AdendaMultiplePorDefecto = true;
    TAdenda *dolares = og->configEFact->Adendas.add();
    dolares->moneda = 840;
    dolares->texto = QStringList{QStringLiteral("PAGAR EN USD")};

    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
    ASSERT_EQ(f->adenda->toPlainText(), QStringLiteral("ENTREGAR EN DEPOSITO\nPAGAR EN USD"));
    f->adenda->setPlainText(f->adenda->toPlainText() + QStringLiteral("\nORDEN 55"));
    linea(*f, QStringLiteral("FLETE"), QStringLiteral("100"));
    f->chkProforma->setChecked(true);
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;

    const struct {
        const char *moneda;
        QString queda;
    } casos[] = {
        {"PESO URUGUAYO", QStringLiteral("ENTREGAR EN DEPOSITO\nORDEN 55")},
        {"DOLARES AMERICANOS", QStringLiteral("ENTREGAR EN DEPOSITO\nPAGAR EN USD\nORDEN 55")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.moneda);
        auto m = abierta(codigo);
        ASSERT_EQ(m->adenda->toPlainText(), QStringLiteral("ENTREGAR EN DEPOSITO\nPAGAR EN USD\nORDEN 55"));
        elijo(m->monedas, QString::fromLatin1(caso.moneda));
        EXPECT_EQ(m->adenda->toPlainText(), caso.queda);
    }
}

// The client's adenda is kept in rows of 240 characters: a new invoice
// proposes its lines as they were typed, not broken where a row ends, and
// its CFE carries them so.
// A proforma opened again and given another payment form or currency
// trades the addenda its stored choices proposed for those of the new ones,
// as a new invoice does, keeping the line the clerk typed: a credit invoice
// saying "PAGO CONTADO", or a dollar one saying "SON PESOS", is not stored.
TEST_P(FactTest, AProformaOpenedAgainTradesTheAddendaOfItsStoredChoicesForThoseOfItsNewOnes)
{
    og->configuracion->AdendaMultiplePorDefecto = true;
    const auto regla = [this](int moneda, int pago, const QString &texto) {
        TAdenda *a = og->configEFact->Adendas.add();
        a->moneda = moneda;
        a->pago = pago;
        a->texto = QStringList{texto};
    };
    const struct {
        const char *cambio;
        std::function<void()> reglas;
        const char *pago, *moneda;
        std::function<void(Tfact &)> hago;
        QString antes, despues;
    } casos[] = {
        {"cash to credit",
         [&] {
             regla(0, 1, QStringLiteral("PAGO CONTADO"));
             regla(0, 2, QStringLiteral("PAGO A CREDITO"));
         },
         "CONTADO", "PESO URUGUAYO", [](Tfact &f) { elijo(f.formaPago, QStringLiteral("CREDITO")); },
         QStringLiteral("PAGO CONTADO\nORDEN 55"), QStringLiteral("PAGO A CREDITO\nORDEN 55")},
        {"pesos to dollars",
         [&] {
             regla(858, 0, QStringLiteral("SON PESOS"));
             regla(840, 0, QStringLiteral("SON DOLARES"));
         },
         "CREDITO", "PESO URUGUAYO", [](Tfact &f) { elijo(f.monedas, QStringLiteral("DOLARES AMERICANOS")); },
         QStringLiteral("SON PESOS\nORDEN 55"), QStringLiteral("SON DOLARES\nORDEN 55")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cambio);
        og->configEFact->Adendas.Clear();
        c.reglas();
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->formaPago, QLatin1String(c.pago));
        elijo(f->monedas, QLatin1String(c.moneda));
        f->adenda->setPlainText(f->adenda->toPlainText() + QStringLiteral("\nORDEN 55"));
        ASSERT_EQ(f->adenda->toPlainText(), c.antes);
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(true);
        ASSERT_EQ(acepto(*f).first, QString());
        const int k = og->facturas->codigo;

        auto m = abierta(k);
        EXPECT_EQ(m->adenda->toPlainText(), c.antes);
        c.hago(*m);
        EXPECT_EQ(m->adenda->toPlainText(), c.despues);
        ASSERT_EQ(acepto(*m).first, QString());
        EXPECT_EQ(
            filas(QStringLiteral("select texto from TR000065 where tipo = 'F' and codigo = %1 order by orden").arg(k))
                .join(u'\n'),
            c.despues);
    }
}

TEST_P(FactTest, ANewInvoiceProposesALongClientAdendaLineByLineAsTyped)
{
    const QString largo = QStringLiteral("palabra ").repeated(40).trimmed();
    clientes &c = *og->clientes1;
    ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
    c.setAdenda(QStringLiteral("ENTREGAR EN DEPOSITO\r\n") + largo + QStringLiteral("\r\nHORARIO 8 A 16\r\n"));
    ASSERT_TRUE(c.salvo(true));

    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(f->adenda->toPlainText(),
              QStringLiteral("ENTREGAR EN DEPOSITO\n") + largo + QStringLiteral("\nHORARIO 8 A 16"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    EXPECT_EQ(acepto(*f).first, QString());
    EXPECT_EQ(og->facturas->adenda,
              (QStringList{QStringLiteral("ENTREGAR EN DEPOSITO"), largo, QStringLiteral("HORARIO 8 A 16")}));
}

// An invoice of the internal kind "F01", numbered before the site went into
// production, has no CFE PDF: changed there (its addenda), it is offered on
// paper as the main window prints it, not looked for as a PDF it cannot
// have. An e-Factura changed in production still offers its PDF.
TEST_P(FactTest, AnInternalInvoiceChangedInProductionIsOfferedOnPaper)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int interna = og->facturas->codigo;
    ASSERT_EQ(og->facturas->TipoCFE, QStringLiteral("F01"));
    ambiente(2);
    auto e = nueva();
    elijo(e->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(e->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*e, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*e).first, QString()) << cuadros();
    const int electronica = og->facturas->codigo;
    ASSERT_NE(og->facturas->TipoCFE, QStringLiteral("F01"));

    const struct {
        int codigo;
        const char *pregunta;
    } casos[] = {{interna, "Desea imprimir la factura?"}, {electronica, "Desea visualizar la factura?"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pregunta);
        auto m = abierta(c.codigo);
        m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
        EXPECT_EQ(acepto(*m).first, QString()) << cuadros();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{QLatin1String(c.pregunta)}) << cuadros();
    }
}

// An e-Factura an older release stored without a series is a CFE of series
// "A", whose PDF is named so: changed in production, the PDF offered is
// that one, not one of no series that no sending makes.
TEST_P(FactTest, AnInvoiceStoredWithoutASeriesChangedInProductionShowsThePdfOfSeriesA)
{
    ambiente(2);
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    auto e = nueva();
    elijo(e->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(e->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*e, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*e).first, QString()) << cuadros();
    const int codigo = og->facturas->codigo;
    const QString pdf = og->configEFact->ruta_pdf(og->facturas->TipoCFE, QStringLiteral("A"), og->facturas->numero);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    exec(db(), QStringLiteral("update TR000043 set serie = NULL where codigo = %1").arg(codigo));

    abiertos.clear();
    auto m = abierta(codigo);
    m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
    dialogos.confirmAnswers.enqueue(true);
    EXPECT_EQ(acepto(*m).first, QString()) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{QStringLiteral("Desea visualizar la factura?")});
    EXPECT_EQ(abiertos, QStringList{pdf});
}

// A PDF folder holds files of earlier documents numbered alike (those of the
// testing environment, of another series' past). An invoice numbered now in
// production whose sending wrote no PDF, because the service did not answer
// or the file of its name could not be replaced, is not shown with that
// file: the clerk who asks to see it is told it was not found.
TEST_P(FactTest, AnInvoiceWhosePdfTheSendingDidNotWriteIsNotShownWithAnotherOfItsName)
{
    ambiente(2);
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    const auto factura_nueva = [&] {
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        return f;
    };
    auto primera = factura_nueva();
    ASSERT_EQ(acepto(*primera).first, QString()) << cuadros();
    const QString tipo = og->facturas->TipoCFE, serie = og->facturas->Serie;
    int numero = og->facturas->numero;
    const struct {
        const char *caso;
        bool servicioCaido; // else a file of the name that cannot be replaced
    } casos[] = {{"the service does not answer", true}, {"the file held open", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pdf = og->configEFact->ruta_pdf(tipo, serie, ++numero);
        ASSERT_TRUE(pdf_ajeno(*ws, pdf, c.servicioCaido));
        abiertos.clear();
        auto f = factura_nueva();
        dialogos.confirmAnswers.enqueue(true);
        const QString error = acepto(*f).first;
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_EQ(og->facturas->numero, numero);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
                  QStringList{QStringLiteral("Desea visualizar la factura?")});
        EXPECT_TRUE(error.endsWith(QStringLiteral("No se encontro PDF ") + pdf)) << error.toStdString();
        EXPECT_EQ(abiertos, QStringList());
        dialogos.confirmAnswers.clear();
    }
}

// The sending tells nothing itself: the form shows what it has to say after
// the save, once the number was told, and the invoice stays saved.
TEST_P(FactTest, ASendingThatFailsIsToldByTheFormAfterTheNumber)
{
    ambiente(1);
    ws->setFailure(FakeEfactService::Route::EDoc, FakeEfactService::Failure::Http500);
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    EXPECT_EQ(acepto(*f).first,
              QStringLiteral("Error en el webservice. Detalle: el servicio respondio con el estado HTTP 500"));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    QStringList orden;
    for (const ShownMessage &m : dialogos.messages)
        if (m.text.startsWith(QStringLiteral("Emitido : ")) ||
            m.text.startsWith(QStringLiteral("Error en el webservice")))
            orden << m.text.left(10);
    EXPECT_EQ(orden, (QStringList{QStringLiteral("Emitido : "), QStringLiteral("Error en e")})) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select estado, CodSeg from DGI00002")), QStringList{QStringLiteral("IN|~")});
}

// In production a proforma whose PDF could not be made is saved and the
// clerk told why; the form then offers no PDF to look at: the one of that
// name is another proforma's (every proforma's PDF has the same name).
TEST_P(FactTest, AProformaWhosePdfCouldNotBeMadeIsNotShownWithTheFormerOne)
{
    ambiente(2);
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    const QString pdf = carpetaPdf + QStringLiteral("/PROFORMA.pdf");
    for (const bool retenido : {false, true}) {
        SCOPED_TRACE(retenido);
        // A folder of the PDF's name stands for the former proforma's PDF
        // held open by a viewer.
        if (retenido) {
            ASSERT_TRUE(QFile::remove(pdf));
            ASSERT_TRUE(QDir().mkpath(pdf + QStringLiteral("/dentro")));
        }
        abiertos.clear();
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(true);
        dialogos.confirmAnswers.enqueue(true);
        const QString error = acepto(*f).first;
        EXPECT_EQ(f->result(), QDialog::Accepted);
        const QStringList preguntas = dialogos.texts(orv::MsgKind::Confirmation);
        if (retenido) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("El documento se guardo, pero no se pudo crear su PDF: ")))
                << cuadros();
            EXPECT_EQ(preguntas, QStringList()) << cuadros();
            EXPECT_EQ(abiertos, QStringList());
        } else {
            EXPECT_EQ(error, QString()) << cuadros();
            EXPECT_EQ(preguntas, QStringList{QStringLiteral("Desea visualizar la factura?")});
            EXPECT_EQ(abiertos, (QStringList{pdf, pdf}));
        }
        dialogos.confirmAnswers.clear();
    }
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043 where numero = 0")), 2);
}

// A proforma has no number and so no series. One entered after a numbered
// invoice, or made from a copy of one, was stored with that invoice's series
// and told as "Emitido : PROFORMA A ...".
TEST_P(FactTest, AProformaTakesNoSeriesFromTheInvoiceBeforeIt)
{
    factura_a_referir();
    const int numerada = og->facturas->codigo;
    ASSERT_EQ(filas(QStringLiteral("select serie, numero from TR000043")), QStringList{"A|1"});
    for (const bool copia : {false, true}) {
        SCOPED_TRACE(copia ? "a copy of the numbered invoice" : "a new one after the numbered invoice");
        auto f = copia ? duplicado(numerada) : nueva();
        if (!copia) {
            elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
            elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
            linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        }
        f->chkProforma->setChecked(true);
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        ASSERT_NE(codigo, numerada);
        EXPECT_EQ(filas(QStringLiteral("select serie, numero from TR000043 where codigo = %1").arg(codigo)),
                  QStringList{"|0"});
        EXPECT_TRUE(
            dialogos.texts(orv::MsgKind::Information).contains(QStringLiteral("Emitido : PROFORMA  %1").arg(codigo)))
            << cuadros();
    }
}

TEST_P(FactTest, AnInvoiceThatCannotBeNumberedIsToldAfterTheRollbackAndTheFormStaysOpen)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    exec(db(), QStringLiteral("delete from DGI00005"));
    og->configEFact->cargo();
    // The boxes come once nothing is open: the dialogs service refuses one
    // inside a transaction.
    EXPECT_EQ(acepto(*f).first, QStringLiteral("No se Pudo Numerar Factura"));
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(
        dialogos.texts(orv::MsgKind::Information).join(u' ').contains(QStringLiteral("No se encontro CAE valido")))
        << cuadros();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043")), 0);
    EXPECT_EQ(f->lista->topLevelItemCount(), 1);
}

TEST_P(FactTest, ACrtRemovedFromASavedInvoiceStaysItsOwnUntilSavedWithoutIt)
{
    // A proforma with two CRTs, saved.
    auto f = proforma_con_dos_crts();
    const int codigo = og->facturas->codigo;
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(filas(QStringLiteral("select numero from TR000043")), QStringList{"0"});
    // The form tells what the save answered.
    EXPECT_TRUE(
        dialogos.texts(orv::MsgKind::Information).contains(QStringLiteral("Emitido : PROFORMA  %1").arg(codigo)))
        << cuadros();

    // Opened to change it, one CRT removed, then cancelled: link and flag
    // stay together.
    auto m = abierta(codigo);
    EXPECT_TRUE(m->SelCRT->isEnabled());
    quito_primer_crt(*m);
    EXPECT_EQ(m->crts->topLevelItemCount(), 1);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    m->cancelar->click();
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(codigo)), 2);

    // Saved without it: the CRT is pending again.
    m = abierta(codigo);
    quito_primer_crt(*m);
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(codigo)), 1);
}

// Taking a CRT off a saved invoice takes off the lines made from it, as on
// a new one: the link goes, the CRT is pending again, and the invoice no
// longer bills its freight (kept, it would be billed twice once another
// invoice takes the CRT). The other CRT's lines and a typed line stay, also
// once saved and opened again.
TEST_P(FactTest, ACrtTakenOffASavedInvoiceTakesItsLinesWithIt)
{
    auto f = nueva();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    const int porCrt = f->documento().Count();
    ASSERT_GT(porCrt, 0);
    tomo(*f, kOriental, QStringLiteral("UY0001002"));
    elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    f->chkProforma->setChecked(true);
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    const QStringList textos = ::filas(f->lista);
    ASSERT_EQ(textos.size(), 2 * porCrt + 1);
    const QStringList quedan = textos.mid(porCrt);
    const QString total = f->total->text();

    auto m = abierta(codigo);
    EXPECT_EQ(::filas(m->lista), textos);
    quito_primer_crt(*m);
    EXPECT_EQ(::filas(m->lista), quedan);
    EXPECT_NE(m->total->text(), total);
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);

    auto otra = abierta(codigo);
    EXPECT_EQ(::filas(otra->lista), quedan);
    quito_primer_crt(*otra);
    EXPECT_EQ(::filas(otra->lista), quedan.mid(porCrt));
}

// The reference a CRT gave the invoice follows the CRTs: taking that CRT
// off gives it the next CRT's number, or none when no CRT is left, so the
// invoice is never saved naming a CRT it no longer bills. A reference the
// clerk typed stays.
TEST_P(FactTest, TheReferenceACrtGaveFollowsTheCrtsTakenOff)
{
    auto f = nueva();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    tomo(*f, kOriental, QStringLiteral("UY0001002"));
    EXPECT_EQ(f->ref->text(), QStringLiteral("UY0001001"));
    quito_primer_crt(*f);
    EXPECT_EQ(f->ref->text(), QStringLiteral("UY0001002"));
    quito_primer_crt(*f);
    EXPECT_EQ(f->ref->text(), QString());

    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    f->ref->setText(QStringLiteral("ORDEN 77"));
    quito_primer_crt(*f);
    EXPECT_EQ(f->ref->text(), QStringLiteral("ORDEN 77"));
}

// The company a CRT put in "Por cuenta y orden de:" goes with the last CRT
// taken off, back to the one shown before: the invoice is stored, listed
// and paid with commission as its twin made without the detour. A company
// the clerk chose after the CRT stays.
TEST_P(FactTest, TheCompanyACrtGaveGoesWithTheLastCrtTakenOff)
{
    const auto guardada = [&](const std::function<void(Tfact &)> &desvio) {
        auto f = nueva();
        desvio(*f);
        elijo(f->cliente, kFrigorifico);
        elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(true);
        EXPECT_EQ(acepto(*f).first, QString());
        return filas(QStringLiteral("select empresa from TR000043 where codigo = %1").arg(og->facturas->codigo));
    };
    const auto tomo_y_quito = [&](Tfact &f) {
        tomo(f, kOriental, QStringLiteral("UY0001001"));
        tomo(f, kOriental, QStringLiteral("UY0001002"));
        ASSERT_EQ(f.cmbempresas->currentText(), kOriental);
        quito_primer_crt(f);
        EXPECT_EQ(f.cmbempresas->currentText(), kOriental);
        quito_primer_crt(f);
    };
    const QStringList gemela = guardada([](Tfact &) {});
    EXPECT_EQ(gemela, QStringList{QString()});
    EXPECT_EQ(guardada(tomo_y_quito), gemela);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 0);

    const QStringList elegida = guardada([&](Tfact &f) {
        tomo(f, kOriental, QStringLiteral("UY0001001"));
        f.cmbempresas->setCurrentIndex(f.cmbempresas->findText(kPlata));
        quito_primer_crt(f);
    });
    EXPECT_EQ(elegida, QStringList{kPlata});
}

// The types the form offers follow the client as it is now; a saved
// document keeps the type it was saved as. ACME's document for the tax
// authority corrected from RUT to an identity card after its e-Factura: the
// form offers it e-Tickets only.
TEST_P(FactTest, ADocumentOpenedToChangeKeepsItsTypeWhenItsClientIsNoLongerOfferedIt)
{
    ambiente(2);
    for (const bool proforma : {false, true}) {
        SCOPED_TRACE(proforma ? "proforma" : "numbered");
        clientes &c = *og->clientes1;
        ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
        c.TipoDocumentoDGI = 2;
        ASSERT_TRUE(c.salvo(true));
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        ASSERT_EQ(f->tipoCFE->currentText(), QStringLiteral("E-Factura"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(proforma);
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        ASSERT_GT(codigo, 0);

        ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
        c.TipoDocumentoDGI = 3;
        ASSERT_TRUE(c.salvo(true));
        auto m = abierta(codigo);
        EXPECT_EQ(m->tipoCFE->currentText(), QStringLiteral("E-Factura"));
        m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
        EXPECT_EQ(acepto(*m).first, QString());
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, texto from TR000043, TR000065 "
                                       "where TR000043.codigo = %1 and TR000065.codigo = TR000043.codigo")
                            .arg(codigo)),
                  QStringList{QStringLiteral("111|ORDEN 55")});
    }
}

// A client no longer billed (its billing flag taken off) keeps its saved
// invoices: opened to change their addenda, they keep their client.
TEST_P(FactTest, AnInvoiceOfAClientNoLongerBilledOpensWithItsClient)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    ASSERT_GT(og->facturas->numero, 0);
    const int acme = og->facturas->cliente;

    clientes &c = *og->clientes1;
    ASSERT_TRUE(c.cargo_nombre(QStringLiteral("ACME URUGUAY SA"), true));
    c.facturacion = 0;
    ASSERT_TRUE(c.salvo(true));

    auto m = abierta(codigo);
    EXPECT_EQ(m->cliente->currentText(), QStringLiteral("ACME URUGUAY SA"));
    m->adenda->setPlainText(QStringLiteral("ORDEN 77"));
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select cod_cli, cliente from TR000043 where codigo = %1").arg(codigo)),
              QStringList{QString::number(acme) + QStringLiteral("|ACME URUGUAY SA")});
    ASSERT_TRUE(og->facturas->cargo1(codigo));
    EXPECT_EQ(og->facturas->adenda, QStringList{QStringLiteral("ORDEN 77")});
}

// A client renamed after its invoices were issued: a numbered invoice keeps
// the name it was issued to when it is opened to change its addenda; a
// proforma, not issued yet, takes the client's name of the day.
TEST_P(FactTest, AnInvoiceOpenedAfterItsClientWasRenamedKeepsTheNameItWasIssuedTo)
{
    const struct {
        bool proforma;
        const char *nombre;
    } casos[] = {{false, "ACME URUGUAY SA"}, {true, "ACME DEL ESTE SA"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.proforma ? "proforma" : "numbered");
        clientes &c = *og->clientes1;
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(caso.proforma);
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        const int acme = og->facturas->cliente;

        ASSERT_TRUE(c.cargo_por_id(acme, true));
        c.Nombre = QStringLiteral("ACME DEL ESTE SA");
        ASSERT_TRUE(c.salvo(true));

        auto m = abierta(codigo);
        m->adenda->setPlainText(QStringLiteral("ORDEN 78"));
        EXPECT_EQ(acepto(*m).first, QString());
        EXPECT_EQ(filas(QStringLiteral("select cod_cli, cliente from TR000043 where codigo = %1").arg(codigo)),
                  QStringList{QString::number(acme) + u'|' + QString::fromLatin1(caso.nombre)});

        ASSERT_TRUE(c.cargo_por_id(acme, true));
        c.Nombre = QStringLiteral("ACME URUGUAY SA");
        ASSERT_TRUE(c.salvo(true));
    }
}

// An invoice on behalf of a company, issued before the company was renamed,
// still has its addenda changed: it is not issued again, so what its CFE
// would need of the company is not asked again.
TEST_P(FactTest, AThirdPartyInvoiceOpenedAfterItsCompanyWasRenamedCanChangeItsAddenda)
{
    ambiente(2);
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, "
                              "hasta, activo) values (91, '90000001141', 'A', 1, 99999, '141', '20240101', "
                              "'20991231', 1)"));
    ::empresa &e = *og->empresas;
    ASSERT_TRUE(e.cargo(e.doy_codigo(kOriental)));
    e.TipoDocumentoDGI = 2;
    e.salvo();
    const QString ajena = og->tiposDocDgi->doy_Nombre(QStringLiteral("141"));
    ASSERT_FALSE(ajena.isEmpty());
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->tipoCFE, ajena);
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    elijo(f->cmbempresas, kOriental);
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    ASSERT_GT(og->facturas->numero, 0);
    ASSERT_EQ(og->facturas->TipoCFE, QStringLiteral("141"));
    exec(db(),
         QStringLiteral("update TR600110 set nombre = 'TRANSPORTES ORIENTAL S.A.' where nombre = '%1'").arg(kOriental));

    auto m = abierta(codigo);
    m->adenda->setPlainText(QStringLiteral("ORDEN 80"));
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, empresa from TR000043 where codigo = %1").arg(codigo)),
              QStringList{QStringLiteral("141|") + kOriental});
    ASSERT_TRUE(og->facturas->cargo1(codigo));
    EXPECT_EQ(og->facturas->adenda, QStringList{QStringLiteral("ORDEN 80")});
}

// A client taken out of billing is no longer offered by the form, yet its
// saved proforma opened to be changed shows it and is saved under its code;
// also when another client (as the transport program may write it) now
// bears its name.
TEST_P(FactTest, ADocumentOfAClientNoLongerBilledIsSavedAgainUnderItsOwnClient)
{
    const QString kAcme = QStringLiteral("ACME URUGUAY SA");
    const int acme = og->clientes1->doy_codigo(kAcme);
    const int otro = og->clientes1->doy_codigo(kFrigorifico);
    ASSERT_GT(acme, 0);
    ASSERT_GT(otro, 0);
    for (const QString &nombreDelOtro : {kFrigorifico, QStringLiteral("Acme Uruguay SA"), kAcme}) {
        SCOPED_TRACE(nombreDelOtro.toStdString());
        exec(db(), QStringLiteral("update TR600001 set facturacion = 1 where codigo = %1").arg(acme));
        exec(db(), QStringLiteral("update iclientes set nombre = '%1' where codigo = %2").arg(kFrigorifico).arg(otro));
        auto f = nueva();
        elijo(f->cliente, kAcme);
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(true);
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        ASSERT_GT(codigo, 0);

        exec(db(), QStringLiteral("update TR600001 set facturacion = 0 where codigo = %1").arg(acme));
        exec(db(), QStringLiteral("update iclientes set nombre = '%1' where codigo = %2").arg(nombreDelOtro).arg(otro));
        auto m = abierta(codigo);
        EXPECT_EQ(doy_objeto_combo(m->cliente), acme);
        EXPECT_EQ(m->cliente->currentText(), kAcme);
        m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
        EXPECT_EQ(acepto(*m).first, QString());
        EXPECT_EQ(filas(QStringLiteral("select cod_cli, cliente from TR000043 where codigo = %1").arg(codigo)),
                  QStringList{QString::number(acme) + u'|' + kAcme});
    }
}

// A currency no longer offered for invoicing stays the currency of the
// documents stored in it: a proforma and a numbered invoice in dollars,
// opened to be changed, show it and are saved in it.
TEST_P(FactTest, ADocumentInACurrencyNoLongerInvoicedKeepsItsCurrencyWhenChanged)
{
    for (const bool proforma : {true, false}) {
        SCOPED_TRACE(proforma ? "proforma" : "numbered");
        exec(dna, QStringLiteral("update D0000010 set mone_fact = 1 where codigo = 840"));
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        f->chkProforma->setChecked(proforma);
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        ASSERT_GT(codigo, 0);

        exec(dna, QStringLiteral("update D0000010 set mone_fact = 0 where codigo = 840"));
        EntradaConMonedas entrada(*og, dna);
        ObjetosEntrada &o = entrada.o;
        og->facturas->cargo1(codigo);
        Tfact m(o);
        m.modifico = true;
        m.cargo_form();
        EXPECT_EQ(m.monedas->currentText(), QStringLiteral("DOLARES AMERICANOS"));
        m.adenda->setPlainText(QStringLiteral("ORDEN 56"));
        EXPECT_EQ(acepto(m).first, QString());
        EXPECT_EQ(filas(QStringLiteral("select moneda from TR000043 where codigo = %1").arg(codigo)),
                  QStringList{QStringLiteral("840")});
    }
}

// Two currencies may share a name: a document opened to be changed shows,
// and is saved again in, its own currency, whichever of the two it is.
TEST_P(FactTest, OfTwoCurrenciesOfOneNameADocumentKeepsItsOwnWhenChanged)
{
    copio_moneda(dna, 1, 858);
    EntradaConMonedas entrada(*og, dna);
    ObjetosEntrada &o = entrada.o;
    for (const bool proforma : {true, false})
        for (const int moneda : {858, 1}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(proforma ? "proforma" : "numbered").arg(moneda).toStdString());
            og->facturas->inicializar();
            Tfact f(o);
            f.alta = true;
            f.fecha->setEnabled(true);
            f.fecha->setFecha(QDate::currentDate());
            f.cliente->setEnabled(true);
            elijo(f.cliente, QStringLiteral("ACME URUGUAY SA"));
            f.monedas->setCurrentIndex(f.monedas->findData(moneda));
            ASSERT_GE(f.monedas->currentIndex(), 0);
            emit f.monedas->activated(f.monedas->currentIndex());
            linea(f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
            f.chkProforma->setChecked(proforma);
            ASSERT_EQ(acepto(f).first, QString());
            const int codigo = og->facturas->codigo;
            ASSERT_GT(codigo, 0);
            const QString guardada = QStringLiteral("select moneda from TR000043 where codigo = %1").arg(codigo);
            ASSERT_EQ(filas(guardada), QStringList{QString::number(moneda)});

            og->facturas->cargo1(codigo);
            Tfact m(o);
            m.modifico = true;
            m.cargo_form();
            EXPECT_EQ(m.monedas->currentData().toInt(), moneda);
            m.adenda->setPlainText(QStringLiteral("ORDEN 56"));
            EXPECT_EQ(acepto(m).first, QString());
            EXPECT_EQ(filas(guardada), QStringList{QString::number(moneda)});
        }
}

// The company an invoice is issued on behalf of is stored by its name. The
// transport program may rename the company or remove it: the invoice opened
// to be changed still shows the name it was saved with and keeps it.
TEST_P(FactTest, ADocumentKeepsTheCompanyItNamesWhenTheCompanyIsRenamedOrRemoved)
{
    const int oriental = og->empresas->doy_codigo(kOriental);
    ASSERT_GT(oriental, 0);
    const struct {
        const char *caso;
        QString cambio;
    } casos[] = {
        {"renamed", QStringLiteral("update TR600110 set nombre = 'Transportes Demo Oriental' where codigo = %1")},
        {"removed", QStringLiteral("delete from TR600110 where codigo = %1")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        exec(db(), QStringLiteral("update TR600110 set nombre = '%1' where codigo = %2").arg(kOriental).arg(oriental));
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        f->cmbempresas->setCurrentIndex(f->cmbempresas->findText(kOriental));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        ASSERT_GT(codigo, 0);
        ASSERT_EQ(filas(QStringLiteral("select empresa from TR000043 where codigo = %1").arg(codigo)),
                  QStringList{kOriental});

        exec(db(), caso.cambio.arg(oriental));
        auto m = abierta(codigo);
        EXPECT_EQ(m->cmbempresas->currentText(), kOriental);
        m->adenda->setPlainText(QStringLiteral("ORDEN 57"));
        EXPECT_EQ(acepto(*m).first, QString());
        EXPECT_EQ(filas(QStringLiteral("select empresa from TR000043 where codigo = %1").arg(codigo)),
                  QStringList{kOriental});
    }
}

// A company the office no longer bills on behalf of (its invoicing flag
// off) is not offered for a new invoice, as no listing by company offers it
// either; an invoice already issued for it still shows and keeps it.
TEST_P(FactTest, ACompanyNotForInvoicingIsOfferedOnlyOnTheInvoicesIssuedForIt)
{
    const int oriental = og->empresas->doy_codigo(kOriental);
    ASSERT_GT(oriental, 0);
    auto f = nueva();
    EXPECT_EQ(f->cmbempresas->findText(kTransportistaDemo, Qt::MatchExactly), -1);
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    f->cmbempresas->setCurrentIndex(f->cmbempresas->findText(kOriental, Qt::MatchExactly));
    ASSERT_EQ(f->cmbempresas->currentText(), kOriental);
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    ASSERT_GT(codigo, 0);

    exec(db(), QStringLiteral("update TR600110 set facturacion = 0 where codigo = %1").arg(oriental));
    EXPECT_EQ(nueva()->cmbempresas->findText(kOriental, Qt::MatchExactly), -1);
    auto m = abierta(codigo);
    EXPECT_EQ(m->cmbempresas->currentText(), kOriental);
    m->adenda->setPlainText(QStringLiteral("ORDEN 59"));
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select empresa from TR000043 where codigo = %1").arg(codigo)),
              QStringList{kOriental});
}

// The transport program may keep a company's name padded with blanks; the
// invoice copies the name as the company box shows it. Opened again, the
// invoice shows that same entry, not a second one without the blanks, and
// saving it keeps the name it was issued with.
TEST_P(FactTest, AnInvoiceForACompanyWithAPaddedNameKeepsThatCompanyWhenOpenedAgain)
{
    const int oriental = og->empresas->doy_codigo(kOriental);
    ASSERT_GT(oriental, 0);
    const QString relleno = kOriental + QStringLiteral("     ");
    exec(db(), QStringLiteral("update TR600110 set nombre = '%1' where codigo = %2").arg(relleno).arg(oriental));
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    f->cmbempresas->setCurrentIndex(f->cmbempresas->findText(relleno, Qt::MatchExactly));
    ASSERT_EQ(f->cmbempresas->currentText(), relleno);
    const int empresasEnLaCaja = f->cmbempresas->count();
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    ASSERT_GT(codigo, 0);

    auto m = abierta(codigo);
    EXPECT_EQ(m->cmbempresas->currentText(), relleno);
    EXPECT_EQ(m->cmbempresas->currentData().toInt(), oriental);
    EXPECT_EQ(m->cmbempresas->count(), empresasEnLaCaja);
    m->adenda->setPlainText(QStringLiteral("ORDEN 58"));
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select empresa from TR000043 where codigo = %1").arg(codigo)),
              QStringList{relleno});
}

// A credit invoice falls due the client's days of credit after its own
// date, also when the clerk dates it another day than today, before or
// after choosing the client; a due date the clerk typed is left as typed.
TEST_P(FactTest, TheDaysOfCreditRunFromTheInvoicesDate)
{
    const QDate hoy = QDate::currentDate();
    const auto dma = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    struct Caso {
        const char *caso;
        bool fechaAntes; // the date typed before the client is chosen
        const char *vencTipeado;
        QDate fecha, vencimiento;
        bool guardo = true; // (a day of 2024 is before any number range)
    } casos[] = {
        {"dated back after the client", false, nullptr, hoy.addDays(-20), hoy.addDays(10)},
        {"dated back before the client", true, nullptr, hoy.addDays(-10), hoy.addDays(20)},
        {"across a 29 February", false, nullptr, QDate(2024, 2, 10), QDate(2024, 3, 11), false},
        {"due date typed by the clerk", false, "31/12/2030", hoy.addDays(-5), QDate(2030, 12, 31)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        auto f = nueva();
        if (c.fechaAntes)
            f->fecha->setText(dma(c.fecha));
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        EXPECT_EQ(f->venc->text(), dma((c.fechaAntes ? c.fecha : hoy).addDays(30)));
        if (c.vencTipeado)
            f->venc->setText(QLatin1String(c.vencTipeado));
        f->fecha->setText(dma(c.fecha));
        EXPECT_EQ(f->venc->text(), dma(c.vencimiento));
        if (!c.guardo)
            continue;
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        ASSERT_EQ(acepto(*f).first, QString());
        ASSERT_TRUE(og->facturas->cargo1(og->facturas->codigo));
        EXPECT_EQ(dma(og->facturas->fecha.date()), dma(c.fecha));
        EXPECT_EQ(dma(og->facturas->vencimiento.date()), dma(c.vencimiento));
    }
}

// A cash invoice falls due on the day it is saved. Opened on a later day
// to change its addenda, it keeps that due date: the form locks it with the
// rest of what the CFE carries, and the due-date listings read it.
TEST_P(FactTest, ANumberedCashInvoiceOpenedToChangeKeepsItsDueDate)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    f->formaPago->setCurrentIndex(0);
    emit f->formaPago->activated(0);
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    // Saved a week ago, on its own day.
    const QDate dia = QDate::currentDate().addDays(-7);
    exec(db(), QStringLiteral("update TR000043 set fecha = %1, vencimiento = %1 where codigo = %2")
                   .arg(og->facturas->cons.fecha_sql(dia))
                   .arg(codigo));

    auto m = abierta(codigo);
    EXPECT_TRUE(m->PANEL_VENC->isHidden());
    m->adenda->setPlainText(QStringLiteral("ORDEN 55"));
    EXPECT_EQ(acepto(*m).first, QString());
    ASSERT_TRUE(og->facturas->cargo1(codigo));
    EXPECT_EQ(og->facturas->vencimiento.date(), dia);
    EXPECT_EQ(og->facturas->fecha.date(), dia);
    EXPECT_EQ(og->facturas->adenda, QStringList{QStringLiteral("ORDEN 55")});
}

// Older releases left credit invoices without a due date: NULL, or the
// zero date. Numbered, their due date is locked; their addenda still change.
TEST_P(FactTest, ANumberedCreditInvoiceStoredWithoutADueDateCanChangeItsAddenda)
{
    const QString vacios[] = {QStringLiteral("NULL"), og->facturas->cons.fecha_sql(QDate(1899, 12, 30))};
    for (const QString &vacio : vacios) {
        SCOPED_TRACE(vacio.toStdString());
        auto f = nueva();
        elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
        elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
        ASSERT_EQ(f->formaPago->currentIndex(), 1);
        linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
        ASSERT_EQ(acepto(*f).first, QString());
        const int codigo = og->facturas->codigo;
        ASSERT_GT(og->facturas->numero, 0);
        exec(db(), QStringLiteral("update TR000043 set vencimiento = %1 where codigo = %2").arg(vacio).arg(codigo));
        const QStringList antes =
            filas(QStringLiteral("select vencimiento from TR000043 where codigo = %1").arg(codigo));

        auto m = abierta(codigo);
        m->adenda->setPlainText(QStringLiteral("ORDEN 56"));
        EXPECT_EQ(acepto(*m).first, QString());
        ASSERT_TRUE(og->facturas->cargo1(codigo));
        EXPECT_EQ(og->facturas->adenda, QStringList{QStringLiteral("ORDEN 56")});
        EXPECT_EQ(filas(QStringLiteral("select vencimiento from TR000043 where codigo = %1").arg(codigo)), antes);
    }
}

TEST_P(FactTest, ACrtRemovedFromOneInvoiceStaysBilledWhileAnotherStillLinksIt)
{
    // A saved invoice with two CRTs and a duplicate of it, which keeps its
    // links: both bill the two CRTs.
    auto f = proforma_con_dos_crts();
    const int original = og->facturas->codigo;
    ASSERT_GT(original, 0);
    auto d = duplicado(original);
    d->chkProforma->setChecked(true);
    ASSERT_EQ(acepto(*d).first, QString());
    const int copia = og->facturas->codigo;
    ASSERT_NE(copia, original);

    // One CRT taken off each in turn: it is pending only once no invoice
    // links it.
    const auto quito_primero = [&](int codigo) {
        auto m = abierta(codigo);
        quito_primer_crt(*m);
        EXPECT_EQ(acepto(*m).first, QString());
    };
    quito_primero(copia);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    quito_primero(original);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);
}

TEST_P(FactTest, ADuplicateOfAnAnnulledInvoiceBillsItsCrtsAgain)
{
    // An invoice of one CRT, annulled: the CRT is pending again.
    auto f = nueva();
    tomo(*f, kOriental, QStringLiteral("UY0001001"));
    elijo(f->monedas, QStringLiteral("DOLARES AMERICANOS"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int original = og->facturas->codigo;
    ASSERT_EQ(og->facturas->anular(original), QString());
    ASSERT_EQ(facturado(QStringLiteral("UY0001001")), 0);

    // Duplicated to bill it again, as the duplicate command opens it: the
    // copy keeps the link, so the CRT is billed and no longer pending.
    auto d = duplicado(original);
    ASSERT_EQ(acepto(*d).first, QString()) << cuadros();
    const int copia = og->facturas->codigo;
    ASSERT_NE(copia, original);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(copia)), 1);
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    const int empresa = og->empresas->doy_codigo(kOriental);
    EXPECT_FALSE(og->reportes->crts_pendientes(empresa, 0).crts.contains(QStringLiteral("UY0001001")));
}

TEST_P(FactTest, TheCrtRemovedIsTheOneChosenEvenWhenAnotherLinkedCrtIsNoLongerStored)
{
    auto f = proforma_con_dos_crts();
    const int codigo = og->facturas->codigo;
    ASSERT_GT(codigo, 0);
    const int segundo = og->crts->doy_codigo(QStringLiteral("UY0001002"), og->empresas->doy_codigo(kOriental));
    ASSERT_GT(segundo, 0);
    // The transport program deletes the first CRT meanwhile.
    exec(db(), QStringLiteral("delete from TR600004 where numero = 'UY0001001'"));

    // The clerk takes the second one off the proforma.
    auto m = abierta(codigo);
    QTreeWidgetItem *fila = nullptr;
    for (int i = 0; i < m->crts->topLevelItemCount(); ++i)
        if (m->crts->topLevelItem(i)->text(0) == QStringLiteral("UY0001002"))
            fila = m->crts->topLevelItem(i);
    ASSERT_NE(fila, nullptr);
    m->crts->setCurrentItem(fila);
    m->Eliminar1->trigger();
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1 and cod_crt = %2")
                         .arg(codigo)
                         .arg(segundo)),
              0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 0);
}

// The CRTs taken off a saved invoice are given back by its save, once. A
// CRT another workstation takes right after (here while the number is being
// told) stays taken there; and a CRT that cannot be given back refuses the
// save, told once, with the invoice still linking it and the form open to
// save it again, instead of a saved invoice leaving it taken with no invoice
// billing it.
TEST_P(FactTest, TheCrtsTakenOffASavedInvoiceAreGivenBackOnceBySavingIt)
{
    auto f = proforma_con_dos_crts();
    const int codigo = og->facturas->codigo;
    ASSERT_GT(codigo, 0);

    {
        // Another workstation's chooser takes the CRT as soon as it is free.
        class OtroPuestoLoToma : public ScriptedDialogs {
        public:
            std::function<void()> alAvisar;
            bool message(orv::MsgKind kind, const QString &caption, const QString &text,
                         orv::MsgButtons buttons) override
            {
                if (alAvisar)
                    std::exchange(alAvisar, {})();
                return ScriptedDialogs::message(kind, caption, text, buttons);
            }
        } avisos;
        auto m = abierta(codigo);
        quito_primer_crt(*m);
        m->chkProforma->setChecked(false);
        avisos.alAvisar = [&] {
            EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
            exec(db(), QStringLiteral("update TR600004 set facturado = 1 where numero = 'UY0001001'"));
        };
        m->setResult(-1);
        m->ok->click();
        EXPECT_TRUE(avisos.texts(orv::MsgKind::Error).isEmpty()) << avisos.allTexts().join(u'|').toStdString();
        EXPECT_FALSE(avisos.alAvisar);
        EXPECT_EQ(m->result(), QDialog::Accepted);
        EXPECT_GT(scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(codigo)).toInt(), 0);
        EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
        EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);
    }

    // A second proforma, whose CRT cannot be given back when it is saved
    // without it.
    auto g = nueva();
    tomo(*g, kOriental, QStringLiteral("AR0002001"));
    elijo(g->monedas, QStringLiteral("DOLARES AMERICANOS"));
    linea(*g, QStringLiteral("DESPACHO"), QStringLiteral("100"));
    g->chkProforma->setChecked(true);
    ASSERT_EQ(acepto(*g).first, QString());
    const int otra = og->facturas->codigo;
    ASSERT_GT(otra, codigo);
    refuso_devolver_crts();
    auto m = abierta(otra);
    quito_primer_crt(*m);
    const QStringList errores = acepto(*m).first.split(u'|');
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QStringLiteral("La factura no se guardó: estos CRT no se pudieron devolver a "
                                                        "la lista de pendientes: CRT AR0002001: ")))
        << errores.at(0).toStdString();
    EXPECT_NE(m->result(), QDialog::Accepted);
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(otra)), 1);
    EXPECT_EQ(facturado(QStringLiteral("AR0002001")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043")), 2);

    acepto_devolver_crts();
    EXPECT_EQ(acepto(*m).first, QString());
    EXPECT_EQ(m->result(), QDialog::Accepted);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(otra)), 0);
    EXPECT_EQ(facturado(QStringLiteral("AR0002001")), 0);
}

TEST_P(FactTest, DebitNoteNeedsADocumentItRefersTo)
{
    factura_a_referir();
    auto d = nueva(true);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Nueva nota de debito"));
    EXPECT_FALSE(d->panelReferencias->isHidden());
    EXPECT_EQ(cabeceras(d->lvDocumentosAfectados), (QStringList{"Tipo", "Numero"}));
    d->Agregar2->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Falta cliente")});
    EXPECT_EQ(d->focusWidget(), d->cliente);
    elijo(d->cliente, QStringLiteral("ACME URUGUAY SA"));
    EXPECT_EQ(d->tipoCFE->currentText(), QStringLiteral("Nota de Debito"));
    dialogos.clear();
    d->Agregar2->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Falta moneda")});
    elijo(d->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*d, QStringLiteral("INTERESES"), QStringLiteral("10"));
    EXPECT_EQ(acepto(*d).first, QStringLiteral("Debe existir al menos un documento afectado"));

    refiero(*d, QStringLiteral("7"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No se encontro el documento ingresado")});
    // The picker cancelled refers to nothing, whatever it held.
    dialogos.clear();
    dialogos.answerForm<Tsel_doc>([](Tsel_doc &s) {
        s.tipo->setCurrentIndex(s.tipo->findText(QStringLiteral("Factura")));
        s.numero->setText(QStringLiteral("1"));
        s.Cancelar->click();
    });
    d->Agregar2->trigger();
    EXPECT_TRUE(::filas(d->lvDocumentosAfectados).isEmpty());
    refiero(*d, QStringLiteral("1"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(::filas(d->lvDocumentosAfectados), QStringList{"Factura|1"});
    EXPECT_EQ(acepto(*d).first, QString());
    EXPECT_EQ(filas(QStringLiteral("select cfeTipo, cfeNro, cfeSerie from facturasReferencias")),
              QStringList{"F01|1|A"});
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero from DGI00002 order by CodigoDoc")),
              (QStringList{"111|1", "113|1"}));
}

// Invoice numbers repeat across the series of the CAE ranges: a debit
// note refers to its document in the series the clerk picks, and only when
// the document exists there (it referred to series "A" whatever the series,
// so a note on B 1 named A 1 in its CFE).
TEST_P(FactTest, ADebitNoteRefersToItsDocumentInItsSeries)
{
    factura_a_referir();
    exec(db(), QStringLiteral("update TR000043 set serie = 'B' where numero = 1"));
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, "
                              "hasta, activo) values (90, '90000001111', 'B', 1, 99999, '111', '20240101', "
                              "'20991231', 1)"));
    auto d = nueva(true);
    elijo(d->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(d->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*d, QStringLiteral("INTERESES"), QStringLiteral("10"));
    EXPECT_EQ(refiero(*d, QStringLiteral("1"), QStringLiteral("A")), (QStringList{"A", "B"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No se encontro el documento ingresado")});
    refiero(*d, QStringLiteral("1"), QStringLiteral("B"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    // A document stored without a series is of series "A".
    exec(db(), QStringLiteral("update TR000043 set serie = '' where numero = 1"));
    refiero(*d, QStringLiteral("1"), QStringLiteral("A"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    exec(db(), QStringLiteral("delete from DGI00005 where id = 90"));
    EXPECT_EQ(acepto(*d).first, QString());
    // B 1 and A 1 are two documents: the note names both.
    EXPECT_EQ(filas(QStringLiteral("select cfeTipo, cfeNro, cfeSerie from facturasReferencias order by cfeSerie")),
              (QStringList{"F01|1|A", "F01|1|B"}));
}

// A debit note charges on the document it refers to. An annulled one is
// not taken when the clerk picks it; one annulled on another workstation
// while the note is open stops the note's save, which then stores no note,
// no reference and no number. Another live document may still be named.
TEST_P(FactTest, ADebitNoteIsNotMadeOnAnAnnulledDocument)
{
    factura_a_referir();
    const int primera = og->facturas->codigo;
    factura_a_referir();
    const int segunda = og->facturas->codigo;
    ASSERT_EQ(filas(QStringLiteral("select numero from TR000043 order by codigo")), (QStringList{"1", "2"}));
    ASSERT_EQ(og->facturas->anular(primera), QString());

    auto d = nueva(true);
    elijo(d->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(d->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*d, QStringLiteral("INTERESES"), QStringLiteral("10"));
    refiero(*d, QStringLiteral("1"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("El documento ingresado esta anulado")});
    EXPECT_EQ(::filas(d->lvDocumentosAfectados), QStringList());

    refiero(*d, QStringLiteral("2"));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(::filas(d->lvDocumentosAfectados), QStringList{"Factura|2"});
    // The other workstation annuls it now.
    ASSERT_EQ(og->facturas->anular(segunda), QString());
    EXPECT_EQ(acepto(*d).first,
              QStringLiteral("El documento F01 A 2 al que se refiere fue anulado y este documento no se guardó."));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from facturasReferencias")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002")), 2);
}

// The documents a debit note refers to were found for its client, currency
// and payment: while it refers to any, those stay as they were, so the note
// never names another client's document or one in another currency. With
// the last one taken off they may change again.
TEST_P(FactTest, ADebitNoteKeepsTheClientCurrencyAndPaymentItsDocumentsWereFoundFor)
{
    factura_a_referir();
    auto d = nueva(true);
    elijo(d->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(d->monedas, QStringLiteral("PESO URUGUAYO"));
    linea(*d, QStringLiteral("INTERESES"), QStringLiteral("10"));
    const QList<QWidget *> fijos{d->cliente, d->monedas, d->formaPago};
    const auto habilitados = [&] {
        QList<bool> h;
        for (QWidget *w : fijos)
            h << w->isEnabled();
        return h;
    };
    EXPECT_EQ(habilitados(), (QList<bool>{true, true, true}));
    refiero(*d, QStringLiteral("1"));
    ASSERT_EQ(::filas(d->lvDocumentosAfectados), QStringList{"Factura|1"});
    EXPECT_EQ(habilitados(), (QList<bool>{false, false, false}));
    d->lvDocumentosAfectados->setCurrentItem(d->lvDocumentosAfectados->topLevelItem(0));
    d->Eliminar3->trigger();
    ASSERT_EQ(::filas(d->lvDocumentosAfectados), QStringList());
    EXPECT_EQ(habilitados(), (QList<bool>{true, true, true}));

    // A note saved unnumbered and opened again: its client was locked when
    // it was loaded, and stays so once its last reference is taken off.
    refiero(*d, QStringLiteral("1"));
    d->chkProforma->setChecked(true);
    ASSERT_EQ(acepto(*d).first, QString());
    auto m = abierta(og->facturas->codigo);
    ASSERT_EQ(::filas(m->lvDocumentosAfectados), QStringList{"Factura|1"});
    EXPECT_EQ((QList<bool>{m->cliente->isEnabled(), m->monedas->isEnabled(), m->formaPago->isEnabled()}),
              (QList<bool>{false, false, false}));
    m->lvDocumentosAfectados->setCurrentItem(m->lvDocumentosAfectados->topLevelItem(0));
    m->Eliminar3->trigger();
    EXPECT_EQ((QList<bool>{m->cliente->isEnabled(), m->monedas->isEnabled(), m->formaPago->isEnabled()}),
              (QList<bool>{false, true, true}));
}

// On a screen too small for the form at a large desktop font, the form
// keeps to the screen: its contents scroll, OK and Cancel stay whole on it,
// and a field that takes the focus comes into view. At the usual font it
// shows every control whole, as ever. The same for a debit note, whose
// documents referred to make the form taller.
TEST_P(FactTest, OnASmallScreenWithALargeFontTheFormKeepsItsButtonsOnTheScreen)
{
    // Its middle, where the clerk looks for it, inside the window.
    const auto a_la_vista = [](QWidget *w) {
        QRect r(w->rect().center(), QSize(1, 1));
        for (QWidget *p = w; !p->isWindow(); p = p->parentWidget()) {
            r.translate(p->pos());
            r &= p->parentWidget()->rect();
        }
        return !r.isEmpty();
    };
    for (const double factor : {1.0, 1.5, 2.0})
        for (const bool debito : {false, true}) {
            SCOPED_TRACE(testing::Message() << "font x" << factor << (debito ? " debit note" : " invoice"));
            const LetraAgrandada letra(factor);
            auto f = nueva(debito);
            f->show();
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
            const QRect pantalla = f->screen()->availableGeometry();
            EXPECT_LE(f->frameGeometry().width(), pantalla.width());
            EXPECT_LE(f->frameGeometry().height(), pantalla.height());
            for (QWidget *w : {static_cast<QWidget *>(f->ok), static_cast<QWidget *>(f->cancelar)})
                EXPECT_TRUE(entero_en_ventana(w)) << w->objectName().toStdString();
            if (factor == 1.0) {
                for (QWidget *w : {static_cast<QWidget *>(f->cliente), static_cast<QWidget *>(f->lista),
                                   static_cast<QWidget *>(f->adenda), static_cast<QWidget *>(f->total)})
                    EXPECT_TRUE(entero_en_ventana(w)) << w->objectName().toStdString();
            }
            f->total->setFocus();
            QCoreApplication::processEvents();
            EXPECT_TRUE(a_la_vista(f->total));
            f->cliente->setFocus();
            QCoreApplication::processEvents();
            EXPECT_TRUE(a_la_vista(f->cliente));
            if (factor == 1.5)
                guardo_png(f.get(),
                           debito ? QStringLiteral("fact_debito_letra_grande") : QStringLiteral("fact_letra_grande"));
        }
}

} // namespace

// A stored document opened to be changed and accepted as it stands leaves
// every stored row as it was: the header, its lines, addenda, references,
// CRT links, movement and register entry.
TEST_P(FactTest, ADocumentOpenedAndAcceptedUnchangedLeavesEveryRowAsItWas)
{
    const struct {
        const char *caso;
        std::function<int()> guardo;
    } casos[] = {
        {"proforma con CRT", [&] { return proforma_con_dos_crts() ? og->facturas->codigo : 0; }},
        {"factura a credito",
         [&] {
             auto f = nueva();
             elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
             elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
             f->compraID->setText(QStringLiteral("OC-4471"));
             f->ref->setText(QStringLiteral("REF 1"));
             f->ref2->setText(QStringLiteral("EXP 12"));
             f->adenda->setPlainText(QStringLiteral("ORDEN 55\n\nCONTACTO: SR. GOMEZ"));
             linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100.25"));
             linea(*f, QStringLiteral("SEGURO"), QStringLiteral("33.33"), 1);
             EXPECT_EQ(acepto(*f).first, QString());
             return og->facturas->codigo;
         }},
        {"factura contado",
         [&] {
             auto f = nueva();
             elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
             elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
             f->formaPago->setCurrentIndex(0);
             emit f->formaPago->activated(0);
             linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
             EXPECT_EQ(acepto(*f).first, QString());
             return og->facturas->codigo;
         }},
        {"proforma contado de hace una semana",
         [&] {
             auto f = nueva();
             elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
             elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
             f->formaPago->setCurrentIndex(0);
             emit f->formaPago->activated(0);
             f->chkProforma->setChecked(true);
             linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100"));
             EXPECT_EQ(acepto(*f).first, QString());
             const int codigo = og->facturas->codigo;
             exec(db(), QStringLiteral("update TR000043 set fecha = %1, vencimiento = %1 where codigo = %2")
                            .arg(og->facturas->cons.fecha_sql(QDate::currentDate().addDays(-7)))
                            .arg(codigo));
             return codigo;
         }},
        {"nota de debito",
         [&] {
             factura_a_referir();
             auto d = nueva(true);
             elijo(d->cliente, QStringLiteral("ACME URUGUAY SA"));
             elijo(d->monedas, QStringLiteral("PESO URUGUAYO"));
             linea(*d, QStringLiteral("INTERESES"), QStringLiteral("10"));
             refiero(*d, QStringLiteral("1"));
             EXPECT_EQ(acepto(*d).first, QString());
             return og->facturas->codigo;
         }},
        {"factura cobrada en parte",
         [&] {
             auto f = nueva();
             elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
             elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
             linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("1000"));
             EXPECT_EQ(acepto(*f).first, QString());
             const int codigo = og->facturas->codigo;
             recibo &r = *og->recibos;
             r.inicializo();
             og->pagos->inicializar();
             r.numero = r.proximo_libre();
             r.cliente = og->facturas->cliente;
             r.moneda = 858;
             item_recibo *l = r.add();
             l->concepto = QStringLiteral("PAGO PARCIAL");
             l->importe = 500.5;
             l->CodFact = codigo;
             Pago *p = og->pagos->add();
             p->documento = QStringLiteral("EFECTIVO");
             p->moneda = 858;
             p->importe = 500.5;
             EXPECT_TRUE(r.salvo()) << cuadros();
             return codigo;
         }},
        {"proforma de resguardo que anula otro",
         [&] {
             auto f = nueva();
             elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
             elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
             f->tipoCFE->addItem(QStringLiteral("E-Resguardo"));
             f->tipoCFE->setCurrentIndex(f->tipoCFE->count() - 1);
             for (const auto &[sujeto, anulado] : {std::pair{"2000", ""}, std::pair{"1500", "15"}}) {
                 dialogos.answerForm<TDetalleResguardo>([sujeto, anulado](TDetalleResguardo &d) {
                     d.concepto->setText(QStringLiteral("RETENCION IRAE"));
                     d.CodRet->setText(QStringLiteral("2183114"));
                     d.tasa->setText(QStringLiteral("7"));
                     d.MntSujetoaRet->setText(QLatin1String(sujeto));
                     d.Anulacion->setChecked(*anulado != 0);
                     d.NroResguardo->setText(QLatin1String(anulado));
                     d.Aceptar->click();
                 });
                 f->Agregar1Click();
             }
             f->chkProforma->setChecked(true);
             EXPECT_EQ(acepto(*f).first, QString());
             return og->facturas->codigo;
         }},
        {"exportacion en dolares, en produccion",
         [&] {
             auto f = exportacion_nueva();
             f->condicion->setCurrentIndex(0);
             f->transporte->setCurrentIndex(2);
             f->modalidad->setCurrentIndex(0);
             tomo(*f, kOriental, QStringLiteral("AR0002001"));
             EXPECT_EQ(acepto(*f).first, QString()) << cuadros();
             return og->facturas->codigo;
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const int codigo = c.guardo();
        ASSERT_GT(codigo, 0) << cuadros();
        const QStringList antes = todas_las_filas(db());
        auto m = abierta(codigo);
        EXPECT_EQ(acepto(*m).first, QString());
        EXPECT_EQ(m->result(), QDialog::Accepted) << cuadros();
        const QStringList despues = todas_las_filas(db());
        EXPECT_TRUE(despues == antes) << filas_cambiadas(antes, despues);
    }
}

// A numbered invoice opened to change one field changes that column only:
// nothing else of the header, its lines, addenda, movement or register
// entry moves with it.
TEST_P(FactTest, ChangingOneFieldOfAStoredInvoiceChangesThatColumnOnly)
{
    auto f = nueva();
    elijo(f->cliente, QStringLiteral("ACME URUGUAY SA"));
    elijo(f->monedas, QStringLiteral("PESO URUGUAYO"));
    f->ref->setText(QStringLiteral("REF UNO"));
    f->adenda->setPlainText(QStringLiteral("ORDEN 55"));
    linea(*f, QStringLiteral("DESPACHO"), QStringLiteral("100.25"));
    ASSERT_EQ(acepto(*f).first, QString());
    const int codigo = og->facturas->codigo;
    const struct {
        const char *caso;
        std::function<void(Tfact &)> cambio;
        const char *antes, *despues;
    } casos[] = {
        {"referencia", [](Tfact &m) { m.ref->setText(QStringLiteral("REF DOS")); }, "|REF UNO|", "|REF DOS|"},
        {"adenda", [](Tfact &m) { m.adenda->setPlainText(QStringLiteral("ORDEN 56")); }, "|ORDEN 55", "|ORDEN 56"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QStringList antes = todas_las_filas(db());
        auto m = abierta(codigo);
        c.cambio(*m);
        EXPECT_EQ(acepto(*m).first, QString());
        QStringList esperado = antes;
        for (QString &fila : esperado)
            fila.replace(QLatin1String(c.antes), QLatin1String(c.despues));
        esperado.sort();
        const QStringList despues = todas_las_filas(db());
        EXPECT_TRUE(despues == esperado) << filas_cambiadas(esperado, despues);
    }
}

// With the desktop's font at one and a half times its size, the titles of
// the lines and of the CRTs ("Destinatario") still read whole.
TEST_P(FactTest, AtALargeFontTheColumnTitlesReadWhole)
{
    const LetraAgrandada letra(1.5);
    auto f = nueva();
    miro(f.get(), QStringLiteral("fact_titulos_letra_grande"));
}
