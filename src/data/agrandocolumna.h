// SPDX-License-Identifier: LicenseRef-Orvelina
// Widening a text column in place, in each engine's own form. The engine is
// the query's.
#pragma once

#include <QString>

class TImpQuery;

// What a widening did. hecho: the statement ran, or nothing had to run
// (SQLite keeps any length in a varchar column, and a column already as wide
// or wider is never narrowed). error: the engine's message when the
// statement failed, for the caller to show in an error box; the upgrade goes
// on all the same.
struct Agrandado {
    bool hecho = true;
    QString error;
    explicit operator bool() const { return hecho; }
};

// The column becomes varchar(largo). Engines without a form run nothing and
// give hecho false with no error. The statements are
// dialecto::agrando_columna's.
Agrandado agrando_columna(const QString &tabla, const QString &columna, int largo, TImpQuery *q);

// The same for the upgrade steps that also want the column NOT NULL (only
// SQL Server's form says so). Answers the engine's message when the
// statement failed, for the caller to show in a plain box (OK button);
// empty otherwise. Engines without a form run nothing.
QString agrando_columna_no_nula(const QString &tabla, const QString &columna, int largo, TImpQuery *q);
