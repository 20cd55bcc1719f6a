// SPDX-License-Identifier: LicenseRef-Orvelina
#include "testdb.h"

#include "efactura/indicadoresfacturacion.h"

namespace {
class IndicadoresTest : public DbTest {};
} // namespace

TEST_P(IndicadoresTest, FreshDatabaseIsSeeded)
{
    EIndicadores_facturacion ind(db());
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00012")).toInt(), 16);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00013")).toInt(), 3);
    const orv::ListaCombo combo = ind.cargo_combo(false, true);
    ASSERT_EQ(combo.items.size(), 9);
    EXPECT_TRUE(combo.limpiar);
    const int activos[] = {1, 2, 3, 10, 13, 14, 15, 16};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(combo.items[i].codigo.toInt(), activos[i]);
    EXPECT_EQ(combo.items[1].texto, QStringLiteral("2: GRAVADO IVA TASA MÍNIMA"));
    EXPECT_EQ(combo.items[8].texto, QString());
    EXPECT_FALSE(combo.items[8].codigo.isValid());
    EXPECT_EQ(ind.cargo_combo(true, false).items.size(), 16);

    // A second construction changes nothing; the missing classes are added
    // again as they were.
    const QString clases = QStringLiteral("select codigo || ':' || texto || ':' || activo from DGI00012 "
                                          "where codigo in (15, 16)");
    const QString comoEran = scalar(db(), clases + QStringLiteral(" and codigo = 16")).toString();
    exec(db(), QStringLiteral("delete from DGI00012 where codigo in (15, 16)"));
    exec(db(), QStringLiteral("update DGI00012 set activo = 0 where codigo = 13"));
    EIndicadores_facturacion otra(db());
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00012")).toInt(), 16);
    EXPECT_EQ(scalar(db(), QStringLiteral("select activo from DGI00012 where codigo = 13")).toInt(), 0);
    EXPECT_EQ(scalar(db(), clases + QStringLiteral(" and codigo = 16")).toString(), comoEran);
    EXPECT_EQ(scalar(db(), clases + QStringLiteral(" and codigo = 15")).toString(),
              QStringLiteral("15:CONTRIBUYENTE IMEBA:1"));
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00013")).toInt(), 3);
}

TEST_P(IndicadoresTest, RatesByDate)
{
    EIndicadores_facturacion ind(db());
    struct {
        int cod;
        QDate fecha;
        double tasa;
    } antes[] = {{3, {}, 22},
                 {2, {}, 10},
                 {1, {}, 0},
                 {4, {}, 0},
                 {3, QDate(2050, 1, 2), 0},
                 {2, QDate(2050, 1, 2), 0},
                 {3, QDate(2050, 1, 1), 22}};
    for (const auto &c : antes)
        EXPECT_DOUBLE_EQ(ind.doy_tasa(c.cod, c.fecha), c.tasa) << c.cod;

    exec(db(), QStringLiteral("insert into DGI00013 values (3, 1, '20250101', '20500101', 23)"));
    EXPECT_DOUBLE_EQ(ind.doy_tasa(3), 23);                    // highest orden
    EXPECT_DOUBLE_EQ(ind.doy_tasa(3, QDate(2024, 3, 1)), 22); // only the first covers it
    EXPECT_DOUBLE_EQ(ind.doy_tasa(3, QDate(2025, 3, 1)), 22); // both: the earlier start wins
}

TEST_P(IndicadoresTest, SwitchingAndTheSettingsList)
{
    EIndicadores_facturacion ind(db());
    ind.set_activo(2, false);
    ind.set_activo(4, true);
    EXPECT_FALSE(ind.esta_activo(2));
    EXPECT_TRUE(ind.esta_activo(4));
    EXPECT_FALSE(ind.esta_activo(99));
    const orv::ListaCombo combo = ind.cargo_combo(false, false);
    EXPECT_EQ(combo.codigo_de(QStringLiteral("2: GRAVADO IVA TASA MÍNIMA")), QVariant());
    EXPECT_EQ(combo.codigo_de(ind.doy_nombre(4)), 4);
    EXPECT_DOUBLE_EQ(ind.doy_tasa(2), 10); // switching off leaves the rate

    exec(db(), QStringLiteral("insert into DGI00013 values (1, 1, '20100101', '20200101', 5)"));
    const orv::FilasLista lv = ind.cargo_lv();
    ASSERT_EQ(lv.size(), 16); // the expired rate row is not listed
    const orv::FilaLista &basico = lv[2];
    EXPECT_EQ(basico.textos, (QStringList{"3", "GRAVADO IVA TASA BASICA", "01/01/2010", "01/01/2050", "22.00"}));
    EXPECT_EQ(basico.dato.toInt(), 3);
    EXPECT_EQ(basico.marca, orv::Marca::Tildada);
    EXPECT_EQ(lv[1].marca, orv::Marca::SinTildar);
    const orv::FilaLista &otra = lv[3];
    EXPECT_EQ(otra.textos.value(2), QStringLiteral("-"));
    EXPECT_EQ(otra.textos.value(4), QStringLiteral("0.00"));
}

