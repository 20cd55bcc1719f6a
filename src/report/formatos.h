// SPDX-License-Identifier: LicenseRef-Orvelina
// Number and date texts as the report layer writes them: fixed-width
// numbers, number patterns ("#,##0.00", "0.000", ...) and date patterns
// ("dd/MM/yyyy hh:nn:ss"), with the process-wide separators. Number
// patterns and fixed-width numbers are the common layer's FormatFloat and
// fixed-point conversion.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::rep {

// The number in fixed-point with `decimales` decimals, right-aligned with
// blanks in `ancho` characters (longer numbers are not cut).
QString str_fijo(double valor, int ancho, int decimales);
// A unit price as the CFE carries it: two decimals, or the decimals it has up
// to six ("0.085", "33.333333", "987.60"), right-aligned the same way.
QString str_precio(double valor, int ancho);

// The number through a number pattern; an empty pattern gives the general form.
QString formato_numero(const QString &patron, double valor);

// The general number form: up to 15 significant digits, no grouping
// (1500, 1234.5, 1E20).
QString numero_general(double valor);

// The lines of a list, each followed by CR LF, as one text.
QString texto_de_lineas(const QStringList &lineas);

// The date through a date pattern (yyyy, yy, mmmm, mmm, mm, m, dddd, ddd,
// dd, d, hh, h, nn, n, ss, s, zzz; "mm" right after an hour means minutes;
// mmm and mmmm the month's short and long name, ddd and dddd the day's, in
// Spanish; text between double or single quotes as it is).
QString formato_fecha(const QString &patron, const QDateTime &fecha);

// A "dd/mm/yyyy" text, optionally followed by " hh:nn[:ss]"; nullopt when
// it is no valid date.
std::optional<QDateTime> leo_fecha(const QString &texto);

} // namespace orv::rep
