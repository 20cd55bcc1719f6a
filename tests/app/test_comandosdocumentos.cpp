// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's document commands, offscreen, on the sample site and
// both engines: a new delivery note entered and sent, the batch sending and
// the numbering forms opened on their documents, and the commands that find
// one saved document by type, series and number.
#include "herramientas.h"
#include "sitiodemo.h"

#include "app/comandosdocumentos.h"
#include "app/tprincipal.h"
#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/recibo.h"
#include "billing/remito.h"
#include "billing/resguardo.h"
#include "common/archivos.h"
#include "efactura/efactconfig.h"
#include "entry/kitformulario.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tfact.h"
#include "entry/tfrmenvioporlote.h"
#include "entry/tfrmfacteditaradenda.h"
#include "entry/tfrmnumerardocumentos.h"
#include "entry/tfrmremito.h"
#include "entry/tfrmresguardo.h"
#include "entry/tsel_doc.h"
#include "masterdata/clientes.h"
#include "transport/crt.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using Route = FakeEfactService::Route;

class ComandosDocumentosTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        principal = std::make_unique<TPrincipal>();
        principal->setObjetos(og.get());
        principal->Primera = false;
    }
    void TearDown() override
    {
        principal.reset();
        SitioDemoTest::TearDown();
    }

    QAction *comando(const char *nombre)
    {
        QAction *a = principal->accion(QLatin1String(nombre));
        EXPECT_TRUE(a && a->isEnabled()) << nombre;
        return a;
    }

    // A delivery note of one line for the first sample client, entered from
    // the main window; its key.
    int remito_nuevo(int traslado)
    {
        dialogos.answerForm<TfrmRemito>([traslado](TfrmRemito &f) {
            f.cliente->setCurrentIndex(f.cliente->findText(QString::fromLatin1(kClientesDemo[0])));
            f.tipoTraslado->setCurrentIndex(traslado);
            f.Agregar1->trigger();
            f.Aceptar->click();
        });
        dialogos.answerForm<TfrmItemRemito>([](TfrmItemRemito &d) {
            d.concepto->setText(QStringLiteral("CAJAS"));
            d.cantidad->setText(QStringLiteral("4"));
            d.unidad->setText(QStringLiteral("UN"));
            d.Aceptar->click();
        });
        comando("Nuevo4")->trigger();
        return og->remitos->codigo;
    }

    // A saved invoice of the first sample client, of that kind (a proforma
    // without a number); its key.
    int factura_guardada(const QString &tipo, bool proforma = false)
    {
        factura &f = factura_nueva(tipo, QStringLiteral("Flete internacional"), 1000);
        f.proforma = proforma;
        f.adenda = QStringList{QStringLiteral("Adenda original")};
        EXPECT_TRUE(f.salvo()) << cuadros();
        dialogos.clear();
        return f.codigo;
    }

    // The shared credit note made anew, of that type, giving back 100 plus
    // VAT of the invoice acreditada of the first sample client; not saved.
    credito &nota_de_bonificacion(const QString &tipo, int acreditada)
    {
        credito &n = *og->creditos;
        n.inicializo();
        n.TipoCFE = tipo;
        n.cliente = og->facturas->cliente;
        n.clienteNombre = QString::fromLatin1(kClientesDemo[0]);
        n.moneda = 858;
        n.fecha = QDate::currentDate().startOfDay();
        item_credito *l = n.add();
        l->CodFact = acreditada;
        l->facturaItem = -1;
        l->descripcion = QStringLiteral("Bonificacion");
        l->iva = true;
        l->TasaIVA = 22;
        l->ivaIndicador = 3;
        l->cantidad = 1;
        l->precioUnitario = 100;
        l->importe = 100;
        n.total = 122;
        return n;
    }

    // The picker's answer: a type by name (none: as offered), a series
    // (none: as offered) and a number; what it offered is kept.
    void elijo(const QString &tipo, int numero, const QString &serie = QString())
    {
        dialogos.answerForm<Tsel_doc>([=, this](Tsel_doc &d) {
            picker = {d.windowTitle(), d.texto->text(),
                      d.tipo->isEnabled() ? QStringLiteral("activo") : QStringLiteral("fijo")};
            ofrecidos = items(d.tipo);
            series = items(d.serie);
            if (!series.isEmpty() && !fotoPicker) {
                miro(&d, QStringLiteral("sel_doc_series"));
                fotoPicker = true;
            }
            if (!tipo.isEmpty())
                d.tipo->setCurrentIndex(d.tipo->findText(tipo));
            if (!serie.isEmpty())
                d.serie->setCurrentIndex(d.serie->findText(serie));
            d.numero->setText(QString::number(numero));
            d.Aceptar->click();
        });
    }

    // "Modificar" on the invoice of that number, its form cancelled at once;
    // the key of the invoice it opened (0: none opened).
    int abro_para_modificar(const QString &tipo, int numero, const QString &serie = QString())
    {
        int abierta = 0;
        dialogos.clear();
        elijo(tipo, numero, serie);
        dialogos.answerForm<Tfact>([&](Tfact &f) {
            abierta = f.documento().codigo;
            f.cancelar->click();
        });
        comando("Modificar1")->trigger();
        return abierta;
    }

    // The client table of older releases, naming that client.
    void tabla_vieja_de_clientes(const QString &nombre)
    {
        exec(db(), "create table TR000001 (nombre varchar(100), ciunom varchar(50), fax varchar(30), "
                   "contacto varchar(50), mail varchar(100), facturacion varchar(10), despac varchar(10), "
                   "pais varchar(50))");
        exec(db(), QStringLiteral("insert into TR000001 values ('%1', 'SALTO', '', '', 'viejo@example.com', "
                                  "'1', '0', 'URUGUAY')")
                       .arg(nombre));
    }

    std::unique_ptr<TPrincipal> principal;
    QStringList picker, ofrecidos, series;
    bool fotoPicker = false;
};
ORV_DB_TEST_SUITE(ComandosDocumentosTest);

TEST_P(ComandosDocumentosTest, ANewDeliveryNoteIsSentAndTheBatchSendsItAgainWithItsTransferKind)
{
    ambiente(1);
    const int k = remito_nuevo(1);
    EXPECT_EQ(dialogos.forms, (QStringList{"frmRemito", "frmItemRemito"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    ASSERT_GT(k, 0);
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(ws->last(Route::EDoc).envelope.contains(QStringLiteral("<TipoTraslado>2</TipoTraslado>")));
    const QString tipo = scalar(db(), QStringLiteral("select TipoCFE from REMIT001")).toString();
    const int nro = scalar(db(), QStringLiteral("select nro from REMIT001")).toInt();

    ws->clearRequests();
    dialogos.clear();
    dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
        EXPECT_EQ(f.tipoDoc, QStringLiteral("M"));
        f.tipo->setCurrentIndex(f.tipo->findText(og->tiposDocDgi->doy_Nombre(tipo)));
        f.txtDesde->setText(QString::number(nro));
        f.txtHasta->setText(QString::number(nro));
        f.btnEnviar->click();
    });
    comando("EnvioDGIporlotes3")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information).value(0), QStringLiteral("Proceso finalizado")) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(ws->last(Route::EDoc).envelope.contains(QStringLiteral("<TipoTraslado>2</TipoTraslado>")));
    EXPECT_EQ(ws->last(Route::EDoc).documents.value(0).numero, nro);
}

TEST_P(ComandosDocumentosTest, TheBatchAndNumberingFormsOpenOnTheirKinds)
{
    const struct {
        const char *comando, *letra;
    } lotes[] = {{"EnvioDGIporlotes1", "F"}, {"EnvioDGIporlotes2", "C"}, {"EnvioDGIporlotes3", "M"}};
    for (const auto &l : lotes) {
        QString letra;
        QStringList tipos;
        dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
            letra = f.tipoDoc;
            tipos = items(f.tipo);
        });
        comando(l.comando)->trigger();
        EXPECT_EQ(letra, QLatin1String(l.letra));
        EXPECT_FALSE(tipos.isEmpty()) << l.comando;
    }
    for (const auto &[nombre, facturas] : {std::pair{"Numerar1", true}, std::pair{"Numerar2", false}}) {
        bool visto = !facturas;
        dialogos.answerForm<TfrmNumerarDocumentos>([&](TfrmNumerarDocumentos &f) { visto = f.verFacturas; });
        comando(nombre)->trigger();
        EXPECT_EQ(visto, facturas) << nombre;
    }
}

