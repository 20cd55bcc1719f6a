// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/reglasfactura.h"

#include "billing/factura.h"
#include "common/archivos.h"
#include "common/utilidades.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/numeroscfe.h"
#include "entry/controles.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"

#include <algorithm>
#include <utility>

// The three checks run later, in primera(), in the order added; the third reads the company as the
// second one's cargo call left it loaded, so they must stay in this order.
void chequeos_por_cuenta_ajena(kit::Chequeos &k, const QString &nombreEmpresa, empresa &emp)
{
    // The checks run later, in primera(): they keep their own copy of the name.
    k.exijo([n = nombreEmpresa] { return !n.trimmed().isEmpty(); }, QStringLiteral("cmbempresas"),
            QStringLiteral("En Documento por cuenta ajena debe indicar Por cuenta de"))
        .exijo([n = nombreEmpresa, &emp] { return emp.cargo(emp.doy_codigo(n)) && emp.pais != 0; },
               QStringLiteral("cmbempresas"), QStringLiteral("Empresa por cuenta y orden no tiene Definido Pais"))
        .exijo([&emp] { return emp.TipoDocumentoDGI != 0; }, QStringLiteral("cmbempresas"),
               QStringLiteral("Empresa por cuenta y orden no tiene Definido Tipo de Documento para DGI"));
}

// chequeo_factura compares the invoice date with this, so a cash invoice dated after e.hoy fails
// the due-date check unless it is already numbered.
QDate vencimiento_de(const EntradaFactura &e) { return e.conVencimiento ? e.vencimiento : e.hoy; }

std::optional<kit::Falla> chequeo_factura(const EntradaFactura &e, factura &f, clientes &c, empresa &emp)
{
    const bool porCuentaAjena = e.tipoCFE == u"131" || e.tipoCFE == u"141";
    // Called only from the first client check, which is reached only for a document not yet
    // numbered; the city and DGI-type checks after it read c as this call left it.
    const auto cliente_cargado = [&] {
        c.inicializo();
        return c.cargo_por_id(e.codigoCliente, false);
    };
    kit::Chequeos k;
    k.exijo([&] { return !e.cliente.isEmpty(); }, QStringLiteral("cliente"), QStringLiteral("Debe seleccionar Cliente"))
        .exijo([&] { return e.fecha.isValid(); }, QStringLiteral("fecha"),
               QStringLiteral("Fecha de Factura incorrecta"))
        // A numbered document's due date is locked and kept as stored (older
        // releases left none, or the zero date): only a new one is checked.
        .exijo([&] { return !e.conVencimiento || e.registrado || e.vencimiento.isValid(); }, QStringLiteral("venc"),
               QStringLiteral("Vencimiento de Factura incorrecta"));
    // The export checks go between the date checks and the currency check, so their failures are
    // reported before a missing currency.
    if (e.exportacion)
        k.exijo([&] { return e.hayCondicion; }, QStringLiteral("condicion"),
                QStringLiteral("Debe seleccionar Condicion de Venta"))
            .exijo([&] { return e.hayTransporte; }, QStringLiteral("transporte"),
                   QStringLiteral("Debe seleccionar Medio de Transporte"))
            .exijo([&] { return e.hayModalidad; }, QStringLiteral("modalidad"),
                   QStringLiteral("Debe seleccionar Modalidad de Pago"));
    k.exijo([&] { return e.hayMoneda; }, QStringLiteral("monedas"),
            QStringLiteral("Debe seleccionar Moneda de Factura"))
        .exijo([&] { return f.doy_total_enMemoria(e.tipoCFE).signo() > 0; }, QString(),
               QStringLiteral("Factura sin importes o total negativo. No se puede Facturar"))
        .exijo([&] { return e.registrado || e.fecha <= vencimiento_de(e); }, QString(),
               QStringLiteral("Fecha de Vencimiento menor a Fecha de Factura"));
    // What the CFE takes of the company and the client is asked before it
    // is issued; a numbered document is not issued again, and its company
    // or client may have been renamed or taken out since.
    if (porCuentaAjena && !e.registrado)
        chequeos_por_cuenta_ajena(k, e.empresa, emp);
    // A debit note is refused without at least one referenced document; the other types pass this
    // check.
    k.exijo([&] { return !factura::esNotaDeDebito(e.tipoCFE) || f.existenReferencias(); }, QString(),
            QStringLiteral("Debe existir al menos un documento afectado"));
    // A numbered document stops here: its client is not loaded, and its client checks are skipped.
    if (e.registrado)
        return k.primera();
    k.exijo([&] { return cliente_cargado() && c.Pais != 0; }, QStringLiteral("cliente"),
            QStringLiteral("Cliente no tiene Definido Pais"))
        .exijo([&] { return !c.ciudad.trimmed().isEmpty(); }, QStringLiteral("cliente"),
               QStringLiteral("Cliente no tiene definida la Ciudad"))
        .exijo([&] { return c.TipoDocumentoDGI != 0; }, QStringLiteral("cliente"),
               QStringLiteral("Cliente no tiene Definido Tipo de Documento para DGI"));
    return k.primera();
}

