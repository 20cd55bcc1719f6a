// SPDX-License-Identifier: LicenseRef-Orvelina
// The CAE ranges of the e-invoicing configuration (table DGI00005): for each
// CFE type and series, the numbers the tax authority granted under one CAE
// code and the days between which they may be used. The settings screen
// edits the list; the configuration loads and saves it; the numbering reads
// the table directly.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "efactura/ecoleccion.h"

#include <QString>
#include <QStringList>

class TImpQuery;
class Tipos_Doc_DGI;

struct TCae {
    int id = 0;    // position in the list when last saved (0, 1, ...)
    QString idDGI; // the authority's CAE code
    QString serie;
    int nroInicio = 0;
    int nroFin = 0;
    QString tipoDocumento;    // CFE type code
    QString fechaInicio;      // first valid day, "yyyyMMdd"
    QString fechaVencimiento; // last valid day, "yyyyMMdd"
    int activo = 0;           // 1 when not yet expired when taken in (shown as the row's icon)

    // Empty when the CFE can carry the range: both numbers from 1 to
    // 9,999,999 (the schema's seven digits), the first not above the last;
    // otherwise why not, for the clerk.
    QString error_rango() const;

    // Its row of DGI00005.
    Campos campos();
};

class TCaes : public EColeccion<TCae> {
public:
    // Reloads the list from DGI00005, by type and then last valid day. A
    // stored range the CFE cannot carry is left out, its reason kept in
    // rechazos.
    void cargo(TImpQuery &cons);
    // Appends a range (typed by the clerk, read from the authority's CAE
    // file or from the service's list); refused, the list as it was, with
    // the reason returned. Empty when added.
    QString agrego(const TCae &cae);
    // Rewrites DGI00005 from the list (ids become 0, 1, ...) in one
    // transaction: a failure part way raises and keeps the old rows. Then
    // enters each range's type in the catalogue when it is missing. A range
    // the CFE cannot carry raises before anything is written.
    void salvo(TImpQuery &cons, Tipos_Doc_DGI *tipos);
    // The settings list: caption idDGI; sub-items serie, the two numbers
    // right-aligned in 7, tipoDocumento, the two dates as dd/MM/yyyy. Each
    // row's data is its id.
    orv::FilasLista cargo_lv() const;

    // The second seeding of the catalogue: inserts the one known row of that
    // type code; other codes and a failed insert do nothing.
    static void agrego_tipos_de_documentos_DGI(const QString &tipoDocumento, TImpQuery &Cons);

    // Why the ranges of the last cargo were left out, one line each.
    QStringList rechazos;
};
