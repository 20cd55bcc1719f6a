// SPDX-License-Identifier: LicenseRef-Orvelina
// Saved invoices on both engines: annulment refused while receipts or credit
// notes apply, then allowed; a proforma numbered later (claimed, posted
// once, with its movement) or deleted (its CRTs pending again); balances at
// a date, per key and per line; the numbering form over the proformas.
#include "creditotest.h"
#include "formularios.h"
#include "qtprinters.h"

#include "billing/saldos.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "entry/tfrmnumerardocumentos.h"
#include "entry/tlistviewex.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <tuple>
#include "masterdata/configuracion.h"
#include "transport/crt.h"

namespace {

using Route = FakeEfactService::Route;

class AnulacionTest : public CreditoTest {
protected:
    void SetUp() override
    {
        CreditoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        factura::Vinculos v = f->vinculos();
        v.credito = n.get();
        f->vinculo(v);
    }
    // A saved e-Factura (or proforma) of the two CRTs, 1000 + 500 at 22 %.
    int guardada(bool proforma = false)
    {
        nueva(QStringLiteral("111"), clienteRut);
        f->proforma = proforma;
        EXPECT_TRUE(f->crts.tomo_crt(*crts, crt1));
        EXPECT_TRUE(f->crts.tomo_crt(*crts, crt2));
        linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
        linea(QStringLiteral("Flete internacional CRT UY124"), 500, crt2);
        EXPECT_TRUE(f->salvo()) << cuadros();
        return f->codigo;
    }
    // Three e-Factura proformas of one line each (100, 101, 102): their keys,
    // fewer when one was not saved.
    QList<int> tres_proformas()
    {
        QList<int> claves;
        for (int i = 0; i < 3; ++i) {
            nueva(QStringLiteral("111"), clienteRut);
            f->proforma = true;
            linea(QStringLiteral("Flete"), 100 + i);
            if (!f->salvo()) {
                ADD_FAILURE() << cuadros();
                break;
            }
            claves << f->codigo;
        }
        return claves;
    }
    void recibo(int numero, int factura, double importe, const char *fecha = "2024-05-10", int anulado = 0)
    {
        exec(db(), QStringLiteral("insert into TR000046 (numero, fecha, anulado) values (%1, '%2', %3)")
                       .arg(numero)
                       .arg(QLatin1String(fecha))
                       .arg(anulado));
        exec(db(), QStringLiteral("insert into TR000047 (numero, item, factura, importe) values (%1, 1, %2, %3)")
                       .arg(numero)
                       .arg(factura)
                       .arg(importe));
    }
    // A credit note (key and number) of one line on an invoice line.
    void nota_directa(int codigo, int factura, int item, double importe, double cantidad, double tasa = 22,
                      int anulado = 0)
    {
        exec(db(),
             QStringLiteral("insert into TR000051 (codigo, numero, fecha, anulado) values (%1, %1, '2024-05-10', %2)")
                 .arg(codigo)
                 .arg(anulado));
        exec(db(),
             QStringLiteral("insert into TR000052 (numero, item, factura, facturaItem, importe, cantidad, TasaIVA) "
                            "values (%1, 1, %2, %3, %4, %5, %6)")
                 .arg(codigo)
                 .arg(factura)
                 .arg(item)
                 .arg(importe)
                 .arg(cantidad)
                 .arg(tasa));
    }
    // A credit note of 100 on a new invoice, saved, whose number did not
    // stick (unnumbered, unregistered), loaded again: its key, 0 when it
    // could not be had.
    int nota_sin_numero(const QString &tipo)
    {
        const int a = factura_guardada({1000});
        nueva_nota(tipo, clienteRut);
        linea_nota(a, -1, 100);
        if (!n->salvo()) {
            ADD_FAILURE() << cuadros();
            return 0;
        }
        const int k = n->codigo;
        exec(db(), QStringLiteral("update TR000051 set numero = 0 where codigo = %1").arg(k));
        exec(db(), QStringLiteral("delete from DGI00002 where TipoDoc = 'C' and CodigoDoc = %1").arg(k));
        n->inicializo();
        return n->cargo(k) ? k : 0;
    }
    // The numbering form shown on the proformas, the three found and checked.
    static void muestro_tres_marcadas(TfrmNumerarDocumentos &form)
    {
        form.cargo_form(true);
        form.show();
        form.btnBuscar->click();
        ASSERT_EQ(form.lista->topLevelItemCount(), 3);
        for (int i = 0; i < 3; ++i)
            form.lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    int facturado(int crt)
    {
        return cuenta(QStringLiteral("select facturado from TR600004 where codigo = %1").arg(crt));
    }
};
ORV_DB_TEST_SUITE(AnulacionTest);

TEST_P(AnulacionTest, AnnulmentWaitsUntilNoLiveReceiptOrCreditNoteApplies)
{
    const int k = guardada();
    recibo(7, k, 100);
    nota_directa(4, k, 1, 10, 0);
    const QStringList antes = todo();
    EXPECT_EQ(f->anular(k), QStringLiteral(" El recibo 7 afecta la factura.\n La Nota de Credito 4 afecta la factura.\n"
                                           "Anule esos documentos antes de anular la factura."));
    EXPECT_EQ(todo(), antes);

    // Annulled, they no longer hold it.
    exec(db(), QStringLiteral("update TR000046 set anulado = 1 where numero = 7"));
    exec(db(), QStringLiteral("update TR000051 set anulado = 1 where codigo = 4"));
    EXPECT_EQ(f->anular(k), QString());
    EXPECT_EQ(filas(QStringLiteral("select anulado, numero, total from TR000043")), QStringList{"1|1|1830"});
    EXPECT_EQ(cuenta("select count(*) from TR000045"), 0);
    // The annulled invoice keeps its links, and its CRTs are pending again.
    EXPECT_EQ(cuenta("select count(*) from TR000063"), 2);
    EXPECT_EQ(facturado(crt1), 0);
    EXPECT_EQ(facturado(crt2), 0);
    EXPECT_EQ(ws->count(Route::EDoc), 1); // the invoice's own post; nothing for the annulment
}

// An electronic debit note charges more on the invoice it refers to: while
// it is live, the invoice is not annulled from under it. A debit note
// annulled, one that refers to another document of that number (another
// type or series), or another kind of document that refers to it, holds
// nothing. A series stored empty, on the invoice or on the reference, is
// series "A".
TEST_P(AnulacionTest, AnnulmentWaitsUntilNoLiveDebitNoteRefersToTheInvoice)
{
    const struct {
        const char *tipo;         // of the referring document
        int anulado;              // of the referring document
        const char *tipoRef;      // the type it names; null: the invoice's
        const char *serieFactura; // the invoice's as stored; null: as numbered
        const char *serieRef;     // the series it names; null: the invoice's
        bool refusado;
    } casos[] = {
        {"113", 0, nullptr, nullptr, nullptr, true},  {"D01", 0, nullptr, nullptr, nullptr, true},
        {"113", 1, nullptr, nullptr, nullptr, false}, {"113", 0, "101", nullptr, nullptr, false},
        {"111", 0, nullptr, nullptr, nullptr, false}, {"113", 0, nullptr, "", "A", true},
        {"113", 0, nullptr, "A", "", true},           {"113", 0, nullptr, "A", "B", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " anulado " + std::to_string(c.anulado) + " " +
                     (c.tipoRef ? c.tipoRef : "-") + " serie " + (c.serieFactura ? c.serieFactura : "-") + "/" +
                     (c.serieRef ? c.serieRef : "-"));
        nueva(QStringLiteral("111"), clienteRut);
        linea(QStringLiteral("Flete"), 100);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int k = f->codigo;
        const int nro = f->numero;
        if (c.serieFactura)
            exec(db(), QStringLiteral("update TR000043 set serie = '%1' where codigo = %2")
                           .arg(QLatin1String(c.serieFactura))
                           .arg(k));
        const QString serie = c.serieRef ? QLatin1String(c.serieRef) : f->Serie;
        const int nota = k + 1000;
        exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, anulado) "
                                  "values (%1, %2, '%3', '%4', %5)")
                       .arg(nota)
                       .arg(nro + 50)
                       .arg(QLatin1String(c.tipo), serie)
                       .arg(c.anulado));
        exec(db(), QStringLiteral("insert into facturasReferencias (factura, orden, esRefGlobal, cfeTipo, cfeSerie, "
                                  "cfeNro) values (%1, 1, 0, '%2', '%3', %4)")
                       .arg(nota)
                       .arg(c.tipoRef ? QLatin1String(c.tipoRef) : QStringLiteral("111"), serie)
                       .arg(nro));
        const QString negativa = f->anular(k);
        EXPECT_EQ(negativa, c.refusado ? QStringLiteral(" La Nota de Debito %1 afecta la factura.\n"
                                                        "Anule esos documentos antes de anular la factura.")
                                             .arg(nro + 50)
                                       : QString());
        EXPECT_EQ(cuenta(QStringLiteral("select anulado from TR000043 where codigo = %1").arg(k)), c.refusado ? 0 : 1);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000045 where documento = %1").arg(k)),
                  c.refusado ? 1 : 0);
    }
}

