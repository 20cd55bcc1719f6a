// SPDX-License-Identifier: LicenseRef-Orvelina
// Currencies (D0000010, customs reference database), answered from a lookup
// list copied at construction; the table is created with 25 currencies,
// each with its ISO 4217 letters as the tax authority's code (codigo_dgi).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"
#include "masterdata/timpclientdataset.h"

#include <memory>

class DBConn;

class Tmonedas {
public:
    // Cod: code-display mode of the lookup list.
    Tmonedas(DBConn *Db, bool Cod);

    int doy_codigo(const QString &nombre);
    QString doy_nombre(int codigo);
    bool existe(int codigo);
    QString doy_signo(const QString &nombre);
    QString doy_signo_codigo(int cod);
    int doy_codigo_signo(const QString &signo);
    QString doy_codigo_dgi(int codigo);
    int doy_codigo_brou(const QString &nom);
    int doy_codigo_latu(const QString &nom);
    int doy_codigo_latu_por_cod(int cod);
    QString doy_nombre_latu(int codigo);
    // These two read columns that this object never adds; without them
    // they answer the empty text or 0.
    QString doy_codigo_dna(int codigo);
    QString doy_codigo_externo(int codigo);
    int doy_codigo_por_externo(const QString &letras);
    TImpClientDataset *getData() { return Data.get(); }

    orv::ListaCombo cargo_combo();
    orv::ListaCombo cargo_monedas_fact();
    orv::ListaCombo cargo_combo_latu();
    // The names of every currency but 840, from the lookup list / from the
    // table by name: the first column of the exchange-rate grid, one row each.
    QStringList Cargo_Grid();
    QStringList cargo_stringGrig_arbitrajes();
    // Code and name, by name.
    orv::FilasLista listoCodigoDescripcion();
    // Marks a currency as an invoicing one, or none; the lookup list reads
    // the table again, so the combos offer the change at once.
    void setFacturacion(int codigo);
    void limpioFacturacion();
    void set_codigo_externo(int codigo, const QString &cod_externo);

    TImpQuery cons;
    TImpQuery cons1;
    std::unique_ptr<TImpClientDataset> Data;

private:
    void cargo_monedas_iniciales();
    // The lookup list, from the table.
    void leo_lista();
    orv::ListaCombo cargo_combo_si(const QString &campo, bool (*pasa)(int));

    bool conCodigo_ = false;
};
