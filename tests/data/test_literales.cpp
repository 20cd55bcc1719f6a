// SPDX-License-Identifier: LicenseRef-Orvelina
// Literal forms of every engine kind and the plain text routines of the
// query object; no database is needed for these.
#include "data/dialecto.h"
#include "data/timpquery.h"
#include "qtprinters.h"
#include "zonahoraria.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The older engines write '/' and ':' as the user's locale separators.
QString conLocale(QString s)
{
    // The literal table writes dates with '/' and ':'. Swapping in the workstation's own
    // separators lets the same row pass anywhere. For example, with '.' for dates, "'03/05/2024'"
    // becomes "'03.05.2024'".
    const SeparadoresFecha sep = separadores_locales();
    return s.replace(u'/', sep.fecha).replace(u':', sep.hora);
}

// Each row is one engine kind, named as motor_de_nombre parses it. An empty date field means the
// kind has no date form. separadoresLocales says whether the expected text goes through conLocale
// first.
struct Literales {
    const char *motor;
    const char *medianoche; // 5 March 2024 00:00
    const char *conHora;    // 5 March 2024 14:30
    const char *verdadero;
    const char *falso;
    const char *doble;
    const char *vacio;
    bool separadoresLocales;
};

// Access counts days from 30 December 1899, so 5 March 2024 is day 45356. 14:30 is 14.5 hours, and
// 14.5/24 is 0.6041666667 at ten decimals. Its empty string is a quoted blank, not ''.
const Literales kMotores[] = {
    {"ACCESS", "45356.0000000000", "45356.6041666667", "-1", "0", "DOUBLE", "' '", false},
    {"INTERBASE", "'03/05/2024'", "'03/05/2024 14:30:00'", "'T'", "'F'", "DOUBLE PRECISION", "''", true},
    {"SQLSERVER", "'03/05/2024'", "'03/05/2024 14:30:00'", "'T'", "'F'", "DOUBLE PRECISION", "''", true},
    {"SYBASE", "'2024-03-05 00:00:00'", "'2024-03-05 14:30:00'", "", "", "DOUBLE PRECISION", "''", true},
    {"ORACLE", "'05/03/24'", "'05/03/24 14:30:00'", "'T'", "'F'", "DOUBLE PRECISION", "''", true},
    {"MYSQL", "'2024-03-05 00:00:00'", "'2024-03-05 14:30:00'", "'T'", "'F'", "DOUBLE PRECISION", "''", true},
    {"DBF", "", "", "", "", "DOUBLE PRECISION", "''", false},
    {"PARADOX", "", "", "", "", "DOUBLE PRECISION", "''", false},
    {"", "", "", "", "", "DOUBLE PRECISION", "''", false},
    {"DEFAULT", "", "", "TRUE", "FALSE", "DOUBLE PRECISION", "''", false},
    {"SQLITE", "'2024-03-05'", "'2024-03-05 14:30:00'", "1", "0", "DOUBLE PRECISION", "''", false},
    {"POSTGRESQL", "'2024-03-05'", "'2024-03-05 14:30:00'", "TRUE", "FALSE", "DOUBLE PRECISION", "''", false},
};

} // namespace

