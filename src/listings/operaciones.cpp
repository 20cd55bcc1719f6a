// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/operaciones.h"

#include "billing/factura.h"
#include "billing/lecturaimportes.h"
#include "billing/reportes.h"
#include "billing/resguardo.h"
#include "billing/tablasdocumentos.h"
#include "common/error.h"
#include "data/sentencias.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"

#include <QMap>
#include <QSet>

using sql::abro;
using sql::num;

// The statement's column readers, by a name of their own: the sources of a library
// may be compiled together.
namespace operaciones_sql {

// Client codes asked for in one statement at most.
constexpr int kClientesPorSentencia = 500;

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

int entero(const TImpQuery &q, const char *columna) { return q.FieldByName(QString::fromLatin1(columna)).AsInteger(); }

QString texto(const TImpQuery &q, const char *columna)
{
    return q.FieldByName(QString::fromLatin1(columna)).AsString();
}

// Where each kind's headers live: the table, its key column and its client
// column.
struct Tablas {
    QString cabecera;
    const char *clave;
    const char *cliente;
};

Tablas tablas_de(QChar letra)
{
    switch (letra.unicode()) {
    case u'R':
        return {tablasdoc::recibos(), "numero", "cod_cli"};
    case u'C':
        return {tablasdoc::notas_credito(), "codigo", "cod_cli"};
    case u'D':
        return {tablasdoc::notas_debito(), "numero", "cliente"};
    default:
        return {tablasdoc::facturas(), "codigo", "cod_cli"};
    }
}

} // namespace operaciones_sql

struct ListadoOperaciones::Documento {
    int clave = 0;
    int numero = 0;
    QDate fecha;
    int cliente = 0;
    bool anulado = false;
    QString cfe, ref1, ref2;
    Dinero total;
    struct Linea {
        Dinero importe, tasa;
        bool gravada = false;
        int indicador = 0;
        int otro = 0; // the document the line refers to: invoice or credit-note number
    };
    QList<Linea> lineas;
    QList<Linea> deprecios; // an invoice's lines where its amounts are unit prices
    QString nombre, nroDocumento;
};

ListadoOperaciones::ListadoOperaciones(DBConn *dbFact, const Vinculos &v) : cons(dbFact), v_(v) {}

