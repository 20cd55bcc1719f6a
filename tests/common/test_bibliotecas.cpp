// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/bibliotecas.h"

#include <gtest/gtest.h>

// A function of a library that is there is found and callable; a missing
// library or a missing function gives null, never a crash.
TEST(Bibliotecas, FoundWhenThereNullWhenTheLibraryOrTheFunctionIsMissing)
{
    using Largo = size_t (*)(const char *);
    const Largo largo = funcion_de_biblioteca<Largo>("libc.so.6", "strlen");
    ASSERT_NE(largo, nullptr);
    EXPECT_EQ(largo("orvelina"), 8u);

    struct Caso {
        const char *archivo;
        const char *nombre;
    };
    for (const Caso &c : {Caso{"libno-existe-orvelina.so.9", "strlen"}, Caso{"libc.so.6", "no_existe_orvelina"},
                          Caso{"/no/existe/liborvelina_pdf.so", "orv_paginas_pdf"}})
        EXPECT_EQ(funcion_de_biblioteca(c.archivo, c.nombre), nullptr) << c.archivo << ' ' << c.nombre;
}

// The program's own modules: a module or a function that is not there gives
// null (the caller then says so), never a crash.
TEST(Bibliotecas, AMissingModuleOrFunctionOfAModuleIsNull)
{
    EXPECT_EQ(funcion_de_modulo("liborvelina_no_existe.so", "orv_paginas_pdf"), nullptr);
    EXPECT_EQ(funcion_de_modulo("liborvelina_pdf.so", "no_existe_orvelina"), nullptr);
}
