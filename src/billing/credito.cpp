// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/credito.h"
#include "billing/tablasdocumentos.h"

#include "billing/cfecomun.h"
#include "billing/cuenta_cte.h"
#include "billing/cuentacorriente.h"
#include "billing/factura.h"
#include "billing/saldos.h"
#include "common/error.h"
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
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/clientes.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "masterdata/patron.h"

using namespace sql;

namespace {

const QString kLetra = QLatin1String(letra_registro::Credito);

// The claim of a new note's number failed: the save rolls back.
struct SinNumero {};

Dinero dinero(double x) { return Dinero::de_double(x); }

// Another workstation may have numbered or annulled the note since the form
// read it. Writing the form's copy over it would claim a second number for
// it, or undo the annulment. The row is locked first, so that it stays as
// read until this save ends; a note deleted meanwhile is refused by the
// write of its row.
void sigue_como_se_leyo(TImpQuery &q, int codigo, int numero, int anulado)
{
    bloqueo_fila(q, tablasdoc::notas_credito(), QStringLiteral("codigo"), codigo);
    if (!abro(q, {QStringLiteral("select numero, anulado from ") + tablasdoc::notas_credito(),
                  QStringLiteral("where codigo=") + num(codigo)})) {
        q.Close();
        return;
    }
    const int guardado = q.FieldByName(QStringLiteral("numero")).AsInteger();
    const bool anulada = q.FieldByName(QStringLiteral("anulado")).AsInteger() == 1;
    q.Close();
    if (anulada && anulado != 1)
        throw EOrvError(
            QStringLiteral("La nota de credito fue anulada desde otro puesto y estos cambios no se guardaron."));
    if (guardado != numero)
        throw EOrvError(QStringLiteral("La nota de credito fue numerada desde otro puesto y estos cambios no se "
                                       "guardaron. Ábrala de nuevo para cambiarla."));
}

Dinero dinero(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QLatin1String(columna)).AsFloat());
}

// A note that is not annulled (a flag never set counts as not annulled).
using tablasdoc::vivo;

// Refuses the save when the note credits more of an invoice than it owes
// without this note (by the form's rule: it may pass by less than one
// unit), or credits an annulled one: the form checked the balance it read,
// and another workstation may have paid, credited or annulled the invoice
// since. The invoices are locked already.
void exijo_saldos(TImpQuery &q, const credito &n)
{
    QMap<int, Dinero> acredita;
    if (n.anulado != 1)
        for (const item_credito &l : n.items)
            if (l.CodFact != 0)
                acredita[l.CodFact] += dinero(l.importe) * (Dinero(100) + dinero(l.TasaIVA)) / 100;
    const QList<FacturaExcedida> excedidas =
        facturas_excedidas(q, u'C', n.codigo, acredita,
                           [](const Dinero &saldo, const Dinero &afectado) { return saldo - afectado > Dinero(-1); });
    if (excedidas.isEmpty())
        return;
    QStringList m{QStringLiteral("Facturas con errores:"), QString()};
    for (const FacturaExcedida &e : excedidas) {
        if (e.anulada)
            m << QStringLiteral("Factura: ") + QString::number(e.numero) + QStringLiteral(" anulada.");
        else
            m << QStringLiteral("Factura: ") + QString::number(e.numero) + QStringLiteral(" saldo insuficiente.")
              << QStringLiteral("Saldo: ") + e.saldo.texto(2) + QStringLiteral(". Afectado: ") + e.toma.texto(2);
        m << QString();
    }
    m << QStringLiteral("La nota de credito no se guardó.");
    throw ESaldoInsuficiente(m.join(u'\n'));
}

} // namespace

// ---------------------------------------------------------------- lines

Dinero item_credito::cantidad_de_linea() const { return cantidad != 0 ? dinero(cantidad) : Dinero(1); }

Dinero item_credito::precio_de_linea() const
{
    static const Dinero medioCentesimo = Dinero::de_texto("0.005");
    const Dinero c = cantidad_de_linea(), p = dinero(precioUnitario), m = dinero(importe);
    return (c * p - m).abs() < medioCentesimo ? p : m / c;
}

Campos item_credito::campos(int &nota)
{
    return {tablas::TR000052,
            {{"numero", nota},
             {"item", item},
             {"factura", CodFact},
             {"cod_concepto", cod_concepto},
             {"descripcion", descripcion},
             {"iva", iva},
             {"importe", importe},
             {"TasaIVA", TasaIVA},
             {"precioUnitario", precioUnitario},
             {"facturaItem", facturaItem},
             {"ivaIndicador", ivaIndicador},
             {"cantidad", cantidad}}};
}

