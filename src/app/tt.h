// SPDX-License-Identifier: LicenseRef-Orvelina
// The start-up: reads the command line and the access-layer setting, opens
// the transport, customs reference and invoicing connections, creates the
// invoicing tables from the maker's script when asked to ("/TABLAS"),
// otherwise brings the invoicing schema up to date, creates the shared
// domain objects and loads the e-invoicing configuration and the settings
// row. It owns the connections, the upgrades and the objects until the
// process ends.
//
// On this platform the customs reference database falls back to the SQLite
// file kArchivoAduana of the working folder (there is no writable Access
// driver), which is then registered as the data source "DNA" on the SQLite
// driver.
#pragma once

#include "data/dbconn.h"
#include "data/dialecto.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <thread>

class ActualizacionesFacturacion;
class ObjetosGlobales;

// The customs reference file looked for in the working folder when the data
// source "dna" cannot be opened.
extern const QString kArchivoAduana;
QString archivo_aduana();

struct ParametrosInicio {
    QString alias = QStringLiteral("MIC"); // transport database
    QString aliasFact;                     // invoicing database; the transport alias when empty
    bool tablas = false;                   // "/TABLAS": create the invoicing tables and end
};

// "/ALIAS=x", "/ALIAS_FACT=x" and "/TABLAS", case-insensitive, up to the
// first empty parameter; a later one of the same name wins.
ParametrosInicio leo_parametros(const QStringList &parametros);

// The access layer the "DBD" setting names; nullopt for an unknown text
// (the connections then use ADO).
std::optional<TDBAccess> capa_de_dbd(const QString &dbd);

// The name of the maker's table script for an invoicing engine.
QString script_de_tablas(Motor motor);

// The three connections of a start opened at once, each on a thread of its
// own that also reads the connection's catalogue for the start-up checks
// (on a server each one waits for its own connection, authentication,
// settings and catalogue). Made before the splash and the main window, the
// connections are opened while those are built; FormCreate takes them.
class AperturaConexiones {
public:
    explicit AperturaConexiones(const QStringList &parametros);
    ~AperturaConexiones(); // waits for the threads
    AperturaConexiones(const AperturaConexiones &) = delete;
    AperturaConexiones &operator=(const AperturaConexiones &) = delete;

    // Waits until the three are open or failed.
    void espero();

    const QStringList parametros;
    TDBParameters paraMic, paraAduana, paraFact;
    std::unique_ptr<DBConn> mic, aduana, fact;
    bool micAbierta = false, aduanaAbierta = false, factAbierta = false;

private:
    std::thread hiloMic_, hiloAduana_, hiloFact_;
};

class Tt {
public:
    Tt();
    ~Tt();
    Tt(const Tt &) = delete;
    Tt &operator=(const Tt &) = delete;

    // The start-up sequence. nullopt when the program goes on to its message
    // loop; otherwise the exit code it must end with (its message shown).
    // The connections come from apertura when it was made for the same
    // parameters, and are opened here otherwise.
    std::optional<int> FormCreate(const QStringList &parametros, AperturaConexiones *apertura = nullptr);

    // Downloads the maker's table script and runs it on the invoicing
    // connection. Returns the failing lines (or the failed download); empty
    // when everything ran.
    QStringList crear_tablas_de_facturacion();

    // Keeps the start-up's catalogue read past FormCreate, for the objects
    // of the main window's first activation, until suelto_columnas (see
    // ColumnasRetenidas).
    bool conservo_columnas = false;
    void suelto_columnas() { columnasArranque_.reset(); }

    DBConn *mic() const { return mic_.get(); }
    DBConn *fact() const { return fact_.get(); }
    DBConn *aduana() const { return aduana_.get(); }
    ActualizacionesFacturacion *actualizaciones() const { return actualizaciones_.get(); }
    ObjetosGlobales *objetos() const { return objetos_.get(); }

private:
    bool conecto(std::unique_ptr<DBConn> &conn, const QString &nombre);
    void preparo_actualizaciones();

    std::unique_ptr<DBConn> mic_;
    std::unique_ptr<DBConn> aduana_;
    std::unique_ptr<DBConn> fact_;
    std::unique_ptr<ActualizacionesFacturacion> actualizaciones_;
    std::unique_ptr<ObjetosGlobales> objetos_;
    // After the connections: let go before they close.
    std::optional<ColumnasRetenidas> columnasArranque_;
};
