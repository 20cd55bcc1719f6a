// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/listadoclientes.h"

#include "billing/ttipo_doc_dgi.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "masterdata/clientes.h"

QList<QStringList> filas_listado_clientes(TImpQuery &q, TTipo_doc_DGI &tipos, const QString &nombre)
{
    // The join on TR600001 keeps only clients whose facturacion flag is 1.
    QStringList s{
        QStringLiteral("select c.nombre, c.direccion, c.tipoDocumento, c.tipodocumentoDGI, c.numeroDocumento"),
        QStringLiteral("from IClientes c, TR600001 r"), QStringLiteral("where c.codigo = r.codigo"),
        QStringLiteral("and r.facturacion = 1")};
    // A name made only of blanks lists every flagged client; otherwise the trimmed name is tested
    // for containment.
    if (!nombre.trimmed().isEmpty())
        s << QStringLiteral("and ") + q.contiene(QStringLiteral("c.nombre"), nombre.trimmed());
    s << QStringLiteral("order by c.nombre");
    QList<QStringList> filas;
    for (sql::abro(q, s); !q.Eof(); q.Next()) {
        int tipo = q.FieldByName(QStringLiteral("tipodocumentoDGI")).AsInteger();
        // A stored authority type of 0 means none was set, so the local type is converted to the
        // authority's before its name is looked up.
        if (tipo == 0)
            tipo = clientes::tipo_dgi_de_local(q.FieldByName(QStringLiteral("tipoDocumento")).AsInteger());
        filas << QStringList{q.FieldByName(QStringLiteral("nombre")).AsString(),
                             q.FieldByName(QStringLiteral("direccion")).AsString(), tipos.doy_nombre(tipo),
                             q.FieldByName(QStringLiteral("numeroDocumento")).AsString()};
    }
    // The query is closed once all rows are read.
    q.Close();
    return filas;
}
