// SPDX-License-Identifier: LicenseRef-Orvelina
// The addenda rules of the e-invoicing configuration (tables DGI00014 and
// DGI00015): free text lines printed and sent with a CFE, chosen by CFE type,
// currency, receiver's country and payment (efactConfig::seteo_Adenda).
// A rule's text is stored as its lines joined by CR LF, trimmed, CR written
// "&#13;" and LF "&#10;", in pieces of 200 characters.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "efactura/ecoleccion.h"

#include <QString>
#include <QStringList>
#include <functional>

class TImpQuery;
class Tipos_Doc_DGI;

struct TAdenda {
    int codigo = 0; // position in the list when last saved; key of its text rows
    QString tipo;   // CFE type code; blank: any type
    int moneda = 0; // currency code; 0: any
    int pais = 0;   // receiver's country code; 0: any
    int pago = 0;   // 1 cash, 2 credit; 0 or -1: any
    QStringList texto;

    // Its row of DGI00014.
    Campos campos();
};

class TAdendas : public EColeccion<TAdenda> {
public:
    // Reloads the rules (the table's own order) and their texts.
    void cargo(TImpQuery &cons);
    // Rewrites both tables from the list (codes become 0, 1, ...) in one
    // transaction: a failure part way raises and keeps the old rules.
    void salvo(TImpQuery &cons);
    // Caption: the type's name, or "---" for any type; sub-items: currency,
    // country ("---" for 0 or below) and "Contado", "Credito" or "---". The
    // row's data is its position.
    orv::FilasLista cargo_lv(Tipos_Doc_DGI &tipos, const std::function<QString(int)> &nombreMoneda,
                             const std::function<QString(int)> &nombrePais) const;

    // The text as stored (before cutting) and back.
    static QString codifico_texto(const QStringList &lineas);
    static QStringList decodifico_texto(const QString &texto);
};
