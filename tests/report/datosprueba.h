// SPDX-License-Identifier: LicenseRef-Orvelina
// Where the report tests find their fixtures and the shipped templates.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "qtprinters.h"

inline QString carpeta_datos()
{
    const QString env = qEnvironmentVariable("ORV_TEST_DATA");
    return env.isEmpty() ? QStringLiteral(ORV_REPORT_DATOS) : env;
}

inline QString carpeta_fuentes()
{
    const QString env = qEnvironmentVariable("ORV_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(ORV_REPORT_FUENTES) : env;
}

inline QString dato(const QString &nombre)
{
    return carpeta_datos() + QLatin1Char('/') + nombre;
}

inline QByteArray leo_archivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#include <QProcess>
#include <QStringList>

// The standard output of a tool (pdftotext, pdftoppm, zbarimg); empty when
// it failed.
inline QByteArray ejecuto(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return QByteArray();
    return p.readAllStandardOutput();
}

// The text of each page of a PDF.
inline QStringList paginas_pdf(const QString &pdf)
{
    QStringList p = QString::fromUtf8(ejecuto(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                        .split(QLatin1Char('\f'));
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}
