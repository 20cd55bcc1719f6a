// SPDX-License-Identifier: LicenseRef-Orvelina
// The program itself, started offscreen on temporary databases, settings
// and working folder: messages go to its standard error stream and its
// message loop ends right after start-up.
#include "basesviejas.h"
#include "data/esquemabase.h"
#include "data/esquemafacturacion.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "loopbackhttp.h"
#include "masterdata/clientes.h"
#include "tempregistry.h"
#include "testdb.h"
#include "variableentorno.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Result of one run of a child process.
struct Salida {
    // Stays -1 when the process did not exit normally, for example when it crashed or was killed.
    int codigo = -1;
    QString errores; // the standard error stream
    QString salida;  // the standard output
};

// Returns an empty array when the file cannot be opened. A missing file and an empty file
// therefore read the same.
QByteArray contenido(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture that runs the built program as a child process against this engine's databases, with
// HOME, XDG folders and working folder all inside the test's temporary directory.
class ProgramaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // trabajo() is the child's working directory, and home() holds its HOME and XDG folders.
        QDir(tempDir()).mkpath(QStringLiteral("trabajo"));
        QDir(tempDir()).mkpath(QStringLiteral("home/run"));
        // The runtime folder is owner-only. Qt warns on the standard error stream when
        // XDG_RUNTIME_DIR has wider permissions, and that warning would break tests expecting an
        // empty stream.
        QFile::setPermissions(home() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A site as another program leaves it: transport and customs databases
    // with their own tables; the invoicing database shares the transport one.
    DBConn *sitio(const QString &aliasMic = QStringLiteral("MIC"))
    {
        DBConn *mic = extraDb(aliasMic);
        dna = extraDb(QStringLiteral("dna"));
        if (!mic || !dna)
            return nullptr;
        // The transport connection gets the transport tables and the customs connection the
        // customs tables. The invoicing tables are left for the program to create.
        creo_tablas_de_otros_programas(mic, Base::Transporte);
        creo_tablas_de_otros_programas(dna, Base::Aduana);
        return mic;
    }

    QString trabajo() const { return tempDir() + QStringLiteral("/trabajo"); }
    QString home() const { return tempDir() + QStringLiteral("/home"); }

    // Runs the program (or, with programa, another command) in the test's
    // home folder; an entry of entorno with a null value removes the variable.
    Salida corro(const QStringList &parametros, const QList<QPair<QString, QString>> &entorno = {},
                 const QString &programa = QStringLiteral(ORV_BINARIO))
    {
        const auto p = lanzo(parametros, entorno, programa);
        return espero(*p);
    }

    // The same, started without waiting for it to end.
    std::unique_ptr<QProcess> lanzo(const QStringList &parametros, const QList<QPair<QString, QString>> &entorno = {},
                                    const QString &programa = QStringLiteral(ORV_BINARIO))
    {
        // Starts from the test's own environment and overrides only what isolates the child, so
        // the PATH and engine variables still reach it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child reads its data sources from the test's odbc.ini, which names this engine's
        // databases.
        env.insert(QStringLiteral("ODBCINI"), odbcIniPath());
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home() + QStringLiteral("/run"));
        // The test process's registry file is passed on, so the child sees what TempRegistry::set
        // wrote.
        env.insert(QStringLiteral("ORV_REGISTRY_FILE"), qEnvironmentVariable("ORV_REGISTRY_FILE"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Per the opening note, messages are written to the standard error stream instead of
        // dialogs, and the loop ends after start-up.
        env.insert(QStringLiteral("ORV_DIALOGS"), QStringLiteral("stderr"));
        env.insert(QStringLiteral("ORV_EXIT_AFTER_START"), QStringLiteral("1"));
        // Removed so logging rules set outside the test cannot add output to the streams the tests
        // compare. A test can still pass its own rules through entorno.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        // Overrides from the caller are applied last, so they win over the defaults above. A null
        // QString removes the variable, while an empty but non-null one would set it empty.
        for (const auto &[clave, valor] : entorno) {
            if (valor.isNull())
                env.remove(clave);
            else
                env.insert(clave, valor);
        }
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(trabajo());
        // start does not wait. A start failure shows up in espero as an abnormal exit with code
        // -1.
        p->start(programa, parametros);
        return p;
    }

    Salida espero(QProcess &p)
    {
        Salida s;
        // Waits up to two minutes. On timeout the child is killed and reaped, and the test is
        // marked failed.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        // A killed or crashed child reports CrashExit, so codigo stays -1 whatever exitCode holds.
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Both streams are read only after the child has ended, as UTF-8.
        s.errores = QString::fromUtf8(p.readAllStandardError());
        s.salida = QString::fromUtf8(p.readAllStandardOutput());
        return s;
    }

    // Copies of the program started at the same moment, each expected to
    // start and end with nothing to say.
    void arrancan_a_la_vez(int copias, const QStringList &parametros,
                           const QList<QPair<QString, QString>> &entorno = {})
    {
        // All copies are started before any is waited on, so their start-ups overlap.
        std::vector<std::unique_ptr<QProcess>> lanzadas;
        for (int i = 0; i < copias; ++i)
            lanzadas.push_back(lanzo(parametros, entorno));
        for (const auto &p : lanzadas) {
            const Salida s = espero(*p);
            EXPECT_EQ(s.codigo, 0);
            EXPECT_EQ(s.errores, QString());
        }
    }

    // Tables with their columns, for "no schema changed".
    QStringList esquema(DBConn *c)
    {
        QStringList todo;
        for (const QString &t : c->GetTableNames())
            todo << t.toLower() + u':' + columnas_tabla(c, t).join(u',');
        todo.sort();
        return todo;
    }

    // Rows per table, for "nothing written".
    QStringList conteos(DBConn *c)
    {
        // A row count per table. Comparing two snapshots shows whether any table gained or lost
        // rows.
        QStringList todo;
        for (const QString &t : c->GetTableNames())
            todo << t.toLower() + u':' + scalar(c, QStringLiteral("select count(*) from ") + t).toString();
        todo.sort();
        return todo;
    }

    // Reads ult_act_fact from config01, the schema version the program records on that database.
    int version(DBConn *c) { return scalar(c, QStringLiteral("select ult_act_fact from config01")).toInt(); }

    DBConn *dna = nullptr;
    TempRegistry registro;
};
ORV_DB_TEST_SUITE(ProgramaTest);

TEST_P(ProgramaTest, FreshDatabasesStartAtTheLastVersionAndASecondStartChangesNoSchema)
{
    DBConn *mic = sitio();
    ASSERT_NE(mic, nullptr);
    // No parameters means the default alias, which sitio has prepared with the transport and
    // customs tables.
    const Salida primera = corro({});
    ASSERT_EQ(primera.codigo, 0) << primera.errores.toStdString();
    EXPECT_EQ(version(mic), kUltimaActualizacion);
    for (const Tabla *t : tablas_del_script())
        EXPECT_TRUE(existe_tabla(mic, t->nombre())) << t->nombre().toStdString();
    // The first activation ran: it records the program's path and version.
    TRegistro r;
    // The first activation must have written Version and created LISTADOESTUDIO as "0" under the
    // program's registry key.
    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), false));
    EXPECT_FALSE(r.ReadString(QStringLiteral("Version")).isEmpty());
    EXPECT_EQ(r.ReadString(QStringLiteral("LISTADOESTUDIO")), QStringLiteral("0"));

    // Snapshot of both databases' tables and columns after the first start. The second start must
    // not change it.
    const QStringList antes = esquema(mic) + esquema(dna);
    const Salida segunda = corro({});
    ASSERT_EQ(segunda.codigo, 0) << segunda.errores.toStdString();
    EXPECT_EQ(esquema(mic) + esquema(dna), antes);
    // A second start must not add another configuration row.
    EXPECT_EQ(scalar(mic, "select count(*) from config01").toInt(), 1);
}

