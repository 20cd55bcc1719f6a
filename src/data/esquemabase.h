// SPDX-License-Identifier: LicenseRef-Orvelina
// What a database already holds (tables, columns, indexes), read from the
// engine's catalogue instead of a probe that fails. Names are matched without regard to case, as the engines fold
// unquoted names. While a ColumnasRetenidas holds the connection, columns
// and indexes come from its one kept catalogue read (data/dbconn.h).
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>

class DBConn;

bool existe_tabla(DBConn *db, const QString &tabla);
// Lower-cased column names; empty when the table is missing.
QStringList columnas_tabla(DBConn *db, const QString &tabla);
bool existe_columna(DBConn *db, const QString &tabla, const QString &columna);
// Whether the table is there without one of these columns: an older table a
// start is to bring up, adding each and filling it in one transaction, since
// a start stopped between the two would leave a column the next start,
// finding it, takes for filled.
bool le_falta_columna(DBConn *db, const QString &tabla, const QStringList &columnas);
// The declared length of a text column; -1 when unknown or not a text column.
// A PostgreSQL text column without a length (text, or varchar without one)
// takes texts of any length: kLargoSinLimite, wider than any length, so that
// no widening turns it into a narrower varchar.
constexpr int kLargoSinLimite = std::numeric_limits<int>::max();
int largo_columna(DBConn *db, const QString &tabla, const QString &columna);
// The column holds integers (as declared).
bool columna_entera(DBConn *db, const QString &tabla, const QString &columna);
bool existe_indice(DBConn *db, const QString &indice);
// Every index name of the connection's schema, lower-cased, in one
// catalogue query; empty where the catalogue cannot be read.
QSet<QString> indices_existentes(DBConn *db);
// The index is there and unique, as the engine's catalogue says (false
// where it cannot be read).
bool indice_es_unico(DBConn *db, const QString &indice);
// Whether existe_indice can read the engine's catalogue (SQLite and
// PostgreSQL); elsewhere it always answers false.
bool puede_leer_indices(const DBConn *db);
