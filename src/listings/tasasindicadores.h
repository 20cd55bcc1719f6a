// SPDX-License-Identifier: LicenseRef-Orvelina
// The VAT rates of the billing indicators by validity (DGI00013), read in
// one statement for a whole listing: on a date, the rate of the covering row
// with the earliest start, as the indicators' object answers it one by one;
// 0 when no row covers the date.
#pragma once

#include "common/dinero.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class TImpQuery;

class TasasIndicadores {
public:
    // Reads the rates through the query (closed again). Database errors raise.
    explicit TasasIndicadores(TImpQuery &q);

    Dinero tasa(int indicador, const QDate &fecha) const;

    // A line's rate: the stored one, else (0 stored) its indicator's at the
    // date when the indicator is a taxed one (2 or more).
    Dinero tasa_de_linea(const Dinero &guardada, int indicador, const QDate &fecha) const;

private:
    struct Fila {
        QString desde, hasta; // "yyyyMMdd"
        Dinero tasa;
    };
    QHash<int, QList<Fila>> filas_;
};
