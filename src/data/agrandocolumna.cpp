// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/agrandocolumna.h"

#include "common/dialogs.h"
#include "common/mensajes.h"
#include "data/timpquery.h"

#include <QCoreApplication>
#include <optional>

namespace {

enum class Forma { Ninguna, NadaQueHacer, Sentencia };

// The statement that widens the column on the query's engine.
Forma sentencia(const QString &motor, const QString &tabla, const QString &columna, int largo,
                bool noNula, QString &sql)
{
    const QString tipo = QStringLiteral("varchar(") + QString::number(largo) + u')';
    if (motor == u"SQLSERVER") {
        sql = QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ALTER COLUMN ") + columna
            + u' ' + tipo;
        if (noNula)
            sql += QStringLiteral(" COLLATE SQL_Latin1_General_CP1_CI_AS NOT NULL");
    } else if (motor == u"ACCESS") {
        sql = QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ALTER COLUMN ") + columna
            + u' ' + tipo;
    } else if (motor == u"MYSQL" && !noNula) {
        sql = QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" MODIFY ") + columna + u' '
            + tipo;
    } else if (motor == u"INTERBASE") {
        sql = QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ALTER ") + columna
            + QStringLiteral(" type ") + tipo;
    } else if (motor == u"POSTGRESQL") {
        // Existing NULLs would make a NOT NULL fail the upgrade step; like
        // the InterBase and Access forms, only the type changes.
        sql = QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ALTER COLUMN ") + columna
            + QStringLiteral(" TYPE ") + tipo;
    } else if (motor == u"SQLITE") {
        // SQLite cannot change a column's type and never enforces a varchar
        // length: the column already holds texts of any width.
        return Forma::NadaQueHacer;
    } else {
        return Forma::Ninguna;
    }
    return Forma::Sentencia;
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

bool agrando_columna(const QString &tabla, const QString &columna, int largo, TImpQuery *q)
{
    QString sql;
    switch (sentencia(q->TDriver, tabla, columna, largo, false, sql)) {
    case Forma::Ninguna:
        return false;
    case Forma::NadaQueHacer:
        return true;
    case Forma::Sentencia:
        break;
    }
    if (const auto error = ejecuto(q, sql)) {
        mensaje_error(*error);
        return false;
    }
    return true;
}

void agrando_columna_no_nula(const QString &tabla, const QString &columna, int largo,
                             TImpQuery *q)
{
    QString sql;
    if (sentencia(q->TDriver, tabla, columna, largo, true, sql) != Forma::Sentencia)
        return;
    if (const auto error = ejecuto(q, sql))
        orv::dialogs().message(orv::MsgKind::Information, QCoreApplication::applicationName(),
                               *error, orv::MsgButtons::Ok);
}
