// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoicing schema upgrades on databases as older releases left them,
// with the transport database apart from the invoicing one.
#include "antesdesentencia.h"
#include "basesviejas.h"
#include "data/actualizacionesfacturacion.h"
#include "data/esquemabase.h"
#include "data/esquemafacturacion.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "testdb.h"

#include <thread>

namespace {

class ActualizacionesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fact = db();
        mic = extraDb(QStringLiteral("MICVIEJA"));
        ASSERT_NE(mic, nullptr);
    }

    // Another pair of fresh databases for the next case of a table.
    void otras_bases(const QString &sufijo)
    {
        fact = extraDb(QStringLiteral("FACT") + sufijo);
        mic = extraDb(QStringLiteral("MIC") + sufijo);
        altas = 0;
    }

    std::unique_ptr<ActualizacionesFacturacion> actualizador()
    {
        auto a = std::make_unique<ActualizacionesFacturacion>(fact, mic);
        a->bancosViejos = [] {
            return QList<QPair<int, QString>>{{1, "BANCO DE LA REPUBLICA ORIENTAL DEL URUGUAY"},
                                              {kCodigoBancoComercial, "BANCO COMERCIAL"}};
        };
        a->altaCliente = [this](const TClienteRecord &r, int codigo) {
            ++altas;
            TImpQuery q(mic);
            const int c = q.ProximoCodigo(QStringLiteral("iclientes"), codigo, QStringLiteral("codigo"));
            exec(mic, QStringLiteral("update iclientes set nombre = %1, inactivo = 0 where codigo = %2")
                          .arg(q.StrQuoted(r.nombre))
                          .arg(c));
            return c;
        };
        return a;
    }

    QStringList columna(DBConn *c, const QString &select)
    {
        TImpQuery q(c);
        q.SQL() << select;
        q.Open();
        QStringList valores;
        for (; !q.Eof(); q.Next())
            valores << q.FieldByName(q.GetFieldNames().value(0)).AsString();
        return valores;
    }

    // Every column and row of both databases, to compare before and after.
    QStringList foto()
    {
        QStringList todo;
        for (DBConn *c : {fact, mic}) {
            QStringList tablas = c->GetTableNames();
            for (QString &t : tablas)
                t = t.toLower();
            tablas.sort();
            for (const QString &t : std::as_const(tablas)) {
                todo << t + u':' + columnas_tabla(c, t).join(u',');
                TImpQuery q(c);
                q.SQL() << QStringLiteral("select * from ") + t;
                q.Open();
                QStringList filas;
                for (; !q.Eof(); q.Next()) {
                    QStringList valores;
                    for (const QString &f : q.GetFieldNames())
                        valores << q.FieldByName(f).AsString();
                    filas << valores.join(u'|');
                }
                filas.sort();
                todo << filas;
            }
        }
        return todo;
    }

    int version() { return scalar(fact, QStringLiteral("select ult_act_fact from config01")).toInt(); }

    // A small credit note whose line includes its VAT: 4.88 at 22% is 4.00
    // net once the upgrade has taken the VAT off.
    void nota_con_iva_incluido()
    {
        exec(fact, "insert into TR000051 (numero, codigo, cliente, cod_cli, total, anulado, TipoCFE, serie) "
                   "values (9, 9, 'ACME SA', 1, 4.88, 0, 'C01', 'A')");
        exec(fact, "insert into TR000052 (numero, item, factura, descripcion, iva, importe, TasaIVA, facturaItem, "
                   "ivaIndicador, cantidad) values (9, 1, 1, 'DESCUENTO', 1, 4.88, 22, 0, 3, 1)");
    }

    DBConn *fact = nullptr;
    DBConn *mic = nullptr;
    int altas = 0;
};
ORV_DB_TEST_SUITE(ActualizacionesTest);

TEST_P(ActualizacionesTest, NewDatabaseGetsTheShippedTablesAndTheLastVersionThenNothingChanges)
{
    auto a = actualizador();
    a->actualizo_esquema();
    EXPECT_TRUE(a->baseNueva());
    EXPECT_EQ(version(), kUltimaActualizacion);
    for (const Tabla *t : tablas_del_script())
        EXPECT_TRUE(existe_tabla(db(), t->nombre())) << t->nombre().toStdString();

    const QStringList antes = foto();
    auto otra = actualizador();
    otra->actualizo_esquema();
    EXPECT_FALSE(otra->baseNueva());
    EXPECT_EQ(otra->ult_act, kUltimaActualizacion);
    EXPECT_EQ(foto(), antes);
}

