// SPDX-License-Identifier: LicenseRef-Orvelina
// Rounding, truncating and formatting amounts, and amounts in Spanish words.
//
// These work on doubles and stay for the callers that were given them
// (texts, listings, exports, the outside-provider delivery). Amounts,
// prices, quantities, rates and VAT of billing documents and CFEs are
// computed with the exact Dinero (dinero.h) instead: binary noise decides
// ties here (1.005 x 100 is 100.49999...).
//
// Two roundings coexist and are not interchangeable:
// - redondeo_decimales: amount x 10^n in double precision, rounded to the
//   nearest whole number with ties to even;
// - the fixed-point conversion texto_punto_fijo (and redondeo_texto,
//   FormatFloat, importe_en_letras on top of it): the amount's 18-digit
//   decimal form rounded half away from zero at the n-th decimal.
#pragma once

#include <QString>

double redondeo_decimales(int n, double importe);
double redondeo_texto(int n, double importe);

// Cut toward zero to n decimals, on the amount's decimal value (binary noise
// below its 15th significant digit ignored): 12.9999 gives 12.99 with n = 2
// and 12 with n = 0, never 13.
double trunco_decimales(int n, double importe);

// The fixed-point conversion: n decimals, "." as decimal point, no thousands
// separator, "-" only when the result is not zero.
QString texto_punto_fijo(double importe, int decimales);

// Three decimals, "." as decimal point: 12.5 gives "12.500".
QString float_a_texto(double importe);

// The run-time library's number mask ("#,##0.00", "0.000", sections for
// positive;negative;zero, quoted literals) with the process-wide separators
// of TFormatSettings. Scientific masks are not supported.
QString FormatFloat(const QString &formato, double importe);

// FormatFloat where the mask's last "." or "," says which of them is the
// decimal point of the result: "#.##0,00" gives 1.234,56; trimmed.
QString float_a_texto_sep(const QString &formato, double importe);

// The amount in Spanish words, then " con ", the cents and "/100".
QString importe_en_letras(double importe);

// The words of the last three digits of numero, which is divided by 1000.
QString cientos_en_letras(qint64 &numero);

// The text's decimal digits in order, leading zeros kept; empty when there
// are none or they exceed a 32-bit whole number.
QString solo_digitos(const QString &texto);

inline int bool_a_entero(bool valor) { return valor ? 1 : 0; }
