// SPDX-License-Identifier: LicenseRef-Orvelina
// What a database already holds (tables, columns, indexes), read from the
// engine's catalogue instead of a probe that fails, and column widening per
// engine. Names are matched without regard to case, as the engines fold
// unquoted names.
#pragma once

#include <QString>
#include <QStringList>

class DBConn;
class TImpQuery;

bool existe_tabla(DBConn *db, const QString &tabla);
// Lower-cased column names; empty when the table is missing.
QStringList columnas_tabla(DBConn *db, const QString &tabla);
bool existe_columna(DBConn *db, const QString &tabla, const QString &columna);
// The declared length of a text column; -1 when unknown or not a text column.
int largo_columna(DBConn *db, const QString &tabla, const QString &columna);
// The column holds integers (as declared).
bool columna_entera(DBConn *db, const QString &tabla, const QString &columna);
bool existe_indice(DBConn *db, const QString &indice);

// Widens a text column to varchar(largo). A column that is already as wide
// or wider is left alone (a narrower type would cut stored names). SQLite
// keeps whatever length is stored, so there is nothing to run; PostgreSQL
// changes the type. The statement's error is shown and false returned.
bool agrando_columna(const QString &tabla, const QString &columna, int largo, TImpQuery &query);
// The same, NOT NULL on SQL Server; the error is shown.
void agrando_columna_no_nula(const QString &tabla, const QString &columna, int largo, TImpQuery &query);
// The widening statement an engine takes; empty when the engine needs none
// (SQLite) or has no form for it.
QString sql_agrando_columna(const QString &motor, const QString &tabla, const QString &columna, int largo,
                            bool noNula);
