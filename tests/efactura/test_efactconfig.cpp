// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactdbtest.h"
#include "fallaensentencia.h"
#include "scripteddialogs.h"

#include "common/error.h"
#include "common/settings.h"
#include "data/timpquery.h"
#include "efactura/efactconfig.h"
#include "efactura/esobre.h"
#include "efactura/servicioefactura.h"
#include "efactura/tipos_doc_dgi.h"

#include <QTemporaryDir>

namespace {

using Route = FakeEfactService::Route;

// The columns of DGI00004 a fresh database leaves empty.
const char *const kColumnasVacias[] = {
    "nombre",       "razon_social", "direccion",   "ciudad",         "departamento",     "sucursal",
    "cp",           "dirPdf",       "tiempo",      "separa",         "ambiente",         "gen_email",
    "TipoDocEmail", "imprdescrec",  "envia_recep", "ajustar_adenda", "dirrec",           "anchoRenglon",
    "dirrem",       "igncerocant",  "ignceroval",  "agregaretlista", "sucursalParaCae",  "declararRecibos",
    "imprimeguion", "nombreemail",  "hostemail",   "puerto",         "cuentamail",       "usermail",
    "passmail",     "cc",           "bcc",         "seguridadmail",  "usoseguridadmail", "addfonts",
    "textoproforma"};

// Appends one branch row with no mark and an empty data value. The texts follow the column order
// that salvo_sucursales stores and cargo_sucursales gives back: id, name, commerce code, terminal
// code, branch code, data alias, invoicing alias and address.
void agrego_sucursal(orv::FilasLista &lv, const QStringList &textos)
{
    lv << orv::FilaLista{textos, orv::Marca::Ninguna, {}};
}

} // namespace

// Empty fixture. Each TEST_P below is instantiated by ORV_DB_TEST_SUITE further down, and
// EfactDbTest supplies db(), the fake service ws and the query helpers filas, cuenta and scalar.
class EfactConfigTest : public EfactDbTest {};

TEST_P(EfactConfigTest, FreshDatabaseGetsTheRowAndEveryTable)
{
    Tipos_Doc_DGI tipos(db());
    // The constructor alone creates DGI00004 with its single row and the list tables. No cargo()
    // is needed for the checks that follow.
    efactConfig cfg(db(), &tipos);

    // The stored host is the fake service's base address, not a value held in the row beforehand.
    // Numbering and mail authentication both start at 1, and rut is stored as 0.
    EXPECT_EQ(filas("select rut, host, numera, autenticacion from DGI00004"),
              QStringList{"0|" + ws->baseUrl() + "|1|1"});
    EXPECT_DOUBLE_EQ(scalar(db(), "select sizeCmBase from DGI00004").toDouble(), 7.12);
    EXPECT_DOUBLE_EQ(scalar(db(), "select sizeCmPixelBase from DGI00004").toDouble(), 269.12616);
    // Every listed column must still be null. The fresh row is inserted without them, so only rut,
    // host, numera, autenticacion and the two print-scale columns get values.
    for (const char *c : kColumnasVacias) {
        SCOPED_TRACE(c);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00004 where %1 is null").arg(c)), 1);
    }
    // Counting rows would throw if a table were missing, so a zero proves each list table was
    // created and left empty.
    for (const char *t : {"DGI00005", "DGI00008", "DGI00011", "DGI00014", "DGI00015"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1").arg(t)), 0) << t;
    // The currency column is part of DGI00014 from the start; upgraded databases get it added
    // instead.
    EXPECT_EQ(cuenta("select count(moneda) from DGI00014"), 0);

    // Although the row stores rut as 0, cargo() reads it back as an empty string.
    cfg.cargo();
    EXPECT_EQ(cfg.rut, "");
    EXPECT_EQ(cfg.Numeracion, 1);
    EXPECT_EQ(cfg.Mail.Autenticacion, 1);
    EXPECT_EQ(cfg.Ambiente, 0);
    EXPECT_EQ(cfg.host, ws->baseUrl());
    EXPECT_DOUBLE_EQ(cfg.sizeCmBase, 7.12);

    // A second start changes nothing and adds no row.
    efactConfig otra(db(), &tipos);
    // Constructing a second object finds the existing row and inserts nothing, so the count stays
    // at 1.
    EXPECT_EQ(cuenta("select count(*) from DGI00004"), 1);
}

// The numbering and mail-login columns of an older row are added and then
// set. A start that stops between the two (here the engine refuses the
// first setting) leaves neither column, and the next start adds and sets
// both; before, the next start took them for set, and the site was left
// with neither CAE numbering nor mail login.
TEST_P(EfactConfigTest, LateColumnsOfAStartThatStoppedBeforeSettingThemAreSetAtTheNextStart)
{
    // An old shape of the row table without numera, autenticacion or any later column, holding one
    // existing issuer row.
    exec(db(), "create table DGI00004 (rut varchar(50), nombre varchar(200), host varchar(200))");
    exec(db(), "insert into DGI00004 (rut, nombre, host) values ('211111110007', 'Transportes', 'http://x')");
    Tipos_Doc_DGI tipos(db());
    // A named failure is prepared, and the hook below arms it only when the constructor's
    // statement that sets numera comes up. That statement is refused after the columns were added,
    // so the constructor throws.
    preparo_falla(QStringLiteral("falla_fila"));
    {
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (sentencia.contains(QLatin1String("set numera")))
                refuso_updates(db(), QStringLiteral("falla_fila"), QStringLiteral("DGI00004"));
        });
        // The hook lives only inside this block, so the start after the brace runs with no hook
        // installed.
        EXPECT_ANY_THROW(efactConfig cfg(db(), &tipos));
    }
    // The refusal on DGI00004 is removed before the second start, which must then add and set both
    // late columns.
    quito_falla(QStringLiteral("falla_fila"), QStringLiteral("DGI00004"));
    efactConfig cfg(db(), &tipos);
    // The issuer kept its rut, and both late columns now hold 1.
    EXPECT_EQ(filas("select rut, numera, autenticacion from DGI00004"), QStringList{"211111110007|1|1"});
}