// The settings list shows every indicator once, with the rate that rules
// today (of two rows that cover it, the one documents take: the earlier):
// two rows of one indicator left the second one's tick the one stored, and
// an indicator whose rates all ended is still listed, to be switched on or
// off.
TEST_P(IndicadoresTest, TheSettingsListShowsEachIndicatorOnceWithTheRateOfToday)
{
    EIndicadores_facturacion ind(db());
    exec(db(), QStringLiteral("insert into DGI00013 values (3, 1, '20250101', '20500101', 23)"));
    exec(db(), QStringLiteral("insert into DGI00013 values (12, 0, '20100101', '20200101', 5)"));
    const orv::FilasLista lv = ind.cargo_lv();
    QStringList codigos;
    for (const orv::FilaLista &f : lv)
        codigos << f.textos.value(0);
    EXPECT_EQ(codigos,
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}));
    ASSERT_EQ(lv.size(), 16);
    EXPECT_EQ(lv[2].textos, (QStringList{"3", "GRAVADO IVA TASA BASICA", "01/01/2010", "01/01/2050", "22.00"}));
    EXPECT_EQ(ind.doy_tasa(3, QDate::currentDate()), 22); // the rate the list shows
    EXPECT_EQ(lv[2].marca, orv::Marca::Tildada);
    EXPECT_EQ(lv[11].textos, (QStringList{"12", "IVA EN SUSPENSO", "-", "-", "0.00"}));
    EXPECT_EQ(lv[11].dato.toInt(), 12);
    EXPECT_EQ(lv[11].marca, orv::Marca::SinTildar);
}

TEST_P(IndicadoresTest, NamesCodesAndRowOperations)
{
    EIndicadores_facturacion ind(db());
    EXPECT_EQ(ind.doy_nombre(10), QStringLiteral("10: EXPORTACIÓN Y ASIMILADAS"));
    EXPECT_EQ(ind.doy_nombre(99), QString());
    EXPECT_EQ(ind.doy_codigo(QStringLiteral("3: GRAVADO IVA TASA BASICA")), 3);
    EXPECT_EQ(ind.doy_codigo(QStringLiteral("GRAVADO IVA TASA BASICA")), 0);
    const orv::ListaCombo uno = ind.cargo_EnCombo(5);
    EXPECT_FALSE(uno.limpiar); // added after the items the combo has
    EXPECT_EQ(uno.textos(), QStringList{QStringLiteral("5: ENTREGA GRATUITA")});
    EXPECT_EQ(uno.items.value(0).codigo.toInt(), 5);
    EXPECT_TRUE(ind.cargo_EnCombo(99).items.isEmpty());

    ASSERT_TRUE(ind.cargo(5));
    EXPECT_EQ(ind.texto, QStringLiteral("ENTREGA GRATUITA"));
    ind.texto = QStringLiteral("ENTREGA GRATUITA (MUESTRAS)");
    ind.activo = 1;
    EXPECT_TRUE(ind.salvo());
    EXPECT_TRUE(ind.esta_activo(5));
    EXPECT_FALSE(ind.cargo(99));
    ind.inicializar();
    ind.texto = QStringLiteral("NUEVO");
    EXPECT_TRUE(ind.salvo());
    EXPECT_EQ(ind.codigo, 17);
    EXPECT_EQ(scalar(db(), QStringLiteral("select texto from DGI00012 where codigo = 17")).toString(),
              QStringLiteral("NUEVO"));
    ind.desde = QDateTime::currentDateTime().addDays(-1);
    ind.hasta = QDateTime::currentDateTime().addDays(1);
    EXPECT_TRUE(ind.esta_valido());
    ind.hasta = QDateTime::currentDateTime().addDays(-1);
    EXPECT_FALSE(ind.esta_valido());
}

ORV_DB_TEST_SUITE(IndicadoresTest);
