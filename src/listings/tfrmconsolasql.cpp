// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmconsolasql.h"

#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "data/actualizacionesfacturacion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Later steps are not offered.
constexpr int kPasos = 19;
} // namespace

// The upgrade object is held by reference and must outlive the console.
TfrmConsolaSQL::TfrmConsolaSQL(ActualizacionesFacturacion &actualizaciones, QWidget *parent)
    : QDialog(parent), actualizaciones_(actualizaciones)
{
    kit::preparo(this, "frmConsolaSQL", QStringLiteral("Consola SQL"));
    auto *grupo = kit::control<QGroupBox>(this, "GroupBox1");
    grupo->setTitle(QStringLiteral("Actualizaciones"));
    cboActualizaciones = kit::control<QComboBox>(grupo, "cboActualizaciones");
    btnEjecutarActualizacion = kit::boton(grupo, "btnEjecutarActualizacion", QStringLiteral("Ejecutar"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    auto *fila = new QHBoxLayout(grupo);
    fila->addWidget(cboActualizaciones, 1);
    fila->addWidget(btnEjecutarActualizacion);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(grupo);
    columna->addStretch();
    columna->addLayout(kit::botonera({btnCancelar}));
    kit::tamano_cliente(this, {360, 130}, true);
    // This is connected directly; a failing step is caught inside by muestro_error_y_sigo.
    connect(btnEjecutarActualizacion, &QPushButton::clicked, this, &TfrmConsolaSQL::btnEjecutarActualizacionClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConsolaSQL::cargo_form()
{
    // The combo is cleared first so that calling cargo_form again does not add the steps twice;
    // with the flag off it stays empty.
    cboActualizaciones->clear();
    if (!orvelinaFacturacion)
        return;
    for (int n = 1; n <= kPasos; ++n)
        cboActualizaciones->addItem(QStringLiteral("ACTUALIZACION %1").arg(n), n);
    // No step is preselected, so Ejecutar cannot run step 1 by accident.
    cboActualizaciones->setCurrentIndex(-1);
}

void TfrmConsolaSQL::btnEjecutarActualizacionClick()
{
    // With nothing chosen the step is 0. The range check then skips the run, and the clerk still
    // gets the closing message.
    const int paso = cboActualizaciones->currentIndex() >= 0 ? cboActualizaciones->currentData().toInt() : 0;
    if (!orvelinaFacturacion)
        return;
    // The step must not record its number as the schema version.
    actualizaciones_.hayQueSetear = false;
    // A false result from muestro_error_y_sigo returns early, leaving the choice in place.
    // hayQueSetear is not set back to true afterwards.
    if (paso >= 1 && paso <= kPasos && !muestro_error_y_sigo(QStringLiteral("Error en la actualizacion: "), [&] {
            actualizaciones_.actualizacion(paso);
        }))
        return;
    // After a step succeeds, or when none was chosen, the choice is cleared.
    cboActualizaciones->setCurrentIndex(-1);
    mensaje_informacion(QStringLiteral("Proceso finalizado."));
}
