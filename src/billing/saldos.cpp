// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/saldos.h"
#include "billing/tablasdocumentos.h"

#include "data/dbconn.h"
#include "data/dialecto.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"

#include <QMap>

#include <algorithm>

using sql::abro;
using sql::ejecuto;
using sql::num;

namespace {

// Reads a money column by name as a float and converts it with Dinero::de_double. Every amount the
// per-invoice queries read goes through it.
Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

using tablasdoc::vivo;

// A document the balance leaves out: a receipt ('R', its number) or a credit
// note ('C', its key).
struct Excluido {
    // Only 'R' and 'C' exclude anything. The default-constructed value passed as {} matches
    // neither, so nothing is left out.
    QChar tipo;
    // For 'R' it is compared with the receipt's r.numero; for 'C' it is compared with the note's
    // key c.codigo.
    int documento = 0;
};

// A credit note counted in the balance, by its number (what debit lines
// name): what it took from the invoice with VAT, and the rate of its first
// line on the invoice.

Dinero cobrado(TImpQuery &q, int codigo, const QDate &hasta, const Excluido &fuera)
{
    // Items naming invoice 0 are on account, not of an invoice stored
    // without a key.
    if (codigo == 0)
        return Dinero();
    // Receipt items are joined to their receipt so the vivo("r") filter and the receipt's date
    // apply to each item.
    QStringList s{QStringLiteral("select i.importe"),
                  QStringLiteral("from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i, ") + tablasdoc::recibos() +
                      QStringLiteral(" r"),
                  QStringLiteral("where i.factura=") + num(codigo), QStringLiteral("and i.numero=r.numero"), vivo("r")};
    // The date limit includes the whole of `hasta`. For example, hasta on the 10th becomes fecha <
    // the 11th, so items dated the 10th count.
    if (hasta.isValid())
        s << QStringLiteral("and r.fecha<") + q.fecha_sql(hasta.addDays(1));
    // Leaves one receipt out, so the sum is what the other receipts paid on the invoice.
    if (fuera.tipo == u'R')
        s << QStringLiteral("and r.numero<>") + num(fuera.documento);
    Dinero suma;
    // With no matching rows the loop never runs and the sum stays zero.
    for (abro(q, s); !q.Eof(); q.Next())
        suma += leo(q, "importe");
    // The query object is shared with the caller's next steps, so it is closed before returning.
    q.Close();
    return suma;
}

// The credit-note lines `s` reads (importe, TasaIVA, item), each taken into
// the entry of its `clave` column.
QMap<int, NotaAcreditada> lineas_de_notas(TImpQuery &q, const QStringList &s, const QString &clave)
{
    // The map is keyed by the value of the `clave` column. operator[] creates an empty
    // NotaAcreditada on a key's first line, and tomo_linea then takes each line in the order the
    // statement returns them.
    QMap<int, NotaAcreditada> notas;
    for (abro(q, s); !q.Eof(); q.Next())
        notas[q.FieldByName(clave).AsInteger()].tomo_linea(leo(q, "importe"), leo(q, "TasaIVA"),
                                                           q.FieldByName(QStringLiteral("item")).AsInteger());
    q.Close();
    return notas;
}

// The notes (by number) with their share of each note's VAT on the invoice
// (on the account for 0), from the reparto of all their lines.
void con_reparto(QMap<int, NotaAcreditada> &notas, const RepartoIva &r, int factura)
{
    // Each note gets the same RepartoIva, with its own key as the note number and the given
    // invoice.
    for (auto n = notas.begin(); n != notas.end(); ++n)
        n->con_reparto(r, n.key(), factura);
}

QMap<int, NotaAcreditada> acreditado(TImpQuery &q, int codigo, const QDate &hasta, const Excluido &fuera)
{
    // Returns an empty map, so saldo subtracts nothing for notes.
    if (codigo == 0) // lines naming invoice 0 are on account
        return {};
    // The date and exclusion clauses are built once and appended to both queries below, so the VAT
    // split sees the same notes that were read.
    QStringList cuales;
    if (hasta.isValid())
        cuales << QStringLiteral("and c.fecha<") + q.fecha_sql(hasta.addDays(1));
    if (fuera.tipo == u'C')
        cuales << QStringLiteral("and c.codigo<>") + num(fuera.documento);
    // Keyed by c.numero, the note's number rather than its key. Notes sharing a number add into
    // one entry, and lines come ordered by item within each number.
    QMap<int, NotaAcreditada> notas =
        lineas_de_notas(q,
                        QStringList{QStringLiteral("select l.importe, l.TasaIVA, l.item, c.numero"),
                                    QStringLiteral("from ") + tablasdoc::lineas_nota_credito() +
                                        QStringLiteral(" l, ") + tablasdoc::notas_credito() + QStringLiteral(" c"),
                                    QStringLiteral("where l.factura=") + num(codigo),
                                    QStringLiteral("and c.codigo=l.numero"), vivo("c")}
                            << cuales << QStringLiteral("order by c.numero, l.item"),
                        QStringLiteral("numero"));
    // With no notes on the invoice, the second query is skipped.
    if (!notas.isEmpty()) {
        // The same notes, every line of them.
        con_reparto(notas,
                    reparto_de_notas(q, QStringList{QStringLiteral("and c.codigo in (select numero from ") +
                                                    tablasdoc::lineas_nota_credito() +
                                                    QStringLiteral(" where factura=") + num(codigo) + u')'}
                                            << cuales),
                    codigo);
    }
    // Keys are note numbers; an empty map means nothing was credited up to `hasta`.
    return notas;
}

// The debit lines of live debit notes of the invoice's client (any
// client's for an invoice stored without one) naming a credit note by that
// number. A debit line names the note by its number alone, which notes of
// other types (other clients' among them) share.
QList<LineaDebito> lineas_debito(TImpQuery &q, int numeroNota, const QDate &hasta, int cliente)
{
    // Debit lines are joined to their debit note so the live filter, the client and the date apply
    // to the note.
    QStringList s{QStringLiteral("select d.importe, d.iva"),
                  QStringLiteral("from ") + tablasdoc::lineas_nota_debito() + QStringLiteral(" d, ") +
                      tablasdoc::notas_debito() + QStringLiteral(" h"),
                  QStringLiteral("where d.credito=") + num(numeroNota), QStringLiteral("and h.numero=d.numero"),
                  vivo("h")};
    // A client of zero or less adds no client clause, so debit notes of every client match.
    if (cliente > 0)
        s << QStringLiteral("and h.cliente=") + num(cliente);
    // Uses the same inclusive date limit as the other queries: fecha < hasta plus one day.
    if (hasta.isValid())
        s << QStringLiteral("and h.fecha<") + q.fecha_sql(hasta.addDays(1));
    QList<LineaDebito> lineas;
    for (abro(q, s); !q.Eof(); q.Next())
        lineas << LineaDebito{leo(q, "importe"), q.FieldByName(QStringLiteral("iva")).AsInteger() == 1};
    q.Close();
    return lineas;
}

// What those debit notes bring back onto the invoice of one credited note:
// its share of what they charge among the client's invoices the notes of
// that number credited.
Dinero vuelve_por_debitos(TImpQuery &q, int codigo, int numeroNota, const QDate &hasta, int cliente)
{
    // Debit lines are read first, so the group query below runs only when something is charged.
    const QList<LineaDebito> lineas = lineas_debito(q, numeroNota, hasta, cliente);
    // Returns zero when no debit lines match.
    if (lineas.isEmpty())
        return Dinero();
    // reparto_debito shares the charge among every invoice in the note's group. value() gives zero
    // when this invoice is not in the group, for example when it belongs to another client.
    return reparto_debito(grupo_de_nota(q, numeroNota, cliente, hasta), lineas).value(codigo);
}

// Computes the invoice total, minus receipts, minus each credited note net of what debit notes
// bring back. A missing invoice or an unnumbered one (unless aNumerar) gives zero.
Dinero saldo(TImpQuery &q, int codigo, const QDate &hasta, const Excluido &fuera, bool aNumerar = false)
{
    // abro reports false when no invoice has this key; the balance is then zero.
    if (!abro(q, {QStringLiteral("select total, numero, cod_cli from ") + tablasdoc::facturas(),
                  QStringLiteral("where codigo=") + num(codigo)})) {
        q.Close();
        return Dinero();
    }
    const Dinero total = leo(q, "total");
    // An invoice with number 0 is treated as proforma and owes nothing. aNumerar computes its real
    // balance for an invoice about to get a number.
    const bool proforma = !aNumerar && q.FieldByName(QStringLiteral("numero")).AsInteger() == 0;
    const int cliente = q.FieldByName(QStringLiteral("cod_cli")).AsInteger();
    // Closed before cobrado and acreditado reuse the same query object.
    q.Close();
    if (proforma)
        return Dinero();

    Dinero s = total - cobrado(q, codigo, hasta, fuera);
    const QMap<int, NotaAcreditada> notas = acreditado(q, codigo, hasta, fuera);
    // Example: total 1000, receipts 300, one note number credited 200, and its debit notes bring
    // back 50. The result is 1000 − 300 − (200 − 50) = 550.
    for (auto n = notas.cbegin(); n != notas.cend(); ++n)
        s -= n->acreditado - vuelve_por_debitos(q, codigo, n.key(), hasta, cliente);
    // Rounding to cents happens only once, on the final balance.
    return s.redondeado(2);
}

} // namespace

