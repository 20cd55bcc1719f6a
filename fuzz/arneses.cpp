// SPDX-License-Identifier: LicenseRef-Orvelina
#include "arneses.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <cstring>

namespace orv::fuzz {

const std::vector<Arnes> &arneses()
{
    static const std::vector<Arnes> todos = {
        {"paquete", paquete},
        {"plantilla", plantilla},
        {"plantilla_texto", plantilla_texto},
        {"respuesta_datos", respuesta_datos},
        {"tipo_cfe", tipo_cfe},
        {"plantillas_servicio", plantillas_servicio},
        {"oficializacion", oficializacion},
        {"pagina", pagina},
        {"ini", ini},
        {"odbc_ini", odbc_ini},
    };
    return todos;
}

const Arnes *busco(const char *nombre)
{
    for (const Arnes &a : arneses())
        if (std::strcmp(a.nombre, nombre) == 0)
            return &a;
    return nullptr;
}

void preparo_entorno(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Lives until the process ends, as the fuzzing does.
    new QGuiApplication(*argc, *argv);
}

} // namespace orv::fuzz
