// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/factura.h"
#include "billing/lecturaimportes.h"
#include "billing/tablasdocumentos.h"

#include "billing/cfecomun.h"
#include "billing/cuenta_cte.h"
#include "billing/gastos.h"
#include "billing/saldos.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/utilidades.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/numeroscfe.h"
#include "masterdata/configuracion.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

using namespace sql;

namespace {

constexpr int kLargoAdenda = 200; // TR000065.texto
const QString kLetra = QLatin1String(letra_registro::Factura);

// The claim of a number failed: the save rolls back and the clerk is told.
struct SinNumero {};

// The stored invoice is no longer the one the form read: the save rolls back
// and the clerk is told why.
struct CambiadaEnOtroPuesto {
    QString porque;
};

// Another workstation may have deleted, numbered or annulled the invoice
// since the form read it. Writing the form's copy over it would bring a
// deleted proforma back in part (its lines, CRT links, a number for an
// invoice without a header), or undo the number or the annulment. The row is
// locked first, so that it stays as read until this save ends.
void sigue_como_se_leyo(TImpQuery &q, int codigo, int numero, int anulada)
{
    bloqueo_fila(q, tablasdoc::facturas(), QStringLiteral("codigo"), codigo);
    if (!abro(q, {QStringLiteral("select numero, anulado from ") + tablasdoc::facturas(),
                  QStringLiteral("where codigo=") + num(codigo)})) {
        q.Close();
        throw CambiadaEnOtroPuesto{QStringLiteral("La factura fue eliminada desde otro puesto y no se guardó.")};
    }
    const int guardado = q.FieldByName(QStringLiteral("numero")).AsInteger();
    const bool anulado = q.FieldByName(QStringLiteral("anulado")).AsInteger() == 1;
    q.Close();
    if (anulado && anulada != 1)
        throw CambiadaEnOtroPuesto{
            QStringLiteral("La factura fue anulada desde otro puesto y estos cambios no se guardaron.")};
    if (guardado != numero)
        throw CambiadaEnOtroPuesto{QStringLiteral("La factura fue numerada desde otro puesto y estos cambios no se "
                                                  "guardaron. Ábrala de nuevo para cambiarla.")};
}

Dinero dinero(double x) { return Dinero::de_double(x); }

// One piece of a document's addenda (TR000065): kind, document key, place, text.
struct PiezaAdenda {
    QString tipo;
    int codigo = 0;
    int orden = 0;
    QString texto;

    Campos campos()
    {
        return {tablas::TR000065, {{"tipo", tipo}, {"codigo", codigo}, {"orden", orden}, {"texto", texto}}};
    }
};

// One CFE reference of an invoice (facturasReferencias), in its place.
Campos campos_referencia_cfe(int &factura, int &orden, Referencia &r)
{
    return {tablas::facturasReferencias,
            {{"factura", factura},
             {"orden", orden},
             {"esRefGlobal", r.Ref_Global},
             {"cfeTipo", r.TipoDoc},
             {"cfeSerie", r.Serie},
             {"cfeNro", r.Numero},
             {"refGloRazon", r.texto}}};
}

} // namespace

Campos item_factura::campos(int &factura)
{
    return {tablas::TR000044,
            {{"numero", factura},
             {"item", item},
             {"cod_concepto", cod_concepto},
             {"concepto", concepto},
             {"unidad", Unidad},
             {"cantidad", Cantidad},
             {"iva", iva},
             {"CodRet", CodRet},
             {"tasaRet", tasaRet},
             {"MntSujetoaRet", MntSujetoaRet},
             {"ValRetPerc", ValRetPerc},
             {"importe", importe},
             {"TasaIVA", TasaIVA},
             {"ivaIndicador", ivaIndicador},
             {"cod_crt", crt}}};
}

factura::factura(DBConn *db) : crts(db), cons(db), consImpuesto(db)
{
    for (const Tabla *t : {&tablas::TR000043, &tablas::TR000044, &tablas::TR000065})
        completo_tabla(cons, *t);
    aseguro_tabla(cons, tablas::facturasReferencias);
    cons.Close();
}

factura::factura(const factura &otro)
    : EColeccion(), crts(otro.cons.Database), cons(otro.cons.Database), consImpuesto(otro.cons.Database),
      alSalvar(otro.alSalvar), v_(otro.v_)
{
    tomo_documento(otro);
}

factura::~factura() = default;

void factura::tomo_documento(const factura &otro)
{
    if (&otro == this)
        return;
    copio_items(otro);
    referencias.copio_items(otro.referencias);
    codigo = otro.codigo;
    numero = otro.numero;
    TipoCFE = otro.TipoCFE;
    Serie = otro.Serie;
    empresa = otro.empresa;
    cliente = otro.cliente;
    nombre_cliente = otro.nombre_cliente;
    moneda = otro.moneda;
    fecha = otro.fecha;
    total = otro.total;
    saldo = otro.saldo;
    anulada = otro.anulada;
    formaPago = otro.formaPago;
    referencia = otro.referencia;
    referencia_2 = otro.referencia_2;
    vencimiento = otro.vencimiento;
    nomCliente = otro.nomCliente;
    ClausulaVenta = otro.ClausulaVenta;
    ModVenta = otro.ModVenta;
    Via_Transp = otro.Via_Transp;
    CompraID = otro.CompraID;
    adenda = otro.adenda;
    crts.tomo(otro.crts);
    definicion_lineas_facturacion = otro.definicion_lineas_facturacion;
    proforma = otro.proforma;
    ultimoEnvio = otro.ultimoEnvio;
    porCantidadGuardado_ = otro.porCantidadGuardado_;
}

Campos factura::campos(QString &nombre)
{
    return {tablas::TR000043,
            {{"codigo", codigo},
             {"numero", numero},
             {"TipoCFE", TipoCFE},
             {"serie", Serie},
             {"empresa", empresa},
             {"fecha", fecha},
             {"cliente", nombre},
             {"cod_cli", cliente},
             {"moneda", moneda},
             {"total", total},
             {"saldo", saldo},
             {"anulado", anulada},
             {"formapago", formaPago},
             {"referencia", referencia},
             {"referencia_2", referencia_2},
             {"vencimiento", vencimiento},
             {"ClausulaVenta", ClausulaVenta},
             {"ModVenta", ModVenta},
             {"Via_Transp", Via_Transp},
             {"CompraID", CompraID}}};
}

// ---------------------------------------------------------------- memory

void factura::inicializar()
{
    codigo = 0;
    numero = 0;
    empresa.clear();
    cliente = 0;
    moneda = 0;
    fecha = QDateTime();
    total = 0;
    saldo = 0;
    referencia.clear();
    referencia_2.clear();
    vencimiento = QDate::currentDate().addDays(30).startOfDay();
    anulada = 0;
    ClausulaVenta.clear();
    ModVenta = 0;
    Via_Transp = 0;
    crts.inicializo();
    adenda.clear();
    Clear();
    referencias.Clear();
    proforma = false;
    porCantidadGuardado_.reset();
}

