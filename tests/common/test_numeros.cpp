// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/numeros.h"
#include "common/tformatsettings.h"

#include <gtest/gtest.h>

namespace {
// The main window's separators for the duration of a test.
class Numeros : public ::testing::Test {
protected:
    // Saves the current settings before switching to the main window's separators; TearDown
    // assigns them back, so later tests do not inherit the separators.
    void SetUp() override
    {
        viejo_ = FormatSettings();
        fijo_separadores_principal();
    }
    void TearDown() override { FormatSettings() = viejo_; }

private:
    TFormatSettings viejo_;
};
} // namespace

// Three roundings are compared. At 0.125 with 2 decimals, the scaled value 12.5 is a tie:
// redondeo_decimales goes to the even 0.12, redondeo_texto away from zero to 0.13, and truncation
// gives 0.12. For 0.375 both roundings give 0.38, because 38 is even. Truncation still returns
// 0.29 for 0.29, even though the scaled value lies just below 29.
TEST_F(Numeros, TheTwoRoundingsDifferOnTies)
{
    struct Caso {
        int n;
        double importe;
        double parEnDouble; // redondeo_decimales
        double lejosDeCero; // redondeo_texto
        double truncado;    // trunco_decimales
    } casos[] = {
        {2, 0.005, 0.0, 0.01, 0.0},       {2, 1.005, 1.0, 1.0, 1.0}, // 1.005 is 1.00499999... in binary
        {2, 0.125, 0.12, 0.13, 0.12},     {2, 0.375, 0.38, 0.38, 0.37},
        {2, 2.675, 2.68, 2.67, 2.67}, // x 100 is 267.5 in double: a tie
        {2, -0.005, 0.0, -0.01, 0.0},     {2, -1.005, -1.0, -1.0, -1.0},
        {2, -0.125, -0.12, -0.13, -0.12}, {2, -2.675, -2.68, -2.67, -2.67},
        {0, 2.5, 2.0, 3.0, 2.0},          {0, -2.5, -2.0, -3.0, -2.0},
        {3, 0.0625, 0.062, 0.063, 0.062}, {2, 12.9999, 13.0, 13.0, 12.99},
        {0, 12.9999, 13.0, 13.0, 12.0}, // truncation never rounds up
        {2, 12.99999, 13.0, 13.0, 12.99}, {2, -12.9999, -13.0, -13.0, -12.99},
        {2, 0.29, 0.29, 0.29, 0.29},   // 28.999999999999996 once scaled
        {2, 0.7 + 0.1, 0.8, 0.8, 0.8}, // 0.7999999999999999
    };
    for (const auto &c : casos) {
        EXPECT_DOUBLE_EQ(redondeo_decimales(c.n, c.importe), c.parEnDouble) << c.importe;
        EXPECT_DOUBLE_EQ(redondeo_texto(c.n, c.importe), c.lejosDeCero) << c.importe;
        EXPECT_DOUBLE_EQ(trunco_decimales(c.n, c.importe), c.truncado) << c.importe;
    }
}