// Applies no exclusion; `hasta` limits every document by date.
Dinero saldo_de_factura(TImpQuery &q, int codigo, const QDate &hasta) { return saldo(q, codigo, hasta, {}); }

// An invalid QDate means no date limit. The balance leaves out the receipt ('R') or credit note
// ('C') named by `tipo` and `documento`.
Dinero saldo_de_factura_sin(TImpQuery &q, int codigo, QChar tipo, int documento)
{
    return saldo(q, codigo, QDate(), {tipo, documento});
}

// Passes aNumerar so an invoice still numbered 0 gets its real balance instead of zero.
Dinero saldo_de_factura_a_numerar(TImpQuery &q, int codigo) { return saldo(q, codigo, QDate(), {}, true); }

// Sums the receipts only, with no exclusion.
Dinero cobrado_a_factura(TImpQuery &q, int codigo, const QDate &hasta) { return cobrado(q, codigo, hasta, {}); }

// Adds what the notes credited without taking off what debit notes bring back.
Dinero acreditado_a_factura(TImpQuery &q, int codigo, const QDate &hasta)
{
    Dinero suma;
    for (const NotaAcreditada &n : acreditado(q, codigo, hasta, {}))
        suma += n.acreditado;
    return suma;
}

// Records one note line. `nota` is the note's key and `numero` its number. Lines accumulate into
// bases by rate, then by invoice.
void RepartoIva::tomo(int nota, int numero, int factura, const Dinero &importe, const Dinero &tasa)
{
    // operator[] creates the note's entry on its first line.
    Nota &n = notas_[nota];
    // bases is still empty only on the note's first line, so each key is added once to the list
    // for its number.
    if (n.bases.isEmpty())
        claves_[numero] << nota;
    n.numero = numero;
    // Lines at the same rate on the same invoice add into one base, through cfe::monto_linea.
    n.bases[tasa][factura] += cfe::monto_linea(importe);
    // Any new line invalidates the cached split, so the next query recomputes it.
    repartido_ = false;
}

