// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/numeroscfe.h"

#include "common/numeros.h"

#include <cmath>

namespace cfe {

double r2(double x) { return redondeo_decimales(2, x); }
double r4(double x) { return redondeo_decimales(4, x); }
double redondeo_texto(int n, double x) { return ::redondeo_texto(n, x); }
QString formateo_numero(int n, double x) { return texto_punto_fijo(x, n); }

Fijo4 a_fijo4(double x) { return static_cast<Fijo4>(std::llround(x * 10000.0)); }

QString formateo_fijo4(int n, Fijo4 f)
{
    const qint64 paso = static_cast<qint64>(std::pow(10, 4 - n));
    qint64 a = f < 0 ? -f : f;
    a = (a + paso / 2) / paso; // ties away from zero
    const qint64 escala = static_cast<qint64>(std::pow(10, n));
    QString res = QString::number(a / escala);
    if (n > 0)
        res += QLatin1Char('.') + QString::number(a % escala).rightJustified(n, QLatin1Char('0'));
    if (f < 0 && a != 0)
        res.prepend(QLatin1Char('-'));
    return res;
}

} // namespace cfe
