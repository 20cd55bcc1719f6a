// SPDX-License-Identifier: LicenseRef-Orvelina
// Registering data sources in the user's odbc.ini (the file creo_dsn_dna
// writes): a section per source and its line under [ODBC Data Sources].
// Other sections and lines are kept as they are.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Writes (or rewrites) the source's section with these keys; false when the
// file cannot be written.
bool registro_fuente_odbc(const QString &nombre, const QString &driver, const QList<QPair<QString, QString>> &claves);

// A source on the SQLite3 driver for a database file (the driver's name
// tells the data layer the engine).
bool registro_fuente_sqlite(const QString &nombre, const QString &archivo);

// Makes an empty SQLite database file when there is none; false when it
// cannot be made. A connection never makes one: a missing file is refused,
// so only the code that sets up a new database calls this.
bool creo_base_sqlite(const QString &archivo);
