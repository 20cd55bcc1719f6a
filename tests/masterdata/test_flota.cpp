// SPDX-License-Identifier: LicenseRef-Orvelina
// Drivers, owners, semi-trailers and trucks: what each adds to the pattern.
#include "arnes.h"

#include "masterdata/camiones.h"
#include "masterdata/chofer.h"
#include "masterdata/paises.h"
#include "masterdata/propietarios.h"
#include "masterdata/semis.h"
#include "masterdata/tipo_doc_personal.h"
#include "masterdata/tipo_transp.h"

#include <QLocale>

#include <functional>

namespace {

// Tests for drivers, owners, semi-trailers and trucks, kept in the transport database, with
// countries, document types and transport types read from the customs database. Each test builds
// records through the classes' own inicializo, salvo and cargo calls, then checks them through
// lookups, the rows left in the tables, or the "|"-joined rows of their lists. vinculo hands a
// record the lookup objects its lists use to show names in place of codes. The chofer_nuevo and
// propietario_nuevo helpers clear the record first, so each call files a new row instead of saving
// over the one loaded before.
class Flota : public BasesTest {
protected:
    // Returns Codigo, with a capital C for chofer, where the other classes use codigo; the code
    // comes from the record after salvo has filed it.
    int chofer_nuevo(chofer &c, const QString &nombre, const QString &doc = QString())
    {
        c.inicializo();
        c.nombre = nombre;
        c.nro_doc = doc;
        c.salvo();
        return c.Codigo;
    }
    int propietario_nuevo(propietarios &p, const QString &nombre)
    {
        p.inicializo();
        p.nombre = nombre;
        p.salvo();
        return p.codigo;
    }
};

TEST_P(Flota, DriverCodeContinuesAfterTheHighest)
{
    chofer c(transporte());
    // Only one row exists, with code 41, so a result of 42 shows the new code is the highest plus
    // one, not the row count plus one.
    ejecuto_sql(transporte(), "insert into TR600028 (codigo, nombre) values (41, 'X')");
    EXPECT_EQ(chofer_nuevo(c, "Y"), 42);
}

TEST_P(Flota, DriverLookupByNameTrimsAndUpperCasesOnlyAToZ)
{
    chofer c(transporte());
    // Lookup trims the name and upper-cases a to z only: " abc " becomes "ABC" and matches; "abd"
    // becomes "ABD" and misses the stored "Abd"; "niño" becomes "NIñO", which matches as stored,
    // while "NIÑO" does not.
    const int abc = chofer_nuevo(c, "ABC");
    chofer_nuevo(c, "Abd");
    const int nino = chofer_nuevo(c, "NIñO");
    EXPECT_EQ(c.doy_codigo(" abc "), abc);
    EXPECT_EQ(c.doy_codigo("abd"), 0);     // stored as Abd: only upper-case names are found
    EXPECT_EQ(c.doy_codigo("niño"), nino); // ñ stays as typed
    EXPECT_EQ(c.doy_codigo("NIÑO"), 0);
}

TEST_P(Flota, LoadingAnAbsentDriverByNameLeavesTheRecord)
{
    chofer c(transporte());
    const int k = chofer_nuevo(c, "ANA");
    ASSERT_TRUE(c.cargo(k));
    // A failed load by name leaves the record that was loaded before it untouched, as the next
    // checks show.
    EXPECT_FALSE(c.CargoPorNombre("NADIE"));
    EXPECT_EQ(c.Codigo, k);
    EXPECT_EQ(c.nombre, "ANA");
    EXPECT_TRUE(c.CargoPorNombre("ANA"));
}

// The search list ignores case alike on both engines and takes "%" and "_"
// as typed characters.
TEST_P(Flota, DriverSearchListMatchesFragmentsWithoutCase)
{
    chofer c(transporte());
    chofer_nuevo(c, "GOMEZ", "1234567");
    chofer_nuevo(c, "Alvarez", "7654321");
    chofer_nuevo(c, "PEREZ_50%", "555");
    // Rows carry the unchecked marker "[ ]", then the fields joined by "|". The documents are kept
    // apart from the names so a document fragment cannot match a name.
    const QString alvarez = "[ ] Alvarez||||7654321|", gomez = "[ ] GOMEZ||||1234567|", perez = "[ ] PEREZ_50%||||555|";
    const struct {
        const char *nombre, *documento;
        QStringList esperado;
    } casos[] = {
        {"", "", {alvarez, gomez, perez}},
        {"ez", "", {alvarez, gomez, perez}},
        {"ALV", "", {alvarez}},
        {"", "456", {gomez}},
        {"go", "765", {}},
        {"%", "", {perez}},
        {"_", "", {perez}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.nombre) + "/" + caso.documento);
        EXPECT_EQ(items_lista(c.listaPorNombreDocumento(caso.nombre, caso.documento)), caso.esperado);
    }
}

