// SPDX-License-Identifier: LicenseRef-Orvelina
#pragma once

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
