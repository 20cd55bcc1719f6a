// SPDX-License-Identifier: LicenseRef-Orvelina
// The tax authority's identity-document types on both engines: seeded once
// on an empty database, offered by name, looked up both ways.
#include "antesdesentencia.h"
#include "formularios.h"
#include "testdb.h"

#include "billing/ttipo_doc_dgi.h"

#include "data/esquemabase.h"
#include "entry/relleno.h"

#include <QComboBox>

namespace {

class TipoDocDgiTest : public DbTest {};
ORV_DB_TEST_SUITE(TipoDocDgiTest);

TEST_P(TipoDocDgiTest, AnEmptyDatabaseGetsTheSevenTypesOfferedByName)
{
    TTipo_doc_DGI t(db());
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    lleno_combo(&combo, t.cargo_combo());
    EXPECT_EQ(items(&combo, true),
              (QStringList{"CEDULA DE IDENTIDAD|3", "DNI - DOC NAC IDENTIDAD|6", "NIE|1",
                           "NIFE - NUMERO DE IDENTIFICACION FISCAL|7", "OTROS|4", "PASAPORTE|5", "R.U.T.|2"}));
    EXPECT_EQ(t.doy_codigo(QStringLiteral("PASAPORTE")), 5);
    EXPECT_EQ(t.doy_codigo(QStringLiteral("pasaporte")), 0); // exact comparison
    EXPECT_EQ(t.doy_codigo(QStringLiteral("NINGUNO")), 0);
    EXPECT_EQ(t.doy_nombre(2), QStringLiteral("R.U.T."));
    EXPECT_EQ(t.doy_nombre(99), QString());

    // A second start finds the table and seeds nothing.
    TTipo_doc_DGI otro(db());
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00018")).toInt(), 7);
}

// Another workstation starting while the first makes the table, just before
// its first type is written: seeing the table, it would take it for made and
// offer no type at all for the rest of its session (nor would any later
// start write the types, were the first stopped there). It sees the table
// with every type, or none.
TEST_P(TipoDocDgiTest, AnotherWorkstationStartingWhileTheTypesAreWrittenSeesThemAll)
{
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    QStringList vistos{QStringLiteral("no empezo")};
    {
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (!sentencia.startsWith(QLatin1String("insert into DGI00018")) ||
                vistos != QStringList{QStringLiteral("no empezo")})
                return;
            vistos.clear();
            // One that does not see the table yet makes it itself, and waits.
            if (!existe_tabla(otra.get(), QStringLiteral("DGI00018")))
                return;
            TTipo_doc_DGI t(otra.get());
            for (int codigo = 1; codigo <= 7; ++codigo)
                vistos << t.doy_nombre(codigo);
        });
        TTipo_doc_DGI t(db());
    }
    if (!vistos.isEmpty()) {
        EXPECT_EQ(vistos, (QStringList{"NIE", "R.U.T.", "CEDULA DE IDENTIDAD", "OTROS", "PASAPORTE",
                                       "DNI - DOC NAC IDENTIDAD", "NIFE - NUMERO DE IDENTIFICACION FISCAL"}));
    }
    EXPECT_EQ(TTipo_doc_DGI(otra.get()).doy_nombre(7), QStringLiteral("NIFE - NUMERO DE IDENTIFICACION FISCAL"));
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00018")).toInt(), 7);
}

TEST_P(TipoDocDgiTest, AnExistingTableIsNotSeededAgain)
{
    exec(db(), QStringLiteral("create table DGI00018 (codigo integer, nombre varchar(100))"));
    exec(db(), QStringLiteral("insert into DGI00018 values (9, 'PROPIO')"));
    TTipo_doc_DGI t(db());
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select codigo, nombre from DGI00018")), QStringList{"9|PROPIO"});
    EXPECT_EQ(t.doy_codigo(QStringLiteral("PROPIO")), 9);
}

} // namespace
