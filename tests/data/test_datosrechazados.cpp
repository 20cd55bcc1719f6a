// SPDX-License-Identifier: LicenseRef-Orvelina
// A value a table refuses (a key already taken, a text longer than its
// column, a number out of range, a required value or a related row missing):
// the clerk is told in Spanish which kind of value was refused, never the
// engine's own English words, and a save refused half-way leaves nothing.
#include "data/dialecto.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "testdb.h"

#include <QSqlError>

namespace {

class DatosRechazados : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // SQLite checks related rows only when asked to.
        if (engine() == u"SQLITE")
            exec(db(), QStringLiteral("PRAGMA foreign_keys = ON"));
        exec(db(), QStringLiteral("create table padre (id integer primary key)"));
        exec(db(), QStringLiteral("insert into padre (id) values (1)"));
        exec(db(), QStringLiteral("create table t (id integer not null, nombre varchar(5), "
                                  "padre integer references padre (id))"));
        exec(db(), QStringLiteral("create unique index t_id on t (id)"));
        exec(db(), QStringLiteral("insert into t (id, nombre, padre) values (1, 'uno', 1)"));
        q_ = std::make_unique<TImpQuery>(db());
    }

    std::unique_ptr<TImpQuery> q_;
};

TEST_P(DatosRechazados, AValueTheTableRefusesIsToldInSpanish)
{
    const struct {
        const char *caso;
        QString sql;
        EDatabaseError::Kind clase;
        QString cual;
        bool enSqlite; // SQLite takes any length of text and any size of number
    } casos[] = {
        {"key taken", QStringLiteral("insert into t (id) values (1)"), EDatabaseError::UniqueViolation,
         QStringLiteral("ya existe un registro con la misma clave"), true},
        {"text too long", QStringLiteral("insert into t (id, nombre) values (2, 'demasiado')"), EDatabaseError::Other,
         QStringLiteral("un texto es más largo de lo que admite"), false},
        {"number out of range", QStringLiteral("insert into t (id) values (3000000000)"), EDatabaseError::Other,
         QStringLiteral("un número está fuera del rango que admite"), false},
        {"required value missing", QStringLiteral("insert into t (nombre) values ('x')"), EDatabaseError::Other,
         QStringLiteral("falta un dato obligatorio"), true},
        {"related row missing", QStringLiteral("update t set padre = 9 where id = 1"), EDatabaseError::Other,
         QStringLiteral("falta el registro relacionado al que hace referencia"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (engine() == u"SQLITE" && !c.enSqlite)
            continue;
        try {
            sql::ejecuto(*q_, {c.sql});
            ADD_FAILURE() << "the table took the value";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.kind(), c.clase);
            EXPECT_EQ(e.message(), QStringLiteral("La base de datos TESTDB no aceptó los datos: %1. "
                                                  "Los cambios no se grabaron.")
                                       .arg(c.cual));
            EXPECT_EQ(e.sql(), c.sql);
        }
    }
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select id, nombre, padre from t")), QStringList{"1|uno|1"});
}

// A statement the engine cannot carry out for another reason (a full disk, a
// column or table that is not there) is told in Spanish too, naming the
// database, with the engine's own words after it for support.
TEST_P(DatosRechazados, AStatementTheEngineCannotRunIsToldInSpanishWithItsWordsAfter)
{
    const struct {
        const char *caso;
        // The file may not grow past the pages it has: the disk is full (made
        // so on SQLite only).
        bool lleno;
        QString sql;
        QLatin1String palabras; // what the engine's words name
    } casos[] = {
        {"column not there", false, QStringLiteral("update t set no_columna = 1 where id = 1"),
         QLatin1String("no_columna")},
        {"table not there", false, QStringLiteral("insert into no_tabla (id) values (1)"), QLatin1String("no_tabla")},
        {"disk full", true, QStringLiteral("insert into t (id, nombre) values (2, zeroblob(100000))"),
         QLatin1String("full")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (engine() != u"SQLITE" && c.lleno)
            continue;
        if (c.lleno) {
            const QString paginas = filas_sql(db(), QStringLiteral("PRAGMA page_count")).value(0);
            exec(db(), QStringLiteral("PRAGMA max_page_count = ") + paginas);
        }
        try {
            sql::ejecuto(*q_, {c.sql});
            ADD_FAILURE() << "the engine ran it";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.kind(), EDatabaseError::Other);
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("La base de datos TESTDB no pudo completar la operación: ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.palabras, Qt::CaseInsensitive)) << e.message().toStdString();
            EXPECT_EQ(e.sql(), c.sql);
        }
    }
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select id, nombre, padre from t")), QStringList{"1|uno|1"});
}

// A save whose second statement is refused keeps nothing of the first.
TEST_P(DatosRechazados, ASaveRefusedHalfWayLeavesTheDataAsItWas)
{
    try {
        Transaccion t(db());
        sql::ejecuto(*q_, {QStringLiteral("update t set nombre = 'otro' where id = 1")});
        sql::ejecuto(*q_, {QStringLiteral("insert into t (id) values (1)")});
        t.confirmo();
        ADD_FAILURE() << "the save went on";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("La base de datos TESTDB no aceptó los datos")));
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select id, nombre, padre from t")), QStringList{"1|uno|1"});
}

} // namespace

ORV_DB_TEST_SUITE(DatosRechazados);

// Through ODBC a taken key comes as SQLSTATE 23000 followed by the engine's
// own number, in the words of the server's language: SQL Server, Sybase and
// MySQL tell it by their numbers; another refusal of the same state is not
// a taken key.
TEST(ClaveTomadaPorOdbc, IsKnownByTheEngineNumberInAnyLanguage)
{
    const struct {
        Motor motor;
        const char *codigo;
        const char *texto;
        bool tomada;
    } casos[] = {
        {Motor::SqlServer, "23000 2601",
         "No se puede insertar una fila de clave duplicada en el objeto 'dbo.TR000043' con índice único 'TR000043PX'.",
         true},
        {Motor::SqlServer, "23000 2627",
         "Infracción de la restricción PRIMARY KEY 'PK_TR000043'. No se puede insertar una clave duplicada.", true},
        {Motor::Sybase, "23000 2601", "Intento de insertar una fila de clave duplicada en el objeto.", true},
        {Motor::MySql, "23000 1062", "Entrada duplicada '5' para la clave 'PRIMARY'", true},
        {Motor::SqlServer, "23000 547", "Instrucción INSERT en conflicto con la restricción FOREIGN KEY 'FK_lineas'.",
         false},
        {Motor::MySql, "23000 1048", "La columna 'codigo' no puede ser nula", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        const QSqlError e(QStringLiteral("QODBC: Unable to execute statement"), QString::fromUtf8(c.texto),
                          QSqlError::StatementError, QString::fromLatin1(c.codigo));
        EXPECT_EQ(dialecto::clave_duplicada(c.motor, e), c.tomada);
    }
}
