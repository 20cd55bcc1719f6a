// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/resguardo.h"

#include "billing/cfecomun.h"
#include "billing/tablasdocumentos.h"
#include "common/error.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esquemacfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QHash>
#include <QSet>

using namespace sql;

namespace {

const QString kLetra = QLatin1String(letra_registro::Resguardo);
constexpr int kLargoAdenda = 200;      // resg0004.texto
constexpr int kLargoDescripcion = 250; // resg0002.descripcion
// How many numbers taken by other workstations a receipt numbered by the
// program passes over before giving up.
constexpr int kIntentos = 1000;

// The claim of a number failed: the save rolls back.
struct SinNumero {};

Dinero dinero(double x) { return Dinero::de_double(x); }

// One piece of a receipt's addenda, in its place.
Campos adenda_resguardo(int &codigo, int &orden, QString &texto)
{
    return {tablas::resg0004, {{"codigo", codigo}, {"orden", orden}, {"texto", texto}}};
}

} // namespace

// ---------------------------------------------------------------- lines

bool LineaResguardo::seEnviaReferenciaDeFacturaADgi(const QString &numero, const QString &serie) const
{
    bool entero = false;
    const int n = numero.trimmed().toInt(&entero);
    if (numero.isEmpty() || !entero || !esquema_cfe::numero_cfe(n) || serie.isEmpty())
        return false;
    const QString s = serie.toUpper();
    return s.size() == 1 && s.at(0) >= u'A' && s.at(0) <= u'Z';
}

Campos LineaResguardo::campos(int &codigo_, int &orden)
{
    return {tablas::resg0002,
            {{"codigo", codigo_},
             {"orden", orden},
             {"CodDGI", codigo},
             {"imponible", imponible},
             {"tasa", tasa},
             {"importe", importe},
             {"indfact", indFact},
             {"NroResguardo", NroResguardo},
             {"serie", SerieResguardo},
             {"descripcion", descripcion},
             {"FacturaNro", FacturaNro},
             {"FacturaSerie", FacturaSerie},
             {"FacturaFecha", FacturaFecha}}};
}

Dinero LineaResguardo::importe_retenido() const
{
    // A line that annuls another receipt gives back what that one withheld:
    // it subtracts, as the CFE's total withheld counts it.
    return indFact == kIndicadorAnulacion ? -dinero(importe) : dinero(importe);
}

Dinero LineasResguardo::total() const
{
    Dinero t;
    for (const LineaResguardo &l : *this)
        t += l.importe_retenido();
    return t;
}

// ---------------------------------------------------------------- the receipt

Resguardo::Resguardo(DBConn *db) : Cons(db), cons1(db)
{
    aseguro_tabla(Cons, tablas::resg0002);
    aseguro_tabla(Cons, tablas::resg0004);
    // An older header gets its total and rejection mark and has them filled
    // in one transaction: a start stopped between the two would leave the
    // total empty and taken for filled at the next start, every older
    // receipt listed at 0.00.
    Transaccion transaccion(
        le_falta_columna(Cons.Database, tablas::resg0001.nombre(), {"total", "rechazado"}) ? Cons.Database : nullptr);
    const Creacion cabecera = aseguro_tabla(Cons, tablas::resg0001);
    // Receipts stored before the header kept its total: what their lines
    // withheld, those that annul another receipt subtracted.
    if (cabecera.agregada(QStringLiteral("total")))
        ejecuto(Cons, {QStringLiteral("update resg0001 set total = coalesce((select sum(case when l.indfact = %1 then "
                                      "-l.importe else l.importe end) from resg0002 l where l.codigo = "
                                      "resg0001.codigo), 0)")
                           .arg(kIndicadorAnulacion),
                       QStringLiteral("where 1=1")});
    if (cabecera.agregada(QStringLiteral("rechazado")))
        ejecuto(Cons, {QStringLiteral("update resg0001 set rechazado = 0"), QStringLiteral("where 1=1")});
    transaccion.confirmo();
    Cons.Close();
}

Resguardo::Resguardo(const Resguardo &otro)
    : alEnviar(otro.alEnviar), Cons(otro.Cons.Database), cons1(otro.cons1.Database), alSalvar(otro.alSalvar),
      v_(otro.v_)
{
    tomo_documento(otro);
}