bool items_credito::esta_repetidaFactura(int codFact, int linea) const
{
    int n = 0;
    for (const item_credito &l : *this)
        if (l.CodFact == codFact && (linea < 0 || l.facturaItem == linea) && ++n == 2)
            return true;
    return false;
}

bool items_credito::existe_facturaLinea(int codFact, const QString &tipoCfe, int linea) const
{
    // Every line is looked at: a note may credit several lines of one
    // invoice, and the one asked about need not be the first.
    for (const item_credito &l : *this)
        if (l.CodFact == codFact && l.tipoCFE == tipoCfe && (linea < 0 || l.facturaItem == linea))
            return true;
    return false;
}

QString tipo_acreditado(const QString &tipoCfe)
{
    for (const char *t : {"102", "112", "132", "142"})
        if (tipoCfe == QLatin1String(t))
            return QString(tipoCfe).replace(2, 1, u'1');
    return QString();
}

// ---------------------------------------------------------------- the note

credito::credito(DBConn *db) : cons(db)
{
    for (const Tabla *t : {&tablas::TR000051, &tablas::TR000052, &tablas::TR000065})
        completo_tabla(cons, *t);
    cons.Close();
}

credito::credito(const credito &otro) : cons(otro.cons.Database), alSalvar(otro.alSalvar), v_(otro.v_)
{
    tomo_documento(otro);
}

void credito::tomo_documento(const credito &otro)
{
    if (&otro == this)
        return;
    codigo = otro.codigo;
    TipoCFE = otro.TipoCFE;
    Serie = otro.Serie;
    numero = otro.numero;
    cliente = otro.cliente;
    clienteNombre = otro.clienteNombre;
    moneda = otro.moneda;
    fecha = otro.fecha;
    total = otro.total;
    anulado = otro.anulado;
    empresa = otro.empresa;
    adenda = otro.adenda;
    items.copio_items(otro.items);
    ultimoEnvio = otro.ultimoEnvio;
}

Campos credito::campos()
{
    return {tablas::TR000051,
            {{"codigo", codigo},
             {"numero", numero},
             {"TipoCFE", TipoCFE},
             {"serie", Serie},
             {"fecha", fecha},
             {"cod_cli", cliente},
             {"cliente", clienteNombre},
             {"empresa", empresa},
             {"moneda", moneda},
             {"total", total},
             {"anulado", anulado}}};
}

factura &credito::fact() const
{
    if (!v_.factura)
        throw EOrvError(QStringLiteral("Falta la factura de las notas de credito"));
    return *v_.factura;
}

void credito::inicializo()
{
    codigo = 0;
    numero = 0;
    cliente = 0;
    moneda = 0;
    total = 0;
    anulado = 0;
    TipoCFE.clear();
    Serie.clear();
    clienteNombre.clear();
    fecha = QDate::currentDate().startOfDay();
    items.Clear();
}

// ---------------------------------------------------------------- totals in memory

Dinero credito::subtotal() const
{
    Dinero s;
    for (const item_credito &l : items)
        s += dinero(l.importe);
    return s;
}

Dinero credito::subtotalex() const
{
    Dinero s;
    for (const item_credito &l : items)
        if (!l.gravada())
            s += dinero(l.importe);
    return s;
}

Dinero credito::subtotalgr(int ind) const
{
    Dinero s;
    for (const item_credito &l : items)
        if (ind > 0 ? l.ivaIndicador == ind : l.gravada())
            s += dinero(l.importe);
    return s;
}

Dinero credito::doy_subtotal_enMemoria(int ind) const
{
    switch (ind) {
    case 0:
        return subtotal();
    case 1:
        return subtotalex();
    case 2:
        return subtotalgrMin();
    case 3:
        return subtotalgrBas();
    default:
        return Dinero();
    }
}

Dinero credito::tasa(int indicador) const
{
    if (!v_.indicadores)
        throw EOrvError(QStringLiteral("Faltan los indicadores de facturacion"));
    // The rate of the note's date, as its CFE carries it: a note printed
    // again after a change of rates keeps its VAT.
    return dinero(v_.indicadores->doy_tasa(indicador, fecha.date()));
}

