// SPDX-License-Identifier: LicenseRef-Orvelina
// The failure put into one statement of a save is the test's own: whatever
// the program does after it (a transaction rolled back, another one begun
// and rolled back in turn), the table made to fail is back under its name
// when the failure ends, and no statement the program runs afterwards fails
// because of it.
#include "fallaensentencia.h"
#include "testdb.h"

#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"

namespace {

class FallaEnSentenciaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table fallada (id integer)"));
        exec(db(), QStringLiteral("create table otra (id integer)"));
    }

    // A statement of the program on a table, inside a transaction of its own
    // when enTransaccion; false when it failed.
    bool inserto(const char *tabla, bool enTransaccion, bool confirmo = true)
    {
        TImpQuery q(db());
        const QStringList s{QStringLiteral("insert into %1 (id) values (1)").arg(QLatin1String(tabla))};
        try {
            if (!enTransaccion) {
                sql::ejecuto(q, s);
                return true;
            }
            Transaccion t(db());
            sql::ejecuto(q, s);
            if (confirmo)
                t.confirmo();
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    int filas(const char *tabla) { return scalar(db(), QStringLiteral("select count(*) from ") + tabla).toInt(); }
};

TEST_P(FallaEnSentenciaTest, TheTableMadeToFailIsBackWhateverTheProgramDidAfterwards)
{
    const struct {
        const char *caso;
        bool fallaEnTransaccion; // the failed statement ran inside a transaction
        bool despuesConfirmada;  // the next transaction is committed
    } casos[] = {
        {"failed in a transaction, the next one committed", true, true},
        {"failed in a transaction, the next one rolled back", true, false},
        {"failed alone, the next transaction committed", false, true},
        {"failed alone, the next transaction rolled back", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(), QStringLiteral("delete from fallada"));
        exec(db(), QStringLiteral("delete from otra"));
        {
            FallaEnSentencia falla(db(), 1);
            EXPECT_FALSE(inserto("fallada", c.fallaEnTransaccion));
            EXPECT_EQ(falla.fallada(), 1);
            // What the program does next is not made to fail.
            EXPECT_TRUE(inserto("otra", true, c.despuesConfirmada));
        }
        EXPECT_FALSE(hay_transaccion_abierta());
        EXPECT_EQ(filas("otra"), c.despuesConfirmada ? 1 : 0);
        // The table is there under its name, and takes rows again.
        EXPECT_TRUE(inserto("fallada", false));
        EXPECT_EQ(filas("fallada"), 1);
    }
}

} // namespace

ORV_DB_TEST_SUITE(FallaEnSentenciaTest);
