// SPDX-License-Identifier: LicenseRef-Orvelina
// Reading through the query object: rows, fields, counts, textual
// parameters, transactions, change stamps and the SQL log.
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "testdb.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

class ConsultaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table c (id integer, nombre varchar(20), grupo varchar(5))"));
        for (const char *fila : {"1, 'x', 'a'", "2, 'x', 'a'", "3, 'y', 'b'", "4, 'x', NULL", "5, 'z', 'b'"})
            exec(db(), QStringLiteral("insert into c (id, nombre, grupo) values (%1)").arg(QLatin1String(fila)));
    }
    int cuenta(DBConn *c) { return scalar(c, QStringLiteral("select count(*) from c")).toInt(); }
};

TEST_P(ConsultaTest, ReadsRowsForwardWithFieldsFoundInAnyCase)
{
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select id, nombre AS Nombre, grupo") << QStringLiteral("from c")
            << QStringLiteral("order by id");
    q.Open();
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.GetFieldNames().size(), 3);
    QStringList leidos;
    for (; !q.Eof(); q.Next())
        leidos << q.FieldByName(QStringLiteral("ID")).AsString() + q.FieldByName(QStringLiteral("nOmBrE")).AsString() +
                      q.FieldByName(QStringLiteral("grupo")).AsString();
    EXPECT_EQ(leidos, QStringList({"1xa", "2xa", "3yb", "4x", "5zb"}));
    EXPECT_TRUE(q.hasField(QStringLiteral("GRUPO")));
    EXPECT_FALSE(q.hasField(QStringLiteral("falta")));
    try {
        q.FieldByName(QStringLiteral("falta"));
        ADD_FAILURE() << "no error for a missing field";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.kind(), EDatabaseError::MissingField);
    }
    q.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_TRUE(q.Eof());

    q.SQL().clear();
    q.SQL() << QStringLiteral("select id from c where id > 99");
    q.Open();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 0);
}

// The column names come as the statement gives them (case and accents
// included), and reading them costs no statement of its own: on
// PostgreSQL, a connection that meets a table for the first time sends the
// server nothing after the select (the server's own view of the session
// shows the select as its last statement).
TEST_P(ConsultaTest, ColumnNamesAreReadWithoutAStatementOfTheirOwn)
{
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    const bool servidor = engine() == u"POSTGRESQL";
    const QString pid = servidor ? scalar(otra.get(), QStringLiteral("select pg_backend_pid()")).toString() : QString();
    const QString select =
        QStringLiteral("select id, nombre as \"Nombre\", grupo as \"Año\", 1 as uno from c order by id");
    TImpQuery q(otra.get());
    q.SQL() << select;
    q.Open();
    EXPECT_EQ(q.GetFieldNames(), QStringList({"id", "Nombre", "Año", "uno"}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("año")).AsString(), QStringLiteral("a"));
    if (servidor) {
        EXPECT_EQ(scalar(db(), QStringLiteral("select query from pg_stat_activity where pid = ") + pid)
                      .toString()
                      .toStdString(),
                  select.toStdString());
    }
}

