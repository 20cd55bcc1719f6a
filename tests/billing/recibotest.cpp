// SPDX-License-Identifier: LicenseRef-Orvelina
#include "recibotest.h"

void ReciboTest::SetUp()
{
    CreditoTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    exec(dna, "insert into DUA00011 (codigo, nombre, nombre2, cod_brou, depo_latu) values "
              "(1, 'BANCO REPUBLICA', 'BROU', 1, 0)");
    exec(dna, "insert into DUA00011 (codigo, nombre, nombre2, cod_brou, depo_latu) values "
              "(2, 'BANCO ÑANDÚ & CIA <SUR>', 'SUR', 2, 0)");
    contadores = std::make_unique<::numeros>(db());
    bancos = std::make_unique<::bancos>(dna);
    pagos = std::make_unique<Pagos>(db(), bancos.get());
    r = std::make_unique<recibo>(db());
    recibo::Vinculos v;
    v.clientes = clientes.get();
    v.monedas = monedas.get();
    v.config = config.get();
    v.configuracion = configuracion.get();
    v.factura = f.get();
    v.cuenta = estado.get();
    v.pagos = pagos.get();
    v.numeros = contadores.get();
    r->vinculo(v);
}

void ReciboTest::TearDown()
{
    r.reset();
    pagos.reset();
    bancos.reset();
    contadores.reset();
    CreditoTest::TearDown();
}

void ReciboTest::nuevo_recibo(int numero, int cliente)
{
    r->inicializo();
    pagos->inicializar();
    r->numero = numero;
    r->cliente = cliente;
    r->moneda = 858;
    r->fecha = kFecha.startOfDay();
}

item_recibo *ReciboTest::item(int factura, double importe)
{
    item_recibo *i = r->add();
    i->CodFact = factura;
    i->importe = importe;
    i->comision = factura != 0 ? 2.5 : 0;
    if (factura != 0) {
        f->datos_CFE(factura, i->TipoCFE, i->Serie, i->Numero);
        i->concepto = QStringLiteral("CANCELACION DE FACTURA Nro: ") + QString::number(i->Numero);
    } else {
        i->concepto = QStringLiteral("A CUENTA");
    }
    return i;
}

Pago *ReciboTest::pago(const QString &documento, int moneda, double importe, int banco, const QString &numero,
                       const QDate &vencimiento, double cambio)
{
    Pago *p = pagos->add();
    p->documento = documento;
    p->moneda = moneda;
    p->importe = importe;
    p->IDBanco = banco;
    p->numero = numero;
    p->vencimiento = vencimiento.isValid() ? vencimiento.startOfDay() : QDateTime();
    p->tipocambio = cambio;
    return p;
}