void Resguardo::tomo_documento(const Resguardo &otro)
{
    if (&otro == this)
        return;
    ultimoEnvio = otro.ultimoEnvio;
    Codigo = otro.Codigo;
    TipoCFE = otro.TipoCFE;
    Serie = otro.Serie;
    Nro = otro.Nro;
    Fecha = otro.Fecha;
    Cliente = otro.Cliente;
    Moneda = otro.Moneda;
    NomUsrFact = otro.NomUsrFact;
    Total = otro.Total;
    Adenda = otro.Adenda;
    Lineas.copio_items(otro.Lineas);
    WsDef = otro.WsDef;
    rechazado = otro.rechazado;
}

Campos Resguardo::campos()
{
    return {tablas::resg0001,
            {{"codigo", Codigo},
             {"TipoCFE", TipoCFE},
             {"Serie", Serie},
             {"Nro", Nro},
             {"cliente", Cliente},
             {"moneda", Moneda},
             {"fecha", Fecha},
             {"total", Total},
             {"NomUsrFact", NomUsrFact},
             {"rechazado", rechazado}}};
}

Configuracion &Resguardo::configuracion() const
{
    if (!v_.configuracion)
        throw EOrvError(QStringLiteral("Falta la configuracion de facturacion"));
    return *v_.configuracion;
}

void Resguardo::inicializo()
{
    Codigo = 0;
    TipoCFE.clear();
    Serie.clear();
    Nro = 0;
    Fecha = QDate::currentDate().startOfDay();
    Cliente = 0;
    Total = 0;
    Lineas.Clear();
    Adenda.clear();
    rechazado = false;
}

// ---------------------------------------------------------------- load

bool Resguardo::cargo(int codigo)
{
    inicializo();
    if (!cargo_fila(Cons, campos(), {QStringLiteral("where codigo=") + num(codigo)}))
        return false;
    int leido = 0, orden = 0;
    QString pieza;
    for (abro(Cons, lineas_select(adenda_resguardo(leido, orden, pieza),
                                  {QStringLiteral("where codigo=") + num(codigo), QStringLiteral("order by orden")}));
         !Cons.Eof(); Cons.Next()) {
        leo_fila(Cons, adenda_resguardo(leido, orden, pieza));
        Adenda << pieza;
    }
    orden = 0;
    for (abro(Cons, lineas_select(LineaResguardo().campos(Codigo, orden),
                                  {QStringLiteral("where codigo=") + num(codigo), QStringLiteral("order by orden")}));
         !Cons.Eof(); Cons.Next()) {
        LineaResguardo *l = Lineas.add();
        leo_fila(Cons, l->campos(Codigo, orden));
        // No invoice date is stored as the zero date; in memory it is null.
        if (l->FacturaFecha.date() <= fecha_cero().date())
            l->FacturaFecha = QDateTime();
    }
    Cons.Close();
    return true;
}

// ---------------------------------------------------------------- save

namespace {
const QString kSinNumero = QStringLiteral("No se pudo Numerar Documento para DGI");
} // namespace

