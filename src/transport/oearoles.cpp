// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/oearoles.h"

#include "masterdata/timpdataset.h"

namespace obj_Operador_Economico_Autorizado {

TOperadorEconomicoAutorizado::TOperadorEconomicoAutorizado(DBConn *db, bool Cod)
    : cons(db), Data(ImpDataSet().CreateDataSet("opecoautoriz", &cons, QString(), Cod, 0, QString(), QString()))
{}

QString TOperadorEconomicoAutorizado::doy_nombre(const QString &cod) { return ImpDataSet().doy_nombre(cod, *Data); }

QString TOperadorEconomicoAutorizado::doy_codigo(const QString &nom)
{
    return ImpDataSet().doy_codigo_String(nom, *Data);
}

orv::ListaCombo TOperadorEconomicoAutorizado::cargo_combo() { return ImpDataSet().cargo_combo_nombre(*Data); }

} // namespace obj_Operador_Economico_Autorizado
