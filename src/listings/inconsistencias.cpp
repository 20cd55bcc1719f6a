// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/inconsistencias.h"

#include "billing/resguardo.h"
#include "billing/saldos.h"
#include "billing/tablasdocumentos.h"
#include "data/sentencias.h"
#include "entry/controles.h"

#include <QHash>
#include <QMap>

using sql::num;

namespace {

// The stored balance and the place in date order of each invoice, read with
// the rule's parts (a clase of its own).
constexpr int kGuardado = 10;

// The stored values of one invoice, read from its kGuardado row: the balance to the cent, its
// place by date, number and key, and its number.
struct Guardado {
    Dinero saldo;
    int orden = 0;
    int numero = 0;
};

} // namespace

QList<QStringList> Inconsistencias::textos() const
{
    const auto fijo = [](const Dinero &d) { return ancho_fijo(d, 10, 2); };
    QList<QStringList> filas;
    for (const FacturaInconsistente &f : facturas)
        filas << QStringList{QString::number(f.numero), fijo(f.importe),        fijo(f.notas),
                             fijo(f.recibos),           fijo(f.saldoCalculado), fijo(f.saldoBase)};
    // The totals row leaves Importe and both balances blank; only Notas and Recibos are summed.
    filas << QStringList{QStringLiteral("Totales"), QString(), fijo(notas), fijo(recibos), QString(), QString()};
    return filas;
}

Inconsistencias busco_inconsistencias(TImpQuery &q, int cliente, int moneda)
{
    // A withholding receipt issued from the invoice form is kept among the
    // invoices, with its withheld amount as balance, but is no invoice and
    // owes nothing.
    QStringList s = saldos_en_bloque::partes(
        q, {QStringLiteral("f.cod_cli=") + num(cliente), QStringLiteral("and f.moneda=") + num(moneda),
            QStringLiteral("and f.numero<>0"), tablasdoc::no_resguardo(QStringLiteral("f"))});
    // row_number numbers the invoices by date, number and key. The loop below stores this row's
    // importe as the balance, its item as the place and its nota as the number.
    s << QStringLiteral("union all select %1, f.codigo, f.saldo, f.numero, "
                        "row_number() over (order by f.fecha, f.numero, f.codigo), 0 from ")
                 .arg(kGuardado) +
             tablasdoc::facturas() +
             QStringLiteral(" f "
                            "where f.codigo in (select codigo from facturas_del_saldo)");
    saldos_en_bloque::Calculo calculo;
    QHash<int, Guardado> guardados;
    // Rows of class kGuardado carry the stored values; every other row feeds the balance rule's
    // calculation.
    for (sql::abro(q, s); !q.Eof(); q.Next()) {
        const saldos_en_bloque::Fila f = saldos_en_bloque::leo_fila(q);
        if (f.clase == kGuardado)
            guardados.insert(f.clave, {f.importe.redondeado(2), f.item, f.nota});
        else
            calculo.tomo(f);
    }
    q.Close();

    // Keyed by the row_number place, so iterating gives the invoices in date, number and key order
    // whatever order the calculation returns them in.
    QMap<int, FacturaInconsistente> enOrden;
    for (const saldos_en_bloque::Factura &b : calculo.facturas()) {
        const Guardado g = guardados.value(b.codigo);
        FacturaInconsistente f;
        f.codigo = b.codigo;
        f.numero = g.numero;
        f.importe = b.total.redondeado(2);
        f.recibos = b.cobrado.redondeado(2);
        f.saldoCalculado = b.saldo;
        // Notas is the remainder of the rounded amounts, so each row adds up as shown: importe
        // 1000.00, recibos 300.00 and computed balance 650.00 give notas 50.00.
        f.notas = f.importe - f.recibos - f.saldoCalculado;
        f.saldoBase = g.saldo;
        enOrden.insert(g.orden, f);
    }
    Inconsistencias r;
    // The totals add the rounded row values, so they match the figures shown in the rows.
    for (const FacturaInconsistente &f : std::as_const(enOrden)) {
        r.facturas << f;
        r.notas += f.notas;
        r.recibos += f.recibos;
    }
    return r;
}
