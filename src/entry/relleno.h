// SPDX-License-Identifier: LicenseRef-Orvelina
// The one place that puts rows into widgets: the data objects return combo
// items and list rows (common/filas.h), and the forms show them with these.
//
//     lleno_combo(ui.moneda, og.monedas->cargo_combo());
//     lleno_lista(ui.lista, og.clientes->cargo_lv_factura());
#pragma once

#include "common/filas.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Empties the combo (when the list says so) and adds the items, each with its
// code under Qt::UserRole; then selects the only item or none, as the list
// says. Without emptying, the current item stays selected.
void lleno_combo(QComboBox *combo, const orv::ListaCombo &items);

// Adds one row: its texts, its check box and its data under Qt::UserRole of
// column 0.
QTreeWidgetItem *agrego_fila(QTreeWidget *lista, const orv::FilaLista &fila);
// Adds the rows after those the list has.
void agrego_filas(QTreeWidget *lista, const orv::FilasLista &filas);
// Empties the list and fills it with the rows.
void lleno_lista(QTreeWidget *lista, const orv::FilasLista &filas);

// Puts the completion of what was typed in the box, the completed part
// selected so that typing goes on over it; nothing without one.
void completo_edicion(QLineEdit *edit, const std::optional<QString> &hallado);
