// SPDX-License-Identifier: LicenseRef-Orvelina
// The sample environment the run command starts on ("--demo"). It lives in
// a folder of its own (carpeta_demo()) and never reads or changes anything of
// the user's real installation:
//   - odbc.ini there names the data sources "MIC" (transport, and invoicing,
//     which shares it unless "/ALIAS_FACT" names another) and "dna" (customs
//     reference), SQLite files of that folder that it creates itself;
//   - the process points unixODBC there (ODBCINI, and ODBCSYSINI so that
//     /etc/odbc.ini is not read either), the settings store
//     (ORV_REGISTRY_FILE) and the system-wide INI folder (ORV_SYSTEM_DIR),
//     so ~/.odbc.ini, the user's settings and the installation's INI files
//     stay as they are and are not read;
//   - the folder is the working folder (INI files, the customs fallback file,
//     the sample invoice line templates "lineas.txt", the sample paper-print
//     templates "factura.rtf" and "recibo.rtf").
// A later run reuses the databases.
#pragma once

#include <QString>

#include <memory>

class ObjetosGlobales;
class QLockFile;

// The transport database's file, in the folder.
extern const QString kArchivoMic;

// The folder of the sample environment (~/.local/share/orvelina/demo).
QString carpeta_demo();

// Copies of the program started at once on the sample environment take
// turns: each holds the folder's turn (waiting for it) from before it
// prepares the folder until its samples are loaded. Null when the folder
// cannot be made (preparo_entorno_demo then tells why).
std::unique_ptr<QLockFile> espero_turno_demo();

// Points the process at the folder, creating it and its databases when
// missing. False, with the reason, when it cannot.
bool preparo_entorno_demo(QString *error);

// The sample's e-invoicing, once its data are loaded: its CFE PDFs go to the
// folder's "pdf", its receipts' and delivery notes' to "recibos" and
// "remitos" (unless other folders were named), each folder made; with a service address (--servicio-efactura) its CFEs are
// posted there in the testing environment, without one they are numbered
// and not sent (environment 0), whatever an earlier run chose.
void preparo_efactura_demo(ObjetosGlobales &og, const QString &servicio);
