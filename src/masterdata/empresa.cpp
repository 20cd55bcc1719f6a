// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/empresa.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

namespace {

constexpr int kCategoriaTransportista = 3;
} // namespace

empresa::empresa(DBConn *db) : empresas(db, kCategoriaTransportista), cons2(db), Numeraciones(db)
{
    if (!existe_tabla())
        creo_tabla();
    cons2.Close();
}

bool empresa::existe_tabla()
{
    return sondeo(cons2, {"select codigo from TR600010", "where codigo=0"});
}

void empresa::creo_tabla()
{
    // The transport database's own scripts add oea to vencimiento_seguro and a
    // schema upgrade adds cuentaYOrden; on a new database neither has run, and
    // every load and save needs them.
    ejecuto_cada(cons2, {create_table("TR600010", {"codigo integer", "tipo_doc_rep integer", "nro_doc_rep varchar(50)",
                                                   "tipo_doc_ext integer", "nro_doc_ext varchar(50)",
                                                   "lugar varchar(4)", "oea integer", "celular varchar(50)",
                                                   "nro_permiso varchar(50)", "nro_seguro varchar(50)",
                                                   "vencimiento_seguro varchar(8)", "cuentaYOrden integer"}),
                         {"create unique index TR600010PX on TR600010 (codigo)"},
                         {"create table TR600018 (", "codigo integer,", "pais integer,", "mic integer,", "crt integer,",
                          "formato_mic varchar(50),", "formato_crt varchar(50))"},
                         {"create index TR600018PX on TR600018 (codigo,pais)"}});
}

void empresa::inicializo()
{
    empresas::inicializo();
    id = 0;
    tipo_doc_rep = 0;
    nro_doc_rep.clear();
    tipo_doc_ex = 0;
    nro_doc_ex.clear();
    lugar.clear();
    nroPermiso.clear();
    nroSeguro.clear();
    vencimientoSeguro = QDateTime();
    Numeraciones.clear();
}

bool empresa::cargo(int cod)
{
    inicializo();
    id = cod;
    const bool hay = cargo_empresa(cod);
    if (abro(cons2, {"select * from TR600010", "where codigo=" + num(cod)})) {
        tipo_doc_rep = cons2.FieldByName("tipo_doc_rep").AsInteger();
        nro_doc_rep = cons2.FieldByName("nro_doc_rep").AsString();
        tipo_doc_ex = cons2.FieldByName("tipo_doc_ext").AsInteger();
        nro_doc_ex = cons2.FieldByName("nro_doc_ext").AsString();
        lugar = cons2.FieldByName("lugar").AsString().trimmed();
        oea = cons2.FieldByName("oea").AsInteger() == 1;
        celular = cons2.FieldByName("celular").AsString();
        nroPermiso = cons2.FieldByName("nro_permiso").AsString();
        nroSeguro = cons2.FieldByName("nro_seguro").AsString();
        vencimientoSeguro = texto_a_fecha(cons2.FieldByName("vencimiento_seguro").AsString());
    } else {
        tipo_doc_rep = 0;
        nro_doc_rep.clear();
        lugar.clear();
        celular.clear();
        nroPermiso.clear();
        nroSeguro.clear();
        oea = false;
    }
    cons2.Close();
    Numeraciones.cargo(cod);
    return hay;
}

bool empresa::cargo_por_NumDocumento(const QString &numDoc)
{
    const int cod = doy_entero(cons2, {"SELECT codigo", "FROM TR600010",
                                       "WHERE nro_doc_ext = " + cons2.StrQuoted(numDoc.trimmed())},
                               -1);
    return cod >= 0 && cargo(cod);
}

