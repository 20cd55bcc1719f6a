// SPDX-License-Identifier: LicenseRef-Orvelina
// Opening connections: engine detection from the ODBC data-source files,
// the access layers, the Access-file path and a data source that goes
// through unixODBC.
#include "common/error.h"
#include "data/dbconn.h"
#include "data/fuentesodbc.h"
#include "data/servidorpostgresql.h"
#include "data/timpquery.h"
#include "sinpasarpermisos.h"
#include "testdb.h"
#include "variableentorno.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSqlQuery>
#include <arpa/inet.h>
#include <functional>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void escribo(const QString &archivo, const QString &texto)
{
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// A server on loopback that takes connections and never answers (a hung
// server process, a port that belongs to something else): the system
// completes the connections a listening socket does not accept, and nothing
// is ever written back. Closing it ends what is still waiting.
class ServidorMudo {
public:
    ServidorMudo()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in direccion{};
        direccion.sin_family = AF_INET;
        direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof direccion;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&direccion), largo) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&direccion), &largo) == 0)
            puerto_ = ntohs(direccion.sin_port);
    }
    ~ServidorMudo() { cierro(); }
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;
    // 0 when the socket could not be made.
    quint16 puerto() const { return puerto_; }
    void cierro()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    quint16 puerto_ = 0;
};

// Points the ODBC environment at files of a temporary folder for one test.
class EntornoOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *v : {"ODBCINI", "ODBCSYSINI"})
            antes_.append({v, qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt});
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkdir(QStringLiteral("sys"));
        qputenv("ODBCINI", usuario().toLocal8Bit());
        qputenv("ODBCSYSINI", dir_.filePath(QStringLiteral("sys")).toLocal8Bit());
    }
    void TearDown() override
    {
        for (const auto &[v, valor] : antes_) {
            if (valor)
                qputenv(v, *valor);
            else
                qunsetenv(v);
        }
    }
    QString usuario() const { return dir_.filePath(QStringLiteral("user.ini")); }
    QString sistema() const { return dir_.filePath(QStringLiteral("sys/odbc.ini")); }
    QString drivers() const { return dir_.filePath(QStringLiteral("sys/odbcinst.ini")); }

    QTemporaryDir dir_;
    QList<std::pair<const char *, std::optional<QByteArray>>> antes_;
};

class DeteccionTest : public EntornoOdbc {};

} // namespace

TEST_F(DeteccionTest, EngineKindFromTheDriversNameAndDescription)
{
    struct Caso {
        const char *driver;
        const char *motor;
    } casos[] = {
        {"Microsoft Access Driver (*.mdb)", "ACCESS"},
        {"interBase ODBC", "INTERBASE"},
        {"Adaptive Server Enterprise", "SYBASE"},
        {"IB7 Gemini", "INTERBASE"},
        {"SQL Server", "SQLSERVER"},
        {"Microsoft Access and SQL Server bridge", "SQLSERVER"}, // the later test wins
        {"Oracle in XE", "ORACLE"},
        {"MySQL ODBC 8.0 Unicode Driver", "MYSQL"},
        {"Microsoft dBase Driver (*.dbf)", "DBF"},
        {"SQLite3", "SQLITE"},
        {"PostgreSQL Unicode", "POSTGRESQL"},
        {"FB", "INTERBASE"}, // only its description tells
        {"Neutral", ""},
        {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "SQLITE"},
        {"/opt/mysql/oracle/libgeneric.so", ""}, // folders say nothing
    };
    escribo(drivers(), QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n\n"
                                      "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode version)\n\n"
                                      "[FB]\nDescription = Firebird/InterBase(r) driver\n\n"
                                      "[Neutral]\nDescription=Generic ODBC driver\n"));
    QString ini = QStringLiteral("; data sources of one user\n");
    for (int i = 0; i < int(std::size(casos)); ++i)
        ini += QStringLiteral("[DSN%1]\nDriver = %2\nDescription = MYSQL ORACLE\n\n")
                   .arg(i)
                   .arg(QLatin1String(casos[i].driver));
    escribo(usuario(), ini);
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(motor_de_dsn(QStringLiteral("dsn%1").arg(i)), QLatin1String(casos[i].motor)) << casos[i].driver;
    EXPECT_EQ(motor_de_dsn(QStringLiteral("NOEXISTE")), QString());
    EXPECT_EQ(motor_de_dsn(QString()), QString());
}

