// SPDX-License-Identifier: LicenseRef-Orvelina
// Seeded random sequences of billing operations on both engines: invoices
// from CRTs and typed lines in pesos and dollars, proformas and their
// numbering, e-debit notes, credit notes, receipts, edits, annulments and
// deletes. After every step the stored data must still hold together: each
// invoice's stored balance is the balance rule and its movement its total, a
// CRT is flagged exactly while a live invoice links it, every number is in
// the register once and stays there, the client total, the invoices with
// balance and the statement agree with the balances, and a refused operation
// changes no row.
#include "recibotest.h"

#include "billing/saldos.h"
#include "common/error.h"
#include "entry/reglascredito.h"

#include <QRandomGenerator>

namespace {

class SecuenciasTest : public ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // two more CRTs, four in all to take and give back
        for (const char *numero : {"UY125", "UY126"}) {
            crts->inicializo();
            crts->Numero = QString::fromLatin1(numero);
            crts->empresa = 1;
            crts->remitente = clienteRut;
            crts->destinatario = clienteCedula;
            crts->Monto_Flete = 1000;
            ASSERT_NO_THROW(crts->salvo());
        }
    }

    // Default-seeded here; the test reseeds it at the start of each sequence, so a given seed
    // always draws the same steps.
    QRandomGenerator azar;
    // Register rows seen at the previous check. Nothing clears it between seeds, so a later
    // sequence is also checked against rows kept from earlier ones.
    QStringList registroAntes;
    // Text log of the steps of the current sequence. It is cleared for each seed and printed only
    // when a sequence fails.
    QStringList pasos;

    // Inclusive on both ends: bounded(n) gives 0..n-1, so entre(0, 2) yields 0, 1 or 2, and a test
    // of == 0 has odds of one in three. It needs b >= a.
    int entre(int a, int b) { return a + int(azar.bounded(b - a + 1)); }
    // An amount in whole cents from 10.00 (1000 / 100) to 500.00 (50000 / 100).
    double importe() { return entre(1000, 50000) / 100.0; }
    template <typename T>
    T uno(const QList<T> &l)
    {
        // An empty list would call entre(0, -1), so every caller checks isEmpty first.
        return l[entre(0, int(l.size()) - 1)];
    }

    // Reads the first column of each row as an int. The queries passed here select a single key
    // column.
    QList<int> claves(const QString &sql)
    {
        QList<int> r;
        for (const QString &s : filas(sql))
            r << s.toInt();
        return r;
    }
    // Numbered, not annulled invoices in one currency. Proformas have numero 0 and are left out,
    // so they are never credited, debited or paid here.
    QList<int> facturas_vivas(int moneda)
    {
        return claves(QStringLiteral("select codigo from TR000043 where anulado = 0 and numero > 0 and moneda = %1 "
                                     "order by codigo")
                          .arg(moneda));
    }

    // A refused operation changes nothing.
    void sin_cambios(const QStringList &antes, const char *que)
    {
        // The full snapshot taken after the refusal must equal the one taken before it. On a
        // mismatch, filas_cambiadas shows the rows that differ.
        const QStringList despues = todo();
        EXPECT_EQ(antes, despues) << que << "\n" << filas_cambiadas(antes, despues);
    }

    void nueva_factura()
    {
        // 840 one time in three, 858 otherwise.
        const int moneda = entre(0, 2) == 0 ? 840 : 858;
        const bool proforma = entre(0, 3) == 0;
        // now and then an e-debit note charging more on a live invoice
        const QList<int> vivas = facturas_vivas(moneda);
        // A debit note needs a live invoice in the same currency to refer to. It is never a
        // proforma and is drawn one time in five.
        const bool debito = !proforma && !vivas.isEmpty() && entre(0, 4) == 0;
        nueva(debito ? QStringLiteral("113") : QStringLiteral("111"), clienteRut);
        f->moneda = moneda;
        f->proforma = proforma;
        if (debito) {
            const QStringList d =
                filas(QStringLiteral("select numero, TipoCFE, serie from TR000043 where codigo = %1").arg(uno(vivas)));
            const QStringList c = d.value(0).split(u'|');
            f->agregarReferencia(c[0].toInt(), c[1], c[2]);
        }
        // A CRT counts as free when its facturado is null or 0.
        QList<int> libres =
            claves(QStringLiteral("select codigo from TR600004 where coalesce(facturado, 0) = 0 order by codigo"));
        if (!libres.isEmpty() && entre(0, 1) == 0) {
            const int c = uno(libres);
            // Taking a CRT from the free list must succeed, and its freight line carries the CRT
            // code, which links the two.
            ASSERT_TRUE(f->crts.tomo_crt(*crts, c));
            linea(QStringLiteral("Flete CRT"), importe(), c);
        }
        // When no CRT line was added the count starts at 1, so the invoice is never saved empty.
        // Otherwise 0 to 2 extra lines are added.
        for (int i = entre(f->Count() == 0 ? 1 : 0, 2); i > 0; --i)
            linea(QStringLiteral("Gastos"), importe());
        // The step is logged before saving, so a failed save still shows up in the printed
        // sequence.
        pasos << QStringLiteral("%1 %2 %3").arg(f->TipoCFE).arg(moneda).arg(proforma);
        // A new document must always save. On failure the error and cuadros() are printed.
        const factura::Grabacion g = f->salvo();
        ASSERT_TRUE(g) << g.error.toStdString() << cuadros();
    }

    void edito_factura()
    {
        // Only a document without a number is open to changes of its lines
        // and CRTs.
        const QList<int> todas =
            claves(QStringLiteral("select codigo from TR000043 where anulado = 0 and numero = 0 order by codigo"));
        if (todas.isEmpty())
            return;
        const int k = uno(todas);
        ASSERT_TRUE(f->cargo(k));
        const int que = entre(0, 2);
        // A document with fewer than two lines always gets a line added instead, so removing a
        // line never starts from a single line.
        if (que == 0 || f->Count() < 2) {
            linea(QStringLiteral("Agregado"), importe());
        } else if (que == 1) {
            // a line out, with its CRT when it had one
            const int i = entre(0, f->Count() - 1);
            // A line tied to a CRT is removed together with every other line of that CRT and with
            // the CRT itself, so no line is left pointing at a CRT the document no longer holds.
            const int c = f->get_item(i)->crt;
            if (c != 0) {
                f->elimino_lineas_del_crt(c);
                f->del_crt(c);
            } else {
                f->Delete(i);
            }
            // Removing a CRT's lines can empty the document, so a line is added back before
            // saving.
            if (f->Count() == 0)
                linea(QStringLiteral("Otra"), importe());
        } else {
            QList<int> libres =
                claves(QStringLiteral("select codigo from TR600004 where coalesce(facturado, 0) = 0 order by codigo"));
            // With no free CRT the edit is dropped without logging or saving.
            if (libres.isEmpty())
                return;
            const int c = uno(libres);
            ASSERT_TRUE(f->crts.tomo_crt(*crts, c));
            linea(QStringLiteral("Flete CRT"), importe(), c);
        }
        // a proforma now and then saved as an invoice
        if (f->proforma && entre(0, 2) == 0)
            f->proforma = false;
        pasos << QStringLiteral("edito %1 (%2)%3").arg(k).arg(que).arg(f->proforma ? " proforma" : "");
        // An edit may be refused, so no success is asserted. A refusal is instead checked to have
        // left every row as it was.
        const QStringList antes = todo();
        const factura::Grabacion g = f->salvo();
        if (!g) {
            pasos << QStringLiteral("  rechazada: ") + g.error;
            sin_cambios(antes, "edit refused");
        }
    }

    void anulo_factura()
    {
        const QList<int> todas =
            claves(QStringLiteral("select codigo from TR000043 where anulado = 0 order by codigo"));
        if (todas.isEmpty())
            return;
        const int k = uno(todas);
        pasos << QStringLiteral("anulo factura %1").arg(k);
        const QStringList antes = todo();
        // anular returns an empty string on success and a message on refusal.
        const QString r = f->anular(k);
        if (!r.isEmpty()) {
            pasos << QStringLiteral("  rechazada: ") + r;
            sin_cambios(antes, "annulment refused");
        }
    }

    void elimino_factura()
    {
        // Any invoice may be chosen, annulled or numbered ones included. When proformas exist,
        // half the time one of them is picked.
        const QList<int> todas = claves(QStringLiteral("select codigo from TR000043 order by codigo"));
        const QList<int> proformas =
            claves(QStringLiteral("select codigo from TR000043 where numero = 0 order by codigo"));
        if (todas.isEmpty())
            return;
        const int k = !proformas.isEmpty() && entre(0, 1) == 0 ? uno(proformas) : uno(todas);
        pasos << QStringLiteral("elimino factura %1").arg(k);
        const QStringList antes = todo();
        const QString r = f->elimino(k);
        if (!r.isEmpty()) {
            pasos << QStringLiteral("  rechazada: ") + r;
            sin_cambios(antes, "delete refused");
        }
    }

    void numero_proforma()
    {
        const QList<int> todas =
            claves(QStringLiteral("select codigo from TR000043 where anulado = 0 and numero = 0 order by codigo"));
        if (todas.isEmpty())
            return;
        const int k = uno(todas);
        pasos << QStringLiteral("numero proforma %1").arg(k);
        // Numbering a proforma must always succeed. nro receives the number but is not checked.
        ASSERT_TRUE(f->cargo(k));
        int nro = 0;
        ASSERT_TRUE(f->numerar(nro)) << cuadros();
    }

    void nueva_nota_credito()
    {
        const int moneda = entre(0, 2) == 0 ? 840 : 858;
        const QList<int> vivas = facturas_vivas(moneda);
        if (vivas.isEmpty())
            return;
        nueva_nota(QStringLiteral("112"), clienteRut);
        n->moneda = moneda;
        // Zeroed before the lines are added and set from totales_credito once they are in.
        n->total = 0;
        QString cuales;
        // One or two lines. The same invoice can be drawn twice.
        for (int i = entre(1, 2); i > 0; --i) {
            const int k = uno(vivas);
            TImpQuery q(db());
            const Dinero saldo = saldo_de_factura(q, k);
            // Mostly within the balance, net of its VAT; now and then more.
            double neto = (saldo / Dinero::de_double(1.22)).redondeado(2).a_double();
            if (entre(0, 4) != 0)
                neto = entre(0, 1) == 0 ? neto : std::floor(neto * 100 * entre(1, 99) / 100) / 100;
            else
                neto += 50;
            // A balance of zero or less gives a net of zero or less, and that line is skipped.
            if (neto <= 0)
                continue;
            linea_nota(k, -1, neto);
            cuales += QStringLiteral(" %1:%2").arg(k).arg(neto);
        }
        // When every line was skipped, nothing is saved and nothing is logged.
        if (n->items.Count() == 0)
            return;
        // the total as the entry form shows and stores it
        n->total = totales_credito(*n).total.a_double();
        pasos << QStringLiteral("nota%1").arg(cuales);
        const QStringList antes = todo();
        // Only ESaldoInsuficiente counts as an allowed refusal. Any other failure fails the
        // assertion.
        try {
            const credito::Grabacion g = n->salvo();
            ASSERT_TRUE(g) << g.avisos.join(u'|').toStdString();
        } catch (const ESaldoInsuficiente &e) {
            pasos << QStringLiteral("  rechazada: ") + e.message();
            sin_cambios(antes, "credit note refused");
        }
    }

    void cambio_nota()
    {
        const QList<int> notas =
            claves(QStringLiteral("select codigo from TR000051 where anulado = 0 order by codigo"));
        if (notas.isEmpty())
            return;
        const int k = uno(notas);
        const int que = entre(0, 2);
        // que picks the action: 0 annuls, 1 deletes, 2 edits.
        pasos << QStringLiteral("nota %1 %2").arg(k).arg(que == 0 ? "anulo" : que == 1 ? "elimino" : "edito");
        const QStringList antes = todo();
        if (que == 2) {
            ASSERT_TRUE(n->cargo(k));
            // a line out, or a line more on an invoice it credits
            if (n->items.Count() > 1 && entre(0, 1) == 0) {
                // With more than one line, half the time a random line is dropped. Otherwise a
                // line of 1.00 to 50.00 is added on the invoice of the first line.
                n->items.Delete(entre(0, n->items.Count() - 1));
            } else {
                const int fact = n->get_item(0)->CodFact;
                linea_nota(fact, -1, entre(100, 5000) / 100.0);
            }
            // The total is recomputed after the lines change, as in a new note.
            n->total = totales_credito(*n).total.a_double();
            try {
                ASSERT_TRUE(n->salvo());
            } catch (const ESaldoInsuficiente &e) {
                pasos << QStringLiteral("  rechazada: ") + e.message();
                sin_cambios(antes, "credit note edit refused");
            }
        } else if (que == 0) {
            ASSERT_TRUE(n->cargo(k));
            // Annulment goes through the flag and a normal save, so the same balance refusal can
            // happen.
            n->anulado = 1;
            try {
                ASSERT_TRUE(n->salvo());
            } catch (const ESaldoInsuficiente &e) {
                pasos << QStringLiteral("  rechazada: ") + e.message();
                sin_cambios(antes, "credit note change refused");
            }
        } else {
            // eliminar returns a message on refusal, empty on success.
            const QString r = n->eliminar(k);
            if (!r.isEmpty()) {
                pasos << QStringLiteral("  rechazada: ") + r;
                sin_cambios(antes, "credit note delete refused");
            }
        }
    }

    void nuevo_recibo_azar()
    {
        const int moneda = entre(0, 2) == 0 ? 840 : 858;
        const QList<int> vivas = facturas_vivas(moneda);
        // The receipt takes the next free number from proximo_libre.
        nuevo_recibo(r->proximo_libre(), clienteRut);
        r->moneda = moneda;
        QString cuales;
        for (int i = vivas.isEmpty() ? 0 : entre(1, 2); i > 0; --i) {
            const int k = uno(vivas);
            // An invoice already on this receipt is skipped rather than paid twice.
            if (r->esta_factura(k))
                continue;
            TImpQuery q(db());
            // By default the full balance is paid. One time in five 10 more is paid. Otherwise,
            // half the time a floored share is paid: a balance of 200.00 at 25 gives floor(200 *
            // 25) / 100 = 50.00.
            double paga = saldo_de_factura(q, k).a_double();
            if (entre(0, 4) == 0)
                paga += 10;
            else if (entre(0, 1) == 0)
                paga = std::floor(paga * entre(1, 99)) / 100;
            if (paga <= 0)
                continue;
            item(k, paga);
            cuales += QStringLiteral(" %1:%2").arg(k).arg(paga);
        }
        // An on-account item (invoice 0) is added when no invoice item went in, and one time in
        // four besides.
        if (r->lineas.Count() == 0 || entre(0, 3) == 0) {
            const double a = importe();
            item(0, a);
            cuales += QStringLiteral(" cuenta:%1").arg(a);
        }
        // A single cash payment in the receipt's currency equals the item total, so payment and
        // items match.
        pago(QStringLiteral("EFECTIVO"), moneda, r->total().a_double());
        pasos << QStringLiteral("recibo %1%2").arg(r->numero).arg(cuales);
        const QStringList antes = todo();
        try {
            const recibo::Grabacion g = r->salvo();
            ASSERT_TRUE(g) << g.aviso.toStdString();
        } catch (const ESaldoInsuficiente &e) {
            pasos << QStringLiteral("  rechazado: ") + e.message();
            sin_cambios(antes, "receipt refused");
        }
    }

    void cambio_recibo()
    {
        const QList<int> recibos =
            claves(QStringLiteral("select numero from TR000046 where anulado = 0 order by numero"));
        if (recibos.isEmpty())
            return;
        const int k = uno(recibos);
        const int que = entre(0, 2);
        pasos << QStringLiteral("recibo %1 %2").arg(k).arg(que == 0 ? "anulo" : que == 1 ? "elimino" : "edito");
        const QStringList antes = todo();
        if (que == 2) {
            ASSERT_TRUE(r->cargo(k));
            // The receipt's payments are loaded along with it, so a save rewrites both from loaded
            // state.
            ASSERT_TRUE(pagos->cargo_pagos(k));
            // an item out, or one more of what an invoice it pays owes
            const int fact = r->get_item(0)->CodFact;
            if (r->lineas.Count() > 1 && entre(0, 1) == 0) {
                r->lineas.Delete(entre(0, r->lineas.Count() - 1));
            } else if (fact != 0) {
                TImpQuery q(db());
                const double resto = saldo_de_factura(q, fact).a_double();
                // One time in four the item grows by the whole balance plus 5, beyond what is
                // owed. Otherwise it grows by half the balance floored to cents: 80.15 gives
                // floor(4007.5) / 100 = 40.07.
                r->get_item(0)->importe += entre(0, 3) == 0 ? resto + 5 : std::floor(resto * 50) / 100;
            }
            try {
                ASSERT_TRUE(r->salvo());
            } catch (const ESaldoInsuficiente &e) {
                pasos << QStringLiteral("  rechazado: ") + e.message();
                sin_cambios(antes, "receipt edit refused");
            }
        } else if (que == 0) {
            ASSERT_TRUE(r->cargo(k));
            ASSERT_TRUE(pagos->cargo_pagos(k));
            r->anulado = 1;
            try {
                ASSERT_TRUE(r->salvo());
            } catch (const ESaldoInsuficiente &e) {
                pasos << QStringLiteral("  rechazado: ") + e.message();
                sin_cambios(antes, "receipt change refused");
            }
        } else {
            // Deleting a receipt has no refusal path here; it must succeed.
            ASSERT_TRUE(r->eliminar(k));
        }
    }

    // Everything the stored rows must agree on.
    void compruebo()
    {
        TImpQuery q(db());
        for (const QString &fila : filas(QStringLiteral("select codigo, numero, saldo from TR000043 "
                                                        "where anulado = 0 order by codigo"))) {
            const QStringList c = fila.split(u'|');
            const int k = c[0].toInt();
            // A proforma's stored balance must be zero. A numbered invoice's stored balance must
            // match saldo_de_factura. Both sides are compared as two-decimal text.
            const Dinero regla = c[1].toInt() == 0 ? Dinero() : saldo_de_factura(q, k);
            EXPECT_EQ(Dinero::de_double(c[2].toDouble()).texto(2), regla.texto(2)) << "balance of invoice " << k;
        }
        // A CRT's flag must be 1 exactly when some line of a non-annulled invoice carries its
        // code. Lines of annulled invoices do not hold it.
        EXPECT_EQ(filas(QStringLiteral("select c.codigo, coalesce(c.facturado, 0) from TR600004 c order by c.codigo")),
                  filas(QStringLiteral("select c.codigo, case when exists (select 1 from TR000063 l join TR000043 f "
                                       "on f.codigo = l.factura where l.cod_crt = c.codigo and f.anulado = 0) "
                                       "then 1 else 0 end from TR600004 c order by c.codigo")))
            << "CRT flags";
        // a movement for each live numbered invoice, of its total, and none else
        EXPECT_EQ(filas(QStringLiteral("select documento, numero, moneda, importe from TR000045 where tipo = 'F' "
                                       "order by documento")),
                  filas(QStringLiteral("select codigo, numero, moneda, total from TR000043 where anulado = 0 and "
                                       "numero > 0 order by codigo")))
            << "invoice movements";
        // every number in the register under its own document, and the
        // register never gives one back
        for (const auto &[t, letra] : {std::pair{"TR000043", "F"}, std::pair{"TR000051", "C"}})
            EXPECT_EQ(filas(QStringLiteral("select d.codigo from %1 d where d.numero > 0 and not exists (select 1 "
                                           "from DGI00002 r where r.TipoDoc = '%2' and r.CodigoDoc = d.codigo and "
                                           "r.TipoCFE = d.TipoCFE and r.serie = d.serie and r.numero = d.numero)")
                                .arg(QLatin1String(t), QLatin1String(letra))),
                      QStringList())
                << "numbers outside the register in " << t;
        const QStringList registro =
            filas(QStringLiteral("select TipoCFE, serie, numero from DGI00002 order by TipoCFE, serie, numero"));
        // Every row present at the previous check must still be in the register; rows may be added
        // but never removed.
        for (const QString &r : std::as_const(registroAntes))
            EXPECT_TRUE(registro.contains(r)) << "register lost " << r.toStdString();
        // The current register becomes the baseline for the next check.
        registroAntes = registro;
        // No TipoCFE, serie and number may be shared by two documents of the same table.
        for (const char *t : {"TR000043", "TR000051"})
            EXPECT_EQ(filas(QStringLiteral("select TipoCFE, serie, numero from %1 where numero > 0 "
                                           "group by TipoCFE, serie, numero having count(*) > 1")
                                .arg(QLatin1String(t))),
                      QStringList())
                << "numbers given twice in " << t;
        for (const int moneda : {858, 840}) {
            Dinero lista;
            for (const QString &fila : filas(QStringLiteral("select saldo from TR000043 where anulado = 0 and "
                                                            "numero > 0 and moneda = %1")
                                                 .arg(moneda)))
                if (fila.toDouble() > 0)
                    lista += Dinero::de_double(fila.toDouble());
            EXPECT_EQ(f->doy_saldoTotal_de_cliente(clienteRut, moneda).texto(2), lista.texto(2)) << moneda;
            Dinero listado;
            // The last text column of each listed row is its balance.
            for (const factura::Fila &fi : f->filas_facturas_con_saldo(clienteRut, moneda))
                listado += Dinero::de_texto(fi.textos.last().trimmed());
            EXPECT_EQ(listado.texto(2), lista.texto(2)) << "invoices with balance " << moneda;
            // The statement of all time ends at what the invoices owe less
            // what is on account.
            Dinero debe;
            // Unlike lista, this sums every live numbered balance, including zero and negative
            // ones.
            for (const QString &fila : filas(QStringLiteral("select codigo from TR000043 where anulado = 0 and "
                                                            "numero > 0 and moneda = %1")
                                                 .arg(moneda)))
                debe += saldo_de_factura(q, fila.toInt());
            estado->inicializar();
            // Null dates load the statement over all time.
            estado->cargo(QDate(), QDate(), clienteRut, moneda, false);
            estado->calcularSaldoFinal();
            EXPECT_EQ(estado->saldoFinal.texto(2), (debe - a_cuenta_de_cliente(q, clienteRut, moneda)).texto(2))
                << "statement " << moneda;
        }
    }
};
ORV_DB_TEST_SUITE(SecuenciasTest);

