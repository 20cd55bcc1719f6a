// SPDX-License-Identifier: LicenseRef-Orvelina
// A cached lookup list: a small catalogue table copied into memory, with its
// columns known under logical names, and read by scanning.
#pragma once

#include "data/timpquery.h"

#include <QList>
#include <QVariant>
#include <optional>

// One logical column of a lookup list.
struct TCampo {
    QString Nombre;    // logical name, upper case
    QString FieldName; // the column's name in the copy (the source's, upper case)
    TFieldType FieldType = ftUnknown;
    int Largo = 0;
};

class TCampos {
public:
    TCampo &add();
    TCampo &get_item(int indice) { return items_[indice]; }
    const TCampo &get_item(int indice) const { return items_.at(indice); }
    int count() const { return int(items_.size()); }
    // The column behind a logical name (compared upper-cased, the last
    // match wins); empty when none.
    QString Doy_Nombre(const QString &FieldName) const;

private:
    QList<TCampo> items_;
};

class TImpClientDataset {
public:
    // A column of the in-memory table, with the type its source declares.
    struct Columna {
        QString nombre;
        TFieldType tipo = ftUnknown;
        int largo = 0;
    };

    TImpClientDataset() = default;

    // The column of a logical name in the current row; none when the list
    // has no such logical name or no current row.
    std::optional<TField> FieldByName(const QString &FieldName) const;
    // The declared type of the column behind a logical name.
    TFieldType DataType(const QString &FieldName) const;
    // Makes the column known under an old logical name answer to a new one.
    bool Cambio_Nombre_Campo(const QString &CampoAnterior, const QString &Campo_Actual);

    // The in-memory table.
    void defino_columnas(const QList<Columna> &columnas);
    const QList<Columna> &columnas() const { return columnas_; }
    void EmptyDataSet();
    void Append();
    void SetValue(const QString &columna, const QVariant &valor);
    void First() { actual_ = 0; }
    void Next() { ++actual_; }
    bool Eof() const { return actual_ >= filas_.size(); }
    int RecordCount() const { return int(filas_.size()); }

    bool activa = false;
    bool usar_Codigo = false;
    int Largo_Codigo = 0;
    QString TableName;
    QString Query;
    TImpQuery *ConsData = nullptr; // the owning data object's query; not owned
    TCampos campos;

private:
    int indice_columna(const QString &nombre) const;

    QList<Columna> columnas_;
    QList<QList<QVariant>> filas_;
    qsizetype actual_ = 0;
};