TEST_P(AnulacionTest, AnInvoiceWithoutDocumentsIsAnnulledAndACrtOfALiveInvoiceStaysTaken)
{
    const int primera = guardada();
    // A second invoice that links crt2 as well (taken before the flag
    // existed, as old data has it).
    nueva(QStringLiteral("111"), clienteRut);
    f->add_crt(crt2);
    linea(QStringLiteral("Flete"), 10);
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(f->anular(primera), QString());
    EXPECT_EQ(facturado(crt1), 0);
    EXPECT_EQ(facturado(crt2), 1);
    EXPECT_EQ(filas(QStringLiteral("select codigo, anulado from TR000043 order by codigo")),
              (QStringList{QString::number(primera) + "|1", QString::number(f->codigo) + "|0"}));
    EXPECT_EQ(filas(QStringLiteral("select documento from TR000045")), QStringList{QString::number(f->codigo)});
}

// Movements an older release wrote carry no key and are found by kind and
// number, which an e-Ticket and an e-Factura share: a row of another client
// is another invoice's, and neither a save nor an annulment takes it.
TEST_P(AnulacionTest, AnOlderMovementOfAnotherClientsInvoiceOfTheSameNumberIsLeftAlone)
{
    const int k = guardada(); // e-Factura 1 of the RUT client
    const QString rut = QString::number(clienteRut), cedula = QString::number(clienteCedula);
    // As the older release left them: the other client's e-Ticket 1 first.
    const auto sin_claves = [&] {
        exec(db(), QStringLiteral("delete from TR000045"));
        for (const auto &[codigo, cliente, importe] :
             {std::tuple{1, clienteCedula, 244}, std::tuple{2, clienteRut, 1830}})
            exec(db(), QStringLiteral("insert into TR000045 (codigo, cod_cli, tipo, moneda, numero, importe) "
                                      "values (%1, %2, 'F', 858, 1, %3)")
                           .arg(codigo)
                           .arg(cliente)
                           .arg(importe));
    };
    const QString ticket = "1|" + cedula + "|1|244|~";
    const QString movimientos = QStringLiteral("select codigo, cod_cli, numero, importe, documento from TR000045 "
                                               "order by codigo");

    sin_claves();
    ASSERT_TRUE(f->cargo(k));
    ASSERT_TRUE(f->salvo()) << cuadros();
    EXPECT_EQ(filas(movimientos), (QStringList{ticket, "2|" + rut + "|1|1830|" + QString::number(k)}));

    sin_claves();
    EXPECT_EQ(f->anular(k), QString());
    EXPECT_EQ(filas(movimientos), QStringList{ticket});
}

