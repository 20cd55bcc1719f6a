// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/mic.h"

#include "common/mensajes.h"
#include "data/agrandocolumna.h"
#include "masterdata/patron.h"

using namespace patron;

namespace {
QString num(int n) { return QString::number(n); }

// The lines after the SELECT of both lookups: the MIC with the highest key
// that carries the CRT comes first.
QStringList mics_del_crt(const QString &select, int id_crt)
{
    return {select, "where m.codigo=c.codigo", "and c.cod_crt=" + num(id_crt), "order by m.codigo desc"};
}
} // namespace

QList<QStringList> tablas_mic(const QString &d)
{
    return {
        create_table("TR600007",
                     {"codigo integer", "numero varchar(50)", "tipo integer", "tipo_transp integer", "estado integer",
                      "empresa integer", "numero_dna varchar(50)", "deposito varchar(4)", "fecha_manif varchar(8)",
                      "fecha_cruce varchar(8)", "fecha_llegada varchar(8)", "fecha_emision varchar(8)",
                      "dias integer", "tipo_reg varchar(1)", "observaciones varchar(240)", "camion integer",
                      "semi integer", "numerado integer", "transito integer", "ciudad_partida integer",
                      "ciudad_destino integer", "ciudad_salida integer", "ciudad_entrada integer",
                      "aduana_ingreso integer", "aduana_partida integer", "aduana_entrada integer",
                      "aduana_destino integer", "pais_origen integer", "pais_destino integer",
                      "lugar_op_entrada integer", "lugar_op_destino integer", "mic_aut integer",
                      "lastre_aut integer", "ruta1 varchar(100)", "ruta2 varchar(100)", "ruta3 varchar(100)",
                      "chofer integer", "segundoChofer integer", "cantidadPasajeros integer",
                      "modificado integer"}),
        {"create unique index TR600007PX on TR600007 (codigo)"},
        {"create index TR600007X01 on TR600007 (numero,empresa)"},
        create_table("TR600008", {"codigo integer", "orden integer", "cod_crt integer", "numero_dna integer",
                                  "operacion varchar(1)", "imagen integer", "sec_imagen integer", "imagen_num integer",
                                  "sec_imagen_num integer", "despachante integer"}),
        {"create index TR600008PX on TR600008 (CODIGO,orden)"},
        {"create index TR600008X01 on TR600008 (codigo,cod_crt)"},
        create_table("TR600009", {"codigo integer", "orden integer", "cod_crt integer", "linea integer",
                                  "numerado integer", "operacion varchar(1)", "valor " + d, "bultos " + d,
                                  "monto_flete " + d, "monto_seguro " + d, "pesobruto " + d}),
        {"create index TR600009PX on TR600009 (CODIGO,orden,cod_crt)"},
        {"create index TR600009X01 on TR600009 (codigo,cod_crt,linea)"},
        create_table("TR600013", {"codigo integer", "orden integer", "precinto varchar(25)"}),
        {"create index TR600013X01 on TR600013 (codigo)"},
        create_table("TR600012", {"codigo integer", "orden integer", "tipo varchar(1)", "texto varchar(100)",
                                  "error integer"}),
        {"create index TR600012X01 on TR600012 (codigo)"},
        create_table("TR600016", {"codigo integer", "orden integer", "pais integer", "ciudad_entrada integer",
                                  "aduana_entrada integer", "lugar_entrada integer", "ciudad_salida integer",
                                  "aduana_salida integer", "lugar_salida integer", "operacion varchar(1)",
                                  "numerado integer"}),
        {"create index TR600016PX on TR600016 (codigo,orden)"},
    };
}

mic::mic(DBConn *db) : cons(db), cons_envio(db), cons_err(db)
{
    verifico_tablas();
}

void mic::verifico_tablas()
{
    bool hayCabezal = true;
    try {
        preparo(cons, {"select codigo from TR600007", "where codigo=0"});
        cons.Open();
    } catch (const std::exception &e) {
        muestro_error_sistema("te_mic", "Error al comprobar si existe tabla MIC", &e, cons.SQL().join("\r\n"));
        hayCabezal = false;
    }
    cons.Close();
    if (!hayCabezal) {
        const QList<QStringList> sentencias = tablas_mic(cons.DoubleDef());
        // The header's two indexes may fail without stopping the rest.
        ejecuto(cons, sentencias[0]);
        ejecuto_cada_ignorando(cons, sentencias.mid(1, 2));
        ejecuto_cada(cons, sentencias.mid(3));
    }

    // The image references of a CRT within a MIC. The probe is one every
    // engine takes, so that the creation runs only when the table is missing.
    if (!sondeo(cons, {"select mic", "from TR600128", "where 1=0"}))
        ejecuto_cada_ignorando(cons, {{"create table TR600128 (", "mic integer", ",crt integer", ",orden integer",
                                       ",imagen integer", ",secuencial integer", ",operacion varchar(1)", ")"},
                                      {"CREATE UNIQUE INDEX TR600128PX on TR600128 (mic,crt,orden)"}});
    cons.Close();

    cons.verificar_campo("linea", "TR600008", ftInteger, 0);
    cons.verificar_campo("valor", "TR600008", ftFloat, 0);
    cons.verificar_campo("pesobruto", "TR600008", ftFloat, 0);
    cons.verificar_campo("tipobulto", "TR600009", ftString, 5);

    // A ballast MIC carries no CRT; the flag is worked out once for the MICs
    // saved before the column existed.
    if (!sondeo(cons, {"select lastre from TR600007", "where codigo=0"}))
        ejecuto_cada_ignorando(cons, {{"alter table TR600007 add lastre integer"},
                                      {"alter table TR600007 add oficializacion varchar(14)"},
                                      {"alter table TR600007 add oficializaweb integer"},
                                      {"update TR600007 set lastre=1", "where 1=1"},
                                      {"update TR600007 set lastre=0 where codigo in (",
                                       "select m.codigo from TR600007 m, TR600008 a", "where a.codigo=m.codigo)"}});
    cons.Close();

    for (const char *ruta : {"ruta1", "ruta2", "ruta3"})
        agrando_columna("TR600007", ruta, 240, &cons);
    cons.Close();
}

int mic::frontera_segun_crt(int id_crt)
{
    if (!abro(cons, mics_del_crt("select m.aduana_ingreso,m.aduana_partida from TR600007 m, TR600008 c", id_crt)))
        return 0;
    const int ingreso = cons.FieldByName("aduana_ingreso").AsInteger();
    return ingreso != 0 ? ingreso : cons.FieldByName("aduana_partida").AsInteger();
}

int mic::camion_segun_crt(int id_crt)
{
    if (!abro(cons, mics_del_crt("select m.camion from TR600007 m, TR600008 c", id_crt)))
        return 0;
    return cons.FieldByName("camion").AsInteger();
}
