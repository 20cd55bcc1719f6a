// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/cuentacorriente.h"
#include "billing/tablasdocumentos.h"

#include "billing/factura.h"
#include "billing/saldos.h"
#include "common/error.h"
#include "common/fechas.h"
#include "data/sentencias.h"
#include "efactura/tipos_doc_dgi.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace sql;
using estado_cuenta::documento;

namespace {

Dinero dinero(const TImpQuery &q, const QString &columna)
{
    return Dinero::de_double(q.FieldByName(columna).AsFloat());
}

// A debt of the account: an invoice sold on credit that is neither a
// proforma nor a withholding receipt.
bool es_deuda(int formapago, int numero, const QString &tipoCfe)
{
    return formapago == 1 && numero != 0 && tipoCfe.trimmed() != QLatin1String("182");
}

bool es_debito(const QString &tipo) { return tipo == QLatin1String("F") || tipo == QLatin1String("D"); }

// An invoice's or a credit note's row (codigo, fecha, serie, numero, total,
// anulado, TipoCFE).
documento leo_documento(const TImpQuery &q, const char *tipo)
{
    documento d;
    d.codigo = q.FieldByName(QStringLiteral("codigo")).AsInteger();
    d.fecha = q.FieldByName(QStringLiteral("fecha")).AsDate();
    d.tipo = QLatin1String(tipo);
    d.serie = q.FieldByName(QStringLiteral("serie")).AsString().trimmed();
    d.numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
    d.importe = dinero(q, QStringLiteral("total"));
    d.anulado = q.FieldByName(QStringLiteral("anulado")).AsInteger();
    d.cfe = q.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed();
    return d;
}

// A receipt's or a paper debit note's row (numero, fecha, total, anulado):
// numbered in series "A" only, its number is its key.
documento leo_documento_numerado(const TImpQuery &q, const char *tipo)
{
    documento d;
    d.numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
    d.codigo = d.numero;
    d.fecha = q.FieldByName(QStringLiteral("fecha")).AsDate();
    d.tipo = QLatin1String(tipo);
    d.serie = QStringLiteral("A");
    d.importe = dinero(q, QStringLiteral("total"));
    d.anulado = q.FieldByName(QStringLiteral("anulado")).AsInteger();
    return d;
}

} // namespace

// ---------------------------------------------------------------- the collection

void cuentaCorriente::inicializar()
{
    saldoInicial = Dinero();
    saldoFinal = Dinero();
    documentos_.clear();
}

documento *cuentaCorriente::add()
{
    documentos_.push_back(std::make_unique<documento>());
    return documentos_.back().get();
}

documento *cuentaCorriente::get_documento(int i) const
{
    return i >= 0 && i < Count() ? documentos_[static_cast<size_t>(i)].get() : nullptr;
}

void cuentaCorriente::ordenar()
{
    if (Count() < 2)
        return;
    // Whether b goes before a.
    const auto cambio = [](const documento &a, const documento &b) {
        if (a.fecha > b.fecha)
            return true;
        if (a.fecha != b.fecha)
            return false;
        const int tipos = a.tipo.compare(b.tipo, Qt::CaseInsensitive);
        if (tipos != 0)
            return tipos < 0 && a.tipo.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0;
        const int series = a.serie.compare(b.serie, Qt::CaseInsensitive);
        if (series != 0)
            return series > 0;
        return a.numero > b.numero;
    };
    // A later date always goes after, so the documents are put in date
    // order first (equal dates keeping theirs) and only each date's are
    // swapped pairwise: swapping across the whole list, which is read kind
    // by kind, takes time growing with the square of a client's documents.
    // Any sequence of such swaps ends in the same list.
    std::stable_sort(documentos_.begin(), documentos_.end(),
                     [](const auto &a, const auto &b) { return a->fecha < b->fecha; });
    for (size_t desde = 0; desde < documentos_.size();) {
        size_t hasta = desde + 1;
        while (hasta < documentos_.size() && documentos_[hasta]->fecha == documentos_[desde]->fecha)
            ++hasta;
        for (bool hubo = true; hubo;) {
            hubo = false;
            for (size_t i = desde; i + 1 < hasta; ++i)
                if (cambio(*documentos_[i], *documentos_[i + 1])) {
                    std::swap(documentos_[i], documentos_[i + 1]);
                    hubo = true;
                }
        }
        desde = hasta;
    }
}

void cuentaCorriente::calcularSaldoFinal()
{
    saldoFinal = saldoInicial;
    for (const auto &d : documentos_) {
        if (d->estaAnulado())
            continue;
        if (es_debito(d->tipo))
            saldoFinal += d->importe;
        else if (d->tipo == QLatin1String("R") || d->tipo == QLatin1String("C"))
            saldoFinal -= d->importe;
    }
}

