// SPDX-License-Identifier: LicenseRef-Orvelina
// The exact number of the billing side: entering from doubles and text,
// rounding ties to even on the exact value, the texts it writes.
#include "common/dinero.h"
#include "common/error.h"
#include "numerosconcoma.h"
#include "qtprinters.h"

#include <gtest/gtest.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
Dinero d(const char *texto)
{
    bool ok = false;
    const Dinero v = Dinero::de_texto(texto, &ok);
    EXPECT_TRUE(ok) << texto;
    return v;
}
} // namespace

// The cases where binary rounding and exact rounding part ways.
TEST(Dinero, TiesRoundToEvenOnTheExactValue)
{
    struct Caso {
        Dinero valor;
        int decimales;
        const char *esperado;
    } casos[] = {
        {d("100.25") * 22 / 100, 2, "22.06"},   // 22.055: a double makes it 22.0549...
        {d("1234.45") * 10 / 100, 2, "123.44"}, // 123.445: the 4 is even
        {d("0.125"), 2, "0.12"},
        {d("0.375"), 2, "0.38"},
        {d("1.005"), 2, "1.00"},             // a double has it just below the tie
        {d("2.5") * d("10.05"), 2, "25.12"}, // 25.125
        {d("2.675"), 2, "2.68"},
        {d("-0.125"), 2, "-0.12"},
        {d("-2.5"), 0, "-2"},
        {d("3.5"), 0, "4"},
        {d("1.23455"), 4, "1.2346"},
        {d("1.23465"), 4, "1.2346"},
        {d("0.0625"), 3, "0.062"},
        {d("38.4565"), 3, "38.456"},
        {d("999.995"), 2, "1000.00"},
        {d("-0.004"), 2, "0.00"},                 // no "-0.00"
        {d("0.12500000000000000001"), 2, "0.13"}, // just past the tie
        {Dinero(1) / 3, 6, "0.333333"},
        {Dinero(2) / 3, 2, "0.67"},
        {d("1220") * 100 / 122, 2, "1000.00"},
        {Dinero(0), 2, "0.00"},
        {Dinero(7), 0, "7"},
        {d("12.5"), 6, "12.500000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(c.valor.texto(c.decimales), QLatin1String(c.esperado));
        EXPECT_EQ(c.valor.redondeado(c.decimales), d(c.esperado));
    }
}

// A double with few decimals is read without writing its text: the value is
// the one its shortest text gives, for every double near the amounts stored.
TEST(Dinero, DoublesWithFewDecimalsGiveTheValueOfTheirShortestText)
{
    const auto por_texto = [](double x) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, x);
        return Dinero::de_texto(QLatin1String(buf, int(r.ptr - buf)));
    };
    std::vector<double> valores{0.3,          0.1 + 0.2, 1234.5678,    1234.56785, -0.0001,    0.00005, 999999999.9999,
                                1e9 - 0.0001, 1e9,       123456789.12, 5e-5,       -87654.321, 0.07,    1.0 / 3.0};
    for (int i = -2000; i <= 2000; ++i) {
        valores.push_back(i / 100.0);
        valores.push_back(i * 1.1 / 7.0);
        valores.push_back(i * 123457.0 / 10000.0);
        valores.push_back(std::nextafter(i / 100.0, 1e300));
    }
    for (const double x : valores)
        EXPECT_EQ(Dinero::de_double(x), por_texto(x)) << x;
}

