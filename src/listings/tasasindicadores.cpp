// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tasasindicadores.h"

#include "data/sentencias.h"
#include "data/timpquery.h"

// Rows are grouped by indicator code. Because of "order by desde", each group is in start order,
// so the first match in tasa is the row with the earliest start.
TasasIndicadores::TasasIndicadores(TImpQuery &q)
{
    for (sql::abro(
             q, {QStringLiteral("select codigo, desde, hasta, tasa from DGI00013"), QStringLiteral("order by desde")});
         !q.Eof(); q.Next())
        filas_[q.FieldByName(QStringLiteral("codigo")).AsInteger()] << Fila{
            q.FieldByName(QStringLiteral("desde")).AsString(), q.FieldByName(QStringLiteral("hasta")).AsString(),
            Dinero::de_double(q.FieldByName(QStringLiteral("tasa")).AsFloat())};
    q.Close();
}

Dinero TasasIndicadores::tasa(int indicador, const QDate &fecha) const
{
    // Both bounds are inclusive. They are compared as "yyyyMMdd" text, whose order matches date
    // order: 20240115 lies within 20240101 to 20241231.
    const QString f = fecha.toString(QStringLiteral("yyyyMMdd"));
    for (const Fila &r : filas_.value(indicador))
        if (r.desde <= f && r.hasta >= f)
            return r.tasa;
    return Dinero();
}

Dinero TasasIndicadores::tasa_de_linea(const Dinero &guardada, int indicador, const QDate &fecha) const
{
    // A non-zero stored rate always wins. Indicators below 2 keep a stored 0.
    return guardada.es_cero() && indicador >= 2 ? tasa(indicador, fecha) : guardada;
}
