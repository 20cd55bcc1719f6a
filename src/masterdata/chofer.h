// SPDX-License-Identifier: LicenseRef-Orvelina
// Drivers (TR600028, transport database).
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;
class paises;
class Tipo_Doc_Personal;

class chofer {
public:
    explicit chofer(DBConn *db);

    // The catalogues that name a driver's country and document type in the
    // lists; set once by whoever builds the shared objects.
    void vinculo(paises *p, Tipo_Doc_Personal *td);

    bool cargo(int codigo);
    bool CargoPorNombre(const QString &nombre);
    QString doy_nombre(int codigo);
    // Trims the name and upper-cases a to z: finds names stored in upper case.
    int doy_codigo(const QString &nombre);
    orv::ListaCombo cargo_combo();
    void elimino(int codigo);
    void salvo();
    void inicializo();
    // Every driver, ticked.
    orv::FilasLista listaParaExportar();
    // The drivers whose name and document hold the fragments (case ignored),
    // unticked.
    orv::FilasLista listaPorNombreDocumento(const QString &nombre, const QString &documento);

    int Id() const { return Codigo; }

    TImpQuery cons;
    int Codigo = 0;
    QString nombre;
    QString direccion;
    int pais = 0;
    int tipo_doc = 0;
    QString nro_doc;
    QString telefono1;
    bool se_creo_tabla = false;

private:
    Campos campos();
    QStringList columnas_lista();

    paises *paises_ = nullptr;
    Tipo_Doc_Personal *tipos_doc_ = nullptr;
};