// A column found once by name, then read by position on every row, reads
// what FieldByName reads, NULL past the last row; an unknown name or a
// position past the columns raise.
TEST_P(ConsultaTest, ColumnsFoundOnceReadByPosition)
{
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select id, nombre AS Nombre, grupo from c order by id");
    q.Open();
    const int grupo = q.FieldIndex(QStringLiteral("GRUPO")), nombre = q.FieldIndex(QStringLiteral("nombre"));
    EXPECT_EQ(grupo, 2);
    EXPECT_EQ(nombre, 1);
    QStringList leidos;
    for (; !q.Eof(); q.Next()) {
        EXPECT_EQ(q.Field(grupo).AsString(), q.FieldByName(QStringLiteral("grupo")).AsString());
        EXPECT_EQ(q.Field(grupo).IsNull(), q.FieldByName(QStringLiteral("grupo")).IsNull());
        leidos << q.Field(0).AsString() + q.Field(nombre).AsString() + q.Field(grupo).AsString();
    }
    EXPECT_EQ(leidos, QStringList({"1xa", "2xa", "3yb", "4x", "5zb"}));
    EXPECT_TRUE(q.Field(0).IsNull()); // past the last row
    for (const int fuera : {-1, 3}) {
        try {
            q.Field(fuera);
            ADD_FAILURE() << "no error for position " << fuera;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.kind(), EDatabaseError::MissingField);
        }
    }
    try {
        q.FieldIndex(QStringLiteral("falta"));
        ADD_FAILURE() << "no error for a missing field";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.kind(), EDatabaseError::MissingField);
    }
    q.Close();
    EXPECT_THROW(q.Field(0), EDatabaseError);
}

TEST_P(ConsultaTest, OtherStatementsWhileReadingKeepTheRows)
{
    // Data objects look things up and write on the same connection while
    // they walk a result.
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select id from c order by id");
    q.Open();
    int suma = 0;
    for (; !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("id")).AsInteger();
        suma += id;
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from c where id <= %1").arg(id)).toInt(), id);
        exec(db(), QStringLiteral("update c set grupo = 'r' where id = %1").arg(id));
    }
    EXPECT_EQ(suma, 15);
}

TEST_P(ConsultaTest, EngineErrorsRaise)
{
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select nada from no_existe");
    EXPECT_THROW(q.Open(), EDatabaseError);
    EXPECT_THROW(q.ExecSQL(), EDatabaseError);
}

TEST_P(ConsultaTest, RecordCountCountsTheRowsTheStatementGives)
{
    struct Caso {
        QStringList lineas;
        int filas;
    } casos[] = {
        {{"select * from c"}, 5},
        {{"select id, nombre", "from c", "where grupo = 'a'", "order by id"}, 2},
        {{"select distinct grupo from c"}, 3}, // NULL is a row too
        {{"select grupo, count(*) from c", "where nombre = 'x'", "group by grupo", "order by grupo"}, 2},
        {{"select nombre as border from c order by id"}, 5},
        {{"select id from c where id < 3 union select id from c where id > 4"}, 3},
        {{"select id, (select max(id) from c) from c where id > 3"}, 2},
    };
    for (const Caso &caso : casos) {
        TImpQuery q(db());
        q.SQL() << caso.lineas;
        EXPECT_EQ(q.RecordCount(), caso.filas) << caso.lineas.join(u' ').toStdString();
    }
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select grupo from c where nombre = 'x' group by grupo order by grupo");
    EXPECT_EQ(q.RecordCountX(), 2);
}

TEST_P(ConsultaTest, TextualParametersAreSubstitutedAndClearedOnClose)
{
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select nombre from c where id = :codigo");
    q.ParamByName(QStringLiteral("CODIGO"), QStringLiteral("3"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("y"));
    EXPECT_EQ(q.SQL().first(), QStringLiteral("select nombre from c where id = 3"));
    q.Close();
    EXPECT_TRUE(q.Parameters().isEmpty());
}

TEST_P(ConsultaTest, TransactionsCommitAndRollBack)
{
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(db()->BeginTransaction());
    EXPECT_TRUE(db()->inTransaction());
    exec(db(), QStringLiteral("delete from c"));
    EXPECT_EQ(cuenta(db()), 0);
    EXPECT_TRUE(db()->RollbackTransaction());
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(cuenta(db()), 5);

    ASSERT_TRUE(db()->BeginTransaction());
    exec(db(), QStringLiteral("delete from c where id > 2"));
    EXPECT_EQ(cuenta(otra.get()), 5); // not seen before the commit
    EXPECT_TRUE(db()->EndTransaction());
    EXPECT_EQ(cuenta(otra.get()), 2);
    EXPECT_FALSE(db()->EndTransaction());
}

TEST_P(ConsultaTest, TableNamesAreThoseOfThisDatabase)
{
    exec(db(), QStringLiteral("create table otra (id integer)"));
    extraDb(QStringLiteral("FACT"));
    exec(extraDb(QStringLiteral("FACT")), QStringLiteral("create table ajena (id integer)"));
    QStringList nombres = db()->GetTableNames();
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({"c", "otra"}));
    EXPECT_EQ(extraDb(QStringLiteral("FACT"))->GetTableNames(), QStringList({"ajena"}));
    db()->DeConnect();
    EXPECT_FALSE(db()->IsConnected());
    EXPECT_TRUE(db()->GetTableNames().isEmpty());
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select * from c");
    EXPECT_THROW(q.Open(), EDatabaseError);
}

