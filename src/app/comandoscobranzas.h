// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's commands of the collections and the invoice inquiries.
#pragma once

class TPrincipal;

// "Cobranzas" (menu and tool button): the period prompt; on "Aceptar" the
// collections of that period and currency in their screen.
void listo_cobranzas(TPrincipal &p);
// "Detalle de Cobranzas": the period prompt alone, its answer unused.
void detalle_de_cobranzas(TPrincipal &p);
// "Referencias" (hidden): the prompt with a company, its answer unused.
void pido_referencias(TPrincipal &p);
// "Buscar por cliente" and the tool button "Detalle Facturas": the invoices
// of a period by client.
void facturas_por_cliente(TPrincipal &p);
// "Buscar por contenido": the invoice search.
void busco_por_contenido(TPrincipal &p);
