// SPDX-License-Identifier: LicenseRef-Orvelina
// The client master (iclientes): name, address, identity document, country,
// telephone and the active flag of every party the agency bills or a CRT names.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;

// Local document types with a fixed meaning; any other code is foreign.
enum TipoDocumentoLocal { tdCedula = 1, tdRut = 2, tdPasaporte = 3 };

class TCliente {
public:
    explicit TCliente(DBConn *db);

    void inicializo();
    // A failed load leaves every field as it was.
    bool cargo(int codigo);
    bool cargo(const QString &nombre);
    bool cargo_nombre(const QString &nombre);
    bool cargo_nro_doc(const QString &numero);
    bool cargo(int tipoDocumento, const QString &numero);
    // A new client takes its key first; false when the key could not be
    // reserved or the UPDATE raised (the reserved key stays in Codigo).
    bool salvo();

    // Look-ups: 0 or the empty text when no row matches; by name or document
    // the first row the engine returns.
    int DoyCodigo(const QString &nombre);
    int Doy_Codigo(const QString &nombre) { return DoyCodigo(nombre); }
    int DoyCodigoPorNroDoc(const QString &numero);
    int DoyCodigoPorTipoYNroDoc(int tipoDocumento, const QString &numero);
    QString DoyNombrePorCodigo(int codigo);
    QString DoyDireccionPorCodigo(int codigo);
    int DoyPaisPorCodigo(int codigo);
    int DoyTipoDocumentoPorCodigo(int codigo);
    // The number only when the client's local type is the one given.
    QString DoyNumeroDocumentoPorCodigo(int codigo, int tipoDocumento);
    // Another client (not the held one) with that document.
    QString DoyNombrePorTipoYNroDoc(int tipoDocumento, const QString &numero);
    // Highest code plus one; reserves nothing.
    int doy_proximo_codigo();

    // Another active client holds the name.
    bool existe_nombre(const QString &nombre);
    bool existe_nombre(int codigo, const QString &nombre);
    bool existe_tipoNumeroDocumento(int codigo, int tipoDocumento, const QString &numero);

    // Active clients (all: inactive too) with a name, by name, code as item data.
    orv::ListaCombo cargo_combo(bool todos);
    orv::ListaCombo cargo_combo_por_pais(int pais);
    orv::ListaCombo cargo_comboNumerosDeDocumento(bool todos);
    // Caption: the business name when it is not blank, else the name; the
    // client code as the row's data.
    orv::FilasLista cargo_lv(bool todos);

    // Marks inactive; false when the statement raised.
    bool bajo(int codigo);
    bool bajo(const QString &nombre);
    void eliminar(int codigo);
    void eliminar_porNombre(const QString &nombre);

    TImpQuery cons;
    int Codigo = 0;
    QString Nombre;
    QString Direccion;
    QString NumeroDocumento;
    int TipoDocumento = 0;
    int TipoDocumentoDGI = 0; // 0 = not set
    bool Inactivo = false;
    QString NumeroDocumentoEFact;
    int Pais = 0;
    QString NumeroTelefono;

protected:
    // The condition that a row of iclientes is an active client.
    static QString activo();

private:
    Campos campos();
};
