// SPDX-License-Identifier: LicenseRef-Orvelina
// Customs document types (DUA00006, customs reference database; read only).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

class DBConn;

class tipo_doc {
public:
    explicit tipo_doc(DBConn *db);

    QString doy_nombre(int codigo);
    // Compares the integer column with a text literal, as callers pass it.
    QString doy_nombre(const QString &codigo);
    int doy_codigo(const QString &nombre);
    QString doy_codigo_DGI(int codigo);
    orv::ListaCombo cargo_combo();
    // Without code 0.
    orv::ListaCombo cargo_combo_sin_interno();
    orv::FilasLista listoCodigoDescripcion();

    TImpQuery cons;
};