TEST_F(DeteccionTest, UserFileComesBeforeTheSystemFile)
{
    escribo(usuario(), QStringLiteral("[Ambos]\nDriver=SQLite3\n"));
    escribo(sistema(), QStringLiteral("[AMBOS]\nDriver=PostgreSQL Unicode\n[SoloSistema]\nDriver=Oracle in XE\n"));
    EXPECT_EQ(motor_de_dsn(QStringLiteral("AMBOS")), QStringLiteral("SQLITE"));
    EXPECT_EQ(motor_de_dsn(QStringLiteral("SOLOSISTEMA")), QStringLiteral("ORACLE"));
}

// Every line that opens with "[" starts a section, as in the files unixODBC
// and the program's own writing of the user's file take it; the bytes are
// UTF-8 whatever they start with.
TEST_F(DeteccionTest, SectionsAsTheOdbcFilesStartThem)
{
    struct Caso {
        const char *nombre;
        QByteArray ini;
        const char *motor; // of the data source Caja
    } casos[] = {
        {"a note after the name", "[Caja] ; ventas\nDriver=SQLite3\n", "SQLITE"},
        {"a section left open after it", "[Caja]\nDriver=SQLite3\n[Deposito\nDriver=PostgreSQL Unicode\n", "SQLITE"},
        {"bytes that look like a UTF-16 mark", "\xFF\xFE\n[Caja]\nDriver=SQLite3\n", "SQLITE"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile f(usuario());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        f.close();
        EXPECT_EQ(motor_de_dsn(QStringLiteral("caja")), QLatin1String(c.motor));
    }
}

TEST_F(DeteccionTest, LayersThatOpenNothingGiveFalse)
{
    escribo(usuario(),
            QStringLiteral("[MIC]\nDriver=SQLite3\nDatabase=%1\n").arg(dir_.filePath(QStringLiteral("mic.db"))));
    struct Caso {
        TDBAccess tipo;
        const char *motor;
    } casos[] = {{BDParadox, "PARADOX"}, {BDBDE, "SQLITE"}, {BDUnDefined, "SQLITE"}, {BdWebData, "SQLITE"}};
    for (const Caso &c : casos) {
        DBConn conn;
        TDBParameters p;
        p.Alias = QStringLiteral("MIC");
        p.Tipo = c.tipo;
        EXPECT_FALSE(conn.Connect(p)) << int(c.tipo);
        EXPECT_FALSE(conn.IsConnected());
        EXPECT_EQ(conn.TipoMotor, QLatin1String(c.motor));
        EXPECT_EQ(conn.tipo, c.tipo);
        // Empty user and password take the defaults.
        EXPECT_EQ(conn.Usuario, QStringLiteral("sysdba"));
        EXPECT_EQ(conn.Password, QStringLiteral("plowridge"));
    }
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("mic.db"))));
}

TEST_F(DeteccionTest, FailuresToOpenGiveFalse)
{
    escribo(usuario(), QStringLiteral("[SINARCHIVO]\nDriver=SQLite3\n"
                                      "[PGCAIDO]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\nDatabase=x\n"
                                      "[RARO]\nDriver=Neutral\n"));
    for (const char *alias : {"SINARCHIVO", "PGCAIDO", "RARO", "NOEXISTE"}) {
        DBConn conn;
        TDBParameters p;
        p.Alias = QLatin1String(alias);
        EXPECT_FALSE(conn.Connect(p)) << alias;
        EXPECT_FALSE(conn.IsConnected()) << alias;
        EXPECT_FALSE(conn.lastError().isEmpty()) << alias;
    }
}

// A server that takes the connection and never answers (a hung server
// process, a port that belongs to something else) is given up after a few
// seconds: the start-up would otherwise wait behind its splash for ever.
TEST_F(DeteccionTest, AServerThatNeverAnswersIsGivenUp)
{
    ServidorMudo mudo;
    ASSERT_NE(mudo.puerto(), 0);
    escribo(usuario(), QStringLiteral("[MUDO]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\nDatabase=x\n")
                           .arg(mudo.puerto()));
    VariableEntorno plazo("PGCONNECT_TIMEOUT", QByteArray());

    QElapsedTimer reloj;
    reloj.start();
    auto abierta = std::async(std::launch::async, [] {
        DBConn conn;
        TDBParameters p;
        p.Alias = QStringLiteral("MUDO");
        return std::pair{conn.Connect(p), conn.lastError()};
    });
    const bool termino = abierta.wait_for(std::chrono::seconds(40)) == std::future_status::ready;
    EXPECT_TRUE(termino) << "still waiting for the server";
    mudo.cierro(); // what is still waiting ends now
    const auto [conectada, error] = abierta.get();
    EXPECT_FALSE(conectada);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_LT(reloj.elapsed(), 40000);
}

