// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tdetalleresguardo.h"

#include "entry/kitformulario.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/reglasfactura.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDetalleResguardo::TDetalleResguardo(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "DetalleResguardo", QStringLiteral("Linea de Resguardo"));
    // The description is capped at the invoice lines' concept length.
    concepto = edit_mayusculas(this, "concepto", kLargoConceptoLinea);
    CodRet = edit_mayusculas(this, "CodRet", 8);
    tasa = kit::control<kit::EditImporte>(this, "tasa");
    MntSujetoaRet = kit::control<kit::EditImporte>(this, "MntSujetoaRet");
    ValRetPerc = kit::control<QLineEdit>(this, "ValRetPerc");
    // Only calculo writes the withheld amount; the clerk never types it.
    ValRetPerc->setReadOnly(true);
    ValRetPerc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Anulacion = kit::control<QCheckBox>(this, "Anulacion");
    Anulacion->setText(QStringLiteral("Anulacion"));
    panelAnula = kit::control<QWidget>(this, "panelAnula");
    NroResguardo = kit::control<QLineEdit>(panelAnula, "NroResguardo");
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));
    Aceptar->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Descripcion:"), concepto);
    kit::fila(filas, "Label2", QStringLiteral("Cod. Retencion:"), CodRet);
    // The rate and its percent sign share one row. The label's buddy is the rate box, so its
    // shortcut focuses the box and not the container.
    auto *conPorciento = new QWidget(this);
    auto *fila = new QHBoxLayout(conPorciento);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(tasa);
    auto *porciento = kit::control<QLabel>(conPorciento, "Label6");
    porciento->setText(QStringLiteral("%"));
    fila->addWidget(porciento);
    kit::fila(filas, "Label3", QStringLiteral("Tasa:"), conPorciento)->setBuddy(tasa);
    kit::fila(filas, "Label4", QStringLiteral("Monto Sujeto a Retencion"), MntSujetoaRet);
    kit::fila(filas, "Label5", QStringLiteral("Monto Retenido"), ValRetPerc);
    auto *filasAnula = kit::filas();
    filasAnula->setContentsMargins(0, 0, 0, 0);
    kit::fila(filasAnula, "Label7", QStringLiteral("Resguardo:"), NroResguardo);
    panelAnula->setLayout(filasAnula);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addWidget(Anulacion);
    layout->addWidget(panelAnula);
    layout->addStretch();
    layout->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {420, 260});

    // The receipt number is shown only while annulment is checked.
    panelAnula->setVisible(false);
    // Run once before the connections, so the withheld amount matches the empty boxes from the
    // start.
    calculo();
    // textChanged fires on setText as well, so values a caller loads into the rate or the base
    // recompute the withheld amount too.
    connect(tasa, &QLineEdit::textChanged, this, &TDetalleResguardo::calculo);
    connect(MntSujetoaRet, &QLineEdit::textChanged, this, &TDetalleResguardo::calculo);
    // toggled also fires on setChecked, so a caller marking an annulment shows the number panel.
    connect(Anulacion, &QCheckBox::toggled, this, &TDetalleResguardo::AnulacionClick);
    connect(Aceptar, &QPushButton::clicked, this, manejador([this] { AceptarClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Recomputed from the text of the rate and the base on every change.
void TDetalleResguardo::calculo() { ValRetPerc->setText(valor_retenido(tasa->text(), MntSujetoaRet->text())); }

void TDetalleResguardo::AnulacionClick() { panelAnula->setVisible(Anulacion->isChecked()); }

void TDetalleResguardo::AceptarClick()
{
    // Both amounts must be readable before their signs and the rate are checked. Each check stops
    // at its first message, and the dialog stays open.
    if (kit::rechazo(this, kit::Chequeos().legible(tasa).legible(MntSujetoaRet).primera()))
        return;
    if (kit::rechazo(this, chequeo_signos_retencion(tasa->importe(), MntSujetoaRet->importe())))
        return;
    if (kit::rechazo(this, chequeo_tasa_retencion(tasa->text())))
        return;
    // The receipt number is checked together with the annulment flag.
    if (kit::rechazo(this, chequeo_resguardo(Anulacion->isChecked(), NroResguardo->text())))
        return;
    // Accepts only; the caller reads the controls afterwards.
    accept();
}
