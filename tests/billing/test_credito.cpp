// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit note on both engines: a note on part of two invoices is saved
// whole, numbered, posted once and registered, and stores the invoices'
// balances by the one balance rule; annulling, editing or deleting it gives
// them back; a save that fails leaves nothing; what each invoice and line
// has been credited; the numbering of a saved note; the paper debit-note
// amounts and the lists.
#include "creditotest.h"
#include "fallaensentencia.h"
#include "qtprinters.h"

#include "efactura/tipos_doc_dgi.h"
#include "entry/relleno.h"
#include "entry/tlistviewex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTest>

namespace {

using Route = FakeEfactService::Route;

class CreditoDocTest : public CreditoTest {
protected:
    // Two invoices: A of 1000 and 500 (1830 with VAT), B of 2000 (2440);
    // a note on 400 of A's first line, 100 of its second and 1000 of B.
    void nota_sobre_dos_facturas()
    {
        a = factura_guardada({1000, 500});
        b = factura_guardada({2000});
        nueva_nota(QStringLiteral("112"), clienteRut);
        linea_nota(a, 1, 400, 2);
        linea_nota(a, 2, 100, 0.555);
        linea_nota(b, 1, 1000);
        n->adenda << QStringLiteral("Bonificacion acordada.");
    }
    // Note 1 of the RUT client, of 122 (100 and its VAT) on an invoice of
    // 1000, saved: what paper debit notes may charge of it.
    void nota_de_122()
    {
        a = factura_guardada({1000});
        nueva_nota(QStringLiteral("112"), clienteRut);
        linea_nota(a, -1, 100);
        ASSERT_TRUE(n->salvo());
    }
    // Another live note stored as such, in pesos.
    void otra_nota(int codigo, int numero, const char *tipo, int cliente, const char *total)
    {
        exec(db(),
             QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, cliente, "
                            "moneda, total, anulado) values (%1, %2, '%3', '', '2024-04-30', %4, 'X', 858, %5, 0)")
                 .arg(codigo)
                 .arg(numero)
                 .arg(QLatin1String(tipo))
                 .arg(cliente)
                 .arg(QLatin1String(total)));
    }
    // The notes a paper debit note of the client may charge: only note 1,
    // with that much left; nothing: none.
    void espero_libre(int cliente, const char *libre)
    {
        const orv::FilasLista lista = n->cargo_lista_Creditos({}, kFecha, 9, 858, cliente);
        if (!libre) {
            EXPECT_TRUE(lista.isEmpty());
            return;
        }
        ASSERT_EQ(lista.size(), 1);
        EXPECT_EQ(lista.at(0).textos.value(0).trimmed(), QLatin1String("1"));
        EXPECT_EQ(lista.at(0).textos.value(3).trimmed(), QLatin1String(libre));
    }
    int a = 0, b = 0;
};
ORV_DB_TEST_SUITE(CreditoDocTest);

