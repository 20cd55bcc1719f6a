// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's client-account commands: a client's statement ("Cuenta
// Corriente"), what every client owes ("Saldo Clientes") and the receipts
// paid on account ("Recibos a Cuenta").
#pragma once

class TPrincipal;

// Tctacte on the shared statement object.
void cuenta_corriente(TPrincipal &p);
// Tlista_saldos on the shared listing object.
void saldo_clientes(TPrincipal &p);
// Trecibos_acuenta after its cargo_lista.
void recibos_a_cuenta(TPrincipal &p);
