// SPDX-License-Identifier: LicenseRef-Orvelina
// The set-up of a shared installation on a PostgreSQL server
// ("orvelina --preparar-servidor", which scripts/setup-server calls). Given
// the server and the role that owns the office's databases, it:
//   1. creates the databases when missing: transport (with invoicing, unless
//      a separate invoicing database is named) and customs reference;
//   2. creates the tables another program makes there, from their
//      declarations, where they are missing;
//   3. when no table that exists already would change, runs the program's own
//      start-up once on them, as a workstation does up to its main window:
//      the invoicing tables and the tables the objects create, with their
//      starting rows, so that the first workstations find a finished server;
//   4. with --datos-ejemplo, loads the sample data of the sample environment;
//   5. prints the odbc.ini entries and the start command of each workstation.
// It never drops, alters or rewrites what is there: tables of an older
// release (or another program's tables without the columns this system adds)
// are named and left for the program's start to bring up to date. A second
// run changes nothing.
//
// The data sources are the program's defaults: "MIC" (transport and
// invoicing), "dna" (customs reference), and "FACT" for a separate invoicing
// database. The set-up works with its own odbc.ini, settings file and working
// folder in a temporary folder, so the administrator's own are neither read
// nor changed.
#pragma once

#include "data/servidorpostgresql.h"

#include <QString>
#include <QStringList>

class QTextStream;

struct OpcionesServidor {
    ServidorPostgresql servidor;
    QString base = QStringLiteral("orvelina");              // transport (and invoicing)
    QString baseAduana = QStringLiteral("orvelina_aduana"); // customs reference
    QString baseFacturacion;                                // a separate invoicing database; empty: in base
    bool datosEjemplo = false;
    bool ayuda = false;
    QString error; // what was wrong with the options; empty when they are sound
};

// The set-up's options (without "--preparar-servidor"). The password, when
// not given, is PGPASSWORD's.
OpcionesServidor leo_opciones_servidor(const QStringList &argumentos);
// The usage text of "--preparar-servidor --help".
QString texto_ayuda_servidor();

// Runs the set-up, writing its report and the workstations' entries on
// salida; failures go to the dialogs service. The exit code: 0 done, 1 failed.
int preparo_servidor(const OpcionesServidor &o, QTextStream &salida);

// The command as the program block hands it over: options, then a
// display-less application, messages on the standard error stream.
int preparo_servidor_en_consola(int argc, char **argv, const QStringList &argumentos);
