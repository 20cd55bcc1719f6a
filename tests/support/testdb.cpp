// SPDX-License-Identifier: LicenseRef-Orvelina
#include "testdb.h"

#include "data/fuentesodbc.h"
#include "data/timpquery.h"
#include "data/transaccion.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <chrono>
#include <future>
#include <stdexcept>

namespace {

// The admin connection is registered under this name in Qt's connection list, so later calls can
// find it and reuse it.
const QString kAdmin = QStringLiteral("orv_testdb_admin");

// The maintenance connection that creates and drops the per-test schemas;
// invalid when no PostgreSQL is reachable.
QSqlDatabase pgAdmin(QString *why)
{
    // An admin connection that is already open is reused. Otherwise the connection is configured
    // and opened again.
    if (QSqlDatabase::contains(kAdmin)) {
        QSqlDatabase db = QSqlDatabase::database(kAdmin);
        if (db.isOpen())
            return db;
    }
    // With no host set, why explains the reason and an invalid connection comes back;
    // DbTest::SetUp turns that into a skip or a failure.
    const QString host = qEnvironmentVariable("ORV_TEST_PGHOST");
    if (host.isEmpty()) {
        *why = QStringLiteral("ORV_TEST_PGHOST is not set");
        return QSqlDatabase();
    }
    // A connection already registered under kAdmin is fetched without opening it, instead of being
    // added a second time under the same name.
    QSqlDatabase db = QSqlDatabase::contains(kAdmin) ? QSqlDatabase::database(kAdmin, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdmin);
    db.setHostName(host);
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number.
    db.setPort(qEnvironmentVariableIntValue("ORV_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("ORV_TEST_PGUSER"));
    // All per-test schemas are created inside this one database.
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open()) {
        *why = db.lastError().text();
        return QSqlDatabase();
    }
    QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO warning")); // no NOTICE per dropped table
    return db;
}

// Runs one statement on the admin connection. It returns false, with why filled in, when there is
// no connection or the statement fails.
bool pgExec(const QString &sql, QString *why)
{
    QSqlDatabase db = pgAdmin(why);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *why = q.lastError().text();
    return false;
}

} // namespace

// The temporary folder must exist, since odbc.ini and the SQLite files live there. PostgreSQL's
// reachability is checked before any database is made.
void DbTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    if (engine() == u"POSTGRESQL") {
        QString why;
        if (!pgAdmin(&why).isOpen()) {
            // FAIL ends SetUp with a fatal failure; otherwise GTEST_SKIP marks the case skipped
            // and returns.
            if (qEnvironmentVariable("ORV_TEST_REQUIRE_PG") == u"1")
                FAIL() << "PostgreSQL required but not reachable: " << why.toStdString();
            GTEST_SKIP() << "PostgreSQL not reachable: " << why.toStdString();
        }
    }
    // Creating TESTDB through extraDb stores it in conns_, which is where db() looks for it.
    ASSERT_NE(extraDb(QStringLiteral("TESTDB")), nullptr);
}

void DbTest::TearDown()
{
    // The connections close before their schemas are dropped. On SQLite schemas_ stays empty, and
    // the database files go away with the temporary folder.
    conns_.clear();
    for (const QString &schema : std::as_const(schemas_)) {
        QString why;
        if (!pgExec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema), &why))
            ADD_FAILURE() << "could not drop " << schema.toStdString() << ": " << why.toStdString();
    }
    schemas_.clear();
}

// The engine is the parameter given by ORV_DB_TEST_SUITE.
QString DbTest::engine() const { return QString::fromLatin1(GetParam()); }

DBConn *DbTest::db()
{
    // find is used instead of operator[], so a missing TESTDB yields nullptr without inserting an
    // empty entry.
    const auto it = conns_.find(QStringLiteral("TESTDB"));
    return it == conns_.end() ? nullptr : it->second.get();
}