// Each check uses a query object without a database (nullptr), with only its engine kind set. The
// plain QDate and the midnight QDateTime must give the same literal.
TEST(Literales, EveryEngineKind)
{
    const QDateTime medianoche(QDate(2024, 3, 5), QTime(0, 0));
    const QDateTime conHora(QDate(2024, 3, 5), QTime(14, 30));
    for (const Literales &m : kMotores) {
        SCOPED_TRACE(m.motor);
        TImpQuery q(nullptr);
        q.motor = motor_de_nombre(QString::fromLatin1(m.motor));
        // Rows marked separadoresLocales are compared after conLocale, the others as written.
        const auto fecha = [&](const char *s) {
            return m.separadoresLocales ? conLocale(QString::fromLatin1(s)) : QString::fromLatin1(s);
        };
        EXPECT_EQ(q.fecha_sql(medianoche), fecha(m.medianoche));
        EXPECT_EQ(q.fecha_sql(QDate(2024, 3, 5)), fecha(m.medianoche));
        EXPECT_EQ(q.fecha_sql(conHora), fecha(m.conHora));
        EXPECT_EQ(q.bool_sql(true), QString::fromLatin1(m.verdadero));
        EXPECT_EQ(q.bool_sql(false), QString::fromLatin1(m.falso));
        EXPECT_EQ(q.DoubleDef(), QString::fromLatin1(m.doble));
        EXPECT_EQ(q.StrQuoted(QString()), QString::fromLatin1(m.vacio));
        // Every kind doubles an embedded single quote.
        EXPECT_EQ(q.StrQuoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    }
}

// A day is written as that day on a workstation whose clock skips its
// midnight (Chile's daylight saving starts at 00:00: 8 September 2024 begins
// at 01:00), as on any other: the day's first moment is the day alone.
TEST(Literales, ADayIsTheSameDayWhereItsMidnightIsSkipped)
{
    // On this day the Santiago clock goes from 23:59:59 of the day before straight to 01:00.
    const QDate dia(2024, 9, 8);
    for (const Literales &m : kMotores) {
        // The kinds whose midnight literal is empty have nothing to compare.
        if (!*m.medianoche)
            continue; // an engine kind without a date form
        SCOPED_TRACE(m.motor);
        TImpQuery q(nullptr);
        q.motor = motor_de_nombre(QString::fromLatin1(m.motor));
        QString enMontevideo;
        {
            const ZonaHoraria zona("America/Montevideo");
            enMontevideo = q.fecha_sql(dia);
        }
        const ZonaHoraria zona("America/Santiago");
        // If the zone data gives no skipped midnight, the comparison below proves nothing, so the
        // test stops here.
        ASSERT_EQ(dia.startOfDay().time(), QTime(1, 0)); // what the clock gives
        EXPECT_EQ(q.fecha_sql(dia), enMontevideo);
        // startOfDay gives 01:00 here, yet the literal must still be the day alone.
        EXPECT_EQ(q.fecha_sql(dia.startOfDay()), enMontevideo);
        // A time of day is still written with it.
        EXPECT_NE(q.fecha_sql(QDateTime(dia, QTime(14, 30))), enMontevideo);
    }
}

// Access keeps a moment as days since 30 December 1899 with the time of day
// as their fraction: the clock reading the clerk sees, in every zone. The
// zone's offset in 1899 (Montevideo's local mean time, 3 h 44 min 51 s
// behind) and summer time are no part of it.
TEST(Literales, AccessWritesTheClockReadingInAnyZone)
{
    // These are clock readings, not instants. 18:00 on day zero gives 18/24 = 0.75. Santiago's
    // 9:00 on 15 January gives 45306 plus 9/24 = 0.375, with its summer offset left out.
    const struct {
        const char *zona;
        QDateTime momento;
        const char *literal;
    } casos[] = {
        {"America/Montevideo", QDateTime(QDate(2024, 3, 5), QTime(14, 30)), "45356.6041666667"},
        {"America/Montevideo", QDateTime(QDate(1899, 12, 30), QTime(18, 0)), "0.7500000000"},
        {"America/Sao_Paulo", QDateTime(QDate(2024, 3, 5), QTime(14, 30)), "45356.6041666667"},
        {"America/Santiago", QDateTime(QDate(2024, 1, 15), QTime(9, 0)), "45306.3750000000"}, // summer time
        {"Asia/Tokyo", QDateTime(QDate(2024, 3, 5), QTime(14, 30)), "45356.6041666667"},
        {"UTC", QDateTime(QDate(2024, 3, 5), QTime(14, 30)), "45356.6041666667"},
    };
    TImpQuery q(nullptr);
    q.motor = Motor::Access;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.zona);
        const ZonaHoraria zona(c.zona);
        EXPECT_EQ(q.fecha_sql(c.momento), QString::fromLatin1(c.literal)) << c.momento.toString().toStdString();
        // The date alone is the whole day count with ten zero decimals; for example, 5 March 2024
        // gives "45356.0000000000".
        EXPECT_EQ(q.fecha_sql(c.momento.date()),
                  QString::number(QDate(1899, 12, 30).daysTo(c.momento.date())) + QStringLiteral(".0000000000"));
    }
}

