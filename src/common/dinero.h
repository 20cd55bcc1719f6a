// SPDX-License-Identifier: LicenseRef-Orvelina
// Dinero: the exact number of the billing side (amounts, quantities, prices,
// rates, VAT). A value is an exact rational number (GMP), so sums, products
// and the gross-to-net division never lose a digit to binary noise.
//
// Rounding is never implicit: redondeado(n) and texto(n) round the exact
// value to n decimals, half-way cases to the even neighbour (25.125 -> 25.12,
// 22.055 -> 22.06, 0.125 -> 0.12). Amounts take 2 decimals, line amounts 4,
// unit prices 6, quantities and rates 3.
//
// Entering and leaving are explicit too:
// - from whole numbers: implicit and exact (Dinero x = 100);
// - from a double: de_double, through its shortest decimal text, so 0.1 from
//   the database is exactly one tenth; a double never converts silently;
// - from typed text: de_texto ("-1234.5678", "." as decimal point);
// - from a fixed-point count: de_fijo(384567, 4) is 38.4567;
// - to text with n decimals (texto), to a fixed-point count (a_fijo), and to
//   the nearest double (a_double) for the database.
// Dividing by zero raises EOrvError.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <gmpxx.h>
#include <optional>

class Dinero {
public:
    Dinero() = default;
    Dinero(int v) : v_(v) {}
    Dinero(long v) : v_(v) {}
    Dinero(long long v);
    Dinero(double) = delete;
    Dinero(float) = delete;

    // The double's shortest decimal text, read exactly; NaN and infinities give 0.
    static Dinero de_double(double x);
    // An optional sign, digits with an optional "." and fraction, an optional
    // exponent ("e-3"); blanks around are ignored. Anything else gives 0 and
    // *ok false.
    static Dinero de_texto(QStringView texto, bool *ok = nullptr);
    static Dinero de_texto(const char *texto, bool *ok = nullptr) { return de_texto(QLatin1String(texto), ok); }
    static Dinero de_texto(QLatin1String texto, bool *ok = nullptr);
    // valor / 10^decimales.
    static Dinero de_fijo(qint64 valor, int decimales);

    // Rounded to n decimals (n >= 0), ties to even.
    Dinero redondeado(int decimales) const;
    // Rounded to n decimals and written with exactly n of them, "." as
    // decimal point, no grouping, "-" only when the written value is not zero.
    QString texto(int decimales) const;
    // Rounded to n decimals, as a count of 10^-n (38.4567 with 4 is 384567).
    qint64 a_fijo(int decimales) const;
    // The nearest double (for storing in a double column).
    double a_double() const;
    // The exact value: its decimal text when it has one, else "n/d" (logs, tests).
    QString texto_exacto() const;

    int signo() const { return sgn(v_); }
    bool es_cero() const { return sgn(v_) == 0; }
    Dinero abs() const;

    Dinero operator-() const;
    Dinero &operator+=(const Dinero &o);
    Dinero &operator-=(const Dinero &o);
    Dinero &operator*=(const Dinero &o);
    Dinero &operator/=(const Dinero &o);
    friend Dinero operator+(Dinero a, const Dinero &b) { return a += b; }
    friend Dinero operator-(Dinero a, const Dinero &b) { return a -= b; }
    friend Dinero operator*(Dinero a, const Dinero &b) { return a *= b; }
    friend Dinero operator/(Dinero a, const Dinero &b) { return a /= b; }

    friend bool operator==(const Dinero &a, const Dinero &b) { return cmp(a.v_, b.v_) == 0; }
    friend std::strong_ordering operator<=>(const Dinero &a, const Dinero &b)
    {
        const int c = cmp(a.v_, b.v_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    friend class SumaDinero;
    explicit Dinero(mpq_class v) : v_(std::move(v)) {}
    // The value rounded to n decimals, as a whole number of 10^-n.
    mpz_class escalado(int decimales) const;
    // The same in a machine integer, when the value and n are small enough
    // to compute it without GMP (false, and res untouched, otherwise).
    bool escalado_corto(int decimales, qint64 &res) const;

    mpq_class v_;
};

// An exact sum of many amounts, for a listing that adds thousands of them:
// kept as a count of ten-thousandths in a machine integer while every term
// is a whole number of them (as the amounts read from the database are),
// and in a Dinero for the rest. Its value is always exactly the Dinero sum
// of its terms, and redondeado and a_fijo round it as Dinero does.
class SumaDinero {
public:
    SumaDinero() = default;
    explicit SumaDinero(const Dinero &d) { *this += d; }

    // Adds Dinero::de_double(x).
    SumaDinero &suma(double x);
    SumaDinero &operator+=(const Dinero &d);
    SumaDinero &operator+=(const SumaDinero &o);
    SumaDinero &operator-=(const SumaDinero &o);

    // As valor().redondeado(decimales) and valor().a_fijo(decimales).
    SumaDinero redondeado(int decimales) const;
    qint64 a_fijo(int decimales) const;
    // As valor().texto(decimales).
    QString texto(int decimales) const;
    Dinero valor() const;
    // Puts the value in d, in the room d already holds.
    void en(Dinero &d) const;

private:
    // Adds n ten-thousandths, in the count while it does not overflow.
    void agrego(qint64 n);
    void al_resto(const Dinero &d);

    qint64 diezmilesimos_ = 0;
    std::optional<Dinero> resto_; // the terms that are no count of ten-thousandths
};

// The decimals of the CFE's unit price.
inline constexpr int kDecimalesPrecio = 6;
// A unit price as an edit, a print or a CFE shows it: the decimals it has, at
// least two and at most those of the CFE's unit price ("0.085", "1500.50").
QString texto_precio(const Dinero &precio);