QStringList ListadoOperaciones::sentencia(const Pedido &p) const
{
    const operaciones_sql::Tablas t = operaciones_sql::tablas_de(p.letra);
    const QString clave = QLatin1String(t.clave);
    QStringList donde{QStringLiteral("fecha >= ") + cons.fecha_sql(p.desde),
                      QStringLiteral("and fecha < ") + cons.fecha_sql(p.hasta.addDays(1))};
    if (p.letra == u'F') {
        // A withholding receipt issued from the invoice form is kept with
        // the invoices, but is no sale.
        donde << QStringLiteral("and numero <> 0") << tablasdoc::no_resguardo();
        // The company's name as the invoice copied it, with or without the
        // blanks the transport program may pad it with.
        if (!p.empresa.trimmed().isEmpty())
            donde << QStringLiteral("and trim(empresa) = ") + cons.StrQuoted(p.empresa.trimmed());
    }
    if (p.letra != u'F' || !p.anuladas)
        donde << QStringLiteral("and (anulado is null or anulado <> 1)");
    donde << QStringLiteral("and moneda = ") + num(p.moneda);
    const QString vacio = cons.StrQuoted(QString());
    const QString docs = QStringLiteral("(select %1 from docs)").arg(clave);

    // The header part; its columns name the statement's.
    QString cabecera =
        QStringLiteral("select 0 as clase, h.%1 as clave, h.numero, h.fecha, h.%2 as cliente, h.anulado, ")
            .arg(clave, QLatin1String(t.cliente));
    if (p.letra == u'F')
        cabecera += QStringLiteral("h.TipoCFE as cfe, h.referencia as ref1, h.referencia_2 as ref2, ");
    else if (p.letra == u'C')
        cabecera += QStringLiteral("h.TipoCFE as cfe, %1 as ref1, %1 as ref2, ").arg(vacio);
    else
        cabecera += QStringLiteral("%1 as cfe, %1 as ref1, %1 as ref2, ").arg(vacio);
    cabecera += QStringLiteral("h.total, 0 as item, 0 as importe, 0 as gravada, 0 as tasa, 0 as indicador, 0 as otro, "
                               "0 as cantidad from %1 h where h.%2 in %3")
                    .arg(t.cabecera, clave, docs);

    // The lines' part: amount, taxed, rate, indicator and what they refer to
    // (a receipt item or credit-note line naming invoice 0 is on account,
    // even where an older release stored an invoice without a key).
    QString lineas =
        QStringLiteral("union all select 1, l.numero, 0, h.fecha, 0, 0, %1, %1, %1, 0, l.item, l.importe, ").arg(vacio);
    switch (p.letra.unicode()) {
    case u'R':
        lineas += QStringLiteral("0, 0, 0, coalesce(f.numero, 0), 0 from ") + tablasdoc::lineas_recibo() +
                  QStringLiteral(" l join ") + tablasdoc::recibos() +
                  QStringLiteral(" h on h.numero = l.numero "
                                 "left join ") +
                  tablasdoc::facturas() + QStringLiteral(" f on f.codigo = l.factura and l.factura <> 0");
        break;
    case u'C':
        lineas += QStringLiteral("l.iva, l.TasaIVA, l.ivaIndicador, coalesce(f.numero, 0), 0 from ") +
                  tablasdoc::lineas_nota_credito() +
                  QStringLiteral(" l "
                                 "join ") +
                  tablasdoc::notas_credito() + QStringLiteral(" h on h.codigo = l.numero left join ") +
                  tablasdoc::facturas() + QStringLiteral(" f on f.codigo = l.factura and l.factura <> 0");
        break;
    case u'D':
        lineas += QStringLiteral("l.iva, 0, 0, l.credito, 0 from ") + tablasdoc::lineas_nota_debito() +
                  QStringLiteral(" l join ") + tablasdoc::notas_debito() + QStringLiteral(" h on h.numero = l.numero");
        break;
    default:
        lineas += QStringLiteral("l.iva, l.TasaIVA, l.ivaIndicador, 0, l.cantidad from ") +
                  tablasdoc::lineas_factura() +
                  QStringLiteral(" l "
                                 "join ") +
                  tablasdoc::facturas() + QStringLiteral(" h on h.codigo = l.numero");
        break;
    }
    lineas += QStringLiteral(" where l.numero in ") + docs;

    return {QStringLiteral("with docs as (select %1 from %2 where ").arg(clave, t.cabecera) + donde.join(u' ') + u')',
            cabecera, lineas, QStringLiteral("order by clase, fecha, numero, clave, item")};
}

void ListadoOperaciones::completo_clientes(QList<Documento> &docs)
{
    if (!v_.clientes)
        return;
    QList<int> codigos;
    QSet<int> vistos;
    for (const Documento &d : std::as_const(docs))
        if (!vistos.contains(d.cliente)) {
            vistos.insert(d.cliente);
            codigos << d.cliente;
        }
    struct Cliente {
        QString nombre, nroDocumento;
    };
    QHash<int, Cliente> clientes;
    TImpQuery q(v_.clientes->cons.Database);
    for (int desde = 0; desde < codigos.size(); desde += operaciones_sql::kClientesPorSentencia) {
        QStringList lista;
        for (int i = desde; i < codigos.size() && i < desde + operaciones_sql::kClientesPorSentencia; ++i)
            lista << num(codigos.at(i));
        for (abro(q, {QStringLiteral("select codigo, nombre, tipodocumento, numerodocumento from iclientes"),
                      QStringLiteral("where codigo in (") + lista.join(u',') + u')'});
             !q.Eof(); q.Next()) {
            const int codigo = operaciones_sql::entero(q, "codigo");
            if (clientes.contains(codigo))
                continue;
            // The number only of a client whose local document is a RUT.
            const bool rut = operaciones_sql::entero(q, "tipodocumento") == tdRut;
            clientes.insert(codigo, {operaciones_sql::texto(q, "nombre"),
                                     rut ? operaciones_sql::texto(q, "numerodocumento") : QString()});
        }
        q.Close();
    }
    for (Documento &d : docs) {
        const Cliente c = clientes.value(d.cliente);
        d.nombre = c.nombre;
        d.nroDocumento = c.nroDocumento;
    }
}

