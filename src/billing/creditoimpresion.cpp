// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit note on paper: its values for the one RTF fill of every paper
// print.
#include "billing/credito.h"

#include "billing/rtfrelleno.h"
#include "common/error.h"
#include "common/numeros.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

ValoresRtf credito::valores_impresion()
{
    if (!v_.clientes || !v_.monedas)
        throw EOrvError(QStringLiteral("Faltan objetos para imprimir la nota de credito"));
    clientes &cli = *v_.clientes;
    cli.inicializo();
    // A client no longer in the master is named as the note was issued.
    const bool hay = cli.cargo_por_id(cliente, false);
    const bool rut = cli.TipoDocumento == tdRut;
    const QString signo = v_.monedas->doy_signo_codigo(moneda);
    const QString moneda_ = v_.monedas->doy_nombre(moneda);

    ValoresRtf v;
    fijo_fecha(v, fecha.date());
    v.fijo(QStringLiteral("tipo"), QStringLiteral("NOTA DE CREDITO"));
    v.fijo(QStringLiteral("cliente"), hay ? cli.Nombre : clienteNombre);
    v.fijo(QStringLiteral("ciudad"), cli.ciudad);
    v.fijo(QStringLiteral("direccion"), cli.Direccion);
    v.fijo(QStringLiteral("empresa"), empresa);
    v.fijo(QStringLiteral("ruc"), rut ? cli.NumeroDocumento : QStringLiteral(" "));
    v.fijo(QStringLiteral("cf"), rut ? QStringLiteral(" ") : QStringLiteral("X"));
    v.fijo(QStringLiteral("numero"), QStringLiteral("%1").arg(numero, 10));
    v.fijo(QStringLiteral("mont"), signo);
    const Dinero total_ = Dinero::de_double(total);
    const struct {
        const char *nombre;
        Dinero importe;
    } montos[] = {
        {"subtotal", subtotal()}, {"subtotalex", subtotalex()}, {"subtotalgr", subtotalgr(0)}, {"total", total_}};
    for (const auto &m : montos) {
        v.fijo(QLatin1String(m.nombre), importe_rtf(m.importe));
        v.en_partes(QStringLiteral("$letras(%1)").arg(QLatin1String(m.nombre)),
                    moneda_ + u' ' + importe_en_letras(m.importe.redondeado(2).a_double()));
    }
    v.fijo(QStringLiteral("iva"), importe_rtf(iva()));

    // A template line shows one line of the note and moves on to the next
    // once it has shown an amount.
    FilasRtf &lineas = lineas_de_documento(v);
    for (const item_credito &l : items)
        agrego_linea_de_documento(lineas, l.descripcion, Dinero::de_double(l.importe), l.gravada(), signo);
    return v;
}

bool credito::imprime_nota(const QString &carpeta, QString *aviso)
{
    ValoresRtf v = valores_impresion();
    const bool hecho = relleno_en_carpeta(carpeta, QStringLiteral("credito.rtf"), QLatin1String(kImpresionCredito), v);
    if (aviso)
        *aviso = aviso_lineas_sin_lugar(v);
    return hecho;
}
