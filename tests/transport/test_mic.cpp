// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC tables at start-up and the border office and truck of a CRT.
#include "antesdesentencia.h"
#include "fixture.h"

#include "data/timpquery.h"
#include "masterdata/aduanas.h"
#include "masterdata/camiones.h"
#include "scripteddialogs.h"
#include "transport/mic.h"

namespace {

// MicTablas uses a bare DbTest, so the MIC tables exist only once a test constructs mic; the
// helpers read the schema back for comparison.
class MicTablas : public DbTest {
protected:
    // Lists every table and index as "type:lowercase name", sorted, so two snapshots are equal
    // only if nothing was added or dropped. On SQLite it reads sqlite_master and skips its
    // internal sqlite_ objects; otherwise it unions pg_tables and pg_indexes for current_schema.
    QStringList esquema()
    {
        const QString sql = engine() == u"SQLITE"
                                ? QStringLiteral("select type || ':' || lower(name) from sqlite_master "
                                                 "where name not like 'sqlite_%' order by 1")
                                : QStringLiteral("select 'table:' || lower(tablename) from pg_tables "
                                                 "where schemaname = current_schema() union all "
                                                 "select 'index:' || lower(indexname) from pg_indexes "
                                                 "where schemaname = current_schema() order by 1");
        TImpQuery q(db());
        q.SQL() << sql;
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.FieldByName(q.GetFieldNames().first()).AsString();
        return r;
    }
    QStringList columnas(const QString &tabla)
    {
        TImpQuery q(db());
        // "where 1=0" returns no rows but still yields the field names. They are lowercased so
        // that engines that fold case differently compare alike.
        q.SQL() << "select * from " + tabla + " where 1=0";
        q.Open();
        QStringList r;
        for (const QString &n : q.GetFieldNames())
            r << n.toLower();
        return r;
    }
};

TEST_P(MicTablas, FirstStartCreatesThemAllWithoutAReport)
{
    ScriptedDialogs dialogos;
    mic m(db());
    // A missing header is the first start, not a failure to report.
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
    const QStringList objetos = esquema();
    for (const char *o :
         {"table:tr600007", "index:tr600007px", "index:tr600007x01", "table:tr600008", "index:tr600008px",
          "index:tr600008x01", "table:tr600009", "index:tr600009px", "index:tr600009x01", "table:tr600012",
          "index:tr600012x01", "table:tr600013", "index:tr600013x01", "table:tr600016", "index:tr600016px",
          "table:tr600128", "index:tr600128px"})
        EXPECT_TRUE(objetos.contains(o)) << o;
    for (const char *c : {"linea", "valor", "pesobruto"})
        EXPECT_TRUE(columnas("TR600008").contains(c)) << c;
    EXPECT_TRUE(columnas("TR600009").contains("tipobulto"));
    for (const char *c : {"lastre", "oficializacion", "oficializaweb"})
        EXPECT_TRUE(columnas("TR600007").contains(c)) << c;
    // The route lines take 240 characters.
    exec(db(), "insert into TR600007 (codigo, ruta1) values (1, '" + QString(240, 'r') + "')");
    // Reading back all 240 characters shows ruta1 was not cut short.
    EXPECT_EQ(scalar(db(), "select ruta1 from TR600007").toString().size(), 240);

    // A second start reports nothing and changes nothing.
    dialogos.clear();
    // A second mic on the same database is the second start; the schema snapshot must equal the
    // first one exactly.
    mic otra(db());
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
    EXPECT_EQ(esquema(), objetos);
}

TEST_P(MicTablas, MicsSavedBeforeTheBallastColumnGetItFromTheirCrts)
{
    // The tables as an older start left them: no ballast column yet.
    exec(db(), "create table TR600007 (codigo integer, numero varchar(50), ruta1 varchar(100))");
    // These tables have no lastre column, so mic must add it and fill it from TR600008.
    exec(db(), "create table TR600008 (codigo integer, orden integer, cod_crt integer)");
    exec(db(), "insert into TR600007 (codigo, numero) values (1, 'CON CRT')");
    exec(db(), "insert into TR600007 (codigo, numero) values (2, 'LASTRE')");
    exec(db(), "insert into TR600008 (codigo, orden, cod_crt) values (1, 0, 50)");
    ScriptedDialogs dialogos;
    mic m(db());
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
    // MIC 1 has a TR600008 row carrying CRT 50, so its lastre is 0; MIC 2 has no rows, so it is 1.
    EXPECT_EQ(scalar(db(), "select lastre from TR600007 where codigo=1").toInt(), 0);
    EXPECT_EQ(scalar(db(), "select lastre from TR600007 where codigo=2").toInt(), 1);
}

// The ballast flag of the older MICs is filled in two statements: every MIC
// first, then those carrying CRTs back to 0. A start stopped between them
// (here the engine refuses the second) leaves the column out, and the next
// start fills it whole; before, the column stayed with every MIC a ballast
// MIC, taken for filled.
TEST_P(MicTablas, BallastColumnStoppedHalfWayIsFilledWholeAtTheNextStart)
{
    exec(db(), "create table TR600007 (codigo integer, numero varchar(50), ruta1 varchar(100))");
    exec(db(), "create table TR600008 (codigo integer, orden integer, cod_crt integer)");
    exec(db(), "insert into TR600007 (codigo, numero) values (1, 'CON CRT')");
    exec(db(), "insert into TR600007 (codigo, numero) values (2, 'LASTRE')");
    exec(db(), "insert into TR600008 (codigo, orden, cod_crt) values (1, 0, 50)");
    preparo_falla(QStringLiteral("falla_lastre"));
    {
        // The hook receives each statement; when the one setting lastre=0 arrives, updates on
        // TR600007 are refused, so only the first fill statement takes effect.
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (sentencia.contains(QLatin1String("set lastre=0")))
                refuso_updates(db(), QStringLiteral("falla_lastre"), QStringLiteral("TR600007"));
        });
        // The failed start must throw. The scope closes to drop the hook before quito_falla lifts
        // the refusal.
        EXPECT_ANY_THROW(mic m(db()));
    }
    quito_falla(QStringLiteral("falla_lastre"), QStringLiteral("TR600007"));

    ScriptedDialogs dialogos;
    // This start must see the column as not filled and fill it whole, giving the same 0 and 1 as
    // an uninterrupted start.
    mic m(db());
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
    EXPECT_EQ(scalar(db(), "select lastre from TR600007 where codigo=1").toInt(), 0);
    EXPECT_EQ(scalar(db(), "select lastre from TR600007 where codigo=2").toInt(), 1);
}