// The numbering form's client and currency boxes are sorted lists: a name
// with an accent goes beside its letter, not after Z, and keeps its code.
TEST_P(ComandosDocumentosTest, TheNumberingFormListsItsClientsInAlphabeticalOrder)
{
    const int codigo = cuenta(QStringLiteral("select max(ic.codigo) from iclientes ic, TR600001 c where "
                                             "ic.codigo = c.codigo and c.facturacion > 0"));
    ASSERT_GT(codigo, 0);
    exec(db(), QStringLiteral("update iclientes set nombre = 'ÁBACO SA' where codigo = %1").arg(codigo));
    QString primero;
    int codigoPrimero = 0;
    dialogos.answerForm<TfrmNumerarDocumentos>([&](TfrmNumerarDocumentos &f) {
        primero = f.cboClientes->itemText(0);
        codigoPrimero = f.cboClientes->itemData(0).toInt();
    });
    comando("Numerar1")->trigger();
    EXPECT_EQ(primero, QStringLiteral("ÁBACO SA"));
    EXPECT_EQ(codigoPrimero, codigo);
}

TEST_P(ComandosDocumentosTest, EachCommandTellsADocumentItCannotFind)
{
    const struct {
        const char *comando, *tipo, *mensaje;
    } casos[] = {
        {"Modificar1", "E-Factura", "No se encontro factura"},
        {"Duplicar1", "E-Factura", "No se encontro factura"},
        {"Editaradenda1", "E-Factura", "No se encontro factura"},
        {"EliminarProforma1", "", "No se encontro la Proforma"},
        {"Anular1", "E-Factura", "No se encontro factura"},
        {"EnvioDGI1", "E-Factura", "No se encontro el documento"},
        {"EnvioDGI3", "ND de e-Factura", "No se encontro el documento"},
        {"EnviarDGI1", "NC de e-Factura", "No se encontro la nota de credito"},
        {"EnvioDGI2", "E-Remito", "No se encontro el remito"},
        {"Eliminar2", "", "Ese recibo no existe"},
        {"Modificar3", "NC de e-Factura", "Nota de Credito no existe"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.comando);
        dialogos.clear();
        elijo(QLatin1String(c.tipo), 4711);
        comando(c.comando)->trigger();
        EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("sel_doc")});
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
    }
    // The hidden deletes of a credit note and of a paper debit note.
    dialogos.clear();
    elijo(QStringLiteral("NC de e-Factura"), 4711);
    elimino_credito(*principal);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Esa Nota de Credito no existe")});
    dialogos.clear();
    elijo(QString(), 4711);
    elimino_debito(*principal);
    EXPECT_EQ(picker, (QStringList{"Eliminar Nota de Debito", "Nota de Debito :", "fijo"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Esa Nota de Debito no existe")});
    // A receipt that is not there is not mailed, and nothing is said.
    dialogos.clear();
    elijo(QString(), 4711);
    comando("Enviarpormail1")->trigger();
    EXPECT_EQ(dialogos.allTexts(), QStringList());
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

TEST_P(ComandosDocumentosTest, ModifyAndDuplicateOpenTheInvoiceFormOnTheFoundInvoice)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    ASSERT_GT(nro, 0);
    struct Visto {
        bool alta, modifico, fechaActiva;
        int codigo, numero;
        QDate fecha, venc;
    } visto{};
    const auto miro_factura = [&] {
        dialogos.answerForm<Tfact>([&](Tfact &f) {
            visto = {f.alta,
                     f.modifico,
                     f.fecha->isEnabled(),
                     f.documento().codigo,
                     f.documento().numero,
                     f.documento().fecha.date(),
                     f.documento().vencimiento.date()};
            f.cancelar->click();
        });
    };
    elijo(QStringLiteral("Factura"), nro);
    miro_factura();
    comando("Modificar1")->trigger();
    EXPECT_EQ(picker, (QStringList{"Modificar factura", "Factura:", "activo"}));
    EXPECT_TRUE(ofrecidos.contains(QStringLiteral("PROFORMA")));
    EXPECT_EQ(series.value(0), QStringLiteral("A"));
    EXPECT_EQ(dialogos.forms, (QStringList{"sel_doc", "fact"}));
    EXPECT_FALSE(visto.alta);
    EXPECT_TRUE(visto.modifico);
    EXPECT_EQ(visto.codigo, k);

    // An invoice dated last year is duplicated as a new one of today.
    exec(db(), QStringLiteral("update TR000043 set fecha = '%1' where codigo = %2")
                   .arg(QDate::currentDate().addYears(-1).toString(Qt::ISODate))
                   .arg(k));
    dialogos.clear();
    elijo(QStringLiteral("Factura"), nro);
    miro_factura();
    comando("Duplicar1")->trigger();
    EXPECT_EQ(picker.value(0), QStringLiteral("Duplicar factura"));
    EXPECT_TRUE(visto.alta);
    EXPECT_TRUE(visto.fechaActiva);
    EXPECT_EQ(visto.codigo, 0);
    EXPECT_EQ(visto.numero, 0);
    EXPECT_EQ(visto.fecha, QDate::currentDate());
    EXPECT_EQ(visto.venc, QDate::currentDate().addDays(30));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043")), 1);

    // An annulled invoice is not modified.
    exec(db(), QStringLiteral("update TR000043 set anulado = 1 where codigo = %1").arg(k));
    dialogos.clear();
    elijo(QStringLiteral("Factura"), nro);
    comando("Modificar1")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("La factura no se puede modificar porque esta anulada")});
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("sel_doc")});
}

// A copy is a new invoice of its client: it falls due after the client's
// days of credit, as the form shows it and as it is saved.
TEST_P(ComandosDocumentosTest, ADuplicateFallsDueAfterItsClientsDaysOfCredit)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    ASSERT_GT(nro, 0);
    const int cli = og->facturas->cliente;
    for (const int dias : {45, 0, 90}) {
        SCOPED_TRACE(dias);
        clientes &c = *og->clientes1;
        c.inicializo();
        ASSERT_TRUE(c.cargo_por_id(cli, true));
        c.diasCredito = dias;
        ASSERT_TRUE(c.salvo(true));
        dialogos.clear();
        elijo(QStringLiteral("Factura"), nro);
        QDate mostrado;
        dialogos.answerForm<Tfact>([&](Tfact &f) {
            mostrado = f.venc->fecha();
            f.ok->click();
        });
        comando("Duplicar1")->trigger();
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        const QString esperado = QDate::currentDate().addDays(dias).toString(Qt::ISODate);
        EXPECT_EQ(mostrado.toString(Qt::ISODate), esperado);
        const int copia = og->facturas->codigo;
        ASSERT_GT(copia, k);
        ASSERT_TRUE(og->facturas->cargo1(copia));
        EXPECT_EQ(og->facturas->vencimiento.date().toString(Qt::ISODate), esperado);
        EXPECT_EQ(og->facturas->formaPago, 1);
    }
}

