// SPDX-License-Identifier: LicenseRef-Orvelina
// Database tests on every engine. Each test gets fresh, empty databases
// registered as ODBC data sources in a temporary odbc.ini (ODBCINI points to
// it while the test runs) and opened through the normal DBConn::Connect path.
// SQLite: a file per database in the test's temporary folder. PostgreSQL: a
// schema per database on the cluster of scripts/test (ORV_TEST_PGHOST, _PGPORT,
// _PGUSER), made the search path by the data source's ConnSettings and dropped
// afterwards. When PostgreSQL is not reachable its cases are skipped, unless
// ORV_TEST_REQUIRE_PG=1 makes that a failure.
//
// A suite that overrides SetUp calls DbTest::SetUp() first and returns when
// IsSkipped() or HasFatalFailure().
#pragma once

#include "data/dbconn.h"
#include "variableentorno.h"

#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>

class TImpQuery;

class DbTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override;
    void TearDown() override;

    QString engine() const; // "SQLITE" or "POSTGRESQL"
    DBConn *db();           // the main connection, alias "TESTDB"
    // Another fresh database of the same engine under this alias, created on
    // first call and owned by the fixture.
    DBConn *extraDb(const QString &alias);
    // A second connection to a database the fixture already made.
    std::unique_ptr<DBConn> openSecond(const QString &alias = QStringLiteral("TESTDB"));
    // Another workstation in the middle of a save: on a second connection
    // to TESTDB, a transaction runs `primero` and stays open about 1.5 s,
    // running `luego` 0.3 s in, then commits. Returns once `primero` ran (or
    // failed), so that the caller acts while the other holds its locks; the
    // caller joins the thread. What fails on that side is a test failure.
    std::thread otro_puesto(std::function<void(TImpQuery &)> primero, std::function<void(TImpQuery &)> luego = {});
    void exec(DBConn *c, const QString &sql);       // ADD_FAILURE on error
    QVariant scalar(DBConn *c, const QString &sql); // first column of the first row
    // A second currency of the catalogue in the customs database `aduana`,
    // of key `codigo`, named as the one of key `de`: two may share a name.
    void copio_moneda(DBConn *aduana, int codigo, int de);
    // The engine refuses to give a CRT back to those to invoice (its flag
    // set to 0 in TR600004): every CRT, or the one of key crt; and again
    // lets it.
    void refuso_devolver_crts(int crt = 0);
    void acepto_devolver_crts();
    // A trigger `nombre` by which the engine refuses ("falla") every update
    // of `tabla`, made on connection c when a test chooses (made inside the
    // program's own transaction, it goes with it on PostgreSQL, whose
    // trigger function preparo_falla makes beforehand); quito_falla drops
    // it where it stayed.
    void preparo_falla(const QString &nombre);
    void refuso_updates(DBConn *c, const QString &nombre, const QString &tabla);
    void quito_falla(const QString &nombre, const QString &tabla);
    QString tempDir() const;

    // Adds (or replaces) a data source of the temporary odbc.ini.
    void addDataSource(const QString &name, const QList<QPair<QString, QString>> &keys);
    // The odbc.ini the fixture writes.
    QString odbcIniPath() const;

private:
    void newDatabase(const QString &alias);
    std::unique_ptr<DBConn> connect(const QString &alias);
    void writeOdbcIni();

    QTemporaryDir dir_;
    VariableEntorno odbcIni_{"ODBCINI", odbcIniPath().toLocal8Bit()};
    QList<QPair<QString, QList<QPair<QString, QString>>>> sources_;
    std::map<QString, std::unique_ptr<DBConn>> conns_; // by upper-cased alias
    QStringList schemas_;
};

// Every row of a select as "a|b|c", columns in the select's order; NULL reads
// as `nulo`.
QStringList filas_sql(DBConn *c, const QString &select, const QString &nulo = QString());

// Every row of every table of the connection, each as "TABLE: a|b|c" with
// NULL as "~", sorted: equal before and after means nothing was changed.
QStringList todas_las_filas(DBConn *c);
// The rows only one of two such snapshots holds, "- " before and "+ " after,
// one a line: what a failed comparison shows.
std::string filas_cambiadas(const QStringList &antes, const QStringList &despues);

#define ORV_DB_TEST_SUITE(Suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Db, Suite, ::testing::Values("SQLITE", "POSTGRESQL"),                                                          \
        [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); })
