// SPDX-License-Identifier: LicenseRef-Orvelina
// The document listings through the program's own code, on the database of
// the workstation it starts as (as puesto_bench does): the issued documents
// of 2025, the invoices of its last quarter with a balance, the collections
// of 2025 and every client's balance at the end of 2025, in pesos. Each
// listing is timed against its baseline: the best set-based statement for
// the same result, run bare on the same connection in this process (the
// connection is excluded on both sides) and read by column position. The
// baseline's rows are compared with the program's (their keys, and their
// amounts to the cent); a listing whose rows differ, or that gives none,
// stops the run. The baselines leave paper debit notes out (the generated
// databases have none; a database with them would show in the comparison).
// Each side runs up to VECES times while the runs stay under five seconds.
// Prints per listing
//     NAME MEDIAN_MS BASELINE_MS ROWS RUNS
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
#include "app/comandosentrada.h"
#include "app/dialogosstderr.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "billing/reportes.h"
#include "common/error.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "entry/tlistviewex.h"
#include "listings/tfrmlistadodedocumentosemitidos.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sys/resource.h>

namespace {

// A listing's row as both sides give it: its key and the amount compared.
struct Clave {
    QString clave;
    double importe = 0;
    bool operator<(const Clave &o) const { return clave < o.clave; }
};

struct Listado {
    const char *nombre;
    std::function<QList<Clave>()> programa;       // the program's rows
    QString sql;                                  // the baseline
    std::function<QList<Clave>(QSqlQuery &)> leo; // the baseline's rows
    bool ordenado;                                // rows compared in their order (else by key)
};

double importe(const QString &texto) { return texto.trimmed().toDouble(); }

double mediana(QList<double> t)
{
    std::sort(t.begin(), t.end());
    const qsizetype n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

// Runs corro up to veces times while under five seconds in all; the median.
double tiempo(int veces, const std::function<void()> &corro)
{
    QList<double> tiempos;
    QElapsedTimer total;
    total.start();
    while (tiempos.size() < veces && (tiempos.isEmpty() || total.elapsed() < 5000)) {
        QElapsedTimer reloj;
        reloj.start();
        corro();
        tiempos << reloj.nsecsElapsed() / 1e6;
    }
    return mediana(tiempos);
}

// The first difference between both sides' rows; empty when none.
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

QList<Listado> listados(Reportes &r, TImpQuery &q)
{
    const QDate desde(2025, 1, 1), trimestre(2025, 10, 1), hasta(2025, 12, 31);
    constexpr int kPesos = 858;
    const QString pesos = QString::number(kPesos);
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

    QList<Listado> l;
    l << Listado{
        "documentos_emitidos",
        [&r, desde, hasta] {
            Reportes::TotalesEmitidos tot;
            QList<Clave> c;
            for (const Reportes::Fila &f :
                 r.filas_documentos_emitidos(desde, hasta, 0, 0, QString(), true, true, true, true, false, tot))
                c << Clave{QString::number(f.id.codigo) + u' ' + f.id.tipoCfe, importe(f.textos.value(5))};
            return c;
        },
        QStringLiteral(
            "select codigo, TipoCFE, total, fecha, numero from TR000043 where fecha >= %1 and fecha < %2 "
            "union all select numero, '', total, fecha, numero from TR000046 where fecha >= %1 and fecha < %2 "
            "union all select codigo, TipoCFE, total, fecha, numero from TR000051 where fecha >= %1 and fecha < %2 "
            "order by 4 desc, 5")
            .arg(d, h1),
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
    l << Listado{
        "facturas_con_saldo",
        [&r, trimestre, hasta] {
            QList<Clave> c;
            for (const Reportes::Fila &f : r.filas_facturas_emitidas(trimestre, hasta, QDate(), 0, kPesos, true))
                if (f.id.codigo)
                    c << Clave{QString::number(f.id.codigo), importe(f.textos.value(13))};
            return c;
        },
        QStringLiteral(
            "select codigo, saldo from (select f.codigo, f.fecha, f.numero, round(cast(f.total - %1 - %2 as numeric), 2) as saldo "
            "from TR000043 f where %3 and f.numero <> 0 and f.fecha >= %4 and f.fecha < %5 and f.moneda = %6) x "
            "where saldo > 0.5 order by fecha, numero, codigo")
            .arg(cobrado(QString()), acreditado(QString()), vivo("f"), t, h1, pesos),
        [](QSqlQuery &s) {
            QList<Clave> c;
            while (s.next())
                c << Clave{s.value(0).toString(), s.value(1).toDouble()};
            return c;
        },
        true};
    l << Listado{
        "cobranza",
        [&r, desde, hasta] {
            Dinero total;
            QList<Clave> c;
            for (const Reportes::Fila &f : r.filas_cobranza_del_periodo(desde, hasta, kPesos, total))
                if (f.id.codigo)
                    c << (f.textos.value(3).isEmpty() ? Clave{QString::number(f.id.codigo), importe(f.textos.value(5))}
                                                      : Clave{QString::number(f.id.codigo) + QStringLiteral(" linea"),
                                                              importe(f.textos.value(4))});
            return c;
        },
        QStringLiteral(
            "select r.numero, r.total, i.importe, i.item from TR000046 r left join TR000047 i on i.numero = r.numero "
            "where r.fecha >= %1 and r.fecha < %2 and r.moneda = %3 and %4 order by r.numero, i.item")
            .arg(d, h1, pesos, vivo("r")),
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
    l << Listado{
        "saldos_de_clientes",
        [&r, hasta] {
            Dinero total;
            QList<Clave> c;
            for (const Reportes::Fila &f :
                 r.filas_saldo_cliente(hasta, kPesos, false, 0, total).value_or(QList<Reportes::Fila>()))
                c << Clave{QString::number(f.id.codigo), importe(f.textos.value(6))};
            return c;
        },
        QStringLiteral(
            "with cl as (select distinct f.cod_cli from TR000043 f where f.moneda = %1 and f.saldo > 0.1 and %2 and %3), "
            "p as (select i.factura, sum(i.importe) as x from TR000047 i join TR000046 r on r.numero = i.numero "
            "where %5 and r.fecha <= %6 group by i.factura), "
            "a as (select l.factura, sum(l.importe * (100 + l.TasaIVA) / 100) as x from TR000052 l join TR000051 n "
            "on n.codigo = l.numero where %7 and n.fecha <= %6 group by l.factura), "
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
        [](QSqlQuery &s) {
            QList<Clave> c;
            while (s.next())
                if (s.value(1).toDouble() >= 1 - 1e-9)
                    c << Clave{s.value(0).toString(), s.value(1).toDouble()};
            return c;
        },
        false};
    return l;
}

int mido(ObjetosGlobales &og, int veces)
{
    Reportes &r = *og.reportes;
    TImpQuery q(og.fact);
    QSqlDatabase base = QSqlDatabase::database(og.fact->connectionName());
    QTextStream salida(stdout);
    for (const Listado &l : listados(r, q)) {
        QList<Clave> programa, bare;
        const double ms = tiempo(veces, [&] { programa = l.programa(); });
        bool bien = true;
        const double msBase = tiempo(veces, [&] {
            QSqlQuery s(base);
            s.setForwardOnly(true);
            if (!s.exec(l.sql)) {
                QTextStream(stderr) << l.nombre << ": " << s.lastError().text() << Qt::endl;
                bien = false;
                return;
            }
            bare = l.leo(s);
        });
        if (!bien)
            return 1;
        if (programa.isEmpty()) {
            QTextStream(stderr) << "el listado " << l.nombre << " no dio filas: no mide nada" << Qt::endl;
            return 1;
        }
        const QString dif = diferencia(programa, bare, l.ordenado);
        if (!dif.isEmpty()) {
            QTextStream(stderr) << "el listado " << l.nombre << " no da las filas de su SQL: " << dif << Qt::endl;
            return 1;
        }
        salida << l.nombre << ' ' << QString::number(ms, 'f', 1) << ' ' << QString::number(msBase, 'f', 1) << ' '
               << programa.size() << ' ' << veces << Qt::endl;
    }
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
    const bool conVista = args.value(0) == u"--vista";
    if (conVista)
        args.removeFirst();
    if (args.size() != 1 || args.at(0).toInt() <= 0) {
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
        principal.setObjetos(t.objetos());
        principal.showMaximized();
        QApplication::processEvents();
        return conVista ? vista(*t.objetos(), principal, args.at(0).toInt()) : mido(*t.objetos(), args.at(0).toInt());
    } catch (const std::exception &e) {
        QTextStream(stderr) << exceptionText(e) << Qt::endl;
        return 1;
    }
}