// Splits each note's VAT per rate among its invoices so the shares add up to the VAT of the whole
// base at that rate. The result is cached until tomo adds a line.
void RepartoIva::reparto() const
{
    if (repartido_)
        return;
    acreditado_.clear();
    // One cent, the unit the remainder is moved in.
    const Dinero centavo = Dinero(1) / 100;
    for (auto n = notas_.cbegin(); n != notas_.cend(); ++n) {
        QHash<int, Dinero> &porFactura = acreditado_[n.key()];
        for (auto t = n->bases.cbegin(); t != n->bases.cend(); ++t) {
            struct Parte {
                int factura;
                Dinero iva, resto; // its VAT to the cent, and what that rounding dropped
            };
            std::vector<Parte> partes;
            Dinero base, suma;
            // Each invoice gets its exact VAT rounded to cents. `resto` keeps what rounding
            // dropped: positive if it rounded down, negative if it rounded up.
            for (auto f = t->cbegin(); f != t->cend(); ++f) {
                const Dinero exacto = f.value() * t.key() / 100;
                const Dinero iva = exacto.redondeado(2);
                partes.push_back({f.key(), iva, exacto - iva});
                base += f.value();
                suma += iva;
            }
            // The note's VAT at the rate less what the shares add up to, in
            // cents (fewer than the invoices).
            Dinero falta = (base * t.key() / 100).redondeado(2) - suma;
            // Example at 22%: two invoices with base 0.35 each. Exact VAT is 0.077, rounded to
            // 0.08 each, with resto −0.003; the sum is 0.16. The whole base 0.70 gives 0.154,
            // rounded to 0.15, so falta is −0.01 and a cent is taken off.
            const bool sumo = falta > Dinero();
            // When adding cents, the invoices that lost the most in rounding come first; when
            // removing, those that gained the most come first. The stable sort keeps their earlier
            // order on ties.
            std::stable_sort(partes.begin(), partes.end(), [sumo](const Parte &a, const Parte &b) {
                return sumo ? a.resto > b.resto : a.resto < b.resto;
            });
            // One cent per invoice until falta reaches zero. In the example the first invoice
            // drops to 0.07, so the total is 0.15.
            for (Parte &p : partes) {
                if (falta.es_cero())
                    break;
                p.iva += sumo ? centavo : -centavo;
                falta -= sumo ? centavo : -centavo;
            }
            // Each invoice's credit is its base plus its VAT share, added across all the note's
            // rates.
            for (const Parte &p : partes)
                porFactura[p.factura] += t->value(p.factura) + p.iva;
        }
    }
    repartido_ = true;
}

// Gives false, leaving `acreditado` untouched, when the note has no line on that invoice. It
// computes the split first if needed.
bool RepartoIva::de_nota(int nota, int factura, Dinero &acreditado) const
{
    reparto();
    const auto n = acreditado_.constFind(nota);
    if (n == acreditado_.cend())
        return false;
    const auto f = n->constFind(factura);
    if (f == n->cend())
        return false;
    acreditado = *f;
    return true;
}

// Sums the shares of every note key filed under that number. `acreditado` is written only if at
// least one of them has a line on the invoice.
bool RepartoIva::de_numero(int numero, int factura, Dinero &acreditado) const
{
    bool alguna = false;
    Dinero suma;
    for (const int nota : claves_.value(numero)) {
        Dinero a;
        if (de_nota(nota, factura, a)) {
            suma += a;
            alguna = true;
        }
    }
    if (alguna)
        acreditado = suma;
    return alguna;
}

// Each line of a live note, joined through c.codigo=l.numero so that `nota` is the note's key, is
// fed to tomo. `donde` adds the clauses that pick the notes.
RepartoIva reparto_de_notas(TImpQuery &q, const QStringList &donde)
{
    RepartoIva r;
    for (abro(q, QStringList{QStringLiteral("select l.numero as nota, c.numero, l.factura, l.importe, l.TasaIVA"),
                             QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l, ") +
                                 tablasdoc::notas_credito() + QStringLiteral(" c"),
                             QStringLiteral("where c.codigo=l.numero"), vivo("c")}
                     << donde);
         !q.Eof(); q.Next())
        r.tomo(q.FieldByName(QStringLiteral("nota")).AsInteger(), q.FieldByName(QStringLiteral("numero")).AsInteger(),
               q.FieldByName(QStringLiteral("factura")).AsInteger(), leo(q, "importe"), leo(q, "TasaIVA"));
    q.Close();
    return r;
}