TEST(Dinero, DoublesEnterThroughTheirShortestText)
{
    struct Caso {
        double x;
        const char *exacto;
    } casos[] = {
        {0.1, "0.1"},
        {100.25, "100.25"},
        {1.005, "1.005"},
        {0.7 + 0.1, "0.7999999999999999"},
        {-12.5, "-12.5"},
        {1e22, "10000000000000000000000"},
        {2.5e-7, "0.00000025"},
        {0.0, "0"},
        {-0.0, "0"},
        {38.4567, "38.4567"},
    };
    for (const Caso &c : casos) {
        const Dinero v = Dinero::de_double(c.x);
        EXPECT_EQ(v, d(c.exacto)) << c.exacto;
        EXPECT_EQ(v.a_double(), c.x == 0 ? 0.0 : c.x) << c.exacto; // and back to the same double
    }
    EXPECT_EQ(Dinero::de_double(std::nan("")), Dinero(0));
    EXPECT_EQ(Dinero::de_double(std::numeric_limits<double>::infinity()), Dinero(0));
    // A value with no finite decimal leaves as the nearest double.
    EXPECT_EQ((Dinero(1) / 3).a_double(), 1.0 / 3.0);
    EXPECT_EQ((Dinero(-2) / 3).a_double(), -2.0 / 3.0);
}

// The program runs under the clerk's locale, which in Uruguay writes a
// decimal comma: leaving as a double must not depend on it.
TEST(Dinero, DoublesLeaveWholeUnderADecimalCommaLocale)
{
    NumerosConComa coma;
    if (!coma.activo())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::pair<const char *, double> casos[] = {
        {"1234.56", 1234.56}, {"-0.5", -0.5}, {"39.875", 39.875}, {"0.07", 0.07}, {"1500000.25", 1500000.25},
    };
    for (const auto &[texto, x] : casos)
        EXPECT_EQ(d(texto).a_double(), x) << texto;
    EXPECT_EQ((Dinero(1) / 3).a_double(), 1.0 / 3.0);
}

TEST(Dinero, TypedText)
{
    struct Caso {
        const char *texto;
        bool ok;
        const char *valor;
    } casos[] = {
        {"1234.56", true, "1234.56"},
        {" -0.5 ", true, "-0.5"},
        {"+3", true, "3"},
        {"7.", true, "7"},
        {".25", true, "0.25"},
        {"1e3", true, "1000"},
        {"2.5E-2", true, "0.025"},
        {"00012.3400", true, "12.34"},
        {"", false, "0"},
        {"-", false, "0"},
        {"1,5", false, "0"},
        {"1.2.3", false, "0"},
        {"12a", false, "0"},
        {"e5", false, "0"},
        {"1e", false, "0"},
        {"1e999999", false, "0"},
        {"1 000", false, "0"},
    };
    for (const Caso &c : casos) {
        bool ok = !c.ok;
        const Dinero v = Dinero::de_texto(QString::fromLatin1(c.texto), &ok);
        EXPECT_EQ(ok, c.ok) << c.texto;
        EXPECT_EQ(v.texto_exacto(), Dinero::de_texto(c.valor).texto_exacto()) << c.texto;
    }
    bool ok = true;
    EXPECT_EQ(Dinero::de_texto(QStringLiteral("12€"), &ok), Dinero(0));
    EXPECT_FALSE(ok);
    // Many digits are kept exactly.
    const Dinero largo = d("123456789012345678901234567890.123456789");
    EXPECT_EQ(largo.texto(9), QStringLiteral("123456789012345678901234567890.123456789"));
    EXPECT_EQ((largo - largo.redondeado(0)).texto(9), QStringLiteral("0.123456789"));
}