void factura::alta_item(int item, int cod_concepto, const QString &concepto, double importe, bool biva, double rTasaIVA,
                        int indIva)
{
    item_factura *l = add();
    l->item = item;
    l->cod_concepto = cod_concepto;
    l->concepto = concepto;
    l->importe = importe;
    l->iva = biva;
    l->TasaIVA = rTasaIVA;
    l->ivaIndicador = indIva;
}

void factura::add_crt(int cod_crt)
{
    for (int i = 0; i < crts.count(); ++i)
        if (crts.getitem(i)->crt == cod_crt)
            return;
    crts.add()->crt = cod_crt;
}

fact_crt::Toma factura::tomo_crt(crt &c, int cod_crt)
{
    if (facturado_en_otra(cod_crt))
        return {false, aviso_facturado_en_otra(c, cod_crt)};
    return crts.tomo_crt(c, cod_crt);
}

bool factura::facturado_en_otra(int cod_crt)
{
    return hay_fila(cons, {QStringLiteral("select l.factura from ") + tablasdoc::crts_factura() +
                               QStringLiteral(" l, ") + tablasdoc::facturas() + QStringLiteral(" f"),
                           QStringLiteral("where l.cod_crt=") + num(cod_crt),
                           QStringLiteral("and l.factura<>") + num(codigo), QStringLiteral("and f.codigo=l.factura"),
                           QStringLiteral("and (f.anulado is null or f.anulado<>1)")});
}

QString factura::aviso_facturado_en_otra(crt &c, int cod_crt)
{
    // Billed: the pending list stops offering it. The refusal stands
    // whether or not the flag could be set.
    try {
        c.marco_facturado(cod_crt, true);
    } catch (const EDatabaseError &) {
    }
    return QStringLiteral("El CRT %1 ya se factura en otra factura y no se agrega a esta. Elija otro CRT.")
        .arg(c.doy_numero(cod_crt));
}

void factura::del_crt(int cod_crt)
{
    for (int i = crts.count() - 1; i >= 0; --i) {
        if (crts.getitem(i)->crt == cod_crt) {
            crts.elimino(i);
            return;
        }
    }
}

void factura::elimino_lineas_del_crt(int cod_crt)
{
    for (int i = Count() - 1; i >= 0; --i)
        if (get_item(i)->crt == cod_crt)
            Delete(i);
}

void factura::agregarReferencia(int nro, const QString &tipo, const QString &serie)
{
    if (referencias.esta_referencia(nro, tipo, serie))
        return;
    Referencia *r = referencias.add();
    r->Numero = nro;
    r->TipoDoc = tipo;
    r->Serie = serie;
}

void factura::eliminarReferencia(int i) { referencias.Delete(i); }

// ---------------------------------------------------------------- totals in memory

// A line of negative amount goes into the CFE as a non-billable one
// (indicator 7), whatever rate it was entered at: it carries no VAT.
bool item_factura::gravada() const { return importe >= 0 && (iva || ivaIndicador == 2 || ivaIndicador == 3); }

namespace {

// The indicator the line's amount counts under, as its CFE carries it.
int indicador_en_cfe(const item_factura &l, const QString &tipo)
{
    return tipo == QLatin1String("182") ? l.ivaIndicador : cfe::indicador_de_linea(l.ivaIndicador, dinero(l.importe));
}

} // namespace

bool factura::importes_por_cantidad() const
{
    if (porCantidadGuardado_)
        return *porCantidadGuardado_;
    return v_.configuracion && v_.configuracion->cantidadPorImporte;
}

bool factura::importes_por_cantidad(int cod)
{
    // The invoice in memory, when its loading told how it was stored.
    if (cod > 0 && cod == codigo && porCantidadGuardado_)
        return *porCantidadGuardado_;
    factura guardada(*this);
    return guardada.cargo1(cod) ? guardada.importes_por_cantidad() : importes_por_cantidad();
}

std::optional<bool> factura::lectura_guardada()
{
    // A withholding receipt's total is what it withheld, not its lines.
    if (TipoCFE == QLatin1String("182"))
        return std::nullopt;
    bool distingue = false;
    for (const item_factura &l : *this)
        distingue = distingue || (l.Cantidad > 0 && l.Cantidad != 1 && l.importe != 0);
    if (!distingue)
        return std::nullopt;
    porCantidadGuardado_ = true;
    const Dinero conPrecios = doy_total_enMemoria();
    porCantidadGuardado_ = false;
    const Dinero conImportes = doy_total_enMemoria();
    porCantidadGuardado_.reset();
    return lectura_mas_cercana(conPrecios, conImportes, dinero(total).redondeado(2));
}

std::optional<bool> lectura_mas_cercana(const Dinero &conPrecios, const Dinero &conImportes, const Dinero &guardado)
{
    const Dinero dePrecios = (conPrecios - guardado).abs(), deImportes = (conImportes - guardado).abs();
    if (dePrecios == deImportes)
        return std::nullopt;
    return dePrecios < deImportes;
}

Dinero factura::importe_de_linea(const item_factura &l, const QString &tipo, bool porCantidad) const
{
    const Dinero importe =
        cfe::monto_linea(porCantidad && l.Cantidad > 0 ? dinero(l.importe) * dinero(l.Cantidad) : dinero(l.importe));
    // The line names the receipt it annuls in its rate column; its CFE
    // subtracts what it withheld.
    if (tipo == QLatin1String("182") && l.TasaIVA != 0)
        return -importe.abs();
    return cfe::monto_con_signo(importe, indicador_en_cfe(l, tipo));
}

Dinero factura::subtotal() const
{
    Dinero s;
    for (const item_factura &l : *this)
        s += importe_de_linea(l);
    return s;
}

Dinero factura::subtotalex() const
{
    Dinero s;
    for (const item_factura &l : *this)
        if (!l.gravada())
            s += importe_de_linea(l);
    return s;
}

Dinero factura::subtotalgr() const { return subtotal() - subtotalex(); }

Dinero factura::doy_subtotal_enMemoria(int ivaInd, const QString &tipo) const
{
    Dinero s;
    for (const item_factura &l : *this)
        if (ivaInd == 0 || indicador_en_cfe(l, tipo) == ivaInd)
            s += importe_de_linea(l, tipo);
    return s;
}

Dinero factura::doy_iva_enMemoria(int ivaInd, const QString &tipo)
{
    if (ivaInd != 0)
        return (doy_subtotal_enMemoria(ivaInd, tipo) * tasa_indicador(ivaInd) / 100).redondeado(2);
    return doy_iva_enMemoria(2, tipo) + doy_iva_enMemoria(3, tipo);
}

Dinero factura::doy_total_enMemoria(const QString &tipo)
{
    return doy_subtotal_enMemoria(0, tipo) + doy_iva_enMemoria(0, tipo);
}

QString factura::doy_texto_conceptos() const
{
    QStringList c;
    for (const item_factura &l : *this)
        c << l.concepto;
    return c.join(QStringLiteral(", "));
}

Dinero factura::tasa_indicador(int indicador)
{
    if (!v_.indicadores)
        throw EOrvError(QStringLiteral("Faltan los indicadores de facturacion"));
    return dinero(v_.indicadores->doy_tasa(indicador, fecha.date()));
}

// ---------------------------------------------------------------- load

