// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's commands of the data checks and a few listings: the
// balance update of chosen clients, the balance check, the documents stored
// without a client, the CRT and client listings, the withholding receipts
// listing and the about box.
#pragma once

class TPrincipal;

// "Seleccionar clientes", then the invoice balances of every ticked client
// recomputed and stored with the progress on the window's bar (a cancellable
// progress window lets the clerk stop it between steps), and "Saldos
// actualizados"; a cancelled update says how far it got.
void actualizo_saldos(TPrincipal &p);
// TfrmInconsistencias after its cargo_form.
void inconsistencias(TPrincipal &p);
// The backup warning to confirm, then TfrmVericarIncongruencias.
void verifico_incongruencias(TPrincipal &p);
// TfrmListadoCrtFacturados after its Cargo_Form.
void listado_crts(TPrincipal &p);
// TfrmListadoClientes.
void listado_clientes(TPrincipal &p);
// TfrmListarResguardos.
void listado_resguardos(TPrincipal &p);
// TfrmAcercade.
void acerca_de(TPrincipal &p);
