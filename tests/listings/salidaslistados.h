// SPDX-License-Identifier: LicenseRef-Orvelina
// The readers the listing screens' tests check their outputs with, as
// another program would: a workbook through openpyxl and a report through
// Python's HTML parser (the output tests' scripts in tests/export/data).
#pragma once

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <gtest/gtest.h>

namespace salidas_listados {

// What the script of tests/export/data prints for the file; empty, with a
// failure, when it does not run through.
inline QByteArray corro_lector(const char *guion, const QString &ruta)
{
    // Debian's interpreter, which has openpyxl; another one earlier on the
    // path may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess p;
    p.start(
        python,
        {qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/export/data/") + QLatin1String(guion), ruta});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << guion << " failed on " << ruta.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// The cells of the workbook's first sheet by reference ("A1"), as
// tests/export/data/leo_xlsx.py prints them (valor, tipo, formato...);
// empty when the workbook has no sheet.
inline QJsonObject celdas_primera_hoja(const QString &ruta)
{
    const QJsonArray hojas = QJsonDocument::fromJson(corro_lector("leo_xlsx.py", ruta)).array();
    return hojas.at(0).toObject().value(QStringLiteral("celdas")).toObject();
}

// A cell reference ("AB12") apart: its column from 1 for A, and its row;
// both 0 when it is not a reference.
struct Referencia {
    int columna = 0;
    int fila = 0;
};
inline Referencia referencia(const QString &ref)
{
    Referencia r;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i) >= u'A' && ref.at(i) <= u'Z'; ++i)
        r.columna = r.columna * 26 + (ref.at(i).unicode() - u'A' + 1);
    const QStringView fila = QStringView(ref).mid(i);
    if (i == 0 || fila.isEmpty() || !std::all_of(fila.begin(), fila.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    r.fila = fila.toInt();
    return r;
}

// The report as tests/export/data/leo_html.py prints it.
inline QJsonObject leo_html(const QString &ruta)
{
    return QJsonDocument::fromJson(corro_lector("leo_html.py", ruta)).object();
}

// A table of the report: each row's cells joined with "|".
inline QStringList filas_tabla(const QJsonValue &tabla)
{
    QStringList filas;
    for (const QJsonValue &fila : tabla.toArray()) {
        QStringList celdas;
        for (const QJsonValue &c : fila.toArray())
            celdas << c.toString();
        filas << celdas.join(u'|');
    }
    return filas;
}

// The report's title, its strong texts outside the tables, and each
// table's rows ("|" between cells).
struct Html {
    QString titulo;
    QStringList fuertes;
    QList<QStringList> tablas;
};
inline Html lee_html(const QString &ruta)
{
    const QJsonObject o = leo_html(ruta);
    Html h;
    h.titulo = o.value(QStringLiteral("titulo")).toString();
    for (const QJsonValue &f : o.value(QStringLiteral("fuertes")).toArray())
        h.fuertes << f.toString();
    for (const QJsonValue &t : o.value(QStringLiteral("tablas")).toArray())
        h.tablas << filas_tabla(t);
    return h;
}

} // namespace salidas_listados
