// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/controles.h"

#include "common/kitformulario.h"

#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

QLineEdit *edit_mayusculas(QWidget *padre, const char *nombre, int largo)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    if (largo > 0)
        e->setMaxLength(largo);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        const QString arriba = texto.toUpper();
        if (arriba == texto)
            return;
        const int cursor = e->cursorPosition();
        e->setText(arriba);
        e->setCursorPosition(cursor);
    });
    return e;
}

QString ancho_fijo(const Dinero &valor, int ancho, int decimales)
{
    return valor.texto(decimales).rightJustified(ancho);
}

QTreeWidget *lista_de(QWidget *padre, const char *nombre, const QStringList &cabeceras)
{
    auto *l = kit::control<QTreeWidget>(padre, nombre);
    l->setHeaderLabels(cabeceras);
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    return l;
}

QMenu *menu_de(QTreeWidget *lista, const char *nombre)
{
    auto *m = kit::control<QMenu>(lista->window(), nombre);
    QObject::connect(lista, &QWidget::customContextMenuRequested, m, [lista, m](const QPoint &p) {
        if (m->isEnabled())
            m->popup(lista->viewport()->mapToGlobal(p));
    });
    return m;
}

QLineEdit *importe_de(QWidget *padre, const char *nombre)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

int fila_elegida(const QTreeWidget *lista)
{
    QTreeWidgetItem *item = lista->currentItem();
    return item && item->isSelected() ? lista->indexOfTopLevelItem(item) : -1;
}
