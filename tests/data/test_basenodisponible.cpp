// SPDX-License-Identifier: LicenseRef-Orvelina
// The database going away or refusing work while the program runs: another
// workstation holding it, a server that ended the connection, a database that
// only reads. The clerk is told in Spanish what happened, and no
// transaction stays open behind the failure.
#include "data/dialecto.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "testdb.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

const QString kOcupada =
    QStringLiteral("La base de datos TESTDB está ocupada por otro puesto. Intente de nuevo en unos segundos.");
const QString kPerdida = QStringLiteral("Se perdió la conexión con la base de datos TESTDB. Cierre el programa y "
                                        "vuelva a abrirlo cuando el servidor de datos responda.");
const QString kSoloLectura =
    QStringLiteral("La base de datos TESTDB solo permite leer: los cambios no se pudieron grabar.");

class BaseNoDisponible : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table t (id integer)"));
        q_ = std::make_unique<TImpQuery>(db());
    }

    // The failure of running the lines on the query object; nullopt when
    // they ran.
    std::optional<EDatabaseError> falla(const QStringList &lineas)
    {
        try {
            sql::ejecuto(*q_, lineas);
        } catch (const EDatabaseError &e) {
            return e;
        }
        return std::nullopt;
    }
    // Another workstation takes the table and keeps it past this one's wait.
    std::unique_ptr<DBConn> otra_que_retiene()
    {
        exec(db(), engine() == u"SQLITE" ? QStringLiteral("PRAGMA busy_timeout=200")
                                         : QStringLiteral("SET lock_timeout = 200"));
        std::unique_ptr<DBConn> otra = openSecond();
        exec(otra.get(), QStringLiteral("BEGIN"));
        exec(otra.get(), engine() == u"SQLITE" ? QStringLiteral("insert into t (id) values (9)")
                                               : QStringLiteral("lock table t in access exclusive mode"));
        return otra;
    }
    int filas() { return scalar(openSecond().get(), QStringLiteral("select count(*) from t")).toInt(); }

    std::unique_ptr<TImpQuery> q_;
};

TEST_P(BaseNoDisponible, ADatabaseHeldByAnotherWorkstationIsToldInSpanish)
{
    std::unique_ptr<DBConn> otra = otra_que_retiene();
    const auto e = falla({QStringLiteral("insert into t (id) values (1)")});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), EDatabaseError::Busy);
    EXPECT_EQ(e->message(), kOcupada);
    EXPECT_EQ(e->sql(), QStringLiteral("insert into t (id) values (1)"));
    // A document's save that cannot begin says the same.
    if (engine() == u"SQLITE") {
        try {
            Transaccion t(db());
            ADD_FAILURE() << "the transaction began";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), kOcupada);
        }
        EXPECT_FALSE(db()->inTransaction());
    }
    exec(otra.get(), QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(falla({QStringLiteral("insert into t (id) values (1)")}));
}

// What another workstation holds is waited for a while and then told, as
// above: never without end, as a workstation that stalled in the middle of
// its save (its machine frozen, its network gone) would hold every other one
// for as long as the server keeps its connection.
TEST_P(BaseNoDisponible, AWorkstationWaitsForAnotherOnlyABoundedTime)
{
    const int esperaMs =
        engine() == u"SQLITE"
            ? scalar(db(), QStringLiteral("PRAGMA busy_timeout")).toInt()
            : scalar(db(), QStringLiteral("select setting from pg_settings where name = 'lock_timeout'")).toInt();
    EXPECT_GT(esperaMs, 0);
    EXPECT_LE(esperaMs, 30000);
}

// A start-up waits its turn behind another workstation's upgrade for as
// long as that takes, past the wait for a row, and keeps that wait after.
TEST_P(BaseNoDisponible, AStartUpWaitsItsTurnPastTheWaitForARow)
{
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "SQLite's start-ups take turns by the write lock of their transactions";
    constexpr qint64 kTurno = 0x54455354;
    exec(db(), QStringLiteral("SET lock_timeout = 200"));
    std::promise<void> tomado;
    std::future<void> enTurno = tomado.get_future();
    std::thread otro([&] {
        std::unique_ptr<DBConn> inicio = openSecond();
        if (!inicio) {
            ADD_FAILURE() << "no second connection";
            tomado.set_value();
            return;
        }
        exec(inicio.get(), QStringLiteral("select pg_advisory_lock(%1)").arg(kTurno));
        tomado.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    });
    ASSERT_EQ(enTurno.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    try {
        sql::ejecuto(*q_, {dialecto::tomo_cerrojo_sesion(db()->motor, kTurno)});
    } catch (const EOrvError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    otro.join();
    EXPECT_EQ(scalar(db(), QStringLiteral("show lock_timeout")).toString(), QStringLiteral("200ms"));
    EXPECT_TRUE(scalar(db(), QStringLiteral("select pg_advisory_unlock(%1)").arg(kTurno)).toBool());
}

// The tests run with the right to write every file, so the connection is made
// read-only instead: SQLite refuses with the same code as for a read-only
// file or folder.
TEST_P(BaseNoDisponible, ADatabaseThatOnlyReadsIsToldInSpanish)
{
    exec(db(), engine() == u"SQLITE" ? QStringLiteral("PRAGMA query_only = 1")
                                     : QStringLiteral("SET default_transaction_read_only = on"));
    const auto e = falla({QStringLiteral("insert into t (id) values (1)")});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), EDatabaseError::ReadOnly);
    EXPECT_EQ(e->message(), kSoloLectura);
    // A save: refused by its first change or when it begins.
    try {
        Transaccion t(db());
        sql::ejecuto(*q_, {QStringLiteral("insert into t (id) values (2)")});
        t.confirmo();
        ADD_FAILURE() << "the save went on";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), kSoloLectura);
    }
    EXPECT_FALSE(hay_transaccion_abierta());
    EXPECT_EQ(sql::doy_entero(*q_, {QStringLiteral("select count(*) from t")}), 0);
}