int cuentaCorriente::doy_cantidad_documentos(const QString &tipo) const
{
    int n = 0;
    for (const auto &d : documentos_)
        if (d->tipo == tipo)
            ++n;
    return n;
}

// ---------------------------------------------------------------- reading the documents

// Which documents of a client and currency: the same bounds for every table.
struct feCuentaCorriente::Filtro {
    int cliente = 0;
    int moneda = 0;
    QDate desde, hasta; // inclusive; null: open
    QDate antesDe;      // strictly before; null: open
    bool anuladas = false;

    // cli: the column that holds the client's code (a paper debit note
    // calls it "cliente").
    QStringList donde(const TImpQuery &q, const QString &a, const QString &cli = QStringLiteral("cod_cli")) const
    {
        QStringList s{QStringLiteral("where %1.%2 = %3").arg(a, cli).arg(cliente),
                      QStringLiteral("and %1.moneda = %2").arg(a).arg(moneda)};
        if (desde.isValid())
            s << QStringLiteral("and %1.fecha >= ").arg(a) + q.fecha_sql(desde);
        // The last day whole: a date stored with its time is still of it.
        if (hasta.isValid())
            s << QStringLiteral("and %1.fecha < ").arg(a) + q.fecha_sql(hasta.addDays(1));
        if (antesDe.isValid())
            s << QStringLiteral("and %1.fecha < ").arg(a) + q.fecha_sql(antesDe);
        if (!anuladas)
            s << tablasdoc::vivo(a);
        return s;
    }
};

feCuentaCorriente::feCuentaCorriente(DBConn *db) : cons(db) {}

std::vector<documento> feCuentaCorriente::leo(const QString &tabla, const Filtro &f)
{
    std::vector<documento> docs;
    if (tabla == tablasdoc::facturas())
        docs = leo_facturas(f);
    else if (tabla == tablasdoc::recibos())
        docs = leo_recibos(f);
    else if (tabla == tablasdoc::notas_credito())
        docs = leo_creditos(f);
    else if (tabla == tablasdoc::notas_debito())
        docs = leo_debitos(f);
    else
        throw EOrvError(QStringLiteral("La tabla %1 no tiene documentos de cuenta corriente").arg(tabla));
    // Each document counts what the list shows of it, to the cent: the
    // balances are sums of the amounts shown.
    for (documento &d : docs)
        d.importe = d.importe.redondeado(2);
    return docs;
}

std::vector<documento> feCuentaCorriente::leo_facturas(const Filtro &f)
{
    std::vector<documento> docs;
    QStringList s{QStringLiteral("select f.codigo, f.fecha, f.serie, f.numero, f.total, f.anulado, f.TipoCFE"),
                  QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f")};
    s << f.donde(cons, QStringLiteral("f")) << QStringLiteral("and f.formapago = 1")
      << QStringLiteral("and f.numero <> 0") << tablasdoc::no_resguardo(QStringLiteral("f"))
      // (documents that share date and number, of two CFE types or not yet
      // numbered, by key: the sort keeps their order, so each row's running
      // balance is the same on every engine)
      << QStringLiteral("order by f.fecha, f.numero, f.codigo");
    for (abro(cons, s); !cons.Eof(); cons.Next())
        docs.push_back(leo_documento(cons, "F"));
    cons.Close();
    return docs;
}

std::vector<documento> feCuentaCorriente::leo_recibos(const Filtro &f)
{
    // What each receipt applies to invoices that are no debt of the account.
    QHash<int, Dinero> fuera;
    QStringList s{QStringLiteral("select i.numero, i.importe, f.formapago, f.numero as nrofactura, f.TipoCFE"),
                  QStringLiteral("from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i, ") +
                      tablasdoc::facturas() + QStringLiteral(" f"),
                  // (an item naming invoice 0 is on account, whatever
                  // invoice an older release stored without a key)
                  QStringLiteral("where f.codigo = i.factura and i.factura <> 0"),
                  QStringLiteral("and i.numero in (select r.numero from ") + tablasdoc::recibos() +
                      QStringLiteral(" r")};
    s << f.donde(cons, QStringLiteral("r")) << QStringLiteral(")");
    for (abro(cons, s); !cons.Eof(); cons.Next())
        if (!es_deuda(cons.FieldByName(QStringLiteral("formapago")).AsInteger(),
                      cons.FieldByName(QStringLiteral("nrofactura")).AsInteger(),
                      cons.FieldByName(QStringLiteral("TipoCFE")).AsString()))
            fuera[cons.FieldByName(QStringLiteral("numero")).AsInteger()] += dinero(cons, QStringLiteral("importe"));
    cons.Close();

    std::vector<documento> docs;
    s = QStringList{QStringLiteral("select r.numero, r.fecha, r.total, r.anulado"),
                    QStringLiteral("from ") + tablasdoc::recibos() + QStringLiteral(" r")};
    s << f.donde(cons, QStringLiteral("r")) << QStringLiteral("order by r.fecha, r.numero");
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        documento d = leo_documento_numerado(cons, "R");
        if (fuera.contains(d.numero)) {
            d.importe -= fuera.value(d.numero);
            // To the cent: a total stored as a floating sum of the lines
            // (0.30000000000000004) leaves a residue that is no credit.
            if (d.importe.redondeado(2).es_cero())
                continue;
        }
        docs.push_back(d);
    }
    cons.Close();
    return docs;
}

