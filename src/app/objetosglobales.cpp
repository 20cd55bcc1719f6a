// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/objetosglobales.h"

#include "common/error.h"

QString dir_trabajo;

namespace {
ObjetosGlobales *instalado = nullptr;
} // namespace

ObjetosGlobales::~ObjetosGlobales()
{
    // Later objects may hold pointers to earlier ones.
    while (!propios_.empty())
        propios_.pop_back();
    if (instalado == this)
        instalado = nullptr;
}

ObjetosGlobales *ObjetosGlobales::instancia() { return instalado; }

void ObjetosGlobales::instalo(ObjetosGlobales *registro) { instalado = registro; }

ObjetosGlobales &objetos_globales()
{
    if (!instalado)
        throw EOrvError(QStringLiteral("Los objetos del sistema no fueron creados"));
    return *instalado;
}