QList<QStringList> filas_lineas(const factura &f, EIndicadores_facturacion &indicadores, bool cantidadPorImporte,
                                const QString &tipoCFE)
{
    QList<QStringList> filas;
    for (int i = 0; i < f.Count(); ++i) {
        const item_factura &l = *f.get_item(i);
        const Dinero cantidad = Dinero::de_double(l.Cantidad);
        const Dinero importe = Dinero::de_double(l.importe);
        // The rate is looked up for the indicator at the invoice's date, not taken from the line's
        // stored TasaIVA.
        const double tasa = indicadores.doy_tasa(l.ivaIndicador, f.fecha.date());
        // A text of several lines (a goods description) on one row.
        QString texto = l.concepto;
        texto.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(u'\n', u' ')
            .replace(u'\r', u' ')
            .replace(u'\t', u' ');
        // Each row has five cells: text, quantity, unit, rate, amount; a line with no quantity
        // leaves both quantity and unit empty.
        QStringList fila{texto.trimmed()};
        fila << (l.Cantidad > 0 ? ancho_fijo(cantidad, 10, 2) : QString()) << (l.Cantidad > 0 ? l.Unidad : QString());
        // The rate is shown with no decimals, and as a single blank when it is 0.
        fila << (tasa > 0 ? Dinero::de_double(tasa).texto(0) : QStringLiteral(" "));
        // The amount the document adds: to 4 decimals, then to the cent.
        Dinero linea = cfe::monto_con_signo(
            cfe::monto_linea(cantidadPorImporte && l.Cantidad > 0 ? cantidad * importe : importe), l.ivaIndicador);
        // On type 182 a line with a stored rate is always shown negative, whatever sign
        // monto_con_signo gave it.
        if (tipoCFE == u"182" && l.TasaIVA != 0)
            linea = -linea.abs();
        // A zero amount shows an empty cell even though linea was computed.
        if (importe.es_cero())
            fila << QString();
        else
            fila << ancho_fijo(linea, 10, 2);
        filas << fila;
    }
    return filas;
}

// The subtotal adds each line as the invoice itself prices it for that type; the VAT is asked of
// the invoice for every type but 182.
TotalesFactura totales_factura(factura &f, const QString &tipoCFE)
{
    TotalesFactura t;
    for (const item_factura &l : f)
        t.subtotal += f.importe_de_linea(l, tipoCFE);
    t.iva = tipoCFE == u"182" ? Dinero() : f.doy_iva_enMemoria(0, tipoCFE);
    t.total = t.subtotal + t.iva;
    return t;
}

void agrego_linea_manual(factura &f, const EntradaLinea &e, int caractlinea, double tasaIndicador)
{
    // A width over what a line's column holds would make lines no engine
    // that checks the width stores.
    const int ancho = caractlinea > 0 ? std::min(caractlinea, kLargoConceptoLinea) : 200;
    QStringList piezas = separo_por_circunflejo(e.descripcion, ancho);
    // An empty description still yields one piece, so the data line is always added.
    if (piezas.isEmpty())
        piezas << QString();
    item_factura *l = f.add();
    l->cod_concepto = e.concepto;
    l->concepto = piezas.takeFirst();
    // A text that is no number is stored as 0, both for the amount and for the quantity.
    l->importe = importe_tecleado(e.importe).value_or(Dinero()).a_double();
    l->Cantidad = importe_tecleado(e.cantidad).value_or(Dinero()).a_double();
    l->Unidad = e.unidad;
    l->ivaIndicador = e.indicador;
    l->TasaIVA = tasaIndicador;
    l->iva = e.indicador == 3;
    // Each further piece is a new line with its text only and every other field at its default.
    for (const QString &pieza : std::as_const(piezas))
        f.add()->concepto = pieza;
}

QStringList adenda_por_defecto(clientes &c, const efactConfig &config, const Configuracion &configuracion, int cliente,
                               int moneda, int pago, const QString &tipoCFE, const QStringList &actual)
{
    QStringList memo = actual;
    c.inicializo();
    // The client is loaded only for a code above 0; its country then selects the configured lines,
    // and 0 is passed when there is no client.
    const bool hayCliente = cliente > 0 && c.cargo_por_id(cliente, true);
    if (hayCliente)
        memo = lineas_de_texto(c.Adenda());
    const QStringList configuradas = config.seteo_Adenda(tipoCFE, moneda, hayCliente ? c.Pais : 0, pago);
    // With no configured lines the result is the client's addenda, or actual when no client
    // loaded.
    if (configuradas.isEmpty())
        return memo;
    if (!hayCliente)
        return configuradas;
    // With a client and configured lines, those lines are appended only when
    // AdendaMultiplePorDefecto is set; otherwise the client's own addenda stand alone.
    if (configuracion.AdendaMultiplePorDefecto)
        memo << configuradas;
    return memo;
}

bool mismas_lineas(const QString &de, const QString &a)
{
    // Two types match when both agree on being an export and on being 182; for example, 182 with
    // 182 matches, while an export type with 182 does not.
    const auto clase = [](const QString &tipo) {
        return std::pair{es_exportacion(tipo), tipo == QLatin1String("182")};
    };
    return clase(de) == clase(a);
}

QString tipo_para_cliente(const QString &tipo, const QStringList &ofrecidos, bool conRut)
{
    if (ofrecidos.contains(tipo))
        return tipo;
    // An internal kind is the CFE type it goes out as, and outside
    // production only internal kinds are offered: a document made in the
    // other environment keeps its kind too.
    const QString par = tipo_para_receptor(tipo_cfe_posteado(tipo, conRut), conRut);
    if (ofrecidos.contains(par))
        return par;
    // The third try looks for an offered internal kind that posts as that same type.
    for (const QString &o : ofrecidos)
        if (es_tipo_interno(o) && tipo_cfe_posteado(o, conRut) == par)
            return o;
    return ofrecidos.isEmpty() ? QString() : ofrecidos.first();
}

// Example: memo [A, B, X], antes [A, B], propuesta [C] gives [C, X]; removeOne takes only the
// first copy, so a line repeated in memo keeps its other copy.
QStringList adenda_con_lo_escrito(const QStringList &memo, const QStringList &antes, const QStringList &propuesta)
{
    QStringList escritas = memo;
    for (const QString &l : antes)
        escritas.removeOne(l);
    return propuesta + escritas;
}
