// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/oearoles.h"

#include "masterdata/timpdataset.h"

#include <algorithm>

namespace obj_Operador_Economico_Autorizado {

TOperadorEconomicoAutorizado::TOperadorEconomicoAutorizado(DBConn *db, bool Cod)
    : cons(db), Data(ImpDataSet().CreateDataSet("opecoautoriz", &cons, QString(), Cod, 0, QString(), QString()))
{
}

QString TOperadorEconomicoAutorizado::doy_nombre(const QString &cod) { return ImpDataSet().doy_nombre(cod, *Data); }

QString TOperadorEconomicoAutorizado::doy_codigo(const QString &nom)
{
    return ImpDataSet().doy_codigo_String(nom, *Data);
}

orv::ListaCombo TOperadorEconomicoAutorizado::cargo_combo()
{
    orv::ListaCombo l;
    l.seleccionUnica = true;
    if (!Data->activa)
        return l;
    ImpDataSet().ValidData(*Data);
    for (Data->First(); !Data->Eof(); Data->Next()) {
        const auto nombre = Data->FieldByName("nombre");
        const auto codigo = Data->FieldByName("codigo");
        if (!nombre || !codigo)
            break;
        l.agrego(nombre->AsString(), codigo->AsString());
    }
    std::stable_sort(l.items.begin(), l.items.end(), [](const orv::ItemCombo &a, const orv::ItemCombo &b) {
        return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
    });
    return l;
}

} // namespace obj_Operador_Economico_Autorizado
