// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/mic.h"

#include "common/mensajes.h"
#include "data/agrandocolumna.h"
#include "data/sentencias.h"
#include "data/sqlformas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

namespace {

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

mic::mic(DBConn *db) : cons(db), cons_envio(db), cons_err(db), OEA(db), cons_cant_(db)
{
    verifico_tablas();
    completo_columnas();
}

void mic::vinculo(const Vinculos &v)
{
    v_ = v;
    crts.vinculo(v.crt);
    OEA.vinculo(v.paises, v.roles);
}

namespace {
// The statements of tablas_mic by table: each CREATE with the indexes after it.
QList<QList<QStringList>> por_tabla(const QList<QStringList> &sentencias)
{
    QList<QList<QStringList>> tablas;
    for (const QStringList &s : sentencias) {
        if (s.first().startsWith("create table", Qt::CaseInsensitive))
            tablas.append(QList<QStringList>());
        tablas.last().append(s);
    }
    return tablas;
}

void reporto_sondeo(const std::exception_ptr &fallo, const QString &sql)
{
    try {
        std::rethrow_exception(fallo);
    } catch (const std::exception &e) {
        muestro_error_sistema("te_mic", "Error al comprobar si existe tabla MIC", &e, sql);
    }
}
} // namespace

void mic::verifico_tablas()
{
    const QList<QList<QStringList>> tablas = por_tabla(tablas_mic(cons.DoubleDef()));
    // A missing header is the first start: its tables are created without a
    // word. The probe's error is shown only when the table turns out to be
    // there after all (then the creation fails and the start-up stops).
    std::exception_ptr fallo;
    try {
        preparo(cons, {"select codigo from TR600007", "where codigo=0"});
        cons.Open();
    } catch (const std::exception &) {
        fallo = std::current_exception();
    }
    const QString sqlSondeo = cons.SQL().join("\r\n");
    cons.Close();
    if (fallo) {
        try {
            ejecuto(cons, tablas[0][0]);
        } catch (const std::exception &) {
            reporto_sondeo(fallo, sqlSondeo);
            throw;
        }
        // The header's two indexes may fail without stopping the rest.
        ejecuto_cada_ignorando(cons, tablas[0].mid(1));
    }
    // A part table missing next to a header is made too, whoever made the
    // header.
    for (const QList<QStringList> &t : tablas.mid(1)) {
        const QString nombre = t.first().first().section(' ', 2, 2);
        if (!sondeo(cons, {"select codigo from " + nombre, "where codigo=0"}))
            ejecuto_cada(cons, t);
        cons.Close();
    }

    // The image references of a CRT within a MIC.
    if (!sondeo(cons, dialecto::primera_fila(cons.motor, "mic", {"from TR600128"})))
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

void mic::completo_columnas()
{
    // Columns the header is read and saved with that the companion program
    // adds; a database without them would fail every load and save.
    const struct {
        const char *columna;
        TFieldType tipo;
        int largo;
    } columnas[] = {
        {"celular", ftString, 50},          {"tipo_doc_pre", ftInteger, 0},     {"tipo_transp_doc_pre", ftInteger, 0},
        {"tipo_mic_doc_pre", ftInteger, 0}, {"nro_mic_doc_pre", ftString, 50},  {"depo_mic_doc_pre", ftString, 10},
        {"fecha_mic_doc_pre", ftString, 8}, {"gex_doc_pre", ftString, 100},
    };
    for (const auto &c : columnas)
        cons.verificar_campo(c.columna, "TR600007", c.tipo, c.largo);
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
