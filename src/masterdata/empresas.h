// SPDX-License-Identifier: LicenseRef-Orvelina
// Companies (TR600110, transport database) filed under categories
// (TR600111); one object works in the category fixed at construction.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;

class empresas {
public:
    empresas(DBConn *db, int tipo_objeto);

    // Without a row the fields keep their values and the result is false.
    bool cargo_empresa(int id);
    // Saves the current company (new: next code; name, address and city in
    // upper case) and files it under the category; returns its code.
    int salvo();
    void inicializo();

    int doy_codigo(const QString &nombre); // the name exactly as stored
    int doy_codigo_por_nro_documento(const QString &nro_doc);
    QString doy_nombre(int codigo);
    // Another company of the category has that name.
    bool existe_nombre(const QString &nombre, int codigo);
    // The category's companies with their codes, by name; facturacion above
    // 0 keeps only those with that value of facturacion.
    orv::ListaCombo cargo_combo(int facturacion);
    // Deletes the company row only (categories, carrier data and numbering stay).
    void eliminar(int codigo);
    void bajo(int id) { eliminar(id); }

    int codigo = 0;
    TImpQuery cons;
    int tipo = 0;
    QString nombre;
    QString direccion;
    QString ciudad;
    int pais = 0;
    QString telefono;
    QString telefono1;
    QString fax;
    int tipo_doc = 0;
    QString nro_doc;
    int TipoDocumentoDGI = 0;
    QString contacto;
    QString empresa_factura;
    bool mostrarEnFacturacion = false;
    bool se_creo_tabla = false;

private:
    Campos campos();
    QList<Campo> campos_sin_nombres();

    bool conEmpresaFactura_ = false;
};