TEST_P(SecuenciasTest, RandomSequencesKeepTheStoredDataConsistent)
{
    // Four seeds run one after another on the same database. Nothing resets it in between, so each
    // later sequence starts from the rows the earlier ones left.
    for (const quint32 semilla : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(semilla);
        azar.seed(semilla);
        pasos.clear();
        // At most 45 steps. A sequence stops at the first failure, so its log ends at the step
        // that broke.
        for (int paso = 0; paso < 45 && !HasFailure(); ++paso) {
            // With ten outcomes, a new invoice is drawn two times in ten and each other action one
            // time in ten.
            const int que = entre(0, 9);
            switch (que) {
            case 0:
            case 1:
                nueva_factura();
                break;
            case 2:
                edito_factura();
                break;
            case 3:
                anulo_factura();
                break;
            case 4:
                elimino_factura();
                break;
            case 5:
                numero_proforma();
                break;
            case 6:
                nueva_nota_credito();
                break;
            case 7:
                cambio_nota();
                break;
            case 8:
                nuevo_recibo_azar();
                break;
            case 9:
                cambio_recibo();
                break;
            }
            // The web service requests and dialogs recorded during the step are cleared before the
            // checks run.
            ws->clearRequests();
            dialogos->clear();
            compruebo();
        }
        // A failure prints the steps of the failing sequence and skips the remaining seeds.
        if (HasFailure()) {
            ADD_FAILURE() << "steps of the sequence:\n" << pasos.join(u'\n').toStdString();
            break;
        }
    }
}

} // namespace
