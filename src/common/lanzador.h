// SPDX-License-Identifier: LicenseRef-Orvelina
// Handing things over to the desktop: starting a helper program without
// waiting for it, and opening an address or file with the program the
// desktop associates with it. Both go through replaceable functions so that
// tests can record what would have been started.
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

bool lanzo_programa(const QString &programa, const QStringList &argumentos);
bool abro_url(const QUrl &direccion);

// Install a replacement and get the previous one back; an empty function
// restores the desktop's.
Lanzador setLanzador(Lanzador lanzador);
Abridor setAbridor(Abridor abridor);

} // namespace orv
