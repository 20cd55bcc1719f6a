// SPDX-License-Identifier: LicenseRef-Orvelina
// The delivery note through the loopback e-invoicing service on both
// engines: saved whole and numbered in one transaction, sent as a CFE 181
// the authority's schemas accept, sent again with the transfer kind and the
// number it was issued with; the receiver by the client's own document
// type; the addenda cut at blanks; what a refused note leaves (nothing).
// The delivery-note form and its line dialog, and the batch sending that
// finds every series.
#include "fallaensentencia.h"
#include "cfedocumentos.h"
#include "facturatest.h"

#include "formularios.h"

#include "billing/gastos.h"
#include "billing/remito.h"
#include "entry/kitformulario.h"
#include "common/archivos.h"
#include "common/lanzador.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "efactura/edocumento.h"
#include "entry/tfrmenvioporlote.h"
#include "entry/tfrmremito.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTest>

namespace {

using Route = FakeEfactService::Route;

class RemitoTest : public FacturaTest {
protected:
    void SetUp() override
    {
        FacturaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (90, '90240001810', 'A', 1, 100000, '181', "
                                  "'20240101', '20991231', 1)"));
        config->cargo();
        r = std::make_unique<Remito>(db());
        r->vinculo(vinculos());
        dialogos->clear();
    }
    void TearDown() override
    {
        r.reset();
        FacturaTest::TearDown();
    }

    Remito::Vinculos vinculos()
    {
        Remito::Vinculos v;
        v.clientes = clientes.get();
        v.paises = paises.get();
        v.config = config.get();
        v.sobre = sobre.get();
        v.numeracion = numeracion.get();
        return v;
    }

    // A new note for the client, dated kFecha, with two lines.
    void nuevo(int cliente, int traslado = Remito::Venta)
    {
        r->inicializo();
        r->TipoCFE = QStringLiteral("181");
        r->cliente = cliente;
        r->fecha = kFecha.startOfDay();
        r->tipo_traslado = traslado;
        r->id_compra = QStringLiteral("OC-2024-77");
        linea(QStringLiteral("PALLETS DE MADERA"), 12, QStringLiteral("UN"));
        linea(QStringLiteral("CAJAS DE REPUESTOS"), 3.5, QStringLiteral("KG"));
    }
    void linea(const QString &nombre, double cantidad, const QString &unidad)
    {
        Linea_Remito *l = r->items.add();
        l->NomItem = nombre;
        l->Cantidad = cantidad;
        l->UniMed = unidad;
    }

    // Saves the note started, which is refused with `mensaje` before it
    // takes a number: nothing stored, nothing sent.
    void rechazado(const QString &mensaje)
    {
        const QStringList antes = todo();
        try {
            r->salvo();
            ADD_FAILURE() << "saved";
        } catch (const ERemitoNoGrabado &e) {
            EXPECT_EQ(e.message(), mensaje);
        }
        EXPECT_EQ(r->codigo, 0);
        EXPECT_EQ(r->numero, 0);
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(ws->count(Route::EDoc), 0);
    }

    QString enviado() { return ws->last(Route::EDoc).envelope; }
    // The schema check of the last envelope posted, its addenda taken out
    // (the authority's schema has no place for them); empty when valid.
    QString valido()
    {
        if (qEnvironmentVariableIsEmpty("ORV_DGI_XSD"))
            qputenv("ORV_DGI_XSD",
                    (qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/efactura/data/dgi-xsd"))
                        .toLocal8Bit());
        static const QRegularExpression adenda(QStringLiteral("<Adenda>.*?</Adenda>"));
        return muestras::valido_esquema(QString::fromUtf8(ws->last(Route::EDoc).envelopeBytes).remove(adenda).toUtf8());
    }

    // The delivery-note form over the fixture's objects.
    TfrmRemito::Objetos objetos_form()
    {
        TfrmRemito::Objetos o;
        o.remito = r.get();
        o.clientes = clientes.get();
        o.tipos = &sobre->tipos();
        o.config = config.get();
        return o;
    }
    // The line dialog's answer: the texts typed, then Aceptar.
    void respondo_linea(const QString &concepto, const QString &cantidad, const QString &unidad)
    {
        dialogos->answerForm<TfrmItemRemito>([=](TfrmItemRemito &d) {
            d.concepto->setText(concepto);
            d.cantidad->setText(cantidad);
            d.unidad->setText(unidad);
            d.Aceptar->click();
        });
    }

    // The form filled as a clerk fills a note of one line: the client with a
    // RUT, kFecha, that transfer kind and a line of twelve pallets.
    void lleno_nota(TfrmRemito &f, int traslado)
    {
        f.cliente->setCurrentIndex(f.cliente->findData(clienteRut));
        f.fecha->setFecha(kFecha);
        f.tipoTraslado->setCurrentIndex(traslado);
        respondo_linea(QStringLiteral("PALLETS DE MADERA"), QStringLiteral("12"), QStringLiteral("UN"));
        f.Agregar1->trigger();
    }

    std::unique_ptr<Remito> r;
};
ORV_DB_TEST_SUITE(RemitoTest);

TEST_P(RemitoTest, SavedNumberedAndSentAsAValidERemitoThatGoesOutAgainAsItWasIssued)
{
    for (const auto &[traslado, tipoCfe] :
         {std::pair{int(Remito::TrasladoInterno), 2}, std::pair{int(Remito::Venta), 1}}) {
        SCOPED_TRACE(traslado);
        ws->clearRequests();
        dialogos->clear();
        nuevo(clienteRut, traslado);
        r->adenda = QStringList{QStringLiteral("Entregar en deposito 3")};
        ASSERT_TRUE(r->salvo()) << cuadros();
        const int codigo = r->codigo, numero = r->numero;
        ASSERT_GT(codigo, 0);
        // The number given comes first in what the form tells; the save shows nothing.
        EXPECT_EQ(r->ultimoEnvio.informes.value(0), QStringLiteral("Emitido : E-Remito A ") + QString::number(numero));
        EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();
        EXPECT_EQ(filas(QStringLiteral("select nro, serie, TipoCFE, fecha, cliente, idcompra, tipoTraslado from "
                                       "REMIT001 where codigo = %1")
                            .arg(codigo)),
                  QStringList{
                      QStringLiteral("%1|A|181|20240502|%2|OC-2024-77|%3").arg(numero).arg(clienteRut).arg(traslado)});
        EXPECT_EQ(filas(QStringLiteral("select orden, detalle, cantidad, unidad from REMIT002 where codigo = %1 "
                                       "order by orden")
                            .arg(codigo)),
                  (QStringList{"0|PALLETS DE MADERA|12|UN", "1|CAJAS DE REPUESTOS|3.5|KG"}));

        ASSERT_EQ(ws->count(Route::EDoc), 1);
        const QString xml = enviado();
        EXPECT_TRUE(xml.contains(QStringLiteral("<TipoCFE>181</TipoCFE>"))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<TipoTraslado>%1</TipoTraslado>").arg(tipoCfe))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<NomItem>PALLETS DE MADERA</NomItem>"))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("Entregar en deposito 3"))) << xml.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral("<TpoMoneda>"))) << xml.toStdString();
        EXPECT_EQ(valido(), QString());

        // Sent again by another start: loaded by number, same kind, same number.
        ws->clearRequests();
        Remito otro(db());
        otro.vinculo(vinculos());
        EXPECT_EQ(otro.doy_Codigo(QStringLiteral("181"), numero, QStringLiteral("A")), codigo);
        EXPECT_EQ(otro.doy_Codigo(QStringLiteral("181"), numero, QStringLiteral("B")), 0);
        ASSERT_TRUE(otro.cargo(codigo));
        EXPECT_EQ(otro.tipo_traslado, traslado);
        EXPECT_EQ(otro.id_compra, QStringLiteral("OC-2024-77"));
        EXPECT_EQ(otro.items.Count(), 2);
        EXPECT_EQ(otro.adenda, QStringList{QStringLiteral("Entregar en deposito 3")});
        EXPECT_EQ(otro.Envio_Dgi(), ESobre::Envio::Registrado) << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 1);
        const auto docs = ws->last(Route::EDoc).documents;
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(docs.at(0).numero, numero);
        EXPECT_TRUE(enviado().contains(QStringLiteral("<TipoTraslado>%1</TipoTraslado>").arg(tipoCfe)));
        EXPECT_EQ(
            cuenta(QStringLiteral("select count(*) from DGI00002 where TipoDoc = 'M' and CodigoDoc = %1").arg(codigo)),
            1);
    }
    // Two notes, two keys and two numbers.
    EXPECT_EQ(cuenta(QStringLiteral("select count(distinct codigo) from REMIT001")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("select count(distinct nro) from REMIT001")), 2);
}