// Rounding and writing, for every fraction of a grid that crosses the range
// machine integers hold (small amounts, values near 2^63, denominators past
// it, many decimals), agree with the exact half-even rounding worked out
// here in GMP.
TEST(Dinero, RoundingAgreesWithExactArithmeticAcrossMachineLimits)
{
    const auto exacto = [](const mpz_class &a, const mpz_class &b, int n) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(n));
        mpz_class q = a * p, r;
        mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), q.get_mpz_t(), b.get_mpz_t());
        const int c = cmp(2 * r, b);
        if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t())))
            ++q;
        std::string t = mpz_class(abs(q)).get_str();
        if (int(t.size()) <= n)
            t.insert(0, std::string(size_t(n + 1) - t.size(), '0'));
        if (n > 0)
            t.insert(t.size() - size_t(n), ".");
        return std::pair<std::string, mpz_class>((sgn(q) < 0 ? "-" : "") + t, q);
    };
    const qint64 maximo = std::numeric_limits<qint64>::max();
    std::vector<qint64> numeradores{maximo, maximo - 1, maximo / 10, maximo / 10 + 1, 922337203685477580LL,
                                    999999999999999999LL, 1000000000000000000LL, 4611686018427387904LL};
    for (qint64 a = 0; a <= 1200; ++a)
        numeradores.push_back(a);
    for (qint64 a = 1; a < 1000000000000000000LL; a = a * 7 + 3)
        numeradores.push_back(a);
    const std::vector<qint64> denominadores{1, 2, 3, 4, 7, 8, 16, 25, 40, 100, 125, 1000, 10000, 99991,
                                            1000000000000000000LL, maximo, maximo - 2};
    for (const qint64 b : denominadores)
        for (const qint64 a0 : numeradores)
            for (const qint64 a : {a0, -a0})
                for (const int n : {0, 1, 2, 3, 4, 6, 9, 17, 18, 19, 25}) {
                    const bool chico = a0 <= 1200 && b <= 10000;
                    if (chico ? n == 9 || n == 17 || n == 25 : n != 2 && n != 4 && n < 17)
                        continue; // the large ones at the decimals amounts take and past 10^18
                    const Dinero v = Dinero(static_cast<long long>(a)) / Dinero(static_cast<long long>(b));
                    const auto [texto, fijo] = exacto(mpz_class(static_cast<long>(a)), mpz_class(static_cast<long>(b)), n);
                    SCOPED_TRACE(testing::Message() << a << '/' << b << " a " << n);
                    ASSERT_EQ(v.texto(n).toStdString(), texto);
                    ASSERT_EQ(v.redondeado(n), d(texto.c_str()));
                    if (fijo.fits_slong_p()) {
                        ASSERT_EQ(v.a_fijo(n), fijo.get_si());
                    }
                }
    for (int n = 0; n <= 18; ++n)
        for (const qint64 c : {qint64(0), qint64(1), qint64(-7), qint64(123456789), maximo, -maximo}) {
            SCOPED_TRACE(testing::Message() << c << " a " << n);
            ASSERT_EQ(Dinero::de_fijo(c, n).a_fijo(n), c);
            ASSERT_EQ(Dinero::de_fijo(c, n), Dinero(static_cast<long long>(c)) / Dinero::de_texto(
                                                   QLatin1String(("1" + std::string(size_t(n), '0')).c_str())));
        }
}

// Sums and differences of fractions small and near the machine limits are
// the exact results in lowest terms, as GMP works them out here.
TEST(Dinero, SumsAndDifferencesExactAcrossMachineLimits)
{
    const long maximo = std::numeric_limits<long>::max();
    const std::vector<long> numeradores{0, 1, 3, 7, 12345, 999999, maximo, maximo - 1, 1L << 62, 1000000000000000000L};
    const std::vector<long> denominadores{1, 2, 3, 10, 100, 10000, 7919, 1L << 62, maximo, 1000000000000000000L};
    struct Valor {
        Dinero dinero;
        mpq_class exacto;
    };
    std::vector<Valor> valores;
    for (const long n : numeradores)
        for (const long signo : {1L, -1L})
            for (const long d : denominadores) {
                mpq_class q(mpz_class(signo * n), mpz_class(d));
                q.canonicalize();
                valores.push_back({Dinero(static_cast<long long>(signo * n)) / Dinero(static_cast<long long>(d)), q});
            }
    const auto como_dinero = [](const mpq_class &q) {
        return Dinero::de_texto(QLatin1String(q.get_num().get_str().c_str())) /
               Dinero::de_texto(QLatin1String(q.get_den().get_str().c_str()));
    };
    for (const Valor &a : valores)
        for (const Valor &b : valores) {
            SCOPED_TRACE(a.exacto.get_str() + " y " + b.exacto.get_str());
            Dinero suma = a.dinero, resta = a.dinero;
            suma += b.dinero;
            resta -= b.dinero;
            const Dinero esperadaSuma = como_dinero(a.exacto + b.exacto),
                         esperadaResta = como_dinero(a.exacto - b.exacto);
            ASSERT_EQ(suma, esperadaSuma);
            ASSERT_EQ(suma.texto_exacto(), esperadaSuma.texto_exacto()); // in lowest terms
            ASSERT_EQ(resta, esperadaResta);
            ASSERT_EQ(resta.texto_exacto(), esperadaResta.texto_exacto());
        }
    Dinero x = Dinero::de_texto("0.1");
    x += x; // a value added to itself
    EXPECT_EQ(x, Dinero::de_texto("0.2"));
    x -= x;
    EXPECT_TRUE(x.es_cero());
    EXPECT_EQ(x.texto_exacto(), QStringLiteral("0"));
}

