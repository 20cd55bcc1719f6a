// SPDX-License-Identifier: LicenseRef-Orvelina
// The statement kit: each routine starts from a closed query, lookups give
// their default when no row comes back, and only the probe and intento pass
// a failure over.
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "testdb.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace sql;

namespace {

class SentenciasTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table t (codigo integer, nombre varchar(20), valor double precision)"));
        exec(db(), QStringLiteral("insert into t values (1, 'uno', 1.5)"));
        exec(db(), QStringLiteral("insert into t values (2, NULL, NULL)"));
    }
};

TEST_P(SentenciasTest, LookupsReadTheFirstColumnOrGiveTheDefault)
{
    TImpQuery q(db());
    EXPECT_EQ(doy_texto(q, {"select nombre from t", "where codigo=" + num(1)}), QStringLiteral("uno"));
    EXPECT_EQ(doy_texto(q, {"select nombre from t where codigo=3"}, QStringLiteral("N")), QStringLiteral("N"));
    EXPECT_EQ(doy_texto(q, {"select nombre from t where codigo=2"}, QStringLiteral("N")), QString()); // NULL
    EXPECT_EQ(doy_entero(q, {"select max(codigo) from t"}), 2);
    EXPECT_EQ(doy_entero(q, {"select codigo from t where codigo=3"}, -1), -1);
    EXPECT_DOUBLE_EQ(doy_real(q, {"select valor from t where codigo=1"}), 1.5);
    EXPECT_DOUBLE_EQ(doy_real(q, {"select valor from t where codigo=2"}, 9), 0.0);
    EXPECT_FALSE(q.Active());

    EXPECT_TRUE(hay_fila(q, {"select * from t where codigo=1"}));
    EXPECT_FALSE(hay_fila(q, {"select * from t where codigo=3"}));
    EXPECT_FALSE(q.Active());

    // abro leaves the query on its row; the next routine closes it first.
    ASSERT_TRUE(abro(q, {"select nombre from t order by codigo"}));
    EXPECT_EQ(q.FieldByName("nombre").AsString(), QStringLiteral("uno"));
    ejecuto(q, {"update t set nombre='dos'", "where codigo=2"});
    EXPECT_EQ(doy_texto(q, {"select nombre from t where codigo=2"}), QStringLiteral("dos"));
}

TEST_P(SentenciasTest, OnlyTheProbeAndIntentoPassAFailureOver)
{
    TImpQuery q(db());
    EXPECT_TRUE(sondeo(q, {"select codigo from t"}));
    EXPECT_FALSE(sondeo(q, {"select codigo from no_existe"}));
    EXPECT_FALSE(sondeo(q, {"select no_existe from t"}));
    EXPECT_TRUE(intento(q, {"insert into t (codigo) values (3)"}));
    EXPECT_FALSE(intento(q, {"insert into no_existe (codigo) values (3)"}));
    EXPECT_THROW(ejecuto(q, {"insert into no_existe (codigo) values (3)"}), EDatabaseError);
    EXPECT_THROW(abro(q, {"select * from no_existe"}), EDatabaseError);
    EXPECT_THROW(doy_entero(q, {"select * from no_existe"}), EDatabaseError);
}

TEST_P(SentenciasTest, ANewKeyIsReservedOrTheSaveStops)
{
    exec(db(), QStringLiteral("create unique index tPX on t (codigo)"));
    TImpQuery q(db());
    EXPECT_EQ(proximo_codigo(q, "t"), 3);
    EXPECT_EQ(doy_entero(q, {"select count(*) from t where codigo=3"}), 1);
    // No key can be had from a table that is not there: never a save under 0.
    EXPECT_THROW(proximo_codigo(q, "no_existe"), EDatabaseError);
    // The error says why, in the engine's words: a key column that is not
    // there, a table locked by another workstation, a connection lost.
    try {
        proximo_codigo(q, "t", "no_columna");
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo reservar un código nuevo en t: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("no_columna"))) << e.message().toStdString();
    }
    EXPECT_EQ(proximo_codigo(q, "t"), 4);
}