TEST_P(EfactConfigTest, RowMissingLateColumnsIsUpgraded)
{
    // Older schema without autenticacion, moneda or the print-scale columns, so the constructor
    // must add each of them to an existing row.
    exec(db(), "create table DGI00004 (rut varchar(50), nombre varchar(200), razon_social varchar(200), "
               "direccion varchar(200), ciudad varchar(200), departamento varchar(200), sucursal varchar(20), "
               "cp varchar(50), dirPdf varchar(200), tiempo integer, host varchar(200), separa integer, "
               "ambiente integer, numera integer)");
    // Stored values that must survive the upgrade: numera 0, separa and ambiente 2, and a host
    // other than the service's.
    exec(db(), "insert into DGI00004 (rut, nombre, host, separa, ambiente, numera) "
               "values ('211111110007', 'Transportes', 'http://otro.example/ws', 2, 2, 0)");
    // The CAE range table is made in its older form, so the constructor must accept existing list
    // tables and not recreate them.
    exec(db(), "create table DGI00005 (id integer, id_DGI varchar(50), serie varchar(3), nro_inicio integer, "
               "nro_fin integer, tipo_documento varchar(3), desde varchar(8), hasta varchar(8), activo integer)");
    // The addenda rule table without the moneda column.
    exec(db(), "create table DGI00014 (codigo integer, tipo varchar(3), pais integer, pago integer)");
    exec(db(), "create table DGI00015 (codigoAdenda integer, orden integer, texto varchar(200))");
    // One rule with code 0 and no text pieces in DGI00015.
    exec(db(), "insert into DGI00014 (codigo, tipo, pais, pago) values (0, '111', 0, 0)");

    Tipos_Doc_DGI tipos(db());
    {
        efactConfig cfg(db(), &tipos);
        // The existing numbering mode stays; authentication is set when added.
        EXPECT_EQ(filas("select rut, numera, autenticacion, moneda from DGI00004, DGI00014"),
                  QStringList{"211111110007|0|1|~"});
        EXPECT_EQ(cuenta("select count(*) from DGI00004"), 1);
        // Tables missing from the old schema are created empty.
        EXPECT_EQ(cuenta("select count(*) from DGI00011"), 0);
        EXPECT_EQ(cuenta("select count(*) from DGI00008"), 0);
        cfg.cargo();
        EXPECT_EQ(cfg.rut, "211111110007");
        EXPECT_EQ(cfg.Numeracion, 0);
        EXPECT_EQ(cfg.Ambiente, 2);
        EXPECT_FALSE(cfg.Separa_redondeo);  // a flag holding 2 is not set
        EXPECT_EQ(cfg.host, ws->baseUrl()); // the stored address never wins
        // A rule with no stored text still loads as one addendum.
        EXPECT_EQ(cfg.Adendas.Count(), 1);
    }
    // The print scale is forced back at every start.
    exec(db(), "update DGI00004 set sizeCmBase = 9.5, sizeCmPixelBase = 1 where 1=1");
    efactConfig otra(db(), &tipos);
    EXPECT_EQ(filas("select sizeCmBase, sizeCmPixelBase from DGI00004").size(), 1);
    EXPECT_DOUBLE_EQ(scalar(db(), "select sizeCmBase from DGI00004").toDouble(), 7.12);
    EXPECT_DOUBLE_EQ(scalar(db(), "select sizeCmPixelBase from DGI00004").toDouble(), 269.12616);
}

// A sending reloads the settings: the database failing at any statement of
// that reload keeps the settings held (issuer, CAE ranges, addenda rules)
// as they were, so that the next document is not refused for an empty
// issuer; the reload that works reads what is stored.
TEST_P(EfactConfigTest, AReloadFailingAtAnyStatementKeepsTheSettingsHeld)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    // These held values are saved and loaded once, then must survive every failed reload below.
    cfg.rut = "211234560019";
    cfg.nombre = "ORVELINA SA";
    cfg.Ambiente = 1;
    *cfg.Caes.add() = TCae{0, "90110000017", "A", 1, 500, "111", "20240101", "20251231", 1};
    cfg.Adendas.add()->texto = QStringList{"Gracias"};
    // Stores row, range and addendum. The cargo() that follows makes the held lists come from the
    // database.
    cfg.salvo_en_base();
    cfg.cargo();
    // Changed behind the object's back, so a reload that succeeds is told apart from one that kept
    // the old values.
    exec(db(), "update DGI00004 set nombre = 'ORVELINA SAU' where 1=1");
    // The helper runs the reload with a failure injected at successive statements, then checks
    // after each failed try that the held values are unchanged. The number it returns must exceed
    // 2.
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      cfg.cargo();
                      return Intento{true, QString()};
                  },
                  [&] {
                      EXPECT_EQ(cfg.rut, "211234560019");
                      EXPECT_EQ(cfg.nombre, "ORVELINA SA");
                      EXPECT_EQ(cfg.Ambiente, 1);
                      EXPECT_EQ(cfg.Caes.Count(), 1);
                      EXPECT_EQ(cfg.Adendas.Count(), 1);
                  }),
              2);
    // The last run of the reload succeeded and picked up the changed name, while the rest matches
    // what was saved.
    EXPECT_EQ(cfg.nombre, "ORVELINA SAU");
    EXPECT_EQ(cfg.rut, "211234560019");
    EXPECT_EQ(cfg.Caes.Count(), 1);
    ASSERT_EQ(cfg.Adendas.Count(), 1);
    EXPECT_EQ(cfg.Adendas.get_item(0)->texto, QStringList{"Gracias"});
}

