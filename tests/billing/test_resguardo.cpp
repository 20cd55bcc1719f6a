// SPDX-License-Identifier: LicenseRef-Orvelina
// The withholding receipt on both engines: numbered by the program and
// posted as the e-Resguardo 182, refused whole when no number can be had,
// its references, its look-ups and listing, the provider XML and the
// completion of tables of older sites.
#include "fallaensentencia.h"
#include "facturatest.h"

#include "formularios.h"
#include "lanzamientos.h"

#include "billing/resguardo.h"
#include "entry/kitformulario.h"
#include "entry/preguntasreporte.h"
#include "entry/tfrmresguardo.h"
#include "efactura/edocumento.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/tipo_doc.h"
#include "report/impresionpdf.h"
#include "report/treportefr3.h"
#include "report/tvexmundalprintxml.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <utility>

namespace {

TEST(LineaResguardo, OnlyAnIntegerNumberAndAOneLetterSeriesNameTheInvoice)
{
    const struct {
        const char *numero, *serie;
        bool nombra;
    } casos[] = {
        {"15", "A", true}, {"15", "a", true}, {"15", "_", false}, {"15", "[", false}, {"15", "AB", false},
        {"", "A", false},  {"15", "", false}, {"1X", "A", false}, {"15", "`", false}, {"15", "1", false},
    };
    const LineaResguardo l;
    for (const auto &c : casos)
        EXPECT_EQ(l.seEnviaReferenciaDeFacturaADgi(QLatin1String(c.numero), QLatin1String(c.serie)), c.nombra)
            << c.numero << " " << c.serie;
}

class ResguardoTest : public FacturaTest {
protected:
    void SetUp() override
    {
        FacturaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tipos = std::make_unique<tipo_doc>(dna);
        r = std::make_unique<Resguardo>(db());
        Resguardo::Vinculos v;
        v.clientes = clientes.get();
        v.monedas = monedas.get();
        v.cambio = cambio.get();
        v.paises = paises.get();
        v.tiposDoc = tipos.get();
        v.config = config.get();
        v.configuracion = configuracion.get();
        v.sobre = sobre.get();
        v.numeracion = numeracion.get();
        v.indicadores = indicadores.get();
        r->vinculo(v);
        // Numbered by the program unless a test says otherwise.
        exec(db(), "update DGI00004 set numera = 0 where 1=1");
        config->cargo();
    }
    void TearDown() override
    {
        r.reset();
        tipos.reset();
        FacturaTest::TearDown();
    }

    // A new receipt of the RUT client in pesos dated kFecha.
    void nuevo()
    {
        r->inicializo();
        r->Cliente = clienteRut;
        r->Moneda = 858;
        r->Fecha = kFecha.startOfDay();
    }
    LineaResguardo *linea(const QString &codigo, double imponible, double tasa, double importe)
    {
        LineaResguardo *l = r->Lineas.add();
        l->codigo = codigo;
        l->imponible = imponible;
        l->tasa = tasa;
        l->importe = importe;
        l->descripcion = QStringLiteral("Retencion IRAE");
        r->Total = r->Lineas.total().a_double();
        return l;
    }

    // A withholding receipt of the invoice form, kept as a proforma, whose
    // line annuls receipt `anulado` (the line's rate keeps its number).
    void proforma_que_anula(int anulado)
    {
        nueva(QStringLiteral("182"), clienteRut);
        f->proforma = true;
        item_factura *l = FacturaTest::linea(QStringLiteral("Anula el resguardo %1").arg(anulado), 120);
        l->iva = false;
        l->ivaIndicador = 0;
        l->TasaIVA = anulado;
        ASSERT_TRUE(f->salvo()) << cuadros();
    }

    std::unique_ptr<tipo_doc> tipos;
    std::unique_ptr<Resguardo> r;
};
ORV_DB_TEST_SUITE(ResguardoTest);

TEST_P(ResguardoTest, NumberedByTheProgramSavedWholeAndPostedAs182)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    linea(QString(), 0, 0, 30);
    r->Adenda = {QStringLiteral("Retenido sobre factura A 15"), QString(201, u'x')};
    const Resguardo::Grabacion g = r->salvo(true);
    ASSERT_TRUE(g) << cuadros();

    EXPECT_EQ(r->Nro, 1);
    EXPECT_EQ(r->Serie, QStringLiteral("A"));
    EXPECT_EQ(r->TipoCFE, QStringLiteral("R01"));
    const QString cli = QString::number(clienteRut);
    EXPECT_EQ(filas("select codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total, rechazado from resg0001"),
              QStringList{"1|R01|A|1|" + cli + "|858|" + kFecha.toString(QStringLiteral("yyyyMMdd")) + "|150|0"});
    EXPECT_EQ(filas("select orden, CodDGI, imponible, importe, indfact from resg0002 order by orden"),
              (QStringList{"0|2183-001|1000|120|0", "1||0|30|0"}));
    EXPECT_EQ(filas("select orden, length(texto) from resg0004 order by orden"), (QStringList{"0|27", "1|200", "2|1"}));

    // Posted as the e-Resguardo with the program's own CAE data.
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    const FakeEfactService::Request envio = ws->last(FakeEfactService::Route::EDoc);
    ASSERT_EQ(envio.documents.size(), 1);
    EXPECT_EQ(envio.documents.first().tipo, QStringLiteral("182"));
    EXPECT_EQ(envio.documents.first().serie, QStringLiteral("A"));
    EXPECT_EQ(envio.documents.first().numero, 1);
    const QString yy = QDate::currentDate().toString(QStringLiteral("yy"));
    EXPECT_TRUE(envio.envelope.contains(QStringLiteral("90") + yy + QStringLiteral("0001820")))
        << envio.envelope.toStdString();
    EXPECT_EQ(filas("select TipoDoc, CodigoDoc, TipoCFE, serie, numero from DGI00002"), QStringList{"G|1|182|A|1"});
    EXPECT_TRUE(g.emitido.startsWith(QStringLiteral("Emitido : "))) << g.emitido.toStdString();
    EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();

    // Loaded back whole; the next receipt takes the next number.
    ASSERT_TRUE(r->cargo(1));
    EXPECT_EQ(r->Lineas.Count(), 2);
    EXPECT_EQ(r->Lineas.get_item(0)->codigo, QStringLiteral("2183-001"));
    EXPECT_EQ(r->Adenda.size(), 3);
    EXPECT_EQ(r->Total, 150);
    EXPECT_FALSE(r->cargo(99));
    nuevo();
    linea(QStringLiteral("2183-001"), 100, 12, 12);
    ASSERT_TRUE(r->salvo(true));
    EXPECT_EQ(r->Codigo, 2);
    EXPECT_EQ(r->Nro, 2);
}

// The database failing at each statement of a save in turn, as the same
// receipt is saved again and again from one window: each failure is told
// and leaves every row as it was, no number claimed; the save that works
// stores the receipt once and whole.
TEST_P(ResguardoTest, ASaveFailingAtAnyStatementLeavesEveryRowAndTheNextStoresItWhole)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    linea(QString(), 0, 0, 30);
    r->Adenda = {QStringLiteral("Retenido sobre factura A 15")};
    const QStringList antes = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      r->ultimoEnvio = {};
                      const Resguardo::Grabacion g = r->salvo(true);
                      return Intento{g.grabado, (g.avisos + r->ultimoEnvio.errores).join(u'\n')};
                  },
                  [&] {
                      nada_cambio(antes);
                      EXPECT_EQ(r->Codigo, 0);
                      EXPECT_EQ(r->Nro, 0);
                  }),
              5);
    EXPECT_EQ(r->Nro, 1);
    EXPECT_EQ(filas("select codigo, Serie, Nro, total from resg0001"), QStringList{"1|A|1|150"});
    EXPECT_EQ(filas("select codigo, orden, CodDGI, importe from resg0002 order by orden"),
              (QStringList{"1|0|2183-001|120", "1|1||30"}));
    EXPECT_EQ(filas("select codigo, texto from resg0004"), QStringList{"1|Retenido sobre factura A 15"});
    EXPECT_EQ(filas("select TipoDoc, CodigoDoc, numero from DGI00002"), QStringList{"G|1|1"});
}

// The database failing at each statement in turn, also at those after the
// commit (the sending and its register, the number's text): each new
// receipt is told as saved exactly when it was stored, and the failure is
// told either way.
TEST_P(ResguardoTest, ASaveFailingAfterItsCommitIsToldAsSaved)
{
    EXPECT_GT(fallo_cada_sentencia_aun_tras_el_commit(
                  db(),
                  [&] {
                      // Each try on a database without receipts: one stored
                      // by a try would make the next claim more statements.
                      for (const char *t : {"resg0001", "resg0002", "resg0004", "DGI00002"})
                          exec(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
                      nuevo();
                      linea(QStringLiteral("2183-001"), 1000, 12, 120);
                      r->ultimoEnvio = {};
                  },
                  [&] {
                      const Resguardo::Grabacion g = r->salvo(true);
                      return Intento{g.grabado, (g.avisos + r->ultimoEnvio.errores).join(u'\n')};
                  },
                  [&] { return cuenta("select count(*) from resg0001") > 0; }),
              5);
}

// An addenda line longer than what a row holds, typed when the receipt is
// issued or when its addenda are changed afterwards, is stored over as many
// rows as it takes, broken between words: none of its text is lost.
TEST_P(ResguardoTest, AnAddendaLineLongerThanItsColumnIsStoredWholeOverSeveralRows)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    QStringList palabras;
    for (int i = 1; i <= 70; ++i)
        palabras << QStringLiteral("retencion%1").arg(i);
    const QString larga = palabras.join(u' ');
    ASSERT_GT(larga.size(), 600);
    const QStringList casos[] = {
        {larga},
        {QStringLiteral("Retenido sobre factura A 15"), larga, QStringLiteral("  Orden   55")},
    };
    for (const QStringList &adenda : casos) {
        SCOPED_TRACE(adenda.size());
        r->Adenda = adenda;
        if (r->Codigo == 0)
            ASSERT_TRUE(r->salvo(true)) << cuadros();
        else
            r->salvo_adenda(r->Codigo);
        const int codigo = r->Codigo;
        EXPECT_LE(cuenta(QStringLiteral("select max(length(texto)) from resg0004 where codigo = %1").arg(codigo)), 200);
        ASSERT_TRUE(r->cargo(codigo));
        // The short lines as typed, the long one in its pieces.
        const qsizetype piezas = r->Adenda.size() - (adenda.size() - 1);
        EXPECT_GE(piezas, 4);
        const int antes = static_cast<int>(adenda.indexOf(larga));
        EXPECT_EQ(r->Adenda.mid(0, antes), adenda.mid(0, antes));
        EXPECT_EQ(r->Adenda.mid(antes, piezas).join(u' '), larga);
        EXPECT_EQ(r->Adenda.mid(antes + piezas), adenda.mid(antes + 1));
    }
}

