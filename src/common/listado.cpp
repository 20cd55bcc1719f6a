// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/listado.h"

namespace orv {

void Listado::agrego_columna(const QString &titulo, TipoColumna tipo, Alineacion alineacion, int ancho)
{
    columnas.append(ColumnaListado{titulo, tipo, alineacion, ancho});
}

void Listado::agrego_fila(const QStringList &textos, bool total) { filas.append(FilaListado{textos, total}); }

QString Listado::texto(int fila, int columna) const
{
    if (fila < 0 || fila >= filas.size())
        return QString();
    return filas[fila].textos.value(columna);
}

bool Listado::en_blanco(int fila) const
{
    if (fila < 0 || fila >= filas.size())
        return true;
    for (const QString &t : filas[fila].textos)
        if (!t.trimmed().isEmpty())
            return false;
    return true;
}

int Listado::columna(const QString &titulo) const
{
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].titulo.compare(titulo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace orv
