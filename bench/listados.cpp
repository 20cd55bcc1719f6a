// SPDX-License-Identifier: LicenseRef-Orvelina
// The document listings through the program's own code, on the database of
// the workstation it starts as (as puesto_bench does): the issued documents
// of 2025, the invoices of its last quarter with a balance (each invoice is
// loaded whole: a year would take minutes), the collections of 2025 and
// every client's balance at the end of 2025, in pesos. Each listing runs once
// with the statement trace on, which writes the statements it ran, as run,
// to CARPETA/NAME.sql (for the same SQL to be run bare), then up to VECES
// times (while the runs stay under five seconds) with the trace off; a
// listing whose traced run took longer is timed by that run alone. Prints
// per listing
//     NAME MEDIAN_MS STATEMENTS ROWS RUNS
//   listados_bench VECES CARPETA
#include "app/dialogosstderr.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tt.h"
#include "billing/reportes.h"
#include "common/error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

QStringList *sentencias = nullptr;
QtMessageHandler anterior = nullptr;

void capturo(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    if (sentencias && contexto.category && qstrcmp(contexto.category, "orv.data.sql") == 0)
        *sentencias << mensaje;
    else if (anterior)
        anterior(tipo, contexto, mensaje);
}

struct Listado {
    const char *nombre;
    std::function<qsizetype()> corro; // the rows it gave
};

int mido(Reportes &r, int veces, const QString &carpeta)
{
    const QDate desde(2025, 1, 1), trimestre(2025, 10, 1), hasta(2025, 12, 31);
    constexpr int kPesos = 858;
    const QList<Listado> listados{
        {"documentos_emitidos",
         [&] {
             Reportes::TotalesEmitidos t;
             return r.filas_documentos_emitidos(desde, hasta, 0, 0, QString(), true, true, true, true, false, t).size();
         }},
        {"facturas_con_saldo",
         [&] { return r.filas_facturas_emitidas(trimestre, hasta, QDate(), 0, kPesos, true).size(); }},
        {"cobranza",
         [&] {
             Dinero total;
             return r.filas_cobranza_del_periodo(desde, hasta, kPesos, total).size();
         }},
        {"saldos_de_clientes",
         [&] {
             Dinero total;
             return r.filas_saldo_cliente(hasta, kPesos, false, 0, total).value_or(QList<Reportes::Fila>()).size();
         }},
    };
    QTextStream salida(stdout);
    anterior = qInstallMessageHandler(capturo);
    for (const Listado &l : listados) {
        QStringList traza;
        sentencias = &traza;
        QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=true"));
        QElapsedTimer conTraza;
        conTraza.start();
        const qsizetype filas = l.corro();
        const double msConTraza = conTraza.nsecsElapsed() / 1e6;
        QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=false"));
        sentencias = nullptr;
        QFile archivo(carpeta + u'/' + QLatin1String(l.nombre) + QStringLiteral(".sql"));
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        for (QString s : std::as_const(traza))
            archivo.write(s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8() + ";\n");
        archivo.close();

        // A listing of more than five seconds is timed by the traced run
        // itself (the trace adds a few microseconds to statements that take
        // tens): the run time stays sane.
        QList<double> tiempos;
        if (msConTraza > 5000)
            tiempos << msConTraza;
        QElapsedTimer total;
        total.start();
        while (tiempos.size() < veces && (tiempos.isEmpty() || total.elapsed() < 5000)) {
            QElapsedTimer reloj;
            reloj.start();
            if (l.corro() != filas)
                return 1;
            tiempos << reloj.nsecsElapsed() / 1e6;
        }
        std::sort(tiempos.begin(), tiempos.end());
        const qsizetype n = tiempos.size();
        const double mediana = n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2;
        salida << l.nombre << ' ' << QString::number(mediana, 'f', 1) << ' ' << traza.size() << ' ' << filas << ' '
               << n << Qt::endl;
    }
    qInstallMessageHandler(anterior);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() != 2 || args.at(0).toInt() <= 0) {
        QTextStream(stderr) << "uso: listados_bench VECES CARPETA" << Qt::endl;
        return 2;
    }
    static DialogosStderr dialogos;
    orv::setDialogs(&dialogos);
    Tt t;
    if (const auto fin = t.FormCreate({}))
        return *fin;
    try {
        crear_objetos_de_la_primera_activacion(*t.objetos());
        return mido(*t.objetos()->reportes, args.at(0).toInt(), args.at(1));
    } catch (const std::exception &e) {
        QTextStream(stderr) << exceptionText(e) << Qt::endl;
        return 1;
    }
}
