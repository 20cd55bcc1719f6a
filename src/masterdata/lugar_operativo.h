// SPDX-License-Identifier: LicenseRef-Orvelina
// Operative places of each customs office (TR600099) and the print type of
// the MIC print (IMPTE010); customs reference database, read only.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

#include <QDate>

class DBConn;

class lugar_operativo {
public:
    explicit lugar_operativo(DBConn *db);

    orv::ListaCombo cargo_combo(int aduana);
    int doy_codigo(int aduana, const QString &nombre);
    QString doy_codigo_dna(int codigo);
    QString doy_nombre(int codigo);
    // The print type whose window holds the date, or 0.
    int doy_tipo_impresion(int tipoDocumento, int tipoOperacion, int aduana, const QDate &fecha);

    TImpQuery cons;
};