TEST_P(EfactConfigTest, SavedAndReloaded)
{
    Tipos_Doc_DGI tipos(db());
    {
        efactConfig cfg(db(), &tipos);
        exec(db(), "delete from DGI00004 where 1=1"); // salvo puts the row back
        cfg.rut = "211111110007";
        // The apostrophe checks that text values are written and read back intact.
        cfg.nombre = "Transportes O'Higgins";
        cfg.razonSocial = "Transportes SA";
        cfg.direccion = "Rambla 1";
        cfg.ciudad = "Montevideo";
        cfg.Departamento = "Montevideo";
        cfg.sucursal = "3";
        cfg.codigoPostal = "11000";
        cfg.TextoProforma = "Sin valor fiscal";
        cfg.dirPdf = "/srv/pdf";
        cfg.dirRecibos = "/srv/recibos";
        cfg.dirRemitos = "/srv/remitos";
        cfg.Separa_redondeo = true;
        cfg.Siempre_envia_receptor = true;
        cfg.ajustarAdenda = false;
        cfg.ignorarCeroEnImpresionCantidad = true;
        cfg.ignorarCeroEnImpresionLineas = false;
        cfg.agregarRetencionesPercepcionesEnLineas = true;
        cfg.declararRecibos = true;
        cfg.imprimir_guion = false;
        cfg.Agregar_Fuentes = true;
        cfg.Ambiente = 2;
        cfg.GenerarEmail = 1;
        cfg.TipoDocEmail = 3;
        cfg.Numeracion = 2;
        cfg.ImpresionDescRec = 2;
        cfg.anchoRenglon = 80;
        cfg.sucursalParaCae = 4;
        cfg.Mail.Nombre = "Facturacion";
        cfg.Mail.Host = "smtp.example";
        cfg.Mail.Port = 587;
        cfg.Mail.Account = "fact@example";
        cfg.Mail.UserName = "fact";
        // A password holding a quote and a backslash checks the same for escape characters.
        cfg.Mail.Password = "cl'a\\ve";
        cfg.Mail.CC = "a@example;b@example";
        cfg.Mail.Bcc = "c@example";
        cfg.Mail.Seguridad = 6;
        cfg.Mail.Autenticacion = 2;
        // Silence is read back from the registry settings below (SilenceMail), not from the
        // DGI00004 row.
        cfg.Mail.Silence = true;
        cfg.salvo();
    }
    EXPECT_EQ(cuenta("select count(*) from DGI00004"), 1);
    // salvo() writes the service base address into host, not a value taken from the object.
    EXPECT_EQ(scalar(db(), "select host from DGI00004").toString(), ws->baseUrl());
    EXPECT_TRUE(leo_reg_bool("SilenceMail"));

    efactConfig cfg(db(), &tipos);
    // A second object loads everything saved above; each field is compared one by one.
    cfg.cargo();
    EXPECT_EQ(cfg.rut, "211111110007");
    EXPECT_EQ(cfg.nombre, "Transportes O'Higgins");
    EXPECT_EQ(cfg.razonSocial, "Transportes SA");
    EXPECT_EQ(cfg.direccion, "Rambla 1");
    EXPECT_EQ(cfg.ciudad, "Montevideo");
    EXPECT_EQ(cfg.Departamento, "Montevideo");
    EXPECT_EQ(cfg.sucursal, "3");
    EXPECT_EQ(cfg.codigoPostal, "11000");
    EXPECT_EQ(cfg.TextoProforma, "Sin valor fiscal");
    EXPECT_EQ(cfg.dirPdf, "/srv/pdf");
    EXPECT_EQ(cfg.dirRecibos, "/srv/recibos");
    EXPECT_EQ(cfg.dirRemitos, "/srv/remitos");
    EXPECT_TRUE(cfg.Separa_redondeo);
    EXPECT_TRUE(cfg.Siempre_envia_receptor);
    EXPECT_FALSE(cfg.ajustarAdenda);
    EXPECT_TRUE(cfg.ignorarCeroEnImpresionCantidad);
    EXPECT_FALSE(cfg.ignorarCeroEnImpresionLineas);
    EXPECT_TRUE(cfg.agregarRetencionesPercepcionesEnLineas);
    EXPECT_TRUE(cfg.declararRecibos);
    EXPECT_FALSE(cfg.imprimir_guion);
    EXPECT_TRUE(cfg.Agregar_Fuentes);
    EXPECT_EQ(cfg.Ambiente, 2);
    EXPECT_EQ(cfg.GenerarEmail, 1);
    EXPECT_EQ(cfg.TipoDocEmail, 3);
    EXPECT_EQ(cfg.Numeracion, 2);
    EXPECT_EQ(cfg.ImpresionDescRec, 2);
    EXPECT_EQ(cfg.anchoRenglon, 80);
    EXPECT_EQ(cfg.sucursalParaCae, 4);
    EXPECT_EQ(cfg.Mail.Nombre, "Facturacion");
    EXPECT_EQ(cfg.Mail.Host, "smtp.example");
    EXPECT_EQ(cfg.Mail.Port, 587);
    EXPECT_EQ(cfg.Mail.Account, "fact@example");
    EXPECT_EQ(cfg.Mail.UserName, "fact");
    EXPECT_EQ(cfg.Mail.Password, "cl'a\\ve");
    EXPECT_EQ(cfg.Mail.CC, "a@example;b@example");
    EXPECT_EQ(cfg.Mail.Bcc, "c@example");
    EXPECT_EQ(cfg.Mail.Seguridad, 6);
    EXPECT_EQ(cfg.Mail.Autenticacion, 2);
    EXPECT_TRUE(cfg.Mail.Silence);
    // sizeCmBase was not set here; it is the value the constructor forces at each start.
    EXPECT_DOUBLE_EQ(cfg.sizeCmBase, 7.12);

    // Without a row: the identity is cleared, host, mail and lists stay.
    exec(db(), "delete from DGI00004 where 1=1");
    // With the row deleted, cargo() clears identity fields and flags and sets sizeCmBase to 0.0.
    // Ambiente and the mail settings keep what was loaded before.
    cfg.cargo();
    EXPECT_EQ(cfg.rut, "");
    EXPECT_FALSE(cfg.Separa_redondeo);
    EXPECT_EQ(cfg.sizeCmBase, 0.0);
    EXPECT_EQ(cfg.Ambiente, 2);
    EXPECT_EQ(cfg.Mail.Host, "smtp.example");
}

