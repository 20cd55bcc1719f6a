// SPDX-License-Identifier: LicenseRef-Orvelina
// Small pieces the entry forms share: edits that keep their text in upper
// case, read-only totals, document lists with their menus, and amounts
// written in a fixed width as the lists show them.
#pragma once

#include "common/dinero.h"
#include "entry/mensajes.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

// An edit with its name whose typed text turns to upper case (the cursor
// stays where it was); largo > 0 limits its length.
QLineEdit *edit_mayusculas(QWidget *padre, const char *nombre, int largo = 0);

// Shows a stored text in a box that takes only what its column holds. A
// longer one (kept by an older release, whose box took more, on an engine
// that does not check the width) widens the box for it, so that accepting
// the dialog unchanged does not cut it.
void muestro_guardado(QLineEdit *e, const QString &texto);

// The addenda memo after the choices (client, currency, type) proposed
// other lines: the lines proposed before give way to those proposed now,
// and what the clerk wrote beside them stays. The memo changes only when
// the proposal does; `propuestaAnterior` becomes the new proposal.
void repongo_adenda(QPlainTextEdit *adenda, QStringList &propuestaAnterior, const QStringList &propuesta);

// A read-only amount, right-aligned (totals).
QLineEdit *importe_de(QWidget *padre, const char *nombre);

// A document's list: its columns, whole rows chosen one at a time, never
// edited in place, its menu on a right click.
QTreeWidget *lista_de(QWidget *padre, const char *nombre, const QStringList &cabeceras);
// The row the clerk selected (its position); -1 when none.
int fila_elegida(const QTreeWidget *lista);
// The menu of a list, with its commands, shown where the clerk clicks.
QMenu *menu_de(QTreeWidget *lista, const char *nombre);

// A list's commands for the clerk who does not right-click: each action on
// its key while the list has the focus (the menu shows the key beside the
// command), and the menu itself on Shift+F10 as on the menu key.
void teclas_de_lista(QTreeWidget *lista, QMenu *menu, std::initializer_list<std::pair<QAction *, QKeySequence>> teclas);
// A combo whose choice moves the focus on to another box. The move is for a
// choice made in its open list: an arrow or a letter pressed on the closed
// combo (the clerk going through it) leaves the focus in the combo, or the
// next arrow, or the rest of the name typed to find an item, would end up in
// the other box and the combo would keep the item passed on the way. Call
// once when the form is made; elegido_en_lista then tells, in the choice's
// handler, whether to move on.
void vigilo_eleccion(QComboBox *combo);
bool elegido_en_lista(const QComboBox *combo);

// A double click anywhere in the list runs doble: on a row, that row is the
// one chosen; on the blank below the rows, none is.
void doble_clic_de_lista(QTreeWidget *lista, std::function<void()> doble);

// The amount with that many decimals, right-aligned to the width with
// blanks and never cut ("    600.00" for 600 in 10 with 2).
QString ancho_fijo(const Dinero &valor, int ancho, int decimales);

// A handler for a control's signal: a failure it raises is shown in an error
// box and the form goes on, since nothing may leave the toolkit's event loop
// by an exception.
template <class F>
auto manejador(F f)
{
    return [f]() { muestro_error_y_sigo(QString(), f); };
}
