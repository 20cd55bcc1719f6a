// SPDX-License-Identifier: LicenseRef-Orvelina
// The payment methods (TR000049, on the customs reference database, made by
// another program): the kinds of payment instrument a receipt takes, whose
// names fill the payment dialog's combo. One object lives for the process on
// the customs reference connection. Codes and names go into the SQL as the
// engine's quoted literals.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

#include <QString>

class DBConn;

class forma_pago {
public:
    explicit forma_pago(DBConn *db);

    // Every method's name, in the order the engine returns them, for a
    // combo emptied first.
    orv::ListaCombo cargo_combo();
    // The name of a code, the code of a name; empty when there is none.
    QString doy_nombre(const QString &c);
    QString doy_codigo(const QString &n);

    TImpQuery cons;
};