TEST_P(EfactConfigTest, CaeRangesRoundTripAndEnterTheirTypes)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    struct Rango {
        const char *id, *serie;
        int desde, hasta;
        const char *tipo, *inicio, *fin;
        int activo;
    };
    // The fourth range has an empty start date and a four-character end date; the list view below
    // shows both as empty.
    const Rango rangos[] = {
        {"90110000017", "A", 1, 500, "111", "20240101", "20251231", 1},
        {"90110000018", "B", 501, 1000, "111", "20240101", "20241231", 0},
        {"90120000001", "A", 1, 9999999, "121", "20240301", "20260301", 1},
        {"90101000003", "A", 10, 20, "101", "", "2024", 1},
    };
    for (const Rango &r : rangos) {
        TCae *c = cfg.Caes.add();
        *c = TCae{77, r.id, r.serie, r.desde, r.hasta, r.tipo, r.inicio, r.fin, r.activo};
    }
    cfg.salvo();
    // Ids become the positions; the missing type 121 was asked of the service.
    EXPECT_EQ(filas("select id, id_DGI from DGI00005 order by id"),
              (QStringList{"0|90110000017", "1|90110000018", "2|90120000001", "3|90101000003"}));
    // Only type 121 was missing from the document types, so the service was asked exactly once,
    // for that type; 111 and 101 were already known.
    EXPECT_EQ(ws->count(Route::CfeType), 1);
    EXPECT_EQ(ws->last(Route::CfeType).param("tipodoc"), "121");
    // The answer was taken into tipos, which now gives a tag for 121.
    EXPECT_EQ(tipos.doy_Tag("121"), "eFact_Exp");

    efactConfig otra(db(), &tipos);
    otra.cargo();
    ASSERT_EQ(otra.Caes.Count(), 4);
    // By type, then by last valid day.
    const QStringList orden{"90101000003", "90110000018", "90110000017", "90120000001"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(otra.Caes.get_item(i)->idDGI, orden[i]);
    // Item 2 is the first range entered, so its stored id is its position, 0.
    const TCae &c = *otra.Caes.get_item(2);
    EXPECT_EQ(c.id, 0);
    EXPECT_EQ(c.serie, "A");
    EXPECT_EQ(c.nroInicio, 1);
    EXPECT_EQ(c.nroFin, 500);
    EXPECT_EQ(c.tipoDocumento, "111");
    EXPECT_EQ(c.fechaInicio, "20240101");
    EXPECT_EQ(c.fechaVencimiento, "20251231");
    EXPECT_EQ(c.activo, 1);
    EXPECT_EQ(otra.Caes.get_item(1)->activo, 0);

    const orv::FilasLista lv = otra.Caes.cargo_lv();
    ASSERT_EQ(lv.size(), 4);
    // Numbers are right-aligned to seven characters and dates yyyymmdd are shown as dd/mm/yyyy.
    EXPECT_EQ(lv[2].textos, (QStringList{"90110000017", "A", "      1", "    500", "111", "01/01/2024", "31/12/2025"}));
    // The row's data value carries the range id.
    EXPECT_EQ(lv[2].dato.toInt(), 0);
    // A seven-digit number fills the width with no padding.
    EXPECT_EQ(lv[3].textos.value(3), "9999999");
    // Row 0 is the type 101 range, whose dates cannot be read as dates and show as empty.
    EXPECT_EQ(lv[0].textos.value(5), ""); // no valid date
    EXPECT_EQ(lv[0].textos.value(6), "");

    // Entering every range's type again asks the service nothing more.
    otra.salvoTipoDoc();
    EXPECT_EQ(ws->count(Route::CfeType), 1);
}

// The series documents are looked for in (sending again, the pickers): the
// ranges' and the register's, so a document numbered under a range no
// longer kept (last year's, dropped by a download of the valid ones) is
// still found.
TEST_P(EfactConfigTest, SeriesOfTheRangesAndOfTheRegister)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    TCae *c = cfg.Caes.add();
    *c = TCae{0, "90110000020", "C", 1, 500, "111", "20270101", "20281231", 1};
    // The range is saved so that series_caes() can read series C from DGI00005.
    cfg.salvo();
    // A database without the register has no documents.
    EXPECT_EQ(cfg.series_caes(), QStringList{"C"});
    // Constructing ESobre leaves the DGI00002 register in place, which the inserts below need.
    ESobre sobre(db());
    exec(db(), "insert into DGI00002 (TipoCFE, serie, numero, CaeId, TipoDoc, CodigoDoc) "
               "values ('111', 'B', 812, '90110000019', 'F', 7)");
    exec(db(), "insert into DGI00002 (TipoCFE, serie, numero, CaeId, TipoDoc, CodigoDoc) "
               "values ('111', 'B', 813, '90110000019', 'F', 8)");
    // Series B comes from the two register rows and appears once. The order of the list is not
    // fixed, hence the sort.
    QStringList series = cfg.series_caes();
    series.sort();
    EXPECT_EQ(series, (QStringList{"B", "C"}));
}

