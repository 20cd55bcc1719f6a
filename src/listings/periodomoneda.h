// SPDX-License-Identifier: LicenseRef-Orvelina
// The dates and invoicing currency both period prompts of the collections
// ask for (Tfecha_mone, Tfecha_mone_cu).
#pragma once

#include "listings/cobranzas.h"

#include <QDate>

class QComboBox;
class QFormLayout;
class QWidget;
class Tmonedas;
namespace kit {
class EditFecha;
}

struct PeriodoMoneda {
    kit::EditFecha *desde = nullptr;
    kit::EditFecha *hasta = nullptr;
    QComboBox *moneda = nullptr;
};

// desde, hasta and moneda on the form, in this tab order, with their rows
// "Desde:", "Hasta:" and "Moneda:"; the invoicing currencies sorted by
// name, none chosen.
PeriodoMoneda creo_periodo_moneda(QWidget *form, QFormLayout *filas, Tmonedas &monedas);

// Both dates hoy and no currency.
void reinicio_periodo_moneda(const PeriodoMoneda &p, const QDate &hoy);

// The dates and whether a currency is chosen, for the checks of the prompt
// (cobranzas.h); no company asked.
PeriodoPedido pedido_periodo_moneda(const PeriodoMoneda &p);
