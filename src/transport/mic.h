// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC, the cargo manifest of one road crossing (TR600007 and its part
// tables in the transport database). Billing only needs the tables in place
// and two lookups: the border office and the truck of the MIC that carries a
// CRT, for the invoice line placeholders "[frontera]" and "[camion]".
#pragma once

#include "data/timpquery.h"

class DBConn;

class mic {
public:
    // Creates the MIC tables when missing and completes their columns.
    explicit mic(DBConn *db);

    // Of the MIC with the highest key that carries the CRT: its entry
    // office, or its departure office when that is 0; 0 when none carries it.
    int frontera_segun_crt(int id_crt);
    // The truck of that MIC; 0 when none carries the CRT.
    int camion_segun_crt(int id_crt);

    TImpQuery cons;       // header, parts and the lookups
    TImpQuery cons_envio; // lists and print data
    TImpQuery cons_err;   // the customs errors
    int codigoID = 0;

private:
    void verifico_tablas();
};

// The statements that create the MIC header and its part tables, each index
// after its table, in creation order; double is the engine's double type.
QList<QStringList> tablas_mic(const QString &tipoDoble);