// An invoice is annulled (issued to the wrong client, say) and duplicated
// to be issued again. The annulment gave its CRTs back to the pending list,
// where another invoice may take one meanwhile: the copy takes the others
// as the chooser does, so that the form holds them while open and gives
// them back when cancelled, and leaves out, with its lines and a warning,
// the one another invoice bills now instead of billing that shipment twice.
// A CRT still flagged with no invoice billing it (as older releases left
// an annulled invoice's CRTs) stays in the copy as before.
TEST_P(ComandosDocumentosTest, ADuplicateOfAnAnnulledInvoiceTakesItsCrtsAgainButNotOneBilledSince)
{
    crt &c = *og->crts;
    const int libre = c.doy_codigo(QStringLiteral("UY0001001"), 0);
    const int tomado = c.doy_codigo(QStringLiteral("UY0001002"), 0);
    const int atascado = c.doy_codigo(QStringLiteral("AR0002001"), 0);
    ASSERT_GT(libre, 0);
    ASSERT_GT(tomado, 0);
    ASSERT_GT(atascado, 0);
    const auto facturado = [&](int cod) {
        return scalar(db(), QStringLiteral("select facturado from TR600004 where codigo = %1").arg(cod)).toInt();
    };
    const auto vinculos = [&](int factura) {
        return cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(factura));
    };
    factura &f = factura_nueva(QStringLiteral("F01"), QStringLiteral("Flete CRT UY0001001"), 1000);
    f.get_item(0)->crt = libre;
    item_factura *l = f.add();
    l->concepto = QStringLiteral("Flete CRT UY0001002");
    l->importe = 500;
    l->ivaIndicador = 3;
    l->crt = tomado;
    l = f.add();
    l->concepto = QStringLiteral("Flete CRT AR0002001");
    l->importe = 300;
    l->ivaIndicador = 3;
    l->crt = atascado;
    for (const int cod : {libre, tomado, atascado})
        ASSERT_TRUE(f.crts.tomo_crt(c, cod));
    ASSERT_TRUE(f.salvo()) << cuadros();
    const int k = f.codigo;
    const int nro = f.numero;
    ASSERT_EQ(f.anular(k), QString());
    ASSERT_EQ(facturado(tomado), 0);
    exec(db(), QStringLiteral("update TR600004 set facturado = 1 where codigo = %1").arg(atascado));

    // Another invoice bills one of its CRTs.
    factura &otra = factura_nueva(QStringLiteral("F01"), QStringLiteral("Flete CRT UY0001002"), 500);
    ASSERT_TRUE(otra.crts.tomo_crt(c, tomado));
    ASSERT_TRUE(otra.salvo()) << cuadros();
    const int kOtra = otra.codigo;
    // Its flag as an older release may have left it: cleared.
    exec(db(), QStringLiteral("update TR600004 set facturado = 0 where codigo = %1").arg(tomado));

    const struct {
        const char *nombre;
        bool guardo;
    } casos[] = {{"cancelled", false}, {"saved", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        dialogos.clear();
        elijo(QStringLiteral("Factura"), nro);
        QList<int> enlazados;
        QStringList lineas;
        int libreEnElForm = -1;
        dialogos.answerForm<Tfact>([&](Tfact &d) {
            const factura &doc = d.documento();
            for (int i = 0; i < doc.crts.count(); ++i)
                enlazados << doc.crts.getitem(i)->crt;
            for (const item_factura &li : doc)
                lineas << li.concepto;
            libreEnElForm = facturado(libre);
            if (caso.guardo)
                d.ok->click();
            else
                d.cancelar->click();
        });
        comando("Duplicar1")->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning),
                  QStringList{QStringLiteral(
                      "El CRT UY0001002 ya se factura en otra factura y no se agrega a esta. Elija otro CRT.")});
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        EXPECT_EQ(enlazados, (QList<int>{libre, atascado}));
        EXPECT_EQ(lineas, (QStringList{QStringLiteral("Flete CRT UY0001001"), QStringLiteral("Flete CRT AR0002001")}));
        EXPECT_EQ(libreEnElForm, 1);
        EXPECT_EQ(facturado(libre), caso.guardo ? 1 : 0);
        EXPECT_EQ(facturado(tomado), 1);
        EXPECT_EQ(facturado(atascado), 1);
        EXPECT_EQ(vinculos(kOtra), 1);
    }
    const int copia = og->facturas->codigo;
    ASSERT_GT(copia, kOtra);
    EXPECT_EQ(filas(QStringLiteral("select cod_crt from TR000063 where factura = %1 order by cod_crt").arg(copia)),
              (QStringList{QString::number(std::min(libre, atascado)), QString::number(std::max(libre, atascado))}));
}

// The copy of an annulled invoice holds the CRT it took again. The clerk
// takes that CRT off the copy, which gives it back, and another workstation
// takes it for an invoice of its own; then the clerk cancels the copy.
// Cancelling gives back only what the copy still holds: the other
// workstation keeps the CRT, which the pending list would otherwise offer
// again while that invoice bills it.
TEST_P(ComandosDocumentosTest, CancellingTheDuplicateGivesBackNoCrtItTookOffAndAnotherTookSince)
{
    crt &c = *og->crts;
    const int cod = c.doy_codigo(QStringLiteral("UY0001001"), 0);
    ASSERT_GT(cod, 0);
    const auto facturado = [&] {
        return scalar(db(), QStringLiteral("select facturado from TR600004 where codigo = %1").arg(cod)).toInt();
    };
    factura &f = factura_nueva(QStringLiteral("F01"), QStringLiteral("Flete CRT UY0001001"), 1000);
    f.get_item(0)->crt = cod;
    ASSERT_TRUE(f.crts.tomo_crt(c, cod));
    ASSERT_TRUE(f.salvo()) << cuadros();
    const int nro = f.numero;
    ASSERT_EQ(f.anular(f.codigo), QString());
    ASSERT_EQ(facturado(), 0);

    dialogos.clear();
    elijo(QStringLiteral("Factura"), nro);
    int enElForm = -1, alSacarlo = -1;
    dialogos.answerForm<Tfact>([&](Tfact &d) {
        enElForm = facturado();
        d.crts->setCurrentItem(d.crts->topLevelItem(0));
        d.Eliminar1->trigger();
        alSacarlo = facturado();
        // Another workstation's chooser takes it.
        ::crt otro(db());
        EXPECT_TRUE(otro.marco_facturado(cod, true));
        d.cancelar->click();
    });
    comando("Duplicar1")->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(enElForm, 1);
    EXPECT_EQ(alSacarlo, 0);
    EXPECT_EQ(facturado(), 1);
}

// An invoice issued before the site went into production is of the internal
// kind "F01", which production does not offer. Its duplicate takes the type
// a new invoice of its client takes, as the box shows it: the copy is
// numbered as a CFE, or kept as a proforma of that type, never stored or
// numbered without a type (the box is locked while the copy has lines).
TEST_P(ComandosDocumentosTest, ADuplicateOfATypeNoLongerOfferedTakesTheTypeItsClientTakesNow)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    ASSERT_GT(nro, 0);
    ambiente(2);
    for (const bool proforma : {false, true}) {
        SCOPED_TRACE(proforma ? "proforma" : "numbered");
        dialogos.clear();
        elijo(QStringLiteral("Factura"), nro);
        QString mostrado;
        dialogos.answerForm<Tfact>([&](Tfact &f) {
            mostrado = f.tipoCFE->currentText();
            EXPECT_EQ(f.tipoCFE->currentIndex(), 0);
            f.chkProforma->setChecked(proforma);
            f.ok->click();
        });
        comando("Duplicar1")->trigger();
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        const int copia = og->facturas->codigo;
        ASSERT_GT(copia, k) << cuadros();
        const QString tipo = scalar(db(), QStringLiteral("select TipoCFE from TR000043 where codigo = %1").arg(copia))
                                 .toString()
                                 .trimmed();
        EXPECT_EQ(og->tiposDocDgi->doy_Nombre(tipo), mostrado);
        EXPECT_NE(tipo, QStringLiteral("F01"));
        EXPECT_EQ(og->facturas->numero > 0, !proforma);
    }
    EXPECT_EQ(scalar(db(), QStringLiteral("select TipoCFE from TR000043 where codigo = %1").arg(k)).toString(),
              QStringLiteral("F01"));
}