// Its addenda changed after another workstation deleted the receipt: told,
// and no addenda rows are left behind without a receipt.
TEST_P(ResguardoTest, TheAddendaOfAReceiptDeletedElsewhereAreNotStored)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    r->Adenda = {QStringLiteral("Primera")};
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    const int codigo = r->Codigo;
    exec(db(), QStringLiteral("delete from resg0001 where codigo = %1").arg(codigo));
    exec(db(), QStringLiteral("delete from resg0004 where codigo = %1").arg(codigo));
    r->Adenda = {QStringLiteral("Cambiada")};
    try {
        r->salvo_adenda(codigo);
        ADD_FAILURE() << "the addenda were stored";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("El resguardo fue eliminado desde otro puesto y su adenda no se guardó."));
    }
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from resg0004 where codigo = %1").arg(codigo)), 0);
}

// The claim's register row holds the lock other workstations wait on until
// the commit: the receipt's lines and addenda are written before it, by the
// program's own numbering and by a CAE range alike.
TEST_P(ResguardoTest, TheNumberIsClaimedAfterEveryOtherRowIsWritten)
{
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (91, '90240001820', 'B', 1, 100000, '182', '20240101', '20991231', 1)");
    for (const int numera : {0, 1}) {
        SCOPED_TRACE(numera);
        exec(db(), QStringLiteral("update DGI00004 set numera = %1 where 1=1").arg(numera));
        config->cargo();
        nuevo();
        linea(QStringLiteral("2183-001"), 1000, 12, 120);
        r->Adenda = {QStringLiteral("Retenido sobre factura A 15")};
        QStringList alReclamar;
        numeracion->alReclamar = [&](int) {
            alReclamar = filas(QStringLiteral("select Nro, total from resg0001 where codigo = %1").arg(r->Codigo)) +
                         filas(QStringLiteral("select count(*) from resg0002 where codigo = %1").arg(r->Codigo)) +
                         filas(QStringLiteral("select count(*) from resg0004 where codigo = %1").arg(r->Codigo));
        };
        ASSERT_TRUE(r->salvo(true)) << cuadros();
        numeracion->alReclamar = nullptr;
        EXPECT_EQ(alReclamar, (QStringList{"0|120", "1", "1"}));
        ASSERT_GT(r->Nro, 0);
        // The number reaches the header in the same save.
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, Serie, Nro from resg0001 where codigo = %1").arg(r->Codigo)),
                  QStringList{r->TipoCFE + u'|' + r->Serie + u'|' + QString::number(r->Nro)});
    }
}

TEST_P(ResguardoTest, WithoutANumberNothingIsSaved)
{
    // By CAE ranges, with no range of type 182.
    exec(db(), "update DGI00004 set numera = 1 where 1=1");
    config->cargo();
    const QStringList antes = todo();
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    EXPECT_EQ(g.avisos.value(g.avisos.size() - 1), QStringLiteral("No se pudo Numerar Documento para DGI"));
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();

    // A step that fails inside the save leaves nothing either.
    exec(db(), "update DGI00004 set numera = 0 where 1=1");
    config->cargo();
    const QStringList antes2 = todo();
    r->alSalvar = [](const char *paso) {
        if (QLatin1String(paso) == QLatin1String("adenda"))
            throw EOrvError(QStringLiteral("disco lleno"));
    };
    EXPECT_THROW(r->salvo(true), EOrvError);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes2);
}

// Numbered as it is sent (the provider-service numbering with no provider
// named, where a CAE range gives the number): when the number cannot be
// stored with the receipt, its claim rolls back and the receipt does not
// keep it; the receipt is saved, told as not sent. Saved again, it gets a
// number of the register, never one the next receipt would be given as
// well.
TEST_P(ResguardoTest, ANumberTheSendingCouldNotStoreIsNotKeptByTheReceipt)
{
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (91, '90240001820', 'B', 1, 100000, '182', '20240101', '20991231', 1)");
    exec(db(), "update DGI00004 set numera = 2 where 1=1");
    config->cargo();
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    // The statement that stores the number finds no table, once.
    bool primera = true;
    numeracion->alReclamar = [&](int) {
        if (std::exchange(primera, false))
            exec(db(), "alter table resg0001 rename to resg0001_fuera");
    };
    const Resguardo::Grabacion g = r->salvo(true);
    numeracion->alReclamar = nullptr;
    EXPECT_TRUE(g);
    EXPECT_EQ(g.emitido, QString());
    EXPECT_TRUE(r->ultimoEnvio.errores.value(0).startsWith(
        QStringLiteral("El resguardo se guardo, pero su CFE no se pudo enviar: ")))
        << cuadros();
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(r->Serie, QString());
    const QString codigo = QString::number(r->Codigo);
    ASSERT_GT(r->Codigo, 0);
    EXPECT_EQ(filas("select Nro from resg0001"), QStringList{"0"});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002")), 0);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    // OK once more: numbered, stored and sent under a number of the register.
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(filas("select TipoCFE, Serie, Nro from resg0001"), QStringList{"182|B|1"});
    EXPECT_EQ(filas("select TipoDoc, CodigoDoc, serie, numero from DGI00002"), QStringList{"G|" + codigo + "|B|1"});
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    nuevo();
    linea(QStringLiteral("2183-001"), 100, 12, 12);
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(r->Nro, 2);
}

// Numbered by the provider's service with no provider named, a receipt
// takes its number from a CAE range as its CFE is sent. With e-invoicing
// off nothing is sent, so it could never have a number: it is not saved,
// and the clerk is told, as any receipt that cannot be numbered.
TEST_P(ResguardoTest, ByTheProvidersServiceWithoutSendingAReceiptThatCannotBeNumberedIsNotSaved)
{
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (91, '90240001820', 'A', 1, 100000, '182', '20240101', '20991231', 1)");
    exec(db(), "update DGI00004 set numera = 2 where 1=1");
    const struct {
        int ambiente;
        bool grabado;
    } casos[] = {{0, false}, {1, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ambiente);
        ambiente(c.ambiente);
        ws->clearRequests();
        const QStringList antes = todo();
        nuevo();
        linea(QStringLiteral("2183-001"), 1000, 12, 120);
        const Resguardo::Grabacion g = r->salvo(true);
        EXPECT_EQ(static_cast<bool>(g), c.grabado) << cuadros();
        if (c.grabado) {
            EXPECT_EQ(r->Nro, 1);
            EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
        } else {
            EXPECT_EQ(g.avisos.value(g.avisos.size() - 1), QStringLiteral("No se pudo Numerar Documento para DGI"));
            EXPECT_EQ(r->Codigo, 0);
            EXPECT_EQ(r->Nro, 0);
            EXPECT_EQ(todo(), antes);
            EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
        }
    }
}

// Another workstation puts the site into production while this one is
// open: the next CFE this one sends, a withholding receipt as much as an
// invoice, goes to production, as the configuration now stored says.
TEST_P(ResguardoTest, AReceiptSentAfterAnotherWorkstationWentIntoProductionGoesToProduction)
{
    const std::function<void()> envios[] = {
        [&] {
            nueva(QStringLiteral("111"), clienteRut);
            FacturaTest::linea(QStringLiteral("Flete"), 1000);
            ASSERT_TRUE(f->salvo()) << cuadros();
        },
        [&] {
            nuevo();
            linea(QStringLiteral("2183-001"), 1000, 12, 120);
            ASSERT_TRUE(r->salvo(true)) << cuadros();
        },
    };
    for (const auto &envio : envios) {
        ambiente(1);
        exec(db(), "update DGI00004 set ambiente = 2 where 1=1");
        ws->clearRequests();
        envio();
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
        EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc)
                        .envelope.contains(QStringLiteral("<RutReceptor>214844360018</RutReceptor>")))
            << ws->last(FakeEfactService::Route::EDoc).envelope.toStdString();
    }
}

