// SPDX-License-Identifier: LicenseRef-Orvelina
// Statement forms that some engines refuse and others need: each engine kind
// gets its own, here and nowhere else.
#pragma once

#include "data/dialecto.h"

#include <QString>
#include <QStringList>

namespace dialecto {

// "select <columnas>" followed by the other lines, limited to the first row:
// TOP 1 where the engine takes it, FIRST 1, LIMIT 1 or ROWNUM elsewhere. An
// unknown engine gets the TOP 1 form.
QStringList primera_fila(Motor motor, const QString &columnas, const QStringList &resto);

// The statement that makes a text column varchar(largo); noNula asks SQL
// Server's form for NOT NULL too. Empty when the engine needs none (SQLite
// keeps texts of any width) or has no form for it.
QString agrando_columna(Motor motor, const QString &tabla, const QString &columna, int largo, bool noNula);

// The one statement that locks, for the rest of the transaction, the rows of
// the table whose key column holds one of the keys listed ("1,2,3"), taking
// them in key order as locking them one by one does; and whether it is a
// query, to be read to its end, rather than a change. Empty where the
// engine has no such form: each row is then locked on its own.
struct BloqueoDeFilas {
    QString sentencia;
    bool consulta = false;
};
BloqueoDeFilas bloqueo_de_filas(Motor motor, const QString &tabla, const QString &columna, const QString &claves);

} // namespace dialecto