bool factura::cargo1(int cod)
{
    inicializar();
    if (!cargo_fila(cons, campos(nomCliente), {QStringLiteral("where codigo=") + num(cod)}))
        return false;
    proforma = numero == 0;
    for (abro(cons, lineas_select(item_factura().campos(codigo),
                                  {QStringLiteral("where numero=") + num(codigo), QStringLiteral("order by item")}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, add()->campos(codigo));
    cons.Close();
    // A taxed line stored without its rate takes its indicator's.
    for (item_factura &l : *this)
        if (l.TasaIVA == 0 && l.ivaIndicador != 1 && v_.indicadores)
            l.TasaIVA = v_.indicadores->doy_tasa(l.ivaIndicador, fecha.date());
    porCantidadGuardado_ = lectura_guardada();
    crts.cargo(codigo);
    cargo_adenda(kLetra, codigo, adenda);
    cargo_referencias(codigo);
    return true;
}

namespace {

// Of a binding, the fields of those columns only, in the binding's order;
// every field when no column is named.
Campos solo(const Campos &c, const QList<const char *> &columnas)
{
    if (columnas.isEmpty())
        return c;
    QList<Campo> quedan;
    for (const Campo &campo : c.lista())
        for (const char *columna : columnas)
            if (campo.columna.compare(QLatin1String(columna), Qt::CaseInsensitive) == 0) {
                quedan << campo;
                break;
            }
    return Campos(c.tabla(), quedan);
}

// What a listing of invoices reads of a header and of a line.
const QList<const char *> kCabezaListado{"codigo",  "numero", "TipoCFE", "serie", "fecha",   "cliente",
                                         "cod_cli", "moneda", "total",   "saldo", "anulado", "formapago"};
const QList<const char *> kLineaListado{"numero", "item",    "concepto", "cantidad",
                                        "iva",    "importe", "TasaIVA",  "ivaIndicador"};

} // namespace

void factura::cargo_varias(const QStringList &donde, const std::function<void()> &cada)
{
    cargo_columnas(donde, QStringLiteral("codigo"), {}, {}, cada);
}

void factura::cargo_para_listado(const QStringList &donde, const QString &orden, const std::function<void()> &cada)
{
    cargo_columnas(donde, orden, kCabezaListado, kLineaListado, cada);
}

void factura::cargo_columnas(const QStringList &donde, const QString &orden, const QList<const char *> &deCabeza,
                             const QList<const char *> &deLinea, const std::function<void()> &cada)
{
    const QString cuales = QStringLiteral("(select f.codigo from ") + tablasdoc::facturas() +
                           QStringLiteral(" f where ") + donde.join(u' ') + u')';
    // The lines and addenda first, by invoice; then the headers in the
    // order asked.
    QHash<int, QList<item_factura>> lineas;
    {
        item_factura leida;
        int deFactura = 0;
        const Campos linea = solo(leida.campos(deFactura), deLinea);
        TImpQuery q(cons.Database);
        abro(q, lineas_select(linea,
                              {QStringLiteral("where numero in ") + cuales, QStringLiteral("order by numero, item")}));
        for (const QList<int> en = posiciones(q, linea); !q.Eof(); q.Next()) {
            leo_fila(q, linea, en);
            lineas[deFactura] << leida;
        }
        q.Close();
    }
    QHash<int, QStringList> adendas;
    {
        PiezaAdenda pieza;
        const Campos campos = pieza.campos();
        TImpQuery q(cons.Database);
        abro(q, lineas_select(campos,
                              {QStringLiteral("where tipo=") + q.StrQuoted(kLetra),
                               QStringLiteral("and codigo in ") + cuales, QStringLiteral("order by codigo, orden")}));
        for (const QList<int> en = posiciones(q, campos); !q.Eof(); q.Next()) {
            leo_fila(q, campos, en);
            adendas[pieza.codigo] << pieza.texto;
        }
        q.Close();
    }
    const Campos cabeza = solo(campos(nomCliente), deCabeza);
    TImpQuery cabezas(cons.Database);
    abro(cabezas,
         lineas_select(cabeza, {QStringLiteral("where codigo in ") + cuales, QStringLiteral("order by ") + orden}));
    for (const QList<int> en = posiciones(cabezas, cabeza); !cabezas.Eof(); cabezas.Next()) {
        inicializar();
        leo_fila(cabezas, cabeza, en);
        proforma = numero == 0;
        for (const item_factura &l : lineas.value(codigo))
            *add() = l;
        // A taxed line stored without its rate takes its indicator's.
        for (item_factura &l : *this)
            if (l.TasaIVA == 0 && l.ivaIndicador != 1 && v_.indicadores)
                l.TasaIVA = v_.indicadores->doy_tasa(l.ivaIndicador, fecha.date());
        adenda = adendas.value(codigo);
        cada();
    }
    cabezas.Close();
}

void factura::cargo_adenda(const QString &tipo, int cod, QStringList &lista)
{
    lista.clear();
    PiezaAdenda pieza;
    for (abro(cons, lineas_select(pieza.campos(),
                                  {QStringLiteral("where tipo=") + cons.StrQuoted(tipo),
                                   QStringLiteral("and codigo=") + num(cod), QStringLiteral("order by orden")}));
         !cons.Eof(); cons.Next()) {
        leo_fila(cons, pieza.campos());
        lista << pieza.texto;
    }
    cons.Close();
}

void factura::cargo_referencias(int cod)
{
    referencias.Clear();
    int factura = 0, orden = 0;
    Referencia leida;
    for (abro(cons, lineas_select(campos_referencia_cfe(factura, orden, leida),
                                  {QStringLiteral("where factura=") + num(cod), QStringLiteral("order by orden")}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, campos_referencia_cfe(factura, orden, *referencias.add()));
    cons.Close();
}

// ---------------------------------------------------------------- save

factura::Grabacion factura::salvo()
{
    const bool nuevo = codigo == 0;
    const bool numerara = !proforma && numero == 0;
    if (const QString sinCotizacion = sin_cotizacion(numerara); !sinCotizacion.isEmpty())
        return {false, QString(), sinCotizacion, QString()};
    if (const QString rechazo = no_admitido_en_el_cfe(numerara); !rechazo.isEmpty())
        return {false, QString(), rechazo, QString()};
    // A proforma has no number and so no series: not the one inicializar
    // keeps from the document held before, nor that of the invoice a copy
    // was made from.
    if (proforma && numero == 0)
        Serie.clear();

    // What a failed save must give back (the key goes back by itself).
    const int numeroAntes = numero;
    const QString serieAntes = Serie, tipoAntes = TipoCFE;
    const double totalAntes = total, saldoAntes = saldo;
    const QList<int> tomados = crts.tomados();
    // A CRT the stored invoice links and this copy leaves out goes back to
    // the pending list before the save, as a deletion gives its CRTs back:
    // one that cannot go back refuses the save instead of being left taken
    // with no invoice billing it. Meanwhile the stored link keeps the
    // chooser from taking it; a save that does not happen takes it again.
    // One annulled on another workstation meanwhile gave its CRTs back then,
    // and another invoice may have taken them since: its save is refused
    // below, and gives nothing back from under that one.
    QList<int> devueltos, retomados;
    if (!nuevo) {
        try {
            if (doy_entero(cons, {QStringLiteral("select anulado from ") + tablasdoc::facturas(),
                                  QStringLiteral("where codigo=") + num(codigo)}) != 1) {
                const QList<int> vinculados = crts_vinculados(codigo);
                if (const QString tomado = retomo_sueltos(vinculados, retomados); !tomado.isEmpty())
                    return {false, QString(), tomado, QString()};
                devueltos = devuelvo_crts_antes(soltados_de(vinculados), codigo, QStringLiteral("guardó"));
            }
        } catch (const EOrvError &e) {
            suelto_retomados(retomados);
            return {false, QString(), e.message(), QString()};
        }
    }
    const auto deshago = [&] {
        numero = numeroAntes;
        Serie = serieAntes;
        TipoCFE = tipoAntes;
        total = totalAntes;
        saldo = saldoAntes;
        crts.sigo_con_tomados(tomados);
        suelto_retomados(retomados);
        retomo_devueltos(devueltos);
    };
    QList<int> soltados;
    // From here on a failure takes back the CRTs given back above: reading
    // the rates may fail too.
    try {
        // A line at the basic or minimum rate keeps the rate of the invoice's
        // date, the one its CFE and its total are made with, not the one it
        // was made with (a copy of an older invoice, a date changed
        // afterwards).
        if (TipoCFE != QLatin1String("182") && v_.indicadores)
            for (item_factura &l : *this)
                if (l.ivaIndicador == 2 || l.ivaIndicador == 3)
                    l.TasaIVA = v_.indicadores->doy_tasa(l.ivaIndicador, fecha.date());
        total = total_del_cfe().a_double();
        salvo_en_transaccion(cons.Database, codigo, [&] { salvo_en_base(numerara, soltados); });
    } catch (const SinNumero &) {
        deshago();
        return {false, QString(), QStringLiteral("No se Pudo Numerar Factura"), QString()};
    } catch (const CambiadaEnOtroPuesto &e) {
        deshago();
        return {false, QString(), e.porque, QString()};
    } catch (const ESinCae &e) {
        deshago();
        return {false, e.message(), QStringLiteral("No se Pudo Numerar Factura"), QString()};
    } catch (...) {
        deshago();
        throw;
    }

    // Committed: now the clerk is told, and the CFE leaves.
    const bool numerado = numerara && numero > 0;
    Grabacion g;
    try {
        marco_crts();
    } catch (const std::exception &e) {
        g.error = QStringLiteral("La factura se guardo, pero sus CRT no se pudieron marcar como facturados: ") +
                  exceptionText(e);
    }
    // Those given back ahead are not given back again: another workstation
    // may have taken one since.
    soltados.removeIf([&](int cod) { return devueltos.contains(cod); });
    try {
        devuelvo_crts(soltados);
    } catch (const std::exception &e) {
        if (g.error.isEmpty())
            g.error = QStringLiteral("La factura se guardo, pero los CRT que ya no factura no se pudieron devolver "
                                     "a la lista de pendientes: ") +
                      exceptionText(e);
    }
    if (nuevo && proforma)
        g.informacion = QStringLiteral("Emitido : PROFORMA ") + Serie + u' ' + QString::number(codigo);
    else if (numerado && v_.config)
        g.informacion = v_.config->texto_Numero_Documento(TipoCFE, Serie, numero);
    if (proforma && numero == 0) {
        // The document is saved; a PDF that cannot be made is told as such.
        try {
            armo_pdf_proforma(v_.config ? v_.config->dirPdf : QString(), creo_EDocumento(false), true);
            g.pdfProforma = true;
        } catch (const EArchivoSinAbrir &e) {
            // Made, and nothing on the desktop shows it.
            g.pdfProforma = true;
            g.error = QStringLiteral("El documento se guardo, pero no se pudo mostrar su PDF: ") + e.message();
        } catch (const std::exception &e) {
            g.error = QStringLiteral("El documento se guardo, pero no se pudo crear su PDF: ") + exceptionText(e);
        }
    } else if (numerado && v_.config && v_.config->Ambiente > 0) {
        // Saved and numbered whatever the sending meets: a CFE that could not
        // be made is told as not sent, to be sent again.
        try {
            Envio_Dgi(false);
        } catch (const std::exception &e) {
            if (!g.error.isEmpty())
                g.error += u'\n';
            g.error += QStringLiteral("La factura se guardo, pero su CFE no se pudo enviar: ") + exceptionText(e);
        }
    }
    return g;
}

void factura::paso(const char *nombre)
{
    if (alSalvar)
        alSalvar(nombre);
}

QList<int> factura::soltados_de(const QList<int> &vinculados) const
{
    QList<int> soltados;
    for (const int cod : vinculados) {
        bool sigue = false;
        for (int i = 0; i < crts.count() && !sigue; ++i)
            sigue = crts.getitem(i)->crt == cod;
        if (!sigue)
            soltados << cod;
    }
    return soltados;
}

QString factura::retomo_sueltos(const QList<int> &vinculados, QList<int> &retomados)
{
    if (!v_.crt)
        return QString();
    for (int i = 0; i < crts.count(); ++i) {
        const int cod = crts.getitem(i)->crt;
        // One another saved invoice bills is refused inside the save.
        if (vinculados.contains(cod) || crts.tomados().contains(cod) || retomados.contains(cod) ||
            facturado_en_otra(cod))
            continue;
        // Flagged, it is in another form that has not saved its invoice yet:
        // linked here too, both would bill it.
        QString rechazo;
        try {
            if (v_.crt->marco_facturado(cod, true)) {
                retomados << cod;
                continue;
            }
            rechazo = QStringLiteral("El CRT %1 fue tomado para otra factura, quizás desde otro puesto, y estos "
                                     "cambios no se guardaron. Ábrala de nuevo para cambiarla.")
                          .arg(v_.crt->doy_numero(cod));
        } catch (const EDatabaseError &e) {
            if (!e.isBusy())
                throw;
            rechazo = QStringLiteral("La base de datos está ocupada por otro puesto y estos cambios no se "
                                     "guardaron. Intente de nuevo en unos segundos.");
        }
        suelto_retomados(retomados);
        retomados.clear();
        return rechazo;
    }
    return QString();
}

void factura::suelto_retomados(const QList<int> &retomados)
{
    for (const int cod : retomados)
        (void)sin_error([&] { v_.crt->marco_facturado(cod, false); });
}

void factura::salvo_en_base(bool numerara, QList<int> &soltados)
{
    const bool guardada = codigo != 0;
    if (codigo == 0)
        codigo = proximo_codigo(cons, tablasdoc::facturas());
    // The document and the invoices its new references name are locked
    // together, in key order as every save that takes from invoices locks
    // them: one locked after the other, a receipt or note on both would hold
    // the invoice this save waits for while waiting for this document.
    const QList<Referencia> nuevas = referencias_nuevas();
    bloqueo_facturas(cons, facturas_referidas(nuevas) << codigo);
    if (guardada)
        sigue_como_se_leyo(cons, codigo, numero, anulada);
    exijo_referidos_vivos(nuevas);
    exijo_conceptos_vivos();
    actualizo_fila(cons, campos(nombre_cliente));

    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::lineas_factura(),
                   QStringLiteral("where numero=") + num(codigo)});
    int i = 0;
    for (item_factura &l : *this) {
        l.item = ++i;
        inserto_fila(cons, l.campos(codigo));
    }
    paso("lineas");
    salvo_adenda(kLetra, codigo, adenda);
    paso("adenda");
    salvo_referencias(codigo);
    paso("referencias");
    // A CRT stored with the invoice and not in this copy is linked no more:
    // one not given back ahead of the save (another window saved the
    // invoice with it since this one was opened) goes back to the pending
    // list once this save is committed.
    const QList<int> vinculados = crts_vinculados(codigo);
    soltados = soltados_de(vinculados);
    // The other way round, a CRT this copy links that the stored invoice no
    // longer does and this copy did not take: another window took it out and
    // gave it back since. When another live invoice bills it now, linking it
    // again would bill one shipment twice. (A new invoice keeps the links of
    // the one it duplicates.)
    if (guardada)
        for (int i = 0; i < crts.count(); ++i) {
            const int cod = crts.getitem(i)->crt;
            if (vinculados.contains(cod) || crts.tomados().contains(cod))
                continue;
            if (facturado_en_otra(cod))
                throw CambiadaEnOtroPuesto{
                    QStringLiteral("El CRT %1 ya se factura en otra factura, quizás desde otro puesto, y estos "
                                   "cambios no se guardaron. Ábrala de nuevo para cambiarla.")
                        .arg(v_.crt ? v_.crt->doy_numero(cod) : QString::number(cod))};
        }
    crts.salvo(codigo);
    paso("crts");
    salvo_movimiento();
    paso("movimiento");
    saldo = (numerara ? saldo_de_factura_a_numerar(cons, codigo) : saldo_de_factura(cons, codigo)).a_double();
    ejecuto(cons,
            {QStringLiteral("update ") + tablasdoc::facturas() + QStringLiteral(" set saldo=") + cons.FloatToStr(saldo),
             QStringLiteral("where codigo=") + num(codigo)});
    paso("saldo");
    // The number is claimed last: its register row holds the lock that
    // another workstation claiming the same number waits on, so only the
    // number written into the header and the movement follows it.
    if (!numerara)
        return;
    if (!numero_dgi())
        throw SinNumero();
    escribo_numero();
}

void factura::escribo_numero()
{
    ejecuto(cons, {QStringLiteral("update ") + tablasdoc::facturas() + QStringLiteral(" set numero=") + num(numero) +
                       QStringLiteral(", serie=") + cons.StrQuoted(Serie) + QStringLiteral(", TipoCFE=") +
                       cons.StrQuoted(TipoCFE),
                   QStringLiteral("where codigo=") + num(codigo)});
    ejecuto(cons,
            {QStringLiteral("update ") + tablasdoc::movimientos() + QStringLiteral(" set numero=") + num(numero),
             QStringLiteral("where tipo=") + cons.StrQuoted(kLetra), QStringLiteral("and documento=") + num(codigo)});
}

bool factura::numero_dgi()
{
    Numeracion_EDoc n;
    if (!reclamo_numero(v_.numeracion, kLetra, codigo, tipo_cfe(), fecha.date(), n, TipoCFE))
        return false;
    numero = n.NroDoc;
    Serie = n.Serie;
    if (es_tipo_interno(TipoCFE))
        TipoCFE = tipo_numerado(TipoCFE, n.TipoDoc, v_.config);
    return true;
}

void factura::salvo_movimiento()
{
    if (!v_.cuenta)
        throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
    cuenta_cte &c = *v_.cuenta;
    if (anulada != 0 || proforma) {
        c.elimino_de_documento(kLetra, codigo, numero, cliente);
        return;
    }
    c.salvo_documento(kLetra, codigo, numero, cliente, fecha, moneda, total);
}

QString factura::sin_cotizacion(bool numerara)
{
    const bool escribeCfe = (proforma && numero == 0) || (numerara && v_.config && v_.config->Ambiente > 0);
    if (!escribeCfe || !v_.monedas || !v_.cambio)
        return QString();
    return sin_cotizacion_del_dia(*v_.monedas, *v_.cambio, moneda, fecha);
}

QString factura::no_admitido_en_el_cfe(bool numerara)
{
    // Told before the number is taken: the CFE writer would refuse the
    // document once numbered, and the clerk could only annul it.
    if (!numerara || !v_.config || v_.config->Ambiente <= 0 || !v_.clientes)
        return QString();
    if (const QString emisor = EDocumento::reviso_emisor(v_.config->rut, v_.config->sucursal); !emisor.isEmpty())
        return emisor;
    if (v_.monedas)
        if (const QString sinCodigo = EDocumento::reviso_codigo_moneda(v_.monedas->doy_codigo_dgi(moneda));
            !sinCodigo.isEmpty())
            return sinCodigo;
    EDocumento d;
    d.TipoCFE = tipo_cfe();
    d.Siempre_Envia_Receptor = v_.config->Siempre_envia_receptor;
    // The dates as the CFE will carry them (cargo_EDocumento; a withholding
    // receipt's type carries no due date whatever its payment).
    d.fecha = fecha.date();
    d.Forma_Pago = formaPago + 1;
    d.Fecha_Vencimiento = vencimiento.date();
    if (const QString f = d.reviso_fechas(); !f.isEmpty())
        return f;
    lleno_lineas(d, d.TipoCFE);
    if (const QString demas = EDocumento::reviso_cantidad_lineas(d.TipoCFE, d.Lineas.Count()); !demas.isEmpty())
        return demas;
    if (const QString indicador = d.reviso_indicadores(); !indicador.isEmpty())
        return indicador;
    // A withholding receipt's CFE carries its retentions: one whose lines
    // name none is refused by the writer.
    if (d.TipoCFE == QLatin1String("182")) {
        bool alguna = false;
        for (const ELinea &l : d.Lineas)
            alguna = alguna || l.Retenciones_Percepciones.Count() > 0;
        if (!alguna)
            return QStringLiteral("El e-Resguardo no tiene retenciones");
    }
    if (const QString importe = d.reviso_importes(); !importe.isEmpty())
        return importe;
    return mandante_y_receptor_rechazados({v_.clientes, v_.paises, v_.sobre, v_.empresa, v_.monedas, v_.cambio}, d,
                                          v_.config->rut, cliente, empresa, moneda);
}

void factura::salvo_adenda(const QString &tipoDoc, int cod, const QStringList &ad)
{
    QStringList piezas;
    for (const QString &linea : ad) {
        const QStringList p = separo_por_circunflejo(linea, kLargoAdenda);
        piezas << (p.isEmpty() ? QStringList{QString()} : p);
    }
    Transaccion t(cons.Database);
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::adendas(),
                   QStringLiteral("where tipo=") + cons.StrQuoted(tipoDoc), QStringLiteral("and codigo=") + num(cod)});
    for (int i = 0; i < piezas.size(); ++i) {
        PiezaAdenda pieza{tipoDoc, cod, i, piezas.at(i)};
        inserto_fila(cons, pieza.campos());
    }
    t.confirmo();
}

