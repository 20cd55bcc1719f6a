// SPDX-License-Identifier: LicenseRef-Orvelina
// The error a failed statement raises, for the query object and for the
// connection's own transaction verbs.
#pragma once

#include "data/timpquery.h"

class DBConn;
class QSqlError;

// The failures a clerk meets and can act on (another workstation holding the
// database, a connection the server ended, a database that only lets it
// read) are told in the clerk's words, naming the database, and so is a value
// a table refuses (a key taken, a text too long, a number out of range, a
// required value or a related row missing); any other carries the engine's
// words. The engine's words and the statement go to
// the log (quietly for a probe, whose failure is expected).
EDatabaseError error_de_base(const DBConn *db, const QSqlError &e, const QString &sql, bool sondeo = false);
// A connection the server ended: nothing opens it again while the program
// runs, so the clerk is told to start the program anew.
EDatabaseError conexion_perdida(const DBConn *db, const QString &sql = QString());
