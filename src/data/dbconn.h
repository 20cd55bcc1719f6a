// SPDX-License-Identifier: LicenseRef-Orvelina
// One open database connection. Every layer that opens a connection is carried
// by QtSql here: a data source on a SQLite driver opens its file natively, one
// on a PostgreSQL driver opens its server natively, anything else goes through
// unixODBC by name. The layer and the engine kind are kept because the query
// object writes its literals by engine kind.
//
// Transactions: open them with the guard of data/transaccion.h, never by
// hand. The connection keeps how deep the guards are nested: the outermost
// begins and commits, inner ones join it.
#pragma once

#include "data/dialecto.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// The access layer a connection was asked to use.
enum TDBAccess {
    BDAdo = 0,
    BDSqlConn = 1,
    BDFireDac = 2,
    BDParadox = 3,
    BDBDE = 4,
    BDUnDefined = 5,
    BdWebData = 6,
};

struct TDBParameters {
    QString Alias;
    QString Username;
    QString Password;
    TDBAccess Tipo = BDFireDac;
    QString Server;
    QString Path; // a database file that ADO and FireDAC open instead of the alias (an SQLite file here)
    bool UniDirectional = false;
};

// The record that start-up fills anew for each of the three connections.
extern TDBParameters DBParameters;

// Set by the main window's first activation; read by the trailers object.
extern bool datos_remolque_ampliados;

class QSqlError;
class QSqlQuery;
class QThread;

// A column as the catalogue of a database server declares it: its name as
// stored, the engine's number of its type and the type's modifier (the
// declared length plus 4 for character types; -1 when none).
struct ColumnaDeclarada {
    QString nombre;
    quint32 tipo = 0;
    int modificador = -1;
};

class DBConn {
public:
    DBConn();
    ~DBConn();
    DBConn(const DBConn &) = delete;
    DBConn &operator=(const DBConn &) = delete;

    // Opens the connection; false when it could not be opened. Never raises.
    bool Connect(TDBParameters &parameters, const QString &dbName = QString());
    // To be called on one thread before several threads open connections at
    // once: the database layer sets up its process-wide tables (drivers,
    // plugin index) on first use.
    static void preparo_aperturas_simultaneas();

    bool IsConnected() const;
    void DeConnect();
    // Hands the connection to another thread, called on the thread that
    // opened it: the start-up opens its connections at once on worker
    // threads and uses them on the main one.
    void paso_a_hilo(QThread *hilo);
    // The engine's table list, asked anew on every call. A read the engine
    // fails raises EDatabaseError (on ODBC the driver answers no tables).
    QStringList GetTableNames() const;
    // Whether the connection holds that table (case-insensitive). The list
    // is read from the engine once and kept; a table not in it makes the
    // connection read it again (another connection may have made it). The
    // query object keeps it up to date with the tables the program creates
    // and drops on the connection (see sigo_ddl), and a rolled-back
    // transaction forgets it (its tables went with it).
    bool tiene_tabla(const QString &tabla) const;
    // The same answer from the kept list alone (read once when none is
    // kept): for a caller that creates the table when it is missing and
    // learns from a refused create that another connection made it.
    bool conoce_tabla(const QString &tabla) const;
    void olvido_tablas() const { tablas_.reset(); }
    // A statement the program ran with success that may change the table
    // list: a plain create or drop of a table updates the kept list, any
    // other change of tables makes it be read again, the rest leaves it.
    void sigo_ddl(const QString &sentencia) const;
    // How many times the table list was read from the engine.
    int lecturas_de_tablas() const { return lecturasTablas_; }

    // While a ColumnasRetenidas holds the connection (the start-up checks
    // every declared table's columns), the columns of all its tables are
    // read in one catalogue statement and kept: on a database server, where
    // each statement is a round trip, when first asked; on SQLite only when
    // read ahead (adelanto_catalogo). A table the program creates, alters
    // or drops is left out of the kept read until it is read again.
    // The lower-cased column names of a table in their order; nullopt when
    // nothing is held or kept, or the kept read does not hold the table (the
    // caller then asks the engine for that table alone).
    std::optional<QStringList> columnas_retenidas(const QString &tabla) const;
    // The same table's columns with their declared types, from the same kept
    // read on a server; nullopt also on SQLite (its read keeps no types) and
    // for a table of another owner (what its user may see is the engine's to
    // say).
    std::optional<QList<ColumnaDeclarada>> declaradas_retenidas(const QString &tabla) const;
    // The lower-cased index names of the schema from the same kept read
    // (nullopt as for the columns): an index not in it is asked for again.
    std::optional<QSet<QString>> indices_retenidos() const;
    // Those of them that are unique, from the same kept read.
    std::optional<QSet<QString>> unicos_retenidos() const;
    // Reads the table list, the columns and the indexes now, in that one
    // catalogue statement, for the ColumnasRetenidas that holds the
    // connection next: the start-up calls it on the thread that opened the
    // connection, so that its three connections read their catalogues at
    // once and off the thread that builds the windows.
    void adelanto_catalogo() const;
    // How many catalogue statements read tables' columns or indexes: the
    // kept read counts once, each question asked table by table once.
    int lecturas_de_catalogo() const { return lecturasCatalogo_; }
    // The server's version number (150004 for 15.4), asked once per
    // connection; 0 for the engines that are not a server of their own or
    // when the server does not say.
    int version_servidor() const;
    void cuento_lectura_de_catalogo() const { ++lecturasCatalogo_; }
    // How many statements the query objects ran on this connection.
    qint64 sentencias() const { return sentencias_; }
    void cuento_sentencia() const { ++sentencias_; }

