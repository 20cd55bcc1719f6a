// SPDX-License-Identifier: LicenseRef-Orvelina
// The billing concepts on both engines: keys, look-ups, the combo, and the
// delete that an invoice line blocks.
#include "qtprinters.h"
#include "testdb.h"

#include "billing/gastos.h"
#include "common/error.h"
#include "data/sentencias.h"
#include "data/tablas.h"

#include "entry/relleno.h"

#include <QComboBox>

namespace {

class GastosTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TImpQuery q(db());
        for (const Tabla *t : {&tablas::TR000062, &tablas::TR000044})
            sql::aseguro_tabla(q, *t);
        g = std::make_unique<gastos>(db());
    }

    int nuevo(const char *nombre, bool iva, int indicador)
    {
        g->incializar();
        g->nombre = QString::fromUtf8(nombre);
        g->liq_iva = iva;
        g->ivaIndicador = indicador;
        g->salvo();
        return g->codigo;
    }

    std::unique_ptr<gastos> g;
};
ORV_DB_TEST_SUITE(GastosTest);

TEST_P(GastosTest, NewConceptsTakeTheNextKeyAndLoadBackByNameAndCode)
{
    EXPECT_EQ(g->doy_proximo_codigo(), 1);
    EXPECT_EQ(nuevo("FLETE INTERNACIONAL", true, 3), 1);
    EXPECT_EQ(nuevo("SEGURO ÑANDÚ", false, 1), 2);
    EXPECT_EQ(g->doy_proximo_codigo(), 3);
    EXPECT_EQ(filas_sql(db(), "select codigo, nombre, LIQ_IVA, ivaIndicador from TR000062 order by codigo"),
              (QStringList{"1|FLETE INTERNACIONAL|1|3", "2|SEGURO ÑANDÚ|0|1"}));

    ASSERT_TRUE(g->cargo_nombre(QStringLiteral("SEGURO ÑANDÚ")));
    EXPECT_EQ(g->codigo, 2);
    EXPECT_FALSE(g->liq_iva);
    EXPECT_EQ(g->ivaIndicador, 1);
    EXPECT_EQ(g->doy_nombre(1), QStringLiteral("FLETE INTERNACIONAL"));
    EXPECT_EQ(g->doy_codigo(QStringLiteral("flete internacional")), 0); // exact names only

    // A change keeps the key; the name is checked against the others only.
    g->nombre = QStringLiteral("SEGURO");
    g->salvo();
    EXPECT_EQ(scalar(db(), "select nombre from TR000062 where codigo = 2").toString(), QStringLiteral("SEGURO"));
    EXPECT_FALSE(g->existe_otro(QStringLiteral("SEGURO")));
    EXPECT_TRUE(g->existe_otro(QStringLiteral("FLETE INTERNACIONAL")));

    // A name that is not stored leaves the object cleared.
    EXPECT_FALSE(g->cargo_nombre(QStringLiteral("NO EXISTE")));
    EXPECT_EQ(g->codigo, 0);
    EXPECT_TRUE(g->nombre.isEmpty());
    EXPECT_FALSE(g->liq_iva);
}

TEST_P(GastosTest, ComboListsNamedConceptsWithTheirKeysAndSelectsASingleOne)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    nuevo("FLETE", true, 3);
    lleno_combo(&combo, g->cargo_combo());
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), 0);
    exec(db(), QStringLiteral("insert into TR000062 (codigo, nombre) values (7, '')"));
    nuevo("SEGURO", false, 1);
    lleno_combo(&combo, g->cargo_combo());
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i) + u'|' + combo.itemData(i).toString();
    items.sort();
    EXPECT_EQ(items, (QStringList{"FLETE|1", "SEGURO|8"}));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_P(GastosTest, AConceptAnInvoiceLineUsesIsNotDeleted)
{
    const int usado = nuevo("FLETE", true, 3);
    const int libre = nuevo("SEGURO", false, 1);
    exec(db(), QStringLiteral("insert into TR000044 (numero, item, cod_concepto, concepto) values (1, 1, %1, 'x')")
                   .arg(usado));
    EXPECT_FALSE(g->bajo_concepto(usado));
    EXPECT_TRUE(g->bajo_concepto(libre));
    EXPECT_EQ(filas_sql(db(), "select codigo from TR000062"), QStringList{"1"});
}

// A clerk changes a concept while another workstation deletes it: the save
// has nothing to change, and says so instead of closing as if it had saved.
TEST_P(GastosTest, AConceptDeletedFromAnotherWorkstationIsNotReportedAsSaved)
{
    const int codigo = nuevo("FLETE", true, 3);
    std::unique_ptr<DBConn> segunda = openSecond();
    gastos otro(segunda.get());
    ASSERT_TRUE(otro.bajo_concepto(codigo));

    g->nombre = QStringLiteral("FLETE INTERNACIONAL");
    try {
        g->salvo();
        ADD_FAILURE() << "saved";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El concepto fue eliminado desde otro puesto y no se guardó."));
    }
    EXPECT_EQ(g->codigo, codigo);
    EXPECT_EQ(scalar(db(), "select count(*) from TR000062").toInt(), 0);

    // A new one is saved as ever.
    EXPECT_GT(nuevo("SEGURO", false, 1), 0);
    EXPECT_EQ(scalar(db(), "select count(*) from TR000062").toInt(), 1);
}

} // namespace