// Fixed-point text rounds ties away from zero (0.125 becomes "0.13") and writes no minus sign on a
// result of zero (-0.001 becomes "0.00"). A carry can add a digit (999.995 becomes "1000.00"), and
// 1e20 is written in full, never with an exponent.
TEST_F(Numeros, FixedPointText)
{
    struct Caso {
        double importe;
        int n;
        const char *texto;
    } casos[] = {
        {12.5, 3, "12.500"},
        {0.125, 2, "0.13"},
        {-0.001, 2, "0.00"},
        {999.995, 2, "1000.00"},
        {-999.996, 2, "-1000.00"},
        {1e20, 1, "100000000000000000000.0"},
        {7, 0, "7"},
        {0.0000123, 6, "0.000012"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(texto_punto_fijo(c.importe, c.n), c.texto) << c.importe;
    // float_a_texto always writes three decimals.
    EXPECT_EQ(float_a_texto(12.5), "12.500");
    EXPECT_EQ(float_a_texto(-1234567.0), "-1234567.000");
}

// FormatFloat reads "," as the thousands separator and "." as the decimal point, while
// float_a_texto_sep uses the separators set in SetUp. So "#.##0,00" gives "1234.56000" in one and
// "1.234,56" in the other. A ";" splits the mask into positive, negative and zero sections.
TEST_F(Numeros, MasksAndSeparators)
{
    struct Caso {
        const char *mascara;
        double importe;
        const char *formatFloat;
        const char *conSeparador; // float_a_texto_sep
    } casos[] = {
        {"#,##0.00", 1234.56, "1,234.56", "1,234.56"},
        {"#.##0,00", 1234.56, "1234.56000", "1.234,56"},
        {"#,##0.00", -1234.5, "-1,234.50", "-1,234.50"},
        {"#,##0.00", 0.005, "0.01", "0.01"},
        {"###,###,##0.00", 1234567.891, "1,234,567.89", "1,234,567.89"},
        {"0.00", 2.675, "2.67", "2.67"},
        {"0,00", 12.5, "013", "12,50"},
        {"#.##", 0.5, ".5", ".5"},
        {"0", 2.5, "3", "3"},
        {"000000", 123, "000123", "000123"},
        {"$ #,##0", 1234567, "$ 1,234,567", "$ 1234567,000"}, // "," read as the decimal point
        {"00-00", 1234, "12-34", "12-34"},
        {"0.00 \"USD\"", 3, "3.00 USD", "3.00 USD"},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)", "(1,234.50)"},
        {"0.00;-0.00;cero", 0, "cero", "cero"},
        {"0.00", -0.001, "0.00", "0.00"},
        {"0.##", 1.5, "1.5", "1.5"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(FormatFloat(c.mascara, c.importe), c.formatFloat) << c.mascara;
        EXPECT_EQ(float_a_texto_sep(c.mascara, c.importe), c.conSeparador) << c.mascara;
    }
}

TEST_F(Numeros, AmountInWords)
{
    struct Caso {
        double importe;
        const char *letras;
    } casos[] = {
        {0, " con 0/100"},
        {1, "uno con 0/100"},
        {10, "diez con 0/100"},
        {11, "once  con 0/100"},
        {15.25, "quince  con 25/100"},
        {16, "dieciseis  con 0/100"},
        {21, "veintiuno con 0/100"},
        {35, "treinta y cinco con 0/100"},
        {100, "cien  con 0/100"},
        {101, "ciento uno con 0/100"},
        {111, "ciento once  con 0/100"},
        {1000, " mil  con 0/100"},
        {1001, " mil uno con 0/100"},
        {1234.56, " mil doscientos treinta y cuatro con 56/100"},
        {11000, "once  mil  con 0/100"},
        {21000, "veintiun mil  con 0/100"},
        {101000, "ciento un mil  con 0/100"},
        {1000000, " un millon  con 0/100"},
        {2000000, "dos millones  con 0/100"},
        {1001000, " un millon  mil  con 0/100"},
        {2001005, "dos millones  mil cinco con 0/100"},
        {21000000, "veintiun millones  con 0/100"},
        {1000000000, " mil  millones  con 0/100"},
        {2147483648.0, "dos mil ciento cuarenta y siete millones cuatrocientos ochenta y tres mil "
                       "seiscientos cuarenta y ocho con 0/100"},
        {0.05, " con 5/100"},
        {0.999, "uno con 0/100"},
        {-5.5, "cinco con 50/100"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(importe_en_letras(c.importe), c.letras) << c.importe;
}

// Past the billions come the trillions, whose count is written as any
// other number; an amount too large for a 64-bit whole number still has its
// words, not those of zero.
TEST_F(Numeros, VeryLargeAmountsInWords)
{
    // Each case pairs an amount with its full expected words.
    struct Caso {
        double importe;
        const char *letras;
    } casos[] = {
        {1e18, " un trillon  con 0/100"},
        {1.5e18, " un trillon quinientos  mil  billones  con 0/100"},
        {1000001000000000000.0, " un trillon  un billon  con 0/100"},
        {21e18, "veintiun trillones  con 0/100"},
        {-2e21, "dos mil  trillones  con 0/100"},
        // 2^80, by its 18 significant digits: 1208925819614629170000000.
        {1208925819614629174706176.0, " un millon doscientos ocho mil novecientos veinticinco trillones "
                                      "ochocientos diecinueve  mil seiscientos catorce  billones "
                                      "seiscientos veintinueve mil ciento setenta millones  con 0/100"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(importe_en_letras(c.importe), c.letras) << c.importe;
}

// cientos_en_letras takes n by reference: it returns the words for n % 1000 and leaves n / 1000 in
// n. So 1999 gives the words for 999 and leaves 1, while 12000 gives "" (no hundreds) and leaves
// 12, which the next call writes as "doce ".
TEST_F(Numeros, HundredsDivideTheirNumber)
{
    qint64 n = 1999;
    EXPECT_EQ(cientos_en_letras(n), "novecientos noventa y nueve");
    EXPECT_EQ(n, 1);
    n = 12000;
    EXPECT_EQ(cientos_en_letras(n), "");
    EXPECT_EQ(n, 12);
    EXPECT_EQ(cientos_en_letras(n), "doce ");
}

// Non-digits are dropped and leading zeros are kept, but a value above 2147483647 gives "":
// "2147483647" stays and "2147483648" is emptied, while fifteen digits of mostly zeros pass.
TEST_F(Numeros, OnlyDigits)
{
    struct Caso {
        const char *texto;
        const char *digitos;
    } casos[] = {
        {"0012-34", "001234"},
        {"RUT 21.123.456", "21123456"},
        {"abc", ""},
        {"2147483647", "2147483647"},
        {"2147483648", ""},
        {"211234560018", ""},
        {"000000000000123", "000000000000123"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(solo_digitos(c.texto), c.digitos) << c.texto;
    EXPECT_EQ(bool_a_entero(true), 1);
    EXPECT_EQ(bool_a_entero(false), 0);
}