DBConn *DbTest::extraDb(const QString &alias)
{
    // The key is upper-cased, so "dna" and "DNA" name the same database. A failed connection
    // stores nothing, so a later call tries again.
    const QString key = alias.toUpper();
    const auto it = conns_.find(key);
    if (it != conns_.end())
        return it->second.get();
    newDatabase(alias);
    auto c = connect(alias);
    if (!c)
        return nullptr;
    return (conns_[key] = std::move(c)).get();
}

// A new connection through the same data source, owned by the caller; it does not create a
// database.
std::unique_ptr<DBConn> DbTest::openSecond(const QString &alias) { return connect(alias); }

std::thread DbTest::otro_puesto(std::function<void(TImpQuery &)> primero, std::function<void(TImpQuery &)> luego)
{
    // The promise is shared with the thread so it stays valid whether the thread or this function
    // finishes first.
    auto abierto = std::make_shared<std::promise<void>>();
    std::future<void> listo = abierto->get_future();
    std::thread puesto([this, abierto, primero = std::move(primero), luego = std::move(luego)] {
        // avisado ensures the promise is set exactly once: after primero, or at the end when
        // something threw first. Setting it twice would throw std::future_error, and never setting
        // it would keep the caller waiting the full 60 s.
        bool avisado = false;
        try {
            std::unique_ptr<DBConn> conexion = openSecond();
            if (!conexion)
                throw std::runtime_error("no second connection");
            TImpQuery q(conexion.get());
            // The transaction opens before primero runs, so primero's changes and locks stay
            // uncommitted until confirmo. With luego, that comes 0.3 s plus luego's own time plus
            // 1.2 s later; without luego, 1.5 s later.
            Transaccion t(conexion.get());
            primero(q);
            abierto->set_value();
            avisado = true;
            if (luego) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                luego(q);
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            } else
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            t.confirmo();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the other workstation: " << e.what();
        }
        if (!avisado)
            abierto->set_value();
    });
    // The thread is returned even after a timeout; the caller still joins it.
    if (listo.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        ADD_FAILURE() << "the other workstation did not start";
    return puesto;
}

void DbTest::copio_moneda(DBConn *aduana, int codigo, int de)
{
    // For example, copio_moneda(aduana, 2, 1) inserts a row with key 2, carrying row 1's name,
    // sign and codes, and the fifth column set to 1.
    exec(aduana, QStringLiteral("insert into D0000010 select %1, moneda, signo, cod_brou, 1, cod_latu, codigo_dgi "
                                "from D0000010 where codigo = %2")
                     .arg(codigo)
                     .arg(de));
}

void DbTest::exec(DBConn *c, const QString &sql)
{
    TImpQuery q(c);
    q.SQL() << sql;
    try {
        q.ExecSQL();
    } catch (const std::exception &e) { // an engine error, or an UPDATE refused for its missing WHERE
        ADD_FAILURE() << "SQL failed: " << e.what() << "\n  " << sql.toStdString();
    }
}

void DbTest::refuso_devolver_crts(int crt)
{
    // A crt of 0 or less gives "new.facturado = 0", which matches every CRT; crt 12 gives
    // "new.facturado = 0 and new.codigo = 12".
    const QString cuando = crt > 0 ? QStringLiteral("new.facturado = 0 and new.codigo = %1").arg(crt)
                                   : QStringLiteral("new.facturado = 0");
    // PostgreSQL needs a trigger function plus a trigger with the condition in parentheses; SQLite
    // raises the error inside the trigger body.
    if (engine() == u"POSTGRESQL") {
        exec(db(), "create function falla_devolucion() returns trigger as $$ begin raise exception 'falla'; end $$ "
                   "language plpgsql");
        exec(db(), QStringLiteral("create trigger falla_devolucion before update on TR600004 for each row when (%1) "
                                  "execute function falla_devolucion()")
                       .arg(cuando));
    } else {
        exec(db(), QStringLiteral("create trigger falla_devolucion before update on TR600004 when %1 "
                                  "begin select raise(abort, 'falla'); end")
                       .arg(cuando));
    }
}

