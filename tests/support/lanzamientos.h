// SPDX-License-Identifier: LicenseRef-Orvelina
// Records the programs the code under test would start, instead of starting
// them: detached (LaunchRecorder) or waited for (EjecucionRecorder). Each
// puts the previous function back when it goes.
#pragma once

#include "common/lanzador.h"

#include <QString>
#include <QStringList>
#include <functional>

class LaunchRecorder {
public:
    explicit LaunchRecorder(bool result = true)
    {
        previous_ = orv::setLanzador([this, result](const QString &p, const QStringList &a) {
            program = p;
            args = a;
            ++launches;
            return result;
        });
    }
    ~LaunchRecorder() { orv::setLanzador(previous_); }
    LaunchRecorder(const LaunchRecorder &) = delete;
    LaunchRecorder &operator=(const LaunchRecorder &) = delete;

    QString program;
    QStringList args;
    int launches = 0;

private:
    orv::Lanzador previous_;
};

class EjecucionRecorder {
public:
    explicit EjecucionRecorder(bool result = true) : result(result)
    {
        previous_ = orv::setEjecutor([this](const QString &p, const QStringList &a, int s, const QString &c) {
            program = p;
            args = a;
            seconds = s;
            folder = c;
            ++runs;
            if (alEjecutar)
                alEjecutar(a);
            return this->result;
        });
    }
    ~EjecucionRecorder() { orv::setEjecutor(previous_); }
    EjecucionRecorder(const EjecucionRecorder &) = delete;
    EjecucionRecorder &operator=(const EjecucionRecorder &) = delete;

    QString program;
    QStringList args;
    int seconds = 0;
    QString folder;
    int runs = 0;
    bool result;                                          // what each run answers
    std::function<void(const QStringList &)> alEjecutar; // called with each run's arguments

private:
    orv::Ejecutor previous_;
};
