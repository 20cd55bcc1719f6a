// SPDX-License-Identifier: LicenseRef-Orvelina
// The update of the stored invoice balances of the clients ticked in the
// balance-update picker, by the one balance rule (billing/saldos.h), as
// feCuentaCorriente::actualizarSaldoFacturas_cliente stores them: every
// invoice of the client (todas), or every one not annulled.
//
// The picker's rows go in order in about a hundred steps (a step of one row
// when there are fewer): the ticked clients of a step are read in one
// statement and their changed balances written in one transaction, so that
// each stored balance is either the old one or the new one, never a half
// pass over a client. Between steps the caller hears how far the pass got
// (rows done of rows) and may stop it: the steps done stay done, the others
// are not touched. No transaction is open while the caller is told.
#pragma once

#include <QList>
#include <functional>

class TImpQuery;

struct ClienteDeLaLista {
    int codigo = 0;
    bool marcado = false;
};

class ActualizacionSaldos {
public:
    explicit ActualizacionSaldos(TImpQuery &q) : q_(q) {}

    struct Resultado {
        int clientes = 0; // clients whose invoices were recomputed
        int facturas = 0; // balances written (those that changed)
        bool cancelada = false;
    };
    // avance(hechos, total) after each step (and once with 0 before the
    // first); false stops the pass. Database errors raise, with the step
    // that failed rolled back.
    Resultado actualizo(const QList<ClienteDeLaLista> &lista, bool todas,
                        const std::function<bool(int hechos, int total)> &avance);

    // The rows a step takes for a list of that many rows.
    static int filas_por_paso(int total);

    // Runs inside each step's transaction after its writes (tests make a
    // step fail with it); its argument counts the steps from 1.
    std::function<void(int paso)> alGuardar;

private:
    int actualizo_clientes(const QList<int> &clientes, bool todas);

    TImpQuery &q_;
};