// A CFE writes a range's numbers in seven digits: a range the CFE cannot
// carry is refused where it comes in (added, saved, loaded), never stored.
TEST_P(EfactConfigTest, CaeRangesTheCfeCannotCarryAreRefused)
{
    // Bounds a CFE number must keep: from 1 to 9999999, and the first number no greater than the
    // last.
    const struct {
        int desde, hasta;
        const char *error; // nullptr: taken
    } casos[] = {
        {1, 9999999, nullptr},
        {9000000, 9999999, nullptr},
        // A range of one number.
        {9999999, 9999999, nullptr},
        {1, 10000000,
         "El rango del CAE 90110000017 (1 a 10000000) no se puede usar: los números de un CFE van de 1 a 9999999"},
        {0, 500, "El rango del CAE 90110000017 (0 a 500) no se puede usar: los números de un CFE van de 1 a 9999999"},
        {500, 20, "El rango del CAE 90110000017 empieza en 500, después de su último número 20"},
    };
    // A standalone list. agrego() checks the range, then returns an empty message and adds it, or
    // returns the reason and adds nothing.
    TCaes caes;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hasta);
        const int antes = caes.Count();
        const TCae cae{0, "90110000017", "A", c.desde, c.hasta, "111", "20240101", "20301231", 1};
        EXPECT_EQ(caes.agrego(cae), QString::fromUtf8(c.error ? c.error : ""));
        EXPECT_EQ(caes.Count(), antes + (c.error ? 0 : 1));
    }

    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    *cfg.Caes.add() = TCae{0, "900", "A", 1, 10, "111", "20240101", "20301231", 1};
    cfg.Caes.salvo(cfg.consulta(), &tipos);
    // One that came in around the checks is refused by the save, which
    // writes nothing.
    *cfg.Caes.add() = TCae{0, "901", "A", 9000000, 10000000, "101", "20240101", "20301231", 1};
    try {
        // The save checks every range and throws EOrvError before writing, so the earlier saved
        // range 900 stays as it was.
        cfg.Caes.salvo(cfg.consulta(), &tipos);
        ADD_FAILURE() << "saved";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El rango del CAE 901 (9000000 a 10000000) no se puede usar: los "
                                              "números de un CFE van de 1 a 9999999"));
    }
    EXPECT_EQ(filas("select id_DGI from DGI00005"), QStringList{"900"});
    // A stored one (from an older version) is left out when loaded, and why is kept.
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (1, '902', 'B', 1, 10000000, '111', '20240101', '20301231', 1)");
    // Loading skips the stored range 902 and records its refusal message in rechazos instead of
    // throwing.
    efactConfig otra(db(), &tipos);
    otra.cargo();
    ASSERT_EQ(otra.Caes.Count(), 1);
    EXPECT_EQ(otra.Caes.get_item(0)->idDGI, "900");
    EXPECT_EQ(otra.Caes.rechazos, QStringList{"El rango del CAE 902 (1 a 10000000) no se puede usar: los números de "
                                              "un CFE van de 1 a 9999999"});
}

TEST_P(EfactConfigTest, RowThatCannotBeWrittenIsAnError)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    // With passmail renamed, the statement that writes the row fails and salvo() reports it as
    // EDatabaseError.
    exec(db(), "alter table DGI00004 rename column passmail to passmail_viejo");
    cfg.rut = "211111110007";
    EXPECT_THROW(cfg.salvo(), EDatabaseError);
}

TEST_P(EfactConfigTest, FailedSaveKeepsTheOldLists)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    *cfg.Caes.add() = TCae{0, "900", "A", 1, 10, "111", "20240101", "20241231", 1};
    TAdenda *a = cfg.Adendas.add();
    a->tipo = "111";
    a->texto = QStringList{"Original"};
    // The first save sets the reference content: one range, one rule with its text, then one
    // branch.
    cfg.salvo();
    orv::FilasLista suc;
    agrego_sucursal(suc, {"1", "Central", "C1", "T1", "1", "MIC", "FACT", "Rambla 1"});
    cfg.salvo_sucursales(suc);

    // Keys that the engine refuses twice make each rewrite fail part way.
    exec(db(), "create unique index T_DGI00005 on DGI00005 (id_DGI)");
    exec(db(), "create unique index T_DGI00014 on DGI00014 (tipo)");
    exec(db(), "create unique index T_DGI00011 on DGI00011 (nombre)");
    cfg.Caes.Clear();
    for (int i = 0; i < 2; ++i)
        *cfg.Caes.add() = TCae{0, "901", "B", 1, 10, "101", "20240101", "20241231", 1};
    EXPECT_THROW(cfg.Caes.salvo(cfg.consulta(), &tipos), EDatabaseError);
    for (int i = 0; i < 2; ++i)
        cfg.Adendas.add()->tipo = "101";
    EXPECT_THROW(cfg.Adendas.salvo(cfg.consulta()), EDatabaseError);
    agrego_sucursal(suc, {"2", "Central", "C2", "T2", "2", "X", "Y", "Z"});
    // Two branches now share the name Central, which the unique index on DGI00011 refuses.
    EXPECT_THROW(cfg.salvo_sucursales(suc), EDatabaseError);

    // The old content is back in every table, so each failed rewrite was rolled back as a whole.
    EXPECT_EQ(filas("select id_DGI, serie from DGI00005"), QStringList{"900|A"});
    EXPECT_EQ(filas("select tipo from DGI00014"), QStringList{"111"});
    EXPECT_EQ(filas("select texto from DGI00015"), QStringList{"Original"});
    EXPECT_EQ(filas("select id, nombre from DGI00011"), QStringList{"1|Central"});
    // No transaction is left open after the failures.
    EXPECT_FALSE(db()->inTransaction());
    // The connection goes on working.
    cfg.Caes.Delete(1);
    cfg.Caes.salvo(cfg.consulta(), &tipos);
    EXPECT_EQ(filas("select id_DGI, serie from DGI00005"), QStringList{"901|B"});
}

