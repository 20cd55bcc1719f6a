// SPDX-License-Identifier: LicenseRef-Orvelina
// Reading results: every cell as the engine's driver gives it, and results
// read in a stream: every row comes, nothing else may run on the connection
// while the walk lasts, and a stream that ends early raises instead of
// reading as a shorter result.
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <functional>

namespace {

constexpr int kFilas = 300;

} // namespace

class LecturaEnFlujoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table f (id integer, nombre varchar(20))"));
        exec(db(), QStringLiteral("create table otra (id integer)"));
        // Enough rows for the engine to send them in more than one piece.
        Transaccion t(db());
        TImpQuery q(db());
        for (int i = 1; i <= kFilas; ++i)
            sql::ejecuto(q, {QStringLiteral("insert into f (id, nombre) values (%1, 'n%1')").arg(i)});
        t.confirmo();
    }

    // Opens the rows of f in a stream, in order.
    void abro_en_flujo(TImpQuery &q, const QString &donde = QString())
    {
        q.setLectura(TImpQuery::Lectura::EnFlujo);
        sql::abro(q, {QStringLiteral("select id, nombre from f") + donde, QStringLiteral("order by id")});
    }

    // The ids read from here to the end.
    static QList<int> resto(TImpQuery &q)
    {
        QList<int> ids;
        for (; !q.Eof(); q.Next())
            ids << q.FieldByName(QStringLiteral("id")).AsInteger();
        return ids;
    }

    static QList<int> del_uno_al(int n)
    {
        QList<int> ids;
        for (int i = 1; i <= n; ++i)
            ids << i;
        return ids;
    }
};

// What the guard protects against, as the installed driver behaves: a
// forward-only result of PostgreSQL loses the rest of its rows when another
// statement runs on its connection; SQLite keeps reading them.
TEST_P(LecturaEnFlujoTest, TheDriverDropsAStreamedResultWhenAnotherStatementRuns)
{
    QSqlDatabase base = QSqlDatabase::database(db()->connectionName());
    QSqlQuery q(base);
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(QStringLiteral("select id from f order by id")));
    ASSERT_TRUE(q.next());
    QSqlQuery(base).exec(QStringLiteral("select count(*) from otra"));
    int leidas = 1;
    while (q.next())
        ++leidas;
    if (engine() == u"POSTGRESQL") {
        EXPECT_LT(leidas, kFilas);
        EXPECT_TRUE(q.lastError().isValid());
    } else {
        EXPECT_EQ(leidas, kFilas);
    }
}

TEST_P(LecturaEnFlujoTest, AStreamReadsEveryRowAndFreesTheConnectionAtItsEnd)
{
    TImpQuery q(db());
    abro_en_flujo(q);
    EXPECT_EQ(resto(q), del_uno_al(kFilas));
    EXPECT_EQ(q.FieldByName(QStringLiteral("nombre")).AsString(), QString()); // past the last row
    // The connection is free again, and the next open of the same query is
    // read whole: its walk may run other statements.
    EXPECT_EQ(sql::doy_entero(q, {QStringLiteral("select count(*) from f")}), kFilas);
    sql::abro(q, {QStringLiteral("select id from f order by id")});
    TImpQuery otra(db());
    EXPECT_EQ(sql::doy_entero(otra, {QStringLiteral("select count(*) from otra")}), 0);
    EXPECT_EQ(resto(q), del_uno_al(kFilas));

    // An empty stream ends at once, and so does its hold.
    abro_en_flujo(q, QStringLiteral(" where id < 0"));
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(sql::doy_entero(otra, {QStringLiteral("select count(*) from f")}), kFilas);

    // A walk left half way frees the connection when closed or dropped.
    abro_en_flujo(q);
    q.Next();
    q.Close();
    EXPECT_EQ(sql::doy_entero(otra, {QStringLiteral("select count(*) from f")}), kFilas);
    {
        TImpQuery suelta(db());
        abro_en_flujo(suelta);
    }
    EXPECT_EQ(sql::doy_entero(otra, {QStringLiteral("select count(*) from f")}), kFilas);
}

