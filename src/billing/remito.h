// SPDX-License-Identifier: LicenseRef-Orvelina
// The delivery note (remito): goods that leave the agency towards a client,
// sold or moved internally, without amounts; each line a description, a
// quantity and a unit. It is issued as the CFE e-Remito (181). One object
// lives for the process on the invoicing connection (the start-up factory
// makes it); the delivery-note form fills it, the batch-sending form and the
// main window's send command load it by key and send it again.
//
// Tables: REMIT001 header (key codigo; tipoTraslado keeps the transfer
// kind, so a note sent again goes out as it was issued), REMIT002 lines and
// REMIT003 addenda (the text in pieces of at most 200 characters cut at
// blanks), both by orden from 0.
//
//     r.inicializo();
//     ...client, type, date, transfer kind, lines, addenda...
//     try {
//         r.salvo();                // saved whole, numbered, sent
//     } catch (const ERemitoNoGrabado &e) {
//         ...the form tells e.sinCae (when there is one), then e.message()
//     }
//
// salvo runs in one transaction: the key, the CFE number claim in the
// register (letter "M"), header, lines and addenda; a note that cannot be
// numbered leaves nothing behind, and what the clerk must be told comes back
// in the error, raised once the transaction has rolled back. After the commit the clerk is told the
// number and, when e-invoicing is on, the CFE is posted. Notes are never
// changed or deleted once issued.
#pragma once

#include "common/error.h"
#include "data/campos.h"
#include "data/timpquery.h"
#include "efactura/ecoleccion.h"
#include "efactura/esobre.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class DBConn;
class EDocumento;

// A note the save refused ("El Remito debe tener al menos una linea") or
// could not number ("No se numerar Remito"), raised with nothing stored and
// no transaction open. sinCae is the numbering's reason when no CAE range
// had a number for it ("No se encontro CAE valido..."), told before the
// message as information; empty otherwise.
class ERemitoNoGrabado : public EOrvError {
public:
    explicit ERemitoNoGrabado(QString texto, QString sinCae = QString())
        : EOrvError(std::move(texto)), sinCae(std::move(sinCae))
    {}
    QString sinCae;
};
class ENumeracion;
class clientes;
class efactConfig;
class paises;

// One line: what leaves, how much and in which unit.
class Linea_Remito {
public:
    QString NomItem;
    double Cantidad = 0;
    QString UniMed;

    // Its row of the note of that key, at that position.
    Campos campos(int &codigo, int &orden);
};

class Lineas_Remito : public EColeccion<Linea_Remito> {};

class Remito {
public:
    // The shared objects the note works with; the start-up factory links
    // them (the numbering at the main window's first activation).
    struct Vinculos {
        ::clientes *clientes = nullptr; // the receiver, loaded by code
        ::paises *paises = nullptr;
        efactConfig *config = nullptr;
        ESobre *sobre = nullptr;
        ENumeracion *numeracion = nullptr;
    };

    // The kinds of transfer, as the CFE numbers them less one.
    enum Traslado { Venta = 0, TrasladoInterno = 1 };

    // Creates the three tables when missing (and completes an older header
    // with the transfer kind).
    explicit Remito(DBConn *db);
    // A second note holding the same document, on the same connection and
    // links, with its own query: an editor changes and saves the copy and
    // the original takes the result (tomo_documento) only after a save.
    Remito(const Remito &otro);
    Remito &operator=(const Remito &) = delete;
    // Takes the document of another (header, lines, addenda); its query and
    // links stay its own.
    void tomo_documento(const Remito &otro);

    void vinculo(const Vinculos &v) { v_ = v; }
    const Vinculos &vinculos() const { return v_; }

    // Clears the note for a new one: key and number 0, no type, series,
    // purchase id, client, lines or addenda; transfer kind sale; dated today.
    void inicializo();

    // Saves a new note whole and numbers it, then tells the number and sends
    // it when e-invoicing is on; true once saved. Raises ERemitoNoGrabado,
    // after the rollback, when the note has no lines or no number could be
    // had; nothing is written then and the fields hold what they held.
    // Database errors raise, nothing saved.
    bool salvo();

    // Replaces the note by the saved one of that key with its lines and
    // addenda; false (no lines) when there is none.
    bool cargo(int cod);

    // The key of the note of that CFE type, number and series; 0 when none.
    int doy_Codigo(const QString &tipoCfe, int nro, const QString &serie);

    // Builds the CFE of the saved note and posts it (never inside a
    // transaction); a note already in the register goes with its number.
    ESobre::Envio Envio_Dgi();
    // The last sending's result with its texts for the clerk; the form clears
    // it before a save and shows its texts after.
    ESobre::Envio ultimoEnvio;
    // Fills an empty CFE from the note; false when it has no number to be
    // had, what the clerk is to read then ("No se pudo Numerar Documento
    // para DGI" last) appended to avisos.
    bool cargo_EDocumento(EDocumento &d, QStringList *avisos = nullptr);

    // The addenda as REMIT003 keeps it: the lines joined and cut at blanks
    // into pieces of at most 200 characters.
    static QStringList piezas_adenda(const QStringList &adenda);

    int codigo = 0;  // key; 0 = new
    QString TipoCFE; // the type chosen in the form ("181", or "H01" outside production)
    QString Serie;   // from the numbering
    int numero = 0;  // from the numbering; 0 = not numbered
    int cliente = 0; // client code
    int tipo_traslado = Venta;
    QDateTime fecha;
    QString id_compra; // purchase identifier; stored, not carried in the CFE
    QStringList adenda;
    Lineas_Remito items;

    TImpQuery cons;

private:
    Campos campos();
    void salvo_en_base();

    Vinculos v_;
};
