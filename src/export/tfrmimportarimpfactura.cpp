// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/tfrmimportarimpfactura.h"

#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportarImpFactura::TfrmImportarImpFactura(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "frmImportarImpFactura", QStringLiteral("Importar Impresion de Factura"));
    edtarchivo = kit::control<QLineEdit>(this, "edtarchivo");
    edtarchivo->setReadOnly(true);
    Button1 = kit::boton(this, "Button1", QStringLiteral("Seleccionar"));
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *archivo = new QHBoxLayout;
    archivo->addWidget(edtarchivo, 1);
    archivo->addWidget(Button1);
    auto *fila = new QWidget(this);
    fila->setLayout(archivo);
    archivo->setContentsMargins(0, 0, 0, 0);
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Archivo: "), fila);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addStretch();
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {420, 90});

    connect(Button1, &QPushButton::clicked, this, manejador([this] { Button1Click(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmImportarImpFactura::Button1Click()
{
    const QString elegido =
        orv::dialogs().openFileName(windowTitle(), carpeta, QStringLiteral("Impresiones (%1)").arg(filtro));
    if (!elegido.isEmpty())
        edtarchivo->setText(QDir::toNativeSeparators(QDir(elegido).absolutePath()));
}

void TfrmImportarImpFactura::okClick()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return !archivo().isEmpty(); }, Button1,
                                      QStringLiteral("Debe seleccionar el archivo para imprimir."))
                               .primera()))
        return;
    accept();
}

QString TfrmImportarImpFactura::archivo() const { return edtarchivo->text().trimmed(); }
