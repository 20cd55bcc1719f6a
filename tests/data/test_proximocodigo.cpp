// SPDX-License-Identifier: LicenseRef-Orvelina
// Key allocation: the next free key with its row reserved; only a taken key
// makes it try the next one.
#include "common/errorsistema.h"
#include "data/timpquery.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <functional>
#include <limits>

namespace {

// The report that f raised; fails the test when it gave a key instead.
QString informe(const std::function<int()> &f)
{
    try {
        ADD_FAILURE() << "gave " << f() << " instead of a report";
    } catch (const EErrorSistema &e) {
        return e.informe();
    }
    return QString();
}

} // namespace

class ProximoCodigoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table cli (codigo integer not null primary key, nombre varchar(20))"));
    }
    int filas() { return scalar(db(), QStringLiteral("select count(*) from cli")).toInt(); }
    void inserto(DBConn *c, int desde, int hasta)
    {
        for (int i = desde; i <= hasta; ++i)
            exec(c, QStringLiteral("insert into cli (codigo, nombre) values (%1, 'x')").arg(i));
    }
};

TEST_P(ProximoCodigoTest, EmptyTableGivesOneAndReservesTheRow)
{
    TImpQuery q(db());
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), 1);
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("select codigo from cli")).toInt(), 1);
    EXPECT_TRUE(scalar(db(), QStringLiteral("select nombre from cli")).isNull());
}

TEST_P(ProximoCodigoTest, FollowsTheHighestKey)
{
    inserto(db(), 1, 7);
    TImpQuery q(db());
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), 8);
    EXPECT_EQ(filas(), 8);
}

TEST_P(ProximoCodigoTest, KeyTakenByAnotherWorkstationGivesTheNext)
{
    inserto(db(), 1, 7);
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    TImpQuery q(db());
    q.alReservar = [&] { inserto(otra.get(), 8, 8); };
    ScriptedDialogs dialogs;
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), 9);
    EXPECT_EQ(filas(), 9);
    EXPECT_TRUE(dialogs.systemErrors.isEmpty());
}

TEST_P(ProximoCodigoTest, TakenKeyInsideATransaction)
{
    // A failed insert must not spoil the rest of the transaction.
    inserto(db(), 1, 7);
    ASSERT_TRUE(db()->BeginTransaction());
    TImpQuery q(db());
    EXPECT_FALSE(q.verificar_campo(QStringLiteral("nombre"), QStringLiteral("cli"), ftString, 20));
    q.alReservar = [&] { inserto(db(), 8, 8); };
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), 9);
    ASSERT_TRUE(db()->EndTransaction());
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    EXPECT_EQ(scalar(otra.get(), QStringLiteral("select count(*) from cli")).toInt(), 9);
}

TEST_P(ProximoCodigoTest, AKeyAnotherTransactionIsClaimingIsPassedOverWithoutWaiting)
{
    // Two workstations saving at once: the first has claimed the next key
    // and not ended its save. The second takes the key after it at once, on
    // both routines, instead of waiting for the first save to end (here it
    // would wait for ever: one thread plays both); the first keeps its key.
    // Parts of the program name a table and its key in other letters
    // ("iclientes", "CODIGO"): the same key for the engine, passed over too.
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "only PostgreSQL lets a second connection write during a transaction";
    inserto(db(), 1, 7);
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    exec(otra.get(), QStringLiteral("set lock_timeout = '2s'"));
    const std::function<int(TImpQuery &)> rutinas[] = {
        [](TImpQuery &q) { return q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")); },
        [](TImpQuery &q) { return q.ProximoCodigoNombre(QStringLiteral("cli"), QStringLiteral("codigo"), 0); },
        [](TImpQuery &q) { return q.ProximoCodigo(QStringLiteral("CLI"), 0, QStringLiteral("CODIGO")); },
    };
    int esperada = 8;
    for (const auto &rutina : rutinas) {
        ASSERT_TRUE(db()->BeginTransaction());
        TImpQuery primera(db());
        EXPECT_EQ(primera.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), esperada);
        ScriptedDialogs dialogs;
        TImpQuery segunda(otra.get());
        EXPECT_EQ(rutina(segunda), esperada + 1);
        EXPECT_TRUE(dialogs.systemErrors.isEmpty());
        ASSERT_TRUE(db()->EndTransaction());
        esperada += 2;
    }
    EXPECT_EQ(filas(), 13);
    EXPECT_EQ(scalar(db(), QStringLiteral("select max(codigo) from cli")).toInt(), 13);
}