// A receipt in dollars goes out with the rate of its day: without one, its
// CFE could never leave, so it is neither numbered nor saved.
TEST_P(ResguardoTest, ForeignCurrencyNeedsItsRateOfTheDayBeforeAnythingIsSaved)
{
    const QStringList antes = todo();
    nuevo();
    r->Moneda = 840;
    r->Fecha = kFecha.addDays(1).startOfDay();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    dialogos->clear();
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos, QStringList{QStringLiteral("No se ingreso tipo de Cambio del dia 03/05/2024.")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();

    // With the rate of its day it is numbered and its CFE carries the rate.
    r->Fecha = kFecha.startOfDay();
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(r->Nro, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
    EXPECT_TRUE(sobre.contains(QStringLiteral("<TpoMoneda>USD</TpoMoneda><TpoCambio>40.500</TpoCambio>")))
        << sobre.toStdString();
}

// A currency whose catalogue row lacks its ISO code, or holds the dollar's
// sign in its place, cannot be named in the receipt's CFE: the receipt is
// told so before it takes a number, and nothing is stored or posted. With
// the code filled in it goes out.
TEST_P(ResguardoTest, ACurrencyWithoutItsIsoCodeIsToldBeforeTheReceiptIsNumbered)
{
    // The catalogue as the receipt reads it: the one loaded at start-up.
    const auto catalogo = [&](Tmonedas *m) {
        Resguardo::Vinculos v = r->vinculos();
        v.monedas = m;
        r->vinculo(v);
    };
    const struct {
        const char *codigo;
        QString mensaje;
    } sinIso[] = {
        {"", QStringLiteral("La moneda del documento no tiene su código ISO 4217 (USD, UYU...); complételo en el "
                            "catálogo de monedas")},
        {"U$S", QStringLiteral("La moneda U$S no es un código ISO 4217 que admita el CFE; corríjalo en el catálogo de "
                               "monedas")},
    };
    for (const auto &x : sinIso) {
        SCOPED_TRACE(x.codigo);
        exec(dna,
             QStringLiteral("update D0000010 set codigo_dgi = '%1' where codigo = 840").arg(QLatin1String(x.codigo)));
        Tmonedas sinCodigo(dna, false);
        catalogo(&sinCodigo);
        const QStringList antes = todo();
        nuevo();
        r->Moneda = 840;
        linea(QStringLiteral("2183-001"), 1000, 12, 120);
        dialogos->clear();
        const Resguardo::Grabacion g = r->salvo(true);
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.avisos, QStringList{x.mensaje});
        EXPECT_EQ(r->Nro, 0);
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    }

    exec(dna, "update D0000010 set codigo_dgi = 'USD' where codigo = 840");
    Tmonedas conCodigo(dna, false);
    catalogo(&conCodigo);
    const bool salvado = r->salvo(true).grabado;
    catalogo(monedas.get());
    ASSERT_TRUE(salvado) << cuadros();
    EXPECT_EQ(r->Nro, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(
        ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<TpoMoneda>USD</TpoMoneda>")));
}

// A receipt stored without a number and sent afterwards is checked before
// the sending claims its number, as a save that numbers it is: a day
// without its rate, or no line with a retention code, is told, and nothing
// is claimed, stored or posted. Mended, it is numbered and goes out.
TEST_P(ResguardoTest, AReceiptSentWithoutANumberIsCheckedBeforeTheSendingNumbersIt)
{
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (91, '90240001820', 'B', 1, 100000, '182', '20240101', '20991231', 1)");
    const struct {
        const char *rechazo;
        std::function<void()> prepara, enmienda;
    } casos[] = {
        {"No se ingreso tipo de Cambio del dia 03/05/2024.",
         [&] {
             r->Moneda = 840;
             r->Fecha = kFecha.addDays(1).startOfDay();
             linea(QStringLiteral("2183-001"), 1000, 12, 120);
         },
         [&] { cambio->alta(kFecha.addDays(1).startOfDay(), QStringLiteral("Compra"), 41.25); }},
        {"El e-Resguardo no tiene retenciones", [&] { linea(QString(), 1000, 5, 50); },
         [&] {
             exec(db(), QStringLiteral("update resg0002 set CodDGI = '2183-001' where codigo = %1").arg(r->Codigo));
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        ws->clearRequests();
        nuevo();
        c.prepara();
        ASSERT_TRUE(r->salvo(false)) << cuadros();
        ASSERT_EQ(r->Nro, 0);
        const int codigo = r->Codigo;
        const QStringList guardado = todo();
        r->inicializo();
        ASSERT_TRUE(r->cargo(codigo));
        const ESobre::Envio envio = r->Envio_Dgi();
        EXPECT_EQ(envio, ESobre::Envio::NoEnviado);
        EXPECT_EQ(envio.informes, QStringList{QString::fromUtf8(c.rechazo)});
        EXPECT_EQ(r->Nro, 0);
        EXPECT_EQ(todo(), guardado);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

        c.enmienda();
        r->inicializo();
        ASSERT_TRUE(r->cargo(codigo));
        EXPECT_EQ(r->Envio_Dgi(), ESobre::Envio::Registrado)
            << r->ultimoEnvio.informes.join(u'|').toStdString() << r->ultimoEnvio.errores.join(u'|').toStdString();
        EXPECT_GT(r->Nro, 0);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    }
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
}

// A receipt dated where its CFE cannot carry it (a year typed 2052 for
// 2025; the CFE's dates end with 2050) is told before it takes a number:
// numbered, its CFE would be refused.
TEST_P(ResguardoTest, ADateTheCfeCannotCarryIsToldBeforeTheReceiptIsNumbered)
{
    const QStringList antes = todo();
    nuevo();
    r->Fecha = QDate(2052, 6, 15).startOfDay();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos,
              QStringList{QStringLiteral("La fecha del documento (15/06/2052) no cabe en el formato del CFE")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
}

// Retentions adding up past what the CFE's total holds (fifteen whole
// digits) are told before the receipt takes a number: numbered, its CFE
// would be refused and the number left taken. One of them goes out.
TEST_P(ResguardoTest, RetentionsTheCfeCannotAddUpAreToldBeforeTheReceiptIsNumbered)
{
    const QStringList antes = todo();
    nuevo();
    linea(QStringLiteral("2183-001"), 6e14, 100, 6e14);
    linea(QStringLiteral("2183-001"), 6e14, 100, 6e14);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos,
              QStringList{QStringLiteral("El total retenido (1200000000000000.00) no cabe en el formato del CFE")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    nuevo();
    linea(QStringLiteral("2183-001"), 6e14, 100, 6e14);
    ASSERT_TRUE(r->salvo(true).grabado) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc)
                    .envelope.contains(QStringLiteral("<MntTotRetenido>600000000000000.00</MntTotRetenido>")));
}

// A branch code the e-Resguardo cannot carry as the settings hold it is
// told before the receipt takes a number: numbered, its CFE would be refused
// and the number left taken. Mended in the settings, the receipt goes out
// under that branch.
TEST_P(ResguardoTest, ABranchCodeTheCfeCannotCarryIsToldBeforeTheReceiptIsNumbered)
{
    const auto sucursal = [&](const char *codigo) {
        exec(db(), QStringLiteral("update DGI00004 set sucursal = '%1' where 1=1").arg(QLatin1String(codigo)));
        config->cargo();
    };
    sucursal("Central");
    const QStringList antes = todo();
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos, QStringList{QStringLiteral("El código DGI de la sucursal del emisor (Central) no es un número "
                                                   "de hasta 4 cifras; revise la configuración de facturación "
                                                   "electrónica")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    sucursal("7");
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    ASSERT_TRUE(r->salvo(true).grabado) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    EXPECT_TRUE(
        ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<CdgDGISucur>7</CdgDGISucur>")));
}

// A receipt of more lines than an e-Resguardo holds (a month's payments of a
// large client) is told before it takes a number: numbered, its CFE would be
// refused and the clerk could only annul it. Two hundred go out.
TEST_P(ResguardoTest, MoreLinesThanTheCfeHoldsAreToldBeforeTheReceiptIsNumbered)
{
    const QStringList antes = todo();
    nuevo();
    for (int i = 0; i < 201; ++i)
        linea(QStringLiteral("2183-001"), 100, 12, 12);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos,
              QStringList{QStringLiteral("El documento tiene 201 líneas; este tipo de CFE admite hasta 200")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    r->Lineas.Delete(0);
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(r->Nro, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(
        ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("<CantLinDet>200</CantLinDet>")));
}

// A receipt none of whose lines names a retention code is told before it
// takes a number: numbered, its CFE would be refused for carrying no
// retention, and a saved receipt's lines can no longer be mended.
TEST_P(ResguardoTest, AReceiptWithoutAnyRetentionCodeIsToldBeforeItIsNumbered)
{
    const QStringList antes = todo();
    nuevo();
    LineaResguardo *l = linea(QString(), 1000, 5, 50);
    linea(QString(), 200, 10, 20);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos, QStringList{QStringLiteral("El e-Resguardo no tiene retenciones")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    l->codigo = QStringLiteral("2183-001");
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(r->Nro, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("2183-001")));
}

// A receiver named by a RUT that fails its check is told before the receipt
// takes a number: numbered, its CFE would be refused.
TEST_P(ResguardoTest, AReceiversRutThatFailsItsCheckIsToldBeforeTheReceiptIsNumbered)
{
    exec(db(),
         QStringLiteral("update iclientes set numerodocumento = '21.222222.000-4' where codigo = %1").arg(clienteRut));
    const QStringList antes = todo();
    nuevo();
    linea(QStringLiteral("2183-001"), 100, 12, 12);
    const Resguardo::Grabacion g = r->salvo(true);
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.avisos, QStringList{QStringLiteral("Rut del destinatario Invalido")});
    EXPECT_EQ(r->Codigo, 0);
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);

    exec(db(),
         QStringLiteral("update iclientes set numerodocumento = '21.222222.000-3' where codigo = %1").arg(clienteRut));
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(r->Nro, 1);
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    EXPECT_TRUE(ws->last(FakeEfactService::Route::EDoc).envelope.contains(QStringLiteral("212222220003")));
}

// A line that annuls an earlier receipt gives back what that one withheld:
// the receipt's stored total is what its CFE says it withheld.
TEST_P(ResguardoTest, ALineThatAnnulsAnotherReceiptSubtractsFromTheTotalAsInTheCfe)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    LineaResguardo *anula = linea(QStringLiteral("2183-001"), 500, 10, 50);
    anula->indFact = kIndicadorAnulacion;
    anula->NroResguardo = 7;
    anula->SerieResguardo = QStringLiteral("A");
    r->Total = r->Lineas.total().a_double();
    ASSERT_TRUE(r->salvo(true)) << cuadros();

    EXPECT_EQ(filas("select total from resg0001"), QStringList{"70"});
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1) << cuadros();
    const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
    EXPECT_TRUE(sobre.contains(QStringLiteral("<MntTotRetenido>70.00</MntTotRetenido>"))) << sobre.toStdString();
}

TEST_P(ResguardoTest, ReferencesRetentionsAndTheReceiverOfTheCfe)
{
    nuevo();
    LineaResguardo *anula = linea(QStringLiteral("2183-001"), 100, 12, 12);
    anula->indFact = 9;
    anula->NroResguardo = 7;
    anula->SerieResguardo = QStringLiteral("B");
    LineaResguardo *a = linea(QString(), 0, 0, 10);
    a->FacturaNro = QStringLiteral("15");
    a->FacturaSerie = QStringLiteral("a");
    LineaResguardo *dos = linea(QString(), 0, 0, 10);
    dos->FacturaNro = QStringLiteral("16");
    dos->FacturaSerie = QStringLiteral("AB");
    ASSERT_TRUE(r->salvo(false));
    EXPECT_EQ(r->Nro, 0);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
    r->TipoCFE = QStringLiteral("R01");
    r->Serie = QStringLiteral("A");
    r->Nro = 5;

    EDocumento d;
    ASSERT_TRUE(r->cargo_EDocumento(d)) << cuadros();
    EXPECT_EQ(d.TipoCFE, QStringLiteral("182"));
    EXPECT_EQ(d.Numero, 5);
    EXPECT_EQ(d.Cae_Id,
              QStringLiteral("90") + QDate::currentDate().toString(QStringLiteral("yy")) + QStringLiteral("0001820"));
    EXPECT_EQ(d.CaeNroDesde, 1);
    EXPECT_EQ(d.CaeNroHasta, 100000);
    EXPECT_EQ(d.Tipo_doc_Receptor, 2);
    ASSERT_EQ(d.Lineas.Count(), 3);
    EXPECT_EQ(d.Lineas.get_item(0)->Indicador_de_facturacion, 9);
    ASSERT_EQ(d.Lineas.get_item(0)->Retenciones_Percepciones.Count(), 1);
    EXPECT_EQ(d.Lineas.get_item(0)->Retenciones_Percepciones.get_item(0)->CodRet, QStringLiteral("2183-001"));
    EXPECT_EQ(d.Lineas.get_item(0)->Retenciones_Percepciones.get_item(0)->ValRetPerc.texto(2), QStringLiteral("12.00"));
    // The rate and the amount it was applied to, as typed on the line.
    const RetencPercep *retencion = d.Lineas.get_item(0)->Retenciones_Percepciones.get_item(0);
    EXPECT_EQ(retencion->Tasa.texto(2) + u'|' + retencion->MntSujetoaRet.texto(2), QStringLiteral("12.00|100.00"));
    EXPECT_EQ(d.Lineas.get_item(1)->Retenciones_Percepciones.Count(), 0);
    ASSERT_EQ(d.Referencias.Count(), 3);
    const Referencia *r0 = d.Referencias.get_item(0), *r1 = d.Referencias.get_item(1), *r2 = d.Referencias.get_item(2);
    EXPECT_EQ(r0->TipoDoc + r0->Serie + QString::number(r0->Numero), QStringLiteral("182B7"));
    EXPECT_EQ(r1->TipoDoc + r1->Serie + QString::number(r1->Numero), QStringLiteral("111A15"));
    // A series of two letters cannot be named: a global reference.
    EXPECT_TRUE(r2->Ref_Global);
    EXPECT_EQ(r2->texto, QStringLiteral("Factura 16 Serie AB"));
}

// An invoice whose number or series no CFE reference can carry goes as a
// global reference: named by its own, the receipt would be numbered and its
// CFE refused by the writer on every sending.
TEST_P(ResguardoTest, AnInvoiceNoReferenceCanCarryGoesAsAGlobalReference)
{
    const struct {
        const char *numero, *serie;
    } casos[] = {{"0", "A"}, {"-5", "A"}, {"10000000", "A"}, {"15", "_"}, {"15", "["}};
    int enviados = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " " + c.serie);
        nuevo();
        LineaResguardo *l = linea(QStringLiteral("2183-001"), 1000, 12, 120);
        l->FacturaNro = QLatin1String(c.numero);
        l->FacturaSerie = QLatin1String(c.serie);
        EXPECT_FALSE(l->seEnviaReferenciaDeFacturaADgi(l->FacturaNro, l->FacturaSerie));
        ASSERT_TRUE(r->salvo(true)) << cuadros();
        EXPECT_TRUE(r->ultimoEnvio.errores.isEmpty()) << r->ultimoEnvio.errores.join(u'\n').toStdString();
        ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), ++enviados) << cuadros();
        const QString sobre = ws->last(FakeEfactService::Route::EDoc).envelope;
        EXPECT_TRUE(sobre.contains(QStringLiteral("<IndGlobal>1</IndGlobal>"))) << sobre.toStdString();
    }
}

