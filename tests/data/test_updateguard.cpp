// SPDX-License-Identifier: LicenseRef-Orvelina
// An UPDATE without WHERE is refused with the system-error report, raised for
// whoever called to tell; everything else runs.
#include "common/errorsistema.h"
#include "data/timpquery.h"
#include "scripteddialogs.h"
#include "testdb.h"

class UpdateGuardTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table t (id integer, nombre varchar(20))"));
    }
};

TEST_P(UpdateGuardTest, RefusesUpdatesWithoutWhere)
{
    struct Caso {
        QStringList lineas;
        bool corre;
    } casos[] = {
        {{"update t set nombre = 'x'", "where id = 1"}, true},
        {{"update t set nombre = 'x'"}, false},
        {{"update t set nombre = 'x'", "where 1=1"}, true},
        {{"update t set nombre = 'x' where", "id = 1"}, false}, // WHERE followed by a line break
        {{" update t set nombre = 'x'"}, true},                 // leading blank: not tested
        {{"delete from t"}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lineas.join(u'|').toStdString());
        exec(db(), QStringLiteral("delete from t"));
        exec(db(), QStringLiteral("insert into t (id, nombre) values (1, 'a')"));
        ScriptedDialogs dialogs;
        TImpQuery q(db());
        q.SQL() << c.lineas;
        QString informe;
        try {
            q.ExecSQL();
        } catch (const EErrorSistema &e) {
            informe = e.informe();
        }
        const bool cambio = scalar(db(), QStringLiteral("select count(*) from t where nombre = 'a'")).toInt() == 0;
        EXPECT_EQ(cambio, c.corre);
        EXPECT_TRUE(dialogs.systemErrors.isEmpty());
        if (c.corre) {
            EXPECT_TRUE(informe.isEmpty());
        } else {
            EXPECT_EQ(informe,
                      texto_error_sistema(QStringLiteral("ImpQuery"), QStringLiteral("Falta el where en la consulta"),
                                          nullptr, c.lineas.join(QStringLiteral("\r\n"))));
            EXPECT_EQ(q.RowsAffected(), -1);
        }
    }
}

ORV_DB_TEST_SUITE(UpdateGuardTest);