// The clients object is shared: once the invoice form has held a client,
// the next "Modificar" of an invoice of that client must still see that the
// client exists. Otherwise it looks for it in the old client table, which a
// site may not have (the command then fails) or which makes a second client
// of the same name.
TEST_P(ComandosDocumentosTest, ModifyingAgainAnInvoiceOfTheSameClientOpensItAndAddsNoClient)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    const QString nombre = QString::fromLatin1(kClientesDemo[0]);
    const QString clientesDelNombre = QStringLiteral("select count(*) from iclientes where nombre = '%1'").arg(nombre);
    ASSERT_EQ(cuenta(clientesDelNombre), 1);
    for (const bool tablaVieja : {false, true}) {
        SCOPED_TRACE(tablaVieja ? "with the old client table" : "without the old client table");
        if (tablaVieja)
            tabla_vieja_de_clientes(nombre);
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            EXPECT_EQ(abro_para_modificar(QStringLiteral("Factura"), nro), k) << cuadros();
            EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
            EXPECT_EQ(cuenta(clientesDelNombre), 1);
        }
    }
}

// A client renamed after its invoices were issued: the invoices keep the
// name they were issued under. On a site without the old client table
// such an invoice still opens, and no client is added.
TEST_P(ComandosDocumentosTest, AnInvoiceOfARenamedClientOpensWithoutTheOldClientTable)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    exec(db(), QStringLiteral("update iclientes set nombre = 'TRANSPORTES RENOMBRADOS SA' where codigo = %1")
                   .arg(og->facturas->cliente));
    const int clientes = cuenta(QStringLiteral("select count(*) from iclientes"));
    EXPECT_EQ(abro_para_modificar(QStringLiteral("Factura"), nro), k);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from iclientes")), clientes);
}

// The old client table still names the client an invoice was issued to. The
// master holds that client under the invoice's code, but deactivated,
// renamed, or with its name in other letters than the invoice's (the
// billing lists show names in capitals): it is the invoice's client all the
// same, and opening the invoice makes no second client of its name.
TEST_P(ComandosDocumentosTest, AnInvoiceOfAClientTheMasterStillHoldsAddsNoClientFromTheOldClientTable)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    const int cliente = og->facturas->cliente;
    const QString nombre = QString::fromLatin1(kClientesDemo[0]);
    tabla_vieja_de_clientes(nombre);
    const int clientes = cuenta(QStringLiteral("select count(*) from iclientes"));
    const struct {
        const char *caso;
        const char *cambio; // %1: the client's code
    } casos[] = {
        {"deactivated", "update iclientes set inactivo = 1 where codigo = %1"},
        {"renamed", "update iclientes set nombre = 'TRANSPORTES RENOMBRADOS SA' where codigo = %1"},
        {"in small letters", "update iclientes set nombre = 'Acme Uruguay SA' where codigo = %1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(), QString::fromLatin1(c.cambio).arg(cliente));
        EXPECT_EQ(abro_para_modificar(QStringLiteral("Factura"), nro), k) << cuadros();
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from iclientes")), clientes);
        // The client as it was, without a copy the case may have made.
        for (const char *tabla : {"iclientes", "TR600001"})
            exec(db(), QStringLiteral("delete from %1 where codigo <> %2 and nombre = '%3'")
                           .arg(QLatin1String(tabla))
                           .arg(cliente)
                           .arg(nombre));
        exec(db(), QStringLiteral("update iclientes set nombre = '%1', inactivo = 0 where codigo = %2")
                       .arg(nombre)
                       .arg(cliente));
    }
}

// An invoice whose client only the old client table knows brings that
// client into the master as the start-up's upgrade brings one: with its
// address, its document and its telephone, so that the client is billed
// again as the company it is.
TEST_P(ComandosDocumentosTest, AClientBroughtInFromTheOldTableKeepsItsAddressDocumentAndTelephone)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    const QString nombre = QStringLiteral("VIEJO TRANSPORTES SA");
    exec(db(), "create table TR000001 (nombre varchar(100), domicilio varchar(100), tipo_doc integer, "
               "nro_doc varchar(30), ciunom varchar(50), telefono varchar(30), fax varchar(30), "
               "contacto varchar(50), mail varchar(100), facturacion varchar(10), despac varchar(10), "
               "pais varchar(50))");
    exec(db(), QStringLiteral("insert into TR000001 values ('%1', 'RONDEAU 1', 2, '214567890017', 'MONTEVIDEO', "
                              "'29001234', '', '', 'viejo@example.com', '1', '0', 'URUGUAY')")
                   .arg(nombre));
    exec(db(), QStringLiteral("update TR000043 set cod_cli = 0, cliente = '%1' where codigo = %2").arg(nombre).arg(k));

    EXPECT_EQ(abro_para_modificar(QStringLiteral("Factura"), nro), k) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select direccion, tipodocumento, numerodocumento, telefono from iclientes "
                                   "where nombre = '%1'")
                        .arg(nombre)),
              QStringList{QStringLiteral("RONDEAU 1|2|214567890017|29001234")});
    EXPECT_EQ(filas(QStringLiteral("select f.domicilio, f.tipo_doc, f.nro_doc, f.telefono from TR600001 f "
                                   "join iclientes c on c.codigo = f.codigo where c.nombre = '%1'")
                        .arg(nombre)),
              QStringList{QStringLiteral("RONDEAU 1|2|214567890017|29001234")});
}

TEST_P(ComandosDocumentosTest, TheAddendaAreEditedAndAProformaDeletedByItsKey)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    elijo(QStringLiteral("Factura"), nro);
    dialogos.answerForm<TfrmFactEditarAdenda>([](TfrmFactEditarAdenda &d) {
        EXPECT_EQ(d.lineas(), QStringList{QStringLiteral("Adenda original")});
        d.txtAdenda->setPlainText(QStringLiteral("Entregar en deposito 3\nPagar en dolares"));
        d.Aceptar->click();
    });
    dialogos.confirmAnswers.enqueue(true);
    comando("Editaradenda1")->trigger();
    EXPECT_EQ(picker.value(0), QStringLiteral("Editar adenda"));
    ASSERT_TRUE(og->facturas->cargo1(k));
    EXPECT_EQ(og->facturas->adenda, (QStringList{"Entregar en deposito 3", "Pagar en dolares"}));

    // A numbered invoice is no proforma; the proforma goes by its key.
    const int proforma = factura_guardada(QStringLiteral("F01"), true);
    ASSERT_EQ(og->facturas->numero, 0);
    elijo(QString(), k);
    comando("EliminarProforma1")->trigger();
    EXPECT_EQ(picker, (QStringList{"Eliminar Proforma", "Proforma:", "fijo"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("No se encontro la Proforma")});
    dialogos.clear();
    elijo(QString(), proforma);
    dialogos.confirmAnswers.enqueue(true);
    comando("EliminarProforma1")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Seguro que desea eliminar la Proforma:%1 ?").arg(proforma)});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information),
              QStringList{QStringLiteral("Se ha eliminado con exito la Proforma:%1").arg(proforma)});
    EXPECT_EQ(filas(QStringLiteral("select codigo from TR000043")), QStringList{QString::number(k)});
}