void DbTest::acepto_devolver_crts()
{
    if (engine() == u"POSTGRESQL") {
        // On PostgreSQL the trigger goes first, because the function cannot be dropped while a
        // trigger depends on it. SQLite trigger names are unique per database, so no table is
        // named.
        exec(db(), "drop trigger falla_devolucion on TR600004");
        exec(db(), "drop function falla_devolucion()");
    } else {
        exec(db(), "drop trigger falla_devolucion");
    }
}

void DbTest::preparo_falla(const QString &nombre)
{
    // Only PostgreSQL needs a separate function; on SQLite, refuso_updates raises the error
    // inline, so nothing is done here.
    if (engine() == u"POSTGRESQL")
        exec(db(), QStringLiteral("create function %1() returns trigger as $$ begin raise exception 'falla'; end $$ "
                                  "language plpgsql")
                       .arg(nombre));
}

void DbTest::refuso_updates(DBConn *c, const QString &nombre, const QString &tabla)
{
    // On PostgreSQL the trigger calls a function with the trigger's own name, so preparo_falla
    // must have been called with the same nombre beforehand.
    exec(c, engine() == u"POSTGRESQL"
                ? QStringLiteral("create trigger %1 before update on %2 for each row execute function %1()")
                      .arg(nombre, tabla)
                : QStringLiteral("create trigger %1 before update on %2 begin select raise(abort, 'falla'); end")
                      .arg(nombre, tabla));
}

void DbTest::quito_falla(const QString &nombre, const QString &tabla)
{
    // This always runs on db(), and IF EXISTS makes it harmless when the trigger left along with a
    // rolled-back transaction.
    exec(db(), engine() == u"POSTGRESQL" ? QStringLiteral("drop trigger if exists %1 on %2").arg(nombre, tabla)
                                         : QStringLiteral("drop trigger if exists %1").arg(nombre));
}

// Returns a null QVariant when there are no rows, no columns, or an EDatabaseError.
QVariant DbTest::scalar(DBConn *c, const QString &sql)
{
    TImpQuery q(c);
    q.SQL() << sql;
    try {
        q.Open();
        const QStringList names = q.GetFieldNames();
        if (q.Eof() || names.isEmpty())
            return QVariant();
        return q.FieldByName(names.first()).Value;
    } catch (const EDatabaseError &e) {
        ADD_FAILURE() << "SQL failed: " << e.what() << "\n  " << sql.toStdString();
        return QVariant();
    }
}

QString DbTest::tempDir() const { return dir_.path(); }

// The ODBCINI variable, set when the fixture is built, points to this file.
QString DbTest::odbcIniPath() const { return dir_.filePath(QStringLiteral("odbc.ini")); }

void DbTest::addDataSource(const QString &name, const QList<QPair<QString, QString>> &keys)
{
    // Names match case-insensitively; a match has all its keys replaced, and the whole file is
    // rewritten after each change.
    for (auto &s : sources_) {
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) {
            s.second = keys;
            writeOdbcIni();
            return;
        }
    }
    sources_.append({name, keys});
    writeOdbcIni();
}

