// SPDX-License-Identifier: LicenseRef-Orvelina
// Transport modes (DUA00003, customs reference database; read only).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

class DBConn;

class tipo_transp {
public:
    explicit tipo_transp(DBConn *db);

    int doy_codigo(const QString &nombre);
    QString doy_nombre(int codigo);
    // Every mode, or only the costo ones.
    orv::ListaCombo cargo_combo(bool soloCosto);
    // The overland modes.
    orv::ListaCombo cargo_combo_orvelina();

    TImpQuery cons;
};
