// SPDX-License-Identifier: LicenseRef-Orvelina
#pragma once

#include <initializer_list>
#include <mutex>
#include <vector>

// Shared libraries that only some commands need (network, spreadsheets, QR
// codes, the PDF reader) are loaded the first time one of their functions is
// asked for, instead of being mapped and bound at every start of the program.

// The function `nombre` of the library `archivo` (its soname, or a path),
// loading the library when it is not yet; null when the library or the
// function is missing. The library stays loaded for the rest of the run.
void *funcion_de_biblioteca(const char *archivo, const char *nombre);

// The same, as a pointer of the function's own type.
template <typename F>
F funcion_de_biblioteca(const char *archivo, const char *nombre)
{
    return reinterpret_cast<F>(funcion_de_biblioteca(archivo, nombre));
}

// The functions of a library that the program forwards its calls to, looked
// up all together the first time one of them is asked for (the library is
// loaded then, not before): every one, or none when the library or any of
// them is missing (a library too old to have one is as good as none).
class FuncionesDeBiblioteca {
public:
    FuncionesDeBiblioteca(const char *archivo, std::initializer_list<const char *> nombres)
        : archivo_(archivo), nombres_(nombres)
    {
    }
    // The function `nombre`, one of those named, as a pointer of its own
    // type; null without the library.
    template <typename F>
    F funcion(const char *nombre) const
    {
        return reinterpret_cast<F>(busco(nombre));
    }

private:
    void *busco(const char *nombre) const;

    const char *archivo_;
    std::vector<const char *> nombres_;
    mutable std::once_flag buscadas_;
    mutable std::vector<void *> funciones_;
};

// Defines the library function `nombre` (as its header declares it) by
// forwarding to the library's own, found in `biblioteca` (a
// FuncionesDeBiblioteca naming it) at the first call; `sin` is the answer
// without the library (empty for a function of no result).
#define ORV_REENVIO(biblioteca, tipo, nombre, parametros, argumentos, sin)                                             \
    tipo nombre parametros                                                                                             \
    {                                                                                                                  \
        static const auto f = (biblioteca).funcion<decltype(&nombre)>(#nombre);                                        \
        if (!f)                                                                                                        \
            return sin;                                                                                                \
        return f argumentos;                                                                                           \
    }

// The function `nombre` of one of the program's own modules (`archivo`, a
// file name such as "liborvelina_pdf.so"), looked for next to the installed
// program (lib/orvelina) first, then in the build folder; null when neither
// has it.
void *funcion_de_modulo(const char *archivo, const char *nombre);

template <typename F>
F funcion_de_modulo(const char *archivo, const char *nombre)
{
    return reinterpret_cast<F>(funcion_de_modulo(archivo, nombre));
}
