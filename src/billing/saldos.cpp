// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/saldos.h"

#include "data/sentencias.h"
#include "data/timpquery.h"

using sql::abro;
using sql::num;

namespace {

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

} // namespace

Dinero saldo_de_factura(TImpQuery &q, int codigo, const QDate &hasta)
{
    if (!abro(q, {QStringLiteral("select total, numero from TR000043"), QStringLiteral("where codigo=") + num(codigo)})) {
        q.Close();
        return Dinero();
    }
    const Dinero total = leo(q, "total");
    const bool proforma = q.FieldByName(QStringLiteral("numero")).AsInteger() == 0;
    q.Close();
    if (proforma)
        return Dinero();

    return (total - cobrado_a_factura(q, codigo, hasta) - acreditado_a_factura(q, codigo, hasta)).redondeado(2);
}

Dinero cobrado_a_factura(TImpQuery &q, int codigo, const QDate &hasta)
{
    QStringList cobrado{QStringLiteral("select i.importe"), QStringLiteral("from TR000047 i, TR000046 r"),
                        QStringLiteral("where i.factura=") + num(codigo), QStringLiteral("and i.numero=r.numero"),
                        QStringLiteral("and (r.anulado is null or r.anulado<>1)")};
    if (hasta.isValid())
        cobrado << QStringLiteral("and r.fecha<=") + q.fecha_sql(hasta);
    Dinero suma;
    for (abro(q, cobrado); !q.Eof(); q.Next())
        suma += leo(q, "importe");
    q.Close();
    return suma;
}

Dinero acreditado_a_factura(TImpQuery &q, int codigo, const QDate &hasta)
{
    QStringList acreditado{QStringLiteral("select l.importe, l.TasaIVA"), QStringLiteral("from TR000052 l, TR000051 c"),
                           QStringLiteral("where l.factura=") + num(codigo), QStringLiteral("and c.codigo=l.numero"),
                           QStringLiteral("and (c.anulado is null or c.anulado<>1)")};
    if (hasta.isValid())
        acreditado << QStringLiteral("and c.fecha<=") + q.fecha_sql(hasta);
    Dinero suma;
    for (abro(q, acreditado); !q.Eof(); q.Next())
        suma += leo(q, "importe") * (Dinero(100) + leo(q, "TasaIVA")) / 100;
    q.Close();
    return suma;
}
