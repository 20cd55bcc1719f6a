// SPDX-License-Identifier: LicenseRef-Orvelina
// Handing things over to the desktop: starting a helper program without
// waiting for it or waiting a limited time for it, and opening an address or
// file with the program the desktop associates with it. All go through
// replaceable functions so that tests can record what would have been
// started. Arguments always travel one by one, never through a shell, so a
// path with blanks stays one argument.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace orv {

// Starts the program detached; false when it could not be started.
using Lanzador = std::function<bool(const QString &programa, const QStringList &argumentos)>;
// Opens the address with the desktop's program; false when nothing opened it.
using Abridor = std::function<bool(const QUrl &direccion)>;
// Runs the program in `carpeta` (empty: the current folder) and waits at most
// `segundos` for it; true when it ended by itself with exit code 0. A program
// still running then is killed.
using Ejecutor =
    std::function<bool(const QString &programa, const QStringList &argumentos, int segundos, const QString &carpeta)>;

bool lanzo_programa(const QString &programa, const QStringList &argumentos);
// Starts a helper that hands something over to another program and waits at
// most `segundos` for it: one that ended by then tells by its exit code
// whether it handed over; one still running has started the other program
// in the foreground and is left running. Goes through the Lanzador when one
// is installed.
bool entrego_a_programa(const QString &programa, const QStringList &argumentos, int segundos);
// A local file's relative path is handed over whole, from the working folder.
bool abro_url(const QUrl &direccion);
bool ejecuto_y_espero(const QString &programa, const QStringList &argumentos, int segundos,
                      const QString &carpeta = QString());

// Install a replacement and get the previous one back; an empty function
// restores the desktop's.
Lanzador setLanzador(Lanzador lanzador);
Abridor setAbridor(Abridor abridor);
Ejecutor setEjecutor(Ejecutor ejecutor);

} // namespace orv
