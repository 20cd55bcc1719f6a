// SPDX-License-Identifier: LicenseRef-Orvelina
// The RTF reader against small snippets: each control word the paper prints
// use, code pages, Unicode, nested groups, skipped destinations, and input
// that is no RTF or is cut short.
#include "report/lectorrtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// The document as text with its formatting: paragraphs joined by "|", each
// run that carries formatting as "<text>{marks}"; a paragraph not aligned
// left starts with its alignment.
std::string describo(const QTextDocument &d)
{
    QStringList parrafos;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        QString p;
        // Only the horizontal bits are compared, so a vertical flag set alongside cannot hide the
        // alignment; left or unset alignment adds no prefix, which is why left-aligned paragraphs
        // in the expected strings start with bare text.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a == Qt::AlignHCenter)
            p += QStringLiteral("(centro)");
        else if (a == Qt::AlignRight)
            p += QStringLiteral("(derecha)");
        else if (a == Qt::AlignJustify)
            p += QStringLiteral("(justificado)");
        // A block whose format asks for a page break before it is tagged, so the "\page" case
        // reads "a|(pagina)b": the break starts a new paragraph and that paragraph carries the
        // tag.
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            p += QStringLiteral("(pagina)");
        // Each fragment is a run of one character format inside the block, so neighbouring
        // characters that share a format come out as one run, e.g. "<ab>{200pt}" in the
        // huge-parameter case.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            QStringList marcas;
            // Only exactly Bold weight counts; any other weight prints no "b".
            if (c.fontWeight() == QFont::Bold)
                marcas << QStringLiteral("b");
            if (c.fontItalic())
                marcas << QStringLiteral("i");
            if (c.fontUnderline())
                marcas << QStringLiteral("u");
            if (c.fontStrikeOut())
                marcas << QStringLiteral("s");
            // A size is listed only when the run sets it explicitly, so text that keeps the
            // document's default font shows none; the value is in points, so "\fs17" (half-points)
            // prints as "8.5pt".
            if (c.hasProperty(QTextFormat::FontPointSize))
                marcas << QString::number(c.fontPointSize()) + QStringLiteral("pt");
            // The families are those the reader put on the run, after mapping to the printed
            // family, so "Courier New" in a font table is expected as "Liberation Mono".
            if (!c.fontFamilies().toStringList().isEmpty())
                marcas << c.fontFamilies().toStringList().join(u',');
            QString texto = f.text();
            // "\line" stays inside the paragraph as a line separator rather than starting a new
            // block, and tabs also come from table cells; both are made visible so the expected
            // strings can name them.
            texto.replace(QChar::LineSeparator, QStringLiteral("<line>"));
            texto.replace(u'\t', QStringLiteral("<tab>"));
            // A run with no marks is written bare, e.g. "{\rtf1 a\b b\b0 c}" gives "a<b>{b}c".
            p += marcas.isEmpty() ? texto : u'<' + texto + QStringLiteral(">{") + marcas.join(u',') + u'}';
        }
        parrafos << p;
    }
    // A final "\par" leaves an empty last block, so "uno\par dos\par" ends in an empty item:
    // "uno|dos|".
    return parrafos.join(u'|').toStdString();
}

// Each call reads into a fresh document, so no formatting or text carries over from one case to
// the next.
std::string leo_lectorrtf(const QByteArray &rtf)
{
    QTextDocument d;
    leo_rtf(rtf, d);
    return describo(d);
}

