// SPDX-License-Identifier: LicenseRef-Orvelina
// Number routines of the CFE writer and the totals: the two roundings and
// the fixed-point (four-decimal) amounts of the CFE document.
#pragma once

#include <QString>
#include <QtGlobal>

namespace cfe {

// x rounded to n decimals, ties to even (the totals' rounding).
double r2(double x);
double r4(double x);
// x rounded to n decimals through its fixed-point text (ties away from zero).
double redondeo_texto(int n, double x);

// x in fixed-point notation with exactly n decimals, "." as separator, no
// grouping, no blanks.
QString formateo_numero(int n, double x);
inline QString formateo_cantidad(double x) { return formateo_numero(3, x); }

// Fixed-point values count ten-thousandths in a 64-bit integer.
using Fijo4 = qint64;
Fijo4 a_fijo4(double x); // rounded, ties away from zero
inline double de_fijo4(Fijo4 f) { return static_cast<double>(f) / 10000.0; }
// A fixed-point value with n decimals (n at most 4), ties away from zero.
QString formateo_fijo4(int n, Fijo4 f);

} // namespace cfe
