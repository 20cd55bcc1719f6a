// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tfrmfacturalinea.h"

#include "billing/factura.h"
#include "billing/gastos.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "efactura/indicadoresfacturacion.h"
#include "entry/controles.h"
#include "entry/reglasfactura.h"
#include "entry/relleno.h"
#include "masterdata/configuracion.h"
#include "entry/relleno.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFacturaLinea::TfrmFacturaLinea(gastos &g, EIndicadores_facturacion &indicadores, const Configuracion &configuracion,
                                   QWidget *parent, std::optional<bool> preciosUnitarios)
    : QDialog(parent), gastos_(g), indicadores_(indicadores), configuracion_(configuracion),
      preciosUnitarios_(preciosUnitarios.value_or(configuracion.cantidadPorImporte))
{
    kit::preparo(this, "frmFacturaLinea", QStringLiteral("Factura linea"));
    conceptos = kit::control<QComboBox>(this, "conceptos");
    concepto = edit_mayusculas(this, "concepto");
    // Where line amounts are unit prices, a price per kilo or cubic metre
    // takes the decimals of the CFE's unit price.
    importe = new kit::EditImporte(this, preciosUnitarios_ ? kDecimalesPrecio : 2);
    importe->setObjectName(QStringLiteral("importe"));
    kit::una_sola_linea(importe);
    cantidad = kit::control<kit::EditImporte>(this, "cantidad");
    unidad = edit_mayusculas(this, "unidad", 4);
    cboIva = kit::control<QComboBox>(this, "cboIva");
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Concepto:"), conceptos);
    kit::fila(filas, "Label2", QStringLiteral("Descripcion:"), concepto);
    kit::fila(filas, "Label3", QStringLiteral("Importe:"), importe);
    kit::fila(filas, "Label4", QStringLiteral("Cantidad:"), cantidad);
    kit::fila(filas, "Label5", QStringLiteral("Unidad:"), unidad);
    kit::fila(filas, "Label6", QStringLiteral("I.V.A.:"), cboIva);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {520, 230});

    // The concepts in name order, the blank entry (code 0) among them.
    lleno_combo(conceptos, gastos_.cargo_combo());
    conceptos->addItem(QStringLiteral(" "), 0);
    ordeno_combo(conceptos);
    lleno_combo(cboIva, indicadores_.cargo_combo(false, false));
    // The only concept comes chosen: it brings its text and its indicator,
    // as choosing it does, or the line would go out at the first rate
    // under that concept's name. Without one the first indicator is offered.
    conceptosChange();
    if (doy_objeto_combo(conceptos) == 0)
        cboIva->setCurrentIndex(cboIva->count() > 0 ? 0 : -1);

    vigilo_eleccion(conceptos);
    connect(conceptos, &QComboBox::activated, this, manejador([this] { conceptosChange(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFacturaLinea::conceptosChange()
{
    concepto->clear();
    cboIva->setCurrentIndex(-1);
    // By the item's code: older versions let two concepts share a name.
    if (!gastos_.cargo(doy_objeto_combo(conceptos)))
        return;
    concepto->setText(gastos_.nombre);
    selecciono_objeto_combo(gastos_.ivaIndicador, cboIva);
    if (elegido_en_lista(conceptos))
        importe->setFocus();
}

void TfrmFacturaLinea::cargo_form()
{
    if (!Item)
        return;
    // A changed line keeps its text in one line, whose column holds 240
    // characters; a new one is broken into as many lines as it needs.
    concepto->setMaxLength(kLargoConceptoLinea);
    selecciono_objeto_combo(Item->cod_concepto, conceptos);
    muestro_guardado(concepto, Item->concepto);
    // A line's amount in cents; a unit price with its decimals.
    const Dinero valor = Dinero::de_double(Item->importe);
    importe->setImporte(preciosUnitarios_ ? texto_precio(valor) : valor.texto(2));
    cantidad->setImporte(Dinero::de_double(Item->Cantidad).texto(2));
    unidad->setText(Item->Unidad);
    // An indicator the office no longer offers (switched off since the line
    // was made) is still the line's: it is shown, so that OK keeps it.
    if (cboIva->findData(Item->ivaIndicador) < 0)
        lleno_combo(cboIva, indicadores_.cargo_EnCombo(Item->ivaIndicador));
    selecciono_objeto_combo(Item->ivaIndicador, cboIva);
}

EntradaLinea TfrmFacturaLinea::entrada() const
{
    EntradaLinea e;
    e.concepto = doy_objeto_combo(conceptos);
    e.descripcion = concepto->text();
    e.importe = importe->text();
    e.cantidad = cantidad->text();
    e.unidad = unidad->text();
    e.indicador = doy_objeto_combo(cboIva);
    return e;
}

void TfrmFacturaLinea::okClick()
{
    if (kit::rechazo(
            this, kit::Chequeos().legible(importe).legible(cantidad, QStringLiteral("Cantidad incorrecta")).primera()))
        return;
    const EntradaLinea e = entrada();
    const ReglasConcepto reglas{configuracion_.concepto_obligatorio, configuracion_.concepto_valorNulo};
    if (kit::rechazo(this, chequeo_linea(e, reglas, cant_oblig, true)))
        return;
    if (Item) {
        // Read before the line is touched: a failure leaves it as it was.
        const double tasa = indicadores_.doy_tasa(e.indicador, fecha);
        Item->cod_concepto = e.concepto;
        Item->concepto = e.descripcion;
        Item->importe = importe_tecleado(e.importe).value_or(Dinero()).a_double();
        Item->Cantidad = importe_tecleado(e.cantidad).value_or(Dinero()).a_double();
        Item->Unidad = e.unidad;
        Item->ivaIndicador = e.indicador;
        Item->TasaIVA = tasa;
        Item->iva = e.indicador == 3;
    }
    accept();
}