double ListadoOperaciones::tasa_impuesto(const QDate &fecha, int indicador)
{
    if (!v_.factura)
        throw EOrvError(QStringLiteral("Falta la factura para la tasa de IVA"));
    const QString clave = QStringLiteral("%1|%2").arg(indicador).arg(fecha.toString(Qt::ISODate));
    auto it = tasas_.constFind(clave);
    if (it == tasas_.constEnd())
        it = tasas_.insert(clave, indicador >= 2 ? v_.factura->doy_valor_impuesto(QString(), fecha, indicador)
                                                 : v_.factura->doy_valor_impuesto(QStringLiteral("IVA"), fecha, 0));
    return *it;
}

// The VAT as each document computes it once loaded (factura::iva,
// credito::iva, debito::iva).
Dinero ListadoOperaciones::iva_de(const Pedido &p, const Documento &d)
{
    switch (p.letra.unicode()) {
    case u'F': {
        // Taxed lines grouped by rate, each rate's VAT to the cent; a line
        // stored without its rate takes its indicator's, or the basic rate,
        // at the invoice's date.
        QMap<QString, std::pair<Dinero, Dinero>> porTasa;
        for (const Documento::Linea &l : d.lineas) {
            if (!l.gravada)
                continue;
            Dinero tasa = l.tasa;
            if (tasa.es_cero())
                tasa = Dinero::de_double(tasa_impuesto(d.fecha, l.indicador >= 2 ? l.indicador : 0));
            auto &suma = porTasa[tasa.texto_exacto()];
            suma.first = tasa;
            suma.second += l.importe;
        }
        Dinero iva;
        for (const auto &[tasa, monto] : porTasa)
            iva += (monto * tasa / 100).redondeado(2);
        return iva;
    }
    case u'C': {
        Dinero iva;
        for (const int indicador : {3, 2}) {
            Dinero monto;
            bool hay = false;
            for (const Documento::Linea &l : d.lineas)
                if (l.indicador == indicador) {
                    monto += l.importe;
                    hay = true;
                }
            if (hay)
                iva += (monto * Dinero::de_double(tasa_impuesto(d.fecha, indicador)) / 100).redondeado(2);
        }
        return iva;
    }
    case u'D': {
        Dinero gravado;
        bool hay = false;
        for (const Documento::Linea &l : d.lineas)
            if (l.gravada) {
                gravado += l.importe;
                hay = true;
            }
        if (!hay)
            return Dinero();
        return (gravado * Dinero::de_double(tasa_impuesto(d.fecha, 0)) / 100).redondeado(2);
    }
    default:
        return Dinero();
    }
}

QString ListadoOperaciones::nombre_tipo(const QString &tipo)
{
    if (!v_.tipos)
        return QString();
    auto it = tipos_.constFind(tipo);
    if (it == tipos_.constEnd())
        it = tipos_.insert(tipo, v_.tipos->doy_Nombre(tipo));
    return *it;
}