// A quantity goes into the e-Remito with the three decimals it was typed
// with: 2.125 tonnes are not 2.12, neither when issued nor when the stored
// note is loaded and sent again.
TEST_P(RemitoTest, AQuantityGoesOutWithItsThreeDecimals)
{
    nuevo(clienteRut);
    linea(QStringLiteral("BOBINAS DE ACERO"), 2.125, QStringLiteral("TN"));
    ASSERT_TRUE(r->salvo()) << cuadros();
    const QString xml = enviado();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Cantidad>2.125</Cantidad>"))) << xml.toStdString();
    EXPECT_EQ(valido(), QString());

    ws->clearRequests();
    Remito otro(db());
    otro.vinculo(vinculos());
    ASSERT_TRUE(otro.cargo(r->codigo));
    ASSERT_EQ(otro.items.Count(), 3);
    EXPECT_DOUBLE_EQ(otro.items.get_item(2)->Cantidad, 2.125);
    EXPECT_EQ(otro.Envio_Dgi(), ESobre::Envio::Registrado) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(enviado().contains(QStringLiteral("<Cantidad>2.125</Cantidad>"))) << enviado().toStdString();
}

// The claim's register row holds the lock other workstations wait on until
// the commit: the note's lines and addenda are written before it.
// The database failing at each statement of a save in turn, as the same
// note is saved again and again from one window: each failure is told and
// leaves every row as it was, no number claimed; the save that works stores
// the note once and whole.
TEST_P(RemitoTest, ASaveFailingAtAnyStatementLeavesEveryRowAndTheNextStoresItWhole)
{
    nuevo(clienteRut);
    r->adenda = QStringList{QStringLiteral("Entregar en deposito 3")};
    const QStringList antes = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      r->ultimoEnvio = {};
                      const bool grabado = r->salvo();
                      return Intento{grabado, r->ultimoEnvio.errores.join(u'\n')};
                  },
                  [&] {
                      nada_cambio(antes);
                      EXPECT_EQ(r->codigo, 0);
                      EXPECT_EQ(r->numero, 0);
                  }),
              5);
    const QString clave = QString::number(r->codigo);
    EXPECT_EQ(r->numero, 1);
    EXPECT_EQ(filas("select codigo, nro, serie from REMIT001"), QStringList{clave + "|1|A"});
    EXPECT_EQ(filas("select codigo, orden, detalle from REMIT002 order by orden"),
              (QStringList{clave + "|0|PALLETS DE MADERA", clave + "|1|CAJAS DE REPUESTOS"}));
    EXPECT_EQ(filas("select codigo, texto from REMIT003"), QStringList{clave + "|Entregar en deposito 3"});
    EXPECT_EQ(filas("select TipoCFE, numero, CodigoDoc from DGI00002 where TipoDoc = 'M'"),
              QStringList{"181|1|" + clave});
}

