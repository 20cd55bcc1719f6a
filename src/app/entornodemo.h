// SPDX-License-Identifier: LicenseRef-Orvelina
// The embedded default the run command starts on ("--demo"): a working
// folder of the user's (the program's current directory from then on) with
// SQLite databases registered as the data sources the program opens by
// default: "MIC" (transport, and invoicing, which shares it unless
// "/ALIAS_FACT" names another) and "dna" (customs reference). A later run
// reuses them.
#pragma once

#include <QString>

// The files of the databases, in the working folder.
extern const QString kArchivoMic;

// The user's data folder of the program.
QString carpeta_demo();

// Creates the folder when missing, registers the data sources that the
// user's odbc.ini lacks (all of them when the folder is new) and makes the
// folder the current directory. False, with the reason, when it cannot.
bool preparo_entorno_demo(QString *error);
