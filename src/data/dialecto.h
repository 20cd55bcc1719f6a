// SPDX-License-Identifier: LicenseRef-Orvelina
// Everything that differs between database engines, behind one enumeration:
// literal forms, type names, the locale's date separators, how a taken key
// shows in an error, and what the query object must do for an engine
// (savepoints, whole results). The engine kind is parsed once, when the
// connection opens (DBConn::motor); the query object copies it. No other
// layer tests an engine or a driver name: it asks here.
//
// sqlformas.h holds the statement forms some engines refuse (first row,
// column widening); the declared tables get their type names from
// tipo_columna.
#pragma once

#include <QDateTime>
#include <QString>

class QLocale;
class QSqlError;

// The engine kinds the data-source registry can name. Sqlite and Postgresql
// are opened natively; the others through unixODBC.
enum class Motor {
    Desconocido, // no kind named (an unknown driver)
    Access,
    Interbase,
    SqlServer,
    Sybase,
    MySql,
    Oracle,
    Dbf,
    Paradox,
    Defecto, // "DEFAULT"
    Sqlite,
    Postgresql,
};

// The kind from its name as DBConn::TipoMotor keeps it ("ACCESS", "SQLITE",
// ...; empty or unknown gives Desconocido), and back.
Motor motor_de_nombre(const QString &nombre);
QString nombre_de_motor(Motor motor);

// The date and time separators of the user's locale, which the older engines'
// date literals are written with.
struct SeparadoresFecha {
    QChar fecha = u'/';
    QChar hora = u':';
};
SeparadoresFecha separadores_de(const QLocale &locale);
SeparadoresFecha separadores_locales(); // of QLocale::system()