// The server set-up reaches the server on connections of its own: to make
// the office's databases and to hold its lock against a second set-up.
// Pointed at a server that never answers (a hung one, or another service on
// that port), it gives up and says so, as a workstation does, instead of
// waiting without a word for ever.
TEST(PreparacionServidor, AServerThatNeverAnswersIsGivenUp)
{
    ServidorMudo mudo;
    ASSERT_NE(mudo.puerto(), 0);
    ServidorPostgresql s;
    s.servidor = QStringLiteral("127.0.0.1");
    s.puerto = mudo.puerto();
    s.usuario = QStringLiteral("orvelina");
    VariableEntorno plazo("PGCONNECT_TIMEOUT", QByteArray());

    const auto error_de = [](const std::function<void()> &paso) {
        return std::async(std::launch::async, [paso] {
            try {
                paso();
            } catch (const EOrvError &e) {
                return e.message();
            }
            return QString();
        });
    };
    struct Caso {
        const char *paso;
        std::future<QString> error;
    } casos[] = {
        {"making a database", error_de([s] { creo_base_postgresql(s, QStringLiteral("orvelina")); })},
        {"holding the set-up's lock", error_de([s] { CerrojoPreparacion cerrojo(s, {}); })},
    };
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    bool terminaron = true;
    for (const Caso &c : casos)
        terminaron = c.error.wait_until(limite) == std::future_status::ready && terminaron;
    EXPECT_TRUE(terminaron) << "still waiting for the server";
    mudo.cierro(); // what is still waiting ends now
    const QString esperado =
        QStringLiteral("No se pudo conectar al servidor PostgreSQL 127.0.0.1:%1 con el rol orvelina: ").arg(s.puerto);
    for (Caso &c : casos)
        EXPECT_TRUE(c.error.get().startsWith(esperado)) << c.paso;
}

// On a share that is not mounted the clerk would otherwise work in a fresh,
// empty database.
TEST_F(DeteccionTest, ASqliteDataSourceWhoseFileIsMissingIsRefused)
{
    const QString archivo = dir_.filePath(QStringLiteral("no_montado/mic.db"));
    escribo(usuario(), QStringLiteral("[MIC]\nDriver=SQLite3\nDatabase=%1\n").arg(archivo));
    DBConn conn;
    TDBParameters p;
    p.Alias = QStringLiteral("MIC");
    EXPECT_FALSE(conn.Connect(p));
    EXPECT_FALSE(conn.IsConnected());
    EXPECT_EQ(conn.lastError(), QStringLiteral("No se encuentra ") + archivo);
    EXPECT_EQ(conn.archivoNoEncontrado(), archivo);
    EXPECT_FALSE(QFile::exists(archivo));

    // Made on purpose, the empty file opens as an empty database.
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("no_montado"))));
    ASSERT_TRUE(creo_base_sqlite(archivo));
    EXPECT_TRUE(conn.Connect(p)) << conn.lastError().toStdString();
    EXPECT_EQ(conn.archivoNoEncontrado(), QString());
    EXPECT_TRUE(conn.GetTableNames().isEmpty());
}

TEST_F(DeteccionTest, SqliteFilesAreOpenedForSharing)
{
    escribo(usuario(),
            QStringLiteral("[MIC]\nDriver=SQLite3\nDatabase=%1\n").arg(dir_.filePath(QStringLiteral("mic.db"))));
    ASSERT_TRUE(creo_base_sqlite(dir_.filePath(QStringLiteral("mic.db"))));
    DBConn conn;
    TDBParameters p;
    p.Alias = QStringLiteral("mic");
    ASSERT_TRUE(conn.Connect(p, QStringLiteral("__mic_fact")));
    EXPECT_EQ(conn.TipoMotor, QStringLiteral("SQLITE"));
    EXPECT_TRUE(conn.connectionName().startsWith(QStringLiteral("__mic_fact")));
    for (const auto &[pragma, valor] : {std::pair{"journal_mode", "wal"}, std::pair{"busy_timeout", "10000"}}) {
        TImpQuery q(&conn);
        q.SQL() << QStringLiteral("PRAGMA ") + QLatin1String(pragma);
        q.Open();
        EXPECT_EQ(q.FieldByName(q.GetFieldNames().value(0)).AsString(), QLatin1String(valor)) << pragma;
    }
}