TEST_P(EfactConfigTest, AddendaRulesRoundTrip)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    // A line break right where the stored text is cut into pieces of 200.
    const QString largo = QString(198, u'x');
    // Total stored length: 198 + 10 + 13 + 10 + 10 + 15 + 10 + 450 = 716, which gives 4 pieces
    // (200, 200, 200, 116).
    const QStringList lineas1{largo, "segunda linea", "", "  con blancos  ", QString(450, u'y')};
    struct Regla {
        const char *tipo;
        int moneda, pais, pago;
        QStringList texto;
    };
    const Regla reglas[] = {
        {"111", 0, 0, 0, lineas1},
        {"", 2, 0, -1, {"Pago en dolares", "Cuenta 123"}},
        {"101", 1, 858, 1, {}},
        {"182", 0, 0, 2, {"  \t", "solo", "  "}},
    };
    for (const Regla &r : reglas) {
        TAdenda *a = cfg.Adendas.add();
        // codigo 42 is ignored: each rule is stored with its position as its code, 0 to 3.
        a->codigo = 42;
        a->tipo = r.tipo;
        a->moneda = r.moneda;
        a->pais = r.pais;
        a->pago = r.pago;
        a->texto = r.texto;
    }
    cfg.salvo();
    // An empty type is stored as an empty string, and payment -1 is kept as -1.
    EXPECT_EQ(filas("select codigo, tipo, moneda, pais, pago from DGI00014 order by codigo"),
              (QStringList{"0|111|0|0|0", "1||2|0|-1", "2|101|1|858|1", "3|182|0|0|2"}));
    // 198 x, "&#13;" cut after "&#", and so on: pieces of 200 in order.
    const QStringList piezas = filas("select texto from DGI00015 where codigoAdenda=0 order by orden");
    ASSERT_EQ(piezas.size(), 4);
    EXPECT_EQ(piezas[0], largo + "&#");
    // The second piece carries the rest of the cut line break, then the other lines joined by the
    // same break.
    EXPECT_TRUE(piezas[1].startsWith("13;&#10;segunda linea&#13;&#10;&#13;&#10;  con blancos  &#13;&#10;yyy"));
    // A rule with no text lines stores no pieces.
    EXPECT_EQ(cuenta("select count(*) from DGI00015 where codigoAdenda=2"), 0);
    // The blank lines around "solo" are not stored, yet the empty line inside lineas1 comes back
    // on reload.
    EXPECT_EQ(filas("select texto from DGI00015 where codigoAdenda=3"), QStringList{"solo"});

    efactConfig otra(db(), &tipos);
    otra.cargo();
    ASSERT_EQ(otra.Adendas.Count(), 4);
    EXPECT_EQ(otra.Adendas.get_item(0)->texto, lineas1);
    EXPECT_EQ(otra.Adendas.get_item(1)->texto, (QStringList{"Pago en dolares", "Cuenta 123"}));
    EXPECT_EQ(otra.Adendas.get_item(1)->moneda, 2);
    EXPECT_EQ(otra.Adendas.get_item(1)->pago, -1);
    EXPECT_TRUE(otra.Adendas.get_item(2)->texto.isEmpty());
    EXPECT_EQ(otra.Adendas.get_item(2)->pais, 858);
    EXPECT_EQ(otra.Adendas.get_item(3)->texto, QStringList{"solo"});
    // The code read back is the rule's position, not the 42 it was given.
    EXPECT_EQ(otra.Adendas.get_item(3)->codigo, 3);

    // Columns: document type name from tipos, currency and country through the given functions,
    // then payment. A 0 currency, country or payment shows "---", as does an empty type; payment 1
    // shows Contado, 2 Credito, and -1 "---".
    const orv::FilasLista lv = otra.Adendas.cargo_lv(
        tipos, [](int m) { return QStringLiteral("Moneda %1").arg(m); },
        [](int p) { return QStringLiteral("Pais %1").arg(p); });
    ASSERT_EQ(lv.size(), 4);
    QStringList filasLv;
    for (const orv::FilaLista &f : lv)
        filasLv << f.textos.join(u'|');
    EXPECT_EQ(filasLv, (QStringList{"E-Factura|---|---|---", "---|Moneda 2|---|---",
                                    "E-Ticket|Moneda 1|Pais 858|Contado", "E-Resguardo|---|---|Credito"}));
    // The row's data value carries the rule code.
    EXPECT_EQ(lv[3].dato.toInt(), 3);
}

// A character outside the basic plane (two UTF-16 units) where the stored
// text is cut into pieces of 200 stays whole in one piece.
TEST_P(EfactConfigTest, AddendaKeepACharacterOfTwoUnitsAtAPieceBoundary)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    const QString cara = QString::fromUcs4(U"\U0001F600");
    // In the first line the two-unit character starts at unit 199, so a cut at exactly 200 would
    // split it. The second line starts and ends with one.
    const QStringList texto{QString(199, u'x') + cara + QStringLiteral("fin"), cara + QString(198, u'y') + cara};
    cfg.Adendas.add()->texto = texto;
    cfg.salvo();
    // A piece that keeps the character whole may be shorter, but never longer than 200 units.
    for (const QString &pieza : filas("select texto from DGI00015 order by orden"))
        EXPECT_LE(pieza.size(), 200);

    efactConfig otra(db(), &tipos);
    otra.cargo();
    ASSERT_EQ(otra.Adendas.Count(), 1);
    // Reassembled pieces give back both lines unchanged.
    EXPECT_EQ(otra.Adendas.get_item(0)->texto, texto);
}

