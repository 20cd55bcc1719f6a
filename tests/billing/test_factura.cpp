// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice document on both engines: a save writes every row of every
// table and claims its number once; a failure at any step leaves the
// database as it was and the number free; loads give back what was saved
// (references included); deletes take everything or nothing.
#include "facturatest.h"
#include "fallaensentencia.h"
#include "qtprinters.h"

#include "billing/gastos.h"
#include "data/timpquery.h"
#include "efactura/esobre.h"
#include "masterdata/configuracion.h"
#include "transport/crt.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

using Route = FakeEfactService::Route;

// One try of the invoice's save, as fallo_cada_sentencia takes it.
Intento intento_de_salvo(factura &f)
{
    const factura::Grabacion g = f.salvo();
    return Intento{g.grabado, g.error};
}

class FacturaDocTest : public FacturaTest {
protected:
    // Another workstation: its own connection, and the invoice a delete or
    // an annulment works with on it, linked as this one is.
    struct OtroPuesto {
        std::unique_ptr<DBConn> conexion;
        cuenta_cte cuenta;
        ::crt crts;
        factura fac;
        explicit OtroPuesto(FacturaDocTest &t)
            : conexion(t.openSecond()), cuenta(conexion.get()), crts(conexion.get()), fac(conexion.get())
        {
            factura::Vinculos v = t.f->vinculos();
            v.cuenta = &cuenta;
            v.crt = &crts;
            fac.vinculo(v);
        }
    };

    // A typed line: its VAT indicator and amount.
    struct Linea {
        int indicador;
        double importe;
    };
    // A new e-Factura of those lines, each at its indicator's rate (22 %
    // basic, 10 % minimum, none for the rest).
    void nueva_con_lineas(const std::vector<Linea> &lineas)
    {
        nueva(QStringLiteral("111"), clienteRut);
        for (const Linea &l : lineas) {
            item_factura *nueva = linea(QStringLiteral("Concepto"), l.importe);
            nueva->ivaIndicador = l.indicador;
            nueva->iva = l.indicador == 3;
            nueva->TasaIVA = l.indicador == 3 ? 22 : l.indicador == 2 ? 10 : 0;
        }
    }

    // A new e-Factura of two lines from the two CRTs (taken as the chooser
    // takes them) and one exempt manual line, with one addenda line.
    void factura_de_crts()
    {
        nueva(QStringLiteral("111"), clienteRut);
        ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
        ASSERT_TRUE(f->crts.tomo_crt(*crts, crt2));
        linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
        linea(QStringLiteral("Flete internacional CRT UY124"), 500, crt2);
        item_factura *manual = f->add();
        manual->concepto = QStringLiteral("Gastos de despacho");
        manual->importe = 150;
        manual->ivaIndicador = 1;
        f->adenda << QStringLiteral("Gracias por su preferencia.");
    }

    // A proforma of the first CRT, saved; its key.
    int proforma_del_crt1()
    {
        nueva(QStringLiteral("111"), clienteRut);
        f->proforma = true;
        EXPECT_TRUE(f->crts.tomo_crt(*crts, crt1));
        linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
        EXPECT_TRUE(f->salvo()) << cuadros();
        return f->codigo;
    }

    // One window's copy of the invoice takes the first CRT out for a line of
    // expenses (not saved yet).
    void saco_el_crt1(factura &copia)
    {
        copia.elimino_lineas_del_crt(crt1);
        copia.crts.elimino(0);
        item_factura *gastos = copia.add();
        gastos->concepto = QStringLiteral("Gastos");
        gastos->importe = 10;
        gastos->ivaIndicador = 3;
    }

    QStringList filas(const QString &sql) { return EfactDbTest::filas(sql); }
    int facturado(int crt)
    {
        return cuenta(QStringLiteral("select facturado from TR600004 where codigo = %1").arg(crt));
    }
};
ORV_DB_TEST_SUITE(FacturaDocTest);

TEST_P(FacturaDocTest, NewInvoiceSavesEveryRowClaimsItsNumberAndIsPostedOnce)
{
    factura_de_crts();
    const factura::Grabacion g = f->salvo();
    ASSERT_TRUE(g) << cuadros();
    const int k = f->codigo;
    ASSERT_GT(k, 0);
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(f->Serie, QStringLiteral("A"));
    // (1000 + 500) x 1.22 + 150 exempt.
    EXPECT_DOUBLE_EQ(f->total, 1980.0);
    EXPECT_DOUBLE_EQ(f->saldo, 1980.0);

    const QString clave = QString::number(k), cli = QString::number(clienteRut);
    EXPECT_EQ(filas("select numero, TipoCFE, serie, cod_cli, moneda, total, saldo, anulado, formapago from TR000043"),
              QStringList{"1|111|A|" + cli + "|858|1980|1980|0|1"});
    EXPECT_EQ(filas("select numero, item, concepto, iva, importe, TasaIVA, ivaIndicador from TR000044 order by item"),
              (QStringList{clave + "|1|Flete internacional CRT UY123|1|1000|22|3",
                           clave + "|2|Flete internacional CRT UY124|1|500|22|3",
                           clave + "|3|Gastos de despacho|0|150|0|1"}));
    EXPECT_EQ(filas("select tipo, codigo, orden, texto from TR000065"),
              QStringList{"F|" + clave + "|0|Gracias por su preferencia."});
    EXPECT_EQ(filas("select factura, cod_crt from TR000063 order by cod_crt"),
              (QStringList{clave + "|" + QString::number(crt1), clave + "|" + QString::number(crt2)}));
    EXPECT_EQ(filas("select tipo, numero, cod_cli, moneda, importe, documento from TR000045"),
              QStringList{"F|1|" + cli + "|858|1980|" + clave});
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_EQ(facturado(crt2), 1);
    EXPECT_TRUE(f->crts.tomados().isEmpty());

    // Claimed once, posted once, registered by the answer.
    EXPECT_EQ(filas("select TipoCFE, serie, numero, TipoDoc, CodigoDoc from DGI00002"),
              QStringList{"111|A|1|F|" + clave});
    EXPECT_EQ(cuenta("select count(*) from DGI00002 where CodSeg is not null and CodSeg <> ''"), 1);
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    const FakeEfactService::Request posted = ws->last(Route::EDoc);
    ASSERT_EQ(posted.documents.size(), 1);
    EXPECT_EQ(posted.documents.first().tipo, QStringLiteral("111"));
    EXPECT_EQ(posted.documents.first().numero, 1);
    EXPECT_TRUE(posted.envelope.contains("<MntPagar>1980.00</MntPagar>")) << posted.envelope.toStdString();
    // The number given is told by the form; the save shows nothing.
    EXPECT_EQ(g.informacion, QStringLiteral("Emitido : E-Factura A 1"));
    EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();
}

