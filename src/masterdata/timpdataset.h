// SPDX-License-Identifier: LicenseRef-Orvelina
// The builder and reader of cached lookup lists (one process-wide instance).
#pragma once

#include "common/filas.h"
#include "masterdata/timpclientdataset.h"

#include <memory>

class TImpDataSet {
public:
    // The code column of code-display mode; "codigo" when not set.
    QString CodigoField() const;
    void setCodigoField(const QString &campo) { fcodigoField = campo; }

    // Copies "select * from Tabla [where ...] [order by ...]" into a new
    // list; a table that cannot be read gives an inactive, empty list.
    std::unique_ptr<TImpClientDataset> CreateDataSet(const QString &Tabla, TImpQuery *Cons, const QString &orden,
                                                     bool Cod, int largo, const QString &where,
                                                     const QString &CodigoField);
    // Reloads the list when its table changed.
    void ValidData(TImpClientDataset &data);

    int doy_codigo(const QString &nombre, TImpClientDataset &data);
    QString doy_codigo_String(const QString &nombre, TImpClientDataset &data);
    QString doy_nombre(int codigo, TImpClientDataset &data);
    QString doy_nombre(const QString &codigo, TImpClientDataset &data);
    // Names with their codes, sorted without regard to case (integer and
    // text codes only), the combo emptied first and its only item selected;
    // a closed list leaves the combo as it is.
    orv::ListaCombo cargo_combo_nombre(TImpClientDataset &data);
    orv::ListaCombo cargo_combo_codigo(TImpClientDataset &data);
    bool Cambio_Nombre_Campo(const QString &CampoAnterior, const QString &Campo_Actual, TImpClientDataset &data);
    int Doy_Valor_Int(const QString &Campo_busqueda, const QString &Campo_Resultante, int Valor_Busqueda,
                      TImpClientDataset &data);
    int Doy_Valor_Int(const QString &Campo_busqueda, const QString &Campo_Resultante, const QString &Valor_Busqueda,
                      TImpClientDataset &data);
    QString Doy_Valor_Str(const QString &Campo_busqueda, const QString &Campo_Resultante, int Valor_Busqueda,
                          TImpClientDataset &data);
    QString Doy_Valor_Str(const QString &Campo_busqueda, const QString &Campo_Resultante, const QString &Valor_Busqueda,
                          TImpClientDataset &data);

private:
    void copio_datos(TImpQuery &Cons, TImpClientDataset &data);
    void reabro_consulta(TImpQuery &Cons, TImpClientDataset &data);

    QString fcodigoField;
};

// The process-wide builder.
TImpDataSet &ImpDataSet();
