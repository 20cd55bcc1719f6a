// SPDX-License-Identifier: LicenseRef-Orvelina
#include "puestos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>
#include <vector>

namespace {
const char kLargada[] = "ORV_PUESTO_LARGADA";
} // namespace

QList<SalidaPuesto> corro_puestos(const QString &prueba, const QString &odbcIni, const QString &carpeta,
                                  const QList<QList<QPair<QString, QString>>> &variables)
{
    const QString largada = carpeta + QStringLiteral("/largada");
    QFile::remove(largada);
    std::vector<std::unique_ptr<QProcess>> puestos;
    for (const auto &propias : variables) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[nombre, valor] : propias)
            env.insert(nombre, valor);
        env.insert(QStringLiteral("ODBCINI"), odbcIni);
        env.insert(QLatin1String(kLargada), largada);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
        puestos.push_back(std::move(p));
    }
    bool empezaron = true;
    for (const auto &p : puestos)
        empezaron = p->waitForStarted(30000) && empezaron;
    QThread::msleep(300); // all connected and waiting
    QFile(largada).open(QIODevice::WriteOnly);
    QList<SalidaPuesto> salidas;
    for (const auto &p : puestos) {
        SalidaPuesto s;
        if (empezaron && p->waitForFinished(240000))
            s.codigo = p->exitCode();
        else
            p->kill();
        s.salida = QString::fromUtf8(p->readAll());
        salidas << s;
    }
    return salidas;
}

void espero_largada()
{
    const QString largada = qEnvironmentVariable(kLargada);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(largada) && espera.elapsed() < 60000)
        QThread::msleep(5);
}
