// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

void lleno_combo(QComboBox *combo, const orv::ListaCombo &items)
{
    // Without emptying, the index is read before adding and put back after, because adding to an
    // empty combo makes its first item current.
    const int anterior = items.limpiar ? -1 : combo->currentIndex();
    if (items.limpiar)
        combo->clear();
    for (const orv::ItemCombo &i : items.items)
        combo->addItem(i.texto, i.codigo);
    if (items.limpiar)
        combo->setCurrentIndex(items.seleccionUnica && combo->count() == 1 ? 0 : -1);
    else
        combo->setCurrentIndex(anterior);
}

QTreeWidgetItem *agrego_fila(QTreeWidget *lista, const orv::FilaLista &fila)
{
    auto *item = new QTreeWidgetItem(lista, fila.textos);
    // Marca::Ninguna leaves the row without a check box.
    if (fila.marca != orv::Marca::Ninguna)
        item->setCheckState(0, fila.marca == orv::Marca::Tildada ? Qt::Checked : Qt::Unchecked);
    if (fila.dato.isValid())
        item->setData(0, Qt::UserRole, fila.dato);
    for (const auto &[rol, valor] : fila.roles)
        item->setData(0, rol, valor);
    return item;
}

void agrego_filas(QTreeWidget *lista, const orv::FilasLista &filas)
{
    // Updates are held off while the rows go in, so the list is repainted once at the end instead
    // of once per row.
    lista->setUpdatesEnabled(false);
    for (const orv::FilaLista &f : filas)
        agrego_fila(lista, f);
    lista->setUpdatesEnabled(true);
}

void lleno_lista(QTreeWidget *lista, const orv::FilasLista &filas)
{
    lista->clear();
    agrego_filas(lista, filas);
}

void completo_edicion(QLineEdit *edit, const std::optional<QString> &hallado)
{
    if (!hallado)
        return;
    // Typed "GAR", found "GARCIA": n is 3, so "CIA" is selected.
    const int n = int(edit->text().size());
    edit->setText(*hallado);
    edit->setSelection(n, int(hallado->size()) - n);
}

AvanceDeBarra::AvanceDeBarra(QProgressBar *barra, std::chrono::milliseconds intervalo)
    : barra_(barra), intervaloMs_(intervalo.count())
{
}

void AvanceDeBarra::operator()(int hechos, int total)
{
    if (!barra_)
        return;
    int posicion = 0;
    // A total below hechos puts the bar at its maximum, and a total of 0 leaves it at 0. Otherwise
    // 37 of 200 gives 18.
    if (total < hechos)
        posicion = barra_->maximum();
    else if (total > 0)
        posicion = int(double(hechos) / double(total) * 100.0);
    if (barra_->value() == posicion)
        return;
    const bool fin = hechos >= total;
    // Before the first move the timer is invalid, so the first change always shows.
    if (!fin && reloj_.isValid() && reloj_.elapsed() < intervaloMs_)
        return;
    barra_->setValue(posicion);
    // The pass holds the UI thread, so the bar is painted now rather than left for the event loop.
    barra_->repaint();
    reloj_.start();
}