TEST(Dinero, FixedPointCountsAndExactText)
{
    EXPECT_EQ(Dinero::de_fijo(384567, 4), d("38.4567"));
    EXPECT_EQ(Dinero::de_fijo(-5, 2), d("-0.05"));
    EXPECT_EQ(d("38.4567").a_fijo(4), 384567);
    EXPECT_EQ(d("38.45665").a_fijo(4), 384566);
    EXPECT_EQ(d("-0.00005").a_fijo(4), 0);
    EXPECT_EQ(d("1e30").a_fijo(2), std::numeric_limits<qint64>::max());
    EXPECT_EQ(d("22.055").texto_exacto(), QStringLiteral("22.055"));
    EXPECT_EQ(d("-3").texto_exacto(), QStringLiteral("-3"));
    EXPECT_EQ((Dinero(1) / 3).texto_exacto(), QStringLiteral("1/3"));
    EXPECT_EQ((Dinero(1) / 8).texto_exacto(), QStringLiteral("0.125"));
}

TEST(Dinero, ArithmeticAndOrder)
{
    Dinero x = d("10.05");
    x *= d("2.5");
    x += 1;
    x -= d("0.125");
    EXPECT_EQ(x, d("26"));
    EXPECT_EQ(d("1220") / d("1.22"), Dinero(1000));
    EXPECT_EQ(-d("5.5"), d("-5.5"));
    EXPECT_EQ(d("-5.5").abs(), d("5.5"));
    EXPECT_LT(d("0.1"), d("0.10000000000000000001"));
    EXPECT_GT(Dinero(0), d("-0.000001"));
    EXPECT_EQ(d("0.3").signo(), 1);
    EXPECT_EQ(d("-0.3").signo(), -1);
    EXPECT_TRUE(Dinero().es_cero());
    // Ten thousand additions of a tenth are exactly a thousand.
    Dinero s;
    for (int i = 0; i < 10000; ++i)
        s += d("0.1");
    EXPECT_EQ(s, Dinero(1000));
    EXPECT_THROW(d("1") / Dinero(0), EOrvError);
}