// A register of electronic documents made before the claim of a number read
// the last one of its CAE range through an index gets that index at start.
TEST_P(ActualizacionesTest, RegisterWithoutTheCaeRangeIndexGetsItAtStart)
{
    actualizador()->actualizo_esquema();
    TImpQuery q(fact);
    sql::aseguro_tabla(q, tablas::DGI00002);
    ASSERT_TRUE(existe_indice(fact, QStringLiteral("DGI00002X03")));
    exec(fact, QStringLiteral("drop index DGI00002X03"));
    ASSERT_FALSE(existe_indice(fact, QStringLiteral("DGI00002X03")));
    auto a = actualizador();
    a->actualizo_esquema();
    EXPECT_FALSE(a->baseNueva());
    EXPECT_TRUE(existe_indice(fact, QStringLiteral("DGI00002X03")));
}

// Tables an older release made without the unique index their numbers and
// keys are claimed under get it at start: a key another workstation inserts
// between the highest-key read and the claim is taken, not shared.
TEST_P(ActualizacionesTest, OlderTablesGetTheUniqueIndexesNumbersAreClaimedUnder)
{
    creo_base_vieja(db(), mic, kUltimaActualizacion);
    actualizador()->actualizo_esquema();
    auto otra = openSecond();
    ASSERT_TRUE(otra);
    const struct {
        const char *tabla, *clave;
    } claves[] = {{"TR000045", "codigo"},
                  {"TR000046", "numero"},
                  {"TR000055", "numero"},
                  {"TR000062", "codigo"},
                  {"C0000016", "codigo"}};
    for (const auto &c : claves) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QLatin1String(c.tabla), clave = QLatin1String(c.clave);
        const int maximo = scalar(db(), QStringLiteral("select max(%1) from %2").arg(clave, tabla)).toInt();
        TImpQuery q(db());
        q.alReservar = [&] {
            exec(otra.get(), QStringLiteral("insert into %1 (%2) values (%3)").arg(tabla, clave).arg(maximo + 1));
        };
        EXPECT_EQ(q.ProximoCodigo(tabla, 0, clave), maximo + 2);
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from %1 where %2 = %3").arg(tabla, clave).arg(maximo + 1))
                      .toInt(),
                  1);
    }
    // One movement per document.
    exec(db(), "insert into TR000045 (codigo, tipo, documento) values (100, 'F', 7)");
    TImpQuery q(otra.get());
    q.SQL() << QStringLiteral("insert into TR000045 (codigo, tipo, documento) values (101, 'F', 7)");
    try {
        q.ExecSQL();
        ADD_FAILURE() << "a second movement of one document was stored";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
}

// Drivers and cities as older releases made them, with a plain key index:
// at start the index becomes unique, so a code another workstation takes
// between the highest-code read and the claim is not given again; where
// stored rows repeat a code the plain index stays and the start goes on.
TEST_P(ActualizacionesTest, PlainKeyIndexesOfDriversAndCitiesBecomeUnique)
{
    creo_base_vieja(db(), mic, kUltimaActualizacion);
    exec(mic, "create table TR600028 (codigo integer, nombre varchar(240), direccion varchar(240), telefono1 "
              "varchar(100), nro_doc varchar(15), pais integer, tipo_doc integer)");
    exec(mic, "create index TR600028PX on TR600028 (codigo)");
    exec(mic, "create index TR600028X01 on TR600028 (nombre)");
    exec(mic, "insert into TR600028 (codigo, nombre) values (1, 'PEREZ')");
    exec(mic, "insert into TR600028 (codigo, nombre) values (2, 'GOMEZ')");
    exec(mic, "create table TR600098 (codigo integer, pais integer, codigo_iso varchar(6), nombre varchar(50))");
    exec(mic, "create index TR600098PX on TR600098 (codigo)");
    exec(mic, "insert into TR600098 (codigo, nombre) values (4, 'RIVERA')");
    exec(mic, "insert into TR600098 (codigo, nombre) values (4, 'ARTIGAS')"); // a repeated code
    actualizador()->actualizo_esquema();
    EXPECT_TRUE(indice_es_unico(mic, "TR600028PX"));
    EXPECT_FALSE(indice_es_unico(mic, "TR600098PX"));
    EXPECT_TRUE(existe_indice(mic, "TR600098PX"));
    EXPECT_EQ(scalar(mic, "select count(*) from TR600098").toInt(), 2);
    // Later starts find it in the catalogue read kept as they open, without
    // a question of their own.
    {
        ColumnasRetenidas retenidas{mic};
        mic->adelanto_catalogo();
        const int lecturas = mic->lecturas_de_catalogo();
        EXPECT_TRUE(indice_es_unico(mic, "TR600028PX"));
        EXPECT_FALSE(indice_es_unico(mic, "TR600098PX"));
        EXPECT_FALSE(indice_es_unico(mic, "TR600028X01"));
        EXPECT_EQ(mic->lecturas_de_catalogo(), lecturas);
    }

    auto otra = openSecond(QStringLiteral("MICVIEJA"));
    ASSERT_TRUE(otra);
    TImpQuery q(mic);
    q.alReservar = [&] { exec(otra.get(), "insert into TR600028 (codigo, nombre) values (3, 'DIAZ')"); };
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("TR600028"), 0, QStringLiteral("codigo")), 4);
    EXPECT_EQ(scalar(mic, "select count(*) from TR600028 where codigo = 3").toInt(), 1);
}