// A row of an invoice's number and client without a key is another
// invoice's (the client's paper invoice of that number, of before the
// electronic ones, as the older release left it) when the invoice has a row
// of its own, or had none to leave: a proforma. It stays on the client's
// account as it was when the e-Factura is annulled or the proforma numbered.
TEST_P(AnulacionTest, AnOlderMovementOfTheClientsOtherInvoiceOfTheSameNumberIsNotTakenAsItsOwn)
{
    const struct {
        const char *caso;
        bool proforma;
        int numero; // the e-Factura's, the next the register gives
        std::function<void(int)> hago;
        bool conPropio; // the invoice's own movement is there after, keyed
    } casos[] = {
        {"annulled", false, 1, [&](int k) { EXPECT_EQ(f->anular(k), QString()); }, false},
        {"numbered later", true, 2,
         [&](int k) {
             ASSERT_TRUE(f->cargo1(k));
             int nro = 0;
             ASSERT_TRUE(f->numerar(nro)) << cuadros();
             EXPECT_EQ(nro, 2);
         },
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(), QStringLiteral("insert into TR000045 (codigo, cod_cli, tipo, moneda, numero, importe) "
                                  "values (%1, %2, 'F', 858, %3, 500)")
                       .arg(90 + c.numero)
                       .arg(clienteRut)
                       .arg(c.numero));
        const int k = guardada(c.proforma); // 1000 + 500 at 22 %
        c.hago(k);
        QStringList esperados{QStringLiteral("%1|500|~").arg(c.numero)};
        if (c.conPropio)
            esperados << QStringLiteral("%1|1830|%2").arg(c.numero).arg(k);
        EXPECT_EQ(filas(QStringLiteral("select numero, importe, documento from TR000045 where numero=%1 "
                                       "order by codigo")
                            .arg(c.numero)),
                  esperados);
    }
}

TEST_P(AnulacionTest, AProformaNumberedLaterIsClaimedPostedOnceAndGetsItsMovement)
{
    const int k = guardada(true);
    EXPECT_EQ(ws->count(Route::EDoc), 0);
    ASSERT_TRUE(f->cargo1(k));
    int nro = 0;
    ASSERT_TRUE(f->numerar(nro)) << cuadros();
    EXPECT_EQ(nro, 1);
    EXPECT_EQ(f->codigo, k);
    EXPECT_FALSE(f->proforma);
    EXPECT_EQ(filas(QStringLiteral("select numero, TipoCFE, serie, saldo from TR000043")), QStringList{"1|111|A|1830"});
    EXPECT_EQ(filas(QStringLiteral("select TipoDoc, CodigoDoc, numero from DGI00002")),
              QStringList{"F|" + QString::number(k) + "|1"});
    EXPECT_EQ(filas(QStringLiteral("select tipo, numero, importe, documento from TR000045")),
              QStringList{"F|1|1830|" + QString::number(k)});
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, 1);

    // Numbered already: nothing claimed, nothing sent.
    const QStringList antes = todo();
    EXPECT_FALSE(f->numerar(nro));
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(ws->count(Route::EDoc), 1);
}

// Numbered later (the numbering screen), a proforma or a credit note whose
// CFE cannot be made once its number is stored stays numbered, and the
// numbering tells that its CFE did not leave (to be sent again) instead of
// raising as if nothing had been numbered.
TEST_P(AnulacionTest, ACfeThatCannotBeMadeOnceNumberedLaterIsToldAsNotSent)
{
    const struct {
        bool nota;
        const char *tabla, *aviso;
    } casos[] = {
        {false, "TR000043", "La factura se guardo, pero su CFE no se pudo enviar: "},
        {true, "TR000051", "La nota de credito se guardo, pero su CFE no se pudo enviar: "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        int k = 0;
        if (c.nota) {
            k = nota_sin_numero(QStringLiteral("112"));
            ASSERT_NE(k, 0);
        } else {
            k = guardada(true);
            ASSERT_TRUE(f->cargo1(k));
        }
        ws->clearRequests();
        // The e-invoicing settings out of reach from the claim on (committed
        // with the number).
        numeracion->alReclamar = [&](int) { exec(db(), "alter table DGI00004 rename to DGI00004_fuera"); };
        int nro = 0;
        bool numerado = false;
        EXPECT_NO_THROW(numerado = c.nota ? n->numerar(nro) : f->numerar(nro));
        numeracion->alReclamar = nullptr;
        exec(db(), "alter table DGI00004_fuera rename to DGI00004");
        config->cargo();
        EXPECT_TRUE(numerado);
        EXPECT_GT(nro, 0);
        EXPECT_EQ(filas(QStringLiteral("select numero from %1 where codigo = %2").arg(QLatin1String(c.tabla)).arg(k)),
                  QStringList{QString::number(nro)});
        const QStringList errores = c.nota ? n->ultimoEnvio.errores : f->ultimoEnvio.errores;
        EXPECT_TRUE(errores.value(0).startsWith(QLatin1String(c.aviso))) << errores.join(u'|').toStdString();
        EXPECT_EQ(ws->count(Route::EDoc), 0);
    }
}

TEST_P(AnulacionTest, ANumberThatCannotBeHadLeavesTheProformaAsItWas)
{
    const int k = guardada(true);
    exec(db(), QStringLiteral("delete from DGI00005"));
    config->cargo();
    ASSERT_TRUE(f->cargo1(k));
    const QStringList antes = todo();
    dialogos->clear();
    int nro = 0;
    try {
        f->numerar(nro);
        ADD_FAILURE() << "numbered without a CAE range";
    } catch (const ESinCae &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("No se encontro CAE valido"))) << e.message().toStdString();
        EXPECT_FALSE(db()->inTransaction());
    }
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(f->numero, 0);
    EXPECT_TRUE(f->proforma);
    EXPECT_EQ(ws->count(Route::EDoc), 0);
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
}

