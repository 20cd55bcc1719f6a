// SPDX-License-Identifier: LicenseRef-Orvelina
// A listing to a spreadsheet in one call (see tceldas.h for how each text is
// written). Both return the path of the workbook written and opened; empty
// when the chosen program is none.
#pragma once

#include "common/listado.h"

#include <QString>
#include <QStringList>

// The title (bold) in the first row, the header lines (bold) from the third
// row on, an empty row, the column headers in the header style (bold, navy
// on silver) and the rows below. Bare whole numbers above 2147483647 and
// texts with leading zeros ("00123") are written as text so that codes keep
// every digit; an amount shown with cents or thousands separators stays a
// number however large. programa: -1 the stored choice, 0 or more that
// program.
QString ExportoListaAPlanilla(const orv::Listado &lista, const QStringList &cabeceras, const QString &titulo,
                              int programa = -1);

// The column headers in the header style in the first row, the rows below;
// whole numbers above 2147483647 are shown without decimals ("0").
QString ExportoListaSimpleAPlanilla(const orv::Listado &lista);