// Rows that already repeat a key keep their table as it was, and the start
// goes on.
TEST_P(ActualizacionesTest, AKeyStoredRowsRepeatLeavesOnlyThatIndexOut)
{
    creo_base_vieja(db(), mic, kUltimaActualizacion);
    exec(db(), "insert into TR000062 (codigo, nombre) values (2, 'SEGURO BIS')");
    EXPECT_NO_THROW(actualizador()->actualizo_esquema());
    EXPECT_FALSE(existe_indice(db(), "TR000062PX"));
    EXPECT_TRUE(existe_indice(db(), "TR000055PX"));
    EXPECT_EQ(scalar(db(), "select count(*) from TR000062 where codigo = 2").toInt(), 2);
}

TEST_P(ActualizacionesTest, EveryOlderVersionReachesTheLastWithItsDataConverted)
{
    for (int desde : {0, 1, 3, 7, 8, 19, 23, 27}) {
        SCOPED_TRACE(desde);
        otras_bases(QString::number(desde));
        creo_base_vieja(fact, mic, desde);
        auto a = actualizador();
        a->actualizo_esquema();
        EXPECT_FALSE(a->baseNueva());
        EXPECT_EQ(version(), kUltimaActualizacion);
        EXPECT_EQ(scalar(fact, "select count(*) from config01").toInt(), 1);

        // Every shipped column is there, whatever the starting point.
        for (const Tabla *t : tablas_del_script()) {
            const QStringList hay = columnas_tabla(fact, t->nombre());
            for (const Columna &c : t->columnas())
                EXPECT_TRUE(hay.contains(c.nombre.toLower()))
                    << t->nombre().toStdString() << "." << c.nombre.toStdString();
        }
        EXPECT_TRUE(existe_indice(fact, "TR000043PX"));
        EXPECT_TRUE(existe_indice(fact, "TR000051PX"));
        // The look-ups of an invoice's balance and CRTs by invoice, of an
        // invoice by its number, and the listings' by client, date and due
        // date.
        for (const char *indice :
             {"TR000047X01", "TR000052X01", "TR000063X01", "TR000043X01", "TR000043X02", "TR000043X03", "TR000043X04",
              "TR000046X01", "TR000046X02", "TR000051X01", "TR000051X02", "TR000056X01"})
            EXPECT_TRUE(existe_indice(fact, indice)) << indice;
        EXPECT_TRUE(columna_entera(fact, "TR000051", "numero"));
        EXPECT_FALSE(existe_columna(fact, "TR000051", "numeroAux"));
        if (engine() == u"POSTGRESQL") {
            EXPECT_EQ(largo_columna(fact, "TR000043", "cliente"), 240);
            EXPECT_EQ(largo_columna(fact, "TR000046", "cliente"), 240);
            EXPECT_EQ(largo_columna(mic, "TR600110", "nombre"), 240);
        }

        const QString gamma = QString::number(kCodigoGamma);
        EXPECT_EQ(columna(fact, "select codigo from TR000043 order by numero"), QStringList({"1", "2", "3"}));
        EXPECT_EQ(columna(fact, "select cod_cli from TR000043 order by numero"), QStringList({"1", gamma, "2"}));
        EXPECT_EQ(columna(fact, "select cod_cli from TR000045 order by codigo"), QStringList({"1", gamma, "2"}));
        EXPECT_EQ(columna(mic, "select codigo from iclientes where nombre = 'GAMMA SRL'"), QStringList({gamma}));
        EXPECT_EQ(columna(fact, "select saldo from TR000043 order by numero"),
                  QStringList({QString::number(kSaldoFactura1), QString::number(kSaldoFactura2),
                               QString::number(kSaldoFactura3)}));
        EXPECT_EQ(columna(fact, "select TipoCFE from TR000043 order by numero"), QStringList({"F01", "F01", "F01"}));
        EXPECT_EQ(columna(fact, "select numero from TR000051 order by codigo"), QStringList({"7", "8"}));
        EXPECT_EQ(columna(fact, "select TipoCFE from TR000051 order by codigo"), QStringList({"C01", "C01"}));
        // Note 7's line included VAT (122 at 22%); note 8's did not add up to its total.
        EXPECT_EQ(columna(fact, "select importe from TR000052 order by numero"), QStringList({"100", "100"}));
        EXPECT_EQ(columna(fact, "select IDBanco from C0000016"), QStringList({QString::number(kCodigoBancoComercial)}));
        EXPECT_EQ(columna(fact, "select cod_crt from TR000063"), QStringList({"10"}));
        EXPECT_EQ(columna(fact, "select ivaIndicador from TR000062 order by codigo"), QStringList({"3", "1"}));
        EXPECT_EQ(columna(fact, "select ivaIndicador from TR000044 order by numero, item"),
                  QStringList({"3", "1", "1", "3"}));
        EXPECT_EQ(columna(fact, "select cantidad from TR000052 order by numero"), QStringList({"1", "1"}));
        EXPECT_EQ(columna(mic, "select facturacion from TR600110"), QStringList({"1"}));
        EXPECT_EQ(columna(mic, "select cuentaYOrden from TR600010"), QStringList({"0"}));
        EXPECT_TRUE(existe_columna(mic, "TR600004", "facturado"));
        // The old client table's client went once into the master (not per invoice row).
        EXPECT_EQ(altas, desde < 2 ? 1 : 0);
    }
}

