// SPDX-License-Identifier: LicenseRef-Orvelina
// The rows the client-account screens show, without a view, on both
// engines: a statement adds what it shows of each document (to the cent),
// and the receipt lines on account are those that name no invoice, of live
// receipts, each with its client's name.
#include "recibotest.h"

#include "billing/cuentacorriente.h"

namespace {

class CuentaFilasTest : public ReciboTest {};
ORV_DB_TEST_SUITE(CuentaFilasTest);

// Two invoices of 100.004: each shows 100.00, and the running and final
// balances are the sums of what is shown (200.00, never 200.01); with no
// first day the period is open at the start.
TEST_P(CuentaFilasTest, StatementAddsWhatItShowsOfEachDocument)
{
    const int a = factura_guardada({100});
    const int b = factura_guardada({100});
    exec(db(), QStringLiteral("update TR000043 set total = 100.004 where codigo in (%1, %2)").arg(a).arg(b));
    nuevo_recibo(1, clienteRut);
    item(0, 0.004);
    ASSERT_TRUE(r->salvo()) << cuadros();

    estado->inicializar();
    estado->cargo(QDate(), kFecha, clienteRut, 858, false);
    estado->ordenar();
    estado->calcularSaldoFinal();
    QStringList saldos;
    for (const QStringList &fila : estado->filas_porFecha())
        saldos << fila.value(3) + u'|' + fila.value(4) + u'|' + fila.value(5);
    EXPECT_EQ(saldos, (QStringList{"100.00|-|100.00", "100.00|-|200.00", "-|0.00|200.00"}));
    EXPECT_EQ(estado->saldoFinal.texto(2), QStringLiteral("200.00"));

    // From the next day: all of it is the opening balance, shown on the
    // placeholder row.
    estado->inicializar();
    estado->cargo(kFecha.addDays(1), QDate(), clienteRut, 858, false);
    estado->calcularSaldoFinal();
    EXPECT_EQ(estado->filas_porFecha(), (QList<QStringList>{{"--", "--", "--", "--", "--", "         200.00"}}));
}

// An item on account is one that names no invoice, 0 or never set; an
// annulled receipt's are not listed; every client is named.
TEST_P(CuentaFilasTest, LinesOnAccountOfLiveReceipts)
{
    const int a = factura_guardada({1000});
    nuevo_recibo(1, clienteRut);
    item(a, 100);
    item(0, 250.5)->concepto = QStringLiteral("ANTICIPO");
    ASSERT_TRUE(r->salvo()) << cuadros();
    nuevo_recibo(2, clienteCedula);
    item(0, 40);
    ASSERT_TRUE(r->salvo()) << cuadros();
    nuevo_recibo(3, clienteRut);
    item(0, 999);
    r->anulado = 1;
    ASSERT_TRUE(r->salvo()) << cuadros();
    exec(db(), "update TR000047 set factura = NULL where numero = 2");

    QStringList filas;
    for (const QStringList &f : r->filas_lista_a_cuenta())
        filas << f.join(u'|');
    EXPECT_EQ(filas, (QStringList{"1|02/05/2024|IMPORTADORA DEL ESTE SRL||250.50|ANTICIPO",
                                  QStringLiteral("2|02/05/2024|MARÍA JOSÉ NÚÑEZ||40.00|A CUENTA")}))
        << engine().toStdString();
}

} // namespace
