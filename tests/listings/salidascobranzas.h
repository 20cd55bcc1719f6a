// SPDX-License-Identifier: LicenseRef-Orvelina
// What the collections and invoice screens write, read back with real
// parsers (salidaslistados.h; the report with salidas_listados::lee_html), in
// folders of the test's own: the clerk's documents folder under a home of
// its own, the temporary folder of the reports, the separators and date
// format as the main window sets them.
#pragma once

#include "common/tformatsettings.h"
#include "export/reportehtml.h"
#include "salidaslistados.h"
#include "variableentorno.h"

#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

namespace salidas_cobranzas {

class Carpetas {
public:
    Carpetas()
    {
        TFormatSettings &f = FormatSettings();
        formato_ = f;
        f.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        f.DateSeparator = u'/';
        fijo_separadores_principal();
    }
    ~Carpetas()
    {
        borro_reportes_temporales();
        FormatSettings() = formato_;
    }
    Carpetas(const Carpetas &) = delete;
    Carpetas &operator=(const Carpetas &) = delete;

private:
    QTemporaryDir casa_;
    VariableEntorno home_{"HOME", casa_.path().toLocal8Bit()};
    VariableEntorno config_{"XDG_CONFIG_HOME", (casa_.path() + QStringLiteral("/.config")).toLocal8Bit()};
    VariableEntorno temp_{"TEMP", casa_.path().toLocal8Bit()};
    TFormatSettings formato_;
};

// The first sheet's rows from the first one stored, each cell's value as
// text ("|" between cells, numbers with two decimals, dates as yyyy-mm-dd),
// trailing empty cells left out.
inline QStringList filas_xlsx(const QString &ruta)
{
    const QJsonObject celdas = salidas_listados::celdas_primera_hoja(ruta);
    if (celdas.isEmpty())
        return {};
    QMap<int, QMap<int, QString>> tabla;
    for (auto c = celdas.begin(); c != celdas.end(); ++c) {
        const salidas_listados::Referencia ref = salidas_listados::referencia(c.key());
        const QJsonValue v = c.value().toObject().value(QStringLiteral("valor"));
        tabla[ref.fila][ref.columna - 1] = v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
    }
    QStringList filas;
    const int ultima = tabla.isEmpty() ? 0 : tabla.lastKey();
    for (int r = tabla.isEmpty() ? 1 : tabla.firstKey(); r <= ultima; ++r) {
        const QMap<int, QString> fila = tabla.value(r);
        QStringList textos;
        const int columnas = fila.isEmpty() ? 0 : fila.lastKey() + 1;
        for (int c = 0; c < columnas; ++c)
            textos << fila.value(c);
        while (!textos.isEmpty() && textos.last().isEmpty())
            textos.removeLast();
        filas << textos.join(u'|');
    }
    return filas;
}

} // namespace salidas_cobranzas
