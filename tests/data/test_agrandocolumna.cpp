// SPDX-License-Identifier: LicenseRef-Orvelina
// Widening a text column on each engine, and the forms of the others.
#include "data/agrandocolumna.h"
#include "data/timpquery.h"
#include "scripteddialogs.h"
#include "testdb.h"

// Tests that agrando_columna and agrando_columna_no_nula widen a varchar column on each engine and
// hand engine errors back to the caller instead of showing them. SetUp creates table t with
// cliente varchar(10), and cabenDoscientos inserts a 200-character text, turning an EDatabaseError
// into false. The first test widens the column and checks that the text then fits. The second
// widens a missing table, so the engine's error comes back through Agrandado and the returned
// string while ScriptedDialogs records no message. The third sets another engine on the query and
// compares the statement text each call leaves in q.SQL().
class AgrandoColumnaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped or fatally failed base setup leaves no usable connection, so the table is not
        // created.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table t (id integer, cliente varchar(10))"));
    }
    // Whether a text of 200 characters now fits the column.
    bool cabenDoscientos()
    {
        TImpQuery q(db());
        q.SQL() << QStringLiteral("insert into t (id, cliente) values (1, '") + QString(200, u'x') +
                       QStringLiteral("')");
        try {
            q.ExecSQL();
        } catch (const EDatabaseError &) {
            return false;
        }
        return true;
    }
};

TEST_P(AgrandoColumnaTest, WidensTheColumn)
{
    ScriptedDialogs d;
    TImpQuery q(db());
    // Only PostgreSQL is expected to refuse the 200 characters before widening, since SQLite does
    // not enforce a varchar length.
    if (engine() == u"POSTGRESQL") {
        EXPECT_FALSE(cabenDoscientos());
    }
    EXPECT_TRUE(agrando_columna("t", "cliente", 240, &q));
    EXPECT_TRUE(cabenDoscientos());
    // An empty QString from agrando_columna_no_nula means no error was reported.
    EXPECT_EQ(agrando_columna_no_nula("t", "cliente", 250, &q), QString());
    EXPECT_TRUE(d.messages.isEmpty());
    if (engine() == u"POSTGRESQL") {
        EXPECT_EQ(scalar(db(), "select character_maximum_length from information_schema.columns "
                               "where table_name = 't' and column_name = 'cliente' "
                               "and table_schema = current_schema()")
                      .toInt(),
                  250);
    }
}

TEST_P(AgrandoColumnaTest, EngineErrorsComeBackToTheCaller)
{
    ScriptedDialogs d;
    TImpQuery q(db());
    if (engine() == u"SQLITE") {
        // Nothing runs there, so nothing can fail.
        const Agrandado a = agrando_columna("no_existe", "cliente", 240, &q);
        EXPECT_TRUE(a.hecho);
        EXPECT_TRUE(a.error.isEmpty());
        EXPECT_TRUE(agrando_columna_no_nula("no_existe", "cliente", 240, &q).isEmpty());
        EXPECT_TRUE(d.messages.isEmpty());
        return;
    }
    // On the other engines the missing table makes the statement fail, so hecho is false and error
    // holds the engine's text.
    const Agrandado a = agrando_columna("no_existe", "cliente", 240, &q);
    EXPECT_FALSE(a.hecho);
    EXPECT_FALSE(a.error.isEmpty());
    EXPECT_FALSE(agrando_columna_no_nula("no_existe", "cliente", 240, &q).isEmpty());
    // Nothing is shown below the forms.
    EXPECT_TRUE(d.messages.isEmpty());
}

TEST_P(AgrandoColumnaTest, StatementOfEachEngine)
{
    struct Caso {
        const char *motor;
        const char *ancha;  // agrando_columna; empty: nothing runs
        const char *noNula; // agrando_columna_no_nula
    } casos[] = {
        {"SQLSERVER", "ALTER TABLE no_existe ALTER COLUMN c varchar(240)",
         "ALTER TABLE no_existe ALTER COLUMN c varchar(240) COLLATE SQL_Latin1_General_CP1_CI_AS NOT NULL"},
        {"ACCESS", "ALTER TABLE no_existe ALTER COLUMN c varchar(240)",
         "ALTER TABLE no_existe ALTER COLUMN c varchar(240)"},
        {"MYSQL", "ALTER TABLE no_existe MODIFY c varchar(240)", ""},
        {"INTERBASE", "ALTER TABLE no_existe ALTER c type varchar(240)",
         "ALTER TABLE no_existe ALTER c type varchar(240)"},
        {"ORACLE", "", ""},
    };
    for (const auto &c : casos) {
        ScriptedDialogs d;
        TImpQuery q(db());
        // Another engine's statement on this connection fails, and its text stays.
        q.motor = motor_de_nombre(QString::fromLatin1(c.motor));
        const Agrandado a = agrando_columna("no_existe", "c", 240, &q);
        // ORACLE, which runs no statement, also reports hecho false, unlike SQLite above.
        EXPECT_FALSE(a.hecho) << c.motor;
        EXPECT_EQ(q.SQL().join(QString()), QString::fromLatin1(c.ancha)) << c.motor;
        // An engine without a form ran nothing, so nothing failed.
        EXPECT_EQ(a.error.isEmpty(), !*c.ancha) << c.motor;
        // Clearing the lines keeps the first call's text from being joined into the second call's
        // expected text.
        q.SQL().clear();
        // For example, MYSQL has no not-null form, so the call returns an empty error and leaves
        // q.SQL() empty.
        EXPECT_EQ(agrando_columna_no_nula("no_existe", "c", 240, &q).isEmpty(), !*c.noNula) << c.motor;
        EXPECT_EQ(q.SQL().join(QString()), QString::fromLatin1(c.noNula)) << c.motor;
        EXPECT_TRUE(d.messages.isEmpty()) << c.motor;
    }
}

ORV_DB_TEST_SUITE(AgrandoColumnaTest);
