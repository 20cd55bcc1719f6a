// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/gastos.h"
#include "billing/tablasdocumentos.h"

#include "common/error.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

using namespace sql;

gastos::gastos(DBConn *db) : cons(db)
{
    completo_tabla(cons, tablas::TR000062);
    cons.Close();
}

gastos::gastos(const gastos &otro) : cons(otro.cons.Database) { tomo_documento(otro); }

void gastos::tomo_documento(const gastos &otro)
{
    codigo = otro.codigo;
    nombre = otro.nombre;
    liq_iva = otro.liq_iva;
    ivaIndicador = otro.ivaIndicador;
}

Campos gastos::campos()
{
    return {tablas::TR000062,
            {{"codigo", codigo}, {"nombre", nombre}, {"LIQ_IVA", liq_iva}, {"ivaIndicador", ivaIndicador}}};
}

void gastos::incializar() { campos().reinicio(); }

int gastos::doy_codigo(const QString &n)
{
    return doy_entero(
        cons, {QStringLiteral("Select codigo from TR000062"), QStringLiteral("Where nombre = ") + cons.StrQuoted(n)});
}

QString gastos::doy_nombre(int cod)
{
    return doy_texto(cons,
                     {QStringLiteral("Select nombre from TR000062"), QStringLiteral("Where codigo = ") + num(cod)});
}

bool gastos::cargo(int cod)
{
    incializar();
    return cargo_fila(cons, campos(), {QStringLiteral("Where codigo = ") + num(cod)});
}

bool gastos::cargo_nombre(const QString &n) { return cargo(doy_codigo(n)); }

orv::ListaCombo gastos::cargo_combo()
{
    return patron::lista_combo(cons, {QStringLiteral("Select CODIGO, NOMBRE from TR000062")},
                               patron::FormaCombo(QStringLiteral("NOMBRE"))
                                   .codigo(QStringLiteral("CODIGO"))
                                   .omitir_vacios()
                                   .seleccion_unica());
}

int gastos::doy_proximo_codigo() { return doy_entero(cons, {QStringLiteral("Select max(codigo) from TR000062")}) + 1; }

bool gastos::existe_otro(const QString &n)
{
    return hay_fila(cons, {QStringLiteral("Select codigo from TR000062"),
                           QStringLiteral("Where nombre = ") + cons.StrQuoted(n),
                           QStringLiteral("and codigo <> ") + num(codigo)});
}

void gastos::salvo()
{
    // The key is reserved by its insert (the unique key decides between two
    // workstations); the row is completed in the same transaction.
    salvo_en_transaccion(cons.Database, codigo, [&] {
        if (codigo == 0)
            codigo = proximo_codigo(cons, QStringLiteral("TR000062"));
        ejecuto(cons, lineas_update(cons, campos()));
        // A concept another workstation deleted while this one was being
        // changed has no row left to change: saying it was saved would be
        // false.
        if (cons.RowsAffected() == 0)
            throw EOrvError(QStringLiteral("El concepto fue eliminado desde otro puesto y no se guardó."));
    });
}

bool gastos::bajo_concepto(int cod)
{
    Transaccion t(cons.Database);
    (void)bloqueo_concepto(cons, cod);
    const bool usado = hay_fila(cons, {QStringLiteral("Select * from  ") + tablasdoc::lineas_factura() +
                                       QStringLiteral(" where cod_concepto=") + num(cod)});
    if (!usado)
        ejecuto(cons, {QStringLiteral("delete from  TR000062 where codigo=") + num(cod)});
    t.confirmo();
    return !usado;
}

bool bloqueo_concepto(TImpQuery &q, int cod)
{
    bloqueo_fila(q, QStringLiteral("TR000062"), QStringLiteral("codigo"), cod);
    return hay_fila(q, {QStringLiteral("select codigo from TR000062"), QStringLiteral("where codigo=") + num(cod)});
}
