// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tlist_fact.h"

#include "billing/factura.h"
#include "entry/kitformulario.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// OK and Cancel only close the dialog. The rows, their keys and the caption are all left to the
// caller.
Tlist_fact::Tlist_fact(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "list_fact", QStringLiteral("Listado de Facturas"));
    Label1 = kit::control<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("Facturas Adeudadas:"));
    lista = kit::control<QTreeWidget>(this, "lista");
    lista->setHeaderLabels(
        {QStringLiteral("Factura"), QStringLiteral("Tipo cfe"), QStringLiteral("Total"), QStringLiteral("Saldo")});
    // The rows have no children, so no expansion marks are drawn.
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);
    Label1->setBuddy(lista);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lista, 1);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {420, 300});

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tlist_fact::pongo_casillas()
{
    // Setting a check state on column 0 is what makes the check box appear. Rows added after this
    // call get none.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        lista->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

QList<int> Tlist_fact::marcadas() const
{
    QList<int> claves;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lista->topLevelItem(i);
        // Only Qt::Checked counts. The key is the codigo of the id_en_lista stored in column 0
        // under Qt::UserRole, narrowed to int. A row without one yields a default-constructed
        // id_en_lista.
        if (item->checkState(0) == Qt::Checked)
            claves << int(item->data(0, Qt::UserRole).value<id_en_lista>().codigo);
    }
    return claves;
}