TEST_P(CreditoDocTest, NoteOnTwoInvoicesIsNumberedPostedOnceAndStoresTheirBalances)
{
    nota_sobre_dos_facturas();
    const credito::Grabacion g = n->salvo();
    ASSERT_TRUE(g) << cuadros();
    const int k = n->codigo;
    ASSERT_GT(k, 0);
    EXPECT_EQ(n->numero, 1);
    EXPECT_EQ(n->Serie, QStringLiteral("A"));
    const QString clave = QString::number(k), fa = QString::number(a), fb = QString::number(b);

    EXPECT_EQ(filas("select numero, TipoCFE, serie, cod_cli, cliente, moneda, total, anulado from TR000051"),
              QStringList{"1|112|A|" + QString::number(clienteRut) + "|IMPORTADORA DEL ESTE SRL|858|1830|0"});
    EXPECT_EQ(
        filas("select numero, item, factura, facturaItem, cantidad, precioUnitario, importe, TasaIVA, iva, "
              "ivaIndicador from TR000052 order by item"),
        (QStringList{clave + "|0|" + fa + "|1|2|200|400|22|1|3", clave + "|1|" + fa + "|2|0.56|180.18018|100|22|1|3",
                     clave + "|2|" + fb + "|1|1|1000|1000|22|1|3"}));
    EXPECT_EQ(filas("select tipo, codigo, orden, texto from TR000065 where tipo = 'C'"),
              QStringList{"C|" + clave + "|0|Bonificacion acordada."});
    // No movement of the current account.
    EXPECT_EQ(cuenta("select count(*) from TR000045 where tipo = 'C'"), 0);

    // Balances by the rule: A 1830 - 610, B 2440 - 1220.
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    EXPECT_EQ(saldo(b), QStringLiteral("1220"));

    // Claimed once, posted once with the invoices' references, registered.
    EXPECT_EQ(filas("select TipoCFE, serie, numero, TipoDoc, CodigoDoc from DGI00002 where TipoDoc = 'C'"),
              QStringList{"112|A|1|C|" + clave});
    EXPECT_EQ(cuenta("select count(*) from DGI00002 where TipoDoc = 'C' and CodSeg is not null and CodSeg <> ''"), 1);
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    const FakeEfactService::Request r = ws->last(Route::EDoc);
    ASSERT_EQ(r.documents.size(), 1);
    EXPECT_EQ(r.documents.first().tipo, QStringLiteral("112"));
    EXPECT_EQ(r.documents.first().numero, 1);
    for (const char *parte : {"<TpoDocRef>111</TpoDocRef><Serie>A</Serie><NroCFERef>1</NroCFERef>",
                              "<TpoDocRef>111</TpoDocRef><Serie>A</Serie><NroCFERef>2</NroCFERef>",
                              "<MntPagar>1830.00</MntPagar>", "Bonificacion acordada."})
        EXPECT_TRUE(r.envelope.contains(QLatin1String(parte))) << parte << "\n" << r.envelope.toStdString();
    // The number is for the form to tell; the save shows nothing.
    EXPECT_EQ(g.avisos, QStringList{"Nota de Credito Nro: 1"});
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();

    // What has been credited, per invoice and per line.
    EXPECT_EQ(n->doy_valor_factura(a).texto(2), QStringLiteral("610.00"));
    EXPECT_EQ(n->doy_valor_factura(a, kFecha.addDays(-1)).texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(n->doy_monto_acreditado_de_factura(a, 1, true).texto(2), QStringLiteral("488.00"));
    EXPECT_EQ(n->doy_monto_acreditado_de_factura(a, 2, false).texto(2), QStringLiteral("100.00"));
    EXPECT_EQ(n->doy_monto_acreditado_de_factura(a, -1, false).texto(2), QStringLiteral("500.00"));
    EXPECT_EQ(n->doyCantidadAfectadaPorFacturaLinea(a, 1).texto(2), QStringLiteral("2.00"));
    EXPECT_EQ(n->doyCantidadAfectadaPorFacturaLinea(a, 2).texto(2), QStringLiteral("0.56"));
    EXPECT_EQ(n->doy_creditos_factura(a), QStringLiteral("1 - 1"));
    EXPECT_EQ(n->doy_creditos_factura_comoLista(b), QStringList{clave});
    EXPECT_TRUE(n->items.esta_repetidaFactura(a, -1));
    EXPECT_FALSE(n->items.esta_repetidaFactura(a, 1));
    EXPECT_FALSE(n->items.esta_repetidaFactura(b, -1));

    // Loaded back whole, each line with its invoice's number and series.
    ASSERT_TRUE(n->cargo(k));
    ASSERT_EQ(n->items.Count(), 3);
    EXPECT_EQ(n->get_item(2)->Numero, 2);
    EXPECT_EQ(n->get_item(2)->serie, QStringLiteral("A"));
    EXPECT_EQ(n->get_item(2)->tipoCFE, QStringLiteral("111"));
    EXPECT_EQ(n->doy_facturas_del_credito(), QStringLiteral("1-1-2"));
    EXPECT_EQ(n->adenda, QStringList{"Bonificacion acordada."});
    // Any line on the invoice line counts, not only the first on the invoice.
    EXPECT_TRUE(n->items.existe_facturaLinea(a, QStringLiteral("111"), 1));
    EXPECT_TRUE(n->items.existe_facturaLinea(a, QStringLiteral("111"), 2));
    EXPECT_FALSE(n->items.existe_facturaLinea(a, QStringLiteral("111"), 3));
    EXPECT_TRUE(n->items.existe_facturaLinea(a, QStringLiteral("111"), -1));
    EXPECT_FALSE(n->items.existe_facturaLinea(a, QStringLiteral("112"), -1));
    EXPECT_FALSE(n->cargo(k + 100));
}

// The database failing at each statement of a save in turn, as the same
// note is saved again and again from one window, new and then modified:
// each failure is told and leaves every row as it was, no number claimed;
// the save that works stores the note once and whole, with the balances.
TEST_P(CreditoDocTest, ASaveFailingAtAnyStatementLeavesEveryRowAndTheNextStoresItWhole)
{
    nota_sobre_dos_facturas();
    const auto recorro = [&] {
        const QStringList antes = todo();
        const int codigo = n->codigo, numero = n->numero;
        EXPECT_GT(fallo_cada_sentencia(
                      db(),
                      [&] {
                          const credito::Grabacion g = n->salvo();
                          return Intento{g.grabado, g.avisos.join(u'\n')};
                      },
                      [&] {
                          nada_cambio(antes);
                          EXPECT_EQ(n->codigo, codigo);
                          EXPECT_EQ(n->numero, numero);
                      }),
                  5);
    };
    recorro();
    const QString clave = QString::number(n->codigo), fa = QString::number(a), fb = QString::number(b);
    EXPECT_EQ(n->numero, 1);
    EXPECT_EQ(filas("select numero, serie, total, anulado from TR000051"), QStringList{"1|A|1830|0"});
    EXPECT_EQ(filas("select numero, item, factura, importe from TR000052 order by item"),
              (QStringList{clave + "|0|" + fa + "|400", clave + "|1|" + fa + "|100", clave + "|2|" + fb + "|1000"}));
    EXPECT_EQ(filas("select codigo, texto from TR000065 where tipo = 'C'"),
              QStringList{clave + "|Bonificacion acordada."});
    EXPECT_EQ(filas("select TipoCFE, numero, CodigoDoc from DGI00002 where TipoDoc = 'C'"),
              QStringList{"112|1|" + clave});
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    EXPECT_EQ(saldo(b), QStringLiteral("1220"));

    ASSERT_TRUE(n->cargo(n->codigo));
    n->items.Delete(2);
    n->adenda << QStringLiteral("Orden 56");
    recorro();
    EXPECT_EQ(filas("select numero, item, factura, importe from TR000052 order by item"),
              (QStringList{clave + "|0|" + fa + "|400", clave + "|1|" + fa + "|100"}));
    EXPECT_EQ(filas("select texto from TR000065 where tipo = 'C' order by orden"),
              (QStringList{"Bonificacion acordada.", "Orden 56"}));
    EXPECT_EQ(cuenta("select count(*) from DGI00002 where TipoDoc = 'C'"), 1);
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    EXPECT_EQ(saldo(b), QStringLiteral("2440"));

    // Annulled, and then deleted, the same way.
    n->anulado = 1;
    n->total = 0;
    recorro();
    EXPECT_EQ(filas("select numero, anulado from TR000051"), QStringList{"1|1"});
    EXPECT_EQ(saldo(a), QStringLiteral("1830"));
    const QStringList antes = todo();
    const int codigo = n->codigo;
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      const QString no = n->eliminar(codigo);
                      return Intento{no.isEmpty(), no};
                  },
                  [&] { nada_cambio(antes); }),
              3);
    EXPECT_EQ(cuenta("select count(*) from TR000051"), 0);
    EXPECT_EQ(cuenta("select count(*) from TR000052"), 0);
    EXPECT_EQ(saldo(a), QStringLiteral("1830"));
    EXPECT_EQ(saldo(b), QStringLiteral("2440"));

    // A note stored without a number numbered the same way.
    nota_sin_numero(a, 1, "100", "122");
    ASSERT_TRUE(n->cargo(40));
    const QStringList sinNumero = todo();
    int nro = 0;
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      n->ultimoEnvio = {};
                      const bool hecho = n->numerar(nro);
                      return Intento{hecho, hecho ? n->ultimoEnvio.errores.join(u'\n') : QStringLiteral("No")};
                  },
                  [&] {
                      nada_cambio(sinNumero);
                      EXPECT_EQ(n->numero, 0);
                  }),
              3);
    EXPECT_EQ(nro, 2);
    EXPECT_EQ(filas("select codigo, numero from TR000051"), QStringList{"40|2"});
    EXPECT_EQ(filas("select numero, CodigoDoc from DGI00002 where TipoDoc = 'C' order by numero"),
              (QStringList{"1|0", "2|40"}));
}

