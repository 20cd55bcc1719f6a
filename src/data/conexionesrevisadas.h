// SPDX-License-Identifier: LicenseRef-Orvelina
// The connections, by their names of their own in the process, on which a
// one-time check was done: objects made again on the same connection skip
// it. Any thread may ask.
#pragma once

#include <QMutex>
#include <QSet>
#include <QString>

class ConexionesRevisadas {
public:
    bool contiene(const QString &conexion) const
    {
        const QMutexLocker bloqueo(&mutex_);
        return conexiones_.contains(conexion);
    }
    void anoto(const QString &conexion)
    {
        const QMutexLocker bloqueo(&mutex_);
        conexiones_.insert(conexion);
    }

private:
    mutable QMutex mutex_;
    QSet<QString> conexiones_;
};
