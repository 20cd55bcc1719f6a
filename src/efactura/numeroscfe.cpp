// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/numeroscfe.h"

#include <cmath>
#include <cstdio>

namespace cfe {

namespace {

double redondeo_par(int n, double x)
{
    const double p = std::pow(10.0, n);
    return std::nearbyint(x * p) / p; // the default mode: ties to even
}

// x with n decimals from its 18-significant-digit decimal form, rounded half
// away from zero at the n-th decimal: the run-time library's fixed-point text.
QString texto_fijo(int n, double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
    // buf: d.ddddddddddddddddde[+-]xx
    QString digitos = QString::fromLatin1(buf, 1) + QString::fromLatin1(buf + 2, 17);
    const int exp = std::atoi(buf + 20);
    // digitos[k] has weight 10^(exp - k); keep those down to 10^-n.
    int guardo = exp + 1 + n;
    if (guardo < 0)
        return QString::number(0.0, 'f', n);
    QString cifras = guardo < digitos.size() ? digitos.left(guardo) : digitos.leftJustified(guardo, '0');
    bool subo = guardo < digitos.size() && digitos.at(guardo) >= QLatin1Char('5');
    int entero = exp + 1; // digits before the point
    if (subo) {
        int i = cifras.size() - 1;
        for (; i >= 0; --i) {
            if (cifras.at(i) == QLatin1Char('9')) {
                cifras[i] = QLatin1Char('0');
            } else {
                cifras[i] = QChar(cifras.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            cifras.prepend(QLatin1Char('1'));
            ++entero;
        }
    }
    // Place the point: pad with zeros in front when the number is below 1.
    if (entero <= 0) {
        cifras.prepend(QString(1 - entero, QLatin1Char('0')));
        entero = 1;
    }
    QString parteEntera = cifras.left(entero);
    QString parteDecimal = cifras.mid(entero);
    while (parteEntera.size() > 1 && parteEntera.startsWith(QLatin1Char('0')))
        parteEntera.remove(0, 1);
    QString res = parteEntera;
    if (n > 0)
        res += QLatin1Char('.') + parteDecimal.leftJustified(n, QLatin1Char('0')).left(n);
    bool cero = true;
    for (QChar c : res)
        if (c.isDigit() && c != QLatin1Char('0'))
            cero = false;
    if (x < 0 && !cero)
        res.prepend(QLatin1Char('-'));
    return res;
}

} // namespace

double r2(double x) { return redondeo_par(2, x); }
double r4(double x) { return redondeo_par(4, x); }

QString formateo_numero(int n, double x) { return texto_fijo(n, x); }

double redondeo_texto(int n, double x) { return texto_fijo(n, x).toDouble(); }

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