TEST_P(FacturaDocTest, ResavingKeepsTheNumberRewritesInPlaceAndSendsNothing)
{
    factura_de_crts();
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int k = f->codigo;
    const QStringList movimiento = filas("select codigo, documento from TR000045");
    dialogos->clear();

    ASSERT_TRUE(f->cargo(k));
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(f->Count(), 3);
    EXPECT_EQ(f->crts.count(), 2);
    f->get_item(0)->importe = 1100;
    f->Delete(1);
    ASSERT_TRUE(f->salvo()) << cuadros();

    EXPECT_EQ(f->codigo, k);
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 1);
    EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();
    EXPECT_EQ(cuenta("select count(*) from TR000044"), 2);
    // 1100 x 1.22 + 150; the movement is the same row, rewritten.
    EXPECT_EQ(filas("select total, saldo from TR000043"), QStringList{"1492|1492"});
    EXPECT_EQ(filas("select codigo, documento from TR000045"), movimiento);
    EXPECT_EQ(filas("select importe from TR000045"), QStringList{"1492"});
}

TEST_P(FacturaDocTest, FailureAtAnyStepLeavesTheDatabaseAsItWasAndTheNumberFree)
{
    factura_de_crts();
    const QStringList antes = todo();
    for (const char *falla : {"lineas", "adenda", "referencias", "crts", "movimiento", "saldo"}) {
        SCOPED_TRACE(falla);
        f->alSalvar = [falla](const char *paso) {
            if (qstrcmp(paso, falla) == 0)
                throw EOrvError(QStringLiteral("falla de prueba"));
        };
        EXPECT_THROW(f->salvo(), EOrvError);
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(f->codigo, 0);
        EXPECT_EQ(f->numero, 0);
        EXPECT_EQ(f->Serie, QString());
        // The CRTs are still the unsaved invoice's to give back.
        EXPECT_EQ(f->crts.tomados(), (QList<int>{crt1, crt2}));
    }
    EXPECT_EQ(ws->count(Route::EDoc), 0);

    // The number was never taken: the save that works gets it.
    f->alSalvar = nullptr;
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(f->numero, 1);

    // A saved invoice changed and failing keeps what it had stored.
    const QStringList guardado = todo();
    f->get_item(0)->importe = 5;
    f->adenda << QStringLiteral("otra");
    f->alSalvar = [](const char *paso) {
        if (qstrcmp(paso, "movimiento") == 0)
            throw EOrvError(QStringLiteral("falla de prueba"));
    };
    EXPECT_THROW(f->salvo(), EOrvError);
    EXPECT_EQ(todo(), guardado);
    EXPECT_EQ(f->numero, 1);
    EXPECT_DOUBLE_EQ(f->total, 1980.0);
}

// The database failing at each statement of a save in turn, as a new
// invoice with CRTs is saved again and again from the same window: each
// failure is told and leaves every stored row as it was (no number claimed,
// no CRT flagged) with no transaction open; the save that works stores the
// invoice once and whole.
TEST_P(FacturaDocTest, ASaveFailingAtAnyStatementLeavesTheDataAsTheyWereAndTheNextStoresItWhole)
{
    factura_de_crts();
    const QStringList antes = todo();
    const int fallos = fallo_cada_sentencia(
        db(), [&] { return intento_de_salvo(*f); },
        [&] {
            nada_cambio(antes);
            EXPECT_EQ(f->codigo, 0);
            EXPECT_EQ(f->numero, 0);
            EXPECT_EQ(f->crts.tomados(), (QList<int>{crt1, crt2}));
        });
    EXPECT_GT(fallos, 10);
    const QString clave = QString::number(f->codigo), cli = QString::number(clienteRut);
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(filas("select numero, serie, cod_cli, total, saldo, anulado from TR000043"),
              QStringList{"1|A|" + cli + "|1980|1980|0"});
    EXPECT_EQ(filas("select numero, item, concepto, importe from TR000044 order by item"),
              (QStringList{clave + "|1|Flete internacional CRT UY123|1000",
                           clave + "|2|Flete internacional CRT UY124|500", clave + "|3|Gastos de despacho|150"}));
    EXPECT_EQ(filas("select tipo, codigo, orden, texto from TR000065"),
              QStringList{"F|" + clave + "|0|Gracias por su preferencia."});
    EXPECT_EQ(filas("select factura, cod_crt from TR000063 order by cod_crt"),
              (QStringList{clave + "|" + QString::number(crt1), clave + "|" + QString::number(crt2)}));
    EXPECT_EQ(filas("select tipo, numero, importe, documento from TR000045"), QStringList{"F|1|1980|" + clave});
    EXPECT_EQ(filas("select TipoCFE, serie, numero, CodigoDoc from DGI00002"), QStringList{"111|A|1|" + clave});
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_EQ(facturado(crt2), 1);

    // Saved again without the first CRT, the same way: it stays billed
    // until the save that works gives it back.
    ASSERT_TRUE(f->cargo(f->codigo));
    saco_el_crt1(*f);
    const QStringList guardada = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(), [&] { return intento_de_salvo(*f); },
                  [&] {
                      nada_cambio(guardada);
                      EXPECT_EQ(f->numero, 1);
                  }),
              10);
    EXPECT_EQ(filas("select numero, item, concepto, importe from TR000044 order by item"),
              (QStringList{clave + "|1|Flete internacional CRT UY124|500", clave + "|2|Gastos de despacho|150",
                           clave + "|3|Gastos|10"}));
    EXPECT_EQ(filas("select factura, cod_crt from TR000063"), QStringList{clave + "|" + QString::number(crt2)});
    EXPECT_EQ(filas("select tipo, numero, importe from TR000045"), QStringList{"F|1|772.2"});
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 1);
    EXPECT_EQ(facturado(crt1), 0);
    EXPECT_EQ(facturado(crt2), 1);
}

