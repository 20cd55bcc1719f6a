// SPDX-License-Identifier: LicenseRef-Orvelina
// Credit notes over the invoice's environment: the note and the statement
// object linked as the start-up factory links them, CAE ranges of the
// credit-note types, and two saved e-Facturas to credit.
#pragma once

#include "facturatest.h"

#include "billing/credito.h"
#include "billing/cuentacorriente.h"

class CreditoTest : public FacturaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A saved e-Factura of the RUT client, one line per amount at 22 %,
    // not posted (the service's requests are cleared after it).
    int factura_guardada(QList<double> importes);
    // A new note of the type for the client, dated kFecha, in pesos.
    void nueva_nota(const QString &tipo, int cliente);
    // A line crediting one line of an invoice (or the whole with item < 0),
    // taxed at 22 %.
    item_credito *linea_nota(int factura, int item, double importe, double cantidad = 1);
    // Note 40, stored without a number (no range had one when it was
    // saved): lineas lines of importe each on invoice factura, at 22 %.
    void nota_sin_numero(int factura, int lineas, const char *importe, const char *total)
    {
        exec(db(), QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, cliente, "
                                  "moneda, total, anulado) values (40, 0, '112', '', '2024-05-02', %1, 'IMPORTADORA', "
                                  "858, %2, 0)")
                       .arg(clienteRut)
                       .arg(QLatin1String(total)));
        for (int i = 0; i < lineas; ++i)
            exec(db(), QStringLiteral("insert into TR000052 (numero, item, factura, descripcion, iva, importe, "
                                      "TasaIVA, ivaIndicador, facturaItem, cantidad, precioUnitario) values "
                                      "(40, %1, %2, 'Bonificacion', 1, %3, 22, 3, 1, 1, %3)")
                           .arg(i)
                           .arg(factura)
                           .arg(QLatin1String(importe)));
    }
    QString saldo(int factura)
    {
        return filas(QStringLiteral("select saldo from TR000043 where codigo = %1").arg(factura)).value(0);
    }

    std::unique_ptr<feCuentaCorriente> estado;
    std::unique_ptr<credito> n;
};
