// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC's lookups, its load, save and delete, the state and flag setters
// and the CRT numbering in memory.
#include "common/error.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "transport/crt.h"
#include "transport/mic.h"

using namespace sql;

namespace {

// An item of a delimited list: quoted when it holds a blank, a double quote
// or the separator, inner double quotes doubled.
QString item_delimitado(const QString &s, QChar separador)
{
    // Worked example: with separator ';' the text a;b comes back as "a;b", and 5"x becomes "5""x"
    // because the inner quote is doubled before the whole is wrapped.
    if (!s.contains(u' ') && !s.contains(u'"') && !s.contains(separador))
        return s;
    QString t = s;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// The first column of every row: none gives empty text, one the value with
// CR LF, several the values joined by the separator. The select orders the
// rows as the MIC orders its CRTs and leaves out those removed from it, as
// the rest of the print does.
QString lista_delimitada(TImpQuery &q, const QStringList &sql, QChar separador)
{
    // Each row's first column is looked up by the name in its own field list, so the select's
    // column alias does not matter.
    QStringList valores;
    preparo(q, sql);
    for (q.Open(); !q.Eof(); q.Next())
        valores << q.FieldByName(q.GetFieldNames().first()).AsString();
    q.Close();
    // Worked example with ',': the values A1 and B 2 give A1,"B 2". A lone value X gives X
    // followed by CR LF and is never quoted.
    if (valores.isEmpty())
        return QString();
    if (valores.size() == 1)
        return valores.first() + "\r\n";
    QStringList items;
    for (const QString &v : valores)
        items << item_delimitado(v, separador);
    return items.join(separador);
}
} // namespace

// ---- lookups and checks ---------------------------------------------------------

bool mic::existe_mic(const QString &nro, int emp, int codigo)
{
    // The row with the given code is excluded, so a MIC being edited does not clash with its own
    // stored number. A MIC not yet saved has codigoID 0 after inicializo.
    return hay_fila(cons, {"select * from TR600007 where numero=" + cons.StrQuoted(nro), "and empresa=" + num(emp),
                           "and codigo<>" + num(codigo)});
}

bool mic::existe_mic_dna(const QString &nro)
{
    // Unlike existe_mic, this matches across every company.
    return hay_fila(cons, {"select * from TR600007 where numero_dna=" + cons.StrQuoted(nro)});
}

int mic::doy_codigo_por_nro_dna(const QString &nro)
{
    // There is no company filter and no order, so when several MICs share the DNA number, this
    // query does not fix which code comes back.
    return doy_entero(cons, {"select codigo from TR600007", "where numero_dna = " + cons.StrQuoted(nro)});
}

int mic::doy_codigo_por_nro_dna_empresa(const QString &nro, int emp)
{
    return doy_entero(
        cons, {"select codigo from TR600007", "where numero_dna=" + cons.StrQuoted(nro), "and empresa=" + num(emp)});
}

int mic::doy_codigo_por_numero(const QString &mic_original, int emp)
{
    // An emp of 0 or below searches all companies. The ordering puts the highest matching code
    // first.
    QStringList sql{"select codigo from TR600007", "where numero=" + cons.StrQuoted(mic_original)};
    if (emp > 0)
        sql << "and empresa=" + num(emp);
    sql << "order by codigo desc";
    return doy_entero(cons, sql);
}

QString mic::doy_numero(int cod) { return doy_texto(cons, {"select numero from TR600007 where codigo = " + num(cod)}); }

QString mic::doy_numero_por_dna(const QString &nro)
{
    return doy_texto(cons, {"select numero from TR600007 where numero_dna=" + cons.StrQuoted(nro)});
}

QString mic::doy_numero_dna_por_codigo(int codigo)
{
    return doy_texto(cons, {"select numero_dna from TR600007 where codigo=" + num(codigo)});
}

QString mic::doy_numero_dna_por_numMic(const QString &numMic)
{
    return doy_texto(cons, {"SELECT numero_dna", "FROM TR600007", "WHERE numero = " + cons.StrQuoted(numMic)});
}

int mic::doy_empresa(int codigo)
{
    return doy_entero(cons, {"select empresa from TR600007 where codigo=" + num(codigo)});
}

bool mic::tiene_errores(int codigo)
{
    // Any stored error row counts, whatever its kind and whether or not it blocks.
    return hay_fila(cons, {"select * from TR600012", "where codigo=" + num(codigo)});
}

bool mic::micTieneCrt(int codMic)
{
    // This tests the lines table TR600009, not the CRT list TR600008. A MIC that has CRTs but no
    // lines therefore gives false.
    return hay_fila(cons, {"SELECT codigo  FROM TR600009", "where codigo = " + num(codMic)});
}

int mic::doy_cantidad_crts_asociados(int codMic)
{
    // This runs on cons_cant_ rather than cons because cargo_mics_listado_completo calls it for
    // each row while cons holds its open result set. It counts every TR600008 row, including those
    // marked "B".
    return doy_entero(cons_cant_, {"SELECT COUNT(cod_crt)", "FROM TR600008", "WHERE codigo = " + num(codMic)});
}

int mic::doy_cantidad_documentos_impresion(int cod)
{
    // The lines printed: those of the CRTs not removed from the MIC.
    return doy_entero(cons, {"select count(*) as CantDocs from TR600009 l", "where l.codigo = " + num(cod),
                             "and exists (select 1 from TR600008 a", "where a.codigo = l.codigo",
                             "and a.cod_crt = l.cod_crt and a.operacion <> " + cons.StrQuoted("B") + ")"});
}

bool mic::crt_esta_afectado_solo_a_este_mic(int id_mic, int id_crt)
{
    // This is also true when the CRT is in no MIC at all, since only rows under other MIC codes
    // are looked for.
    return !hay_fila(cons, {"select * from TR600008", "where codigo<>" + num(id_mic), "and cod_crt=" + num(id_crt)});
}

QString mic::doy_mic_por_crt_afectado(int cod_crt)
{
    QStringList numeros;
    // Numbers come with the highest MIC codes first and are joined by a bare CR. A CRT in no MIC
    // gives empty text.
    preparo(cons, {"select m.numero", "from TR600007 m, TR600008 a", "where m.codigo=a.codigo",
                   "and a.cod_crt=" + num(cod_crt), "order by m.codigo desc"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        numeros << cons.FieldByName("numero").AsString();
    cons.Close();
    return numeros.join(u'\r');
}

QString mic::Doy_lista_crt_por_codigo(int CodMic, QChar separador)
{
    // CRT numbers come in the MIC's own order, and those marked "B" are skipped. The one-value and
    // many-value forms follow lista_delimitada.
    return lista_delimitada(cons_envio,
                            {"select c.numero", "from TR600004 c, TR600008 a",
                             "where a.cod_crt = c.codigo and a.codigo=" + num(CodMic),
                             "and a.operacion <> " + cons_envio.StrQuoted("B"), "order by a.orden"},
                            separador);
}

QString mic::Doy_lista_Mercaderias_por_codigo(int CodMic, QChar separador)
{
    // There is one value per CRT line description, with CRTs in MIC order and lines in order
    // within each. TR600003 is tied to the CRT through its numero column.
    return lista_delimitada(cons_envio,
                            {"select l.descripcion", "from TR600003 l, TR600004 c, TR600008 m",
                             "where c.codigo=m.cod_crt and c.codigo = l.numero and m.codigo = " + num(CodMic),
                             "and m.operacion <> " + cons_envio.StrQuoted("B"), "order by m.orden, l.linea"},
                            separador);
}

bool mic::esta_Crt_en_las_lineas(int CodCrt, int linea) const
{
    // This looks in memory only. It is false when the CRT is not in the MIC or the CRT lacks that
    // line.
    const Mic_CRT *c = crts.get_cod_crt(CodCrt);
    return c && c->lineas.get_linea(linea) != nullptr;
}

int mic::doy_cantidad_continuacion() const
{
    // Worked example: 5 CRTs give 2, 2 CRTs give 1, and one CRT or none gives 0.
    const int n = crts.count();
    return n <= 1 ? 0 : n / 2; // (n - 1) / 2 rounded up
}

QStringList mic::lista_envios_pendientes()
{
    QStringList codigos;
    // These are the codes, as text, of every MIC in any company flagged modificado=1, in the order
    // the database returns them.
    preparo(cons, {"SELECT codigo", "FROM TR600007", "WHERE modificado=1"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        codigos << num(cons.FieldByName("codigo").AsInteger());
    cons.Close();
    return codigos;
}

QString mic::texto_tipo_reg()
{
    // The authorization flag wins over tipo_reg. A tipo_reg other than A, M, B or O falls back to
    // the text the CRT collection gives.
    if (mic_aut == 1)
        return "Autorizacion de Mic";
    static const struct {
        const char *tipo, *texto;
    } textos[] = {{"A", "Alta de Manifiesto"},
                  {"M", "Modificacion de Manifiesto"},
                  {"B", "Baja de Manifiesto"},
                  {"O", "Oficializacion de Manifiesto"}};
    for (const auto &t : textos)
        if (tipo_reg == QLatin1String(t.tipo))
            return t.texto;
    return crts.operacion_de_crts();
}

// ---- loading and saving ---------------------------------------------------------

void mic::inicializo()
{
    // Every header field is reset before the part collections, so a cargo that finds no row leaves
    // a blank MIC rather than the previous one.
    codigoID = 0;
    numero.clear();
    numero_dna.clear();
    deposito.clear();
    fecha_manif.clear();
    tipo_reg.clear();
    Observaciones.clear();
    empresa = tipo = tipo_transp = estado = camion = semi = 0;
    ciudad_partida = ciudad_destino = aduana_ingreso = aduana_partida = 0;
    pais_origen = pais_destino = chofer = segundoChofer = cantidadPasajeros = 0;
    mic_aut = lastre_aut = 0;
    const QDateTime hoy = QDate::currentDate().startOfDay();
    // Crossing and issue dates start at the beginning of today, arrival the day after, and dias is
    // 1.
    fecha_cruce = fecha_emision = hoy;
    fecha_llegada = hoy.addDays(1);
    dias = 1;
    transito = numerado = tiene_cambios = false;
    // A new MIC starts flagged as modified. Once saved, it shows in lista_envios_pendientes until
    // seteo_modificado or seteo_valorModificado changes the flag.
    modificado = true;
    crts.inicializar();
    Precintos.inicializar();
    Paises_Paso.inicializar();
    Contenedores.inicializar();
    ruta1.clear();
    ruta2.clear();
    ruta3.clear();
    FechaOficializacion.clear();
    // A new MIC must not carry the route, preceding document or operators of
    // the one loaded before into its save.
    ciudad_salida = ciudad_entrada = aduana_entrada = aduana_destino = 0;
    lugar_op_entrada = lugar_op_destino = 0;
    celular.clear();
    tipo_doc_pre = tipo_transp_doc_pre = tipo_mic_doc_pre = 0;
    nro_mic_doc_pre.clear();
    depo_mic_doc_pre.clear();
    fecha_mic_doc_pre = QDateTime();
    gex_doc_pre.clear();
    OficializaWeb = false;
    OEA.inicializar();
    // This is set after inicializar, so the operator data starts unmodified whatever inicializar
    // leaves in that flag.
    OEA.Modificado = false;
}

// The header's columns a load reads and a save writes (the numbered flag is
// only read: its own setter writes it).
QList<Campo> mic::campos()
{
    // The same list serves cargo, which appends numerado, and salvo, which appends lastre. A
    // column added here is therefore both read on load and written on save.
    return {{"codigo", codigoID},
            {"numero", numero},
            {"tipo", tipo},
            {"tipo_transp", tipo_transp},
            {"estado", estado},
            {"empresa", empresa},
            {"numero_dna", numero_dna},
            {"deposito", deposito},
            {"fecha_manif", fecha_manif},
            {"fecha_cruce", fecha_cruce},
            {"fecha_llegada", fecha_llegada},
            {"fecha_emision", fecha_emision},
            {"dias", dias},
            {"tipo_reg", tipo_reg},
            {"observaciones", Observaciones},
            {"camion", camion},
            {"semi", semi},
            {"transito", transito},
            {"modificado", modificado},
            {"oficializaweb", OficializaWeb},
            {"ciudad_partida", ciudad_partida},
            {"ciudad_destino", ciudad_destino},
            {"ciudad_salida", ciudad_salida},
            {"ciudad_entrada", ciudad_entrada},
            {"aduana_ingreso", aduana_ingreso},
            {"aduana_partida", aduana_partida},
            {"aduana_entrada", aduana_entrada},
            {"aduana_destino", aduana_destino},
            {"lugar_op_entrada", lugar_op_entrada},
            {"lugar_op_destino", lugar_op_destino},
            {"pais_origen", pais_origen},
            {"pais_destino", pais_destino},
            {"oficializacion", FechaOficializacion},
            {"mic_aut", mic_aut},
            {"lastre_aut", lastre_aut},
            {"ruta1", ruta1},
            {"ruta2", ruta2},
            {"ruta3", ruta3},
            {"celular", celular},
            {"tipo_doc_pre", tipo_doc_pre},
            {"tipo_transp_doc_pre", tipo_transp_doc_pre},
            {"tipo_mic_doc_pre", tipo_mic_doc_pre},
            {"nro_mic_doc_pre", nro_mic_doc_pre},
            {"depo_mic_doc_pre", depo_mic_doc_pre},
            {"fecha_mic_doc_pre", fecha_mic_doc_pre},
            {"gex_doc_pre", gex_doc_pre},
            {"chofer", chofer},
            {"segundoChofer", segundoChofer},
            {"cantidadPasajeros", cantidadPasajeros}};
}

bool mic::cargo(int cod)
{
    // The object is reset before the read, so a code with no row returns false and leaves a blank
    // MIC.
    inicializo();
    if (!cargo_fila(cons, {tablas::TR600007, campos() << Campo("numerado", numerado)}, {"where codigo=" + num(cod)}))
        return false;
    // A fresh load counts as having no pending change.
    tiene_cambios = false;
    crts.cargo(codigoID, cons);
    // Containers are loaded per CRT line, so the CRT list must already be loaded to supply each
    // CRT's code.
    for (int i = 0; i < crts.count(); ++i)
        crts.get_item(i)->lineas.Cargo_Aso_Contenedores(codigoID, crts.get_item(i)->cod_crt, cons);
    Precintos.cargo(codigoID, cons);
    Paises_Paso.cargo(codigoID, cons);
    Contenedores.cargo(codigoID, cons);
    // OEA loads on its own, with no query handed to it.
    OEA.Cargo(codigoID);
    return true;
}

// Found nowhere, as a key without a MIC: the object holds no MIC then, and
// nothing of the one loaded before goes into a new one.
bool mic::cargo_encontrado(int cod)
{
    if (cod != 0)
        return cargo(cod);
    inicializo();
    return false;
}

bool mic::cargo_por_numero_y_empresa(const QString &nro, int emp)
{
    // If several MICs share the number within the company, the select has no order, so this query
    // does not fix which one loads.
    return cargo_encontrado(doy_entero(
        cons, {"select codigo from TR600007", "where numero=" + cons.StrQuoted(nro), "and empresa=" + num(emp)}));
}

bool mic::cargo_por_dna(const QString &nro)
{
    return cargo_encontrado(
        doy_entero(cons, {"select codigo from TR600007", "where numero_dna=" + cons.StrQuoted(nro)}));
}

bool mic::CargoXImpresion(int cod)
{
    // The full load runs first for the header and the other parts. Its CRT list is then thrown
    // away and rebuilt from the stored rows.
    const bool hay = cargo(cod);
    crts.inicializar();
    // Only CRTs not marked "B" are kept, in MIC order, matching what the print shows.
    preparo(cons, {"select * from TR600008 where codigo=" + num(cod), "and operacion <> " + cons.StrQuoted("B"),
                   "order by orden"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        crts.agrego_fila(cons);
    cons.Close();
    // Lines without their package kind, containers or image references.
    for (int i = 0; i < crts.count(); ++i) {
        Mic_CRT *c = crts.get_item(i);
        // Each CRT's lines are read by MIC code and CRT code, in their stored order.
        preparo(cons, {"select * from TR600009 where codigo=" + num(cod), "and cod_crt=" + num(c->cod_crt),
                       "order by orden"});
        for (cons.Open(); !cons.Eof(); cons.Next())
            c->lineas.agrego_fila(cons);
        cons.Close();
    }
    // The result is the one cargo gave. The CRT and line queries run whether or not that load
    // succeeded.
    return hay;
}

bool mic::salvo(bool solo_cabezal)
{
    // Header, operators and parts are one save.
    salvo_en_transaccion(cons.Database, codigoID, [&] {
        // A new MIC takes its code inside the transaction, so the code and every row written under
        // it commit or fail together.
        if (codigoID == 0)
            codigoID = proximo_codigo(cons, "TR600007");
        // lastre is derived from the CRT count: 1 with no CRTs, 0 otherwise. It is never read back
        // into the object, yet cargo_lista_leer filters on it.
        ejecuto(cons,
                lineas_update(cons, {tablas::TR600007, campos() << Campo::fijo("lastre", crts.count() > 0 ? 0 : 1)}));
        // Deleted by another workstation since it was loaded: its parts
        // written under a key without header would count against the CRT
        // lines they name for good.
        if (cons.RowsAffected() == 0)
            throw EOrvError("El MIC " + numero + " fue eliminado desde otro puesto y no se guardó.");
        OEA.Salvo(codigoID);
        // With solo_cabezal, the header and OEA operators are still saved, but CRTs, seals,
        // transit countries and containers stay as stored.
        if (!solo_cabezal) {
            crts.salvo(codigoID, cons);
            Precintos.salvo(codigoID, cons);
            Paises_Paso.salvo(codigoID, cons);
            Contenedores.salvo(codigoID, cons);
        }
    });
    // This always returns true; a failure leaves through the exception.
    return true;
}

void mic::eliminar(int codigo)
{
    const QString c = num(codigo);
    // All the deletes and the balance return share one transaction, which is confirmed only after
    // the last step.
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {"delete from TR600007 where codigo=" + c});
    ejecuto(cons, {"delete from TR600013 where codigo=" + c});
    // The lines the MIC carried are read before the CRT and line rows are deleted, and their
    // balances are handed back after the deletes.
    const QList<QPair<int, int>> llevadas = Mic_CRTS::lineas_llevadas(codigo, cons);
    ejecuto(cons, {"delete from TR600008 where codigo=" + c});
    ejecuto(cons, {"delete from TR600009 where codigo=" + c});
    // Nothing of a deleted MIC may stay behind: a new MIC that takes the key
    // again would inherit it.
    for (const char *tabla : {"TR600012", "TR600016", "TR600019"})
        ejecuto(cons, {QString("delete from ") + tabla + " where codigo=" + c});
    intento(cons, {"delete from TR600015 where codigo=" + c}); // a table this system does not create
    // TR600128 is keyed by its mic column, not by codigo.
    ejecuto(cons, {"delete from TR600128 where mic=" + c});
    OEA.Elimino(codigo);
    // The lines the MIC carried get back what it took.
    crts.devuelvo_saldos(llevadas);
    transaccion.confirmo();
}

void mic::salvo_error(int cod, int error, const QString &tp, const QString &texto)
{
    // The new order is one above the highest stored for that MIC; for example, orders 1, 2 and 3
    // give 4. It runs on cons_err, not cons.
    const int maximo = doy_entero(cons_err, {"select max(orden) from TR600012", "where codigo=" + num(cod)});
    ejecuto(cons_err,
            {"insert into TR600012 (codigo,orden,error,tipo,texto) values (" + num(cod) + "," + num(maximo + 1) + "," +
             num(error) + "," + cons_err.StrQuoted(tp) + "," + cons_err.StrQuoted(texto) + ")"});
}

bool mic::borro_errores(int codigo)
{
    // This always returns true.
    ejecuto(cons, {"delete from TR600012", "where codigo=" + num(codigo)});
    return true;
}

// ---- state and flag setters -----------------------------------------------------

void mic::seteo_estado(int codigo, int Estado)
{
    // Only the database changes. Because estado is among salvo's columns, a later save of an
    // object loaded before this call writes its own estado back.
    ejecuto(cons, {"update TR600007", "set estado=" + num(Estado), "where codigo=" + num(codigo)});
}

void mic::seteo_numerado(int codigo, bool nro)
{
    // numerado is read by cargo but not among the columns salvo writes, so in this file only this
    // setter stores it.
    ejecuto(cons, {"update TR600007", nro ? "set numerado=1" : "set numerado=0", "where codigo=" + num(codigo)});
}

void mic::seteo_modificado(int codigo, bool modif)
{
    // modificado is among salvo's columns, so saving an object loaded before this call writes its
    // in-memory value back.
    ejecuto(cons, {"update TR600007 set ", modif ? "modificado=1" : "modificado=0", "where codigo=" + num(codigo)});
}

void mic::seteo_valorModificado(int codigo, int valor)
{
    // Any integer is stored here, but lista_envios_pendientes picks only the value 1.
    ejecuto(cons, {"update TR600007", "set modificado=" + num(valor), "where codigo=" + num(codigo)});
}

void mic::seteo_operacion(int codigo, const QString &operacion)
{
    ejecuto(cons, {"update TR600007 set tipo_reg=" + cons.StrQuoted(operacion), "where codigo=" + num(codigo)});
}

void mic::seteo_imagen_campos(int cod_mic, int cod_crt, const QStringList &asignaciones)
{
    // Each assignment carries its own set keyword and commas, so the pieces join into one SET
    // clause. A cod_mic of 0 or below updates that CRT's row in every MIC.
    QStringList sql{"update TR600008"};
    sql << asignaciones << "where cod_crt=" + num(cod_crt);
    if (cod_mic > 0)
        sql << "and codigo=" + num(cod_mic);
    ejecuto(cons, sql);
}

void mic::seteo_imagen(int cod_mic, int cod_crt, int imagen, int secuencial)
{
    // Worked example: imagen 7 and secuencial 2 give set imagen=7, sec_imagen=2.
    seteo_imagen_campos(cod_mic, cod_crt, {"set imagen=" + num(imagen) + ",", "sec_imagen=" + num(secuencial)});
}

void mic::seteo_imagen_numerada(int cod_mic, int cod_crt, int imagen, int secuencial)
{
    seteo_imagen_campos(cod_mic, cod_crt, {"set imagen_num=" + num(imagen) + ",", "sec_imagen_num=" + num(secuencial)});
}

void mic::seteo_imagen_todas(int cod_mic, int cod_crt, int imagen, int secuencial)
{
    // The same image and sequence go into both the plain pair and the numbered pair.
    seteo_imagen_campos(cod_mic, cod_crt,
                        {"set imagen=" + num(imagen) + ",", "sec_imagen=" + num(secuencial) + ",",
                         "imagen_num=" + num(imagen) + ",", "sec_imagen_num=" + num(secuencial)});
}

void mic::eliminar_camion(int cod_camion)
{
    // The truck is cleared from every MIC that uses it, in all companies.
    ejecuto(cons, {"update TR600007", "set camion=0", "where camion=" + num(cod_camion)});
}

void mic::eliminar_semi(int cod_semi)
{
    ejecuto(cons, {"update TR600007", "set semi=0", "where semi=" + num(cod_semi)});
}

void mic::elimino_chofer(int cod) { ejecuto(cons, {"update TR600007", "set chofer=0", "where chofer=" + num(cod)}); }

void mic::reasigno_ciudad(int ciudad_origen, int ciudad_dest)
{
    // There is one update per column, so a city used in several roles is replaced in each of them.
    for (const char *columna : {"ciudad_partida", "ciudad_destino", "ciudad_salida", "ciudad_entrada"})
        ejecuto(cons, {"update TR600007 set ", QString(columna) + "=" + num(ciudad_dest),
                       "where " + QString(columna) + "=" + num(ciudad_origen)});
}

void mic::marcar_como_alta()
{
    // Only tipo_reg and the CRT operations change in memory; nothing is written until salvo.
    tipo_reg = "A";
    crts.marco_alta();
}

// ---- CRT numbering in memory ----------------------------------------------------

void mic::numero_conocimientos()
{
    // Ordinal (code unit) order of the CRT numbers; equal numbers keep their order.
    crts.ordeno([](const Mic_CRT &a, const Mic_CRT &b) { return a.numero_crt < b.numero_crt; });
    // Worked example: the numbers B2, A10 and A9 sort to A10, A9, B2 because '1' comes before '9',
    // so they get 1, 2 and 3.
    for (int i = 0; i < crts.count(); ++i)
        crts.get_item(i)->numero_dna = i + 1;
}

void mic::desnumero_crts()
{
    for (int i = 0; i < crts.count(); ++i) {
        Mic_CRT *c = crts.get_item(i);
        // When no CRT object is wired in, images are neither removed nor copied, and c->imagen
        // keeps its value.
        if (v_.crt) {
            v_.crt->cargo(c->cod_crt);
            v_.crt->elimino_imagenes(c->cod_crt);
            c->imagen = v_.crt->imagen;
        }
        // The CRT goes back to the unnumbered state: operation A, numbered image cleared, plain
        // sequence 0 and numbered sequence 1.
        c->numero_dna = 0;
        c->operacion = "A";
        c->imagen_num = 0;
        c->sec_imagen = 0;
        c->sec_imagen_num = 1;
        // Only the last image reference is marked A; earlier ones keep their operation.
        if (mic_crt_imagen *ultima = c->imagenes.get_imagen_ultima())
            ultima->operacion = "A";
        c->lineas.desnumero_lineas();
    }
}

void mic::modifico_afectaciones_a_totales_crt(::crt &c)
{
    Mic_CRT *mc = crts.get_cod_crt(c.Codigo);
    // A CRT that is not in this MIC is left alone.
    if (!mc)
        return;
    // MIC lines are numbered from 1 while the CRT's items are indexed from 0, so line n takes item
    // n-1. Lines the MIC lacks are skipped.
    for (int n = 1; n <= c.count(); ++n) {
        Mic_linea *l = mc->lineas.get_linea(n);
        if (!l)
            continue;
        const crt_lin *origen = c.get_item(n - 1);
        l->valor = origen->valor;
        l->bultos = origen->bultos;
        l->pesobruto = origen->pesobruto;
        // Lines already numbered go as modifications, the others as additions.
        l->operacion = l->numerado ? "M" : "A";
    }
}
