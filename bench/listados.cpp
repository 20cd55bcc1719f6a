// SPDX-License-Identifier: LicenseRef-Orvelina
// The document listings through the program's own code, on the database of
// the workstation it starts as (as puesto_bench does): the issued documents
// of 2025, the invoices of its last quarter with a balance, the collections
// of 2025 and every client's balance at the end of 2025, in pesos. Each
// listing is timed against its baseline: the best set-based statement for
// the same result, one statement that yields every value the listing's rows
// show (dates, numbers, type names, clients, counts, every amount), run bare
// on the same connection in this process (the connection is excluded on
// both sides) and read by column position. The program's rows are compared
// with the rows the baseline's values give, every text of each row (the
// comparison writes the amounts and dates itself, apart from the program's
// code), and the totals the program reports beside them exactly; a listing
// whose rows differ, or that gives none, stops the run. Beside it, the
// statement of only each row's key and one amount is timed as a figure of
// its own, and its rows are compared as keys and amounts to the cent.
// The baselines read the clients from the invoicing connection (the
// benchmark's workstations name one database for both), take currency signs
// as the program holds them from start-up, and leave paper debit notes and
// annulled withholding receipts out (the generated databases have none; a
// database with them would show in the comparison).
// The program and its baseline run in turns, up to VECES turns while the
// runs stay under ten seconds, which of them goes first alternating, so that
// both see the same load of the machine; the key statement up to VECES times
// while under five seconds.
// Prints per listing
//     NAME MEDIAN_MS BASELINE_MS ROWS RUNS KEYS_BASELINE_MS
//   listados_bench VECES
//
// With --vista, a process of its own so that its peak memory is the
// screen's: with the main window shown, the "Documentos emitidos" screen
// opened over it lists the latest FILAS documents (invoices, receipts and
// credit notes, annulled ones too: the period from the date of the FILAS-th
// latest on; every document when there are fewer) in its list view, as a
// search of the clerk does. Prints the search's time until the list is
// painted, the rows shown, the peak resident memory of the process, and
// then the time of the same rows made without the screen (the query and the
// widget-free rows it shows, for where the time goes):
//     vista_documentos MS ROWS PEAK_RSS_KB MS_SIN_PANTALLA
// An empty list, or one whose rows are not as many as without the screen,
// fails.
//   listados_bench --vista FILAS
//
// The self-check, which shows that the comparison finds a difference: in a
// throw-away home with the program's sample databases (made by ORVELINA
// --demo) and 1,000 invoices (GENERADOR datos), every listing must give the
// rows of its baseline, and each alteration of the program's rows must be
// found: each text of the first row that stands for a document or client
// changed in one character, the last row left out, the total a cent more.
// Prints per listing "autocontrol_listado_NAME: N diferencias halladas";
// ends with 1, telling what was not found, otherwise.
//   listados_bench --autocontrol ORVELINA GENERADOR
#include "app/comandosentrada.h"
#include "app/dialogosstderr.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "billing/reportes.h"
#include "common/error.h"
#include "data/dbconn.h"
#include "data/dialecto.h"
#include "data/sentencias.h"
#include "entry/tlistviewex.h"
#include "listings/tfrmlistadodedocumentosemitidos.h"

#include "corrida.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sys/resource.h>