TEST_P(AnulacionTest, DeletingAProformaGivesItsCrtsBack)
{
    const int k = guardada(true);
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_TRUE(f->eliminar_proforma(k));
    EXPECT_EQ(cuenta("select count(*) from TR000043"), 0);
    EXPECT_EQ(cuenta("select count(*) from TR000063"), 0);
    EXPECT_EQ(facturado(crt1), 0);
    EXPECT_EQ(facturado(crt2), 0);
    // Nothing left to delete, and a numbered invoice is no proforma.
    EXPECT_FALSE(f->eliminar_proforma(k));
    const int numerada = guardada();
    const QStringList antes = todo();
    EXPECT_FALSE(f->eliminar_proforma(numerada));
    EXPECT_EQ(todo(), antes);
}

// The transport database refuses to give one CRT back. Neither is the
// proforma deleted nor the invoice annulled: the document keeps its rows and
// its CRTs (the other one taken again), the clerk is told which CRT, and
// once the database gives it back, deleting or annulling again frees both.
TEST_P(AnulacionTest, ACrtThatCannotBeGivenBackIsNamedAndTheDocumentStays)
{
    const struct {
        const char *nombre;
        bool proforma;
        const char *dicho; // %1: the CRT's number
    } casos[] = {
        {"proforma no eliminada", true,
         "La factura no se eliminó: estos CRT no se pudieron devolver a la lista de pendientes: CRT %1: "},
        {"factura no anulada", false,
         "La factura no se anuló: estos CRT no se pudieron devolver a la lista de pendientes: CRT %1: "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int k = guardada(c.proforma);
        ASSERT_GT(k, 0);
        const QStringList antes = todo();
        const auto hago = [&] {
            if (c.proforma)
                return f->eliminar_proforma(k);
            return f->anular(k).isEmpty();
        };
        refuso_devolver_crts(crt1);
        QString dicho;
        try {
            (void)hago();
            ADD_FAILURE() << "not refused";
        } catch (const EOrvError &e) {
            dicho = e.message();
        }
        EXPECT_TRUE(dicho.startsWith(QString::fromUtf8(c.dicho).arg(crts->doy_numero(crt1)))) << dicho.toStdString();
        EXPECT_FALSE(db()->inTransaction());
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(facturado(crt1), 1);
        EXPECT_EQ(facturado(crt2), 1);

        acepto_devolver_crts();
        EXPECT_TRUE(hago());
        if (c.proforma)
            EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043 where codigo = %1").arg(k)), 0);
        else
            EXPECT_EQ(cuenta(QStringLiteral("select anulado from TR000043 where codigo = %1").arg(k)), 1);
        EXPECT_EQ(facturado(crt1), 0);
        EXPECT_EQ(facturado(crt2), 0);
        exec(db(), QStringLiteral("update TR600004 set facturado = 0 where 1=1"));
    }
}

// An invoice annulled once gave its CRTs back, and an invoice being entered
// (perhaps on another workstation) has taken one since. Annulling the first
// again is refused and changes nothing: the CRT stays taken instead of being
// offered again while the new invoice bills it.
TEST_P(AnulacionTest, AnInvoiceAnnulledAgainIsRefusedAndLeavesItsCrtsAsTheyAre)
{
    const int k = guardada();
    ASSERT_EQ(f->anular(k), QString());
    ASSERT_EQ(facturado(crt1), 0);
    nueva(QStringLiteral("111"), clienteRut);
    ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
    const QStringList antes = todo();
    EXPECT_EQ(f->anular(k), QStringLiteral("La factura ya esta anulada."));
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(facturado(crt1), 1);
}

// A proforma annulled gave its CRTs back, and an invoice being entered has
// taken one since. Deleting the annulled proforma takes its rows away but
// leaves that CRT taken instead of offering it again while the new invoice
// bills it.
TEST_P(AnulacionTest, DeletingAnAnnulledProformaLeavesItsCrtsAsTheyAre)
{
    const int k = guardada(true);
    ASSERT_EQ(f->anular(k), QString());
    ASSERT_EQ(facturado(crt1), 0);
    nueva(QStringLiteral("111"), clienteRut);
    ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
    EXPECT_TRUE(f->eliminar_proforma(k));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043 where codigo = %1").arg(k)), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(k)), 0);
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_EQ(facturado(crt2), 0);
}

// Another workstation numbers the proforma at the moment it is deleted here
// (its transaction still open when the deletion starts). The deletion waits
// for it and finds a numbered CFE, which is annulled, never deleted: the
// invoice keeps its rows and its CRTs, and its register row its invoice.
TEST_P(AnulacionTest, AProformaNumberedElsewhereWhileItIsBeingDeletedStays)
{
    const int k = guardada(true);
    const int suNumero = 900 + k;
    std::thread puesto = otro_puesto([&](TImpQuery &q) {
        const QString donde = QStringLiteral(" where codigo = %1").arg(k);
        sql::ejecuto(q, {QStringLiteral("update TR000043 set numero = numero") + donde});
        sql::ejecuto(q, {QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, estado, TipoDoc, "
                                        "CodigoDoc) values ('111', 'A', %1, 'IN', 'F', %2)")
                             .arg(suNumero)
                             .arg(k)});
        sql::ejecuto(q, {QStringLiteral("update TR000043 set numero = %1, serie = 'A'").arg(suNumero) + donde});
    });
    bool eliminada = true;
    try {
        eliminada = f->eliminar_proforma(k);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    puesto.join();
    EXPECT_FALSE(eliminada);
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas(QStringLiteral("select numero from TR000043 where codigo = %1").arg(k)),
              QStringList{QString::number(suNumero)});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000044 where numero = %1").arg(k)), 2);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(k)), 2);
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_EQ(facturado(crt2), 1);
}