TEST_P(ResguardoTest, LookUpsFlagsAndTheListing)
{
    const QString hoy = kFecha.toString(QStringLiteral("yyyyMMdd"));
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    linea(QStringLiteral("1146-002"), 500, 10, 50);
    linea(QStringLiteral("2183-001"), 100, 12, 12);
    ASSERT_TRUE(r->salvo(true));
    const int primero = r->Codigo;
    nuevo();
    LineaResguardo *l = linea(QStringLiteral("2183-001"), 1000, 12, 120);
    l->indFact = 9;
    l->NroResguardo = 1;
    l->SerieResguardo = QStringLiteral("A");
    ASSERT_TRUE(r->salvo(true));
    const int segundo = r->Codigo;
    // A receipt without lines is not listed.
    nuevo();
    ASSERT_TRUE(r->salvo(false));

    EXPECT_EQ(r->doyCodigosDeRetencion(primero), QStringLiteral("1146-002, 2183-001"));
    EXPECT_EQ(r->doyTotalMontoAnulado(primero).texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(r->doyTotalMontoAnulado(segundo).texto(2), QStringLiteral("120.00"));
    EXPECT_TRUE(r->resguardoAnulado(1, QStringLiteral("A")));
    EXPECT_FALSE(r->resguardoAnulado(2, QStringLiteral("A")));
    EXPECT_TRUE(r->doyDatosDeLineasDeAnulacion(primero).isEmpty());
    EXPECT_EQ(r->doyDatosDeLineasDeAnulacion(segundo),
              (QStringList{"Linea       Codigo      Importe   NroResguardo", "1   2183-001     120.00          1"}));
    EXPECT_EQ(r->doy_cod(2, QStringLiteral("A"), QStringLiteral("182")), segundo);
    EXPECT_EQ(r->doy_cod(9, QStringLiteral("A"), QStringLiteral("182")), 0);
    orv::ListaCombo tipos = r->cargo_combo_por_numero(2);
    EXPECT_EQ(tipos.textos(), QStringList{sobre->tipos().doy_Nombre(QStringLiteral("182"))});
    EXPECT_FALSE(tipos.textos().value(0).isEmpty());
    EXPECT_TRUE(tipos.limpiar);
    EXPECT_TRUE(tipos.seleccionUnica);
    EXPECT_TRUE(r->cargo_combo_por_numero(9).items.isEmpty());

    EXPECT_TRUE(r->setRechazado(primero, true));
    EXPECT_EQ(cuenta(QStringLiteral("select rechazado from resg0001 where codigo = %1").arg(primero)), 1);
    ASSERT_TRUE(r->cargo(primero));
    EXPECT_TRUE(r->rechazado);
    EXPECT_TRUE(r->cambiarCliente(clienteRut, clienteCedula));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from resg0001 where cliente = %1").arg(clienteCedula)), 3);

    const QList<Resguardo::Fila> filas2 = r->filas_listo(0, 0, 2, hoy, hoy);
    ASSERT_EQ(filas2.size(), 2);
    EXPECT_EQ(filas2.at(0).codigo, primero);
    EXPECT_EQ(filas2.at(0).imagen, 0);
    EXPECT_EQ(filas2.at(0).textos,
              (QStringList{kFecha.toString(QStringLiteral("dd/MM/yyyy")), "1", "A", clientes->doy_nombre(clienteCedula),
                           "UYU", "182.00", "", "", "1146-002, 2183-001"}));
    EXPECT_EQ(filas2.at(1).imagen, 1);
    EXPECT_EQ(filas2.at(1).textos.at(6), QStringLiteral("120.00"));
    EXPECT_TRUE(r->filas_listo(clienteRut, 0, 1, hoy, hoy).isEmpty());
    EXPECT_TRUE(r->filas_listo(0, 840, 1, hoy, hoy).isEmpty());
    const QString manana = kFecha.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(r->filas_listo(0, 0, 1, manana, manana).isEmpty());
    ASSERT_EQ(r->filas_listo(0, 0, 1, hoy, hoy).size(), 2);
    EXPECT_EQ(r->filas_listo(0, 0, 1, hoy, hoy).at(1).codigo, segundo);
}

// A withholding receipt made in the invoice form annuls another with a line
// that carries the annulled number. Kept as a proforma it is not issued, and
// the receipt it names stays in force until it is numbered.
TEST_P(ResguardoTest, AProformaFromTheInvoiceFormAnnulsNoReceiptUntilItIsNumbered)
{
    proforma_que_anula(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cuenta(QStringLiteral("select numero from TR000043 where codigo = %1").arg(f->codigo)), 0);
    EXPECT_FALSE(r->resguardoAnulado(1, QStringLiteral("A")));

    exec(db(), QStringLiteral("update TR000043 set numero = 4 where codigo = %1").arg(f->codigo));
    EXPECT_TRUE(r->resguardoAnulado(1, QStringLiteral("A")));
    EXPECT_FALSE(r->resguardoAnulado(2, QStringLiteral("A")));
}

// Numbers repeat across series: an annulment names one receipt. The invoice
// form's annulling line names its receipt in series "A", as its CFE does.
TEST_P(ResguardoTest, AnAnnulmentAnnulsTheReceiptOfItsOwnSeriesOnly)
{
    proforma_que_anula(1);
    ASSERT_FALSE(HasFatalFailure());
    exec(db(), QStringLiteral("update TR000043 set numero = 4, serie = 'A' where codigo = %1").arg(f->codigo));
    nuevo();
    LineaResguardo *anula = linea(QStringLiteral("2183-001"), 1000, 12, 120);
    anula->indFact = 9;
    anula->NroResguardo = 3;
    anula->SerieResguardo = QStringLiteral("B");
    ASSERT_TRUE(r->salvo(true));

    const struct {
        int numero;
        const char *serie;
        bool anulado;
    } casos[] = {{1, "A", true}, {1, "B", false}, {3, "B", true}, {3, "A", false}};
    for (const auto &c : casos)
        EXPECT_EQ(r->resguardoAnulado(c.numero, QString::fromLatin1(c.serie)), c.anulado) << c.serie << ' ' << c.numero;
}

TEST_P(ResguardoTest, ProviderXml)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    r->Adenda = {QStringLiteral("Ñandú & cía")};
    ASSERT_TRUE(r->salvo(true));
    const QStringList x = r->xml_proveedor();
    EXPECT_EQ(x.first(), QStringLiteral("<Resguardo>"));
    EXPECT_EQ(x.last(), QStringLiteral("</Resguardo>"));
    EXPECT_TRUE(x.contains(QStringLiteral("<TipoDocImp>R</TipoDocImp>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Numero>1</Numero>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Serie>A</Serie>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Total>         120.00</Total>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Tasa>          12.00</Tasa>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Imponible>        1000.00</Imponible>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Concepto>2183-001</Concepto>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Fecha>") + kFecha.toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral("</Fecha>")));
    const QString adenda = x.filter(QStringLiteral("<Adenda>")).value(0);
    EXPECT_FALSE(adenda.contains(u'&' + QStringLiteral(" ")));
    EXPECT_FALSE(adenda.contains(QStringLiteral("Ñ")));
}

