// SPDX-License-Identifier: LicenseRef-Orvelina
// The start-up's command line, access layer and table-script name.
#include "app/lineacomandos.h"
#include "app/tt.h"

#include <gtest/gtest.h>

namespace {

TEST(Parametros, CommandLineGivesTheAliasesAndTheTableSwitch)
{
    struct Caso {
        QStringList parametros;
        const char *alias;
        const char *aliasFact;
        bool tablas;
    } casos[] = {
        {{}, "MIC", "", false},
        {{"/alias=obj", "/ALIAS_FACT=fac"}, "OBJ", "FAC", false},
        {{"/ALIAS"}, "", "", false},                       // no "=": an empty alias
        {{"/alias = uno ", "/Alias=dos"}, "DOS", "", false}, // fields trimmed, the later one wins
        {{"/TABLAS=no importa"}, "MIC", "", true},
        {{"/ALIAS=A", "", "/ALIAS_FACT=B", "/TABLAS"}, "A", "", false}, // up to the first empty one
        {{"--demo", "/otro=x"}, "MIC", "", false},
    };
    for (const Caso &c : casos) {
        const ParametrosInicio p = leo_parametros(c.parametros);
        EXPECT_EQ(p.alias, QLatin1String(c.alias)) << c.parametros.join(u' ').toStdString();
        EXPECT_EQ(p.aliasFact, QLatin1String(c.aliasFact)) << c.parametros.join(u' ').toStdString();
        EXPECT_EQ(p.tablas, c.tablas) << c.parametros.join(u' ').toStdString();
    }
}

TEST(Parametros, ProgramOptionsAreReadAndTheRestGoesToTheStartUp)
{
    const struct {
        QStringList argumentos;
        LineaComandos::Accion accion;
        bool demo;
        QStringList parametros;
    } casos[] = {
        {{}, LineaComandos::Arranco, false, {}},
        {{"--demo", "/ALIAS=X", "", "libre"}, LineaComandos::Arranco, true, {"/ALIAS=X", "", "libre"}},
        // The toolkit's options, with their values, are the toolkit's.
        {{"-platform", "offscreen", "/TABLAS", "--style=fusion", "-reverse"}, LineaComandos::Arranco, false, {"/TABLAS"}},
        {{"/ALIAS=X", "--help", "--bogus"}, LineaComandos::Ayuda, false, {"/ALIAS=X"}},
        {{"-v"}, LineaComandos::Version, false, {}},
        {{"--demo", "-demo"}, LineaComandos::Error, true, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        const LineaComandos l = leo_linea_comandos(c.argumentos);
        EXPECT_EQ(l.accion, c.accion);
        EXPECT_EQ(l.demo, c.demo);
        EXPECT_EQ(l.parametros, c.parametros);
    }
    EXPECT_EQ(leo_linea_comandos({"--demo", "-demo"}).error, QStringLiteral("Opción desconocida: -demo"));
}

TEST(Parametros, AccessLayerSettingAndScriptName)
{
    EXPECT_EQ(capa_de_dbd("ADO"), BDAdo);
    EXPECT_EQ(capa_de_dbd("SQL"), BDSqlConn);
    EXPECT_EQ(capa_de_dbd("FDC"), BDFireDac);
    EXPECT_EQ(capa_de_dbd("BDE"), BDFireDac);
    EXPECT_EQ(capa_de_dbd("XYZ"), std::nullopt);
    EXPECT_EQ(script_de_tablas(Motor::SqlServer), QStringLiteral("tablasMICSql.txt"));
    EXPECT_EQ(script_de_tablas(Motor::Sqlite), QStringLiteral("tablasMICIB.txt"));
    EXPECT_EQ(script_de_tablas(Motor::Postgresql), QStringLiteral("tablasMICIB.txt"));
}

} // namespace
