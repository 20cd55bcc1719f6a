// SPDX-License-Identifier: LicenseRef-Orvelina
// The upkeep of the documents that lost their client: the client names
// under which invoices, receipts or credit notes were stored without a
// client code, the move of one name's documents of one kind to a client,
// and the checks of balances and amounts that the data-check screen shows.
//
// A move gives the documents of that kind stored under the name without a
// code (a NULL code or one below 1) the client's code and name, and so do
// their current-account movements (TR000045: an invoice's by its key, and
// the rows older sites wrote by name), in one transaction: a failure leaves
// every table as it was. Documents of the name that carry a client code
// already are not touched, nor the documents of the other kinds.
#pragma once

#include "common/dinero.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TImpQuery;

enum class ClaseSinCliente { Facturas, Recibos, Creditos };

class Incongruencias {
public:
    explicit Incongruencias(TImpQuery &q) : q_(q) {}

    // The names of the documents of that kind without a client code, once
    // each, by name.
    QStringList nombres_sin_codigo(ClaseSinCliente clase);

    // Moves that kind's documents of the name (see above); the number of
    // documents moved.
    int asocio(ClaseSinCliente clase, const QString &nombreViejo, int codigo, const QString &nombreNuevo);

    // ---- "Saldos / Montos"
    // Clients with an invoice whose stored balance is not the one the
    // balance rule gives (proformas owe nothing; withholding receipts kept
    // among the invoices are none), and clients with an invoice that the
    // rule leaves below zero (more paid or credited than its total): each
    // client once, by name, as its invoices name it.
    struct Saldos {
        QStringList distintos;
        QStringList negativos;
    };
    Saldos clientes_con_saldos();

    // Live credit notes whose stored total is not the sum of their lines
    // with the VAT of each rate (to the cent, as the note's form adds
    // them), by number.
    struct CreditoDistinto {
        int codigo = 0;
        int numero = 0;
        Dinero total;
        Dinero totalLineas;
    };
    QList<CreditoDistinto> creditos_con_total_distinto();

    // Runs inside the move's transaction after each statement, named
    // "movimientos" and "documentos" (tests make a step fail with it).
    std::function<void(const char *paso)> alAsociar;

private:
    TImpQuery &q_;
};