// Another workstation numbers the proforma loaded here for its annulment
// (its transaction still open when the annulment starts). The annulment
// waits for it and is refused: the clerk confirmed a proforma, not the CFE
// it became, which in production the tax authority must have annulled
// first. The invoice stays live, numbered, with its CRTs taken.
TEST_P(AnulacionTest, AProformaNumberedElsewhereWhileItIsBeingAnnulledStaysLive)
{
    const int k = guardada(true);
    ASSERT_TRUE(f->cargo1(k));
    ASSERT_EQ(f->numero, 0);
    const int suNumero = 900 + k;
    std::thread puesto = otro_puesto([&](TImpQuery &q) {
        const QString donde = QStringLiteral(" where codigo = %1").arg(k);
        sql::ejecuto(q, {QStringLiteral("update TR000043 set numero = numero") + donde});
        sql::ejecuto(q, {QStringLiteral("update TR000043 set numero = %1, serie = 'A'").arg(suNumero) + donde});
        sql::ejecuto(q, {QStringLiteral("insert into TR000045 (codigo, cod_cli, tipo, moneda, numero, importe, "
                                        "documento) values (77, %1, 'F', 858, %2, 1830, %3)")
                             .arg(clienteRut)
                             .arg(suNumero)
                             .arg(k)});
    });
    QString dicho;
    try {
        dicho = f->anular(k);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    puesto.join();
    EXPECT_EQ(dicho, QStringLiteral("La factura se modificó en otro puesto y no se anuló. Intente de nuevo."));
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas(QStringLiteral("select numero, anulado from TR000043 where codigo = %1").arg(k)),
              QStringList{QString::number(suNumero) + QStringLiteral("|0")});
    EXPECT_EQ(filas(QStringLiteral("select numero from TR000045 where documento = %1").arg(k)),
              QStringList{QString::number(suNumero)});
    EXPECT_EQ(facturado(crt1), 1);
    EXPECT_EQ(facturado(crt2), 1);
    EXPECT_EQ(f->anulada, 0);
}

