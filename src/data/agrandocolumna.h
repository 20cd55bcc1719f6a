// SPDX-License-Identifier: LicenseRef-Orvelina
// Widening a text column in place, in each engine's own form. The engine is
// the query's.
#pragma once

#include <QString>

class TImpQuery;

// The column becomes varchar(largo). True when the statement ran; an engine
// error is shown in an error box and gives false. SQLite keeps any length in
// a varchar column, and a column already as wide or wider is never narrowed:
// nothing runs and the result is true. Engines without a form run nothing
// and give false. The statements are dialecto::agrando_columna's.
bool agrando_columna(const QString &tabla, const QString &columna, int largo, TImpQuery *q);

// The same for the upgrade steps that also want the column NOT NULL (only
// SQL Server's form says so). An error is shown in a plain box; engines
// without a form run nothing.
void agrando_columna_no_nula(const QString &tabla, const QString &columna, int largo,
                             TImpQuery *q);
