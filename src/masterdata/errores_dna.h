// SPDX-License-Identifier: LicenseRef-Orvelina
// Error codes of the customs authority (DUA00047, transport database).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

#include <QColor>
#include <QMetaType>

class DBConn;

// Carried as the data of the rows of the broker observations.
struct colores_obs {
    QString error;
    QColor color;
};
Q_DECLARE_METATYPE(colores_obs)

class errores_dna {
public:
    explicit errores_dna(DBConn *db);

    QString doy_codigo(const QString &nombre);
    // "Codigo de error no determinado" for a code the table lacks.
    QString doy_nombre(const QString &codigo);
    QString doy_nombre(int codigo);
    // "N" for a code the table lacks.
    QString doy_tranca(const QString &codigo);
    QString doy_tranca(int codigo);
    bool existe(int codigo);
    bool muestro_error(const QString &codigo);
    bool es_observacion(const QString &codigo);
    bool es_urgente(const QString &codigo);
    // The broker observations in code order: code, then name.
    orv::FilasLista cargo_observaciones_despachantes();
    // Adds an error code; a code already held is left as it was, any other
    // refusal raises.
    void alta_error(int codigo, const QString &nombre, const QString &tranca);

    TImpQuery cons;
    TImpQuery cons1;

private:
    bool marca_o_ausente(const QString &columna, const QString &codigo);
};
