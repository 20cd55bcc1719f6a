// SPDX-License-Identifier: LicenseRef-Orvelina
// The roles an authorised economic operator may play in a MIC: table
// opecoautoriz of the transport database, which the companion program fills,
// read once into a cached lookup list.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"
#include "masterdata/timpclientdataset.h"

#include <memory>

class DBConn;

namespace obj_Operador_Economico_Autorizado {

class TOperadorEconomicoAutorizado {
public:
    // Cod: the lookup list's code-display flag.
    TOperadorEconomicoAutorizado(DBConn *db, bool Cod);

    QString doy_nombre(const QString &cod);
    QString doy_codigo(const QString &nom);
    // Role names sorted, each with its code as the item's data; the only
    // role selected.
    orv::ListaCombo cargo_combo();

    TImpQuery cons;
    std::unique_ptr<TImpClientDataset> Data;
};

} // namespace obj_Operador_Economico_Autorizado
