// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice's paper print: the site's RTF template filled with the invoice
// in memory through the one fill of every paper print (rtfrelleno.h).
#include "billing/factura.h"

#include "billing/rtfrelleno.h"
#include "common/numeros.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"

QString factura::doy_concepto_linea(int i) const { return i >= 0 && i < Count() ? get_item(i)->concepto : QString(); }

Dinero factura::doy_importe_linea(int i) const
{
    return i >= 0 && i < Count() ? importe_de_linea(*get_item(i)) : Dinero();
}

bool factura::doy_iva_linea(int i) const { return i >= 0 && i < Count() && get_item(i)->gravada(); }

ValoresRtf factura::valores_impresion()
{
    ValoresRtf v;
    fijo_fecha(v, fecha.date());
    // A debit note and a proforma (not numbered yet) share the invoice's
    // template; the sheet says what each is.
    v.fijo(QStringLiteral("tipo"), proforma && numero == 0   ? QStringLiteral("PROFORMA")
                                   : esNotaDeDebito(TipoCFE) ? QStringLiteral("NOTA DE DEBITO")
                                                             : QStringLiteral("FACTURA"));

    if (v_.clientes) {
        clientes &c = *v_.clientes;
        c.inicializo();
        // A client no longer in the master is named as the invoice was issued.
        const bool hay = c.cargo_por_id(cliente, false);
        v.fijo(QStringLiteral("cliente"), hay ? c.Nombre : nomCliente);
        v.fijo(QStringLiteral("ruc"), c.NumeroDocumento);
        v.fijo(QStringLiteral("direccion"), c.Direccion);
        v.fijo(QStringLiteral("ciudad"), c.ciudad);
        v.fijo(QStringLiteral("cf"), c.TipoDocumento == tdRut ? QStringLiteral(" ") : QStringLiteral("X"));
    }
    v.fijo(QStringLiteral("d"), moneda == 840 ? QStringLiteral("X") : QStringLiteral(" "));
    v.fijo(QStringLiteral("p"), moneda == 858 ? QStringLiteral("X") : QStringLiteral(" "));
    v.fijo(QStringLiteral("empresa"), empresa.toUpper());
    QStringList numerosCrt;
    for (int i = 0; i < crts.count(); ++i)
        numerosCrt << (v_.crt ? v_.crt->doy_numero(crts.getitem(i)->crt) : QString());
    v.fijo(QStringLiteral("crts"), numerosCrt.join(QStringLiteral(" - ")));
    v.fijo(QStringLiteral("referencia"), referencia);
    v.fijo(QStringLiteral("referencia_2"), referencia_2);
    // A proforma goes by its key, as its PDF and the clerk's notice have it.
    v.fijo(QStringLiteral("numero"), QString::number(proforma && numero == 0 ? codigo : numero).rightJustified(10));
    v.fijo(QStringLiteral("vencimiento"), vencimiento.date().toString(QStringLiteral("dd/MM/yyyy")));

    const QString signo = v_.monedas ? v_.monedas->doy_signo_codigo(moneda) : QString();
    v.fijo(QStringLiteral("mont"), signo);
    const Dinero importeTotal = Dinero::de_double(total);
    const struct {
        const char *nombre;
        Dinero importe;
    } importes[] = {
        {"subtotal", subtotal()}, {"subtotalex", subtotalex()}, {"subtotalgr", subtotalgr()}, {"total", importeTotal}};
    v.fijo(QStringLiteral("sbt"), importe_rtf(subtotal()));
    v.fijo(QStringLiteral("iva"), importe_rtf(iva()));
    const QString nombreMoneda = v_.monedas ? v_.monedas->doy_nombre(moneda) : QString();
    for (const auto &i : importes) {
        const QString nombre = QLatin1String(i.nombre);
        v.fijo(nombre, importe_rtf(i.importe));
        const QString letras = nombreMoneda + u' ' + importe_en_letras(i.importe.redondeado(2).a_double());
        for (const char *palabra : {"$letras(", "U$Sletras("})
            v.en_partes(QLatin1String(palabra) + nombre + u')', letras);
    }

    // The lines; "RESET-LINEAS" shows them again from the first.
    FilasRtf &lineas = lineas_de_documento(v);
    lineas.reinician = {QStringLiteral("RESET-LINEAS")};
    for (int i = 0; i < Count(); ++i)
        agrego_linea_de_documento(lineas, doy_concepto_linea(i), doy_importe_linea(i), doy_iva_linea(i), signo);
    return v;
}

bool factura::imprime_fact(const QString &dir_actual, QString *aviso)
{
    ValoresRtf v = valores_impresion();
    const bool hecho =
        relleno_en_carpeta(dir_actual, QLatin1String(kPlantillaFactura), QLatin1String(kImpresionFactura), v);
    if (aviso)
        *aviso = aviso_lineas_sin_lugar(v);
    return hecho;
}