// The old invoice-to-CRT links named the CRT by its number and company
// name. Two companies may number their CRTs alike: a link becomes the CRT
// of its own company, found by its name with or without the blanks the
// transport program may pad it with; a link whose company is no longer
// there takes the CRT of that number only when no other company has one,
// never another company's CRT (which would then read as already billed).
TEST_P(ActualizacionesTest, OldCrtLinksKeepTheirCompanysCrt)
{
    creo_base_vieja(fact, mic, 0);
    exec(mic, "insert into TR600110 (codigo, nombre) values (2, 'RIOPLATENSE SA')");
    exec(mic, "insert into TR600004 (codigo, numero, empresa) values (20, 'UY123', 2)");
    const struct {
        const char *factura, *empresa, *crt, *codigo;
    } casos[] = {
        {"2", "RIOPLATENSE SA", "UY123", "20"},
        {"3", "RIOPLATENSE SA ", "UY123", "20"},         // padded name
        {"4", "TRANSPORTES DEL ESTE SA", "UY123", "0"},  // unknown company, number of two companies
        {"5", "TRANSPORTES DEL ESTE SA", "UY124", "11"}, // unknown company, number of one CRT
        {"6", "", "UY123", "0"},                         // no company, number of two companies
    };
    for (const auto &c : casos)
        exec(fact, QStringLiteral("insert into TR000063 (factura, empresa, crt) values (%1, '%2', '%3')")
                       .arg(QLatin1String(c.factura), QLatin1String(c.empresa), QLatin1String(c.crt)));
    actualizador()->actualizo_esquema();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.factura);
        EXPECT_EQ(
            columna(fact, QStringLiteral("select cod_crt from TR000063 where factura = ") + QLatin1String(c.factura)),
            QStringList{QLatin1String(c.codigo)});
    }
    EXPECT_EQ(columna(fact, "select cod_crt from TR000063 where factura = 1"), QStringList{"10"});
}

// The invoiced flag of CRTs came after the first release: the CRTs its
// invoices linked are flagged as the flag is added, so that the list of
// CRTs still to invoice does not offer them again. A CRT of an annulled
// invoice was given back and stays on offer.
TEST_P(ActualizacionesTest, CrtsLinkedToOldInvoicesAreFlaggedInvoiced)
{
    creo_base_vieja(fact, mic, 0);
    exec(mic, "insert into TR600004 (codigo, numero, empresa) values (12, 'UY125', 1)");
    exec(fact, "insert into TR000043 (numero, cliente, total, anulado) values (4, 'BETA LTDA', 100, 1)");
    exec(fact, "insert into TR000063 (factura, empresa, crt) values (4, 'ORVELINA SA', 'UY125')");
    actualizador()->actualizo_esquema();
    EXPECT_EQ(columna(mic, "select numero from TR600004 where facturado = 0 or facturado is null order by codigo"),
              QStringList({"UY124", "UY125"}));
}

