// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/afectaciones.h"
#include "billing/resguardo.h"
#include "billing/saldos.h"
#include "billing/tablasdocumentos.h"

#include "data/sentencias.h"

#include <QHash>
#include <QTreeWidget>

using sql::abro;
using sql::num;

namespace afectaciones {

namespace {

constexpr int kRolCodigo = Qt::UserRole;
constexpr int kRolTipo = Qt::UserRole + 1;

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

int entero(const TImpQuery &q, const char *columna) { return q.FieldByName(QString::fromLatin1(columna)).AsInteger(); }

QString texto(const TImpQuery &q, const char *columna)
{
    return q.FieldByName(QString::fromLatin1(columna)).AsString().trimmed();
}

bool es_debito(const documento &d) { return d.tipo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0; }

// a must go after b: by date, kind descending (ignoring case) with paper
// debit notes last, series, number. A debit note charges again what a
// credit note took, so on one date it follows the notes.
bool va_despues(const documento &a, const documento &b)
{
    if (a.fecha != b.fecha)
        return a.fecha > b.fecha;
    const int tipos = a.tipo.compare(b.tipo, Qt::CaseInsensitive);
    if (tipos != 0)
        return es_debito(a) != es_debito(b) ? es_debito(a) : tipos < 0;
    if (a.serie != b.serie)
        return a.serie > b.serie;
    return a.numero > b.numero;
}

QString nombre_factura(const documentoFactura &f)
{
    QString n = f.tipo == QLatin1String("D") ? QStringLiteral("DEBITO") : QStringLiteral("FACTURA");
    if (f.estaAnulado())
        n += QStringLiteral(". Doc ANULADO");
    return n;
}

QString nombre_documento(const documento &d)
{
    QString n = d.tipo == QLatin1String("R")   ? QStringLiteral("RECIBO")
                : d.tipo == QLatin1String("D") ? QStringLiteral("DEBITO")
                                               : QStringLiteral("CREDITO");
    if (d.estaAnulado())
        n += QStringLiteral(". Doc ANULADO");
    return n;
}

} // namespace

// ---------------------------------------------------------------- collections

void documentosAfectados::ordenar()
{
    if (Count() < 2)
        return;
    // Adjacent pairs until a pass swaps nothing: equal documents keep their
    // order.
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (int i = 0; i + 1 < Count(); ++i)
            if (va_despues(*get_documento(i), *get_documento(i + 1))) {
                intercambio(i, i + 1);
                cambio = true;
            }
    }
}

void documentosAfectados::intercambio(int a, int b)
{
    feDocumento *x = get_documento(a);
    feDocumento *y = get_documento(b);
    if (x && y)
        std::swap(*x, *y);
}

feDocumento *feDocumentosAfectados::agregar_documento(const QString &tipo, int cod)
{
    for (feDocumento &d : *this)
        if (d.codDocumento == cod && d.tipo == tipo)
            return &d;
    feDocumento *d = add();
    d->codDocumento = cod;
    d->tipo = tipo;
    return d;
}

void listaDeFacturas::inicializar()
{
    saldoDeFacturas = Dinero();
    Clear();
}

// ---------------------------------------------------------------- loading

feListaDeFacturas::feListaDeFacturas(DBConn *db) : cons(db) {}

fedocumentoFactura *feListaDeFacturas::add()
{
    fedocumentoFactura *f = listaDeFacturas::add();
    f->afectaciones.inicializar();
    return f;
}

