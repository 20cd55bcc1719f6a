// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/mic.h"

#include "common/errorsistema.h"
#include "data/agrandocolumna.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"

using namespace sql;

namespace {

// The lines after the SELECT of both lookups: the MIC with the highest key
// that carries the CRT comes first.
QStringList mics_del_crt(const QString &select, int id_crt)
{
    return {select, "where m.codigo=c.codigo", "and c.cod_crt=" + num(id_crt), "order by m.codigo desc"};
}
} // namespace

mic::mic(DBConn *db) : cons(db), cons_envio(db), cons_err(db), OEA(db), cons_cant_(db) { verifico_tablas(); }

void mic::vinculo(const Vinculos &v)
{
    v_ = v;
    crts.vinculo(v.crt);
    OEA.vinculo(v.paises, v.roles);
}

void mic::verifico_tablas()
{
    // A header without the ballast flag gets it and has it filled in one
    // transaction (else every older MIC could stay a ballast MIC).
    Transaccion transaccion(le_falta_columna(cons.Database, "TR600007", {"lastre"}) ? cons.Database : nullptr);
    // A missing header is the first start: its tables are made without a
    // word. A header the engine neither shows nor lets make is reported, and
    // the start stops there.
    Creacion cabezal;
    try {
        cabezal = aseguro_tabla(cons, tablas::TR600007);
    } catch (const std::exception &e) {
        throw EErrorSistema("te_mic", "Error al comprobar si existe tabla MIC", &e,
                            "select codigo from TR600007\r\nwhere codigo=0");
    }
    // A part table missing next to a header is made too, whoever made the
    // header.
    for (const Tabla *t : {&tablas::TR600008, &tablas::TR600009, &tablas::TR600013, &tablas::TR600012,
                           &tablas::TR600016, &tablas::TR600128})
        aseguro_tabla(cons, *t);

    // A ballast MIC carries no CRT; the flag is worked out once for the MICs
    // saved before the column existed.
    if (cabezal.nueva("lastre"))
        ejecuto_cada(cons, {{"update TR600007 set lastre=1", "where 1=1"},
                            {"update TR600007 set lastre=0 where codigo in (",
                             "select m.codigo from TR600007 m, TR600008 a", "where a.codigo=m.codigo)"}});
    transaccion.confirmo();

    // Older headers have narrower routes.
    for (const char *ruta : {"ruta1", "ruta2", "ruta3"}) {
        const Agrandado a = agrando_columna("TR600007", ruta, 240, &cons);
        if (!a.error.isEmpty())
            avisos << a.error;
    }
    cons.Close();
}

// Both close their query: left open, it would hold a read of the database
// that keeps this connection from writing once another one has (SQLite).
int mic::frontera_segun_crt(int id_crt)
{
    int oficina = 0;
    if (abro(cons, mics_del_crt("select m.aduana_ingreso,m.aduana_partida from TR600007 m, TR600008 c", id_crt))) {
        const int ingreso = cons.FieldByName("aduana_ingreso").AsInteger();
        oficina = ingreso != 0 ? ingreso : cons.FieldByName("aduana_partida").AsInteger();
    }
    cons.Close();
    return oficina;
}

int mic::camion_segun_crt(int id_crt)
{
    int camion = 0;
    if (abro(cons, mics_del_crt("select m.camion from TR600007 m, TR600008 c", id_crt)))
        camion = cons.FieldByName("camion").AsInteger();
    cons.Close();
    return camion;
}
