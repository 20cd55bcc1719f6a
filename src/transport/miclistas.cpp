// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC's list views and combo boxes, and its printed customs number and
// issue date.
#include "common/fechas.h"
#include "common/numeros.h"
#include "data/sentencias.h"
#include "masterdata/aduanas.h"
#include "masterdata/camiones.h"
#include "masterdata/chofer.h"
#include "masterdata/ciudades.h"
#include "masterdata/empresa.h"
#include "masterdata/errores_dna.h"
#include "masterdata/lugar_operativo.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "masterdata/semis.h"
#include "transport/crt.h"
#include "transport/id_en_lista.h"
#include "transport/mic.h"
#include "transport/micws.h"

using orv::FilaLista;
using orv::FilasLista;
using orv::Marca;
using sql::abro;
using sql::num;
using sql::preparo;

namespace {

QString dia(const QString &yyyymmdd) { return formateo_yyyymmdd(yyyymmdd, "dd/MM/yyyy"); }

// Today minus some days, as the stored "yyyyMMdd".
QString dias_atras(int dias) { return QDate::currentDate().addDays(-dias).toString("yyyyMMdd"); }

QString texto_estado(int estado)
{
    static const char *const textos[] = {"Preparado", "Aceptado", "Enviado a DNA", "Con Errores", "Encolado DNA"};
    // State codes 0 to 4 map to these names; any other code gives empty text.
    return estado >= 0 && estado < 5 ? QString(textos[estado]) : QString();
}

QString texto_tipo_error(const QString &tipo)
{
    static const struct {
        const char *tipo, *texto;
    } textos[] = {
        {"M", "Manifiesto"}, {"C", "Conocimiento"}, {"L", "Linea"}, {"S", "Pais de Paso"}, {"I", "Imagen de CRT"}};
    for (const auto &t : textos)
        if (tipo == QLatin1String(t.tipo))
            return t.texto;
    // An unknown type code is shown as it is.
    return tipo;
}

// The MIC a row stands for, as the lists' owners read it back.
QVariant clave(int codigo)
{
    // The code is stored as unsigned, and the lists read it back from the row's data.
    id_en_lista id;
    id.codigo = quint32(codigo);
    return QVariant::fromValue(id);
}

// A row: its caption, then the sub-items.
FilaLista fila(const QString &titulo, const QStringList &subitems, Marca marca = Marca::Ninguna)
{
    return FilaLista{QStringList{titulo} + subitems, marca, QVariant()};
}
} // namespace

FilasLista mic::cargo_lista_leer(const QString &nro, int emp, int est, int tipo_carga, int fecha, const QString &dna,
                                 int matricula, bool, int)
{
    static const int dias[] = {30, 90, 180, 365};
    // Choices 0 to 3 mean 30, 90, 180 or 365 days back. Any other value uses the fixed limit
    // "19000109".
    const QString limite = fecha >= 0 && fecha < 4 ? dias_atras(dias[fecha]) : QStringLiteral("19000109");
    QStringList sql{"select * from TR600007", "where 1=1"};
    // The date limit applies only when no DNA number, MIC number or truck is given, so a search by
    // number also reaches older MICs.
    if (dna.isEmpty() && nro.isEmpty() && matricula == 0)
        sql << "and fecha_cruce>=" + cons.StrQuoted(limite);
    // State 6 means every state, as it does in cargo_mics_listado_completo.
    if (est != 6)
        sql << "and estado=" + num(est);
    if (!dna.isEmpty())
        sql << "and " + cons.contiene("numero_dna", dna);
    if (!nro.isEmpty())
        sql << "and " + cons.contiene("numero", nro);
    if (matricula > 0)
        sql << "and camion=" + num(matricula);
    if (emp > 0)
        sql << "and empresa=" + num(emp);
    // 1 keeps only loaded MICs (lastre 0) and 2 only ballast ones; any other value keeps both.
    // salvo writes lastre from the CRT count.
    if (tipo_carga == 1)
        sql << "and lastre=0";
    else if (tipo_carga == 2)
        sql << "and lastre=1";
    sql << "order by fecha_cruce desc";
    FilasLista filas;
    preparo(cons, sql);
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        const int e = cons.FieldByName("estado").AsInteger();
        FilaLista &f = filas.emplace_back(
            fila(cons.FieldByName("numero").AsString(),
                 {cons.FieldByName("numero_dna").AsString(),
                  v_.empresas ? v_.empresas->doy_nombre(cons.FieldByName("empresa").AsInteger()) : QString(),
                  texto_estado(e), dia(cons.FieldByName("fecha_cruce").AsString()),
                  v_.camiones ? v_.camiones->doy_matricula(cons.FieldByName("camion").AsInteger()) : QString()}));
        // The row's image role holds the raw state code.
        f.roles << qMakePair(kIndiceImagen, QVariant(e));
        f.dato = clave(cons.FieldByName("codigo").AsInteger());
    }
    cons.Close();
    return filas;
}