Resguardo::Grabacion Resguardo::salvo(bool numerar)
{
    const int modo = v_.config ? v_.config->Numeracion : 0;
    const int nroAntes = Nro;
    const QString serieAntes = Serie, tipoAntes = TipoCFE;
    const auto deshago = [&] {
        Nro = nroAntes;
        Serie = serieAntes;
        TipoCFE = tipoAntes;
    };
    // A receipt not saved yet (a copy of another one, too) has no number of
    // its own.
    if (Codigo == 0) {
        Nro = 0;
        Serie.clear();
    }
    const bool numerara = numerar && Nro == 0;
    const bool porProveedor = WsDef.id > 1 && WsDef.modo == 1;
    // Numbered by the provider's service with no provider named, a receipt
    // takes its number only as its CFE is sent: with no CFE sent it could
    // never have one, and is refused as any receipt that cannot be numbered.
    if (numerara && modo == 2 && !porProveedor && !escribe_cfe(true)) {
        deshago();
        return {false, {kSinNumero}, {}, {}};
    }
    // A CFE in a foreign currency leaves with the rate of its day: without
    // one it could never leave, and its number would be lost.
    if (const QString rechazo = no_admitido_en_el_cfe(numerara); !rechazo.isEmpty()) {
        deshago();
        return {false, {rechazo}, {}, {}};
    }
    try {
        salvo_en_transaccion(Cons.Database, Codigo, [&] {
            if (Codigo == 0)
                Codigo = proximo_codigo(Cons, QStringLiteral("resg0001"));
            salvo_en_base();
            // The number is claimed last: its register row holds the lock
            // that another workstation claiming the same number waits on, so
            // only the number written into the header follows it.
            if (numerara && (modo == 0 || modo == 1)) {
                if (!numero_en_la_transaccion(modo))
                    throw SinNumero();
                ejecuto(Cons,
                        {QStringLiteral("update resg0001 set TipoCFE=") + Cons.StrQuoted(TipoCFE) +
                             QStringLiteral(", Serie=") + Cons.StrQuoted(Serie) + QStringLiteral(", Nro=") + num(Nro),
                         QStringLiteral("where codigo=") + num(Codigo)});
            }
            paso("numero");
        });
    } catch (const SinNumero &) {
        deshago();
        return {false, {kSinNumero}, {}, {}};
    } catch (const ESinCae &e) {
        deshago();
        return {false, {e.message(), kSinNumero}, {}, {}};
    } catch (...) {
        deshago();
        throw;
    }
    if (!numerara)
        return {};

    // Committed: the provider, the CFE and the clerk. Saved it is, whatever
    // the provider says; what it says goes back to the form.
    Grabacion hecho;
    if (modo == 2 && porProveedor)
        numero_del_proveedor(hecho);
    if (v_.config && v_.config->Ambiente > 0 && (WsDef.id == 0 || WsDef.modo == 0)) {
        // Saved whatever the sending meets: a CFE that could not be made (or
        // numbered, when the sending numbers it) is told as not sent.
        try {
            Envio_Dgi();
        } catch (const std::exception &e) {
            ultimoEnvio = {};
            ultimoEnvio.errores << QStringLiteral("El resguardo se guardo, pero su CFE no se pudo enviar: ") +
                                       exceptionText(e);
        }
        if (alEnviar)
            alEnviar(ultimoEnvio);
    }
    if (Nro > 0 && v_.config)
        // A receipt numbered by the program is the e-Resguardo it is posted as.
        hecho.emitido = v_.config->texto_Numero_Documento(
            TipoCFE == QLatin1String(kTipoResguardoPropio) ? QLatin1String(kTipoResguardo) : TipoCFE, Serie, Nro);
    copia_al_proveedor(hecho);
    return hecho;
}

void Resguardo::paso(const char *nombre)
{
    if (alSalvar)
        alSalvar(nombre);
}

void Resguardo::salvo_en_base()
{
    actualizo_fila(Cons, campos());
    ejecuto(Cons, {QStringLiteral("delete from resg0002"), QStringLiteral("where codigo=") + num(Codigo)});
    int orden = 0;
    for (LineaResguardo &l : Lineas) {
        l.descripcion = l.descripcion.left(kLargoDescripcion);
        inserto_fila(Cons, l.campos(Codigo, orden));
        ++orden;
    }
    paso("lineas");
    salvo_adenda(Codigo);
    paso("adenda");
}

void Resguardo::salvo_adenda(int codigo)
{
    // A line longer than a row holds goes over several rows, broken between
    // words: cut to the column, its tail was lost while the CFE carried it.
    QStringList piezas;
    for (const QString &linea : std::as_const(Adenda))
        piezas << (linea.size() > kLargoAdenda ? separo_por_circunflejo(linea, kLargoAdenda) : QStringList{linea});
    Transaccion t(Cons.Database);
    // Deleted by another workstation since it was loaded: its addenda would
    // stay behind without a receipt, and the clerk would take them as saved.
    if (!hay_fila(Cons, {QStringLiteral("select codigo from resg0001"), QStringLiteral("where codigo=") + num(codigo)}))
        throw EOrvError(QStringLiteral("El resguardo fue eliminado desde otro puesto y su adenda no se guardó."));
    ejecuto(Cons, {QStringLiteral("delete from resg0004"), QStringLiteral("where codigo=") + num(codigo)});
    for (int orden = 0; orden < piezas.size(); ++orden) {
        QString pieza = piezas.at(orden);
        inserto_fila(Cons, adenda_resguardo(codigo, orden, pieza));
    }
    t.confirmo();
}

