// SPDX-License-Identifier: LicenseRef-Orvelina
// The collections of a period as the collections screen shows them, and the
// checks of the two period prompts, without widgets: the screens and the
// main window's command only move texts between these and their controls.
//
// The rows are the listing object's (Reportes::filas_cobranza_del_periodo):
// a row per receipt that is not annulled, a row per receipt line and a
// row of dashes after each receipt; the total adds the receipts listed.
#pragma once

#include "billing/factura.h"
#include "common/dinero.h"
#include "entry/kitformulario.h"
#include "common/listado.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Reportes;
class TCeldas;

// What a period prompt holds when the clerk presses "Aceptar": the dates
// as typed (invalid when the text is no date), and whether a currency and,
// in the prompt that asks for one, a company are chosen.
struct PeriodoPedido {
    QDate desde;
    QDate hasta;
    bool hayMoneda = false;
    bool pideEmpresa = false;
    bool hayEmpresa = false;
};

// The prompt's checks in order, each naming the control to focus: "Fecha
// Desde incorrecta" (desde), "Fecha Hasta incorrecta" (hasta), a period that
// ends before it starts (desde), "Debe seleccionar la moneda." (moneda),
// and when a company is asked "Debe seleccionar la empresa." (empresas).
std::optional<kit::Falla> chequeo_periodo_pedido(const PeriodoPedido &p);

// The columns of the collections list: Fecha, Recibo, Cliente, Concepto,
// Importe and Total (amounts right-aligned), with their widths.
QList<orv::ColumnaListado> columnas_cobranza();

struct Cobranzas {
    QList<factura::Fila> filas;
    Dinero total;
    QString textoTotal; // two decimals right-aligned in 15 characters
    QString titulo;     // the screen's caption
    int moneda = 0;     // the currency's code
};

// The collections in the currency of that code (two currencies may share
// a name) from desde to hasta (whole days). The caption: "Cobranza desde el
// dd/mm/yyyy hasta el dd/mm/yyyy en " and the currency's name.
Cobranzas cobranzas_del_periodo(Reportes &reportes, const QDate &desde, const QDate &hasta, int moneda,
                                const QString &nombreMoneda);

// The spreadsheet of the collections: the list (its headers in the first
// row), then in the row after the last list row "TOTAL" under Importe (the
// last column but one) and the total text under Total (the last).
void celdas_cobranza(TCeldas &celdas, const orv::Listado &lista, const QString &total);