FilasLista mic::cargo_lista_pendientes_de_envio(int emp, bool todos)
{
    FilasLista filas;
    // This runs on cons_envio because cargo, called for each row, uses cons. The join with
    // TR600005 leaves out MICs whose truck code has no row there.
    preparo(cons_envio,
            {"select m.codigo,m.numero,c.matricula,m.numero_dna,m.tipo_reg from ", "TR600007 m, TR600005 c ",
             "where m.empresa=" + num(emp), "and c.codigo=m.camion", "and m.modificado=1", "order by m.numero"});
    for (cons_envio.Open(); !cons_envio.Eof(); cons_envio.Next()) {
        const int codigo = cons_envio.FieldByName("codigo").AsInteger();
        // Each MIC is loaded into this object, so afterwards it holds the last one listed.
        // texto_tipo_reg reads that loaded state.
        cargo(codigo);
        filas << fila(cons_envio.FieldByName("numero").AsString(),
                      {cons_envio.FieldByName("matricula").AsString(), cons_envio.FieldByName("numero_dna").AsString(),
                       texto_tipo_reg()},
                      todos ? Marca::Tildada : Marca::SinTildar);
        filas.last().dato = clave(codigo);
    }
    cons_envio.Close();
    return filas;
}

FilasLista mic::cargo_errores(int codigo)
{
    FilasLista filas;
    preparo(cons, {"select * from TR600012", "where codigo=" + num(codigo), "order by orden"});
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        const int error = cons.FieldByName("error").AsInteger();
        filas << fila(texto_tipo_error(cons.FieldByName("tipo").AsString()),
                      {v_.errores ? v_.errores->doy_nombre(error) : QString(), cons.FieldByName("texto").AsString()});
        // Blocking errors ("S") get image 0 and the others 1. Without an error table, every row
        // shows 1.
        const bool tranca = v_.errores && v_.errores->doy_tranca(error) == u"S";
        filas.last().roles << qMakePair(kIndiceImagen, QVariant(tranca ? 0 : 1));
    }
    cons.Close();
    return filas;
}

FilasLista mic::cargo_mics_para_enviar(int aduana, int emp, int fecha)
{
    static const int dias[] = {30, 180, 365};
    // Choices 0 to 2 mean 30, 180 or 365 days back.
    const QString limite = fecha >= 0 && fecha < 3 ? dias_atras(dias[fecha]) : QString();
    // Only MICs already flagged as numbered are listed.
    QStringList sql{"select * from TR600007 where numerado=1", "and fecha_cruce>=" + cons.StrQuoted(limite)};
    if (aduana > 0)
        sql << " and (aduana_ingreso=" + num(aduana) + " or aduana_partida=" + num(aduana) + ")";
    if (emp > 0)
        sql << "and empresa=" + num(emp);
    sql << " order by numero";
    FilasLista filas;
    preparo(cons, sql);
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        QString nombre;
        // The shared v_.empresa is reloaded for each row; a failed load leaves the name empty.
        if (v_.empresa && v_.empresa->cargo(cons.FieldByName("empresa").AsInteger()))
            nombre = v_.empresa->nombre;
        filas << fila(cons.FieldByName("numero").AsString(), {nombre, cons.FieldByName("numero_dna").AsString()});
        filas.last().dato = clave(cons.FieldByName("codigo").AsInteger());
    }
    cons.Close();
    return filas;
}

orv::ListaCombo mic::cargo_dnas_de_empresa(int emp, bool todos)
{
    orv::ListaCombo l;
    QStringList sql{"select numero_dna from TR600007 where empresa=" + num(emp),
                    "and numero_dna>" + cons.StrQuoted(QString())};
    if (!todos)
        sql << "and fecha_cruce>" + cons.StrQuoted(dias_atras(30));
    preparo(cons, sql);
    for (cons.Open(); !cons.Eof(); cons.Next())
        l.agrego(cons.FieldByName("numero_dna").AsString());
    cons.Close();
    return l;
}