// The round trip covers every row of kMotores, the empty name and "DEFAULT" included.
TEST(Literales, EngineKindsAreParsedFromTheirNamesAndBack)
{
    for (const Literales &m : kMotores) {
        const QString nombre = QString::fromLatin1(m.motor);
        EXPECT_EQ(nombre_de_motor(motor_de_nombre(nombre)), nombre) << m.motor;
    }
    // Only the kind names parse. A driver name or another case of a kind name gives
    // Motor::Desconocido.
    EXPECT_EQ(motor_de_nombre(QStringLiteral("QPSQL")), Motor::Desconocido); // a driver's name is no kind
    EXPECT_EQ(motor_de_nombre(QStringLiteral("sqlite")), Motor::Desconocido);
}

TEST(Literales, MysqlKeepsABackslashInsideTheLiteral)
{
    TImpQuery q(nullptr);
    // The input is a, backslash, quote. The backslash is doubled and the quote doubled, which
    // closes the literal as '''.
    q.motor = Motor::MySql;
    // Without the doubling, "\'" would escape the closing quote.
    EXPECT_EQ(q.StrQuoted(QStringLiteral("a\\'")), QStringLiteral("'a\\\\'''"));
}

// A list of keys is written into a statement only as long as the engine
// takes it; at the edge and one past it.
TEST(Literales, KeyListsStayWithinWhatTheEngineTakes)
{
    // cabe is the longest list each kind takes: exactly that many keys fit, one more does not.
    const struct {
        Motor motor;
        qsizetype cabe;
    } casos[] = {{Motor::Oracle, 1000}, {Motor::Interbase, 1500}, {Motor::Access, 5000}};
    for (const auto &caso : casos) {
        EXPECT_TRUE(dialecto::cabe_en_lista(caso.motor, caso.cabe)) << int(caso.motor);
        EXPECT_FALSE(dialecto::cabe_en_lista(caso.motor, caso.cabe + 1)) << int(caso.motor);
    }
    // These kinds take a list of 100000 keys.
    for (const Motor sinLimite : {Motor::Sqlite, Motor::Postgresql, Motor::SqlServer, Motor::MySql})
        EXPECT_TRUE(dialecto::cabe_en_lista(sinLimite, 100000)) << int(sinLimite);
}