// While the addenda form is open, another workstation may delete, number or
// annul the invoice. Its addenda are then not stored: rows under the key of
// a deleted proforma would be the half of it that comes back, and a numbered
// or annulled invoice is no longer the one the clerk opened. The clerk is
// told why.
TEST_P(ComandosDocumentosTest, AddendaOfAnInvoiceChangedFromAnotherWorkstationMeanwhileAreNotStored)
{
    enum class Otro { Elimina, Numera, Anula };
    const struct {
        const char *nombre;
        bool proforma;
        Otro otro;
        const char *mensaje;
        bool quedaAdenda; // the invoice is still stored, with its addenda as they were
    } casos[] = {
        {"proforma eliminada", true, Otro::Elimina, "La factura fue eliminada desde otro puesto y no se guardó.",
         false},
        {"proforma numerada", true, Otro::Numera,
         "La factura fue numerada desde otro puesto y estos cambios no se guardaron. Ábrala de nuevo para cambiarla.",
         true},
        {"factura anulada", false, Otro::Anula,
         "La factura fue anulada desde otro puesto y estos cambios no se guardaron.", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int k = factura_guardada(QStringLiteral("F01"), c.proforma);
        elijo(c.proforma ? QStringLiteral("PROFORMA") : QStringLiteral("Factura"),
              c.proforma ? k : og->facturas->numero);
        dialogos.answerForm<TfrmFactEditarAdenda>([&](TfrmFactEditarAdenda &d) {
            // The other workstation, on the invoice as stored.
            factura otra(*og->facturas);
            ASSERT_TRUE(otra.cargo1(k));
            int nro = 0;
            switch (c.otro) {
            case Otro::Elimina:
                ASSERT_TRUE(otra.eliminar_proforma(k));
                break;
            case Otro::Numera:
                ASSERT_TRUE(otra.numerar(nro));
                break;
            case Otro::Anula:
                ASSERT_EQ(otra.anular(k), QString());
                break;
            }
            d.txtAdenda->setPlainText(QStringLiteral("Entregar en deposito 3"));
            d.Aceptar->click();
        });
        dialogos.confirmAnswers.enqueue(true);
        comando("Editaradenda1")->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(filas(QStringLiteral("select texto from TR000065 where tipo='F' and codigo=%1").arg(k)),
                  c.quedaAdenda ? QStringList{QStringLiteral("Adenda original")} : QStringList());
        dialogos.clear();
    }
}

// "PROFORMA" takes the typed number as a key; the key of an invoice that
// is numbered already names no proforma, and no command may open that
// invoice in its place.
TEST_P(ComandosDocumentosTest, TheProformaTypeFindsOnlyProformas)
{
    const int numerada = factura_guardada(QStringLiteral("F01"));
    const int proforma = factura_guardada(QStringLiteral("F01"), true);
    ASSERT_EQ(og->facturas->numero, 0);
    const struct {
        const char *comando;
        int clave;
        const char *error;   // none: the form opens on that invoice
        const char *abierto; // the form that opens
    } casos[] = {
        {"Modificar1", numerada, "No se encontro factura", nullptr},
        {"Editaradenda1", numerada, "No se encontro factura", nullptr},
        {"Modificar1", proforma, nullptr, "fact"},
        {"Editaradenda1", proforma, nullptr, "frmFactEditarAdenda"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + std::to_string(c.clave));
        dialogos.clear();
        int abierta = 0;
        elijo(QStringLiteral("PROFORMA"), c.clave);
        // The form that opens is left with Cancel.
        if (!c.error)
            dialogos.formAnswers.enqueue([&](QDialog &) { abierta = og->facturas->codigo; });
        comando(c.comando)->trigger();
        if (c.error) {
            EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.error)});
            EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("sel_doc")});
            EXPECT_EQ(abierta, 0);
        } else {
            EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
            EXPECT_EQ(dialogos.forms, (QStringList{QStringLiteral("sel_doc"), QLatin1String(c.abierto)}));
            EXPECT_EQ(abierta, c.clave);
        }
    }
}

TEST_P(ComandosDocumentosTest, AnnulmentInProductionWaitsForTheServiceToSayBE)
{
    // An invoice of the internal kind and an e-Factura numbered without
    // being sent; then the site goes live.
    const int interna = factura_guardada(QStringLiteral("F01"));
    const int nroInterna = og->facturas->numero;
    const int k = factura_guardada(QStringLiteral("111"));
    const int nro = og->facturas->numero;
    ambiente(2);
    const struct {
        const char *estado;
        FakeEfactService::Failure falla;
        const char *mensaje;
    } casos[] = {
        {"AE", FakeEfactService::Failure::None, "El estado del documento en DGI no es anulado. No se puede continuar."},
        {"", FakeEfactService::Failure::Http500, "No se pudo conectar al ws de efactura."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje);
        dialogos.clear();
        ws->clearRequests();
        ws->clearFailures();
        ws->setCfeState(QStringLiteral("111"), QStringLiteral("A"), nro, QLatin1String(c.estado));
        ws->setFailure(Route::ConsCfe, c.falla);
        elijo(QStringLiteral("E-Factura"), nro);
        comando("Anular1")->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(ws->count(Route::ConsCfe), 1);
        EXPECT_EQ(scalar(db(), QStringLiteral("select anulado from TR000043 where codigo = %1").arg(k)).toInt(), 0);
    }
    EXPECT_EQ(picker.value(0), QStringLiteral("Anular Factura"));
    EXPECT_FALSE(ofrecidos.contains(QStringLiteral("PROFORMA")));

    ws->clearFailures();
    ws->clearRequests();
    dialogos.clear();
    // The state as the service's program writes it, ended by a line end.
    ws->setCfeState(QStringLiteral("111"), QStringLiteral("A"), nro, QStringLiteral("BE\r\n"));
    elijo(QStringLiteral("E-Factura"), nro);
    dialogos.confirmAnswers.enqueue(true);
    comando("Anular1")->trigger();
    const auto consulta = ws->last(Route::ConsCfe);
    EXPECT_EQ(consulta.param(QStringLiteral("tipo")), QStringLiteral("111"));
    EXPECT_EQ(consulta.param(QStringLiteral("serie")), QStringLiteral("A"));
    EXPECT_EQ(consulta.param(QStringLiteral("Nro")), QString::number(nro));
    EXPECT_EQ(consulta.param(QStringLiteral("rut")), og->configEFact->rut);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Confirma anular factura %1 ?").arg(nro)});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{QStringLiteral("Factura anulada con éxito")});
    EXPECT_EQ(scalar(db(), QStringLiteral("select anulado from TR000043 where codigo = %1").arg(k)).toInt(), 1);

    // An internal invoice never asks the service.
    ws->clearRequests();
    elijo(QStringLiteral("Factura"), nroInterna);
    dialogos.confirmAnswers.enqueue(true);
    comando("Anular1")->trigger();
    EXPECT_EQ(ws->count(Route::ConsCfe), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("select anulado from TR000043 where codigo = %1").arg(interna)).toInt(), 1);
}

// An older release stored some electronic invoices without a series, or
// with an empty one: the picker finds them in series "A", and their credit
// notes name them so to the tax authority. The state asked before the
// annulment is that of series "A" too, not of a CFE of no series, which
// the service never has annulled.
TEST_P(ComandosDocumentosTest, AnInvoiceStoredWithoutASeriesIsAnnulledByTheStateOfSeriesA)
{
    const struct {
        const char *nombre, *serie;
    } casos[] = {{"sin serie", "NULL"}, {"serie vacia", "''"}};
    QList<std::pair<int, int>> facturas; // key and number
    for (const auto &c : casos) {
        const int k = factura_guardada(QStringLiteral("111"));
        facturas << std::pair{k, og->facturas->numero};
        exec(db(),
             QStringLiteral("update TR000043 set serie = %1 where codigo = %2").arg(QLatin1String(c.serie)).arg(k));
    }
    ambiente(2);
    for (qsizetype i = 0; i < facturas.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        const auto [k, nro] = facturas[i];
        ASSERT_GT(nro, 0);
        ws->clearRequests();
        dialogos.clear();
        ws->setCfeState(QStringLiteral("111"), QStringLiteral("A"), nro, QStringLiteral("BE"));
        elijo(QStringLiteral("E-Factura"), nro);
        dialogos.confirmAnswers.enqueue(true);
        comando("Anular1")->trigger();
        ASSERT_EQ(ws->count(Route::ConsCfe), 1);
        EXPECT_EQ(ws->last(Route::ConsCfe).param(QStringLiteral("serie")), QStringLiteral("A"));
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList()) << cuadros();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{QStringLiteral("Factura anulada con éxito")});
        EXPECT_EQ(scalar(db(), QStringLiteral("select anulado from TR000043 where codigo = %1").arg(k)).toInt(), 1);
    }
}

// An invoice on a third party's account ("Factura Venta por Cuenta
// Ajena") is of an internal kind, as "Factura": the service keeps no state
// of it, and in production it is annulled without asking.
TEST_P(ComandosDocumentosTest, AnInternalInvoiceOnAThirdPartysAccountIsAnnulledWithoutAskingTheService)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nro = og->facturas->numero;
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = 'F02' where codigo = %1").arg(k));
    ambiente(2);
    ws->clearRequests();
    elijo(QStringLiteral("Factura Venta por Cuenta Ajena"), nro);
    dialogos.confirmAnswers.enqueue(true);
    comando("Anular1")->trigger();
    EXPECT_EQ(ws->count(Route::ConsCfe), 0);
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList()) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{QStringLiteral("Factura anulada con éxito")});
    EXPECT_EQ(scalar(db(), QStringLiteral("select anulado from TR000043 where codigo = %1").arg(k)).toInt(), 1);
}