ORV_DB_TEST_SUITE(MicTablas);

// nuevo_mic inserts a header into TR600007 and one TR600008 row per CRT, numbering orden from 0 in
// list order, so {1, 1} gives orden 0 and 1 for the same CRT.
class MicCrt : public TransporteTest {
public:
    // A MIC carrying the CRTs; -1 leaves a column NULL.
    void nuevo_mic(int codigo, int ingreso, int partida, int camion, const QString &fechaCruce,
                   std::initializer_list<int> crts)
    {
        // -1 becomes SQL NULL and any other number is written as is: v(-1) gives "NULL", v(7)
        // gives "7".
        auto v = [](int n) { return n < 0 ? QStringLiteral("NULL") : QString::number(n); };
        exec(transporte(), QStringLiteral("insert into TR600007 (codigo, aduana_ingreso, aduana_partida, camion, "
                                          "fecha_cruce) values (%1, %2, %3, %4, '%5')")
                               .arg(codigo)
                               .arg(v(ingreso), v(partida), v(camion), fechaCruce));
        int orden = 0;
        for (int c : crts)
            exec(transporte(), QStringLiteral("insert into TR600008 (codigo, orden, cod_crt) values (%1, %2, %3)")
                                   .arg(codigo)
                                   .arg(orden++)
                                   .arg(c));
    }
};

