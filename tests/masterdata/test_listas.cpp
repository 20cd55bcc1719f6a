// SPDX-License-Identifier: LicenseRef-Orvelina
// Cached lookup lists: building, scanning, combos, and the column types that
// decide which codes a combo carries.
#include "arnes.h"

#include "data/tiposdeclarados.h"
#include "masterdata/timpdataset.h"

namespace {

// Each case passes a declaration and a separate length, and a size in parentheses wins over that
// length: "varchar(240)" with 0 gives 240, and "character varying" with 30 gives 30. Char types
// keep their length but map to ftUnknown, and "numeric(10,2)" takes its precision 10 as the
// length.
TEST(TiposDeclarados, DeclarationsAsFieldTypes)
{
    const struct {
        const char *declaracion;
        int largo;
        TFieldType tipo;
        int largoEsperado;
    } casos[] = {
        {"integer", 0, ftInteger, 0},
        {"INT", 0, ftInteger, 0},
        {"smallint", 0, ftInteger, 0},
        {"bigint", 0, ftLargeint, 0},
        {"INT8", 0, ftLargeint, 0},
        {"varchar(240)", 0, ftString, 240},
        {"character varying", 30, ftString, 30},
        {"char(3)", 0, ftUnknown, 3},
        {"character", 3, ftUnknown, 3},
        {"text", 0, ftMemo, 0},
        {"DOUBLE PRECISION", 0, ftFloat, 0},
        {"numeric(10,2)", 0, ftFloat, 10},
        {"date", 0, ftDateTime, 0},
        {"blob", 0, ftUnknown, 0},
    };
    for (const auto &c : casos) {
        // Names the declaration in any failure, since every case shares one loop body.
        SCOPED_TRACE(c.declaracion);
        const TipoDeclarado t = tipo_de_declaracion(c.declaracion, c.largo);
        EXPECT_EQ(t.tipo, c.tipo);
        EXPECT_EQ(t.largo, c.largoEsperado);
    }
}

// Each test creates its own tables in db() and opens them as lists through ImpDataSet, which reads
// them with the query q_ built in SetUp.
class Listas : public DbTest {
protected:
    // Passes the table, order, code flag and code width on to CreateDataSet, with the two trailing
    // strings empty; CodeDisplayMode shows what true with width 4 does.
    std::unique_ptr<TImpClientDataset> lista(const QString &tabla, const QString &orden = QString(), bool cod = false,
                                             int largo = 0)
    {
        return ImpDataSet().CreateDataSet(tabla, q_.get(), orden, cod, largo, QString(), QString());
    }
    void tabla(const QString &ddl, const QStringList &filas)
    {
        exec(db(), ddl);
        // Takes the third space-separated word, so "create table L1 (codigo ...)" gives "L1"; the
        // DDL must begin with exactly those words, each followed by a single space.
        const QString nombre = ddl.section(' ', 2, 2);
        // Each row is spliced into the insert as written, so text values carry their own quotes.
        for (const QString &f : filas)
            exec(db(), "insert into " + nombre + " values (" + f + ")");
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        q_ = std::make_unique<TImpQuery>(db());
    }

