// SPDX-License-Identifier: LicenseRef-Orvelina
// The rules of the totals report, without the form: the sum and average of
// each numeric column of a list, and the report's lists once the clerk has
// chosen which fields to print and which sums and averages to show.
//
// A numeric column is read as it is shown ("1,234.50", "-20"): total rows,
// blank rows and blank cells are left out (they are neither summed nor
// counted). A cell that reads as no number makes the column's sum and
// average 0, shown as a dash. The average of a column without numbers shows
// a dash too.
#pragma once

#include "common/dinero.h"
#include "common/listado.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CampoTotales {
    QString titulo;
    orv::Alineacion alineacion = orv::Alineacion::Izquierda;
    bool numerico = false;
    Dinero suma;
    Dinero promedio;
    int cantidad = 0;  // the cells summed
    QString textoSuma; // "#,##0.00", zero as "-"
    QString textoPromedio;
    bool listado = true;      // printed in the report
    bool mostrarSuma = false; // numeric fields only
    bool mostrarPromedio = false;
};

// One field per column of the list; numericas names the numeric columns by
// their header (case ignored). Sums and averages start hidden.
QList<CampoTotales> campos_totales(const orv::Listado &lista, const QStringList &numericas);

// An amount as "#,##0.00;;-" writes it with the process's separators:
// "1,234.50", "-1,234.50", "-" for zero.
QString texto_total(const Dinero &importe);

// The lists of the report: the listed fields of every row (with a first
// column "#" numbering the rows that are neither totals nor blank when
// numeroRegistro),
// the shown sums and the shown averages (field, value).
struct ListasTotales {
    orv::Listado impresion;
    orv::Listado totales;
    orv::Listado promedios;
};
ListasTotales listas_totales(const orv::Listado &lista, const QList<CampoTotales> &campos, bool numeroRegistro);

// Writes the report (reportehtml.h) with the main table and, when any sum or
// average is shown, the tables "TOTALES" and "PROMEDIOS"; its path.
QString escribo_reporte_totales(const QString &titulo, const QString &subtitulo, const orv::Listado &lista,
                                const QList<CampoTotales> &campos, bool numeroRegistro, bool abrir);