TEST_P(ResguardoTest, OlderTablesAreCompleted)
{
    r.reset();
    for (const char *t : {"resg0001", "resg0002", "resg0004"})
        exec(db(), QStringLiteral("drop table %1").arg(QLatin1String(t)));
    exec(db(), "create table resg0001 (codigo integer, TipoCFE varchar(3), Serie varchar(3), Nro integer, "
               "cliente integer, moneda integer, fecha varchar(8), NomUsrFact varchar(100))");
    exec(db(), "create table resg0002 (codigo integer, orden integer, CodDGI varchar(20), imponible double precision, "
               "tasa float, importe double precision)");
    exec(db(), "insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha) "
               "values (4, 'R01', 'A', 3, 1, 858, '20240105')");
    exec(
        db(),
        "insert into resg0002 (codigo, orden, CodDGI, imponible, tasa, importe) values (4, 0, '2183-001', 100, 12, 12)");
    exec(db(),
         "insert into resg0002 (codigo, orden, CodDGI, imponible, tasa, importe) values (4, 1, '2183-001', 50, 12, 6)");
    r = std::make_unique<Resguardo>(db());
    EXPECT_EQ(filas("select codigo, total, rechazado from resg0001"), QStringList{"4|18|0"});
    EXPECT_EQ(filas("select orden, indfact, descripcion from resg0002 order by orden"),
              (QStringList{"0|~|~", "1|~|~"}));
    ASSERT_TRUE(r->cargo(4));
    EXPECT_EQ(r->Lineas.Count(), 2);
}

// The total of an older header is added and then worked out from its lines.
// A start that stops between the two (here the engine refuses the filling)
// leaves no column, and the next start adds and fills it; before, the next
// start took the empty column for filled, and every older receipt was
// listed with a total of 0.00.
TEST_P(ResguardoTest, AnOlderHeaderWhoseTotalsWereNotFilledGetsThemAtTheNextStart)
{
    r.reset();
    exec(db(), "drop table resg0001");
    exec(db(), "create table resg0001 (codigo integer, TipoCFE varchar(3), Serie varchar(3), Nro integer, "
               "cliente integer, moneda integer, fecha varchar(8), NomUsrFact varchar(100))");
    exec(db(), "insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha) "
               "values (4, 'R01', 'A', 3, 1, 858, '20240105')");
    exec(db(), "insert into resg0002 (codigo, orden, CodDGI, imponible, tasa, importe, indfact) "
               "values (4, 0, '2183-001', 100, 12, 12, 0)");
    exec(db(), "insert into resg0002 (codigo, orden, CodDGI, imponible, tasa, importe, indfact) "
               "values (4, 1, '2183-001', 50, 12, 6, 0)");
    preparo_falla(QStringLiteral("falla_total"));
    {
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (sentencia.contains(QLatin1String("set total")))
                refuso_updates(db(), QStringLiteral("falla_total"), QStringLiteral("resg0001"));
        });
        EXPECT_ANY_THROW(Resguardo otro(db()));
    }
    quito_falla(QStringLiteral("falla_total"), QStringLiteral("resg0001"));
    r = std::make_unique<Resguardo>(db());
    EXPECT_EQ(filas("select codigo, total, rechazado from resg0001"), QStringList{"4|18|0"});
}

// ---------------------------------------------------------------- the entry forms

class ResguardoFormTest : public ResguardoTest {
protected:
    TfrmResguardo::Objetos objetos_form()
    {
        return {r.get(), clientes.get(), monedas.get(), config.get(), configuracion.get()};
    }
    // The line dialog's answer: code, base and rate typed, then OK.
    void respondo_linea(const QString &codigo, const QString &imponible, const QString &tasa)
    {
        dialogos->answerForm<TfrmLineaResguardo>([=](TfrmLineaResguardo &d) {
            d.codigo->setText(codigo);
            d.imponible->setText(imponible);
            d.tasa->setText(tasa);
            d.Aceptar->click();
        });
    }
    // A field typed and left, as the clerk does.
    static void tecleo(QLineEdit *campo, const QString &texto)
    {
        campo->setText(texto);
        emit campo->editingFinished();
    }
    // The line dialog's code, base 1000 and rate 5 typed in that order, each
    // field left.
    static void tecleo_linea(TfrmLineaResguardo &d)
    {
        tecleo(d.codigo, QStringLiteral("1234-567"));
        tecleo(d.imponible, QStringLiteral("1000"));
        tecleo(d.tasa, QStringLiteral("5"));
    }
    // A new receipt's form for the RUT client in pesos, dated kFecha, with
    // one line (1000 at 5 %); the dialogs' record cleared.
    std::unique_ptr<TfrmResguardo> con_una_linea()
    {
        monedas->setFacturacion(858);
        r->inicializo();
        auto f = std::make_unique<TfrmResguardo>(objetos_form());
        f->cmbCliente->setCurrentIndex(f->cmbCliente->findData(clienteRut));
        f->mskFecha->setFecha(kFecha);
        f->cmbMoneda->setCurrentIndex(f->cmbMoneda->findData(858));
        respondo_linea(QStringLiteral("1234-567"), QStringLiteral("1000"), QStringLiteral("5"));
        f->Agregar->trigger();
        dialogos->clear();
        return f;
    }
    // "Aceptar" as the clerk answers it: the receipt issued, not printed.
    void emito(TfrmResguardo &f)
    {
        dialogos->confirmAnswers.enqueue(true);
        dialogos->confirmAnswers.enqueue(false);
        f.btnAceptar->click();
    }
    // That receipt accepted through the form, not printed; its key (0 when
    // it was not saved).
    int guardado_con_una_linea()
    {
        auto f = con_una_linea();
        emito(*f);
        EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
        return f->result() == QDialog::Accepted ? r->Codigo : 0;
    }
    // Such a receipt accepted through the form and printed now on "Oficina"
    // (lp recording): nothing is printed and the clerk is told that pdf, the
    // receipt's own PDF, was not found.
    void emitido_sin_su_pdf(const QString &pdf, const EjecucionRecorder &lp)
    {
        const std::unique_ptr<TfrmResguardo> f = con_una_linea();
        dialogos->confirmAnswers.enqueue(true);
        dialogos->confirmAnswers.enqueue(true);
        dialogos->printerAnswers.enqueue(orv::DialogService::PrinterChoice{QStringLiteral("Oficina"), 1});
        f->btnAceptar->click();
        EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(lp.runs, 0) << lp.args.join(u' ').toStdString();
        const QStringList errores = dialogos->texts(orv::MsgKind::Error);
        ASSERT_FALSE(errores.isEmpty()) << cuadros();
        EXPECT_TRUE(errores.last().endsWith(QStringLiteral("No se encontro archivo ") + pdf)) << cuadros();
    }
    // The form showing the stored receipt of that key.
    std::unique_ptr<TfrmResguardo> abierto(int codigo)
    {
        r->inicializo();
        EXPECT_TRUE(r->cargo(codigo));
        auto g = std::make_unique<TfrmResguardo>(objetos_form());
        g->cargo_form();
        return g;
    }
};
ORV_DB_TEST_SUITE(ResguardoFormTest);

TEST_P(ResguardoFormTest, TheLineDialogWritesNothingUntilEveryCheckPasses)
{
    nuevo();
    LineaResguardo *l = linea(QStringLiteral("1111-111"), 200, 10, 20);
    TfrmLineaResguardo d;
    d.linea = l;
    d.cargo_form();
    miro(&d, QStringLiteral("frmLineaResguardo"));
    EXPECT_EQ(d.tasa->text(), QStringLiteral("10.00"));
    EXPECT_EQ(d.importe->text(), QStringLiteral("20.00"));
    EXPECT_FALSE(d.PanelNroResg->isVisibleTo(&d));

    // A new base and rate recompute the amount; an annulment without its
    // number is refused and leaves the line as it was.
    d.imponible->setText(QStringLiteral("1000"));
    d.tasa->setText(QStringLiteral("5"));
    EXPECT_EQ(d.importe->text(), QStringLiteral("50.00"));
    d.Anulacion->setChecked(true);
    EXPECT_TRUE(d.PanelNroResg->isVisibleTo(&d));
    d.SerieResg->setText(QStringLiteral("A"));
    d.Aceptar->click();
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Numero de Resguardo que anula/modifica es invalido")});
    EXPECT_EQ(d.focusWidget(), d.NroResg);
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(l->imponible, 200);
    EXPECT_EQ(l->importe, 20);
    EXPECT_EQ(l->indFact, 0);

    // An invoice series without a number: warned, then kept on OK.
    dialogos->clear();
    d.NroResg->setText(QStringLiteral("12"));
    d.SerieFact->setText(QStringLiteral("AB"));
    dialogos->confirmAnswers.enqueue(false);
    d.Aceptar->click();
    ASSERT_EQ(dialogos->texts(orv::MsgKind::Warning).size(), 1);
    EXPECT_TRUE(dialogos->texts(orv::MsgKind::Warning)
                    .at(0)
                    .startsWith(QStringLiteral("El numero de factura debe ser numerico y la serie debe ser valida")));
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(l->imponible, 200);
    dialogos->confirmAnswers.enqueue(true);
    d.CargarDescripcionClick();
    EXPECT_EQ(d.txtDescripcion->text(), QStringLiteral("1111-111 Tasa 5 % Imponible 1000"));
    d.Aceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(l->imponible, 1000);
    EXPECT_EQ(l->tasa, 5);
    EXPECT_EQ(l->importe, 50);
    EXPECT_EQ(l->indFact, 9);
    EXPECT_EQ(l->NroResguardo, 12);
    EXPECT_EQ(l->SerieResguardo, QStringLiteral("A"));
    EXPECT_EQ(l->FacturaSerie, QStringLiteral("AB"));
}

