// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/flota.h"

#include "masterdata/patron.h"
#include "masterdata/propietarios.h"

namespace flota {

QStringList filtro(TImpQuery &q, const QString &tabla, propietarios *duenos, const QString &nombrePropietario,
                   const QString &plate)
{
    QStringList sql{"select * from " + tabla, "where 1 = 1"};
    if (!nombrePropietario.isEmpty()) {
        // Owner 0 is a vehicle without owner: a name no owner has matches
        // no vehicle at all.
        const int codigo = duenos ? duenos->doy_codigo(nombrePropietario) : 0;
        sql << (codigo != 0 ? "and propietario =" + QString::number(codigo) : QStringLiteral("and 1 = 0"));
    }
    if (!plate.isEmpty())
        sql << "and matricula=" + q.StrQuoted(plate);
    sql << "order by matricula";
    return sql;
}

orv::FilasLista lista(TImpQuery &q, const QStringList &sql, bool paraExportar,
                      const std::function<QStringList()> &subitems)
{
    return patron::filas_lista(
        q, sql,
        [&]() -> std::optional<QStringList> { return QStringList{q.FieldByName("matricula").AsString()} + subitems(); },
        paraExportar ? patron::Marca::Tildada : patron::Marca::SinTildar);
}

} // namespace flota