// The database failing at each statement in turn, also at those after the
// commit (the sending and its register, the number's text): each new note is
// told as saved exactly when it was stored, and the failure is told either
// way.
TEST_P(RemitoTest, ASaveFailingAfterItsCommitIsToldAsSaved)
{
    EXPECT_GT(fallo_cada_sentencia_aun_tras_el_commit(
                  db(),
                  [&] {
                      // Each try on a database without notes: a note stored
                      // by one would make the next claim more statements.
                      for (const char *t : {"REMIT001", "REMIT002", "REMIT003", "DGI00002"})
                          exec(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
                      nuevo(clienteRut);
                      r->ultimoEnvio = {};
                  },
                  [&] {
                      try {
                          return Intento{r->salvo(), r->ultimoEnvio.errores.join(u'\n')};
                      } catch (const ERemitoNoGrabado &e) {
                          return Intento{false, e.message()};
                      }
                  },
                  [&] { return cuenta("select count(*) from REMIT001") > 0; }),
              5);
}

TEST_P(RemitoTest, TheNumberIsClaimedAfterEveryOtherRowIsWritten)
{
    nuevo(clienteRut);
    r->adenda = QStringList{QStringLiteral("Entregar en deposito 3")};
    QStringList alReclamar;
    numeracion->alReclamar = [&](int) {
        alReclamar = filas(QStringLiteral("select nro, cliente from REMIT001")) +
                     filas(QStringLiteral("select count(*) from REMIT002")) +
                     filas(QStringLiteral("select count(*) from REMIT003"));
    };
    ASSERT_TRUE(r->salvo()) << cuadros();
    numeracion->alReclamar = nullptr;
    EXPECT_EQ(alReclamar, (QStringList{QStringLiteral("0|%1").arg(clienteRut), "2", "1"}));
    // The number reaches the header in the same save.
    EXPECT_EQ(filas(QStringLiteral("select nro, serie from REMIT001")),
              QStringList{QStringLiteral("%1|A").arg(r->numero)});
    EXPECT_GT(r->numero, 0);
}

// The database failing once the note is committed, while its CFE is being
// made: the note stays saved and numbered, told as not sent (to be sent
// again), instead of raising as if nothing had been saved.
TEST_P(RemitoTest, ACfeThatCannotBeMadeOnceTheNoteIsSavedIsToldAsNotSent)
{
    nuevo(clienteRut);
    // The e-invoicing settings out of reach from the moment the number is
    // claimed (committed with the note).
    numeracion->alReclamar = [&](int) { exec(db(), "alter table DGI00004 rename to DGI00004_fuera"); };
    bool grabado = false;
    EXPECT_NO_THROW(grabado = r->salvo());
    numeracion->alReclamar = nullptr;
    exec(db(), "alter table DGI00004_fuera rename to DGI00004");
    config->cargo();
    EXPECT_TRUE(grabado);
    EXPECT_EQ(r->numero, 1);
    EXPECT_EQ(filas("select nro from REMIT001"), QStringList{"1"});
    EXPECT_TRUE(r->ultimoEnvio.errores.value(0).startsWith(
        QStringLiteral("El remito se guardo, pero su CFE no se pudo enviar: ")))
        << cuadros();
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

TEST_P(RemitoTest, AnInternalKindIsRegisteredAsTheERemitoItIsPostedAs)
{
    // Numbered from the e-Remito's range, then (with none left for 181) from
    // the internal kind's own: either way the register holds 181, the type
    // the service answers for, and the answer completes that row.
    for (const bool rangoPropio : {false, true}) {
        SCOPED_TRACE(rangoPropio);
        if (rangoPropio) {
            exec(db(), QStringLiteral("update DGI00005 set activo = 0 where tipo_documento = '181'"));
            exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                      "desde, hasta, activo) values (91, '90324010101', 'A', 500, 600, 'H01', "
                                      "'20240101', '20991231', 1)"));
            config->cargo();
        }
        ws->clearRequests();
        nuevo(clienteRut);
        r->TipoCFE = QStringLiteral("H01");
        ASSERT_TRUE(r->salvo()) << cuadros();
        if (rangoPropio) {
            EXPECT_EQ(r->numero, 500);
        }
        ASSERT_EQ(ws->count(Route::EDoc), 1);
        EXPECT_TRUE(enviado().contains(QStringLiteral("<TipoCFE>181</TipoCFE>")));
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero, CodSeg from DGI00002 where TipoDoc = 'M' and "
                                       "CodigoDoc = %1")
                            .arg(r->codigo)),
                  QStringList{
                      QStringLiteral("181|%1|%2")
                          .arg(r->numero)
                          .arg(FakeEfactService::securityCode(QStringLiteral("181"), QStringLiteral("A"), r->numero))})
            << cuadros();
        // The note keeps its kind.
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE from REMIT001 where codigo = %1").arg(r->codigo)),
                  QStringList{QStringLiteral("H01")});
    }
}