// The second argument is ignored. A MIC and CRT pair is listed once when any TR600003 line of that
// CRT has saldo=1.
FilasLista mic::cargo_mics_para_granel(int emp, int)
{
    // One row per MIC and CRT, not one per CRT line with a balance.
    return patron::filas_lista(cons,
                               {"select distinct m.numero as nmic, m.numero_dna, c.numero as ncrt",
                                "from TR600007 m,TR600008 l,TR600004 c,TR600003 s", "where m.empresa = " + num(emp),
                                "and m.codigo = l.codigo", "and l.cod_crt = c.codigo", "and c.codigo = s.numero",
                                "and m.numero_dna <>''", "and s.saldo=1"},
                               QStringList{"nmic", "numero_dna", "ncrt"});
}

FilasLista mic::cargo_mics_listado_completo(int emp, int est, const QString &desde, const QString &hasta,
                                            const QString &nro)
{
    // Both date bounds are inclusive.
    QStringList sql{"select * from TR600007", "where fecha_cruce >= " + cons.StrQuoted(desde),
                    "and fecha_cruce <= " + cons.StrQuoted(hasta)};
    if (est != 6)
        sql << "and estado=" + num(est);
    if (emp > 0)
        sql << "and empresa=" + num(emp);
    if (!nro.isEmpty())
        sql << "and " + cons.contiene("numero", nro);
    // These helpers read columns of the current row of cons. Each lookup gives empty text when its
    // table object is absent.
    auto entero = [this](const char *c) { return cons.FieldByName(c).AsInteger(); };
    auto pais = [&](const char *c) { return v_.paises ? v_.paises->doy_nombre(entero(c)) : QString(); };
    auto ciudad = [&](const char *c) { return v_.ciudades ? v_.ciudades->Doy_nombre(entero(c)) : QString(); };
    auto aduana = [&](const char *c) { return v_.aduanas ? v_.aduanas->doy_Nombre(entero(c)) : QString(); };
    auto lugar = [&](const char *c) {
        // A code of 0 for a place, semi or driver gives empty text without a lookup.
        return v_.lugares && entero(c) != 0 ? v_.lugares->doy_nombre(entero(c)) : QString();
    };
    FilasLista filas;
    preparo(cons, sql);
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        const int codigo = entero("codigo");
        // The CRT count comes from cons_cant_, leaving the open rows of cons undisturbed, and it
        // includes CRTs marked "B". The empty column after the semi is a fixed gap.
        filas << fila(cons.FieldByName("numero").AsString(),
                      {num(doy_cantidad_crts_asociados(codigo)),
                       v_.empresas ? v_.empresas->doy_nombre(entero("empresa")) : QString(), pais("pais_origen"),
                       ciudad("ciudad_partida"), pais("pais_destino"), ciudad("ciudad_destino"),
                       v_.camiones ? v_.camiones->doy_matricula(entero("camion")) : QString(),
                       v_.semis && entero("semi") != 0 ? v_.semis->doy_matricula(entero("semi")) : QString(), QString(),
                       v_.chofer && entero("chofer") != 0 ? v_.chofer->doy_nombre(entero("chofer")) : QString(),
                       aduana("aduana_ingreso"), aduana("aduana_partida"), ciudad("ciudad_salida"),
                       ciudad("ciudad_entrada"), aduana("aduana_entrada"), lugar("lugar_op_entrada"),
                       aduana("aduana_destino"), lugar("lugar_op_destino"),
                       dia(cons.FieldByName("fecha_cruce").AsString())});
        // The kIndiceEstado role holds the MIC code, not its state.
        filas.last().roles << qMakePair(kIndiceEstado, QVariant(codigo));
    }
    cons.Close();
    return filas;
}

FilasLista mic::cargoListaMICListado(int cliente, const QString &desde, const QString &hasta)
{
    FilasLista filas;
    // There is one row per MIC line on trucks owned by the client, ordered by truck and then date.
    // MICs whose truck has no TR600005 row are left out.
    preparo(cons, {"SELECT m.codigo, m.numero as mic, m.fecha_cruce, v.matricula, l.linea, l.bultos, "
                   "l.pesobruto, c.numero as crt",
                   "FROM TR600007 m, TR600005 v, TR600009 l, TR600004 c", "where m.camion = v.codigo",
                   "and m.codigo = l.codigo", "and l.cod_crt = c.codigo", "and v.propietario = " + num(cliente),
                   "and m.fecha_cruce >= " + cons.StrQuoted(desde), "and m.fecha_cruce <= " + cons.StrQuoted(hasta),
                   "ORDER BY v.matricula, m.fecha_cruce"});
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        // Gross weight comes before packages in the columns.
        filas << fila(cons.FieldByName("matricula").AsString(),
                      {dia(cons.FieldByName("fecha_cruce").AsString()), cons.FieldByName("mic").AsString(),
                       cons.FieldByName("crt").AsString(), cons.FieldByName("linea").AsString(),
                       float_a_texto(cons.FieldByName("pesobruto").AsFloat()),
                       float_a_texto(cons.FieldByName("bultos").AsFloat())});
        // The image role carries the MIC code.
        filas.last().roles << qMakePair(kIndiceImagen, QVariant(cons.FieldByName("codigo").AsInteger()));
    }
    cons.Close();
    return filas;
}