// The server ends the connection (restarted, or the connection killed): the
// statement running, every later one and a save's transaction say so, and
// a save cut half-way leaves nothing behind.
TEST_P(BaseNoDisponible, AConnectionTheServerEndedIsToldInSpanish)
{
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "an SQLite file has no server to end its connection";
    const auto corto = [this] {
        const int pid = scalar(db(), QStringLiteral("select pg_backend_pid()")).toInt();
        exec(openSecond().get(), QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    };
    {
        Transaccion t(db());
        sql::ejecuto(*q_, {QStringLiteral("insert into t (id) values (1)")});
        corto();
        try {
            sql::ejecuto(*q_, {QStringLiteral("insert into t (id) values (2)")});
            t.confirmo();
            ADD_FAILURE() << "the save went on";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.kind(), EDatabaseError::ConnectionLost);
            EXPECT_EQ(e.message(), kPerdida);
        }
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_FALSE(hay_transaccion_abierta());
    EXPECT_EQ(filas(), 0);

    for (const QString &sql : {QStringLiteral("select id from t"), QStringLiteral("insert into t (id) values (3)")}) {
        const auto e = falla({sql});
        ASSERT_TRUE(e) << sql.toStdString();
        EXPECT_EQ(e->kind(), EDatabaseError::ConnectionLost);
        EXPECT_EQ(e->message(), kPerdida);
    }
    try {
        Transaccion t(db());
        ADD_FAILURE() << "the transaction began";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), kPerdida);
    }
    EXPECT_FALSE(hay_transaccion_abierta());
}

// Two saves that take the same rows in opposite orders: the server ends one
// of them, and that workstation is told, as when the other one holds the
// database, to try again in a moment.
TEST_P(BaseNoDisponible, ASaveTheServerEndsForADeadlockIsToldAsBusy)
{
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "SQLite's writers take the whole file, one after another";
    exec(db(), QStringLiteral("insert into t (id) values (1)"));
    exec(db(), QStringLiteral("insert into t (id) values (2)"));
    // This workstation is the one that finds the deadlock.
    exec(db(), QStringLiteral("SET deadlock_timeout = 100"));
    std::promise<int> tomada;
    std::future<int> otraTomo = tomada.get_future();
    std::thread otro;
    std::optional<EDatabaseError> e;
    {
        Transaccion t(db());
        sql::ejecuto(*q_, {QStringLiteral("update t set id = id where id = 1")});
        otro = std::thread([&] {
            std::unique_ptr<DBConn> otra = openSecond();
            if (!otra) {
                ADD_FAILURE() << "no second connection";
                tomada.set_value(0);
                return;
            }
            exec(otra.get(), QStringLiteral("SET deadlock_timeout = '60s'"));
            exec(otra.get(), QStringLiteral("BEGIN"));
            exec(otra.get(), QStringLiteral("update t set id = id where id = 2"));
            tomada.set_value(scalar(otra.get(), QStringLiteral("select pg_backend_pid()")).toInt());
            exec(otra.get(), QStringLiteral("update t set id = id where id = 1"));
            exec(otra.get(), QStringLiteral("ROLLBACK"));
        });
        const bool tomo = otraTomo.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        EXPECT_TRUE(tomo);
        // The other one waits for row 1 before this one asks for row 2.
        const int pid = tomo ? otraTomo.get() : 0;
        std::unique_ptr<DBConn> mira = openSecond();
        for (int i = 0; pid != 0 && i < 600 && scalar(mira.get(), QStringLiteral("select count(*) from pg_locks "
                                                                     "where not granted and pid = %1")
                                                                .arg(pid))
                                           .toInt() == 0;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (pid != 0)
            e = falla({QStringLiteral("update t set id = id where id = 2")});
    }
    otro.join();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), EDatabaseError::Busy);
    EXPECT_EQ(e->message(), kOcupada);
    EXPECT_FALSE(hay_transaccion_abierta());
}

ORV_DB_TEST_SUITE(BaseNoDisponible);

} // namespace