// Another workstation changes the document at the moment it is annulled or
// deleted here (its transaction still open when this starts), and gives back
// the CRTs its change frees. This is refused, and takes again only the CRTs
// the document still bills: one taken off it, or those of a document
// annulled or deleted elsewhere, stay on offer instead of staying taken with
// no live invoice billing them.
TEST_P(AnulacionTest, ADocumentChangedElsewhereMeanwhileTakesAgainOnlyTheCrtsItStillBills)
{
    const struct {
        const char *nombre;
        bool proforma;
        const char *cambio; // %1: the document's key, %2: the first CRT's
        const char *dicho;  // the annulment's answer; empty for a deletion
        int crt1, crt2;
    } casos[] = {
        {"annulled elsewhere", false, "update TR000043 set anulado = 1 where codigo = %1",
         "La factura ya esta anulada.", 0, 0},
        {"a CRT taken off before the annulment", false, "delete from TR000063 where factura = %1 and cod_crt = %2",
         "La factura se modificó en otro puesto y no se anuló. Intente de nuevo.", 0, 1},
        {"deleted elsewhere", true,
         "delete from TR000063 where factura = %1; delete from TR000044 where numero = %1; "
         "delete from TR000043 where codigo = %1",
         "", 0, 0},
        {"a CRT taken off before the deletion", true, "delete from TR000063 where factura = %1 and cod_crt = %2", "", 0,
         1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(db(), QStringLiteral("update TR600004 set facturado = 0 where 1=1"));
        const int k = guardada(c.proforma);
        ASSERT_GT(k, 0);
        ASSERT_TRUE(f->cargo1(k));
        // Its change, and the CRTs it frees given back.
        const QString cambio = QString::fromUtf8(c.cambio).arg(QString::number(k), QString::number(crt1));
        QStringList libres{QString::number(crt1)};
        if (c.crt2 == 0)
            libres << QString::number(crt2);
        std::thread puesto = otro_puesto([&](TImpQuery &q) {
            for (const QString &s : cambio.split(QStringLiteral("; ")))
                sql::ejecuto(q, {s});
            sql::ejecuto(
                q, {QStringLiteral("update TR600004 set facturado = 0 where codigo in (") + libres.join(u',') + u')'});
        });
        try {
            if (c.proforma)
                EXPECT_FALSE(f->eliminar_proforma(k));
            else
                EXPECT_EQ(f->anular(k), QString::fromUtf8(c.dicho));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        puesto.join();
        EXPECT_FALSE(db()->inTransaction());
        EXPECT_EQ(facturado(crt1), c.crt1);
        EXPECT_EQ(facturado(crt2), c.crt2);
    }
}

TEST_P(AnulacionTest, BalancesAtADateByKeyAndStoredForAClient)
{
    const int k = guardada();
    recibo(1, k, 300, "2024-05-10");
    recibo(2, k, 200, "2024-06-10");
    recibo(3, k, 1000, "2024-05-11", 1); // annulled
    EXPECT_EQ(f->Saldo_a_Fecha(k, QDate(2024, 5, 31)).texto(2), QStringLiteral("1530.00"));
    EXPECT_EQ(f->Saldo_a_Fecha(k, QDate(2024, 5, 9)).texto(2), QStringLiteral("1830.00"));
    EXPECT_EQ(f->calculo_saldo(k).texto(2), QStringLiteral("1330.00"));
    EXPECT_EQ(f->calculo_saldo(k, QStringLiteral("R"), 2).texto(2), QStringLiteral("1530.00"));
    ASSERT_TRUE(f->cargo1(k));
    EXPECT_EQ(f->calculo_saldo_hasta(QDate(2024, 12, 31), 2).texto(2), QStringLiteral("300.00"));
    EXPECT_EQ(f->calculo_saldo_hasta(QDate(2024, 12, 31), 9).texto(2), QStringLiteral("500.00"));

    // A second invoice of the same number in another series: each keeps its
    // own balance.
    nueva(QStringLiteral("111"), clienteRut);
    linea(QStringLiteral("Flete"), 100);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int otra = f->codigo;
    exec(db(), QStringLiteral("update TR000043 set numero = 1, serie = 'B' where codigo = %1").arg(otra));
    exec(db(), QStringLiteral("update TR000043 set saldo = 0 where 1=1"));
    f->actualizar_saldos(clienteRut, false);
    EXPECT_EQ(filas(QStringLiteral("select codigo, saldo from TR000043 order by codigo")),
              (QStringList{QString::number(k) + "|1330", QString::number(otra) + "|122"}));
    EXPECT_EQ(f->doy_saldo(k).texto(2), QStringLiteral("1330.00"));
    EXPECT_EQ(f->doy_saldoTotal_de_cliente(clienteRut, 858).texto(2), QStringLiteral("1452.00"));
    EXPECT_EQ(f->doy_saldoTotal_de_cliente(clienteRut, 840).texto(2), QStringLiteral("0.00"));
    // With solo_conSaldo an invoice stored at 0 is left as it is.
    exec(db(), QStringLiteral("update TR000043 set saldo = 0 where codigo = %1").arg(otra));
    f->actualizar_saldos(clienteRut, true);
    EXPECT_EQ(f->doy_saldo(otra).texto(2), QStringLiteral("0.00"));

    // Proformas and annulled invoices are no debts.
    exec(db(), QStringLiteral("update TR000043 set numero = 0 where codigo = %1").arg(k));
    EXPECT_EQ(f->doy_saldoTotal_de_cliente(clienteRut, 858).texto(2), QStringLiteral("0.00"));
}

TEST_P(AnulacionTest, WhatIsLeftOfALine)
{
    // Two units of 100, stored while amounts are unit prices and while they
    // are not: each line reads as its invoice was stored, whatever the
    // setting says afterwards.
    QHash<bool, int> claves;
    for (const bool porCantidad : {true, false}) {
        configuracion->cantidadPorImporte = porCantidad;
        nueva(QStringLiteral("111"), clienteRut);
        item_factura *l = linea(QStringLiteral("Flete"), 100);
        l->Cantidad = 2;
        ASSERT_TRUE(f->salvo()) << cuadros();
        claves.insert(porCantidad, f->codigo);
    }
    const int k = claves.value(true);
    const struct {
        bool porCantidad;
        bool conIva;
        const char *saldo;
    } casos[] = {{true, true, "244.00"}, {true, false, "200.00"}, {false, true, "122.00"}, {false, false, "100.00"}};
    for (const auto &c : casos)
        for (const bool ahora : {true, false}) {
            configuracion->cantidadPorImporte = ahora;
            EXPECT_EQ(f->doy_saldoDeLinea(claves.value(c.porCantidad), 1, c.conIva).texto(2), QLatin1String(c.saldo))
                << c.porCantidad << c.conIva << ahora;
        }
    EXPECT_EQ(f->doySaldoCantidadDeLinea(k, 1).texto(2), QStringLiteral("2.00"));

    // A credit note of 50 (61 with VAT) and one unit; an annulled one counts
    // nothing.
    nota_directa(4, k, 1, 50, 1);
    nota_directa(5, k, 1, 30, 1, 22, 1);
    configuracion->cantidadPorImporte = true;
    EXPECT_EQ(f->doy_saldoDeLinea(k, 1, true).texto(2), QStringLiteral("183.00"));
    EXPECT_EQ(f->doy_saldoDeLinea(k, 1, false).texto(2), QStringLiteral("150.00"));
    EXPECT_EQ(f->doySaldoCantidadDeLinea(k, 1).texto(2), QStringLiteral("1.00"));
    EXPECT_EQ(f->doy_saldoDeLinea(k, 9, true).texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(f->doySaldoCantidadDeLinea(k, 9).texto(2), QStringLiteral("0.00"));
}

TEST_P(AnulacionTest, NextNumberByTheHighestStored)
{
    guardada();
    QString tipo;
    EXPECT_EQ(f->proximo_numero(true, 1, tipo), 2);
    EXPECT_EQ(tipo, QStringLiteral("111"));
    EXPECT_EQ(f->proximo_numero(false, 1, tipo), 1);
    EXPECT_EQ(tipo, QStringLiteral("101"));
    EXPECT_EQ(f->proximo_numero(true, 0, tipo), 1);
    EXPECT_EQ(tipo, QStringLiteral("XXX"));
}

TEST_P(AnulacionTest, TheNumberingFormNumbersTheCheckedProformasAndMarksEachRow)
{
    const QList<int> claves = tres_proformas();
    ASSERT_EQ(claves.size(), 3);
    dialogos->clear();
    TfrmNumerarDocumentos form({f.get(), n.get(), clientes.get(), monedas.get()});
    form.cargo_form(false);
    form.btnBuscar->click();
    EXPECT_EQ(form.lista->topLevelItemCount(), 0);
    EXPECT_FALSE(form.btnNumerar->isEnabled());
    form.cargo_form(true);
    form.btnBuscar->click();
    ASSERT_EQ(form.lista->topLevelItemCount(), 3);
    EXPECT_TRUE(form.btnNumerar->isEnabled());
    EXPECT_EQ(cabeceras(form.lista), (QStringList{"Fecha", "Numero", "Cliente", "Tipo", "Total", "Referencia"}));
    miro(&form, QStringLiteral("frmNumerarDocumentos"));

    // The first two checked; the second is deleted meanwhile.
    form.lista->topLevelItem(0)->setCheckState(0, Qt::Checked);
    form.lista->topLevelItem(1)->setCheckState(0, Qt::Checked);
    exec(db(), QStringLiteral("delete from TR000043 where codigo = %1").arg(claves.at(1)));
    form.btnNumerar->click();
    const auto imagen = [&](int fila) {
        const qint64 clave = form.lista->topLevelItem(fila)->icon(0).cacheKey();
        for (int i = 1; i < form.lista->SmallImages.size(); ++i)
            if (form.lista->SmallImages.at(i).cacheKey() == clave)
                return i;
        return 0;
    };
    const struct {
        const char *numero;
        Qt::CheckState marca;
        int imagen;
    } esperado[] = {{"1", Qt::Unchecked, 2}, {"0", Qt::Checked, 1}, {"0", Qt::Unchecked, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.lista->topLevelItem(i)->text(1), QLatin1String(esperado[i].numero));
        EXPECT_EQ(form.lista->topLevelItem(i)->checkState(0), esperado[i].marca);
        EXPECT_EQ(imagen(i), esperado[i].imagen);
    }
    EXPECT_TRUE(form.btnNumerar->isEnabled());
    EXPECT_EQ(filas(QStringLiteral("select codigo, numero from TR000043 order by codigo")),
              (QStringList{QStringLiteral("%1|1").arg(claves.at(0)), QStringLiteral("%1|0").arg(claves.at(2))}));
    EXPECT_EQ(ws->count(Route::EDoc), 1);

    // No CAE range left: the form tells why as information, after the
    // claim has rolled back, and the row stays without a number.
    exec(db(), QStringLiteral("delete from DGI00005"));
    config->cargo();
    dialogos->clear();
    form.lista->topLevelItem(2)->setCheckState(0, Qt::Checked);
    form.btnNumerar->click();
    const QStringList avisos = dialogos->texts(orv::MsgKind::Information);
    ASSERT_EQ(avisos.size(), 1) << cuadros();
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("No se encontro CAE valido"))) << cuadros();
    EXPECT_EQ(form.lista->topLevelItem(2)->text(1), QStringLiteral("0"));
    EXPECT_EQ(filas(QStringLiteral("select codigo, numero from TR000043 order by codigo")),
              (QStringList{QStringLiteral("%1|1").arg(claves.at(0)), QStringLiteral("%1|0").arg(claves.at(2))}));
}

// The clerk chooses a row with the mouse, sorts the list by a header and
// goes on with the keys: the space bar ticks, and the arrows start from, the
// row chosen, wherever the sort took it; only that proforma is numbered.
TEST_P(AnulacionTest, TheNumberingFormsKeysActOnTheRowChosenBeforeASort)
{
    const QList<int> claves = tres_proformas();
    ASSERT_EQ(claves.size(), 3);
    dialogos->clear();
    TfrmNumerarDocumentos form({f.get(), n.get(), clientes.get(), monedas.get()});
    form.cargo_form(true);
    form.show();
    form.btnBuscar->click();
    TListViewEx *lista = form.lista;
    const auto columna = [lista](int c) {
        QStringList t;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            t << lista->topLevelItem(i)->text(c);
        return t;
    };
    ASSERT_EQ(columna(4), (QStringList{"122.00", "123.22", "124.44"}));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(lista->topLevelItem(0)).center() + QPoint(40, 0));
    // "Total" twice: descending, the chosen row last.
    QHeaderView *cabecera = lista->header();
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(4) + 5, cabecera->height() / 2));
    ASSERT_EQ(columna(4), (QStringList{"124.44", "123.22", "122.00"}));
    ASSERT_TRUE(lista->topLevelItem(2)->isSelected());

    QTest::keyClick(lista, Qt::Key_Space);
    QList<Qt::CheckState> marcas;
    for (int i = 0; i < 3; ++i)
        marcas << lista->topLevelItem(i)->checkState(0);
    EXPECT_EQ(marcas, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Checked}));
    QTest::keyClick(lista, Qt::Key_Up);
    EXPECT_EQ(lista->selectedItems(), QList<QTreeWidgetItem *>{lista->topLevelItem(1)});

    form.btnNumerar->click();
    EXPECT_EQ(columna(1), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(filas(QStringLiteral("select codigo, numero from TR000043 order by codigo")),
              (QStringList{QStringLiteral("%1|1").arg(claves.at(0)), QStringLiteral("%1|0").arg(claves.at(1)),
                           QStringLiteral("%1|0").arg(claves.at(2))}));
}