TEST_P(ProximoCodigoTest, ATableOfTheSameNameInAnotherSchemaDoesNotHoldItsKeys)
{
    // Two databases of one server that live as schemas of one database (two
    // offices on one server): a save in one does not make the other pass
    // over a key.
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "schemas are PostgreSQL's";
    DBConn *otra = extraDb(QStringLiteral("OTRA"));
    exec(otra, QStringLiteral("create table cli (codigo integer not null primary key, nombre varchar(20))"));
    ASSERT_TRUE(db()->BeginTransaction());
    TImpQuery primera(db());
    EXPECT_EQ(primera.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), 1);
    TImpQuery segunda(otra);
    EXPECT_EQ(segunda.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo")), 1);
    EXPECT_EQ(segunda.ProximoCodigoNombre(QStringLiteral("cli"), QStringLiteral("codigo"), 0), 2);
    ASSERT_TRUE(db()->EndTransaction());
    EXPECT_EQ(filas(), 1);
}

TEST_P(ProximoCodigoTest, ProximoCodigoNombreReadsTheMaximumEachPass)
{
    inserto(db(), 1, 3);
    TImpQuery q(db());
    EXPECT_EQ(q.ProximoCodigoNombre(QStringLiteral("cli"), QStringLiteral("codigo"), 0), 4);
    EXPECT_EQ(q.ProximoCodigoNombre(QStringLiteral("cli"), QStringLiteral("codigo"), 20), 20);
    EXPECT_EQ(filas(), 5);
}

TEST_P(ProximoCodigoTest, ForcedKeyReplacesItsRow)
{
    inserto(db(), 1, 3);
    inserto(db(), 42, 42);
    TImpQuery q(db());
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("cli"), 42, QStringLiteral("codigo")), 42);
    EXPECT_EQ(filas(), 4);
    EXPECT_TRUE(scalar(db(), QStringLiteral("select nombre from cli where codigo = 42")).isNull());
}

TEST_P(ProximoCodigoTest, OtherErrorEndsTheSearchWithAReport)
{
    // A column that refuses a bare row: every insert would fail the same way.
    exec(db(), QStringLiteral("create table obl (codigo integer primary key, nombre varchar(20) not null)"));
    ScriptedDialogs dialogs;
    TImpQuery q(db());
    q.log = true;
    log_sql().clear();
    const QString texto = informe([&] { return q.ProximoCodigo(QStringLiteral("obl"), 0, QStringLiteral("codigo")); });
    EXPECT_TRUE(texto.contains(QStringLiteral("Formulario: ImpQuery")));
    EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO obl (codigo)")));
    EXPECT_TRUE(dialogs.systemErrors.isEmpty());
    // One attempt only (each logged statement takes two lines).
    EXPECT_EQ(log_sql().size(), 2);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from obl")).toInt(), 0);
}

TEST_P(ProximoCodigoTest, RetriesAreBounded)
{
    // Every key from 2 on is taken behind the MAX query's back.
    exec(db(), QStringLiteral("insert into cli (codigo) values (1)"));
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    TImpQuery q(db());
    q.alReservar = [&] {
        otra->BeginTransaction();
        inserto(otra.get(), 2, 1001);
        otra->EndTransaction();
    };
    ScriptedDialogs dialogs;
    EXPECT_TRUE(informe([&] {
                    return q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo"));
                }).contains(QStringLiteral("claves ocupadas seguidas en cli")));
    EXPECT_TRUE(dialogs.systemErrors.isEmpty());
    EXPECT_EQ(filas(), 1001);
}

TEST_P(ProximoCodigoTest, EveryKeyTakenRaisesAReportOnBothRoutines)
{
    // A unique default in another column: every bare row is refused as taken.
    exec(db(), QStringLiteral("create table uni (codigo integer primary key, marca varchar(5) default 'x' unique)"));
    exec(db(), QStringLiteral("insert into uni (codigo) values (1)"));
    const std::function<int(TImpQuery &)> rutinas[] = {
        [](TImpQuery &q) { return q.ProximoCodigo(QStringLiteral("uni"), 0, QStringLiteral("codigo")); },
        [](TImpQuery &q) { return q.ProximoCodigoNombre(QStringLiteral("uni"), QStringLiteral("codigo"), 0); },
    };
    for (const auto &rutina : rutinas) {
        ScriptedDialogs dialogs;
        TImpQuery q(db());
        EXPECT_TRUE(informe([&] { return rutina(q); }).contains(QStringLiteral("claves ocupadas seguidas en uni")));
        EXPECT_TRUE(dialogs.systemErrors.isEmpty());
    }
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from uni")).toInt(), 1);
}

