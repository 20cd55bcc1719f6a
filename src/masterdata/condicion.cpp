// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/condicion.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

namespace {
// One seed row of D0000026: the condition's code, its seguro, flete and gastos flags as 0 or 1,
// and its validity as yyyyMMdd texts, the same form cargo_combo compares against.
struct Semilla {
    const char *condicion;
    int seguro, flete, gastos;
    const char *desde, *hasta;
};
// From 1 to 11 January 2011 the old five and the new two overlap.
constexpr Semilla semillas[] = {
    {"CYS", 0, 1, 0, "19960101", "20110111"}, {"DAF", 0, 0, 0, "19960101", "20110111"},
    {"DDU", 0, 0, 0, "19960101", "20110111"}, {"DEQ", 0, 0, 0, "19960101", "20110111"},
    {"DES", 0, 0, 0, "19960101", "20110111"}, {"CFR", 1, 0, 0, "19960101", "20400101"},
    {"CIF", 0, 0, 0, "19960101", "20400101"}, {"CIP", 0, 0, 0, "19960101", "20400101"},
    {"CPT", 1, 0, 0, "19960101", "20400101"}, {"DDP", 0, 0, 0, "19960101", "20400101"},
    {"EXW", 1, 1, 1, "19960101", "20400101"}, {"FAS", 1, 1, 0, "19960101", "20400101"},
    {"FCA", 1, 1, 0, "19960101", "20400101"}, {"FOB", 1, 1, 0, "19960101", "20400101"},
    {"DAP", 0, 0, 0, "20110101", "20400101"}, {"DAT", 0, 0, 0, "20110101", "20400101"},
};
} // namespace

// The sixteen seeds are written from the callback that aseguro_tabla takes, each in its own
// statement through intento.
condicion::condicion(DBConn *db) : cons(db)
{
    // Each seed stands on its own: one the engine refuses leaves the others.
    aseguro_tabla(cons, tablas::D0000026, [this] {
        for (const Semilla &s : semillas)
            intento(cons, lineas_insert(cons, {tablas::D0000026,
                                               {Campo::fijo("condicion", s.condicion), Campo::fijo("seguro", s.seguro),
                                                Campo::fijo("flete", s.flete), Campo::fijo("gastos", s.gastos),
                                                Campo::fijo("desde", s.desde), Campo::fijo("hasta", s.hasta)}}));
    });
}

Campos condicion::campos()
{
    // Only these four columns are bound: desde and hasta are written by the seeds but never
    // loaded, so a loaded condition carries no dates.
    return {tablas::D0000026, {{"condicion", nombre}, {"seguro", seguro}, {"flete", flete}, {"gastos", gastos}}};
}

bool condicion::cargo(const QString &cond)
{
    if (cargo_fila(cons, campos(), {"where condicion=" + cons.StrQuoted(cond)}))
        return true;
    // A condition without a row clears the three flags, so no cost of the condition loaded before
    // is added; nombre is not touched here.
    flete = seguro = gastos = false;
    return false;
}

orv::ListaCombo condicion::cargo_combo(const QDate &fecha)
{
    // Dates compare as yyyyMMdd texts, whose order is the calendar's. For 5 January 2011 the text
    // is "20110105": it lies in CYS's range 19960101 to 20110111 and in DAP's 20110101 to
    // 20400101, so both are offered; on 12 January CYS no longer is.
    const QString dia = cons.StrQuoted(fecha.toString("yyyyMMdd"));
    return lista_combo(cons, {"select condicion from D0000026", "where desde<=" + dia, "and hasta>=" + dia},
                       FormaCombo("condicion"));
}

QString condicion::doy_signo(const QString &cond)
{
    return doy_texto(cons, {"select signo from D0000026 where condicion=" + cons.StrQuoted(cond)});
}

int condicion::doy_codigo(const QString &cond)
{
    return doy_entero(cons, {"select codigo from D0000026 where condicion=" + cons.StrQuoted(cond)});
}

QString condicion::doy_signo_por_cod(int codigo)
{
    return doy_texto(cons, {"select signo from D0000026 where codigo=" + QString::number(codigo)});
}