// A new line opens with rate and base at 0.00; the code typed first and
// left does not fix a description of those zeros on the line: it comes
// from the rate and base the clerk then types.
TEST_P(ResguardoFormTest, TheDescriptionOfANewLineTakesTheRateAndBaseTyped)
{
    nuevo();
    LineaResguardo *l = r->Lineas.add();
    TfrmLineaResguardo d;
    d.linea = l;
    d.cargo_form();
    tecleo_linea(d);
    d.Aceptar->click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(l->descripcion, QStringLiteral("1234-567 Tasa 5 % Imponible 1000"));
    EXPECT_EQ(l->importe, 50);
}

// The description the dialog made names the rate and base: one corrected
// afterwards is named in it too, or the e-Resguardo's line would say 5 %
// of 1000 beside 30 withheld. A description the clerk typed stays.
TEST_P(ResguardoFormTest, TheDescriptionMadeFollowsARateOrBaseCorrectedAfterIt)
{
    const struct {
        const char *escrita;
        kit::EditImporte *TfrmLineaResguardo::*campo;
        const char *corregido, *descripcion;
        double importe;
    } casos[] = {{"", &TfrmLineaResguardo::tasa, "3", "1234-567 Tasa 3 % Imponible 1000", 30},
                 {"", &TfrmLineaResguardo::imponible, "2000", "1234-567 Tasa 5 % Imponible 2000", 100},
                 {"RETENCION IRPF", &TfrmLineaResguardo::tasa, "3", "RETENCION IRPF", 30}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.descripcion);
        nuevo();
        LineaResguardo *l = r->Lineas.add();
        TfrmLineaResguardo d;
        d.linea = l;
        d.cargo_form();
        tecleo_linea(d);
        if (*c.escrita)
            d.txtDescripcion->setText(QString::fromLatin1(c.escrita));
        tecleo(d.*c.campo, QString::fromLatin1(c.corregido));
        d.Aceptar->click();
        ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(l->descripcion, QString::fromLatin1(c.descripcion));
        EXPECT_EQ(l->importe, c.importe);
    }
}

// A line whose code is left blank keeps no code (not the mask's hyphen), so
// its CFE line carries no retention.
TEST_P(ResguardoFormTest, ALineWithoutACodeCarriesNoRetention)
{
    nuevo();
    LineaResguardo *l = r->Lineas.add();
    TfrmLineaResguardo d;
    d.linea = l;
    d.cargo_form();
    d.imponible->setText(QStringLiteral("1000"));
    d.tasa->setText(QStringLiteral("5"));
    d.Aceptar->click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(l->codigo, QString());
    r->Total = r->Lineas.total().a_double();
    ASSERT_TRUE(r->salvo(false)) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select CodDGI from resg0002 where codigo = %1").arg(r->Codigo)),
              QStringList{QString()});
    r->TipoCFE = QStringLiteral("R01");
    r->Serie = QStringLiteral("A");
    r->Nro = 5;
    EDocumento cfe;
    ASSERT_TRUE(r->cargo_EDocumento(cfe)) << cuadros();
    ASSERT_EQ(cfe.Lineas.Count(), 1);
    EXPECT_EQ(cfe.Lineas.get_item(0)->Retenciones_Percepciones.Count(), 0);
}

// A stored line without an invoice date reads back without one: a
// duplicated receipt's line opens with the date blank and is accepted as it
// was, not refused for a date of 30/12/1899 without an invoice.
TEST_P(ResguardoFormTest, AStoredLineWithoutAnInvoiceDateOpensWithoutOne)
{
    nuevo();
    linea(QStringLiteral("1111-111"), 200, 10, 20);
    ASSERT_TRUE(r->salvo(false)) << cuadros();
    const int k = r->Codigo;
    r->inicializo();
    ASSERT_TRUE(r->cargo(k));
    r->set_codigo(0);
    LineaResguardo *l = r->Lineas.get_item(0);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->FacturaFecha.isValid());
    TfrmLineaResguardo d;
    d.linea = l;
    d.cargo_form();
    EXPECT_FALSE(d.txtFacFec->fecha().isValid());
    dialogos->clear();
    d.Aceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << cuadros();
    EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();
}

// An invoice date typed that is no date is refused, never dropped: the
// line would otherwise go out referring to the invoice without its date.
TEST_P(ResguardoFormTest, AnInvoiceDateThatIsNoDateIsRefusedAndTheLineKept)
{
    nuevo();
    LineaResguardo *l = linea(QStringLiteral("1111-111"), 200, 10, 20);
    l->FacturaNro = QStringLiteral("123");
    l->FacturaSerie = QStringLiteral("A");
    l->FacturaFecha = QDate(2026, 1, 5).startOfDay();
    for (const char *mala : {"31/02/2026", "15/13/2026", "12/03/20", "00/00/0000"}) {
        SCOPED_TRACE(mala);
        TfrmLineaResguardo d;
        d.linea = l;
        d.cargo_form();
        d.txtFacFec->clear();
        QTest::keyClicks(d.txtFacFec, QString::fromLatin1(mala).remove(u'/'));
        d.imponible->setText(QStringLiteral("1000"));
        dialogos->clear();
        dialogos->confirmAnswers.enqueue(true);
        d.Aceptar->click();
        EXPECT_EQ(dialogos->texts(orv::MsgKind::Error), QStringList{QStringLiteral("Fecha de factura invalida")})
            << cuadros();
        EXPECT_EQ(d.focusWidget(), d.txtFacFec);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(l->FacturaFecha, QDate(2026, 1, 5).startOfDay());
        EXPECT_EQ(l->imponible, 200);
        // A whole date then goes through.
        d.txtFacFec->setFecha(QDate(2026, 2, 28));
        dialogos->clear();
        dialogos->confirmAnswers.enqueue(true);
        d.Aceptar->click();
        ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(l->FacturaFecha.date(), QDate(2026, 2, 28));
        EXPECT_EQ(l->imponible, 1000);
        l->FacturaFecha = QDate(2026, 1, 5).startOfDay();
        l->imponible = 200;
    }
}

// A line typed to the full boxes is stored with its receipt: the series,
// the invoice's number and the description take what the line's columns
// hold, so no engine refuses the receipt and none keeps more than declared.
TEST_P(ResguardoFormTest, ALineTypedToTheFullBoxesIsStored)
{
    nuevo();
    LineaResguardo *l = linea(QStringLiteral("1111-111"), 200, 10, 20);
    TfrmLineaResguardo d;
    d.linea = l;
    d.cargo_form();
    d.Anulacion->setChecked(true);
    d.NroResg->setText(QStringLiteral("12"));
    d.txtDescripcion->clear();
    for (QLineEdit *e : {d.SerieResg, d.SerieFact, d.NumeroFact, d.txtDescripcion})
        QTest::keyClicks(e, QString(300, u'A'));
    dialogos->confirmAnswers.enqueue(true);
    d.Aceptar->click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << cuadros();
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select length(serie) as s, length(FacturaSerie) as fs, length(FacturaNro) as fn, "
                                   "length(descripcion) as d from resg0002 where codigo = %1")
                        .arg(r->Codigo)),
              QStringList{QStringLiteral("3|3|250|250")});
}

TEST_P(ResguardoFormTest, TheFormChecksSavesAndShowsASavedReceiptReadOnly)
{
    ambiente(0);
    monedas->setFacturacion(858);
    r->inicializo();
    TfrmResguardo f(objetos_form());
    miro(&f, QStringLiteral("frmResguardo"));
    EXPECT_EQ(cabeceras(f.lista),
              (QStringList{"Codigo Retencion", "Tipo", "Serie", "Numero", "Imponible", "Tasa", "Importe Retenido"}));
    // Cancel in the dialog opened by "Agregar" leaves no line.
    f.Agregar->trigger();
    EXPECT_EQ(r->Lineas.Count(), 0);

    QStringList fallas;
    const auto acepto = [&] {
        dialogos->clear();
        f.btnAceptar->click();
        fallas << dialogos->texts(orv::MsgKind::Error).join(u'/');
    };
    acepto();
    f.cmbCliente->setCurrentIndex(f.cmbCliente->findData(clienteRut));
    f.mskFecha->setText(QStringLiteral("  /  /    "));
    acepto();
    f.mskFecha->setFecha(kFecha);
    acepto();
    f.cmbMoneda->setCurrentIndex(f.cmbMoneda->findData(858));
    acepto();
    EXPECT_EQ(fallas, (QStringList{"Debe seleccionar Cliente", "Fecha Invalida", "Debe seleccionar Moneda",
                                   "Debe tener al menos una linea el Resguardo"}));

    respondo_linea(QStringLiteral("1234-567"), QStringLiteral("1000"), QStringLiteral("5"));
    f.Agregar->trigger();
    EXPECT_EQ(::filas(f.lista), QStringList{QStringLiteral("1234-567|---|---|---|1,000.00|5.00|50.00")});
    EXPECT_EQ(f.total->text(), QStringLiteral("50.00"));

    // Without a number to give it, the form tells why once nothing is open
    // and stays open with its lines.
    exec(db(), "update DGI00004 set numera = 1 where 1=1");
    config->cargo();
    dialogos->clear();
    dialogos->confirmAnswers.enqueue(true);
    f.btnAceptar->click();
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Information).value(dialogos->texts(orv::MsgKind::Information).size() - 1),
              QStringLiteral("No se pudo Numerar Documento para DGI"))
        << cuadros();
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from resg0001")), 0);
    EXPECT_EQ(f.lista->topLevelItemCount(), 1);
    exec(db(), "update DGI00004 set numera = 0 where 1=1");
    config->cargo();

    // No to the question keeps the form open; OK saves it.
    dialogos->clear();
    dialogos->confirmAnswers.enqueue(false);
    f.btnAceptar->click();
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Confirma Emision de Resguardo?")});
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from resg0001")), 0);
    dialogos->clear();
    emito(f);
    EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_TRUE(dialogos->texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Quiere imprimirla ahora?")));
    const int k = r->Codigo;
    ASSERT_GT(k, 0);
    EXPECT_EQ(filas(QStringLiteral("select Cliente, Moneda, Total from resg0001 where codigo = %1").arg(k)),
              QStringList{QStringLiteral("%1|858|50").arg(clienteRut)});

    // Saved, it opens read-only.
    r->inicializo();
    ASSERT_TRUE(r->cargo(k));
    TfrmResguardo g(objetos_form());
    g.cargo_form();
    EXPECT_EQ(g.btnCancelar->text(), QStringLiteral("Cerrar"));
    EXPECT_FALSE(g.btnAceptar->isEnabled());
    EXPECT_FALSE(g.lista->isEnabled());
    EXPECT_TRUE(g.adenda->isReadOnly());
    EXPECT_EQ(g.cmbCliente->currentData().toInt(), clienteRut);
    EXPECT_EQ(g.total->text(), QStringLiteral("50.00"));
}

