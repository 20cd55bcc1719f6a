// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit note on paper: its values for the one RTF fill of every paper
// print.
#include "billing/credito.h"

#include "billing/rtfrelleno.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/numeros.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QDir>

namespace {

// Amounts right-aligned in ten characters with two decimals.
QString importe10(const Dinero &d) { return QStringLiteral("%1").arg(d.texto(2), 10); }

} // namespace

ValoresRtf credito::valores_impresion()
{
    if (!v_.clientes || !v_.monedas)
        throw EOrvError(QStringLiteral("Faltan objetos para imprimir la nota de credito"));
    clientes &cli = *v_.clientes;
    cli.inicializo();
    cli.cargo_por_id(cliente, false);
    const bool rut = cli.TipoDocumento == tdRut;
    const QString signo = v_.monedas->doy_signo_codigo(moneda);
    const QString moneda_ = v_.monedas->doy_nombre(moneda);

    ValoresRtf v;
    fijo_fecha(v, fecha.date());
    v.fijo(QStringLiteral("tipo"), QStringLiteral("NOTA DE CREDITO"));
    v.fijo(QStringLiteral("cliente"), cli.Nombre);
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
    } montos[] = {{"subtotal", subtotal()}, {"subtotalex", subtotalex()}, {"subtotalgr", subtotalgr(0)}, {"total", total_}};
    for (const auto &m : montos) {
        v.fijo(QLatin1String(m.nombre), importe10(m.importe));
        v.en_partes(QStringLiteral("$letras(%1)").arg(QLatin1String(m.nombre)),
                    moneda_ + u' ' + importe_en_letras(m.importe.redondeado(2).a_double()));
    }
    v.fijo(QStringLiteral("iva"), importe10(iva()));

    // A template line shows one line of the note in its "linea", "mon",
    // "importe", "importe_g" (a taxed line's amount) and "importe_e" (an
    // untaxed one's) placeholders, and moves on to the next line once it
    // has shown an amount, so that a row with both columns shows one line.
    FilasRtf &lineas = v.filas.emplace_back();
    lineas.avanza_al_fin_de_linea = true;
    lineas.nombres = {QStringLiteral("linea"), QStringLiteral("mon"), QStringLiteral("importe"),
                      QStringLiteral("importe_g"), QStringLiteral("importe_e")};
    for (const item_credito &l : items) {
        const Dinero importe = Dinero::de_double(l.importe);
        const QString texto = importe.es_cero() ? QString() : importe10(importe);
        const QString propio = l.iva ? QStringLiteral("importe_g") : QStringLiteral("importe_e");
        lineas.filas.append({{{QStringLiteral("linea"), l.descripcion},
                              {QStringLiteral("mon"), importe.es_cero() ? QString() : signo},
                              {QStringLiteral("importe"), texto},
                              {propio, texto}},
                             {QStringLiteral("importe"), propio}});
    }
    return v;
}

bool credito::imprime_nota(const QString &carpeta)
{
    QString plantilla = archivo_en_carpeta(carpeta, QStringLiteral("credito.rtf"));
    if (plantilla.isEmpty())
        plantilla = QDir(carpeta).filePath(QStringLiteral("credito.rtf"));
    ValoresRtf v = valores_impresion();
    return relleno_archivo_rtf(plantilla, QDir(carpeta).filePath(QStringLiteral("creditado.rtf")), v);
}