// The database failing at each statement in turn, also at those after the
// commit (the number's text, the sending and its register, the PDF): each
// new invoice is told as saved exactly when it was stored, and the failure
// is told either way.
TEST_P(FacturaDocTest, ASaveFailingAfterItsCommitIsToldAsSaved)
{
    int antes = 0;
    EXPECT_GT(fallo_cada_sentencia_aun_tras_el_commit(
                  db(),
                  [&] {
                      nueva(QStringLiteral("111"), clienteRut);
                      linea(QStringLiteral("Flete"), 100);
                      f->ultimoEnvio = {};
                      antes = cuenta("select count(*) from TR000043");
                  },
                  [&] {
                      const factura::Grabacion g = f->salvo();
                      return Intento{g.grabado, (QStringList{g.error} + f->ultimoEnvio.errores).join(u'\n').trimmed()};
                  },
                  [&] { return cuenta("select count(*) from TR000043") > antes; }),
              10);
}

// A stored proforma saved as an invoice, with the database failing at each
// statement in turn: each failure is told and leaves it a proforma with no
// number claimed; the save that works numbers it once.
TEST_P(FacturaDocTest, AProformaSavedAsAnInvoiceFailingAtAnyStatementStaysAProformaUntilTheSaveWorks)
{
    const int k = proforma_del_crt1();
    ASSERT_TRUE(f->cargo(k));
    f->proforma = false;
    const QStringList antes = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(), [&] { return intento_de_salvo(*f); },
                  [&] {
                      nada_cambio(antes);
                      EXPECT_EQ(f->codigo, k);
                      EXPECT_EQ(f->numero, 0);
                  }),
              10);
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(filas("select codigo, numero, total, saldo from TR000043"),
              QStringList{QString::number(k) + "|1|1220|1220"});
    EXPECT_EQ(filas("select numero, importe, documento from TR000045"), QStringList{"1|1220|" + QString::number(k)});
    EXPECT_EQ(filas("select numero, CodigoDoc from DGI00002"), QStringList{"1|" + QString::number(k)});
    EXPECT_EQ(cuenta("select count(*) from TR000044"), 1);
    EXPECT_EQ(facturado(crt1), 1);
}

// The database failing at each statement of numbering a proforma, annulling
// an invoice or deleting a proforma, tried again and again from one window:
// each failure is told and leaves every row as it was (no number claimed,
// the CRTs as they were); the try that works does it once.
TEST_P(FacturaDocTest, NumberingAnnullingOrDeletingFailingAtAnyStatementLeavesEveryRowAndTheNextDoesIt)
{
    // A proforma deleted; another numbered, and then annulled.
    enum Que { Eliminar, Numerar, Anular };
    int k = 0;
    for (const Que que : {Eliminar, Numerar, Anular}) {
        SCOPED_TRACE(int(que));
        if (que != Anular) {
            // The proforma's own save fails at each statement first.
            nueva(QStringLiteral("111"), clienteRut);
            f->proforma = true;
            ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
            linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
            const QStringList vacia = todo();
            EXPECT_GT(fallo_cada_sentencia(
                          db(), [&] { return intento_de_salvo(*f); },
                          [&] {
                              nada_cambio(vacia);
                              EXPECT_EQ(f->codigo, 0);
                              EXPECT_EQ(f->crts.tomados(), QList<int>{crt1});
                          }),
                      5);
            k = f->codigo;
            EXPECT_EQ(filas("select codigo, numero, total from TR000043"), QStringList{QString::number(k) + "|0|1220"});
            EXPECT_EQ(cuenta("select count(*) from TR000044"), 1);
            EXPECT_EQ(cuenta("select count(*) from DGI00002"), 0);
            EXPECT_EQ(facturado(crt1), 1);
            ASSERT_TRUE(f->cargo(k));
        }
        ws->clearRequests();
        const QStringList antes = todo();
        EXPECT_GT(fallo_cada_sentencia(
                      db(),
                      [&] {
                          if (que == Numerar) {
                              int nro = 0;
                              f->ultimoEnvio = {};
                              const bool hecho = f->numerar(nro);
                              return Intento{hecho, hecho ? f->ultimoEnvio.errores.join(u'\n')
                                                          : QStringLiteral("No se numeró")};
                          }
                          const QString no = que == Anular ? f->anular(k) : f->eliminar(k);
                          return Intento{no.isEmpty(), no};
                      },
                      [&] {
                          nada_cambio(antes);
                          EXPECT_EQ(f->numero, que == Anular ? 1 : 0);
                          EXPECT_EQ(f->anulada, 0);
                      }),
                  3);
        switch (que) {
        case Numerar:
            EXPECT_EQ(f->numero, 1);
            EXPECT_EQ(filas("select numero, total, saldo from TR000043"), QStringList{"1|1220|1220"});
            EXPECT_EQ(filas("select numero, importe from TR000045"), QStringList{"1|1220"});
            EXPECT_EQ(filas("select numero, CodigoDoc from DGI00002"), QStringList{"1|" + QString::number(k)});
            EXPECT_EQ(facturado(crt1), 1);
            break;
        case Anular:
            EXPECT_EQ(filas("select numero, anulado from TR000043"), QStringList{"1|1"});
            EXPECT_EQ(cuenta("select count(*) from TR000045"), 0);
            EXPECT_EQ(facturado(crt1), 0);
            break;
        case Eliminar:
            for (const char *t : {"TR000043", "TR000044", "TR000063", "DGI00002"})
                EXPECT_EQ(cuenta(QStringLiteral("select count(*) from ") + QLatin1String(t)), 0) << t;
            EXPECT_EQ(facturado(crt1), 0);
            break;
        }
    }
}

// The database failing once the invoice is committed, while its CFE is
// being made: the invoice stays saved and numbered, and the save tells that
// its CFE did not leave (to be sent again) instead of raising as if nothing
// had been saved; a form would otherwise stay open on a new document and
// its next OK would save it again without sending it.
TEST_P(FacturaDocTest, ACfeThatCannotBeMadeOnceTheInvoiceIsSavedIsToldAsNotSent)
{
    factura_de_crts();
    // The e-invoicing settings out of reach from the moment the invoice's
    // rows are written (committed with them).
    f->alSalvar = [&](const char *paso) {
        if (qstrcmp(paso, "saldo") == 0)
            exec(db(), "alter table DGI00004 rename to DGI00004_fuera");
    };
    factura::Grabacion g{false, {}, {}, {}};
    EXPECT_NO_THROW(g = f->salvo());
    f->alSalvar = nullptr;
    exec(db(), "alter table DGI00004_fuera rename to DGI00004");
    config->cargo();
    EXPECT_TRUE(g);
    EXPECT_TRUE(g.error.startsWith(QStringLiteral("La factura se guardo, pero su CFE no se pudo enviar: ")))
        << g.error.toStdString();
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(filas("select numero, serie from TR000043"), QStringList{"1|A"});
    EXPECT_EQ(ws->count(Route::EDoc), 0);

    // Sent again, it leaves with its number.
    EXPECT_EQ(f->Envio_Dgi(true), ESobre::Envio::Registrado) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, 1);
}

