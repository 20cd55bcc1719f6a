// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/vistacuenta.h"

#include "common/kitformulario.h"

#include <QHeaderView>
#include <QLabel>

namespace cuenta_vista {

void columnas(TListViewEx *lista, const QList<Columna> &columnas)
{
    // The column count comes from the list given, so a caller adds or drops a column by changing
    // only that list.
    lista->setColumnCount(int(columnas.size()));
    QStringList titulos;
    for (const Columna &c : columnas)
        titulos << c.titulo;
    lista->setHeaderLabels(titulos);
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this the last column would stretch over the rest of the view and ignore the width
    // set for it below.
    lista->header()->setStretchLastSection(false);
    for (int i = 0; i < columnas.size(); ++i) {
        const Columna &c = columnas.at(i);
        // Vertical centring is always added to the column's alignment. lleno copies this header
        // alignment to every cell, so this line also sets how the cells are aligned.
        lista->headerItem()->setTextAlignment(i, c.alineacion | Qt::AlignVCenter);
        lista->setColumnWidth(i, c.ancho);
        lista->setDataType(i, c.tipo);
    }
}

void lleno(QTreeWidget *lista, const QList<QStringList> &filas)
{
    // Painting stays off while the list is cleared and every item is added in one call. It is
    // turned back on at the end.
    lista->setUpdatesEnabled(false);
    lista->clear();
    const int columnas = lista->columnCount();
    QList<QTreeWidgetItem *> items;
    items.reserve(filas.size());
    for (int r = 0; r < filas.size(); ++r) {
        auto *item = new QTreeWidgetItem(filas.at(r));
        // Alignment runs over the view's column count, not the row's length. Cells a short row
        // leaves empty are aligned all the same.
        for (int i = 0; i < columnas; ++i)
            item->setTextAlignment(i, Qt::Alignment(lista->headerItem()->textAlignment(i)));
        // The index in filas stays with its item wherever the item ends up in the view. posicion
        // reads it back to find the row's data.
        item->setData(0, Qt::UserRole, r);
        items << item;
    }
    lista->addTopLevelItems(items);
    lista->setUpdatesEnabled(true);
}

int posicion(const QTreeWidgetItem *item)
{
    // A null item, or one whose data does not convert to an int, both give -1.
    if (!item)
        return -1;
    bool ok = false;
    const int p = item->data(0, Qt::UserRole).toInt(&ok);
    return ok ? p : -1;
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, QWidget *control)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setText(texto);
    // As the label's buddy, the control takes the focus when the label's mnemonic is used.
    l->setBuddy(control);
    return l;
}

} // namespace cuenta_vista
