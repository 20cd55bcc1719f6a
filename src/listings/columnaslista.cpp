// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/columnaslista.h"

#include "entry/kitformulario.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "entry/relleno.h"

namespace {

// Maps a listing column's alignment to Qt flags. Left and right also centre vertically, and
// Izquierda, like any value the switch does not name, falls through to the left alignment at the
// end.
Qt::Alignment alineacion(orv::Alineacion a)
{
    switch (a) {
    case orv::Alineacion::Derecha:
        return Qt::AlignRight | Qt::AlignVCenter;
    case orv::Alineacion::Centro:
        return Qt::AlignCenter;
    case orv::Alineacion::Izquierda:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Builds the headers from the column titles in table order. A width is set only when ancho is
// above 0; otherwise the list keeps its own. The alignment stored on each header item is the one
// lleno_lista later copies onto every cell. Fecha sorts as a date, Texto as a string, and every
// other kind as a number.
void preparo_lista(TListViewEx *lista, const QList<orv::ColumnaListado> &columnas)
{
    QStringList titulos;
    for (const orv::ColumnaListado &c : columnas)
        titulos << c.titulo;
    lista->setColumnCount(int(columnas.size()));
    lista->setHeaderLabels(titulos);
    for (int i = 0; i < columnas.size(); ++i) {
        const orv::ColumnaListado &c = columnas.at(i);
        if (c.ancho > 0)
            kit::ancho_columna(lista, i, c.ancho);
        lista->headerItem()->setTextAlignment(i, alineacion(c.alineacion));
        lista->setDataType(i, c.tipo == orv::TipoColumna::Fecha   ? ctDate
                              : c.tipo == orv::TipoColumna::Texto ? ctString
                                                                  : ctNumber);
    }
    // A flat list whose rows are selected whole, never edited, and drawn at one height.
    lista->setRootIsDecorated(false);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setUniformRowHeights(true);
}

// Reads each column's alignment back from the header item, so preparo_lista must have run on this
// list first.
void lleno_lista(TListViewEx *lista, const QList<factura::Fila> &filas, int totales)
{
    ::lleno_lista(lista, factura::filas_lista(filas));
    const int n = lista->topLevelItemCount();
    const int columnas = lista->columnCount();
    // Updates stay off while every cell is realigned row by row, and come back on once the loop
    // ends.
    lista->setUpdatesEnabled(false);
    for (int r = 0; r < n; ++r) {
        QTreeWidgetItem *item = lista->topLevelItem(r);
        for (int i = 0; i < columnas; ++i)
            item->setTextAlignment(i, Qt::Alignment(lista->headerItem()->textAlignment(i)));
        // With n = 10 and totales = 2, only rows 8 and 9 are marked; with totales = 0 no row is,
        // since r never reaches n.
        if (r >= n - totales)
            item->setData(0, kRolFilaTotal, true);
        // A row with a text only in its first cell (a line of dashes between
        // documents) is drawn across the row instead of cut in its column.
        bool sola = !item->text(0).isEmpty();
        for (int i = 1; sola && i < columnas; ++i)
            sola = item->text(i).isEmpty();
        item->setFirstColumnSpanned(sola);
    }
    lista->setUpdatesEnabled(true);
}
