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

// An answer other than 0 is the harness's own check failing on what the
// reader made of the input: a finding, which libFuzzer would pass over (it
// takes only 0 and -1), so the run stops on it as on a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    if (entrada(datos, largo) != 0) {
        std::fprintf(stderr, "El arnes %s no acepto lo que el lector hizo de la entrada\n", ORV_ARNES);
        std::abort();
    }
    return 0;
}