TEST_P(AnulacionTest, TheNumberingFormClosedPartWayNumbersNoMoreRows)
{
    const QList<int> claves = tres_proformas();
    ASSERT_EQ(claves.size(), 3);
    dialogos->clear();
    TfrmNumerarDocumentos form({f.get(), n.get(), clientes.get(), monedas.get()});
    ASSERT_NO_FATAL_FAILURE(muestro_tres_marcadas(form));
    // The clerk closes the form (Escape, "Cancelar" or the window's button)
    // once the first proforma is numbered: the other two stay proformas.
    QMetaObject::invokeMethod(
        &form, [&form] { form.reject(); }, Qt::QueuedConnection);
    form.btnNumerar->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(filas(QStringLiteral("select codigo, numero from TR000043 order by codigo")),
              (QStringList{QStringLiteral("%1|1").arg(claves.at(0)), QStringLiteral("%1|0").arg(claves.at(1)),
                           QStringLiteral("%1|0").arg(claves.at(2))}));
    EXPECT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(form.lista->topLevelItem(1)->checkState(0), Qt::Checked);
}

// Between rows the form answers the clerk, but what the clerk does then
// leaves the run alone: a search would empty the list of the rows checked,
// and sorting the list would move rows not yet reached above the one being
// numbered; either way those would stay proformas without a word. Every
// checked row is numbered, in the order the list had when the run began.
TEST_P(AnulacionTest, TheNumberingFormNumbersEveryCheckedRowWhateverTheClerkClicksPartWay)
{
    const struct {
        const char *nombre;
        std::function<void(TfrmNumerarDocumentos &)> clic;
    } casos[] = {
        {"Buscar", [](TfrmNumerarDocumentos &form) { form.btnBuscar->click(); }},
        {"orden por Total, descendente",
         [](TfrmNumerarDocumentos &form) {
             for (int vez = 0; vez < 2; ++vez)
                 emit form.lista->header()->sectionClicked(4);
         }},
    };
    int antes = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<int> claves = tres_proformas();
        ASSERT_EQ(claves.size(), 3);
        dialogos->clear();
        const int posteos = ws->count(Route::EDoc);
        TfrmNumerarDocumentos form({f.get(), n.get(), clientes.get(), monedas.get()});
        ASSERT_NO_FATAL_FAILURE(muestro_tres_marcadas(form));
        QMetaObject::invokeMethod(
            &form, [&form, clic = c.clic] { clic(form); }, Qt::QueuedConnection);
        form.btnNumerar->click();
        EXPECT_TRUE(form.btnBuscar->isEnabled());
        EXPECT_TRUE(form.btnNumerar->isEnabled());
        QStringList esperadas, enLista;
        for (int i = 0; i < 3; ++i)
            esperadas << QStringLiteral("%1|%2").arg(claves.at(i)).arg(antes + i + 1);
        EXPECT_EQ(filas(QStringLiteral("select codigo, numero from TR000043 where codigo >= %1 order by codigo")
                            .arg(claves.at(0))),
                  esperadas);
        EXPECT_EQ(ws->count(Route::EDoc), posteos + 3);
        for (int i = 0; i < form.lista->topLevelItemCount(); ++i)
            enLista << form.lista->topLevelItem(i)->text(5) + u'|' + form.lista->topLevelItem(i)->text(1);
        enLista.sort();
        EXPECT_EQ(enLista, esperadas);
        EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
        antes += 3;
    }
}