FilasLista mic::doyDatosDeCrtAfectados(int codMic)
{
    FilasLista filas;
    // Every stored line of the MIC is listed, with no check against TR600008. Unlike
    // doy_cantidad_documentos_impresion, lines of CRTs marked "B" show too.
    preparo(cons, {"SELECT c.numero, l.linea, l.bultos, l.pesobruto FROM TR600004 c, TR600009 l ",
                   "where l.codigo = " + num(codMic), "and c.codigo = l.cod_crt"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        filas << fila(cons.FieldByName("numero").AsString(),
                      {cons.FieldByName("linea").AsString(), float_a_texto(cons.FieldByName("bultos").AsFloat()),
                       float_a_texto(cons.FieldByName("pesobruto").AsFloat())});
    cons.Close();
    return filas;
}

FilasLista mic::cargo_lv_mercaderias_por_camion(int emp, int cam, int sem, int tip)
{
    QStringList sql{"SELECT m.codigo,m.numero, m.numero_dna, m.tipo, m.empresa, m.camion, m.semi, mc.orden, "
                    "mc.cod_crt, mcl.linea",
                    "FROM TR600007 m,TR600008 mc,TR600009 mcl", "WHERE m.codigo = mc.codigo",
                    // A goods line belongs to the CRT of its own code: its
                    // order counts the lines of that CRT, not the MIC's CRTs.
                    "AND mc.codigo = mcl.codigo", "AND mc.cod_crt = mcl.cod_crt"};
    if (emp > 0)
        sql << "AND m.empresa = " + num(emp);
    // A tip below 0 keeps every type.
    if (tip >= 0)
        sql << "AND m.tipo = " + num(tip);
    if (cam > 0)
        sql << "AND m.camion = " + num(cam);
    if (sem > 0)
        sql << "AND m.semi = " + num(sem);
    // There is one row per MIC line, and rows of the same MIC stay together.
    sql << "ORDER BY m.codigo";
    auto entero = [this](const char *c) { return cons.FieldByName(c).AsInteger(); };
    FilasLista filas;
    preparo(cons, sql);
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        const int codCrt = entero("cod_crt"), linea = entero("linea");
        filas << fila(v_.camiones ? v_.camiones->doy_matricula(entero("camion")) : QString(),
                      {v_.semis ? v_.semis->doy_matricula(entero("semi")) : QString(),
                       cons.FieldByName("numero").AsString(), cons.FieldByName("numero_dna").AsString(),
                       texto_tipo_operacion(entero("tipo")),
                       v_.empresas ? v_.empresas->doy_nombre(entero("empresa")) : QString(),
                       // The CRT line number as the CRT numbers it: the
                       // description beside it is that line's.
                       v_.crt ? v_.crt->doy_numero(codCrt) : QString(), num(linea),
                       v_.crt ? v_.crt->descripcion_de_la_linea(codCrt, linea) : QString()});
    }
    cons.Close();
    return filas;
}

// ---- print data -----------------------------------------------------------------

int mic::doy_tipoImpresion()
{
    // A MIC of type 1 uses its departure customs, others their entry customs. Without the places
    // table the type is 0.
    const int aduana = tipo == 1 ? aduana_partida : aduana_ingreso;
    return v_.lugares ? v_.lugares->doy_tipo_impresion(1, tipo, aduana, QDate::currentDate()) : 0;
}

void mic::modifico_datos_impresion()
{
    // Only print type 1 changes the print data.
    if (doy_tipoImpresion() != 1)
        return;
    // The DNA number is sent, or the MIC number while there is none.
    if (v_.numDNA_enImpresion)
        v_.numDNA_enImpresion(codigoID, 1, numero_dna.isEmpty() ? numero : numero_dna);
    // The manifest date is sent as dd/MM/yyyy when stored, otherwise the issue date.
    if (v_.fecEmision_enImpresion)
        v_.fecEmision_enImpresion(codigoID, 1,
                                  fecha_manif.isEmpty() ? ::fecha_a_texto(fecha_emision.date()) : dia(fecha_manif));
}
