// SPDX-License-Identifier: LicenseRef-Orvelina
// "Seleccionar clientes": the clients flagged for invoicing, each with its
// check box, whose invoice balances the main window's balance update then
// recomputes; "Actualizar todas las facturas" asks for every invoice (else
// those not annulled). It only collects the choice.
#pragma once

#include "listings/actualizacionsaldos.h"

#include <QDialog>
#include <QList>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class clientes;

class TfrmActSalSeleccionarClientes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmActSalSeleccionarClientes(clientes &listaClientes, QWidget *parent = nullptr);

    // The clients into the list, every row unticked.
    void FormCreate();
    void popMarcarTodoClick();
    void popDesmarcarTodosClick();
    // Closes with OK when a row is ticked.
    void btnAceptarClick();

    // Every row in order: its client code and whether it is ticked.
    QList<ClienteDeLaLista> lista() const;
    bool todas() const;

    QTreeWidget *lvClientes;
    QCheckBox *chkActualizarTodo;
    QPushButton *btnAceptar;
    QPushButton *btnCancelar;
    QMenu *PopupMenu1;
    QAction *popMarcarTodo;
    QAction *popDesmarcarTodos;

private:
    void marco(Qt::CheckState estado);

    clientes &clientes_;
};
