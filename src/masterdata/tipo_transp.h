// SPDX-License-Identifier: LicenseRef-Orvelina
// Transport modes (DUA00003, customs reference database; read only).
#pragma once

#include "data/timpquery.h"

class DBConn;
class QComboBox;

class tipo_transp {
public:
    explicit tipo_transp(DBConn *db);

    int doy_codigo(const QString &nombre);
    QString doy_nombre(int codigo);
    // Every mode, or only the costo ones.
    void cargo_combo(QComboBox *combo, bool soloCosto);
    // The overland modes.
    void cargo_combo_orvelina(QComboBox *combo);

    TImpQuery cons;
};
