// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt form's rules without widgets: the ordered checks of OK (two
// of them ask the clerk), the payment dialog's checks and the fields each
// instrument shows, the rows of the line and payment lists, and the lines
// that pay the invoices chosen from the pending list. Each works on the
// shared receipt, its instruments and the catalogues it is given; the forms
// only move values between them and their controls.
#pragma once

#include "common/dinero.h"
#include "entry/kitformulario.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Pago;
class Pagos;
class Tmonedas;
class comision;
class factura;
class recibo;

// Decimals of an exchange rate as it is typed, shown and stored: a rate of
// 39.875 stays 39.875, and every amount converted with it.
inline constexpr int kDecimalesCambio = 4;

// What the receipt form holds when OK is pressed.
struct EntradaRecibo {
    bool hayCliente = false;
    QString total;     // the lines' total as shown
    QString pagos;     // the payments' total as shown
    QDate fecha;       // invalid: the text is no date
    QString numero;    // as typed
    bool alta = false; // a new receipt
    bool anulado = false;
    int lineas = 0;
    bool hayMoneda = false;
};

// The checks of OK in their order; the first failure with its control. The
// two questions ("El numero de recibo no coincide ...", "No coincide el
// total ...") go to pregunto; a No gives a failure without a message whose
// control is focused.
std::optional<kit::Falla> chequeo_recibo(const EntradaRecibo &e, recibo &r,
                                         const std::function<bool(const QString &)> &pregunto);

// The fields the payment dialog shows for an instrument.
struct CamposPago {
    bool banco = false, numero = false, vencimiento = false, cuenta = false; // cuenta: branch, drawer, account
};
CamposPago campos_de_pago(const QString &documento);

// What the payment dialog holds when OK is pressed.
struct EntradaPago {
    bool hayDocumento = false;
    QString importe;
    bool hayMoneda = false;
    bool conCambio = false; // the rate field is shown
    QString cambio;
    bool conVencimiento = false;
    QString vencimiento; // "dd/MM/yyyy"
};
// The dialog's checks in order: an instrument chosen, an amount above 0, a
// currency chosen, a readable rate and due date where shown.
std::optional<kit::Falla> chequeo_pago(const EntradaPago &e);

// The rows of the line list: "Concepto", "Factura" (Str(Numero:8)),
// "Comision" (Str(comision:8:2)), "Importe" (Str(importe:8:2)).
QList<QStringList> filas_lineas_recibo(const recibo &r);

// The rows of the payment list: instrument, currency sign, rate
// (kDecimalesCambio decimals in 7), due date ("dd/MM/yyyy", "---" when
// none), amount and amount in the receipt's currency (Str(x:10:2)); suma
// := the converted amounts added as shown, each to the cent.
QList<QStringList> filas_pagos(const Pagos &p, Tmonedas &monedas, int monedaRecibo, Dinero &suma);

// Adds a line paying the balance of each invoice (by key, in order) that
// loads, is in the receipt's currency and is not paid by the receipt yet
// (the balance without the receipt when it is a stored one being changed):
// "CANCELACION DE FACTURA Nro: " and its number, its type, series and
// number, the commission rate of its company. The invoices added. A failure
// to read one adds no line at all.
QList<int> agrego_facturas(recibo &r, factura &f, comision &c, const QList<int> &claves, int moneda);

// After a line's amount was changed: whether it stays. A line of an
// invoice whose balance is below the amount is removed; a line on account
// has no invoice to compare with and stays. A stored receipt being changed
// is left out of that balance: what it paid is counted there already.
bool linea_cabe_en_saldo(recibo &r, factura &f, int indice);
