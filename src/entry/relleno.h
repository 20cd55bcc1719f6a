// SPDX-License-Identifier: LicenseRef-Orvelina
// The one place that puts rows into widgets: the data objects return combo
// items and list rows (common/filas.h), and the forms show them with these.
//
//     lleno_combo(ui.moneda, og.monedas->cargo_combo());
//     lleno_lista(ui.lista, og.clientes->cargo_lv_factura());
#pragma once

#include "common/filas.h"

#include <QElapsedTimer>
#include <chrono>
#include <optional>

class QComboBox;
class QLineEdit;
class QProgressBar;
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

// The progress bar of a long pass on the UI thread, given as the pass's
// avance(hechos, total): the bar moves to the percent done and is repainted
// when at least `intervalo` has passed since it last moved, and when the
// pass ends (at 100). A pass over tens of thousands of rows spends its time
// on the rows instead of on a hundred paints of the bar, and the clerk still
// sees it move several times a second.
//
//     listado.filas(docs, f, totales, AvanceDeBarra(bar));
class AvanceDeBarra {
public:
    explicit AvanceDeBarra(QProgressBar *barra, std::chrono::milliseconds intervalo = std::chrono::milliseconds(50));
    void operator()(int hechos, int total);

private:
    QProgressBar *barra_;
    qint64 intervaloMs_;
    QElapsedTimer reloj_; // since the bar last moved; invalid before
};
