// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/utilidades.h"

#include <gtest/gtest.h>

// Without rfReplaceAll only the first match changes ("aaa" gives "baa"). Matches never overlap:
// "aaa" with "aa" gives "ba", and the last a is left. Case counts unless rfIgnoreCase is set.
TEST(Utilidades, Replacement)
{
    struct Caso {
        QString texto, buscado, reemplazo;
        // A mask of rfReplaceAll and rfIgnoreCase joined with |; 0 sets neither.
        int flags;
        QString resultado;
    } casos[] = {
        {"a&&b", "&", "&amp;", rfReplaceAll, "a&amp;&amp;b"},
        {"a\r\nb", "\r\n", " ", rfReplaceAll, "a b"},
        {"aaa", "a", "b", 0, "baa"},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},
        {"xAx", "a", "b", rfReplaceAll, "xAx"},
        {"xAxa", "a", "b", rfReplaceAll | rfIgnoreCase, "xbxb"},
        {"", "a", "b", rfReplaceAll, ""},
    };
    // The input text is streamed so a failing case can be told apart.
    for (const auto &c : casos)
        EXPECT_EQ(reemplazo_texto(c.texto, c.buscado, c.reemplazo, c.flags), c.resultado) << c.texto.toStdString();
}

// Every result is computed while the table is built, before any EXPECT_EQ runs, so the name field
// is what tells a failing case apart.
TEST(Utilidades, EscapingAndFolding)
{
    struct Caso {
        const char *nombre;
        // For escapo_xml the second argument bounds the escaped length: "x&y" at 6 keeps "x&amp;"
        // (1 + 5 units), while "AT&T" at 4 drops the entity whole and leaves "AT". The cut comes
        // before the trim, so "ab  cd" at 4 becomes "ab  " and then "ab".
        QString obtenido, esperado;
    } casos[] = {
        {"html", html_entidades(QStringLiteral("$ ñ\u00a0\u00ad<&")), QStringLiteral("&#036; &#241;&#160;\u00ad<&")},
        {"xml", escapo_xml(QStringLiteral("  a<b>&'c\"\r\n\u0081 ")), QStringLiteral("a&lt;b&gt;&amp;&apos;c\"")},
        {"xml cut before trim", escapo_xml(QStringLiteral("ab  cd"), 4), QStringLiteral("ab")},
        {"xml cut never splits an entity", escapo_xml(QStringLiteral("AT&T"), 4), QStringLiteral("AT")},
        {"xml cut never splits a character", escapo_xml(QStringLiteral("ab\U0001F69A"), 3), QStringLiteral("ab")},
        {"xml cut inside &lt;", escapo_xml(QStringLiteral("a<b"), 3), QStringLiteral("a")},
        {"xml entity that fits", escapo_xml(QStringLiteral("x&y"), 6), QStringLiteral("x&amp;")},
        {"xml quotes", escapo_xml_comillas(QStringLiteral(" \"a\" & 'b'\n ")),
         QStringLiteral("&quot;a&quot; &amp; &apos;b&apos;")},
        {"accents", limpio_acentos(QStringLiteral("Peña & Cía <x>\r\n")), QStringLiteral("Pena &amp; Cia x")},
        {"UTF-8 read as ANSI", limpio_acentos(QStringLiteral("Ã±andÃº? ¿x")), QStringLiteral("nandA x")},
        {"UTF-8 Ñ, ó, í", limpio_acentos(QStringLiteral("Ã\u2018Ã³Ã\u00ad")), QStringLiteral("Noi")},
        {"accents keep blanks", limpio_acentos(QStringLiteral(" a ")), QStringLiteral(" a ")},
        // Every accented letter keeps its letter: Brazilian and other names
        // lose no letters.
        {"other accents", limpio_acentos(QStringLiteral("GONÇALVES CONSTRUÇÃO PINGÜINO São Tomé à Zürich")),
         QStringLiteral("GONCALVES CONSTRUCAO PINGUINO Sao Tome a Zurich")},
        {"letters without a plain form", limpio_acentos(QStringLiteral("Øresund Straße ½")),
         QStringLiteral("resund Strae ")},
        {"accents cut never splits an entity", limpio_acentos(QStringLiteral("a&b"), 3), QStringLiteral("a")},
        {"xml cleaning keeps ? and º", limpio_texto_xml(QStringLiteral(" Ã\u2018andÃº? <x> ")),
         QStringLiteral("NandAº? x")},
        {"xml cleaning removes <", limpio_texto_xml(QStringLiteral("1<2")), QStringLiteral("12")},
        {"codes out", codifico_saltos(QStringLiteral("OUT"), QStringLiteral("a b\r\n\tc")),
         QStringLiteral("a#32;b#13;#10;#09;c")},
        {"codes in", codifico_saltos(QStringLiteral("IN"), QStringLiteral("a#32;b#13;#10;#09;c")),
         QStringLiteral("a b\r\n\tc")},
        {"codes other mode", codifico_saltos(QStringLiteral("in"), QStringLiteral("#32;")), QStringLiteral("#32;")},
        {"trim stops at no-break space", recorto(QStringLiteral("\t\u00a0x \r\n")), QStringLiteral("\u00a0x")},
    };
    // obtenido was already computed in the table; only the comparison happens here.
    for (const auto &c : casos)
        EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
}

