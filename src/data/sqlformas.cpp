// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/sqlformas.h"

namespace dialecto {

QStringList primera_fila(Motor motor, const QString &columnas, const QStringList &resto)
{
    switch (motor) {
    case Motor::Sqlite:
    case Motor::Postgresql:
    case Motor::MySql:
    case Motor::Defecto:
        return QStringList{"select " + columnas} + resto + QStringList{"limit 1"};
    case Motor::Interbase:
        return QStringList{"select first 1 " + columnas} + resto;
    case Motor::Oracle:
        return QStringList{"select * from (select " + columnas} + resto + QStringList{") where rownum=1"};
    default:
        return QStringList{"select TOP 1 " + columnas} + resto;
    }
}

QString agrando_columna(Motor motor, const QString &tabla, const QString &columna, int largo, bool noNula)
{
    const QString tipo = QStringLiteral("varchar(%1)").arg(largo);
    switch (motor) {
    case Motor::SqlServer:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(tabla, columna, tipo) +
               (noNula ? QStringLiteral(" COLLATE SQL_Latin1_General_CP1_CI_AS NOT NULL") : QString());
    case Motor::Access:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(tabla, columna, tipo);
    case Motor::MySql:
        return noNula ? QString() : QStringLiteral("ALTER TABLE %1 MODIFY %2 %3").arg(tabla, columna, tipo);
    case Motor::Interbase:
        return QStringLiteral("ALTER TABLE %1 ALTER %2 type %3").arg(tabla, columna, tipo);
    case Motor::Postgresql:
        // Existing NULLs would make a NOT NULL fail the upgrade step; like the
        // InterBase and Access forms, only the type changes.
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(tabla, columna, tipo);
    default:
        return QString();
    }
}

BloqueoDeFilas bloqueo_de_filas(Motor motor, const QString &tabla, const QString &columna, const QString &claves)
{
    switch (motor) {
    case Motor::Postgresql:
        // The rows are locked as the sorted rows come out, so in key order.
        return {QStringLiteral("select %2 from %1 where %2 in (%3) order by %2 for update").arg(tabla, columna, claves),
                true};
    case Motor::Sqlite:
        // The transaction holds the whole database: the order is moot.
        return {QStringLiteral("update %1 set %2=%2 where %2 in (%3)").arg(tabla, columna, claves), false};
    default:
        return {};
    }
}

} // namespace dialecto
