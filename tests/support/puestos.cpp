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
// The file a child leaves once connected and waiting for the start.
const char kListo[] = "ORV_PUESTO_LISTO";
// How long the parent waits for every child to be ready, and a child for the
// start: generous, as a loaded machine starts processes slowly.
constexpr int kEsperaMs = 180000;
} // namespace

QList<SalidaPuesto> corro_puestos(const QString &prueba, const QString &odbcIni, const QString &carpeta,
                                  const QList<QList<QPair<QString, QString>>> &variables)
{
    const QString largada = carpeta + QStringLiteral("/largada");
    QFile::remove(largada);
    std::vector<std::unique_ptr<QProcess>> puestos;
    QStringList listos;
    for (const auto &propias : variables) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A run split into shards would hand the workstation its own share of
        // the one test it is asked to run, often none.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        for (const auto &[nombre, valor] : propias)
            env.insert(nombre, valor);
        env.insert(QStringLiteral("ODBCINI"), odbcIni);
        env.insert(QLatin1String(kLargada), largada);
        listos << largada + QStringLiteral(".listo%1").arg(listos.size() + 1);
        QFile::remove(listos.last());
        env.insert(QLatin1String(kListo), listos.last());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
        puestos.push_back(std::move(p));
    }
    bool empezaron = true;
    for (const auto &p : puestos)
        empezaron = p->waitForStarted(30000) && empezaron;
    // The start once every child is connected and waiting, or has ended
    // before (it then tells why).
    const auto listo = [&](std::size_t i) {
        return QFile::exists(listos[qsizetype(i)]) || puestos[i]->state() == QProcess::NotRunning ||
               puestos[i]->waitForFinished(0);
    };
    QElapsedTimer espera;
    espera.start();
    for (std::size_t i = 0; empezaron && i < puestos.size() && espera.elapsed() < kEsperaMs;)
        if (listo(i))
            ++i;
        else
            QThread::msleep(5);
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
    const QString listo = qEnvironmentVariable(kListo);
    if (!listo.isEmpty())
        QFile(listo).open(QIODevice::WriteOnly);
    const QString largada = qEnvironmentVariable(kLargada);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(largada) && espera.elapsed() < kEsperaMs)
        QThread::msleep(5);
}
