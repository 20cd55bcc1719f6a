// SPDX-License-Identifier: LicenseRef-Orvelina
// The column types a table declares, read from the engine's catalogue. The
// SQLite driver reports every integer as 64-bit whatever the column says, so
// the cached lists take their column types from here.
#pragma once

#include "data/timpquery.h"

#include <QHash>

class DBConn;

struct TipoDeclarado {
    TFieldType tipo = ftUnknown; // ftUnknown also for fixed-length character
    int largo = 0;
};

// A declared type text ("integer", "varchar(240)", "character varying",
// "bigint", "DOUBLE PRECISION", ...) as a field type and size.
TipoDeclarado tipo_de_declaracion(const QString &declaracion, int largo = 0);

// The table's columns by upper-cased name; empty when the catalogue cannot be
// read (an engine without one, or a missing table).
QHash<QString, TipoDeclarado> tipos_declarados(DBConn *db, const QString &tabla);
