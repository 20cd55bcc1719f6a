// SPDX-License-Identifier: LicenseRef-Orvelina
// A program of the benchmark run as a workstation in a home of its own, for
// the self-checks.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Corrida {
    bool termino = false; // ended by itself within the time allowed
    int codigo = -1;
    QString salida, errores;
};

// Runs programa in the home h as a workstation: nothing of the caller's data
// sources or settings, messages on the standard error stream.
inline Corrida corro_en(const QString &h, const QString &programa, const QStringList &argumentos,
                        const QList<QPair<QString, QString>> &extra = {})
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"ODBCINI", "ODBCSYSINI", "ORV_REGISTRY_FILE", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                          "QT_LOGGING_RULES", "ORV_EXIT_AFTER_START"})
        e.remove(QLatin1String(v));
    QDir().mkpath(h + QStringLiteral("/run"));
    QFile::setPermissions(h + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    e.insert(QStringLiteral("HOME"), h);
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), h + QStringLiteral("/run"));
    e.insert(QStringLiteral("ORV_DIALOGS"), QStringLiteral("stderr"));
    if (!e.contains(QStringLiteral("QT_QPA_PLATFORM")))
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto &[clave, valor] : extra)
        e.insert(clave, valor);
    QProcess p;
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(h);
    p.start(programa, argumentos);
    Corrida c;
    c.termino = p.waitForFinished(180000);
    if (!c.termino) {
        p.kill();
        p.waitForFinished();
    }
    c.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.salida = QString::fromUtf8(p.readAllStandardOutput());
    c.errores = QString::fromUtf8(p.readAllStandardError());
    return c;
}

// Makes the program's sample environment (ORVELINA --demo) in the home
// origen; the folder of its data sources, or an empty text when the program
// failed (its run in c).
inline QString entorno_demo(const QString &origen, const QString &orvelina, Corrida &c)
{
    QDir().mkpath(origen);
    c = corro_en(origen, orvelina, {QStringLiteral("--demo")},
                 {{QStringLiteral("ORV_EXIT_AFTER_START"), QStringLiteral("1")}});
    if (!c.termino || c.codigo != 0)
        return QString();
    return origen + QStringLiteral("/.local/share/orvelina/demo");
}
