// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tdetalle1.h"

#include "billing/gastos.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "masterdata/configuracion.h"
#include "entry/relleno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Holds the concepts and the configuration by reference, so both must outlive the dialog.
Tdetalle1::Tdetalle1(gastos &g, const Configuracion &configuracion, QWidget *parent)
    : QDialog(parent), gastos_(g), configuracion_(configuracion)
{
    kit::preparo(this, "detalle1", QStringLiteral("Detalle"));
    conceptos = kit::control<QComboBox>(this, "conceptos");
    concepto = edit_mayusculas(this, "concepto", 240); // as long as the receipt line's column
    importe = kit::control<kit::EditImporte>(this, "importe");
    cantidad = kit::control<kit::EditImporte>(this, "cantidad");
    // The unit is at most four characters, typed in capitals.
    unidad = edit_mayusculas(this, "unidad", 4);
    iva = kit::control<QCheckBox>(this, "iva");
    iva->setText(QStringLiteral("I.V.A."));
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Concepto:"), conceptos);
    kit::fila(filas, "Label2", QStringLiteral("Descripcion:"), concepto);
    kit::fila(filas, "Label3", QStringLiteral("Importe:"), importe);
    kit::fila(filas, "Label4", QStringLiteral("Cantidad:"), cantidad);
    kit::fila(filas, "Label5", QStringLiteral("Unidad:"), unidad);
    filas->addRow(QString(), iva);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {480, 220});

    lleno_combo(conceptos, gastos_.cargo_combo());
    // The concepts are sorted for the clerk.
    ordeno_combo(conceptos);
    connect(conceptos, &QComboBox::activated, this, manejador([this] { conceptosChange(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tdetalle1::conceptosChange()
{
    // The VAT box follows the concept only when it is found by its name; otherwise the box keeps
    // its state.
    if (gastos_.cargo_nombre(conceptos->currentText()))
        iva->setChecked(gastos_.liq_iva);
    // Choosing a concept replaces the description the clerk typed.
    if (conceptos->currentIndex() >= 0)
        concepto->setText(conceptos->currentText());
}

void Tdetalle1::cargo_form()
{
    // Without a line given there is nothing to load.
    if (!item)
        return;
    muestro_guardado(concepto, item->concepto);
    importe->setImporte(Dinero::de_double(item->importe).texto(2));
    selecciono_objeto_combo(item->codConcepto, conceptos);
    // A quantity of 0 means none, so the box stays empty.
    if (item->cantidad > 0)
        cantidad->setImporte(Dinero::de_double(item->cantidad).texto(2));
    unidad->setText(item->unidad);
}

EntradaLinea Tdetalle1::entrada() const
{
    EntradaLinea e;
    e.concepto = doy_objeto_combo(conceptos);
    e.descripcion = concepto->text();
    e.importe = importe->text();
    e.cantidad = cantidad->text();
    e.unidad = unidad->text();
    return e;
}

void Tdetalle1::okClick()
{
    // Both amounts must be readable first, so the later readings give zero only for an empty box.
    // For example, "1.234,5" fails here when it is unreadable.
    if (kit::rechazo(
            this, kit::Chequeos().legible(importe).legible(cantidad, QStringLiteral("Cantidad incorrecta")).primera()))
        return;
    const EntradaLinea e = entrada();
    // Whether a concept is required, and how a missing one counts, come from the configuration.
    const ReglasConcepto reglas{configuracion_.concepto_obligatorio, configuracion_.concepto_valorNulo};
    if (kit::rechazo(this, chequeo_linea(e, reglas, cant_oblig, false)))
        return;
    // Without a line given, OK only accepts, and the caller reads the entry.
    if (item) {
        item->concepto = e.descripcion;
        // The typed text is stored as a double. For example, "12.50" becomes 12.5, and an empty
        // quantity becomes 0, which means none.
        item->importe = importe_tecleado(e.importe).value_or(Dinero()).a_double();
        item->codConcepto = e.concepto;
        item->cantidad = importe_tecleado(e.cantidad).value_or(Dinero()).a_double();
        item->unidad = e.unidad;
    }
    accept();
}