// Any statement the program starts on the connection while a stream is
// walked raises before it runs, and the walk goes on to its last row.
TEST_P(LecturaEnFlujoTest, AnotherStatementDuringTheWalkRaisesAndRunsNothing)
{
    TImpQuery otra(db());
    const std::pair<const char *, std::function<void(TImpQuery &)>> casos[] = {
        {"a select on another query",
         [&](TImpQuery &) { sql::abro(otra, {QStringLiteral("select count(*) from otra")}); }},
        {"an insert", [&](TImpQuery &) { sql::ejecuto(otra, {QStringLiteral("insert into otra (id) values (1)")}); }},
        {"a count of the walked query", [](TImpQuery &q) { q.RecordCount(); }},
        {"a transaction", [&](TImpQuery &) { Transaccion t(db()); }},
        {"the table list", [&](TImpQuery &) { db()->tiene_tabla(QStringLiteral("no_esta")); }},
    };
    for (const auto &[nombre, sentencia] : casos) {
        SCOPED_TRACE(nombre);
        TImpQuery q(db());
        abro_en_flujo(q);
        for (int i = 0; i < 10; ++i)
            q.Next();
        EXPECT_THROW(sentencia(q), EDatabaseError);
        EXPECT_EQ(resto(q), del_uno_al(kFilas).mid(10));
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from otra")).toInt(), 0);
        EXPECT_FALSE(db()->inTransaction());
    }
}

// The server's version needs no statement on a connection of the
// PostgreSQL driver: asked first while a stream is walked it answers what
// the server says, and the walk goes on (0 on SQLite, which has no server).
TEST_P(LecturaEnFlujoTest, TheServersVersionIsKnownWithoutAStatement)
{
    TImpQuery q(db());
    abro_en_flujo(q);
    q.Next();
    const int version = db()->version_servidor();
    EXPECT_EQ(resto(q), del_uno_al(kFilas).mid(1));
    if (db()->motor == Motor::Postgresql)
        EXPECT_EQ(version, scalar(db(), QStringLiteral("show server_version_num")).toInt());
    else
        EXPECT_EQ(version, 0);
}

// A rollback cannot be refused: the stream it ends raises at its next row.
TEST_P(LecturaEnFlujoTest, AStreamEndedByARollbackRaisesInsteadOfEndingShort)
{
    TImpQuery q(db());
    {
        Transaccion t(db());
        abro_en_flujo(q);
        q.Next();
    } // left unconfirmed: rolled back
    EXPECT_THROW(resto(q), EDatabaseError);
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(sql::doy_entero(q, {QStringLiteral("select count(*) from f")}), kFilas);
}

// A value the engine fails to compute half way through the rows raises at
// that row, read whole or in a stream, instead of ending the result there.
TEST_P(LecturaEnFlujoTest, AnEngineErrorHalfWayRaisesInsteadOfEndingShort)
{
    // The absolute value of the least 64-bit integer overflows on both
    // engines; the rows before it are computed first.
    const QString sql = QStringLiteral("select id, abs(case when id = 200 then -9223372036854775807 - 1 else id end) "
                                       "as v from f");
    for (const TImpQuery::Lectura lectura : {TImpQuery::Lectura::Completa, TImpQuery::Lectura::EnFlujo}) {
        SCOPED_TRACE(int(lectura));
        TImpQuery q(db());
        q.setLectura(lectura);
        EXPECT_THROW(
            {
                sql::abro(q, {sql});
                resto(q);
            },
            EDatabaseError);
        EXPECT_EQ(sql::doy_entero(q, {QStringLiteral("select count(*) from f")}), kFilas);
    }
}

