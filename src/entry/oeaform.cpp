// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/oeaform.h"

#include "entry/controles.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/oeaoperador.h"
#include "entry/relleno.h"
#include "transport/oea.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the list and its popup menu; Operadores stays null until the caller sets it, and until
// then each command returns at once and Cargo_Form shows an empty list.
TformOEA::TformOEA(::paises *listaPaises, obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles,
                   QWidget *parent)
    : QDialog(parent), paises_(listaPaises), roles_(roles)
{
    kit::preparo(this, "formOEA", QStringLiteral("Operadores Economicos Autorizados"));
    Lista = kit::control<QTreeWidget>(this, "Lista");
    Lista->setHeaderLabels({"Rol", "Pais", "Identificador Fiscal"});
    for (const auto &[columna, ancho] : {std::pair{0, 140}, {1, 220}, {2, 250}})
        Lista->setColumnWidth(columna, ancho);
    Lista->setRootIsDecorated(false);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setStyleSheet("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Lista);
    kit::tamano_cliente(this, {631, 125});

    PopupMenu1 = kit::control<QMenu>(this, "PopupMenu1");
    // Each entry ties an action field to its menu text and its command, so one loop creates, names
    // and connects all three actions.
    const struct {
        QAction **accion;
        const char *nombre;
        const char *texto;
        void (TformOEA::*comando)();
    } comandos[] = {
        {&Nuevo1, "Nuevo1", "Nuevo", &TformOEA::Nuevo1Click},
        {&Modificar1, "Modificar1", "Modificar", &TformOEA::Modificar1Click},
        {&Eliminar1, "Eliminar1", "Eliminar", &TformOEA::Eliminar1Click},
    };
    for (const auto &c : comandos) {
        *c.accion = PopupMenu1->addAction(c.texto);
        (*c.accion)->setObjectName(c.nombre);
        // A failure (the lists the operator's form reads) is told and the
        // list stays, instead of leaving the event loop.
        connect(*c.accion, &QAction::triggered, this, manejador([this, m = c.comando] { (this->*m)(); }));
    }
    // A right click opens PopupMenu1 at the clicked point, mapped from the viewport's coordinates
    // to the screen's.
    Lista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Lista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(Lista->viewport()->mapToGlobal(p)); });
}

// Without Operadores the list is refilled with no rows, so stale rows never stay.
void TformOEA::Cargo_Form() { lleno_lista(Lista, Operadores ? Operadores->filas(roles_, paises_) : orv::FilasLista()); }

void edito_operadores(Obj_OEA::TOperadoresEconomicosAutorizados &operadores)
{
    // Operadores must be set before Cargo_Form, or the list stays empty.
    TformOEA form(operadores.Paises(), operadores.Roles());
    form.Operadores = &operadores;
    form.Cargo_Form();
    orv::dialogs().exec(form);
}

int TformOEA::fila_elegida() const
{
    QTreeWidgetItem *item = Lista->currentItem();
    // A current item that is not selected counts as no row (-1); the top-level index is used as
    // the operator's position in Operadores.
    return item && item->isSelected() ? Lista->indexOfTopLevelItem(item) : -1;
}

void TformOEA::Nuevo1Click()
{
    if (!Operadores)
        return;
    TformOperador dialogo(paises_, roles_, this);
    // The operator is appended before the dialog opens and is written only by its OK; on cancel
    // the last item, the one just added, is removed again.
    dialogo.Op = Operadores->add();
    if (orv::dialogs().exec(dialogo) == QDialog::Accepted) {
        Cargo_Form();
        Operadores->Modificado = true;
    } else {
        Operadores->elimino(Operadores->count() - 1);
    }
}

void TformOEA::Modificar1Click()
{
    const int fila = fila_elegida();
    // The bounds check keeps a row that has no operator behind it from reaching get_item.
    if (!Operadores || fila < 0 || fila >= Operadores->count())
        return;
    TformOperador dialogo(paises_, roles_, this);
    dialogo.Op = Operadores->get_item(fila);
    // The dialog writes to the item only on OK, so a cancel leaves the operator as it was.
    dialogo.cargo_form();
    if (orv::dialogs().exec(dialogo) == QDialog::Accepted) {
        Cargo_Form();
        Operadores->Modificado = true;
    }
}

void TformOEA::Eliminar1Click()
{
    const int fila = fila_elegida();
    if (!Operadores || fila < 0 || fila >= Operadores->count())
        return;
    if (!confirmo("Seguro desea eliminar Operador?"))
        return;
    Operadores->elimino(fila);
    Operadores->Modificado = true;
    // Refilled after the removal, because the rows below the removed one move up one place.
    Cargo_Form();
}
