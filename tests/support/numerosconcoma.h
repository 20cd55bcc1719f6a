// SPDX-License-Identifier: LicenseRef-Orvelina
// The C library's number format of a workstation whose locale writes a
// decimal comma (es_UY, as most of the program's clerks run it) for the
// lifetime of the object; afterwards the previous one is back. Qt sets the
// process's locale from LANG and LC_ALL when the application starts, so
// strtod, printf and their kin follow the workstation's LC_NUMERIC.
#pragma once

#include <clocale>
#include <cstring>
#include <string>

class NumerosConComa {
public:
    NumerosConComa() : anterior_(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char *nombre : {"es_UY.UTF-8", "es_UY.utf8", "es_UY", "es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8",
                                   "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_NUMERIC, nombre) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                activo_ = true;
                return;
            }
        }
        std::setlocale(LC_NUMERIC, anterior_.c_str());
    }
    ~NumerosConComa() { std::setlocale(LC_NUMERIC, anterior_.c_str()); }
    NumerosConComa(const NumerosConComa &) = delete;
    NumerosConComa &operator=(const NumerosConComa &) = delete;

    // Whether the workstation has such a locale installed.
    bool activo() const { return activo_; }

private:
    std::string anterior_;
    bool activo_ = false;
};