    // A result read in a stream (TImpQuery::Lectura::EnFlujo) holds the
    // connection until its walk ends: the engine may drop the rest of its
    // rows when another statement runs there (PostgreSQL does). While it is
    // held, every statement of the program on this connection raises
    // EDatabaseError before it runs (exijo_sin_flujo), and one that cannot
    // raise (a rollback) cuts the stream, whose walk then raises at its next
    // row instead of ending early.
    void tomo_flujo(const void *lector) const;
    void suelto_flujo(const void *lector) const;
    void exijo_sin_flujo() const;
    // Whether the stream of that reader was cut by another statement.
    bool flujo_cortado(const void *lector) const { return lector == flujo_ && flujoCortado_; }

    // The plain transaction verbs: false when refused or, for Begin, when a
    // transaction is open already. Code opens transactions through the guard
    // (data/transaccion.h), which nests.
    bool BeginTransaction();
    bool EndTransaction();
    bool RollbackTransaction();
    bool inTransaction() const { return profundidad_ > 0; }
    // How many guards are open on this connection.
    int profundidad() const { return profundidad_; }

    // The QtSql connection name this object holds (for the query object).
    QString connectionName() const { return connectionName_; }

    // The text of the last failure of Connect (for logs and messages).
    QString lastError() const { return lastError_; }
    // The database file Connect looked for and did not find (a share that is
    // not mounted); empty when that was not the failure.
    QString archivoNoEncontrado() const { return archivoNoEncontrado_; }

    QString Usuario;
    QString Password;
    QString Alias;
    QString TipoMotor;                // "ACCESS", "INTERBASE", ..., "SQLITE", "POSTGRESQL" or empty
    Motor motor = Motor::Desconocido; // TipoMotor, parsed once by Connect
    int version = 0;
    TDBAccess tipo = BDFireDac;
    bool UniDirectional = false;
    QString Host;
    int IDExterno = 0;

private:
    friend class Transaccion;
    // The guard's side: the outermost level begins (raising when refused),
    // inner levels join. Leaving a level unconfirmed dooms the whole
    // transaction; the outermost level then rolls back, and confirming it
    // raises.
    void entro_transaccion();
    // BeginTransaction, with the engine's refusal in error.
    bool comienzo_transaccion(QSqlError &error);
    void confirmo_nivel();
    void abandono_nivel() noexcept;
    // False, with the failure noted, when the database file is missing.
    bool existe_archivo(const QString &archivo);

    QString connectionName_;
    QString lastError_;
    QString archivoNoEncontrado_;
    int profundidad_ = 0;
    bool condenada_ = false;                      // an inner level was left without confirming
    mutable std::optional<QSet<QString>> tablas_; // lower-cased; read on first use
    mutable int lecturasTablas_ = 0;
    friend class ColumnasRetenidas;
    mutable int retencion_ = 0; // ColumnasRetenidas holding this connection
    struct ColumnasDeTabla {
        QList<ColumnaDeclarada> columnas;
        bool propia = true; // of the connection's user (or a role it belongs to)
    };
    mutable std::optional<QHash<QString, ColumnasDeTabla>> columnas_; // lower-cased table -> its columns
    mutable std::optional<QSet<QString>> indices_;                    // lower-cased, read with the columns
    mutable QSet<QString> unicos_;                                    // those of indices_ that are unique
    // Reads the columns and indexes (and, with conTablas, the table list);
    // false when the catalogue could not be read.
    bool leo_catalogo(bool conTablas) const;
    bool leo_catalogo_sqlite() const;
    // Runs a catalogue statement, counted as a catalogue read (and a table
    // list read with conTablas); nullopt, with the engine's word in the log,
    // when it fails.
    std::optional<QSqlQuery> ejecuto_catalogo(const QString &sql, bool conTablas) const;
    // What one catalogue statement gives, kept in place of what was kept
    // (the table list only with conTablas).
    struct Catalogo {
        QHash<QString, ColumnasDeTabla> columnas;
        QSet<QString> indices, unicos, tablas;
    };
    void guardo_catalogo(Catalogo &&leido, bool conTablas) const;
    mutable int lecturasCatalogo_ = 0;
    mutable int versionServidor_ = -1;
    mutable qint64 sentencias_ = 0;
    mutable const void *flujo_ = nullptr; // the reader that holds the connection
    mutable bool flujoCortado_ = false;
};

// Keeps the columns of the given connections' tables from one catalogue
// read each while it lives (see DBConn::columnas_retenidas); the kept reads
// go with the last holder.
class ColumnasRetenidas {
public:
    explicit ColumnasRetenidas(std::initializer_list<const DBConn *> conexiones);
    ~ColumnasRetenidas();
    ColumnasRetenidas(const ColumnasRetenidas &) = delete;
    ColumnasRetenidas &operator=(const ColumnasRetenidas &) = delete;

private:
    QList<const DBConn *> conexiones_;
};

// True while any connection of the process has a transaction open. Network
// calls (posting a CFE, mail, downloads) check it first: none may run while
// a transaction holds rows locked.
bool hay_transaccion_abierta();

// What a driver's handle points to (its connection or result), when the
// handle's type is either of the two names its library spells it with
// ("PGconn*" and "pg_conn*" for libpq's connection); null otherwise.
const void *puntero_de_manejador(const QVariant &manejador, const char *tipo, const char *otroNombre);

// The engine kind behind an ODBC data source, read from the data-source
// registry (unixODBC's odbc.ini files). Empty when unknown.
QString motor_de_dsn(const QString &alias);

// The process-wide SQL log: at most 500 lines are kept before a new entry.
void agrego_log_sql(const QStringList &lineas);
QStringList &log_sql();
