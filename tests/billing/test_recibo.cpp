// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt on both engines: a receipt paying two invoices in part and an
// amount on account with a cheque and cash is saved whole with its
// instruments, numbered by the counter and stores the invoices' balances by
// the one balance rule; modifying it or deleting it (loaded or not) gives
// them back; a new receipt under a taken number changes nothing; a failed
// save leaves nothing; a receipt or credit note that no longer fits its
// invoice's balance when saved is refused whole, unless it takes no more
// than it stored; the amounts applied to an invoice, the lists, the
// instruments, the payment methods and the commission rates.
#include "fallaensentencia.h"
#include "recibotest.h"

#include "billing/comision.h"
#include "billing/forma_pago.h"
#include "billing/saldos.h"
#include "common/error.h"

#include "entry/relleno.h"

#include <QComboBox>

namespace {

class ReciboDocTest : public ReciboTest {
protected:
    // Invoices A (1000 + VAT: 1220) and B (2000 + VAT: 2440); receipt 1 pays
    // 500 of A, 1000 of B and 300 on account with a deferred cheque of 1000
    // and 800 in cash.
    void recibo_sobre_dos_facturas()
    {
        a = factura_guardada({1000});
        b = factura_guardada({2000});
        nuevo_recibo(1, clienteRut);
        item(a, 500);
        item(b, 1000);
        item(0, 300);
        pago(QStringLiteral("CHEQUE DIFERIDO"), 858, 1000, 1, QStringLiteral("A-123"), kFecha.addDays(30));
        pago(QStringLiteral("EFECTIVO"), 858, 800);
    }
    int nuevo_contador()
    {
        bool numera = false;
        return contadores->doy_nuevo_recibo(numera);
    }
    int a = 0, b = 0;
};
ORV_DB_TEST_SUITE(ReciboDocTest);

TEST_P(ReciboDocTest, PaysTwoInvoicesAndTheAccountAndGivesTheBalancesBackWhenChangedOrDeleted)
{
    recibo_sobre_dos_facturas();
    ASSERT_TRUE(r->salvo()) << cuadros();
    const QString fa = QString::number(a), fb = QString::number(b), cli = QString::number(clienteRut);
    const int na = f->doy_Numero(a), nb = f->doy_Numero(b);

    EXPECT_EQ(filas("select numero, cod_cli, moneda, total, anulado from TR000046"),
              QStringList{"1|" + cli + "|858|1800|0"});
    EXPECT_EQ(filas("select numero, item, concepto, factura, importe, comision from TR000047 order by item"),
              (QStringList{"1|1|CANCELACION DE FACTURA Nro: " + QString::number(na) + "|" + fa + "|500|2.5",
                           "1|2|CANCELACION DE FACTURA Nro: " + QString::number(nb) + "|" + fb + "|1000|2.5",
                           "1|3|A CUENTA|0|300|0"}));
    EXPECT_EQ(
        filas("select recibo, documento, IDBanco, numero, moneda, importe, tipocambio from C0000016 order by codigo"),
        (QStringList{"1|CHEQUE DIFERIDO|1|A-123|858|1000|0", "1|EFECTIVO|0||858|800|0"}));
    EXPECT_EQ(saldo(a), QStringLiteral("720"));
    EXPECT_EQ(saldo(b), QStringLiteral("1440"));
    EXPECT_EQ(r->facturas, (QStringList{fa, fb, "0"}));
    EXPECT_EQ(r->doy_facturas_del_recibo(), QStringLiteral("%1-%2-0").arg(na).arg(nb));
    EXPECT_EQ(nuevo_contador(), 2);
    EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();

    // Loaded again, with the invoices' numbers, and modified: B is no
    // longer paid and gets its balance back.
    ASSERT_TRUE(r->cargo(1));
    EXPECT_EQ(r->cliente, clienteRut);
    EXPECT_EQ(r->fecha.date(), kFecha);
    ASSERT_EQ(r->lineas.Count(), 3);
    EXPECT_EQ(r->get_item(1)->Numero, nb);
    EXPECT_EQ(r->get_item(1)->TipoCFE, QStringLiteral("111"));
    EXPECT_EQ(r->get_item(2)->Numero, 0);
    EXPECT_DOUBLE_EQ(r->total().a_double(), 1800);
    ASSERT_TRUE(pagos->cargo_pagos(1));
    r->lineas.Delete(1);
    ASSERT_TRUE(r->salvo()) << cuadros();
    EXPECT_EQ(saldo(a), QStringLiteral("720"));
    EXPECT_EQ(saldo(b), QStringLiteral("2440"));
    EXPECT_EQ(filas("select total from TR000046 where numero = 1"), QStringList{"800"});
    EXPECT_EQ(cuenta("select count(*) from TR000047"), 2);
    EXPECT_EQ(cuenta("select count(*) from C0000016 where recibo = 1"), 2);
    EXPECT_EQ(nuevo_contador(), 2);

    // Annulled, it pays nothing.
    r->anulado = 1;
    ASSERT_TRUE(r->salvo());
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    EXPECT_TRUE(r->estaAnulado(1));
    r->anulado = 0;
    ASSERT_TRUE(r->salvo());
    EXPECT_EQ(saldo(a), QStringLiteral("720"));

    // Deleted without loading it first: its stored items say which
    // invoices get their balance back.
    exec(db(),
         "insert into TR000045 (codigo, cod_cli, tipo, moneda, numero, importe) values (90, 1, 'R', 858, 1, 800)");
    r->inicializo();
    EXPECT_TRUE(r->eliminar(1));
    EXPECT_EQ(saldo(a), QStringLiteral("1220"));
    for (const char *t : {"TR000046", "TR000047", "C0000016", "TR000045 where tipo = 'R'"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    EXPECT_FALSE(r->existe(1));
    EXPECT_FALSE(r->cargo(1));
}

TEST_P(ReciboDocTest, ANewReceiptUnderATakenNumberChangesNothingAndTellsTheNextFreeOne)
{
    recibo_sobre_dos_facturas();
    ASSERT_TRUE(r->salvo()) << cuadros();
    const QStringList antes = todo();

    // Another clerk's new receipt 1, on invoice B only.
    nuevo_recibo(1, clienteCedula);
    item(b, 1440);
    pago(QStringLiteral("EFECTIVO"), 858, 1440);
    const recibo::Grabacion g = r->salvo();
    EXPECT_FALSE(g.grabado);
    EXPECT_EQ(g.aviso, "El número de recibo 1 ya fue tomado, quizás desde otro puesto, y este recibo no se guardó. "
                       "El próximo número libre es 2.");
    EXPECT_TRUE(dialogos->allTexts().isEmpty());
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(r->numero, 1);

    // The counter ahead of the stored receipts names its number.
    contadores->salvo(QStringLiteral("R"), 6);
    EXPECT_EQ(r->proximo_libre(), 7);
    dialogos->clear();
    r->numero = 7;
    ASSERT_TRUE(r->salvo()) << cuadros();
    EXPECT_EQ(saldo(b), QStringLiteral("0"));
    EXPECT_EQ(cuenta("select count(*) from TR000047 where numero = 1"), 3);

    // Only an explicit modify rewrites a receipt: loaded, it saves in place.
    ASSERT_TRUE(r->cargo(1));
    r->get_item(0)->importe = 600;
    ASSERT_TRUE(r->salvo()) << cuadros();
    EXPECT_EQ(saldo(a), QStringLiteral("620"));
    // A receipt loaded and given another number is a new one.
    r->numero = 7;
    EXPECT_FALSE(r->salvo());
    EXPECT_EQ(filas("select total from TR000046 where numero = 7"), QStringList{"1440"});
}

TEST_P(ReciboDocTest, AFailedSaveLeavesEveryRowAndTheCounterAsTheyWere)
{
    // The save fails after each of its steps in turn: every row stays.
    const auto falla_en_cada_paso = [this] {
        const QStringList antes = todo();
        for (const char *p : {"numero", "lineas", "pagos", "saldos"}) {
            SCOPED_TRACE(p);
            r->alSalvar = [p](const char *paso) {
                if (qstrcmp(paso, p) == 0)
                    throw EOrvError(QStringLiteral("falla simulada"));
            };
            EXPECT_THROW(r->salvo(), EOrvError);
            EXPECT_EQ(todo(), antes);
        }
        r->alSalvar = nullptr;
    };
    recibo_sobre_dos_facturas();
    falla_en_cada_paso();
    EXPECT_EQ(nuevo_contador(), 1);
    ASSERT_TRUE(r->salvo()) << cuadros();

    // A modify that fails keeps the stored receipt whole.
    ASSERT_TRUE(r->cargo(1));
    ASSERT_TRUE(pagos->cargo_pagos(1));
    r->lineas.Delete(0);
    pagos->Delete(0);
    falla_en_cada_paso();
}

// The database failing at each statement of a save in turn, as the same
// receipt is saved again and again from one window, new and then modified:
// each failure is told and leaves every row and the counter as they were;
// the save that works stores the receipt once and whole.
TEST_P(ReciboDocTest, ASaveFailingAtAnyStatementLeavesEveryRowAndTheNextStoresItWhole)
{
    recibo_sobre_dos_facturas();
    const auto salvo = [this] {
        const recibo::Grabacion g = r->salvo();
        return Intento{g.grabado, g.aviso};
    };
    const auto recorro = [&] {
        const QStringList antes = todo();
        EXPECT_GT(fallo_cada_sentencia(db(), salvo, [&] { nada_cambio(antes); }), 5);
    };
    recorro();
    const QString fa = QString::number(a), fb = QString::number(b);
    EXPECT_EQ(filas("select numero, total, anulado from TR000046"), QStringList{"1|1800|0"});
    EXPECT_EQ(filas("select numero, item, factura, importe from TR000047 order by item"),
              (QStringList{"1|1|" + fa + "|500", "1|2|" + fb + "|1000", "1|3|0|300"}));
    EXPECT_EQ(filas("select recibo, documento, importe from C0000016 order by codigo"),
              (QStringList{"1|CHEQUE DIFERIDO|1000", "1|EFECTIVO|800"}));
    EXPECT_EQ(filas("select codigo, saldo from TR000043 order by codigo"), (QStringList{fa + "|720", fb + "|1440"}));
    EXPECT_EQ(nuevo_contador(), 2);

    ASSERT_TRUE(r->cargo(1));
    ASSERT_TRUE(pagos->cargo_pagos(1));
    r->lineas.Delete(0);
    pagos->Delete(0);
    recorro();
    EXPECT_EQ(filas("select numero, item, factura, importe from TR000047 order by item"),
              (QStringList{"1|1|" + fb + "|1000", "1|2|0|300"}));
    EXPECT_EQ(filas("select recibo, documento, importe from C0000016 order by codigo"), QStringList{"1|EFECTIVO|800"});
    EXPECT_EQ(filas("select codigo, saldo from TR000043 order by codigo"), (QStringList{fa + "|1220", fb + "|1440"}));
    EXPECT_EQ(nuevo_contador(), 2);

    // Annulled, and then deleted, the same way.
    r->anulado = 1;
    recorro();
    EXPECT_EQ(filas("select numero, anulado from TR000046"), QStringList{"1|1"});
    EXPECT_EQ(filas("select codigo, saldo from TR000043 order by codigo"), (QStringList{fa + "|1220", fb + "|2440"}));
    r->anulado = 0;
    recorro();
    EXPECT_EQ(filas("select codigo, saldo from TR000043 order by codigo"), (QStringList{fa + "|1220", fb + "|1440"}));
    const QStringList antes = todo();
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      return Intento{r->eliminar(1), QStringLiteral("no eliminado")};
                  },
                  [&] { nada_cambio(antes); }),
              3);
    for (const char *t : {"TR000046", "TR000047", "C0000016", "TR000045 where tipo = 'R'"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(filas("select codigo, saldo from TR000043 order by codigo"), (QStringList{fa + "|1220", fb + "|2440"}));
}

// The forms check what a receipt pays or a note credits against the
// balance they read. Another workstation may pay, credit or annul the
// invoice before the clerk presses OK: the save reads the balance again, and
// a document that now takes more than the invoice owes, or takes from an
// annulled invoice, is refused whole with the reason. One that takes what
// is left is saved.
TEST_P(ReciboDocTest, ADocumentThatNoLongerFitsTheInvoicesBalanceWhenSavedIsRefusedWhole)
{
    enum class Otro { Cobra, Acredita, Anula };
    const struct {
        const char *nombre;
        bool nota;           // the clerk's document is a credit note (else a receipt)
        Otro otro;           // what another workstation did after the form's check
        const char *mensaje; // what the clerk is told; %1 the invoice's number
        double cabe;         // a net amount that still fits (0: none)
        const char *saldo;   // the balance stored after it
    } casos[] = {
        {"recibo, otro cobro", false, Otro::Cobra,
         "Importe mayor al saldo de la factura.\nFactura: %1. Saldo: 1020.00. Importe: 1220.00.\n"
         "El recibo no se guardó.",
         1020, "0"},
        {"recibo, otra nota", false, Otro::Acredita,
         "Importe mayor al saldo de la factura.\nFactura: %1. Saldo: 1098.00. Importe: 1220.00.\n"
         "El recibo no se guardó.",
         1098, "0"},
        {"recibo, factura anulada", false, Otro::Anula, "La factura %1 fue anulada.\nEl recibo no se guardó.", 0,
         nullptr},
        {"nota, otro cobro", true, Otro::Cobra,
         "Facturas con errores:\n\nFactura: %1 saldo insuficiente.\nSaldo: 1020.00. Afectado: 1220.00\n\n"
         "La nota de credito no se guardó.",
         500, "410"},
        {"nota, otra nota", true, Otro::Acredita,
         "Facturas con errores:\n\nFactura: %1 saldo insuficiente.\nSaldo: 1098.00. Afectado: 1220.00\n\n"
         "La nota de credito no se guardó.",
         500, "488"},
        {"nota, factura anulada", true, Otro::Anula,
         "Facturas con errores:\n\nFactura: %1 anulada.\n\nLa nota de credito no se guardó.", 0, nullptr},
    };
    int proximo = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        a = factura_guardada({1000});
        // The clerk's form reads the balance and offers all of it.
        ASSERT_EQ(f->calculo_saldo(a, QString(), 0), Dinero(1220));

        switch (c.otro) {
        case Otro::Cobra:
            nuevo_recibo(proximo++, clienteRut);
            item(a, 200);
            ASSERT_TRUE(r->salvo()) << cuadros();
            break;
        case Otro::Acredita:
            nueva_nota(QStringLiteral("112"), clienteRut);
            linea_nota(a, -1, 100);
            ASSERT_TRUE(n->salvo()) << cuadros();
            break;
        case Otro::Anula:
            ASSERT_EQ(f->anular(a), QString());
            break;
        }
        ws->clearRequests();
        dialogos->clear();

        // The clerk's document, as entered against the balance read.
        const auto guarda = [&](double neto) {
            if (c.nota) {
                nueva_nota(QStringLiteral("112"), clienteRut);
                linea_nota(a, -1, neto);
                return bool(n->salvo());
            }
            nuevo_recibo(proximo, clienteRut);
            item(a, neto);
            return bool(r->salvo());
        };
        const QStringList antes = todo();
        try {
            guarda(c.nota ? 1000 : 1220);
            ADD_FAILURE() << "saved";
        } catch (const ESaldoInsuficiente &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensaje).arg(f->doy_Numero(a)));
        }
        EXPECT_EQ(todo(), antes);
        EXPECT_TRUE(ws->requests().isEmpty());
        EXPECT_EQ(c.nota ? n->codigo : r->guardado(), 0);

