// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/reportes.h"

#include "data/sentencias.h"
#include "masterdata/clientes.h"

#include <QComboBox>

using namespace sql;

Reportes::Reportes(DBConn *db, DBConn *dbfact) : cons_mic(db), cons_fact(dbfact), cons_fact1(dbfact), cons_fact2(dbfact)
{
}

Reportes::Pendientes Reportes::crts_pendientes(int cod_emp, int cod_rem)
{
    QStringList s{QStringLiteral("select numero, remitente, destinatario from TR600004 where empresa=") + num(cod_emp) +
                  QStringLiteral(" and (facturado=0 or facturado is NULL)")};
    if (cod_rem > 0)
        s << QStringLiteral("and ((remitente=") + num(cod_rem) + QStringLiteral(") or (destinatario=") + num(cod_rem) +
                 QStringLiteral("))");
    s << QStringLiteral("order by numero");
    Pendientes p;
    QList<int> partes;
    for (abro(cons_mic, s); !cons_mic.Eof(); cons_mic.Next()) {
        p.crts << cons_mic.FieldByName(QStringLiteral("numero")).AsString();
        partes << cons_mic.FieldByName(QStringLiteral("remitente")).AsInteger()
               << cons_mic.FieldByName(QStringLiteral("destinatario")).AsInteger();
    }
    cons_mic.Close();
    p.partes << QString();
    for (const int cod : std::as_const(partes)) {
        const QString nombre = clientes_ ? clientes_->doy_nombre(cod) : QString();
        if (!nombre.trimmed().isEmpty() && !p.partes.contains(nombre))
            p.partes << nombre;
    }
    return p;
}

void Reportes::listar_Crts_pendientes_de_Facturar(QComboBox *crts, QComboBox *clientes, int cod_emp, int cod_rem)
{
    const Pendientes p = crts_pendientes(cod_emp, cod_rem);
    crts->clear();
    crts->addItems(p.crts);
    clientes->clear();
    clientes->addItems(p.partes);
}
