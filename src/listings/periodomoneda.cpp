// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/periodomoneda.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QFormLayout>

// Builds the period-and-currency prompt from the form's controls and its labelled rows;
// reinicio_periodo_moneda resets it to today with no currency, and pedido_periodo_moneda reads it
// back.
PeriodoMoneda creo_periodo_moneda(QWidget *form, QFormLayout *filas, Tmonedas &monedas)
{
    PeriodoMoneda p;
    p.desde = kit::control<kit::EditFecha>(form, "desde");
    p.hasta = kit::control<kit::EditFecha>(form, "hasta");
    p.moneda = kit::control<QComboBox>(form, "moneda");
    kit::fila(filas, "Label1", QStringLiteral("Desde:"), p.desde);
    kit::fila(filas, "Label2", QStringLiteral("Hasta:"), p.hasta);
    kit::fila(filas, "Label3", QStringLiteral("Moneda:"), p.moneda);
    lleno_combo(p.moneda, monedas.cargo_monedas_fact());
    ordeno_combo(p.moneda);
    // Index -1 leaves no currency chosen until the user picks one.
    p.moneda->setCurrentIndex(-1);
    return p;
}

void reinicio_periodo_moneda(const PeriodoMoneda &p, const QDate &hoy)
{
    p.hasta->setFecha(hoy);
    p.desde->setFecha(hoy);
    p.moneda->setCurrentIndex(-1);
}

PeriodoPedido pedido_periodo_moneda(const PeriodoMoneda &p)
{
    // The third value only tells whether any currency is chosen, not which; it is false after
    // creation or reset.
    return {p.desde->fecha(), p.hasta->fecha(), p.moneda->currentIndex() >= 0};
}