// A table list the engine fails to read is told as its error, not taken for
// a database without tables: kept, that empty list would have every table of
// the connection taken for missing until it was read again. On PostgreSQL a
// statement that failed inside a transaction fails every read after it until
// the rollback.
TEST_P(ConsultaTest, ATableListTheEngineCannotReadIsAnErrorAndKeepsNothing)
{
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "SQLite fails no read of its table list on demand";
    ASSERT_TRUE(existe_tabla(db(), QStringLiteral("c")));
    ASSERT_TRUE(db()->BeginTransaction());
    {
        QSqlQuery q(QSqlDatabase::database(db()->connectionName(), false));
        ASSERT_FALSE(q.exec(QStringLiteral("select 1/0")));
    }
    EXPECT_THROW(existe_tabla(db(), QStringLiteral("nueva")), EDatabaseError);
    EXPECT_THROW(db()->GetTableNames(), EDatabaseError);
    ASSERT_TRUE(db()->RollbackTransaction());
    EXPECT_TRUE(db()->conoce_tabla(QStringLiteral("c")));
    EXPECT_EQ(db()->GetTableNames(), QStringList{QStringLiteral("c")});
}

// The table list is read once per connection and kept; what the program
// creates, drops or rolls back through the query object, and what another
// connection creates, is seen at once.
TEST_P(ConsultaTest, TableListIsKeptAndFollowsWhatTheProgramChanges)
{
    EXPECT_TRUE(existe_tabla(db(), QStringLiteral("C")));
    EXPECT_FALSE(existe_tabla(db(), QStringLiteral("nueva")));
    exec(db(), QStringLiteral("create table nueva (id integer)"));
    EXPECT_TRUE(existe_tabla(db(), QStringLiteral("NUEVA")));
    exec(db(), QStringLiteral("drop table nueva"));
    EXPECT_FALSE(existe_tabla(db(), QStringLiteral("nueva")));
    {
        Transaccion t(db());
        exec(db(), QStringLiteral("create table deshecha (id integer)"));
        EXPECT_TRUE(existe_tabla(db(), QStringLiteral("deshecha")));
    } // not confirmed: rolled back
    EXPECT_EQ(existe_tabla(db(), QStringLiteral("deshecha")),
              db()->GetTableNames().contains(QStringLiteral("deshecha")));
    // A table another connection made is seen: a name not in the kept list
    // makes the list be read again.
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    EXPECT_FALSE(existe_tabla(db(), QStringLiteral("ajena")));
    exec(otra.get(), QStringLiteral("create table ajena (id integer)"));
    EXPECT_TRUE(existe_tabla(db(), QStringLiteral("ajena")));
    db()->DeConnect();
    EXPECT_FALSE(existe_tabla(db(), QStringLiteral("c")));
}

