// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/comisiones.h"

#include "billing/lecturaimportes.h"
#include "billing/reportes.h"
#include "billing/resguardo.h"
#include "billing/tablasdocumentos.h"
#include "data/sentencias.h"
#include "efactura/numeroscfe.h"
#include "export/tceldas.h"
#include "listings/clienteslistado.h"
#include "listings/tasasindicadores.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>

using namespace sql;

namespace {

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

int entero(const TImpQuery &q, const char *columna) { return q.FieldByName(QString::fromLatin1(columna)).AsInteger(); }

// A receipt line that pays an invoice of the company and currency.
struct Linea {
    int recibo = 0, item = 0, factura = 0, cliente = 0;
    QDate fecha;
    Dinero importe, comision;
    QString nombre; // the receipt's client as stored
};

// What a live receipt paid on an invoice.
struct Pago {
    int recibo = 0, item = 0;
    QDate fecha;
    Dinero importe;
};

// An invoice's lines at one stored VAT rate of a taxed indicator, read with
// their amounts as amounts and as unit prices.
struct Gravado {
    double tasa = 0; // as stored: 0 for the indicator's
    int indicador = 0;
    Dinero importes, precios;
};

struct Factura {
    int numero = 0, cliente = 0;
    QDate fecha;
    QString nombre; // the client as stored
    Dinero total;   // as stored
    bool resguardo = false;
    // Its lines without VAT, read with their amounts as amounts and as unit
    // prices; whether a line's quantity tells the two apart; the taxed ones.
    Dinero importes, precios;
    bool distingue = false;
    QVarLengthArray<Gravado, 2> gravados;
    Dinero acreditado; // what live credit notes took back, without VAT
    Dinero subtotal;

    // A line as the invoice adds it into its subtotal: to 4 decimals, then
    // to the cent; a non-billable negative line (indicator 7) takes its
    // amount off. Only the basic and minimum indicators bear VAT.
    void agrego(const Dinero &importe, const Dinero &cantidad, double tasa, int indicador)
    {
        const Dinero monto = cfe::monto_con_signo(cfe::monto_linea(importe), indicador);
        const bool porCantidad = cantidad > Dinero() && cantidad != 1 && !importe.es_cero();
        const Dinero deprecios =
            porCantidad ? cfe::monto_con_signo(cfe::monto_linea(importe * cantidad), indicador) : monto;
        distingue = distingue || porCantidad;
        importes += monto;
        precios += deprecios;
        const int enCfe = cfe::indicador_de_linea(indicador, importe);
        if (enCfe != 2 && enCfe != 3)
            return;
        auto g = std::find_if(gravados.begin(), gravados.end(),
                              [&](const Gravado &x) { return x.tasa == tasa && x.indicador == enCfe; });
        if (g == gravados.end())
            g = gravados.insert(gravados.end(), Gravado{tasa, enCfe, {}, {}});
        g->importes += monto;
        g->precios += deprecios;
    }

    // What its lines come to with their VAT either way: each rate's VAT to
    // the cent, a rate stored as 0 being its indicator's on its date.
    std::pair<Dinero, Dinero> con_iva(const TasasIndicadores &tasas) const
    {
        QVarLengthArray<std::pair<Dinero, Gravado>, 2> porTasa;
        for (const Gravado &g : gravados) {
            const Dinero tasa = tasas.tasa_de_linea(Dinero::de_double(g.tasa), g.indicador, fecha);
            auto t = std::find_if(porTasa.begin(), porTasa.end(), [&](const auto &x) { return x.first == tasa; });
            if (t == porTasa.end())
                t = porTasa.insert(porTasa.end(), {tasa, Gravado{}});
            t->second.importes += g.importes;
            t->second.precios += g.precios;
        }
        Dinero conImportes = importes, conPrecios = precios;
        for (const auto &[tasa, g] : porTasa) {
            conImportes += (g.importes * tasa / 100).redondeado(2);
            conPrecios += (g.precios * tasa / 100).redondeado(2);
        }
        return {conImportes, conPrecios};
    }
};

QString nombre(const QHash<int, ClienteListado> &clientes, int codigo, const QString &guardado)
{
    const auto c = clientes.constFind(codigo);
    return c != clientes.cend() && !c->nombre.isEmpty() ? c->nombre : guardado;
}

} // namespace