std::vector<documento> feCuentaCorriente::leo_creditos(const Filtro &f)
{
    // Notes with lines on invoices that are no debt of the account count
    // only their other lines, with their share of the note's VAT.
    struct Lineas {
        QSet<int> contadas; // the invoices (0: the account) counted
        bool algunaFuera = false;
    };
    QHash<int, Lineas> lineas;
    RepartoIva reparto;
    QStringList s{QStringLiteral("select l.numero, l.importe, l.TasaIVA, l.factura as lfactura, f.codigo as factura, "
                                 "f.formapago, f.numero as nrofactura, f.TipoCFE"),
                  QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l left join ") +
                      tablasdoc::facturas() + QStringLiteral(" f on f.codigo = l.factura"),
                  QStringLiteral("where l.numero in (select c.codigo from ") + tablasdoc::notas_credito() +
                      QStringLiteral(" c")};
    s << f.donde(cons, QStringLiteral("c")) << QStringLiteral(")");
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        const int nota = cons.FieldByName(QStringLiteral("numero")).AsInteger();
        const int factura = cons.FieldByName(QStringLiteral("lfactura")).AsInteger();
        reparto.tomo(nota, 0, factura, dinero(cons, QStringLiteral("importe")),
                     dinero(cons, QStringLiteral("TasaIVA")));
        Lineas &l = lineas[nota];
        const bool hayFactura = cons.FieldByName(QStringLiteral("factura")).AsInteger() != 0;
        if (hayFactura && !es_deuda(cons.FieldByName(QStringLiteral("formapago")).AsInteger(),
                                    cons.FieldByName(QStringLiteral("nrofactura")).AsInteger(),
                                    cons.FieldByName(QStringLiteral("TipoCFE")).AsString())) {
            l.algunaFuera = true;
            continue;
        }
        l.contadas.insert(factura);
    }
    cons.Close();

    std::vector<documento> docs;
    s = QStringList{QStringLiteral("select c.codigo, c.fecha, c.serie, c.numero, c.total, c.anulado, c.TipoCFE"),
                    QStringLiteral("from ") + tablasdoc::notas_credito() + QStringLiteral(" c")};
    s << f.donde(cons, QStringLiteral("c")) << QStringLiteral("order by c.fecha, c.numero, c.codigo");
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        documento d = leo_documento(cons, "C");
        const Lineas l = lineas.value(d.codigo);
        if (l.algunaFuera) {
            Dinero contado;
            for (const int factura : l.contadas) {
                Dinero a;
                if (reparto.de_nota(d.codigo, factura, a))
                    contado += a;
            }
            d.importe = contado.redondeado(2);
            if (d.importe.es_cero())
                continue;
        }
        docs.push_back(d);
    }
    cons.Close();
    return docs;
}

