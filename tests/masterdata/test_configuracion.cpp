// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoicing settings row and the user's three printing flags.
#include "common/settings.h"
#include "masterdata/configuracion.h"
#include "tempregistry.h"
#include "testdb.h"

#include <stdexcept>

class ConfiguracionTest : public DbTest {
protected:
    TempRegistry registro;
};

TEST_P(ConfiguracionTest, AnEmptyTableGetsTheDefaultRowAndTheClerksFlagsStay)
{
    Configuracion creada(db()); // creates the table with one empty row
    exec(db(), "delete from CONFIG_FACT");
    TempRegistry::set(clave_programa(), "cantidadPorImporte", 1);
    TempRegistry::set(clave_programa(), "NoImprimirCeroEnLineas", 1);

    Configuracion c(db());
    c.concepto_obligatorio = true; // whatever the fields held is no stored setting
    c.cargo();
    EXPECT_EQ(c.nombre_empresa, "-");
    EXPECT_FALSE(c.concepto_obligatorio);
    EXPECT_EQ(scalar(db(), "select count(*) from CONFIG_FACT").toInt(), 1);
    EXPECT_EQ(scalar(db(), "select empresa from CONFIG_FACT").toString(), "-");
    EXPECT_EQ(scalar(db(), "select caractlinea from CONFIG_FACT").toInt(), 0);
    EXPECT_EQ(scalar(db(), "select concepto_oblig from CONFIG_FACT").toInt(), 0);
    // The user's printing flags are read, never reset to their defaults.
    EXPECT_TRUE(c.cantidadPorImporte);
    EXPECT_TRUE(c.NoImprimirCeroEnLineas);
    EXPECT_TRUE(leo_reg_bool("cantidadPorImporte"));
    EXPECT_TRUE(leo_reg_bool("NoImprimirCeroEnLineas"));
    EXPECT_EQ(c.numcopias(), 1);

    // A later load finds the row and changes nothing.
    Configuracion otra(db());
    otra.cargo();
    EXPECT_EQ(scalar(db(), "select count(*) from CONFIG_FACT").toInt(), 1);
    EXPECT_TRUE(otra.cantidadPorImporte);
}

TEST_P(ConfiguracionTest, RoundTrip)
{
    Configuracion c(db());
    c.cargo();
    EXPECT_EQ(c.nombre_empresa, ""); // the row made with the table
    c.nombre_empresa = "Agencia O'Higgins";
    c.concepto_obligatorio = true;
    c.concepto_valorNulo = true;
    c.AdendaMultiplePorDefecto = true;
    c.caractlinea = 80;
    c.EnvioRecibos = true;
    c.EnvioMail_Host = "smtp.example.com";
    c.EnvioMail_Port = 587;
    c.EnvioMail_Username = "recibos@example.com";
    c.EnvioMail_Password = "s3cr'et";
    c.EnvioMail_Remitente = "cobranzas@example.com";
    c.EnvioMail_Nombre = "Cobranzas";
    c.EnvioMail_cco = "copia@example.com";
    c.EnvioMail_valida_mail = true;
    c.cantidadPorImporte = true;
    c.NoImprimirCeroEnLineas = true;
    EXPECT_TRUE(c.salvo());
    EXPECT_TRUE(c.salvo());
    EXPECT_EQ(scalar(db(), "select count(*) from CONFIG_FACT").toInt(), 1);

    Configuracion l(db());
    l.cargo();
    EXPECT_EQ(l.nombre_empresa, "Agencia O'Higgins");
    EXPECT_TRUE(l.concepto_obligatorio);
    EXPECT_TRUE(l.concepto_valorNulo);
    EXPECT_TRUE(l.AdendaMultiplePorDefecto);
    EXPECT_EQ(l.caractlinea, 80);
    EXPECT_TRUE(l.EnvioRecibos);
    EXPECT_EQ(l.EnvioMail_Host, "smtp.example.com");
    EXPECT_EQ(l.EnvioMail_Port, 587);
    EXPECT_EQ(l.EnvioMail_Username, "recibos@example.com");
    EXPECT_EQ(l.EnvioMail_Password, "s3cr'et");
    EXPECT_EQ(l.EnvioMail_Remitente, "cobranzas@example.com");
    EXPECT_EQ(l.EnvioMail_Nombre, "Cobranzas");
    EXPECT_EQ(l.EnvioMail_cco, "copia@example.com");
    EXPECT_TRUE(l.EnvioMail_valida_mail);
    EXPECT_TRUE(l.cantidadPorImporte);
    EXPECT_FALSE(l.NoImprimirCeroEnCantidades);
    EXPECT_TRUE(l.NoImprimirCeroEnLineas);
    EXPECT_FALSE(l.tiene_impresion);
}

TEST_P(ConfiguracionTest, AFailedSaveIsReported)
{
    // A row that lost one of the columns the save writes.
    Configuracion c(db());
    exec(db(), "alter table CONFIG_FACT drop column mail_copia");
    c.nombre_empresa = "X";
    // The printing flags of this workstation are part of what is not saved:
    // amounts would otherwise be read as unit prices from now on.
    TempRegistry::set(clave_programa(), "cantidadPorImporte", 0);
    c.cantidadPorImporte = true;
    c.NoImprimirCeroEnLineas = true;
    EXPECT_FALSE(c.salvo());
    EXPECT_EQ(scalar(db(), "select empresa from CONFIG_FACT").toString(), "");
    c.cargo_regWindows();
    EXPECT_FALSE(c.cantidadPorImporte);
    EXPECT_FALSE(c.NoImprimirCeroEnLineas);
    // Loading needs every column it reads.
    EXPECT_THROW(c.cargo(), std::exception);
}

TEST_P(ConfiguracionTest, PrintingFlagsReadTrueOnlyForOne)
{
    Configuracion c(db());
    struct Caso {
        int valor;
        bool leido;
    } casos[] = {{1, true}, {2, false}, {0, false}};
    for (const Caso &caso : casos) {
        TempRegistry::set(clave_programa(), "cantidadPorImporte", caso.valor);
        c.cargo_regWindows();
        EXPECT_EQ(c.cantidadPorImporte, caso.leido) << caso.valor;
    }
}

TEST_P(ConfiguracionTest, RutAnswers)
{
    Configuracion c(db());
    EXPECT_EQ(c.ruc(), "");
    c.fuente_rut = [] { return QString("219999990017"); };
    EXPECT_EQ(c.ruc(), "219999990017");
    c.fuente_rut = []() -> QString { throw std::runtime_error("sin configuracion"); };
    EXPECT_EQ(c.ruc(), "");
}

ORV_DB_TEST_SUITE(ConfiguracionTest);
