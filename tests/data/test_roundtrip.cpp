// SPDX-License-Identifier: LicenseRef-Orvelina
// Text, numbers, dates and NULLs written as literals come back unchanged on
// every engine.
#include "data/timpquery.h"
#include "testdb.h"
#include "variableentorno.h"
#include "zonahoraria.h"

class RoundTripTest : public DbTest {};

TEST_P(RoundTripTest, LiteralsComeBackUnchanged)
{
    exec(db(), QStringLiteral("create table t (id integer, nombre varchar(60), importe DOUBLE PRECISION, fecha date, "
                              "momento timestamp, nulo varchar(10))"));
    TImpQuery q(db());
    const QString texto = QStringLiteral("O'Brien \\ 北 ñ");
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 30, 15));
    q.SQL() << QStringLiteral("insert into t (id, nombre, importe, fecha, momento) values (1, ") + q.StrQuoted(texto) +
                   u',' + q.FloatToStr(-2.5) + u',' + q.fecha_sql(QDate(2024, 3, 5)) + u',' + q.fecha_sql(momento) +
                   u')';
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);

    q.Close();
    q.SQL().clear();
    q.SQL() << QStringLiteral("select ID, Nombre, importe, fecha, momento, nulo") << QStringLiteral("from t");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOMBRE")).AsString(), texto);
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("importe")).AsFloat(), -2.5);
    EXPECT_EQ(q.FieldByName(QStringLiteral("fecha")).AsDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(q.FieldByName(QStringLiteral("momento")).AsDateTime(), momento);
    EXPECT_EQ(q.FieldByName(QStringLiteral("nulo")).AsString(), QString());
    EXPECT_EQ(q.FieldByName(QStringLiteral("nulo")).AsInteger(), 0);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("nulo")).IsNull());
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_P(RoundTripTest, AHalfCharacterNeitherBreaksTheStatementNorTakesTheQuote)
{
    // A text cut to a width can end in half of a two-unit character (an
    // emoji cut at 200 units, say); written before a quote of its own text
    // or of the literal's end, the statement must still run, and the rest
    // of the text come back whole.
    exec(db(), QStringLiteral("create table t (id integer, nombre varchar(60))"));
    const QString emoji = QStringLiteral("\U0001F69A");
    const QChar alto = emoji.at(0), bajo = emoji.at(1);
    const struct {
        QString escrito, leido;
    } casos[] = {
        {QStringLiteral("camion ") + alto, QStringLiteral("camion \uFFFD")},
        {QStringLiteral("O") + alto + QStringLiteral("'Brien"), QStringLiteral("O\uFFFD'Brien")},
        {bajo + QStringLiteral("x'"), QStringLiteral("\uFFFDx'")},
        {emoji + QStringLiteral("'"), emoji + QStringLiteral("'")},
    };
    int id = 0;
    for (const auto &c : casos) {
        TImpQuery q(db());
        q.SQL() << QStringLiteral("insert into t (id, nombre) values (") + QString::number(++id) + u',' +
                       q.StrQuoted(c.escrito) + u')';
        EXPECT_NO_THROW(q.ExecSQL()) << id;
        EXPECT_EQ(scalar(db(), QStringLiteral("select nombre from t where id = %1").arg(id)).toString(), c.leido)
            << id;
    }
}

// A server, database or user left to read a backslash in a literal as an
// escape (as PostgreSQL did before 9.1): a typed path, a text ending in a
// backslash or one that would end the literal and run a statement of its own
// is still stored as typed.
TEST_P(RoundTripTest, ABackslashIsStoredAsTypedWhereTheServerReadsItAsAnEscape)
{
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "only PostgreSQL can read backslashes in literals as escapes";
    exec(db(), QStringLiteral("create table t (id integer, nombre varchar(60))"));
    const VariableEntorno opciones("PGOPTIONS", "-c standard_conforming_strings=off -c escape_string_warning=off");
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    const QString casos[] = {
        QStringLiteral("C:\\Facturas\\"),
        QStringLiteral("x\\'); delete from t; --"),
        QStringLiteral("linea\\nnueva \\\\ fin"),
    };
    int id = 0;
    for (const QString &texto : casos) {
        TImpQuery q(otra.get());
        q.SQL() << QStringLiteral("insert into t (id, nombre) values (") + QString::number(++id) + u',' +
                       q.StrQuoted(texto) + u')';
        EXPECT_NO_THROW(q.ExecSQL()) << id;
    }
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select id, nombre from t order by id")),
              QStringList({QStringLiteral("1|") + casos[0], QStringLiteral("2|") + casos[1],
                           QStringLiteral("3|") + casos[2]}));
}