// ---------------------------------------------------------------- numbering

void Resguardo::cae_propio(Numeracion_EDoc &n) const
{
    const QDate hoy = QDate::currentDate();
    n.TipoDoc = QLatin1String(kTipoResguardo);
    n.Serie = QStringLiteral("A");
    n.CaeId = QStringLiteral("90") + hoy.toString(QStringLiteral("yy")) + QStringLiteral("000") +
              QLatin1String(kTipoResguardo) + u'0';
    n.CaeDesde = 1;
    n.CaeHasta = 100000;
    n.venc = QString::number(hoy.addDays(365).year()) + QStringLiteral("-12-31");
}

bool Resguardo::numero_en_la_transaccion(int modo)
{
    if (modo == 0)
        return numero_propio();
    Numeracion_EDoc n;
    if (!reclamo_numero(v_.numeracion, kLetra, Codigo, QLatin1String(kTipoResguardo), Fecha.date(), n))
        return false;
    Nro = n.NroDoc;
    Serie = n.Serie;
    TipoCFE = n.TipoDoc;
    return true;
}

bool Resguardo::numero_propio()
{
    if (!v_.numeracion)
        throw EOrvError(QStringLiteral("Falta la numeracion de los CFE"));
    Numeracion_EDoc n;
    cae_propio(n);
    n.Tipo = kLetra;
    n.Codigo = Codigo;
    n.Fecha = Fecha.date();
    // The next above the highest stored; the register's unique index says
    // whether another workstation took it first.
    int candidato = doy_entero(Cons, {QStringLiteral("select max(Nro) from resg0001")}) + 1;
    for (int intento = 0; intento < kIntentos; ++intento, ++candidato) {
        n.NroDoc = candidato;
        if (v_.numeracion->Numero_Doc_DGI(n)) {
            Nro = n.NroDoc;
            Serie = n.Serie;
            TipoCFE = QLatin1String(kTipoResguardoPropio);
            return true;
        }
    }
    return false;
}

void Resguardo::guardo_numeracion(int nro, const QString &serie, const QString &tipo)
{
    ejecuto(Cons, {QStringLiteral("update resg0001 set"), QStringLiteral("Nro=") + num(nro),
                   QStringLiteral(",Serie=") + Cons.StrQuoted(serie),
                   QStringLiteral(",TipoCFE=") + Cons.StrQuoted(tipo), QStringLiteral("where codigo=") + num(Codigo)});
    Nro = nro;
    Serie = serie;
    TipoCFE = tipo;
}

// ---------------------------------------------------------------- the flag and the client

bool Resguardo::setRechazado(int codigo, bool valor)
{
    return intento(Cons, {QStringLiteral("update resg0001 set rechazado=") + num(valor ? 1 : 0),
                          QStringLiteral("where codigo=") + num(codigo)});
}

bool Resguardo::cambiarCliente(int viejo, int nuevo)
{
    return intento(Cons, {QStringLiteral("update resg0001 set cliente=") + num(nuevo),
                          QStringLiteral("where cliente=") + num(viejo)});
}

// ---------------------------------------------------------------- look-ups

int Resguardo::doy_cod(int numero, const QString &serie, const QString &tipo)
{
    QStringList s{QStringLiteral("select codigo from resg0001"), QStringLiteral("where Nro=") + num(numero),
                  QStringLiteral("and Serie=") + Cons.StrQuoted(serie)};
    if (tipo == QLatin1String(kTipoResguardo))
        s << QStringLiteral("and TipoCFE in (") + Cons.StrQuoted(tipo) + u',' +
                 Cons.StrQuoted(QLatin1String(kTipoResguardoPropio)) + u')';
    else
        s << QStringLiteral("and TipoCFE=") + Cons.StrQuoted(tipo);
    s << QStringLiteral("order by codigo");
    return doy_entero(Cons, s);
}