std::vector<documento> feCuentaCorriente::leo_debitos(const Filtro &f)
{
    // A paper debit note charges the client again what earlier credit notes
    // took: a debit of what it brings back onto the client's invoices that
    // are debts of the account, as their balances count it. Those balances
    // take back at most what the live notes of the number named took from
    // them, over all the client's live debit lines on that number: each
    // debit note counts what it adds to that, in the order of the notes
    // (date, number). What comes back onto invoices that are no debt (what a
    // note took from a cash invoice), on a note annulled since, or beyond
    // what the note took, is no debt of the account.
    struct Linea {
        int debito = 0;
        int credito = 0;
        LineaDebito linea;
    };
    QList<Linea> lineas;
    QSet<int> conLineas;
    for (abro(cons, {QStringLiteral("select l.numero, l.credito, l.importe, l.iva"),
                     QStringLiteral("from ") + tablasdoc::lineas_nota_debito() + QStringLiteral(" l, ") +
                         tablasdoc::notas_debito() + QStringLiteral(" d"),
                     QStringLiteral("where d.numero = l.numero"), QStringLiteral("and d.cliente = ") + num(f.cliente),
                     QStringLiteral("and (d.anulado is null or d.anulado <> 1)"),
                     QStringLiteral("order by d.fecha, d.numero, l.item")});
         !cons.Eof(); cons.Next()) {
        const int debito = cons.FieldByName(QStringLiteral("numero")).AsInteger();
        lineas << Linea{debito, cons.FieldByName(QStringLiteral("credito")).AsInteger(),
                        LineaDebito{dinero(cons, QStringLiteral("importe")),
                                    cons.FieldByName(QStringLiteral("iva")).AsInteger() == 1}};
        conLineas << debito;
    }
    cons.Close();
    // The invoices each named note took from, and which of them are no debt;
    // what it put on the account itself.
    QMap<int, QMap<int, NotaAcreditada>> grupos;
    QHash<int, NotaAcreditada> aCuenta;
    for (const Linea &l : std::as_const(lineas))
        if (!grupos.contains(l.credito)) {
            grupos.insert(l.credito, grupo_de_nota(cons, l.credito, f.cliente));
            aCuenta.insert(l.credito, a_cuenta_de_nota(cons, l.credito, f.cliente));
        }
    QStringList claves;
    for (const auto &g : std::as_const(grupos))
        for (auto i = g.cbegin(); i != g.cend(); ++i)
            claves << QString::number(i.key());
    QSet<int> noDeudas;
    if (!claves.isEmpty()) {
        for (abro(cons, {QStringLiteral("select codigo, formapago, numero, TipoCFE from ") + tablasdoc::facturas(),
                         QStringLiteral("where codigo in (") + claves.join(u',') + u')'});
             !cons.Eof(); cons.Next())
            if (!es_deuda(cons.FieldByName(QStringLiteral("formapago")).AsInteger(),
                          cons.FieldByName(QStringLiteral("numero")).AsInteger(),
                          cons.FieldByName(QStringLiteral("TipoCFE")).AsString()))
                noDeudas << cons.FieldByName(QStringLiteral("codigo")).AsInteger();
        cons.Close();
    }
    // What the lines of one note number bring back onto debts of the account:
    // onto its invoices first, then, up to what the note put on the account
    // itself, onto the account.
    const auto deuda = [&](int credito, const QList<LineaDebito> &ls) {
        Dinero v, dado;
        const QHash<int, Dinero> vuelve = reparto_debito(grupos.value(credito), ls);
        for (auto i = vuelve.cbegin(); i != vuelve.cend(); ++i) {
            dado += *i;
            if (!noDeudas.contains(i.key()))
                v += *i;
        }
        const NotaAcreditada cuenta = aCuenta.value(credito);
        if (cuenta.conTasa) {
            Dinero cargo;
            for (const LineaDebito &l : ls)
                cargo += cuenta.cargo_debito(l.importe, l.gravada);
            const Dinero resto = std::min(cargo - dado, cuenta.acreditado);
            if (resto > Dinero())
                v += resto;
        }
        return v;
    };
    QHash<int, Dinero> cargos;                 // by debit note
    QHash<int, QList<LineaDebito>> hastaAhora; // by credit note number
    for (const Linea &l : std::as_const(lineas)) {
        QList<LineaDebito> &ls = hastaAhora[l.credito];
        const Dinero antes = ls.isEmpty() ? Dinero() : deuda(l.credito, ls);
        ls << l.linea;
        cargos[l.debito] += deuda(l.credito, ls) - antes;
    }

    std::vector<documento> docs;
    QStringList s{QStringLiteral("select d.numero, d.fecha, d.total, d.anulado"),
                  QStringLiteral("from ") + tablasdoc::notas_debito() + QStringLiteral(" d")};
    s << f.donde(cons, QStringLiteral("d"), QStringLiteral("cliente")) << QStringLiteral("order by d.fecha, d.numero");
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        documento d = leo_documento_numerado(cons, "D");
        // A note without lines charges what its total says.
        if (!d.estaAnulado() && conLineas.contains(d.numero)) {
            d.importe = cargos.value(d.numero);
            // A note that charges no debt of the account is not listed.
            if (d.importe.redondeado(2) <= Dinero())
                continue;
        }
        docs.push_back(d);
    }
    cons.Close();
    return docs;
}

