// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/vistainformes.h"

#include "entry/kitformulario.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"

#include <QHeaderView>

namespace {

Qt::Alignment alineacion(orv::Alineacion a)
{
    // Any value other than Derecha or Centro falls to the left. Every case adds vertical centring.
    switch (a) {
    case orv::Alineacion::Derecha:
        return Qt::AlignRight | Qt::AlignVCenter;
    case orv::Alineacion::Centro:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

TColumnType tipo(orv::TipoColumna t)
{
    // Importe and Entero both map to ctNumber, Fecha to ctDate, and everything else to ctString.
    switch (t) {
    case orv::TipoColumna::Importe:
    case orv::TipoColumna::Entero:
        return ctNumber;
    case orv::TipoColumna::Fecha:
        return ctDate;
    default:
        return ctString;
    }
}

} // namespace

TListViewEx *vista_informe(QWidget *padre, const char *nombre, const orv::Listado &columnas)
{
    auto *v = kit::control<TListViewEx>(padre, nombre);
    QStringList titulos;
    for (const orv::ColumnaListado &c : columnas.columnas)
        titulos << c.titulo;
    v->setHeaderLabels(titulos);
    v->setRootIsDecorated(false);
    v->setAllColumnsShowFocus(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setUniformRowHeights(true);
    for (int i = 0; i < columnas.columnas.size(); ++i) {
        const orv::ColumnaListado &c = columnas.columnas[i];
        v->setDataType(i, tipo(c.tipo));
        // lleno_vista copies this header alignment to each cell of the column.
        v->headerItem()->setTextAlignment(i, alineacion(c.alineacion));
        // A width of 0 or less keeps the view's default width for that column.
        if (c.ancho > 0)
            kit::ancho_columna(v, i, c.ancho);
    }
    v->setColumnSorted(true);
    return v;
}

void lleno_vista(TListViewEx *vista, const orv::Listado &lista)
{
    // Painting is off while the view is emptied and refilled, and the items go in with a single
    // addTopLevelItems call.
    vista->setUpdatesEnabled(false);
    vista->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(lista.filas.size());
    const QTreeWidgetItem *cabecera = vista->headerItem();
    for (const orv::FilaListado &f : lista.filas) {
        auto *item = new QTreeWidgetItem;
        // The view's column count decides the cells. QList::value gives an empty text when a row
        // has fewer texts, and extra texts are dropped.
        for (int i = 0; i < vista->columnCount(); ++i) {
            item->setText(i, f.textos.value(i));
            item->setTextAlignment(i, Qt::Alignment(cabecera->textAlignment(i)));
        }
        // Only total rows carry kRolFilaTotal, and only on column 0. Other rows have no data under
        // that role.
        if (f.total)
            item->setData(0, kRolFilaTotal, true);
        items << item;
    }
    vista->addTopLevelItems(items);
    vista->setUpdatesEnabled(true);
}