// A sum kept as a count of ten-thousandths has exactly the value of the same
// terms added as Dinero: terms on and off that grid, doubles the fast path
// refuses (too large, not finite), a count that overflows the machine word,
// and differences; rounding and fixed counts as Dinero gives them.
TEST(SumaDinero, AgreesWithDineroAddedTermByTerm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const qint64 casiMaximo = std::numeric_limits<qint64>::max() - 3;
    struct Termino {
        double x = 0;
        const char *dinero = nullptr; // a Dinero term instead (text, or "1/3")
        qint64 fijo = 0;              // or, when not 0, this count of 10^-4
        bool resta = false;           // subtracted, as a sum of its own
    };
    struct Caso {
        const char *caso;
        std::vector<Termino> terminos;
    };
    const std::vector<Caso> casos{
        {"tenths and cents", {{0.1}, {0.2}, {0.3}, {-0.05}, {1234.5678}}},
        {"ties to even", {{0.125}, {0.01}, {-2.5}}},
        {"off the grid", {{0.123456}, {2.5}, {1e-9}}},
        {"times 10^4 just short of the count", {{0.57}, {0.0029}, {-0.0058}}},
        {"too large for the count", {{1e9}, {0.01}, {123456789012.25}}},
        {"not finite reads as zero", {{nan}, {inf}, {-inf}, {1.5}}},
        {"Dinero terms", {{0, "0.0001"}, {0, "1/3"}, {0, "-7.35"}, {0, "1e20"}}},
        {"count overflows", {{0, nullptr, casiMaximo}, {0, nullptr, 10}, {0.0007}}},
        {"count overflows downwards", {{0, nullptr, -casiMaximo}, {0, nullptr, -casiMaximo}, {-0.5}}},
        {"differences", {{100.0}, {30.0, nullptr, 0, true}, {0, "1/3", 0, true}, {12.345, nullptr, 0, true}}},
        {"difference of the smallest count",
         {{1.0}, {0, nullptr, std::numeric_limits<qint64>::min(), true}, {0.25, nullptr, 0, true}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        SumaDinero suma;
        Dinero esperado;
        for (const Termino &t : c.terminos) {
            Dinero valor;
            SumaDinero termino;
            if (t.fijo != 0) {
                valor = Dinero::de_fijo(t.fijo, 4);
                termino += valor;
            } else if (t.dinero) {
                valor = qstrcmp(t.dinero, "1/3") == 0 ? Dinero(1) / 3 : d(t.dinero);
                termino += valor;
            } else {
                valor = Dinero::de_double(t.x);
                termino.suma(t.x);
            }
            ASSERT_EQ(termino.valor(), valor);
            if (t.resta) {
                suma -= termino;
                esperado -= valor;
            } else {
                suma += termino;
                esperado += valor;
            }
        }
        EXPECT_EQ(suma.valor().texto_exacto(), esperado.texto_exacto());
        Dinero ocupado = Dinero(1) / 7; // en() writes over what it held
        suma.en(ocupado);
        EXPECT_EQ(ocupado, esperado);
        for (int n = 0; n <= 6; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(suma.redondeado(n).valor(), esperado.redondeado(n));
            EXPECT_EQ(suma.a_fijo(n), esperado.a_fijo(n));
            EXPECT_EQ(suma.texto(n), esperado.texto(n));
        }
    }
    // Rounding halves of the last kept digit, either sign, to the even one.
    for (const auto &[x, centavos] : std::vector<std::pair<double, qint64>>{
             {0.125, 12}, {0.135, 14}, {-0.125, -12}, {-0.135, -14}, {0.005, 0}, {-0.015, -2}, {22.055, 2206}}) {
        SumaDinero s;
        s.suma(x);
        EXPECT_EQ(s.a_fijo(2), centavos) << x;
        EXPECT_EQ(s.redondeado(2).valor(), Dinero::de_fijo(centavos, 2)) << x;
        EXPECT_EQ(s.texto(2), Dinero::de_double(x).texto(2)) << x;
    }
    // The texts of small counts: a digit before the point, no "-" for zero.
    for (const auto &[x, decimales, texto] : std::vector<std::tuple<double, int, const char *>>{
             {0.0, 2, "0.00"}, {-0.004, 2, "0.00"}, {-0.006, 2, "-0.01"}, {0.05, 1, "0.0"}, {0.15, 1, "0.2"},
             {-7.0, 0, "-7"}, {0.0001, 4, "0.0001"}, {-123456.7891, 3, "-123456.789"}, {12.5, 0, "12"}}) {
        SumaDinero s;
        s.suma(x);
        EXPECT_EQ(s.texto(decimales), QLatin1String(texto)) << x << ' ' << decimales;
    }
}
