// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's client command: a client picked by name, its billing
// data edited on the shared client object.
#pragma once

class TPrincipal;

// Tmodi_cli over the active clients; the chosen one loaded with its adenda
// and shown in Tclientes, or "No se pudo cargar el cliente".
void modifico_cliente(TPrincipal &p);
// A new client: the shared client object cleared and shown in Tclientes
// with alta set.
void nuevo_cliente(TPrincipal &p);