CalculoComisiones::CalculoComisiones(DBConn *fact, DBConn *clientesDb, bool porCantidad)
    : fact_(fact), clientes_(clientesDb), porCantidad_(porCantidad)
{}

Comisiones CalculoComisiones::calculo(const QDate &desde, const QDate &hasta, const QString &empresa, int moneda)
{
    TImpQuery q(fact_);
    const TasasIndicadores tasas(q);
    const QString vivo = QStringLiteral("(r.anulado is null or r.anulado<>1)");
    // The receipt lines that earn (clase 0), the lines of their invoices (1,
    // with the line's billing indicator as cliente, its quantity as tasa and
    // its VAT rate as iva), every live payment on those invoices (2), the
    // invoices (3, with their total as importe and tasa 1 for a withholding
    // receipt) and the lines of live credit notes on them (4).
    const QStringList s{
        QStringLiteral("with lineas as (select r.numero as recibo, r.fecha as fecha, r.cod_cli as cod_cli, "
                       "r.cliente as cliente, i.item as item, i.importe as importe, i.comision as comision, "
                       "i.factura as factura"),
        QStringLiteral("from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i join ") + tablasdoc::recibos() +
            QStringLiteral(" r on r.numero=i.numero join ") + tablasdoc::facturas() +
            QStringLiteral(" f on f.codigo=i.factura"),
        QStringLiteral("where r.fecha>=") + q.fecha_sql(desde) + QStringLiteral(" and r.fecha<") +
            q.fecha_sql(hasta.addDays(1)) + QStringLiteral(" and ") + vivo,
        QStringLiteral("and i.factura>0 and f.moneda=") + num(moneda),
        // The company's name as the invoice copied it, with or without the
        // blanks the transport program may pad it with; an invoice of no
        // company, however its empty name was kept, counts for any.
        QStringLiteral("and (trim(f.empresa)=") + q.StrQuoted(empresa.trimmed(), true, false) +
            QStringLiteral(" or trim(f.empresa)='' or f.empresa is null))"),
        QStringLiteral("select 0 as clase, factura as clave, recibo as numero, item, cod_cli as cliente, fecha, "
                       "importe, comision as tasa, cliente as nombre, 0 as iva from lineas"),
        QStringLiteral("union all select 1, l.numero, 0, l.item, l.ivaIndicador, null, l.importe, l.cantidad, '', "
                       "l.TasaIVA from ") +
            tablasdoc::lineas_factura() +
            QStringLiteral(" l "
                           "where l.numero in (select factura from lineas)"),
        QStringLiteral("union all select 2, i.factura, r.numero, i.item, 0, r.fecha, i.importe, 0, '', 0 from ") +
            tablasdoc::lineas_recibo() +
            QStringLiteral(" i "
                           "join ") +
            tablasdoc::recibos() +
            QStringLiteral(" r on r.numero=i.numero where i.factura in (select factura from lineas) and ") + vivo,
        QStringLiteral("union all select 3, f.codigo, f.numero, 0, f.cod_cli, f.fecha, f.total, "
                       "case when trim(f.TipoCFE)='") +
            QLatin1String(kTipoResguardo) + QStringLiteral("' then 1 else 0 end, f.cliente, 0 from ") +
            tablasdoc::facturas() +
            QStringLiteral(" f "
                           "where f.codigo in (select factura from lineas)"),
        QStringLiteral("union all select 4, l.factura, 0, l.item, 0, null, l.importe, 0, '', 0 from ") +
            tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") + tablasdoc::notas_credito() +
            QStringLiteral(" n on n.codigo=l.numero join ") + tablasdoc::facturas() +
            QStringLiteral(" fn on fn.codigo=l.factura where l.factura in (select factura from lineas) and "
                           "(n.anulado is null or n.anulado<>1)"),
        // (a note that a live paper debit note of an older release charges
        // again, naming it by its number, is left as charged; notes of other
        // types share numbers, so only a debit note of the invoice's client
        // names it, as for its balance: any client's when the invoice has
        // none)
        QStringLiteral("and not exists (select 1 from ") + tablasdoc::lineas_nota_debito() +
            QStringLiteral(" d join ") + tablasdoc::notas_debito() +
            QStringLiteral(" h on h.numero=d.numero where d.credito=n.numero and "
                           "(h.anulado is null or h.anulado<>1) and "
                           "(fn.cod_cli is null or fn.cod_cli<1 or h.cliente=fn.cod_cli))"),
        QStringLiteral("order by 1, 3, 4")};
    QList<Linea> lineas;
    QHash<int, QList<Pago>> pagos;
    QHash<int, Factura> facturas;
    QSet<int> codigos;
    for (abro(q, s); !q.Eof(); q.Next()) {
        const int clave = entero(q, "clave");
        switch (entero(q, "clase")) {
        case 0:
            lineas << Linea{entero(q, "numero"),
                            entero(q, "item"),
                            clave,
                            entero(q, "cliente"),
                            q.FieldByName(QStringLiteral("fecha")).AsDate(),
                            leo(q, "importe"),
                            leo(q, "tasa"),
                            q.FieldByName(QStringLiteral("nombre")).AsString()};
            codigos << lineas.last().cliente;
            break;
        case 1:
            facturas[clave].agrego(leo(q, "importe"), leo(q, "tasa"), q.FieldByName(QStringLiteral("iva")).AsFloat(),
                                   entero(q, "cliente"));
            break;
        case 2:
            pagos[clave] << Pago{entero(q, "numero"), entero(q, "item"),
                                 q.FieldByName(QStringLiteral("fecha")).AsDate(), leo(q, "importe")};
            break;
        case 3: {
            Factura &f = facturas[clave];
            f.numero = entero(q, "numero");
            f.cliente = entero(q, "cliente");
            f.fecha = q.FieldByName(QStringLiteral("fecha")).AsDate();
            f.nombre = q.FieldByName(QStringLiteral("nombre")).AsString();
            f.total = leo(q, "importe");
            f.resguardo = entero(q, "tasa") == 1;
            codigos << f.cliente;
            break;
        }
        case 4:
            // What a note took back the invoice no longer charged, whenever
            // the note was made: it earns nothing, as its balance counts it
            // without VAT.
            facturas[clave].acreditado += cfe::monto_linea(leo(q, "importe"));
            break;
        default:
            break;
        }
    }
    q.Close();
    // The setting is each user's own: an invoice's amounts are unit prices
    // as it was stored, the reading whose lines with their VAT come nearer
    // its stored total; the setting decides where its lines read the same
    // either way. (A withholding receipt's total is what it withheld, not
    // its lines.)
    for (Factura &f : facturas) {
        bool porCantidad = porCantidad_;
        if (f.distingue && !f.resguardo) {
            const auto [conImportes, conPrecios] = f.con_iva(tasas);
            porCantidad = leida_por_cantidad(conPrecios, conImportes, f.total, porCantidad_);
        }
        f.subtotal = (porCantidad ? f.precios : f.importes) - f.acreditado;
    }
    const QHash<int, ClienteListado> clientes = clientes_por_codigo(clientes_, codigos);

    Comisiones c;
    for (const Linea &l : std::as_const(lineas)) {
        const Factura f = facturas.value(l.factura);
        // Paid before this line: by receipts dated before this one, or on its
        // day and numbered below it. A receipt dated back under a higher
        // number than one already entered is still paid first, so no two
        // receipts earn on the same part of the subtotal. Lines of one
        // receipt paying one invoice are paid in line order.
        Dinero pagado;
        for (const Pago &p : pagos.value(l.factura))
            if (p.fecha < l.fecha ||
                (p.fecha == l.fecha && (p.recibo < l.recibo || (p.recibo == l.recibo && p.item < l.item))))
                pagado += p.importe;
        Dinero importe = l.importe;
        if (pagado + importe > f.subtotal)
            importe = f.subtotal - pagado;
        importe = importe.redondeado(2);
        if (importe <= Dinero())
            continue;
        FilaComision fila;
        fila.recibo = l.recibo;
        fila.fecha = l.fecha;
        fila.factura = f.numero;
        fila.fechaFactura = f.fecha;
        fila.clienteRecibo = nombre(clientes, l.cliente, l.nombre);
        fila.clienteFactura = nombre(clientes, f.cliente, f.nombre);
        fila.importe = importe;
        fila.porcentaje = l.comision;
        fila.valor = (importe * l.comision / 100).redondeado(2);
        c.total += fila.valor;
        c.filas << fila;
    }
    return c;
}

