// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/empresa.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"

using namespace sql;

namespace {

constexpr int kCategoriaTransportista = 3;
} // namespace

empresa::empresa(DBConn *db) : empresas(db, kCategoriaTransportista), cons2(db), Numeraciones(db)
{
    aseguro_tabla(cons2, tablas::TR600010);
    cons2.Close();
}

// The carrier data, keyed by the company's code.
Campos empresa::campos_transportista()
{
    return {tablas::TR600010,
            {{"codigo", codigo},
             {"tipo_doc_rep", tipo_doc_rep},
             {"nro_doc_rep", nro_doc_rep},
             {"tipo_doc_ext", tipo_doc_ex},
             {"nro_doc_ext", nro_doc_ex},
             {"lugar", lugar},
             {"oea", oea},
             {"celular", celular},
             {"nro_permiso", nroPermiso},
             {"nro_seguro", nroSeguro},
             {"vencimiento_seguro", vencimientoSeguro}}};
}

void empresa::inicializo()
{
    empresas::inicializo();
    campos_transportista().reinicio();
    id = 0;
    Numeraciones.clear();
}

bool empresa::cargo(int cod)
{
    inicializo();
    id = cod;
    const bool hay = cargo_empresa(cod);
    cargo_fila(cons2, campos_transportista(), {"where codigo=" + num(cod)});
    Numeraciones.cargo(cod);
    return hay;
}

bool empresa::cargo_por_NumDocumento(const QString &numDoc)
{
    const int cod = doy_entero(
        cons2, {"SELECT codigo", "FROM TR600010", "WHERE nro_doc_ext = " + cons2.StrQuoted(numDoc.trimmed())}, -1);
    return cod >= 0 && cargo(cod);
}

void empresa::salvo()
{
    // Company, category, carrier data and numbering are one save.
    salvo_en_transaccion(cons.Database, codigo, [this] {
        empresas::salvo();
        // Updated in place: re-creating the row would lose the default flag
        // and whatever other software keeps in it.
        if (!hay_fila(cons2, {"select codigo from TR600010", "where codigo=" + num(codigo)}))
            inserto_fila(cons2, {tablas::TR600010, {{"codigo", codigo}}});
        actualizo_fila(cons2, campos_transportista());
        Numeraciones.salvo(codigo);
    });
    id = codigo;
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
    // The flag lives in the carrier row, which a company filed by the
    // companion program may lack: it gets a bare one, as a save would give
    // it. Clearing the old default and setting the new one are one change,
    // so the office is never left without the default it had.
    Transaccion transaccion(cons2.Database);
    if (!hay_fila(cons2, {"select codigo from TR600010", "where codigo = " + num(cod)}))
        inserto_fila(cons2, {tablas::TR600010, {Campo::fijo("codigo", cod)}});
    ejecuto(cons2, {"update TR600010 set cuentayOrden = 0", "where 1=1"});
    ejecuto(cons2, {"update TR600010 set cuentayOrden = 1", "where codigo = " + num(cod)});
    transaccion.confirmo();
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
    else
        return;
    Numeraciones.avanzo_secuencia(id, *n, tipo == u"CRT");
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
    Numeraciones.salvo_secuencia(id, *n, tipo == u"CRT");
    return true;
}
