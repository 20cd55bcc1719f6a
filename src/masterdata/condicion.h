// SPDX-License-Identifier: LicenseRef-Orvelina
// Sale conditions (Incoterms) with the costs each leaves to be added and
// their validity dates (D0000026, customs reference database).
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <QDate>

class DBConn;

class condicion {
public:
    explicit condicion(DBConn *db);

    bool cargo(const QString &cond);
    // The conditions valid on that day.
    orv::ListaCombo cargo_combo(const QDate &fecha);
    // These read columns (signo, codigo) that the table as created lacks.
    QString doy_signo(const QString &cond);
    int doy_codigo(const QString &cond);
    QString doy_signo_por_cod(int codigo);

    TImpQuery cons;
    QString nombre;
    bool flete = false;
    bool seguro = false;
    bool gastos = false;

private:
    Campos campos();
};