void feListaDeFacturas::cargo(const QDate &desde, const QDate &hasta, int codCli, int codMon, bool anuladas,
                              bool soloConSaldo)
{
    QStringList donde{QStringLiteral("f.cod_cli = ") + num(codCli), QStringLiteral("and f.moneda = ") + num(codMon),
                      QStringLiteral("and f.numero <> 0"), QStringLiteral("and f.fecha >= ") + cons.fecha_sql(desde),
                      QStringLiteral("and f.fecha < ") + cons.fecha_sql(hasta.addDays(1))};
    // A withholding receipt issued from the invoice form is kept among the
    // invoices, with its withheld amount as balance, but is no invoice and
    // owes nothing.
    donde << tablasdoc::no_resguardo(QStringLiteral("f"));
    if (soloConSaldo)
        donde << QStringLiteral("and f.saldo >= 1");
    if (!anuladas)
        donde << QStringLiteral("and (f.anulado is null or f.anulado <> 1)");
    // Under a live invoice only live documents; under an annulled one all.
    const auto vivo = [](const char *alias) {
        return QStringLiteral("(a.anulado = 1 or %1.anulado is null or %1.anulado <> 1)").arg(QLatin1String(alias));
    };
    const QString vacio = cons.StrQuoted(QString());
    // The paper debit notes that charge a credit note of the invoice again
    // (by the note's number) bring back what the invoice's balance takes
    // back by the one rule (billing/saldos.h): those of the invoice's client,
    // what a taxed line charges with the VAT of the note's first line on the
    // invoice, never more than the live note took from the invoice.
    const QString deCliente = codCli > 0 ? QStringLiteral(" and h.cliente = ") + num(codCli) : QString();
    // The invoices, then each receipt item, credit-note line and debit-note
    // line on them, in one statement; the parts share their columns. Items
    // and lines naming invoice 0 are on account, even where an older release
    // stored an invoice without a key.
    const QStringList s{
        QStringLiteral("with afectadas as (select f.codigo, f.anulado from ") + tablasdoc::facturas() +
            QStringLiteral(" f where ") + donde.join(u' ') + u')',
        QStringLiteral("select 0 as clase, f.codigo as factura, f.codigo as clave, f.numero, f.fecha, f.serie, "
                       "f.TipoCFE as cfe, f.anulado, f.total as importe, f.saldo, 0 as item, 0 as tasa, "
                       "0 as credito"),
        QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f join afectadas a on a.codigo = f.codigo"),
        QStringLiteral("union all select 1, i.factura, r.numero, r.numero, r.fecha, %1, %1, r.anulado, i.importe, 0, "
                       "i.item, 0, 0")
            .arg(vacio),
        QStringLiteral("from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i join ") + tablasdoc::recibos() +
            QStringLiteral(" r on r.numero = i.numero join afectadas a on a.codigo = i.factura and i.factura <> 0"),
        QStringLiteral("where ") + vivo("r"),
        QStringLiteral("union all select 2, l.factura, c.codigo, c.numero, c.fecha, c.serie, c.TipoCFE, c.anulado, "
                       "l.importe, 0, l.item, l.TasaIVA, 0"),
        QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") +
            tablasdoc::notas_credito() +
            QStringLiteral(" c on c.codigo = l.numero join afectadas a on a.codigo = l.factura and l.factura <> 0"),
        QStringLiteral("where ") + vivo("c"),
        QStringLiteral("union all select 3, a.factura, h.numero, h.numero, h.fecha, %1, %1, h.anulado, d.importe, 0, "
                       "d.item, d.iva, d.credito")
            .arg(vacio),
        QStringLiteral("from ") + tablasdoc::lineas_nota_debito() + QStringLiteral(" d join ") +
            tablasdoc::notas_debito() + QStringLiteral(" h on h.numero = d.numero"),
        QStringLiteral("join (select distinct l.factura, c.numero, a.anulado from ") +
            tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") + tablasdoc::notas_credito() +
            QStringLiteral(" c on c.codigo = l.numero join afectadas a on a.codigo = l.factura and l.factura <> 0"),
        QStringLiteral("where c.anulado is null or c.anulado <> 1) a on a.numero = d.credito"),
        QStringLiteral("where ") + vivo("h") + deCliente,
        QStringLiteral("order by clase, fecha, numero, clave, item")};

    // The debit lines as they came, each with its invoice, its entry and
    // the credit-note number it names: what each brings back is known once
    // the statement is read.
    struct LineaDeDebito {
        int factura = 0;
        feDocumento *debito = nullptr;
        int credito = 0;
        LineaDebito linea;
    };
    QList<LineaDeDebito> debitos;
    QHash<feDocumento *, NotaAcreditada> notas;
    QHash<feDocumento *, std::pair<int, int>> lineasDeNota; // the note's key and the invoice
    QHash<int, fedocumentoFactura *> porCodigo;
    QList<fedocumentoFactura *> nuevas;
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        const int clase = entero(cons, "clase");
        if (clase == 0) {
            fedocumentoFactura *f = add();
            f->fecha = cons.FieldByName(QStringLiteral("fecha")).AsDate();
            f->tipo = QStringLiteral("F");
            f->serie = texto(cons, "serie");
            f->codigo = entero(cons, "clave");
            f->numero = entero(cons, "numero");
            f->importe = leo(cons, "importe");
            f->cfe = texto(cons, "cfe");
            f->saldo = leo(cons, "saldo");
            f->anulado = entero(cons, "anulado");
            porCodigo.insert(f->codigo, f);
            nuevas << f;
            continue;
        }
        fedocumentoFactura *f = porCodigo.value(entero(cons, "factura"));
        if (!f)
            continue;
        const QString tipo = clase == 1 ? QStringLiteral("R") : clase == 2 ? QStringLiteral("C") : QStringLiteral("D");
        feDocumento *d = f->afectaciones.agregar_documento(tipo, entero(cons, "clave"));
        d->nroLinea = entero(cons, "item");
        d->fecha = cons.FieldByName(QStringLiteral("fecha")).AsDate();
        d->numero = entero(cons, "numero");
        d->serie = texto(cons, "serie");
        d->cfe = texto(cons, "cfe");
        d->anulado = entero(cons, "anulado");
        Dinero importe = leo(cons, "importe");
        const Dinero tasa = leo(cons, "tasa");
        if (clase == 3) {
            // An annulled one brings nothing back.
            if (!d->estaAnulado())
                debitos << LineaDeDebito{f->codigo, d, entero(cons, "credito"), {importe, entero(cons, "tasa") == 1}};
            continue;
        }
        if (clase == 2) {
            // A note's lines on the invoice count by rate, as its balance
            // takes them (billing/saldos.h).
            notas[d].tomo_linea(importe, tasa, d->nroLinea);
            lineasDeNota.insert(d, {entero(cons, "clave"), f->codigo});
            continue;
        }
        d->importe += importe;
    }
    cons.Close();
    // Each with its share of the note's VAT, from every line of the notes.
    RepartoIva reparto;
    if (!notas.isEmpty())
        reparto = reparto_de_notas(cons, {QStringLiteral("and c.codigo in (select x.numero from ") +
                                          tablasdoc::lineas_nota_credito() + QStringLiteral(" x join ") +
                                          tablasdoc::facturas() + QStringLiteral(" f on f.codigo = x.factura where ") +
                                          donde.join(u' ') + u')'});
    for (auto n = notas.cbegin(); n != notas.cend(); ++n) {
        const std::pair<int, int> nota = lineasDeNota.value(n.key());
        Dinero a = n->acreditado;
        reparto.de_nota(nota.first, nota.second, a);
        n.key()->importe = a;
    }
    // What each debit line brings back onto its invoice: the growth of the
    // invoice's share of what the lines of its note number charge so far,
    // among the client's invoices that number credited.
    QHash<std::pair<int, int>, QMap<int, NotaAcreditada>> grupos; // by note number and client
    QHash<std::pair<int, int>, QList<LineaDebito>> hastaAhora;    // by invoice and note number
    for (const LineaDeDebito &l : std::as_const(debitos)) {
        const std::pair<int, int> nota{l.credito, codCli};
        if (!grupos.contains(nota))
            grupos.insert(nota, grupo_de_nota(cons, l.credito, codCli));
        const QMap<int, NotaAcreditada> &grupo = grupos[nota];
        QList<LineaDebito> &lineas = hastaAhora[{l.factura, l.credito}];
        const Dinero antes = lineas.isEmpty() ? Dinero() : reparto_debito(grupo, lineas).value(l.factura);
        lineas << l.linea;
        l.debito->importe += reparto_debito(grupo, lineas).value(l.factura) - antes;
    }
    for (fedocumentoFactura *f : std::as_const(nuevas))
        f->afectaciones.ordenar();
}