// Workstations switched on at the same moment on a new database: each one
// starts, and the invoicing schema is made once, at its last version (a
// version left half way would run the upgrade steps again over the
// documents entered since).
TEST_P(ProgramaTest, WorkstationsStartingAtOnceOnANewDatabaseAllStart)
{
    // Each round uses a new alias and so a new, empty database. Three rounds make an overlap of
    // the start-ups more likely to be exercised.
    for (int ronda = 1; ronda <= 3; ++ronda) {
        SCOPED_TRACE(ronda);
        const QString alias = QStringLiteral("NUEVA%1").arg(ronda);
        DBConn *mic = sitio(alias);
        ASSERT_NE(mic, nullptr);
        arrancan_a_la_vez(3, {QStringLiteral("/ALIAS=") + alias});
        // filas_sql returns every row. Exactly one row holding the last version means the
        // configuration row was inserted once and fully upgraded.
        EXPECT_EQ(filas_sql(mic, QStringLiteral("select ult_act_fact from config01")),
                  QStringList{QString::number(kUltimaActualizacion)});
    }
}

// Workstations of an office switched on at once after the program was
// updated: each one starts, and the upgrade steps are done once (two at a
// time would each add the client known only to the old client table).
TEST_P(ProgramaTest, WorkstationsStartingAtOnceOnAnOlderDatabaseUpgradeItOnce)
{
    if (engine() != u"POSTGRESQL")
        GTEST_SKIP() << "the workstations of an office share a server";
    // Old databases at schema versions 0, 7 and 19, each upgraded by three overlapping starts.
    for (int desde : {0, 7, 19}) {
        SCOPED_TRACE(desde);
        const QString alias = QStringLiteral("VIEJA%1").arg(desde);
        DBConn *base = extraDb(alias);
        ASSERT_NE(base, nullptr);
        creo_base_vieja(base, base, desde);
        ASSERT_NE(sitio(alias), nullptr);
        arrancan_a_la_vez(3, {QStringLiteral("/ALIAS=") + alias});
        EXPECT_EQ(version(base), kUltimaActualizacion);
        // kSaldoFactura1 and the single client row show that the upgrade steps did not run twice.
        EXPECT_EQ(scalar(base, "select saldo from TR000043 where numero = 1").toDouble(), kSaldoFactura1);
        EXPECT_EQ(scalar(base, "select count(*) from iclientes where nombre = 'GAMMA SRL'").toInt(), 1);
    }
}