Dinero credito::doy_iva_enMemoria(int ind) const
{
    if (ind != 0)
        return (doy_subtotal_enMemoria(ind) * tasa(ind) / 100).redondeado(2);
    return doy_iva_enMemoria(3) + doy_iva_enMemoria(2);
}

QString credito::doy_facturas_del_credito() const
{
    QStringList n;
    for (const item_credito &l : items)
        n << QString::number(l.Numero);
    return n.join(u'-');
}

// ---------------------------------------------------------------- load

bool credito::cargo(int cod)
{
    try {
        inicializo();
        if (!cargo_fila(cons, campos(), {QStringLiteral("where codigo=") + num(cod)}))
            return false;
        for (abro(cons, lineas_select(item_credito().campos(codigo), {QStringLiteral("where numero=") + num(codigo),
                                                                      QStringLiteral("order by item")}));
             !cons.Eof(); cons.Next())
            leo_fila(cons, items.add()->campos(codigo));
        cons.Close();
        for (item_credito &l : items)
            fact().datos_CFE(l.CodFact, l.tipoCFE, l.serie, l.Numero);
        fact().cargo_adenda(kLetra, codigo, adenda);
        return true;
    } catch (const EDatabaseError &) {
        cons.Close();
        return false;
    }
}

// ---------------------------------------------------------------- save

credito::Grabacion credito::salvo()
{
    sinCae_.clear();
    const bool nuevo = codigo == 0;
    const bool numerara = numero == 0 && anulado == 0;
    if (const QString sinCotizacion = sin_cotizacion(numerara); !sinCotizacion.isEmpty())
        return Grabacion{false, {sinCotizacion}};
    if (numerara)
        if (const QString rechazo = no_admitido_en_el_cfe(); !rechazo.isEmpty())
            return Grabacion{false, {rechazo}};
    const int numeroAntes = numero;
    const QString serieAntes = Serie, tipoAntes = TipoCFE;
    try {
        salvo_en_transaccion(cons.Database, codigo, [&] { salvo_en_base(nuevo, numerara); });
    } catch (const SinNumero &) {
        numero = numeroAntes;
        Serie = serieAntes;
        TipoCFE = tipoAntes;
        Grabacion g{false, {}};
        if (!sinCae_.isEmpty())
            g.avisos << sinCae_;
        g.avisos << QStringLiteral("No se Pudo Numerar Nota de Credito");
        return g;
    } catch (...) {
        numero = numeroAntes;
        Serie = serieAntes;
        TipoCFE = tipoAntes;
        throw;
    }

    // Committed: now the CFE leaves, and the form tells the clerk.
    Grabacion g;
    if (!sinCae_.isEmpty())
        g.avisos << sinCae_;
    if (numerara && numero > 0) {
        g.avisos << QStringLiteral("Nota de Credito Nro: ") + QString::number(numero);
        if (v_.config && v_.config->Ambiente > 0) {
            // Saved and numbered whatever the sending meets: a CFE that could
            // not be made is told as not sent, to be sent again.
            try {
                Envio_Dgi(true);
            } catch (const std::exception &e) {
                ultimoEnvio = {};
                ultimoEnvio.errores << QStringLiteral("La nota de credito se guardo, pero su CFE no se pudo enviar: ") +
                                           exceptionText(e);
            }
        }
    }
    return g;
}

QString credito::sin_cotizacion(bool numerara) const
{
    if (!numerara || !v_.config || v_.config->Ambiente <= 0 || !v_.monedas || !v_.cambio)
        return QString();
    return sin_cotizacion_del_dia(*v_.monedas, *v_.cambio, moneda, fecha);
}

QString credito::lineas_de_mas()
{
    if (!v_.config || v_.config->Ambiente <= 0 || !v_.clientes)
        return QString();
    return EDocumento::reviso_cantidad_lineas(tipo_cfe(), items.Count());
}