TEST_P(EfactConfigTest, BranchesSavedLoadedAndChosen)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    orv::FilasLista lv;
    agrego_sucursal(lv, {"5", "Central", "C1", "T1", "12", "MIC", "FACT", "Rambla 1"});
    // A branch code that is not a number is stored as 0.
    agrego_sucursal(lv, {"9", "Rivera", "C2", "T2", "x", "MICR", "FACTR", "Sarandi 5"});
    cfg.salvo_sucursales(lv);
    // Ids 5 and 9 are not kept: branches are numbered 1 and 2 in list order.
    EXPECT_EQ(filas("select id, nombre, codcomercio, codTerminal, codSucursal, aliasDatos, aliasFact, direccion "
                    "from DGI00011 order by id"),
              (QStringList{"1|Central|C1|T1|12|MIC|FACT|Rambla 1", "2|Rivera|C2|T2|0|MICR|FACTR|Sarandi 5"}));

    const orv::FilasLista vuelta = cfg.cargo_sucursales();
    ASSERT_EQ(vuelta.size(), 2);
    EXPECT_EQ(vuelta[1].textos, (QStringList{"2", "Rivera", "C2", "T2", "0", "MICR", "FACTR", "Sarandi 5"}));

    struct Caso {
        const char *aliasDatos, *aliasFact;
        int id;
        const char *sucursal, *nombre;
    };
    const Caso casos[] = {
        {"micr", "factr", 0, "0", "Rivera"},   // by the aliases, upper-cased
        {"", "", 1, "12", "Central"},          // by id
        {"MICR", "FACTR", 1, "12", "Central"}, // the id wins
        {"nada", "nada", 0, "12", "Central"},  // nothing matches: the lowest id
        {"", "", 7, "12", "Central"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh object for each case, so no case sees fields set by an earlier one.
        efactConfig e(db(), &tipos);
        e.seteo_sucursal_por_alias(c.aliasDatos, c.aliasFact, c.id);
        EXPECT_EQ(e.sucursal, c.sucursal);
        EXPECT_EQ(e.Sucursal_Nombre, c.nombre);
    }
    // Choosing the Rivera branch also fills its terminal, commerce code and address.
    efactConfig e(db(), &tipos);
    e.seteo_sucursal_por_alias("MICR", "FACTR", 0);
    EXPECT_EQ(e.CodTerminal, "T2");
    EXPECT_EQ(e.CodComercio, "C2");
    EXPECT_EQ(e.direccionSucursal, "Sarandi 5");

    // No branches: the fields keep their values.
    exec(db(), "delete from DGI00011 where 1=1");
    // With no branch rows, the fields keep what the previous call set.
    e.seteo_sucursal_por_alias("MIC", "FACT", 0);
    EXPECT_EQ(e.Sucursal_Nombre, "Rivera");
    EXPECT_EQ(e.sucursal, "0");
}

TEST_P(EfactConfigTest, TellsTheIssuedDocument)
{
    Tipos_Doc_DGI tipos(db());
    efactConfig cfg(db(), &tipos);
    // The texts only: the configuration shows nothing.
    ScriptedDialogs dlg;
    // With the last argument true, the question about printing is appended.
    EXPECT_EQ(cfg.texto_Numero_Documento("111", "A", "57", true),
              "Emitido : E-Factura A 57. ¿Desea imprimir el documento?");
    EXPECT_EQ(cfg.texto_Numero_Documento("101", "B", "3"), "Emitido : E-Ticket B 3");
    // The number may be passed as an int as well as a string.
    EXPECT_EQ(cfg.texto_Numero_Documento("182", "A", 12), "Emitido : E-Resguardo A 12");
    EXPECT_TRUE(dlg.messages.isEmpty());

    // Emptying the register of electronic documents: never while it holds a
    // claimed number, which would then be given to another document.
    exec(db(), "create table DGI00002 (tipocfe varchar(3), serie varchar(3), numero integer)");
    exec(db(), "insert into DGI00002 values ('111', 'A', 0)");
    // Number 15 is a claimed number; the rows with 0 do not block emptying.
    exec(db(), "insert into DGI00002 values ('111', 'A', 15)");
    // Refused with EOrvError, and both rows stay.
    EXPECT_THROW(cfg.inicializar_DGI00002(), EOrvError);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 2);
    exec(db(), "delete from DGI00002 where numero = 15");
    // With only a number-0 row left, the register is emptied.
    cfg.inicializar_DGI00002();
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 0);
}

