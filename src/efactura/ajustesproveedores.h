// SPDX-License-Identifier: LicenseRef-Orvelina
// Where the outside parties live and who the program is to them: settings of
// the CFG section "PROVEEDORES" (the per-user settings store, else the
// program's INI file), so an installation points them at its own services:
//
//   SIGE_HOST            host[:port] of the ERP's intake service; its default
//                        address is http://<host>:8080/SIGE_WSInterno/...
//   SIGE_HOST_ANULACION  host of the ERP's cancellation service (default:
//                        SIGE_HOST)
//   CARPETA_ARCHIVO      folder of the local-file delivery (default: the
//                        temporary folder)
//   SAP_URL              the SAP bridge's address (none: nothing is posted)
//   UCFE_NAMESPACE       the UCFE provider's web-service namespace
//   SICFE_NAMESPACE      the SICFE service's namespace
//   SICFE_USUARIO        the SICFE account's user and password: credentials
//   SICFE_CLAVE          are never written to a log or a debug copy
//
// The debug copies of the provider requests go to the CFG setting
// Debug/Compartida, else "compartida" in the user's data folder, and are
// written only when that folder exists.
#pragma once

#include <QString>

namespace proveedores {

inline constexpr char kSeccion[] = "PROVEEDORES";

QString host_sige();
QString host_sige_anulacion();
QString carpeta_archivo();
QString direccion_sap();
QString namespace_ucfe();
QString namespace_sicfe();
QString usuario_sicfe();
QString clave_sicfe();
QString carpeta_copias();

} // namespace proveedores
