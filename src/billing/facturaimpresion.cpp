// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice's paper print: the site's RTF template filled with the invoice
// in memory through the one fill of every paper print (rtfrelleno.h).
#include "billing/factura.h"

#include "billing/rtfrelleno.h"
#include "common/archivos.h"
#include "common/numeros.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"

#include <QDir>
#include <QLocale>

namespace {

// Amounts right-aligned in 10 characters with 2 decimals; empty for 0 where
// the print leaves a line's amount blank.
QString importe10(const Dinero &d) { return d.texto(2).rightJustified(10); }

QString importe_de_linea(const Dinero &d) { return d.es_cero() ? QString() : importe10(d); }

} // namespace

QString factura::doy_concepto_linea(int i) const { return i >= 0 && i < Count() ? get_item(i)->concepto : QString(); }

Dinero factura::doy_importe_linea(int i) const
{
    return i >= 0 && i < Count() ? Dinero::de_double(get_item(i)->importe) : Dinero();
}

bool factura::doy_iva_linea(int i) const { return i >= 0 && i < Count() && get_item(i)->iva; }

ValoresRtf factura::valores_impresion()
{
    ValoresRtf v;
    const QDate dia = fecha.date();
    const QLocale es(QLocale::Spanish, QLocale::Uruguay);
    v.fijo(QStringLiteral("dd"), dia.toString(QStringLiteral("dd")));
    v.fijo(QStringLiteral("dddd"), es.dayName(dia.dayOfWeek()));
    v.fijo(QStringLiteral("mm"), dia.toString(QStringLiteral("MM")));
    v.fijo(QStringLiteral("mmmm"), es.monthName(dia.month()));
    v.fijo(QStringLiteral("aa"), dia.toString(QStringLiteral("yy")));
    v.fijo(QStringLiteral("aaaa"), dia.toString(QStringLiteral("yyyy")));
    v.fijo(QStringLiteral("fecha"), dia.toString(QStringLiteral("dd/MM/yyyy")));
    v.fijo(QStringLiteral("tipo"), QStringLiteral("FACTURA"));

    if (v_.clientes) {
        clientes &c = *v_.clientes;
        c.inicializo();
        c.cargo_por_id(cliente, false);
        v.fijo(QStringLiteral("cliente"), c.Nombre);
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
    v.fijo(QStringLiteral("numero"), QString::number(numero).rightJustified(10));
    v.fijo(QStringLiteral("vencimiento"), vencimiento.date().toString(QStringLiteral("dd/MM/yyyy")));

    const QString signo = v_.monedas ? v_.monedas->doy_signo_codigo(moneda) : QString();
    v.fijo(QStringLiteral("mont"), signo);
    const Dinero importeTotal = Dinero::de_double(total);
    const struct {
        const char *nombre;
        Dinero importe;
    } importes[] = {{"subtotal", subtotal()}, {"subtotalex", subtotalex()}, {"subtotalgr", subtotalgr()},
                    {"total", importeTotal}};
    v.fijo(QStringLiteral("sbt"), importe10(subtotal()));
    v.fijo(QStringLiteral("iva"), importe10(iva()));
    const QString nombreMoneda = v_.monedas ? v_.monedas->doy_nombre(moneda) : QString();
    for (const auto &i : importes) {
        const QString nombre = QLatin1String(i.nombre);
        v.fijo(nombre, importe10(i.importe));
        const QString letras = nombreMoneda + u' ' + importe_en_letras(i.importe.a_double());
        for (const char *palabra : {"$letras(", "U$Sletras("})
            v.en_partes(QLatin1String(palabra) + nombre + u')', letras);
    }

    // The lines under the cursor: it moves on after a template line that
    // showed a line's amount.
    FilasRtf &lineas = v.filas.emplace_back();
    lineas.nombres = {QStringLiteral("linea"), QStringLiteral("mon"), QStringLiteral("importe"),
                      QStringLiteral("importe_g"), QStringLiteral("importe_e")};
    lineas.reinician = {QStringLiteral("RESET-LINEAS")};
    lineas.avanza_al_fin_de_linea = true;
    for (int i = 0; i < Count(); ++i) {
        const Dinero importe = doy_importe_linea(i);
        const bool gravada = doy_iva_linea(i);
        const QString texto = importe_de_linea(importe);
        FilasRtf::Fila f;
        f.valores = {{QStringLiteral("linea"), doy_concepto_linea(i)},
                     {QStringLiteral("mon"), importe.es_cero() ? QString() : signo},
                     {QStringLiteral("importe"), texto},
                     {gravada ? QStringLiteral("importe_g") : QStringLiteral("importe_e"), texto}};
        f.avanzan = {QStringLiteral("importe"), gravada ? QStringLiteral("importe_g") : QStringLiteral("importe_e")};
        lineas.filas << f;
    }
    lineas.despues.avanzan = {QStringLiteral("importe"), QStringLiteral("importe_e")};
    return v;
}

bool factura::imprime_fact(const QString &dir_actual)
{
    const QDir dir(dir_actual);
    const QString salida = dir.filePath(QLatin1String(kImpresionFactura));
    QString plantilla = archivo_en_carpeta(dir_actual, QLatin1String(kPlantillaFactura));
    if (plantilla.isEmpty())
        plantilla = dir.filePath(QLatin1String(kPlantillaFactura));
    ValoresRtf v = valores_impresion();
    return relleno_archivo_rtf(plantilla, salida, v);
}
