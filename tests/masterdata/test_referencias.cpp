// SPDX-License-Identifier: LicenseRef-Orvelina
// Countries, document types, sale conditions, transport modes and operative
// places of the customs reference database.
#include "arnes.h"

#include "masterdata/condicion.h"
#include "masterdata/lugar_operativo.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_doc.h"
#include "masterdata/tipo_doc_personal.h"
#include "masterdata/tipo_transp.h"

namespace {

// Every test here works on the customs reference database aduana() that the fixture provides.
class Referencias : public BasesTest {};

TEST_P(Referencias, CountryLookups)
{
    // The object is built before the rows go in, and the lookups below still see them. DUA00007's
    // columns run codigo, nombre, region, tipo, codigo_latu, then a prefix and a two-letter code.
    paises p(aduana());
    ejecuto_sql(aduana(), "insert into DUA00007 values (858, 'URUGUAY', 1, 1, 10, 'UY-', 'UY')");
    ejecuto_sql(aduana(), "insert into DUA00007 values (76, 'BRASIL', 2, 1, 0, 'BR-', 'BR')");
    ejecuto_sql(aduana(), "insert into DUA00007 values (32, 'ARGENTINA', 1, 2, 20, 'AR-', 'AR')");
    EXPECT_EQ(p.doy_codigo("URUGUAY"), 858);
    EXPECT_EQ(p.doy_codigo("Uruguay"), 0);
    for (int codigo : {858, 76, 1}) {
        SCOPED_TRACE(codigo);
        // Both methods must agree, including on code 1, which has no row.
        EXPECT_EQ(p.doy_codigo_pais(codigo), p.doy_codigo_pais_DGI(codigo));
    }
    EXPECT_EQ(p.doy_codigo_pais(858), "UY");
    EXPECT_EQ(p.doy_codigo_pais(1), QString());
    // 76 is the row inserted with region 2; 858 has region 1, and code 1 has no row.
    EXPECT_TRUE(p.es_oriente(76));
    EXPECT_FALSE(p.es_oriente(858));
    EXPECT_FALSE(p.es_oriente(1));
    // LATU codes are looked up both ways: 20 gives ARGENTINA, and URUGUAY gives 10.
    EXPECT_EQ(p.doy_nombre_latu(20), "ARGENTINA");
    EXPECT_EQ(p.doy_codigo_latu("URUGUAY"), 10);
    EXPECT_EQ(p.doy_cod_latu_por_cod(32), 20);
    EXPECT_EQ(p.doy_prefijo(76), "BR-");
    EXPECT_EQ(p.doy_codigo_por_prefijo("AR-"), 32);
    EXPECT_THROW(p.doy_codigo_por_pais("UY"), EDatabaseError); // a column the table lacks
}

TEST_P(Referencias, CountryCombosAndCompletion)
{
    paises p(aduana());
    // Only five columns are named, so these rows have no prefix and no two-letter code.
    ejecuto_sql(aduana(),
                "insert into DUA00007 (codigo, nombre, region, tipo, codigo_latu) values (858, 'Uruguay', 1, 1, 10)");
    ejecuto_sql(aduana(),
                "insert into DUA00007 (codigo, nombre, region, tipo, codigo_latu) values (32, 'ARGENTINA', 2, 2, 0)");
    const orv::ListaCombo todos = p.cargo_combo();
    // Name order puts ARGENTINA before "Uruguay", each shown as "name=code".
    EXPECT_EQ(items_combo(todos), (QStringList{"ARGENTINA=32", "Uruguay=858"}));
    EXPECT_FALSE(todos.limpiar); // added after what the combo has
    const orv::ListaCombo tipo1 = p.cargo_combo_tipo_1();
    // Only the tipo 1 row comes, its stored name "Uruguay" upper-cased, and the combo is cleared
    // first.
    EXPECT_EQ(items_combo(tipo1), QStringList{"URUGUAY"});
    EXPECT_TRUE(tipo1.limpiar);
    EXPECT_EQ(items_combo(p.cargo_combo_region(2)), QStringList{"ARGENTINA"});
    EXPECT_EQ(p.cargo_combo_region(0).items.size(), 2);
    const orv::ListaCombo latu = p.cargo_combo_latu();
    // Only the row with a nonzero codigo_latu comes, with its name as stored.
    EXPECT_EQ(items_combo(latu), QStringList{"Uruguay"});
    EXPECT_FALSE(latu.limpiar);

    // Completion matches a leading part regardless of case and returns the stored name; no match,
    // or an empty text, gives nullopt.
    EXPECT_EQ(p.Pais("arg"), QString("ARGENTINA"));
    EXPECT_EQ(p.Pais("Uru"), QString("Uruguay"));
    EXPECT_EQ(p.Pais("CHILE"), std::nullopt);
    EXPECT_EQ(p.Pais(""), std::nullopt);
}

TEST_P(Referencias, DocumentTypes)
{
    tipo_doc t(aduana());
    ejecuto_sql(aduana(), "insert into DUA00006 values (0, 'INTERNO', '0')");
    ejecuto_sql(aduana(), "insert into DUA00006 values (2, 'RUT', '2')");
    ejecuto_sql(aduana(), "insert into DUA00006 values (3, 'PASAPORTE', '5')");
    // DUA00006 holds a code, a name and a DGI code, and the combo lists all three rows in code
    // order.
    EXPECT_EQ(items_combo(t.cargo_combo()), (QStringList{"INTERNO=0", "RUT=2", "PASAPORTE=3"}));
    EXPECT_EQ(items_combo(t.cargo_combo_sin_interno()), (QStringList{"RUT=2", "PASAPORTE=3"}));
    // The DGI code is the third column's text, "5", not the row's code 3.
    EXPECT_EQ(t.doy_codigo_DGI(3), "5");
    EXPECT_EQ(t.doy_nombre("2"), "RUT");
    EXPECT_EQ(t.doy_codigo("PASAPORTE"), 3);
}

TEST_P(Referencias, PersonalDocumentTypesPerCountry)
{
    Tipo_Doc_Personal t(aduana());
    t.Nombre = "CEDULA";
    t.Cod_Pais = 858;
    t.Cod_Doc = "CI";
    // The first save of a new record returns the code it was given, 1 in an empty table.
    const int cedula = t.salvo();
    EXPECT_EQ(cedula, 1);
    t.Nombre = "CEDULA 2";
    EXPECT_EQ(t.salvo(), cedula); // a loaded record saves under its own code
    EXPECT_EQ(t.doy_cod_doc_por_codigo(cedula), "CI");
    EXPECT_EQ(t.doy_codigo_por_cod_doc("CI"), cedula);
    // Lookups by name also need the country: this record was saved under 858, so 32 finds nothing.
    EXPECT_EQ(t.doy_codigo("CEDULA 2", 32), 0);
    t.inicializo();
    EXPECT_EQ(t.Id(), 0);
    // Code 99 has no row, so loading it fails and leaves the fields empty.
    EXPECT_FALSE(t.Cargo(99));
    EXPECT_EQ(t.Nombre, QString());
    // A country with no document types still gives one blank item.
    EXPECT_EQ(items_combo(t.cargo_combo(32)), QStringList{""});
}

TEST_P(Referencias, SaleConditionsValidOnADay)
{
    condicion c(aduana());
    // From the seed: up to 2011-01-11 there are 16 conditions. From 2011-01-12 there are 11, with
    // CYS, DAF, DDU, DEQ and DES gone and DAP and DAT still present. On 1995-12-31 there are none.
    const struct {
        QDate dia;
        int cuantas;
        QStringList algunas;
        QStringList ausentes;
    } dias[] = {
        {QDate(2011, 1, 10), 16, {"CYS", "DAP", "DAT"}, {}},
        {QDate(2011, 1, 11), 16, {"DES"}, {}},
        {QDate(2011, 1, 12), 11, {"DAP", "DAT", "EXW"}, {"CYS", "DAF", "DDU", "DEQ", "DES"}},
        {QDate(2026, 3, 1), 11, {"DAP", "DAT"}, {"CYS"}},
        {QDate(1995, 12, 31), 0, {}, {}},
    };
    for (const auto &d : dias) {
        SCOPED_TRACE(d.dia.toString(Qt::ISODate).toStdString());
        const QStringList items = items_combo(c.cargo_combo(d.dia));
        EXPECT_EQ(items.size(), d.cuantas);
        for (const QString &s : d.algunas)
            EXPECT_TRUE(items.contains(s)) << s.toStdString();
        for (const QString &s : d.ausentes)
            EXPECT_FALSE(items.contains(s)) << s.toStdString();
    }
}

TEST_P(Referencias, SaleConditionFlags)
{
    condicion c(aduana());
    const struct {
        const char *cond;
        bool hay, seguro, flete, gastos;
    } casos[] = {{"EXW", true, true, true, true},
                 {"CFR", true, true, false, false},
                 {"CIF", true, false, false, false},
                 {"XXX", false, false, false, false}};
    // Loading EXW first sets every flag, so the XXX case shows that a miss clears them.
    c.cargo("EXW");
    for (const auto &k : casos) {
        SCOPED_TRACE(k.cond);
        EXPECT_EQ(c.cargo(k.cond), k.hay);
        EXPECT_EQ(c.seguro, k.seguro);
        EXPECT_EQ(c.flete, k.flete);
        EXPECT_EQ(c.gastos, k.gastos);
    }
    // After the XXX miss the name still holds CIF, the last condition found.
    EXPECT_EQ(c.nombre, "CIF"); // an absent condition leaves the name
    EXPECT_THROW(c.doy_signo("CIF"), EDatabaseError);
}

TEST_P(Referencias, SaleConditionsAreSeededOnlyOnce)
{
    condicion primera(aduana());
    // The first object seeded the table; every row but CIF is deleted before a second object is
    // built.
    ejecuto_sql(aduana(), "delete from D0000026 where condicion <> 'CIF'");
    condicion otra(aduana());
    // The second object does not seed again, so only CIF remains.
    EXPECT_EQ(filas(aduana(), "select condicion from D0000026"), QStringList{"CIF"});
}

TEST_P(Referencias, TransportModeCombos)
{
    tipo_transp t(aduana());
    // DUA00003 rows carry a code, a name and two flags, and each filtered combo checks one flag.
    ejecuto_sql(aduana(), "insert into DUA00003 values (1, 'CARRETERO', 1, 1)");
    ejecuto_sql(aduana(), "insert into DUA00003 values (2, 'MARITIMO', 0, 0)");
    ejecuto_sql(aduana(), "insert into DUA00003 values (3, 'FERROVIARIO', 0, 1)");
    const orv::ListaCombo todos = t.cargo_combo(false);
    EXPECT_EQ(items_combo(todos), (QStringList{"CARRETERO", "MARITIMO", "FERROVIARIO"}));
    EXPECT_EQ(seleccion(todos), -1);
    const orv::ListaCombo costo = t.cargo_combo(true);
    // With true, only rows whose first flag is 1 come, and a single item is selected.
    EXPECT_EQ(items_combo(costo), QStringList{"CARRETERO"});
    EXPECT_EQ(seleccion(costo), 0);
    EXPECT_EQ(items_combo(t.cargo_combo_orvelina()), (QStringList{"CARRETERO", "FERROVIARIO"}));
}

TEST_P(Referencias, OperativePlacesAndPrintType)
{
    lugar_operativo l(aduana());
    ejecuto_sql(aduana(), "insert into TR600099 values (1, 'PUERTO', 'P01', 7)");
    // No row has 8 in its last column, so the combo is empty and is still cleared.
    const orv::ListaCombo otra = l.cargo_combo(8);
    EXPECT_TRUE(otra.items.isEmpty());
    EXPECT_TRUE(otra.limpiar);
    EXPECT_EQ(items_combo(l.cargo_combo(7)), QStringList{"PUERTO"});
    EXPECT_EQ(l.doy_codigo_dna(1), "P01");
    // This single IMPTE010 row gives print type 5 for keys 1, 2, 7 from 20240101 to 20240131.
    ejecuto_sql(aduana(), "insert into IMPTE010 values (1, 2, 7, '20240101', '20240131', 5)");
    const struct {
        QDate dia;
        int tipo;
    } dias[] = {{QDate(2024, 1, 1), 5}, {QDate(2024, 1, 31), 5}, {QDate(2023, 12, 31), 0}, {QDate(2024, 2, 1), 0}};
    for (const auto &d : dias)
        EXPECT_EQ(l.doy_tipo_impresion(1, 2, 7, d.dia), d.tipo) << d.dia.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(l.doy_tipo_impresion(1, 2, 8, QDate(2024, 1, 5)), 0);
}

ORV_DB_TEST_SUITE(Referencias);

} // namespace
