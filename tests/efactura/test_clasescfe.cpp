// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/clasescfe.h"

#include "common/error.h"

#include <gtest/gtest.h>

TEST(ClasesCfe, KindsOfEveryTypeCode)
{
    struct Caso {
        const char *tipo;
        bool eticket, eremito, exportacion, interno;
    };
    const Caso casos[] = {
        {"101", true, false, false, false},
        {"102", true, false, false, false},
        {"103", true, false, false, false},
        {"131", true, false, false, false},
        {"132", true, false, false, false},
        {"133", true, false, false, false},
        {"111", false, false, false, false},
        {"112", false, false, false, false},
        {"141", false, false, false, false},
        {"182", false, false, false, false},
        {"181", false, true, false, false},
        {"281", false, true, false, false},
        {"121", false, false, true, false},
        {"122", false, false, true, false},
        {"123", false, false, true, false},
        {"221", false, false, true, false},
        // Contingency types other than 221 and 281 fall in no kind.
        {"201", false, false, false, false},
        {"211", false, false, false, false},
        {"222", false, false, false, false},
        {"223", false, false, false, false},
        {"231", false, false, false, false},
        {"233", false, false, false, false},
        {"F01", false, false, false, true},
        {"C01", false, false, false, true},
        {"D01", false, false, false, true},
        {"H01", false, false, false, false},
        {"F02", false, false, false, false},
        // Exact text: no trimming, no leading zeros dropped.
        {" 101", false, false, false, false},
        {"0101", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(es_eticket(c.tipo), c.eticket);
        EXPECT_EQ(es_eremito(c.tipo), c.eremito);
        EXPECT_EQ(es_exportacion(c.tipo), c.exportacion);
        EXPECT_EQ(es_cfe_interno(c.tipo), c.interno);
    }
}

TEST(ClasesCfe, InternalKindsArePostedAsTheTypeOfTheirReceiver)
{
    const struct {
        const char *tipo;
        const char *conRut, *sinRut;
    } casos[] = {
        {"F01", "111", "101"},
        {"F02", "141", "131"},
        {"D01", "113", "103"},
        {"C01", "112", "102"},
        {"C02", "142", "132"},
        {"H01", "181", "181"},
        // CFE types, and kinds the catalogue does not hold, as they are.
        {"111", "111", "111"},
        {"101", "101", "101"},
        {"121", "121", "121"},
        {"181", "181", "181"},
        {"D02", "D02", "D02"},
        {"R00", "R00", "R00"},
        {"f01", "f01", "f01"},
        {"", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(tipo_cfe_posteado(QLatin1String(c.tipo), true), QLatin1String(c.conRut));
        EXPECT_EQ(tipo_cfe_posteado(QLatin1String(c.tipo), false), QLatin1String(c.sinRut));
        EXPECT_EQ(es_tipo_interno(QLatin1String(c.tipo)), QLatin1String(c.tipo) != QLatin1String(c.sinRut));
    }
}

TEST(ClasesCfe, RutCheckTable)
{
    struct Caso {
        const char *rut;
        bool valido;
    };
    const Caso casos[] = {
        {"211111110007", true},  // weighted sum 48, remainder 4, d = 7
        {"211111110008", false}, // wrong check digit
        {"211111110107", false}, // digit 10 is not 0
        {"211111111007", false}, // digit 9 is not 0
        {"221111110007", false}, // starts with 22
        {"001111110007", false}, // starts with 00
        {"21111111000", false},  // one character short
        {"", false},
        {"210000000007", false}, // six zeros in characters 3 to 8
        {"010000000000", false}, // six zeros, even with a fitting digit
        // The CFE carries the RUT as it is checked: what follows the twelfth
        // character, or a letter among them, is no RUT the tax authority
        // takes, even where it weighs as the digits would.
        {"211111110007XYZ", false}, // characters past the 12th
        {"2111111100071", false},   // one digit more
        {"21111111XX07", false},    // letters where the zeros go
        {"214844360018", true},     // the authority's own RUT
        {"219999830019", true},     // the testing RUT
        {"21A111110007", false},    // a letter among the digits
        // Weighted sum 12: remainder 1 gives d = 10, no digit fits.
        {"012000010000", false},
        {"012000010001", false},
        {"012000010009", false},
        // Weighted sum 22: remainder 0 gives d = 11 -> 0.
        {"012000030000", true},
        {"012000030001", false},
        // A letter is no check digit, though it weighs as 0.
        {"01200003000X", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.rut);
        EXPECT_EQ(ValidarRut(QString::fromLatin1(c.rut)), c.valido);
    }
}

TEST(ClasesCfe, IdentityCardCheckDigitTable)
{
    struct Caso {
        const char *numero;
        int digito;
    };
    const Caso casos[] = {
        {"1234567", 2}, {"765432", 3},                  // read as 0765432
        {"0765432", 3}, {"0", 0},      {"41234567", 2}, // only the seven digits from the millions down count
        {"3456789", 4},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(DigitoCedula(QString::fromLatin1(c.numero)), c.digito);
    }
    for (const char *malo : {"", "12a4", "1.234.567", "abc"}) {
        SCOPED_TRACE(malo);
        EXPECT_THROW(DigitoCedula(QString::fromLatin1(malo)), EOrvError);
    }
}

TEST(ClasesCfe, IdentityCardValidationTable)
{
    struct Caso {
        const char *cedula;
        bool valida;
    };
    const Caso casos[] = {
        {"1.234.567-2", true},
        {"12345672", true},
        {"1 234 567/2", true},
        {"1.234.567-3", false},
        {"765.432-3", true},
        {"7654323", true},
        {"7654320", false},
        // No number in it: invalid rather than an error.
        {"", false},
        {"2", false},
        {"-", false},
        {"1.234.567-X", false},
        {"ABC.DEF-2", false},
        // Zeros in front are no digit of the card.
        {"01.234.567-2", true},
        // A card has seven digits and its check digit: an eighth digit in
        // front is a typing error the tax authority refuses, though the
        // check weighs only seven.
        {"41.234.567-2", false},
        {"412345672", false},
        // The CFE carries the digits: a sign, or a blank the separators do
        // not include, would cut the number written there.
        {"+1234567-2", false},
        {"1234567\t2", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cedula);
        EXPECT_EQ(ValidarCedula(QString::fromLatin1(c.cedula)), c.valida);
    }
}
