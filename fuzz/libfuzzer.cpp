// SPDX-License-Identifier: LicenseRef-Orvelina
// The libFuzzer program of one harness, named by ORV_ARNES at compile time.
#include "arneses.h"

#include <cstdio>
#include <cstdlib>

namespace {
orv::fuzz::Entrada entrada = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    orv::fuzz::preparo_entorno(argc, argv);
    const orv::fuzz::Arnes *a = orv::fuzz::busco(ORV_ARNES);
    if (!a) {
        std::fprintf(stderr, "No hay arnes %s\n", ORV_ARNES);
        std::abort();
    }
    entrada = a->entrada;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo) { return entrada(datos, largo); }