// The claim's register row holds the lock other workstations wait on until
// the commit: the note's header, lines and addenda are written before it.
TEST_P(CreditoDocTest, TheNumberIsClaimedAfterTheNotesOwnRowsAreWritten)
{
    nota_sobre_dos_facturas();
    QStringList alReclamar;
    numeracion->alReclamar = [&](int) {
        alReclamar = filas("select numero, total from TR000051") + filas("select count(*) from TR000052") +
                     filas("select count(*) from TR000065 where tipo = 'C'");
    };
    ASSERT_TRUE(n->salvo()) << cuadros();
    numeracion->alReclamar = nullptr;
    EXPECT_EQ(alReclamar, (QStringList{"0|1830", "3", "1"}));
    // The number reaches the header, and the balances count the note, in
    // the same save.
    EXPECT_EQ(filas("select numero, TipoCFE, serie from TR000051"), QStringList{"1|112|A"});
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    EXPECT_EQ(saldo(b), QStringLiteral("1220"));
}

TEST_P(CreditoDocTest, AnnullingEditingOrDeletingTheNoteGivesTheBalancesBack)
{
    const struct {
        const char *como;
        std::function<void()> deshago;
    } casos[] = {
        {"annulled",
         [this] {
             n->anulado = 1;
             n->total = 0;
             ASSERT_TRUE(n->salvo()) << cuadros();
         }},
        {"edited to no line",
         [this] {
             n->bajo_items();
             ASSERT_TRUE(n->salvo()) << cuadros();
         }},
        {"deleted", [this] { EXPECT_EQ(n->eliminar(n->codigo), QString()); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        nota_sobre_dos_facturas();
        ASSERT_TRUE(n->salvo()) << cuadros();
        ASSERT_EQ(saldo(a), QStringLiteral("1220"));
        const int posteos = ws->count(Route::EDoc);
        ASSERT_TRUE(n->cargo(n->codigo));
        c.deshago();
        EXPECT_EQ(saldo(a), QStringLiteral("1830"));
        EXPECT_EQ(saldo(b), QStringLiteral("2440"));
        EXPECT_EQ(n->doy_valor_factura(a).texto(2), QStringLiteral("0.00"));
        EXPECT_EQ(ws->count(Route::EDoc), posteos);
    }
    // The deleted note left nothing but its number, still taken.
    EXPECT_EQ(cuenta("select count(*) from TR000051 where anulado = 0"), 1);
    EXPECT_EQ(filas("select numero, CodigoDoc from DGI00002 where TipoCFE = '112' order by numero"),
              (QStringList{"1|" + filas("select codigo from TR000051 where numero = 1").value(0),
                           "2|" + filas("select codigo from TR000051 where numero = 2").value(0), "3|0"}));
}

TEST_P(CreditoDocTest, EditingTheNoteRebalancesTheInvoiceItNoLongerNames)
{
    nota_sobre_dos_facturas();
    n->items.Delete(2);
    ASSERT_TRUE(n->salvo()) << cuadros();
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    EXPECT_EQ(saldo(b), QStringLiteral("2440"));
    const int k = n->codigo;
    dialogos->clear();

    ASSERT_TRUE(n->cargo(k));
    n->get_item(0)->CodFact = b;
    n->get_item(1)->CodFact = b;
    const credito::Grabacion otra = n->salvo();
    ASSERT_TRUE(otra) << cuadros();
    EXPECT_TRUE(otra.avisos.isEmpty());
    EXPECT_EQ(n->codigo, k);
    EXPECT_EQ(n->numero, 1);
    EXPECT_EQ(saldo(a), QStringLiteral("1830"));
    EXPECT_EQ(saldo(b), QStringLiteral("1830"));
    // Saved again: no new number, no new post, no message.
    EXPECT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(dialogos->messages.isEmpty()) << cuadros();
}

// A clerk has a note open while it is deleted elsewhere: saving it must not
// write its lines under a note that no longer exists, nor take the credited
// amounts off the invoices again, nor close as saved.
TEST_P(CreditoDocTest, ANoteDeletedWhileOpenIsNotSavedOverNothing)
{
    nota_sobre_dos_facturas();
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int k = n->codigo;
    ASSERT_TRUE(n->cargo(k));
    // Deleted meanwhile, as another workstation would.
    ASSERT_EQ(n->eliminar(k), QString());
    ASSERT_EQ(saldo(a), QStringLiteral("1830"));

    n->get_item(0)->importe = 300;
    try {
        n->salvo();
        ADD_FAILURE() << "saved";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Otro puesto eliminó estos datos mientras se editaban: los cambios no se guardaron."));
    }
    EXPECT_EQ(n->codigo, k);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000051 where codigo = %1").arg(k)), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000052 where numero = %1").arg(k)), 0);
    EXPECT_EQ(saldo(a), QStringLiteral("1830"));
    EXPECT_EQ(saldo(b), QStringLiteral("2440"));
}

