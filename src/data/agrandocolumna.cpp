// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/agrandocolumna.h"

#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/sqlformas.h"
#include "data/timpquery.h"

#include <optional>

namespace {

enum class Forma { Ninguna, NadaQueHacer, Sentencia };

// The statement that widens the column on the query's engine. A column
// already as wide or wider is left alone: a narrower type would cut stored
// names (later upgrade steps ask for 200 where 240 was set before).
Forma sentencia(TImpQuery *q, const QString &tabla, const QString &columna, int largo, bool noNula, QString &sql)
{
    // SQLite cannot change a column's type and never enforces a varchar
    // length: the column already holds texts of any width.
    if (q->motor == Motor::Sqlite || largo_columna(q->Database, tabla, columna) >= largo)
        return Forma::NadaQueHacer;
    sql = dialecto::agrando_columna(q->motor, tabla, columna, largo, noNula);
    return sql.isEmpty() ? Forma::Ninguna : Forma::Sentencia;
}

// Runs the statement; the engine's message when it failed.
std::optional<QString> ejecuto(TImpQuery *q, const QString &sql)
{
    q->Close();
    q->SQL().clear();
    q->SQL() << sql;
    try {
        q->ExecSQL();
    } catch (const EDatabaseError &e) {
        return e.message();
    }
    return std::nullopt;
}

} // namespace

Agrandado agrando_columna(const QString &tabla, const QString &columna, int largo, TImpQuery *q)
{
    QString sql;
    switch (sentencia(q, tabla, columna, largo, false, sql)) {
    case Forma::Ninguna:
        return {false, QString()};
    case Forma::NadaQueHacer:
        return {};
    case Forma::Sentencia:
        break;
    }
    try {
        sql::ejecuto(*q, {sql});
    } catch (const std::exception &e) {
        return {false, exceptionText(e)};
    }
    return {};
}

QString agrando_columna_no_nula(const QString &tabla, const QString &columna, int largo, TImpQuery *q)
{
    QString sql;
    if (sentencia(q, tabla, columna, largo, true, sql) != Forma::Sentencia)
        return QString();
    return ejecuto(q, sql).value_or(QString());
}