// The CRTs old invoices bill are flagged some hundreds at a time. A first
// start that stops part way (here the engine refuses the second batch)
// leaves none of them flagged, and the next start flags them all: left
// partly flagged, the column was taken as filled, and the rest stayed on
// offer to be billed again.
TEST_P(ActualizacionesTest, CrtsOfOldInvoicesAreAllFlaggedAfterAStartThatStoppedFlaggingThem)
{
    creo_base_vieja(fact, mic, 0);
    // 600 more CRTs, all billed by invoice 1.
    const QString serie =
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 600) ");
    exec(mic, serie + "insert into TR600004 (codigo, numero, empresa) select 100 + i, 'UX' || i, 1 from n");
    exec(fact, serie + "insert into TR000063 (factura, empresa, crt) select 1, 'ORVELINA SA', 'UX' || i from n");
    const bool pg = engine() == u"POSTGRESQL";
    if (pg)
        exec(mic, "create function falla_marca() returns trigger as $$ begin raise exception 'falla'; end $$ "
                  "language plpgsql");
    int lotes = 0;
    {
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (!sentencia.startsWith(QLatin1String("update TR600004 set facturado=1")) || ++lotes != 2)
                return;
            exec(mic, pg ? QStringLiteral("create trigger falla_marca before update on TR600004 for each row "
                                          "execute function falla_marca()")
                         : QStringLiteral("create trigger falla_marca before update on TR600004 "
                                          "begin select raise(abort, 'falla'); end"));
        });
        EXPECT_THROW(actualizador()->actualizo_esquema(), EDatabaseError);
    }
    EXPECT_EQ(lotes, 2);
    EXPECT_EQ(version(), 0);
    exec(mic, pg ? QStringLiteral("drop trigger if exists falla_marca on TR600004")
                 : QStringLiteral("drop trigger if exists falla_marca"));

    actualizador()->actualizo_esquema();
    EXPECT_EQ(version(), kUltimaActualizacion);
    EXPECT_EQ(columna(mic, "select count(*) from TR600004 where facturado = 1"), QStringList({"601"}));
    EXPECT_EQ(columna(mic, "select numero from TR600004 where facturado = 0 or facturado is null"),
              QStringList({"UY124"}));
}

