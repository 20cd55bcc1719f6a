// SPDX-License-Identifier: LicenseRef-Orvelina
// Number routines of the CFE writer and the totals: the roundings and texts
// of exact values (Dinero, ties to even) and the fixed-point (four-decimal)
// fields of the CFE document.
#pragma once

#include "common/dinero.h"

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace cfe {

// Money at every addition of the totals, and line amounts as they enter them.
inline Dinero r2(const Dinero &x) { return x.redondeado(2); }
inline Dinero r4(const Dinero &x) { return x.redondeado(4); }
// A line's amount as the CFE takes it: to 4 decimals, then to the cent.
inline Dinero monto_linea(const Dinero &x) { return r2(r4(x)); }
// A line's amount as its document adds it: a line of indicator 7
// (non-billable negative) is entered positive and takes its amount off.
inline Dinero monto_con_signo(const Dinero &monto, int indicador) { return indicador == 7 ? -monto.abs() : monto; }
// The indicator a billing line goes into its CFE under: one typed with a
// negative amount goes as a non-billable negative line (7), whatever rate it
// was typed at, and bears no VAT. (A withholding receipt's lines are no
// billing lines: they keep theirs.)
inline int indicador_de_linea(int indicador, const Dinero &importe) { return importe.signo() < 0 ? 7 : indicador; }

// The VAT of line amounts by rate, as the CFE totals it: each rate's amounts
// added, then its VAT to the cent. Two rates are one when their doubles are.
class IvaPorTasa {
public:
    void agrego(double tasa, const Dinero &monto)
    {
        auto p = std::find_if(tasas_.begin(), tasas_.end(), [&](const auto &t) { return t.first == tasa; });
        if (p == tasas_.end())
            p = tasas_.insert(tasas_.end(), {tasa, Dinero()});
        p->second += monto;
    }
    Dinero total() const
    {
        Dinero s;
        for (const auto &[tasa, monto] : tasas_)
            s += r2(monto * Dinero::de_double(tasa) / 100);
        return s;
    }

private:
    QVarLengthArray<std::pair<double, Dinero>, 4> tasas_;
};

// x with exactly n decimals, "." as separator, no grouping, no blanks.
inline QString formateo_numero(int n, const Dinero &x) { return x.texto(n); }
inline QString formateo_monto(const Dinero &x) { return x.texto(2); }
inline QString formateo_cantidad(const Dinero &x) { return x.texto(3); }

// Fixed-point values count ten-thousandths in a 64-bit integer.
using Fijo4 = qint64;
inline Fijo4 a_fijo4(const Dinero &x) { return x.a_fijo(4); }
// A rate read from the database as a double, through its shortest text.
inline Fijo4 a_fijo4(double x) { return a_fijo4(Dinero::de_double(x)); }
inline Dinero de_fijo4(Fijo4 f) { return Dinero::de_fijo(f, 4); }
// A fixed-point value with n decimals.
inline QString formateo_fijo4(int n, Fijo4 f) { return de_fijo4(f).texto(n); }

} // namespace cfe
