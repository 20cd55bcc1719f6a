// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/documentosemitidos.h"

#include "efactura/tipos_doc_dgi.h"
#include "masterdata/tmonedas.h"

// Linear search, so the totals stay in the order their currencies were first asked for: a run
// asking for 858, 840 and then 858 again ends with two totals, 858 first. An unknown currency is
// appended with its amounts left at their default.
TTotal *TTotales::getMoneda(int moneda)
{
    for (TTotal &t : *this)
        if (t.moneda == moneda)
            return &t;
    TTotal *t = Add();
    t->moneda = moneda;
    return t;
}

namespace emitidos {

std::optional<kit::Falla> chequeo(const Filtro &f)
{
    // The checks are chained in the order they are written. Each one names the control it concerns
    // along with its message, and the chain's result comes from primera.
    return kit::Chequeos()
        .exijo([&] { return f.facturas || f.recibos || f.notas || f.resguardos; }, QStringLiteral("cbxCliente"),
               QStringLiteral("Debe checkear alguna opcion"))
        .exijo([&] { return f.desde.isValid(); }, QStringLiteral("txtDesde"),
               QStringLiteral("La fecha inicial es incorrecta"))
        .exijo([&] { return f.hasta.isValid(); }, QStringLiteral("txtHasta"),
               QStringLiteral("La fecha final es incorrecta"))
        .exijo([&] { return f.desde <= f.hasta; }, QStringLiteral("txtDesde"),
               QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta."))
        .primera();
}

} // namespace emitidos

namespace {

// Whether the kind's check box is on. Electronic debit notes ("D") go with
// the invoices.
bool veo_clase(const QString &letra, const emitidos::Filtro &f)
{
    if (letra == QLatin1String("F") || letra == QLatin1String("D"))
        return f.facturas;
    if (letra == QLatin1String("R"))
        return f.recibos;
    if (letra == QLatin1String("C"))
        return f.notas;
    if (letra == QLatin1String("G"))
        return f.resguardos;
    // A letter outside these five is never listed, whatever boxes are checked.
    return false;
}

bool lo_lista(const emitidos::documento &d, const emitidos::Filtro &f)
{
    // A zero client or currency, or an empty type, lets every document through. For example, with
    // cliente 0 and moneda 858, a dollar document (840) is dropped whatever its client.
    return (f.cliente == 0 || f.cliente == d.codCliente) && (f.moneda == 0 || f.moneda == d.moneda) &&
           (f.tipo.isEmpty() || f.tipo == d.tipo) && veo_clase(d.tipoLetra, f) && (f.anulados || !d.anulado);
}

// The total the document adds to: none when annulled, for a proforma or a
// withholding receipt.
Dinero *total_de(const emitidos::documento &d, TTotal &t)
{
    // Annulment is tested first, so an annulled receipt or credit note adds nothing either.
    if (d.anulado)
        return nullptr;
    if (d.tipoLetra == QLatin1String("R"))
        return &t.totalRecibo;
    if (d.tipoLetra == QLatin1String("C"))
        return &t.totalNotas;
    // Only invoices and debit notes must have a number above 0. A receipt or credit note adds
    // whatever its number, and "G" falls through to no total.
    if ((d.tipoLetra == QLatin1String("F") || d.tipoLetra == QLatin1String("D")) && d.numero > 0)
        return &t.totalFactura;
    return nullptr;
}

} // namespace

ListadoEmitidos::ListadoEmitidos(Reportes &reportes, Tipos_Doc_DGI &tipos, Tmonedas &monedas)
    : reportes_(reportes), tipos_(tipos), monedas_(monedas)
{}

void ListadoEmitidos::busco(emitidos::documentos &docs, const emitidos::Filtro &f)
{
    // Emptied first, so a repeated search replaces the earlier documents instead of adding to
    // them; filas applies the filter again on what the query returns.
    docs.Clear();
    reportes_.documentosEmitidos(docs, f.desde, f.hasta, f.cliente, f.moneda, f.tipo, f.anulados, f.facturas, f.recibos,
                                 f.notas, f.resguardos);
}

QString ListadoEmitidos::nombre_tipo(const QString &tipo)
{
    // Each type's name is asked of tipos_ once per object and then read from the hash, an empty
    // name included.
    auto it = nombresTipo_.constFind(tipo);
    if (it == nombresTipo_.constEnd())
        it = nombresTipo_.insert(tipo, tipos_.doy_Nombre(tipo));
    return *it;
}

QString ListadoEmitidos::signo(int moneda)
{
    // The same caching for currency signs, kept for the object's life.
    auto it = signos_.constFind(moneda);
    if (it == signos_.constEnd())
        it = signos_.insert(moneda, monedas_.doy_signo_codigo(moneda));
    return *it;
}

QList<emitidos::Fila> ListadoEmitidos::filas(const emitidos::documentos &docs, const emitidos::Filtro &f,
                                             TTotales &totales, const std::function<void(int, int)> &avance)
{
    // Emptied so the totals show only this call's rows.
    totales.Clear();
    QList<const emitidos::documento *> listados;
    const int cuantos = docs.Count();
    int hechos = 0;
    // Progress counts every document of docs, kept or not, so the last call is avance(cuantos,
    // cuantos).
    for (const emitidos::documento &d : docs) {
        if (lo_lista(d, f))
            listados << &d;
        if (avance)
            avance(++hechos, cuantos);
    }
    // The client names are asked for in one call for all the listed documents. A code missing from
    // the answer gives an empty name through value().
    QList<int> codigos;
    for (const emitidos::documento *d : std::as_const(listados))
        codigos << d->codCliente;
    const QHash<int, QString> clientes = reportes_.nombres_de_clientes(codigos);

    QList<emitidos::Fila> filas;
    for (const emitidos::documento *d : std::as_const(listados)) {
        emitidos::Fila fila;
        const bool proforma = d->numero <= 0;
        const Dinero total = d->total.redondeado(2); // the amount shown is the amount added
        fila.textos = {d->fecha,
                       proforma ? d->codigo : QString::number(d->numero),
                       proforma ? QStringLiteral("PROFORMA - ") + nombre_tipo(d->tipo) : nombre_tipo(d->tipo),
                       signo(d->moneda),
                       clientes.value(d->codCliente),
                       total.texto(2)};
        fila.datos = TDatos{d->codigo, d->tipoLetra, d->numero, d->anulado};
        // The currency's total is made before knowing whether the document adds to it, so a
        // currency with only annulled documents or proformas still gets a totals row of zeros.
        TTotal &t = *totales.getMoneda(d->moneda);
        if (Dinero *suma = total_de(*d, t))
            *suma += total;
        filas << fila;
    }
    return filas;
}

QList<QStringList> ListadoEmitidos::filas_totales(const TTotales &totales)
{
    QList<QStringList> filas;
    // The totals show three decimals, while each row's total shows two.
    for (const TTotal &t : totales)
        filas << QStringList{monedas_.doy_nombre(t.moneda), t.totalFactura.texto(3), t.totalRecibo.texto(3),
                             t.totalNotas.texto(3)};
    return filas;
}

QStringList ListadoEmitidos::columnas()
{
    return {QStringLiteral("Fecha"),  QStringLiteral("Numero"),  QStringLiteral("Tipo"),
            QStringLiteral("Moneda"), QStringLiteral("Cliente"), QStringLiteral("Total")};
}

QStringList ListadoEmitidos::columnas_totales()
{
    return {QStringLiteral("Moneda"), QStringLiteral("Facturas"), QStringLiteral("Recibos"),
            QStringLiteral("Notas de Credito")};
}

orv::Listado con_totales(orv::Listado documentos, const orv::Listado &totales)
{
    // documentos arrives by value, so the rows are appended to a copy. The two empty strings push
    // the totals' columns under the third column of the list.
    documentos.agrego_fila({});
    documentos.agrego_fila(QStringList{QString(), QString()} + ListadoEmitidos::columnas_totales(), true);
    for (const orv::FilaListado &t : totales.filas)
        documentos.agrego_fila(QStringList{QString(), QString()} + t.textos, true);
    return documentos;
}
