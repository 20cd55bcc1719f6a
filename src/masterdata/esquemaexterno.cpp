// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/esquemaexterno.h"

#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "masterdata/patron.h"

const QList<TablaExterna> &tablas_externas(BaseExterna base)
{
    return base == BaseExterna::Aduana ? tablas_aduana() : tablas_transporte();
}

namespace {
// A column's type as the engine writes it. Both engines take the integer and
// varchar forms; "double" is the one generic type whose name varies.
QString tipo_columna(const QString &tipo, const QString &motor)
{
    if (tipo.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0)
        return motor == QLatin1String("ACCESS") ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION");
    return tipo;
}
} // namespace

QStringList ddl_tabla_externa(const TablaExterna &tabla, const QString &motor)
{
    QStringList columnas;
    for (const QString &c : tabla.columnas) {
        const qsizetype blanco = c.indexOf(QLatin1Char(' '));
        columnas << c.left(blanco) + QLatin1Char(' ') + tipo_columna(c.mid(blanco + 1), motor);
    }
    QStringList sentencias{QStringLiteral("create table %1 (%2)").arg(tabla.nombre, columnas.join(QStringLiteral(", ")))};
    for (const IndiceExterno &i : tabla.indices)
        sentencias << QStringLiteral("create %1index %2 on %3 (%4)")
                          .arg(i.unico ? QStringLiteral("unique ") : QString(), i.nombre, tabla.nombre, i.columnas);
    return sentencias;
}

QStringList ddl_externa(BaseExterna base, const QString &motor)
{
    QStringList todas;
    for (const TablaExterna &t : tablas_externas(base))
        todas << ddl_tabla_externa(t, motor);
    return todas;
}

QStringList crear_tablas_externas(DBConn *db, BaseExterna base)
{
    TImpQuery q(db);
    QStringList creadas;
    for (const TablaExterna &t : tablas_externas(base)) {
        if (sql::sondeo(q, {QStringLiteral("select * from %1 where 1=0").arg(t.nombre)}))
            continue;
        for (const QString &s : ddl_tabla_externa(t, db->TipoMotor))
            sql::ejecuto(q, {s});
        creadas << t.nombre;
    }
    q.Close();
    return creadas;
}

QStringList crear_tablas_externas(DBConn *db)
{
    return crear_tablas_externas(db, BaseExterna::Aduana) + crear_tablas_externas(db, BaseExterna::Transporte);
}
