// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/bibliotecas.h"

#include <dlfcn.h>

void *funcion_de_biblioteca(const char *archivo, const char *nombre)
{
    // dlopen hands back the handle of a library already loaded.
    void *biblioteca = dlopen(archivo, RTLD_NOW | RTLD_LOCAL);
    return biblioteca ? dlsym(biblioteca, nombre) : nullptr;
}
