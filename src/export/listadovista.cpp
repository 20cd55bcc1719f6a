// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/listadovista.h"

#include "entry/tlistviewex.h"

#include <QTreeWidget>

orv::Listado listado_de_vista(const QTreeWidget *vista)
{
    orv::Listado l;
    // For a plain QTreeWidget the cast gives null, and every column is Texto.
    const auto *ex = qobject_cast<const TListViewEx *>(vista);
    const QTreeWidgetItem *cabecera = vista->headerItem();
    const int columnas = vista->columnCount();
    for (int i = 0; i < columnas; ++i) {
        orv::TipoColumna tipo = orv::TipoColumna::Texto;
        if (ex && ex->DataType(i) == ctNumber)
            tipo = orv::TipoColumna::Importe;
        else if (ex && ex->DataType(i) == ctDate)
            tipo = orv::TipoColumna::Fecha;
        const int alineado = cabecera->textAlignment(i);
        orv::Alineacion a = orv::Alineacion::Izquierda;
        // Right is tested before centre. Any other alignment, justify included, is exported as
        // left.
        if (alineado & Qt::AlignRight)
            a = orv::Alineacion::Derecha;
        else if (alineado & Qt::AlignHCenter)
            a = orv::Alineacion::Centro;
        l.agrego_columna(cabecera->text(i), tipo, a, vista->columnWidth(i));
    }
    // Only top-level items are read; child items are not exported.
    for (int r = 0; r < vista->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = vista->topLevelItem(r);
        QStringList textos;
        for (int i = 0; i < columnas; ++i)
            textos << item->text(i);
        l.agrego_fila(textos, item->data(0, kRolFilaTotal).toBool());
        // last() is the row agrego_fila just appended. Any brush on column 0 marks the row
        // apartada, whatever its colour.
        l.filas.last().apartada = item->background(0).style() != Qt::NoBrush;
    }
    return l;
}
