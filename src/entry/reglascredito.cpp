// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/reglascredito.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "efactura/numeroscfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/reglasfactura.h"
#include "masterdata/empresa.h"

#include <QHash>

namespace {

Dinero dinero(double x) { return Dinero::de_double(x); }

// An amount with its VAT at that rate (percent).
Dinero con_iva(const Dinero &importe, const Dinero &tasa) { return importe * (tasa + 100) / 100; }

// What a credit of that amount takes of an invoice line's open amount with
// VAT, which is kept to the cent: its amount with VAT to the cent too.
Dinero con_iva_al_centesimo(const Dinero &importe, const Dinero &tasa) { return con_iva(importe, tasa).redondeado(2); }

// A typed amount; 0 when it is no number.
Dinero tecleado(const QString &texto) { return importe_tecleado(texto).value_or(Dinero()); }

} // namespace

// ---------------------------------------------------------------- affected invoices

creditoFacturaLinea *creditoFacturaLineas::get_linea(int orden) const
{
    for (creditoFacturaLinea &l : *this)
        if (l.orden == orden)
            return &l;
    return nullptr;
}

void creditoFactura::calculoTotalAfectado()
{
    afectado = Dinero();
    for (const creditoFacturaLinea &l : lineas)
        afectado += con_iva(dinero(l.importe), dinero(l.ivaTasa));
}

