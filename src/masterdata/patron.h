// SPDX-License-Identifier: LicenseRef-Orvelina
// What every data object does for the lists and combos of the forms, written
// once: combo items and list rows read from a result set, and completion
// while typing. The statements themselves are data/sentencias.h's; the forms
// show the rows with entry/relleno.h.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

namespace patron {

// Combo boxes. Codes travel as the item's data under Qt::UserRole.
struct FormaCombo {
    explicit FormaCombo(QString texto) : campoTexto(std::move(texto)) {}
    // The column carried as the item's (integer) code.
    FormaCombo &codigo(QString campo)
    {
        campoCodigo = std::move(campo);
        return *this;
    }
    FormaCombo &sin_limpiar()
    {
        limpiar = false;
        return *this;
    }
    FormaCombo &item_vacio()
    {
        itemVacio = true;
        return *this;
    }
    FormaCombo &omitir_vacios()
    {
        omitirVacios = true;
        return *this;
    }
    FormaCombo &en_mayusculas()
    {
        mayusculas = true;
        return *this;
    }
    FormaCombo &seleccion_unica()
    {
        seleccionUnica = true;
        return *this;
    }

    QString campoTexto;          // column shown
    QString campoCodigo;         // column carried as the item's code; empty = none
    bool limpiar = true;         // empty the combo first
    bool itemVacio = false;      // one blank item before the rows
    bool omitirVacios = false;   // skip rows whose text is empty (as agrego_item_combo)
    bool mayusculas = false;     // show the text in upper case
    bool seleccionUnica = false; // select the item when it is the only one
};
// The combo's items from the rows the lines select; entry/relleno.h fills
// the combo with them.
orv::ListaCombo lista_combo(TImpQuery &q, const QStringList &lineas, const FormaCombo &forma);

// List views: an item with its caption and sub-items; the check box ticked,
// unticked or not shown.
using orv::Marca;
// Every row of the result set as one row: the function reads the current
// row's caption and sub-items, or nothing to leave the row out.
orv::FilasLista filas_lista(TImpQuery &q, const QStringList &lineas,
                            const std::function<std::optional<QStringList>()> &fila, Marca marca = Marca::Ninguna);
// The same with caption and sub-items read from the named columns.
orv::FilasLista filas_lista(TImpQuery &q, const QStringList &lineas, const QStringList &campos,
                            Marca marca = Marca::Ninguna);

// Text matching that behaves alike on every engine: a prefix or a fragment,
// compared without regard to case, and "%" or "_" typed by the clerk being
// plain characters.
bool empieza_con(const QString &valor, const QString &prefijo);
bool contiene(const QString &valor, const QString &fragmento);
// Only the letters a to z in upper case: accented letters stay as typed.
QString mayusculas_ascii(QString texto);
// Completion while typing: the first value of the column (in the rows the
// lines select, in their order) that begins with the edit box's text becomes
// its text, with the completed part selected so that typing goes on over it.
// completado gives that value for the typed text (nothing when the text is
// empty or no value begins with it); entry/relleno.h puts it in the box.
std::optional<QString> completado(TImpQuery &q, const QStringList &lineas, const QString &campo,
                                  const QString &tecleado);

} // namespace patron
