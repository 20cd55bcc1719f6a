// SPDX-License-Identifier: LicenseRef-Orvelina
// The fill every paper print shares: widths kept, values escaped as RTF,
// texts in parts, the row cursor, and the template's own bytes untouched.
#include "qtprinters.h"

#include "billing/rtfrelleno.h"
#include "common/error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray lleno_rtfrelleno(const char *plantilla, ValoresRtf &v) { return relleno_rtf(QByteArray(plantilla), v); }

TEST(RellenoRtf, EachValueTakesTheWholeWidthOfItsPlaceholder)
{
    const struct {
        const char *caso, *plantilla, *valor, *esperado;
    } casos[] = {
        {"padded with blanks", "<[x     ]>", "ab", "<ab      >"},
        {"cut at the right", "<[x  ]>", "abcdefgh", "<abcde>"},
        {"an amount of ten in ten", "<[x       ]>", "   1234.50", "<   1234.50>"},
        {"an amount in a narrower field loses its leading blanks", "<[x    ]>", "   1234.50", "<1234.50>"},
        {"a number that does not fit is never cut", "<[x  ]>", "  123456.78", "<*****>"},
        {"an empty value is blanks", "<[x  ]>", "", "<     >"},
        {"brackets without blanks", "<[x]>", "abcdef", "<abc>"},
        {"blanks before the name", "<[   x ]>", "ab", "<ab     >"},
    };
    for (const auto &c : casos) {
        ValoresRtf v;
        v.fijo(QStringLiteral("x"), QString::fromLatin1(c.valor));
        EXPECT_EQ(lleno_rtfrelleno(c.plantilla, v), QByteArray(c.esperado)) << c.caso;
    }
}

