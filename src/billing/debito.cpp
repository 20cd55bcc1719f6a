// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/debito.h"
#include "billing/tablasdocumentos.h"

#include "billing/cuenta_cte.h"
#include "billing/cuentacorriente.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "billing/rtfrelleno.h"
#include "billing/saldos.h"
#include "common/error.h"
#include "common/numeros.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

using namespace sql;

namespace {

const QString kTipo = QStringLiteral("D"); // its movement's kind
// Paper debit notes share the invoices' counter (paper invoices and notes
// come from one pre-printed series).
const QString kContador = QStringLiteral("F");

// How many taken numbers a new note passes over before giving up.
constexpr int kIntentos = 1000;

Dinero dinero(double x) { return Dinero::de_double(x); }

} // namespace

Campos item_debito::campos(int &numero)
{
    return {tablas::TR000056,
            {{"numero", numero},
             {"item", item},
             {"credito", credito},
             {"descripcion", descripcion},
             {"iva", iva},
             {"importe", importe}}};
}

debito::debito(DBConn *db) : cons(db)
{
    for (const Tabla *t : {&tablas::TR000055, &tablas::TR000056})
        completo_tabla(cons, *t);
    cons.Close();
}

Campos debito::campos()
{
    // anulado is another program's to write.
    return {tablas::TR000055,
            {{"numero", numero}, {"fecha", fecha}, {"cliente", cliente}, {"moneda", moneda}, {"total", total}}};
}

void debito::alta_item(int item, int credito, bool iva, double importe, const QString &descripcion)
{
    item_debito *l = items.add();
    l->item = item;
    l->credito = credito;
    l->iva = iva;
    l->importe = importe;
    l->descripcion = descripcion;
}

// ---------------------------------------------------------------- load

bool debito::existe(int num)
{
    return hay_fila(cons, {QStringLiteral("select numero from ") + tablasdoc::notas_debito(),
                           QStringLiteral("where numero=") + sql::num(num)});
}

bool debito::cargo(int num)
{
    if (!cargo_fila(cons, campos(), {QStringLiteral("where numero=") + sql::num(num)}))
        return false;
    items.Clear();
    for (abro(cons, lineas_select(item_debito().campos(numero), {QStringLiteral("where numero=") + sql::num(numero),
                                                                 QStringLiteral("order by item")}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, items.add()->campos(numero));
    cons.Close();
    return true;
}

bool debito::estaAnulada(int num)
{
    return doy_entero(cons, {QStringLiteral("SELECT anulado"), QStringLiteral("FROM ") + tablasdoc::notas_debito(),
                             QStringLiteral("WHERE numero = ") + sql::num(num)}) == 1;
}

// ---------------------------------------------------------------- save and delete

void debito::salvo()
{
    const int pedido = numero;
    salvo_en_transaccion(cons.Database, numero, [&] { salvo_en_base(pedido); });
}

bool debito::inserto_cabecera(int num)
{
    try {
        ejecuto(cons, {QStringLiteral("insert into ") + tablasdoc::notas_debito() +
                       QStringLiteral(" (numero) values (") + sql::num(num) + u')'});
        return true;
    } catch (const EDatabaseError &e) {
        if (e.isUniqueViolation())
            return false;
        throw;
    }
}

void debito::salvo_en_base(int numeroPedido)
{
    if (!v_.numeros)
        throw EOrvError(QStringLiteral("Faltan los contadores de documentos"));
    bool nueva = false;
    if (numeroPedido == 0) {
        bool propone = true;
        int n = v_.numeros->doy_nueva_factura(propone);
        for (int intento = 0; !inserto_cabecera(n); ++intento, ++n)
            if (intento == kIntentos)
                throw EOrvError(QStringLiteral("No se encontro un numero libre para la nota de debito"));
        numero = n;
        nueva = true;
    } else if (!existe(numero)) {
        if (!inserto_cabecera(numero))
            throw EOrvError(QStringLiteral("Otro puesto acaba de guardar la nota de debito %1").arg(numero));
        nueva = true;
    }
    // The invoices whose credit notes the note names now or named before,
    // read once its row is locked (by its insert, or by this write):
    // another workstation's save of it is waited for and its lines counted.
    actualizo_fila(cons, campos());
    QList<int> facturas = facturas_de_creditos(numero);
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::lineas_nota_debito(),
                   QStringLiteral("where numero=") + sql::num(numero)});
    for (item_debito &l : items)
        inserto_fila(cons, l.campos(numero));
    salvo_movimiento();
    if (nueva)
        v_.numeros->salvo(kContador, numero);
    for (const int f : facturas_de_creditos(numero))
        if (!facturas.contains(f))
            facturas << f;
    actualizo_saldos(facturas);
    if (alSalvar)
        alSalvar("saldos");
}

void debito::salvo_movimiento()
{
    if (!v_.cuenta)
        throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
    // The note's key is its number.
    v_.cuenta->salvo_documento(kTipo, numero, numero, cliente, fecha, moneda, total);
}