        if (c.cabe > 0) {
            ASSERT_TRUE(guarda(c.cabe)) << cuadros();
            EXPECT_EQ(saldo(a), QString::fromLatin1(c.saldo));
            if (!c.nota)
                ++proximo;
        }
    }
}

// An invoice annulled while a receipt or a credit note still applied to it
// (older releases annulled so after asking) owes less than that document
// takes. Saved again taking no more of it (its date changed) the document is
// saved; taking more it is refused.
TEST_P(ReciboDocTest, ADocumentSavedAgainTakingNoMoreOfAnAnnulledInvoiceIsSaved)
{
    for (const bool nota : {false, true}) {
        SCOPED_TRACE(nota ? "nota" : "recibo");
        a = factura_guardada({1000});
        const auto guarda = [&](double neto, int dias) {
            if (nota) {
                n->fecha = kFecha.addDays(dias).startOfDay();
                n->items.get_item(0)->importe = neto;
                return bool(n->salvo());
            }
            r->fecha = kFecha.addDays(dias).startOfDay();
            r->lineas.get_item(0)->importe = neto;
            return bool(r->salvo());
        };
        if (nota) {
            nueva_nota(QStringLiteral("112"), clienteRut);
            linea_nota(a, -1, 500);
        } else {
            nuevo_recibo(1, clienteRut);
            item(a, 610);
        }
        ASSERT_TRUE(guarda(nota ? 500 : 610, 0)) << cuadros();
        exec(db(), QStringLiteral("update TR000043 set anulado = 1 where codigo = %1").arg(a));

        bool guardado = false;
        EXPECT_NO_THROW(guardado = guarda(nota ? 500 : 610, 1));
        EXPECT_TRUE(guardado) << cuadros();
        EXPECT_EQ(saldo(a), QStringLiteral("610"));
        const QStringList antes = todo();
        EXPECT_THROW(guarda(nota ? 600 : 700, 2), ESaldoInsuficiente);
        EXPECT_EQ(todo(), antes);
    }
}