ORV_DB_TEST_SUITE(RoundTripTest);

// Rows one workstation dated, read by a workstation whose clock skips that
// day's midnight (Chile's, 8 September 2024): a period ending the day before
// leaves the day out, and the day is found by its date.
TEST_P(RoundTripTest, ADayStoredInMontevideoIsTheSameDayWhereItsMidnightIsSkipped)
{
    exec(db(), QStringLiteral("create table t (id integer, fecha date)"));
    {
        const ZonaHoraria zona("America/Montevideo");
        TImpQuery q(db());
        for (const auto &[id, dia] : {std::pair{1, QDate(2024, 9, 7)}, std::pair{2, QDate(2024, 9, 8)}}) {
            q.SQL().clear();
            q.SQL() << QStringLiteral("insert into t (id, fecha) values (%1, ").arg(id) + q.fecha_sql(dia) + u')';
            q.ExecSQL();
        }
    }
    const ZonaHoraria zona("America/Santiago");
    const QDate dia(2024, 9, 8);
    const auto ids = [&](const QString &donde) {
        TImpQuery q(db());
        q.SQL() << QStringLiteral("select id from t where ") + donde + QStringLiteral(" order by id");
        QStringList r;
        for (q.Open(); !q.Eof(); q.Next())
            r << q.FieldByName(QStringLiteral("id")).AsString();
        return r.join(u',');
    };
    TImpQuery q(db());
    EXPECT_EQ(ids(QStringLiteral("fecha < ") + q.fecha_sql(dia)), QStringLiteral("1"));
    EXPECT_EQ(ids(QStringLiteral("fecha = ") + q.fecha_sql(dia)), QStringLiteral("2"));
    EXPECT_EQ(ids(QStringLiteral("fecha >= ") + q.fecha_sql(dia.startOfDay())), QStringLiteral("2"));
}

// The same rows read back on that workstation: the day of a timestamp
// column, whose midnight its clock skips, is still that day as a moment, and
// shows as the day it is (PostgreSQL's driver gives the midnight as a local
// time that does not exist there).
TEST_P(RoundTripTest, ADayAndAMomentReadWhereTheDaysMidnightIsSkippedAreThatDay)
{
    exec(db(), QStringLiteral("create table t (id integer, momento timestamp)"));
    const QDate dia(2024, 9, 8);
    const QDateTime escritos[] = {dia.startOfDay(), QDateTime(dia, QTime(10, 15))};
    {
        const ZonaHoraria zona("America/Montevideo");
        int id = 0;
        for (const QDateTime &escrito : escritos) {
            TImpQuery q(db());
            q.SQL() << QStringLiteral("insert into t (id, momento) values (%1, ").arg(++id) + q.fecha_sql(escrito) +
                           u')';
            q.ExecSQL();
        }
    }
    const ZonaHoraria zona("America/Santiago");
    TImpQuery q(db());
    q.SQL() << QStringLiteral("select momento from t order by id");
    q.Open();
    for (const QDateTime &escrito : escritos) {
        SCOPED_TRACE(escrito.toString(Qt::ISODate).toStdString());
        ASSERT_FALSE(q.Eof());
        const QDateTime leido = q.FieldByName(QStringLiteral("momento")).AsDateTime();
        EXPECT_TRUE(leido.isValid());
        EXPECT_EQ(leido.date(), dia);
        EXPECT_EQ(leido.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("08/09/2024"));
        // Written back, it is the day (and time) it was.
        TImpQuery otra(db());
        EXPECT_EQ(otra.fecha_sql(leido), otra.fecha_sql(escrito));
        q.Next();
    }
}