namespace dialecto {

QString fecha(Motor motor, const QDateTime &f);
QString booleano(Motor motor, bool valor);
QString texto(Motor motor, const QString &s);

// Column types in the engine's words: the floating type ("DOUBLE" on Access,
// "DOUBLE PRECISION" elsewhere: every engine takes that name), a date, and a
// date with time of day.
QString tipo_real(Motor motor);
QString tipo_fecha(Motor motor);
QString tipo_fecha_hora(Motor motor);

// The date a column of "yyyyMMdd" texts stands for, as an expression of the
// engine's own date form, so that it joins date columns (in a UNION, an
// ORDER BY) as their equal; a text that is no date gives no date (NULL, or
// on SQLite a text that reads as none).
QString fecha_de_yyyymmdd(Motor motor, const QString &columna);

// The column as an operand that the engine reads from each row rather than
// through an index on it: a filter that keeps most rows of a large table
// then reads the table in its order, where SQLite would fetch every row
// through the index in the index's order (a page read per row once the
// table outgrows its cache). SQLite's unary plus; the column itself on the
// other engines, whose planners weigh that on their own.
QString sin_indice(Motor motor, const QString &columna);
// How a common table expression is introduced ("NAME <this> (select ...)")
// when the statement names it in several places: PostgreSQL from version 12
// on computes such an expression once, blind to how many rows it gives, and
// then plans every join against it as if it were a handful; written in line
// there, each place is planned on the table's own statistics. The server's
// version as PQserverVersion gives it (0 when unknown).
QString cte_en_linea(Motor motor, int versionServidor);
// Whether "x in (v1, ..., vN)" with n values is taken by the engine: Oracle
// takes at most 1,000, InterBase/Firebird 1,500, and Access a statement of
// at most 64K characters (room for about 5,000 keys); the others have no
// limit a listing reaches.
bool cabe_en_lista(Motor motor, qsizetype n);

// Whether an error of this engine says a unique key was taken.
bool clave_duplicada(Motor motor, const QSqlError &error);

// A key's row inserted by a transaction that has not ended makes every
// other insert of that key wait for that end, so workstations that all try
// the next free key of a table would save one after another. On PostgreSQL
// the claim of a key first takes a transaction-long advisory lock on it, and
// the condition below (true when it got the lock) keeps the insert from
// running when another transaction holds that lock: the claimer passes on
// to the next key instead of waiting. Empty on the other engines.
QString clave_libre(Motor motor, const QString &tabla, const QString &campo, int codigo);

// PostgreSQL dooms a whole transaction on one failed statement, where the
// other engines undo only that statement: there each statement inside a
// transaction runs under a savepoint.
bool sentencia_con_punto_de_salvado(Motor motor);
// PostgreSQL's forward-only mode streams rows and loses them as soon as
// another statement runs on the connection: there results are fetched whole.
bool resultados_completos(Motor motor);
// The options of a native PostgreSQL connection: a server that takes the
// connection and never answers (hung, or another service on its port) is
// given up after a few seconds instead of holding the caller for ever;
// PGCONNECT_TIMEOUT, when set, says how long instead (then empty).
QString opciones_conexion_postgresql();
// How long a statement waits for a lock another connection holds (a row
// another workstation's save is writing, a number it is claiming) before it
// fails as busy: a workstation that stalled inside its save (its machine
// frozen, its network gone) would otherwise hold every other one that needs
// that row for as long as the server keeps the dead connection.
constexpr int kEsperaCerrojoMs = 10000;
// The statement that sets that wait on a connection as it opens; empty where
// the engine takes it otherwise (SQLite's busy time-out, a connect option).
QString limite_espera_cerrojos(Motor motor);
// SQLite takes the write lock when asked to begin: a transaction that first
// reads and later writes would otherwise fail against another writer.
QString inicio_transaccion(Motor motor); // empty: the driver's own begin

// The statements that take, waiting for it, and let go a lock of the
// database that the session holds until it lets it go or its connection
// ends (PostgreSQL's advisory lock with that key); empty where the engine
// has none. The taking returns no rows, and waits as long as the other
// holder takes (another start-up's upgrade), past the wait for a row's lock.
QString tomo_cerrojo_sesion(Motor motor, qint64 clave);
QString suelto_cerrojo_sesion(Motor motor, qint64 clave);

// Names of tables, columns and indexes as the engine's catalogue keeps an
// unquoted name (PostgreSQL folds them to lower case).
QString nombre_en_catalogo(Motor motor, const QString &nombre);
// The pattern of a LIKE that finds the texts containing s, with the ESCAPE
// clause where the engine has one: a typed '%' or '_' is an ordinary
// character, and so is a backslash (PostgreSQL's default LIKE escape).
QString contiene(Motor motor, const QString &s);
// The condition that the column's text contains s, whatever the case of its
// letters, as a clerk's search means it: LIKE ignores case on SQLite (for the
// letters a to z) and under the usual collations of Access, SQL Server and
// MySQL, while PostgreSQL's LIKE does not and takes ILIKE for that.
QString contiene_en(Motor motor, const QString &columna, const QString &s);
// Whether an error of this engine says another connection held a lock longer
// than this one waits (SQLite's busy time-out, a lock or deadlock refused by
// PostgreSQL).
bool base_ocupada(Motor motor, const QSqlError &error);
// Whether an error says the server ended the connection (restarted or
// shut down, the connection cut): PostgreSQL's connection exceptions (class 08) and
// shutdown codes (57P01 to 57P03).
bool conexion_perdida(Motor motor, const QSqlError &error);
// Whether an error says the database lets this connection read only: an
// SQLite file or folder without the right to write (SQLITE_READONLY and its
// extended codes), a PostgreSQL standby server or read-only transaction (25006).
bool solo_lectura(Motor motor, const QSqlError &error);
// The value a table refused, as an error of this engine tells it (PostgreSQL's
// SQLSTATE, also through ODBC; SQLite's extended result codes). SQLite never
// refuses a text for its length nor a number for its size.
enum class DatoRechazado { Ninguno, TextoLargo, NumeroFueraDeRango, DatoFaltante, RelacionFaltante };
DatoRechazado dato_rechazado(Motor motor, const QSqlError &error);

} // namespace dialecto
