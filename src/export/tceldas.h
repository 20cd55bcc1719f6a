// SPDX-License-Identifier: LicenseRef-Orvelina
// A spreadsheet built cell by cell and handed to the clerk as an .xlsx
// workbook, opened with the desktop's program for it (Excel, LibreOffice
// Calc, ...). A caller places cells, sets their look, and shows the set:
//
//     TCeldas celdas;
//     TCelda &c = celdas.CeldaXColumnaFila(0, 0);
//     c.Contenido = "Importe";
//     c.TextoNegrita = true;
//     c.TextoColor = clNavy;
//     celdas.CeldaXColumnaFila(0, 1).Contenido = "1,234.50";
//     celdas.MuestroPlanilla();
//
// How a cell's text is written (widget-free, libxlsxwriter):
// - a Formula is written as a formula, Excel's notation ("=SUM(A1:A3)");
// - formato "@" writes the text as text (codes, leading zeros);
// - a text that reads as a date in the process's short date format (and
//   any with formato "dd/mm/aaaa", the day first) becomes a date cell shown
//   "dd/mm/yyyy"; with formato "dd/mm/aaaa" a text that is no date stays
//   text;
// - a text that reads as a number as the lists show it ("1,234.50",
//   "-20", "0.50") becomes a number, shown with the same decimals and
//   grouping unless formato says otherwise (a whole number of twelve
//   digits or more, such as a RUT, "0", so that it never shows in exponent
//   form). A whole part with leading zeros ("00123") and numbers of more
//   than 15 significant digits (a spreadsheet number keeps no more) stay
//   text, formatted "@", so that no digit is lost;
// - anything else is text, as it is (blanks around trimmed).
// Colours are the platform's colour values (red in the low byte, clNavy is
// 0x800000); 0 means not set, so black cannot be asked for as a fill or font
// colour. Each border side that is on is drawn, in BordeColor (0: black)
// with the weight BordeAncho (1 hairline, 0 or 2 thin, 3 medium, 4 or more
// thick). AnchoColumna is in characters, AltoFila in points.
//
// The program to open it with (Tipo, 0 Microsoft Excel, 1 OpenOffice) is a
// stored choice: the CFG setting PLANILLA/TIPO, else the per-program value
// "tipo_planilla". Both are opened through the desktop's association for
// .xlsx; a Tipo other than 0 or 1 shows nothing.
#pragma once

#include "common/listado.h"

#include <QString>
#include <QStringList>
#include <deque>

using TColor = quint32;
constexpr TColor clNavy = 0x800000;
constexpr TColor clSilver = 0xC0C0C0;

class TCelda {
public:
    void inicializo();
    // The four borders, weight 2.
    void TodosLosBordes();
    // Six upper-case hexadecimal digits red, green, blue: clNavy gives "000080".
    static QString Color2Hex(TColor color);

    int Hoja = 0;
    QString NombreHoja; // carried; the sheets are named "Hoja1", "Hoja2", ...
    int Columna = 0;
    int Linea = 0;
    TColor Color = 0;
    QString Contenido;
    int TextoTamano = 0;
    bool TextoNegrita = false;
    TColor TextoColor = 0;
    QString Formula;
    TColor BordeColor = 0;
    int BordeAncho = 0;
    bool BordeArriba = false;
    bool BordeAbajo = false;
    bool BordeDerecha = false;
    bool BordeIzquierda = false;
    double AnchoColumna = 0;
    double AltoFila = 0;
    QString formato;
};

class TCeldas {
public:
    // Chooses the program (see above).
    TCeldas();

    int Tipo = 0;

    // The program names by Tipo: "0=Microsoft Excel", "1=OpenOffice".
    static QStringList ProgramasPlanilla();

    // Appends an initialised cell. References stay valid while the set lives.
    TCelda &Add();
    int Count() const { return int(celdas_.size()); }
    TCelda &GetItem(int indice) { return celdas_.at(size_t(indice)); }
    const TCelda &GetItem(int indice) const { return celdas_.at(size_t(indice)); }
    void SetItem(int indice, const TCelda &celda) { celdas_.at(size_t(indice)) = celda; }

    // The first cell added at that place; nullptr when none.
    TCelda *get_celdaXColumnaFila(int columna, int fila);
    // That cell, or a new empty one there.
    TCelda &CeldaXColumnaFila(int columna, int fila);
    // The format of every cell of the column below row 0.
    void formatoPorColumna(int columna, const QString &formato);

    // The list: its column headers in row 0, its rows below.
    void CargoXListView(const orv::Listado &lista);
    // The same from row `fila` and column `columna` on.
    void CargoXListViewEx(const orv::Listado &lista, int fila, int columna);

    // Writes the workbook into the clerk's documents folder and opens it;
    // the file's path (empty when Tipo names no program). Raises EOrvError
    // when the file cannot be written or nothing opens it.
    QString MuestroPlanilla();
    QString CreoPlanillaXLS();
    QString CreoPlanillaOO();
    // Writes carpeta + "/" + nombre + ".xlsx" (replacing it), without
    // opening it; the path.
    QString GuardoPlanillaEnCarpeta(const QString &carpeta, const QString &nombre);
    // Writes the workbook to that path. Raises EOrvError when it cannot.
    void escribo_xlsx(const QString &ruta) const;

    // No program is looked for on this system: the desktop's association
    // decides, and Tipo keeps its value.
    void Detector();

private:
    QString muestro();

    std::deque<TCelda> celdas_;
};

// The folder where shown spreadsheets are written: the clerk's documents
// folder (the home folder when there is none), created when missing.
QString carpeta_planillas();