// A start of an up-to-date site with a client and the day's rate asks
// nothing twice: the document types and the client master are each read
// once, whichever objects need them.
TEST_P(ProgramaTest, AStartAsksEachThingOnce)
{
    DBConn *mic = sitio();
    ASSERT_NE(mic, nullptr);
    // The first run brings the database to the last version, so the run measured below does no
    // upgrade work.
    ASSERT_EQ(corro({}).codigo, 0);
    exec(mic, QStringLiteral("insert into iclientes (codigo, nombre) values (1, 'UNO')"));
    TImpQuery q(mic);
    // fecha_sql writes today's date in the engine's SQL form. The stored "Compra" rate means no
    // download is needed.
    exec(mic, QStringLiteral("insert into D0000008 (fecha, moneda, valor) values (%1, 'Compra', 40)")
                  .arg(q.fecha_sql(QDate::currentDate().startOfDay())));
    // Enables the data debug categories and wraps each message as <<category|text>>, so multi-line
    // SQL can be cut out of the stream reliably.
    const Salida s =
        corro({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orv.data.debug=true;orv.data.sql.debug=true")},
                   {QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("<<%{category}|%{message}>>")}});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    // The non-greedy match with dot-all stops each message at its first ">>", even when the
    // message spans lines.
    static const QRegularExpression mensaje(QStringLiteral("<<([^|]*)\\|(.*?)>>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList vistas;
    QStringList repetidas;
    QStringList catalogo;
    for (auto i = mensaje.globalMatch(s.errores); i.hasNext();) {
        const auto m = i.next();
        // simplified collapses whitespace, so the same statement logged with different line breaks
        // counts as a repeat.
        const QString texto = m.captured(2).simplified();
        // Messages of other data categories are kept in catalogo for the catalogue checks below.
        // Only orv.data.sql messages are statements.
        if (m.captured(1) != u"orv.data.sql") {
            catalogo << texto;
            continue;
        }
        // A repeated statement is listed once, however often it repeats, so the failure output
        // stays short.
        if (vistas.contains(texto) && !repetidas.contains(texto))
            repetidas << texto;
        vistas << texto;
    }
    // Guards against a vacuous pass: with logging off, no repeats would be seen at all.
    EXPECT_GT(vistas.size(), 10);
    EXPECT_EQ(repetidas, QStringList());
    // The query of each named table must be issued exactly once, whichever objects use it.
    for (const char *leida : {"from DGI00009", "from iclientes"})
        EXPECT_EQ(vistas.filter(QLatin1String(leida), Qt::CaseInsensitive).size(), 1) << leida;
    // The catalogue, table list included, is read once per connection on
    // both engines, the main window's first activation included.
    EXPECT_EQ(catalogo.filter(QStringLiteral("catalogue read")).size(), 3) << catalogo.join(u'\n').toStdString();
    EXPECT_EQ(catalogo.filter(QStringLiteral("table list read")).size(), 0) << catalogo.join(u'\n').toStdString();
}

TEST_P(ProgramaTest, OlderDatabasesReachTheLastVersion)
{
    // Each starting version gets its own alias and database. The checks pin data that the upgrade
    // steps rewrite.
    for (int desde : {0, 3, 7, 19}) {
        SCOPED_TRACE(desde);
        const QString alias = QStringLiteral("VIEJA%1").arg(desde);
        DBConn *base = extraDb(alias);
        ASSERT_NE(base, nullptr);
        creo_base_vieja(base, base, desde);
        ASSERT_NE(sitio(alias), nullptr);
        const Salida s = corro({QStringLiteral("/ALIAS=") + alias});
        ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_EQ(version(base), kUltimaActualizacion);
        // Invoice 2's client code must be moved to kCodigoGamma by the upgrade.
        EXPECT_EQ(scalar(base, "select cod_cli from TR000043 where numero = 2").toInt(), kCodigoGamma);
        EXPECT_EQ(scalar(base, "select saldo from TR000043 where numero = 1").toDouble(), kSaldoFactura1);
        EXPECT_EQ(scalar(base, "select numero from TR000051 where codigo = 7").toInt(), 7);
        EXPECT_EQ(scalar(base, "select count(*) from iclientes where nombre = 'GAMMA SRL'").toInt(), 1);
    }
}

// A client of old invoices known only to the old client table is added to
// the client master with a freight row of the same code, as every client
// save writes them: the invoice, receipt and note forms offer a client by
// the two together. The code is one neither table uses: the freight row of
// another party (a consignee) keeps its own.
TEST_P(ProgramaTest, AClientAddedForOldInvoicesIsOfferedForBillingUnderACodeOfItsOwn)
{
    DBConn *base = extraDb(QStringLiteral("VIEJA"));
    ASSERT_NE(base, nullptr);
    creo_base_vieja(base, base, 0);
    // Code 3 is taken in TR600001 by another party, so the client added for old invoices must
    // avoid it.
    exec(base, "insert into TR600001 (codigo, nombre, facturacion) values (3, 'DELTA SA', 0)");
    // The master's largest code is a client of its own, which stays.
    exec(base, "insert into iclientes (codigo, nombre, inactivo) values (9, 'OMEGA SA', 0)");
    ASSERT_NE(sitio(QStringLiteral("VIEJA")), nullptr);
    const Salida s = corro({QStringLiteral("/ALIAS=VIEJA")});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();

    // The added client's code is read from invoice 2 rather than assumed, and must differ from
    // both taken codes.
    const int gamma = scalar(base, "select cod_cli from TR000043 where numero = 2").toInt();
    EXPECT_NE(gamma, 3);
    EXPECT_NE(gamma, 9);
    EXPECT_EQ(scalar(base, "select nombre from iclientes where codigo = 9").toString(), QStringLiteral("OMEGA SA"));
    // The TR000045 row of number 2 must carry the same new code as the invoice.
    EXPECT_EQ(scalar(base, "select cod_cli from TR000045 where numero = 2").toInt(), gamma);
    clientes c(base, base);
    // The billing client list must offer the added client under the new code, and loading by that
    // code must return its name and address.
    EXPECT_EQ(c.cargo_combo_factura().codigo_de(QStringLiteral("GAMMA SRL")).toInt(), gamma);
    ASSERT_TRUE(c.cargo(gamma, false));
    EXPECT_EQ(c.Nombre, QStringLiteral("GAMMA SRL"));
    EXPECT_EQ(c.Direccion, QStringLiteral("RAMBLA 1"));
    // The other party's row keeps its own name under code 3.
    EXPECT_EQ(scalar(base, "select nombre from TR600001 where codigo = 3").toString(), QStringLiteral("DELTA SA"));
    EXPECT_EQ(scalar(base, "select count(*) from iclientes where nombre = 'GAMMA SRL'").toInt(), 1);
}

TEST_P(ProgramaTest, ConnectionThatFailsGivesItsMessageAndExitCodeOne)
{
    ASSERT_NE(sitio(), nullptr);
    // An empty odbc.ini defines no data sources, so the first connection cannot be made.
    QFile vacio(tempDir() + QStringLiteral("/vacio.ini"));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    const struct {
        QStringList parametros;
        QString odbcIni;
        const char *mensaje;
    } casos[] = {
        {{}, vacio.fileName(), "Error: No se pudo conectar a base de datos en Objetos"},
        {{"/ALIAS_FACT=NOEXISTE"}, odbcIniPath(), "Error: No se pudo conectar a base de datos de Facturacion"},
    };
    for (const auto &c : casos) {
        // Only ODBCINI differs between cases. The second case uses the real sources but names an
        // invoicing source that does not exist.
        const Salida s = corro(c.parametros, {{QStringLiteral("ODBCINI"), c.odbcIni}});
        EXPECT_EQ(s.codigo, 1) << c.mensaje;
        EXPECT_TRUE(s.errores.contains(QLatin1String(c.mensaje))) << s.errores.toStdString();
    }

    // A database that is there but cannot be opened says why, in the
    // engine's words, under the message: support sees the cause.
    const QString danada = tempDir() + QStringLiteral("/danada.db");
    {
        QFile f(danada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' have no SQLite header. SQLite rejects such a file with "file is not a
        // database", which the program must pass on.
        f.write(QByteArray(4096, 'x'));
    }
    const QString ini = tempDir() + QStringLiteral("/danada.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // MIC is pointed at the damaged file, so the first connection fails on open, not on
        // lookup.
        f.write(QStringLiteral("[MIC]\nDriver=SQLite3\nDatabase=%1\n").arg(danada).toUtf8());
    }
    const Salida s = corro({}, {{QStringLiteral("ODBCINI"), ini}});
    EXPECT_EQ(s.codigo, 1);
    // The program's message is followed by " | " and then the engine's text.
    EXPECT_TRUE(s.errores.contains(QStringLiteral("Error: No se pudo conectar a base de datos en Objetos | ")))
        << s.errores.toStdString();
    EXPECT_TRUE(s.errores.contains(QStringLiteral("file is not a database"))) << s.errores.toStdString();
}

TEST_P(ProgramaTest, SiteWithoutAnotherProgramsTablesIsToldWhatIsMissingAndNothingIsCreated)
{
    DBConn *mic = extraDb(QStringLiteral("MIC"));
    dna = extraDb(QStringLiteral("dna"));
    ASSERT_TRUE(mic && dna);
    // Only the customs tables exist. The transport database is left empty, so the first start must
    // stop and list what is missing.
    creo_tablas_de_otros_programas(dna, Base::Aduana);
    const QStringList antes = esquema(mic) + esquema(dna);
    const Salida vacia = corro({});
    EXPECT_EQ(vacia.codigo, 1);
    EXPECT_TRUE(vacia.errores.startsWith(
        QStringLiteral("Error: No se pudo iniciar el sistema: | A la base de datos del origen de datos «MIC» "
                       "le faltan las tablas ")))
        << vacia.errores.toStdString();
    // Every missing transport table must be named in the message.
    for (const QString &t : tablas_de_otros_programas_faltantes(mic, Base::Transporte))
        EXPECT_TRUE(vacia.errores.contains(t)) << t.toStdString();
    EXPECT_TRUE(vacia.errores.contains(QStringLiteral("créelas con «scripts/setup-server»")));
    // The failed start must not have created or altered any table on either database.
    EXPECT_EQ(esquema(mic) + esquema(dna), antes);

    creo_tablas_de_otros_programas(mic, Base::Transporte);
    // With one customs table dropped, the message uses its singular form and names that table.
    exec(dna, QStringLiteral("drop table DUA00016"));
    const Salida sinUna = corro({});
    EXPECT_EQ(sinUna.codigo, 1);
    EXPECT_TRUE(sinUna.errores.contains(QStringLiteral("A la base de datos del origen de datos «dna» le falta la tabla "
                                                       "DUA00016, que crea el programa de transporte y aduana.")))
        << sinUna.errores.toStdString();
    // Start-up stops before the invoicing schema is made, so config01 is never created.
    EXPECT_FALSE(existe_tabla(mic, QStringLiteral("config01")));
}

TEST_P(ProgramaTest, CustomsReferenceFallsBackToTheFileOfTheWorkingFolder)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the fallback is a file";
    DBConn *mic = sitio();
    ASSERT_NE(mic, nullptr);
    // An odbc.ini with the transport source only.
    const QString ini = tempDir() + QStringLiteral("/sin_dna.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // The ini has a MIC section and no customs section, so the program has to look for the
        // customs file itself.
        f.write(QStringLiteral("[MIC]\nDriver=SQLite3\nDatabase=%1/mic.db\n").arg(tempDir()).toUtf8());
    }
    // The expected fallback is dna.sqlite in the child's working directory.
    const QString archivo = trabajo() + QStringLiteral("/dna.sqlite");
    const Salida sin = corro({}, {{QStringLiteral("ODBCINI"), ini}});
    EXPECT_EQ(sin.codigo, 1);
    // Without that file the start fails with exit code 1 and names the path it looked for.
    EXPECT_TRUE(sin.errores.contains(
        QStringLiteral("Error: No se pudo conectar a base de datos de Aduana | No se encuentra ") + archivo))
        << sin.errores.toStdString();

    // The customs file, as another program leaves it.
    {
        // The file is created empty, then opened and given the customs tables. The block closes
        // the connection before the program runs.
        QFile vacio(archivo);
        ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
        vacio.close();
        DBConn c;
        TDBParameters p;
        p.Alias = QStringLiteral("dna");
        p.Path = archivo;
        p.Tipo = BDAdo;
        ASSERT_TRUE(c.Connect(p));
        creo_tablas_de_otros_programas(&c, Base::Aduana);
    }
    const Salida con = corro({}, {{QStringLiteral("ODBCINI"), ini}});
    ASSERT_EQ(con.codigo, 0) << con.errores.toStdString();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString texto = QString::fromUtf8(f.readAll());
    // A successful fallback writes a [DNA] section for the file into the ini the program was
    // given, so that file is modified.
    EXPECT_TRUE(texto.contains(QStringLiteral("[DNA]\nDriver=SQLite3\nDatabase=") + archivo)) << texto.toStdString();
    EXPECT_EQ(version(mic), kUltimaActualizacion);
}

TEST_P(ProgramaTest, TablasRunsTheMakersScriptAndReportsFailingLines)
{
    DBConn *mic = sitio();
    ASSERT_NE(mic, nullptr);
    // The script is served with CRLF line ends, one statement per line.
    QByteArray script = script_tablas_facturacion(mic->motor).join(QStringLiteral("\r\n")).toUtf8();
    // Serves the script only at this path, and 404 everywhere else. script is captured by
    // reference, so reassigning it below changes what the next run downloads.
    LoopbackHttp servidor(LoopbackServer::Tls::None, [&script](const LoopbackHttp::Request &r) {
        LoopbackHttp::Response resp;
        if (r.target == "/update/orvelina/tablasMICIB.txt")
            resp.body = script;
        else
            resp.status = 404;
        return resp;
    });
    // The registry's update address is set to the server's root, and the program appends the
    // script's path to it.
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Web"), QStringLiteral("UPDATE"), servidor.url(QString()));

    const Salida s = corro({QStringLiteral("/TABLAS")});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    // A successful /TABLAS run ends with exit code 0 after this informational message.
    EXPECT_TRUE(s.errores.contains(QStringLiteral("Informacion: La aplicacion se cerrara.")))
        << s.errores.toStdString();
    EXPECT_EQ(servidor.last().target, QByteArray("/update/orvelina/tablasMICIB.txt"));
    for (const Tabla *t : tablas_del_script())
        EXPECT_TRUE(existe_tabla(mic, t->nombre())) << t->nombre().toStdString();
    EXPECT_EQ(version(mic), kUltimaActualizacion);

    // Again on the same database: what exists is passed over; a bad line is
    // reported with the others still run.
    script = QByteArray("create table TR000043 (codigo integer)\r\n"
                        "create tabel MAL (x integer)\r\n"
                        "create table NUEVA (x integer)\r\n");
    const Salida mal = corro({QStringLiteral("/TABLAS")});
    EXPECT_EQ(mal.codigo, 1);
    EXPECT_TRUE(mal.errores.contains(QStringLiteral("2: create tabel MAL (x integer)"))) << mal.errores.toStdString();
    EXPECT_FALSE(mal.errores.contains(QStringLiteral("1: create table TR000043")));
    EXPECT_TRUE(existe_tabla(mic, QStringLiteral("NUEVA")));

    // No script at the maker's host.
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Web"), QStringLiteral("UPDATE"),
                      servidor.url(QStringLiteral("/otro")));
    const Salida falta = corro({QStringLiteral("/TABLAS")});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_TRUE(falta.errores.contains(QStringLiteral("No se pudo obtener"))) << falta.errores.toStdString();

    // A host written with its login: the report names the address without
    // the password.
    QUrl conLogin(servidor.url(QStringLiteral("/otro")));
    conLogin.setUserName(QStringLiteral("soporte"));
    conLogin.setPassword(QStringLiteral("Clave-91"));
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\Web"), QStringLiteral("UPDATE"), conLogin.toString());
    const Salida login = corro({QStringLiteral("/TABLAS")});
    EXPECT_EQ(login.codigo, 1);
    EXPECT_TRUE(login.errores.contains(
        QStringLiteral("No se pudo obtener http://127.0.0.1:%1/otro/update/orvelina/").arg(conLogin.port())))
        << login.errores.toStdString();
    EXPECT_FALSE(login.errores.contains(QStringLiteral("Clave-91"))) << login.errores.toStdString();
}

TEST_P(ProgramaTest, SampleEnvironmentLeavesTheUsersDataSourcesSettingsAndDatabasesAlone)
{
    // The user's real installation: "MIC" and "dna" on this test's engine in
    // ~/.odbc.ini, and settings with values.
    DBConn *mic = sitio();
    ASSERT_NE(mic, nullptr);
    // The test's odbc.ini is copied into HOME, where the program would find it once ODBCINI is
    // removed.
    const QString odbcIni = home() + QStringLiteral("/.odbc.ini");
    ASSERT_TRUE(QFile::copy(odbcIniPath(), odbcIni));
    const QString ajustes = home() + QStringLiteral("/.config/Vexmundal/registro.ini");
    {
        // While ORV_REGISTRY_FILE points at the user's settings file, the two settings are written
        // there, as the assertion on its content checks.
        VariableEntorno archivo("ORV_REGISTRY_FILE", ajustes.toLocal8Bit());
        TempRegistry::set(QStringLiteral("Software\\Vexmundal\\orvelina"), QStringLiteral("DBD"),
                          QStringLiteral("FDC"));
        TempRegistry::set(QStringLiteral("Software\\Vexmundal\\orvelina\\CFG\\EFACTURA"), QStringLiteral("URLWS"),
                          QStringLiteral("https://efactura.ejemplo.com.uy"));
    }
    const QByteArray odbcAntes = contenido(odbcIni);
    const QByteArray ajustesAntes = contenido(ajustes);
    ASSERT_FALSE(ajustesAntes.isEmpty());
    const QStringList micAntes = esquema(mic) + esquema(dna);
    const QStringList filasAntes = conteos(mic) + conteos(dna);
    // Both variables are removed, so the program would fall back to the user's own files under
    // HOME unless --demo keeps it away from them.
    const QList<QPair<QString, QString>> entorno{{QStringLiteral("ODBCINI"), QString()},
                                                 {QStringLiteral("ORV_REGISTRY_FILE"), QString()}};

    const Salida primera = corro({QStringLiteral("--demo")}, entorno);
    ASSERT_EQ(primera.codigo, 0) << primera.errores.toStdString();
    // Quiet: nothing on the terminal.
    EXPECT_EQ(primera.errores, QString());
    EXPECT_EQ(primera.salida, QString());

    // The user's ini, settings, schemas and row counts must all be byte-for-byte or
    // value-for-value unchanged.
    EXPECT_EQ(contenido(odbcIni), odbcAntes);
    EXPECT_EQ(contenido(ajustes), ajustesAntes);
    EXPECT_EQ(esquema(mic) + esquema(dna), micAntes);
    EXPECT_EQ(conteos(mic) + conteos(dna), filasAntes);

    // The samples are in the environment's own databases, which a second
    // start reuses.
    const QString carpeta = home() + QStringLiteral("/.local/share/orvelina/demo");
    // Returns the connection even on failure. EXPECT is used because ASSERT cannot be used in a
    // lambda that returns a value.
    auto abro = [&carpeta](const char *archivo) {
        auto c = std::make_unique<DBConn>();
        TDBParameters p;
        p.Alias = QStringLiteral("DEMO");
        p.Path = carpeta + u'/' + QLatin1String(archivo);
        p.Tipo = BDAdo;
        EXPECT_TRUE(c->Connect(p));
        return c;
    };
    auto demo = abro("mic.sqlite");
    EXPECT_EQ(version(demo.get()), kUltimaActualizacion);
    const int clientes = scalar(demo.get(), "select count(*) from iclientes").toInt();
    // The sample database must have at least three clients and data in the sample tables.
    EXPECT_GE(clientes, 3);
    EXPECT_GT(scalar(demo.get(), "select count(*) from TR600004").toInt(), 0);
    EXPECT_EQ(scalar(demo.get(), "select empresa from CONFIG_FACT").toString(), QStringLiteral("ORVELINA SA"));
    EXPECT_GT(scalar(abro("dna.sqlite").get(), "select count(*) from DUA00007").toInt(), 0);
    // The environment keeps its own odbc.ini, with MIC pointing at its mic.sqlite.
    const QString propio = QString::fromUtf8(contenido(carpeta + QStringLiteral("/odbc.ini")));
    EXPECT_TRUE(
        propio.contains(QStringLiteral("[MIC]\nDriver=SQLite3\nDatabase=") + carpeta + QStringLiteral("/mic.sqlite")));
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/registro.ini")));
    // The sample files must be copied from the source tree's data folder byte for byte.
    for (const char *muestra : {"lineas.txt", "factura.rtf"})
        EXPECT_EQ(contenido(carpeta + u'/' + QLatin1String(muestra)),
                  contenido(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/") + QLatin1String(muestra)))
            << muestra;

    // A second start must reuse the sample databases: same schema and same client count, with no
    // duplicate samples.
    const QStringList antes = esquema(demo.get());
    const Salida segunda = corro({QStringLiteral("--demo")}, entorno);
    ASSERT_EQ(segunda.codigo, 0) << segunda.errores.toStdString();
    EXPECT_EQ(segunda.errores + segunda.salida, QString());
    EXPECT_EQ(esquema(demo.get()), antes);
    EXPECT_EQ(scalar(demo.get(), "select count(*) from iclientes").toInt(), clientes);
    EXPECT_EQ(contenido(odbcIni), odbcAntes);
    EXPECT_EQ(contenido(ajustes), ajustesAntes);
}

// Copies of the sample environment started at once, the first time: each
// one starts, and the samples are there once.
TEST_P(ProgramaTest, SampleEnvironmentStartedSeveralTimesAtOnceStartsEachCopy)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the sample environment is on SQLite";
    // Three sample starts overlap on a HOME that has no sample folder yet.
    arrancan_a_la_vez(3, {QStringLiteral("--demo")},
                      {{QStringLiteral("ODBCINI"), QString()}, {QStringLiteral("ORV_REGISTRY_FILE"), QString()}});
    auto demo = std::make_unique<DBConn>();
    TDBParameters p;
    p.Alias = QStringLiteral("DEMO");
    p.Path = home() + QStringLiteral("/.local/share/orvelina/demo/mic.sqlite");
    p.Tipo = BDAdo;
    ASSERT_TRUE(demo->Connect(p));
    // No client name may appear twice, and config01 must hold exactly one row, so the samples and
    // configuration were written once.
    EXPECT_EQ(filas_sql(demo.get(), "select nombre from iclientes group by nombre having count(*) > 1"), QStringList());
    EXPECT_EQ(filas_sql(demo.get(), "select count(*) from config01"), QStringList{QStringLiteral("1")});
}

// The installation's system-wide INI files name the office's own services
// and passwords; the sample environment reads its folder's only.
TEST_P(ProgramaTest, SampleEnvironmentReadsNoSystemWideSettings)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the sample environment is on SQLite";
    // Stands in for the system settings folder through ORV_SYSTEM_DIR. Its files hold values that
    // must not be copied.
    const QString sistema = tempDir() + QStringLiteral("/etc");
    QDir().mkpath(sistema);
    const struct {
        const char *archivo;
        const char *contenido;
    } archivos[] = {
        {"ADUANA.INI", "[CONFIG]\r\nUSER=aduanero\r\nPASS=clave-de-la-oficina\r\n"},
        {"orvelina.ini", "[EFACTURA]\nURLWS=http://efactura.oficina.example/ws\n"},
    };
    for (const auto &a : archivos) {
        QFile f(sistema + u'/' + QLatin1String(a.archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.contenido);
    }
    const Salida s = corro({QStringLiteral("--demo")}, {{QStringLiteral("ODBCINI"), QString()},
                                                        {QStringLiteral("ORV_REGISTRY_FILE"), QString()},
                                                        {QStringLiteral("ORV_SYSTEM_DIR"), sistema}});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QString carpeta = home() + QStringLiteral("/.local/share/orvelina/demo");
    const QByteArray ajustes = contenido(carpeta + QStringLiteral("/registro.ini"));
    ASSERT_FALSE(ajustes.isEmpty());
    // None of the system files' values may reach the environment's own settings file.
    for (const char *valor : {"aduanero", "clave-de-la-oficina", "oficina.example"})
        EXPECT_FALSE(ajustes.contains(valor)) << valor;
    auto demo = std::make_unique<DBConn>();
    TDBParameters p;
    p.Alias = QStringLiteral("DEMO");
    p.Path = carpeta + QStringLiteral("/mic.sqlite");
    p.Tipo = BDAdo;
    ASSERT_TRUE(demo->Connect(p));
    // The host stored in DGI00004 must not come from the system settings.
    EXPECT_FALSE(scalar(demo.get(), "select host from DGI00004").toString().contains(QLatin1String("oficina")));
}

TEST_P(ProgramaTest, RunCommandStartsOnTheDataSourceNamedByAlias)
{
    // The README's command for a shared installation: a data source of the
    // user's odbc.ini named with /ALIAS (PostgreSQL in an office).
    DBConn *oficina = sitio(QStringLiteral("OFICINA"));
    ASSERT_NE(oficina, nullptr);
    // The repository's launch script, run through bash with the built binary passed in
    // ORV_PROGRAMA.
    const QString run = qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/scripts/run");
    const Salida s = corro({run, QStringLiteral("/ALIAS=OFICINA")},
                           {{QStringLiteral("ORV_PROGRAMA"), QStringLiteral(ORV_BINARIO)}}, QStringLiteral("bash"));
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.errores + s.salida, QString());
    EXPECT_EQ(version(oficina), kUltimaActualizacion);
    // A named data source must get no sample clients and no sample folder.
    EXPECT_EQ(scalar(oficina, "select count(*) from iclientes").toInt(), 0); // no samples
    EXPECT_FALSE(QDir(home() + QStringLiteral("/.local/share/orvelina/demo")).exists());
    // Without /ALIAS it is the sample environment.
    const Salida demo =
        corro({run}, {{QStringLiteral("ORV_PROGRAMA"), QStringLiteral(ORV_BINARIO)}}, QStringLiteral("bash"));
    ASSERT_EQ(demo.codigo, 0) << demo.errores.toStdString();
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/.local/share/orvelina/demo/mic.sqlite")));
}

TEST_P(ProgramaTest, VersionAndHelpAnswerWithoutADisplayAndUnknownOptionsAreReported)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "no database involved";
    // Removing the platform and display variables means the child has no display. Version and help
    // must still answer.
    const QList<QPair<QString, QString>> sinPantalla{{QStringLiteral("QT_QPA_PLATFORM"), QString()},
                                                     {QStringLiteral("DISPLAY"), QString()},
                                                     {QStringLiteral("WAYLAND_DISPLAY"), QString()}};
    const struct {
        QStringList argumentos;
        int codigo;
        const char *salida;
        const char *errores;
    } casos[] = {
        {{"--version"}, 0, "Facturacion Orvelina ", ""},
        {{"-v"}, 0, "Facturacion Orvelina ", ""},
        {{"--help"}, 0, "Uso: orvelina [opciones] [/ALIAS=origen]", ""},
        {{"/ALIAS=X", "-h"}, 0, "Uso: orvelina", ""},
        {{"--demo", "--bogus"}, 2, "", "Opción desconocida: --bogus"},
        {{"-x"}, 2, "", "Opción desconocida: -x"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        const Salida s = corro(c.argumentos, sinPantalla);
        EXPECT_EQ(s.codigo, c.codigo) << s.errores.toStdString();
        const QString salida = QString::fromUtf8(c.salida), errores = QString::fromUtf8(c.errores);
        // Only the start of each stream is compared, since the version text and the usage text go
        // on past the expected prefix.
        EXPECT_EQ(s.salida.left(salida.size()), salida) << s.salida.toStdString();
        EXPECT_EQ(s.errores.left(errores.size()), errores) << s.errores.toStdString();
        // When no error is expected, the standard error stream must be empty. When one is,
        // standard output must be empty.
        if (errores.isEmpty()) {
            EXPECT_EQ(s.errores, QString());
        } else {
            EXPECT_EQ(s.salida, QString());
        }
    }
    // No case may create the program's data folder, not even the one that passes --demo with an
    // unknown option.
    EXPECT_FALSE(QDir(home() + QStringLiteral("/.local/share/orvelina")).exists());
}

} // namespace
