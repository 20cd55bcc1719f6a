// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/listadodgi.h"

#include "billing/factura.h"
#include "billing/lecturaimportes.h"
#include "billing/resguardo.h"
#include "billing/tablasdocumentos.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "efactura/numeroscfe.h"
#include "listings/dgifacturas.h"
#include "listings/tasasindicadores.h"
#include "masterdata/tmonedas.h"

#include <QHash>
#include <QMap>
#include <QSet>

using sql::abro;
using sql::num;

namespace {

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

int entero(const TImpQuery &q, const char *columna) { return q.FieldByName(QString::fromLatin1(columna)).AsInteger(); }

QString texto(const TImpQuery &q, const char *columna)
{
    return q.FieldByName(QString::fromLatin1(columna)).AsString();
}

// The lines of one document as they are read: the amount (VAT not included)
// and the rate of each.
struct Linea {
    int concepto = 0;
    QString descripcion;
    Dinero importe;
    Dinero tasa;
};

struct Documento {
    TDGIFactura::Tipo tipo = TDGIFactura::Factura;
    int cliente = 0;
    QString nombre; // the client's name as the document was issued to it
    QString numero;
    QDate fecha;
    Dinero total;
    int moneda = 0;
    QList<Linea> lineas;
    QList<Linea> deprecios; // an invoice's lines where its amounts are unit prices
};

// The document's VAT: its lines grouped by rate, each group to the cent.
Dinero iva_del_documento(const Documento &d)
{
    QMap<QString, std::pair<Dinero, Dinero>> porTasa; // rate -> (rate, amounts)
    for (const Linea &l : d.lineas)
        if (l.tasa.signo() > 0) {
            auto &g = porTasa[l.tasa.texto_exacto()];
            g.first = l.tasa;
            g.second += l.importe;
        }
    Dinero iva;
    for (const auto &g : porTasa)
        iva += (g.second * g.first / 100).redondeado(2);
    return iva;
}

// What a document's lines come to with their VAT.
Dinero bruto(const Documento &d)
{
    Dinero suma = iva_del_documento(d);
    for (const Linea &l : d.lineas)
        suma += l.importe.redondeado(2);
    return suma;
}

// The line as its document's CFE adds it, under the indicator its CFE
// gives it: a non-billable negative line bears no VAT and takes its amount
// off. The VAT of the listing is then the CFE's, and the lines add up to the
// stored total.
void como_en_cfe(Linea &l, const TasasIndicadores &tasas, int guardado, const QDate &fecha)
{
    const int indicador = cfe::indicador_de_linea(guardado, l.importe);
    l.tasa = indicador == 7 ? Dinero() : tasas.tasa_de_linea(l.tasa, indicador, fecha);
    l.importe = cfe::monto_con_signo(cfe::monto_linea(l.importe), indicador);
}

// The period of the documents: whole days.
QStringList periodo(const TImpQuery &q, const char *alias, const FiltroDGI &f)
{
    const QString a = QString::fromLatin1(alias);
    return {QStringLiteral("where %1.fecha>=").arg(a) + q.fecha_sql(f.desde),
            QStringLiteral("and %1.fecha<").arg(a) + q.fecha_sql(f.hasta.addDays(1)),
            QStringLiteral("and (%1.anulado is null or %1.anulado<>1)").arg(a),
            QStringLiteral("and %1.numero<>0").arg(a)};
}

// Invoices and electronic debit notes with their lines, by date and key.
QList<Documento> facturas(TImpQuery &q, const FiltroDGI &f, const TasasIndicadores &tasas, bool cantidadPorImporte)
{
    QStringList s{
        QStringLiteral("select f.codigo, f.numero, f.TipoCFE, f.fecha, f.cod_cli, f.cliente, f.total, f.moneda,"),
        QStringLiteral("l.item, l.cod_concepto, l.concepto, l.importe, l.cantidad, l.TasaIVA, l.ivaIndicador"),
        QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f left join ") +
            tablasdoc::lineas_factura() + QStringLiteral(" l on l.numero=f.codigo")};
    // A withholding receipt issued from the invoice form is kept with the
    // invoices, but is no sale.
    s << periodo(q, "f", f) << tablasdoc::no_resguardo(QStringLiteral("f"))
      << QStringLiteral("order by f.fecha, f.codigo, l.item");
    QList<Documento> docs;
    int actual = 0;
    bool tomado = false;
    for (abro(q, s); !q.Eof(); q.Next()) {
        const int codigo = entero(q, "codigo");
        if (docs.isEmpty() || codigo != actual) {
            actual = codigo;
            const TDGIFactura::Tipo tipo =
                factura::esNotaDeDebito(texto(q, "TipoCFE")) ? TDGIFactura::NotaDebito : TDGIFactura::Factura;
            tomado = tipo == TDGIFactura::NotaDebito ? f.notasDebito : f.facturas;
            if (!tomado)
                continue;
            docs << Documento{tipo,
                              entero(q, "cod_cli"),
                              texto(q, "cliente").trimmed(),
                              texto(q, "numero"),
                              q.FieldByName(QStringLiteral("fecha")).AsDate(),
                              leo(q, "total"),
                              entero(q, "moneda"),
                              {},
                              {}};
        }
        if (!tomado || q.FieldByName(QStringLiteral("item")).IsNull())
            continue;
        Documento &d = docs.last();
        Linea l{entero(q, "cod_concepto"), texto(q, "concepto"), leo(q, "importe"), leo(q, "TasaIVA")};
        Linea deprecios = l;
        const Dinero cantidad = leo(q, "cantidad");
        if (cantidad.signo() > 0)
            deprecios.importe *= cantidad;
        como_en_cfe(l, tasas, entero(q, "ivaIndicador"), d.fecha);
        como_en_cfe(deprecios, tasas, entero(q, "ivaIndicador"), d.fecha);
        d.lineas << l;
        d.deprecios << deprecios;
    }
    q.Close();
    // The setting is each user's own: an invoice reads as it was stored, the
    // way whose lines come to its stored total; the setting decides where
    // its lines read the same either way.
    for (Documento &d : docs) {
        Documento deprecios = d;
        deprecios.lineas = d.deprecios;
        if (leida_por_cantidad(bruto(deprecios), bruto(d), d.total, cantidadPorImporte))
            d.lineas = d.deprecios;
        d.deprecios.clear();
    }
    return docs;
}

// Credit notes with their lines, by date and key; a line's stored amount
// is net.
QList<Documento> creditos(TImpQuery &q, const FiltroDGI &f, const TasasIndicadores &tasas)
{
    QStringList s{QStringLiteral("select n.codigo, n.numero, n.fecha, n.cod_cli, n.cliente, n.total, n.moneda,"),
                  QStringLiteral("l.item, l.cod_concepto, l.descripcion, l.importe, l.TasaIVA, l.ivaIndicador"),
                  QStringLiteral("from ") + tablasdoc::notas_credito() + QStringLiteral(" n left join ") +
                      tablasdoc::lineas_nota_credito() + QStringLiteral(" l on l.numero=n.codigo")};
    s << periodo(q, "n", f) << QStringLiteral("order by n.fecha, n.codigo, l.item");
    QList<Documento> docs;
    int actual = 0;
    for (abro(q, s); !q.Eof(); q.Next()) {
        const int codigo = entero(q, "codigo");
        if (docs.isEmpty() || codigo != actual) {
            actual = codigo;
            docs << Documento{TDGIFactura::NotaCredito,
                              entero(q, "cod_cli"),
                              texto(q, "cliente").trimmed(),
                              texto(q, "numero"),
                              q.FieldByName(QStringLiteral("fecha")).AsDate(),
                              leo(q, "total"),
                              entero(q, "moneda"),
                              {},
                              {}};
        }
        if (q.FieldByName(QStringLiteral("item")).IsNull())
            continue;
        Documento &d = docs.last();
        Linea l{entero(q, "cod_concepto"), texto(q, "descripcion"), leo(q, "importe"), leo(q, "TasaIVA")};
        como_en_cfe(l, tasas, entero(q, "ivaIndicador"), d.fecha);
        d.lineas << l;
    }
    q.Close();
    return docs;
}

struct Cliente {
    QString nombre;
    QString documento;
};

// The names and document numbers of the clients with those codes.
QHash<int, Cliente> clientes_de(DBConn *transporte, const QSet<int> &codigos)
{
    QHash<int, Cliente> c;
    if (codigos.isEmpty())
        return c;
    QList<int> lista(codigos.cbegin(), codigos.cend());
    std::sort(lista.begin(), lista.end());
    QStringList textos;
    for (int codigo : lista)
        textos << num(codigo);
    TImpQuery q(transporte);
    for (abro(q, {QStringLiteral("select codigo, nombre, numerodocumento from iclientes"),
                  QStringLiteral("where codigo in (") + textos.join(u',') + u')'});
         !q.Eof(); q.Next())
        // (the transport program may keep them padded to the column)
        c.insert(entero(q, "codigo"), {texto(q, "nombre").trimmed(), texto(q, "numerodocumento")});
    q.Close();
    return c;
}

// A client's document number without its dots and the blanks around it;
// none when it holds a blank.
QString rut_listado(const QString &documento)
{
    QString rut = documento.trimmed();
    rut.remove(u'.');
    return rut.contains(u' ') ? QString() : rut;
}

} // namespace