// A key column whose highest key is the largest integer a key holds has no
// next key: both routines report it and reserve no row (the next one would
// come out negative).
TEST_P(ProximoCodigoTest, NoKeyFollowsTheLargestIntegerOnBothRoutines)
{
    const int mayor = std::numeric_limits<int>::max();
    const std::function<int(TImpQuery &)> proximo = [](TImpQuery &q) {
        return q.ProximoCodigo(QStringLiteral("cli"), 0, QStringLiteral("codigo"));
    };
    const std::function<int(TImpQuery &)> porNombre = [](TImpQuery &q) {
        return q.ProximoCodigoNombre(QStringLiteral("cli"), QStringLiteral("codigo"), 0);
    };
    struct Caso {
        const char *que;
        const std::function<int(TImpQuery &)> &rutina;
        int hasta;        // the highest key stored
        int otroToma = 0; // taken by another workstation once the maximum is read
    } casos[] = {
        {"ProximoCodigo, the largest key stored", proximo, mayor},
        {"ProximoCodigoNombre, the largest key stored", porNombre, mayor},
        {"ProximoCodigo, the largest key taken behind the maximum", proximo, mayor - 1, mayor},
    };
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        exec(db(), QStringLiteral("delete from cli"));
        exec(db(), QStringLiteral("insert into cli (codigo) values (%1)").arg(c.hasta));
        ScriptedDialogs dialogs;
        TImpQuery q(db());
        if (c.otroToma)
            q.alReservar = [&] {
                exec(otra.get(), QStringLiteral("insert into cli (codigo) values (%1)").arg(c.otroToma));
            };
        EXPECT_TRUE(informe([&] { return c.rutina(q); }).contains(QStringLiteral("No quedan claves libres en cli")));
        EXPECT_TRUE(dialogs.systemErrors.isEmpty());
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from cli where codigo<=0")).toInt(), 0);
    }
}

// A key column of a table another program made wider than an integer
// (SQLite keeps any integer in any column) may hold a key past the largest
// one a key here takes: both routines report it instead of reading it
// wrapped round and reserving a negative key.
TEST_P(ProximoCodigoTest, AKeyPastTheLargestIntegerIsReportedOnBothRoutines)
{
    exec(db(), QStringLiteral("create table ancha (codigo bigint not null primary key)"));
    const std::function<int(TImpQuery &)> rutinas[] = {
        [](TImpQuery &q) { return q.ProximoCodigo(QStringLiteral("ancha"), 0, QStringLiteral("codigo")); },
        [](TImpQuery &q) { return q.ProximoCodigoNombre(QStringLiteral("ancha"), QStringLiteral("codigo"), 0); },
    };
    for (const qint64 mayor : {qint64(std::numeric_limits<int>::max()) + 1, qint64(5000000000)}) {
        exec(db(), QStringLiteral("delete from ancha"));
        exec(db(), QStringLiteral("insert into ancha (codigo) values (%1)").arg(mayor));
        for (const auto &rutina : rutinas) {
            SCOPED_TRACE(mayor);
            ScriptedDialogs dialogs;
            TImpQuery q(db());
            EXPECT_TRUE(
                informe([&] { return rutina(q); }).contains(QStringLiteral("No quedan claves libres en ancha")));
            EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from ancha")).toInt(), 1);
        }
    }
}

TEST_P(ProximoCodigoTest, FailedMaxGivesZeroAndReportsOnlyWhenAsked)
{
    ScriptedDialogs dialogs;
    TImpQuery q(db());
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("no_existe"), 0, QStringLiteral("codigo")), 0);
    q.VerMensajeError = true;
    EXPECT_TRUE(informe([&] {
                    return q.ProximoCodigo(QStringLiteral("no_existe"), 0, QStringLiteral("codigo"));
                }).contains(QStringLiteral("Error al obtener el MAX")));
    EXPECT_TRUE(informe([&] {
                    return q.ProximoCodigoNombre(QStringLiteral("no_existe"), QStringLiteral("codigo"), 0);
                }).contains(QStringLiteral("Formulario: ImpQuery")));
    EXPECT_TRUE(dialogs.systemErrors.isEmpty());
}

TEST_P(ProximoCodigoTest, ExecSqlTellsATakenKeyFromOtherErrors)
{
    inserto(db(), 1, 1);
    exec(db(), QStringLiteral("create table obl (codigo integer primary key, nombre varchar(20) not null)"));
    struct Caso {
        const char *sql;
        bool unica;
    } casos[] = {
        {"insert into cli (codigo) values (1)", true},
        {"insert into obl (codigo) values (1)", false},
        {"insert into no_existe (codigo) values (1)", false},
    };
    for (const Caso &c : casos) {
        TImpQuery q(db());
        q.SQL() << QString::fromLatin1(c.sql);
        try {
            q.ExecSQL();
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.isUniqueViolation(), c.unica) << c.sql << ": " << e.what();
            EXPECT_EQ(e.sql(), QString::fromLatin1(c.sql));
        }
    }
}

ORV_DB_TEST_SUITE(ProximoCodigoTest);