QString texto_total_comisiones(const Dinero &total) { return total.texto(2).rightJustified(10); }

orv::Listado listado_comisiones(const Comisiones &c)
{
    using orv::Alineacion;
    using orv::TipoColumna;
    orv::Listado l;
    l.agrego_columna(QStringLiteral("Recibo"), TipoColumna::Entero, Alineacion::Izquierda, 60);
    l.agrego_columna(QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Izquierda, 80);
    l.agrego_columna(QStringLiteral("Factura"), TipoColumna::Entero, Alineacion::Izquierda, 60);
    l.agrego_columna(QStringLiteral("Fecha Fact."), TipoColumna::Fecha, Alineacion::Izquierda, 80);
    l.agrego_columna(QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 150);
    l.agrego_columna(QStringLiteral("Importe S/IVA"), TipoColumna::Importe, Alineacion::Derecha, 100);
    l.agrego_columna(QStringLiteral("Porcentaje"), TipoColumna::Importe, Alineacion::Derecha, 80);
    l.agrego_columna(QStringLiteral("Valor"), TipoColumna::Importe, Alineacion::Derecha, 80);
    // The rate with the decimals it was typed with (up to six), the one the
    // value is computed at.
    for (const FilaComision &f : c.filas)
        l.agrego_fila({QString::number(f.recibo), fecha_dma(f.fecha), QString::number(f.factura),
                       fecha_dma(f.fechaFactura), f.clienteRecibo, f.importe.texto(2), texto_precio(f.porcentaje),
                       f.valor.texto(2)});
    return l;
}