TEST_P(RemitoTest, TheReceiverGoesByTheClientsOwnDocumentType)
{
    // The identity card client says passport to the tax authority: its own
    // type still decides.
    exec(db(), QStringLiteral("update iclientes set tipoDocumentoDGI = 5 where codigo = %1").arg(clienteCedula));
    ambiente(0);
    const struct {
        int cliente;
        int tipo;
        const char *uruguayo, *extranjero, *pais;
    } casos[] = {
        {clienteRut, 2, kRutCliente, "", "UY"},
        {clienteCedula, 3, "1.234.567-2", "", "UY"},
        {clientePasaporte, 4, "", "FX123456", "AR"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        nuevo(c.cliente, Remito::TrasladoInterno);
        ASSERT_TRUE(r->salvo()) << cuadros();
        EDocumento d;
        ASSERT_TRUE(r->cargo_EDocumento(d)) << cuadros();
        EXPECT_EQ(d.TipoCFE, QStringLiteral("181"));
        EXPECT_EQ(d.Tipo_Traslado, 2);
        EXPECT_EQ(d.Tipo_doc_Receptor, c.tipo);
        EXPECT_EQ(d.Nro_doc_Receptor_Uruguayo, QLatin1String(c.uruguayo));
        EXPECT_EQ(d.Nro_doc_Receptor_Extranjero, QLatin1String(c.extranjero));
        EXPECT_EQ(d.Pais_Receptor, QLatin1String(c.pais));
        EXPECT_EQ(d.Numero, r->numero);
        EXPECT_EQ(d.Serie, QStringLiteral("A"));
        EXPECT_EQ(d.Cae_Id, QStringLiteral("90240001810"));
        EXPECT_TRUE(d.Tipo_moneda.isEmpty());
        EXPECT_EQ(d.Forma_Pago, 0);
        ASSERT_EQ(d.Lineas.Count(), 2);
        EXPECT_EQ(d.Lineas.get_item(1)->cantidad.texto(1), QStringLiteral("3.5"));
        EXPECT_EQ(d.Lineas.get_item(1)->unidad_de_medida, QStringLiteral("KG"));
        EXPECT_EQ(d.Lineas.get_item(1)->Monto_Item, Dinero(0));
    }
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

TEST_P(RemitoTest, AddendaAreCutAtBlanksIntoPiecesOfTwoHundred)
{
    ambiente(0);
    QStringList palabras;
    while (palabras.join(u' ').size() < 450)
        palabras << QStringLiteral("entrega%1").arg(palabras.size(), 3, 10, QLatin1Char('0'));
    const QString texto = palabras.join(u' ').left(450).trimmed();
    nuevo(clienteRut);
    r->adenda = QStringList{texto};
    ASSERT_TRUE(r->salvo()) << cuadros();
    const QStringList piezas =
        filas(QStringLiteral("select texto from REMIT003 where codigo = %1 order by orden").arg(r->codigo));
    ASSERT_EQ(piezas.size(), 3);
    for (const QString &p : piezas) {
        EXPECT_LE(p.size(), 200);
        EXPECT_FALSE(p.startsWith(u' ') || p.endsWith(u' ')) << p.toStdString();
    }
    EXPECT_EQ(piezas.join(u' '), texto);
    Remito otro(db());
    ASSERT_TRUE(otro.cargo(r->codigo));
    EXPECT_EQ(otro.adenda, piezas);
}

TEST_P(RemitoTest, ARefusedNoteLeavesNothingBehind)
{
    const QStringList antes = todo();
    // Without lines.
    const auto rechazo = [&]() -> std::pair<QString, QString> {
        try {
            r->salvo();
        } catch (const ERemitoNoGrabado &e) {
            EXPECT_FALSE(db()->inTransaction());
            return {e.sinCae, e.message()};
        }
        ADD_FAILURE() << "saved";
        return {};
    };
    nuevo(clienteRut);
    r->items.Clear();
    EXPECT_EQ(rechazo(), std::pair(QString(), QStringLiteral("El Remito debe tener al menos una linea")));
    // Without a CAE range for its type: no key row, no register row.
    nuevo(clienteRut);
    r->TipoCFE = QStringLiteral("281");
    EXPECT_EQ(rechazo(), std::pair(QStringLiteral("No se encontro CAE valido para tipo de Documento: 281. Verifique "
                                                  "vencimiento y ultimo numero emitido."),
                                   QStringLiteral("No se numerar Remito")));
    // More lines than an e-Remito holds: numbered, its CFE would be refused.
    nuevo(clienteRut);
    for (int i = 3; i <= 201; ++i)
        linea(QStringLiteral("BULTO %1").arg(i), 1, QStringLiteral("UN"));
    EXPECT_EQ(rechazo(),
              std::pair(QString(), QStringLiteral("El documento tiene 201 líneas; este tipo de CFE admite hasta 200")));
    EXPECT_TRUE(dialogos->messages.isEmpty());
    EXPECT_EQ(r->codigo, 0);
    EXPECT_EQ(r->numero, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

// A receiver named by a RUT that fails its check is told before the note
// takes a number: numbered, its CFE would be refused. Points and dashes are
// no fault.
TEST_P(RemitoTest, AReceiversRutThatFailsItsCheckIsToldBeforeTheNoteIsNumbered)
{
    const auto rut = [&](const char *numero) {
        exec(db(), QStringLiteral("update iclientes set numerodocumento = '%1' where codigo = %2")
                       .arg(QLatin1String(numero))
                       .arg(clienteRut));
    };
    rut("21.222222.000-4");
    nuevo(clienteRut);
    rechazado(QStringLiteral("Rut del destinatario Invalido"));

    rut("21.222222.000-3");
    nuevo(clienteRut);
    ASSERT_TRUE(r->salvo()) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(enviado().contains(QStringLiteral("<DocRecep>212222220003</DocRecep>"))) << enviado().toStdString();
}

// A receiver the e-Remito cannot name as the client's master holds it (no
// country, a foreign client without its document number, an identity card
// whose check digit fails, which the service refuses) is told before
// the note takes a number: numbered, its CFE would be refused. Mended in
// the master, the note goes out.
TEST_P(RemitoTest, AReceiverTheCfeCannotNameIsToldBeforeTheNoteIsNumbered)
{
    const auto cliente = [&](int codigo, int pais, const char *documento) {
        exec(db(), QStringLiteral("update iclientes set pais = %1, numerodocumento = '%2' where codigo = %3")
                       .arg(pais)
                       .arg(QLatin1String(documento))
                       .arg(codigo));
    };
    const struct {
        int cliente, pais;
        const char *documento, *rechazo;
        int paisBueno;
        const char *documentoBueno, *enviado;
    } casos[] = {
        {clienteRut, 0, kRutCliente, "Pais del Receptor Invalido", 1, kRutCliente, "<CodPaisRecep>UY"},
        {clientePasaporte, 2, "", "Nro de Documento de Receptor Extranjero invalido", 2, "FX123456",
         "<DocRecepExt>FX123456</DocRecepExt>"},
        {clienteCedula, 1, "1.234.567-3", "Cedula del receptor invalida.", 1, "1.234.567-2",
         "<DocRecep>12345672</DocRecep>"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        cliente(c.cliente, c.pais, c.documento);
        ws->clearRequests();
        nuevo(c.cliente);
        rechazado(QLatin1String(c.rechazo));

        cliente(c.cliente, c.paisBueno, c.documentoBueno);
        nuevo(c.cliente);
        ASSERT_TRUE(r->salvo()) << cuadros();
        EXPECT_GT(r->numero, 0);
        ASSERT_EQ(ws->count(Route::EDoc), 1) << r->ultimoEnvio.errores.join(u'|').toStdString();
        EXPECT_TRUE(enviado().contains(QLatin1String(c.enviado))) << enviado().toStdString();
    }
}

// A note dated where its CFE cannot carry it (a year typed 2052 for 2025;
// the CFE's dates end with 2050) is told before it takes a number:
// numbered, its CFE would be refused. The last day the CFE takes goes out.
TEST_P(RemitoTest, ADateTheCfeCannotCarryIsToldBeforeTheNoteIsNumbered)
{
    nuevo(clienteRut);
    r->fecha = QDate(2052, 6, 15).startOfDay();
    rechazado(QStringLiteral("La fecha del documento (15/06/2052) no cabe en el formato del CFE"));

    nuevo(clienteRut);
    r->fecha = QDate(2050, 12, 31).startOfDay();
    ASSERT_TRUE(r->salvo()) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1) << r->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<FchEmis>2050-12-31</FchEmis>"))) << enviado().toStdString();
}

// A quantity past what the CFE's quantity holds (14 whole digits; the line
// dialog takes 15) is told before the note takes a number: numbered, its
// CFE would be refused and the number left taken. The largest it holds goes
// out.
TEST_P(RemitoTest, AQuantityTheCfeCannotCarryIsToldBeforeTheNoteIsNumbered)
{
    nuevo(clienteRut);
    linea(QStringLiteral("GRANOS"), 100000000000000., QStringLiteral("GR"));
    rechazado(QStringLiteral("La cantidad de la línea 3 (100000000000000.000) no cabe en el formato del CFE"));

    nuevo(clienteRut);
    linea(QStringLiteral("GRANOS"), 99999999999999., QStringLiteral("GR"));
    ASSERT_TRUE(r->salvo()) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1) << r->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<Cantidad>99999999999999.000</Cantidad>")))
        << enviado().toStdString();
    EXPECT_EQ(valido(), QString());
}

// A branch code the e-Remito cannot carry as the settings hold it is told
// before the note takes a number: numbered, its CFE would be refused and the
// number left taken. Mended in the settings, the note goes out under it.
TEST_P(RemitoTest, ABranchCodeTheCfeCannotCarryIsToldBeforeTheNoteIsNumbered)
{
    const auto sucursal = [&](const char *codigo) {
        exec(db(), QStringLiteral("update DGI00004 set sucursal = '%1' where 1=1").arg(QLatin1String(codigo)));
        config->cargo();
    };
    sucursal("Central");
    nuevo(clienteRut);
    rechazado(QStringLiteral("El código DGI de la sucursal del emisor (Central) no es un número de "
                             "hasta 4 cifras; revise la configuración de facturación electrónica"));

    sucursal("7");
    nuevo(clienteRut);
    ASSERT_TRUE(r->salvo()) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1) << r->ultimoEnvio.errores.join(u'|').toStdString();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<CdgDGISucur>7</CdgDGISucur>"))) << enviado().toStdString();
}

TEST_P(RemitoTest, ANoteNotFoundLoadsNothing)
{
    nuevo(clienteRut);
    EXPECT_FALSE(r->cargo(4711));
    EXPECT_EQ(r->items.Count(), 0);
    EXPECT_EQ(r->doy_Codigo(QStringLiteral("181"), 1, QStringLiteral("A")), 0);
}

TEST_P(RemitoTest, TheLineDialogChecksQuantityAndUnitAndCancelAddsNothing)
{
    // Production offers the e-Remito, the testing site its own kind.
    ambiente(2);
    EXPECT_EQ(items(TfrmRemito(objetos_form()).tipoCFE), (QStringList{"E-Remito"}));
    ambiente(1);
    TfrmRemito f(objetos_form());
    miro(&f, QStringLiteral("frmRemito"));
    EXPECT_EQ(orden_tab(&f), (QStringList{"cliente", "tipoCFE", "fecha", "compraID", "tipoTraslado", "adenda", "lista",
                                          "Aceptar", "Cancelar"}));
    EXPECT_EQ(items(f.tipoCFE), QStringList{QStringLiteral("Remito")});
    EXPECT_EQ(f.tipoCFE->currentIndex(), 0);
    EXPECT_EQ(f.fecha->fecha(), QDate::currentDate());

    QStringList fallas;
    dialogos->answerForm<TfrmItemRemito>([&](TfrmItemRemito &d) {
        miro(&d, QStringLiteral("frmItemRemito"));
        const struct {
            const char *cantidad, *unidad, *mensaje, *foco;
        } casos[] = {{"", "UN", "Cantidad incorrecta", "cantidad"},
                     {"0", "UN", "Cantidad incorrecta", "cantidad"},
                     {"2.5", "  ", "Unidad de Venta incorrecta", "unidad"}};
        for (const auto &c : casos) {
            dialogos->clear();
            d.cantidad->setText(QLatin1String(c.cantidad));
            d.unidad->setText(QLatin1String(c.unidad));
            d.Aceptar->click();
            fallas << dialogos->texts(orv::MsgKind::Error).join(u'/') + u'@' +
                          (d.focusWidget() ? d.focusWidget()->objectName() : QString());
        }
        d.Cancelar->click();
    });
    f.Agregar1->trigger();
    EXPECT_EQ(fallas, (QStringList{"Cantidad incorrecta@cantidad", "Cantidad incorrecta@cantidad",
                                   "Unidad de Venta incorrecta@unidad"}));
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_EQ(r->items.Count(), 0);

    // A line added, then changed, then removed.
    respondo_linea(QStringLiteral("PALLETS"), QStringLiteral("12"), QStringLiteral("UN"));
    f.Agregar1->trigger();
    EXPECT_EQ(::filas(f.lista), QStringList{QStringLiteral("PALLETS|         12.000|UN")});
    f.lista->setCurrentItem(f.lista->topLevelItem(0));
    dialogos->answerForm<TfrmItemRemito>([](TfrmItemRemito &d) {
        EXPECT_EQ(d.cantidad->text(), QStringLiteral("12.000"));
        d.cantidad->setText(QStringLiteral("3.25"));
        d.Aceptar->click();
    });
    f.Modificar1->trigger();
    EXPECT_EQ(::filas(f.lista), QStringList{QStringLiteral("PALLETS|          3.250|UN")});
    f.lista->setCurrentItem(f.lista->topLevelItem(0));
    f.Eliminar1->trigger();
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    EXPECT_EQ(r->items.Count(), 0);
}

// A line whose dialog cannot be opened (the concepts cannot be read: their
// table is gone, the database went away) is told, and the note keeps no line
// that its list does not show, which would go out blank in its CFE.
TEST_P(RemitoTest, ALineWhoseDialogCannotOpenIsToldAndLeavesNoLine)
{
    gastos conceptos(db());
    TfrmRemito::Objetos o = objetos_form();
    o.conceptos = &conceptos;
    TfrmRemito f(o);
    exec(db(), "alter table TR000062 rename to TR000062_aparte");
    dialogos->clear();
    EXPECT_NO_THROW(f.Agregar1->trigger());
    const QStringList errores = dialogos->texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << errores.join(u'|').toStdString();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("TR000062"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(f.documento().items.Count(), 0);
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);

    // With the concepts back, the clerk's next try adds just the one line.
    exec(db(), "alter table TR000062_aparte rename to TR000062");
    respondo_linea(QStringLiteral("PALLETS"), QStringLiteral("12"), QStringLiteral("UN"));
    f.Agregar1->trigger();
    EXPECT_EQ(::filas(f.lista), QStringList{QStringLiteral("PALLETS|         12.000|UN")});
    EXPECT_EQ(f.documento().items.Count(), 1);
}

// A line typed to the full description box is stored with the note: the
// box takes no more than the line's column holds (200 characters), which an
// engine that checks the width would otherwise refuse, and the note with it.
TEST_P(RemitoTest, ALineTypedToTheFullBoxIsStored)
{
    nuevo(clienteRut);
    TfrmItemRemito d(nullptr);
    d.item = r->items.add();
    QTest::keyClicks(d.concepto, QString(250, u'A'));
    d.cantidad->setText(QStringLiteral("1"));
    d.unidad->setText(QStringLiteral("UN"));
    d.Aceptar->click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
    ASSERT_TRUE(r->salvo()) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select length(detalle) as largo from REMIT002 where codigo = %1 and orden = 2")
                        .arg(r->codigo)),
              QStringList{QStringLiteral("200")});
}

