// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/lanzador.h"

#include <QDesktopServices>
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
} // namespace

bool lanzo_programa(const QString &programa, const QStringList &argumentos)
{
    if (lanzador())
        return lanzador()(programa, argumentos);
    return QProcess::startDetached(programa, argumentos);
}

bool abro_url(const QUrl &direccion)
{
    if (abridor())
        return abridor()(direccion);
    return QDesktopServices::openUrl(direccion);
}

Lanzador setLanzador(Lanzador nuevo)
{
    return std::exchange(lanzador(), std::move(nuevo));
}

Abridor setAbridor(Abridor nuevo)
{
    return std::exchange(abridor(), std::move(nuevo));
}

} // namespace orv
