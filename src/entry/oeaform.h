// SPDX-License-Identifier: LicenseRef-Orvelina
// The window that lists the authorised economic operators of a MIC, with a
// popup menu to add, change and remove them.
#pragma once

#include <QDialog>

class QAction;
class QMenu;
class QTreeWidget;
class paises;
namespace obj_Operador_Economico_Autorizado {
class TOperadorEconomicoAutorizado;
}
namespace Obj_OEA {
class TOperadoresEconomicosAutorizados;
}

class TformOEA : public QDialog {
    Q_OBJECT
public:
    TformOEA(::paises *listaPaises, obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles,
             QWidget *parent = nullptr);

    // Refills the list from Operadores.
    void Cargo_Form();
    void Nuevo1Click();
    void Modificar1Click();
    void Eliminar1Click();

    QTreeWidget *Lista;
    QMenu *PopupMenu1;
    QAction *Nuevo1;
    QAction *Modificar1;
    QAction *Eliminar1;
    Obj_OEA::TOperadoresEconomicosAutorizados *Operadores = nullptr;

private:
    int fila_elegida() const; // -1 without a selected row

    ::paises *paises_;
    obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles_;
};

// Edits the operators of a MIC in the list window, with the countries and
// roles the collection is linked to.
void edito_operadores(Obj_OEA::TOperadoresEconomicosAutorizados &operadores);