// Returns, for each invoice of a note number's group, how much of the debit lines' charge goes
// back onto it.
QHash<int, Dinero> reparto_debito(const QMap<int, NotaAcreditada> &grupo, const QList<LineaDebito> &lineas)
{
    // The invoice of the notes' first line first; one line number on two
    // invoices (notes of one number) by invoice key.
    std::vector<std::pair<int, const NotaAcreditada *>> orden;
    // The pointers refer into `grupo`, which must outlive `orden`.
    for (auto g = grupo.cbegin(); g != grupo.cend(); ++g)
        orden.emplace_back(g.key(), &g.value());
    std::stable_sort(orden.begin(), orden.end(),
                     [](const auto &a, const auto &b) { return a.second->item < b.second->item; });
    QHash<int, Dinero> vuelve;
    Dinero dado;
    bool primera = true;
    for (const auto &[factura, n] : orden) {
        // What the lines charge at this invoice's rate, less what earlier
        // invoices took back already.
        Dinero cargo;
        // The charge is computed at this invoice's own note rates, so it may differ from one
        // invoice to the next.
        for (const LineaDebito &l : lineas)
            cargo += n->cargo_debito(l.importe, l.gravada);
        Dinero v = cargo - dado;
        // An invoice never gets back more than was credited to it.
        if (v > n->acreditado)
            v = n->acreditado;
        // Only the first invoice may get a negative share; later ones are floored at zero.
        if (!primera && v < Dinero())
            v = Dinero();
        vuelve.insert(factura, v);
        // Example: both invoices compute a charge of 150; A was credited 100 and B 80. A gets 100,
        // so `dado` becomes 100. B gets 150 − 100 = 50.
        dado += v;
        primera = false;
    }
    return vuelve;
}

// Lines of live notes with this number that sit on an invoice, keyed by invoice. For a client of
// zero or less, only invoices stored without a client are included.
QMap<int, NotaAcreditada> grupo_de_nota(TImpQuery &q, int numeroNota, int cliente, const QDate &hasta)
{
    QStringList s{QStringLiteral("select l.factura, l.importe, l.TasaIVA, l.item"),
                  QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l, ") +
                      tablasdoc::notas_credito() + QStringLiteral(" c, ") + tablasdoc::facturas() +
                      QStringLiteral(" f"),
                  QStringLiteral("where c.numero=") + num(numeroNota),
                  QStringLiteral("and c.codigo=l.numero"),
                  QStringLiteral("and l.factura<>0"),
                  QStringLiteral("and f.codigo=l.factura"),
                  vivo("c"),
                  cliente > 0 ? QStringLiteral("and f.cod_cli=") + num(cliente)
                              : QStringLiteral("and (f.cod_cli is null or f.cod_cli<=0)")};
    if (hasta.isValid())
        s << QStringLiteral("and c.fecha<") + q.fecha_sql(hasta.addDays(1));
    QMap<int, NotaAcreditada> grupo = lineas_de_notas(q, s, QStringLiteral("factura"));
    // The VAT split uses every line of every live note with this number, whatever invoice or
    // client it names, within the date.
    if (!grupo.isEmpty()) {
        QStringList todas{QStringLiteral("and c.numero=") + num(numeroNota)};
        if (hasta.isValid())
            todas << QStringLiteral("and c.fecha<") + q.fecha_sql(hasta.addDays(1));
        const RepartoIva r = reparto_de_notas(q, todas);
        // Each invoice's entry takes its share of the split under this number.
        for (auto g = grupo.begin(); g != grupo.end(); ++g)
            g->con_reparto(r, numeroNota, g.key());
    }
    return grupo;
}

// The on-account lines (invoice 0 or null) of the client's notes with that number. value() yields
// an empty NotaAcreditada when there are none.
NotaAcreditada a_cuenta_de_nota(TImpQuery &q, int numeroNota, int cliente)
{
    NotaAcreditada n =
        lineas_de_notas(q,
                        {QStringLiteral("select l.importe, l.TasaIVA, l.item, c.numero"),
                         QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l, ") +
                             tablasdoc::notas_credito() + QStringLiteral(" c"),
                         QStringLiteral("where c.numero=") + num(numeroNota), QStringLiteral("and c.codigo=l.numero"),
                         QStringLiteral("and (l.factura=0 or l.factura is null)"),
                         QStringLiteral("and c.cod_cli=") + num(cliente), vivo("c")},
                        QStringLiteral("numero"))
            .value(numeroNota);
    // The VAT split runs only when the lines carried a rate; it is limited to that number and
    // client, on invoice 0.
    if (n.conTasa)
        n.con_reparto(reparto_de_notas(q, {QStringLiteral("and c.numero=") + num(numeroNota),
                                           QStringLiteral("and c.cod_cli=") + num(cliente)}),
                      numeroNota, 0);
    return n;
}