// A name is resolved to its column once per statement: the next statement
// with the same names in other positions reads its own columns.
TEST_P(ConsultaTest, FieldPositionsAreResolvedPerStatement)
{
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select id, nombre from c where id = 3");
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("y"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    q.Close();
    q.SQL().clear();
    q.SQL() << QStringLiteral("select nombre, grupo, id from c where id = 5");
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("z"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 5);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).FieldName, QStringLiteral("id"));
    EXPECT_THROW(q.FieldByName(QStringLiteral("falta")), EDatabaseError);
    q.Close();
    q.SQL().clear();
    q.SQL() << QStringLiteral("select grupo as nombre from c where id = 1");
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("a"));
    EXPECT_THROW(q.FieldByName(QStringLiteral("ID")), EDatabaseError);
}

// A name written once in the code and read from one statement after
// another (a loop's literal) finds its own column in each; the same name
// built at run time, in another case, finds the same column.
TEST_P(ConsultaTest, OneLiteralNameReadsItsColumnInEveryStatement)
{
    const auto nombre = [](const TImpQuery &q) { return q.FieldByName(QStringLiteral("nombre")).AsString(); };
    const struct {
        const char *sql;
        const char *esperado;
    } casos[] = {{"select id, nombre from c where id = 3", "y"},
                 {"select grupo, id, nombre from c where id = 5", "z"},
                 {"select grupo as nombre, id from c where id = 1", "a"}};
    TImpQuery q(db());
    for (const auto &caso : casos) {
        q.SQL().clear();
        q.SQL() << QString::fromLatin1(caso.sql);
        q.Open();
        EXPECT_EQ(nombre(q), QLatin1String(caso.esperado)) << caso.sql;
        EXPECT_EQ(nombre(q), QLatin1String(caso.esperado)) << caso.sql;
        EXPECT_EQ(q.FieldByName(QString::fromLatin1("NOMBRE")).AsString(), QLatin1String(caso.esperado)) << caso.sql;
        q.Close();
    }
}

