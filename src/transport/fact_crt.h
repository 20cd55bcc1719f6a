// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRTs an invoice covers (TR000063, invoicing database), in the order
// they were taken, and the invoiced flag that follows each CRT taken into the
// invoice or given back (TR600004 of the transport database, through crt).
#pragma once

#include "data/campos.h"
#include "data/timpquery.h"

#include <QList>
#include <memory>
#include <vector>

class DBConn;
class crt;

// One link of the invoice to a CRT.
class fact_crts {
public:
    int crt = 0; // the CRT's key

    // Its row of the invoice of that code.
    Campos campos(int &factura);
};

class fact_crt {
public:
    explicit fact_crt(DBConn *db);
    // The same links and CRTs taken, with its own query on the same
    // connection.
    fact_crt(const fact_crt &otro);
    fact_crt &operator=(const fact_crt &) = delete;
    // Takes the links and the CRTs taken of another.
    void tomo(const fact_crt &otro);

    fact_crts *getitem(int i) const; // raises outside the links
    fact_crts *add();                // a link with crt 0
    int count() const { return static_cast<int>(links_.size()); }
    // Frees the link at that position.
    void elimino(int i);
    // Removes every link; the CRTs taken and not saved must be given back
    // first (devuelvo_tomados).
    void inicializo();

    // Replaces the links by the invoice's rows (no set order); like
    // inicializo, it forgets the CRTs taken and not saved.
    void cargo(int fact);
    // Replaces the invoice's rows by the links in memory; from then on the
    // CRTs taken belong to the saved invoice.
    void salvo(int fact);

    // What taking a CRT did: tomado, or not with the warning the clerk is
    // to be shown (aviso).
    struct Toma {
        bool tomado = false;
        QString aviso;
        explicit operator bool() const { return tomado; }
    };
    // Takes the CRT into the invoice: flags it as invoiced at once and adds
    // the link. When another workstation (or another invoice) has it
    // already, or holds the database longer than the wait, answers not
    // taken with the warning for the clerk, adding nothing.
    Toma tomo_crt(crt &c, int cod_crt);
    // Takes, as tomo_crt does, the CRT of the link at that position, a link
    // a copy of another invoice brought with it; the link stays where it is
    // whether it was taken or not.
    Toma retomo_crt(crt &c, int i);
    // Gives back the CRT of the link at that position: clears its flag and
    // frees the link.
    void devuelvo_crt(crt &c, int i);
    // Gives back every CRT taken since the last load or save: every path
    // that leaves an invoice without saving it calls this, so that no CRT
    // stays flagged without an invoice.
    void devuelvo_tomados(crt &c);
    // The CRTs taken since the last load or save.
    const QList<int> &tomados() const { return tomados_; }
    // A save that salvo joined was rolled back: the CRTs taken before it are
    // again the ones to give back.
    void sigo_con_tomados(const QList<int> &tomados) { tomados_ = tomados; }

    TImpQuery cons;

private:
    // Flags the CRT as invoiced unless another holds it; the warning for
    // the clerk when it does.
    static Toma marco(crt &c, int cod_crt);

    std::vector<std::unique_ptr<fact_crts>> links_;
    QList<int> tomados_;
};
