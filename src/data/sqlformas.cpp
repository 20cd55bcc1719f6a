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

} // namespace dialecto