// The claim's register row holds the lock other workstations wait on until
// the commit: every other row of the invoice is written before it.
TEST_P(FacturaDocTest, TheNumberIsClaimedAfterEveryOtherRowIsWritten)
{
    factura_de_crts();
    QStringList alReclamar;
    numeracion->alReclamar = [&](int) {
        alReclamar = filas("select count(*) from TR000044") + filas("select count(*) from TR000063") +
                     filas("select count(*) from TR000065") + filas("select tipo, importe from TR000045") +
                     filas("select numero, total, saldo from TR000043");
    };
    ASSERT_TRUE(f->salvo()) << cuadros();
    numeracion->alReclamar = nullptr;
    EXPECT_EQ(alReclamar, (QStringList{"3", "2", "1", "F|1980", "0|1980|1980"}));
    // The number reaches the header and the movement in the same save.
    EXPECT_EQ(filas("select numero, serie from TR000043"), QStringList{"1|A"});
    EXPECT_EQ(filas("select numero from TR000045"), QStringList{"1"});
}

TEST_P(FacturaDocTest, NoNumberToBeHadSavesNothing)
{
    exec(db(), "delete from DGI00005 where tipo_documento = '111'");
    config->cargo();
    factura_de_crts();
    const QStringList antes = todo();
    dialogos->clear();
    const factura::Grabacion g = f->salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(f->codigo, 0);
    EXPECT_EQ(g.error, "No se Pudo Numerar Factura");
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

TEST_P(FacturaDocTest, LoadGivesBackReferencesRatesAndAddendaWrappedLineByLine)
{
    nueva(QStringLiteral("113"), clienteRut);
    linea(QStringLiteral("Recargo por demora"), 100);
    item_factura *minima = linea(QStringLiteral("Seguro"), 50);
    minima->ivaIndicador = 2;
    minima->TasaIVA = 0;
    f->agregarReferencia(7, QStringLiteral("111"), QStringLiteral("A"));
    f->agregarReferencia(7, QStringLiteral("111"), QStringLiteral("A")); // once
    f->agregarReferencia(8, QStringLiteral("111"), QStringLiteral("A"));
    QString larga;
    for (int i = 0; i < 45; ++i)
        larga += QStringLiteral("palabra%1 ").arg(i % 10, 2, 10, QLatin1Char('0'));
    larga = larga.trimmed(); // 449 characters in words of 9
    const QString corta(50, u'x');
    f->adenda << larga << QString() << corta;
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int k = f->codigo;

    // Each line wrapped on its own: 200 + 200 + 49, the empty line, then the
    // short one whole.
    const QStringList piezas = filas("select texto from TR000065 order by orden");
    ASSERT_EQ(piezas.size(), 5);
    EXPECT_EQ(piezas.at(2).size(), 49);
    EXPECT_EQ(piezas.at(3), QString());
    EXPECT_EQ(piezas.at(4), corta);

    // A series kept padded by another program is read without its blanks.
    exec(db(), QStringLiteral("update facturasReferencias set cfeSerie = 'A ' where cfeNro = 8"));
    ASSERT_TRUE(f->cargo1(k));
    EXPECT_EQ(f->adenda, piezas);
    ASSERT_EQ(f->referencias.Count(), 2);
    EXPECT_EQ(f->referencias.get_item(0)->Numero, 7);
    EXPECT_EQ(f->referencias.get_item(1)->Numero, 8);
    EXPECT_EQ(f->referencias.get_item(1)->TipoDoc, QStringLiteral("111"));
    EXPECT_EQ(f->referencias.get_item(1)->Serie, QStringLiteral("A"));
    // A line stored without its rate takes its indicator's of the date.
    EXPECT_DOUBLE_EQ(f->get_item(1)->TasaIVA, 10.0);
    EXPECT_TRUE(f->esNotaDeDebito(f->TipoCFE));

    // Saved again, the references stay.
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(filas("select orden, cfeTipo, cfeSerie, cfeNro from facturasReferencias order by orden"),
              (QStringList{"0|111|A|7", "1|111|A|8"}));
    EXPECT_FALSE(f->cargo1(k + 100));
    EXPECT_EQ(f->codigo, 0);
    EXPECT_TRUE(f->referencias.vacia());
}

// An addendum pasted from a word processor brings its manual line break as
// a vertical tab and its page break as a form feed, and other programs may
// leave a NUL or an escape: each parts two words, in the addendum stored and
// printed and in the CFE posted when the invoice is saved.
TEST_P(FacturaDocTest, AnAddendumPastedWithControlCharactersPostsItsWordsApartAsStored)
{
    factura_de_crts();
    f->adenda.clear();
    f->adenda << QStringLiteral("Gracias\vpor\fsu\x1Bpreferencia")
              << QStringLiteral("Pago") + QChar(0) + QStringLiteral("BROU");
    ASSERT_TRUE(f->salvo()) << cuadros();

    EXPECT_EQ(filas("select texto from TR000065 order by orden"),
              (QStringList{"Gracias por su preferencia", "Pago BROU"}));
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    const QString sobre = ws->last(Route::EDoc).envelope;
    EXPECT_TRUE(sobre.contains(QStringLiteral("<Adenda><Texto>Gracias por su preferencia</Texto>"
                                              "<Texto>Pago BROU</Texto></Adenda>")))
        << sobre.toStdString();
}

TEST_P(FacturaDocTest, ADebitNoteNamesTheSameNumberOfTwoSeriesAsTwoReferences)
{
    nueva(QStringLiteral("113"), clienteRut);
    linea(QStringLiteral("Recargo por demora"), 100);
    f->agregarReferencia(7, QStringLiteral("111"), QStringLiteral("A"));
    f->agregarReferencia(7, QStringLiteral("111"), QStringLiteral("B"));
    f->agregarReferencia(7, QStringLiteral("111"), QStringLiteral("B")); // once
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(filas("select cfeTipo, cfeSerie, cfeNro from facturasReferencias order by cfeSerie"),
              (QStringList{"111|A|7", "111|B|7"}));
    ASSERT_TRUE(f->cargo1(f->codigo));
    ASSERT_EQ(f->referencias.Count(), 2);
    EXPECT_EQ(f->referencias.get_item(1)->Serie, QStringLiteral("B"));
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    const QString cfe = ws->last(Route::EDoc).envelope;
    EXPECT_EQ(cfe.count(QStringLiteral("<NroLinRef>")), 2) << cfe.toStdString();
    EXPECT_TRUE(cfe.contains(QStringLiteral("<Serie>B</Serie><NroCFERef>7</NroCFERef>"))) << cfe.toStdString();
}

TEST_P(FacturaDocTest, ASavedInvoiceStoresTheRatesOfItsOwnDate)
{
    // From 2025 the basic rate is 23 % and the minimum 11 %. The lines were
    // made at the rates of 2024 (as in a copy of an older invoice, or a date
    // changed after the lines were added); the invoice is dated 2025.
    exec(db(), "update DGI00013 set hasta = '20241231' where codigo in (2, 3)");
    exec(db(), "insert into DGI00013 (codigo, orden, desde, hasta, tasa) values (3, 1, '20250101', '20500101', 23)");
    exec(db(), "insert into DGI00013 (codigo, orden, desde, hasta, tasa) values (2, 1, '20250101', '20500101', 11)");
    nueva(QStringLiteral("111"), clienteRut);
    f->fecha = QDate(2025, 3, 1).startOfDay();
    f->vencimiento = QDate(2025, 3, 31).startOfDay();
    linea(QStringLiteral("Flete"), 1000);
    item_factura *minima = linea(QStringLiteral("Seguro"), 100);
    minima->ivaIndicador = 2;
    minima->TasaIVA = 10;
    item_factura *exenta = linea(QStringLiteral("Gastos de despacho"), 50);
    exenta->iva = false;
    exenta->ivaIndicador = 1;
    exenta->TasaIVA = 0;
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int k = f->codigo;

    // Each taxed line at its indicator's rate of the date, as the CFE and the
    // total have it: 1000 + 230 + 100 + 11 + 50.
    const QString lineas =
        QStringLiteral("select item, ivaIndicador, TasaIVA from TR000044 where numero = %1 order by item").arg(k);
    EXPECT_EQ(filas(lineas), (QStringList{"1|3|23", "2|2|11", "3|1|0"}));
    EXPECT_EQ(Dinero::de_double(f->total).texto(2), QStringLiteral("1391.00"));
    EXPECT_EQ(f->doy_iva_fact(k, QDate()).texto(2), QStringLiteral("241.00"));
    EXPECT_DOUBLE_EQ(f->doy_ivaTasaPorLinea(k, 1), 23.0);
}

// A non-billable line of indicator 7 (an advance taken back) is entered with
// a positive amount and takes it off, as its CFE does: the totals the form
// and the paper print show add up to the total the invoice stores and sends.
TEST_P(FacturaDocTest, ANegativeNonBillableLineTakesItsAmountOffEveryTotal)
{
    const struct {
        const char *nombre;
        std::vector<Linea> lineas;
        const char *subtotal, *iva, *total;
    } casos[] = {
        {"an advance taken back", {{3, 1000}, {7, 150}}, "850.00", "220.00", "1070.00"},
        {"with exempt and non-billable lines",
         {{3, 1000}, {6, 200}, {7, 150}, {1, 50}},
         "1100.00",
         "220.00",
         "1320.00"},
        // A line typed with a negative amount goes into the CFE as a
        // non-billable one, whatever rate it was entered at: no VAT comes off.
        {"a discount typed negative at the basic rate", {{3, 1000}, {3, -100}}, "900.00", "220.00", "1120.00"},
        {"a discount typed negative at the minimum rate", {{3, 1000}, {2, -100}}, "900.00", "220.00", "1120.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        nueva_con_lineas(c.lineas);
        EXPECT_EQ(f->doy_subtotal_enMemoria(0).texto(2), QString::fromLatin1(c.subtotal));
        EXPECT_EQ(f->doy_total_enMemoria().texto(2), QString::fromLatin1(c.total));
        EXPECT_EQ(f->subtotal().texto(2), QString::fromLatin1(c.subtotal));
        EXPECT_EQ(f->iva().texto(2), QString::fromLatin1(c.iva));
        EXPECT_EQ((f->subtotalex() + f->subtotalgr()).texto(2), QString::fromLatin1(c.subtotal));
        ASSERT_TRUE(f->salvo()) << cuadros();
        EXPECT_EQ(Dinero::de_double(f->total).texto(2), QString::fromLatin1(c.total));
        EXPECT_TRUE(ws->last(Route::EDoc).envelope.contains(QStringLiteral("<MntPagar>%1</MntPagar>").arg(c.total)))
            << ws->last(Route::EDoc).envelope.toStdString();
    }
}

// Indicator 16 (a seller under IVA mínimo or monotributo) is offered by the
// line's rate combo and bears no VAT: its amount is billed as non-taxed, in
// the CFE's total, the invoice's total and the client's debt alike.
TEST_P(FacturaDocTest, ALineOfAnIvaMinimoSellerIsBilledAsNonTaxed)
{
    const struct {
        const char *nombre;
        std::vector<Linea> lineas;
        const char *noGravado, *total;
    } casos[] = {
        {"beside a taxed line", {{3, 1000}, {16, 200}}, "200.00", "1420.00"},
        {"beside an exempt line", {{1, 150}, {16, 200}}, "350.00", "350.00"},
        {"alone", {{16, 75.5}}, "75.50", "75.50"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        nueva_con_lineas(c.lineas);
        EXPECT_EQ(f->doy_total_enMemoria().texto(2), QString::fromLatin1(c.total));
        ASSERT_TRUE(f->salvo()) << cuadros();
        EXPECT_EQ(Dinero::de_double(f->total).texto(2), QString::fromLatin1(c.total));
        EXPECT_EQ(Dinero::de_double(f->saldo).texto(2), QString::fromLatin1(c.total));
        const QString sobreEnviado = ws->last(Route::EDoc).envelope;
        EXPECT_TRUE(sobreEnviado.contains(QStringLiteral("<MntNoGrv>%1</MntNoGrv>").arg(c.noGravado)))
            << sobreEnviado.toStdString();
        EXPECT_TRUE(sobreEnviado.contains(QStringLiteral("<MntPagar>%1</MntPagar>").arg(c.total)))
            << sobreEnviado.toStdString();
    }
}

TEST_P(FacturaDocTest, DeleteTakesEverythingOrRefuses)
{
    // A proforma with its links, addenda and references goes whole, and its
    // CRTs are free again.
    factura_de_crts();
    f->proforma = true;
    f->agregarReferencia(3, QStringLiteral("111"), QStringLiteral("A"));
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int proforma = f->codigo;
    EXPECT_EQ(f->elimino(proforma), QString());
    for (const char *tabla : {"TR000043", "TR000044", "TR000065", "TR000063", "facturasReferencias", "TR000045"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabla))), 0) << tabla;
    EXPECT_EQ(facturado(crt1), 0);
    EXPECT_EQ(facturado(crt2), 0);

    // A numbered CFE is refused.
    factura_de_crts();
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int numerada = f->codigo;
    const QStringList antes = todo();
    EXPECT_EQ(f->eliminar(numerada),
              QStringLiteral(" La factura 111 A 1 es un CFE numerado: no se elimina, se anula.\n\r"));
    EXPECT_EQ(todo(), antes);

    // So is one a receipt or a credit note affects, naming them.
    nueva(QStringLiteral("111"), clienteRut);
    f->proforma = true;
    linea(QStringLiteral("Flete"), 10);
    ASSERT_TRUE(f->salvo()) << cuadros();
    exec(db(),
         QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (7, 1, %1, 5)").arg(f->codigo));
    exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, anulado) values (4, 12, 0)"));
    exec(db(),
         QStringLiteral("insert into TR000052 (numero, item, factura, importe) values (4, 0, %1, 1)").arg(f->codigo));
    EXPECT_EQ(f->eliminar(f->codigo),
              QStringLiteral(" El recibo 7 afecta la factura.\n\r La Nota de Credito 12 afecta la factura.\n\r"));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043 where codigo = %1").arg(f->codigo)), 1);
}

// A clerk's form holds its own copy of the invoice. When another workstation
// deletes, numbers or annuls the invoice meanwhile, saving that copy would
// bring a deleted proforma back in part (lines, CRT links, even a CFE number
// for an invoice with no header), or undo the number or the annulment. The
// save is refused and the stored invoice stays as the other left it.
TEST_P(FacturaDocTest, ACopyOpenedBeforeAnotherWorkstationChangedTheInvoiceIsNotSavedOverIt)
{
    OtroPuesto otro(*this);
    factura &otra = otro.fac;

    enum class Otro { Elimina, Numera, Anula };
    const struct {
        const char *nombre;
        bool proforma;       // what the invoice was when the clerk opened it
        Otro otro;           // what the other workstation did then
        bool comoFactura;    // the clerk saves it as an invoice (unticks proforma)
        const char *mensaje; // what the clerk is told
    } casos[] = {
        {"eliminada, guardada como proforma", true, Otro::Elimina, false,
         "La factura fue eliminada desde otro puesto y no se guardó."},
        {"eliminada, guardada como factura", true, Otro::Elimina, true,
         "La factura fue eliminada desde otro puesto y no se guardó."},
        {"numerada, guardada como proforma", true, Otro::Numera, false,
         "La factura fue numerada desde otro puesto y estos cambios no se guardaron. Ábrala de nuevo para "
         "cambiarla."},
        {"anulada", false, Otro::Anula, false,
         "La factura fue anulada desde otro puesto y estos cambios no se guardaron."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(db(), QStringLiteral("update TR600004 set facturado = 0 where 1=1"));
        nueva(QStringLiteral("111"), clienteRut);
        ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
        linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
        f->proforma = c.proforma;
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int k = f->codigo;

        // The clerk opens it.
        ASSERT_TRUE(f->cargo1(k));
        factura copia(*f);

        // Another workstation changes it.
        switch (c.otro) {
        case Otro::Elimina:
            ASSERT_TRUE(otra.eliminar_proforma(k));
            break;
        case Otro::Numera: {
            factura numera(*f);
            numera.proforma = false;
            ASSERT_TRUE(numera.salvo()) << cuadros();
            ASSERT_GT(numera.numero, 0);
            break;
        }
        case Otro::Anula:
            ASSERT_EQ(otra.anular(k), QString());
            break;
        }
        const QStringList antes = todo();
        const int envios = ws->count(Route::EDoc);

        // The clerk saves the copy.
        copia.adenda << QStringLiteral("Cambiada por el primer puesto.");
        copia.get_item(0)->importe = 1200;
        copia.proforma = c.proforma && !c.comoFactura;
        dialogos->clear();
        const factura::Grabacion g = copia.salvo();
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.error, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(ws->count(Route::EDoc), envios);
        EXPECT_EQ(copia.codigo, k);
        EXPECT_EQ(copia.numero, c.proforma ? 0 : f->numero);
    }
}

// The clerk takes a CRT off a copy of an invoice that another workstation
// annulled meanwhile. The annulment gave the CRT back, and an invoice being
// entered elsewhere has taken it since: the refused save gives nothing back
// from under that one, which the pending list would then offer again.
TEST_P(FacturaDocTest, ACopyOfAnInvoiceAnnulledElsewhereGivesBackNoCrtTakenSince)
{
    OtroPuesto otro(*this);
    factura &otra = otro.fac;

    nueva(QStringLiteral("111"), clienteRut);
    ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
    linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int k = f->codigo;
    ASSERT_TRUE(f->cargo1(k));
    factura copia(*f);

    ASSERT_EQ(otra.anular(k), QString());
    ASSERT_EQ(facturado(crt1), 0);
    fact_crt enOtroFormulario(db());
    ASSERT_TRUE(enOtroFormulario.tomo_crt(*crts, crt1));
    const QStringList antes = todo();

    saco_el_crt1(copia);
    const factura::Grabacion g = copia.salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.error, QStringLiteral("La factura fue anulada desde otro puesto y estos cambios no se guardaron."));
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_EQ(todo(), antes);
}

// A billing concept deleted on another workstation while an invoice with a
// line of it is being saved here: the delete waits for the save and then
// finds the line, and a line given a concept already deleted is not saved.
// A line of a concept the stored invoice already had saves as before.
TEST_P(FacturaDocTest, AConceptIsNotDeletedFromUnderALineBeingSaved)
{
    gastos conceptos(db());
    const auto concepto = [&](const char *nombre) {
        conceptos.incializar();
        conceptos.nombre = QString::fromLatin1(nombre);
        conceptos.salvo();
        return conceptos.codigo;
    };
    const int flete = concepto("FLETE"), seguro = concepto("SEGURO");

    // The other workstation deletes the concept once this save has written
    // its lines and not yet committed them.
    std::promise<void> largada;
    std::promise<bool> borrado;
    std::thread puesto([&, empieza = largada.get_future()] {
        bool hecho = true;
        try {
            std::unique_ptr<DBConn> segunda = openSecond();
            gastos otro(segunda.get());
            empieza.wait();
            hecho = otro.bajo_concepto(flete);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the other workstation: " << e.what();
        }
        borrado.set_value(hecho);
    });
    factura_de_crts();
    f->get_item(0)->cod_concepto = flete;
    bool largo = false;
    f->alSalvar = [&](const char *paso) {
        if (qstrcmp(paso, "saldo") != 0)
            return;
        largo = true;
        largada.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };
    const factura::Grabacion g = f->salvo();
    f->alSalvar = nullptr;
    if (!largo) // a save that never got there: the other one goes now
        largada.set_value();
    puesto.join();
    EXPECT_TRUE(g) << cuadros();
    EXPECT_FALSE(borrado.get_future().get());
    EXPECT_EQ(filas("select codigo from TR000062 order by codigo"),
              (QStringList{QString::number(flete), QString::number(seguro)}));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000044 where cod_concepto = %1").arg(flete)), 1);

    // Deleted before the save: the save is refused and leaves everything as
    // it was; with a concept that exists it goes ahead.
    ASSERT_TRUE(conceptos.bajo_concepto(seguro));
    item_factura *l = linea(QStringLiteral("Seguro de la carga"), 80);
    l->cod_concepto = seguro;
    const QStringList antes = todo();
    const factura::Grabacion rechazo = f->salvo();
    EXPECT_FALSE(rechazo.grabado);
    EXPECT_EQ(rechazo.error, QStringLiteral("El concepto de la línea \"Seguro de la carga\" fue eliminado y este "
                                            "documento no se guardó. Elija otro concepto para esa línea."));
    EXPECT_EQ(todo(), antes);
    l->cod_concepto = flete;
    EXPECT_TRUE(f->salvo()) << cuadros();

    // A concept the stored lines name that an older release deleted does
    // not keep the invoice from being saved again.
    exec(db(), QStringLiteral("delete from TR000062 where codigo = %1").arg(flete));
    f->adenda << QStringLiteral("Cambiada.");
    EXPECT_TRUE(f->salvo()) << cuadros();
}

// Two windows hold the same proforma. One takes a second CRT into it and
// saves; the other, opened before, saves its copy without that CRT. The
// later save wins, but the CRT it leaves out must go back to the pending
// list: flagged as invoiced with no invoice linking it, the chooser would
// never offer it again.
TEST_P(FacturaDocTest, ACrtASaveLeavesOutOfTheInvoiceGoesBackToThePendingList)
{
    const struct {
        const char *nombre;
        bool sacaElPrimero; // the later window also removed the CRT both had
    } casos[] = {
        {"la segunda ventana deja el CRT que tenía", false},
        {"la segunda ventana también sacó el CRT que tenía", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(db(), QStringLiteral("update TR600004 set facturado = 0 where 1=1"));
        const int k = proforma_del_crt1();

        // Both windows open it.
        ASSERT_TRUE(f->cargo1(k));
        factura primera(*f);
        factura segunda(*f);

        // The first takes the second CRT and saves.
        ASSERT_TRUE(primera.crts.tomo_crt(*crts, crt2));
        item_factura *l = primera.add();
        l->concepto = QStringLiteral("Flete internacional CRT UY124");
        l->importe = 500;
        l->ivaIndicador = 3;
        l->crt = crt2;
        ASSERT_TRUE(primera.salvo()) << cuadros();
        ASSERT_EQ(facturado(crt2), 1);

        // The second saves the copy it opened before.
        if (c.sacaElPrimero) {
            segunda.elimino_lineas_del_crt(crt1);
            segunda.crts.elimino(0);
        }
        segunda.adenda << QStringLiteral("Cambiada por la segunda ventana.");
        ASSERT_TRUE(segunda.salvo()) << cuadros();

        const QStringList vinculos = c.sacaElPrimero ? QStringList() : QStringList{QString::number(crt1)};
        EXPECT_EQ(filas(QStringLiteral("select cod_crt from TR000063 where factura = %1").arg(k)), vinculos);
        EXPECT_EQ(facturado(crt1), c.sacaElPrimero ? 0 : 1);
        EXPECT_EQ(facturado(crt2), 0);
        ASSERT_EQ(f->elimino(k), QString());
    }
}

// The other way round: the first window takes a CRT out of the proforma and
// saves, which gives the CRT back, and another invoice bills it. The second
// window, opened before, still links the CRT: saving its copy would bill
// one shipment on two invoices. The save is refused; once the CRT is billed
// nowhere else the copy saves and takes it again.
TEST_P(FacturaDocTest, ACopyThatStillLinksACrtAnotherInvoiceBillsMeanwhileIsNotSaved)
{
    const int k = proforma_del_crt1();
    ASSERT_TRUE(f->cargo1(k));
    factura primera(*f);
    factura segunda(*f);

    saco_el_crt1(primera);
    ASSERT_TRUE(primera.salvo()) << cuadros();
    ASSERT_EQ(facturado(crt1), 0);

    // Another invoice bills the CRT.
    const int otra = proforma_del_crt1();
    const QStringList antes = todo();

    segunda.adenda << QStringLiteral("Cambiada por la segunda ventana.");
    const factura::Grabacion g = segunda.salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.error, QStringLiteral("El CRT UY123 ya se factura en otra factura, quizás desde otro puesto, y estos "
                                      "cambios no se guardaron. Ábrala de nuevo para cambiarla."));
    EXPECT_EQ(todo(), antes);

    // Billed nowhere else, the copy takes it again.
    ASSERT_EQ(f->elimino(otra), QString());
    ASSERT_EQ(facturado(crt1), 0);
    ASSERT_TRUE(segunda.salvo()) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select cod_crt from TR000063 where factura = %1").arg(k)),
              QStringList{QString::number(crt1)});
    EXPECT_EQ(facturado(crt1), 1);
}

