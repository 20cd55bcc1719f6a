// SPDX-License-Identifier: LicenseRef-Orvelina
// The tax authority's listing: the invoices, debit notes and credit notes of
// a period, one padded row per document (or per document line), written as
// "DGI.txt" (columns joined by " - ") or "DGI.CSV" (joined by ";") in
// the ANSI code page (Windows-1252) with CR LF line ends, in the temporary
// folder, and opened.
//
// One object lives for the process (the start-up factory makes it); each
// run empties its documents and fills them again (listadodgi.h), and its
// columns keep their positions between runs:
//
//     TDGIFacturas &l = ...;
//     cargo_listado_dgi(l, q, ...);                  // documents and positions
//     const QString archivo = l.listado(0, false);   // written and opened
//
// Amounts are exact (Dinero); a document or line is written only when its
// amount is above 0.
#pragma once

#include "common/dinero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

// The collection/item pair of the listing: `add` appends a fresh item,
// `get_item` reads by position from 0 (null outside), and the items can be
// put in a stable order.
template <class T>
class ColeccionDGI {
public:
    ColeccionDGI() = default;
    ColeccionDGI(const ColeccionDGI &) = delete;
    ColeccionDGI &operator=(const ColeccionDGI &) = delete;

    T *add()
    {
        items_.push_back(std::make_unique<T>());
        return items_.back().get();
    }
    T *get_item(int i) const { return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr; }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    void Delete(int i)
    {
        if (i >= 0 && i < Count())
            items_.erase(items_.begin() + i);
    }
    template <class Menor>
    void ordeno(Menor menor)
    {
        std::stable_sort(items_.begin(), items_.end(),
                         [&menor](const std::unique_ptr<T> &a, const std::unique_ptr<T> &b) { return menor(*a, *b); });
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// One output column.
class TDGICampo {
public:
    QString titulo;       // heading text
    QString nombre;       // the column's key
    int orden = 0;        // output position; 0: not written
    int largo = 0;        // width in characters
    bool detalle = false; // left out of the per-document listing
    int alineado = 0;     // 1 right, -1 left, 0 centred

    // The value padded to the width by the column's alignment (centred:
    // blanks alternately before and after, the first before); a value as
    // wide or wider stays as it is, never cut.
    QString texto_del_campo(const QString &valor) const;
    // The heading padded to the width the centred way, whatever the
    // alignment.
    QString titulo_del_campo() const;
};

class TDGICampos : public ColeccionDGI<TDGICampo> {
public:
    // The column of that key (case ignored; the last when several match);
    // null when none.
    TDGICampo *get_campo(const QString &nombre) const;
    // Sets the position of the column of that key and sorts the columns
    // again; nothing when there is no such column.
    void seteo_orden(const QString &nombre, int orden);
    // By position, columns of equal position keeping their order (unwritten
    // columns, position 0, first).
    void ordenar_campos();
};

// One line of a document.
class TDGIFacturaItem {
public:
    QString descripcion;
    QString DescConcepto;
    int concepto = 0; // billing concept code
    Dinero importe;   // with its VAT
    Dinero iva;
};

class TDGIFacturaItems : public ColeccionDGI<TDGIFacturaItem> {};

// One document.
class TDGIFactura {
public:
    enum Tipo { Factura = 1, NotaCredito = 3, NotaDebito = 4 };

    QString rut;
    QString cliente;
    QString Numero;
    QDate fecha;
    Dinero importe;
    Dinero iva;
    int moneda = 0;      // ISO 4217 numeric code
    QString siglaMoneda; // its ISO letters ("EUR"), when known
    int tipo = Factura;
    TDGIFacturaItems items;

    // The concept of the line with the largest amount (the first of equal
    // ones); 0 when no line has an amount above 0.
    int concepto_mayor_valor() const;
    // That line's concept description; empty when none.
    QString Desc_concepto_mayor_valor() const;

private:
    const TDGIFacturaItem *mayor_valor() const;
};

class TDGIFacturas : public ColeccionDGI<TDGIFactura> {
public:
    // No documents, and the ten columns at their default positions.
    TDGIFacturas();

    // Documents by date, and on one date invoices before credit notes
    // before debit notes; otherwise in the order they were added.
    void ordenar();

    // The lines of the file: the heading, then a row per document (a row
    // per line with detalle). tipo 0: " - " between columns, 1: ";", where
    // a value holding ";" or a double quote goes between double quotes.
    // Line breaks and other control characters in a value become blanks.
    QStringList lineas(int tipo, bool detalle);

    // Writes the lines in the ANSI code page with CR LF line ends as
    // "DGI.txt" (tipo 0) or "DGI.CSV" (tipo 1) in the folder (the temporary
    // folder when none is given), replacing an earlier file, and opens it
    // with the desktop's program. The file's path. A file that cannot be
    // written raises EOrvError and nothing is opened.
    QString listado(int tipo, bool detalle, const QString &carpeta = QString());

    // The file name of a kind: "DGI.txt" or "DGI.CSV".
    static QString nombre_archivo(int tipo);

    TDGICampos Campos;

private:
    QString fila(const TDGIFactura &d, const TDGIFacturaItem *linea, const QList<const TDGICampo *> &columnas,
                 const QString &separador) const;
};

// The text of one document kind in the listing: "FACTURA", "NOTA CREDITO",
// "NOTA DEBITO".
QString tipo_documento_dgi(int tipo);