Dinero feCuentaCorriente::doy_suma_anterior(const QString &tabla, int codCli, int codMon, const QDate &fecha)
{
    Filtro f;
    f.cliente = codCli;
    f.moneda = codMon;
    f.antesDe = fecha;
    Dinero suma;
    for (const documento &d : leo(tabla, f))
        suma += d.importe;
    return suma;
}

void feCuentaCorriente::calculo_saldo_inicial(int codCli, int codMon, const QDate &fecha)
{
    saldoInicial += doy_suma_anterior(tablasdoc::facturas(), codCli, codMon, fecha) +
                    doy_suma_anterior(tablasdoc::notas_debito(), codCli, codMon, fecha) -
                    doy_suma_anterior(tablasdoc::recibos(), codCli, codMon, fecha) -
                    doy_suma_anterior(tablasdoc::notas_credito(), codCli, codMon, fecha);
}

void feCuentaCorriente::cargo(const QString &desde, const QString &hasta, int codCli, int codMon, bool anuladas)
{
    cargo(fecha_de_texto(desde), fecha_de_texto(hasta), codCli, codMon, anuladas);
}

void feCuentaCorriente::cargo(const QDate &desde, const QDate &hasta, int codCli, int codMon, bool anuladas)
{
    Filtro f;
    f.cliente = codCli;
    f.moneda = codMon;
    f.desde = desde;
    f.hasta = hasta;
    f.anuladas = anuladas;
    if (f.desde.isValid())
        calculo_saldo_inicial(codCli, codMon, f.desde);
    for (const QString &tabla :
         {tablasdoc::facturas(), tablasdoc::recibos(), tablasdoc::notas_credito(), tablasdoc::notas_debito()})
        for (const documento &d : leo(tabla, f))
            *add() = d;
}

// ---------------------------------------------------------------- the list

QString feCuentaCorriente::nombre(const documento &d, NombresDeTipos &tipos)
{
    if (d.tipo == QLatin1String("F") || d.tipo == QLatin1String("C"))
        return tipos(d.cfe);
    if (d.tipo == QLatin1String("R"))
        return QStringLiteral("RECIBO");
    if (d.tipo == QLatin1String("D"))
        return QStringLiteral("DEBITO");
    return QString();
}

QList<QStringList> feCuentaCorriente::filas_porFecha()
{
    QList<QStringList> filas;
    Dinero saldo = saldoInicial;
    const QString guion = QStringLiteral("-");
    // Each kind's name read once: a client may have thousands of rows.
    NombresDeTipos tipos(tipos_);
    for (int i = 0; i < Count(); ++i) {
        documento &d = *get_documento(i);
        QString doc = nombre(d, tipos);
        if (d.estaAnulado()) {
            doc += QStringLiteral(". Doc ANULADO");
            d.importe = Dinero();
        }
        QStringList fila{d.fecha.toString(QStringLiteral("dd/MM/yyyy")), doc, QString::number(d.numero)};
        if (es_debito(d.tipo)) {
            fila << d.importe.texto(2) << guion;
            saldo += d.importe;
        } else {
            fila << guion << d.importe.texto(2);
            saldo -= d.importe;
        }
        fila << (i + 1 < Count() ? saldo : saldoFinal).texto(2);
        filas << fila;
    }
    if (Count() == 0) {
        const QString g = QStringLiteral("--");
        filas << QStringList{g, g, g, g, g, QStringLiteral("%1").arg(saldoFinal.texto(2), 15)};
    }
    return filas;
}

orv::FilasLista feCuentaCorriente::cargo_lv_porFecha()
{
    orv::FilasLista filas;
    for (const QStringList &fila : filas_porFecha())
        filas << orv::FilaLista{fila, orv::Marca::Ninguna, {}};
    return filas;
}

// ---------------------------------------------------------------- invoice balances

void feCuentaCorriente::actualizarSaldo_deFactura(int codFactura)
{
    if (codFactura == 0)
        return;
    if (!factura_)
        throw EOrvError(QStringLiteral("Falta la factura para guardar su saldo"));
    factura_->actualizar_saldo(codFactura, saldo_de_factura(cons, codFactura).a_double());
}

void feCuentaCorriente::actualizarSaldoFacturas_cliente(int codCli, bool todas)
{
    if (!factura_)
        throw EOrvError(QStringLiteral("Falta la factura para guardar su saldo"));
    recalculo_saldos_de_cliente(
        cons, codCli, todas ? QStringList() : QStringList{QStringLiteral("AND (anulado is null or anulado <> 1)")},
        [this](int cod, const Dinero &saldo) { factura_->actualizar_saldo(cod, saldo.a_double()); });
}