// As above, but the invoice that took the CRT meanwhile is still in its form,
// not saved: nothing bills the CRT yet, its flag says it is taken. Saving
// the older copy would link it too, and once that form is saved the shipment
// would be billed on both. The copy is refused while the CRT is held; given
// back by that form, it is the copy's again.
TEST_P(FacturaDocTest, ACopyThatStillLinksACrtAnotherFormTookMeanwhileIsNotSaved)
{
    const struct {
        const char *nombre;
        bool laOtraGuarda; // the form that took it saves; else it is cancelled
    } casos[] = {
        {"el otro formulario guarda la factura", true},
        {"el otro formulario se cancela", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(db(), QStringLiteral("update TR600004 set facturado = 0 where 1=1"));
        const int k = proforma_del_crt1();
        ASSERT_TRUE(f->cargo1(k));
        factura primera(*f);
        factura segunda(*f);

        saco_el_crt1(primera);
        ASSERT_TRUE(primera.salvo()) << cuadros();
        ASSERT_EQ(facturado(crt1), 0);

        // A new invoice's form takes the CRT and is not saved yet.
        nueva(QStringLiteral("111"), clienteRut);
        f->proforma = true;
        ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
        linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
        const QStringList antes = todo();

        segunda.adenda << QStringLiteral("Cambiada por la segunda ventana.");
        const factura::Grabacion g = segunda.salvo();
        EXPECT_FALSE(g.grabado);
        EXPECT_EQ(g.error, QStringLiteral("El CRT UY123 fue tomado para otra factura, quizás desde otro puesto, y "
                                          "estos cambios no se guardaron. Ábrala de nuevo para cambiarla."));
        EXPECT_EQ(todo(), antes);

        if (c.laOtraGuarda) {
            ASSERT_TRUE(f->salvo()) << cuadros();
            EXPECT_EQ(filas(QStringLiteral("select factura from TR000063 where cod_crt = %1").arg(crt1)),
                      QStringList{QString::number(f->codigo)});
            EXPECT_FALSE(segunda.salvo().grabado);
            ASSERT_EQ(f->elimino(f->codigo), QString());
        } else {
            f->crts.devuelvo_tomados(*crts);
            ASSERT_EQ(facturado(crt1), 0);
            ASSERT_TRUE(segunda.salvo()) << cuadros();
            EXPECT_EQ(filas(QStringLiteral("select factura from TR000063 where cod_crt = %1").arg(crt1)),
                      QStringList{QString::number(k)});
            EXPECT_EQ(facturado(crt1), 1);
            EXPECT_TRUE(segunda.crts.tomados().isEmpty());
        }
        ASSERT_EQ(f->elimino(k), QString());
        EXPECT_EQ(facturado(crt1), 0);
    }
}

TEST_P(FacturaDocTest, ProformaHasNoNumberNoMovementAndIsNumberedBySavingItAgain)
{
    nueva(QStringLiteral("111"), clienteRut);
    f->proforma = true;
    linea(QStringLiteral("Flete"), 1000);
    dialogos->clear();
    const factura::Grabacion g = f->salvo();
    ASSERT_TRUE(g) << cuadros();
    const int k = f->codigo;
    EXPECT_EQ(f->numero, 0);
    EXPECT_DOUBLE_EQ(f->saldo, 0.0);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 0);
    EXPECT_EQ(cuenta("select count(*) from TR000045"), 0);
    EXPECT_EQ(ws->count(Route::EDoc), 0);
    EXPECT_TRUE(QFile::exists(carpetaPdf + QStringLiteral("/PROFORMA.pdf")));
    EXPECT_EQ(g.informacion, "Emitido : PROFORMA  " + QString::number(k));
    EXPECT_EQ(g.error, QString());
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();

    // Saved again as an invoice: numbered, posted, with its movement.
    ASSERT_TRUE(f->cargo1(k));
    EXPECT_TRUE(f->proforma);
    f->proforma = false;
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(f->numero, 1);
    EXPECT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(cuenta("select count(*) from TR000045"), 1);
    EXPECT_DOUBLE_EQ(f->saldo, 1220.0);
}