// The freight parties are copied into the client master only while it holds
// no client. A master in use keeps the freight row every client save writes
// under the client's own code: it is not taken for empty, and a consignee
// with a freight row alone does not become a client to bill. An empty
// master gets them all, and a copy that fails part way leaves it empty, to
// be copied whole at the next start.
TEST_P(ActualizacionesTest, FreightPartiesFillOnlyAnEmptyClientMaster)
{
    const struct {
        const char *nombre;
        bool maestroVacio;
        QStringList clientes;
    } casos[] = {
        {"maestro en uso", false, {"1|ACME SA", "2|BETA LTDA", "3|GAMMA SRL"}},
        {"maestro vacio", true, {"1|ACME SA", "2|BETA LTDA", "3|GAMMA SRL", "4|DELTA SA"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        otras_bases(QLatin1String(c.maestroVacio ? "V" : "U"));
        creo_base_vieja(fact, mic, 16);
        exec(mic, "insert into TR600001 (codigo, nombre, facturacion) values (3, 'GAMMA SRL', 1)");
        exec(mic, "insert into TR600001 (codigo, nombre, facturacion) values (4, 'DELTA SA', 0)");
        if (c.maestroVacio) {
            exec(mic, "delete from iclientes where 1=1");
            // The copy fails at its third client.
            auto a = actualizador();
            a->altaCliente = [&, alta = a->altaCliente](const TClienteRecord &r, int codigo) {
                if (r.nombre == u"GAMMA SRL")
                    throw EOrvError(QStringLiteral("falla"));
                return alta(r, codigo);
            };
            EXPECT_THROW(a->actualizo_esquema(), EOrvError);
            EXPECT_EQ(version(), 16);
            EXPECT_EQ(columna(mic, "select count(*) from iclientes"), QStringList{"0"});
        }
        actualizador()->actualizo_esquema();
        EXPECT_EQ(version(), kUltimaActualizacion);
        EXPECT_EQ(columna(mic, "select codigo || '|' || nombre from iclientes order by codigo"), c.clientes);
    }
}

TEST_P(ActualizacionesTest, VersionRecordMissingOrEmptyReadsAsZeroAndIsStored)
{
    creo_base_vieja(db(), mic, 0, false);
    auto a = actualizador();
    a->actualizo_esquema();
    EXPECT_FALSE(a->baseNueva()); // invoices are there: an old database, not a new one
    EXPECT_EQ(version(), kUltimaActualizacion);

    exec(db(), "delete from config01");
    auto b = actualizador();
    EXPECT_EQ(b->leo_ult_act(), 0);
    EXPECT_EQ(scalar(db(), "select count(*) from config01").toInt(), 1);

    // A config01 without the version's column, and without a row either.
    otras_bases(QStringLiteral("SinColumna"));
    creo_base_vieja(fact, mic, 0, false);
    exec(fact, "create table config01 (otra integer)");
    actualizador()->actualizo_esquema();
    EXPECT_EQ(version(), kUltimaActualizacion);
    EXPECT_EQ(scalar(fact, "select count(*) from config01").toInt(), 1);
}

TEST_P(ActualizacionesTest, ConsoleReRunOfEarlyStepsChangesNothing)
{
    creo_base_vieja(db(), mic, 0);
    actualizador()->actualizo_esquema();
    // Documents issued since: an e-invoice and an e-credit note, an invoice without client code.
    exec(db(), "update TR000043 set TipoCFE = '111', serie = 'B', codigo = 40 where numero = 3");
    exec(db(), "update TR000051 set TipoCFE = '112' where codigo = 8");
    exec(db(), "update TR000062 set ivaIndicador = 2 where codigo = 2");
    const QStringList antes = foto();

    auto consola = actualizador();
    consola->hayQueSetear = false;
    for (int paso = 1; paso <= 19; ++paso) {
        SCOPED_TRACE(paso);
        consola->actualizacion(paso);
        EXPECT_EQ(foto(), antes);
    }
    EXPECT_EQ(version(), kUltimaActualizacion);
}

TEST_P(ActualizacionesTest, FailedStepIsNotRecordedAndRunsAgainAtTheNextStart)
{
    creo_base_vieja(db(), mic, 3);
    exec(db(), "drop table TR000047"); // the balance step reads the receipt items
    auto a = actualizador();
    EXPECT_THROW(a->actualizo_esquema(), EDatabaseError);
    EXPECT_EQ(version(), 3);

    exec(db(), "create table TR000047 (numero integer, item integer, concepto varchar(240), factura integer, "
               "importe double precision, comision double precision)");
    actualizador()->actualizo_esquema();
    EXPECT_EQ(version(), kUltimaActualizacion);
    // Without receipts invoice 1 owes its total less credit note 7.
    EXPECT_EQ(columna(db(), "select saldo from TR000043 order by numero"), QStringList({"1098", "500", "200"}));
}

// A step stopped half way through filling a column (a statement refused,
// the program closed during a long step) leaves nothing of itself behind:
// the next start does the whole step, instead of taking the partly filled
// column for a finished one.
TEST_P(ActualizacionesTest, AStepStoppedHalfWayIsDoneWholeAtTheNextStart)
{
    const struct {
        int desde;
        const char *tabla;
        const char *cuando; // the rows whose update fails
        const char *select;
        QStringList esperado;
    } casos[] = {
        // the balance of the third invoice, after the first two were stored
        {3,
         "TR000043",
         "new.numero = 3",
         "select saldo from TR000043 order by numero",
         {QString::number(kSaldoFactura1), QString::number(kSaldoFactura2), QString::number(kSaldoFactura3)}},
        // the indicator of the concepts without VAT, after those with VAT
        {14, "TR000062", "new.LIQ_IVA = 0", "select ivaIndicador from TR000062 order by codigo", {"3", "1"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        otras_bases(QString::number(c.desde));
        creo_base_vieja(fact, mic, c.desde);
        const QString tabla = QString::fromLatin1(c.tabla);
        // A trigger refuses the update of those rows.
        if (engine() == u"POSTGRESQL") {
            exec(fact, "create function falla_paso() returns trigger as $$ begin raise exception 'falla'; end $$ "
                       "language plpgsql");
            exec(fact, QStringLiteral("create trigger falla_paso before update on %1 for each row when (%2) "
                                      "execute function falla_paso()")
                           .arg(tabla, QLatin1String(c.cuando)));
        } else {
            exec(fact, QStringLiteral("create trigger falla_paso before update on %1 when %2 "
                                      "begin select raise(abort, 'falla'); end")
                           .arg(tabla, QLatin1String(c.cuando)));
        }
        EXPECT_THROW(actualizador()->actualizo_esquema(), EDatabaseError);
        EXPECT_EQ(version(), c.desde);

        exec(fact, engine() == u"POSTGRESQL" ? QStringLiteral("drop trigger falla_paso on ") + tabla
                                             : QStringLiteral("drop trigger falla_paso"));
        actualizador()->actualizo_esquema();
        EXPECT_EQ(version(), kUltimaActualizacion);
        EXPECT_EQ(columna(fact, QLatin1String(c.select)), c.esperado);
    }
}

// Two workstations starting on an old database at the same moment: the one
// that read the version before the other upgraded does not do the steps
// again (a credit note whose lines still come within 1 of its total after
// their VAT was taken off would lose it a second time).
TEST_P(ActualizacionesTest, StepsAnotherWorkstationDidMeanwhileAreNotDoneAgain)
{
    creo_base_vieja(fact, mic, 23);
    nota_con_iva_incluido();

    auto tarde = actualizador();
    tarde->ult_act = tarde->leo_ult_act(); // read before the other one upgraded
    ASSERT_EQ(tarde->ult_act, 23);
    actualizador()->actualizo_esquema();
    ASSERT_EQ(version(), kUltimaActualizacion);

    tarde->corro_pasos_pendientes();
    EXPECT_EQ(tarde->ult_act, kUltimaActualizacion);
    EXPECT_EQ(version(), kUltimaActualizacion);
    EXPECT_EQ(columna(fact, "select importe from TR000052 where numero = 9"), QStringList({"4"}));
}

// The other workstation is still upgrading: it has done the step after the
// version the late one read, and no more. That step is not done again.
TEST_P(ActualizacionesTest, TheStepAnotherWorkstationJustDidIsNotDoneAgain)
{
    creo_base_vieja(fact, mic, 23);
    nota_con_iva_incluido();

    auto tarde = actualizador();
    tarde->ult_act = tarde->leo_ult_act();
    ASSERT_EQ(tarde->ult_act, 23);
    actualizador()->actualizacion(24);
    ASSERT_EQ(version(), 24);

    tarde->corro_pasos_pendientes();
    EXPECT_EQ(version(), kUltimaActualizacion);
    EXPECT_EQ(columna(fact, "select importe from TR000052 where numero = 9"), QStringList({"4"}));
}

// A workstation that started a step before another one finished the last
// step (the steps that also write the transport database run without the
// version row locked) stores its step's version: that must not take the
// version back, or the next start would do the later steps again (and
// divide credit-note lines by their VAT a second time).
TEST_P(ActualizacionesTest, AStepFinishedLateDoesNotTakeTheVersionBack)
{
    creo_base_vieja(db(), mic, 0);
    actualizador()->actualizo_esquema();
    ASSERT_EQ(version(), kUltimaActualizacion);
    actualizador()->actualizacion(19);
    EXPECT_EQ(version(), kUltimaActualizacion);
}

// Where the transport and invoicing tables are one database (the usual
// site), the steps that write both run through its two connections without
// one locking the other out.
TEST_P(ActualizacionesTest, OneDatabaseForTransportAndInvoicingIsUpgradedThroughItsTwoConnections)
{
    auto transporte = openSecond();
    mic = transporte.get();
    creo_base_vieja(fact, mic, 0);
    actualizador()->actualizo_esquema();
    EXPECT_EQ(version(), kUltimaActualizacion);
    EXPECT_EQ(altas, 1);
    EXPECT_EQ(columna(fact, "select cod_cli from TR000043 order by numero"),
              QStringList({"1", QString::number(kCodigoGamma), "2"}));
}

TEST_P(ActualizacionesTest, InterruptedCreditNoteNumberConversionResumes)
{
    creo_base_vieja(db(), mic, 7);
    // A run that stopped with the numbers only in numeroAux.
    exec(db(), "drop index TR000051PX");
    exec(db(), "alter table TR000051 add numeroAux integer");
    exec(db(), "update TR000051 set numeroAux = numero where 1=1");
    exec(db(), "alter table TR000051 drop column numero");
    actualizador()->actualizo_esquema();
    EXPECT_EQ(version(), kUltimaActualizacion);
    EXPECT_EQ(columna(db(), "select numero from TR000051 order by numero"), QStringList({"7", "8"}));
    EXPECT_FALSE(existe_columna(db(), "TR000051", "numeroAux"));
}

TEST_P(ActualizacionesTest, MissingShippedTablesAreCreatedAfterTheSteps)
{
    creo_base_vieja(db(), mic, kUltimaActualizacion);
    exec(db(), "drop table TR000064");
    EXPECT_EQ(actualizador()->creo_tablas_faltantes(), QStringList({"TR000064"}));
    EXPECT_TRUE(existe_tabla(db(), "TR000064"));
}

// Workstations starting at once on an older database that lacks a shipped
// table: just before the first makes the table's key, another starts.
// Seeing the table, it made the key it lacked itself, and the first, its
// own key then refused, stopped its start.
TEST_P(ActualizacionesTest, AMissingShippedTableAnotherWorkstationStartsOnMeanwhileKeepsBothStartsGoing)
{
    if (db()->motor != Motor::Sqlite)
        GTEST_SKIP() << "on a server the starts take turns on the session's lock";
    creo_base_vieja(fact, mic, kUltimaActualizacion);
    exec(fact, "drop table TR000062");
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    bool antesDeLaClave = false;
    {
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (antesDeLaClave || !sentencia.contains(QLatin1String("TR000062PX")))
                return;
            antesDeLaClave = true;
            // One that does not see the table yet makes it itself, and waits.
            if (!existe_tabla(otra.get(), QStringLiteral("TR000062")))
                return;
            ActualizacionesFacturacion(otra.get(), mic).actualizo_esquema();
        });
        EXPECT_NO_THROW(actualizador()->actualizo_esquema());
    }
    EXPECT_TRUE(antesDeLaClave);
    EXPECT_NO_THROW(ActualizacionesFacturacion(otra.get(), mic).actualizo_esquema());
    EXPECT_TRUE(indice_es_unico(fact, QStringLiteral("TR000062PX")));
}

// Workstations starting at once on a transport database without a column
// billing adds there: one adds it between the other's look and its own
// add, and the other starts all the same.
TEST_P(ActualizacionesTest, ATransportColumnAnotherWorkstationAddsMeanwhileKeepsTheStartGoing)
{
    mic = db();
    fact = extraDb(QStringLiteral("FACTNUEVA"));
    actualizador()->actualizo_esquema();
    exec(mic, "create table TR600004 (codigo integer)");
    exec(mic, "insert into TR600004 (codigo) values (1)");
    std::thread otro =
        otro_puesto([](TImpQuery &q) { sql::ejecuto(q, {"alter table TR600004 add facturado integer"}); });
    EXPECT_NO_THROW(actualizador()->actualizo_esquema());
    otro.join();
    EXPECT_TRUE(existe_columna(mic, "TR600004", "facturado"));
    EXPECT_EQ(columna(mic, "select count(*) from TR600004"), QStringList({"1"}));
}

// Client columns a site made without a length (text, or varchar without
// one) take names of any length: the widening steps leave them so, and a
// name longer than the steps' width stays whole and keeps the start going.
TEST_P(ActualizacionesTest, ClientColumnsWithoutALengthAreNeverNarrowed)
{
    const QString nombre = QStringLiteral("TRANSPORTES ") + QString(290, u'X');
    for (const char *tipo : {"text", "varchar"}) {
        SCOPED_TRACE(tipo);
        otras_bases(QLatin1String(tipo));
        creo_base_vieja(fact, mic, 18);
        if (engine() == u"POSTGRESQL")
            for (const char *t : {"TR000043", "TR000046", "TR000051"})
                exec(fact, QStringLiteral("alter table %1 alter column cliente type %2")
                               .arg(QLatin1String(t), QLatin1String(tipo)));
        exec(fact,
             "insert into TR000046 (numero, cliente, cod_cli, total, anulado) values (3, '" + nombre + "', 1, 50, 0)");
        actualizador()->actualizo_esquema();
        EXPECT_EQ(version(), kUltimaActualizacion);
        EXPECT_EQ(columna(fact, "select cliente from TR000046 where numero = 3"), QStringList{nombre});
        if (engine() == u"POSTGRESQL") {
            for (const char *t : {"TR000043", "TR000046", "TR000051"})
                EXPECT_EQ(scalar(fact, QStringLiteral("select character_maximum_length from "
                                                      "information_schema.columns where table_name = '%1' and "
                                                      "column_name = 'cliente' and table_schema = current_schema()")
                                           .arg(QString::fromLatin1(t).toLower()))
                              .toInt(),
                          0)
                    << t;
        }
    }
}

} // namespace