TEST_P(Flota, DriverAndOwnerListsNameCountryAndDocumentType)
{
    paises pa(aduana());
    Tipo_Doc_Personal td(aduana());
    // The country is written straight into the customs table, so the exported row can show URUGUAY
    // in place of 858.
    ejecuto_sql(aduana(), "insert into DUA00007 (codigo, nombre) values (858, 'URUGUAY')");
    td.Nombre = "CEDULA";
    td.Cod_Pais = 858;
    // For this class salvo returns the new code, which the driver and owner then use as their
    // document type.
    const int cedula = td.salvo();

    chofer c(transporte());
    c.vinculo(&pa, &td);
    c.inicializo();
    c.nombre = "ANA";
    c.direccion = " CALLE 1 ";
    c.pais = 858;
    c.tipo_doc = cedula;
    c.nro_doc = "123 ";
    c.telefono1 = "099";
    c.salvo();
    // Exported rows carry the checked marker "[x]", and the stored address and number come back
    // trimmed: " CALLE 1 " becomes "CALLE 1" and "123 " becomes "123".
    EXPECT_EQ(items_lista(c.listaParaExportar()), QStringList{"[x] ANA|CALLE 1|URUGUAY|CEDULA|123|099"});

    propietarios p(transporte());
    p.vinculo(&pa, &td);
    p.nombre = "DUEÑO";
    p.pais = 858;
    p.tipo_doc = cedula;
    p.tipo_doc_rep = cedula;
    p.rol = "R1";
    p.salvo();
    // The owner list has more columns than the driver list; the representative's document type
    // also shows as CEDULA, and fields left unset show empty.
    EXPECT_EQ(items_lista(p.listaParaExportar()), QStringList{"[x] DUEÑO||URUGUAY|CEDULA||CEDULA|||||||R1"});
}

// Two owners may share a name: deleting "the owner of that name" deletes
// the one the name finds, not both.
TEST_P(Flota, DeletingAnOwnerByNameKeepsItsNamesake)
{
    propietarios p(transporte());
    const int primero = propietario_nuevo(p, "TRANSPORTES SA");
    const int segundo = propietario_nuevo(p, "TRANSPORTES SA");
    // Both owners share the name; with one row left, the two loads must give different results, so
    // exactly one of them was deleted.
    p.bajo("TRANSPORTES SA");
    EXPECT_EQ(filas(transporte(), "select count(*) from TR600006"), QStringList{"1"});
    EXPECT_NE(p.cargo(primero), p.cargo(segundo));
    // A name that no owner has deletes nothing.
    p.bajo("NADIE");
    EXPECT_EQ(filas(transporte(), "select count(*) from TR600006"), QStringList{"1"});
}