// A database file on a share this workstation may only read (the customs
// reference file, as a rule), with the journal it was made with: it opens
// for reading, by data source or by path, and a change is refused in
// Spanish. One left in WAL there cannot be read at all, and does not open.
TEST_F(DeteccionTest, ASqliteFileThatOnlyReadsOpensForReading)
{
    const QString carpeta = dir_.filePath(QStringLiteral("compartida"));
    const QString archivo = carpeta + QStringLiteral("/dna.db");
    const QString enWal = carpeta + QStringLiteral("/wal.db");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    for (const QString &a : {archivo, enWal}) {
        {
            QSqlDatabase crea =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea_solo_lectura"));
            crea.setDatabaseName(a);
            ASSERT_TRUE(crea.open());
            QSqlQuery q(crea);
            if (a == enWal) {
                ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            }
            ASSERT_TRUE(q.exec(QStringLiteral("create table DUA00007 (codigo integer)")));
            ASSERT_TRUE(q.exec(QStringLiteral("insert into DUA00007 (codigo) values (858)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crea_solo_lectura"));
    }
    const auto permisos = [&](QFile::Permissions paraArchivo, QFile::Permissions paraCarpeta) {
        QFile::setPermissions(archivo, paraArchivo);
        QFile::setPermissions(enWal, paraArchivo);
        QFile::setPermissions(carpeta, paraCarpeta);
    };
    const QFile::Permissions lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions recorrido = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    permisos(lectura, lectura | recorrido);
    const auto restituyo =
        qScopeGuard([&] { permisos(lectura | QFile::WriteOwner, lectura | recorrido | QFile::WriteOwner); });
    escribo(usuario(), QStringLiteral("[DNA]\nDriver=SQLite3\nDatabase=%1\n").arg(archivo));

    const SinPasarPermisos sinPasar;
    for (const bool porRuta : {false, true}) {
        DBConn conn;
        TDBParameters p;
        p.Alias = porRuta ? QStringLiteral("DNA_ARCHIVO") : QStringLiteral("DNA");
        if (porRuta)
            p.Path = archivo;
        ASSERT_TRUE(conn.Connect(p)) << porRuta << ": " << conn.lastError().toStdString();
        TImpQuery q(&conn);
        q.SQL() << QStringLiteral("select codigo from DUA00007");
        q.Open();
        EXPECT_EQ(q.FieldByName(QStringLiteral("codigo")).AsInteger(), 858) << porRuta;
        q.Close();
        q.SQL().clear();
        q.SQL() << QStringLiteral("insert into DUA00007 (codigo) values (1)");
        try {
            q.ExecSQL();
            ADD_FAILURE() << porRuta << ": a read-only file took a row";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.kind(), EDatabaseError::ReadOnly) << porRuta;
            EXPECT_EQ(e.message(), QStringLiteral("La base de datos %1 solo permite leer: los cambios no se pudieron "
                                                  "grabar.")
                                       .arg(p.Alias));
        }
    }
    DBConn wal;
    TDBParameters p;
    p.Alias = QStringLiteral("WAL");
    p.Path = enWal;
    EXPECT_FALSE(wal.Connect(p));
    EXPECT_FALSE(wal.IsConnected());
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList({"dna.db", "wal.db"}));
}

