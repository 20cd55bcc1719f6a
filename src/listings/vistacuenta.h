// SPDX-License-Identifier: LicenseRef-Orvelina
// The lists of the client-account screens (statement, balances, receipts on
// account): typed columns with their widths and alignment, and rows put in
// as the billing layer computes them, each cell aligned like its column.
#pragma once

#include "entry/tlistviewex.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

namespace cuenta_vista {

struct Columna {
    QString titulo;
    int ancho = 0;
    Qt::Alignment alineacion = Qt::AlignLeft;
    TColumnType tipo = ctString;
};

// A report-style list of whole rows, never edited in place, with those
// columns (the header aligned like its column, which the outputs follow).
void columnas(TListViewEx *lista, const QList<Columna> &columnas);

// Empties the list and fills it with the rows; row i carries i under
// Qt::UserRole of its first column.
void lleno(QTreeWidget *lista, const QList<QStringList> &filas);

// The position a row was filled at; -1 for none.
int posicion(const QTreeWidgetItem *item);

// A label with its name and text naming that control (its buddy).
QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, QWidget *control);

} // namespace cuenta_vista