QString factura::salvo_adenda_cargada()
{
    try {
        Transaccion t(cons.Database);
        sigue_como_se_leyo(cons, codigo, numero, anulada);
        salvo_adenda(kLetra, codigo, adenda);
        t.confirmo();
    } catch (const CambiadaEnOtroPuesto &e) {
        return e.porque;
    }
    return QString();
}

bool factura::referido_anulado(const QString &tipo, const QString &serie, int nro)
{
    const QString tabla = letra_de_registro(tipo) == QLatin1String(letra_registro::Credito) ? tablasdoc::notas_credito()
                                                                                            : tablasdoc::facturas();
    return hay_fila(cons, {QStringLiteral("select codigo from ") + tabla, QStringLiteral("where numero=") + num(nro),
                           QStringLiteral("and TipoCFE=") + cons.StrQuoted(tipo),
                           condicion_serie(cons, en_serie(serie)), QStringLiteral("and anulado=1")});
}

QList<Referencia> factura::referencias_nuevas()
{
    // The references stored before this save were checked when they were
    // added.
    QSet<QString> guardadas;
    const auto clave = [](const QString &tipo, const QString &serie, int nro) {
        return tipo.trimmed() + u'|' + en_serie(serie) + u'|' + QString::number(nro);
    };
    for (abro(cons, {QStringLiteral("select cfeTipo, cfeSerie, cfeNro from ") + tablas::facturasReferencias.nombre(),
                     QStringLiteral("where factura=") + num(codigo)});
         !cons.Eof(); cons.Next())
        guardadas << clave(cons.FieldByName(QStringLiteral("cfeTipo")).AsString(),
                           cons.FieldByName(QStringLiteral("cfeSerie")).AsString(),
                           cons.FieldByName(QStringLiteral("cfeNro")).AsInteger());
    cons.Close();
    QList<Referencia> nuevas;
    for (const Referencia &r : referencias)
        if (!r.Ref_Global && !guardadas.contains(clave(r.TipoDoc, r.Serie, r.Numero)))
            nuevas << r;
    return nuevas;
}