TEST_P(Flota, OwnerChecksAndClearing)
{
    propietarios p(transporte());
    const int a = propietario_nuevo(p, "A");
    const int b = propietario_nuevo(p, "B");
    // The second argument is the code to leave out of the check: A is found under a different
    // code, not under its own, and 0 leaves no code out.
    EXPECT_TRUE(p.existe_nombre("A", b));
    EXPECT_FALSE(p.existe_nombre("A", a));
    EXPECT_TRUE(p.existe_nombre("A", 0));
    EXPECT_TRUE(p.cargo_propietario("B"));
    EXPECT_EQ(p.codigo, b);
    p.email = "x@y";
    // inicializo clears the code and every text field, email included.
    p.inicializo();
    EXPECT_EQ(p.codigo, 0);
    EXPECT_TRUE(p.nombre.isEmpty() && p.email.isEmpty() && p.rol.isEmpty());
}

TEST_P(Flota, SemiTrailerPlates)
{
    semis s(transporte());
    s.matricula = "ABC123";
    s.salvo();
    // Plate lookup does not trim: "ABC123 " misses, and blanks alone give 0.
    EXPECT_EQ(s.doy_codigo("   "), 0);
    EXPECT_EQ(s.doy_codigo("ABC123 "), 0);
    EXPECT_EQ(s.doy_codigo("ABC123"), s.codigo);
    // existe leaves the given code out, like existe_nombre for owners.
    EXPECT_TRUE(s.existe(0, "ABC123"));
    EXPECT_FALSE(s.existe(s.codigo, "ABC123"));

    const struct {
        const char *texto;
        bool valida;
        const char *arreglada;
    } placas[] = {
        {"ABC123", true, "ABC123"},     {"abc123", false, "ABC123"}, {"ABC 123", false, "ABC123"}, {"", true, ""},
        {" abc 123 ", false, "ABC123"}, {"xyz-12", false, "XYZ12"},  {"ÑANDÚ1", false, "AND1"},
    };
    for (const auto &p : placas) {
        SCOPED_TRACE(p.texto);
        EXPECT_EQ(semis::verifica_matricula(QString::fromUtf8(p.texto)), p.valida);
        EXPECT_EQ(semis::arreglo_matricula(QString::fromUtf8(p.texto)), p.arreglada);
    }
}

TEST_P(Flota, LoadingASemiTrailerClearsTheRecordFirst)
{
    semis s(transporte());
    s.matricula = "S1";
    s.marca = "M";
    s.arrastre = 12.5;
    s.salvo();
    const int k = s.codigo;
    s.inicializo();
    s.matricula = "S2";
    s.salvo();
    ASSERT_TRUE(s.cargo(k));
    EXPECT_EQ(s.marca, "M");
    EXPECT_DOUBLE_EQ(s.arrastre, 12.5);
    // The failed load still cleared the record, so no field of the plate loaded before it remains.
    EXPECT_FALSE(s.cargo(999));
    EXPECT_EQ(s.codigo, 0);
    EXPECT_TRUE(s.matricula.isEmpty());
}