// A clerk has a note open while another workstation numbers it (a note
// stored without a number) or annuls it: saving the open copy must neither
// claim a second number for it nor undo the annulment.
TEST_P(CreditoDocTest, ANoteNumberedOrAnnulledElsewhereWhileOpenIsNotSavedOverIt)
{
    // Numbered elsewhere.
    a = factura_guardada({1000});
    nota_sin_numero(a, 1, "100", "122");
    ASSERT_TRUE(n->cargo(40));
    credito abierta(*n);
    int nro = 0;
    ASSERT_TRUE(n->numerar(nro)) << cuadros();
    ASSERT_EQ(nro, 1);
    abierta.adenda << QStringLiteral("Orden 55");
    try {
        abierta.salvo();
        ADD_FAILURE() << "saved";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La nota de credito fue numerada desde otro puesto y estos cambios no "
                                              "se guardaron. Ábrala de nuevo para cambiarla."));
    }
    EXPECT_EQ(abierta.numero, 0);
    EXPECT_EQ(filas("select numero, serie, TipoCFE from TR000051 where codigo = 40"), QStringList{"1|A|112"});
    EXPECT_EQ(cuenta("select count(*) from DGI00002 where TipoCFE = '112'"), 1);
    EXPECT_EQ(ws->count(Route::EDoc), 1);

    // Annulled elsewhere.
    nota_sobre_dos_facturas();
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int k = n->codigo;
    ASSERT_TRUE(n->cargo(k));
    credito otra(*n);
    otra.anulado = 1;
    otra.total = 0;
    ASSERT_TRUE(otra.salvo()) << cuadros();
    ASSERT_EQ(saldo(a), QStringLiteral("1830"));
    n->adenda << QStringLiteral("Orden 56");
    try {
        n->salvo();
        ADD_FAILURE() << "saved";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("La nota de credito fue anulada desde otro puesto y estos cambios no se guardaron."));
    }
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000051 where codigo = %1 and anulado = 1").arg(k)), 1);
    EXPECT_EQ(saldo(a), QStringLiteral("1830"));
    EXPECT_EQ(saldo(b), QStringLiteral("2440"));
}

TEST_P(CreditoDocTest, ANoteThatFailsLeavesNothingAndANewOneWithoutNumberIsNotSaved)
{
    nota_sobre_dos_facturas();
    // Invoices an export note may credit (used at the end).
    exec(db(), "update TR000043 set ClausulaVenta = 'FOB', ModVenta = 1, Via_Transp = 1 where codigo > 0");
    const QStringList antes = todo();
    for (const char *falla : {"lineas", "adenda", "saldos"}) {
        SCOPED_TRACE(falla);
        n->alSalvar = [falla](const char *paso) {
            if (qstrcmp(paso, falla) == 0)
                throw EOrvError(QStringLiteral("falla de prueba"));
        };
        EXPECT_THROW(n->salvo(), EOrvError);
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(n->codigo, 0);
        EXPECT_EQ(n->numero, 0);
        EXPECT_EQ(n->Serie, QString());
    }
    n->alSalvar = nullptr;

    // No range of the type: the clerk is told, nothing is written. (The
    // lines as an export note takes them, on invoices with export data.)
    n->TipoCFE = QStringLiteral("122");
    for (int i = 0; i < n->items.Count(); ++i)
        n->get_item(i)->ivaIndicador = 10;
    dialogos->clear();
    const credito::Grabacion g = n->salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(n->codigo, 0);
    EXPECT_EQ(g.avisos, (QStringList{"No se encontro CAE valido para tipo de Documento: 122. Verifique vencimiento y "
                                     "ultimo numero emitido.",
                                     "No se Pudo Numerar Nota de Credito"}));
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

// The database failing once the note is committed, while its CFE is being
// made: the note stays saved and numbered, told as not sent (to be sent
// again), instead of raising as if nothing had been saved.
TEST_P(CreditoDocTest, ACfeThatCannotBeMadeOnceTheNoteIsSavedIsToldAsNotSent)
{
    nota_sobre_dos_facturas();
    // The e-invoicing settings out of reach from the moment the note's rows
    // are written (committed with them).
    n->alSalvar = [&](const char *paso) {
        if (qstrcmp(paso, "saldos") == 0)
            exec(db(), "alter table DGI00004 rename to DGI00004_fuera");
    };
    credito::Grabacion g{false, {}};
    EXPECT_NO_THROW(g = n->salvo());
    n->alSalvar = nullptr;
    exec(db(), "alter table DGI00004_fuera rename to DGI00004");
    config->cargo();
    EXPECT_TRUE(g);
    EXPECT_EQ(n->numero, 1);
    EXPECT_EQ(filas("select numero from TR000051"), QStringList{"1"});
    EXPECT_TRUE(n->ultimoEnvio.errores.value(0).startsWith(
        QStringLiteral("La nota de credito se guardo, pero su CFE no se pudo enviar: ")))
        << cuadros();
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

// A note stored without a series (rows of older releases) is of series
// "A": the document picker finds it there, and in no other series.
TEST_P(CreditoDocTest, ANoteStoredWithoutSeriesIsFoundInSeriesA)
{
    a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100);
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int k = n->codigo;
    for (const char *guardada : {"''", "null"}) {
        exec(db(), QString("update TR000051 set serie = %1 where codigo = %2").arg(guardada).arg(k));
        EXPECT_EQ(n->doy_Codigo(QStringLiteral("112"), 1, QStringLiteral("A")), k) << guardada;
        EXPECT_EQ(n->doy_Codigo(QStringLiteral("112"), 1, QStringLiteral("B")), 0) << guardada;
    }
}

TEST_P(CreditoDocTest, DeleteTakesOnlyThatNoteAndIsRefusedWhileADebitNoteNamesIt)
{
    a = factura_guardada({1000});
    // Two notes numbered 1, of two types.
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100);
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int primera = n->codigo;
    nueva_nota(QStringLiteral("102"), clienteCedula);
    linea_nota(a, 1, 50);
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int segunda = n->codigo;
    ASSERT_EQ(filas("select numero from TR000051 order by codigo"), (QStringList{"1", "1"}));
    EXPECT_EQ(saldo(a), QStringLiteral("1037"));
    EXPECT_TRUE(n->existe(1, QStringLiteral("102"), 0, clienteCedula));
    EXPECT_FALSE(n->existe(1, QStringLiteral("142"), 0, 0));
    EXPECT_FALSE(n->existe(1, QStringLiteral("102"), 0, clienteRut));
    EXPECT_EQ(n->doy_Codigo(QStringLiteral("112"), 1, QStringLiteral("A")), primera);

    // A paper debit note on number 1 keeps both.
    exec(db(), "insert into TR000056 (numero, item, credito, descripcion, iva, importe) values (7, 1, 1, 'x', 0, 10)");
    const QStringList antes = todo();
    EXPECT_EQ(n->eliminar(primera), QStringLiteral(" La nota de Debito nro: 7 afecta la Nota de Credito.\n\r"));
    EXPECT_EQ(todo(), antes);

    // A debit note of one client names that client's note 1 only.
    exec(db(), "delete from TR000056");
    exec(db(), QStringLiteral("insert into TR000055 (numero, cliente) values (8, %1)").arg(clienteCedula));
    exec(db(), "insert into TR000056 (numero, item, credito, descripcion, iva, importe) values (8, 1, 1, 'x', 0, 10)");
    EXPECT_EQ(n->eliminar(segunda), QStringLiteral(" La nota de Debito nro: 8 afecta la Nota de Credito.\n\r"));
    EXPECT_EQ(n->eliminar(primera), QString());
    exec(db(), "delete from TR000055");

    exec(db(), "delete from TR000056");
    EXPECT_EQ(n->eliminar(primera), QString());
    EXPECT_EQ(filas("select codigo from TR000051"), QStringList{QString::number(segunda)});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000052 where numero = %1").arg(segunda)), 1);
    EXPECT_EQ(saldo(a), QStringLiteral("1159"));
    // A key that names no note deletes nothing.
    EXPECT_EQ(n->eliminar(primera), QString());
    EXPECT_EQ(cuenta("select count(*) from TR000051"), 1);
}

