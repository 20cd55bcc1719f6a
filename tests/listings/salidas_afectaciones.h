// SPDX-License-Identifier: LicenseRef-Orvelina
// What the affectations and operations screens' output tests share: a home
// folder and settings store of their own with the desktop's opener
// recorded, and the readers that read a report or a workbook back with
// real parsers (tests/export/data: Python's HTML parser, openpyxl), as rows
// of cell texts joined with "|" to compare with the list's rows.
#pragma once

#include "common/lanzador.h"
#include "common/tformatsettings.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace prueba_salidas {

inline QByteArray corro_lector(const char *guion, const QString &ruta)
{
    // Debian's interpreter, which has openpyxl; another one earlier on the
    // path may not.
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

// The report as tests/export/data/leo_html.py prints it.
inline QJsonObject leo_html(const QString &ruta)
{
    return QJsonDocument::fromJson(corro_lector("leo_html.py", ruta)).object();
}

// A table of the report: each row's cells joined with "|".
inline QStringList filas_json(const QJsonValue &tabla)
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

// The first sheet's rows that hold something, each row's cells from column
// A joined with "|": dates as dd/MM/yyyy, numbers with the decimals of
// their format, texts as stored.
inline QStringList celdas_xlsx(const QString &ruta)
{
    const QJsonArray hojas = QJsonDocument::fromJson(corro_lector("leo_xlsx.py", ruta)).array();
    const QJsonObject celdas = hojas.at(0).toObject().value(QStringLiteral("celdas")).toObject();
    QMap<int, QMap<int, QString>> filas;
    int columnas = 0;
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const QRegularExpressionMatch m = ref.match(it.key());
        if (!m.hasMatch())
            continue;
        int columna = 0;
        for (const QChar letra : m.captured(1))
            columna = columna * 26 + (letra.unicode() - u'A' + 1);
        const QJsonObject c = it.value().toObject();
        const QJsonValue v = c.value(QStringLiteral("valor"));
        QString texto;
        if (c.value(QStringLiteral("tipo")).toString() == QLatin1String("d"))
            texto = QDate::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.isDouble())
            texto = c.value(QStringLiteral("formato")).toString().contains(QLatin1String("0.00"))
                        ? QString::number(v.toDouble(), 'f', 2)
                        : QString::number(v.toDouble(), 'g', 17);
        else
            texto = v.toString();
        if (texto.trimmed().isEmpty())
            continue;
        filas[m.captured(2).toInt()][columna] = texto;
        columnas = std::max(columnas, columna);
    }
    QStringList salida;
    for (const QMap<int, QString> &fila : std::as_const(filas)) {
        QStringList textos;
        for (int c = 1; c <= columnas; ++c)
            textos << fila.value(c);
        while (!textos.isEmpty() && textos.last().isEmpty())
            textos.removeLast();
        salida << textos.join(u'|');
    }
    return salida;
}

// Every cell of each row trimmed, for lists whose amounts are right-aligned
// with blanks.
inline QStringList sin_blancos(const QStringList &filas)
{
    QStringList s;
    for (const QString &f : filas) {
        QStringList celdas = f.split(u'|');
        for (QString &c : celdas)
            c = c.trimmed();
        while (!celdas.isEmpty() && celdas.last().isEmpty())
            celdas.removeLast();
        s << celdas.join(u'|');
    }
    return s;
}

// A home folder of its own (spreadsheets are written in it), an empty
// settings store, the main window's separators and date format, and the
// desktop's opener recorded.
class SalidasListados {
public:
    SalidasListados()
        : home_("HOME", casa_.path().toLocal8Bit()),
          config_("XDG_CONFIG_HOME", (casa_.path() + QStringLiteral("/.config")).toLocal8Bit())
    {
        TFormatSettings &f = FormatSettings();
        f.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        f.DateSeparator = u'/';
        fijo_separadores_principal();
        previo_ = orv::setAbridor([this](const QUrl &u) {
            abiertos << u;
            return true;
        });
    }
    ~SalidasListados() { orv::setAbridor(previo_); }
    SalidasListados(const SalidasListados &) = delete;
    SalidasListados &operator=(const SalidasListados &) = delete;

    QList<QUrl> abiertos;

private:
    QTemporaryDir casa_;
    TempRegistry registro_;
    VariableEntorno home_;
    VariableEntorno config_;
    orv::Abridor previo_;
};

} // namespace prueba_salidas
