// SPDX-License-Identifier: LicenseRef-Orvelina
// The dialog that edits one authorised economic operator of a MIC: its
// country, its role and its fiscal identifier.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class paises;
namespace obj_Operador_Economico_Autorizado {
class TOperadorEconomicoAutorizado;
}
namespace Obj_OEA {
class TOperadorEconomicoAutorizado;
}

class TformOperador : public QDialog {
    Q_OBJECT
public:
    // Fills the country and role combos (FormCreate).
    TformOperador(::paises *listaPaises, obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles,
                  QWidget *parent = nullptr);

    // Shows the operator Op holds.
    void cargo_form();
    // Checks the three fields and, when they pass, stores them in Op and
    // closes with OK; otherwise says what is missing and stays open.
    void OKBtnClick();

    QLabel *Label1;
    QComboBox *paises;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QLabel *Label2;
    QComboBox *Roles;
    QLabel *Label3;
    QLineEdit *idfiscal;
    Obj_OEA::TOperadorEconomicoAutorizado *Op = nullptr;

private:
    void FormCreate();

    ::paises *paises_;
    obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles_;
};