namespace {

// A listing's row as the key-and-amount statement gives it: its key and the
// amount compared.
struct Clave {
    QString clave;
    double importe = 0;
    bool operator<(const Clave &o) const { return clave < o.clave; }
};

// A row of a baseline: its columns' values, read by position.
using Valores = QList<QVariant>;

// What the program's listing gave: its rows, and the total it reports beside
// them where it has one.
struct Resultado {
    QList<Reportes::Fila> filas;
    Dinero total;
};

// A row as it is compared: its key (empty for separators and total rows) and
// every text it shows.
struct Comparada {
    QString clave;
    QStringList textos;
};

struct Listado {
    const char *nombre;
    std::function<Resultado()> programa; // the program's listing
    // The baseline: one statement that yields every value the listing's rows
    // show; and the first difference between the program's rows and the rows
    // those values give (empty when none).
    QString sql;
    std::function<QString(const Resultado &, const QList<Valores> &)> comparo;
    // The statement of only a key and one amount per row, timed as a figure
    // beside the baseline, and its rows compared with the program's as keys
    // and amounts.
    QString sqlClaves;
    std::function<QList<Clave>(const Resultado &)> claves;
    std::function<QList<Clave>(QSqlQuery &)> leoClaves;
    bool ordenado; // keys compared in their order (else by key)
};

double importe(const QString &texto) { return texto.trimmed().toDouble(); }

double mediana(QList<double> t)
{
    std::sort(t.begin(), t.end());
    const qsizetype n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

// The milliseconds corro takes once.
double una_vez(const std::function<void()> &corro)
{
    QElapsedTimer reloj;
    reloj.start();
    corro();
    return reloj.nsecsElapsed() / 1e6;
}

// Runs corro up to veces times while under five seconds in all; the median.
double tiempo(int veces, const std::function<void()> &corro)
{
    QList<double> tiempos;
    QElapsedTimer total;
    total.start();
    while (tiempos.size() < veces && (tiempos.isEmpty() || total.elapsed() < 5000))
        tiempos << una_vez(corro);
    return mediana(tiempos);
}

// Runs a and b in turns, one of each per turn (which goes first
// alternates), up to veces turns while under ten seconds in all, so that
// both see the same load of the machine; the median of each side.
std::pair<double, double> tiempos_en_pares(int veces, const std::function<void()> &a, const std::function<void()> &b)
{
    QList<double> deA, deB;
    QElapsedTimer total;
    total.start();
    while (deA.size() < veces && (deA.isEmpty() || total.elapsed() < 10000)) {
        if (deA.size() % 2 == 0) {
            deA << una_vez(a);
            deB << una_vez(b);
        } else {
            deB << una_vez(b);
            deA << una_vez(a);
        }
    }
    return {mediana(deA), mediana(deB)};
}

// The first difference between both sides' keys and amounts; empty when none.
QString diferencia(QList<Clave> programa, QList<Clave> base, bool ordenado)
{
    if (!ordenado) {
        std::stable_sort(programa.begin(), programa.end());
        std::stable_sort(base.begin(), base.end());
    }
    if (programa.size() != base.size())
        return QStringLiteral("%1 filas, la base %2").arg(programa.size()).arg(base.size());
    for (qsizetype i = 0; i < programa.size(); ++i)
        if (programa[i].clave != base[i].clave || std::fabs(programa[i].importe - base[i].importe) > 0.011)
            return QStringLiteral("fila %1: %2 %3, la base %4 %5")
                .arg(i)
                .arg(programa[i].clave)
                .arg(programa[i].importe, 0, 'f', 2)
                .arg(base[i].clave)
                .arg(base[i].importe, 0, 'f', 2);
    return QString();
}

// The first difference between the program's rows and the baseline's, every
// text compared; in their order, or by key (keys are then unique).
QString diferencia(QList<Comparada> programa, QList<Comparada> base, bool ordenado)
{
    const auto porClave = [](const Comparada &a, const Comparada &b) { return a.clave < b.clave; };
    if (!ordenado) {
        std::stable_sort(programa.begin(), programa.end(), porClave);
        std::stable_sort(base.begin(), base.end(), porClave);
    }
    const qsizetype n = std::min(programa.size(), base.size());
    for (qsizetype i = 0; i < n; ++i)
        if (programa[i].clave != base[i].clave || programa[i].textos != base[i].textos)
            return QStringLiteral("fila %1: [%2] %3, la base [%4] %5")
                .arg(i)
                .arg(programa[i].clave, programa[i].textos.join(u'|'), base[i].clave, base[i].textos.join(u'|'));
    if (programa.size() != base.size())
        return QStringLiteral("%1 filas, la base %2").arg(programa.size()).arg(base.size());
    return QString();
}

// ---- the values as the listings write them: the conversions of the
// comparison, written here apart from the program's own.

// An exact amount rounded to the cent (half-way cases to the even
// neighbour), "-" only when below zero.
QString texto_importe(const Dinero &d)
{
    const qint64 c = d.a_fijo(2), a = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The same right-aligned in 15 characters.
QString fijo(const Dinero &d) { return texto_importe(d).rightJustified(15); }

// A date column's value as "dd/MM/yyyy" (SQLite gives ISO texts).
QString dma(const QVariant &v)
{
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else if (!v.isNull())
        d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

Dinero de_double(const QVariant &v) { return Dinero::de_double(v.toDouble()); }

// A whole count of 10^-decimales.
Dinero de_fijo(const QVariant &v, int decimales) { return Dinero::de_fijo(v.toLongLong(), decimales); }

// ---- pieces of the baselines' statements. Sums of amounts are taken as
// whole counts of a small unit, so that they are exact on every engine as
// the program's money type is, and the rounding the program does to a value
// (a balance, the VAT of a rate) is done on them half-way to even.

// An amount column as a whole count of 10^-4 (amounts hold at most four
// decimals).
QString diezmilesimos(const QString &columna)
{
    return QStringLiteral("cast(round(%1 * 10000) as bigint)").arg(columna);
}

// A rate as a whole count of 10^-3 (rates hold at most three decimals).
QString milesimos(const QString &tasa) { return QStringLiteral("cast(round((%1) * 1000) as bigint)").arg(tasa); }

// A sum of whole counts, as a whole count (PostgreSQL sums bigints as numeric).
QString suma(const QString &x) { return QStringLiteral("cast(sum(%1) as bigint)").arg(x); }

// x (a column of whole counts of 10^-decimales) in whole cents, half-way
// cases to the even neighbour.
QString centavos(const QString &x, int decimales)
{
    qint64 d = 1;
    for (int i = 2; i < decimales; ++i)
        d *= 10;
    const QString divisor = QString::number(d), a = QStringLiteral("abs(") + x + u')',
                  cociente = u'(' + a + QStringLiteral(" / ") + divisor + u')',
                  resto = QStringLiteral("2 * (") + a + QStringLiteral(" % ") + divisor + u')';
    return QStringLiteral("(case when ") + x + QStringLiteral(" < 0 then -1 else 1 end * (") + cociente +
           QStringLiteral(" + case when ") + resto + QStringLiteral(" > ") + divisor + QStringLiteral(" then 1 when ") +
           resto + QStringLiteral(" < ") + divisor + QStringLiteral(" then 0 else ") + cociente +
           QStringLiteral(" % 2 end))");
}

// The texts of a column joined per key, in the order given, with other
// aggregates of the same rows (their select items, or empty): string_agg on
// PostgreSQL, group_concat over an ordered subquery on SQLite (before 3.44
// it takes no order of its own). Columns clave, texto and the others.
QString junto(Motor motor, const QString &tabla, const QString &donde, const QString &clave, const QString &texto,
              const QString &separador, const QString &orden, const QString &otras = QString())
{
    const QString mas = otras.isEmpty() ? QString() : QStringLiteral(", ") + otras;
    if (motor == Motor::Postgresql)
        return QStringLiteral("select %1 as clave, string_agg(coalesce(%2, ''), '%3' order by %4) as texto%7 from %5 "
                              "where %6 group by %1")
            .arg(clave, texto, separador, orden, tabla, donde, mas);
    return QStringLiteral("select %1 as clave, group_concat(coalesce(%2, ''), '%3') as texto%7 from "
                          "(select * from %5 where %6 order by %1, %4) group by %1")
        .arg(clave, texto, separador, orden, tabla, donde, mas);
}

// A total compared as the program keeps it: exact.
Comparada total_exacto(const Dinero &total) { return {QStringLiteral("total"), {total.texto_exacto()}}; }

QList<Listado> listados(Reportes &r, TImpQuery &q, const QHash<int, QString> &signos)
{
    const QDate desde(2025, 1, 1), trimestre(2025, 10, 1), hasta(2025, 12, 31);
    constexpr int kPesos = 858;
    const QString pesos = QString::number(kPesos);
    const Motor motor = q.motor;
    const QString d = q.fecha_sql(desde), t = q.fecha_sql(trimestre), h = q.fecha_sql(hasta),
                  h1 = q.fecha_sql(hasta.addDays(1));
    const auto vivo = [](const char *alias) {
        return QStringLiteral("(%1.anulado is null or %1.anulado <> 1)").arg(QLatin1String(alias));
    };
    // What live receipts paid and live credit notes credited (with VAT) to
    // the invoice f, dated up to hasta when given.
    const auto cobrado = [&](const QString &hastaSql) {
        return QStringLiteral("coalesce((select sum(i.importe) from TR000047 i join TR000046 r on r.numero = i.numero "
                              "where i.factura = f.codigo and %1%2), 0)")
            .arg(vivo("r"), hastaSql.isEmpty() ? QString() : QStringLiteral(" and r.fecha <= ") + hastaSql);
    };
    const auto acreditado = [&](const QString &hastaSql) {
        return QStringLiteral(
                   "coalesce((select sum(l.importe * (100 + l.TasaIVA) / 100) from TR000052 l join TR000051 n "
                   "on n.codigo = l.numero where l.factura = f.codigo and %1%2), 0)")
            .arg(vivo("n"), hastaSql.isEmpty() ? QString() : QStringLiteral(" and n.fecha <= ") + hastaSql);
    };
    const QString deuda =
        QStringLiteral("f.numero <> 0 and f.formapago = 1 and (f.TipoCFE is null or f.TipoCFE <> '182')");
    // Per invoice, what live receipts paid (x in 10^-4) and what live
    // credit notes credited with their VAT (x in 10^-9), dated up to
    // hastaSql when given; of the invoices of the subquery facturas when
    // given.
    const auto solo = [](const QString &columna, const QString &facturas) {
        return facturas.isEmpty() ? QString() : QStringLiteral(" and ") + columna + QStringLiteral(" in ") + facturas;
    };
    const auto hasta_el = [](const char *alias, const QString &hastaSql) {
        return hastaSql.isEmpty() ? QString()
                                  : QStringLiteral(" and %1.fecha <= ").arg(QLatin1String(alias)) + hastaSql;
    };
    const auto pagos = [&](const QString &facturas, const QString &hastaSql) {
        return QStringLiteral("(select i.factura, %1 as x from TR000047 i join TR000046 r on r.numero = i.numero "
                              "where %2%3%4 group by i.factura)")
            .arg(suma(diezmilesimos(QStringLiteral("i.importe"))), vivo("r"), hasta_el("r", hastaSql),
                 solo(QStringLiteral("i.factura"), facturas));
    };
    // A live note's lines by invoice (0: on account) and rate, each line to
    // the cent (b, in cents), with their share of the note's VAT at the
    // rate (iva, in cents): the VAT of their sum to the cent, and the cents
    // the note's own VAT (to the cent on all its lines at the rate) differs
    // by, one each to the largest remainders (the smallest when taken back),
    // ties to the lower invoice. Columns factura, nota (its key), b, iva.
    const auto repartido = [&](const QString &hastaSql) {
        const QString resto = QStringLiteral("p.e - p.propio * 100000");
        return QStringLiteral(
                   "(select v.factura, v.nota, v.b, v.propio + case when v.falta > 0 and v.mas <= v.falta then 1 "
                   "when v.falta < 0 and v.menos <= -v.falta then -1 else 0 end as iva from "
                   "(select w.factura, w.nota, w.b, w.propio, %1 - w.pnota as falta, w.mas, w.menos from "
                   "(select p.factura, p.nota, p.b, p.t, p.propio, "
                   "cast(sum(p.b) over (partition by p.nota, p.t) as bigint) as bnota, "
                   "cast(sum(p.propio) over (partition by p.nota, p.t) as bigint) as pnota, "
                   "row_number() over (partition by p.nota, p.t order by %2 desc, p.factura) as mas, "
                   "row_number() over (partition by p.nota, p.t order by %2, p.factura) as menos from "
                   "(select q.factura, q.nota, q.t, q.b, q.b * q.t as e, %3 as propio from "
                   "(select coalesce(l.factura, 0) as factura, n.codigo as nota, %4 as t, %5 as b "
                   "from TR000052 l join TR000051 n on n.codigo = l.numero where %6%7 "
                   "group by coalesce(l.factura, 0), n.codigo, l.TasaIVA) q) p) w) v)")
            .arg(centavos(QStringLiteral("w.bnota * w.t"), 7), resto, centavos(QStringLiteral("q.b * q.t"), 7),
                 milesimos(QStringLiteral("l.TasaIVA")), suma(centavos(diezmilesimos(QStringLiteral("l.importe")), 4)),
                 vivo("n"), hasta_el("n", hastaSql));
    };
    // What the live notes took of each invoice: their lines on it with
    // their shares of the notes' VAT, as the notes add their totals.
    const auto creditos = [&](const QString &facturas, const QString &hastaSql) {
        return QStringLiteral("(select r.factura, %1 as x from %2 r where r.factura <> 0%3 group by r.factura)")
            .arg(suma(QStringLiteral("(r.b + r.iva) * 10000000")), repartido(hastaSql),
                 solo(QStringLiteral("r.factura"), facturas));
    };
    // The exact balance in 10^-9 of the invoice f, joined with those as p and a.
    const QString saldo9 = QStringLiteral("(%1 - coalesce(p.x, 0)) * 100000 - coalesce(a.x, 0)")
                               .arg(diezmilesimos(QStringLiteral("f.total")));

    QList<Listado> l;

    // Issued documents: date, number (a proforma's key), kind from the type's
    // name and letter, currency sign, client, total; unordered on equal date
    // and number, so compared by key.
    l << Listado{
        "documentos_emitidos",
        [&r, desde, hasta] {
            Reportes::TotalesEmitidos tot;
            return Resultado{
                r.filas_documentos_emitidos(desde, hasta, 0, 0, QString(), true, true, true, true, false, tot), {}};
        },
        QStringLiteral(
            "select d.codigo, d.TipoCFE, d.fecha, d.numero, d.moneda, d.total, d.anulado, t.nombre, "
            "case when t.tipoDoc = 'C' then 1 else 0 end, "
            "c.nombre from (select codigo, TipoCFE, fecha, numero, moneda, cod_cli, total, anulado from TR000043 "
            "where fecha >= %1 and fecha < %2 "
            "union all select numero, 'R00', fecha, numero, moneda, cod_cli, total, anulado from TR000046 "
            "where fecha >= %1 and fecha < %2 "
            "union all select codigo, TipoCFE, fecha, numero, moneda, cod_cli, total, anulado from TR000051 "
            "where fecha >= %1 and fecha < %2) d "
            "left join DGI00009 t on t.codigo = d.TipoCFE left join iclientes c on c.codigo = d.cod_cli "
            "order by d.fecha desc, d.numero")
            .arg(d, h1),
        [signos](const Resultado &programa, const QList<Valores> &base) {
            QList<Comparada> p, b;
            for (const Reportes::Fila &f : programa.filas)
                p << Comparada{QString::number(f.id.codigo) + u' ' + f.id.tipoCfe, f.textos};
            for (const Valores &v : base) {
                const QString tipo = v[1].toString().trimmed(), nombre = v[7].toString().toUpper();
                const qlonglong numero = v[3].toLongLong();
                QString clase = tipo == u"R00"      ? QStringLiteral("RECIBO")
                                : v[8].toInt() == 1 ? nombre
                                : numero == 0       ? QStringLiteral("PROFORMA - ") + nombre
                                                    : nombre;
                if (v[6].toInt() == 1)
                    clase += QStringLiteral(" (ANULADO)");
                b << Comparada{v[0].toString() + u' ' + tipo,
                               {dma(v[2]), numero == 0 ? v[0].toString() : QString::number(numero), clase,
                                signos.value(v[4].toInt()), v[9].toString(), texto_importe(de_double(v[5]))}};
            }
            return diferencia(p, b, false);
        },
        QStringLiteral(
            "select codigo, TipoCFE, total, fecha, numero from TR000043 where fecha >= %1 and fecha < %2 "
            "union all select numero, '', total, fecha, numero from TR000046 where fecha >= %1 and fecha < %2 "
            "union all select codigo, TipoCFE, total, fecha, numero from TR000051 where fecha >= %1 and fecha < %2 "
            "order by 4 desc, 5")
            .arg(d, h1),
        [](const Resultado &programa) {
            QList<Clave> c;
            for (const Reportes::Fila &f : programa.filas)
                c << Clave{QString::number(f.id.codigo) + u' ' + f.id.tipoCfe, importe(f.textos.value(5))};
            return c;
        },
        [](QSqlQuery &s) {
            QList<Clave> c;
            while (s.next()) {
                QString tipo = s.value(1).toString().trimmed();
                if (tipo.isEmpty())
                    tipo = QStringLiteral("R00");
                c << Clave{s.value(0).toString() + u' ' + tipo, s.value(2).toDouble()};
            }
            return c;
        },
        false};

    // Invoices of the last quarter owing more than 0.50: number, type name,
    // date, client, addenda, concepts, exempt and taxed subtotals, subtotal,
    // VAT, total, credited, paid, balance; then a separator and the totals.
    // The VAT is each rate's sum to the cent; a taxed line stored without
    // its rate takes its indicator's at the invoice's date (else the dated
    // VAT rate, else the basic indicator's).
    {
        // The invoices of the period (alias f), their keys and their dates.
        const QString periodo = vivo("f") +
                                QStringLiteral(" and f.numero <> 0 and (f.TipoCFE is null or f.TipoCFE <> '182') "
                                               "and f.fecha >= ") +
                                t + QStringLiteral(" and f.fecha < ") + h1 + QStringLiteral(" and f.moneda = ") + pesos;
        const QString facturas = QStringLiteral("(select f.codigo from TR000043 f where ") + periodo + u')';
        const QString dias = QStringLiteral("(select distinct f.fecha from TR000043 f where ") + periodo + u')';
        // The rates a taxed line stored without its own falls back to, at
        // each date of the period: each indicator's (ti), and the dated VAT
        // rate or else the basic indicator's (tv); found once per date, and
        // kept apart from the lines (distinct) so that SQLite does not look
        // them up again for each line. The lines are read from the period's
        // invoices (SQLite takes the order of a cross join as written).
        const QString dia = motor == Motor::Postgresql ? QStringLiteral("to_char(d.fecha, 'YYYYMMDD')")
                                                       : QStringLiteral("strftime('%Y%m%d', d.fecha)");
        const auto tasa_indicador = [&](const QString &codigo) {
            return QStringLiteral("(select g.tasa from DGI00013 g where g.codigo = ") + codigo +
                   QStringLiteral(" and g.desde <= ") + dia + QStringLiteral(" and g.hasta >= ") + dia +
                   QStringLiteral(" order by g.desde limit 1)");
        };
        const QString ti = QStringLiteral("(select d.fecha as dia, k.codigo as indicador, ") +
                           tasa_indicador(QStringLiteral("k.codigo")) + QStringLiteral(" as tasa from ") + dias +
                           QStringLiteral(" d cross join (select distinct codigo from DGI00013) k)");
        const QString tv =
            QStringLiteral("(select distinct d.fecha as dia, coalesce(nullif((select x.valor from TR000064 x "
                           "where x.impuesto = 'IVA' and x.hasta >= ") +
            dia + QStringLiteral(" order by x.hasta limit 1), 0), ") + tasa_indicador(QStringLiteral("3")) +
            QStringLiteral(") as tasa from ") + dias + QStringLiteral(" d)");
        const QString indicador = QStringLiteral("coalesce(l.ivaIndicador, 0)");
        const QString tasa = QStringLiteral("case when l.TasaIVA <> 0 then l.TasaIVA else coalesce(case when ") +
                             indicador + QStringLiteral(" <> 1 then nullif(ti.tasa, 0) end, case when ") + indicador +
                             QStringLiteral(" < 2 then tv.tasa end, 0) end");
        const QString sql =
            QStringLiteral("select y.codigo, y.numero, t.nombre, y.fecha, coalesce(nullif(c.nombre, ''), y.cliente), "
                           "ad.texto, ls.texto, ls.exento, ls.subtotal, v.iva, y.total, y.pagado, y.saldo from "
                           "(select x.*, %1 as saldo from (select f.codigo, f.numero, f.TipoCFE, f.fecha, f.cod_cli, "
                           "f.cliente, f.total, coalesce(p.x, 0) as pagado, %2 as s9 from TR000043 f "
                           "left join %3 p on p.factura = f.codigo left join %4 a on a.factura = f.codigo "
                           "where %5) x) y ")
                .arg(centavos(QStringLiteral("x.s9"), 9), saldo9, pagos(facturas, QString()),
                     creditos(facturas, QString()), periodo) +
            QStringLiteral("left join DGI00009 t on t.codigo = y.TipoCFE left join iclientes c on c.codigo = y.cod_cli "
                           "left join (") +
            junto(motor, QStringLiteral("TR000044"), QStringLiteral("numero in ") + facturas, QStringLiteral("numero"),
                  QStringLiteral("concepto"), QStringLiteral(", "), QStringLiteral("item"),
                  suma(diezmilesimos(QStringLiteral("importe"))) + QStringLiteral(" as subtotal, ") +
                      suma(QStringLiteral("case when iva = 1 then 0 else ") + diezmilesimos(QStringLiteral("importe")) +
                           QStringLiteral(" end")) +
                      QStringLiteral(" as exento")) +
            QStringLiteral(") ls on ls.clave = y.codigo "
                           "left join (select vg.numero, %1 as iva from (select vt.numero, %2 * vt.tasa as v9 from "
                           "(select l.numero, %3 as m, %4 as tasa from TR000043 f cross join TR000044 l "
                           "left join %5 ti on ti.dia = f.fecha and ti.indicador = %6 "
                           "left join %7 tv on tv.dia = f.fecha where l.numero = f.codigo and l.iva = 1 and %8) vt "
                           "group by vt.numero, vt.tasa) vg group by vg.numero) v on v.numero = y.codigo ")
                .arg(suma(centavos(QStringLiteral("vg.v9"), 9)), suma(QStringLiteral("vt.m")),
                     diezmilesimos(QStringLiteral("l.importe")), milesimos(tasa), ti, indicador, tv, periodo) +
            QStringLiteral("left join (") +
            junto(motor, QStringLiteral("TR000065"), QStringLiteral("tipo = 'F' and codigo in ") + facturas,
                  QStringLiteral("codigo"), QStringLiteral("texto"), QStringLiteral(" "), QStringLiteral("orden")) +
            QStringLiteral(") ad on ad.clave = y.codigo where y.saldo > 50 order by y.fecha, y.numero, y.codigo");
        l << Listado{"facturas_con_saldo",
                     [&r, trimestre, hasta] {
                         return Resultado{r.filas_facturas_emitidas(trimestre, hasta, QDate(), 0, kPesos, true), {}};
                     },
                     sql,
                     [](const Resultado &programa, const QList<Valores> &base) {
                         QList<Comparada> p, b;
                         for (const Reportes::Fila &f : programa.filas)
                             p << Comparada{f.id.codigo ? QString::number(f.id.codigo) : QString(), f.textos};
                         QList<Dinero> sumas(8);
                         for (const Valores &v : base) {
                             const Dinero exento = de_fijo(v[7], 4), subtotal = de_fijo(v[8], 4),
                                          total = de_double(v[10]), pagado = de_fijo(v[11], 4),
                                          saldo = de_fijo(v[12], 2);
                             const QList<Dinero> importes{exento, subtotal - exento,      subtotal, de_fijo(v[9], 2),
                                                          total,  total - pagado - saldo, pagado,   saldo};
                             Comparada c{v[0].toString(),
                                         {v[1].toString(), v[2].toString(), dma(v[3]), v[4].toString(), v[5].toString(),
                                          v[6].toString()}};
                             for (qsizetype i = 0; i < importes.size(); ++i) {
                                 c.textos << fijo(importes[i]);
                                 sumas[i] += importes[i];
                             }
                             b << c;
                         }
                         const QString raya = QStringLiteral("----");
                         b << Comparada{QString(), QStringList(15, raya)};
                         Comparada totales{QString(), {QStringLiteral("TOTAL"), raya, raya, raya, raya, raya}};
                         for (const Dinero &s : std::as_const(sumas))
                             totales.textos << fijo(s);
                         b << totales;
                         return diferencia(p, b, true);
                     },
                     QStringLiteral("select codigo, saldo from (select f.codigo, f.fecha, f.numero, "
                                    "round(cast(f.total - %1 - %2 as numeric), 2) as saldo "
                                    "from TR000043 f where %3 and f.numero <> 0 and f.fecha >= %4 and f.fecha < %5 "
                                    "and f.moneda = %6) x where saldo > 0.5 order by fecha, numero, codigo")
                         .arg(cobrado(QString()), acreditado(QString()), vivo("f"), t, h1, pesos),
                     [](const Resultado &programa) {
                         QList<Clave> c;
                         for (const Reportes::Fila &f : programa.filas)
                             if (f.id.codigo)
                                 c << Clave{QString::number(f.id.codigo), importe(f.textos.value(13))};
                         return c;
                     },
                     [](QSqlQuery &s) {
                         QList<Clave> c;
                         while (s.next())
                             c << Clave{s.value(0).toString(), s.value(1).toDouble()};
                         return c;
                     },
                     true};
    }

    // Collections of the year: per live receipt its date, number, client and
    // total, a row per line (concept, amount), a separator; and their sum.
    l << Listado{
        "cobranza",
        [&r, desde, hasta] {
            Resultado x;
            x.filas = r.filas_cobranza_del_periodo(desde, hasta, kPesos, x.total);
            return x;
        },
        QStringLiteral("select r.numero, r.fecha, coalesce(nullif(c.nombre, ''), r.cliente), r.total, i.numero, "
                       "i.concepto, i.importe from TR000046 r left join TR000047 i on i.numero = r.numero "
                       "left join iclientes c on c.codigo = r.cod_cli where r.fecha >= %1 and r.fecha < %2 "
                       "and r.moneda = %3 and %4 order by r.numero, i.item")
            .arg(d, h1, pesos, vivo("r")),
        [](const Resultado &programa, const QList<Valores> &base) {
            QList<Comparada> p, b;
            for (const Reportes::Fila &f : programa.filas)
                p << Comparada{f.id.codigo ? QString::number(f.id.codigo) : QString(), f.textos};
            p << total_exacto(programa.total);
            const QStringList raya{QString(24, u'-')};
            Dinero total;
            QString anterior;
            for (const Valores &v : base) {
                const QString numero = v[0].toString();
                if (numero != anterior) {
                    if (!anterior.isEmpty())
                        b << Comparada{QString(), raya};
                    anterior = numero;
                    total += de_double(v[3]);
                    b << Comparada{numero,
                                   {dma(v[1]), numero, v[2].toString(), QString(), QString(), fijo(de_double(v[3]))}};
                }
                if (!v[4].isNull())
                    b << Comparada{
                        numero, {QString(), QString(), QString(), v[5].toString(), fijo(de_double(v[6])), QString()}};
            }
            if (!anterior.isEmpty())
                b << Comparada{QString(), raya};
            b << total_exacto(total);
            return diferencia(p, b, true);
        },
        QStringLiteral(
            "select r.numero, r.total, i.importe, i.item from TR000046 r left join TR000047 i on i.numero = r.numero "
            "where r.fecha >= %1 and r.fecha < %2 and r.moneda = %3 and %4 order by r.numero, i.item")
            .arg(d, h1, pesos, vivo("r")),
        [](const Resultado &programa) {
            QList<Clave> c;
            for (const Reportes::Fila &f : programa.filas)
                if (f.id.codigo)
                    c << (f.textos.value(3).isEmpty() ? Clave{QString::number(f.id.codigo), importe(f.textos.value(5))}
                                                      : Clave{QString::number(f.id.codigo) + QStringLiteral(" linea"),
                                                              importe(f.textos.value(4))});
            return c;
        },
        [](QSqlQuery &s) {
            QList<Clave> c;
            int anterior = 0;
            while (s.next()) {
                const int numero = s.value(0).toInt();
                if (numero != anterior)
                    c << Clave{QString::number(numero), s.value(1).toDouble()};
                anterior = numero;
                if (!s.value(3).isNull())
                    c << Clave{QString::number(numero) + QStringLiteral(" linea"), s.value(2).toDouble()};
            }
            return c;
        },
        true};

    // Client balances at the end of the year: name, address, telephone,
    // counts of invoices, credit notes and receipts, balance (each invoice's
    // to the cent, less what was applied on account); those owing 1 or more,
    // by name; and their sum. Compared by client: equal names have no order.
    {
        const auto cuenta = [&](const char *tabla, const char *alias) {
            return QStringLiteral("(select %2.cod_cli, count(*) as n from %1 %2 where %2.fecha < %3 and %2.moneda = %4 "
                                  "and %5 group by %2.cod_cli)")
                .arg(QLatin1String(tabla), QLatin1String(alias), h1, pesos, vivo(alias));
        };
        const QString sql =
            QStringLiteral("select * from (select c.codigo, c.nombre, c.direccion, c.telefono, "
                           "coalesce(sf.n, 0) as facturas, coalesce(nn.n, 0) as notas, coalesce(nr.n, 0) as recibos, "
                           "coalesce(sf.saldo, 0) * 10000000 - coalesce(ac.x, 0) as saldo from iclientes c "
                           "join (select distinct %1 as cod_cli from TR000043 f where f.moneda = %2 and f.saldo > 0.1 "
                           "and %3 and %4 union select r.cod_cli from TR000046 r where r.moneda = %2 and r.fecha >= %5 "
                           "and %6 union select n.cod_cli from TR000051 n where n.moneda = %2 and n.fecha >= %5 "
                           "and %7) d on d.cod_cli = c.codigo ")
                .arg(dialecto::sin_indice(motor, QStringLiteral("f.cod_cli")), pesos, vivo("f"), deuda, h1, vivo("r"),
                     vivo("n")) +
            QStringLiteral("left join (select s.cod_cli, count(*) as n, %1 as saldo from (select f.cod_cli, %2 as s9 "
                           "from TR000043 f left join %3 p on p.factura = f.codigo left join %4 a on a.factura = "
                           "f.codigo where f.moneda = %5 and f.fecha < %6 and %7 and %8) s group by s.cod_cli) sf "
                           "on sf.cod_cli = c.codigo ")
                .arg(suma(centavos(QStringLiteral("s.s9"), 9)), saldo9, pagos(QString(), h), creditos(QString(), h),
                     pesos, h1, vivo("f"), deuda) +
            QStringLiteral("left join (select u.cod_cli, %1 as x from (select r.cod_cli, %2 * 100000 as x "
                           "from TR000047 i join TR000046 r on r.numero = i.numero where (i.factura = 0 or i.factura "
                           "is null) and r.moneda = %3 and %4 and r.fecha <= %5 "
                           "union all select n.cod_cli, (a.b + a.iva) * 10000000 from %6 a join TR000051 n "
                           "on n.codigo = a.nota where a.factura = 0 and n.moneda = %3) u "
                           "group by u.cod_cli) ac on ac.cod_cli = c.codigo ")
                .arg(suma(QStringLiteral("u.x")), diezmilesimos(QStringLiteral("i.importe")), pesos, vivo("r"), h,
                     repartido(h)) +
            QStringLiteral("left join ") + cuenta("TR000046", "r") +
            QStringLiteral(" nr on nr.cod_cli = c.codigo left join ") + cuenta("TR000051", "n") +
            QStringLiteral(" nn on nn.cod_cli = c.codigo) x where x.saldo >= 1000000000 order by x.nombre");
        l << Listado{
            "saldos_de_clientes",
            [&r, hasta] {
                Resultado x;
                x.filas = r.filas_saldo_cliente(hasta, kPesos, false, 0, x.total).value_or(QList<Reportes::Fila>());
                return x;
            },
            sql,
            [](const Resultado &programa, const QList<Valores> &base) {
                QList<Comparada> p, b;
                for (const Reportes::Fila &f : programa.filas)
                    p << Comparada{QString::number(f.id.codigo), f.textos};
                p << total_exacto(programa.total);
                Dinero total;
                for (const Valores &v : base) {
                    const Dinero saldo = de_fijo(v[7], 9);
                    total += saldo;
                    b << Comparada{v[0].toString(),
                                   {v[1].toString(), v[2].toString(), v[3].toString(), v[4].toString(), v[5].toString(),
                                    v[6].toString(), fijo(saldo)}};
                }
                b << total_exacto(total);
                return diferencia(p, b, false);
            },
            QStringLiteral(
                "with cl as (select distinct f.cod_cli from TR000043 f where f.moneda = %1 and f.saldo > 0.1 and %2 and %3 "
                "union select r.cod_cli from TR000046 r where r.moneda = %1 and r.fecha >= %4 and %5 "
                "union select n.cod_cli from TR000051 n where n.moneda = %1 and n.fecha >= %4 and %7), "
                "p as (select i.factura, sum(i.importe) as x from TR000047 i join TR000046 r on r.numero = i.numero "
                "where %5 and r.fecha <= %6 group by i.factura), "
                "a as (select g.factura, sum(g.b + round(cast(g.b * g.t / 100 as numeric), 2)) as x from "
                "(select l.factura, n.numero, l.TasaIVA as t, sum(round(cast(l.importe as numeric), 2)) as b "
                "from TR000052 l join TR000051 n on n.codigo = l.numero where %7 and n.fecha <= %6 "
                "group by l.factura, n.numero, l.TasaIVA) g group by g.factura), "
                "fs as (select f.cod_cli, sum(round(cast(f.total - coalesce(p.x, 0) - coalesce(a.x, 0) as numeric), 2)) as saldo "
                "from TR000043 f join cl on cl.cod_cli = f.cod_cli left join p on p.factura = f.codigo "
                "left join a on a.factura = f.codigo where f.moneda = %1 and f.fecha < %4 and %2 and %3 group by f.cod_cli), "
                "ac as (select cod_cli, sum(x) as x from (select r.cod_cli, i.importe as x from TR000047 i join TR000046 r "
                "on r.numero = i.numero where (i.factura = 0 or i.factura is null) and r.moneda = %1 and %5 and r.fecha <= %6 "
                "union all select n.cod_cli, l.importe * (100 + l.TasaIVA) / 100 from TR000052 l join TR000051 n "
                "on n.codigo = l.numero where (l.factura = 0 or l.factura is null) and n.moneda = %1 and %7 and n.fecha <= %6) u "
                "group by cod_cli) "
                "select c.codigo, coalesce(fs.saldo, 0) - coalesce(ac.x, 0) from IClientes c join cl on cl.cod_cli = c.codigo "
                "left join fs on fs.cod_cli = c.codigo left join ac on ac.cod_cli = c.codigo")
                .arg(pesos, vivo("f"), deuda, h1, vivo("r"), h, vivo("n")),
            [](const Resultado &programa) {
                QList<Clave> c;
                for (const Reportes::Fila &f : programa.filas)
                    c << Clave{QString::number(f.id.codigo), importe(f.textos.value(6))};
                return c;
            },
            [](QSqlQuery &s) {
                QList<Clave> c;
                while (s.next())
                    if (s.value(1).toDouble() >= 1 - 1e-9)
                        c << Clave{s.value(0).toString(), s.value(1).toDouble()};
                return c;
            },
            false};
    }
    return l;
}

// The currency signs by code, as the program holds them from start-up (the
// currencies live in the customs reference database).
QHash<int, QString> signos_de_monedas(DBConn *aduana)
{
    QHash<int, QString> signos;
    QSqlQuery s(QSqlDatabase::database(aduana->connectionName()));
    if (!s.exec(QStringLiteral("select codigo, signo from D0000010")))
        throw EOrvError(QStringLiteral("las monedas: ") + s.lastError().text());
    while (s.next())
        if (!signos.contains(s.value(0).toInt()))
            signos.insert(s.value(0).toInt(), s.value(1).toString());
    return signos;
}

// Runs a statement and reads its rows; false (and the engine's message on
// the standard error stream) when it fails.
template <typename Leo>
bool corro_sql(QSqlDatabase &base, const char *nombre, const QString &sql, Leo leo)
{
    QSqlQuery s(base);
    s.setForwardOnly(true);
    if (!s.exec(sql)) {
        QTextStream(stderr) << nombre << ": " << s.lastError().text() << Qt::endl;
        return false;
    }
    leo(s);
    return true;
}

// Reads the baseline's rows, every column by position.
void leo_valores(QSqlQuery &s, QList<Valores> &filas)
{
    filas.clear();
    const int columnas = s.record().count();
    while (s.next()) {
        Valores v;
        v.reserve(columnas);
        for (int i = 0; i < columnas; ++i)
            v << s.value(i);
        filas << std::move(v);
    }
}

int mido(ObjetosGlobales &og, int veces)
{
    Reportes &r = *og.reportes;
    TImpQuery q(og.fact);
    QSqlDatabase base = QSqlDatabase::database(og.fact->connectionName());
    QTextStream salida(stdout);
    for (const Listado &l : listados(r, q, signos_de_monedas(og.aduana))) {
        Resultado programa;
        bool bien = true;
        QList<Valores> filas;
        const auto [ms, msBase] = tiempos_en_pares(
            veces, [&] { programa = l.programa(); },
            [&] { bien = bien && corro_sql(base, l.nombre, l.sql, [&](QSqlQuery &s) { leo_valores(s, filas); }); });
        QList<Clave> claves;
        const double msClaves = tiempo(veces, [&] {
            bien = bien && corro_sql(base, l.nombre, l.sqlClaves, [&](QSqlQuery &s) { claves = l.leoClaves(s); });
        });
        if (!bien)
            return 1;
        if (programa.filas.isEmpty()) {
            QTextStream(stderr) << "el listado " << l.nombre << " no dio filas: no mide nada" << Qt::endl;
            return 1;
        }
        const QList<Clave> deLasFilas = l.claves(programa); // the rows that stand for a document or client
        for (const QString &dif : {l.comparo(programa, filas), diferencia(deLasFilas, claves, l.ordenado)})
            if (!dif.isEmpty()) {
                QTextStream(stderr) << "el listado " << l.nombre << " no da las filas de su SQL: " << dif << Qt::endl;
                return 1;
            }
        salida << l.nombre << ' ' << QString::number(ms, 'f', 1) << ' ' << QString::number(msBase, 'f', 1) << ' '
               << deLasFilas.size() << ' ' << veces << ' ' << QString::number(msClaves, 'f', 1) << Qt::endl;
    }
    return 0;
}

// ---- the self-check

// The text with its last character changed (a digit to the next one, a
// letter to the next letter); "x" for an empty one.
QString otro_texto(const QString &t)
{
    if (t.isEmpty())
        return QStringLiteral("x");
    QString x = t;
    const QChar c = x.back();
    x.back() = c.isDigit() ? QChar(u'0' + (c.digitValue() + 1) % 10)
               : c == u'z' ? QChar(u'a')
               : c == u'Z' ? QChar(u'A')
                           : QChar(c.unicode() + 1);
    return x;
}

// The program's listing altered as a fault would: each text of its first
// row that stands for a document or client, one at a time; without its last
// row; and, where it reports a total, the total a cent more.
QList<std::pair<QString, Resultado>> alteraciones(const Resultado &r)
{
    QList<std::pair<QString, Resultado>> a;
    const auto fila =
        std::find_if(r.filas.cbegin(), r.filas.cend(), [](const Reportes::Fila &f) { return f.id.codigo; });
    if (fila != r.filas.cend()) {
        const qsizetype i = fila - r.filas.cbegin();
        for (qsizetype c = 0; c < fila->textos.size(); ++c) {
            Resultado x = r;
            x.filas[i].textos[c] = otro_texto(x.filas[i].textos[c]);
            a << std::pair{QStringLiteral("el texto %1 de la fila %2 cambiado").arg(c).arg(i), x};
        }
    }
    if (!r.filas.isEmpty()) {
        Resultado x = r;
        x.filas.removeLast();
        a << std::pair{QStringLiteral("sin la ultima fila"), x};
    }
    if (!r.total.es_cero()) {
        Resultado x = r;
        x.total += Dinero::de_fijo(1, 2);
        a << std::pair{QStringLiteral("el total un centesimo mas"), x};
    }
    return a;
}

// On the workstation's database: every listing gives the rows of its
// baseline, and every alteration of them is found as a difference.
int alteraciones_halladas(ObjetosGlobales &og)
{
    TImpQuery q(og.fact);
    QSqlDatabase base = QSqlDatabase::database(og.fact->connectionName());
    for (const Listado &l : listados(*og.reportes, q, signos_de_monedas(og.aduana))) {
        const Resultado programa = l.programa();
        QList<Valores> filas;
        if (!corro_sql(base, l.nombre, l.sql, [&](QSqlQuery &s) { leo_valores(s, filas); }))
            return 1;
        if (programa.filas.isEmpty() || filas.isEmpty()) {
            QTextStream(stderr) << "el listado " << l.nombre << " no dio filas" << Qt::endl;
            return 1;
        }
        if (const QString dif = l.comparo(programa, filas); !dif.isEmpty()) {
            QTextStream(stderr) << "el listado " << l.nombre << " no da las filas de su SQL: " << dif << Qt::endl;
            return 1;
        }
        const auto cambios = alteraciones(programa);
        for (const auto &[que, alterado] : cambios)
            if (l.comparo(alterado, filas).isEmpty()) {
                QTextStream(stderr) << "el listado " << l.nombre << " no nota una diferencia: " << que << Qt::endl;
                return 1;
            }
        QTextStream(stdout) << "autocontrol_listado_" << l.nombre << ": " << cambios.size() << " diferencias halladas"
                            << Qt::endl;
    }
    return 0;
}

// In a throw-away home: the program's sample databases (ORVELINA --demo)
// with 1,000 generated invoices (GENERADOR), and this program run there as
// a workstation to find the alterations.
int autocontrol(const QString &orvelina, const QString &generador)
{
    const auto falla = [](const QString &motivo, const Corrida &c = {}) {
        QTextStream(stderr) << "autocontrol: " << motivo << Qt::endl << c.errores.right(4000) << Qt::endl;
        return 1;
    };
    QTemporaryDir dir;
    if (!dir.isValid())
        return falla(QStringLiteral("no hay carpeta temporal"));
    const QString origen = dir.filePath(QStringLiteral("origen"));
    Corrida c;
    const QString demo = entorno_demo(origen, orvelina, c);
    if (demo.isEmpty())
        return falla(QStringLiteral("no se hizo el entorno de ejemplo"), c);
    c = corro_en(origen, generador, {QStringLiteral("datos"), QStringLiteral("1000"), QStringLiteral("20240502")},
                 {{QStringLiteral("ODBCINI"), demo + QStringLiteral("/odbc.ini")}});
    if (!c.termino || c.codigo != 0)
        return falla(QStringLiteral("no se generaron los datos"), c);
    const QString h = dir.filePath(QStringLiteral("puesto"));
    QDir().mkpath(h);
    QFile odbc(h + QStringLiteral("/.odbc.ini"));
    if (!odbc.open(QIODevice::WriteOnly))
        return falla(QStringLiteral("no se escribió el .odbc.ini del puesto"));
    odbc.write(QStringLiteral("[ODBC Data Sources]\nMIC=SQLite3\ndna=SQLite3\n\n[MIC]\nDriver=SQLite3\n"
                              "Database=%1/mic.sqlite\n\n[dna]\nDriver=SQLite3\nDatabase=%1/dna.sqlite\n")
                   .arg(demo)
                   .toUtf8());
    odbc.close();
    c = corro_en(h, QCoreApplication::applicationFilePath(), {QStringLiteral("--alteraciones")});
    QTextStream(stdout) << c.salida;
    if (!c.termino || c.codigo != 0)
        return falla(QStringLiteral("los listados no dan las filas de su SQL, o una diferencia no se notó"), c);
    return 0;
}

// The latest filas documents shown by the issued-documents screen over the
// main window.
int vista(ObjetosGlobales &og, TPrincipal &principal, int filas)
{
    QDate desde(2000, 1, 1);
    {
        TImpQuery q(og.fact);
        if (sql::abro(q, {QStringLiteral(
                              "select fecha from (select fecha from TR000043 union all select fecha from TR000046"),
                          QStringLiteral("union all select fecha from TR000051) d order by fecha desc"),
                          QStringLiteral("limit 1 offset ") + QString::number(filas - 1)}))
            desde = q.FieldByName(QStringLiteral("fecha")).AsDate();
        q.Close();
    }
    const ObjetosEntrada o = objetos_entrada(og);
    TfrmListadoDeDocumentosEmitidos f(o, &principal);
    f.FormCreate();
    f.txtDesde->setFecha(desde);
    f.txtHasta->setFecha(QDate(2099, 12, 31));
    f.chkVerAnulados->setChecked(true);
    f.show();
    QApplication::processEvents();
    QElapsedTimer reloj;
    reloj.start();
    f.btnBuscarClick();
    f.repaint();
    QApplication::processEvents();
    const double ms = reloj.nsecsElapsed() / 1e6;
    const int mostradas = f.lstDocumentos->topLevelItemCount();
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    if (mostradas == 0) {
        QTextStream(stderr) << "la lista de documentos emitidos quedo vacia (desde " << desde.toString(Qt::ISODate)
                            << ')' << Qt::endl;
        return 1;
    }

    reloj.start();
    ListadoEmitidos sinPantalla(*o.reportes, *o.tipos, *o.monedas);
    emitidos::documentos docs;
    TTotales totales;
    sinPantalla.busco(docs, f.filtro());
    const qsizetype filasSin = sinPantalla.filas(docs, f.filtro(), totales).size();
    const double msSin = reloj.nsecsElapsed() / 1e6;
    if (filasSin != mostradas) {
        QTextStream(stderr) << "la pantalla mostro " << mostradas << " documentos, sin ella son " << filasSin
                            << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "vista_documentos " << QString::number(ms, 'f', 1) << ' ' << mostradas << ' '
                        << uso.ru_maxrss << ' ' << QString::number(msSin, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == u"--autocontrol") {
        if (args.size() != 3) {
            QTextStream(stderr) << "uso: listados_bench --autocontrol ORVELINA GENERADOR" << Qt::endl;
            return 2;
        }
        return autocontrol(args.at(1), args.at(2));
    }
    const bool alterando = args == QStringList{QStringLiteral("--alteraciones")};
    const bool conVista = args.value(0) == u"--vista";
    if (conVista)
        args.removeFirst();
    if (!alterando && (args.size() != 1 || args.at(0).toInt() <= 0)) {
        QTextStream(stderr) << "uso: listados_bench VECES | listados_bench --vista FILAS" << Qt::endl;
        return 2;
    }
    static DialogosStderr dialogos;
    orv::setDialogs(&dialogos);
    TPrincipal principal;
    Tt t;
    if (const auto fin = t.FormCreate({}))
        return *fin;
    try {
        crear_objetos_de_la_primera_activacion(*t.objetos());
        if (alterando)
            return alteraciones_halladas(*t.objetos());
        principal.setObjetos(t.objetos());
        principal.showMaximized();
        QApplication::processEvents();
        return conVista ? vista(*t.objetos(), principal, args.at(0).toInt()) : mido(*t.objetos(), args.at(0).toInt());
    } catch (const std::exception &e) {
        QTextStream(stderr) << exceptionText(e) << Qt::endl;
        return 1;
    }
}
