// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/flota.h"

#include "masterdata/patron.h"
#include "masterdata/propietarios.h"

#include <QTreeWidget>

namespace flota {

QStringList filtro(TImpQuery &q, const QString &tabla, propietarios *duenos, const QString &nombrePropietario,
                   const QString &plate)
{
    QStringList sql{"select * from " + tabla, "where 1 = 1"};
    if (!nombrePropietario.isEmpty())
        sql << "and propietario =" + QString::number(duenos ? duenos->doy_codigo(nombrePropietario) : 0);
    if (!plate.isEmpty())
        sql << "and matricula=" + q.StrQuoted(plate);
    sql << "order by matricula";
    return sql;
}

void lista(QTreeWidget *lv, TImpQuery &q, const QStringList &sql, bool paraExportar,
           const std::function<QStringList()> &subitems)
{
    lv->clear();
    if (!paraExportar)
        lv->setUpdatesEnabled(false);
    patron::cargo_lista(
        lv, q, sql,
        [&]() -> std::optional<QStringList> {
            return QStringList{q.FieldByName("matricula").AsString()} + subitems();
        },
        paraExportar ? patron::Marca::Tildada : patron::Marca::SinTildar);
    if (!paraExportar)
        lv->setUpdatesEnabled(true);
}

} // namespace flota