// A clerk's form holds its own copy of the receipt. When another workstation
// deletes or annuls the receipt meanwhile, saving that copy would bring the
// receipt back, or undo the annulment, and its items would pay the invoices
// again. The save is refused and the stored rows stay as the other left
// them. A copy that annuls the receipt too, or one opened after the
// annulment, saves as before.
TEST_P(ReciboDocTest, ACopyOpenedBeforeAnotherWorkstationDeletedOrAnnulledTheReceiptIsNotSavedOverIt)
{
    // The other workstation: its own connection, and what a receipt's save
    // or delete works with on it.
    std::unique_ptr<DBConn> segunda = openSecond();
    factura facturaOtra(segunda.get());
    facturaOtra.vinculo(f->vinculos());
    feCuentaCorriente estadoOtro(segunda.get());
    estadoOtro.vinculo(&facturaOtra, &sobre->tipos());
    recibo otro(segunda.get());
    recibo::Vinculos v = r->vinculos();
    v.factura = &facturaOtra;
    v.cuenta = &estadoOtro;
    v.pagos = nullptr;
    otro.vinculo(v);

    enum class Otro { Elimina, Anula };
    const struct {
        const char *nombre;
        Otro otro;
        bool copiaAnula;     // the clerk's copy annuls it too
        const char *mensaje; // what the clerk is told; empty: saved
    } casos[] = {
        {"eliminado", Otro::Elimina, false, "El recibo 1 fue eliminado desde otro puesto y no se guardó."},
        {"eliminado, la copia lo anula", Otro::Elimina, true,
         "El recibo 1 fue eliminado desde otro puesto y no se guardó."},
        {"anulado", Otro::Anula, false, "El recibo 1 fue anulado desde otro puesto y estos cambios no se guardaron."},
        {"anulado, la copia lo anula", Otro::Anula, true, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(db(), QStringLiteral("delete from TR000046 where 1=1"));
        exec(db(), QStringLiteral("delete from TR000047 where 1=1"));
        exec(db(), QStringLiteral("delete from C0000016 where 1=1"));
        a = factura_guardada({1000});
        nuevo_recibo(1, clienteRut);
        item(a, 500);
        pago(QStringLiteral("EFECTIVO"), 858, 500);
        ASSERT_TRUE(r->salvo()) << cuadros();

        // The clerk opens it.
        ASSERT_TRUE(r->cargo(1));
        ASSERT_TRUE(pagos->cargo_pagos(1));
        recibo copia(*r);

        // Another workstation deletes or annuls it.
        if (c.otro == Otro::Elimina) {
            ASSERT_TRUE(otro.eliminar(1));
        } else {
            // An annulled receipt keeps no items.
            ASSERT_TRUE(otro.cargo(1));
            otro.lineas.Clear();
            otro.anulado = 1;
            ASSERT_TRUE(otro.salvo());
        }
        ASSERT_EQ(saldo(a), QStringLiteral("1220"));
        const QStringList antes = todo();

        // The clerk saves the copy.
        if (c.copiaAnula) {
            copia.lineas.Clear();
            copia.anulado = 1;
        } else {
            copia.get_item(0)->importe = 600;
        }
        const recibo::Grabacion g = copia.salvo();
        if (*c.mensaje) {
            EXPECT_FALSE(g.grabado);
            EXPECT_EQ(g.aviso, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(todo(), antes);
        } else {
            EXPECT_TRUE(g.grabado) << g.aviso.toStdString();
            EXPECT_EQ(filas("select numero, total, anulado from TR000046"), QStringList{"1|0|1"});
            EXPECT_EQ(saldo(a), QStringLiteral("1220"));
        }
    }

    // Annulled before the clerk opened it, it is the clerk's to restore.
    ASSERT_TRUE(r->cargo(1));
    item(a, 600);
    recibo reabre(*r);
    reabre.anulado = 0;
    ASSERT_TRUE(reabre.salvo());
    EXPECT_EQ(filas("select numero, total, anulado from TR000046"), QStringList{"1|600|0"});
    EXPECT_EQ(saldo(a), QStringLiteral("620"));
}

TEST_P(ReciboDocTest, TheCounterNeverGoesBack)
{
    a = factura_guardada({1000});
    for (const auto &[numero, siguiente] : {std::pair{5, 6}, std::pair{3, 6}, std::pair{12, 13}}) {
        SCOPED_TRACE(numero);
        nuevo_recibo(numero, clienteRut);
        item(a, 10);
        ASSERT_TRUE(r->salvo()) << cuadros();
        EXPECT_EQ(nuevo_contador(), siguiente);
    }
    EXPECT_EQ(r->doy_proximo_rec(), 13);
    EXPECT_EQ(saldo(a), QStringLiteral("1190"));
}

TEST_P(ReciboDocTest, AmountsAppliedToAnInvoiceCountOnlyLiveReceipts)
{
    EXPECT_EQ(r->doy_proximo_rec(), 1);
    a = factura_guardada({1000});
    const struct {
        int numero;
        QDate fecha;
        double importe;
        int anulado;
    } recibos[] = {{1, kFecha, 100, 0}, {2, kFecha.addDays(10), 200, 0}, {3, kFecha, 400, 1}};
    for (const auto &c : recibos) {
        nuevo_recibo(c.numero, clienteRut);
        r->fecha = c.fecha.startOfDay();
        r->anulado = c.anulado;
        item(a, c.importe);
        ASSERT_TRUE(r->salvo()) << cuadros();
    }
    EXPECT_DOUBLE_EQ(r->doy_valor_factura(a), 300);
    EXPECT_DOUBLE_EQ(r->doy_valor_factura(a, kFecha), 100);
    EXPECT_DOUBLE_EQ(r->monto_afectado_a_factura(a), 300);
    EXPECT_DOUBLE_EQ(r->doy_valor_factura(a + 100), 0);
    // The numbers include annulled receipts, one per item.
    EXPECT_EQ(r->doy_recibos_factura(a), QStringLiteral("1 - 2 - 3"));
    EXPECT_EQ(r->doy_recibos_factura_comoLista(a), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(r->estaAnulado(3));
    EXPECT_FALSE(r->estaAnulado(2));
    EXPECT_FALSE(r->estaAnulado(9));
    EXPECT_TRUE(r->esta_factura(a));
    EXPECT_FALSE(r->esta_factura(0));
    EXPECT_EQ(saldo(a), QStringLiteral("920"));
}

TEST_P(ReciboDocTest, ListsOfPaymentsOnAccountAndOfReceiptsWithoutAClientCode)
{
    a = factura_guardada({1000});
    nuevo_recibo(1, clienteRut);
    item(a, 100);
    item(0, 250.5)->concepto = QStringLiteral("ANTICIPO");
    ASSERT_TRUE(r->salvo());
    nuevo_recibo(2, clienteRut);
    r->anulado = 1;
    item(0, 999);
    ASSERT_TRUE(r->salvo());
    exec(dna, "update D0000010 set signo = '$' where codigo = 858");
    Tmonedas conSigno(dna, false);
    recibo::Vinculos v = r->vinculos();
    v.monedas = &conSigno;
    r->vinculo(v);

    const orv::FilasLista lista = r->cargo_lista_a_cuenta();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).textos,
              (QStringList{"1", "02/05/2024", "IMPORTADORA DEL ESTE SRL", "$", "250.50", "ANTICIPO"}));

    exec(db(), "update TR000046 set cod_cli = 0, cliente = 'VIEJO' where numero = 1");
    EXPECT_EQ(orv::titulos(r->cargo_lv_recibos_sinCliente()), QStringList{"VIEJO"});
    r->set_codCli_porNombre(QStringLiteral(" VIEJO "), QStringLiteral("O'NEILL SA"), clienteRut);
    EXPECT_EQ(filas("select cod_cli, cliente from TR000046 where numero = 1"),
              QStringList{QString::number(clienteRut) + "|O'NEILL SA"});
    EXPECT_TRUE(r->cargo_lv_recibos_sinCliente().isEmpty());
}

// Each line on account names its receipt's client: the master's name, or,
// with no client there (a receipt stored without a code, or a client taken
// out of the master), the name the receipt was issued to.
TEST_P(ReciboDocTest, PaymentsOnAccountNameTheirClientEvenWithoutOneInTheMaster)
{
    struct Caso {
        int numero;
        int cliente;
        const char *guardado;
    };
    const Caso casos[]{
        {1, clienteRut, "NOMBRE DE ANTES"}, {2, clienteCedula, "JUAN PEREZ VIEJO"}, {3, 0, "O'NEILL SA"}};
    for (const Caso &c : casos) {
        nuevo_recibo(c.numero, c.cliente > 0 ? c.cliente : clienteRut);
        item(0, 10 * c.numero);
        ASSERT_TRUE(r->salvo()) << cuadros();
        exec(db(), QStringLiteral("update TR000046 set cod_cli = %1, cliente = %2 where numero = %3")
                       .arg(c.cliente)
                       .arg(r->cons.StrQuoted(QString::fromLatin1(c.guardado)))
                       .arg(c.numero));
    }
    exec(db(), QStringLiteral("delete from iclientes where codigo = %1").arg(clienteCedula));

    QStringList nombres;
    for (const orv::FilaLista &f : r->cargo_lista_a_cuenta())
        nombres << f.textos.value(0) + u'|' + f.textos.value(2) + u'|' + f.textos.value(4);
    EXPECT_EQ(nombres,
              (QStringList{"1|IMPORTADORA DEL ESTE SRL|10.00", "2|JUAN PEREZ VIEJO|20.00", "3|O'NEILL SA|30.00"}));
}

TEST_P(ReciboDocTest, InstrumentsAreRewrittenUnderNewKeysAndReadInOrder)
{
    nuevo_recibo(4, clienteRut);
    pago(QStringLiteral("CHEQUE DIA"), 840, 100, 2, QStringLiteral("C'7"), QDate(), 40)->librador =
        QStringLiteral("O'HARA");
    pago(QStringLiteral("EFECTIVO"), 858, 50);
    exec(db(), "insert into C0000016 (codigo, recibo, documento) values (1, 3, 'EFECTIVO')");
    pagos->salvo(4);
    EXPECT_EQ(pagos->get_item(1)->codigo, 3);
    pagos->salvo(4);
    EXPECT_EQ(filas("select codigo, recibo, documento, numero, librador from C0000016 order by codigo"),
              (QStringList{"1|3|EFECTIVO|~|~", "2|4|CHEQUE DIA|C'7|O'HARA", "3|4|EFECTIVO||"}));
    EXPECT_EQ(pagos->proximo_id(), 4);

    ASSERT_TRUE(pagos->cargo_pagos(4));
    ASSERT_EQ(pagos->Count(), 2);
    EXPECT_EQ(pagos->detalle_documentos(), QStringLiteral("CHEQUE DIA"));
    EXPECT_EQ(pagos->doy_banco_del_pago(0), QStringLiteral("BANCO ÑANDÚ & CIA <SUR>"));
    EXPECT_EQ(pagos->doy_numero_del_pago(0), QStringLiteral("C'7"));
    EXPECT_FALSE(pagos->get_item(0)->vencimiento.isValid());
    EXPECT_DOUBLE_EQ(pagos->get_item(0)->tipocambio, 40);
    EXPECT_TRUE(pagos->get_item(0)->cliente.isEmpty());
    EXPECT_EQ(pagos->doy_banco_del_pago(2), QString());
    EXPECT_EQ(pagos->doy_numero_del_pago(2), QString());

    // Without instruments a save only deletes the receipt's rows.
    pagos->inicializar();
    EXPECT_EQ(pagos->detalle_documentos(), QString());
    pagos->salvo(4);
    EXPECT_EQ(cuenta("select count(*) from C0000016"), 1);
    EXPECT_FALSE(pagos->cargo_pagos(4));
    EXPECT_EQ(pagos->proximo_id(), 2);
}

// Cheques stored before banks were kept by code hold the bank's name only,
// which the deferred cheques listing shows. Saving their receipt again, as
// when one of its cheques is changed, keeps that name.
TEST_P(ReciboDocTest, ChequesStoredWithTheBanksNameKeepItWhenTheirReceiptIsSavedAgain)
{
    exec(db(), "insert into TR000046 (numero, fecha, cod_cli, moneda, total, anulado) "
               "values (9, '2024-05-02', " +
                   QString::number(clienteRut) + ", 858, 300, 0)");
    exec(db(), "insert into TR000047 (numero, item, concepto, factura, importe, comision) "
               "values (9, 1, 'A CUENTA', 0, 300, 0)");
    for (const char *cheque : {"1, 'BCO. O''HIGGINS', 'X-1', 100", "2, 'BCO. DEL ESTE', 'X-2', 200"})
        exec(db(), QStringLiteral("insert into C0000016 (codigo, banco, numero, importe, recibo, documento, moneda, "
                                  "tipocambio) values (%1, 9, 'CHEQUE DIFERIDO', 858, 0)")
                       .arg(QLatin1String(cheque)));
    ASSERT_TRUE(r->cargo(9));
    ASSERT_TRUE(pagos->cargo_pagos(9));
    ASSERT_EQ(pagos->Count(), 2);
    pagos->get_item(1)->importe = 250;
    item(0, 50);
    ASSERT_TRUE(r->salvo()) << cuadros();
    EXPECT_EQ(filas("select numero, banco, importe from C0000016 order by numero"),
              (QStringList{"X-1|BCO. O'HIGGINS|100", "X-2|BCO. DEL ESTE|250"}));
}

// A receipt printed or sent again names each cheque's bank as the deferred
// cheques listing does: the name an older row keeps, else the bank of its
// code.
TEST_P(ReciboDocTest, AReceiptsOutputsNameTheBankAChequeStoredWithItsNameKeeps)
{
    struct Caso {
        const char *banco; // the stored name; nullptr: none
        int idBanco;
        const char *esperado;
        const char *enXml;
    };
    const Caso casos[]{{"BCO. O'HIGGINS", 0, "BCO. O'HIGGINS", "BCO. O&apos;HIGGINS"},
                       {"BANCO REPUBLICA", 1, "BANCO REPUBLICA", "BANCO REPUBLICA"},
                       {nullptr, 2, "BANCO ÑANDÚ & CIA <SUR>", "BANCO ÑANDÚ &amp; CIA &lt;SUR&gt;"},
                       {nullptr, 0, "", ""}};
    exec(db(), "insert into TR000046 (numero, fecha, cod_cli, moneda, total, anulado) "
               "values (9, '2024-05-02', " +
                   QString::number(clienteRut) + ", 858, 400, 0)");
    exec(db(), "insert into TR000047 (numero, item, concepto, factura, importe, comision) "
               "values (9, 1, 'A CUENTA', 0, 400, 0)");
    int codigo = 0;
    for (const Caso &c : casos) {
        ++codigo;
        exec(db(), QStringLiteral("insert into C0000016 (codigo, banco, IDBanco, numero, importe, recibo, documento, "
                                  "moneda, tipocambio) values (%1, %2, %3, 'X-%1', 100, 9, 'CHEQUE DIFERIDO', 858, 0)")
                       .arg(codigo)
                       .arg(c.banco ? r->cons.StrQuoted(QString::fromUtf8(c.banco)) : QStringLiteral("null"))
                       .arg(c.idBanco));
    }
    ASSERT_TRUE(r->cargo(9));
    ASSERT_TRUE(pagos->cargo_pagos(9));
    ASSERT_EQ(pagos->Count(), int(std::size(casos)));
    const QString xml = r->xml_recibo();
    for (int i = 0; i < pagos->Count(); ++i) {
        EXPECT_EQ(pagos->doy_banco_del_pago(i), QString::fromUtf8(casos[i].esperado)) << i;
        EXPECT_TRUE(xml.contains(QStringLiteral("<Banco>%1</Banco>\n<Numero>X-%2</Numero>")
                                     .arg(QString::fromUtf8(casos[i].enXml))
                                     .arg(i + 1)))
            << i << xml.toStdString();
    }
}

TEST_P(ReciboDocTest, PaymentMethodsAndCommissionRatesTakeQuotedNames)
{
    forma_pago formas(dna);
    comision comisiones(db());
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    lleno_combo(&combo, formas.cargo_combo());
    EXPECT_EQ(combo.count(), 0);
    exec(dna, "insert into TR000049 (codigo, nombre) values ('EF', 'EFECTIVO')");
    exec(dna, "insert into TR000049 (codigo, nombre) values ('C''D', 'CHEQUE D''ANGELO')");
    lleno_combo(&combo, formas.cargo_combo());
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(formas.doy_nombre(QStringLiteral("C'D")), QStringLiteral("CHEQUE D'ANGELO"));
    EXPECT_EQ(formas.doy_codigo(QStringLiteral("CHEQUE D'ANGELO")), QStringLiteral("C'D"));
    EXPECT_EQ(formas.doy_codigo(QStringLiteral("NINGUNO")), QString());

    EXPECT_DOUBLE_EQ(comisiones.doy_valor(QStringLiteral("O'NEILL SA")), 0);
    comisiones.salvo(QStringLiteral("O'NEILL SA"), 2.5);
    comisiones.salvo(QStringLiteral("O'NEILL SA"), 3.75);
    comisiones.salvo(QStringLiteral("OTRA"), 1);
    EXPECT_DOUBLE_EQ(comisiones.doy_valor(QStringLiteral("O'NEILL SA")), 3.75);
    EXPECT_EQ(cuenta("select count(*) from TR000053"), 2);
}

// The settings keep a company's commission rate under its name as the
// company box shows it, which the transport program may pad with blanks;
// an invoice names the company as it was when the invoice was issued. The
// rate is found with or without those blanks, and a rate kept under the
// very name asked for comes first.
TEST_P(ReciboDocTest, ACommissionRateIsFoundWhateverBlanksPadTheCompanysName)
{
    comision comisiones(db());
    const QString nombre = QStringLiteral("TRANSPORTES DEL ESTE SA");
    const QString relleno = nombre + QStringLiteral("     ");
    const struct {
        const char *caso;
        QList<std::pair<QString, double>> guardadas;
        QString pedida;
        double tasa;
    } casos[] = {
        {"kept padded, asked as an older invoice names it", {{relleno, 2.5}}, nombre, 2.5},
        {"kept unpadded, asked padded", {{nombre, 4}}, relleno, 4},
        {"kept both ways, asked padded", {{nombre, 1}, {relleno, 3}}, relleno, 3},
        {"kept both ways, asked unpadded", {{nombre, 1}, {relleno, 3}}, nombre, 1},
        {"another company", {{QStringLiteral("OTRA SA"), 5}}, nombre, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(), "delete from TR000053");
        for (const auto &[empresa, valor] : c.guardadas)
            comisiones.salvo(empresa, valor);
        EXPECT_DOUBLE_EQ(comisiones.doy_valor(c.pedida), c.tasa);
    }
}

// An instrument's amount in the receipt's currency.
TEST(Pagos, AmountInTheReceiptsCurrency)
{
    const struct {
        int monedaPago;
        double importe, cambio;
        int monedaRecibo;
        double esperado;
    } casos[] = {
        {840, 100, 40, 858, 4000},
        {858, 4000, 40, 840, 100},
        {840, 100, 0, 858, 100},
        {858, 4000, 0, 840, 4000},
        {858, 4000, -1, 840, 4000},
        {840, 100, 40, 840, 100},
        {858, 1000, 3, 840, 333.3333333333333},
    };
    for (const auto &c : casos) {
        Pago p;
        p.moneda = c.monedaPago;
        p.importe = c.importe;
        p.tipocambio = c.cambio;
        EXPECT_DOUBLE_EQ(Pagos::Paso_a_moneda_recibo(p, c.monedaRecibo), c.esperado)
            << c.monedaPago << " " << c.importe << " " << c.cambio << " " << c.monedaRecibo;
    }
}

} // namespace