// What the debit notes of that number bring back onto the client's on-account credit, after the
// credited invoices have taken their part.
Dinero vuelve_a_cuenta(TImpQuery &q, int numeroNota, int cliente, int moneda, const QDate &hasta)
{
    const QList<LineaDebito> lineas = lineas_debito(q, numeroNota, hasta, cliente);
    if (lineas.isEmpty())
        return Dinero();
    // The same clauses pick the lines and feed the split, so both cover the same notes and
    // currency.
    QStringList cuales{QStringLiteral("and c.numero=") + num(numeroNota),
                       QStringLiteral("and c.cod_cli=") + num(cliente), QStringLiteral("and c.moneda=") + num(moneda)};
    if (hasta.isValid())
        cuales << QStringLiteral("and c.fecha<") + q.fecha_sql(hasta.addDays(1));
    NotaAcreditada cuenta =
        lineas_de_notas(q,
                        QStringList{QStringLiteral("select l.importe, l.TasaIVA, l.item, c.numero"),
                                    QStringLiteral("from ") + tablasdoc::lineas_nota_credito() +
                                        QStringLiteral(" l, ") + tablasdoc::notas_credito() + QStringLiteral(" c"),
                                    QStringLiteral("where c.codigo=l.numero"),
                                    QStringLiteral("and (l.factura=0 or l.factura is null)"), vivo("c")}
                            << cuales,
                        QStringLiteral("numero"))
            .value(numeroNota);
    // With no rate on the on-account lines, nothing comes back.
    if (!cuenta.conTasa)
        return Dinero();
    cuenta.con_reparto(reparto_de_notas(q, cuales), numeroNota, 0);
    // The invoices the notes credited take back first.
    Dinero cargo, dado;
    // The charge at the on-account lines' rates.
    for (const LineaDebito &l : lineas)
        cargo += cuenta.cargo_debito(l.importe, l.gravada);
    // `dado` is everything the invoices of the note's group took back.
    for (const Dinero &v : reparto_debito(grupo_de_nota(q, numeroNota, cliente, hasta), lineas))
        dado += v;
    // What is left, capped at the on-account credit and never negative. Example: charge 150,
    // invoices took 100, credit 30, gives min(50, 30) = 30.
    const Dinero resto = std::min(cargo - dado, cuenta.acreditado);
    return resto > Dinero() ? resto : Dinero();
}

// Receipts on account plus notes on account, for one client and currency, optionally up to a date.
Dinero a_cuenta_de_cliente(TImpQuery &q, int cliente, int moneda, const QDate &hasta)
{
    // An empty list adds no date clause to either query.
    const QStringList fecha =
        hasta.isValid() ? QStringList{QStringLiteral("and r.fecha<") + q.fecha_sql(hasta.addDays(1))} : QStringList();
    Dinero suma;
    for (abro(q, QStringList{QStringLiteral("select i.importe"),
                             QStringLiteral("from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i, ") +
                                 tablasdoc::recibos() + QStringLiteral(" r"),
                             QStringLiteral("where i.numero=r.numero"),
                             QStringLiteral("and (i.factura=0 or i.factura is null)"),
                             QStringLiteral("and r.cod_cli=") + num(cliente),
                             QStringLiteral("and r.moneda=") + num(moneda), vivo("r")}
                     << fecha);
         !q.Eof(); q.Next())
        suma += leo(q, "importe");
    q.Close();
    // The client's notes with lines on account: those lines with their
    // share of each note's VAT.
    QList<int> notas;
    // The statement is kept as text because it is reused below as the subquery that picks the
    // notes for the VAT split.
    const QStringList conCuenta =
        QStringList{QStringLiteral("select distinct r.codigo"),
                    QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l, ") +
                        tablasdoc::notas_credito() + QStringLiteral(" r"),
                    QStringLiteral("where r.codigo=l.numero"),
                    QStringLiteral("and (l.factura=0 or l.factura is null)"),
                    QStringLiteral("and r.cod_cli=") + num(cliente),
                    QStringLiteral("and r.moneda=") + num(moneda),
                    vivo("r")}
        << fecha;
    for (abro(q, conCuenta); !q.Eof(); q.Next())
        notas << q.FieldByName(QStringLiteral("codigo")).AsInteger();
    q.Close();
    // Without on-account notes, the total is the receipts alone.
    if (notas.isEmpty())
        return suma;
    // The split reads every line of those notes, so de_nota on invoice 0 gives the on-account base
    // plus its share of VAT.
    const RepartoIva r = reparto_de_notas(q, {QStringLiteral("and c.codigo in (") + conCuenta.join(u' ') + u')'});
    for (const int n : std::as_const(notas)) {
        Dinero a;
        if (r.de_nota(n, 0, a))
            suma += a;
    }
    return suma;
}

// Computes and hands each of a client's invoices to `guardo`. `filtro` adds clauses to the invoice
// query.
void recalculo_saldos_de_cliente(TImpQuery &q, int cliente, const QStringList &filtro,
                                 const std::function<void(int codigo, const Dinero &saldo)> &guardo)
{
    QList<int> codigos;
    // The keys are collected and the query is closed before the transaction and locks, because `q`
    // is reused for every balance.
    for (abro(q, QStringList{QStringLiteral("SELECT codigo"), QStringLiteral("FROM ") + tablasdoc::facturas(),
                             QStringLiteral("WHERE cod_cli = ") + num(cliente)}
                     << filtro << QStringLiteral("ORDER BY numero, codigo"));
         !q.Eof(); q.Next())
        codigos << q.FieldByName(QStringLiteral("codigo")).AsInteger();
    q.Close();
    // confirmo commits after every balance has been handed to `guardo`.
    Transaccion t(q.Database);
    // Each balance is read with its invoice locked, as a document's save
    // locks it: a receipt or note still being saved on one is waited for and
    // counted, not overwritten by the balance from before it. All in key
    // order, as those saves take them.
    bloqueo_facturas(q, codigos);
    for (const int c : std::as_const(codigos))
        if (c != 0) // a row stored before keys existed names no invoice
            guardo(c, saldo_de_factura(q, c));
    t.confirmo();
}