// Another workstation numbers, deletes or annuls the document after this one
// loaded it, or numbers it at the same moment (its transaction still open
// when this one starts). Numbering it here then claims no number, changes
// no row and posts nothing: the document keeps the one number the other
// workstation gave it, and a deleted or annulled one gets none.
TEST_P(AnulacionTest, ADocumentAnotherWorkstationNumberedOrRemovedMeanwhileIsNotNumberedAgain)
{
    enum class Hace { Numera, NumeraALaVez, Elimina, Anula };
    const struct {
        const char *nombre;
        bool nota; // a credit note without its number, else a proforma
        Hace hace;
    } casos[] = {
        {"proforma numerada", false, Hace::Numera},   {"proforma numerada a la vez", false, Hace::NumeraALaVez},
        {"proforma eliminada", false, Hace::Elimina}, {"proforma anulada", false, Hace::Anula},
        {"nota numerada", true, Hace::Numera},        {"nota numerada a la vez", true, Hace::NumeraALaVez},
        {"nota eliminada", true, Hace::Elimina},      {"nota anulada", true, Hace::Anula},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = c.nota ? QStringLiteral("TR000051") : QStringLiteral("TR000043");
        const QString letra = c.nota ? QStringLiteral("C") : QStringLiteral("F");
        const QString tipo = c.nota ? QStringLiteral("112") : QStringLiteral("111");
        int k = 0;
        if (c.nota) {
            k = nota_sin_numero(tipo);
            ASSERT_NE(k, 0);
        } else {
            nueva(tipo, clienteRut);
            f->proforma = true;
            linea(QStringLiteral("Flete"), 100);
            ASSERT_TRUE(f->salvo()) << cuadros();
            k = f->codigo;
            ASSERT_TRUE(f->cargo1(k));
        }
        ws->clearRequests();
        dialogos->clear();
        const int suNumero = 900 + k; // the number the other workstation claims

        // What the other workstation does, on its own connection: its claim
        // is the register row and the number in the document's row.
        const auto otro = [&](DBConn *conexion, const std::function<void()> &abierta) {
            TImpQuery q(conexion);
            Transaccion t(conexion);
            const QString donde = QStringLiteral(" where codigo = %1").arg(k);
            switch (c.hace) {
            case Hace::Numera:
            case Hace::NumeraALaVez:
                sql::ejecuto(q, {QStringLiteral("update ") + tabla + QStringLiteral(" set numero = numero") + donde});
                sql::ejecuto(q, {QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, estado, TipoDoc, "
                                                "CodigoDoc) values ('%1', 'A', %2, 'IN', '%3', %4)")
                                     .arg(tipo)
                                     .arg(suNumero)
                                     .arg(letra)
                                     .arg(k)});
                sql::ejecuto(q, {QStringLiteral("update ") + tabla +
                                 QStringLiteral(" set numero = %1, serie = 'A'").arg(suNumero) + donde});
                break;
            case Hace::Elimina:
                sql::ejecuto(q, {QStringLiteral("delete from ") + tabla + donde});
                break;
            case Hace::Anula:
                sql::ejecuto(q, {QStringLiteral("update ") + tabla + QStringLiteral(" set anulado = 1") + donde});
                break;
            }
            if (abierta)
                abierta();
            t.confirmo();
        };

        std::thread puesto;
        std::promise<void> abierto;
        if (c.hace == Hace::NumeraALaVez) {
            // Its transaction stays open a moment after its claim.
            puesto = std::thread([&] {
                std::unique_ptr<DBConn> conexion = openSecond();
                if (!conexion) {
                    abierto.set_value();
                    return;
                }
                try {
                    otro(conexion.get(), [&] {
                        abierto.set_value();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    });
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "the other workstation: " << e.what();
                }
            });
            ASSERT_EQ(abierto.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        } else {
            otro(db(), {});
        }
        const QStringList antes = c.hace == Hace::NumeraALaVez ? QStringList() : todo();

        int nro = 0;
        bool numerado = true;
        try {
            numerado = c.nota ? n->numerar(nro) : f->numerar(nro);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        if (puesto.joinable())
            puesto.join();
        EXPECT_FALSE(numerado);
        EXPECT_EQ(c.nota ? n->numero : f->numero, 0);
        EXPECT_EQ(ws->count(Route::EDoc), 0);
        EXPECT_FALSE(db()->inTransaction());
        const bool numeradaAlla = c.hace == Hace::Numera || c.hace == Hace::NumeraALaVez;
        EXPECT_EQ(filas(QStringLiteral("select numero from DGI00002 where TipoDoc = '%1' and CodigoDoc = %2")
                            .arg(letra)
                            .arg(k)),
                  numeradaAlla ? QStringList{QString::number(suNumero)} : QStringList());
        const QStringList fila = filas(QStringLiteral("select numero from %1 where codigo = %2").arg(tabla).arg(k));
        EXPECT_EQ(fila, c.hace == Hace::Elimina ? QStringList()
                        : numeradaAlla          ? QStringList{QString::number(suNumero)}
                                                : QStringList{"0"});
        if (!antes.isEmpty()) {
            EXPECT_EQ(todo(), antes);
        }
    }
}

} // namespace
