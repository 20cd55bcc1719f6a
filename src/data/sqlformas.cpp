// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/sqlformas.h"

namespace dialecto {

QStringList primera_fila(const QString &motor, const QString &columnas, const QStringList &resto)
{
    if (motor == u"SQLITE" || motor == u"POSTGRESQL" || motor == u"MYSQL" || motor == u"DEFAULT")
        return QStringList{"select " + columnas} + resto + QStringList{"limit 1"};
    if (motor == u"INTERBASE")
        return QStringList{"select first 1 " + columnas} + resto;
    if (motor == u"ORACLE")
        return QStringList{"select * from (select " + columnas} + resto + QStringList{") where rownum=1"};
    return QStringList{"select TOP 1 " + columnas} + resto;
}

QString agrando_columna(const QString &motor, const QString &tabla, const QString &columna, int largo,
                        bool noNula)
{
    const QString tipo = QStringLiteral("varchar(%1)").arg(largo);
    if (motor == u"SQLSERVER") {
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(tabla, columna, tipo)
            + (noNula ? QStringLiteral(" COLLATE SQL_Latin1_General_CP1_CI_AS NOT NULL") : QString());
    }
    if (motor == u"ACCESS")
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(tabla, columna, tipo);
    if (motor == u"MYSQL" && !noNula)
        return QStringLiteral("ALTER TABLE %1 MODIFY %2 %3").arg(tabla, columna, tipo);
    if (motor == u"INTERBASE")
        return QStringLiteral("ALTER TABLE %1 ALTER %2 type %3").arg(tabla, columna, tipo);
    // Existing NULLs would make a NOT NULL fail the upgrade step; like the
    // InterBase and Access forms, only the type changes.
    if (motor == u"POSTGRESQL")
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(tabla, columna, tipo);
    return QString();
}

} // namespace dialecto
