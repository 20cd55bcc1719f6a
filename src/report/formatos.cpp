// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/formatos.h"

#include "common/dinero.h"
#include "common/numeros.h"
#include "common/tformatsettings.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace orv::rep {

namespace {

// A non-negative value as decimal digits: 0.d1d2d3... x 10^exp, no trailing
// zeros; zero has no digits.
struct Decimal {
    QString digitos;
    int exp = 0;
};

Decimal decimal15(double a)
{
    Decimal d;
    if (a == 0 || !std::isfinite(a))
        return d;
    const QString s = QString::number(a, 'e', 14);
    const int e = s.indexOf(QLatin1Char('e'));
    d.digitos = s.left(e);
    d.digitos.remove(QLatin1Char('.'));
    d.exp = s.mid(e + 1).toInt() + 1;
    while (d.digitos.endsWith(QLatin1Char('0')))
        d.digitos.chop(1);
    return d;
}

QString parte_entera(const Decimal &d)
{
    if (d.exp <= 0)
        return QString();
    return d.digitos.left(d.exp).leftJustified(d.exp, QLatin1Char('0'));
}

QString parte_decimal(const Decimal &d, int decimales)
{
    QString f;
    if (d.exp < 0)
        f = QString(-d.exp, QLatin1Char('0')) + d.digitos;
    else
        f = d.digitos.mid(d.exp);
    return f.left(decimales);
}

} // namespace

QString str_fijo(double valor, int ancho, int decimales)
{
    return texto_punto_fijo(valor, decimales).rightJustified(ancho, QLatin1Char(' '));
}

QString str_precio(double valor, int ancho)
{
    return texto_precio(Dinero::de_double(valor)).rightJustified(ancho, QLatin1Char(' '));
}

QString numero_general(double valor)
{
    Decimal d = decimal15(std::fabs(valor));
    if (d.digitos.isEmpty())
        return QStringLiteral("0");
    const QString signo = valor < 0 ? QStringLiteral("-") : QString();
    if (d.exp > 15 || d.exp < -3) {
        QString m = d.digitos.left(1);
        if (d.digitos.size() > 1)
            m += FormatSettings().DecimalSeparator + d.digitos.mid(1);
        return signo + m + QLatin1Char('E') + QString::number(d.exp - 1);
    }
    QString entero = parte_entera(d);
    if (entero.isEmpty())
        entero = QStringLiteral("0");
    const QString dec = parte_decimal(d, 100);
    return signo + entero + (dec.isEmpty() ? QString() : FormatSettings().DecimalSeparator + dec);
}

QString formato_numero(const QString &patron, double valor)
{
    return patron.isEmpty() ? numero_general(valor) : FormatFloat(patron, valor);
}

QString texto_de_lineas(const QStringList &lineas)
{
    QString r;
    for (const QString &s : lineas)
        r += s + QStringLiteral("\r\n");
    return r;
}

QString formato_fecha(const QString &patron, const QDateTime &fecha)
{
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    QString r;
    bool trasHora = false;
    const QLocale espanol(QLocale::Spanish, QLocale::Uruguay);
    int i = 0;
    const int n = patron.size();
    auto corre = [&](QChar c) {
        int k = 0;
        while (i + k < n && patron.at(i + k).toLower() == c)
            ++k;
        return k;
    };
    while (i < n) {
        const QChar c = patron.at(i).toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int fin = patron.indexOf(patron.at(i), i + 1);
            const int hasta = fin < 0 ? n : fin;
            r += patron.mid(i + 1, hasta - i - 1);
            i = hasta + 1;
            continue;
        }
        const int k = (c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d') ||
                       c == QLatin1Char('h') || c == QLatin1Char('n') || c == QLatin1Char('s') || c == QLatin1Char('z'))
                          ? corre(c)
                          : 0;
        auto dos = [](int v, int ancho) { return QString::number(v).rightJustified(ancho, QLatin1Char('0')); };
        if (c == QLatin1Char('y')) {
            r += k <= 2 ? dos(d.year() % 100, 2) : dos(d.year(), 4);
        } else if (c == QLatin1Char('m')) {
            if (trasHora)
                r += k >= 2 ? dos(t.minute(), 2) : QString::number(t.minute());
            else if (k >= 3)
                r += espanol.monthName(d.month(), k == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                r += k >= 2 ? dos(d.month(), 2) : QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            if (k >= 3)
                r += espanol.dayName(d.dayOfWeek(), k == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                r += k >= 2 ? dos(d.day(), 2) : QString::number(d.day());
        } else if (c == QLatin1Char('h')) {
            r += k >= 2 ? dos(t.hour(), 2) : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            r += k >= 2 ? dos(t.minute(), 2) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            r += k >= 2 ? dos(t.second(), 2) : QString::number(t.second());
        } else if (c == QLatin1Char('z')) {
            r += k >= 3 ? dos(t.msec(), 3) : QString::number(t.msec());
        } else {
            // A letter between the hour and an "m" makes it the month again.
            if (patron.at(i).isLetter())
                trasHora = false;
            r += patron.at(i);
            i += 1;
            continue;
        }
        // "m" is the minute only right after the hour: a day, a year or
        // minutes written as "n" in between make it the month.
        trasHora = c == QLatin1Char('h');
        i += k;
    }
    return r;
}

std::optional<QDateTime> leo_fecha(const QString &texto)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        anio += anio < 50 ? 2000 : 1900;
    const QDate d(anio, m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

} // namespace orv::rep
