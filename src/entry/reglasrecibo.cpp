// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/reglasrecibo.h"

#include "billing/comision.h"
#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "masterdata/tmonedas.h"

std::optional<kit::Falla> chequeo_recibo(const EntradaRecibo &e, recibo &r,
                                         const std::function<bool(const QString &)> &pregunto)
{
    const std::optional<Dinero> total = importe_tecleado(e.total);
    const std::optional<int> numero = entero_positivo(e.numero);
    kit::Chequeos c;
    c.exijo([&] { return e.hayCliente; }, QStringLiteral("cliente"), QStringLiteral("Debe seleccionar Cliente"));
    if (!e.anulado)
        c.exijo([&] { return !e.total.trimmed().isEmpty() && total && total->signo() > 0; }, QString(),
                QStringLiteral("Recibo con total incorrecto"));
    c.exijo([&] { return e.fecha.isValid(); }, QStringLiteral("fecha"), QStringLiteral("Fecha de Recibo incorrecta"))
        .exijo([&] { return numero.has_value(); }, QStringLiteral("numero"),
               QStringLiteral("Numero de Recibo incorrecto"));
    if (e.alta)
        c.exijo([&] { return !r.existe(*numero); }, QStringLiteral("numero"),
                QStringLiteral("Numero de Recibo ya existe"))
            .exijo(
                [&] {
                    return *numero <= r.doy_proximo_rec() ||
                           pregunto(
                               QStringLiteral("El numero de recibo no coincide con el proximo correlativo, continua?"));
                },
                QStringLiteral("numero"), QString());
    c.exijo([&] { return !(e.lineas > 0 && e.anulado); }, QString(),
            QStringLiteral("Si recibo anulado, no debe tener lineas."))
        .exijo([&] { return e.lineas > 0 || e.anulado; }, QString(), QStringLiteral("Recibo sin Lineas"))
        .exijo([&] { return e.hayMoneda; }, QStringLiteral("monedas"),
               QStringLiteral("Debe seleccionar Moneda de Factura"))
        .exijo(
            [&] {
                return e.total == e.pagos ||
                       pregunto(QStringLiteral(
                           "No coincide el total del recibo con el total de pagos declarados, continua?"));
            },
            QString(), QString());
    return c.primera();
}

CamposPago campos_de_pago(const QString &documento)
{
    // The kinds' catalogue is the other program's: its names may come padded
    // to the column or in small letters.
    const QString tipo = documento.trimmed().toUpper();
    if (tipo == QLatin1String("CHEQUE DIA"))
        return {true, true, false, false};
    if (tipo == QLatin1String("CHEQUE DIFERIDO"))
        return {true, true, true, true};
    if (tipo == QLatin1String("CERTIFICADO CREDITO"))
        return {false, true, true, false};
    if (tipo == QLatin1String("RESGUARDO"))
        return {false, true, false, false};
    return {};
}

