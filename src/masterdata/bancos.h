// SPDX-License-Identifier: LicenseRef-Orvelina
// Banks (DUA00011, customs reference database; read only).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

class DBConn;

// Every method is a read of DUA00011 by code, name or second name. No row is kept between calls.
class bancos {
public:
    explicit bancos(DBConn *db);

    QString doy_nombre(int cod);
    QString doy_nombre_por_nombre2(const QString &nombre2);
    int doy_codigo(const QString &nom);
    int doy_codigo_brou(const QString &nom);
    orv::ListaCombo cargo_combo();
    orv::ListaCombo cargo_combo_2();
    orv::ListaCombo cargo_combo_latu();

    // cons uses the connection given to the constructor.
    TImpQuery cons;
};
