// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/lanzador.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace orv {

namespace {
Lanzador &lanzador()
{
    static Lanzador f;
    return f;
}
Abridor &abridor()
{
    static Abridor f;
    return f;
}
Ejecutor &ejecutor()
{
    static Ejecutor f;
    return f;
}
} // namespace

bool lanzo_programa(const QString &programa, const QStringList &argumentos)
{
    if (lanzador())
        return lanzador()(programa, argumentos);
    return QProcess::startDetached(programa, argumentos);
}

bool entrego_a_programa(const QString &programa, const QStringList &argumentos, int segundos)
{
    if (lanzador())
        return lanzador()(programa, argumentos);
    auto *p = new QProcess;
    // Nothing is read from the helper or the program it starts: a pipe that
    // nobody reads any more would stop a program left running.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(programa, argumentos);
    if (!p->waitForStarted()) {
        delete p;
        return false;
    }
    if (p->waitForFinished(segundos * 1000) || p->state() == QProcess::NotRunning) {
        const bool entregado = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        delete p;
        return entregado;
    }
    // Deleting the object would stop the process: it goes once that ends.
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    return true;
}

bool abro_url(const QUrl &direccion)
{
    // The desktop's opener takes a relative "file:" address (a folder typed
    // relative to the working folder) for no file at all and shows nothing:
    // it gets the whole path.
    QUrl url = direccion;
    if (url.isLocalFile() && !url.toLocalFile().isEmpty() && QDir::isRelativePath(url.toLocalFile()))
        url = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath());
    if (abridor())
        return abridor()(url);
    return QDesktopServices::openUrl(url);
}

bool ejecuto_y_espero(const QString &programa, const QStringList &argumentos, int segundos, const QString &carpeta)
{
    if (ejecutor())
        return ejecutor()(programa, argumentos, segundos, carpeta);
    QProcess p;
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        return false;
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Lanzador setLanzador(Lanzador nuevo) { return std::exchange(lanzador(), std::move(nuevo)); }

Abridor setAbridor(Abridor nuevo) { return std::exchange(abridor(), std::move(nuevo)); }

Ejecutor setEjecutor(Ejecutor nuevo) { return std::exchange(ejecutor(), std::move(nuevo)); }

} // namespace orv