TEST(LectorRtf, ReadsTheControlWordsOfThePrintTemplates)
{
    const struct {
        const char *caso, *rtf, *esperado;
    } casos[] = {
        {"paragraphs", "{\\rtf1 uno\\par dos\\par}", "uno|dos|"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", "a<line>b<tab>c"},
        {"bold on and off", "{\\rtf1 a\\b b\\b0 c}", "a<b>{b}c"},
        {"italic, underline, strike", "{\\rtf1 \\i i\\i0\\ul u\\ulnone\\strike s\\strike0 x}", "<i>{i}<u>{u}<s>{s}x"},
        {"underline kinds and off by 0", "{\\rtf1 \\uldb a\\ul0 b}", "<a>{u}b"},
        {"font size in half points", "{\\rtf1 \\fs24 a\\fs17 b}", "<a>{12pt}<b>{8.5pt}"},
        {"fonts of the table",
         "{\\rtf1{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1\\fswiss\\fcharset0 Arial;}}\\f1 x\\f0 y}",
         "<x>{Liberation Sans}<y>{Liberation Mono}"},
        {"the default font", "{\\rtf1\\deff1{\\fonttbl\\f0 Courier New;\\f1 Arial;}x\\f0 y}",
         "<x>{Liberation Sans}<y>{Liberation Mono}"},
        {"a fixed font the machine lacks prints monospace, other names stay",
         "{\\rtf1{\\fonttbl{\\f0\\fmodern Consolas;}{\\f1\\fswiss Tahoma;}{\\f2\\froman Times New Roman;}}"
         "\\f0 x\\f1 y\\f2 z}",
         "<x>{Liberation Mono}<y>{Tahoma}<z>{Liberation Serif}"},
        {"plain goes back to the default", "{\\rtf1 \\b\\i\\fs30 a\\plain b}", "<a>{b,i,15pt}b"},
        {"a group undoes its formatting", "{\\rtf1 a{\\b b{\\i c}d}e}", "a<b>{b}<c>{b,i}<d>{b}e"},
        {"nested groups", "{\\rtf1 {{{{{a}}}}}b}", "ab"},
        {"escaped characters", "{\\rtf1 \\\\ \\{ \\} \\~x}", "\\ { } \u00a0x"},
        {"special characters", "{\\rtf1 \\lquote a\\rquote \\emdash\\bullet}", "\u2018a\u2019\u2014\u2022"},
        {"alignment of the paragraph", "{\\rtf1 \\qc centro\\par\\pard izquierda\\par\\qr derecha}",
         "(centro)centro|izquierda|(derecha)derecha"},
        {"a page break", "{\\rtf1 a\\page b}", "a|(pagina)b"},
        {"table cells and rows", "{\\rtf1 \\trowd a\\cell b\\cell\\row c}", "a<tab>b<tab>|c"},
        {"a code-page character", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", "caf\u00e9 \u20ac"},
        {"a raw byte of the code page", "{\\rtf1 a\xf1o}", "a\u00f1o"},
        {"the code page of the font's charset", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c0}",
         "<\u0410>{Liberation Sans}"},
        {"a Unicode character and its fallback", "{\\rtf1 \\u8364?x}", "\u20acx"},
        {"a hex fallback", "{\\rtf1 \\u241\\'f1o}", "\u00f1o"},
        {"two fallback characters", "{\\rtf1\\uc2 \\u8364??x}", "\u20acx"},
        {"a negative Unicode number", "{\\rtf1 \\u-3999?}", "\uf061"},
        {"a fallback stops at the group's end", "{\\rtf1 {\\u8364}x}", "\u20acx"},
        {"an unknown destination", "{\\rtf1 a{\\*\\desconocido secreto{\\b mas}}b}", "ab"},
        {"destinations without text",
         "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
         "{\\pict\\pngblip 89504e47}{\\header cabezal}a}",
         "a"},
        {"a field shows its result", "{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}", "7"},
        {"binary data is passed over", "{\\rtf1 a\\bin4 }{\\bb}", "ab"},
        {"an unknown control word", "{\\rtf1 a\\zzz5 b}", "ab"},
        {"line ends in the source are no text", "{\\rtf1 a\r\nb\\\r\nc}", "ab|c"},
    };
    // The case name is streamed into the failure message to tell which snippet failed.
    for (const auto &c : casos)
        EXPECT_EQ(leo_lectorrtf(QByteArray(c.rtf)), c.esperado) << c.caso;
}

TEST(LectorRtf, AnyInputEndsWithADocument)
{
    const struct {
        const char *caso, *rtf, *esperado;
    } casos[] = {
        {"no RTF: plain ANSI text", "hola\r\nse\xf1or", "hola|se\u00f1or"},
        {"leading blanks before the header", "  \r\n{\\rtf1 a}", "a"},
        {"cut inside an escape", "{\\rtf1 a\\'e", "a"},
        {"cut after a backslash", "{\\rtf1 a\\", "a"},
        {"missing closing braces", "{\\rtf1 a{\\b b", "a<b>{b}"},
        {"extra closing braces end the document", "{\\rtf1 a}}}b", "a"},
        {"a font table never closed", "{\\rtf1{\\fonttbl{\\f0 Arial;", ""},
        {"a huge parameter", "{\\rtf1 \\fs99999999999999 a\\u99999999999?b}", "<ab>{200pt}"},
        {"control characters of plain text are left out", "hola\x01\x1b\x08 mundo\tfin\x0c", "hola mundo<tab>fin"},
        {"a Unicode number of a control character is left out", "{\\rtf1 a\\u0?b\\u27?c\\u9?d}", "abc<tab>d"},
    };
    // Every case must end with a document, whether the input is no RTF, is cut short or carries
    // out-of-range numbers.
    for (const auto &c : casos)
        EXPECT_EQ(leo_lectorrtf(QByteArray(c.rtf)), c.esperado) << c.caso;

    // Nesting deeper than the reader keeps still gives the text.
    QByteArray hondo("{\\rtf1 ");
    // 5000 opening braces, the text, then 5000 closing ones; only "x" is expected, with no
    // formatting and nothing lost.
    hondo += QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "}";
    EXPECT_EQ(leo_lectorrtf(hondo), "x");
}

// Paragraph indents in points (twips / 20); \\pard clears them, and a
// hanging indent never reaches left of the page.
TEST(LectorRtf, ParagraphIndentsInPoints)
{
    QTextDocument d;
    leo_rtf("{\\rtf1 \\li3360\\fi-3360\\ri200 colgada\\par otra\\par\\pard suelta\\par\\fi-400 fuera}", d);
    // Asserted first so the loop below never asks for a block that is not there.
    ASSERT_EQ(d.blockCount(), 4);
    const struct {
        double izquierda, derecha, primera;
    } esperados[] = {{168, 10, -168}, {168, 10, -168}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const QTextBlockFormat f = d.findBlockByNumber(i).blockFormat();
        EXPECT_EQ(f.leftMargin(), esperados[i].izquierda) << i;
        EXPECT_EQ(f.rightMargin(), esperados[i].derecha) << i;
        EXPECT_EQ(f.textIndent(), esperados[i].primera) << i;
    }
}

TEST(LectorRtf, TextWithoutFormattingKeepsTheDocumentsFont)
{
    QTextDocument d;
    // The default font gives 10 pt; "a" has no "\fs" and must keep it, while "\fs30" makes "b" 15
    // pt.
    d.setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
    leo_rtf("{\\rtf1 a\\fs30 b}", d);
    QTextCursor c(&d);
    // A cursor's character format is that of the character before its position, so position 1
    // probes "a" and position 2 probes "b".
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().font().pointSizeF(), 10);
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().font().pointSizeF(), 15);

    // A second read replaces the first.
    leo_rtf("{\\rtf1 otro}", d);
    EXPECT_EQ(d.toPlainText(), QStringLiteral("otro"));
}

} // namespace
