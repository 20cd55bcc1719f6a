// SPDX-License-Identifier: LicenseRef-Orvelina
// What the collections and invoice screens write, read back with real
// parsers (openpyxl and Python's HTML parser, the export tests' readers), in
// folders of the test's own: the clerk's documents folder under a home of
// its own, the temporary folder of the reports, the separators and date
// format as the main window sets them.
#pragma once

#include "common/tformatsettings.h"
#include "export/reportehtml.h"
#include "variableentorno.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

inline QByteArray corro_lector(const char *guion, const QString &ruta)
{
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    QProcess p;
    p.start(python, {qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/export/data/") +
                         QLatin1String(guion),
                     ruta});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << guion << " failed on " << ruta.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// The first sheet's rows from the first one stored, each cell's value as
// text ("|" between cells, numbers with two decimals, dates as yyyy-mm-dd),
// trailing empty cells left out.
inline QStringList filas_xlsx(const QString &ruta)
{
    const QJsonArray hojas = QJsonDocument::fromJson(corro_lector("leo_xlsx.py", ruta)).array();
    if (hojas.isEmpty())
        return {};
    const QJsonObject celdas = hojas.at(0).toObject().value(QStringLiteral("celdas")).toObject();
    QMap<int, QMap<int, QString>> tabla;
    for (auto c = celdas.begin(); c != celdas.end(); ++c) {
        const QString ref = c.key();
        int col = 0;
        qsizetype i = 0;
        for (; i < ref.size() && ref.at(i).isLetter(); ++i)
            col = col * 26 + (ref.at(i).unicode() - 'A' + 1);
        const QJsonValue v = c.value().toObject().value(QStringLiteral("valor"));
        tabla[ref.mid(i).toInt()][col - 1] = v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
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

// The report's title, its strong texts outside the lists and each list's
// rows ("|" between cells).
struct Html {
    QString titulo;
    QStringList fuertes;
    QList<QStringList> tablas;
};

inline Html lee_html(const QString &ruta)
{
    const QJsonObject o = QJsonDocument::fromJson(corro_lector("leo_html.py", ruta)).object();
    Html h;
    h.titulo = o.value(QStringLiteral("titulo")).toString();
    for (const QJsonValue &f : o.value(QStringLiteral("fuertes")).toArray())
        h.fuertes << f.toString();
    for (const QJsonValue &t : o.value(QStringLiteral("tablas")).toArray()) {
        QStringList filas;
        for (const QJsonValue &fila : t.toArray()) {
            QStringList celdas;
            for (const QJsonValue &c : fila.toArray())
                celdas << c.toString();
            filas << celdas.join(u'|');
        }
        h.tablas << filas;
    }
    return h;
}

} // namespace salidas_cobranzas
