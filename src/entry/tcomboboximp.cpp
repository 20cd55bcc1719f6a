// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tcomboboximp.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

// Appends an entry with code 0 and an empty name and returns a pointer into the list; the callers
// fill it in before the next add.
TDatoComboImp *TDatosComboImp::add()
{
    items_.append(TDatoComboImp());
    return &items_.last();
}

// Gives nullptr for any index outside 0..Count()-1, so callers with -1 or Count() get no entry.
TDatoComboImp *TDatosComboImp::get_item(int i) { return i >= 0 && i < Count() ? &items_[i] : nullptr; }

const TDatoComboImp *TDatosComboImp::get_item(int i) const { return i >= 0 && i < Count() ? &items_.at(i) : nullptr; }

TComboBoxImp::TComboBoxImp(QWidget *parent) : QComboBox(parent) { SetSmart(true); }

void TComboBoxImp::agrego_visible(const QString &nombre, const QVariant &codigo)
{
    // Finds the first visible item whose upper-cased text sorts after the name, so equal names go
    // after the ones already there. For example, with ACME and ZETA shown, "beta" lands at index
    // 1.
    int i = 0;
    while (i < count() && QString::localeAwareCompare(itemText(i).toUpper(), nombre.toUpper()) <= 0)
        ++i;
    // Inserting can change the current item and so the edit's text; the typed text is kept and put
    // back after.
    const QString actual = isEditable() ? lineEdit()->text() : QString();
    insertItem(i, nombre, codigo);
    // Inserting into an empty list chooses the item; the clerk chooses.
    if (count() == 1)
        setCurrentIndex(-1);
    if (isEditable())
        lineEdit()->setText(actual);
}

void TComboBoxImp::AddItem(const QString &nombre)
{
    Datos.add()->nombre = nombre;
    agrego_visible(nombre, QVariant());
}

void TComboBoxImp::AddItem(const QString &nombre, qint32 codigo)
{
    TDatoComboImp *d = Datos.add();
    d->nombre = nombre;
    d->codigo = codigo;
    agrego_visible(nombre, codigo);
}

void TComboBoxImp::AddStrings(const QList<QPair<QString, qint32>> &lineas)
{
    for (const auto &l : lineas)
        AddItem(l.first, l.second);
}

void TComboBoxImp::AddData(const TComboBoxImp &origen)
{
    Clear();
    for (int i = 0; i < origen.Datos.Count(); ++i)
        AddItem(origen.Datos.get_item(i)->nombre, origen.Datos.get_item(i)->codigo);
}

void TComboBoxImp::Clear()
{
    Datos.Clear();
    clear();
    if (isEditable())
        lineEdit()->clear();
}

// An entry added without a code holds an empty QVariant, and toInt turns it into 0.
int TComboBoxImp::GetCodigo() const
{
    if (currentIndex() < 0)
        return -1;
    return itemData(currentIndex()).toInt();
}

void TComboBoxImp::SetSmart(bool smart)
{
    smart_ = smart;
    if (smart) {
        setEditable(true);
        // With no completer and NoInsert, typing only filters; Enter never adds the typed text as
        // an item missing from Datos.
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
    } else {
        // A drop-down list: no free typing; the list finds an item by the
        // letters typed.
        setEditable(false);
    }
}

void TComboBoxImp::filtro(const QString &t)
{
    setUpdatesEnabled(false);
    {
        // Clearing and reinserting run with signals blocked; only the setCurrentIndex(0) below,
        // outside the blocker, notifies listeners.
        const QSignalBlocker bloqueo(this);
        clear();
        const QString buscado = t.toUpper();
        for (int i = 0; i < Datos.Count(); ++i) {
            const TDatoComboImp &d = *Datos.get_item(i);
            if (buscado.isEmpty() || d.nombre.toUpper().contains(buscado))
                agrego_visible(d.nombre, d.codigo);
        }
    }
    if (count() == 1) {
        texto = itemText(0);
        setCurrentIndex(0); // the change notification
        if (isEditable())
            lineEdit()->setText(texto);
    }
    setUpdatesEnabled(true);
}

void TComboBoxImp::keyReleaseEvent(QKeyEvent *e)
{
    QComboBox::keyReleaseEvent(e);
    // While the popup is open, keys move through the list instead of filtering it.
    if (view()->isVisible() || !smart_ || !isEditable())
        return;
    if (e->key() == Qt::Key_Home || e->key() == Qt::Key_Shift || e->key() == Qt::Key_Down)
        return;
    const QString escrito = lineEdit()->text();
    texto_anterior = escrito;
    texto = escrito;
    filtro(texto);
    if (count() == 1) {
        // The typed part stays; the rest of the name is selected.
        const QString nombre = itemText(0);
        // The selection starts after the typed part: for "ACME" with "cm" typed, indexOf gives 1,
        // so inicio is 3 and "E" is selected.
        const int inicio = nombre.indexOf(escrito, 0, Qt::CaseInsensitive) + escrito.length();
        lineEdit()->setSelection(inicio, nombre.length() - inicio);
    } else {
        // Rebuilding the list may have changed the edit, so the typed text and the cursor at its
        // end are restored.
        lineEdit()->setText(escrito);
        lineEdit()->setCursorPosition(escrito.length());
    }
}
