// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/bibliotecas.h"
#include "bibliotecascargadas.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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

// The functions a module forwards to are looked up together, at the first
// one asked for (the library is not loaded before): each of them when all
// are there, none when the library or any one of them is missing (a
// library too old to have one is as good as none). The loading is watched
// in a process of its own: a library once loaded stays in the process, so
// a second run of this test would find it there. Its exit code tells what
// went wrong: 1 loaded before, 2 not found, 3 not loaded after.
TEST(Bibliotecas, TheFunctionsOfALibraryAreFoundTogetherOrNotAtAll)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const FuncionesDeBiblioteca xlsx("libxlsxwriter.so.4", {"workbook_new", "workbook_close"});
            if (biblioteca_cargada("libxlsxwriter"))
                std::exit(1);
            if (xlsx.funcion<void (*)()>("workbook_close") == nullptr)
                std::exit(2);
            std::exit(biblioteca_cargada("libxlsxwriter") ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");

    using Largo = size_t (*)(const char *);

    const struct {
        const char *archivo;
        const char *otra;
        bool hallada;
    } casos[] = {
        {"libc.so.6", "strnlen", true},
        {"libc.so.6", "no_existe_orvelina", false},
        {"libno-existe-orvelina.so.9", "strnlen", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.archivo) + ' ' + c.otra);
        const FuncionesDeBiblioteca b(c.archivo, {"strlen", c.otra});
        const Largo largo = b.funcion<Largo>("strlen");
        EXPECT_EQ(largo != nullptr, c.hallada);
        if (largo) {
            EXPECT_EQ(largo("orvelina"), 8u);
        }
        EXPECT_EQ(b.funcion<Largo>("strcmp"), nullptr); // not one of those named
    }
}
