// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/fact_crt.h"

#include "common/error.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "transport/crt.h"

using namespace sql;

// Readies TR000063 through completo_tabla before any load or save uses it. The query is closed at
// once so that it does not stay open on the connection.
fact_crt::fact_crt(DBConn *db) : cons(db)
{
    completo_tabla(cons, tablas::TR000063);
    cons.Close();
}

// The new object gets its own query on the same connection. tomo then deep-copies the links and
// the list of CRTs taken.
fact_crt::fact_crt(const fact_crt &otro) : cons(otro.cons.Database) { tomo(otro); }

void fact_crt::tomo(const fact_crt &otro)
{
    // Taking from itself leaves everything as it is.
    if (&otro == this)
        return;
    // Each link is copied into a fresh fact_crts, so the two invoices never share one. The copies
    // are built before links_ is replaced, so if one of them throws, this object keeps its old
    // links.
    std::vector<std::unique_ptr<fact_crts>> links;
    for (const auto &l : otro.links_)
        links.push_back(std::make_unique<fact_crts>(*l));
    links_ = std::move(links);
    tomados_ = otro.tomados_;
}

Campos fact_crts::campos(int &factura) { return {tablas::TR000063, {{"factura", factura}, {"cod_crt", crt}}}; }

fact_crts *fact_crt::getitem(int i) const
{
    if (i < 0 || i >= count())
        throw EOrvError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return links_[static_cast<size_t>(i)].get();
}

fact_crts *fact_crt::add()
{
    links_.push_back(std::make_unique<fact_crts>());
    return links_.back().get();
}

void fact_crt::elimino(int i)
{
    // Called only for its bounds check, so a bad position raises before erase touches the vector.
    getitem(i);
    links_.erase(links_.begin() + i);
}

void fact_crt::inicializo()
{
    links_.clear();
    tomados_.clear();
}

void fact_crt::cargo(int fact)
{
    // Starts empty, so CRTs taken and not saved are forgotten here, not given back.
    inicializo();
    // Each row of invoice fact becomes a new link, read into that link's crt.
    for (abro(cons, lineas_select(fact_crts().campos(fact), {"where factura=" + num(fact)})); !cons.Eof(); cons.Next())
        leo_fila(cons, add()->campos(fact));
    cons.Close();
}

void fact_crt::salvo(int fact)
{
    // All the links or none: a failure part way must not leave a CRT flagged
    // as invoiced with no link to the invoice.
    Transaccion transaccion(cons.Database);
    // Delete-then-insert makes the table match memory exactly, so a link removed in memory also
    // leaves the table.
    ejecuto(cons, {"delete from TR000063", "where factura=" + num(fact)});
    for (const auto &l : links_)
        inserto_fila(cons, l->campos(fact));
    transaccion.confirmo();
    cons.Close();
    // Cleared only after the commit. If an insert raises first, the CRTs taken are still listed
    // and can be given back.
    tomados_.clear();
}

fact_crt::Toma fact_crt::tomo_crt(crt &c, int cod_crt)
{
    // A refused CRT adds no link and is not listed; only a taken one does both.
    Toma toma = marco(c, cod_crt);
    if (!toma)
        return toma;
    add()->crt = cod_crt;
    tomados_ << cod_crt;
    return toma;
}

fact_crt::Toma fact_crt::retomo_crt(crt &c, int i)
{
    // A bad position raises before any flag is set.
    const int cod = getitem(i)->crt;
    Toma toma = marco(c, cod);
    // The link already exists, so only the taken list grows.
    if (toma)
        tomados_ << cod;
    return toma;
}

fact_crt::Toma fact_crt::marco(crt &c, int cod_crt)
{
    bool tomado = false;
    try {
        tomado = c.marco_facturado(cod_crt, true);
    } catch (const EDatabaseError &e) {
        // Another workstation writing for longer than the wait: nothing was
        // taken, and the clerk can simply try again.
        if (!e.isBusy())
            throw;
        return {false, QStringLiteral("La base de datos está ocupada por otro puesto y el CRT %1 no se tomó. "
                                      "Intente de nuevo en unos segundos.")
                           .arg(c.doy_numero(cod_crt))};
    }
    if (!tomado) {
        return {false, QStringLiteral("El CRT %1 ya fue tomado para otra factura, quizás desde otro puesto, "
                                      "y no se agrega a esta. Elija otro CRT.")
                           .arg(c.doy_numero(cod_crt))};
    }
    return {true, QString()};
}

void fact_crt::devuelvo_crt(crt &c, int i)
{
    const int cod = getitem(i)->crt;
    // The flag is cleared first. If that raises, the link and the taken list stay unchanged.
    c.marco_facturado(cod, false);
    // A link loaded from the invoice is not in tomados_, so for it this changes nothing.
    tomados_.removeOne(cod);
    elimino(i);
}

void fact_crt::devuelvo_tomados(crt &c)
{
    // Every CRT is tried even when one fails; those not given back stay
    // listed and the first failure travels on.
    QList<int> pendientes;
    QString error;
    // tomados_ is only read inside the loop; it is replaced once the loop ends.
    for (const int cod : std::as_const(tomados_)) {
        try {
            c.marco_facturado(cod, false);
        } catch (const std::exception &e) {
            if (error.isEmpty())
                error = exceptionText(e);
            pendientes << cod;
            continue;
        }
        // Scans from the end and stops at the first match, so one link goes: the last one with
        // that code, the one tomo_crt appended.
        for (int i = count() - 1; i >= 0; --i) {
            if (links_[static_cast<size_t>(i)]->crt == cod) {
                elimino(i);
                break;
            }
        }
    }
    // Only the CRTs that failed stay listed, so a later call tries them again.
    tomados_ = pendientes;
    if (!error.isEmpty())
        throw EOrvError(error);
}