void posiciones_listado_dgi(TDGICampos &campos)
{
    const std::pair<const char *, int> posiciones[] = {
        {"FECHA", 1},   {"CLIENTE", 2},  {"TIPODOCUMENTO", 3}, {"NRODOCUM", 4},     {"MONEDA", 5},
        {"IMPORTE", 6}, {"CONCEPTO", 7}, {"IVA", 8},           {"DESCCONCEPTO", 9}, {"RUT", 0},
    };
    for (const auto &[nombre, orden] : posiciones)
        campos.seteo_orden(QString::fromLatin1(nombre), orden);
}

void cargo_listado_dgi(TDGIFacturas &listado, DBConn *fact, DBConn *transporte, const FiltroDGI &filtro,
                       bool cantidadPorImporte, Tmonedas *monedas)
{
    listado.Clear();
    posiciones_listado_dgi(listado.Campos);
    TImpQuery q(fact);
    QList<Documento> docs;
    if (filtro.facturas || filtro.notasDebito || filtro.notasCredito) {
        const TasasIndicadores tasas(q);
        if (filtro.facturas || filtro.notasDebito)
            docs << facturas(q, filtro, tasas, cantidadPorImporte);
        if (filtro.notasCredito)
            docs << creditos(q, filtro, tasas);
    }
    QSet<int> codigos;
    for (const Documento &d : docs)
        codigos.insert(d.cliente);
    const QHash<int, Cliente> nombres = clientes_de(transporte, codigos);
    QHash<int, QString> siglas;
    if (monedas)
        for (const Documento &d : docs)
            if (!siglas.contains(d.moneda))
                siglas.insert(d.moneda, monedas->doy_codigo_dgi(d.moneda).trimmed());

    for (const Documento &d : docs) {
        bool conIva = false;
        QList<TDGIFacturaItem> items;
        for (const Linea &l : d.lineas) {
            TDGIFacturaItem i;
            i.descripcion = l.descripcion;
            i.DescConcepto = l.descripcion;
            i.concepto = l.concepto;
            i.iva = (l.importe * l.tasa / 100).redondeado(2);
            i.importe = l.importe.redondeado(2) + i.iva;
            conIva = conIva || i.iva.signo() > 0;
            items << i;
        }
        if (filtro.soloConIva && !conIva)
            continue;
        TDGIFactura *e = listado.add();
        const Cliente c = nombres.value(d.cliente);
        // A client no longer in the master is named as its document was.
        e->cliente = nombres.contains(d.cliente) ? c.nombre : d.nombre;
        e->rut = rut_listado(c.documento);
        e->tipo = d.tipo;
        e->Numero = d.numero;
        e->fecha = d.fecha;
        e->importe = d.total.redondeado(2);
        e->moneda = d.moneda;
        e->siglaMoneda = siglas.value(d.moneda);
        e->iva = iva_del_documento(d);
        for (const TDGIFacturaItem &i : items)
            *e->items.add() = i;
    }
}