creditoFactura *creditoFacturas::get_factura(int codigo) const
{
    for (creditoFactura &f : *this)
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

creditoFactura *creditoFacturas::add_factura(int codigo)
{
    if (creditoFactura *f = get_factura(codigo))
        return f;
    creditoFactura *f = add();
    f->codigo = codigo;
    return f;
}

void creditoFacturas::quito_linea(int codigo, int orden)
{
    for (int i = 0; i < Count(); ++i) {
        creditoFactura *f = get_item(i);
        if (f->codigo != codigo)
            continue;
        for (int j = 0; j < f->lineas.Count(); ++j)
            if (f->lineas.get_item(j)->orden == orden) {
                f->lineas.Delete(j);
                break;
            }
        if (f->lineas.vacia())
            Delete(i);
        return;
    }
}

void registro_afectacion(creditoFacturas &cf, const item_credito &l)
{
    creditoFactura *f = cf.add_factura(l.CodFact);
    f->numero = l.Numero;
    creditoFacturaLinea *a = f->lineas.add();
    a->orden = l.facturaItem;
    a->concepto = l.cod_concepto;
    a->ivaIndicador = l.ivaIndicador;
    a->ivaTasa = l.TasaIVA;
    a->cantidad = l.cantidad;
    a->importe = l.importe;
}

QStringList chequeo_saldos(creditoFacturas &cf, const std::function<Dinero(int codigo)> &saldoAbierto)
{
    cf.errores.clear();
    for (creditoFactura &f : cf) {
        f.calculoTotalAfectado();
        const Dinero saldo = saldoAbierto(f.codigo);
        // A credit may pass the open balance by less than one unit.
        if (saldo - f.afectado > Dinero(-1))
            continue;
        if (cf.errores.isEmpty())
            cf.errores << QStringLiteral("Facturas con errores:") << QString();
        cf.errores << QStringLiteral("Factura: ") + QString::number(f.numero) + QStringLiteral(" saldo insuficiente.")
                   << QStringLiteral("Saldo: ") + saldo.texto(2) + QStringLiteral(". Afectado: ") + f.afectado.texto(2)
                   << QString();
    }
    return cf.errores;
}

// ---------------------------------------------------------------- OK of the form

std::optional<kit::Falla> chequeo_credito(const EntradaCredito &e, creditoFacturas &cf,
                                          const std::function<Dinero(int codigo)> &saldoAbierto, empresa &emp)
{
    kit::Chequeos k;
    k.exijo([&] { return !e.cliente.isEmpty(); }, QStringLiteral("cmbcliente"),
            QStringLiteral("Debe seleccionar Cliente"))
        .exijo([&] { return e.fecha.isValid(); }, QStringLiteral("fecha"),
               QStringLiteral("Fecha de Nota de Credito incorrecta"))
        .exijo([&] { return e.hayMoneda; }, QStringLiteral("cmbmoneda"),
               QStringLiteral("Debe seleccionar Moneda de Nota de Credito"))
        // More than one type offered leaves the choice to the clerk: a note
        // of no type would only be refused by its numbering.
        .exijo([&] { return !e.tipoCFE.isEmpty(); }, QStringLiteral("tipoCFE"), QStringLiteral("Falta Tipo CFE"))
        .exijo(
            [&] {
                const std::optional<Dinero> total = importe_tecleado(e.total.trimmed());
                return total && total->signo() > 0;
            },
            QString(), QStringLiteral("Nota de Credito sin importes."));
    if (std::optional<kit::Falla> f = k.primera())
        return f;
    if (const QStringList errores = chequeo_saldos(cf, saldoAbierto); !errores.isEmpty())
        return kit::Falla{QString(), errores.join(u'\n')};
    kit::Chequeos empresa;
    if (e.tipoCFE == u"132" || e.tipoCFE == u"142")
        chequeos_por_cuenta_ajena(empresa, e.empresa, emp);
    return empresa.primera();
}

// ---------------------------------------------------------------- the line list

QList<QStringList> filas_lineas_credito(const credito &c, Tipos_Doc_DGI &tipos)
{
    // The unit price with the decimals it has, as the CFE carries it: times
    // the quantity it gives the amount.
    QList<QStringList> filas;
    for (const item_credito &l : c.items)
        filas << QStringList{tipos.doy_Nombre(l.tipoCFE),       QString::number(l.Numero),
                             QString::number(l.facturaItem),    l.descripcion,
                             l.cantidad_de_linea().texto(2),    l.TasaIVA > 0 ? dinero(l.TasaIVA).texto(2) : QString(),
                             texto_precio(l.precio_de_linea()), dinero(l.importe).texto(2)};
    return filas;
}

TotalesCredito totales_credito(const credito &c)
{
    // As the note's CFE adds them: each line's amount to the cent, and each
    // rate's VAT on its lines' sum, to the cent. The total the form shows is
    // the one the note stores, and it is the CFE's: 100.25 at 22 % is
    // 100.25 + 22.06 = 122.31, where adding the exact VAT gave 122.30.
    TotalesCredito t;
    cfe::IvaPorTasa iva;
    for (const item_credito &l : c.items) {
        const Dinero importe = cfe::monto_linea(dinero(l.importe));
        t.subtotal += importe;
        if (l.TasaIVA > 0)
            iva.agrego(l.TasaIVA, importe);
    }
    t.iva = iva.total();
    t.total = t.subtotal + t.iva;
    return t;
}

// ---------------------------------------------------------------- the line dialog

std::optional<kit::Falla> chequeo_linea_credito(const EntradaLineaCredito &e, const SaldoLinea &saldo, double tasa)
{
    const QString numero = QString::number(e.facturaTexto.trimmed().toInt());
    const QString linea = QString::number(e.linea);
    kit::Chequeos k;
    k.exijo([&] { return !e.serie.isEmpty(); }, QStringLiteral("cboSerie"), QStringLiteral("Falta serie"))
        .exijo([&] { return !e.tipoCFE.isEmpty(); }, QStringLiteral("cboTipoCFE"), QStringLiteral("Falta Tipo CFE"))
        .exijo([&] { return e.factura > 0; }, QStringLiteral("cboFacturas"), QStringLiteral("Falta factura"));
    // The checks run in primera(): what they read lives until then.
    // Typed as the amount edits take it: "1e2" or a number past 15 digits is
    // no amount typed, however the exact type would read it.
    const auto escrito = [](const QString &t) { return kit::legible(t, kDecimalesPrecio); };
    const auto positivo = [&](const QString &t) {
        const std::optional<Dinero> x = importe_tecleado(t.trimmed());
        return escrito(t) && x && x->signo() > 0;
    };
    const Dinero cantidad = tecleado(e.cantidad.trimmed());
    const Dinero conIva = con_iva_al_centesimo(tecleado(e.importe.trimmed()), dinero(tasa));
    if (!e.todoElDocumento) {
        k.exijo([&] { return e.linea >= 0; }, QStringLiteral("conc"), QStringLiteral("Falta Concepto"))
            .exijo([&] { return positivo(e.precio); }, QStringLiteral("txtMonto"),
                   QStringLiteral("Precio unitario incorrecto"))
            .exijo([&] { return positivo(e.importe); }, QStringLiteral("importe"), QStringLiteral("Importe incorrecto"))
            // A negative quantity would give the invoice line units back.
            .exijo(
                [&] {
                    const std::optional<Dinero> x = importe_tecleado(e.cantidad.trimmed());
                    return escrito(e.cantidad) && x && x->signo() >= 0;
                },
                QStringLiteral("txtCantidad"), QStringLiteral("Cantidad incorrecta"))
            .exijo([&] { return cantidad.signo() <= 0 || (saldo.cantidad - cantidad).signo() >= 0; },
                   QStringLiteral("txtCantidad"),
                   QStringLiteral("Saldo de cantidad en linea: ") + linea + QStringLiteral(" de la factura ") + numero +
                       QStringLiteral(" insuficiente."))
            .exijo([&] { return (saldo.conIva - conIva).signo() >= 0; }, QStringLiteral("importe"),
                   QStringLiteral("El importe + iva no puede superar el saldo de la linea. Factura: ") + numero +
                       QStringLiteral(" linea: ") + linea);
    }
    return k.primera();
}

QString chequeo_repetida(const credito &c, const EntradaLineaCredito &e, const item_credito *modificada)
{
    const QString linea = QString::number(e.linea);
    if (modificada) {
        for (const item_credito &l : c.items)
            if (&l != modificada && l.CodFact == e.factura && (e.linea < 0 || l.facturaItem == e.linea))
                return QStringLiteral("Factura: ") + e.facturaTexto + QStringLiteral(" linea: ") + linea +
                       QStringLiteral(" ya existe en las lineas.");
        return QString();
    }
    if (!c.items.existe_facturaLinea(e.factura, e.tipoCFE, e.linea))
        return QString();
    return QStringLiteral("Factura: ") + e.facturaTexto +
           (e.linea >= 0 ? QStringLiteral(" linea: ") + linea : QString()) + QStringLiteral(" ya existe en lineas");
}

QString descripcion_descuento(const QString &numero, int linea)
{
    return QStringLiteral("DESCUENTO SOBRE FACTURA NRO. ") + numero + QStringLiteral(" LINEA NRO ") +
           QString::number(linea) + u'.';
}

QString alta_factura_items(factura &f, credito &c, creditoFacturas &cf, int codigo)
{
    f.inicializar();
    if (!f.cargo1(codigo))
        return QStringLiteral("No se pudo cargar factura.");
    const QString numero = QString::number(f.numero);
    // The whole amount of an invoice line: its amount times its quantity
    // when the invoice's amounts are unit prices.
    const bool cantidadPorImporte = f.importes_por_cantidad();
    const auto importe_de = [&](const item_factura &l) {
        const Dinero importe = dinero(l.importe);
        return cantidadPorImporte && l.Cantidad > 0 ? importe * dinero(l.Cantidad) : importe;
    };
    // Each line is credited at the rate it was invoiced at, as a line
    // credited by itself is, whatever its date's rate says since (its open
    // amount is at that rate).
    QHash<int, double> tasas;
    for (const item_factura &l : f) {
        if (l.Cantidad > 0 && c.doyCantidadAfectadaPorFacturaLinea(codigo, l.item).signo() > 0)
            return QStringLiteral("Saldo de cantidad en linea: ") + QString::number(l.item) +
                   QStringLiteral(" de la factura ") + numero + QStringLiteral(" insuficiente.");
        tasas.insert(l.item, f.doy_ivaTasaPorLinea(codigo, l.item));
        const Dinero tasa = dinero(tasas.value(l.item));
        // At the cent the invoice took the line, as what is left of it is.
        if (f.doy_saldoDeLinea(codigo, l.item, true) < con_iva_al_centesimo(cfe::monto_linea(importe_de(l)), tasa))
            return QStringLiteral("Existe una afectacion hecha para la facutra ") + numero +
                   QStringLiteral(" en la linea ") + QString::number(l.item) +
                   QStringLiteral(". Agregar linea de forma manual.");
    }
    for (const item_factura &l : f) {
        if (l.importe == 0)
            continue;
        // A non-billable negative line took its amount off the invoice: the
        // note takes it back as its negative, so that it credits what the
        // invoice charged.
        const bool resta = l.ivaIndicador == 7;
        // A discount (a line of negative amount) went into the invoice's CFE
        // as a non-billable negative line, without VAT: the note gives it
        // back the same way, or it would credit more than the invoice owes.
        const bool descuento = l.importe < 0;
        const Dinero importe = resta ? -importe_de(l) : importe_de(l);
        item_credito *n = c.add();
        n->serie = f.Serie;
        n->tipoCFE = f.TipoCFE;
        n->CodFact = codigo;
        n->facturaItem = l.item;
        n->Numero = f.numero;
        n->cod_concepto = l.cod_concepto;
        n->ivaIndicador = descuento ? 7 : l.ivaIndicador;
        n->iva = !descuento && l.ivaIndicador == 3;
        n->TasaIVA = descuento ? 0 : tasas.value(l.item);
        n->descripcion = descripcion_descuento(numero, l.item);
        n->cantidad = l.Cantidad;
        n->precioUnitario = l.Cantidad > 0 ? (importe / dinero(l.Cantidad)).redondeado(kDecimalesPrecio).a_double()
                                           : (resta ? -l.importe : l.importe);
        // At the cent the invoice's CFE took the line: a price times a
        // quantity past the cent is rounded to 4 decimals first.
        n->importe = cfe::monto_linea(importe).a_double();
        registro_afectacion(cf, *n);
    }
    return QString();
}