// With the '!' escape, % becomes !%, _ becomes !_ and ! becomes !!. MySQL also doubles the
// backslash, and SQL Server also escapes [. Access has no escape clause: it wraps %, _ and [ in
// brackets and leaves ! as it is.
TEST(Literales, ContainsPatternsEscapeWildcardsOnEveryEngineKind)
{
    const struct {
        Motor motor;
        const char *patron;
    } casos[] = {
        {Motor::Sqlite, "'%a!%b!_c\\d!!e[f%' escape '!'"},     {Motor::Postgresql, "'%a!%b!_c\\d!!e[f%' escape '!'"},
        {Motor::Oracle, "'%a!%b!_c\\d!!e[f%' escape '!'"},     {Motor::MySql, "'%a!%b!_c\\\\d!!e[f%' escape '!'"},
        {Motor::SqlServer, "'%a!%b!_c\\d!!e![f%' escape '!'"}, {Motor::Access, "'%a[%]b[_]c\\d!e[[]f%'"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(nombre_de_motor(k.motor).toStdString());
        EXPECT_EQ(dialecto::contiene(k.motor, QStringLiteral("a%b_c\\d!e[f")), QString::fromLatin1(k.patron));
        // Only the start is compared, because an escape clause may follow the closing quote.
        EXPECT_TRUE(dialecto::contiene(k.motor, QStringLiteral("O'Brien")).startsWith(QStringLiteral("'%O''Brien%'")));
    }
}

TEST(Literales, LocaleSeparatorsComeFromTheShortFormats)
{
    // Finnish uses '.' for both dates and times, so the two separators are read apart.
    struct Caso {
        QLocale::Language idioma;
        QLocale::Territory pais;
        QChar fecha, hora;
    } casos[] = {
        {QLocale::Spanish, QLocale::Uruguay, u'/', u':'},
        {QLocale::German, QLocale::Germany, u'.', u':'},
        {QLocale::Dutch, QLocale::Netherlands, u'-', u':'},
        {QLocale::Finnish, QLocale::Finland, u'.', u'.'},
    };
    for (const Caso &c : casos) {
        const QLocale l(c.idioma, c.pais);
        SCOPED_TRACE(l.name().toStdString());
        const SeparadoresFecha s = separadores_de(l);
        EXPECT_EQ(s.fecha, c.fecha);
        EXPECT_EQ(s.hora, c.hora);
    }
}

TEST(Literales, FloatToStrHasSixDecimalsAndADot)
{
    // A query without a database is enough for the number form.
    TImpQuery q(nullptr);
    EXPECT_EQ(q.FloatToStr(0), QStringLiteral("0.000000"));
    EXPECT_EQ(q.FloatToStr(-2.5), QStringLiteral("-2.500000"));
    EXPECT_EQ(q.FloatToStr(12.5), QStringLiteral("12.500000"));
    EXPECT_EQ(q.FloatToStr(1234567.125), QStringLiteral("1234567.125000"));
    // Negative zero is written without its sign.
    EXPECT_EQ(q.FloatToStr(-0.0), QStringLiteral("0.000000"));
}

TEST(Literales, ComillasSqlDropsQuotesAndTrims)
{
    // The expected text fits ' and ` being dropped and " turned into a blank, then the ends
    // trimmed. That is why two blanks stand between x and y.
    EXPECT_EQ(comillas_sql(QStringLiteral(" O'Brien `x` \"y\" ")), QStringLiteral("'OBrien x  y'"));
    // With these flags a double quote is kept.
    EXPECT_EQ(comillas_sql(QStringLiteral("a\"b"), false, true), QStringLiteral("'a\"b'"));
    // With these flags the outer blanks are kept.
    EXPECT_EQ(comillas_sql(QStringLiteral("  x "), true, false), QStringLiteral("'  x '"));
    // A text of blanks alone is not trimmed away.
    EXPECT_EQ(comillas_sql(QStringLiteral("   ")), QStringLiteral("'   '")); // all blank stays
    EXPECT_EQ(comillas_sql(QString()), QStringLiteral("''"));
}

TEST(Literales, StrYYYYMMDDToDate)
{
    // Only eight digits, year then month then day, make a date. Dashes or a month 13 give an
    // invalid QDate.
    EXPECT_EQ(TImpQuery::strYYYYMMDDtodate(QStringLiteral("20240305")), QDate(2024, 3, 5));
    EXPECT_FALSE(TImpQuery::strYYYYMMDDtodate(QString()).isValid());
    EXPECT_FALSE(TImpQuery::strYYYYMMDDtodate(QStringLiteral("2024-3-5")).isValid());
    EXPECT_FALSE(TImpQuery::strYYYYMMDDtodate(QStringLiteral("20241305")).isValid());
}

TEST(Literales, TieneWhereTestsOnlyUpdatesStartingTheText)
{
    struct Caso {
        const char *sql;
        bool pasa;
    } casos[] = {
        {"UPDATE t SET a = 1\r\nWHERE id = 1", true},
        {"update t set a = 1", false},
        {"update t set a = 1\r\nwhere 1=1", true},
        {"update t set a = 1 where\r\nid = 1", false}, // WHERE needs its blank
        {" update t set a = 1", true},                 // not tested
        {"update\r\nt set a = 1", true},               // not tested
        {"delete from t", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TImpQuery::tieneWhere(QString::fromLatin1(c.sql)), c.pasa) << c.sql;
}

TEST(Literales, DbfCutsFieldNamesToTenCharacters)
{
    // With the default engine kind, field names keep their full length.
    TImpQuery q(nullptr);
    EXPECT_EQ(q.FieldName(QStringLiteral("descripcion_larga")), QStringLiteral("descripcion_larga"));
    q.motor = Motor::Dbf;
    // Under Dbf, names are cut to their first ten characters.
    EXPECT_EQ(q.FieldName(QStringLiteral("descripcion_larga")), QStringLiteral("descripcio"));
}
