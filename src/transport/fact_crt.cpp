// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/fact_crt.h"

#include "common/mensajes.h"
#include "data/sentencias.h"
#include "masterdata/patron.h"
#include "transport/crt.h"

using namespace patron;
using namespace sql;

fact_crt::fact_crt(DBConn *db) : cons(db)
{
    cons.verificar_campo("cod_crt", "TR000063", ftInteger, 0);
    cons.Close();
}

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
    inicializo();
    abro(cons, {"Select * from TR000063", "where factura=" + num(fact)});
    for (; !cons.Eof(); cons.Next())
        add()->crt = cons.FieldByName("cod_crt").AsInteger();
    cons.Close();
}

void fact_crt::salvo(int fact)
{
    ejecuto(cons, {"delete from TR000063", "where factura=" + num(fact)});
    for (const auto &l : links_)
        ejecuto(cons, {"Insert Into TR000063 ( factura,cod_crt) values(", num(fact) + ",", num(l->crt) + ")"});
    cons.Close();
    tomados_.clear();
}

bool fact_crt::tomo_crt(crt &c, int cod_crt)
{
    if (!c.marco_facturado(cod_crt, true)) {
        mensaje_aviso(QStringLiteral("El CRT %1 ya fue tomado para otra factura, quizás desde otro puesto, "
                                     "y no se agrega a esta. Elija otro CRT.")
                          .arg(c.doy_numero(cod_crt)));
        return false;
    }
    add()->crt = cod_crt;
    tomados_ << cod_crt;
    return true;
}

void fact_crt::devuelvo_crt(crt &c, int i)
{
    const int cod = getitem(i)->crt;
    c.marco_facturado(cod, false);
    tomados_.removeOne(cod);
    elimino(i);
}

void fact_crt::devuelvo_tomados(crt &c)
{
    // Every CRT is tried even when one fails; those not given back stay
    // listed and the first failure travels on.
    QList<int> pendientes;
    QString error;
    for (const int cod : std::as_const(tomados_)) {
        try {
            c.marco_facturado(cod, false);
        } catch (const std::exception &e) {
            if (error.isEmpty())
                error = exceptionText(e);
            pendientes << cod;
            continue;
        }
        for (int i = count() - 1; i >= 0; --i) {
            if (links_[static_cast<size_t>(i)]->crt == cod) {
                elimino(i);
                break;
            }
        }
    }
    tomados_ = pendientes;
    if (!error.isEmpty())
        throw EOrvError(error);
}