// The numbering form's list of unnumbered notes names their clients and
// types in statements whose count does not grow with the notes listed.
TEST_P(CreditoDocTest, UnnumberedNotesAreListedInStatementsThatDoNotGrowWithThem)
{
    int codigo = 100;
    const auto inserto = [&](int cuantas) {
        for (int i = 0; i < cuantas; ++i, ++codigo)
            exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, cliente, "
                                      "moneda, total, anulado) values (%1, 0, '%2', '', '2024-04-30', %3, 'X', 858, "
                                      "12.5, 0)")
                           .arg(codigo)
                           .arg(i % 2 ? QStringLiteral("112") : QStringLiteral("102"))
                           .arg(i % 2 ? clienteRut : clienteCedula));
    };
    const auto sentencias = [&](qsizetype &filas) {
        const qint64 antes = db()->sentencias();
        const orv::FilasLista l = n->cargo_lv_no_numeradas(0, 0);
        const qint64 hechas = db()->sentencias() - antes;
        filas = l.size();
        // Each row keeps its client's and its type's names.
        for (const orv::FilaLista &f : l) {
            const bool rut = f.textos.value(3) == sobre->tipos().doy_Nombre(QStringLiteral("112"));
            EXPECT_EQ(f.textos.value(3),
                      sobre->tipos().doy_Nombre(rut ? QStringLiteral("112") : QStringLiteral("102")));
            EXPECT_EQ(f.textos.value(2),
                      rut ? QStringLiteral("IMPORTADORA DEL ESTE SRL") : QStringLiteral("MARÍA JOSÉ NÚÑEZ"));
        }
        return hechas;
    };
    inserto(2);
    qsizetype pocas = 0, muchas = 0;
    const qint64 conPocas = sentencias(pocas);
    inserto(6);
    EXPECT_EQ(sentencias(muchas), conPocas);
    EXPECT_EQ(pocas, 2);
    EXPECT_EQ(muchas, 8);
}

// The numbering form numbers the checked rows in the list's order, so notes
// of one day come by key (the order they were saved in) on every engine,
// whatever order the rows are kept in: the earlier note takes the lower CFE
// number. A note of an earlier day still comes first.
TEST_P(CreditoDocTest, UnnumberedNotesOfOneDayAreListedInTheOrderTheyWereSaved)
{
    const struct {
        int codigo;
        const char *fecha;
    } guardadas[] = {{52, "2024-04-30"}, {50, "2024-04-30"}, {53, "2024-04-29"}, {51, "2024-04-30"}};
    for (const auto &g : guardadas)
        exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, cliente, "
                                  "moneda, total, anulado) values (%1, 0, '112', '', '%2', %3, 'X', 858, 12.5, 0)")
                       .arg(g.codigo)
                       .arg(QLatin1String(g.fecha))
                       .arg(clienteRut));
    // A row written again moves to the end of a PostgreSQL table.
    exec(db(), QStringLiteral("update TR000051 set total = 12.5 where codigo = 50"));
    QStringList claves;
    for (const orv::FilaLista &f : n->cargo_lv_no_numeradas(0, 0))
        claves << f.textos.value(0) + u' ' + f.textos.value(5);
    EXPECT_EQ(claves, (QStringList{"29/04/2024 53", "30/04/2024 50", "30/04/2024 51", "30/04/2024 52"}));
}