void DbTest::newDatabase(const QString &alias)
{
    if (engine() == u"SQLITE") {
        // The file is named after the lower-cased alias, so "DNA" becomes dna.db.
        const QString archivo = dir_.filePath(alias.toLower() + QStringLiteral(".db"));
        if (!creo_base_sqlite(archivo))
            ADD_FAILURE() << "cannot create " << archivo.toStdString();
        addDataSource(alias,
                      {{QStringLiteral("Driver"), QStringLiteral("SQLite3")}, {QStringLiteral("Database"), archivo}});
        return;
    }
    // Process id, eight random hex digits and the alias, e.g. orvt_4242_0a1b2c3d_testdb, keep
    // schemas apart across parallel processes and repeated aliases.
    const QString schema = QStringLiteral("orvt_%1_%2_%3")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                               .arg(alias.toLower());
    QString why;
    if (!pgExec(QStringLiteral("CREATE SCHEMA %1").arg(schema), &why)) {
        // With no schema, no data source is added, so the following connect fails and adds its own
        // failure.
        ADD_FAILURE() << "could not create schema " << schema.toStdString() << ": " << why.toStdString();
        return;
    }
    schemas_ << schema;
    // Every PostgreSQL source uses the same database; the search_path in ConnSettings sends
    // unqualified table names into this test's schema.
    addDataSource(alias, {{QStringLiteral("Driver"), QStringLiteral("PostgreSQL Unicode")},
                          {QStringLiteral("Servername"), qEnvironmentVariable("ORV_TEST_PGHOST")},
                          {QStringLiteral("Port"), qEnvironmentVariable("ORV_TEST_PGPORT")},
                          {QStringLiteral("Database"), QStringLiteral("postgres")},
                          {QStringLiteral("Username"), qEnvironmentVariable("ORV_TEST_PGUSER")},
                          {QStringLiteral("ConnSettings"), QStringLiteral("SET search_path TO ") + schema}});
}

std::unique_ptr<DBConn> DbTest::connect(const QString &alias)
{
    auto c = std::make_unique<DBConn>();
    TDBParameters p;
    p.Alias = alias;
    p.Tipo = BDFireDac;
    if (!c->Connect(p)) {
        ADD_FAILURE() << "could not connect to " << alias.toStdString() << ": " << c->lastError().toStdString();
        return nullptr;
    }
    return c;
}

// Each source becomes a [name] section of "key = value" lines followed by a blank line, in the
// order the sources were added.
void DbTest::writeOdbcIni()
{
    QFile f(odbcIniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ADD_FAILURE() << "cannot write " << odbcIniPath().toStdString();
        return;
    }
    QTextStream out(&f);
    for (const auto &s : std::as_const(sources_)) {
        out << '[' << s.first << "]\n";
        for (const auto &kv : s.second)
            out << kv.first << " = " << kv.second << '\n';
        out << '\n';
    }
}

// Exceptions from Open are not caught here. Columns follow GetFieldNames; for example, a row (1,
// NULL, 'x') read with nulo "~" gives "1|~|x".
QStringList filas_sql(DBConn *c, const QString &select, const QString &nulo)
{
    TImpQuery q(c);
    q.SQL() << select;
    q.Open();
    QStringList r;
    const QStringList campos = q.GetFieldNames();
    for (; !q.Eof(); q.Next()) {
        QStringList valores;
        for (const QString &campo : campos) {
            const TField f = q.FieldByName(campo);
            valores << (f.IsNull() ? nulo : f.AsString());
        }
        r << valores.join(u'|');
    }
    return r;
}

// Each row gets its upper-cased table name as a prefix, and the list is sorted, so the order in
// which tables and rows are read does not change the result.
QStringList todas_las_filas(DBConn *c)
{
    QStringList filas;
    for (const QString &t : c->GetTableNames())
        for (const QString &fila : filas_sql(c, QStringLiteral("select * from ") + t, QStringLiteral("~")))
            filas << t.toUpper() + QStringLiteral(": ") + fila;
    filas.sort();
    return filas;
}

// Works by membership only; for example, antes {A, B} and despues {B, C} give "- A" and "+ C" on
// two lines.
std::string filas_cambiadas(const QStringList &antes, const QStringList &despues)
{
    QStringList d;
    for (const QString &f : antes)
        if (!despues.contains(f))
            d << QStringLiteral("- ") + f;
    for (const QString &f : despues)
        if (!antes.contains(f))
            d << QStringLiteral("+ ") + f;
    return d.join(u'\n').toStdString();
}