// A line stored longer than the box now takes (the box took any length
// before, and SQLite keeps what it is given) keeps its description when
// the dialog is accepted to change the quantity.
TEST_P(RemitoTest, ALineStoredLongerThanTheBoxKeepsItsDescriptionWhenChanged)
{
    nuevo(clienteRut);
    Linea_Remito *l = r->items.add();
    l->NomItem = QString(230, u'D');
    l->Cantidad = 1;
    l->UniMed = QStringLiteral("UN");
    TfrmItemRemito d(nullptr);
    d.item = l;
    d.cargo_form();
    d.cantidad->setText(QStringLiteral("3"));
    d.Aceptar->click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(l->NomItem, QString(230, u'D'));
    EXPECT_EQ(l->Cantidad, 3);
}

// The form tells why a note could not be numbered once its save has rolled
// back: while the clerk reads the boxes another workstation writes at once
// where the save had reserved its key.
TEST_P(RemitoTest, TheFormTellsAMissingCaeRangeAfterTheRollbackWithTheDatabaseUnlocked)
{
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    if (engine() == u"POSTGRESQL")
        exec(otra.get(), QStringLiteral("set lock_timeout = '2s'"));
    // The internal kind of the e-Remito, without a range of its own here.
    exec(db(), QStringLiteral("delete from DGI00005"));
    const QStringList antes = todo();
    TfrmRemito f(objetos_form());
    lleno_nota(f, 1);
    // From here the boxes are answered by a service that plays the other
    // workstation while each one is shown.
    struct Puesto : ScriptedDialogs {
        std::function<void()> alMostrar;
        bool message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons) override
        {
            alMostrar();
            return ScriptedDialogs::message(kind, caption, text, buttons);
        }
    } puesto;
    QStringList escrituras;
    puesto.alMostrar = [&] {
        EXPECT_FALSE(db()->inTransaction());
        QElapsedTimer reloj;
        reloj.start();
        const int clave =
            scalar(otra.get(), QStringLiteral("select coalesce(max(codigo), 0) + 1 from REMIT001")).toInt();
        TImpQuery q(otra.get());
        const bool escrita = sin_error([&] {
            sql::ejecuto(q, {QStringLiteral("insert into REMIT001 (codigo) values (%1)").arg(clave)});
            sql::ejecuto(q, {QStringLiteral("delete from REMIT001 where codigo = %1").arg(clave)});
        });
        escrituras << QStringLiteral("%1").arg(escrita && reloj.elapsed() < 1000);
    };
    f.Aceptar->click();
    EXPECT_EQ(f.result(), 0);
    ASSERT_EQ(puesto.messages.size(), 2);
    EXPECT_EQ(puesto.messages[0].kind, orv::MsgKind::Information);
    EXPECT_EQ(puesto.messages[0].text, QStringLiteral("No se encontro CAE valido para tipo de Documento: 181. "
                                                      "Verifique vencimiento y ultimo numero emitido."));
    EXPECT_EQ(puesto.messages[1].kind, orv::MsgKind::Error);
    EXPECT_EQ(puesto.messages[1].text, QStringLiteral("No se numerar Remito"));
    EXPECT_EQ(escrituras, (QStringList{"1", "1"}));
    EXPECT_EQ(r->codigo, 0);
    EXPECT_EQ(r->numero, 0);
    EXPECT_EQ(todo(), antes);
}