// A debit note the invoice form issued is kept among the invoices: the
// addenda and the annulment find it among their types, and annulling it
// takes its debt off the client's current account and leaves the invoice
// it refers to as it was.
TEST_P(ComandosDocumentosTest, ADebitNoteOfTheInvoiceFormHasItsAddendaEditedAndIsAnnulled)
{
    const int k = factura_guardada(QStringLiteral("F01"));
    const int nroFactura = og->facturas->numero;
    factura &f = factura_nueva(QStringLiteral("D01"), QStringLiteral("RECARGO POR MORA"), 80);
    f.adenda = QStringList{QStringLiteral("Recargo por mora")};
    f.agregarReferencia(nroFactura, QStringLiteral("F01"), QStringLiteral("A"));
    ASSERT_TRUE(f.salvo()) << cuadros();
    const int nota = f.codigo, nroNota = f.numero;
    ASSERT_GT(nroNota, 0);
    dialogos.clear();
    const QString movimientos = QStringLiteral("select count(*) from TR000045 where tipo = 'F' and documento = %1");
    ASSERT_EQ(cuenta(movimientos.arg(nota)), 1);

    elijo(QStringLiteral("Nota de Debito"), nroNota);
    dialogos.answerForm<TfrmFactEditarAdenda>([](TfrmFactEditarAdenda &d) {
        EXPECT_EQ(d.lineas(), QStringList{QStringLiteral("Recargo por mora")});
        d.txtAdenda->setPlainText(QStringLiteral("Pagar antes del 30"));
        d.Aceptar->click();
    });
    dialogos.confirmAnswers.enqueue(true);
    comando("Editaradenda1")->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_TRUE(ofrecidos.contains(QStringLiteral("Factura")));
    EXPECT_TRUE(ofrecidos.contains(QStringLiteral("PROFORMA")));
    ASSERT_TRUE(og->facturas->cargo1(nota));
    EXPECT_EQ(og->facturas->adenda, QStringList{QStringLiteral("Pagar antes del 30")});
    ASSERT_TRUE(og->facturas->cargo1(k));
    EXPECT_EQ(og->facturas->adenda, QStringList{QStringLiteral("Adenda original")});

    // Asked and told as the debit note it is, not as an invoice of its number.
    dialogos.clear();
    elijo(QStringLiteral("Nota de Debito"), nroNota);
    dialogos.confirmAnswers.enqueue(true);
    comando("Anular1")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList()) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Confirma anular nota de debito %1 ?").arg(nroNota)});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information),
              QStringList{QStringLiteral("Nota de debito anulada con éxito")});
    EXPECT_FALSE(ofrecidos.contains(QStringLiteral("PROFORMA")));
    const QString anulado = QStringLiteral("select anulado from TR000043 where codigo = %1");
    EXPECT_EQ(scalar(db(), anulado.arg(nota)).toInt(), 1);
    EXPECT_EQ(cuenta(movimientos.arg(nota)), 0);
    EXPECT_EQ(scalar(db(), anulado.arg(k)).toInt(), 0);
    EXPECT_EQ(cuenta(movimientos.arg(k)), 1);
}

TEST_P(ComandosDocumentosTest, SendAgainFindsTheDocumentInTheChosenSeries)
{
    factura_guardada(QStringLiteral("111"));
    const int nro = og->facturas->numero;
    const int remito = remito_nuevo(0);
    ASSERT_GT(remito, 0);
    // The delivery note moves to series "B".
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, "
                              "hasta, activo) values (90, '90000001811', 'B', 1, 99999, '181', '20240101', "
                              "'20991231', 1)"));
    exec(db(), QStringLiteral("update REMIT001 set serie = 'B', nro = 7 where codigo = %1").arg(remito));
    exec(db(), QStringLiteral("update DGI00002 set serie = 'B', numero = 7, CaeId = '90000001811' "
                              "where TipoDoc = 'M' and CodigoDoc = %1")
                   .arg(remito));
    og->configEFact->cargo();
    const QString tipoRemito =
        og->tiposDocDgi->doy_Nombre(scalar(db(), QStringLiteral("select TipoCFE from REMIT001")).toString());
    ambiente(1);
    ws->clearRequests();
    dialogos.clear();

    elijo(QStringLiteral("E-Factura"), nro);
    comando("EnvioDGI1")->trigger();
    EXPECT_EQ(ws->count(Route::EDoc), 1) << cuadros();
    EXPECT_EQ(ws->last(Route::EDoc).documents.value(0).numero, nro);

    // Series "A" has no note 7; series "B" has.
    dialogos.clear();
    elijo(tipoRemito, 7);
    comando("EnvioDGI2")->trigger();
    EXPECT_EQ(series, (QStringList{"A", "B"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("No se encontro el remito")});
    dialogos.clear();
    elijo(tipoRemito, 7, QStringLiteral("B"));
    comando("EnvioDGI2")->trigger();
    ASSERT_EQ(ws->count(Route::EDoc), 2) << cuadros();
    const auto enviado = ws->last(Route::EDoc);
    EXPECT_EQ(enviado.documents.value(0).serie, QStringLiteral("B"));
    EXPECT_EQ(enviado.documents.value(0).numero, 7);
    EXPECT_TRUE(enviado.envelope.contains(QStringLiteral("<TipoTraslado>1</TipoTraslado>")));
}

// A range of a new series taken in at another workstation, after this
// program started, is offered by the picker at once: an invoice of that
// series is found, not the one of series "A" with the same number.
TEST_P(ComandosDocumentosTest, ThePickerOffersASeriesAnotherWorkstationTookInMeanwhile)
{
    const int enA = factura_guardada(QStringLiteral("111"));
    const int nro = og->facturas->numero;
    const int enB = factura_guardada(QStringLiteral("111"));
    ASSERT_GT(nro, 0);
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, "
                              "hasta, activo) values (90, '90000001111', 'B', 1, 99999, '111', '20240101', "
                              "'20991231', 1)"));
    exec(db(), QStringLiteral("update TR000043 set serie = 'B', numero = %1 where codigo = %2").arg(nro).arg(enB));
    exec(db(), QStringLiteral("update DGI00002 set serie = 'B', numero = %1, CaeId = '90000001111' "
                              "where TipoDoc = 'F' and CodigoDoc = %2")
                   .arg(nro)
                   .arg(enB));

    for (const auto &[serie, codigo] : {std::pair{"B", enB}, std::pair{"A", enA}}) {
        SCOPED_TRACE(serie);
        const int abierta = abro_para_modificar(QStringLiteral("E-Factura"), nro, QLatin1String(serie));
        EXPECT_EQ(series, (QStringList{"A", "B"}));
        EXPECT_EQ(abierta, codigo) << cuadros();
    }
}

TEST_P(ComandosDocumentosTest, AReceiptIsDeletedByItsNumberAndItsPdfMailed)
{
    // A folder of this test's own: the sample site's is shared.
    og->configEFact->dirRecibos = tempDir() + QStringLiteral("/recibos");
    ASSERT_TRUE(QDir().mkpath(og->configEFact->dirRecibos));
    exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, anulado, cod_cli) values (31, '%1', 0, %2)")
                   .arg(QDate::currentDate().toString(Qt::ISODate))
                   .arg(og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]))));
    elijo(QString(), 31);
    comando("Enviarpormail1")->trigger();
    EXPECT_EQ(picker, (QStringList{"Enviar recibo", "Recibo:", "activo"}));
    EXPECT_EQ(ofrecidos, QStringList{QStringLiteral("Recibo")});
    // The PDF looked for is the receipt's own; here there is none.
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("No se encontro el PDF del recibo")});

    // Its PDF made meanwhile; the delete takes it too.
    const QString pdf = og->configEFact->ruta_pdf(QStringLiteral("R00"), QString(), 31);
    grabo_archivo(pdf, "%PDF-1.4 el recibo 31 eliminado");
    dialogos.clear();
    elijo(QString(), 31);
    dialogos.confirmAnswers.enqueue(true);
    comando("Eliminar2")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{QStringLiteral("Confirma eliminar recibo 31")});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{QStringLiteral("Se ha eliminado con exito")});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000046")), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Another receipt given the number, whose PDF was not made, is not
    // mailed with the deleted one's.
    exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, anulado, cod_cli) values (31, '%1', 0, %2)")
                   .arg(QDate::currentDate().toString(Qt::ISODate))
                   .arg(og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[1]))));
    dialogos.clear();
    elijo(QString(), 31);
    comando("Enviarpormail1")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("No se encontro el PDF del recibo")});
}

