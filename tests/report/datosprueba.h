// SPDX-License-Identifier: LicenseRef-Orvelina
// Where the report tests find their fixtures and the shipped templates.
#pragma once

#include "qtprinters.h"

#include "common/filas.h"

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

inline QString dato(const QString &nombre) { return carpeta_datos() + QLatin1Char('/') + nombre; }

inline QByteArray leo_archivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#include "herramientas.h"

// Each row's texts joined by "|", as the list would show them.
inline QStringList textos(const orv::FilasLista &filas)
{
    QStringList r;
    for (const orv::FilaLista &f : filas)
        r << f.textos.join(QLatin1Char('|'));
    return r;
}