QString credito::no_admitido_en_el_cfe()
{
    if (const QString demas = lineas_de_mas(); !demas.isEmpty())
        return demas;
    if (!v_.config || v_.config->Ambiente <= 0 || !v_.clientes)
        return QString();
    if (const QString emisor = EDocumento::reviso_emisor(v_.config->rut, v_.config->sucursal); !emisor.isEmpty())
        return emisor;
    if (v_.monedas)
        if (const QString sinCodigo = EDocumento::reviso_codigo_moneda(v_.monedas->doy_codigo_dgi(moneda));
            !sinCodigo.isEmpty())
            return sinCodigo;
    // The note's date as its CFE carries it (its due date is that date too).
    if (const QString f = EDocumento::reviso_fecha_documento(fecha.date()); !f.isEmpty())
        return f;
    EDocumento d;
    d.TipoCFE = tipo_cfe();
    d.Siempre_Envia_Receptor = v_.config->Siempre_envia_receptor;
    d.fecha = fecha.date();
    // Each line's indicator is the credited line's, which another type of
    // CFE may not take (a line taxed at the basic rate on an export note).
    lleno_lineas(d);
    if (const QString indicador = d.reviso_indicadores(); !indicador.isEmpty())
        return indicador;
    if (const QString importe = d.reviso_importes(); !importe.isEmpty())
        return importe;
    if (const QString rechazo =
            mandante_y_receptor_rechazados({v_.clientes, v_.paises, v_.sobre, v_.empresa, v_.monedas, v_.cambio}, d,
                                           v_.config->rut, cliente, empresa, moneda, {});
        !rechazo.isEmpty())
        return rechazo;
    // Every document the note credits is named in its CFE, which names 40.
    v_.clientes->inicializo();
    v_.clientes->cargo_por_id(cliente, false);
    lleno_referencias(d, tipo_doc_receptor(*v_.clientes) == 2);
    if (d.Referencias.Count() > EReferencias::kMaximo)
        return QStringLiteral("La nota de credito acredita %1 documentos; su CFE admite hasta %2")
            .arg(d.Referencias.Count())
            .arg(EReferencias::kMaximo);
    // An export note's CFE takes its sale clause, mode and transport way
    // from the export invoice it credits: without one it could never go out.
    if (es_exportacion(d.TipoCFE)) {
        lleno_exportacion(d, *v_.clientes);
        if (d.Clausula_Venta.isEmpty())
            return QStringLiteral("La nota de crédito de exportación no acredita ninguna factura de exportación con "
                                  "su cláusula de venta (Incoterm)");
    }
    return QString();
}

void credito::paso(const char *nombre)
{
    if (alSalvar)
        alSalvar(nombre);
}

void credito::salvo_en_base(bool nuevo, bool numerara)
{
    if (codigo == 0)
        codigo = proximo_codigo(cons, tablasdoc::notas_credito());
    else
        sigue_como_se_leyo(cons, codigo, numero, anulado);
    // The invoices the note named before this save get their balance back
    // when a line on them goes.
    QList<int> facturas;
    for (item_credito &l : items)
        if (!facturas.contains(l.CodFact))
            facturas << l.CodFact;
    for (const int f : facturas_guardadas(codigo))
        if (!facturas.contains(f))
            facturas << f;
    bloqueo_facturas(cons, facturas);
    exijo_saldos(cons, *this);

    actualizo_fila(cons, campos());
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::lineas_nota_credito(),
                   QStringLiteral("where numero=") + num(codigo)});
    int i = 0;
    for (item_credito &l : items) {
        l.item = i++;
        l.cantidad = dinero(l.cantidad).redondeado(2).a_double();
        inserto_fila(cons, l.campos(codigo));
    }
    paso("lineas");
    fact().salvo_adenda(kLetra, codigo, adenda);
    paso("adenda");
    // The number is claimed once the note's own rows are written: its
    // register row holds the lock that another workstation claiming the same
    // number waits on. The invoices' balances follow, as they count each note
    // by its number. An existing note that cannot be numbered is saved
    // without a number; why no range numbered it is told once the
    // transaction has ended.
    if (numerara) {
        bool numerado = false;
        try {
            Numeracion_EDoc n;
            numerado = reclamo_numero(v_.numeracion, kLetra, codigo, tipo_cfe(), fecha.date(), n, TipoCFE);
            if (numerado) {
                numero = n.NroDoc;
                Serie = n.Serie;
                if (es_tipo_interno(TipoCFE))
                    TipoCFE = tipo_numerado(TipoCFE, n.TipoDoc, v_.config);
            }
        } catch (const ESinCae &e) {
            sinCae_ = e.message();
        }
        if (!numerado && nuevo)
            throw SinNumero();
        if (numerado)
            salvo_numeracion(codigo, numero, Serie, TipoCFE);
    }
    if (!v_.cuenta)
        throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
    for (const int f : std::as_const(facturas))
        v_.cuenta->actualizarSaldo_deFactura(f);
    paso("saldos");
}