TEST_P(MicCrt, TheMicWithTheHighestKeyNamesTheBorderOfficeAndTheTruck)
{
    DBConn *aduana = extraDb("ADUANA");
    exec(aduana, "create table DUA00002 (codigo integer, Codigo_DNA varchar(10), pais integer, Nombre varchar(100))");
    exec(aduana, "insert into DUA00002 values (5, '055', 1, 'FRAY BENTOS')");
    exec(aduana, "insert into DUA00002 values (6, '110', 1, 'RIVERA')");
    camiones flota(transporte());
    for (const char *matricula : {"AAA1111", "BBB2222"}) {
        // inicializo clears the fields, so each save adds a new truck; the checks below expect the
        // two plates to get truck codes 1 and 2 in that order.
        flota.inicializo();
        flota.matricula = matricula;
        flota.salvo();
    }
    // MIC 10 crossed later, yet 12 has the higher key.
    nuevo_mic(12, 6, 5, 2, "20240101", {1});
    // MIC 12 has entry office 6 and truck 2, and MIC 10 has office 5 and truck 1. RIVERA and
    // BBB2222 show that codigo picks the MIC, not fecha_cruce.
    nuevo_mic(10, 5, 0, 1, "20241231", {1});
    mic m(transporte());
    aduanas oficinas(aduana, transporte());
    EXPECT_EQ(oficinas.doy_Nombre(m.frontera_segun_crt(1)), "RIVERA");
    EXPECT_EQ(flota.doy_matricula(m.camion_segun_crt(1)), "BBB2222");
}

TEST_P(MicCrt, EdgeCasesOfTheLookups)
{
    // Each case has a name for the trace, a function inserting its MICs, and the office and truck
    // expected for CRT 1, where 0 means none.
    struct Caso {
        const char *nombre;
        std::function<void(MicCrt &)> mics;
        int frontera, camion;
    } casos[] = {
        {"carried by no MIC", [](MicCrt &) {}, 0, 0},
        {"entry office 0: the departure office", [](MicCrt &t) { t.nuevo_mic(3, 0, 7, 4, "", {1}); }, 7, 4},
        {"entry office NULL: the departure office", [](MicCrt &t) { t.nuevo_mic(3, -1, 7, 4, "", {1}); }, 7, 4},
        {"both offices 0 on the winner, an older MIC has one",
         [](MicCrt &t) {
             t.nuevo_mic(3, 9, 0, 4, "", {1});
             // MIC 8 wins on key, and both of its offices are 0, so the office is 0 although the
             // older MIC 3 has entry office 9; its truck 5 is still returned.
             t.nuevo_mic(8, 0, 0, 5, "", {1});
         },
         0, 5},
        {"truck NULL", [](MicCrt &t) { t.nuevo_mic(3, 2, 0, -1, "", {1}); }, 2, 0},
        {"the CRT twice on one MIC",
         [](MicCrt &t) {
             // CRT 1 appears twice on one MIC and still yields that MIC's office 2 and truck 6.
             t.nuevo_mic(3, 2, 0, 6, "", {1, 1});
         },
         2, 6},
        {"other CRTs only",
         [](MicCrt &t) {
             t.nuevo_mic(3, 2, 0, 6, "", {11, 21});
         },
         0, 0},
    };
    mic m(transporte());
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        // Both tables are emptied before each case, so no MIC left over from an earlier case can
        // win the lookup.
        exec(transporte(), "delete from TR600007 where codigo > 0");
        exec(transporte(), "delete from TR600008 where codigo > 0");
        k.mics(*this);
        EXPECT_EQ(m.frontera_segun_crt(1), k.frontera);
        EXPECT_EQ(m.camion_segun_crt(1), k.camion);
    }
}

TEST_P(MicCrt, AMissingTableRaises)
{
    mic m(transporte());
    exec(transporte(), "drop table TR600008");
    // With TR600008 dropped after mic was built, each lookup must raise EDatabaseError instead of
    // answering 0.
    EXPECT_THROW(m.frontera_segun_crt(1), EDatabaseError);
    EXPECT_THROW(m.camion_segun_crt(1), EDatabaseError);
}

ORV_DB_TEST_SUITE(MicCrt);

} // namespace
