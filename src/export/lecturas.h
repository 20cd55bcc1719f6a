// SPDX-License-Identifier: LicenseRef-Orvelina
// Reading back what a list shows: amounts and counts written with the
// process-wide separators ("1,234.50", "-20", "0.50"), blanks around
// ignored. The spreadsheet and the totals report read the texts of a list
// the same way, so a column sums as it is shown.
#pragma once

#include "common/dinero.h"

#include <QString>
#include <optional>

namespace orv {

// How a text is written as a number: its value, its decimals and whether
// its whole part is grouped in thousands.
struct NumeroMostrado {
    Dinero valor;
    int decimales = 0;
    bool agrupado = false;
    int digitos = 0;                   // significant digits (leading and trailing zeros left out)
    bool ceros_a_la_izquierda = false; // "007": a whole part that starts with 0 and has more digits
};

// An optional "-", digits either plain or in groups of three with the
// thousands separator ("1,234,567"), an optional decimal separator followed
// by digits. Anything else (a word, "1,2", "12.", an exponent): nullopt.
std::optional<NumeroMostrado> leo_numero_mostrado(const QString &texto);

} // namespace orv