// ---------------------------------------------------------------- a document that takes from invoices

void bloqueo_facturas(TImpQuery &q, QList<int> codigos)
{
    // Zero keys are dropped and the rest widened to qint64 for sql::bloqueo_filas, which locks
    // those rows of the invoice table by `codigo`.
    QList<qint64> claves;
    for (const int c : std::as_const(codigos))
        if (c != 0)
            claves << c;
    sql::bloqueo_filas(q, tablasdoc::facturas(), QStringLiteral("codigo"), claves);
}

// Lists the invoices a document would overdraw by taking the amounts in `toma`, keyed by invoice.
// `cabe` decides whether an amount fits a balance.
QList<FacturaExcedida> facturas_excedidas(TImpQuery &q, QChar tipo, int documento, const QMap<int, Dinero> &toma,
                                          const std::function<bool(const Dinero &saldo, const Dinero &toma)> &cabe)
{
    QList<FacturaExcedida> excedidas;
    for (auto t = toma.cbegin(); t != toma.cend(); ++t) {
        // Key 0 is on account and has no balance to exceed.
        if (t.key() == 0)
            continue;
        FacturaExcedida e;
        e.codigo = t.key();
        e.toma = *t;
        // When no invoice has the key, numero stays as FacturaExcedida leaves it and the invoice
        // is not marked voided.
        if (abro(q, {QStringLiteral("select numero, anulado from ") + tablasdoc::facturas(),
                     QStringLiteral("where codigo=") + num(e.codigo)})) {
            e.numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
            e.anulada = q.FieldByName(QStringLiteral("anulado")).AsInteger() == 1;
        }
        q.Close();
        // The balance without this document, as if it were not stored.
        e.saldo = saldo_de_factura_sin(q, e.codigo, tipo, documento);
        // A live invoice whose balance still fits the amount taken is fine. A voided one always
        // goes on to the next check.
        if (!e.anulada && cabe(e.saldo, e.toma))
            continue;
        // What the invoice owes now, the document counted as stored: a save
        // that leaves no less owed takes nothing new.
        if (e.saldo - e.toma >= saldo_de_factura(q, e.codigo))
            continue;
        excedidas << e;
    }
    return excedidas;
}

// ---------------------------------------------------------------- many invoices at once