ListadoOperaciones::Resultado ListadoOperaciones::listo_operacion(const Pedido &p)
{
    tasas_.clear();
    tipos_.clear();
    QList<Documento> docs;
    QHash<int, int> posicion; // by key
    const auto entero = [this](const char *columna) { return operaciones_sql::entero(cons, columna); };
    const auto texto = [this](const char *columna) { return operaciones_sql::texto(cons, columna); };
    const auto leo = [this](const char *columna) { return operaciones_sql::leo(cons, columna); };
    // The settings' reading where an invoice's lines cannot tell: the shared
    // invoice reads those of the document it holds as that one was stored,
    // which says nothing of these.
    const Configuracion *ajustes = v_.factura ? v_.factura->vinculos().configuracion : nullptr;
    const bool porCantidad = ajustes && ajustes->cantidadPorImporte;
    for (abro(cons, sentencia(p)); !cons.Eof(); cons.Next()) {
        const int clave = entero("clave");
        if (entero("clase") == 0) {
            Documento d;
            d.clave = clave;
            d.numero = entero("numero");
            d.fecha = cons.FieldByName(QStringLiteral("fecha")).AsDate();
            d.cliente = entero("cliente");
            d.anulado = entero("anulado") == 1;
            d.cfe = texto("cfe").trimmed();
            d.ref1 = texto("ref1");
            d.ref2 = texto("ref2");
            d.total = leo("total");
            posicion.insert(clave, int(docs.size()));
            docs << d;
            continue;
        }
        const auto it = posicion.constFind(clave);
        if (it == posicion.constEnd())
            continue;
        Documento::Linea l{leo("importe"), leo("tasa"), entero("gravada") == 1, entero("indicador"), entero("otro")};
        // An invoice line is taxed, and amounts to, what the invoice takes
        // of it: a minimum-rate line is taxed too, and where amounts are
        // unit prices the line is its quantity times its price.
        if (p.letra == u'F') {
            item_factura i;
            i.importe = cons.FieldByName(QStringLiteral("importe")).AsFloat();
            i.Cantidad = cons.FieldByName(QStringLiteral("cantidad")).AsFloat();
            i.iva = l.gravada;
            i.ivaIndicador = l.indicador;
            l.gravada = i.gravada();
            if (v_.factura) {
                Documento::Linea deprecios = l;
                l.importe = v_.factura->importe_de_linea(i, docs.at(*it).cfe, false);
                deprecios.importe = v_.factura->importe_de_linea(i, docs.at(*it).cfe, true);
                docs[*it].deprecios << deprecios;
            }
        }
        docs[*it].lineas << l;
    }
    cons.Close();
    // The setting is each user's own: an invoice reads as it was stored, the
    // way whose lines come to its stored total; the setting decides where
    // its lines read the same either way.
    const auto bruto = [&](const Documento &d) {
        Dinero subtotal;
        for (const Documento::Linea &l : d.lineas)
            subtotal += l.importe;
        return subtotal.redondeado(2) + iva_de(p, d);
    };
    for (Documento &d : docs) {
        if (p.letra != u'F' || d.deprecios.size() != d.lineas.size())
            continue;
        Documento deprecios = d;
        deprecios.lineas = d.deprecios;
        if (leida_por_cantidad(bruto(deprecios), bruto(d), d.total, porCantidad))
            d.lineas = d.deprecios;
        d.deprecios.clear();
    }
    completo_clientes(docs);

    Resultado r;
    const bool conTipo = p.letra == u'F' || p.letra == u'C';
    const bool recibo = p.letra == u'R';
    for (const Documento &d : std::as_const(docs)) {
        Dinero subtotal;
        QStringList referidos;
        for (const Documento::Linea &l : d.lineas) {
            subtotal += l.importe;
            referidos << QString::number(l.otro);
        }
        subtotal = subtotal.redondeado(2);
        const Dinero iva = recibo ? Dinero() : iva_de(p, d);
        // A receipt's total is what its lines apply.
        const Dinero total = (recibo ? subtotal : d.total).redondeado(2);
        Fila f;
        f.clave = d.clave;
        f.anulado = d.anulado;
        f.textos << QString::number(d.numero) << (conTipo ? nombre_tipo(d.cfe) : QString()) << fecha_dma(d.fecha)
                 << (d.anulado ? QStringLiteral("ANULADA") : d.nombre) << (d.anulado ? QString() : d.nroDocumento)
                 << (p.letra == u'F' ? d.ref1 : referidos.join(u'-')) << (p.letra == u'F' ? d.ref2 : QString())
                 << (recibo ? QString() : importe_fijo(subtotal)) << (recibo ? QString() : importe_fijo(iva))
                 << importe_fijo(total);
        r.filas << f;
        if (d.anulado)
            continue;
        r.total += total;
        if (!recibo) {
            r.subtotal += subtotal;
            r.iva += iva;
        }
    }
    return r;
}
