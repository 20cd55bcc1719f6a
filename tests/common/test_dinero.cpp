// SPDX-License-Identifier: LicenseRef-Orvelina
// The exact number of the billing side: entering from doubles and text,
// rounding ties to even on the exact value, the texts it writes.
#include "common/dinero.h"
#include "common/error.h"
#include "qtprinters.h"

#include <gtest/gtest.h>
#include <charconv>
#include <cmath>
#include <limits>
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