// The delivery note goes out as an e-Remito (181). A site with a range of
// the export e-Remito (124) has that type in its catalogue, as the service
// describes it: for receivers without a RUT. The form offers the types the
// note goes out as, and the note is numbered in the e-Remito's range, not
// in the export one, whose number the e-Remito's CFE would carry. Nor is
// the contingency e-Remito (281) offered, for the same reason.
TEST_P(RemitoTest, TheFormOffersNoExportERemitoAndTheNoteIsNumberedAsTheERemitoItIsSentAs)
{
    ambiente(2);
    exec(db(), QStringLiteral("insert into DGI00009 (codigo, nombre, nombreImpr, tag, tipoDoc, rut, ambiente, NC, "
                              "recibo, email, ND) values ('124', 'E-Remito Exportacion', 'E-Remito Exportacion', "
                              "'eRem_Exp', 'H', 0, 1, 0, 0, 1, 0)"));
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                              "desde, hasta, activo) values (91, '90240001240', 'E', 1, 100000, '124', "
                              "'20240101', '20991231', 1)"));
    config->cargo();
    TfrmRemito f(objetos_form());
    EXPECT_EQ(items(f.tipoCFE), (QStringList{"E-Remito"}));

    f.tipoCFE->setCurrentIndex(f.tipoCFE->findText(QStringLiteral("E-Remito")));
    lleno_nota(f, 0);
    dialogos->clear();
    dialogos->confirmAnswers.enqueue(false);
    f.Aceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, serie, nro from REMIT001")), QStringList{"181|A|1"});
    ASSERT_EQ(ws->count(Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<CAE_ID>90240001810</CAE_ID>"))) << enviado().toStdString();
}

TEST_P(RemitoTest, TheFormSavesAndSendsTheNoteWithItsTransferKindAndPurchaseId)
{
    exec(db(), QStringLiteral("update DGI00004 set dirrem = '%1' where 1=1").arg(carpetaPdf));
    QStringList abiertos;
    orv::setAbridor([&](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    int anterior = 0;
    for (const auto &[traslado, xml] : {std::pair{1, 2}, std::pair{0, 1}}) {
        SCOPED_TRACE(traslado);
        dialogos->clear();
        ws->clearRequests();
        TfrmRemito f(objetos_form());
        EXPECT_EQ(f.lista->topLevelItemCount(), 0);
        // The checks, in their order.
        QStringList fallas;
        const auto acepto = [&] {
            dialogos->clear();
            f.Aceptar->click();
            fallas << dialogos->texts(orv::MsgKind::Error).join(u'/');
        };
        acepto();
        f.cliente->setCurrentIndex(f.cliente->findData(clienteRut));
        EXPECT_FALSE(f.dir->text().isEmpty());
        f.fecha->setText(QStringLiteral("  /  /    "));
        acepto();
        f.fecha->setFecha(kFecha);
        acepto();
        f.tipoTraslado->setCurrentIndex(traslado);
        f.compraID->setText(QStringLiteral("OC-%1").arg(traslado));
        f.adenda->setPlainText(QStringLiteral("Entregar en deposito 3"));
        // Without lines it stays open, nothing saved.
        acepto();
        EXPECT_EQ(fallas,
                  (QStringList{"Debe seleccionar Cliente", "Fecha de Remito incorrecta",
                               "Debe seleccionar Tipo de Traslado", "El Remito debe tener al menos una linea"}));
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from REMIT001")), traslado == 1 ? 0 : 1);

        respondo_linea(QStringLiteral("PALLETS DE MADERA"), QStringLiteral("12"), QStringLiteral("UN"));
        f.Agregar1->trigger();
        // The first note is sent and its PDF made and opened; the second,
        // on a site that sends nothing, has no PDF to open.
        const bool envia = traslado == 1;
        ambiente(envia ? 1 : 0);
        const QString pdf = config->ruta_pdf(QStringLiteral("181"), QStringLiteral("A"), anterior + 1);
        dialogos->clear();
        dialogos->confirmAnswers.enqueue(true);
        f.Aceptar->click();
        EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(r->numero, anterior + 1);
        anterior = r->numero;
        EXPECT_EQ(
            filas(QStringLiteral("select nro, TipoCFE, cliente, idcompra, tipoTraslado, fecha from REMIT001 "
                                 "where codigo = %1")
                      .arg(r->codigo)),
            QStringList{QStringLiteral("%1|H01|%2|OC-%3|%3|20240502").arg(r->numero).arg(clienteRut).arg(traslado)});
        EXPECT_TRUE(
            dialogos->texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea visualizar el Remito?")));
        if (envia) {
            ASSERT_EQ(ws->count(Route::EDoc), 1);
            EXPECT_TRUE(enviado().contains(QStringLiteral("<TipoCFE>181</TipoCFE>")));
            EXPECT_TRUE(enviado().contains(QStringLiteral("<TipoTraslado>%1</TipoTraslado>").arg(xml)));
            EXPECT_TRUE(enviado().contains(QStringLiteral("Entregar en deposito 3")));
            EXPECT_EQ(valido(), QString());
            EXPECT_EQ(abiertos, QStringList{pdf});
        } else {
            EXPECT_EQ(ws->count(Route::EDoc), 0);
            // The note is saved: the missing PDF is told as such.
            EXPECT_EQ(dialogos->texts(orv::MsgKind::Error),
                      QStringList{QStringLiteral("El remito %1 %2 fue grabado, pero no se pudo mostrar su PDF: ")
                                      .arg(r->Serie)
                                      .arg(r->numero) +
                                  QStringLiteral("No se encontro PDF ") + pdf});
        }
    }
    orv::setAbridor({});
    EXPECT_EQ(cuenta(QStringLiteral("select count(distinct codigo) from REMIT001")), 2);
}

// The delivery-note folder holds PDFs of earlier notes numbered alike (of
// the testing environment, of a site that once sent). A new note whose
// sending wrote no PDF, because the service did not answer, the file of its
// name could not be replaced or the site sends nothing, is not shown with
// that file: the clerk who asks to see it is told it was not found.
TEST_P(RemitoTest, ANoteWhosePdfTheSendingDidNotWriteIsNotShownWithAnotherOfItsName)
{
    exec(db(), QStringLiteral("update DGI00004 set dirrem = '%1' where 1=1").arg(carpetaPdf));
    QStringList abiertos;
    orv::setAbridor([&](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    enum class Falla { ServicioCaido, ArchivoRetenido, SinEnvio };
    const struct {
        const char *caso;
        Falla falla;
    } casos[] = {{"the service does not answer", Falla::ServicioCaido},
                 {"the file held open", Falla::ArchivoRetenido},
                 {"a site that sends nothing", Falla::SinEnvio}};
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ambiente(c.falla == Falla::SinEnvio ? 0 : 1);
        const QString pdf = config->ruta_pdf(QStringLiteral("181"), QStringLiteral("A"), ++numero);
        ws->clearFailures();
        if (c.falla == Falla::ArchivoRetenido) {
            // A folder of the PDF's name stands for a file a viewer holds.
            ASSERT_TRUE(QDir().mkpath(pdf + QStringLiteral("/dentro")));
        } else {
            ASSERT_TRUE(archivo_grabado(pdf, "%PDF-1.4 otro remito del mismo numero"));
            if (c.falla == Falla::ServicioCaido)
                ws->setFailure(Route::EDoc, FakeEfactService::Failure::Http500);
        }
        abiertos.clear();
        TfrmRemito f(objetos_form());
        lleno_nota(f, 0);
        dialogos->clear();
        dialogos->confirmAnswers.enqueue(true);
        f.Aceptar->click();
        EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(r->numero, numero);
        EXPECT_TRUE(
            dialogos->texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea visualizar el Remito?")));
        const QStringList errores = dialogos->texts(orv::MsgKind::Error);
        ASSERT_FALSE(errores.isEmpty());
        EXPECT_TRUE(errores.last().endsWith(QStringLiteral("No se encontro PDF ") + pdf)) << cuadros();
        EXPECT_EQ(abiertos, QStringList());
        dialogos->confirmAnswers.clear();
    }
    orv::setAbridor({});
}

// A clerk who ends a field of a note ready to go with Enter stays in the
// form: the note is neither numbered nor sent before its addenda and its
// other lines are typed. Enter on the focused Aceptar saves it.
TEST_P(RemitoTest, EnterInAFieldSendsNothingAndEnterOnAceptarSavesTheNote)
{
    ambiente(1);
    TfrmRemito f(objetos_form());
    lleno_nota(f, 0);
    f.lista->setCurrentItem(f.lista->topLevelItem(0));
    f.show();
    dialogos->clear();
    f.setResult(-1);
    for (QWidget *campo : {static_cast<QWidget *>(f.cliente), static_cast<QWidget *>(f.tipoCFE),
                           static_cast<QWidget *>(f.fecha), static_cast<QWidget *>(f.compraID),
                           static_cast<QWidget *>(f.tipoTraslado), static_cast<QWidget *>(f.lista)}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        for (const auto tecla : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(campo, tecla);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.result(), -1);
        EXPECT_EQ(cuadros(), std::string());
    }
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from REMIT001")), 0);
    EXPECT_EQ(ws->count(Route::EDoc), 0);

    dialogos->confirmAnswers.enqueue(false);
    QTest::keyClick(f.Aceptar, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select nro, fecha from REMIT001")), QStringList{QStringLiteral("1|20240502")});
    EXPECT_EQ(ws->count(Route::EDoc), 1);
}

TEST_P(RemitoTest, BatchSendingFindsEverySeriesAndNamesOnlyTheGap)
{
    // Notes A 1, A 2 and B 4: no number 3 in any series.
    ambiente(0);
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                              "desde, hasta, activo) values (91, '90240001811', 'B', 1, 100000, '181', "
                              "'20240101', '20991231', 1)"));
    QList<int> claves;
    for (int i = 0; i < 3; ++i) {
        nuevo(clienteRut, i == 2 ? Remito::TrasladoInterno : Remito::Venta);
        ASSERT_TRUE(r->salvo()) << cuadros();
        claves << r->codigo;
    }
    exec(db(), QStringLiteral("update REMIT001 set serie = 'B', nro = 4 where codigo = %1").arg(claves.at(2)));
    exec(db(), QStringLiteral("update DGI00002 set serie = 'B', numero = 4, CaeId = '90240001811' "
                              "where TipoDoc = 'M' and CodigoDoc = %1")
                   .arg(claves.at(2)));
    ambiente(1);
    ws->clearRequests();
    dialogos->clear();

    DocumentosEnvio docs;
    docs.remitos = r.get();
    docs.config = config.get();
    EXPECT_EQ(series_cae(config.get()), (QStringList{"A", "B"}));
    TfrmEnvioPorLote f(docs, sobre->tipos());
    f.cargoform(QStringLiteral("M"));
    miro(&f, QStringLiteral("frmEnvioPorLote"));
    EXPECT_EQ(f.tipo->currentText(), f.tipo->itemText(0));
    EXPECT_EQ(f.txtDesde->text(), QStringLiteral("1"));
    f.tipo->setCurrentIndex(f.tipo->findText(QStringLiteral("E-Remito")));

    // The checks, each with its field.
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {{"0", "4", "Numero inicial incorrecto", "txtDesde"},
                 {"1", "x", "Numero de final incorrecto", "txtHasta"},
                 {"5", "4", "Rango incorrecto", "txtDesde"}};
    for (const auto &c : casos) {
        dialogos->clear();
        f.txtDesde->setText(QLatin1String(c.desde));
        f.txtHasta->setText(QLatin1String(c.hasta));
        f.btnEnviar->click();
        EXPECT_EQ(dialogos->texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
    }
    EXPECT_EQ(ws->count(Route::EDoc), 0);

    dialogos->clear();
    f.txtDesde->setText(QStringLiteral("1"));
    f.txtHasta->setText(QStringLiteral("4"));
    QList<int> avance;
    QObject::connect(f.barra, &QProgressBar::valueChanged, [&](int v) { avance << v; });
    f.btnEnviar->click();
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Error), QStringList()) << cuadros();
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Information).value(dialogos->texts(orv::MsgKind::Information).size() - 1),
              QStringLiteral("Proceso finalizado\nNumeros sin documento: 3"));
    ASSERT_EQ(ws->count(Route::EDoc), 3);
    const auto docsEnviados = ws->last(Route::EDoc).documents;
    ASSERT_EQ(docsEnviados.size(), 1);
    EXPECT_EQ(docsEnviados.at(0).numero, 4);
    EXPECT_TRUE(enviado().contains(QStringLiteral("<Serie>B</Serie>"))) << enviado().toStdString();
    EXPECT_TRUE(enviado().contains(QStringLiteral("<TipoTraslado>2</TipoTraslado>")));
    EXPECT_EQ(avance, (QList<int>{25, 50, 75, 100, 0}));
    EXPECT_TRUE(f.btnEnviar->isEnabled());
    EXPECT_EQ(f.barra->value(), 0);

    // Type without any: no type chosen is refused first.
    dialogos->clear();
    f.tipo->setCurrentIndex(-1);
    f.btnEnviar->click();
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Debe seleccionar el Tipo de Documento")});
}

} // namespace
