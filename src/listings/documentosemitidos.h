// SPDX-License-Identifier: LicenseRef-Orvelina
// The documents issued in a period as the "Documentos emitidos" screen lists
// them, without the screen: the search's checks, the documents the
// document-listing query gives, filtered here by client, currency, CFE type,
// kind and annulment into rows, and the totals of each currency.
//
// The totals add what was listed and counts: an annulled document is listed
// when asked for but adds to no total, a proforma (number 0) is no invoice
// and adds to none either, and withholding receipts have no column.
// Electronic debit notes are stored with the invoices and charge the client
// as one does: "Ver facturas" lists them and they add to the invoices.
//
// The outputs take the list as shown with the totals under it (con_totales),
// built apart from the list: writing one leaves the list as it was.
#pragma once

#include "billing/reportes.h"
#include "common/dinero.h"
#include "entry/kitformulario.h"
#include "common/listado.h"
#include "efactura/ecoleccion.h"

#include <QDate>
#include <QHash>
#include <QMetaType>
#include <QStringList>
#include <functional>
#include <optional>

class Tipos_Doc_DGI;
class Tmonedas;

// The document a listed row stands for, carried by value under
// Qt::UserRole of the row's first column (nobody has to release it).
struct TDatos {
    QString codigo;    // the key (a receipt's number)
    QString tipoLetra; // "F", "D", "R", "C" or "G"
    int numero = 0;    // 0: a proforma
    bool anulado = false;
};
Q_DECLARE_METATYPE(TDatos)

// What the documents of one currency add up to.
class TTotal {
public:
    int moneda = 0;
    QString tipoCFE; // left empty by the listing
    Dinero totalFactura, totalRecibo, totalNotas;
};

class TTotales : public EColeccion<TTotal> {
public:
    TTotal *Add() { return add(); }
    TTotal *GetItem(int i) const { return get_item(i); }
    // The totals of that currency, appended at 0 the first time.
    TTotal *getMoneda(int moneda);
};

namespace emitidos {

// What the clerk chose on the screen.
struct Filtro {
    QDate desde, hasta; // invalid when the text is no date
    int cliente = 0;    // 0: every client
    int moneda = 0;     // 0: every currency
    QString tipo;       // a CFE type code ("R00" receipts); empty: every type
    bool facturas = true, recibos = true, notas = true, resguardos = false;
    bool anulados = false;
};

// The search's checks, in order: a kind chosen, both dates, Desde not after
// Hasta (equal dates pass).
std::optional<kit::Falla> chequeo(const Filtro &f);

struct Fila {
    QStringList textos; // Fecha, Numero, Tipo, Moneda, Cliente, Total
    TDatos datos;
};

} // namespace emitidos

class ListadoEmitidos {
public:
    ListadoEmitidos(Reportes &reportes, Tipos_Doc_DGI &tipos, Tmonedas &monedas);

    // docs emptied and filled with the documents of the period and kinds
    // (credit notes of the type only), latest first, then by type and
    // number descending. Nothing is asked without a kind.
    void busco(emitidos::documentos &docs, const emitidos::Filtro &f);

    // The documents of docs the filter keeps, in their order: date as
    // delivered, number (a proforma's key), type name ("PROFORMA - " before
    // a proforma's), currency sign, client name, total ("0.00"). totales is
    // emptied and gets what the rows add, by currency in order of first
    // appearance. avance(hechos, total) after each document of docs.
    QList<emitidos::Fila> filas(const emitidos::documentos &docs, const emitidos::Filtro &f, TTotales &totales,
                                const std::function<void(int hechos, int total)> &avance = {});

    // One row per currency of totales in order: its name, then the
    // invoices', receipts' and credit notes' totals with three decimals.
    QList<QStringList> filas_totales(const TTotales &totales);

    // The column headers of the two lists.
    static QStringList columnas();
    static QStringList columnas_totales();

private:
    QString nombre_tipo(const QString &tipo);
    QString signo(int moneda);

    Reportes &reportes_;
    Tipos_Doc_DGI &tipos_;
    Tmonedas &monedas_;
    QHash<QString, QString> nombresTipo_;
    QHash<int, QString> signos_;
};

// The list with the totals list under it, as the outputs write it: a blank
// row, a heading row and one row per currency, each of the two from the
// third column on ("Moneda", "Facturas", "Recibos", "Notas de Credito") and
// marked as a total row.
orv::Listado con_totales(orv::Listado documentos, const orv::Listado &totales);