bool Resguardo::resguardoAnulado(int numero, const QString &serie)
{
    // No receipt bears number 0: the lines that annul nothing keep 0, and a
    // proforma of the invoice form, not numbered yet, asks with it.
    if (numero <= 0)
        return false;
    if (hay_fila(cons1, {QStringLiteral("select codigo from resg0002"),
                         QStringLiteral("where serie=") + cons1.StrQuoted(serie),
                         QStringLiteral("and NroResguardo=") + num(numero)}))
        return true;
    // One issued from the invoice form annuls with a line whose rate keeps
    // the annulled number (the two forms share the type's numbering); a
    // proforma is not issued yet and annuls nothing. Its CFE names the
    // annulled receipt in series "A": a receipt of another series with
    // that number is not the one annulled.
    const QString s = serie.trimmed();
    if (!s.isEmpty() && s != u"A")
        return false;
    return hay_fila(
        cons1, {QStringLiteral("select l.numero from ") + tablasdoc::lineas_factura() + QStringLiteral(" l join ") +
                    tablasdoc::facturas() + QStringLiteral(" h on h.codigo = l.numero"),
                QStringLiteral("where h.TipoCFE=") + cons1.StrQuoted(QLatin1String(kTipoResguardo)),
                QStringLiteral("and h.numero<>0"), QStringLiteral("and (h.anulado is null or h.anulado<>1)"),
                QStringLiteral("and l.TasaIVA=") + num(numero)});
}

QString Resguardo::doyCodigosDeRetencion(int codigo)
{
    QStringList c;
    for (abro(cons1, {QStringLiteral("select distinct CodDGI from resg0002"),
                      QStringLiteral("where codigo=") + num(codigo), QStringLiteral("order by CodDGI")});
         !cons1.Eof(); cons1.Next())
        c << cons1.FieldByName(QStringLiteral("CodDGI")).AsString().trimmed();
    cons1.Close();
    return c.join(QStringLiteral(", "));
}

Dinero Resguardo::doyTotalMontoAnulado(int codigo)
{
    Dinero suma;
    for (abro(cons1, {QStringLiteral("select importe from resg0002"), QStringLiteral("where codigo=") + num(codigo),
                      QStringLiteral("and NroResguardo > 0")});
         !cons1.Eof(); cons1.Next())
        suma += dinero(cons1.FieldByName(QStringLiteral("importe")).AsFloat());
    cons1.Close();
    return suma;
}

QStringList Resguardo::doyDatosDeLineasDeAnulacion(int codigo)
{
    const auto derecha = [](const QString &t) { return t.rightJustified(10); };
    QStringList l;
    for (abro(cons1, {QStringLiteral("select orden, CodDGI, importe, NroResguardo from resg0002"),
                      QStringLiteral("where codigo=") + num(codigo), QStringLiteral("and NroResguardo > 0"),
                      QStringLiteral("order by orden")});
         !cons1.Eof(); cons1.Next())
        l << QString::number(cons1.FieldByName(QStringLiteral("orden")).AsInteger() + 1) + u' ' +
                 derecha(cons1.FieldByName(QStringLiteral("CodDGI")).AsString().trimmed()) + u' ' +
                 derecha(dinero(cons1.FieldByName(QStringLiteral("importe")).AsFloat()).texto(2)) + u' ' +
                 derecha(cons1.FieldByName(QStringLiteral("NroResguardo")).AsString());
    cons1.Close();
    if (!l.isEmpty())
        l.prepend(QStringLiteral("Linea") + QStringLiteral("   ") + derecha(QStringLiteral("Codigo")) +
                  QStringLiteral("   ") + derecha(QStringLiteral("Importe")) + QStringLiteral("   ") +
                  derecha(QStringLiteral("NroResguardo")));
    return l;
}

orv::ListaCombo Resguardo::cargo_combo_por_numero(int numero)
{
    orv::ListaCombo l;
    l.seleccionUnica = true;
    if (hay_fila(cons1, {QStringLiteral("select codigo from resg0001"), QStringLiteral("where Nro=") + num(numero)}) &&
        v_.sobre)
        l.agrego(v_.sobre->tipos().doy_Nombre(QLatin1String(kTipoResguardo)));
    return l;
}

