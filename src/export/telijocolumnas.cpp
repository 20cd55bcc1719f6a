// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/telijocolumnas.h"

#include "entry/dialogs.h"
#include "entry/kitformulario.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TElijoColumnas::TElijoColumnas(const orv::Listado &lista, QWidget *parent) : QDialog(parent), lista_(lista)
{
    kit::preparo(this, "ElijoColumnas", QStringLiteral("Seleccionar columnas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    lstColumnas = kit::control<QListWidget>(this, "lstColumnas");
    for (const orv::ColumnaListado &c : lista.columnas) {
        auto *item = new QListWidgetItem(c.titulo, lstColumnas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    btnGenerar = kit::boton(this, "btnGenerar", QStringLiteral("Generar reporte"));
    btnGenerar->setMinimumWidth(100);
    btnGenerar->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstColumnas);
    auto *boton = new QHBoxLayout;
    boton->addStretch();
    boton->addWidget(btnGenerar);
    boton->addStretch();
    layout->addLayout(boton);
    kit::tamano_cliente(this, {200, 300}, true);
    connect(btnGenerar, &QPushButton::clicked, this, &QDialog::accept);
}

orv::Listado TElijoColumnas::elegida() const
{
    QList<int> elegidas;
    orv::Listado l;
    for (int i = 0; i < lstColumnas->count() && i < lista_.columnas.size(); ++i)
        if (lstColumnas->item(i)->checkState() == Qt::Checked) {
            elegidas << i;
            l.columnas << lista_.columnas[i];
        }
    for (int r = 0; r < lista_.filas.size(); ++r) {
        QStringList textos;
        for (int i : elegidas)
            textos << lista_.texto(r, i);
        l.agrego_fila(textos, lista_.filas[r].total);
    }
    return l;
}

orv::Listado ElijoColumnasReporte(const orv::Listado &lista)
{
    TElijoColumnas form(lista);
    if (orv::dialogs().exec(form) == QDialog::Accepted)
        return form.elegida();
    return lista;
}