TEST_F(DeteccionTest, PathOpensTheFileForAdoAndFireDacOnly)
{
    // The file of Path and the data source are two different databases.
    const QString archivo = dir_.filePath(QStringLiteral("dna.mdb"));
    {
        DBConn crea;
        TDBParameters p;
        escribo(usuario(), QStringLiteral("[ARCHIVO]\nDriver=SQLite3\nDatabase=%1\n").arg(archivo));
        ASSERT_TRUE(creo_base_sqlite(archivo));
        p.Alias = QStringLiteral("ARCHIVO");
        ASSERT_TRUE(crea.Connect(p));
        TImpQuery q(&crea);
        q.SQL() << QStringLiteral("create table en_archivo (id integer)");
        q.ExecSQL();
    }
    escribo(usuario(), QStringLiteral("[DNA]\nDriver=Microsoft Access Driver (*.mdb)\n"
                                      "[OTRA]\nDriver=SQLite3\nDatabase=%1\n")
                           .arg(dir_.filePath(QStringLiteral("otra.db"))));
    ASSERT_TRUE(creo_base_sqlite(dir_.filePath(QStringLiteral("otra.db"))));
    for (TDBAccess tipo : {BDAdo, BDFireDac}) {
        DBConn conn;
        TDBParameters p;
        p.Alias = QStringLiteral("DNA");
        p.Path = archivo;
        p.Tipo = tipo;
        ASSERT_TRUE(conn.Connect(p)) << conn.lastError().toStdString();
        EXPECT_EQ(conn.TipoMotor, QStringLiteral("SQLITE")); // the engine that really holds the file
        EXPECT_EQ(conn.GetTableNames(), QStringList({"en_archivo"}));
    }
    DBConn porAlias;
    TDBParameters p;
    p.Alias = QStringLiteral("OTRA");
    p.Path = archivo;
    p.Tipo = BDSqlConn;
    ASSERT_TRUE(porAlias.Connect(p));
    EXPECT_TRUE(porAlias.GetTableNames().isEmpty());

    DBConn falta;
    p.Tipo = BDAdo;
    p.Path = dir_.filePath(QStringLiteral("no_esta.mdb"));
    EXPECT_FALSE(falta.Connect(p));
    EXPECT_EQ(falta.lastError(), QStringLiteral("No se encuentra ") + p.Path);
    EXPECT_FALSE(QFile::exists(p.Path));
}

// A data source name of its own at each run: unixODBC keeps in the process
// what it read of a data source, so a second run under the same name would
// reach the first run's driver file and schema, both gone by then.
namespace {
QString origen_nuevo(const char *nombre)
{
    static int corridas = 0;
    return QLatin1String(nombre) + QString::number(++corridas);
}
} // namespace

// A data source on a driver that is neither SQLite nor PostgreSQL by name
// opens through unixODBC (here the SQLite ODBC library under another name).
class OdbcTest : public DbTest {};

TEST_P(OdbcTest, UnknownDriverGoesThroughOdbc)
{
    QString biblioteca;
    for (const QString &triple : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(QStringLiteral("/usr/lib/%1/odbc/libsqlite3odbc.so").arg(triple)))
            biblioteca = QStringLiteral("/usr/lib/%1/odbc/libsqlite3odbc.so").arg(triple);
    ASSERT_FALSE(biblioteca.isEmpty()) << "the SQLite ODBC driver (scripts/setup) is missing";
    const QString alias = tempDir() + QStringLiteral("/libgenericodbc.so");
    ASSERT_TRUE(QFile::link(biblioteca, alias));
    const QString origen = origen_nuevo("GENERICO");
    addDataSource(
        origen,
        {{QStringLiteral("Driver"), alias}, {QStringLiteral("Database"), tempDir() + QStringLiteral("/generico.db")}});
    auto c = openSecond(origen);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TipoMotor, QString());
    EXPECT_EQ(QSqlDatabase::database(c->connectionName(), false).driverName(), QStringLiteral("QODBC"));

    exec(c.get(), QStringLiteral("create table t (codigo integer primary key, nombre varchar(40))"));
    TImpQuery q(c.get());
    const QString texto = QStringLiteral("O'Brien \\ 北 ñ");
    q.SQL() << QStringLiteral("insert into t (codigo, nombre) values (1, ") + q.StrQuoted(texto) + u')';
    q.ExecSQL();
    EXPECT_EQ(scalar(c.get(), QStringLiteral("select nombre from t where codigo = 1")).toString(), texto);

    // A taken key is told from other errors through ODBC too.
    auto otra = openSecond(origen);
    ASSERT_TRUE(otra);
    q.alReservar = [&] { exec(otra.get(), QStringLiteral("insert into t (codigo) values (2)")); };
    EXPECT_EQ(q.ProximoCodigo(QStringLiteral("t"), 0, QStringLiteral("codigo")), 3);
}

