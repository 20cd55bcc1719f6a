// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's listings of what was issued: the issued documents and
// the annulled invoices.
#pragma once

class TPrincipal;

// "Documentos emitidos": TfrmListadoDeDocumentosEmitidos, modal.
void documentos_emitidos(TPrincipal &p);
// "Facturas Anuladas": TfrmFacturasAnuladas after its CargoForm, modal.
void facturas_anuladas(TPrincipal &p);
