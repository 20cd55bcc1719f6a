// SPDX-License-Identifier: LicenseRef-Orvelina
// A client as documents and forms use it: master and billing data plus the
// freight client of TR600001 (city, telephones, contacts, e-mail, the billing
// and customs-broker flags), the tax-authority document type and the checks
// that an electronic document's receiver needs. All client tables live on the
// first connection; the constructor of the first object fills an empty client
// master from TR600001.
#pragma once

#include <QHash>

#include "masterdata/tclientefacturacion.h"

#include <functional>

class paises;

class clientes : public TClienteFacturacion {
public:
    // db: where the client tables live (transport); dbFact: the invoicing
    // database, held for the object's life.
    clientes(DBConn *db, DBConn *dbFact);

    // Tax-authority type of a local type: identity card 3, RUT 2, passport 5,
    // foreign 0 (not set).
    static int tipo_dgi_de_local(int tipoDocumento);

    void inicializo();
    // Loaders complete an unset tax-authority type from the local type. A
    // failed load keeps the previous client; a client without a freight row
    // keeps the previous freight fields; adenda lines are appended.
    bool cargo_por_id(int codigo, bool conAdenda);
    // As cargo_por_id; the derivation runs on the held client even when the
    // code has none.
    bool cargo(int codigo, bool conAdenda);
    // The names of those clients in one statement, on a query of its own
    // (the held client stays): the first row of each code, as the
    // one-by-one look-up reads it.
    QHash<int, QString> nombres(const QList<int> &codigos);
    // Of the freight row only the city is read.
    bool cargo(const QString &nombre, bool conAdenda);
    bool cargo_nombre(const QString &nombre, bool conAdenda);
    bool cargo_nombre_facturacion(const QString &nombre) { return cargo_nombre(nombre, false); }
    bool cargo_por_ruc(const QString &rut, bool conAdenda);
    // The client of that name in the old client table TR000001 (country by
    // name through the countries object); empty when it has none or there
    // is no such table.
    void cargo_viejo(const QString &nombre, paises &pais);

    // Master, billing and adenda, then the freight row, updated in place
    // (inserted when the client has none), so that its other columns keep
    // their values; all in one transaction: false leaves the stored client
    // as it was, and a new one without its code.
    bool salvo(bool conAdenda);
    // The save of a client's billing data, edited on a copy loaded a while
    // ago: inside the save's transaction, its master row locked, the client
    // is read again as stored now, cambios sets what was edited, and it is
    // saved with its adenda. What another workstation (or the transport
    // program, which keeps the same clients) changed of its other data since
    // stays. False as salvo, a client deleted meanwhile included.
    bool salvo_sobre_lo_guardado(const std::function<void()> &cambios);

    QString doy_nombre(int codigo) { return DoyNombrePorCodigo(codigo); }
    int doy_codigo(const QString &nombre) { return DoyCodigo(nombre); }
    int doy_pais(int codigo) { return DoyPaisPorCodigo(codigo); }
    // The number only when the client's local type is RUT.
    QString doy_rut(int codigo) { return DoyNumeroDocumentoPorCodigo(codigo, tdRut); }
    // By the held tax-authority type when set, else by the local type given.
    bool esRuc(int tipoDocumento) const;
    bool esCedula(int tipoDocumento) const;
    // Address, city and country must be present for a CFE's receiver: what
    // the clerk is told is missing ("<name> : Debe indicar ..."), the empty
    // text when nothing is.
    QString faltan_datos_dgi() const;
    // True when nothing is missing; otherwise hands that text to aviso (the
    // form shows it once whatever is open has ended) and answers false.
    bool validar_datos_dgi(const std::function<void(const QString &)> &aviso = {}) const;

    // The clients offered for billing (facturacion above 0), in upper case.
    orv::ListaCombo cargo_combo_factura();
    // The same list as stored; the client code as the row's data.
    orv::FilasLista cargo_lv_factura();
    orv::ListaCombo cargo_combo(bool todos);

    QString departamento() const { return ciudad; }
    QString mailFact() const { return email; }

    TImpQuery consFlete; // TR600001
    TImpQuery cons1;     // key reservations of new clients
    DBConn *dbFact = nullptr;

    QString telefono1;
    QString ciudad;
    QString telefono2;
    QString fax;
    // Never filled here: readers get the empty text.
    QString codext;
    QString cod_post;
    QString doc_efact;
    QString razon;
    QString contacto1;
    QString contacto2;
    QString email;
    int facturacion = 0;
    int Despachante = 0;

private:
    // The freight row's own fields (the master's name, address, document and
    // country are written there too on a save).
    QList<Campo> campos_flete();
    void deduzco_tipo_dgi();
    // Copies the freight clients into an empty master, checked once per
    // connection.
    void migro_clientes_flete();
    void copio_clientes_flete();
    // A new client's code, free in the master and in the freight table,
    // with its bare master row inserted; raises when none could be had.
    int reservo_codigo_nuevo();
    void leo_flete();
    // The statements of a save, inside its transaction.
    void escribo(bool conAdenda);
};
