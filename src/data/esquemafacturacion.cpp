// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/esquemafacturacion.h"

#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"

#include <QRegularExpression>

QStringList script_tablas_facturacion(Motor motor)
{
    QStringList script;
    for (const Tabla *t : tablas_del_script())
        script << ddl(*t, motor);
    script << QStringLiteral("insert into config01 (ult_act_fact) select %1 where not exists (select * from config01)")
                  .arg(kUltimaActualizacion);
    return script;
}

bool facturacion_sin_tablas(DBConn *db)
{
    return !existe_tabla(db, QStringLiteral("config01")) && !existe_tabla(db, QStringLiteral("TR000043"));
}

int version_facturacion(DBConn *db)
{
    if (!existe_tabla(db, QStringLiteral("config01")))
        return facturacion_sin_tablas(db) ? -1 : 0;
    if (!existe_columna(db, QStringLiteral("config01"), QStringLiteral("ult_act_fact")))
        return 0;
    TImpQuery q(db);
    return sql::doy_entero(q, {QStringLiteral("select ult_act_fact from config01")});
}

QStringList ejecuto_script_tablas(DBConn *db, const QStringList &lineas)
{
    static const QRegularExpression tabla(QStringLiteral("^\\s*create\\s+table\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indice(QStringLiteral("^\\s*create\\s+(?:unique\\s+)?index\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList fallas;
    TImpQuery q(db);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString sql = lineas.at(i).trimmed();
        if (sql.isEmpty())
            continue;
        if (const auto m = tabla.match(sql); m.hasMatch() && existe_tabla(db, m.captured(1)))
            continue;
        if (const auto m = indice.match(sql); m.hasMatch() && existe_indice(db, m.captured(1)))
            continue;
        q.Close();
        q.SQL().clear();
        q.SQL() << sql;
        try {
            q.ExecSQL();
        } catch (const EOrvError &e) {
            // The engine's refusal, or the query object's own (an UPDATE
            // without WHERE is never run): the line is told, the rest runs.
            fallas << QStringLiteral("%1: %2 -> %3").arg(i + 1).arg(sql, e.message());
        }
    }
    return fallas;
}