    std::unique_ptr<TImpQuery> q_;
};

// The SQLite driver hands every integer over as 64-bit; the declared
// column type decides, so integer codes reach the combo on both engines.
TEST_P(Listas, ComboCarriesCodesByTheirDeclaredType)
{
    tabla("create table L1 (codigo integer, nombre varchar(30))", {"3, 'C'", "1, 'A'", "2, 'B'"});
    tabla("create table L2 (codigo varchar(5), nombre varchar(30))", {"'Y', 'YY'", "'X', 'XX'"});
    tabla("create table L3 (codigo bigint, nombre varchar(30))", {"1, 'A'"});
    tabla("create table L4 (codigo char(3), nombre varchar(30))", {"'A', 'A'"});
    // L1's codes were inserted as 3, 1, 2 yet come out in name order as "name=code", and L2's text
    // codes come quoted. L3 (bigint, ftLargeint above) and L4 (char(3), ftUnknown above) give no
    // items at all.
    const struct {
        const char *tabla;
        QStringList items;
        int seleccion;
    } casos[] = {
        {"L1", {"A=1", "B=2", "C=3"}, -1},
        {"L2", {"XX='X'", "YY='Y'"}, -1},
        {"L3", {}, -1},
        {"L4", {}, -1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        auto l = lista(c.tabla);
        const orv::ListaCombo combo = ImpDataSet().cargo_combo_nombre(*l);
        EXPECT_EQ(items_combo(combo), c.items);
        EXPECT_TRUE(combo.limpiar); // what the combo had goes
        EXPECT_EQ(seleccion(combo), c.seleccion);
    }
    // With one row left the combo selects index 0, where the lists above with several items select
    // nothing (-1).
    exec(db(), "delete from L1 where codigo <> 2");
    auto uno = lista("L1");
    const orv::ListaCombo combo = ImpDataSet().cargo_combo_nombre(*uno);
    EXPECT_EQ(items_combo(combo), QStringList{"B=2"});
    EXPECT_EQ(seleccion(combo), 0);
    // The code combo carries bare codes, with no names or quotes.
    EXPECT_EQ(items_combo(ImpDataSet().cargo_combo_codigo(*lista("L2"))), (QStringList{"X", "Y"}));
}

// NOEXISTE is never created, so every lookup answers 0 or an empty string instead of failing.
TEST_P(Listas, AMissingTableGivesAnInactiveList)
{
    auto l = lista("NOEXISTE");
    EXPECT_FALSE(l->activa);
    EXPECT_EQ(ImpDataSet().doy_codigo("A", *l), 0);
    EXPECT_EQ(ImpDataSet().doy_nombre(1, *l), QString());
    EXPECT_EQ(ImpDataSet().Doy_Valor_Str("codigo", "nombre", 1, *l), QString());
    // The combo keeps what it had.
    const orv::ListaCombo combo = ImpDataSet().cargo_combo_nombre(*l);
    EXPECT_TRUE(combo.items.isEmpty());
    // limpiar false tells the caller to leave its combo as it was, unlike an existing but empty
    // table.
    EXPECT_FALSE(combo.limpiar);
    EXPECT_FALSE(l->Cambio_Nombre_Campo("nombre", "x"));
}

// The table exists with no rows, so the list is active and its combo clears the caller's items.
TEST_P(Listas, AnEmptyTableGivesAnActiveEmptyList)
{
    tabla("create table L1 (codigo integer, nombre varchar(30))", {});
    auto l = lista("L1");
    EXPECT_TRUE(l->activa);
    EXPECT_EQ(ImpDataSet().doy_codigo("A", *l), 0);
    const orv::ListaCombo combo = ImpDataSet().cargo_combo_nombre(*l);
    EXPECT_TRUE(combo.items.isEmpty());
    EXPECT_TRUE(combo.limpiar);
}

TEST_P(Listas, ScansMatchExactlyAndTakeTheFirstRow)
{
    tabla("create table L1 (codigo integer, nombre varchar(30), signo varchar(3), extra integer)",
          {"2, 'EURO', 'E', 0", "1, 'EURO', '', 5", "3, 'PESO', '$', 7"});
    auto l = lista("L1", "codigo");
    // The order clause goes on its own line, after a CRLF.
    EXPECT_EQ(l->Query, "select * from L1\r\norder by codigo");
    // Two rows are named EURO, and ordering by codigo puts code 1 first, so 1 is returned; names
    // compare case-sensitively.
    EXPECT_EQ(ImpDataSet().doy_codigo("EURO", *l), 1);
    EXPECT_EQ(ImpDataSet().doy_codigo("euro", *l), 0);
    EXPECT_EQ(ImpDataSet().doy_codigo_String("PESO", *l), "3");
    EXPECT_EQ(ImpDataSet().doy_nombre("3", *l), "PESO");
    // a match whose result is still empty does not end the scan
    EXPECT_EQ(ImpDataSet().Doy_Valor_Str("nombre", "signo", QString("EURO"), *l), "E");
    EXPECT_EQ(ImpDataSet().Doy_Valor_Int("nombre", "extra", QString("EURO"), *l), 5);
    EXPECT_EQ(ImpDataSet().Doy_Valor_Int("codigo", "extra", 3, *l), 7);
    // An unknown result column gives 0, not an error.
    EXPECT_EQ(ImpDataSet().Doy_Valor_Int("codigo", "noexiste", 3, *l), 0);
}

TEST_P(Listas, RenamedColumnsAnswerToTheirNewName)
{
    tabla("create table L1 (codigo integer, moneda varchar(30))", {"1, 'EURO'"});
    auto l = lista("L1");
    // The old name is given as "Moneda" against a column created as moneda, and the call still
    // reports success.
    EXPECT_TRUE(ImpDataSet().Cambio_Nombre_Campo("Moneda", "Nombre", *l));
    l->First();
    ASSERT_TRUE(l->FieldByName("nombre"));
    EXPECT_EQ(l->FieldByName("nombre")->AsString(), "EURO");
    EXPECT_FALSE(l->FieldByName("moneda"));
    EXPECT_EQ(ImpDataSet().doy_nombre(1, *l), "EURO");
}

TEST_P(Listas, CodeDisplayMode)
{
    tabla("create table L1 (codigo integer, nombre varchar(30))", {"7, 'X'", "42, 'ACME'"});
    // true with width 4 shows each name as the code padded to four digits, then " - ", then the
    // name.
    auto l = lista("L1", "codigo", true, 4);
    EXPECT_EQ(ImpDataSet().doy_nombre(7, *l), "0007 - X");
    EXPECT_EQ(ImpDataSet().doy_nombre(42, *l), "0042 - ACME");
    // doy_codigo accepts either the decorated text or the bare name.
    EXPECT_EQ(ImpDataSet().doy_codigo("0007 - X", *l), 7);
    EXPECT_EQ(ImpDataSet().doy_codigo("X", *l), 7);
    tabla("create table L2 (codigo integer, moneda varchar(30))", {"902, 'EURO'"});
    auto m = lista("L2", QString(), true, 4);
    ImpDataSet().Cambio_Nombre_Campo("Moneda", "Nombre", *m);
    // For this list, opened without an order and renamed afterwards, the expected text carries 902
    // unpadded.
    EXPECT_EQ(ImpDataSet().doy_nombre(902, *m), "902 - EURO");
}

ORV_DB_TEST_SUITE(Listas);

} // namespace