// ---------------------------------------------------------------- the list

QList<FilaAfectacion> feListaDeFacturas::filas_porFecha() const
{
    const QString dia = QStringLiteral("dd/MM/yyyy");
    const QString guion = QStringLiteral("-");
    QList<FilaAfectacion> filas;
    for (const fedocumentoFactura &f : *this) {
        const Dinero importe = f.estaAnulado() ? Dinero() : f.importe;
        // The balance moves by each document's exact amount and is shown to
        // the cent, as the invoice's own balance is kept: what several
        // notes credit with VAT may hold half cents that the amounts shown
        // each round away.
        Dinero saldo = importe;
        filas << FilaAfectacion{{f.fecha.toString(dia), nombre_factura(f), QString::number(f.numero), importe.texto(2),
                                 guion, saldo.texto(2)},
                                {f.codigo, f.tipo}};
        for (const feDocumento &d : f.afectaciones) {
            // Down by a receipt or a credit note, up by a debit note.
            const Dinero monto = d.estaAnulado() ? Dinero() : d.importe;
            const bool debito = d.tipo == QLatin1String("D");
            saldo += debito ? monto : -monto;
            filas << FilaAfectacion{{d.fecha.toString(dia), nombre_documento(d), QString::number(d.numero),
                                     debito ? monto.texto(2) : guion, debito ? guion : monto.texto(2), saldo.texto(2)},
                                    {d.codDocumento, d.tipo}};
        }
    }
    return filas;
}

void feListaDeFacturas::cargo_lv_porFecha(QTreeWidget *lv) const
{
    const QList<FilaAfectacion> filas = filas_porFecha();
    lv->setUpdatesEnabled(false);
    lv->clear();
    QList<QTreeWidgetItem *> items;
    for (const FilaAfectacion &fila : filas) {
        auto *item = new QTreeWidgetItem(fila.textos);
        for (int c = 3; c < fila.textos.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, kRolCodigo, fila.registro.codigo);
        item->setData(0, kRolTipo, fila.registro.tipo);
        items << item;
    }
    lv->addTopLevelItems(items);
    lv->setUpdatesEnabled(true);
}

Tregistro feListaDeFacturas::registro_de(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    return {item->data(0, kRolCodigo).toInt(), item->data(0, kRolTipo).toString()};
}

const feDocumento *feListaDeFacturas::busco_documento(const QString &tipo, int codigo) const
{
    for (const fedocumentoFactura &f : *this)
        for (const feDocumento &d : f.afectaciones)
            if (d.tipo == tipo && d.codDocumento == codigo)
                return &d;
    return nullptr;
}

const fedocumentoFactura *feListaDeFacturas::busco_factura(int codigo) const
{
    for (const fedocumentoFactura &f : *this)
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

} // namespace afectaciones
