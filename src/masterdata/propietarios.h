// SPDX-License-Identifier: LicenseRef-Orvelina
// Owners of trucks and semi-trailers (TR600006, transport database).
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;
class paises;
class Tipo_Doc_Personal;

class propietarios {
public:
    explicit propietarios(DBConn *db);

    // The catalogues that name country and document types in the list.
    void vinculo(paises *p, Tipo_Doc_Personal *td);

    bool cargo_propietario(const QString &nombre);
    bool cargo(int codigo);
    // A blank item, then every name in name order with its code.
    orv::ListaCombo cargo_combo();
    // Deletes the owner that the name finds (the one doy_codigo gives).
    void bajo(const QString &nombre);
    void salvo();
    void inicializo();
    int doy_codigo(const QString &nombre);
    QString doy_nombre(int codigo);
    bool existe_nombre(const QString &nombre, int codigo);
    void eliminar(int codigo);
    // Every owner, ticked.
    orv::FilasLista listaParaExportar();

    int id() const { return codigo; }

    TImpQuery cons;
    int codigo = 0;
    QString nombre;
    QString direccion;
    int pais = 0;
    int tipo_doc = 0;
    QString nro_doc;
    int tipo_doc_rep = 0;
    QString nro_doc_rep;
    QString telefono1;
    QString telefono2;
    QString fax;
    QString contacto;
    QString email;
    QString rol;
    bool se_creo_tabla = false;

private:
    Campos campos();

    paises *paises_ = nullptr;
    Tipo_Doc_Personal *tipos_doc_ = nullptr;
};
