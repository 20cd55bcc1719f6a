// SPDX-License-Identifier: LicenseRef-Orvelina
// A listing screen's list from its column table and its rows: the headers
// with their widths and alignments, each column's kind for sorting and for
// the outputs (listadovista.h reads them back), every cell aligned as its
// column, and the total rows marked as such.
#pragma once

#include "billing/factura.h"
#include "common/listado.h"

#include <QList>

class TListViewEx;

void preparo_lista(TListViewEx *lista, const QList<orv::ColumnaListado> &columnas);

// Empties the list and fills it with the rows, each carrying its document;
// the last `totales` rows are total rows. A row with a text only in its
// first cell shows it across the row.
void lleno_lista(TListViewEx *lista, const QList<factura::Fila> &filas, int totales = 0);
