// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoicing database's tables as this program ships them: the content of
// the table-creation script, declared once and written out per engine. A new
// database gets them all at once (and the schema version of the last upgrade
// step); an older database is brought here by the upgrade steps, and any
// table it still lacks afterwards is created from this list. Tables that a
// data object creates on first use (facturasReferencias, the CFE register,
// the withholding receipts, ...) are left to that object.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DBConn;

// The number of the last schema upgrade step.
constexpr int kUltimaActualizacion = 28;

struct IndiceFacturacion {
    QString nombre;
    QString columnas; // "codigo" or "tipo, codigo, orden"
    bool unico = false;
};

struct TablaFacturacion {
    QString nombre;
    // "name type" with the types "integer", "double", "date", "varchar(n)";
    // the engine's own type names are put in when the DDL is written.
    QStringList columnas;
    QList<IndiceFacturacion> indices;
};

const QList<TablaFacturacion> &tablas_facturacion();

// A column type of the list in the engine's words ("SQLITE", "POSTGRESQL",
// ...; the connection's TipoMotor).
QString tipo_en_motor(const QString &tipo, const QString &motor);

// The statements that create one table and its indexes.
QStringList ddl_tabla_facturacion(const TablaFacturacion &tabla, const QString &motor);

// The whole script, one statement per line: every table with its indexes,
// then the schema version record holding the last step (inserted only into
// an empty record, so running the script on an older database leaves its
// version alone).
QStringList script_tablas_facturacion(const QString &motor);

// Runs a table-creation script, one statement per line, each on its own; a
// failing line does not stop the rest. Empty lines are skipped, and so are
// the tables and indexes the database already has. Returns the failing
// lines, each as "line number: statement -> engine's message".
QStringList ejecuto_script_tablas(DBConn *db, const QStringList &lineas);
