// SPDX-License-Identifier: LicenseRef-Orvelina
// A row of the register of electronic documents (DGI00002): one CFE number,
// the billing document it belongs to and what the service answered for it.
// The numbering claims a number by inserting its row; the envelope fills in
// the answer, or registers a number it was given. Both write the row through
// this one binding.
#pragma once

#include "data/campos.h"

#include <QString>
#include <QStringList>

class TImpQuery;

struct RegistroCFE {
    QString TipoCFE; // the type the CFE is posted as
    QString serie;
    int numero = 0;
    QString fecha;     // the issue date, "yyyyMMdd"
    QString estado;    // "IN" until the service tells another state
    QString TipoDoc;   // the document's kind letter (letra_registro)
    int CodigoDoc = 0; // the document's key in its own table; 0 for none
    QString CodSeg;    // the security code
    QString Link;
    QString CaeId; // the CAE the number belongs to
    int CaeDesde = 0;
    int CaeHasta = 0;
    QString CaeVenc; // the CAE's last valid day, "yyyy-MM-dd"

    Campos campos();
    // The claim's share of the row: what the service answers (the date of
    // the CFE, the security code and the link) stays empty until it comes.
    Campos campos_reclamo();
};

// The first row the where lines find, its texts trimmed; false, the row left
// as it was, when none.
bool cargo_registro(TImpQuery &q, RegistroCFE &r, const QStringList &donde);
