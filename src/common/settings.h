// SPDX-License-Identifier: LicenseRef-Orvelina
// What the program remembers per user, kept under the registry's key paths
// in the settings store (TRegistro), and the INI files that installers and
// support staff edit by hand. Four families:
// - per-program values under "Software\Vexmundal\<stem>", plus the flags
//   "DEBUG" and "USESTREAM" directly under "Software\Vexmundal";
// - INI values cached under "Software\Vexmundal\<file stem>\Ini\<section>"
//   (a cached value wins over later edits of the file);
// - CFG settings under "Software\Vexmundal\<STEM>\CFG\<section>", falling
//   back to the program's own INI file;
// - the HTTP proxy under "Software\Vexmundal\Proxy".
// INI files are looked for in the working folder, then in the system-wide
// folder (directorio_windows), their names matched without regard to case.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The executable's stem ("orvelina"): the application name when set, else
// the executable's file name without extension.
QString doy_nombre_exe();

// Registry paths of the families.
QString clave_vexmundal();                                         // "Software\Vexmundal"
QString clave_programa();                                          // + "\" + stem
QString clave_cfg(const QString &seccion);                         // + "\" + STEM + "\CFG\" + seccion
QString clave_ini(const QString &archivo, const QString &seccion); // the INI cache key
QString clave_proxy();                                             // "Software\Vexmundal\Proxy"

// Per-program values. The writers give false when the value could not be
// stored (the key cannot be opened, the store cannot be written).
bool grabo_reg_texto(const QString &nombre, const QString &valor);
bool grabo_reg_entero(const QString &nombre, int valor);
// A flag that cannot be written but already reads as valor counts as stored.
bool grabo_reg_bool(const QString &nombre, bool valor);
bool grabo_bool_clave(const QString &clave, const QString &nombre, bool valor);
QString leo_reg_texto(const QString &nombre); // empty when missing; creates nothing
// 0 when the key is missing (nothing written); when the key exists but the
// value is missing or no number, 0 is written and returned.
int leo_reg_entero(const QString &nombre);
bool leo_reg_bool(const QString &nombre); // true only for the integer 1
QString doy_tipo_bd();                    // "DBD", "FDC" stored when empty

// The maker's flags: DEBUG on only when it reads 1; USESTREAM on unless it
// reads as a number other than 1.
bool leo_debug();
bool leo_usestream();

// The program's version ("1.0.0.0" style) in 1 to 4 dotted parts; empty
// when the application carries no version.
QString doy_version(int partes);
// Records "Path" and "Version" under "Software\Vexmundal\<name>"; false when
// the "Software\Vexmundal" key could not be opened (nothing is written).
bool registro_version();

// Registry-cached INI values. archivo: empty for the program's own INI file,
// a bare file name, or a path.
QString leo_ini_registro(const QString &archivo, const QString &seccion, const QString &clave);
bool grabo_ini_registro(const QString &archivo, const QString &seccion, const QString &clave, const QString &valor);
// The same reading of the file, without the registry.
QString leo_archivo_ini(const QString &archivo, const QString &seccion, const QString &clave);

// CFG settings.
bool grabo_cfg(const QString &seccion, const QString &clave, const QString &valor);
QString leo_cfg(const QString &seccion, const QString &clave);
bool leo_cfg_si(const QString &seccion, const QString &clave);
// The INI reader of the CFG family: like leo_archivo_ini, but the key field
// is not trimmed, so "KEY =value" never matches.
QString leo_ini(const QString &archivo, const QString &seccion, const QString &clave);

// The INI file an INI reader reads for archivo (see above); empty when none.
QString busco_archivo_ini(const QString &archivo);
// What the INI readers find in a file's bytes: the value of clave after the
// header of seccion (key field trimmed when recortoClave); empty when none.
QString busco_en_contenido_ini(const QByteArray &contenido, const QString &seccion, const QString &clave,
                               bool recortoClave);

// The HTTP proxy ("HOST", "PORT", "AUTENTICATION", "USER", "PASS"); a
// proxy is used only when the host is not empty.
struct TProxyConfig {
    QString host;
    int port = 0;
    int autenticacion = 0; // 0 none, 1 basic, 2 digest, 3 NTLM
    QString usuario;
    QString clave;
    bool activo() const { return !host.isEmpty(); }
};
// Reads the proxy key, creating it and its missing values (texts empty,
// integers 0); false when it cannot be opened (then: no proxy).
bool leo_proxy(TProxyConfig &proxy);

// Registers the ODBC data source "DNA" for "dna.mdb" of the working folder in
// the user's odbc.ini ($ODBCINI, else ~/.odbc.ini). Reports nothing.
void creo_dsn_dna();
// The user's odbc.ini that creo_dsn_dna writes.
QString archivo_odbc_usuario();
// An odbc.ini's lines as they stand, whatever encoding other programs wrote
// them in (each byte one character), and back: lines that are not touched
// go back byte for byte. A text of ours goes among them through texto_odbc
// (its UTF-8 bytes). False when the file is there but cannot be read.
bool leo_lineas_odbc(const QString &archivo, QStringList &lineas);
bool grabo_lineas_odbc(const QString &archivo, const QStringList &lineas);
QString texto_odbc(const QString &texto);
// The section an odbc.ini line starts, as unixODBC reads it: a line that
// opens with "[" names it up to "]" or to its end ("[Caja] ; ventas" is
// Caja); nothing for any other line.
std::optional<QString> seccion_odbc(const QString &linea);