QList<int> credito::facturas_guardadas(int cod)
{
    QList<int> f;
    for (abro(cons, {QStringLiteral("select factura from ") + tablasdoc::lineas_nota_credito(),
                     QStringLiteral("where numero=") + num(cod), QStringLiteral("order by item")});
         !cons.Eof(); cons.Next())
        f << cons.FieldByName(QStringLiteral("factura")).AsInteger();
    cons.Close();
    return f;
}

// ---------------------------------------------------------------- numbering a saved note

bool credito::numero_dgi(int cod, const QString &tipo, int &nro, QString &tipoOut, QString &serieOut)
{
    Numeracion_EDoc n;
    if (numero > 0 ||
        !reclamo_numero(v_.numeracion, kLetra, cod, tipo_cfe_para(tipo, v_.clientes, cliente), fecha.date(), n, tipo))
        return false;
    nro = numero = n.NroDoc;
    TipoCFE = tipo_numerado(TipoCFE, n.TipoDoc, v_.config);
    tipoOut = TipoCFE;
    serieOut = Serie = n.Serie;
    return true;
}

void credito::salvo_numeracion(int cod, int nro, const QString &serie, const QString &tipo)
{
    ejecuto(cons, {QStringLiteral("update ") + tablasdoc::notas_credito() + QStringLiteral(" set"),
                   QStringLiteral("numero = ") + num(nro), QStringLiteral(",TipoCFE = ") + cons.StrQuoted(tipo),
                   QStringLiteral(",serie = ") + cons.StrQuoted(serie), QStringLiteral("where codigo=") + num(cod)});
}

bool credito::numerar(int &nro)
{
    if (numero > 0)
        return false;
    // As when saved: a CFE in a foreign currency needs the rate of its day
    // before its number is taken.
    if (const QString sinCotizacion = sin_cotizacion(true); !sinCotizacion.isEmpty())
        throw EOrvError(sinCotizacion);
    if (const QString rechazo = no_admitido_en_el_cfe(); !rechazo.isEmpty())
        throw EOrvError(rechazo);
    const int numeroAntes = numero;
    const QString tipoAntes = TipoCFE, serieAntes = Serie;
    try {
        Transaccion t(cons.Database);
        // As stored, its row locked first: a note another workstation has
        // numbered, deleted or annulled since it was loaded here, or is
        // numbering now, is not numbered a second time.
        // The caller gets the number once it is stored: a failure on the
        // way leaves it as it came.
        QString tipo, serie;
        int nuevo = 0;
        if (!sigue_sin_numero(cons, tablasdoc::notas_credito(), codigo) ||
            !numero_dgi(codigo, TipoCFE, nuevo, tipo, serie))
            return false;
        salvo_numeracion(codigo, nuevo, serie, tipo);
        t.confirmo();
        nro = nuevo;
    } catch (...) {
        // ESinCae included: raised once the claim has rolled back.
        numero = numeroAntes;
        TipoCFE = tipoAntes;
        Serie = serieAntes;
        throw;
    }
    // Numbered whatever the sending meets: a CFE that could not be made is
    // told as not sent, to be sent again.
    if (v_.config && v_.config->Ambiente > 0) {
        try {
            Envio_Dgi(false);
        } catch (const std::exception &e) {
            ultimoEnvio = {};
            ultimoEnvio.errores << QStringLiteral("La nota de credito se guardo, pero su CFE no se pudo enviar: ") +
                                       exceptionText(e);
        }
    }
    return true;
}

// ---------------------------------------------------------------- delete