// A column read without its index picks, groups and names the same rows as
// the column itself, on every engine.
TEST_P(ConsultaTest, AColumnReadWithoutItsIndexKeepsTheRows)
{
    exec(db(), QStringLiteral("create index cgrupo on c (grupo)"));
    const QString grupo = dialecto::sin_indice(db()->motor, QStringLiteral("grupo"));
    TImpQuery q(db());
    QStringList leidos;
    for (sql::abro(q, {QStringLiteral("select distinct ") + grupo + QStringLiteral(" as grupo from c"),
                       QStringLiteral("where grupo is not null order by grupo")});
         !q.Eof(); q.Next())
        leidos << q.FieldByName(QStringLiteral("grupo")).AsString();
    EXPECT_EQ(leidos, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    leidos.clear();
    for (sql::abro(q,
                   {QStringLiteral("select id from c where ") + grupo + QStringLiteral(" in ('b', 'c') order by id")});
         !q.Eof(); q.Next())
        leidos << q.FieldByName(QStringLiteral("id")).AsString();
    EXPECT_EQ(leidos, (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
}

// An expression named in several places of a statement and written in
// line where the server plans better so gives the same rows; only a
// PostgreSQL server from version 12 on is told so (older ones do not know
// the words).
TEST_P(ConsultaTest, AnExpressionWrittenInLineKeepsTheRows)
{
    const int version = db()->version_servidor();
    if (db()->motor == Motor::Postgresql)
        EXPECT_GE(version, 120000);
    else
        EXPECT_EQ(version, 0);
    EXPECT_EQ(db()->version_servidor(), version); // asked once, kept
    const struct {
        Motor motor;
        int version;
        const char *esperado;
    } casos[] = {{Motor::Postgresql, 150004, "as not materialized"},
                 {Motor::Postgresql, 120000, "as not materialized"},
                 {Motor::Postgresql, 110022, "as"},
                 {Motor::Postgresql, 0, "as"},
                 {Motor::Sqlite, 0, "as"},
                 {Motor::SqlServer, 150004, "as"}};
    for (const auto &caso : casos)
        EXPECT_EQ(dialecto::cte_en_linea(caso.motor, caso.version), QLatin1String(caso.esperado)) << caso.version;

    TImpQuery q(db());
    QStringList leidos;
    for (sql::abro(q, {QStringLiteral("with g ") + dialecto::cte_en_linea(db()->motor, version) +
                           QStringLiteral(" (select id, grupo from c where grupo is not null)"),
                       QStringLiteral("select id from g where grupo = 'a' union all select id from c where id in "
                                      "(select id from g where grupo = 'b') order by id")});
         !q.Eof(); q.Next())
        leidos << q.FieldByName(QStringLiteral("id")).AsString();
    EXPECT_EQ(leidos,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}));
}

TEST_P(ConsultaTest, ChangeStampsOnlyWhenSwitchedOn)
{
    TImpQuery lector(db());
    EXPECT_TRUE(lector.Datos_Vigentes(QStringLiteral("c")));
    lector.setValidarUpdate(true);
    EXPECT_FALSE(lector.Datos_Vigentes(QString()));
    EXPECT_FALSE(lector.Datos_Vigentes(QStringLiteral("c"))); // first look
    lector.Datos_Vigentes(QStringLiteral("c"));               // the stamp row is made now
    EXPECT_TRUE(lector.Datos_Vigentes(QStringLiteral("c")));

    QThread::msleep(5);
    TImpQuery escritor(db());
    escritor.setValidarUpdate(true);
    escritor.SQL() << QStringLiteral("update c set nombre = 'w'") << QStringLiteral("where id = 1");
    escritor.ExecSQL();
    EXPECT_FALSE(lector.Datos_Vigentes(QStringLiteral("C"))); // names in any case
    EXPECT_TRUE(lector.Datos_Vigentes(QStringLiteral("c")));
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TABLESUPDATE")).toInt(), 1);
}

TEST_P(ConsultaTest, SqlLogKeepsTheNewestLines)
{
    log_sql().clear();
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select 1");
    q.ExecSQL();
    EXPECT_TRUE(log_sql().isEmpty()); // off by default
    q.log = true;
    int mayor = 0;
    for (int i = 0; i < 600; ++i) {
        q.SQL().clear();
        q.SQL() << QStringLiteral("update c set grupo = 'g'") << QStringLiteral("where id = %1").arg(i);
        q.ExecSQL();
        mayor = std::max(mayor, int(log_sql().size()));
    }
    EXPECT_LE(mayor, 502);
    EXPECT_GE(log_sql().size(), 500);
    EXPECT_EQ(log_sql().last(), QStringLiteral("update c set grupo = 'g'\r\nwhere id = 599"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d$"))
                    .match(log_sql().at(log_sql().size() - 2))
                    .hasMatch());
}

ORV_DB_TEST_SUITE(ConsultaTest);

TEST_P(ConsultaTest, AResultLeftOnARowKeepsTheConnectionCurrentAndFreeToWrite)
{
    // Data objects leave their query on the row they read, for the life of
    // the program; another workstation goes on saving meanwhile.
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select id, nombre from c order by id");
    q.Open();
    ASSERT_FALSE(q.Eof());
    exec(otra.get(), QStringLiteral("insert into c (id, nombre, grupo) values (6, 'w', 'c')"));
    EXPECT_EQ(cuenta(db()), 6);
    {
        Transaccion t(db());
        exec(db(), QStringLiteral("insert into c (id, nombre, grupo) values (7, 'v', 'c')"));
        t.confirmo();
    }
    EXPECT_EQ(cuenta(otra.get()), 7);
    // The left query still reads its own rows, as they were when it ran.
    QStringList leidos;
    for (; !q.Eof(); q.Next())
        leidos << q.FieldByName(QStringLiteral("id")).AsString() + q.FieldByName(QStringLiteral("nombre")).AsString();
    EXPECT_EQ(leidos, QStringList({"1x", "2x", "3y", "4x", "5z"}));
    EXPECT_TRUE(q.Active());
    EXPECT_TRUE(q.Field(0).Value.isNull()); // past the last row
}
