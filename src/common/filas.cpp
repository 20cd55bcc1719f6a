// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/filas.h"

namespace orv {

QStringList ListaCombo::textos() const
{
    QStringList t;
    for (const ItemCombo &i : items)
        t << i.texto;
    return t;
}

QVariant ListaCombo::codigo_de(const QString &texto) const
{
    // The comparison is exact and case-sensitive; when texts are duplicated, the first item's code
    // is returned.
    for (const ItemCombo &i : items)
        if (i.texto == texto)
            return i.codigo;
    return {};
}

QStringList titulos(const FilasLista &filas)
{
    QStringList t;
    for (const FilaLista &f : filas)
        t << f.textos.value(0);
    return t;
}

} // namespace orv