std::optional<kit::Falla> chequeo_pago(const EntradaPago &e)
{
    // Read as the amount edits read: the amount is kept with 2 decimals and
    // the rate with kDecimalesCambio, so more of them would be dropped
    // unseen, and "1e5" or a number past 15 digits is no amount typed.
    const auto numero = [](const QString &t, int decimales) {
        return !t.trimmed().isEmpty() && kit::legible(t, decimales);
    };
    // An instrument pays something: a cheque of nothing, or of less than
    // nothing, is no payment.
    const auto positivo = [&](const QString &t, int decimales) {
        return numero(t, decimales) && Dinero::de_texto(t.trimmed()).signo() > 0;
    };
    return kit::Chequeos()
        .exijo([&] { return e.hayDocumento; }, QStringLiteral("cmbDocumento"),
               QStringLiteral("Debe seleccionar un documento"))
        .exijo([&] { return positivo(e.importe, 2); }, QStringLiteral("edtImporte"),
               QStringLiteral("Error en el importe"))
        // An amount of no currency would be stored as currency 0 and counted
        // one to one in the receipt's, whatever was received; the dialog
        // opens without one while the receipt has none chosen.
        .exijo([&] { return e.hayMoneda; }, QStringLiteral("cmbMoneda"), QStringLiteral("Debe seleccionar la moneda"))
        // The rate is asked for because the instrument is in another
        // currency: at a rate of nothing its amount would count as if it
        // were in the receipt's currency.
        .exijo([&] { return !e.conCambio || positivo(e.cambio, kDecimalesCambio); }, QStringLiteral("edtTipoCambio"),
               QStringLiteral("Error en el tipo de cambio"))
        .exijo(
            [&] {
                return !e.conVencimiento ||
                       QDate::fromString(e.vencimiento.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
            },
            QStringLiteral("mskVencimiento"), QStringLiteral("fecha de Vencimiento Invalida"))
        .primera();
}

QList<QStringList> filas_lineas_recibo(const recibo &r)
{
    QList<QStringList> filas;
    // The commission rate with the decimals it was typed with (up to six),
    // the one the line earns at.
    for (const item_recibo &i : r.lineas)
        filas << QStringList{i.concepto, QString::number(i.Numero).rightJustified(8),
                             texto_precio(Dinero::de_double(i.comision)).rightJustified(8),
                             ancho_fijo(Dinero::de_double(i.importe), 8, 2)};
    return filas;
}

QList<QStringList> filas_pagos(const Pagos &p, Tmonedas &monedas, int monedaRecibo, Dinero &suma)
{
    suma = Dinero();
    QList<QStringList> filas;
    for (const Pago &pago : p) {
        // Each converted amount is added as the row shows it, to the cent:
        // the total is the sum of the rows.
        const Dinero convertido = Dinero::de_double(Pagos::Paso_a_moneda_recibo(pago, monedaRecibo)).redondeado(2);
        suma += convertido;
        filas << QStringList{pago.documento,
                             monedas.doy_signo_codigo(pago.moneda),
                             ancho_fijo(Dinero::de_double(pago.tipocambio), 7, kDecimalesCambio),
                             pago.vencimiento.isValid() && pago.vencimiento.date().year() > 1900
                                 ? pago.vencimiento.toString(QStringLiteral("dd/MM/yyyy"))
                                 : QStringLiteral("---"),
                             ancho_fijo(Dinero::de_double(pago.importe), 10, 2),
                             ancho_fijo(convertido, 10, 2)};
    }
    return filas;
}

QList<int> agrego_facturas(recibo &r, factura &f, comision &c, const QList<int> &claves, int moneda)
{
    // Every invoice is read before any becomes a line: a failure half-way
    // adds none.
    QList<int> agregadas;
    QList<item_recibo> lineas;
    for (const int k : claves) {
        if (r.esta_factura(k) || agregadas.contains(k) || !f.cargo1(k) || f.moneda != moneda)
            continue;
        item_recibo i;
        i.concepto = QStringLiteral("CANCELACION DE FACTURA Nro: ") + QString::number(f.numero);
        i.CodFact = k;
        i.Numero = f.numero;
        i.Serie = f.Serie;
        i.TipoCFE = f.TipoCFE;
        // What the invoice owes; to a stored receipt being changed, what it
        // owes without that receipt, whose lines are the ones being made.
        i.importe = r.guardado() > 0 ? f.calculo_saldo(k, QStringLiteral("R"), r.guardado()).a_double() : f.saldo;
        i.comision = c.doy_valor(f.empresa);
        lineas << i;
        agregadas << k;
    }
    for (const item_recibo &i : std::as_const(lineas))
        *r.add() = i;
    return agregadas;
}

bool linea_cabe_en_saldo(recibo &r, factura &f, int indice)
{
    const item_recibo *i = r.get_item(indice);
    if (!i || i->CodFact == 0)
        return true;
    if (f.calculo_saldo(i->CodFact, QStringLiteral("R"), r.guardado()) >= Dinero::de_double(i->importe))
        return true;
    r.lineas.Delete(indice);
    return false;
}