// ---------------------------------------------------------------- listing

QList<Resguardo::Fila> Resguardo::filas_listo(int cliente, int moneda, int filtro, const QString &desde,
                                              const QString &hasta)
{
    // Every receipt of the period with its lines, in one statement: a
    // receipt without lines is never listed.
    QStringList s{
        QStringLiteral("select r.codigo, r.fecha, r.Nro, r.Serie, r.cliente, r.moneda, r.total, r.NomUsrFact,"),
        QStringLiteral("rl.CodDGI, rl.importe, rl.NroResguardo, rl.indfact"),
        QStringLiteral("from resg0001 r, resg0002 rl"),
        QStringLiteral("where rl.codigo = r.codigo"),
        QStringLiteral("and r.fecha >= ") + Cons.StrQuoted(desde),
        QStringLiteral("and r.fecha <= ") + Cons.StrQuoted(hasta)};
    if (cliente != 0)
        s << QStringLiteral("and r.cliente = ") + num(cliente);
    if (moneda != 0)
        s << QStringLiteral("and r.moneda = ") + num(moneda);
    if (filtro == 1)
        s << QStringLiteral("order by r.fecha, r.codigo, rl.orden");
    else if (filtro == 2)
        s << QStringLiteral("order by r.Nro, r.codigo, rl.orden");
    else
        s << QStringLiteral("order by r.codigo, rl.orden");
    struct Leida {
        int codigo = 0, nro = 0, cliente = 0, moneda = 0;
        QDateTime fecha;
        QString serie, usuario;
        Dinero total, anulado;
        bool anula = false, indicador = false;
        QStringList retenciones;
    };
    QList<Leida> leidas;
    QHash<int, qsizetype> posicion; // by key
    for (abro(Cons, s); !Cons.Eof(); Cons.Next()) {
        const auto campo = [&](const char *c) { return Cons.FieldByName(QLatin1String(c)); };
        const int codigo = campo("codigo").AsInteger();
        auto p = posicion.constFind(codigo);
        if (p == posicion.cend()) {
            p = posicion.insert(codigo, leidas.size());
            Leida l;
            l.codigo = codigo;
            l.nro = campo("Nro").AsInteger();
            l.cliente = campo("cliente").AsInteger();
            l.moneda = campo("moneda").AsInteger();
            l.fecha = texto_a_fecha(campo("fecha").AsString());
            l.serie = campo("Serie").AsString().trimmed();
            l.usuario = campo("NomUsrFact").AsString().trimmed();
            l.total = dinero(campo("total").AsFloat());
            leidas << l;
        }
        Leida &l = leidas[*p];
        if (campo("NroResguardo").AsInteger() > 0) {
            l.anula = true;
            l.anulado += dinero(campo("importe").AsFloat());
        }
        if (campo("indfact").AsInteger() != 0)
            l.indicador = true;
        l.retenciones << campo("CodDGI").AsString().trimmed();
    }
    Cons.Close();
    // The clients' names in one statement.
    QSet<int> codigos;
    for (const Leida &l : std::as_const(leidas))
        codigos.insert(l.cliente);
    const QHash<int, QString> nombres = v_.clientes ? v_.clientes->nombres(codigos.values()) : QHash<int, QString>();
    QList<Fila> filas;
    for (Leida &l : leidas) {
        l.retenciones.sort();
        l.retenciones.removeDuplicates();
        Fila f;
        f.codigo = l.codigo;
        f.imagen = l.indicador ? 1 : 0;
        f.textos = {l.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                    QString::number(l.nro),
                    l.serie,
                    nombres.value(l.cliente),
                    v_.monedas ? v_.monedas->doy_codigo_dgi(l.moneda) : QString(),
                    FormatFloat(QStringLiteral("#,##0.00"), l.total.a_double()),
                    l.anula ? FormatFloat(QStringLiteral("#,##0.00"), l.anulado.a_double()) : QString(),
                    l.usuario,
                    l.retenciones.join(QStringLiteral(", "))};
        filas << f;
    }
    return filas;
}