TEST_P(ComandosDocumentosTest, WithholdingReceiptsFromTheMainWindow)
{
    ambiente(0);
    // Not found, each with its message.
    const struct {
        const char *comando, *mensaje;
    } casos[] = {
        {"ResEditarAdenda", "No existe el resguardo"},
        {"Duplicar2", "No existe el resguardo"},
        {"Consultar1", "No existe el resguardo"},
        {"Rechazado1", "No se encontro el resguardo en el sistema"},
        {"Norechazado1", "No se encontro el resguardo en el sistema"},
        {"EnviarDGI2", "No se encontro resguardo."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.comando);
        dialogos.clear();
        elijo(QStringLiteral("E-Resguardo"), 4711);
        comando(c.comando)->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
    }

    // A new one entered and saved.
    dialogos.clear();
    dialogos.answerForm<TfrmResguardo>([](TfrmResguardo &f) {
        f.cmbCliente->setCurrentIndex(0);
        f.cmbMoneda->setCurrentIndex(f.cmbMoneda->findData(858));
        f.Agregar->trigger();
        f.btnAceptar->click();
    });
    dialogos.answerForm<TfrmLineaResguardo>([](TfrmLineaResguardo &d) {
        d.codigo->setText(QStringLiteral("1234-567"));
        d.imponible->setText(QStringLiteral("1000"));
        d.tasa->setText(QStringLiteral("5"));
        d.Aceptar->click();
    });
    dialogos.confirmAnswers << true << false;
    comando("Nuevo5")->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(dialogos.forms, (QStringList{"frmResguardo", "frmLineaResguardo"})) << cuadros();
    const int k = og->resguardos->Codigo;
    const int nro = og->resguardos->Nro;
    ASSERT_GT(k, 0) << cuadros();
    ASSERT_GT(nro, 0);

    // Rejected and not.
    for (const auto &[nombre, valor] : {std::pair{"Rechazado1", 1}, std::pair{"Norechazado1", 0}}) {
        dialogos.clear();
        elijo(QStringLiteral("E-Resguardo"), nro);
        comando(nombre)->trigger();
        EXPECT_EQ(picker.value(0), QStringLiteral("Marcar como"));
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Information),
                  QStringList{QStringLiteral("Proceso terminado correctamente")});
        EXPECT_EQ(scalar(db(), QStringLiteral("select rechazado from resg0001 where codigo = %1").arg(k)).toInt(),
                  valor);
    }

    // Its addenda edited.
    dialogos.clear();
    elijo(QStringLiteral("E-Resguardo"), nro);
    dialogos.answerForm<TfrmFactEditarAdenda>([](TfrmFactEditarAdenda &d) {
        d.txtAdenda->setPlainText(QStringLiteral("Retencion de mayo"));
        d.Aceptar->click();
    });
    dialogos.confirmAnswers.enqueue(true);
    comando("ResEditarAdenda")->trigger();
    EXPECT_EQ(picker.value(0), QStringLiteral("Editar adenda de resguardo"));
    og->resguardos->inicializo();
    ASSERT_TRUE(og->resguardos->cargo(k));
    EXPECT_EQ(og->resguardos->Adenda, QStringList{QStringLiteral("Retencion de mayo")});

    // Shown read-only; duplicated as a new receipt.
    for (const auto &[nombre, guardado] : {std::pair{"Consultar1", true}, std::pair{"Duplicar2", false}}) {
        dialogos.clear();
        elijo(QStringLiteral("E-Resguardo"), nro);
        bool aceptable = guardado;
        dialogos.answerForm<TfrmResguardo>([&](TfrmResguardo &f) {
            aceptable = f.btnAceptar->isEnabled();
            EXPECT_EQ(::filas(f.lista).size(), 1);
        });
        comando(nombre)->trigger();
        EXPECT_EQ(aceptable, !guardado) << nombre;
    }
    EXPECT_EQ(og->resguardos->Codigo, 0);
    EXPECT_EQ(og->resguardos->Nro, 0);

    // Sent again, one by one and by number.
    ambiente(1);
    ws->clearRequests();
    dialogos.clear();
    elijo(QStringLiteral("E-Resguardo"), nro);
    comando("EnviarDGI2")->trigger();
    ASSERT_EQ(ws->count(Route::EDoc), 1) << cuadros();
    EXPECT_EQ(ws->last(Route::EDoc).documents.value(0).tipo, QStringLiteral("182"));
    dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
        EXPECT_EQ(f.tipoDoc, QStringLiteral("G"));
        f.txtDesde->setText(QString::number(nro));
        f.txtHasta->setText(QString::number(nro));
        f.btnEnviar->click();
    });
    comando("EnvioDGIporlotes4")->trigger();
    EXPECT_EQ(ws->count(Route::EDoc), 2) << cuadros();
}

// A catalogue that files the withholding receipt's type among the invoices'
// offers the invoices' types in the picker, "E-Factura" chosen: the receipt
// is found by its series and number all the same.
TEST_P(ComandosDocumentosTest, AWithholdingReceiptIsFoundWhenThePickerOffersTheInvoicesTypes)
{
    ambiente(0);
    Resguardo &r = *og->resguardos;
    r.inicializo();
    r.Cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    r.Moneda = 858;
    r.Fecha = QDate::currentDate().startOfDay();
    LineaResguardo *l = r.Lineas.add();
    l->codigo = QStringLiteral("1234-567");
    l->imponible = 1000;
    l->tasa = 5;
    l->importe = 50;
    r.Total = 50;
    ASSERT_TRUE(r.salvo(true)) << cuadros();
    const int k = r.Codigo;
    const int nro = r.Nro;
    ASSERT_GT(nro, 0);
    exec(db(), "update DGI00009 set tipoDoc = 'F' where codigo = '182'");

    const struct {
        const char *comando;
        const char *forma; // the form that opens on it; none: a box tells
    } casos[] = {{"Rechazado1", nullptr}, {"Consultar1", "frmResguardo"}, {"ResEditarAdenda", "frmFactEditarAdenda"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.comando);
        dialogos.clear();
        elijo(QString(), nro);
        int abierto = 0;
        if (c.forma)
            dialogos.formAnswers.enqueue([&](QDialog &) { abierto = og->resguardos->Codigo; });
        comando(c.comando)->trigger();
        EXPECT_TRUE(ofrecidos.contains(QStringLiteral("E-Factura")));
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
        if (c.forma) {
            EXPECT_EQ(dialogos.forms, (QStringList{QStringLiteral("sel_doc"), QLatin1String(c.forma)}));
            EXPECT_EQ(abierto, k);
        } else {
            EXPECT_EQ(dialogos.texts(orv::MsgKind::Information),
                      QStringList{QStringLiteral("Proceso terminado correctamente")});
            EXPECT_EQ(scalar(db(), QStringLiteral("select rechazado from resg0001 where codigo = %1").arg(k)).toInt(),
                      1);
        }
    }
}

