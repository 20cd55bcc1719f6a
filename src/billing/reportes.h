// SPDX-License-Identifier: LicenseRef-Orvelina
// The document-listing object of the billing side: one for the process, on
// the transport connection (CRTs) and the invoicing connection. Its first
// question is the CRT chooser's: which CRTs of a company are not invoiced
// yet, and which parties they name.
#pragma once

#include "data/timpquery.h"

#include <QStringList>

class DBConn;
class QComboBox;
class clientes;

class Reportes {
public:
    Reportes(DBConn *db, DBConn *dbfact);
    // The client object that names the parties.
    void vinculo(::clientes *c) { clientes_ = c; }

    // The CRTs of the company whose invoiced flag is 0 or unset (with
    // cod_rem > 0 only those where that client is sender or consignee), by
    // number; and their parties' names, each once in order of appearance
    // (sender, then consignee), after a blank first entry.
    struct Pendientes {
        QStringList crts;
        QStringList partes;
    };
    Pendientes crts_pendientes(int cod_emp, int cod_rem);
    // Fills both combos (emptied first) with that.
    void listar_Crts_pendientes_de_Facturar(QComboBox *crts, QComboBox *clientes, int cod_emp, int cod_rem);

    TImpQuery cons_mic;
    TImpQuery cons_fact;
    TImpQuery cons_fact1;
    TImpQuery cons_fact2;

private:
    ::clientes *clientes_ = nullptr;
};
