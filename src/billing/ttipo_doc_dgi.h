// SPDX-License-Identifier: LicenseRef-Orvelina
// The tax authority's identity-document types of a CFE's receiver (table
// DGI00018 of the customs reference database): created with its seven rows
// on first use and read once into a cached list when the object is built,
// so rows added later show at the next start. The client billing data form
// offers them in a combo; the client listing names each client's type.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"
#include "masterdata/timpclientdataset.h"

#include <memory>

class DBConn;

class TTipo_doc_DGI {
public:
    // Creates and seeds the table when the probe finds none (each statement
    // on its own: another workstation may be seeding too), then reads it.
    explicit TTipo_doc_DGI(DBConn *db);
    ~TTipo_doc_DGI();

    // Every name by name (without regard to case), each item carrying its
    // code, for a combo emptied first; a single name is selected.
    orv::ListaCombo cargo_combo();
    // The code of that exact name; 0 when none (or the list could not be read).
    int doy_codigo(const QString &nombre);
    // The name of a code; empty when none.
    QString doy_nombre(int codigo);

    TImpQuery cons;
    std::unique_ptr<TImpClientDataset> Data;
};