TEST(Utilidades, Fields)
{
    // doy_token counts fields from 1. A quoted field keeps the separators inside it and loses its
    // quotes. A number past the last field, or an empty field, gives empty text. recortar trims
    // blanks only from the field it returns: " b " becomes "b".
    struct Caso {
        QString texto;
        int n;
        QChar separador;
        bool recortar;
        QString campo;
    } casos[] = {
        {"a b|c", 2, u' ', false, "b"},       {"a b|c", 3, u' ', false, "c"},
        {"\"x y\" z", 1, u' ', false, "x y"}, {"a;\"b;c\";d", 2, u';', false, "b;c"},
        {"a,b", 3, u',', false, ""},          {"", 1, u',', false, ""},
        {"a, b ,c", 2, u',', false, " b "},   {"a, b ,c", 2, u',', true, "b"},
        {"a,,c", 2, u',', false, ""},         {"a,", 2, u',', false, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(doy_token(c.texto, c.n, c.separador, c.recortar), c.campo) << c.texto.toStdString() << " #" << c.n;
    // Blanks are trimmed from both ends and inner runs shrink to one.
    EXPECT_EQ(espacios_simples(QStringLiteral("  a   b  c ")), "a b c");
    // Runs shrink to one blank, but the single trailing blank stays.
    EXPECT_EQ(quito_blancos_dobles(QStringLiteral("a     b ")), "a b ");
}

TEST(Utilidades, Wrapping)
{
    // Each case must give the same lines from ajusto_renglones and separo_por_circunflejo. A word
    // longer than ancho is cut at ancho: twenty letters at 10 give two lines of ten. ^ and runs of
    // blanks become one blank ("  uno^   dos  " gives "uno dos").
    struct Caso {
        QString texto;
        // 0 returns the text untouched as its single line; empty text gives no lines at all.
        int ancho;
        QStringList lineas;
    } casos[] = {
        {"abcdefghij klm", 10, {"abcdefghij", "klm"}},
        {"ab abcdefghijabcdefghij cd", 10, {"ab", "abcdefghij", "abcdefghij", "cd"}},
        {"ab abcdefghijabc cd", 10, {"ab", "abcdefghij", "abc cd"}},
        {"uno dos tres", 8, {"uno dos", "tres"}},
        {"  uno^   dos  ", 20, {"uno dos"}},
        {"a^b  c", 0, {"a^b  c"}},
        {"", 10, {}},
        // Quotes are the text's own: what they enclose is wrapped like the
        // rest, its blanks kept, and the quotes stay.
        {"CAJAS \"SAID TO CONTAIN\" 20", 10, {"CAJAS", "\"SAID TO", "CONTAIN\"", "20"}},
        {"FLETE \"A B\" C", 20, {"FLETE \"A B\" C"}},
        {"\"SIN CIERRE DE COMILLAS", 12, {"\"SIN CIERRE", "DE COMILLAS"}},
        {"TUBOS 2\" \"X\"", 20, {"TUBOS 2\" \"X\""}},
        {"a\tb", 20, {"a b"}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ajusto_renglones(c.texto, c.ancho), c.lineas) << c.texto.toStdString();
        EXPECT_EQ(separo_por_circunflejo(c.texto, c.ancho), c.lineas);
    }
    // separo_lineas cuts every n units, so "abcde" at 2 gives three lines; CR LF becomes one
    // blank; n of 0 keeps the text whole.
    EXPECT_EQ(separo_lineas(QStringLiteral("abcde"), 2), QStringList({"ab", "cd", "e"}));
    EXPECT_EQ(separo_lineas(QStringLiteral("a\r\nb"), 10), QStringList({"a b"}));
    EXPECT_TRUE(separo_lineas(QString(), 3).isEmpty());
    EXPECT_EQ(separo_lineas(QStringLiteral("abc"), 0), QStringList({"abc"}));

    // formateo_xml replaces the list's earlier content, so "viejo" is gone after the first call.
    QStringList lista{"viejo"};
    formateo_xml(QStringLiteral("<a>\n <b>x</b>\n</a>"), lista, false);
    EXPECT_EQ(lista, QStringList({"<a>", "<b>x</b>", "</a>"}));
    // With true, only the non-empty text between tags is kept, trimmed: " x " gives "x", and the
    // empty <c/> adds nothing.
    formateo_xml(QStringLiteral("<a><b> x </b><c/><d>y</d></a>"), lista, true);
    EXPECT_EQ(lista, QStringList({"x", "y"}));
    // The double quotes are dropped, and the line break between them stays inside one entry.
    formateo_xml(QStringLiteral("a\"b\nc\"\nd"), lista, false);
    EXPECT_EQ(lista, QStringList({"ab\nc", "d"}));
}

TEST(Utilidades, FillingAndFields)
{
    // True pads on the left and false on the right; a text already longer than the width comes
    // back unchanged.
    EXPECT_EQ(relleno_ceros(QStringLiteral("12"), 5, true), "00012");
    EXPECT_EQ(relleno_ceros(QStringLiteral("12"), 5, false), "12000");
    EXPECT_EQ(relleno_ceros(QStringLiteral("123456"), 3, true), "123456");
    EXPECT_EQ(relleno_blancos(QStringLiteral("ab"), 4, true), "  ab");
    EXPECT_EQ(relleno_blancos(QStringLiteral("ab"), 4, false), "ab  ");
    EXPECT_EQ(blancos_a_ceros(QStringLiteral("   12")), "00012");

    // reemplazo_campo writes into texto and valor. With anchoFijo, the bracketed field's full
    // width sets the value's width: "[NOMBRE  ]" is 10 wide, so "Ana" is padded to 10, and
    // "[nombre    ]" is 12 wide, so the name is cut to "Juan Perez G". clave matches regardless of
    // case. Without anchoFijo every occurrence is replaced.
    struct Caso {
        QString clave, valor, texto;
        bool anchoFijo;
        QString textoFinal, valorFinal;
    } casos[] = {
        {"NOMBRE", "Juan Perez Garcia", "Sr. [nombre    ] fin", true, "Sr. Juan Perez G fin", "Juan Perez G"},
        {"nombre", "Ana", "[NOMBRE  ]x", true, "Ana       x", "Ana       "},
        {"X", "1", "[X]", true, "1  ", "1  "},
        {"X", "1", "[X ] [X]", true, "[X ] 1  ", "1  "}, // the shortest field
        {"Y", "1", "sin campo", true, "sin campo", "1"},
        {"X", "v", "[X] y [X]", false, "v y v", "v"},
    };
    // c is a copy, so the writes of reemplazo_campo land on it and the table stays as declared.
    for (auto c : casos) {
        reemplazo_campo(c.clave, c.valor, c.texto, c.anchoFijo);
        EXPECT_EQ(c.texto, c.textoFinal) << c.textoFinal.toStdString();
        EXPECT_EQ(c.valor, c.valorFinal) << c.textoFinal.toStdString();
    }
}

// A character outside the Basic Multilingual Plane is two UTF-16 units. A
// word longer than the width is cut between characters, never between the
// two units of one: half a character has no encoding, and the line stored
// would lose it.
TEST(Utilidades, WrappingNeverCutsACharacterInTwo)
{
    const QString camion = QString::fromUtf8("\xF0\x9F\x9A\x9A"); // U+1F69A
    struct Caso {
        QString texto;
        int ancho;
        // Widths here are counted in UTF-16 units, so camion takes 2 of them.
        QStringList lineas;
    } casos[] = {
        {"ab" + camion + "cd", 3, {"ab", camion + "c", "d"}},
        {"CAMION " + camion + camion + camion + camion, 7, {"CAMION", camion + camion + camion, camion}},
        {camion + camion, 3, {camion, camion}},
        {"a" + camion + "bcd", 3, {"a" + camion, "bcd"}},
    };
    // "ab" plus camion would be 4 units, over 3, so camion starts the next line and shares it with
    // "c" (2 + 1 = 3).
    for (const auto &c : casos) {
        const QStringList lineas = ajusto_renglones(c.texto, c.ancho);
        EXPECT_EQ(lineas, c.lineas) << c.texto.toStdString() << " / " << c.ancho;
        // Joining the lines must give back the input minus its blanks, so a cut can neither lose
        // nor repeat a unit.
        EXPECT_EQ(lineas.join(QString()), QString(c.texto).remove(u' ')) << c.texto.toStdString();
    }
}
