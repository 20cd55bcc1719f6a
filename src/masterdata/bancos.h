// SPDX-License-Identifier: LicenseRef-Orvelina
// Banks (DUA00011, customs reference database; read only).
#pragma once

#include "data/timpquery.h"

class DBConn;
class QComboBox;

class bancos {
public:
    explicit bancos(DBConn *db);

    QString doy_nombre(int cod);
    QString doy_nombre_por_nombre2(const QString &nombre2);
    int doy_codigo(const QString &nom);
    int doy_codigo_brou(const QString &nom);
    void cargo_combo(QComboBox *combo);
    void cargo_combo_2(QComboBox *combo);
    void cargo_combo_latu(QComboBox *combo);

    TImpQuery cons;
};
