// SPDX-License-Identifier: LicenseRef-Orvelina
// The rows a list view shows, as a widget-free list (common/listado.h), for
// the spreadsheet, the HTML report and the totals report. A TListViewEx
// gives each column its kind (numbers are amounts, dates are dates); the
// header's alignment gives the column's. A screen marks a total row by
// setting kRolFilaTotal (entry/tlistviewex.h) to true on column 0 of its
// item; a row the list paints with a background of its own is apartada.
#pragma once

#include "common/listado.h"
#include "entry/tlistviewex.h"

class QTreeWidget;

orv::Listado listado_de_vista(const QTreeWidget *vista);