// The choice is made on rules as they come back from the database.
TEST_P(EfactConfigTest, AddendaChoiceTable)
{
    Tipos_Doc_DGI tipos(db());
    // Rules are saved through one object and loaded by another (cfg), so the choice runs on loaded
    // rules.
    efactConfig guardada(db(), &tipos);
    struct Regla {
        const char *tipo;
        int moneda, pais, pago;
        const char *texto;
    };
    const Regla reglas[] = {
        {"111", 0, 0, 0, "tipo 111"},        // 5*1*1*1 = 5
        {"", 2, 0, 0, "moneda 2"},           // 1*4*1*1 = 4
        {"111", 1, 0, 0, "111 en moneda 1"}, // 5*4*1*1 = 20 for currency 1, 0 otherwise
        {" ", 0, 858, 2, "Uruguay credito"}, // blank type is any: 1*1*3*2 = 6
        {"101", 0, 0, -1, "e-ticket"},       // 5*1*1*1 = 5
        {"101", 0, 0, 0, "e-ticket bis"},    // the same score, later: never wins
        {"112", 3, 0, 1, "nc contado"},      // 5*4*1*2 = 40
    };
    for (const Regla &r : reglas) {
        TAdenda *a = guardada.Adendas.add();
        a->tipo = r.tipo;
        a->moneda = r.moneda;
        a->pais = r.pais;
        a->pago = r.pago;
        a->texto = QStringList{QString::fromLatin1(r.texto), "fin"};
    }
    guardada.salvo();
    efactConfig cfg(db(), &tipos);
    cfg.cargo();
    ASSERT_EQ(cfg.Adendas.Count(), 7);
    struct Caso {
        const char *tipo;
        int moneda, pais, pago;
        const char *gana; // nullptr: no rule fits
    };
    // Worked case: type 113, currency 2, country 858, payment 2 scores "moneda 2" at 4 and
    // "Uruguay credito" at 6, so the latter wins.
    const Caso casos[] = {
        {"111", 2, 0, 1, "tipo 111"},                                               // 5 beats 4
        {"111", 1, 0, 1, "111 en moneda 1"},                                        // 20
        {"113", 2, 0, 1, "moneda 2"},        {"113", 2, 858, 2, "Uruguay credito"}, // 6 beats 4
        {"101", 5, 0, 1, "e-ticket"},                                               // tie with the later rule
        {"112", 3, 0, 1, "nc contado"},      {"112", 3, 0, 2, nullptr}, // payment 2 against the rule's 1: nothing fits
        {"999", 9, 1, 1, nullptr},                                      // nothing fits
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // Returns the winning rule's text lines, or an empty list when no rule fits.
        const QStringList r = cfg.seteo_Adenda(c.tipo, c.moneda, c.pais, c.pago);
        if (c.gana)
            EXPECT_EQ(r, (QStringList{QString::fromLatin1(c.gana), "fin"}));
        else
            EXPECT_TRUE(r.isEmpty());
    }
    efactConfig vacia; // no connection: only the objects
    // With no rules loaded, no addendum is chosen.
    EXPECT_TRUE(vacia.seteo_Adenda("111", 1, 1, 1).isEmpty());
}

// Instantiates every TEST_P of EfactConfigTest.
ORV_DB_TEST_SUITE(EfactConfigTest);

// A plain test, with no database, on how the service address is derived from the settings.
TEST(ServicioEfactura, BaseAddressIsASettingWithTheProgramsDefault)
{
    // Kept so the variable can be restored exactly at the end, including when it was unset.
    const QByteArray anterior = qgetenv("ORV_REGISTRY_FILE");
    QTemporaryDir dir;
    // Settings go to a file in a temporary folder, so the test neither reads nor changes the
    // user's own settings.
    qputenv("ORV_REGISTRY_FILE", dir.filePath("registro.ini").toLocal8Bit());
    // With no stored address, the base is the program's default.
    EXPECT_EQ(efact_direccion_base(), EFACT_DIRECCION_DEFECTO);
    EXPECT_EQ(efact_direccion_servidor(), "http://efactura.vexmundal.com");
    EXPECT_EQ(efact_host(), "efactura.vexmundal.com");
    grabo_cfg(EFACT_SECCION_CFG, EFACT_CLAVE_DIRECCION, "http://127.0.0.1:8123/ws/");
    EXPECT_EQ(efact_direccion_base(), "http://127.0.0.1:8123/ws");
    EXPECT_EQ(efact_direccion_servidor(), "http://127.0.0.1:8123");
    EXPECT_EQ(efact_host(), "127.0.0.1:8123");
    // Restores the variable so later tests see the settings they started with.
    if (anterior.isEmpty())
        qunsetenv("ORV_REGISTRY_FILE");
    else
        qputenv("ORV_REGISTRY_FILE", anterior);
}

// "Aceptar" on the settings screen stores the row, the CAE ranges and the
// addenda in one transaction: a failure at any statement, or a commit the
// engine refuses, leaves the stored settings as they were, and the next
// try stores each range and addendum once.
TEST_P(EfactConfigTest, ASaveFailingAtAnyStatementLeavesTheSettingsAndTheNextStoresThemOnce)
{
    // Without the document types, nothing runs past the commit.
    efactConfig cfg(db(), nullptr);
    cfg.rut = "211234560019";
    cfg.nombre = "ORVELINA SA";
    *cfg.Caes.add() = TCae{0, "900", "A", 1, 10, "111", "20240101", "20241231", 1};
    cfg.Adendas.add()->texto = QStringList{"Original"};
    // The first save sets the stored state; guardada() captures it as text to compare against.
    cfg.salvo();
    const QString antes = cfg.guardada();
    // Each kind of change is pending at once: a new name, a second range and a second addendum.
    cfg.nombre = "ORVELINA SAU";
    *cfg.Caes.add() = TCae{0, "901", "B", 1, 10, "101", "20240101", "20241231", 1};
    TAdenda *a = cfg.Adendas.add();
    a->tipo = "101";
    a->texto = QStringList{"Nueva"};
    // After each failed try, the stored settings must equal the first save. The helper must return
    // more than 3.
    EXPECT_GT(fallo_cada_sentencia(
                  db(),
                  [&] {
                      cfg.salvo();
                      return Intento{true, QString()};
                  },
                  [&] { EXPECT_EQ(cfg.guardada(), antes); }),
              3);
    // The final, successful save stores the new name and each range and addendum exactly once,
    // with no leftovers from the failed tries.
    EXPECT_EQ(filas("select nombre from DGI00004"), QStringList{"ORVELINA SAU"});
    EXPECT_EQ(filas("select id_DGI, serie from DGI00005 order by id_DGI"), (QStringList{"900|A", "901|B"}));
    EXPECT_EQ(filas("select texto from DGI00015 order by texto"), (QStringList{"Nueva", "Original"}));
}
