// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's settings commands: the general settings, the
// exchange-rate screen and its download at the first activation.
#pragma once

class TPrincipal;

// "Configuracion": Tconfiguracion, modal.
void configuracion(TPrincipal &p);
// "Consola SQL": TfrmConsolaSQL with its flag on.
void consola_sql(TPrincipal &p);
// "Tipos de Cambio": TCambios, modal.
void tipos_de_cambio(TPrincipal &p);
// The first activation's download of today's rates, without showing the
// screen: a failure shows its message and the start goes on.
void bajo_tipos_de_cambio(TPrincipal &p);
