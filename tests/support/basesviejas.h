// SPDX-License-Identifier: LicenseRef-Orvelina
// Databases as older releases of the program left them: the invoicing tables
// as they stood at a schema version (0 to 28), with a few documents whose
// columns hold what that release had converted, and the transport tables
// the upgrade steps read. Built by hand from the history of the steps, not
// by running them, so that the upgrade tests check the steps against it.
//
// The documents: invoices 1 (ACME SA, 1220), 2 (GAMMA SRL, a client known
// only to the old client table, 500) and 3 (BETA LTDA, 300); a receipt of
// 200 and an annulled one of 100 on invoice 1; credit note 7 (122, one line
// of 122 with VAT 22 on invoice 1) and credit note 8 (122, a line of 100 on
// invoice 3); a payment by cheque of "BANCO COMERCIAL"; invoice 1 linked to
// CRT "UY123" of company "ORVELINA SA" (CRT code 10, company code 1).
#pragma once

#include <QString>

class DBConn;

// fact and mic may be the same connection. Without config01 the version is
// not recorded at all (the oldest databases had no record).
void creo_base_vieja(DBConn *fact, DBConn *mic, int version, bool conConfig01 = true);

// The balances step 4 computes for invoices 1, 2 and 3.
constexpr double kSaldoFactura1 = 898, kSaldoFactura2 = 500, kSaldoFactura3 = 200;
// The client code of GAMMA SRL once the steps have added it to the master.
constexpr int kCodigoGamma = 3;
// The code of "BANCO COMERCIAL" in the old bank list.
constexpr int kCodigoBancoComercial = 107;