QString credito::eliminar(int cod)
{
    Transaccion t(cons.Database);
    // Read with the note locked: another workstation still saving it may
    // make it credit other invoices, and the delete takes those lines too.
    bloqueo_fila(cons, tablasdoc::notas_credito(), QStringLiteral("codigo"), cod);
    if (!abro(cons, {QStringLiteral("select numero, cod_cli from ") + tablasdoc::notas_credito(),
                     QStringLiteral("where codigo=") + num(cod)})) {
        cons.Close();
        t.confirmo(); // only the lock was taken
        return QString();
    }
    const int nro = cons.FieldByName(QStringLiteral("numero")).AsInteger();
    const int cli = cons.FieldByName(QStringLiteral("cod_cli")).AsInteger();
    cons.Close();

    // Paper debit notes name the note by its number, which notes of other
    // types share: one known to be of another client names another note.
    QString afectan;
    if (nro > 0) {
        QStringList s{QStringLiteral("select d.numero from ") + tablasdoc::lineas_nota_debito() + QStringLiteral(" d"),
                      QStringLiteral("where d.credito=") + num(nro)};
        if (cli > 0)
            s << QStringLiteral("and not exists (select h.numero from ") + tablasdoc::notas_debito() +
                     QStringLiteral(" h where h.numero=d.numero and h.cliente>0 and h.cliente<>") + num(cli) + u')';
        s << QStringLiteral("order by d.numero, d.item");
        for (abro(cons, s); !cons.Eof(); cons.Next())
            afectan += QStringLiteral(" La nota de Debito nro: ") +
                       cons.FieldByName(QStringLiteral("numero")).AsString() +
                       QStringLiteral(" afecta la Nota de Credito.\n\r");
        cons.Close();
    }
    if (!afectan.isEmpty()) {
        t.confirmo(); // only the lock was taken
        return afectan;
    }

    QList<int> facturas;
    for (const int f : facturas_guardadas(cod))
        if (!facturas.contains(f))
            facturas << f;
    bloqueo_facturas(cons, facturas);
    const bool numeroCompartido =
        nro > 0 &&
        hay_fila(cons, {QStringLiteral("select codigo from ") + tablasdoc::notas_credito(),
                        QStringLiteral("where numero=") + num(nro), QStringLiteral("and codigo<>") + num(cod)});
    ejecuto(cons,
            {QStringLiteral("delete from ") + tablasdoc::notas_credito(), QStringLiteral("where codigo=") + num(cod)});
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::lineas_nota_credito(),
                   QStringLiteral("where numero=") + num(cod)});
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::adendas(),
                   QStringLiteral("where tipo=") + cons.StrQuoted(kLetra), QStringLiteral("and codigo=") + num(cod)});
    // The CFE number stays taken; the register row no longer names the key,
    // which the next note may take again.
    ejecuto(cons,
            {QStringLiteral("update DGI00002 set CodigoDoc=0"),
             QStringLiteral("where TipoDoc=") + cons.StrQuoted(kLetra), QStringLiteral("and CodigoDoc=") + num(cod)});
    if (v_.movimientos)
        v_.movimientos->elimino_de_documento(kLetra, cod, numeroCompartido ? 0 : nro, cli);
    if (!v_.cuenta)
        throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
    for (const int f : std::as_const(facturas))
        v_.cuenta->actualizarSaldo_deFactura(f);
    t.confirmo();
    return QString();
}

// ---------------------------------------------------------------- look-ups

bool credito::existe(int num, const QString &tipo, int mon, int cli, const QString &serie)
{
    QStringList s{QStringLiteral("select codigo from ") + tablasdoc::notas_credito(),
                  QStringLiteral("where numero = ") + sql::num(num)};
    if (!tipo.isEmpty())
        s << QStringLiteral("and TipoCFE=") + cons.StrQuoted(tipo);
    if (cli > 0)
        s << QStringLiteral("and cod_cli=") + sql::num(cli);
    if (mon > 0)
        s << QStringLiteral("and moneda=") + sql::num(mon);
    if (!serie.isEmpty())
        s << condicion_serie(cons, serie);
    return hay_fila(cons, s);
}

bool credito::estaAnulada(int num)
{
    return doy_entero(cons, {QStringLiteral("select anulado from ") + tablasdoc::notas_credito(),
                             QStringLiteral("where numero=") + sql::num(num), QStringLiteral("order by codigo")}) == 1;
}

int credito::doy_Codigo(const QString &tipo, int num, const QString &serie)
{
    return doy_entero(cons, {QStringLiteral("select codigo from ") + tablasdoc::notas_credito(),
                             QStringLiteral("where numero=") + sql::num(num),
                             QStringLiteral("and TipoCFE=") + cons.StrQuoted(tipo),
                             // A note stored without a series is of series "A".
                             condicion_serie(cons, serie.trimmed().isEmpty() ? QStringLiteral("A") : serie.trimmed())});
}

void credito::set_nomCodCliente(const QString &nombreViejo, int codigo, const QString &nombreNuevo)
{
    QStringList s{QStringLiteral("UPDATE ") + tablasdoc::notas_credito() + QStringLiteral(" SET"),
                  QStringLiteral("cod_cli = ") + num(codigo)};
    if (!nombreNuevo.isEmpty())
        s << QStringLiteral(", cliente = ") + cons.StrQuoted(nombreNuevo);
    s << QStringLiteral("WHERE cliente = ") + cons.StrQuoted(nombreViejo);
    ejecuto(cons, s);
}