INSTANTIATE_TEST_SUITE_P(Odbc, OdbcTest, ::testing::Values("SQLITE"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// A data source on the PostgreSQL ODBC library under a name the program does
// not know goes through unixODBC too. The server's words come in its own
// language, and the driver's numbers are 1 for every error: only the
// SQLSTATE tells a taken key from another refusal.
class OdbcServidorTest : public DbTest {};

TEST_P(OdbcServidorTest, ErrorsAreToldByTheirStateInAnyLanguage)
{
    QString biblioteca;
    for (const QString &triple : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(QStringLiteral("/usr/lib/%1/odbc/psqlodbcw.so").arg(triple)))
            biblioteca = QStringLiteral("/usr/lib/%1/odbc/psqlodbcw.so").arg(triple);
    if (biblioteca.isEmpty())
        GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed";
    const QString alias = tempDir() + QStringLiteral("/libservidorodbc.so");
    ASSERT_TRUE(QFile::link(biblioteca, alias));
    const QString esquema = scalar(db(), QStringLiteral("select current_schema()")).toString();
    const QString origen = origen_nuevo("SERVIDOR");
    addDataSource(origen,
                  {{QStringLiteral("Driver"), alias},
                   {QStringLiteral("Servername"), qEnvironmentVariable("ORV_TEST_PGHOST")},
                   {QStringLiteral("Port"), qEnvironmentVariable("ORV_TEST_PGPORT")},
                   {QStringLiteral("Database"), QStringLiteral("postgres")},
                   {QStringLiteral("Username"), qEnvironmentVariable("ORV_TEST_PGUSER")},
                   {QStringLiteral("ConnSettings"), QStringLiteral("SET search_path TO ") + esquema}});
    // The user the program would default to is no role of the test server.
    const auto conecto = [&origen] {
        auto c = std::make_unique<DBConn>();
        TDBParameters p;
        p.Alias = origen;
        p.Username = qEnvironmentVariable("ORV_TEST_PGUSER");
        EXPECT_TRUE(c->Connect(p)) << c->lastError().toStdString();
        return c;
    };
    auto c = conecto();
    ASSERT_TRUE(c->IsConnected());
    ASSERT_EQ(QSqlDatabase::database(c->connectionName(), false).driverName(), QStringLiteral("QODBC"));
    ASSERT_EQ(c->TipoMotor, QString());

    // A server that speaks Spanish: an insert of a key already stored is
    // refused with the state and words of the table fallo.
    exec(db(), QStringLiteral("create table numeros (codigo integer primary key)"));
    exec(db(), QStringLiteral("create table fallo (estado char(5), texto varchar(200))"));
    exec(db(), QStringLiteral("create function en_castellano() returns trigger language plpgsql as $$ begin "
                              "if exists (select 1 from numeros where codigo = new.codigo) then "
                              "raise exception using errcode = (select estado from fallo), "
                              "message = (select texto from fallo); end if; return new; end $$"));
    exec(db(), QStringLiteral("create trigger en_castellano before insert on numeros for each row "
                              "execute function en_castellano()"));
    exec(db(), QStringLiteral("insert into numeros (codigo) values (1)"));

    struct Caso {
        const char *estado;
        const char *texto;
        EDatabaseError::Kind clase;
    } casos[] = {
        {"23505", "llave duplicada viola restricción de unicidad «numeros_pkey»", EDatabaseError::UniqueViolation},
        {"55P03", "no se pudo obtener candado en la fila de la relación «numeros»", EDatabaseError::Busy},
        {"23502", "el valor nulo en la columna «codigo» viola la restricción de no nulos", EDatabaseError::Other},
    };
    TImpQuery q(c.get());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.estado);
        exec(db(), QStringLiteral("delete from fallo"));
        exec(db(), QStringLiteral("insert into fallo values ('%1', '%2')")
                       .arg(QLatin1String(caso.estado), QString::fromUtf8(caso.texto)));
        q.SQL().clear();
        q.SQL() << QStringLiteral("insert into numeros (codigo) values (1)");
        try {
            q.ExecSQL();
            ADD_FAILURE() << "the insert was not refused";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.kind(), caso.clase) << e.what();
        }
    }

    // Another workstation takes the next key first: the claim goes on to the
    // one after it instead of failing.
    exec(db(), QStringLiteral("update fallo set estado = '23505', texto = 'llave duplicada' where 1=1"));
    auto otra = conecto();
    ASSERT_TRUE(otra->IsConnected());
    q.alReservar = [&] { exec(otra.get(), QStringLiteral("insert into numeros (codigo) values (2)")); };
    int codigo = 0;
    EXPECT_NO_THROW(codigo = q.ProximoCodigo(QStringLiteral("numeros"), 0, QStringLiteral("codigo")));
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select codigo from numeros order by codigo")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

INSTANTIATE_TEST_SUITE_P(Odbc, OdbcServidorTest, ::testing::Values("POSTGRESQL"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });
