// SPDX-License-Identifier: LicenseRef-Orvelina
// What a combo box or a list view shows, without the widget: the data objects
// return these, and the forms hand them to the fillers of entry/relleno.h.
//
//     orv::ListaCombo l;                       // a combo's items
//     l.agrego("Montevideo", 12);              // text and its code
//     orv::FilasLista f;                       // a list view's rows
//     f << orv::FilaLista{{"12", "Montevideo"}};
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orv {

struct ItemCombo {
    QString texto;
    QVariant codigo; // the item's data under Qt::UserRole; invalid for none
};

struct ListaCombo {
    QList<ItemCombo> items;
    bool limpiar = true;         // the combo is emptied first
    bool seleccionUnica = false; // with limpiar: its only item selected, else none

    void agrego(const QString &texto, const QVariant &codigo = QVariant()) { items << ItemCombo{texto, codigo}; }
    // The texts in order (what a test or a list compares).
    QStringList textos() const;
    // The code of the item with that text; invalid when none has it.
    QVariant codigo_de(const QString &texto) const;
};

// A row's check box: ticked, unticked or not shown.
enum class Marca { Ninguna, Tildada, SinTildar };

struct FilaLista {
    QStringList textos; // the caption, then the sub-items
    Marca marca = Marca::Ninguna;
    QVariant dato;                          // carried under Qt::UserRole of column 0; invalid for none
    QList<QPair<int, QVariant>> roles = {}; // more data of column 0, each under its role
};
using FilasLista = QList<FilaLista>;

// The captions (first texts) of the rows in order.
QStringList titulos(const FilasLista &filas);

} // namespace orv
