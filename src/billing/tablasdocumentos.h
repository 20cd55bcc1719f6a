// SPDX-License-Identifier: LicenseRef-Orvelina
// The document tables as the statements of billing and the listings name
// them: each name is the one of its declaration (data/tablas.h), so a table
// is spelled once. Functions rather than constants: a constant copied from
// another unit's declaration at start-up could be read before it is built.
#pragma once

#include "data/tablas.h"

#include <QString>

namespace tablasdoc {

inline const QString &facturas() { return tablas::TR000043.nombre(); }
inline const QString &lineas_factura() { return tablas::TR000044.nombre(); }
inline const QString &movimientos() { return tablas::TR000045.nombre(); }
inline const QString &recibos() { return tablas::TR000046.nombre(); }
inline const QString &lineas_recibo() { return tablas::TR000047.nombre(); }
inline const QString &notas_credito() { return tablas::TR000051.nombre(); }
inline const QString &lineas_nota_credito() { return tablas::TR000052.nombre(); }
inline const QString &notas_debito() { return tablas::TR000055.nombre(); }
inline const QString &lineas_nota_debito() { return tablas::TR000056.nombre(); }
inline const QString &crts_factura() { return tablas::TR000063.nombre(); }
inline const QString &adendas() { return tablas::TR000065.nombre(); }

// A statement's line keeping the rows of that alias that are not annulled (a
// flag never set counts as not).
inline QString vivo(const QString &alias)
{
    return QStringLiteral("and (%1.anulado is null or %1.anulado<>1)").arg(alias);
}

// A statement's line keeping the rows of that alias (none: the table's own
// columns) that are no withholding receipt. One issued from the invoice
// form is kept with the invoices, its withheld amount as total and balance,
// but is no debt; a type never set is an invoice's.
inline QString no_resguardo(const QString &alias = QString())
{
    const QString tipo = alias.isEmpty() ? QStringLiteral("TipoCFE") : alias + QStringLiteral(".TipoCFE");
    return QStringLiteral("and (%1 is null or %1<>'182')").arg(tipo);
}

} // namespace tablasdoc