// The row stays as it was and, on a server, another connection's write of
// it waits for the transaction to end, while the other rows stay free.
TEST_P(SentenciasTest, ALockedRowKeepsItsValuesAndWaitsForTheTransaction)
{
    const QString todas = QStringLiteral("select codigo, nombre, valor from t order by codigo");
    const QStringList antes = filas_sql(db(), todas, "~");
    Transaccion t(db());
    TImpQuery q(db());
    bloqueo_fila(q, QStringLiteral("t"), QStringLiteral("codigo"), 1);
    EXPECT_NO_THROW(bloqueo_fila(q, QStringLiteral("t"), QStringLiteral("codigo"), 9)); // no such row
    EXPECT_EQ(filas_sql(db(), todas, "~"), antes);
    if (engine() != QLatin1String("POSTGRESQL")) {
        t.confirmo();
        return;
    }
    std::atomic<bool> otraFila{false};
    std::atomic<bool> fila{false};
    std::thread otro([&] {
        std::unique_ptr<DBConn> c = openSecond();
        if (!c) {
            ADD_FAILURE() << "no second connection";
            return;
        }
        try {
            TImpQuery q2(c.get());
            ejecuto(q2, {"update t set nombre='dos'", "where codigo=2"});
            otraFila = true;
            ejecuto(q2, {"update t set nombre='otro'", "where codigo=1"});
            fila = true;
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    });
    for (int i = 0; i < 100 && !otraFila; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(otraFila);
    EXPECT_FALSE(fila);
    t.confirmo();
    otro.join();
    EXPECT_TRUE(fila);
    EXPECT_EQ(filas_sql(db(), todas, "~"), QStringList({"1|otro|1.5", "2|dos|~"}));
}

// Rows locked together keep their values, repeated and missing keys
// included, and on a server are taken in key order whatever order the
// table holds them in: while another transaction holds the lowest key,
// the lock waits there and every higher row stays free for others.
TEST_P(SentenciasTest, RowsLockedTogetherKeepTheirValuesAndAreTakenInKeyOrder)
{
    // More keys than one statement lists, the lowest stored after all the
    // others.
    constexpr int kFilas = 1200;
    QStringList valores;
    for (int c = kFilas + 2; c > 2; --c)
        valores << QStringLiteral("(%1, 'n%1', %1)").arg(c);
    exec(db(), QStringLiteral("delete from t where codigo=1"));
    exec(db(), QStringLiteral("insert into t values ") + valores.join(u','));
    exec(db(), QStringLiteral("insert into t values (1, 'uno', 1.5)"));
    // The lowest key, twice, listed past the keys one statement lists.
    QList<qint64> claves{kFilas + 2, 9999, 2};
    for (int c = 3; c <= kFilas + 1; ++c)
        claves << c;
    claves << 1 << 1;
    const QString todas = QStringLiteral("select codigo, nombre, valor from t order by codigo");
    const QStringList antes = filas_sql(db(), todas, "~");
    {
        Transaccion t(db());
        TImpQuery q(db());
        bloqueo_filas(q, QStringLiteral("t"), QStringLiteral("codigo"), claves);
        EXPECT_EQ(filas_sql(db(), todas, "~"), antes);
        t.confirmo();
    }
    EXPECT_EQ(filas_sql(db(), todas, "~"), antes);
    if (engine() != QLatin1String("POSTGRESQL"))
        return;

    Transaccion t(db());
    TImpQuery q(db());
    bloqueo_fila(q, QStringLiteral("t"), QStringLiteral("codigo"), 1);
    std::atomic<bool> tomadas{false};
    std::atomic<bool> libre{false};
    const auto en_otra_conexion = [this](const std::function<void(TImpQuery &)> &trabajo) {
        return std::thread([this, trabajo] {
            std::unique_ptr<DBConn> c = openSecond();
            if (!c) {
                ADD_FAILURE() << "no second connection";
                return;
            }
            try {
                Transaccion t2(c.get());
                TImpQuery q2(c.get());
                trabajo(q2);
                t2.confirmo();
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
        });
    };
    std::thread bloquea = en_otra_conexion([&](TImpQuery &q2) {
        bloqueo_filas(q2, QStringLiteral("t"), QStringLiteral("codigo"), claves);
        tomadas = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::thread escribe = en_otra_conexion([&](TImpQuery &q3) {
        ejecuto(q3, {"update t set nombre='libre'", "where codigo=2"});
        libre = true;
    });
    for (int i = 0; i < 100 && !libre; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(libre);
    EXPECT_FALSE(tomadas);
    t.confirmo();
    bloquea.join();
    escribe.join();
    EXPECT_TRUE(tomadas);
}

ORV_DB_TEST_SUITE(SentenciasTest);

TEST(Sentencias, DatesKeptAsTextAndLongTextsInPieces)
{
    EXPECT_EQ(fecha_a_texto(QDateTime(QDate(2024, 3, 5), QTime(14, 30))), QStringLiteral("20240305"));
    EXPECT_EQ(fecha_a_texto(QDateTime()), QStringLiteral("18991230"));
    EXPECT_EQ(texto_a_fecha(QStringLiteral(" 20240305 ")), QDate(2024, 3, 5).startOfDay());
    EXPECT_EQ(texto_a_fecha(QStringLiteral("")), fecha_cero());
    EXPECT_EQ(texto_a_fecha(QStringLiteral("2024AB05")), fecha_cero());

    EXPECT_EQ(piezas(QStringLiteral("abcdefg"), 3), QStringList({"abc", "def", "g"}));
    EXPECT_EQ(piezas(QStringLiteral("abcdef"), 3), QStringList({"abc", "def"}));
    EXPECT_TRUE(piezas(QString(), 3).isEmpty());
    // A character of two units (a lorry emoji) at a cut stays whole.
    const QString e = QStringLiteral("\U0001F69A");
    EXPECT_EQ(piezas(QStringLiteral("ab") + e + QStringLiteral("cd"), 3), QStringList({"ab", e + u'c', "d"}));
    EXPECT_EQ(piezas(e + e, 1), QStringList({e.left(1), e.mid(1), e.left(1), e.mid(1)}));
}

} // namespace
