// SPDX-License-Identifier: LicenseRef-Orvelina
// Countries of the customs authority (DUA00007, customs reference database).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

#include <optional>

class DBConn;

class paises {
public:
    explicit paises(DBConn *db);

    QString doy_nombre(int codigo);
    int doy_codigo(const QString &nombre);
    QString doy_codigo_pais(int codigo);
    QString doy_codigo_pais_DGI(int codigo);
    QString doy_nombre_latu(int codigoLatu);
    int doy_codigo_latu(const QString &nombre);
    int doy_cod_latu_por_cod(int codigo);
    QString doy_prefijo(int codigo);
    int doy_codigo_por_prefijo(const QString &prefijo);
    // Reads a column "pais" that the table as created here lacks.
    int doy_codigo_por_pais(const QString &texto);
    bool es_oriente(int codigo);

    // Not emptied first.
    orv::ListaCombo cargo_combo();
    orv::ListaCombo cargo_combo_latu();
    orv::ListaCombo cargo_combo_tipo_1();
    orv::ListaCombo cargo_combo_region(int region);
    // Code and name, by name.
    orv::FilasLista listoCodigoDescripcion();
    // Completion of a country name while typing: the first name that begins
    // with what was typed.
    std::optional<QString> Pais(const QString &tecleado);

    TImpQuery cons;
    QString nombre;
};