TEST_P(CreditoDocTest, ASavedNoteWithoutNumberIsNumberedAndSentWithIt)
{
    a = factura_guardada({1000});
    // A note stored without a number (an older workstation's).
    nota_sin_numero(a, 1, "100", "122");
    exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, cliente, moneda, "
                              "total, anulado) values (41, 0, '112', '', '2024-04-30', %1, 'IMPORTADORA', 858, 1.5, 1)")
                   .arg(clienteRut));

    // The numbering list, sortable.
    TListViewEx lista;
    lista.setColumnCount(6);
    lista.setDataType(4, ctNumber);
    lista.setColumnSorted(true);
    lleno_lista(&lista, n->cargo_lv_no_numeradas(clienteRut, 858));
    ASSERT_EQ(lista.topLevelItemCount(), 1);
    QStringList fila;
    for (int c = 0; c < 6; ++c)
        fila << lista.topLevelItem(0)->text(c);
    EXPECT_EQ(fila, (QStringList{"02/05/2024", "0", "IMPORTADORA DEL ESTE SRL", "NC de e-Factura", "122.00", "40"}));
    EXPECT_EQ(lista.topLevelItem(0)->data(0, Qt::UserRole).toInt(), 40);
    EXPECT_EQ(lista.topLevelItem(0)->checkState(0), Qt::Unchecked);
    lista.columna_pulsada(4);
    EXPECT_EQ(lista.topLevelItemCount(), 1);

    ASSERT_TRUE(n->cargo(40));
    int nro = 0;
    ASSERT_TRUE(n->numerar(nro)) << cuadros();
    EXPECT_EQ(nro, 1);
    EXPECT_EQ(filas("select numero, serie, TipoCFE from TR000051 where codigo = 40"), QStringList{"1|A|112"});
    // Sent with its registered number, not 0.
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, 1);
    EXPECT_TRUE(ws->last(Route::EDoc).envelope.contains(QStringLiteral("<CAE_ID>90240001120</CAE_ID>")));
    EXPECT_FALSE(n->numerar(nro));
    EXPECT_TRUE(n->cargo_lv_no_numeradas(0, 0).isEmpty());

    // Sent again later: the same number.
    ASSERT_EQ(n->Envio_Dgi(false), ESobre::Envio::Registrado) << cuadros();
    EXPECT_EQ(ws->last(Route::EDoc).documents.first().numero, 1);
}

// The number is written into the note after the claim; when that write
// fails, everything rolls back and the caller gets no number back either
// (the numbering form would show the row as numbered).
TEST_P(CreditoDocTest, ANumberingThatFailsAfterTheClaimGivesNoNumber)
{
    a = factura_guardada({1000});
    nota_sin_numero(a, 1, "100", "122");
    if (engine() == u"POSTGRESQL") {
        exec(db(), "create function falla_numero() returns trigger as $$ begin raise exception 'falla'; end $$ "
                   "language plpgsql");
        exec(db(), "create trigger falla_numero before update on TR000051 for each row when (new.numero > 0) "
                   "execute function falla_numero()");
    } else {
        exec(db(), "create trigger falla_numero before update on TR000051 when new.numero > 0 "
                   "begin select raise(abort, 'falla'); end");
    }
    const int registrados = cuenta("select count(*) from DGI00002");
    ASSERT_TRUE(n->cargo(40));
    int nro = 0;
    EXPECT_THROW(n->numerar(nro), std::exception);
    EXPECT_EQ(nro, 0);
    EXPECT_EQ(n->numero, 0);
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), registrados);
    EXPECT_EQ(filas("select numero from TR000051 where codigo = 40"), QStringList{"0"});
    EXPECT_EQ(ws->count(Route::EDoc), 0);
}

TEST_P(CreditoDocTest, AddendaSurvivesALoadAndSaveUnchanged)
{
    a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, -1, 100);
    const QString larga = QStringLiteral("Palabra ").repeated(31).trimmed(); // 247 characters
    n->adenda = {larga, QStringLiteral("Segunda linea")};
    ASSERT_TRUE(n->salvo()) << cuadros();
    const QStringList guardada = filas("select orden, texto from TR000065 where tipo = 'C' order by orden");
    ASSERT_EQ(guardada.size(), 3);
    ASSERT_TRUE(n->cargo(n->codigo));
    EXPECT_EQ(n->adenda.join(u' '), larga + QStringLiteral(" Segunda linea"));
    ASSERT_TRUE(n->salvo());
    EXPECT_EQ(filas("select orden, texto from TR000065 where tipo = 'C' order by orden"), guardada);
}

TEST_P(CreditoDocTest, TotalsOfTheLinesInMemory)
{
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(0, -1, 100); // basic
    linea_nota(0, -1, 33.335)->ivaIndicador = 2;
    item_credito *exenta = linea_nota(0, -1, 50);
    exenta->iva = false;
    exenta->ivaIndicador = 1;
    EXPECT_EQ(n->subtotal().texto_exacto(), QStringLiteral("183.335"));
    EXPECT_EQ(n->subtotalex().texto_exacto(), QStringLiteral("50"));
    EXPECT_EQ(n->subtotalgr().texto_exacto(), QStringLiteral("133.335"));
    EXPECT_EQ(n->subtotalgrBas().texto_exacto(), QStringLiteral("100"));
    EXPECT_EQ(n->subtotalgrMin().texto_exacto(), QStringLiteral("33.335"));
    EXPECT_EQ(n->doy_subtotal_enMemoria(7).texto_exacto(), QStringLiteral("0"));
    // 22 % of 100, 10 % of 33.335 to the cent (ties to even).
    EXPECT_EQ(n->doy_iva_enMemoria(3).texto(2), QStringLiteral("22.00"));
    EXPECT_EQ(n->doy_iva_enMemoria(2).texto(2), QStringLiteral("3.33"));
    EXPECT_EQ(n->iva().texto(2), QStringLiteral("25.33"));
}

