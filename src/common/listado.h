// SPDX-License-Identifier: LicenseRef-Orvelina
// A list as the screens show it, without a widget: column headers, each with
// the kind of value it holds and its alignment, and rows of the texts as
// shown (amounts with their separators, dates in the short date format).
// A listing query returns one; the list view, the spreadsheet, the HTML
// report and the totals report each take it.
//
//     orv::Listado l;
//     l.agrego_columna("Fecha", orv::TipoColumna::Fecha);
//     l.agrego_columna("Importe", orv::TipoColumna::Importe, orv::Alineacion::Derecha);
//     l.agrego_fila({"05/11/2024", "1,234.50"});
//     l.agrego_fila({"", "1,234.50"}, true);   // a total row
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

enum class TipoColumna { Texto, Importe, Fecha, Entero };
enum class Alineacion { Izquierda, Derecha, Centro };

struct ColumnaListado {
    QString titulo;
    TipoColumna tipo = TipoColumna::Texto;
    Alineacion alineacion = Alineacion::Izquierda;
    int ancho = 0; // in pixels as the list shows it; 0: not given
};

struct FilaListado {
    QStringList textos; // one per column; a missing one reads as empty
    bool total = false; // a total or subtotal row, not one of the listed items
    bool apartada = false; // painted apart in its list (an annulled document among live ones)
};

// The grey the outputs paint a row painted apart with (0xRRGGBB, the same
// read as blue-green-red): the border of an active window, which the lists
// show annulled documents in.
inline constexpr int kGrisApartada = 0xB4B4B4;

struct Listado {
    QList<ColumnaListado> columnas;
    QList<FilaListado> filas;

    void agrego_columna(const QString &titulo, TipoColumna tipo = TipoColumna::Texto,
                        Alineacion alineacion = Alineacion::Izquierda, int ancho = 0);
    void agrego_fila(const QStringList &textos, bool total = false);

    // The text of a cell; empty when the row has none there.
    QString texto(int fila, int columna) const;
    // True when every text of the row is blank.
    bool en_blanco(int fila) const;
    // The first column with that header (case ignored); -1 when none.
    int columna(const QString &titulo) const;
};

} // namespace orv
