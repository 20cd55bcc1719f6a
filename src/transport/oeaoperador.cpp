// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/oeaoperador.h"

#include "common/mensajes.h"
#include "masterdata/paises.h"
#include "transport/oea.h"
#include "transport/oearoles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
template <class W> W *control(QWidget *padre, const char *nombre, const QRect &geometria)
{
    auto *w = new W(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setGeometry(geometria);
    return w;
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, const QRect &geometria)
{
    QLabel *l = control<QLabel>(padre, nombre, geometria);
    l->setText(texto);
    return l;
}
} // namespace

TformOperador::TformOperador(::paises *listaPaises,
                             obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles, QWidget *parent)
    : QDialog(parent), paises_(listaPaises), roles_(roles)
{
    setObjectName("formOperador");
    setWindowTitle("Operador Economico Autorizado");
    setFixedSize(345, 130);
    Label1 = etiqueta(this, "Label1", "Pais:", QRect(8, 12, 60, 16));
    paises = control<QComboBox>(this, "paises", QRect(80, 8, 257, 21));
    Label2 = etiqueta(this, "Label2", "Rol:", QRect(8, 40, 60, 16));
    Roles = control<QComboBox>(this, "Roles", QRect(80, 36, 257, 21));
    Label3 = etiqueta(this, "Label3", "Id. Fiscal:", QRect(8, 68, 70, 16));
    idfiscal = control<QLineEdit>(this, "idfiscal", QRect(80, 64, 257, 21));
    idfiscal->setMaxLength(50);
    OKBtn = control<QPushButton>(this, "OKBtn", QRect(182, 96, 75, 25));
    OKBtn->setText("Aceptar");
    OKBtn->setDefault(true);
    CancelBtn = control<QPushButton>(this, "CancelBtn", QRect(262, 96, 75, 25));
    CancelBtn->setText("Cancelar");
    setTabOrder(paises, Roles);
    setTabOrder(Roles, idfiscal);
    setTabOrder(idfiscal, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TformOperador::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TformOperador::FormCreate()
{
    if (paises_)
        paises_->cargo_combo(paises);
    if (roles_)
        roles_->cargo_combo(Roles);
}

void TformOperador::cargo_form()
{
    if (!Op)
        return;
    paises->setCurrentIndex(paises_ ? paises->findText(paises_->doy_nombre(Op->Pais), Qt::MatchExactly) : -1);
    Roles->setCurrentIndex(roles_ ? Roles->findText(roles_->doy_nombre(Op->Rol), Qt::MatchExactly) : -1);
    idfiscal->setText(Op->IdFiscal);
}

void TformOperador::OKBtnClick()
{
    const struct {
        bool falta;
        QWidget *control;
        const char *texto;
    } chequeos[] = {
        {paises->currentIndex() < 0, paises, "Debe seleccionar Pais"},
        {Roles->currentIndex() < 0, Roles, "Debe seleccionar Rol"},
        {idfiscal->text().isEmpty(), idfiscal, "Debe indicar Identificador Fiscal del Operador"},
    };
    for (const auto &c : chequeos) {
        if (c.falta) {
            mensaje_error(c.texto);
            c.control->setFocus();
            return;
        }
    }
    if (Op) {
        Op->Pais = paises_ ? paises_->doy_codigo(paises->currentText()) : 0;
        Op->Rol = roles_ ? roles_->doy_codigo(Roles->currentText()) : QString();
        Op->IdFiscal = idfiscal->text();
    }
    accept();
}
