// SPDX-License-Identifier: LicenseRef-Orvelina
// Personal identity-document types per country (TR600112, customs reference
// database).
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;

class Tipo_Doc_Personal {
public:
    explicit Tipo_Doc_Personal(DBConn *db);

    void inicializo();
    bool Cargo(int codigo);
    // Gives the record a code first when it has none; returns the code.
    int salvo();
    int doy_codigo(const QString &nombre, int pais);
    QString doy_nombre(int codigo);
    int doy_codigo_por_cod_doc(const QString &codDoc);
    QString doy_cod_doc_por_codigo(int codigo);
    // One blank item, then the country's type names in name order.
    orv::ListaCombo cargo_combo(int pais);

    int Id() const { return Codigo; }

    TImpQuery cons;
    int Codigo = 0;
    int Cod_Pais = 0;
    QString Cod_Doc;
    QString Nombre;

private:
    Campos campos();
};