QList<int> factura::facturas_referidas(const QList<Referencia> &nuevas)
{
    // Locked as their annulment locks them: an annulment on another
    // workstation either ends first and is seen here, or waits and then
    // finds this document charging on the invoice.
    QList<int> codigos;
    for (const Referencia &r : nuevas) {
        if (letra_de_registro(r.TipoDoc) == QLatin1String(letra_registro::Credito))
            continue;
        for (abro(cons, {QStringLiteral("select codigo from ") + tablasdoc::facturas(),
                         QStringLiteral("where numero=") + num(r.Numero),
                         QStringLiteral("and TipoCFE=") + cons.StrQuoted(r.TipoDoc),
                         condicion_serie(cons, en_serie(r.Serie))});
             !cons.Eof(); cons.Next())
            codigos << cons.FieldByName(QStringLiteral("codigo")).AsInteger();
        cons.Close();
    }
    return codigos;
}

void factura::exijo_referidos_vivos(const QList<Referencia> &nuevas)
{
    for (const Referencia &r : nuevas) {
        if (referido_anulado(r.TipoDoc, r.Serie, r.Numero))
            throw CambiadaEnOtroPuesto{
                QStringLiteral("El documento %1 %2 %3 al que se refiere fue anulado y este documento no se guardó.")
                    .arg(r.TipoDoc.trimmed(), en_serie(r.Serie))
                    .arg(r.Numero)};
    }
}

