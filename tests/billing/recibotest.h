// SPDX-License-Identifier: LicenseRef-Orvelina
// Receipts over the credit note's environment (its saved e-Facturas to pay
// and the statement that stores their balances): the receipt, its payment
// instruments, the counters and two banks, linked as the start-up factory
// links them.
#pragma once

#include "creditotest.h"

#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "masterdata/bancos.h"

class ReciboTest : public CreditoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new receipt of that number for the client, dated kFecha, in pesos,
    // without items or instruments.
    void nuevo_recibo(int numero, int cliente);
    // An item paying that amount of an invoice (0: on account).
    item_recibo *item(int factura, double importe);
    // An instrument of the receipt.
    Pago *pago(const QString &documento, int moneda, double importe, int banco = 0, const QString &numero = QString(),
               const QDate &vencimiento = QDate(), double cambio = 0);

    std::unique_ptr<::numeros> contadores;
    std::unique_ptr<::bancos> bancos;
    std::unique_ptr<Pagos> pagos;
    std::unique_ptr<recibo> r;
};
