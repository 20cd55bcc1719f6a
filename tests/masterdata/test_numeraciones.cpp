// SPDX-License-Identifier: LicenseRef-Orvelina
// CRT and MIC number masks: formatting a sequence number and reading it back.
#include "masterdata/numeraciones.h"

#include <gtest/gtest.h>

TEST(Mascaras, FormatSequenceNumbers)
{
    const QDate en2024(2024, 5, 17);
    struct Caso {
        const char *mascara;
        int numero;
        const char *esperado;
    } casos[] = {
        {"UY@000000", 125, "UY000125"},
        {"CRT@YY@00000", 42, "CRT2400042"},
        {"  CRT@YY@00000  ", 42, "CRT2400042"},
        {"MIC@YYYY@0000", 7, "MIC20240007"},
        {"A@00000@YY", 42, "A0004224"},
        {"SINARROBA", 99, "SINARROBA"},
        {"X@#####", 42, "X42"},
        {"X@#0000", 123456, "X123456"},
        {"UY@000", 12345, "UY12345"},
        {"N@0000", 0, "N0000"},
        // blanks around a section, and a section with no picture, still end
        {"UY@ 000000 ", 125, "UY000125"},
        {"UY@000@ZZ", 5, "UY005005"},
        {"UY@ZZ@000", 5, "UY005"},
        {"UY@dd/mm/yy@000", 5, "UY17/05/24005"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(armo_numero(c.numero, c.mascara, en2024), c.esperado) << c.mascara;
}

TEST(Mascaras, ReadTheNumberOfATypedDocumentNumber)
{
    struct Caso {
        const char *mascara;
        const char *armado;
        int minimo;
        int numero;
    } casos[] = {
        {"CRT@YY@00000", "CRT2400042", 0, 42}, // the date comes first: its width is skipped
        {"UY@000000", "UY000125", 0, 125},
        {"A@00000@YY", "A0004224", 0, 42},    // the number comes first: the date's width is cut off
        {"CRT@YY@00000", "crt2400042", 0, 0}, // the prefix must match exactly
        {"CRT@YY@00000", "MIC2400042", 0, 0},
        {"UY@000000", "UY000125", 200, 0}, // below the minimum
        {"UY@000000", "UY12X4", 0, 12},    // digits up to the first other character
        {"UY@000000", "UYABC", 0, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(extraigo_numero(c.mascara, c.armado, c.minimo), c.numero) << c.mascara << " " << c.armado;
}

// Whatever the mask, a number it formats reads back as that number: the
// prefix is taken as it is written before the first "@", and a date
// section is as wide as the date it gives, not as its picture.
TEST(Mascaras, ANumberFormattedByItsMaskReadsBack)
{
    const QDate en2024(2024, 5, 17);
    const char *mascaras[] = {
        "CRT@YY@00000", "UY@000000",  "CRT @YY@00000", "UY @000000",    "CRT@Y@00000",
        "CRT@00000@Y",  "M@YYY@0000", "N|1@YY@0000",   "\"UY\"@YY@000",
    };
    for (const char *m : mascaras)
        for (const int numero : {1, 42, 99999}) {
            const QString armado = armo_numero(numero, m, en2024);
            EXPECT_EQ(extraigo_numero(m, armado, 0, en2024), numero) << m << " " << armado.toStdString();
        }
}
