// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrmactsalseleccionarclientes.h"

#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "masterdata/clientes.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The client list is held by reference and must outlive the dialog.
TfrmActSalSeleccionarClientes::TfrmActSalSeleccionarClientes(clientes &listaClientes, QWidget *parent)
    : QDialog(parent), clientes_(listaClientes)
{
    kit::preparo(this, "frmActSalSeleccionarClientes", QStringLiteral("Seleccionar clientes"));
    lvClientes = lista_de(this, "lvClientes", {QStringLiteral("Clientes")});
    chkActualizarTodo = kit::control<QCheckBox>(this, "chkActualizarTodo");
    chkActualizarTodo->setText(QStringLiteral("Actualizar todas las facturas"));
    btnAceptar = kit::boton(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    // Both menu actions live on the list's pop-up menu. teclas_de_lista is given no shortcuts for
    // them, so they are reached through the menu.
    PopupMenu1 = menu_de(lvClientes, "PopupMenu1");
    popMarcarTodo = PopupMenu1->addAction(QStringLiteral("Marcar todos"));
    popMarcarTodo->setObjectName(QStringLiteral("popMarcarTodo"));
    popDesmarcarTodos = PopupMenu1->addAction(QStringLiteral("Desmarcar todos"));
    popDesmarcarTodos->setObjectName(QStringLiteral("popDesmarcarTodos"));
    teclas_de_lista(lvClientes, PopupMenu1, {});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvClientes, 1);
    layout->addWidget(chkActualizarTodo);
    layout->addLayout(kit::botonera({btnAceptar, btnCancelar}));
    kit::tamano_cliente(this, {360, 420});

    connect(popMarcarTodo, &QAction::triggered, this, [this] { popMarcarTodoClick(); });
    connect(popDesmarcarTodos, &QAction::triggered, this, [this] { popDesmarcarTodosClick(); });
    connect(btnAceptar, &QPushButton::clicked, this, manejador([this] { btnAceptarClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The list is filled at the end of the constructor, so callers get a ready dialog without
    // calling FormCreate themselves.
    FormCreate();
}

void TfrmActSalSeleccionarClientes::FormCreate()
{
    lleno_lista(lvClientes, clientes_.cargo_lv_factura());
    // Setting a check state on each row is what gives the rows their check boxes, so every row
    // starts with an empty one.
    marco(Qt::Unchecked);
}

void TfrmActSalSeleccionarClientes::marco(Qt::CheckState estado)
{
    // Only top-level rows are touched, which are the only rows lista() reads.
    for (int i = 0; i < lvClientes->topLevelItemCount(); ++i)
        lvClientes->topLevelItem(i)->setCheckState(0, estado);
}

void TfrmActSalSeleccionarClientes::popMarcarTodoClick() { marco(Qt::Checked); }

void TfrmActSalSeleccionarClientes::popDesmarcarTodosClick() { marco(Qt::Unchecked); }

QList<ClienteDeLaLista> TfrmActSalSeleccionarClientes::lista() const
{
    QList<ClienteDeLaLista> l;
    for (int i = 0; i < lvClientes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvClientes->topLevelItem(i);
        // A row counts as ticked only when it is fully Checked. The client code comes from column
        // 0's Qt::UserRole; a row without one yields 0.
        l << ClienteDeLaLista{item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked};
    }
    return l;
}

// This reports the box as it is at the moment of asking, so the caller reads it after exec
// returns.
bool TfrmActSalSeleccionarClientes::todas() const { return chkActualizarTodo->isChecked(); }

void TfrmActSalSeleccionarClientes::btnAceptarClick()
{
    // The rows are read once, before the check. any_of is true as soon as one row is ticked. With
    // three unticked rows, or an empty list, it is false, the message is shown, and the dialog
    // stays open.
    const QList<ClienteDeLaLista> l = lista();
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo(
                                   [&l] {
                                       return std::any_of(l.cbegin(), l.cend(),
                                                          [](const ClienteDeLaLista &c) { return c.marcado; });
                                   },
                                   lvClientes, QStringLiteral("No hay ningun cliente seleccionado"))
                               .primera()))
        return;
    accept();
}
