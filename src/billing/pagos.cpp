// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/pagos.h"

#include "common/dinero.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/bancos.h"

using namespace sql;

void Pago::inicializo() { *this = Pago(); }

Campos Pago::campos()
{
    return {tablas::C0000016,
            {{"codigo", codigo},
             {"recibo", recibo},
             {"documento", documento},
             {"IDBanco", IDBanco},
             {"banco", banco},
             {"numero", numero},
             {"moneda", moneda},
             {"vencimiento", vencimiento},
             {"importe", importe},
             {"tipocambio", tipocambio},
             {"sucursal", sucursal},
             {"librador", librador},
             {"nro_cuenta", nro_cuenta}}};
}

Pagos::Pagos(DBConn *db, ::bancos *bancos) : cons(db), bancos_(bancos) {}

Pagos::Pagos(const Pagos &otro) : EColeccion(), cons(otro.cons.Database), bancos_(otro.bancos_) { copio_items(otro); }

int Pagos::proximo_id() { return doy_entero(cons, {QStringLiteral("select max(codigo) from C0000016")}) + 1; }

bool Pagos::cargo_pagos(int recibo)
{
    Clear();
    for (abro(cons, lineas_select(Pago().campos(),
                                  {QStringLiteral("where recibo=") + num(recibo), QStringLiteral("order by codigo")}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, add()->campos());
    cons.Close();
    return Count() > 0;
}

void Pagos::eliminar(int recibo)
{
    ejecuto(cons, {QStringLiteral("delete from C0000016 where recibo=") + num(recibo)});
}

void Pagos::salvo(int recibo)
{
    // The keys given here go back if the rows do not stay.
    QList<int> antes;
    for (const Pago &p : *this)
        antes << p.codigo;
    try {
        Transaccion t(cons.Database);
        eliminar(recibo);
        for (Pago &p : *this) {
            p.codigo = proximo_codigo(cons, QStringLiteral("C0000016"), QStringLiteral("codigo"));
            p.recibo = recibo;
            actualizo_fila(cons, p.campos());
        }
        t.confirmo();
    } catch (...) {
        int i = 0;
        for (Pago &p : *this)
            p.codigo = antes.value(i++);
        throw;
    }
}

QString Pagos::detalle_documentos() const
{
    const Pago *p = get_item(0);
    return p ? p->documento : QString();
}

QString Pagos::doy_banco_del_pago(int i)
{
    const Pago *p = get_item(i);
    if (!p)
        return QString();
    // A cheque stored before banks were kept by code names its bank only by
    // the name it keeps (cleared when another bank is chosen for it), as the
    // deferred cheques listing shows it.
    if (!p->banco.trimmed().isEmpty())
        return p->banco.trimmed();
    return bancos_ ? bancos_->doy_nombre(p->IDBanco) : QString();
}

QString Pagos::doy_numero_del_pago(int i) const
{
    const Pago *p = get_item(i);
    return p ? p->numero : QString();
}

double Pagos::Paso_a_moneda_recibo(const Pago &p, int moneda)
{
    if (moneda == p.moneda || p.tipocambio <= 0)
        return p.importe;
    const Dinero importe = Dinero::de_double(p.importe), cambio = Dinero::de_double(p.tipocambio);
    return (moneda == 858 ? importe * cambio : importe / cambio).a_double();
}
