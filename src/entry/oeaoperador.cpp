// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/oeaoperador.h"

#include "entry/controles.h"
#include "entry/kitformulario.h"
#include "entry/relleno.h"
#include "masterdata/paises.h"
#include "transport/oea.h"
#include "transport/oearoles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const int kLargoIdFiscal = 50; // what the clerk may type
}

TformOperador::TformOperador(::paises *listaPaises,
                             obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles, QWidget *parent)
    : QDialog(parent), paises_(listaPaises), roles_(roles)
{
    kit::preparo(this, "formOperador", QStringLiteral("Operador Economico Autorizado"));
    // Created in tab order: paises, Roles, idfiscal, OKBtn, CancelBtn.
    paises = kit::control<QComboBox>(this, "paises");
    Roles = kit::control<QComboBox>(this, "Roles");
    idfiscal = kit::control<QLineEdit>(this, "idfiscal");
    idfiscal->setMaxLength(kLargoIdFiscal);
    OKBtn = kit::boton(this, "OKBtn", QStringLiteral("Aceptar"));
    OKBtn->setDefault(true);
    CancelBtn = kit::boton(this, "CancelBtn", QStringLiteral("Cancelar"));

    auto *filas = kit::filas();
    Label1 = kit::fila(filas, "Label1", QStringLiteral("Pais:"), paises);
    Label2 = kit::fila(filas, "Label2", QStringLiteral("Rol:"), Roles);
    Label3 = kit::fila(filas, "Label3", QStringLiteral("Id. Fiscal:"), idfiscal);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({OKBtn, CancelBtn}));
    kit::tamano_cliente(this, {345, 130}, true);

    connect(OKBtn, &QPushButton::clicked, this, manejador([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TformOperador::FormCreate()
{
    if (paises_) { // added after what the combo has, its selection kept
        const int anterior = paises->currentIndex();
        for (const orv::ItemCombo &i : paises_->cargo_combo().items)
            paises->addItem(i.texto, i.codigo);
        paises->setCurrentIndex(anterior);
    }
    if (roles_)
        lleno_combo(Roles, roles_->cargo_combo());
}

void TformOperador::cargo_form()
{
    if (!Op)
        return;
    // By code: two countries, or two roles, may share a name.
    paises->setCurrentIndex(paises_ ? paises->findData(Op->Pais) : -1);
    Roles->setCurrentIndex(roles_ ? Roles->findData(Op->Rol) : -1);
    // The table holds longer identifiers than one types here (the companion
    // program writes them too): such an identifier is shown whole, so that
    // accepting the dialog does not cut it.
    idfiscal->setMaxLength(std::max(kLargoIdFiscal, int(Op->IdFiscal.size())));
    idfiscal->setText(Op->IdFiscal);
}

void TformOperador::OKBtnClick()
{
    if (kit::rechazo(
            this,
            kit::Chequeos()
                .exijo([this] { return paises->currentIndex() >= 0; }, paises, QStringLiteral("Debe seleccionar Pais"))
                .exijo([this] { return Roles->currentIndex() >= 0; }, Roles, QStringLiteral("Debe seleccionar Rol"))
                .exijo([this] { return !idfiscal->text().isEmpty(); }, idfiscal,
                       QStringLiteral("Debe indicar Identificador Fiscal del Operador"))
                .primera()))
        return;
    if (Op) {
        Op->Pais = paises_ ? paises->currentData().toInt() : 0;
        Op->Rol = roles_ ? Roles->currentData().toString() : QString();
        Op->IdFiscal = idfiscal->text();
    }
    accept();
}
