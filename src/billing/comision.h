// SPDX-License-Identifier: LicenseRef-Orvelina
// The commission rate of each company (TR000053, by the company's name as
// invoices store it): the receipt form copies the rate of an invoice's
// company into the receipt line that pays it, and the settings screen shows
// and stores it. One object lives for the process on the invoicing
// connection. Names go into the SQL as the engine's quoted literals.
#pragma once

#include "data/timpquery.h"

#include <QString>

class DBConn;

class comision {
public:
    explicit comision(DBConn *db);

    // The company's rate in percent; 0 when it has none.
    double doy_valor(const QString &emp);
    // Stores the company's rate, as its only row, in one transaction.
    void salvo(const QString &emp, double val);

    TImpQuery cons;
    QString empresa; // kept for the callers; the verbs take their values as arguments
    double valor = 0;
};