bool debito::eliminar(int num)
{
    Transaccion t(cons.Database);
    // Read with the note locked: another workstation still saving it may
    // make it name other credit notes, and the delete takes those lines too.
    sql::bloqueo_fila(cons, tablasdoc::notas_debito(), QStringLiteral("numero"), num);
    const QList<int> facturas = facturas_de_creditos(num);
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::notas_debito(),
                   QStringLiteral("where numero=") + sql::num(num)});
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::lineas_nota_debito(),
                   QStringLiteral("where numero=") + sql::num(num)});
    if (!v_.cuenta)
        throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
    v_.cuenta->elimino_de_documento(kTipo, num, num, 0);
    actualizo_saldos(facturas);
    t.confirmo();
    return true;
}

QList<int> debito::facturas_de_creditos(int num)
{
    QList<int> f;
    for (abro(cons, {QStringLiteral("select distinct l.factura"),
                     QStringLiteral("from ") + tablasdoc::lineas_nota_debito() + QStringLiteral(" d, ") +
                         tablasdoc::notas_credito() + QStringLiteral(" c, ") + tablasdoc::lineas_nota_credito() +
                         QStringLiteral(" l"),
                     QStringLiteral("where d.numero=") + sql::num(num), QStringLiteral("and c.numero=d.credito"),
                     QStringLiteral("and l.numero=c.codigo"), QStringLiteral("order by l.factura")});
         !cons.Eof(); cons.Next())
        f << cons.FieldByName(QStringLiteral("factura")).AsInteger();
    cons.Close();
    return f;
}

void debito::actualizo_saldos(const QList<int> &facturas)
{
    if (facturas.isEmpty())
        return;
    if (!v_.saldos)
        throw EOrvError(QStringLiteral("Falta el estado de cuenta para guardar los saldos"));
    // Each balance is read with its invoice locked, in key order, as a
    // receipt's or credit note's save locks it: one still being saved on the
    // invoice is waited for and counted, not overwritten.
    bloqueo_facturas(cons, facturas);
    for (const int f : facturas)
        v_.saldos->actualizarSaldo_deFactura(f);
}

// ---------------------------------------------------------------- totals

Dinero debito::subtotal() const
{
    Dinero s;
    for (const item_debito &l : items)
        s += dinero(l.importe);
    return s;
}

Dinero debito::subtotalex() const
{
    Dinero s;
    for (const item_debito &l : items)
        if (!l.iva)
            s += dinero(l.importe);
    return s;
}

Dinero debito::subtotalgr() const { return subtotal() - subtotalex(); }

Dinero debito::iva()
{
    if (!v_.factura)
        throw EOrvError(QStringLiteral("Falta la factura para la tasa de IVA"));
    const Dinero tasa = dinero(v_.factura->doy_valor_impuesto(QStringLiteral("IVA"), fecha.date(), 0));
    return (subtotalgr() * tasa / 100).redondeado(2);
}

QString debito::doy_creditos_del_debito() const
{
    QStringList n;
    for (const item_debito &l : items)
        n << QString::number(l.credito);
    return n.join(u'-');
}

// ---------------------------------------------------------------- the paper print

ValoresRtf debito::valores_impresion()
{
    if (!v_.clientes || !v_.monedas)
        throw EOrvError(QStringLiteral("Faltan objetos para imprimir la nota de debito"));
    clientes &cli = *v_.clientes;
    cli.inicializo();
    cli.cargo_por_id(cliente, false);
    const bool rut = cli.TipoDocumento == tdRut;
    const QString signo = v_.monedas->doy_signo_codigo(moneda);
    const QString nombreMoneda = v_.monedas->doy_nombre(moneda);

    ValoresRtf v;
    fijo_fecha(v, fecha.date());
    v.fijo(QStringLiteral("cliente"), cli.Nombre);
    v.fijo(QStringLiteral("ciudad"), cli.ciudad);
    v.fijo(QStringLiteral("direccion"), cli.Direccion);
    v.fijo(QStringLiteral("ruc"), rut ? cli.NumeroDocumento : QStringLiteral(" "));
    v.fijo(QStringLiteral("cf"), rut ? QStringLiteral(" ") : QStringLiteral("X"));
    v.fijo(QStringLiteral("numero"), QStringLiteral("%1").arg(numero, 10));
    v.fijo(QStringLiteral("mont"), signo);
    const struct {
        const char *nombre;
        Dinero importe;
    } montos[] = {
        {"subtotal", subtotal()}, {"subtotalex", subtotalex()}, {"subtotalgr", subtotalgr()}, {"total", dinero(total)}};
    for (const auto &m : montos) {
        v.fijo(QLatin1String(m.nombre), importe_rtf(m.importe));
        // The amount in words goes on over the blank placeholders after it,
        // as on every paper print.
        v.en_partes(QStringLiteral("$letras(%1)").arg(QLatin1String(m.nombre)),
                    nombreMoneda + u' ' + importe_en_letras(m.importe.redondeado(2).a_double()));
    }
    v.fijo(QStringLiteral("iva"), importe_rtf(iva()));

    FilasRtf &lineas = lineas_de_documento(v);
    for (const item_debito &l : items)
        agrego_linea_de_documento(lineas, l.descripcion, dinero(l.importe), l.iva, signo);
    return v;
}

bool debito::imprime_debito(const QString &carpeta, QString *aviso)
{
    ValoresRtf v = valores_impresion();
    const bool hecho = relleno_en_carpeta(carpeta, QLatin1String(kPlantillaDebito), QLatin1String(kImpresionDebito), v);
    if (aviso)
        *aviso = aviso_lineas_sin_lugar(v);
    return hecho;
}
