// SPDX-License-Identifier: LicenseRef-Orvelina
// Customs document types (DUA00006, customs reference database; read only).
#pragma once

#include "data/timpquery.h"

class DBConn;
class QComboBox;
class QTreeWidget;

class tipo_doc {
public:
    explicit tipo_doc(DBConn *db);

    QString doy_nombre(int codigo);
    // Compares the integer column with a text literal, as callers pass it.
    QString doy_nombre(const QString &codigo);
    int doy_codigo(const QString &nombre);
    QString doy_codigo_DGI(int codigo);
    void cargo_combo(QComboBox *combo);
    // Without code 0.
    void cargo_combo_sin_interno(QComboBox *combo);
    void listoCodigoDescripcion(QTreeWidget *lista);

    TImpQuery cons;
};