void factura::exijo_conceptos_vivos()
{
    // The concepts the stored lines name were checked when they were added;
    // an invoice whose concept an older release deleted saves as before.
    QSet<int> guardados;
    for (abro(cons, {QStringLiteral("select cod_concepto from ") + tablasdoc::lineas_factura(),
                     QStringLiteral("where numero=") + num(codigo)});
         !cons.Eof(); cons.Next())
        guardados << cons.FieldByName(QStringLiteral("cod_concepto")).AsInteger();
    cons.Close();
    // In key order, so that two saves never each wait for the other.
    QMap<int, QString> nuevos;
    for (const item_factura &l : *this)
        if (l.cod_concepto > 0 && !guardados.contains(l.cod_concepto) && !nuevos.contains(l.cod_concepto))
            nuevos.insert(l.cod_concepto, l.concepto.trimmed());
    for (auto c = nuevos.cbegin(); c != nuevos.cend(); ++c)
        if (!bloqueo_concepto(cons, c.key()))
            throw CambiadaEnOtroPuesto{QStringLiteral("El concepto de la línea \"%1\" fue eliminado y este documento "
                                                      "no se guardó. Elija otro concepto para esa línea.")
                                           .arg(c.value())};
}

void factura::salvo_referencias(int cod)
{
    Transaccion t(cons.Database);
    elimino_referencias(cod);
    int factura = cod, orden = 0;
    for (Referencia r : referencias) {
        inserto_fila(cons, campos_referencia_cfe(factura, orden, r));
        ++orden;
    }
    t.confirmo();
}

void factura::elimino_referencias(int cod)
{
    ejecuto(cons, {QStringLiteral("delete from facturasReferencias"), QStringLiteral("where factura=") + num(cod)});
}

// ---------------------------------------------------------------- delete

QString factura::documentos_que_afectan(int cod, bool soloVigentes, const QString &fin)
{
    QString afectan;
    QStringList recibos{QStringLiteral("select i.numero from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i, ") +
                            tablasdoc::recibos() + QStringLiteral(" r"),
                        QStringLiteral("where i.factura=") + num(cod), QStringLiteral("and r.numero=i.numero")};
    QStringList notas{QStringLiteral("select c.numero from ") + tablasdoc::lineas_nota_credito() +
                          QStringLiteral(" l, ") + tablasdoc::notas_credito() + QStringLiteral(" c"),
                      QStringLiteral("where l.factura=") + num(cod), QStringLiteral("and c.codigo=l.numero")};
    if (soloVigentes) {
        recibos << QStringLiteral("and (r.anulado is null or r.anulado<>1)");
        notas << QStringLiteral("and (c.anulado is null or c.anulado<>1)");
    } else {
        // Items of a receipt whose header is gone still name the invoice.
        recibos = QStringList{QStringLiteral("select numero from ") + tablasdoc::lineas_recibo(),
                              QStringLiteral("where factura=") + num(cod)};
    }
    for (abro(cons, recibos); !cons.Eof(); cons.Next())
        afectan += QStringLiteral(" El recibo ") + cons.FieldByName(QStringLiteral("numero")).AsString() +
                   QStringLiteral(" afecta la factura.") + fin;
    cons.Close();
    for (abro(cons, notas); !cons.Eof(); cons.Next())
        afectan += QStringLiteral(" La Nota de Credito ") + cons.FieldByName(QStringLiteral("numero")).AsString() +
                   QStringLiteral(" afecta la factura.") + fin;
    cons.Close();
    // A live electronic debit note charges on the invoice it names by its
    // CFE (type, series and number), which the annulment would leave
    // charging on nothing.
    QString tipo, serie;
    int nro = 0;
    if (soloVigentes)
        datos_CFE(cod, tipo, serie, nro);
    if (nro <= 0)
        return afectan;
    for (abro(cons, {QStringLiteral("select d.numero, d.TipoCFE, r.cfeTipo, r.cfeSerie"),
                     QStringLiteral("from ") + tablas::facturasReferencias.nombre() + QStringLiteral(" r, ") +
                         tablasdoc::facturas() + QStringLiteral(" d"),
                     QStringLiteral("where r.cfeNro=") + num(nro), QStringLiteral("and d.codigo=r.factura"),
                     QStringLiteral("and d.codigo<>") + num(cod),
                     QStringLiteral("and (d.anulado is null or d.anulado<>1)"), QStringLiteral("order by d.numero")});
         !cons.Eof(); cons.Next())
        if (esNotaDeDebito(cons.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed()) &&
            cons.FieldByName(QStringLiteral("cfeTipo")).AsString().trimmed() == tipo &&
            en_serie(cons.FieldByName(QStringLiteral("cfeSerie")).AsString()) == en_serie(serie))
            afectan += QStringLiteral(" La Nota de Debito ") + cons.FieldByName(QStringLiteral("numero")).AsString() +
                       QStringLiteral(" afecta la factura.") + fin;
    cons.Close();
    return afectan;
}

