// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's listing commands of invoice affectations and of
// operations (Listados > Facturas > Afectaciones de facturas, Listados >
// Operaciones).
#pragma once

class TPrincipal;

// The client, currency and period prompt (with "Mostrar facturas solo con
// saldo"); on OK the shared invoice list loaded under the wait cursor and
// shown in TfrmAfectacionesDeFacturas with the criteria.
void afectaciones_de_facturas(TPrincipal &p);
// The operations screen Tfacturas.
void operaciones(TPrincipal &p);
