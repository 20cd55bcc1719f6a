// SPDX-License-Identifier: LicenseRef-Orvelina
// Columns added on first use and the whole-table update.
#include "data/tiposdeclarados.h"
#include "data/timpquery.h"
#include "testdb.h"

// Fixture that gives each test a table t with two rows (ids 1 and 2) and a column nombre, on the
// database the base fixture opens.
class ColumnasTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base set-up skipped the test or failed, there is no usable database, so the
        // table is not made.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table t (id integer, nombre varchar(20))"));
        exec(db(), QStringLiteral("insert into t (id, nombre) values (1, 'a')"));
        exec(db(), QStringLiteral("insert into t (id, nombre) values (2, 'b')"));
    }
    // Opens a fresh select on t each time, so the field list includes columns added since the last
    // call.
    bool tieneColumna(const QString &campo)
    {
        TImpQuery q(db());
        q.SQL() << QStringLiteral("select * from t");
        q.Open();
        return q.hasField(campo);
    }
};

TEST_P(ColumnasTest, VerificarCampoAddsOnlyNewColumns)
{
    struct Caso {
        const char *campo;
        TFieldType tipo;
        bool agrega;
    } casos[] = {
        {"nombre", ftString, false}, // there already
        {"NOMBRE", ftString, false}, {"apellido", ftString, true}, {"cantidad", ftInteger, true},
        {"importe", ftFloat, true},  {"vence", ftDateTime, true},  {"activo", ftBoolean, false}, // no type for it
        {"nota", ftMemo, false},
    };
    // Each case uses a new query, so no state carries over from one call to verificar_campo to the
    // next.
    for (const Caso &c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        TImpQuery q(db());
        EXPECT_EQ(q.verificar_campo(campo, QStringLiteral("t"), c.tipo, 30), c.agrega) << c.campo;
        // A column should exist only where it was added, or for nombre in either case, which was
        // there from the start; "NOMBRE" finds the existing column instead of adding a second one.
        EXPECT_EQ(tieneColumna(campo), c.agrega || campo.toLower() == u"nombre") << c.campo;
    }
    // The new columns take values of their type.
    exec(db(),
         QStringLiteral("update t set apellido = 'x', cantidad = 3, importe = 2.5, vence = '2024-03-05' where id = 1"));
    EXPECT_DOUBLE_EQ(scalar(db(), QStringLiteral("select importe from t where id = 1")).toDouble(), 2.5);
    // Adding columns leaves the two existing rows in place.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from t")).toInt(), 2);
}

TEST_P(ColumnasTest, VerificarCampoExistenciaProbesFirst)
{
    TImpQuery q(db());
    // Returns true both when the column is already there and when it has just been added.
    EXPECT_TRUE(q.verificar_campo_existencia(QStringLiteral("nombre"), QStringLiteral("t"), ftString, 20));
    EXPECT_TRUE(q.verificar_campo_existencia(QStringLiteral("cuenta"), QStringLiteral("t"), ftString, 20));
    EXPECT_TRUE(tieneColumna(QStringLiteral("cuenta")));
    // A missing table gives false even for a column name that exists in t.
    EXPECT_FALSE(q.verificar_campo_existencia(QStringLiteral("cuenta"), QStringLiteral("no_existe"), ftString, 20));
    // A boolean column is not added, and the call reports false.
    EXPECT_FALSE(q.verificar_campo_existencia(QStringLiteral("otra"), QStringLiteral("t"), ftBoolean, 0));
}

TEST_P(ColumnasTest, SetValueForAll)
{
    TImpQuery q(db());
    // The apostrophe is stored as given: the check doubles it in SQL, and it matches both rows.
    EXPECT_TRUE(q.set_value_for_all(QStringLiteral("nombre"), QStringLiteral("t"), QStringLiteral("D'Arc"), ftString));
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from t where nombre = 'D''Arc'")).toInt(), 2);
    EXPECT_TRUE(q.set_value_for_all(QStringLiteral("id"), QStringLiteral("t"), QStringLiteral("7"), ftInteger));
    // Every row gets id 7, so the sum over two rows is 7 + 7 = 14.
    EXPECT_EQ(scalar(db(), QStringLiteral("select sum(id) from t")).toInt(), 14);
    // Each of these gives false: a boolean type, an empty value, and a column t lacks.
    EXPECT_FALSE(q.set_value_for_all(QStringLiteral("id"), QStringLiteral("t"), QStringLiteral("1"), ftBoolean));
    EXPECT_FALSE(q.set_value_for_all(QStringLiteral("id"), QStringLiteral("t"), QString(), ftInteger));
    EXPECT_FALSE(q.set_value_for_all(QStringLiteral("falta"), QStringLiteral("t"), QStringLiteral("1"), ftInteger));
}

// The declared types a cached list takes its column types from: every kind
// of column the declared tables use, by upper-cased name, with the length of
// text columns; a table name in another case finds the same table, a
// missing table none.
TEST_P(ColumnasTest, DeclaredTypesOfATableComeWithTheirLengths)
{
    exec(db(), QStringLiteral("create table tipos (entero integer, largo bigint, texto varchar(35), fijo char(3), "
                              "real_ double precision, fecha date, memo text)"));
    const QHash<QString, TipoDeclarado> tipos = tipos_declarados(db(), QStringLiteral("Tipos"));
    const struct {
        const char *columna;
        TFieldType tipo;
        int largo;
    } casos[] = {{"ENTERO", ftInteger, 0}, {"LARGO", ftLargeint, 0}, {"TEXTO", ftString, 35}, {"FIJO", ftUnknown, 3},
                 {"REAL_", ftFloat, 0},    {"FECHA", ftDateTime, 0}, {"MEMO", ftMemo, 0}};
    // The map holds exactly one entry per declared column, with nothing added.
    EXPECT_EQ(tipos.size(), std::size(casos));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.columna);
        ASSERT_TRUE(tipos.contains(QLatin1String(c.columna)));
        EXPECT_EQ(tipos.value(QLatin1String(c.columna)).tipo, c.tipo);
        EXPECT_EQ(tipos.value(QLatin1String(c.columna)).largo, c.largo);
    }
    // A table that does not exist gives an empty map rather than an error.
    EXPECT_TRUE(tipos_declarados(db(), QStringLiteral("ninguna")).isEmpty());
}

ORV_DB_TEST_SUITE(ColumnasTest);
