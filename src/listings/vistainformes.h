// SPDX-License-Identifier: LicenseRef-Orvelina
// The lists of the commission, due-date and balance screens: a typed list
// view (TListViewEx) made from a listing's columns (header, kind, width,
// alignment) and filled from its rows; a total row carries kRolFilaTotal so
// that the outputs know it.
#pragma once

#include "common/listado.h"

class QWidget;
class TListViewEx;

// A report-style list with the listing's columns: whole rows selected,
// sorted by a click on a header.
TListViewEx *vista_informe(QWidget *padre, const char *nombre, const orv::Listado &columnas);

// Empties the list and shows the listing's rows.
void lleno_vista(TListViewEx *vista, const orv::Listado &lista);
