// SPDX-License-Identifier: LicenseRef-Orvelina
// Cities and distances, banks and the old bank names.
#include "arnes.h"

#include "masterdata/bancos.h"
#include "masterdata/bancosviejos.h"
#include "masterdata/ciudades.h"

#include <cmath>
#include <limits>

namespace {

class CiudadesBancos : public BasesTest {};

// A route keeps one distance whichever way it was stored: storing the way
// back replaces it, and it is found both ways.
TEST_P(CiudadesBancos, ARouteKeepsOneDistanceFoundBothWays)
{
    Ciudades c(transporte());
    const struct {
        int origen, frontera, destino;
        double distancia;
    } guardadas[] = {{1, 3, 2, 120}, {2, 3, 1, 130.5}};
    for (const auto &g : guardadas) {
        c.GuardoDistanciaDosPuntos(g.origen, g.frontera, g.destino, g.distancia);
        SCOPED_TRACE(g.distancia);
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(1, 3, 2), g.distancia);
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(2, 3, 1), g.distancia);
        // Through another crossing, or between other places, there is none.
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(2, 4, 1), -1);
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(1, 3, 5), -1);
    }
    EXPECT_EQ(filas(transporte(), "select origen, destino from TR600113"), QStringList{"2|1"});
    // Where each way has a row of its own (kept by other software), each
    // way finds its own.
    ejecuto_sql(transporte(), "insert into TR600113 (origen, destino, frontera, distancia) values (1, 2, 3, 125)");
    EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(1, 3, 2), 125);
    EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(2, 3, 1), 130.5);
}

// Storing a distance replaces the one of the route in one step: when the
// new row is refused, the distance stored before is still there.
TEST_P(CiudadesBancos, ARefusedDistanceKeepsTheOneStoredBefore)
{
    // A table kept by other software, with a column of its own that a row
    // of this system cannot fill.
    ejecuto_sql(transporte(), "create table TR600113 (destino integer, origen integer, frontera integer, "
                              "distancia double precision, ruta varchar(10) not null)");
    ejecuto_sql(transporte(), "insert into TR600113 values (2, 1, 3, 120, 'R5')");
    Ciudades c(transporte());
    const struct {
        int origen, frontera, destino;
    } guardadas[] = {{1, 3, 2}, {2, 3, 1}}; // the route stored, and the way back
    for (const auto &g : guardadas) {
        EXPECT_THROW(c.GuardoDistanciaDosPuntos(g.origen, g.frontera, g.destino, 130), EDatabaseError);
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(1, 3, 2), 120) << g.origen << " " << g.destino;
    }
}

// A distance is a number: one that is not is refused in words before the
// route is touched, and a row whose distance is missing or not a number
// (left by other software) is no distance, the way back answering instead.
TEST_P(CiudadesBancos, ADistanceThatIsNotANumberIsNeitherStoredNorFound)
{
    Ciudades c(transporte());
    c.GuardoDistanciaDosPuntos(1, 3, 2, 120);
    for (const double d :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(d);
        try {
            c.GuardoDistanciaDosPuntos(1, 3, 2, d);
            ADD_FAILURE() << "stored";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("La distancia debe ser un número"));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(1, 3, 2), 120);
    }

    ejecuto_sql(transporte(), "insert into TR600113 (origen, destino, frontera) values (7, 8, 9)");
    ejecuto_sql(transporte(), "insert into TR600113 (origen, destino, frontera) values (4, 5, 6)");
    ejecuto_sql(transporte(), "insert into TR600113 (origen, destino, frontera, distancia) values (8, 7, 9, 95)");
    const struct {
        int origen, frontera, destino;
        double distancia;
    } casos[] = {{7, 9, 8, 95}, {8, 9, 7, 95}, {4, 6, 5, -1}, {5, 6, 4, -1}};
    for (const auto &k : casos)
        EXPECT_DOUBLE_EQ(c.DoyDistanciaDosPuntos(k.origen, k.frontera, k.destino), k.distancia)
            << k.origen << " " << k.destino;
}

TEST_P(CiudadesBancos, CitiesPerCountry)
{
    Ciudades c(transporte());
    const struct {
        const char *nombre;
        int pais;
        const char *iso;
    } ciudades[] = {{"SALTO", 858, "UYSTY"}, {"RIVERA", 858, "UYRVY"}, {"SALTO", 32, "ARSLA"}};
    for (const auto &x : ciudades) {
        c.inicializo();
        c.Nombre = x.nombre;
        c.Pais = x.pais;
        c.Codigo_ISO = x.iso;
        c.SalvoCiudad();
    }
    EXPECT_EQ(items_combo(c.CargoCombo(0)), (QStringList{"RIVERA", "SALTO", "SALTO"}));
    EXPECT_EQ(items_combo(c.CargoCombo(32)), QStringList{"SALTO"});
    EXPECT_TRUE(c.ciudad_existe("SALTO", 858, 2));
    EXPECT_FALSE(c.ciudad_existe("SALTO", 858, 1));
    EXPECT_FALSE(c.ciudad_existe("RIVERA", 32, 0));
    EXPECT_EQ(c.doy_Codigo_ISO(2), "UYRVY");
    EXPECT_EQ(c.doy_Codigo_Por_Pais_y_Nombre(32, "SALTO"), 3);
    EXPECT_EQ(c.Doy_nombre(9), QString());
    EXPECT_FALSE(c.CargoCiudad(9));
    EXPECT_EQ(c.Codigo, 0);
}

