// SPDX-License-Identifier: LicenseRef-Orvelina
// The HTML report of one or more lists: a page with a title, a subtitle or a
// few header lines, and one table per list that has rows, written into a
// new file of the temporary folder (UTF-8, its charset declared) and opened
// with the desktop's browser. Every text of the lists, titles and header
// lines is escaped, so a client named "A & B <SA>" shows as it is. The
// reports written are deleted when the program ends.
//
// Table kinds: 1 the full table (headers and every column, each aligned as
// its column); 2 a two-column summary (first and second column, no
// headers); 3 a three-column summary. Any other kind writes nothing.
#pragma once

#include "common/listado.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum TipoTablaHTML { kTablaCompleta = 1, kTablaDosColumnas = 2, kTablaTresColumnas = 3 };

// The report's path. tipos and titulos go with listas by position (a
// missing kind writes nothing, a missing title is empty). Raises EOrvError
// when the file cannot be written, or when asked to open it and nothing
// opens it.
QString GeneroReporteHTML(const QString &titulo, const QString &subtitulo, const QList<orv::Listado> &listas,
                          const QList<int> &tipos, const QStringList &titulos, bool abrir);

// The same with header lines in place of the subtitle: one row each;
// without lines (nullopt), one empty row.
QString GeneroReporteHTMLResguardos(const QString &titulo, const std::optional<QStringList> &lineas,
                                    const QList<orv::Listado> &listas, const QList<int> &tipos,
                                    const QStringList &titulos, bool abrir);
inline QString GeneroReporteHTMLRecibos(const QString &titulo, const std::optional<QStringList> &lineas,
                                        const QList<orv::Listado> &listas, const QList<int> &tipos,
                                        const QStringList &titulos, bool abrir)
{
    return GeneroReporteHTMLResguardos(titulo, lineas, listas, tipos, titulos, abrir);
}

// The reports this run has written so far; deletes them (what the end of
// the program does too).
QStringList reportes_temporales();
void borro_reportes_temporales();
// A report written elsewhere joins them: its viewer reads it while the
// program runs, and it goes when the program ends.
void agrego_reporte_temporal(const QString &ruta);