TEST_P(Flota, TruckWithoutExpiryKeepsTheZeroDate)
{
    camiones c(transporte());
    EXPECT_EQ(c.doy_matricula(0), QString());
    c.inicializo();
    c.matricula = "T1";
    c.salvo();
    // A truck saved without an expiry stores the day number 18991230.
    EXPECT_EQ(filas(transporte(), "select vencimiento_seguro from TR600005"), QStringList{"18991230"});
    // The value set here is overwritten by the load, which shows the zero date comes back from the
    // row and does not stay from memory.
    c.vencimientoSeguro = QDateTime(QDate(2030, 1, 2), QTime(10, 0));
    ASSERT_TRUE(c.cargo(c.codigo));
    EXPECT_EQ(c.vencimientoSeguro, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    c.vencimientoSeguro = QDateTime(QDate(2030, 1, 2), QTime(0, 0));
    c.salvo();
    ASSERT_TRUE(c.cargo(c.codigo));
    EXPECT_EQ(c.vencimientoSeguro.date(), QDate(2030, 1, 2));
}

TEST_P(Flota, TruckListsNameOwnerSemiAndDriver)
{
    propietarios p(transporte());
    semis s(transporte());
    chofer ch(transporte());
    camiones c(transporte());
    c.vinculo(&p, &s, &ch);
    const int dueno = propietario_nuevo(p, "DUEÑO");
    const int chofer1 = chofer_nuevo(ch, "PEDRO");
    s.matricula = "SEMI1";
    s.salvo();
    const QDate vence(2030, 1, 2);
    // Saved as ZZ9 and then AA1, yet listed with AA1 first, so the list is ordered by plate.
    for (const char *placa : {"ZZ9", "AA1"}) {
        c.inicializo();
        c.matricula = placa;
        c.propietario = dueno;
        c.acoplado = s.codigo;
        c.chofer = chofer1;
        c.marca = "VOLVO";
        c.ano = 2020;
        c.chassis = " CH ";
        c.arrastre = 1.5;
        c.nroSeguro = "P-1";
        c.vencimientoSeguro = vence.startOfDay();
        c.salvo();
    }
    // The chassis " CH " comes back trimmed, and the decimal columns show three decimals, such as
    // 1.500.
    const QString fila = "|DUEÑO|VOLVO||2020|CH|SEMI1|PEDRO|1.500|0.000|0.000|P-1";
    EXPECT_EQ(items_lista(c.listaParaExportar()), (QStringList{"[x] AA1" + fila, "[x] ZZ9" + fila}));

    // The filtered list adds the expiry date in the current locale's short format and shows its
    // rows unchecked.
    const QString fecha = "|" + QLocale().toString(vence, QLocale::ShortFormat);
    const struct {
        const char *dueno, *placa;
        QStringList esperado;
    } filtros[] = {
        {"", "", {"[ ] AA1" + fila + fecha, "[ ] ZZ9" + fila + fecha}},
        {"DUEÑO", "ZZ9", {"[ ] ZZ9" + fila + fecha}},
        {"NADIE", "", {}},
    };
    for (const auto &f : filtros) {
        SCOPED_TRACE(f.dueno);
        EXPECT_EQ(items_lista(c.listaCamionesPorPropietario(QString::fromUtf8(f.dueno), f.placa)), f.esperado);
    }

    // Clearing a driver or an owner from every truck.
    c.elimino_chofer(chofer1);
    c.eliminar_propietario(dueno);
    EXPECT_EQ(filas(transporte(), "select distinct chofer, propietario from TR600005"), QStringList{"0|0"});
}

TEST_P(Flota, SemiTrailerListsNameOwnerAndType)
{
    propietarios p(transporte());
    tipo_transp t(aduana());
    semis s(transporte());
    s.vinculo(&p, &t);
    // Type 4 is written into the customs database so the semi-trailer's row shows SEMIRREMOLQUE.
    ejecuto_sql(aduana(), "insert into DUA00003 (codigo, nombre) values (4, 'SEMIRREMOLQUE')");
    s.matricula = "S1";
    s.propietario = propietario_nuevo(p, "P1");
    s.tipo = 4;
    s.vol_carga = 80;
    s.salvo();
    EXPECT_EQ(items_lista(s.listaParaExportar()), QStringList{"[x] S1|P1|||0||SEMIRREMOLQUE|0.000|0.000|80.000"});
    EXPECT_EQ(items_lista(s.listaSemiPorPropietario("P1", "")),
              QStringList{"[ ] S1|P1|||0||SEMIRREMOLQUE|0.000|0.000|80.000"});
    // A plate that no semi-trailer has lists nothing, even with no owner filter.
    EXPECT_TRUE(s.listaSemiPorPropietario("", "OTRA").isEmpty());
    s.eliminar_propietario(s.propietario);
    EXPECT_EQ(filas(transporte(), "select propietario from TR600011"), QStringList{"0"});
}

// A vehicle without an owner holds owner 0: a name that no owner has lists
// nothing, not the vehicles that have no owner.
TEST_P(Flota, VehiclesWithoutOwnerAreNotListedUnderAnUnknownOwner)
{
    propietarios p(transporte());
    camiones c(transporte());
    semis s(transporte());
    // Only the owner lookup is given; the lists read here take only the plate column.
    c.vinculo(&p, nullptr, nullptr);
    s.vinculo(&p, nullptr);
    const int dueno = propietario_nuevo(p, "DUEÑO");
    for (const auto &[placa, propietario] : {std::pair{"CON1", dueno}, std::pair{"SIN1", 0}}) {
        c.inicializo();
        c.matricula = placa;
        c.propietario = propietario;
        c.salvo();
        s.inicializo();
        s.matricula = placa;
        s.propietario = propietario;
        s.salvo();
    }
    // Takes the first text of each row, the plate.
    auto placas = [](const orv::FilasLista &lista) {
        QStringList r;
        for (const orv::FilaLista &f : lista)
            r << f.textos.value(0);
        return r;
    };
    const struct {
        const char *dueno;
        QStringList placas;
    } filtros[] = {{"DUEÑO", {"CON1"}}, {"NADIE", {}}, {"", {"CON1", "SIN1"}}};
    for (const auto &f : filtros) {
        SCOPED_TRACE(f.dueno);
        EXPECT_EQ(placas(c.listaCamionesPorPropietario(QString::fromUtf8(f.dueno), QString())), f.placas);
        EXPECT_EQ(placas(s.listaSemiPorPropietario(QString::fromUtf8(f.dueno), QString())), f.placas);
    }
}

// A truck, semi-trailer, driver or owner whose data the engine refuses is
// not saved at all: no row without its data stays behind under the code it
// reserved, and the next save reserves a code again.
TEST_P(Flota, ARecordWhoseDataCannotBeStoredLeavesNoBareRow)
{
    // On an engine that does not enforce the varchar length, the save succeeds and the whole text
    // is kept.
    const QString largo(300, u'X'); // more than the column holds
    camiones c(transporte());
    semis s(transporte());
    chofer ch(transporte());
    propietarios p(transporte());
    c.matricula = "T1";
    s.matricula = "S1";
    const struct {
        const char *tabla, *columna;
        QString *texto;
        // Each case carries its own save call and a pointer to the record's code, so one loop
        // covers all four classes.
        std::function<void()> salvo;
        const int *codigo;
    } casos[] = {
        {"TR600005", "marca", &c.marca, [&] { c.salvo(); }, &c.codigo},
        {"TR600011", "marca", &s.marca, [&] { s.salvo(); }, &s.codigo},
        {"TR600028", "nombre", &ch.nombre, [&] { ch.salvo(); }, &ch.Codigo},
        {"TR600006", "nombre", &p.nombre, [&] { p.salvo(); }, &p.codigo},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tabla);
        const QString select = QStringLiteral("select %1 from %2").arg(k.columna, k.tabla);
        *k.texto = largo;
        bool grabado = true;
        try {
            k.salvo();
        } catch (const std::exception &) {
            grabado = false;
        }
        if (grabado) { // an engine that holds the whole text
            EXPECT_EQ(filas(transporte(), select), QStringList{largo});
            continue;
        }
        EXPECT_EQ(filas(transporte(), select), QStringList());
        // The code stays 0 after the refusal, so the next save reserves one again.
        EXPECT_EQ(*k.codigo, 0);
        *k.texto = QStringLiteral("CORTO");
        // The retry leaves the single row CORTO, so the refused save left no row behind.
        k.salvo();
        EXPECT_EQ(filas(transporte(), select), QStringList{"CORTO"});
    }
}

ORV_DB_TEST_SUITE(Flota);

} // namespace