void empresa::salvo()
{
    empresas::salvo();
    id = codigo;
    const QString cod = num(codigo);
    // Updated in place: re-creating the row would lose the default flag and
    // whatever other software keeps in it.
    if (!hay_fila(cons2, {"select codigo from TR600010", "where codigo=" + cod}))
        ejecuto(cons2, {"insert into TR600010 (codigo) values (" + cod + ")"});
    ejecuto(cons2, {"update TR600010 set",
                    "tipo_doc_rep=" + num(tipo_doc_rep) + ",",
                    "nro_doc_rep=" + cons2.StrQuoted(nro_doc_rep) + ",",
                    "tipo_doc_ext=" + num(tipo_doc_ex) + ",",
                    "nro_doc_ext=" + cons2.StrQuoted(nro_doc_ex) + ",",
                    oea ? "oea=1," : "oea=0,",
                    "celular=" + cons2.StrQuoted(celular) + ",",
                    "lugar=" + cons2.StrQuoted(lugar) + ",",
                    "nro_permiso = " + cons2.StrQuoted(nroPermiso) + ",",
                    "nro_seguro = " + cons2.StrQuoted(nroSeguro) + ",",
                    "vencimiento_seguro = " + cons2.StrQuoted(fecha_a_texto(vencimientoSeguro)),
                    "where codigo=" + cod});
    Numeraciones.salvo(codigo);
}

int empresa::doy_empresa_por_default()
{
    return doy_entero(cons2, {"select codigo from TR600010", "where cuentaYOrden = 1"});
}

bool empresa::es_cuentaYOrden_por_default(int cod)
{
    return doy_entero(cons2, {"select cuentaYOrden from TR600010", "where codigo = " + num(cod)}) == 1;
}

void empresa::seteo_default_cuentaYOrden(int cod)
{
    ejecuto(cons2, {"update TR600010 set cuentayOrden = 0", "where 1=1"});
    ejecuto(cons2, {"update TR600010 set cuentayOrden = 1", "where codigo = " + num(cod)});
}

Numeracion *empresa::numeracion_o_general(int pais)
{
    Numeracion *n = Numeraciones.doy_numeracion_para_pais(pais);
    return n ? n : Numeraciones.doy_numeracion_para_pais(0);
}

namespace {
// The mask and the stored value of a document kind; none for other kinds.
QString mascara_de(const Numeracion &n, const QString &tipo, int &valor)
{
    if (tipo == u"CRT") {
        valor = n.crt;
        return n.formato_crt;
    }
    if (tipo == u"MIC") {
        valor = n.mic;
        return n.formato_mic;
    }
    valor = 0;
    return QString();
}
} // namespace

QString empresa::numero_documento(const QString &tipo, int pais, int &numero)
{
    numero = 0;
    const Numeracion *n = numeracion_o_general(pais);
    if (!n)
        return QString();
    const QString mascara = mascara_de(*n, tipo, numero);
    return armo_numero(numero, mascara);
}

QString empresa::doyNumeroFormateadoPorEmpresaPais(const QString &tipo, int pais, int &numero)
{
    // The stored value is the next number, as numero_documento reads it; the
    // two must never offer different numbers for the same document.
    numero = 0;
    const Numeracion *n = Numeraciones.doy_numeracion_para_pais(pais);
    if (!n)
        return QString();
    const QString mascara = mascara_de(*n, tipo, numero);
    return armo_numero(numero, mascara);
}

void empresa::seteo_ultimo(const QString &tipo, int pais, int numero)
{
    Numeracion *n = numeracion_o_general(pais);
    if (!n)
        return;
    if (tipo == u"CRT")
        n->crt = numero + 1;
    else if (tipo == u"MIC")
        n->mic = numero + 1;
    Numeraciones.salvo(id);
}

bool empresa::seteo_ultimoNew(const QString &tipo, const QString &numArmado, int pais, int numero)
{
    Numeracion *n = numeracion_o_general(pais);
    if (!n)
        return true;
    int *valor = tipo == u"CRT" ? &n->crt : tipo == u"MIC" ? &n->mic : nullptr;
    if (!valor)
        return true;
    const QString mascara = tipo == u"CRT" ? n->formato_crt : n->formato_mic;
    const int leido = extraigo_numero(mascara, numArmado, numero);
    if (leido <= 0)
        return true;
    if (armo_numero(leido, mascara) != numArmado)
        return false;
    // Only an accepted number touches the sequence, and the number after it
    // is the next one.
    *valor = leido + 1;
    Numeraciones.salvo(id);
    return true;
}