namespace saldos_en_bloque {

// Builds one SQL statement in pieces. First comes a WITH list (otras, then facturas_del_saldo
// picked by `donde`), then union-all rows tagged by `clase`, all sharing the columns clase, clave,
// importe, nota, item and tasa.
QStringList partes(const TImpQuery &q, const QStringList &donde, const QDate &hasta, const QStringList &otras)
{
    // Gives an " and alias.fecha<" clause with the day after `hasta`, or nothing when there is no
    // date.
    const auto hastaDe = [&](const char *alias) {
        return hasta.isValid()
                   ? QStringLiteral(" and %1.fecha<").arg(QLatin1String(alias)) + q.fecha_sql(hasta.addDays(1))
                   : QString();
    };
    // The invoices are named once for every part that asks (where the
    // engine plans better with them in line, it is told so). An invoice an
    // older release stored without a key (codigo 0) is named by no line: a
    // receipt item or credit-note line naming invoice 0 is on account.
    const QString facturas = QStringLiteral("(select codigo from facturas_del_saldo where codigo<>0)");
    // The numbers of live notes with a line on the selected invoices, within the date.
    const QString notas = QStringLiteral("(select c.numero from ") + tablasdoc::lineas_nota_credito() +
                          QStringLiteral(" l join ") + tablasdoc::notas_credito() +
                          QStringLiteral(" c on c.codigo=l.numero where l.factura in ") + facturas + u' ' + vivo("c") +
                          hastaDe("c") + u')';
    // The lines on invoices of live credit notes a live debit note names
    // (debit notes are few; the invoices are those of any client).
    const QString lineasDebitadas =
        tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") + tablasdoc::notas_credito() +
        QStringLiteral(" c on c.codigo=l.numero where l.factura<>0 and c.numero in (select d.credito from ") +
        tablasdoc::lineas_nota_debito() + QStringLiteral(" d join ") + tablasdoc::notas_debito() +
        QStringLiteral(" h on h.numero=d.numero where ") + vivo("h").mid(4) + hastaDe("h") + QStringLiteral(") ") +
        vivo("c") + hastaDe("c");
    // Rows by class: 0 is the invoice (total, number, client as item); 1 a receipt item by
    // invoice; 2 a note line by invoice; 3 a debit line (clave is the client, nota the credited
    // number, item the iva flag); 4 and 5 the lines and clients of debited notes on any invoice; 6
    // every line of the relevant notes, its key as item.
    return {
        QStringLiteral("with ") +
            (otras.isEmpty() ? QString() : otras.join(QStringLiteral(", ")) + QStringLiteral(", ")) +
            QStringLiteral("facturas_del_saldo ") +
            dialecto::cte_en_linea(q.motor, q.Database ? q.Database->version_servidor() : 0) +
            QStringLiteral(" (select f.codigo, f.total, f.numero, f.cod_cli from ") + tablasdoc::facturas() +
            QStringLiteral(" f where ") + donde.join(u' ') + u')',
        QStringLiteral("select 0 as clase, codigo as clave, total as importe, numero as nota, cod_cli as item, "
                       "0 as tasa from facturas_del_saldo"),
        QStringLiteral("union all select 1, i.factura, i.importe, 0, 0, 0 from ") + tablasdoc::lineas_recibo() +
            QStringLiteral(" i join ") + tablasdoc::recibos() +
            QStringLiteral(" r "
                           "on r.numero=i.numero where i.factura in ") +
            facturas + u' ' + vivo("r") + hastaDe("r"),
        QStringLiteral("union all select 2, l.factura, l.importe, c.numero, l.item, l.TasaIVA from ") +
            tablasdoc::lineas_nota_credito() +
            QStringLiteral(" l "
                           "join ") +
            tablasdoc::notas_credito() + QStringLiteral(" c on c.codigo=l.numero where l.factura in ") + facturas +
            u' ' + vivo("c") + hastaDe("c"),
        QStringLiteral("union all select 3, h.cliente, d.importe, d.credito, d.iva, 0 from ") +
            tablasdoc::lineas_nota_debito() + QStringLiteral(" d join ") + tablasdoc::notas_debito() +
            QStringLiteral(" h "
                           "on h.numero=d.numero where d.credito in ") +
            notas + u' ' + vivo("h") + hastaDe("h"),
        // A note that credited several invoices gives back once what its
        // debit lines charge: every invoice it credited, with its client.
        QStringLiteral("union all select 4, l.factura, l.importe, c.numero, l.item, l.TasaIVA from ") + lineasDebitadas,
        QStringLiteral("union all select 5, f.codigo, 0, 0, f.cod_cli, 0 from ") + tablasdoc::facturas() +
            QStringLiteral(" f where f.codigo in (select l.factura from ") + lineasDebitadas + u')',
        // Every line of those notes, whatever it credits (its key as
        // item): what splits each note's VAT among its invoices.
        QStringLiteral("union all select 6, coalesce(l.factura, 0), l.importe, c.numero, c.codigo, l.TasaIVA "
                       "from ") +
            tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") + tablasdoc::notas_credito() +
            QStringLiteral(" c on c.codigo=l.numero where (c.codigo in (select m.numero from ") +
            tablasdoc::lineas_nota_credito() + QStringLiteral(" m where m.factura in ") + facturas +
            QStringLiteral(") or c.numero in (select d.credito from ") + tablasdoc::lineas_nota_debito() +
            QStringLiteral(" d join ") + tablasdoc::notas_debito() + QStringLiteral(" h on h.numero=d.numero where ") +
            vivo("h").mid(4) + hastaDe("h") + QStringLiteral(")) ") + vivo("c") + hastaDe("c")};
}

// Resolves each column's index once, so reading every row skips lookup by name.
Columnas::Columnas(const TImpQuery &q)
    : clase(q.FieldIndex(QStringLiteral("clase"))), clave(q.FieldIndex(QStringLiteral("clave"))),
      importe(q.FieldIndex(QStringLiteral("importe"))), nota(q.FieldIndex(QStringLiteral("nota"))),
      item(q.FieldIndex(QStringLiteral("item"))), tasa(q.FieldIndex(QStringLiteral("tasa")))
{}

Fila leo_fila(const TImpQuery &q) { return leo_fila(q, Columnas(q)); }

Fila leo_fila(const TImpQuery &q, const Columnas &c)
{
    Fila f;
    f.clase = q.Field(c.clase).AsInteger();
    f.clave = q.Field(c.clave).AsInteger();
    f.nota = q.Field(c.nota).AsInteger();
    f.item = q.Field(c.item).AsInteger();
    f.importe = Dinero::de_double(q.Field(c.importe).AsFloat());
    // Only classes 2, 4 and 6, and any from 10 up, carry a rate; other rows leave tasa at its
    // default.
    if (f.clase == 2 || f.clase == 4 || f.clase == 6 || f.clase >= 10)
        f.tasa = Dinero::de_double(q.Field(c.tasa).AsFloat());
    return f;
}

// Finds or creates the entry for an invoice key. posiciones_ maps the key to its index in
// facturas_, so a receipt or note row that arrives before its invoice row still gets an entry.
Calculo::Datos &Calculo::datos(int codigo)
{
    const auto p = posiciones_.constFind(codigo);
    if (p != posiciones_.cend())
        return facturas_[size_t(*p)];
    posiciones_.insert(codigo, qsizetype(facturas_.size()));
    Datos &d = facturas_.emplace_back();
    d.codigo = codigo;
    return d;
}

// Marks the entry as backed by an invoice row. A number of 0 makes it proforma.
void Calculo::anoto_factura(int codigo, SumaDinero total, int numero, int cliente)
{
    Datos &d = datos(codigo);
    d.conFactura = true;
    d.total = std::move(total);
    d.proforma = numero == 0;
    d.cliente = cliente;
}

void Calculo::tomo(const Fila &f)
{
    switch (f.clase) {
    case 0:
        // For class 0, nota carries the invoice number and item the client.
        anoto_factura(f.clave, SumaDinero(f.importe), f.nota, f.item);
        break;
    case 1:
        datos(f.clave).cobrado += f.importe;
        break;
    case 2:
        // The rate of the note's first line on the invoice is the one its
        // debit lines charge again with.
        datos(f.clave).notas[f.nota].tomo_linea(f.importe, f.tasa, f.item);
        break;
    case 3:
        // Debit lines are kept by credited note number, with the client from clave and taxed when
        // item is 1.
        debitos_[f.nota] << Debito{f.clave, f.importe, f.item == 1};
        break;
    case 4:
        // By note number, then by invoice key.
        grupos_[f.nota][f.clave].tomo_linea(f.importe, f.tasa, f.item);
        break;
    case 5:
        // Maps each invoice of a debited group to its client.
        clientesGrupo_.insert(f.clave, f.item);
        break;
    case 6:
        // For class 6, item is the note's key and clave its invoice, with 0 for on account.
        reparto_.tomo(f.item, f.nota, f.clave, f.importe, f.tasa);
        break;
    default:
        break;
    }
}

// Classes 0 and 1 add the float straight into SumaDinero without going through Dinero. The other
// classes read a whole Fila.
void Calculo::tomo(const TImpQuery &q, const Columnas &c)
{
    const int clase = q.Field(c.clase).AsInteger();
    switch (clase) {
    case 0:
        anoto_factura(q.Field(c.clave).AsInteger(), SumaDinero().suma(q.Field(c.importe).AsFloat()),
                      q.Field(c.nota).AsInteger(), q.Field(c.item).AsInteger());
        break;
    case 1:
        datos(q.Field(c.clave).AsInteger()).cobrado.suma(q.Field(c.importe).AsFloat());
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        tomo(leo_fila(q, c));
        break;
    default:
        break;
    }
}

QList<Factura> Calculo::facturas() const
{
    QList<Factura> lista;
    lista.reserve(qsizetype(facturas_.size()));
    // The list gets the invoices in key order.
    recorro([&](const Factura &f) { lista << f; });
    return lista;
}

void Calculo::recorro(const std::function<void(const Factura &)> &cada) const
{
    Factura f; // one for every invoice: its amounts keep their room
    recorro([&](const FacturaSumada &s) {
        f.codigo = s.codigo;
        f.cliente = s.cliente;
        s.total.en(f.total);
        s.cobrado.en(f.cobrado);
        s.saldo.en(f.saldo);
        cada(f);
    });
}

// Entries without an invoice row are skipped, and the rest are sorted by key.
void Calculo::recorro(const std::function<void(const FacturaSumada &)> &cada) const
{
    // By key: the rows come in the engine's order.
    std::vector<std::pair<int, const Datos *>> orden;
    orden.reserve(facturas_.size());
    for (const Datos &d : facturas_)
        if (d.conFactura)
            orden.emplace_back(d.codigo, &d);
    std::sort(orden.begin(), orden.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    FacturaSumada f;
    for (const auto &[codigo, d] : orden) {
        f.codigo = codigo;
        f.cliente = d->cliente;
        f.total = d->total;
        f.cobrado = d->cobrado;
        // A proforma owes nothing.
        if (d->proforma) {
            f.saldo = SumaDinero();
        } else if (d->notas.isEmpty()) {
            f.saldo = d->total;
            f.saldo -= d->cobrado;
            f.saldo = f.saldo.redondeado(2);
        } else {
            Dinero s = d->total.valor() - d->cobrado.valor();
            for (auto n = d->notas.cbegin(); n != d->notas.cend(); ++n) {
                // The note is copied because con_reparto changes it and this method is const.
                Nota nota = *n;
                nota.con_reparto(reparto_, n.key(), codigo);
                // Same as saldo: each note's credit net of what its debit lines bring back.
                s -= nota.acreditado - vuelve(*d, n.key());
            }
            f.saldo = SumaDinero(s.redondeado(2));
        }
        cada(f);
    }
}

// Debit lines of the invoice's client (all of them for an invoice without one), shared among the
// client's invoices in the note number's group.
Dinero Calculo::vuelve(const Datos &d, int numeroNota) const
{
    // The debit lines of the invoice's client (any client's for an invoice
    // stored without one), shared among that client's invoices the note
    // number credited.
    const auto debitos = debitos_.constFind(numeroNota);
    if (debitos == debitos_.cend())
        return Dinero();
    QList<LineaDebito> lineas;
    for (const Debito &x : *debitos)
        if (d.cliente <= 0 || x.cliente == d.cliente)
            lineas << LineaDebito{x.importe, x.gravada};
    if (lineas.isEmpty())
        return Dinero();
    QMap<int, Nota> grupo;
    const QMap<int, Nota> todas = grupos_.value(numeroNota);
    for (auto g = todas.cbegin(); g != todas.cend(); ++g) {
        const int cliente = clientesGrupo_.value(g.key());
        // The group is filtered by client as in grupo_de_nota. An invoice missing from
        // clientesGrupo_ reads 0 and counts as having no client.
        if (d.cliente > 0 ? cliente == d.cliente : cliente <= 0)
            grupo.insert(g.key(), *g)->con_reparto(reparto_, numeroNota, g.key());
    }
    // Gives zero when this invoice is not in the filtered group.
    return reparto_debito(grupo, lineas).value(d.codigo);
}

} // namespace saldos_en_bloque
