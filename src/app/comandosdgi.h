// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's commands of the tax authority's listing and of the
// accountant's export.
#pragma once

class TPrincipal;

// "Facturas DGI": TfrmlistadoDGI; on OK the shared listing is filled with
// the documents of the period and its file written and opened.
void facturas_dgi(TPrincipal &p);
// "Listado Estudio Contable": TfrmListadoEstudio, modal.
void listado_estudio(TPrincipal &p);
