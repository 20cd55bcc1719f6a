// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoicing database's table script as this program ships it: the
// creating statements of the tables declared with Origen::Script
// (tablas_facturacion.cpp), then the schema version record. A new database
// gets them all at once (and the version of the last upgrade step); an older
// database is brought here by the upgrade steps, and any script table it
// still lacks afterwards is created. Tables that a data object creates on
// first use are left to that object.
#pragma once

#include "data/dialecto.h"

#include <QStringList>

class DBConn;

// The number of the last schema upgrade step.
constexpr int kUltimaActualizacion = 28;

// The whole script, one statement per line: every script table with its
// indexes, then the schema version record holding the last step (inserted
// only into an empty record, so running the script on an older database
// leaves its version alone).
QStringList script_tablas_facturacion(Motor motor);

// The version an invoicing database holds: -1 when it has none of the
// invoicing tables yet (start-up gives it the whole script at once), else
// the last step stored in config01 (0 when the record or its row is
// missing).
int version_facturacion(DBConn *db);

// Whether the database has none of the invoicing tables yet (the version
// would be -1), told from its table list alone, without reading the record.
bool facturacion_sin_tablas(DBConn *db);

// Runs a table-creation script, one statement per line, each on its own; a
// failing line does not stop the rest. Empty lines are skipped, and so are
// the tables and indexes the database already has. Returns the failing
// lines, each as "line number: statement -> engine's message".
QStringList ejecuto_script_tablas(DBConn *db, const QStringList &lineas);
