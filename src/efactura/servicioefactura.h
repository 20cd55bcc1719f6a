// SPDX-License-Identifier: LicenseRef-Orvelina
// Where the e-invoicing web service lives. The service base address is an
// http address whose path is "/ws"; the envelope post, the CAE download, the
// templates and the minimum amount append their paths to it, the other calls
// (type refresh, state queries, receipt template) go to fixed paths on the
// same host. The address is the CFG setting EFACTURA/URLWS (registry, else
// the program's INI file), so a test or a test installation can point it
// elsewhere; without it the program's own address serves.
#pragma once

#include <QString>

inline constexpr const char *EFACT_SECCION_CFG = "EFACTURA";
inline constexpr const char *EFACT_CLAVE_DIRECCION = "URLWS";
inline constexpr const char *EFACT_DIRECCION_DEFECTO = "http://efactura.vexmundal.com/ws";

// The service base address, without a trailing "/".
QString efact_direccion_base();

// Scheme, host and port of the base address ("http://host:port"): the root
// of the fixed paths ("/ws/wstipodocsefact.exe?...").
QString efact_direccion_servidor();

// Host and port alone, for callers that write "http://" + host.
QString efact_host();