TEST_P(CreditoDocTest, TheVatInMemoryTakesTheRatesOfTheNotesDate)
{
    // The basic rate is 22 % until 2024 and 23 % from 2025 on.
    exec(db(), "update DGI00013 set hasta = '20241231' where codigo = 3");
    exec(db(), "insert into DGI00013 (codigo, orden, desde, hasta, tasa) values (3, 1, '20250101', '20500101', 23)");
    const struct {
        QDate fecha;
        const char *iva;
    } casos[] = {{kFecha, "22.00"}, {QDate(2025, 3, 1), "23.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        nueva_nota(QStringLiteral("112"), clienteRut);
        n->fecha = c.fecha.startOfDay();
        linea_nota(0, -1, 100);
        EXPECT_EQ(n->doy_iva_enMemoria(3).texto(2), QLatin1String(c.iva));
        EXPECT_EQ(n->iva().texto(2), QLatin1String(c.iva));
    }
}

TEST_P(CreditoDocTest, WhatIsLeftForPaperDebitNotesAndTheClientRepair)
{
    nota_de_122();
    ASSERT_FALSE(HasFatalFailure());
    // 122 less 20 of debit note 7 and 30 of debit note 8.
    exec(db(), "insert into TR000056 (numero, item, credito, importe) values (7, 1, 1, 20)");
    exec(db(), "insert into TR000056 (numero, item, credito, importe) values (8, 1, 1, 30)");
    EXPECT_EQ(n->calculo_saldo(1, 8).texto(2), QStringLiteral("102.00"));
    EXPECT_EQ(n->calculo_saldo(1, 0).texto(2), QStringLiteral("72.00"));
    EXPECT_EQ(n->calculo_saldo(9, 0).texto(2), QStringLiteral("0.00"));

    // The debit note being edited (8) takes 10 more, taxed: 102 - 12.20.
    const orv::FilasLista lineas{{{"1", "linea", "10.00", "X"}, orv::Marca::Ninguna, {}}};
    const orv::FilasLista lista = n->cargo_lista_Creditos(lineas, kFecha, 8, 858, clienteRut);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).textos, (QStringList{"1", "--", "         122.00", "          89.80"}));
    // Untaxed, the line takes its amount only: 102 - 10.
    EXPECT_EQ(
        n->cargo_lista_Creditos({{{"1", "linea", "10.00", ""}, orv::Marca::Ninguna, {}}}, kFecha, 8, 858, clienteRut)
            .value(0)
            .textos.value(3),
        QStringLiteral("          92.00"));
    EXPECT_TRUE(n->cargo_lista_Creditos(lineas, kFecha, 8, 840, clienteRut).isEmpty());

    // Notes stored under a name without a client code are moved to one.
    exec(db(), "update TR000051 set cod_cli = 0, cliente = 'VIEJO' where 1=1");
    EXPECT_EQ(orv::titulos(n->cargo_lv_creditos_sinCliente()), QStringList{"VIEJO"});
    n->set_nomCodCliente(QStringLiteral("VIEJO"), clienteRut, QStringLiteral("NUEVO"));
    EXPECT_EQ(filas("select cod_cli, cliente from TR000051"), QStringList{QString::number(clienteRut) + "|NUEVO"});
    EXPECT_TRUE(n->cargo_lv_creditos_sinCliente().isEmpty());
}

} // namespace

namespace {

TEST_P(CreditoDocTest, WhatAnAnnulledDebitNoteChargedIsFreeForPaperDebitNotesAgain)
{
    nota_de_122();
    ASSERT_FALSE(HasFatalFailure());
    // Of the note's 122, debit note 7 charged 22 and debit note 8 100.
    exec(db(), "insert into TR000056 (numero, item, credito, importe) values (7, 1, 1, 22)");
    exec(db(), "insert into TR000056 (numero, item, credito, importe) values (8, 1, 1, 100)");
    const struct {
        const char *anulado7, *anulado8;
        const char *libre; // what is left of the note; nothing: not offered
    } casos[] = {{"1", "1", "122.00"}, {"1", "0", "22.00"}, {"null", "1", "100.00"}, {"0", "null", nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.anulado7) + " " + c.anulado8);
        exec(db(), "delete from TR000055 where 1=1");
        for (const auto &[numero, anulado] : {std::pair{7, c.anulado7}, std::pair{8, c.anulado8}})
            exec(db(), QStringLiteral("insert into TR000055 (numero, fecha, cliente, moneda, total, anulado) values "
                                      "(%1, '2024-05-02', %2, 858, 0, %3)")
                           .arg(numero)
                           .arg(clienteRut)
                           .arg(QLatin1String(anulado)));
        EXPECT_EQ(n->calculo_saldo(1, 0).texto(2), QLatin1String(c.libre ? c.libre : "0.00"));
        espero_libre(clienteRut, c.libre);
    }
}

TEST_P(CreditoDocTest, ANoteWithoutNumberIsNotOfferedToPaperDebitNotes)
{
    nota_de_122();
    ASSERT_FALSE(HasFatalFailure());
    // A note of the client still without number: a debit line could name
    // it only as 0, which every such note shares.
    otra_nota(100, 0, "112", clienteRut, "50");
    EXPECT_EQ(orv::titulos(n->cargo_lista_Creditos({}, kFecha, 9, 858, clienteRut)), QStringList{"1"});
}