TEST_P(FacturaDocTest, LookupsOfSavedDocuments)
{
    factura_de_crts();
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int k = f->codigo;
    QString tipo, serie;
    int numero = 0;
    f->datos_CFE(k, tipo, serie, numero);
    EXPECT_EQ(tipo + serie + QString::number(numero), QStringLiteral("111A1"));
    EXPECT_EQ(f->doy_Numero(k), 1);
    EXPECT_EQ(f->doy_serie(k), QStringLiteral("A"));
    EXPECT_EQ(f->doy_tipoCFE(k), QStringLiteral("111"));
    EXPECT_DOUBLE_EQ(f->doy_total(k), 1980.0);
    EXPECT_EQ(f->doy_fecha(k).date(), kFecha);
    EXPECT_EQ(f->doy_Codigo(QStringLiteral("111"), 1, QString()), k);
    EXPECT_EQ(f->doy_Codigo(QStringLiteral("101"), 1, QString()), 0);
    EXPECT_TRUE(f->existe(1, QStringLiteral("111"), clienteRut, 858, 1));
    EXPECT_FALSE(f->existe(1, QStringLiteral("111"), clienteRut, 840, -1));
    EXPECT_FALSE(f->estaAnulada(1));
    EXPECT_EQ(f->doy_ivaIndicadorPorLinea(k, 3), 1);
    EXPECT_DOUBLE_EQ(f->doy_ivaTasaPorLinea(k, 1), 22.0);
    EXPECT_EQ(f->doy_conceptoPorLinea(k, 9), 0);
    EXPECT_EQ(f->doy_iva_fact(k, kFecha).texto(2), QStringLiteral("330.00"));
    EXPECT_DOUBLE_EQ(f->SaldoRapido(k), 1980.0);
    f->actualizar_saldo(k, 12.345);
    EXPECT_EQ(filas("select saldo from TR000043"), QStringList{"12.34"});
    f->seteo_saldo(k, 7.5);
    EXPECT_EQ(filas("select saldo from TR000043"), QStringList{"7.5"});
}

// An invoice stored without a series (rows of older releases) is of series
// "A": the document picker finds it there, and in no other series.
TEST_P(FacturaDocTest, AnInvoiceStoredWithoutSeriesIsFoundInSeriesA)
{
    factura_de_crts();
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int k = f->codigo;
    for (const char *guardada : {"''", "null"}) {
        exec(db(), QString("update TR000043 set serie = %1 where codigo = %2").arg(guardada).arg(k));
        EXPECT_EQ(f->doy_Codigo(QStringLiteral("111"), 1, QStringLiteral("A")), k) << guardada;
        EXPECT_EQ(f->doy_Codigo(QStringLiteral("111"), 1, QString()), k) << guardada;
        EXPECT_EQ(f->doy_Codigo(QStringLiteral("111"), 1, QStringLiteral("B")), 0) << guardada;
    }
}

} // namespace