// An annulled invoice or credit note is not posted again, neither by "Envio
// DGI" nor by the batch: the clerk is told it is annulled and the batch names
// it among those not sent.
TEST_P(ComandosDocumentosTest, AnAnnulledDocumentsCfeIsNotSentAgain)
{
    ambiente(1);
    const int anulada = factura_guardada(QStringLiteral("F01"));
    ASSERT_EQ(og->facturas->anular(anulada), QString());
    const QString tipoFactura = og->facturas->TipoCFE;
    const int nroFactura = og->facturas->numero;

    // A credit note on another invoice, annulled as its form does.
    const int acreditada = factura_guardada(QStringLiteral("F01"));
    credito &n = nota_de_bonificacion(QStringLiteral("C01"), acreditada);
    ASSERT_TRUE(n.salvo()) << cuadros();
    n.anulado = 1;
    n.total = 0;
    n.bajo_items();
    ASSERT_TRUE(n.salvo()) << cuadros();
    const QString tipoNota = n.TipoCFE;
    const int nroNota = n.numero;

    const struct {
        const char *uno, *lote;
        QString tipo;
        int numero;
        QString dicho;
    } casos[] = {
        {"EnvioDGI1", "EnvioDGIporlotes1", tipoFactura, nroFactura,
         QStringLiteral("La factura %1 esta anulada y su CFE no se envia.").arg(nroFactura)},
        {"EnviarDGI1", "EnvioDGIporlotes2", tipoNota, nroNota,
         QStringLiteral("La nota de credito %1 esta anulada y su CFE no se envia.").arg(nroNota)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.uno);
        ASSERT_GT(c.numero, 0);
        const QString nombre = og->tiposDocDgi->doy_Nombre(c.tipo);
        ws->clearRequests();
        dialogos.clear();
        elijo(nombre, c.numero);
        comando(c.uno)->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{c.dicho}) << cuadros();
        EXPECT_EQ(ws->count(Route::EDoc), 0);

        dialogos.clear();
        dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
            f.tipo->setCurrentIndex(f.tipo->findText(nombre));
            f.txtDesde->setText(QString::number(c.numero));
            f.txtHasta->setText(QString::number(c.numero));
            f.btnEnviar->click();
        });
        comando(c.lote)->trigger();
        EXPECT_TRUE(dialogos.allTexts().join(u'|').contains(c.dicho)) << cuadros();
        EXPECT_EQ(ws->count(Route::EDoc), 0);
    }
}

// A CFE the service answered is posted again only in the environment it went
// to: a document of an electronic kind (made in production) is not posted to
// the testing service, whose answer would replace its security code, QR, CAE
// and PDF, and one of an internal kind (made outside production) is not
// posted to production. Neither "Envio DGI" nor the batch posts it, the clerk
// is told why, and its register row keeps the answer it had.
TEST_P(ComandosDocumentosTest, AnAnsweredCfeIsNotPostedAgainToTheOtherEnvironment)
{
    const struct {
        int hecho, reenvio;
        const char *letra, *uno, *lote, *dicho;
    } casos[] = {
        {2, 1, "F", "EnvioDGI1", "EnvioDGIporlotes1",
         "El CFE de la factura %1 ya fue recibido en produccion y no se envia en el ambiente de pruebas."},
        {1, 2, "F", "EnvioDGI1", "EnvioDGIporlotes1",
         "El CFE de la factura %1 fue recibido en el ambiente de pruebas y no se envia a produccion."},
        {2, 0, "M", "EnvioDGI2", "EnvioDGIporlotes3",
         "El CFE del remito %1 ya fue recibido en produccion y no se envia en el ambiente de pruebas."},
        {1, 2, "M", "EnvioDGI2", "EnvioDGIporlotes3",
         "El CFE del remito %1 fue recibido en el ambiente de pruebas y no se envia a produccion."},
        {2, 1, "C", "EnviarDGI1", "EnvioDGIporlotes2",
         "El CFE de la nota de credito %1 ya fue recibido en produccion y no se envia en el ambiente de pruebas."},
    };
    // A document of that letter made and sent in the environment set now,
    // of the kind its form offers there: its key, type and number.
    const auto hago = [&](const QString &letra) -> std::tuple<int, QString, int> {
        const bool produccion = og->configEFact->Ambiente == 2;
        if (letra == u"M") {
            const int cod = remito_nuevo(0);
            return {cod, og->remitos->TipoCFE, og->remitos->numero};
        }
        const int acreditada = factura_guardada(produccion ? QStringLiteral("111") : QStringLiteral("F01"));
        if (letra == u"F")
            return {acreditada, og->facturas->TipoCFE, og->facturas->numero};
        credito &n = nota_de_bonificacion(produccion ? QStringLiteral("112") : QStringLiteral("C01"), acreditada);
        ws->clearRequests();
        EXPECT_TRUE(n.salvo()) << cuadros();
        return {n.codigo, n.TipoCFE, n.numero};
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.letra) + " hecho en " + std::to_string(c.hecho) + ", reenviado en " +
                     std::to_string(c.reenvio));
        ambiente(c.hecho);
        ws->clearRequests();
        const QString letra = QLatin1String(c.letra);
        const auto [cod, tipo, numero] = hago(letra);
        ASSERT_GT(cod, 0) << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 1) << cuadros();
        const QString codSeg =
            QStringLiteral("select CodSeg from DGI00002 where TipoDoc = '%1' and CodigoDoc = %2").arg(letra).arg(cod);
        const QString respuesta = scalar(db(), codSeg).toString();
        ASSERT_FALSE(respuesta.isEmpty());
        // The register row as the service's last answer left it.
        exec(db(), QStringLiteral("update DGI00002 set CodSeg = 'PRIMERA' where TipoDoc = '%1' and CodigoDoc = %2")
                       .arg(letra)
                       .arg(cod));

        ambiente(c.reenvio);
        const QString nombre = og->tiposDocDgi->doy_Nombre(tipo);
        const QString dicho = QString::fromLatin1(c.dicho).arg(numero);
        ws->clearRequests();
        dialogos.clear();
        elijo(nombre, numero);
        comando(c.uno)->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{dicho}) << cuadros();

        dialogos.clear();
        dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
            f.tipo->setCurrentIndex(f.tipo->findText(nombre));
            f.txtDesde->setText(QString::number(numero));
            f.txtHasta->setText(QString::number(numero));
            f.btnEnviar->click();
        });
        comando(c.lote)->trigger();
        EXPECT_TRUE(dialogos.allTexts().join(u'|').contains(dicho)) << cuadros();
        EXPECT_EQ(ws->count(Route::EDoc), 0);
        EXPECT_EQ(scalar(db(), codSeg).toString(), QStringLiteral("PRIMERA"));

        // In its own environment it goes again.
        ambiente(c.hecho);
        dialogos.clear();
        elijo(nombre, numero);
        comando(c.uno)->trigger();
        EXPECT_EQ(ws->count(Route::EDoc), 1) << cuadros();
    }
}

// In production a receiver without an address is refused by the form, which
// tells what is missing; nothing is asked or saved.
TEST_P(ComandosDocumentosTest, AWithholdingReceiptToAReceiverWithoutAddressIsRefused)
{
    ambiente(2);
    const int cliente = og->clientes1->cargo_combo_factura().items.value(0).codigo.toInt();
    ASSERT_GT(cliente, 0);
    exec(db(), QStringLiteral("update iclientes set direccion = '' where codigo = %1").arg(cliente));
    dialogos.answerForm<TfrmResguardo>([](TfrmResguardo &f) {
        f.cmbCliente->setCurrentIndex(0);
        f.cmbMoneda->setCurrentIndex(f.cmbMoneda->findData(858));
        f.Agregar->trigger();
        f.btnAceptar->click();
    });
    dialogos.answerForm<TfrmLineaResguardo>([](TfrmLineaResguardo &d) {
        d.codigo->setText(QStringLiteral("1234-567"));
        d.imponible->setText(QStringLiteral("1000"));
        d.tasa->setText(QStringLiteral("5"));
        d.Aceptar->click();
    });
    comando("Nuevo5")->trigger();
    const QStringList avisos = dialogos.texts(orv::MsgKind::Information);
    ASSERT_EQ(avisos.size(), 1) << cuadros();
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(" : Debe indicar Direccion del Receptor\r"))) << cuadros();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).isEmpty()) << cuadros();
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from resg0001")).toInt(), 0);
}

} // namespace
