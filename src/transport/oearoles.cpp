// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/oearoles.h"

#include "masterdata/timpdataset.h"

#include <QComboBox>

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

void TOperadorEconomicoAutorizado::cargo_combo(QComboBox *combo)
{
    const orv::ListaCombo l = ImpDataSet().cargo_combo_nombre(*Data);
    if (!l.limpiar) // a closed list leaves the combo as it is
        return;
    combo->clear();
    for (const orv::ItemCombo &i : l.items)
        combo->addItem(i.texto, i.codigo);
    combo->setCurrentIndex(l.seleccionUnica && combo->count() == 1 ? 0 : -1);
}

} // namespace obj_Operador_Economico_Autorizado
