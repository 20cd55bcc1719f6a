// SPDX-License-Identifier: LicenseRef-Orvelina
// The shipped invoicing tables: the DDL each engine receives, the script run
// on an empty database, and column widening per engine.
#include "data/agrandocolumna.h"
#include "data/esquemabase.h"
#include "data/esquemafacturacion.h"
#include "data/sqlformas.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "testdb.h"

namespace {

// The script is the script tables' creating statements, in their order, and
// the version record.
TEST(EsquemaFacturacion, ScriptIsTheScriptTablesThenTheVersionRecord)
{
    for (Motor motor : {Motor::Sqlite, Motor::Postgresql}) {
        QStringList esperado;
        for (const Tabla *t : tablas_del_script())
            esperado << ddl(*t, motor);
        const QStringList script = script_tablas_facturacion(motor);
        EXPECT_EQ(script.mid(0, esperado.size()), esperado);
        EXPECT_EQ(
            script.mid(esperado.size()),
            QStringList{"insert into config01 (ult_act_fact) select 28 where not exists (select * from config01)"});
    }
    EXPECT_EQ(tablas_del_script().last(), &tablas::config01);
}

TEST(EsquemaFacturacion, WideningStatementPerEngine)
{
    struct Caso {
        const char *motor;
        bool noNula;
        const char *sql;
    } casos[] = {
        {"SQLSERVER", false, "ALTER TABLE T ALTER COLUMN c varchar(240)"},
        {"SQLSERVER", true, "ALTER TABLE T ALTER COLUMN c varchar(240) COLLATE SQL_Latin1_General_CP1_CI_AS NOT NULL"},
        {"ACCESS", true, "ALTER TABLE T ALTER COLUMN c varchar(240)"},
        {"MYSQL", false, "ALTER TABLE T MODIFY c varchar(240)"},
        {"MYSQL", true, ""},
        {"INTERBASE", false, "ALTER TABLE T ALTER c type varchar(240)"},
        {"POSTGRESQL", false, "ALTER TABLE T ALTER COLUMN c TYPE varchar(240)"},
        {"SQLITE", false, ""},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(dialecto::agrando_columna(motor_de_nombre(QString::fromLatin1(c.motor)), "T", "c", 240, c.noNula),
                  QLatin1String(c.sql))
            << c.motor << " " << c.noNula;
    }
}

class EsquemaDbTest : public DbTest {};
ORV_DB_TEST_SUITE(EsquemaDbTest);

TEST_P(EsquemaDbTest, ScriptCreatesEveryTableWithItsColumnsAndRecordsTheLastStep)
{
    for (const QString &sql : script_tablas_facturacion(db()->motor))
        exec(db(), sql);
    for (const Tabla *t : tablas_del_script()) {
        QStringList esperadas;
        for (const Columna &c : t->columnas())
            esperadas << c.nombre.toLower();
        EXPECT_EQ(columnas_tabla(db(), t->nombre()), esperadas) << t->nombre().toStdString();
        for (const Indice &i : t->indices())
            EXPECT_TRUE(existe_indice(db(), i.nombre)) << i.nombre.toStdString();
    }
    EXPECT_EQ(scalar(db(), "select ult_act_fact from config01").toInt(), kUltimaActualizacion);

    // Run again on the filled database: the version record keeps its one row.
    exec(db(), "update config01 set ult_act_fact = 5 where 1=1");
    TImpQuery q(db());
    q.SQL() << script_tablas_facturacion(db()->motor).last();
    q.ExecSQL();
    EXPECT_EQ(scalar(db(), "select count(*) from config01").toInt(), 1);
    EXPECT_EQ(scalar(db(), "select ult_act_fact from config01").toInt(), 5);
}

// An invoice is found by its number (the document picker, the sending of a
// range of numbers, the check that a typed number is free) through an index,
// not by reading every invoice of the database once per number.
TEST_P(EsquemaDbTest, AnInvoiceIsFoundByItsNumberThroughAnIndex)
{
    for (const QString &sql : script_tablas_facturacion(db()->motor))
        exec(db(), sql);
    for (int i = 1; i <= 300; ++i)
        exec(db(), QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, cod_cli, moneda) "
                                  "values (%1, %1, '111', 'A', %2, 858)")
                       .arg(i)
                       .arg(i % 7 + 1));
    // The planner of PostgreSQL reads a small table whole whatever its
    // indexes: forbid that, so the plan shows whether an index serves.
    const bool sqlite = engine() == u"SQLITE";
    if (!sqlite)
        exec(db(), "set enable_seqscan = off");
    const char *consultas[] = {
        "select codigo from TR000043 where numero=120 and TipoCFE='111' and serie='A'",
        "select codigo from TR000043 where numero=120 and TipoCFE='111' and (serie='A' or serie is null or serie='')",
        "select anulado from TR000043 where numero=120",
    };
    for (const char *consulta : consultas) {
        const QString plan =
            filas_sql(db(), (sqlite ? QStringLiteral("explain query plan ") : QStringLiteral("explain ")) + consulta)
                .join(u'\n');
        EXPECT_TRUE(plan.contains(QLatin1String("index"), Qt::CaseInsensitive)) << consulta << "\n"
                                                                                << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("seq scan"), Qt::CaseInsensitive)) << consulta;
    }
}

// Each line of the maker's script runs on its own: one the engine refuses,
// and one the query object refuses to run (an UPDATE without WHERE), are
// reported by their line, and the lines after them still run.
TEST_P(EsquemaDbTest, ARefusedScriptLineIsReportedAndTheNextLinesRun)
{
    exec(db(), "create table PREVIA (x integer)");
    exec(db(), "insert into PREVIA (x) values (1)");
    const QStringList fallas = ejecuto_script_tablas(db(), {QStringLiteral("create tabel MAL (x integer)"),
                                                            QStringLiteral("update PREVIA set x = 2"),
                                                            QStringLiteral("create table NUEVA (x integer)")});
    ASSERT_EQ(fallas.size(), 2) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(fallas[0].startsWith(QStringLiteral("1: create tabel MAL (x integer) -> "))) << fallas[0].toStdString();
    EXPECT_EQ(fallas[1], QStringLiteral("2: update PREVIA set x = 2 -> Falta el where en la consulta"));
    EXPECT_EQ(scalar(db(), "select x from PREVIA").toInt(), 1);
    EXPECT_TRUE(existe_tabla(db(), QStringLiteral("NUEVA")));
}

TEST_P(EsquemaDbTest, WideningChangesOnlyNarrowerColumns)
{
    exec(db(), "create table ANCHO (corta varchar(100), larga varchar(240))");
    exec(db(), "insert into ANCHO (corta, larga) values ('x', 'y')");
    TImpQuery q(db());
    EXPECT_TRUE(agrando_columna("ANCHO", "corta", 240, &q));
    EXPECT_TRUE(agrando_columna("ANCHO", "larga", 200, &q)); // never narrowed
    if (engine() == u"POSTGRESQL") {
        EXPECT_EQ(largo_columna(db(), "ANCHO", "corta"), 240);
        EXPECT_EQ(largo_columna(db(), "ANCHO", "larga"), 240);
    }
    // What a widened column is for: a 240-character name is stored whole.
    const QString largo(240, u'N');
    exec(db(), "update ANCHO set corta = '" + largo + "' where 1=1");
    EXPECT_EQ(scalar(db(), "select corta from ANCHO").toString(), largo);
}

} // namespace