TEST_P(CreditoDocTest, WhatIsLeftOfANoteIsItsClientsWhenAnotherClientsNoteSharesItsNumber)
{
    nota_de_122();
    ASSERT_FALSE(HasFatalFailure());
    // The other client's note 1 is of another type (61), and that client's
    // debit note 7 charged 50 of it.
    otra_nota(100, 1, "102", clienteCedula, "61");
    exec(db(), QStringLiteral("insert into TR000055 (numero, fecha, cliente, moneda, total, anulado) values "
                              "(7, '2024-05-02', %1, 858, 50, 0)")
                   .arg(clienteCedula));
    exec(db(), "insert into TR000056 (numero, item, credito, importe) values (7, 1, 1, 50)");
    const struct {
        int cliente;
        const char *libre;
    } casos[] = {{clienteRut, "122.00"}, {clienteCedula, "11.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cliente);
        espero_libre(c.cliente, c.libre);
    }
}

TEST_P(CreditoDocTest, PaperPrintFillsTheTemplateWithEveryValueEscaped)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    n->empresa = QStringLiteral("Cía {Sur} \\ Norte");
    linea_nota(a, 1, 400)->descripcion = QStringLiteral("Flete {parcial}");
    item_credito *exenta = linea_nota(a, 2, 100);
    exenta->descripcion = QStringLiteral("Seguro \\ exento");
    exenta->iva = false;
    exenta->ivaIndicador = 1;
    exenta->TasaIVA = 0;
    n->total = 588;
    ASSERT_TRUE(n->salvo()) << cuadros();
    // The peso's sign, as a site keeps it.
    exec(dna, "update D0000010 set signo = '$' where codigo = 858");
    Tmonedas conSigno(dna, false);
    credito::Vinculos v = n->vinculos();
    v.monedas = &conSigno;
    n->vinculo(v);

    // The site's template, its name in other letter case.
    const QString carpeta = tempDir() + QStringLiteral("/impresion");
    QDir().mkpath(carpeta);
    const QString datos = QString::fromLocal8Bit(qgetenv("ORV_TEST_DATA")) + QStringLiteral("/credito/");
    ASSERT_TRUE(QFile::copy(datos + QStringLiteral("credito.rtf"), carpeta + QStringLiteral("/CREDITO.rtf")));
    ASSERT_TRUE(n->imprime_nota(carpeta));
    QFile salida(carpeta + QStringLiteral("/creditado.rtf")), esperado(datos + QStringLiteral("creditado.rtf"));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    EXPECT_EQ(salida.readAll().toStdString(), esperado.readAll().toStdString());
    salida.close();

    // No template: false, and the output is left empty.
    QFile::remove(carpeta + QStringLiteral("/CREDITO.rtf"));
    EXPECT_FALSE(n->imprime_nota(carpeta));
    EXPECT_EQ(QFileInfo(carpeta + QStringLiteral("/creditado.rtf")).size(), 0);
}

// A line at the minimum rate is taxed on paper as in its CFE: in the taxed
// column and subtotal, never also among the exempt ones; an export line is
// exempt. The two subtotals add up to the note's subtotal.
TEST_P(CreditoDocTest, PaperPrintPutsEachLineUnderItsOwnVatOnce)
{
    const int a = factura_guardada({1000, 1000, 1000, 1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 400)->descripcion = QStringLiteral("Basica");
    const struct {
        int item;
        const char *descripcion;
        double importe;
        int indicador;
        double tasa;
    } otras[] = {{2, "Minima", 200, 2, 10}, {3, "Exenta", 100, 1, 0}, {4, "Exportacion", 50, 10, 0}};
    for (const auto &o : otras) {
        item_credito *l = linea_nota(a, o.item, o.importe);
        l->descripcion = QLatin1String(o.descripcion);
        l->ivaIndicador = o.indicador;
        l->iva = o.indicador == 3; // as the form and the invoice's lines set it
        l->TasaIVA = o.tasa;
    }
    n->total = 858;
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int codigo = n->codigo;
    n->inicializo();
    ASSERT_TRUE(n->cargo(codigo));

    const QString carpeta = tempDir() + QStringLiteral("/tasas");
    QDir().mkpath(carpeta);
    QFile plantilla(carpeta + QStringLiteral("/credito.rtf"));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.write("{\\rtf1\n"
                    "[linea     ][importe_g ][importe_e ]\\par\n"
                    "[linea     ][importe_g ][importe_e ]\\par\n"
                    "[linea     ][importe_g ][importe_e ]\\par\n"
                    "[linea     ][importe_g ][importe_e ]\\par\n"
                    "Gr.[subtotalgr] Ex.[subtotalex] Sub.[subtotal  ] IVA[iva       ]\\par\n}");
    plantilla.close();
    ASSERT_TRUE(n->imprime_nota(carpeta));
    QFile salida(carpeta + QStringLiteral("/creditado.rtf"));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_EQ(salida.readAll().toStdString(),
              "{\\rtf1\n"
              "Basica          400.00              \\par\n"
              "Minima          200.00              \\par\n"
              "Exenta                      100.00  \\par\n"
              "Exportacion                  50.00  \\par\n"
              "Gr.    600.00   Ex.    150.00   Sub.    750.00   IVA    108.00  \\par\n}");
}

// A credit note reprinted after its client was taken out of the master
// still names the client it was issued to.
TEST_P(CreditoDocTest, AReprintNamesAClientNoLongerInTheMasterAsTheNoteWasIssued)
{
    const int a = factura_guardada({1000});
    nueva_nota(QStringLiteral("112"), clienteRut);
    linea_nota(a, 1, 100);
    n->total = 122;
    ASSERT_TRUE(n->salvo()) << cuadros();
    const int codigo = n->codigo;
    const QString nombre = clientes->doy_nombre(clienteRut);
    ASSERT_FALSE(nombre.isEmpty());
    exec(db(), QStringLiteral("delete from iclientes where codigo = %1").arg(clienteRut));
    ASSERT_TRUE(n->cargo(codigo));

    const QString carpeta = tempDir() + QStringLiteral("/reimpresion");
    QDir().mkpath(carpeta);
    QFile plantilla(carpeta + QStringLiteral("/credito.rtf"));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.write("{\\rtf1 [cliente                                  ]}");
    plantilla.close();
    ASSERT_TRUE(n->imprime_nota(carpeta));
    QFile salida(carpeta + QStringLiteral("/creditado.rtf"));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    const QString impreso = QString::fromLatin1(salida.readAll());
    EXPECT_TRUE(impreso.contains(nombre)) << impreso.toStdString();
}

} // namespace
