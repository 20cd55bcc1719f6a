// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/ansi.h"

#include <gtest/gtest.h>

// The loop starts at 1, so the zero byte is left out; each of the other 255 byte values must come
// back unchanged after decoding and re-encoding.
TEST(Ansi, RoundTripsTheWholePage)
{
    QByteArray all;
    for (int i = 1; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(orv::toAnsi(orv::fromAnsi(all)), all);
}

TEST(Ansi, KnownCharacters)
{
    // Each case is checked in both directions, so a mapping that decodes right but encodes to
    // other bytes still fails.
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xe1\xe9\xed\xf3\xfa\xf1\xd1", QStringLiteral("áéíóúñÑ")},
        {"\x80", QStringLiteral("€")},
        {"\x93x\x94", QStringLiteral("“x”")},
        {"\xba", QStringLiteral("º")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(orv::fromAnsi(c.bytes), c.text);
        EXPECT_EQ(orv::toAnsi(c.text), c.bytes);
    }
    // What the page cannot hold becomes '?'
    EXPECT_EQ(orv::toAnsi(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
}

TEST(Ansi, LinesEndInCrLf)
{
    // Every line gets CRLF, including the empty one and the last, so three lines give three CRLFs;
    // an empty list gives no bytes at all.
    EXPECT_EQ(orv::toAnsiLines({QStringLiteral("peña"), QString(), QStringLiteral("€")}),
              QByteArray("pe\xf1"
                         "a\r\n\r\n\x80\r\n"));
    EXPECT_EQ(orv::toAnsiLines({}), QByteArray());
}

TEST(Ansi, TextWithNoDeclaredEncodingIsUtf8WhenItReadsWholeAsUtf8)
{
    const QString nunez = QStringLiteral("Núñez");
    // Plain ASCII also reads whole as UTF-8, yet its expected flag is false; the case with the
    // signature expects the signature gone from the text.
    const struct {
        const char *caso;
        QByteArray bytes;
        QString texto;
        bool utf8;
    } casos[] = {
        {"UTF-8", nunez.toUtf8(), nunez, true},
        {"UTF-8 with its signature", QByteArray("\xEF\xBB\xBF") + nunez.toUtf8(), nunez, true},
        {"ANSI", orv::toAnsi(nunez), nunez, false},
        {"plain ASCII", QByteArray("Nunez"), QStringLiteral("Nunez"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The flag starts as the opposite of the expected value, so the check proves
        // fromUtf8OrAnsi wrote it rather than left it as it was.
        bool utf8 = !c.utf8;
        EXPECT_EQ(orv::fromUtf8OrAnsi(c.bytes, &utf8), c.texto);
        EXPECT_EQ(utf8, c.utf8);
    }
}