// ---------------------------------------------------------------- what has been credited

Dinero credito::doy_valor_factura(int codFact, const QDate &fecha)
{
    return acreditado_a_factura(cons, codFact, fecha);
}

Dinero credito::doy_monto_acreditado_de_factura(int codFact, int linea, bool conIva)
{
    QStringList s{QStringLiteral("select i.importe, i.TasaIVA"),
                  QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" i, ") +
                      tablasdoc::notas_credito() + QStringLiteral(" c"),
                  QStringLiteral("where c.codigo=i.numero"), QStringLiteral("and i.factura=") + num(codFact)};
    if (linea >= 0)
        s << QStringLiteral("and i.facturaItem=") + num(linea);
    s << vivo(QStringLiteral("c"));
    Dinero suma;
    for (abro(cons, s); !cons.Eof(); cons.Next())
        suma +=
            conIva ? dinero(cons, "importe") * (Dinero(100) + dinero(cons, "TasaIVA")) / 100 : dinero(cons, "importe");
    cons.Close();
    return suma;
}

Dinero credito::doyCantidadAfectadaPorFacturaLinea(int codFact, int linea)
{
    Dinero suma;
    for (abro(cons, {QStringLiteral("select i.cantidad"),
                     QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" i, ") +
                         tablasdoc::notas_credito() + QStringLiteral(" c"),
                     QStringLiteral("where c.codigo=i.numero"), QStringLiteral("and i.factura=") + num(codFact),
                     QStringLiteral("and i.facturaItem=") + num(linea), vivo(QStringLiteral("c"))});
         !cons.Eof(); cons.Next())
        suma += dinero(cons, "cantidad");
    cons.Close();
    return suma;
}

QString credito::doy_creditos_factura(int codFact)
{
    QStringList n;
    for (abro(cons, {QStringLiteral("select c.numero"),
                     QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" i, ") +
                         tablasdoc::notas_credito() + QStringLiteral(" c"),
                     QStringLiteral("where c.codigo=i.numero"), QStringLiteral("and i.factura=") + num(codFact),
                     vivo(QStringLiteral("c")), QStringLiteral("order by c.numero, i.item")});
         !cons.Eof(); cons.Next())
        n << cons.FieldByName(QStringLiteral("numero")).AsString();
    cons.Close();
    return n.join(QStringLiteral(" - "));
}

QStringList credito::doy_creditos_factura_comoLista(int codFact)
{
    QStringList n;
    for (abro(cons, {QStringLiteral("SELECT numero"), QStringLiteral("FROM ") + tablasdoc::lineas_nota_credito(),
                     QStringLiteral("WHERE factura = ") + num(codFact), QStringLiteral("ORDER BY numero")});
         !cons.Eof(); cons.Next())
        n << cons.FieldByName(QStringLiteral("numero")).AsString();
    cons.Close();
    return n;
}

// ---------------------------------------------------------------- paper debit notes

Dinero credito::calculo_saldo(int num, int debito, int cliente)
{
    // Notes of other types share the number, other clients' among them: with
    // a client, its own live note, and no debit note known to be another
    // client's.
    QStringList nota{QStringLiteral("select c.total from ") + tablasdoc::notas_credito() + QStringLiteral(" c"),
                     QStringLiteral("where c.numero=") + sql::num(num)};
    QString ajena;
    if (cliente > 0) {
        nota << QStringLiteral("and c.cod_cli=") + sql::num(cliente) << vivo(QStringLiteral("c"));
        ajena = QStringLiteral(" or (h.cliente>0 and h.cliente<>") + sql::num(cliente) + u')';
    }
    const Dinero total = dinero(doy_real(cons, nota));
    const Dinero debitado = dinero(doy_real(
        cons, {QStringLiteral("select sum(importe)"), QStringLiteral("from ") + tablasdoc::lineas_nota_debito(),
               QStringLiteral("where credito = ") + sql::num(num), QStringLiteral("and numero <> ") + sql::num(debito),
               // An annulled debit note charges nothing again.
               QStringLiteral("and numero not in (select h.numero from ") + tablasdoc::notas_debito() +
                   QStringLiteral(" h where h.anulado = 1") + ajena + u')'}));
    return (total - debitado).redondeado(2);
}