// A line that annuls an earlier receipt gives back what that one withheld:
// the receipt's CFE and stored total take it off, and so does its line list,
// new or opened again, so its rows add up to the total shown under them.
TEST_P(ResguardoFormTest, ALineThatAnnulsAnotherReceiptShowsNegativeAndComesOffTheTotal)
{
    ambiente(0);
    const std::unique_ptr<TfrmResguardo> f = con_una_linea();
    dialogos->answerForm<TfrmLineaResguardo>([](TfrmLineaResguardo &d) {
        d.codigo->setText(QStringLiteral("1234-567"));
        d.imponible->setText(QStringLiteral("400"));
        d.tasa->setText(QStringLiteral("5"));
        d.Anulacion->setChecked(true);
        d.SerieResg->setText(QStringLiteral("A"));
        d.NroResg->setText(QStringLiteral("12"));
        d.Aceptar->click();
    });
    f->Agregar->trigger();
    const QStringList esperadas{QStringLiteral("1234-567|---|---|---|1,000.00|5.00|50.00"),
                                QStringLiteral("1234-567|ANULA RESGUARDO|A|12|400.00|5.00|-20.00")};
    EXPECT_EQ(::filas(f->lista), esperadas) << cuadros();
    EXPECT_EQ(f->total->text(), QStringLiteral("30.00"));

    emito(*f);
    ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    const int k = r->Codigo;
    EXPECT_EQ(filas(QStringLiteral("select Total from resg0001 where codigo = %1").arg(k)), QStringList{"30"});
    const auto g = abierto(k);
    EXPECT_EQ(::filas(g->lista), esperadas);
    EXPECT_EQ(g->total->text(), QStringLiteral("30.00"));
}

// "Modificar" corrects the line chosen in the list and "Eliminar" takes off
// the one chosen: the total under the list, the stored total and the stored
// lines follow, and the line not chosen stays as it was.
TEST_P(ResguardoFormTest, ModifyingAndDeletingTheChosenLinesChangesOnlyThem)
{
    ambiente(0);
    const std::unique_ptr<TfrmResguardo> f = con_una_linea();
    respondo_linea(QStringLiteral("2183-001"), QStringLiteral("200"), QStringLiteral("10"));
    f->Agregar->trigger();
    ASSERT_EQ(f->total->text(), QStringLiteral("70.00")) << cuadros();

    QString mostrada;
    dialogos->answerForm<TfrmLineaResguardo>([&mostrada](TfrmLineaResguardo &d) {
        mostrada = d.codigo->text() + u'|' + d.imponible->text() + u'|' + d.tasa->text();
        d.imponible->setText(QStringLiteral("300"));
        d.Aceptar->click();
    });
    f->lista->setCurrentItem(f->lista->topLevelItem(1));
    f->Modificar->trigger();
    EXPECT_EQ(mostrada, QStringLiteral("2183-001|200.00|10.00"));
    EXPECT_EQ(::filas(f->lista), (QStringList{QStringLiteral("1234-567|---|---|---|1,000.00|5.00|50.00"),
                                              QStringLiteral("2183-001|---|---|---|300.00|10.00|30.00")}))
        << cuadros();
    EXPECT_EQ(f->total->text(), QStringLiteral("80.00"));
    // A double click on a line opens it as "Modificar" does.
    dialogos->answerForm<TfrmLineaResguardo>([&mostrada](TfrmLineaResguardo &d) {
        mostrada = d.codigo->text() + u'|' + d.imponible->text() + u'|' + d.tasa->text();
        d.Cancelar->click();
    });
    f->lista->setCurrentItem(f->lista->topLevelItem(1));
    emit f->lista->itemDoubleClicked(f->lista->topLevelItem(1), 0);
    EXPECT_EQ(mostrada, QStringLiteral("2183-001|300.00|10.00"));
    EXPECT_EQ(f->total->text(), QStringLiteral("80.00"));
    EXPECT_EQ(f->lista->topLevelItemCount(), 2);

    f->lista->setCurrentItem(f->lista->topLevelItem(0));
    f->Eliminar->trigger();
    EXPECT_EQ(::filas(f->lista), QStringList{QStringLiteral("2183-001|---|---|---|300.00|10.00|30.00")});
    EXPECT_EQ(f->total->text(), QStringLiteral("30.00"));

    emito(*f);
    ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    const int k = r->Codigo;
    EXPECT_EQ(filas(QStringLiteral("select Total from resg0001 where codigo = %1").arg(k)), QStringList{"30"});
    EXPECT_EQ(filas(QStringLiteral("select CodDGI, imponible, tasa, importe from resg0002 where codigo = %1").arg(k)),
              QStringList{"2183-001|300|10|30"});
}

// A saved receipt of a client taken out of billing (no longer offered by the
// form) opens showing its own client.
TEST_P(ResguardoFormTest, ASavedReceiptOfAClientNoLongerBilledShowsItsClient)
{
    ambiente(0);
    const int k = guardado_con_una_linea();
    ASSERT_GT(k, 0);
    exec(db(), QStringLiteral("update TR600001 set facturacion = 0 where codigo = %1").arg(clienteRut));

    const auto g = abierto(k);
    EXPECT_EQ(g->cmbCliente->currentData().toInt(), clienteRut);
    EXPECT_EQ(g->cmbCliente->currentText(), QStringLiteral("IMPORTADORA DEL ESTE SRL"));
}

// A saved receipt in a currency no longer offered for invoicing opens
// showing its currency.
TEST_P(ResguardoFormTest, ASavedReceiptInACurrencyNoLongerInvoicedShowsItsCurrency)
{
    ambiente(0);
    const int k = guardado_con_una_linea();
    ASSERT_GT(k, 0);
    monedas->limpioFacturacion();

    const auto g = abierto(k);
    EXPECT_EQ(g->cmbMoneda->currentText(), monedas->doy_nombre(858));
    EXPECT_FALSE(g->cmbMoneda->currentText().isEmpty());
}

// Two currencies may share a name: the receipt keeps, and shows again, the
// one picked in the combo, whichever it is.
TEST_P(ResguardoFormTest, OfTwoCurrenciesOfOneNameThePickedOneIsStoredAndShown)
{
    ambiente(0);
    copio_moneda(dna, 1, 858);
    for (const int moneda : {858, 1}) {
        SCOPED_TRACE(moneda);
        const auto f = con_una_linea();
        f->cmbMoneda->setCurrentIndex(f->cmbMoneda->findData(moneda));
        emito(*f);
        ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
        const int k = r->Codigo;
        EXPECT_EQ(cuenta(QStringLiteral("select moneda from resg0001 where codigo = %1").arg(k)), moneda);

        const auto g = abierto(k);
        EXPECT_EQ(g->cmbMoneda->currentData().toInt(), moneda);
    }
}

// The sending tells nothing itself: the form shows what it has to say as
// soon as the CFE has left, before the number is told, as the clerk always
// read them.
TEST_P(ResguardoFormTest, AFailedSendingIsToldByTheFormBeforeTheNumber)
{
    ambiente(1);
    ws->setFailure(FakeEfactService::Route::EDoc, FakeEfactService::Failure::Http500);
    const std::unique_ptr<TfrmResguardo> form = con_una_linea();
    TfrmResguardo &f = *form;
    emito(f);
    EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    QStringList orden;
    for (const ShownMessage &m : dialogos->messages)
        if (m.text.startsWith(QStringLiteral("Emitido : ")) ||
            m.text.startsWith(QStringLiteral("Error en el webservice")))
            orden << m.text.left(10);
    EXPECT_EQ(orden, (QStringList{QStringLiteral("Error en e"), QStringLiteral("Emitido : ")})) << cuadros();
    EXPECT_FALSE(r->alEnviar);
}

// The PDF folder holds files of earlier receipts numbered alike (of the
// testing environment). A receipt numbered now whose sending wrote no PDF,
// because the service did not answer, does not print the file of its name
// when the clerk asks to print it now: the clerk is told it was not found.
TEST_P(ResguardoFormTest, AReceiptWhosePdfTheSendingDidNotWriteDoesNotPrintAnotherOfItsName)
{
    ambiente(1);
    const ListaImpresoras impresoras = setListaImpresoras([] { return QStringList{QStringLiteral("Oficina")}; });
    const auto restauro = qScopeGuard([&] { setListaImpresoras(impresoras); });
    EjecucionRecorder lp;
    ASSERT_GT(guardado_con_una_linea(), 0);
    const QString suyo = config->ruta_pdf(QStringLiteral("182"), r->Serie, r->Nro);
    ASSERT_TRUE(QFileInfo::exists(suyo)) << suyo.toStdString();
    // Another receipt's PDF under the name of the next number.
    const QString pdf = config->ruta_pdf(QStringLiteral("182"), r->Serie, r->Nro + 1);
    ASSERT_TRUE(QFile::copy(suyo, pdf));
    ws->setFailure(FakeEfactService::Route::EDoc, FakeEfactService::Failure::Http500);

    emitido_sin_su_pdf(pdf, lp);
    EXPECT_EQ(config->ruta_pdf(QStringLiteral("182"), r->Serie, r->Nro), pdf);
}

