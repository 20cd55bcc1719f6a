// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tgasto.h"

#include "billing/gastos.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "efactura/indicadoresfacturacion.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/relleno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog edits copia_, a copy of the shared concept reached through gastos_; the shared one
// changes only in okClick, after a successful save.
Tgasto::Tgasto(gastos &g, EIndicadores_facturacion &indicadores, QWidget *parent)
    : QDialog(parent), compartido_(g), copia_(std::make_unique<gastos>(g)), gastos_(*copia_), indicadores_(indicadores)
{
    kit::preparo(this, "gasto", QStringLiteral("Concepto"));
    concepto = edit_mayusculas(this, "concepto", 80);
    iva = kit::control<QCheckBox>(this, "iva");
    iva->setText(QStringLiteral("I.V.A."));
    cboIva = kit::control<QComboBox>(this, "cboIva");
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Nombre"), concepto);
    filas->addRow(QString(), iva);
    kit::fila(filas, "Label2", QStringLiteral("Indicador de I.V.A.:"), cboIva);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {460, 140});

    // The combo lists the indicators that cargo_combo(false, false) offers, and the first is
    // selected so a new concept starts with an indicator rather than none.
    lleno_combo(cboIva, indicadores.cargo_combo(false, false));
    cboIva->setCurrentIndex(cboIva->count() > 0 ? 0 : -1);
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

Tgasto::~Tgasto() = default;

void Tgasto::cargo_form()
{
    // The shared concept is taken again on each load, so a reused dialog shows current data; a new
    // concept keeps the empty name and default indicator set up in the constructor.
    gastos_.tomo_documento(compartido_);
    if (alta)
        return;
    concepto->setText(gastos_.nombre);
    iva->setChecked(gastos_.liq_iva);
    // The indicator stored is the concept's, also one the office no longer
    // offers; only a taxed concept stored before it had one shows the basic
    // rate.
    if (gastos_.ivaIndicador > 0 && cboIva->findData(gastos_.ivaIndicador) < 0)
        lleno_combo(cboIva, indicadores_.cargo_EnCombo(gastos_.ivaIndicador));
    selecciono_objeto_combo(gastos_.ivaIndicador, cboIva);
    if (gastos_.liq_iva && gastos_.ivaIndicador <= 0)
        selecciono_objeto_combo(3, cboIva);
}

void Tgasto::okClick()
{
    // The trimmed name is written back into the field, so the name that is checked, saved and
    // shown is the same one.
    concepto->setText(concepto->text().trimmed());
    const QString nombre = concepto->text();
    // A new concept is given code 0 before the duplicate check and the save, whatever code the
    // copy held.
    if (alta)
        gastos_.codigo = 0;
    // Another concept of that name, new or renamed: two concepts would
    // answer to one name.
    if (kit::rechazo(this, chequeo_concepto(nombre, !nombre.isEmpty() && gastos_.existe_otro(nombre))))
        return;
    // The name and tax fields of the copy are written only after the check passes; a refused name
    // returns with them unchanged.
    gastos_.nombre = nombre;
    gastos_.liq_iva = iva->isChecked();
    gastos_.ivaIndicador = doy_objeto_combo(cboIva);
    // The copy is saved first and only then handed back to the shared concept, so the caller sees
    // the saved version.
    gastos_.salvo();
    compartido_.tomo_documento(gastos_);
    accept();
}

// The concepts are read from g once, into a combo ordered by ordeno_combo; accepting only closes
// the dialog, leaving the choice in concs.
Tconcs::Tconcs(gastos &g, QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "concs", QStringLiteral("Elegir Concepto"));
    concs = kit::control<QComboBox>(this, "concs");
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Concepto:"), concs);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {380, 90});
    lleno_combo(concs, g.cargo_combo());
    ordeno_combo(concs);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}
