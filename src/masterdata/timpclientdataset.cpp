// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/timpclientdataset.h"

TCampo &TCampos::add()
{
    // The returned reference is good only until the next add, since appending may reallocate the
    // list.
    items_.append(TCampo{});
    return items_.last();
}

QString TCampos::Doy_Nombre(const QString &FieldName) const
{
    const QString buscado = FieldName.toUpper();
    QString r;
    // The scan never stops early. If a logical name is given to two columns (for example by
    // Cambio_Nombre_Campo), it resolves to the later one.
    for (const TCampo &c : items_)
        if (c.Nombre == buscado)
            r = c.FieldName;
    return r;
}

int TImpClientDataset::indice_columna(const QString &nombre) const
{
    // The comparison is exact and case-sensitive. CreateDataSet stores column names upper-cased,
    // so callers pass upper-case names.
    for (qsizetype i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].nombre == nombre)
            return int(i);
    return -1;
}

std::optional<TField> TImpClientDataset::FieldByName(const QString &FieldName) const
{
    const QString columna = campos.Doy_Nombre(FieldName);
    const int i = columna.isEmpty() ? -1 : indice_columna(columna);
    // The lookup runs in two steps, from logical name to column and from column to index. A
    // failure at either step, or a position past the last row, gives no value.
    if (i < 0 || Eof())
        return std::nullopt;
    return TField(columna, filas_[actual_].value(i));
}

TFieldType TImpClientDataset::DataType(const QString &FieldName) const
{
    const int i = indice_columna(campos.Doy_Nombre(FieldName));
    return i < 0 ? ftUnknown : columnas_[i].tipo;
}

bool TImpClientDataset::Cambio_Nombre_Campo(const QString &CampoAnterior, const QString &Campo_Actual)
{
    if (!activa)
        return false;
    const QString anterior = CampoAnterior.toUpper(), actual = Campo_Actual.toUpper();
    bool cambio = false;
    // Every entry with the old name is renamed, and the result is false when there was none. A
    // closed list refuses the rename.
    for (int i = 0; i < campos.count(); ++i) {
        if (campos.get_item(i).Nombre == anterior) {
            campos.get_item(i).Nombre = actual;
            cambio = true;
        }
    }
    return cambio;
}

void TImpClientDataset::defino_columnas(const QList<Columna> &columnas)
{
    columnas_ = columnas;
    // Old rows are dropped because their width would no longer match the new columns.
    EmptyDataSet();
}

void TImpClientDataset::EmptyDataSet()
{
    filas_.clear();
    actual_ = 0;
}

void TImpClientDataset::Append()
{
    // A row of null values as wide as the columns becomes the current row, so the following
    // SetValue calls fill it.
    filas_.append(QList<QVariant>(columnas_.size()));
    actual_ = filas_.size() - 1;
}

void TImpClientDataset::SetValue(const QString &columna, const QVariant &valor)
{
    const int i = indice_columna(columna);
    // An unknown column or a missing current row is ignored without notice.
    if (i >= 0 && !Eof())
        filas_[actual_][i] = valor;
}