QList<int> factura::crts_vinculados(int cod)
{
    QList<int> vinculados;
    for (abro(cons, {QStringLiteral("select cod_crt from ") + tablasdoc::crts_factura(),
                     QStringLiteral("where factura=") + num(cod)});
         !cons.Eof(); cons.Next())
        vinculados << cons.FieldByName(QStringLiteral("cod_crt")).AsInteger();
    cons.Close();
    return vinculados;
}

QList<int> factura::devuelvo_crts(const QList<int> &vinculados, int sinContar)
{
    // The CRTs live in the transport database: given back after the
    // invoicing transaction, each unless an invoice that is not annulled
    // still links it. One that cannot be given back does not keep the
    // others taken; those left taken are named in the error that follows.
    QList<int> devueltos;
    if (!v_.crt)
        return devueltos;
    QStringList sinDevolver;
    for (const int cod : vinculados) {
        try {
            if (!hay_fila(cons,
                          {QStringLiteral("select l.factura from ") + tablasdoc::crts_factura() +
                               QStringLiteral(" l, ") + tablasdoc::facturas() + QStringLiteral(" f"),
                           QStringLiteral("where l.cod_crt=") + num(cod), QStringLiteral("and f.codigo=l.factura"),
                           QStringLiteral("and f.codigo<>") + num(sinContar),
                           QStringLiteral("and (f.anulado is null or f.anulado<>1)")})) {
                v_.crt->marco_facturado(cod, false);
                devueltos << cod;
            }
        } catch (const std::exception &e) {
            QString numero = QString::number(cod);
            (void)sin_error([&] { numero = v_.crt->doy_numero(cod); });
            sinDevolver << QStringLiteral("CRT %1: %2").arg(numero, exceptionText(e));
        }
    }
    if (!sinDevolver.isEmpty())
        throw ECrtsSinDevolver(sinDevolver.join(u'\n'), devueltos);
    return devueltos;
}

QList<int> factura::devuelvo_crts_antes(const QList<int> &vinculados, int sinContar, const QString &hecho)
{
    try {
        return devuelvo_crts(vinculados, sinContar);
    } catch (const ECrtsSinDevolver &e) {
        retomo_devueltos(e.devueltos);
        throw EOrvError(QStringLiteral("La factura no se ") + hecho +
                        QStringLiteral(": estos CRT no se pudieron devolver a la lista de pendientes: ") + e.message());
    }
}

void factura::retomo_devueltos(const QList<int> &devueltos)
{
    if (!v_.crt)
        return;
    for (const int cod : devueltos) {
        // Only one an invoice that is not annulled still bills: another
        // workstation may have taken it off the invoice, or annulled or
        // deleted the invoice, meanwhile, and given it back with that change.
        bool facturado = true;
        (void)sin_error([&] {
            facturado =
                hay_fila(cons, {QStringLiteral("select l.factura from ") + tablasdoc::crts_factura() +
                                    QStringLiteral(" l, ") + tablasdoc::facturas() + QStringLiteral(" f"),
                                QStringLiteral("where l.cod_crt=") + num(cod), QStringLiteral("and f.codigo=l.factura"),
                                QStringLiteral("and (f.anulado is null or f.anulado<>1)")});
        });
        if (facturado)
            (void)sin_error([&] { v_.crt->marco_facturado(cod, true); });
    }
}

void factura::marco_crts()
{
    // The chooser flags what it takes, but a duplicate keeps the links of
    // the invoice it was made from, and when that one was annulled their
    // CRTs were given back: the pending list would offer them again while
    // this invoice bills them. A CRT already flagged stays as it is.
    if (!v_.crt || anulada != 0)
        return;
    for (int i = 0; i < crts.count(); ++i)
        v_.crt->marco_facturado(crts.getitem(i)->crt, true);
}

QStringList factura::retomo_crts()
{
    QStringList avisos;
    if (!v_.crt)
        return avisos;
    for (int i = crts.count() - 1; i >= 0; --i) {
        const int cod = crts.getitem(i)->crt;
        if (crts.tomados().contains(cod))
            continue;
        if (facturado_en_otra(cod)) {
            avisos.prepend(aviso_facturado_en_otra(*v_.crt, cod));
            elimino_lineas_del_crt(cod);
            crts.elimino(i);
            continue;
        }
        // One not taken (still flagged with no invoice billing it, a flag
        // nobody cleared) stays as the copy brought it.
        crts.retomo_crt(*v_.crt, i);
    }
    return avisos;
}

