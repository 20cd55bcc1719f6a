// SPDX-License-Identifier: LicenseRef-Orvelina
// The start-up's command line, access layer and table-script name, and the
// options of the server set-up.
#include "app/lineacomandos.h"
#include "app/preparoservidor.h"
#include "app/tt.h"
#include "variableentorno.h"

#include <gtest/gtest.h>

namespace {

TEST(Parametros, CommandLineGivesTheAliasesAndTheTableSwitch)
{
    // Each row pairs the start-up parameters with the expected alias, billing alias and table
    // switch: with no "/ALIAS" the alias is "MIC", values come back upper-cased ("obj" gives
    // "OBJ"), and "/TABLAS" turns the switch on whatever follows its "=".
    struct Caso {
        QStringList parametros;
        const char *alias;
        const char *aliasFact;
        bool tablas;
    } casos[] = {
        {{}, "MIC", "", false},
        {{"/alias=obj", "/ALIAS_FACT=fac"}, "OBJ", "FAC", false},
        {{"/ALIAS"}, "", "", false},                         // no "=": an empty alias
        {{"/alias = uno ", "/Alias=dos"}, "DOS", "", false}, // fields trimmed, the later one wins
        {{"/TABLAS=no importa"}, "MIC", "", true},
        {{"/ALIAS=A", "", "/ALIAS_FACT=B", "/TABLAS"}, "A", "", false}, // up to the first empty one
        {{"--demo", "/otro=x"}, "MIC", "", false},
    };
    // Every expectation streams the case's parameters joined by spaces, so a failing row names its
    // own input.
    for (const Caso &c : casos) {
        const ParametrosInicio p = leo_parametros(c.parametros);
        EXPECT_EQ(p.alias, QLatin1String(c.alias)) << c.parametros.join(u' ').toStdString();
        EXPECT_EQ(p.aliasFact, QLatin1String(c.aliasFact)) << c.parametros.join(u' ').toStdString();
        EXPECT_EQ(p.tablas, c.tablas) << c.parametros.join(u' ').toStdString();
    }
}

TEST(Parametros, ProgramOptionsAreReadAndTheRestGoesToTheStartUp)
{
    // Each row gives the raw arguments, the action expected, the demo flag and what is left over
    // for the start-up parameters.
    const struct {
        QStringList argumentos;
        LineaComandos::Accion accion;
        bool demo;
        QStringList parametros;
    } casos[] = {
        {{}, LineaComandos::Arranco, false, {}},
        {{"--demo", "/ALIAS=X", "", "libre"}, LineaComandos::Arranco, true, {"/ALIAS=X", "", "libre"}},
        // The toolkit's options, with their values, are the toolkit's.
        {{"-platform", "offscreen", "/TABLAS", "--style=fusion", "-reverse"},
         LineaComandos::Arranco,
         false,
         {"/TABLAS"}},
        // An option given with "=" holds its value: what follows is not it.
        {{"-style=fusion", "/ALIAS=X"}, LineaComandos::Arranco, false, {"/ALIAS=X"}},
        {{"/ALIAS=X", "--help", "--bogus"}, LineaComandos::Ayuda, false, {"/ALIAS=X"}},
        {{"-v"}, LineaComandos::Version, false, {}},
        {{"--demo", "-demo"}, LineaComandos::Error, true, {}},
        // Everything after the set-up's switch is the set-up's.
        {{"--preparar-servidor", "--servidor=s", "-h"}, LineaComandos::PreparoServidor, false, {"--servidor=s", "-h"}},
    };
    // In the "--demo -demo" row the demo flag is still set although reading stops at the unknown
    // "-demo" with an error and nothing left over.
    for (const auto &c : casos) {
        // The trace labels every failure in this iteration with the joined arguments, so one
        // message covers all three checks.
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        const LineaComandos l = leo_linea_comandos(c.argumentos);
        EXPECT_EQ(l.accion, c.accion);
        EXPECT_EQ(l.demo, c.demo);
        EXPECT_EQ(l.parametros, c.parametros);
    }
    // The error text quotes the unknown option exactly as it was written.
    EXPECT_EQ(leo_linea_comandos({"--demo", "-demo"}).error, QStringLiteral("Opción desconocida: -demo"));
    // The sample environment's e-invoicing service.
    const LineaComandos servicio =
        leo_linea_comandos({"--demo", "--servicio-efactura=http://127.0.0.1:8080/ws", "/ALIAS=X"});
    EXPECT_EQ(servicio.accion, LineaComandos::Arranco);
    EXPECT_EQ(servicio.servicioEfactura, QStringLiteral("http://127.0.0.1:8080/ws"));
    EXPECT_EQ(servicio.parametros, QStringList{"/ALIAS=X"});
    // The help text has to advertise the option together with its URL placeholder.
    EXPECT_TRUE(texto_ayuda().contains(QStringLiteral("--servicio-efactura=URL")));
}

TEST(Parametros, ServerSetUpOptions)
{
    // With PGPASSWORD set empty for this scope, the password expected when "--clave" is absent is
    // the empty string.
    VariableEntorno clave("PGPASSWORD", QByteArray());
    const QStringList minimas{"--servidor=srv", "--usuario=rol"};
    // Only server and user are given, so the port, the database names and the sample-data flag all
    // take their defaults.
    const OpcionesServidor o = leo_opciones_servidor(minimas);
    EXPECT_EQ(o.error, QString());
    EXPECT_EQ(o.servidor.servidor, QStringLiteral("srv"));
    EXPECT_EQ(o.servidor.usuario, QStringLiteral("rol"));
    EXPECT_EQ(o.servidor.puerto, 5432);
    EXPECT_EQ(o.servidor.clave, QString());
    EXPECT_EQ(o.base, QStringLiteral("orvelina"));
    EXPECT_EQ(o.baseAduana, QStringLiteral("orvelina_aduana"));
    EXPECT_EQ(o.baseFacturacion, QString());
    EXPECT_FALSE(o.datosEjemplo);

    // Options are written both as "--opcion valor" and as "--opcion=valor" to show that both forms
    // are read.
    const OpcionesServidor todas = leo_opciones_servidor({"--servidor", "10.0.0.5", "--puerto=5433", "--usuario=ofi",
                                                          "--clave=a=b", "--base=transporte", "--base-aduana", "aduana",
                                                          "--base-facturacion=fact_2024", "--datos-ejemplo"});
    EXPECT_EQ(todas.error, QString());
    EXPECT_EQ(todas.servidor.servidor, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(todas.servidor.puerto, 5433);
    EXPECT_EQ(todas.servidor.clave, QStringLiteral("a=b")); // only the first "=" separates
    EXPECT_EQ(todas.base, QStringLiteral("transporte"));
    EXPECT_EQ(todas.baseAduana, QStringLiteral("aduana"));
    EXPECT_EQ(todas.baseFacturacion, QStringLiteral("fact_2024"));
    EXPECT_TRUE(todas.datosEjemplo);
    {
        // Without "--clave" the password comes from PGPASSWORD, here set only inside this block.
        VariableEntorno deEntorno("PGPASSWORD", "del entorno");
        EXPECT_EQ(leo_opciones_servidor(minimas).servidor.clave, QStringLiteral("del entorno"));
    }
    // "--help" is reported even though "--usuario", otherwise required, is missing.
    EXPECT_TRUE(leo_opciones_servidor({"--servidor=s", "--help"}).ayuda);

    // Each row gives the arguments and the start of the expected error; only a prefix is matched,
    // so messages may go on with the rejected value.
    const struct {
        QStringList argumentos;
        const char *error;
    } malas[] = {
        {{"--usuario=rol"}, "Falta --servidor"},
        {{"--servidor=s"}, "Falta --usuario"},
        {{"--servidor=s", "--usuario=r", "--puerto=cinco"}, "Puerto no válido: cinco"},
        {{"--servidor=s", "--usuario=r", "--puerto=70000"}, "Puerto no válido: 70000"},
        {{"--servidor=s", "--usuario=r", "--base=Mayus"}, "Nombre de base de datos no válido: «Mayus»"},
        {{"--servidor=s", "--usuario=r", "--base-aduana=x;drop"}, "Nombre de base de datos no válido"},
        {{"--servidor=s", "--usuario=r", "--base=1a"}, "Nombre de base de datos no válido"},
        {{"--servidor=s", "--usuario=r", "--base-aduana=orvelina"}, "Cada base de datos debe tener su propio nombre"},
        {{"--servidor=s", "--usuario=r", "--otra"}, "Opción desconocida: --otra"},
        {{"--servidor=s", "--usuario"}, "Falta el valor de --usuario"},
    };
    for (const auto &m : malas) {
        SCOPED_TRACE(m.argumentos.join(u' ').toStdString());
        // The error is computed again for the failure message so the whole text shows when the
        // prefix does not match.
        EXPECT_TRUE(leo_opciones_servidor(m.argumentos).error.startsWith(QString::fromUtf8(m.error)))
            << leo_opciones_servidor(m.argumentos).error.toStdString();
    }
}

TEST(Parametros, AccessLayerSettingAndScriptName)
{
    // "BDE" maps to the same layer as "FDC", and an unknown code yields no layer at all.
    EXPECT_EQ(capa_de_dbd("ADO"), BDAdo);
    EXPECT_EQ(capa_de_dbd("SQL"), BDSqlConn);
    EXPECT_EQ(capa_de_dbd("FDC"), BDFireDac);
    EXPECT_EQ(capa_de_dbd("BDE"), BDFireDac);
    EXPECT_EQ(capa_de_dbd("XYZ"), std::nullopt);
    // Only SQL Server has its own table script; SQLite and PostgreSQL share the other one.
    EXPECT_EQ(script_de_tablas(Motor::SqlServer), QStringLiteral("tablasMICSql.txt"));
    EXPECT_EQ(script_de_tablas(Motor::Sqlite), QStringLiteral("tablasMICIB.txt"));
    EXPECT_EQ(script_de_tablas(Motor::Postgresql), QStringLiteral("tablasMICIB.txt"));
}

} // namespace
