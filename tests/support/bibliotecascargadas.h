// SPDX-License-Identifier: LicenseRef-Orvelina
// Whether this process has a shared library loaded, for the tests that check
// a library is loaded only at its first use.
#pragma once

#include <cstring>
#include <link.h>

// True when the path of a loaded library contains nombre ("libcurl").
inline bool biblioteca_cargada(const char *nombre)
{
    struct Busqueda {
        const char *nombre;
        bool hay;
    } b{nombre, false};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *dato) {
            auto *b = static_cast<Busqueda *>(dato);
            if (info->dlpi_name && std::strstr(info->dlpi_name, b->nombre))
                b->hay = true;
            return 0;
        },
        &b);
    return b.hay;
}