QString factura::eliminar(int num)
{
    // Why it cannot be deleted, empty when it can.
    const auto rehuso = [&]() -> QString {
        const QString afectan = documentos_que_afectan(num, false, QStringLiteral("\n\r"));
        if (!afectan.isEmpty())
            return afectan;
        // A numbered CFE is annulled, never deleted: its key would be taken
        // again by the next invoice, which would then inherit its register
        // row.
        QString tipo, serie;
        int nro = 0;
        datos_CFE(num, tipo, serie, nro);
        const bool registrado = hay_fila(cons, {QStringLiteral("select numero from DGI00002"),
                                                QStringLiteral("where TipoDoc=") + cons.StrQuoted(kLetra),
                                                QStringLiteral("and CodigoDoc=") + sql::num(num)});
        if (nro > 0 || registrado)
            return QStringLiteral(" La factura %1 %2 %3 es un CFE numerado: no se elimina, se anula.\n\r")
                .arg(tipo, serie)
                .arg(nro);
        return QString();
    };
    if (const QString no = rehuso(); !no.isEmpty())
        return no;

    // The CRTs live in the transport database, which this transaction cannot
    // hold: they go back first, and are taken again if the deletion does not
    // happen, so that one that cannot go back is not left taken with no
    // invoice billing it. Meanwhile the invoice, still there, keeps the
    // chooser from taking them.
    const QList<int> vinculados = crts_vinculados(num);
    QList<int> devueltos;
    const auto retomo = [&] { retomo_devueltos(devueltos); };
    // Annulled, its CRTs went back then and may since be taken by another
    // invoice, saved or still in its form.
    const bool anulada = doy_entero(cons, {QStringLiteral("select anulado from ") + tablasdoc::facturas(),
                                           QStringLiteral("where codigo=") + sql::num(num)}) == 1;
    if (!anulada)
        devueltos = devuelvo_crts_antes(vinculados, num, QStringLiteral("eliminó"));
    try {
        Transaccion t(cons.Database);
        // Asked with the invoice locked: another workstation numbering it
        // at this moment (or saving a receipt or credit note on it) is
        // waited for, and what it did is seen here.
        bloqueo_facturas(cons, {num});
        if (const QString no = rehuso(); !no.isEmpty()) {
            t.confirmo(); // only the lock was taken
            retomo();
            return no;
        }
        // A CRT another workstation linked to it since would stay taken.
        QList<int> ahora = crts_vinculados(num), antes = vinculados;
        std::sort(ahora.begin(), ahora.end());
        std::sort(antes.begin(), antes.end());
        if (ahora != antes) {
            t.confirmo();
            retomo();
            return QStringLiteral("La factura se modificó en otro puesto y no se eliminó. Intente de nuevo.");
        }
        for (const QStringList &s : QList<QStringList>{{QStringLiteral("delete from ") + tablasdoc::facturas(),
                                                        QStringLiteral("where codigo=") + sql::num(num)},
                                                       {QStringLiteral("delete from ") + tablasdoc::lineas_factura(),
                                                        QStringLiteral("where numero=") + sql::num(num)},
                                                       {QStringLiteral("delete from ") + tablasdoc::adendas(),
                                                        QStringLiteral("where tipo=") + cons.StrQuoted(kLetra),
                                                        QStringLiteral("and codigo=") + sql::num(num)},
                                                       {QStringLiteral("delete from ") + tablasdoc::crts_factura(),
                                                        QStringLiteral("where factura=") + sql::num(num)}})
            ejecuto(cons, s);
        elimino_referencias(num);
        if (v_.cuenta)
            v_.cuenta->elimino_de_documento(kLetra, num, 0, 0);
        t.confirmo();
    } catch (...) {
        retomo();
        throw;
    }
    return QString();
}

// ---------------------------------------------------------------- balances

double factura::SaldoRapido(int Codigo)
{
    try {
        return saldo_de_factura(cons, Codigo).a_double();
    } catch (const EDatabaseError &) {
        cons.Close();
        return 0;
    }
}

void factura::seteo_saldo(int cod, double saldo)
{
    intento(cons, {QStringLiteral("update ") + tablasdoc::facturas(),
                   QStringLiteral("set saldo=") + cons.FloatToStr(saldo), QStringLiteral("where codigo=") + num(cod)});
}

void factura::actualizar_saldo(int num, double newSaldo)
{
    ejecuto(cons, {QStringLiteral("UPDATE ") + tablasdoc::facturas() + QStringLiteral(" SET"),
                   QStringLiteral("saldo = ") + Dinero::de_double(newSaldo).texto(2),
                   QStringLiteral("WHERE codigo = ") + sql::num(num)});
}

// ---------------------------------------------------------------- look-ups

int factura::doy_Numero(int cod)
{
    return doy_entero(cons, {QStringLiteral("select numero from ") + tablasdoc::facturas(),
                             QStringLiteral("where codigo=") + num(cod)});
}

QString factura::doy_serie(int cod)
{
    return doy_texto(cons, {QStringLiteral("select serie from ") + tablasdoc::facturas(),
                            QStringLiteral("where codigo=") + num(cod)})
        .trimmed();
}

QString factura::doy_tipoCFE(int cod)
{
    return doy_texto(cons, {QStringLiteral("select TipoCFE from ") + tablasdoc::facturas(),
                            QStringLiteral("where codigo=") + num(cod)})
        .trimmed();
}

double factura::doy_total(int cod)
{
    return doy_real(cons, {QStringLiteral("select total from ") + tablasdoc::facturas(),
                           QStringLiteral("where codigo=") + num(cod)});
}

QDateTime factura::doy_fecha(int codigo)
{
    QDateTime f;
    if (abro(cons, {QStringLiteral("select fecha from ") + tablasdoc::facturas(),
                    QStringLiteral("where codigo=") + num(codigo)}))
        f = cons.FieldByName(QStringLiteral("fecha")).AsDateTime();
    cons.Close();
    return f;
}

void factura::datos_CFE(int cod, QString &tipoCFE, QString &Serie, int &Numero)
{
    tipoCFE.clear();
    Serie.clear();
    Numero = 0;
    if (abro(cons, {QStringLiteral("select numero, TipoCFE, serie from ") + tablasdoc::facturas(),
                    QStringLiteral("where codigo=") + num(cod)})) {
        Numero = cons.FieldByName(QStringLiteral("numero")).AsInteger();
        tipoCFE = cons.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed();
        Serie = cons.FieldByName(QStringLiteral("serie")).AsString().trimmed();
    }
    cons.Close();
}

int factura::doy_Codigo(const QString &TipoCFE, int NroFact, const QString &Serie)
{
    return doy_entero(cons, {QStringLiteral("select codigo from ") + tablasdoc::facturas(),
                             QStringLiteral("where numero=") + num(NroFact),
                             QStringLiteral("and TipoCFE=") + cons.StrQuoted(TipoCFE),
                             condicion_serie(cons, en_serie(Serie))});
}

bool factura::existe(int num, const QString &TipoCFE, int cli, int mon, int fp, const QString &serie)
{
    QStringList s{QStringLiteral("select codigo from ") + tablasdoc::facturas(),
                  QStringLiteral("where numero=") + sql::num(num),
                  QStringLiteral("and TipoCFE=") + cons.StrQuoted(TipoCFE)};
    if (cli > 0)
        s << QStringLiteral("and cod_cli=") + sql::num(cli);
    if (mon > 0)
        s << QStringLiteral("and moneda=") + sql::num(mon);
    if (fp >= 0)
        s << QStringLiteral("and formapago=") + sql::num(fp);
    if (!serie.isEmpty())
        s << condicion_serie(cons, serie);
    return hay_fila(cons, s);
}

bool factura::estaAnulada(int num)
{
    return doy_entero(cons, {QStringLiteral("select anulado from ") + tablasdoc::facturas(),
                             QStringLiteral("where numero=") + sql::num(num)}) == 1;
}

bool factura::lleva_exportacion(const QString &tipoCfe)
{
    return tipoCfe == QLatin1String("121") || tipoCfe == QLatin1String("123");
}

bool factura::esNotaDeDebito(const QString &tipo)
{
    static const QSet<QString> debito{QStringLiteral("D01"), QStringLiteral("103"), QStringLiteral("113"),
                                      QStringLiteral("123"), QStringLiteral("133"), QStringLiteral("143")};
    return debito.contains(tipo);
}
