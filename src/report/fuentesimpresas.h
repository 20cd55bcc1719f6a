// SPDX-License-Identifier: LicenseRef-Orvelina
// The fonts the printed documents name (the paper prints' RTF, the report
// templates) are Windows fonts: "Courier New", "Arial", "Times New Roman".
// Their columns and line breaks are only right with fonts of the same
// character widths, so each is printed with an installed family of those
// metrics, named explicitly instead of whatever the machine's font
// configuration would pick (a desktop with other fonts installed resolves
// "Courier New" to a font of other widths, or not even a monospace one):
//
//     Courier New, Courier        -> Liberation Mono
//     Arial, Helvetica            -> Liberation Sans
//     Arial Narrow                -> Liberation Sans Narrow
//     Times New Roman, Times      -> Liberation Serif
//     Garamond                    -> Liberation Serif (the listings' serif;
//                                    no metric twin is at hand)
//
// A fixed-pitch font that is neither known nor installed prints with the
// monospace family too. Other names are kept as they are.
#pragma once

#include <QFont>
#include <QString>

namespace orv::rep {

// The monospace family of the printed documents.
inline constexpr char kFamiliaFija[] = "Liberation Mono";

// The family a printed document uses for `familia`; `fija` when the
// document asks for a fixed-pitch font (an RTF "\fmodern" font). A stand-in
// that is not installed leaves the name as given.
QString familia_impresa(const QString &familia, bool fija = false);

// A font of that family at `puntos` points (not set when 0 or less).
QFont fuente_impresa(const QString &familia, double puntos = 0, bool fija = false);

} // namespace orv::rep