// The server refuses the city's data (a name longer than its column): the
// save fails and leaves no nameless city behind to show up in the lists,
// and the next save takes the code the refused one would have had.
TEST_P(CiudadesBancos, ARefusedCityLeavesNoRowBehind)
{
    // The name's width as the server checks it, on every engine.
    ejecuto_sql(transporte(), "create table TR600098 (codigo integer, pais integer, codigo_iso varchar(6), "
                              "nombre varchar(50) check (length(nombre) <= 50))");
    Ciudades c(transporte());
    auto salvo = [&c](const QString &nombre) {
        c.inicializo();
        c.Nombre = nombre;
        c.Pais = 858;
        c.SalvoCiudad();
        return c.Codigo;
    };
    EXPECT_THROW(salvo(QString(51, u'C')), EDatabaseError);
    EXPECT_EQ(c.Codigo, 0);
    EXPECT_EQ(filas(transporte(), "select codigo from TR600098"), QStringList());
    EXPECT_EQ(salvo("SALTO"), 1);
    EXPECT_EQ(filas(transporte(), "select codigo, nombre from TR600098"), QStringList{"1|SALTO"});
    EXPECT_EQ(items_combo(c.CargoCombo(0)), QStringList{"SALTO"});
}

// A city another workstation deleted since it was loaded is not reported as
// saved when nothing was stored.
TEST_P(CiudadesBancos, SavingACityDeletedElsewhereIsTold)
{
    Ciudades c(transporte());
    c.inicializo();
    c.Nombre = "SALTO";
    c.Pais = 858;
    c.SalvoCiudad();
    ASSERT_TRUE(c.CargoCiudad(1));
    ejecuto_sql(transporte(), "delete from TR600098");
    c.Nombre = "SALTO GRANDE";
    try {
        c.SalvoCiudad();
        ADD_FAILURE() << "reported as saved";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("La ciudad SALTO GRANDE fue eliminada desde otro puesto y no se guardó."));
    }
    EXPECT_EQ(filas(transporte(), "select codigo from TR600098"), QStringList());
}

TEST_P(CiudadesBancos, Banks)
{
    bancos b(aduana());
    for (const char *fila :
         {"205, 'CITIBANK', 'CITI', 10, 0", "1, 'BROU', 'REPUBLICA', 11, 1", "999, 'OTROS', 'OTROS', 0, 0"})
        ejecuto_sql(aduana(), QStringLiteral("insert into DUA00011 values (%1)").arg(fila));
    EXPECT_EQ(b.doy_nombre(0), QString());
    EXPECT_EQ(b.doy_nombre(205), "CITIBANK");
    EXPECT_EQ(b.doy_codigo("BROU"), 1);
    EXPECT_EQ(b.doy_codigo("brou"), 0);
    EXPECT_EQ(b.doy_codigo_brou("CITIBANK"), 10);
    EXPECT_EQ(b.doy_nombre_por_nombre2("REPUBLICA"), "BROU");
    EXPECT_EQ(items_combo(b.cargo_combo()), (QStringList{"BROU=1", "CITIBANK=205", "OTROS=999"}));
    EXPECT_EQ(seleccion(b.cargo_combo()), -1);
    EXPECT_EQ(items_combo(b.cargo_combo_2()), (QStringList{"CITI", "OTROS", "REPUBLICA"}));
    const orv::ListaCombo latu = b.cargo_combo_latu();
    EXPECT_EQ(items_combo(latu), QStringList{"BROU"});
    EXPECT_EQ(seleccion(latu), 0);
}

ORV_DB_TEST_SUITE(CiudadesBancos);

TEST(BancosViejos, TheOldNamesAsThePaymentsHoldThem)
{
    BancosViejos v;
    v.cargo();
    ASSERT_EQ(v.count(), 63);
    auto codigo = [&v](const QString &nombre) {
        for (int i = 0; i < v.count(); ++i)
            if (v.get_item(i).Nombre == nombre)
                return int(v.get_item(i).Codigo);
        return 0;
    };
    EXPECT_EQ(codigo("CITIBANK"), 205);
    EXPECT_EQ(codigo("OTROS BANCOS"), 999);
    EXPECT_EQ(codigo("CAOFA - COOPERATIVA DE CREDITO Y AHORRO OFICIALES "), 609);
    EXPECT_EQ(codigo(QString::fromUtf8("COMPAÑIA GENERAL DE NEGOCIOS (URUGUAY) S.A.I.F.E.")), 383);
    EXPECT_EQ(v.get_item(0).Nombre, "BANCO DE LA REPUBLICA ORIENTAL DEL URUGUAY");
    EXPECT_EQ(v.get_item(62).Nombre, "FUCAC- FEDERACION URUGUAYA DE COOPERATIVAS DE AHOR");
    EXPECT_TRUE(v.get_item(48).Nombre.startsWith("PRIMERA  COOPERATIVA"));
    // entries 57, 59, 61, 62, 63 are the 50-character cuts of 56, 55, 42, 49, 52; 60 is 59 without its blank
    for (const auto &[corto, largo] : {std::pair{57, 56}, {59, 55}, {61, 42}, {62, 49}, {63, 52}}) {
        SCOPED_TRACE(corto);
        EXPECT_EQ(v.get_item(corto - 1).Nombre, v.get_item(largo - 1).Nombre.left(50));
        EXPECT_EQ(v.get_item(corto - 1).Codigo, v.get_item(largo - 1).Codigo);
    }
    EXPECT_EQ(v.get_item(59).Nombre + " ", v.get_item(58).Nombre);
    for (int i : {52, 55, 56})
        EXPECT_EQ(v.get_item(i - 1).Nombre.size(), 60) << i;
}

} // namespace
