// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's commission, deferred-cheque, due-date and debtor
// listings: each screen made on the shared objects, shown modally and
// released.
#pragma once

class TPrincipal;

// "Calculo de Comisiones": Tcomi.
void calculo_de_comisiones(TPrincipal &p);
// "Cheques Diferidos": Tcheques.
void cheques_diferidos(TPrincipal &p);
// "Vencimiento de Facturas": Tvenc_fact.
void vencimiento_de_facturas(TPrincipal &p);
// "Facturas con saldo": Tadeudados.
void facturas_con_saldo(TPrincipal &p);
// "Resumen de Deudores": TfrmDeudores after its cargo_form.
void resumen_de_deudores(TPrincipal &p);
