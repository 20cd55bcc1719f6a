// SPDX-License-Identifier: LicenseRef-Orvelina
// What the tests of the issued-documents and annulled-invoices screens share
// to look at their outputs: a home, settings store and temporary folder of
// their own, the desktop's opener recorded, and the workbook and report read
// back with the real parsers of the output tests (openpyxl, Python's HTML
// parser).
#pragma once

#include "tempregistry.h"
#include "variableentorno.h"

#include "common/lanzador.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace salidas_emitidos {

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

// The cells of the workbook's first sheet by reference ("A1"), each value
// as text: numbers in their shortest form ("12.2"), dates as yyyy-mm-dd.
inline QHash<QString, QString> celdas(const QString &ruta)
{
    QHash<QString, QString> c;
    const QJsonArray hojas = QJsonDocument::fromJson(corro_lector("leo_xlsx.py", ruta)).array();
    const QJsonObject celdas = hojas.at(0).toObject().value(QStringLiteral("celdas")).toObject();
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const QJsonValue v = it.value().toObject().value(QStringLiteral("valor"));
        if (v.isDouble())
            c.insert(it.key(), QString::number(v.toDouble(), 'g', 15));
        else if (v.isString())
            c.insert(it.key(), v.toString());
    }
    return c;
}

// One row of the sheet from column A to the last column asked for, joined
// with "|".
inline QString fila_hoja(const QHash<QString, QString> &c, int fila, int columnas)
{
    QStringList textos;
    for (int i = 0; i < columnas; ++i)
        textos << c.value(QChar(u'A' + i) + QString::number(fila));
    return textos.join(u'|');
}

// The report: its strong texts outside the tables, and each table's rows
// as texts joined with "|".
struct Reporte {
    QStringList fuertes;
    QList<QStringList> tablas;
};
inline Reporte reporte(const QString &ruta)
{
    const QJsonObject html = QJsonDocument::fromJson(corro_lector("leo_html.py", ruta)).object();
    Reporte r;
    for (const QJsonValue &f : html.value(QStringLiteral("fuertes")).toArray())
        r.fuertes << f.toString();
    for (const QJsonValue &t : html.value(QStringLiteral("tablas")).toArray()) {
        QStringList filas;
        for (const QJsonValue &f : t.toArray()) {
            QStringList celdas;
            for (const QJsonValue &c : f.toArray())
                celdas << c.toString();
            filas << celdas.join(u'|');
        }
        r.tablas << filas;
    }
    return r;
}

// A home (its documents folder), settings store and temporary folder of the
// test's own, and every file the desktop was asked to open.
class Salidas {
public:
    Salidas()
        : home_("HOME", casa.path().toLocal8Bit()),
          config_("XDG_CONFIG_HOME", (casa.path() + QStringLiteral("/.config")).toLocal8Bit()),
          temporal_("TMPDIR", casa.path().toLocal8Bit())
    {
        previo_ = orv::setAbridor([this](const QUrl &u) {
            abiertos << u.toLocalFile();
            return abre;
        });
    }
    ~Salidas() { orv::setAbridor(previo_); }
    Salidas(const Salidas &) = delete;
    Salidas &operator=(const Salidas &) = delete;

    QTemporaryDir casa;
    QStringList abiertos;
    bool abre = true;

private:
    TempRegistry registro_;
    VariableEntorno home_;
    VariableEntorno config_;
    VariableEntorno temporal_;
    orv::Abridor previo_;
};

} // namespace salidas_emitidos