// A receipt whose sending wrote its PDF prints that PDF, on the printer
// chosen, when the clerk asks to print it now; the PDF of the receipt
// numbered before it is not the one printed.
TEST_P(ResguardoFormTest, AReceiptSentPrintsItsOwnPdfWhenAskedNow)
{
    ambiente(1);
    const ListaImpresoras impresoras = setListaImpresoras([] { return QStringList{QStringLiteral("Oficina")}; });
    const auto restauro = qScopeGuard([&] { setListaImpresoras(impresoras); });
    EjecucionRecorder lp;
    ASSERT_GT(guardado_con_una_linea(), 0);
    const QString anterior = r->ruta_pdf();

    const std::unique_ptr<TfrmResguardo> f = con_una_linea();
    dialogos->confirmAnswers.enqueue(true);
    dialogos->confirmAnswers.enqueue(true);
    dialogos->printerAnswers.enqueue(orv::DialogService::PrinterChoice{QStringLiteral("Oficina"), 1});
    f->btnAceptar->click();
    ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    const QString suyo = config->ruta_pdf(QStringLiteral("182"), r->Serie, r->Nro);
    ASSERT_NE(suyo, anterior);
    ASSERT_TRUE(QFileInfo::exists(suyo)) << suyo.toStdString();
    EXPECT_TRUE(dialogos->texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(lp.runs, 1);
    EXPECT_TRUE(lp.args.contains(suyo)) << lp.args.join(u' ').toStdString();
    EXPECT_FALSE(lp.args.contains(anterior));
}

// A site that sends no CFE writes no PDF of a receipt it numbers, and its PDF
// folder may still hold those of the receipts it sent while testing. Such a
// file under the name of the receipt just numbered is not printed as it.
TEST_P(ResguardoFormTest, AReceiptOfASiteThatSendsNoCfeDoesNotPrintAnotherOfItsName)
{
    ambiente(1);
    const ListaImpresoras impresoras = setListaImpresoras([] { return QStringList{QStringLiteral("Oficina")}; });
    const auto restauro = qScopeGuard([&] { setListaImpresoras(impresoras); });
    EjecucionRecorder lp;
    ASSERT_GT(guardado_con_una_linea(), 0);
    const QString suyo = r->ruta_pdf();
    ASSERT_TRUE(QFileInfo::exists(suyo)) << suyo.toStdString();
    // The site stops sending; the next receipt's name holds the PDF of
    // another one sent while testing.
    ambiente(0);
    ++r->Nro;
    const QString pdf = r->ruta_pdf();
    ASSERT_TRUE(QFile::copy(suyo, pdf)) << pdf.toStdString();
    const int enviados = ws->count(FakeEfactService::Route::EDoc);

    emitido_sin_su_pdf(pdf, lp);
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), enviados);
    EXPECT_EQ(r->ruta_pdf(), pdf);
}

// "Quiere imprimirla ahora?" answered OK, then the printer chooser
// cancelled: the receipt is saved and nothing prints, without another
// chooser or an error about the print coming up.
TEST_P(ResguardoFormTest, APrintCancelledInThePrinterChooserPrintsNothing)
{
    // The print's own questions as the program installs them: a print
    // without a printer asks for one through the dialogs.
    const PreguntasReporte preguntas = TReporteFr3::setPreguntas({});
    const EligeImpresora elige = setEligeImpresora({});
    const PreguntaTrabajo trabajo = TVexmundalPrintXML::setPregunta({});
    instalo_preguntas_reporte();
    const auto restauro = qScopeGuard([&] {
        TReporteFr3::setPreguntas(preguntas);
        setEligeImpresora(elige);
        TVexmundalPrintXML::setPregunta(trabajo);
    });
    const std::unique_ptr<TfrmResguardo> form = con_una_linea();
    TfrmResguardo &f = *form;
    dialogos->confirmAnswers.enqueue(true);
    dialogos->confirmAnswers.enqueue(true);
    dialogos->printerAnswers.enqueue(std::nullopt);
    f.btnAceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(
        dialogos->texts(orv::MsgKind::Confirmation),
        (QStringList{QStringLiteral("Confirma Emision de Resguardo?"), QStringLiteral("Quiere imprimirla ahora?")}));
    EXPECT_EQ(dialogos->copiesOffered.size(), 1) << cuadros();
    EXPECT_TRUE(dialogos->texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from resg0001")), 1);
}

// The rule's lines of the client and currency come before what the clerk
// typed, which stays; another currency takes the former rule's lines away
// with it, so that a dollar receipt does not say "Retencion en pesos".
TEST_P(ResguardoFormTest, TheAddendaRuleOfTheClientAndCurrencyGoesBeforeWhatWasTyped)
{
    monedas->setFacturacion(858);
    monedas->setFacturacion(840);
    TAdenda *regla = config->Adendas.add();
    regla->tipo = QStringLiteral("182");
    regla->moneda = 858;
    regla->texto = QStringList{QStringLiteral("Retencion en pesos")};
    r->inicializo();
    TfrmResguardo f(objetos_form());
    f.cmbCliente->setCurrentIndex(f.cmbCliente->findData(clienteRut));
    emit f.cmbCliente->activated(f.cmbCliente->currentIndex());
    f.adenda->setPlainText(QStringLiteral("Texto del empleado"));
    // No rule for no currency: the memo stays.
    EXPECT_EQ(f.adenda->toPlainText(), QStringLiteral("Texto del empleado"));
    const struct {
        int moneda;
        const char *memo;
    } pasos[] = {{858, "Retencion en pesos\nTexto del empleado"},
                 {858, "Retencion en pesos\nTexto del empleado"},
                 {840, "Texto del empleado"},
                 {858, "Retencion en pesos\nTexto del empleado"}};
    for (const auto &p : pasos) {
        f.cmbMoneda->setCurrentIndex(f.cmbMoneda->findData(p.moneda));
        ASSERT_GE(f.cmbMoneda->currentIndex(), 0);
        emit f.cmbMoneda->activated(f.cmbMoneda->currentIndex());
        EXPECT_EQ(f.adenda->toPlainText(), QString::fromLatin1(p.memo)) << p.moneda;
    }
}

// The client combo shows the names upper-cased; a client stored in mixed
// case is still the one whose country picks the addenda and whose receiver
// data are checked in production.
TEST_P(ResguardoFormTest, AClientStoredInMixedCaseIsTheOneTheFormLoads)
{
    exec(db(), QStringLiteral("update iclientes set nombre = 'Importadora del Este SRL', pais = 2 where codigo = %1")
                   .arg(clienteRut));
    ambiente(2);
    TAdenda *regla = config->Adendas.add();
    regla->tipo = QStringLiteral("182");
    regla->pais = 2;
    regla->texto = QStringList{QStringLiteral("Retencion a cliente argentino")};
    const std::unique_ptr<TfrmResguardo> form = con_una_linea();
    TfrmResguardo &f = *form;
    ASSERT_EQ(f.cmbCliente->currentText(), QStringLiteral("IMPORTADORA DEL ESTE SRL"));
    emit f.cmbCliente->activated(f.cmbCliente->currentIndex());
    EXPECT_EQ(f.adenda->toPlainText(), QStringLiteral("Retencion a cliente argentino"));

    emito(f);
    EXPECT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_FALSE(dialogos->allTexts().join(u'|').contains(QStringLiteral("Debe indicar"))) << cuadros();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from resg0001 where cliente = %1").arg(clienteRut)), 1);
}

} // namespace

TEST_P(ResguardoTest, AReceiverWithoutAnAddressIsToldInTheSendingsResultAndNothingIsPosted)
{
    nuevo();
    linea(QStringLiteral("2183-001"), 1000, 12, 120);
    ASSERT_TRUE(r->salvo(true)) << cuadros();
    ASSERT_EQ(ws->count(FakeEfactService::Route::EDoc), 1);
    ws->clearRequests();
    // The address is taken out of the master afterwards: sending again tells it.
    ASSERT_TRUE(clientes->cargo_por_id(clienteRut, false));
    clientes->Direccion.clear();
    ASSERT_TRUE(clientes->salvo(false));
    dialogos->clear();
    r->Envio_Dgi();
    EXPECT_TRUE(r->ultimoEnvio.informes.join(u'|').contains(QStringLiteral("Debe indicar Direccion del Receptor")))
        << r->ultimoEnvio.informes.join(u'|').toStdString();
    EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();
    EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
}

// A receiver its CFE cannot name (an address missing in the client's master,
// a foreign client without its document number, an identity card whose
// check digit fails, which the service refuses) is told before the receipt
// takes a number, as the sending would tell it: numbered, its CFE would
// never leave. Nothing is stored, claimed or posted.
TEST_P(ResguardoTest, AReceiverTheCfeCannotNameIsToldBeforeTheReceiptIsNumbered)
{
    const struct {
        int cliente;
        const char *columna, *valor, *rechazo;
    } casos[] = {
        {clienteRut, "direccion", "", "IMPORTADORA DEL ESTE SRL : Debe indicar Direccion del Receptor\r"},
        {clientePasaporte, "numerodocumento", "", "Nro de Documento de Receptor Extranjero invalido"},
        {clienteCedula, "numerodocumento", "1.234.567-3", "Cedula del receptor invalida."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rechazo);
        exec(db(), QStringLiteral("update iclientes set %1 = '%2' where codigo = %3")
                       .arg(QLatin1String(c.columna), QLatin1String(c.valor))
                       .arg(c.cliente));
        const QStringList antes = todo();
        nuevo();
        r->Cliente = c.cliente;
        linea(QStringLiteral("2183-001"), 1000, 12, 120);
        dialogos->clear();
        const Resguardo::Grabacion g = r->salvo(true);
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.avisos, QStringList{QString::fromUtf8(c.rechazo)});
        EXPECT_EQ(r->Codigo, 0);
        EXPECT_EQ(r->Nro, 0);
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(ws->count(FakeEfactService::Route::EDoc), 0);
        EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
    }
}

// With the desktop's font at one and a half times its size, the titles of
// the withheld lines ("Codigo Retencion") still read whole.
TEST_P(ResguardoFormTest, AtALargeFontTheColumnTitlesReadWhole)
{
    const LetraAgrandada letra(1.5);
    TfrmResguardo f(objetos_form());
    miro(&f, QStringLiteral("frmResguardo_letra_grande"));
}