orv::FilasLista credito::cargo_lista_Creditos(const orv::FilasLista &lineas, const QDate &fecha, int debito, int moneda,
                                              int cliente)
{
    const Dinero tasaIva = dinero(fact().doy_valor_impuesto(QStringLiteral("IVA"), fecha, 0));
    struct Nota {
        int numero;
        Dinero total;
    };
    QList<Nota> notas;
    for (abro(cons, {QStringLiteral("select numero, total from ") + tablasdoc::notas_credito() + QStringLiteral(" c"),
                     QStringLiteral("where c.cod_cli=") + num(cliente), vivo(QStringLiteral("c")),
                     QStringLiteral("and c.moneda=") + num(moneda),
                     // A debit line names its note by number: a note still
                     // without one cannot be named.
                     QStringLiteral("and c.numero<>0")});
         !cons.Eof(); cons.Next())
        notas << Nota{cons.FieldByName(QStringLiteral("numero")).AsInteger(), dinero(cons, "total")};
    cons.Close();
    orv::FilasLista filas;
    for (const Nota &n : std::as_const(notas)) {
        Dinero libre = calculo_saldo(n.numero, debito, cliente);
        if (libre > Dinero(1))
            for (const orv::FilaLista &l : lineas) {
                if (l.textos.value(0).trimmed().toInt() != n.numero)
                    continue;
                const Dinero importe = Dinero::de_texto(l.textos.value(2).trimmed());
                libre -= importe;
                if (!l.textos.value(3).isEmpty())
                    libre -= importe * tasaIva / 100;
            }
        if (libre > Dinero(1))
            filas << orv::FilaLista{{QString::number(n.numero), QStringLiteral("--"),
                                     QStringLiteral("%1").arg(n.total.texto(2), 15),
                                     QStringLiteral("%1").arg(libre.texto(2), 15)},
                                    orv::Marca::Ninguna,
                                    {}};
    }
    return filas;
}

// ---------------------------------------------------------------- lists

orv::FilasLista credito::cargo_lv_creditos_sinCliente()
{
    return patron::filas_lista(
        cons,
        {QStringLiteral("SELECT DISTINCT cliente"), QStringLiteral("FROM ") + tablasdoc::notas_credito(),
         QStringLiteral("WHERE cod_cli IS NULL OR cod_cli <= 0"), QStringLiteral("ORDER BY cliente")},
        QStringList{QStringLiteral("cliente")});
}

orv::FilasLista credito::cargo_lv_no_numeradas(int cliente, int moneda)
{
    QStringList s{QStringLiteral("SELECT *"),
                  QStringLiteral("FROM ") + tablasdoc::notas_credito() + QStringLiteral(" c"),
                  QStringLiteral("WHERE c.numero = 0"), vivo(QStringLiteral("c"))};
    if (cliente > 0)
        s << QStringLiteral("AND c.cod_cli = ") + num(cliente);
    if (moneda > 0)
        s << QStringLiteral("AND c.moneda = ") + num(moneda);
    // (notes of one day by key: the form numbers them in this order)
    s << QStringLiteral("order by c.fecha, c.numero, c.codigo");
    struct Fila {
        QDateTime fecha;
        int numero, cliente, codigo;
        QString tipo;
        Dinero total;
    };
    QList<Fila> filas;
    for (abro(cons, s); !cons.Eof(); cons.Next())
        filas << Fila{cons.FieldByName(QStringLiteral("fecha")).AsDateTime(),
                      cons.FieldByName(QStringLiteral("numero")).AsInteger(),
                      cons.FieldByName(QStringLiteral("cod_cli")).AsInteger(),
                      cons.FieldByName(QStringLiteral("codigo")).AsInteger(),
                      cons.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed(),
                      dinero(cons, "total")};
    cons.Close();
    // The clients' names in one statement, each type's name read once.
    QList<int> codigos;
    for (const Fila &f : std::as_const(filas))
        codigos << f.cliente;
    const QHash<int, QString> clientes = v_.clientes ? v_.clientes->nombres(codigos) : QHash<int, QString>();
    NombresDeTipos tipos(v_.tipos);
    orv::FilasLista lista;
    for (const Fila &f : std::as_const(filas)) {
        lista << orv::FilaLista{{f.fecha.toString(QStringLiteral("dd/MM/yyyy")), QString::number(f.numero),
                                 clientes.value(f.cliente), tipos(f.tipo), f.total.texto(2), QString::number(f.codigo)},
                                orv::Marca::SinTildar,
                                f.codigo};
    }
    return lista;
}