void celdas_comisiones(TCeldas &celdas, const Comisiones &c)
{
    const QStringList cabeceras{QStringLiteral("RECIBO"),     QStringLiteral("FECHA"),
                                QStringLiteral("FACTURA"),    QStringLiteral("FECHA FACT."),
                                QStringLiteral("CLIENTE"),    QStringLiteral("IMPORTE S/IVA"),
                                QStringLiteral("PORCENTAJE"), QStringLiteral("VALOR")};
    for (int i = 0; i < cabeceras.size(); ++i)
        celdas.CeldaXColumnaFila(i, 0).Contenido = cabeceras[i];
    int fila = 1;
    for (const FilaComision &f : c.filas) {
        const QStringList textos{QString::number(f.recibo),
                                 fecha_dma(f.fecha),
                                 QString::number(f.factura),
                                 fecha_dma(f.fechaFactura),
                                 f.clienteFactura,
                                 texto_total_comisiones(f.importe),
                                 texto_precio(f.porcentaje).rightJustified(10),
                                 texto_total_comisiones(f.valor)};
        for (int i = 0; i < textos.size(); ++i) {
            TCelda &celda = celdas.Add();
            celda.Columna = i;
            celda.Linea = fila;
            celda.Contenido = textos[i];
            // The client's name is a name even when it looks like a number;
            // the dates are dates, day first whatever the desktop's order.
            if (i == 4)
                celda.formato = QStringLiteral("@");
            else if (i == 1 || i == 3)
                celda.formato = QStringLiteral("dd/mm/aaaa");
        }
        ++fila;
    }
    celdas.CeldaXColumnaFila(6, fila).Contenido = QStringLiteral("TOTAL COMISIONES:");
    celdas.CeldaXColumnaFila(7, fila).Contenido = texto_total_comisiones(c.total);
}
