// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/reportetotales.h"

#include "common/tformatsettings.h"
#include "export/lecturas.h"
#include "export/reportehtml.h"

#include <optional>

QString texto_total(const Dinero &importe)
{
    // Rounding comes first, so the dash and the sign both follow the rounded amount: 0.004 and
    // -0.004 round to zero and show "-", not "-0.00".
    const Dinero redondeado = importe.redondeado(2);
    if (redondeado.es_cero())
        return QStringLiteral("-");
    const TFormatSettings &fs = FormatSettings();
    // The absolute value is written with two decimals, so the sign is added back only once, at the
    // front. Separators go in from the right every three digits: for "1234567.50" the loop inserts
    // at 4 and then at 1, giving "1,234,567". It stops at i > 0, so "123" gets no leading
    // separator.
    QString t = redondeado.abs().texto(2);
    const qsizetype punto = t.indexOf(u'.');
    QString entero = t.left(punto);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, fs.ThousandSeparator);
    return (redondeado.signo() < 0 ? QStringLiteral("-") : QString()) + entero + fs.DecimalSeparator + t.mid(punto + 1);
}

QList<CampoTotales> campos_totales(const orv::Listado &lista, const QStringList &numericas)
{
    QList<CampoTotales> campos;
    for (int i = 0; i < lista.columnas.size(); ++i) {
        CampoTotales c;
        c.titulo = lista.columnas[i].titulo;
        c.alineacion = lista.columnas[i].alineacion;
        // Numeric columns are chosen by their header text, not by the column's type.
        c.numerico = numericas.contains(c.titulo, Qt::CaseInsensitive);
        bool valida = true;
        if (c.numerico)
            for (int r = 0; r < lista.filas.size() && valida; ++r) {
                // Total rows are skipped so that subtotals are not summed twice. Blank rows and
                // blank cells are skipped too, so they do not lower the average.
                if (lista.filas[r].total || lista.en_blanco(r))
                    continue;
                const QString t = lista.texto(r, i);
                if (t.trimmed().isEmpty())
                    continue;
                const std::optional<orv::NumeroMostrado> n = orv::leo_numero_mostrado(t);
                // One unreadable cell spoils the whole column: the loop stops, and below the sum
                // and count go back to 0, so a partial sum is never shown.
                if (!n) {
                    valida = false;
                    break;
                }
                c.suma += n->valor;
                ++c.cantidad;
            }
        if (!valida) {
            c.suma = 0;
            c.cantidad = 0;
        }
        // Cells "1,234.50", "" and "-20" give a sum of 1214.50 over 2 cells, so the average is
        // 607.25. With no cells counted, promedio keeps its default and its text is a dash.
        if (c.cantidad > 0)
            c.promedio = c.suma / Dinero(c.cantidad);
        c.textoSuma = texto_total(c.suma);
        c.textoPromedio = c.cantidad > 0 ? texto_total(c.promedio) : QStringLiteral("-");
        campos << c;
    }
    return campos;
}

ListasTotales listas_totales(const orv::Listado &lista, const QList<CampoTotales> &campos, bool numeroRegistro)
{
    ListasTotales l;
    if (numeroRegistro)
        l.impresion.agrego_columna(QStringLiteral("#"));
    l.totales.agrego_columna(QStringLiteral("Campo"));
    l.totales.agrego_columna(QStringLiteral("Total"), orv::TipoColumna::Importe, orv::Alineacion::Derecha);
    l.promedios.agrego_columna(QStringLiteral("Campo"));
    l.promedios.agrego_columna(QStringLiteral("Promedio"), orv::TipoColumna::Importe, orv::Alineacion::Derecha);
    // listados keeps the indexes of the printed fields in column order, so each row's texts line
    // up with the columns added to impresion.
    QList<int> listados;
    for (int i = 0; i < campos.size(); ++i) {
        const CampoTotales &c = campos[i];
        if (!c.listado)
            continue;
        listados << i;
        // A field past the list's columns is typed as text.
        l.impresion.agrego_columna(
            c.titulo, i < lista.columnas.size() ? lista.columnas[i].tipo : orv::TipoColumna::Texto, c.alineacion);
        if (c.numerico && c.mostrarSuma)
            l.totales.agrego_fila({c.titulo, c.textoSuma});
        if (c.numerico && c.mostrarPromedio)
            l.promedios.agrego_fila({c.titulo, c.textoPromedio});
    }
    int registro = 0;
    for (int r = 0; r < lista.filas.size(); ++r) {
        const bool total = lista.filas[r].total;
        QStringList textos;
        // The count advances only for rows that are neither totals nor blank. For data, total,
        // data the column reads "1", "", "2".
        if (numeroRegistro)
            textos << (total || lista.en_blanco(r) ? QString() : QString::number(++registro));
        for (int i : listados)
            textos << lista.texto(r, i);
        l.impresion.agrego_fila(textos, total);
    }
    return l;
}

QString escribo_reporte_totales(const QString &titulo, const QString &subtitulo, const orv::Listado &lista,
                                const QList<CampoTotales> &campos, bool numeroRegistro, bool abrir)
{
    const ListasTotales l = listas_totales(lista, campos, numeroRegistro);
    // The extra tables are added only when a sum or average row exists. Kinds and titles pair with
    // the lists by position, and the main table has no title.
    if (!l.totales.filas.isEmpty() || !l.promedios.filas.isEmpty())
        return GeneroReporteHTML(titulo, subtitulo, {l.impresion, l.totales, l.promedios},
                                 {kTablaCompleta, kTablaDosColumnas, kTablaDosColumnas},
                                 {QString(), QStringLiteral("TOTALES"), QStringLiteral("PROMEDIOS")}, abrir);
    return GeneroReporteHTML(titulo, subtitulo, {l.impresion}, {kTablaCompleta}, {QString()}, abrir);
}