TEST(RellenoRtf, ValuesAreWrittenAsRtfText)
{
    const struct {
        const char *caso;
        QString valor;
        const char *esperado;
    } casos[] = {
        {"braces and backslash", QStringLiteral("{a}\\b"), "\\{a\\}\\\\b"},
        {"Windows-1252 letters keep their byte as fallback", QStringLiteral("Núñez"),
         "N{\\uc1\\u250\\'fa}{\\uc1\\u241\\'f1}ez"},
        {"the euro sign", QStringLiteral("€"), "{\\uc1\\u8364\\'80}"},
        {"beyond Windows-1252", QStringLiteral("Ω"), "{\\uc1\\u937?}"},
        {"above U+7FFF as a negative number", QStringLiteral("\uFF21"), "{\\uc1\\u-223?}"},
        {"line breaks and tabs are blanks", QStringLiteral("a\r\nb\tc"), "a  b c"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(escapo_rtf(c.valor), QString::fromLatin1(c.esperado)) << c.caso;

    // The width counts the characters shown, not the escapes written.
    ValoresRtf v;
    v.fijo(QStringLiteral("x"), QStringLiteral("{ñ}"));
    EXPECT_EQ(lleno_rtfrelleno("[x  ]", v), QByteArray("\\{{\\uc1\\u241\\'f1}\\}  "));
}

// A character of two UTF-16 units (a truck pasted from a chat) is one
// character of the width: it is never cut in two, which would print half of
// it as "?", and it takes one place of the padding.
TEST(RellenoRtf, ACharacterOfTwoUnitsIsOneCharacterOfTheWidth)
{
    const QString camion = QStringLiteral("Fletes\U0001F69ARapidos");
    const QByteArray escapado = "{\\uc1\\u-10179?}{\\uc1\\u-8550?}";
    const struct {
        const char *caso, *plantilla;
        QByteArray esperado;
    } casos[] = {
        {"cut right after it", "<[x    ]>", "<Fletes" + escapado + ">"},
        {"cut right before it", "<[x   ]>", "<Fletes>"},
        {"padded", "<[x              ]>", "<Fletes" + escapado + "Rapidos   >"},
    };
    for (const auto &c : casos) {
        ValoresRtf v;
        v.fijo(QStringLiteral("x"), camion);
        EXPECT_EQ(lleno_rtfrelleno(c.plantilla, v), c.esperado) << c.caso;
    }
    // A text in parts goes on with the character whole.
    ValoresRtf partes;
    partes.en_partes(QStringLiteral("x"), camion);
    EXPECT_EQ(lleno_rtfrelleno("<[x      ][   ]>", partes), "<Fletes" + escapado + "  Rap  >");
}

TEST(RellenoRtf, TheTemplateOutsideThePlaceholdersIsCopiedByteForByte)
{
    ValoresRtf v;
    v.fijo(QStringLiteral("x"), QStringLiteral("1"));
    const QByteArray plantilla("{\\rtf1\\ansi caf\xe9 [x]\r\n[desconocido] [x\r\n[   ] ] fin");
    // The unknown name and the lone "[" stay; the blank placeholder continues
    // the unknown name, so it stays too.
    EXPECT_EQ(relleno_rtf(plantilla, v), QByteArray("{\\rtf1\\ansi caf\xe9 1  \r\n[desconocido] [x\r\n[   ] ] fin"));

    ValoresRtf vacio;
    EXPECT_EQ(lleno_rtfrelleno("[   ] y [] sin nombre previo", vacio), QByteArray("[   ] y [] sin nombre previo"));
}

TEST(RellenoRtf, TextsInPartsGoOnInTheFollowingPlaceholders)
{
    const QString palabras = QStringLiteral("PESOS URUGUAYOS mil doscientos treinta y cuatro con 50/100");
    const auto plantilla = [](int ancho) { return QStringLiteral("[") + QString(ancho - 2, u' ') + u']'; };
    const QString letras = QStringLiteral("[$letras(total)") + QString(14, u' ') + u']'; // 30 wide
    ValoresRtf v;
    v.en_partes(QStringLiteral("$letras(total)"), palabras);

    // Two blank placeholders of 30 on the next lines, then one more: pieces
    // of 28 characters padded to 30, then blanks when the words run out.
    const QString t = letras + u'\n' + plantilla(30) + u'\n' + plantilla(30) + u'\n' + plantilla(30);
    const QStringList filas = QString::fromLatin1(relleno_rtf(t.toLatin1(), v)).split(u'\n');
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas.at(0), palabras.mid(0, 28) + QStringLiteral("  "));
    EXPECT_EQ(filas.at(1), palabras.mid(28, 28) + QStringLiteral("  "));
    EXPECT_EQ(filas.at(2), palabras.mid(56).leftJustified(30));
    EXPECT_EQ(filas.at(3), QString(30, u' '));

    // The same name again goes on too; another placeholder in between starts
    // the words afresh.
    v.fijo(QStringLiteral("x"), QStringLiteral("-"));
    const QString u = letras + letras + QStringLiteral("[x]") + letras;
    const QString hecho = QString::fromLatin1(relleno_rtf(u.toLatin1(), v));
    EXPECT_EQ(hecho, palabras.mid(0, 28) + QStringLiteral("  ") + palabras.mid(28, 28) + QStringLiteral("  ") +
                         QStringLiteral("-  ") + palabras.mid(0, 28) + QStringLiteral("  "));
}

FilasRtf dos_lineas(bool alFinDeLinea)
{
    FilasRtf f;
    f.nombres = {QStringLiteral("linea"), QStringLiteral("importe"), QStringLiteral("importe_g"),
                 QStringLiteral("importe_e")};
    f.reinician = {QStringLiteral("RESET-LINEAS")};
    f.avanza_al_fin_de_linea = alFinDeLinea;
    f.filas.append({{{QStringLiteral("linea"), QStringLiteral("FLETE")},
                     {QStringLiteral("importe"), QStringLiteral("100.00")},
                     {QStringLiteral("importe_g"), QStringLiteral("100.00")}},
                    {QStringLiteral("importe"), QStringLiteral("importe_g")}});
    f.filas.append({{{QStringLiteral("linea"), QStringLiteral("SEGURO")},
                     {QStringLiteral("importe"), QStringLiteral("5.00")},
                     {QStringLiteral("importe_e"), QStringLiteral("5.00")}},
                    {QStringLiteral("importe"), QStringLiteral("importe_e")}});
    f.despues.avanzan = {QStringLiteral("importe"), QStringLiteral("importe_e")};
    return f;
}

TEST(RellenoRtf, RowPlaceholdersWalkTheRows)
{
    const struct {
        const char *caso;
        bool alFinDeLinea;
        const char *plantilla, *esperado;
    } casos[] = {
        {"three rows for two lines: the third is blank", true,
         "[linea ][importe]\n[linea ][importe]\n[linea ][importe]\n",
         "FLETE   100.00   \nSEGURO  5.00     \n                 \n"},
        {"at the end of the line the cursor moves once, after the line", true, "[importe][linea ][importe]\n[linea ]",
         "100.00   FLETE   100.00   \nSEGURO  "},
        {"at once: each placeholder that advances moves it", false, "[importe][linea ][importe]\n[linea ]",
         "100.00   SEGURO  5.00     \n        "},
        {"a taxed-only column skips the exempt line without moving", false,
         "[importe_g][importe_g][importe_e][importe_e]", "100.00                5.00                  "},
        {"RESET-LINEAS shows the lines again", true, "[linea ]\n[importe]\n[RESET-LINEAS][linea ]\n",
         "FLETE   \n100.00   \n              FLETE   \n"},
    };
    for (const auto &c : casos) {
        ValoresRtf v;
        v.filas.push_back(dos_lineas(c.alFinDeLinea));
        EXPECT_EQ(lleno_rtfrelleno(c.plantilla, v), QByteArray(c.esperado)) << c.caso;
        // A second fill of the same values starts from the first row again.
        EXPECT_EQ(lleno_rtfrelleno(c.plantilla, v), QByteArray(c.esperado)) << c.caso << " (again)";
    }
}

// A template with fewer line rows than the document has lines shows the
// first ones only; the fill tells how many fit, so the clerk is warned
// before a sheet whose lines do not add up to its total goes out.
TEST(RellenoRtf, RowsLeftOutOfTheTemplateAreTold)
{
    const char *fila = "[linea ][importe]\n";
    const struct {
        const char *caso;
        bool alFinDeLinea;
        QByteArray plantilla;
        std::optional<int> lugar;
    } casos[] = {
        {"a row for each line", true, QByteArray(fila) + fila, std::nullopt},
        {"more rows than lines", true, QByteArray(fila) + fila + fila, std::nullopt},
        {"one row for two lines", true, QByteArray(fila) + "[total]\n", 1},
        {"one row, each amount moving on at once", false, QByteArray(fila) + "[total]\n", 1},
        {"no amount rows: a summary", true, "[linea ]\n[total]\n", std::nullopt},
        {"the lines twice on a page, both whole", true, QByteArray(fila) + fila + "[RESET-LINEAS]\n" + fila + fila,
         std::nullopt},
        {"the lines twice on a page, the first short", true, QByteArray(fila) + "[RESET-LINEAS]\n" + fila + fila, 1},
        {"the lines twice on a page, the second short", true, QByteArray(fila) + fila + "[RESET-LINEAS]\n" + fila, 1},
    };
    for (const auto &c : casos) {
        ValoresRtf v;
        v.fijo(QStringLiteral("total"), QStringLiteral("105.00"));
        v.filas.push_back(dos_lineas(c.alFinDeLinea));
        const QByteArray lleno = relleno_rtf(c.plantilla, v);
        EXPECT_EQ(v.filas[0].lugar(), c.lugar) << c.caso;
        EXPECT_EQ(aviso_lineas_sin_lugar(v).isEmpty(), !c.lugar) << c.caso;
        // The sheet itself is filled as ever.
        EXPECT_TRUE(lleno.startsWith("FLETE   ")) << c.caso << ": " << lleno.toStdString();
    }

    ValoresRtf v;
    v.filas.push_back(dos_lineas(true));
    EXPECT_EQ(relleno_rtf(QByteArray(fila) + "[RESET-LINEAS]\n", v), QByteArray("FLETE   100.00   \n              \n"));
    EXPECT_EQ(aviso_lineas_sin_lugar(v),
              QStringLiteral("La plantilla tiene lugar para 1 lineas y el documento tiene 2: "
                             "las lineas que no caben no se imprimen."));
    // A later fill of the same values tells only what it left out itself.
    relleno_rtf(QByteArray(fila) + fila, v);
    EXPECT_EQ(aviso_lineas_sin_lugar(v), QString());
}

TEST(RellenoRtf, OtherNamesAreAskedLast)
{
    ValoresRtf v;
    v.fijo(QStringLiteral("a"), QStringLiteral("fijo"));
    QStringList preguntados;
    v.otro = [&](const QString &n) -> std::optional<QString> {
        preguntados << n;
        return n == QLatin1String("b") ? std::optional<QString>(QStringLiteral("otro")) : std::nullopt;
    };
    EXPECT_EQ(lleno_rtfrelleno("[a   ][b   ][c]", v), QByteArray("fijo  otro  [c]"));
    EXPECT_EQ(preguntados, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(RellenoRtf, TheFileFillCreatesTheOutputFirst)
{
    QTemporaryDir dir;
    const QString plantilla = dir.filePath(QStringLiteral("nota.rtf"));
    const QString salida = dir.filePath(QStringLiteral("notado.rtf"));
    ValoresRtf v;
    v.fijo(QStringLiteral("x"), QStringLiteral("ok"));

    // A missing template leaves an empty output behind (an older print is
    // never printed again by mistake).
    QFile vieja(salida);
    ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
    vieja.write("anterior");
    vieja.close();
    EXPECT_FALSE(relleno_archivo_rtf(plantilla, salida, v));
    EXPECT_EQ(QFileInfo(salida).size(), 0);

    QFile p(plantilla);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("{\\rtf1 [x ]}\r\n");
    p.close();
    EXPECT_TRUE(relleno_archivo_rtf(plantilla, salida, v));
    QFile s(salida);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), QByteArray("{\\rtf1 ok  }\r\n"));

    EXPECT_THROW(relleno_archivo_rtf(plantilla, dir.filePath(QStringLiteral("no/hay/carpeta.rtf")), v), EOrvError);
}

} // namespace
