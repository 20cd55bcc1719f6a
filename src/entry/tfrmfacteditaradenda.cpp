// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tfrmfacteditaradenda.h"

#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/tipos_doc_dgi.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFactEditarAdenda::TfrmFactEditarAdenda(Tipos_Doc_DGI &tipos, QWidget *parent) : QDialog(parent), tipos_(tipos)
{
    kit::preparo(this, "frmFactEditarAdenda", QStringLiteral("Editar adenda"));
    lblDoc = kit::control<QLabel>(this, "lblDoc");
    lblDoc->setFont(kit::fuente(12));
    txtAdenda = kit::control<QPlainTextEdit>(this, "txtAdenda");
    txtAdenda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAdenda->setTabChangesFocus(true);
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(lblDoc);
    columna->addWidget(txtAdenda, 1);
    columna->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {520, 300});
    connect(Aceptar, &QPushButton::clicked, this, &TfrmFactEditarAdenda::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFactEditarAdenda::cargo_form(const QString &tipoCfe, int numero, const QStringList &adenda)
{
    // The caption is the type's name, a space and the number, e.g. the name followed by " 15".
    lblDoc->setText(tipos_.doy_Nombre(tipoCfe) + u' ' + QString::number(numero));
    // One memo line per addenda line, so lineas gives back the same lines when nothing is edited.
    txtAdenda->setPlainText(adenda.join(u'\n'));
}

QStringList TfrmFactEditarAdenda::lineas() const
{
    const QString texto = txtAdenda->toPlainText();
    // An empty memo gives no lines, not one blank line. Blank lines inside are kept: "a\n\nb"
    // gives "a", "" and "b".
    return texto.isEmpty() ? QStringList() : texto.split(u'\n');
}

void TfrmFactEditarAdenda::AceptarClick()
{
    // The confirmation uses the window caption; only a yes closes the dialog as accepted.
    if (confirmo_accion(windowTitle()))
        accept();
}