// Every cell, of every column type and NULL, reads as the same value of the
// same type that the driver gives, whole or streamed.
TEST_P(LecturaEnFlujoTest, EveryCellReadsAsTheDriverGivesIt)
{
    const bool pg = engine() == u"POSTGRESQL";
    exec(db(), QStringLiteral("create table t (i integer, p smallint, g bigint, r double precision, n numeric(12,2), "
                              "d date, h %1, v varchar(20), c char(6), x text)")
                   .arg(pg ? QStringLiteral("timestamp") : QStringLiteral("varchar(30)")));
    const char *filas[] = {
        "1, 2, 3, 1.5, 10.25, '2025-01-31', '2025-01-31 10:20:30', 'año ñandú', 'ab', 'texto'",
        "-2147483648, -32768, -9223372036854775807, -0.1, -99.99, '0001-01-01', '1999-12-31 23:59:59', '', 'abcdef', ''",
        "2147483647, 32767, 9223372036854775807, 1e300, 0, '9999-12-31', '2000-02-29 00:00:00', ' x ', ' ', 'ü'",
        "0, 0, 0, 123456789.123456789, 1234567890.12, '2024-02-29', '2024-02-29 12:00:00', '0', '0', '0'",
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    };
    for (const char *fila : filas)
        exec(db(), QStringLiteral("insert into t values (%1)").arg(QString::fromUtf8(fila)));
    if (pg) {
        // What only the server's own forms write: infinite and BC dates, the
        // floats that are not numbers.
        exec(db(), QStringLiteral("insert into t (r, d) values ('NaN', 'infinity'), ('Infinity', '0044-03-15 BC'), "
                                  "('-Infinity', '-infinity'), ('-0', '2025-06-01')"));
    }
    const QString select = QStringLiteral("select i, p, g, r, n, d, h, v, c, x, p + 1 as suma from t");
    QSqlQuery driver(QSqlDatabase::database(db()->connectionName()));
    driver.setForwardOnly(!pg); // as the query object reads a whole result
    ASSERT_TRUE(driver.exec(select)) << driver.lastError().text().toStdString();
    QList<QVariantList> esperadas;
    while (driver.next()) {
        QVariantList celdas;
        for (int c = 0; c < 11; ++c)
            celdas << driver.value(c);
        esperadas << celdas;
    }
    ASSERT_EQ(esperadas.size(), pg ? 9 : 5);
    for (const TImpQuery::Lectura lectura : {TImpQuery::Lectura::Completa, TImpQuery::Lectura::EnFlujo}) {
        TImpQuery q(db());
        q.setLectura(lectura);
        sql::abro(q, {select});
        for (const QVariantList &celdas : esperadas) {
            ASSERT_FALSE(q.Eof());
            for (int c = 0; c < 11; ++c) {
                SCOPED_TRACE(QStringLiteral("lectura %1, fila %2, columna %3")
                                 .arg(int(lectura))
                                 .arg(esperadas.indexOf(celdas))
                                 .arg(c)
                                 .toStdString());
                const QVariant v = q.Field(c).Value;
                EXPECT_EQ(v.metaType(), celdas[c].metaType());
                EXPECT_EQ(v.isNull(), celdas[c].isNull());
                // NaN is the one value unequal to itself.
                if (!(v.typeId() == QMetaType::Double && std::isnan(v.toDouble())))
                    EXPECT_EQ(v, celdas[c])
                        << v.toString().toStdString() << " / " << celdas[c].toString().toStdString();
                else
                    EXPECT_TRUE(std::isnan(celdas[c].toDouble()));
            }
            q.Next();
        }
        EXPECT_TRUE(q.Eof());
    }
}

// A date field kept as text (SQLite's form) reads as its date; a text that
// is no date reads as none.
TEST(LecturaDeFechasTest, DatesKeptAsTextReadAsTheirDate)
{
    const std::pair<QVariant, QDate> casos[] = {
        {QStringLiteral("2025-01-31"), QDate(2025, 1, 31)},
        {QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {QStringLiteral("0001-01-01"), QDate(1, 1, 1)},
        {QStringLiteral(" 2025-01-31 "), QDate(2025, 1, 31)},
        {QStringLiteral("2025-01-31 10:20:30"), QDate(2025, 1, 31)},
        {QStringLiteral("2025-01-31T10:20:30"), QDate(2025, 1, 31)},
        {QStringLiteral("2025-02-30"), QDate()},
        {QStringLiteral("2023-02-29"), QDate()},
        {QStringLiteral("2025-13-01"), QDate()},
        {QStringLiteral("2025-00-10"), QDate()},
        {QStringLiteral("0000-01-01"), QDate()},
        {QStringLiteral("2025-1-031"), QDate()},
        {QStringLiteral("2025/01/31"), QDate(2025, 1, 31)}, // the ISO parser takes it too
        {QStringLiteral("２０２５-01-31"), QDate()},
        {QStringLiteral(""), QDate()},
        {QVariant(QDate(2025, 6, 1)), QDate(2025, 6, 1)},
        {QVariant(QDateTime(QDate(2025, 6, 1), QTime(23, 59))), QDate(2025, 6, 1)},
        {QVariant(QMetaType(QMetaType::QString)), QDate()},
    };
    for (const auto &[valor, fecha] : casos) {
        SCOPED_TRACE(valor.toString().toStdString());
        EXPECT_EQ(TField(QStringLiteral("fecha"), valor).AsDate(), fecha);
    }
}

ORV_DB_TEST_SUITE(LecturaEnFlujoTest);
