// SPDX-License-Identifier: LicenseRef-Orvelina
// The payment instruments of one receipt: how each part of the collection
// was paid (cash, a cheque, a deferred cheque, a credit certificate ...),
// with its bank, number, drawer, account, due date, currency, amount and
// exchange rate. The instruments of every receipt live in C0000016, named by
// the receipt's number (recibo). One object lives for the process on the
// invoicing connection: the receipt form fills it, the receipt saves it with
// itself (recibo::salvo) and its outputs read it.
//
//     p.inicializar();                 // or cargo_pagos(numero)
//     Pago *cheque = p.add();
//     ...fill the instrument...
//     p.salvo(numero);                 // the receipt's instruments rewritten
//
// salvo rewrites the receipt's rows in one transaction (joining the
// receipt's own when it runs inside it); each row's key is claimed by an
// insert under the unique index C0000016PX.
#pragma once

#include "data/campos.h"
#include "data/timpquery.h"
#include "efactura/ecoleccion.h"

#include <QDateTime>
#include <QString>

class DBConn;
class bancos;

// One instrument.
class Pago {
public:
    int codigo = 0;        // key of its C0000016 row
    int recibo = 0;        // the receipt's number
    QString documento;     // kind of instrument ("CHEQUE DIFERIDO")
    int IDBanco = 0;       // bank code
    QString banco;         // the bank's name, as rows stored before bank codes hold it; kept
    QString numero;        // number of the cheque or document
    int moneda = 0;        // ISO numeric currency code
    QDateTime vencimiento; // due date; null when none
    double importe = 0;    // in the instrument's currency
    double tipocambio = 0; // between the instrument's and the receipt's currency
    QString cliente;       // not stored; empty after a load
    QString sucursal;      // bank branch
    QString librador;      // drawer
    QString nro_cuenta;    // account number

    // Every field zero or empty.
    void inicializo();
    Campos campos();
};

class Pagos : public EColeccion<Pago> {
public:
    // The banks name the instruments' banks.
    Pagos(DBConn *db, ::bancos *bancos = nullptr);
    // The same instruments, with its own query on the same connection.
    Pagos(const Pagos &otro);
    Pagos &operator=(const Pagos &) = delete;

    void vinculo(::bancos *b) { bancos_ = b; }

    void inicializar() { Clear(); }
    // The next free key: the highest plus 1; 1 on an empty table.
    int proximo_id();
    // Replaces the instruments by those of the receipt, by key; true when
    // there was at least one.
    bool cargo_pagos(int recibo);
    // Deletes the receipt's rows.
    void eliminar(int recibo);
    // Rewrites the receipt's rows with the instruments in memory, in order,
    // each under a new key and that receipt number; in one transaction.
    // Database errors raise with the stored rows as they were.
    void salvo(int recibo);

    // The kind of the first instrument; empty without instruments.
    QString detalle_documentos() const;
    // The bank name (the one an older row keeps, else its bank's by code)
    // and the number of the instrument at that index; empty past the last.
    QString doy_banco_del_pago(int i);
    QString doy_numero_del_pago(int i) const;
    // The instrument's amount in the receipt's currency: as it is in the
    // same currency; times the rate into pesos (858), divided by it into
    // any other; as it is when the rate is 0 or less.
    static double Paso_a_moneda_recibo(const Pago &p, int moneda);

    TImpQuery cons;

private:
    ::bancos *bancos_ = nullptr;
};
