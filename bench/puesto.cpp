// SPDX-License-Identifier: LicenseRef-Orvelina
// A workstation of the benchmarks. It starts as the program does (the data
// sources of its ~/.odbc.ini, its own settings, the e-invoicing service its
// working folder's orvelina.ini names; messages on the standard error
// stream), prints "listo", waits for the start file when one is named, then
// saves N e-Facturas of three lines to the first sample client, each one
// numbered, written as a CFE, posted, its answer registered and its PDF
// written by its save, and prints per invoice
//     factura KEY SERIES NUMBER MILLISECONDS
// and at the end "inicio T0" and "fin T1" (wall clock, ms since the epoch).
// An invoice counts only when its save showed and told no error, its sending
// ended registered with nothing to tell, the register holds
// the service's answer for it (its security code, linked to the invoice)
// and its PDF is in the configured folder and not empty; the first one that
// does not stops the run. With --sin-pdf the settings name no PDF folder and
// no PDF is looked for.
//   puesto_bench [--sin-pdf] N PREFIJO [ARCHIVO_DE_LARGADA]
// Exit code 0 when every invoice counted, 1 otherwise, 2 on bad use.
//
// The self-check, which shows that the count can fail: in a throw-away home
// with the program's sample databases (made by ORVELINA --demo, the
// e-invoicing settings by GENERADOR configuro), one invoice posted by a
// workstation to a loopback service answering every envelope with HTTP 500
// must stop that workstation with nothing counted, after the service got its
// post; then one posted to a service that answers must count. Prints
// "autocontrol_http_500: falla ok" and ends with 0 when both hold, else
// tells what did not on the standard error stream and ends with 1.
//   puesto_bench --autocontrol ORVELINA GENERADOR
#include "puestocomun.h"

#include "fakeefactservice.h"

#include "app/dialogosstderr.h"
#include "app/objetosglobales.h"
#include "billing/factura.h"
#include "data/sentencias.h"
#include "efactura/efactconfig.h"

#include "corrida.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

// The boxes go to the standard error stream as always; errors are counted.
class DialogosContados : public DialogosStderr {
public:
    bool message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons) override
    {
        if (kind == orv::MsgKind::Error)
            ++errores;
        return DialogosStderr::message(kind, caption, text, buttons);
    }
    void systemError(const QString &text) override
    {
        ++errores;
        DialogosStderr::systemError(text);
    }
    int errores = 0;
};

bool espero_archivo(const QString &archivo)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(archivo)) {
        if (reloj.elapsed() > 120000)
            return false;
        QThread::usleep(500);
    }
    return true;
}

// What is missing of the saved invoice f for it to count; empty when nothing.
QString falta(ObjetosGlobales &og, const factura &f, bool conPdf)
{
    if (f.numero <= 0)
        return QStringLiteral("no tiene numero");
    TImpQuery q(og.fact);
    QString codSeg;
    if (sql::abro(q, {QStringLiteral("select CodSeg from DGI00002 where TipoCFE = ") + q.StrQuoted(f.TipoCFE),
                      QStringLiteral("and serie = ") + q.StrQuoted(f.Serie),
                      QStringLiteral("and numero = ") + sql::num(f.numero),
                      QStringLiteral("and CodigoDoc = ") + sql::num(f.codigo)}))
        codSeg = q.FieldByName(QStringLiteral("CodSeg")).AsString().trimmed();
    q.Close();
    if (codSeg.isEmpty())
        return QStringLiteral("el registro no tiene la respuesta del servicio");
    if (!conPdf)
        return QString();
    const QString carpeta = og.configEFact ? og.configEFact->dirPdf : QString();
    if (carpeta.isEmpty())
        return QStringLiteral("no hay carpeta de PDF configurada");
    const QString pdf =
        QDir(carpeta).filePath(f.TipoCFE + f.Serie + QStringLiteral("%1.pdf").arg(f.numero, 10, 10, QLatin1Char('0')));
    if (QFileInfo(pdf).size() <= 0)
        return QStringLiteral("no esta su PDF ") + pdf;
    return QString();
}

int facturo(ObjetosGlobales &og, int cantidad, const QString &prefijo, const QString &largada, bool conPdf)
{
    static DialogosContados dialogos;
    orv::setDialogs(&dialogos);
    QTextStream salida(stdout);
    factura &f = *og.facturas;
    QString nombre;
    const int cliente = puesto::cliente_de_muestra(og, nombre);
    if (cliente == 0)
        return 1;
    salida << "listo" << Qt::endl;
    if (!largada.isEmpty() && !espero_archivo(largada)) {
        QTextStream(stderr) << "no llego la largada" << Qt::endl;
        return 1;
    }
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer reloj;
    for (int i = 1; i <= cantidad; ++i) {
        reloj.start();
        puesto::preparo_factura(f, cliente, nombre);
        const struct {
            const char *concepto;
            double importe;
            int indicador, tasa;
        } lineas[] = {{"FLETE INTERNACIONAL", 1000.0 + i, 3, 22},
                      {"SEGURO DE CARGA", 12.5, 1, 0},
                      {"GASTOS DE FRONTERA", 80.25, 3, 22}};
        for (const auto &datos : lineas) {
            item_factura *l = f.add();
            l->concepto = prefijo + u' ' + QLatin1String(datos.concepto);
            l->importe = datos.importe;
            l->iva = datos.tasa > 0;
            l->ivaIndicador = datos.indicador;
            l->TasaIVA = datos.tasa;
        }
        const int erroresAntes = dialogos.errores;
        f.ultimoEnvio = ESobre::Envio();
        const factura::Grabacion g = f.salvo();
        if (!g) {
            QTextStream(stderr) << "no se guardo la factura " << i << ": " << g.error << Qt::endl;
            return 1;
        }
        const double ms = reloj.nsecsElapsed() / 1e6;
        QString motivo;
        if (dialogos.errores > erroresAntes)
            motivo = QStringLiteral("su guardado mostro un error");
        else if (!g.error.isEmpty() || !g.sinCae.isEmpty())
            motivo = QStringLiteral("su guardado dijo: ") + g.sinCae + u' ' + g.error;
        else if (!(f.ultimoEnvio == ESobre::Envio::Registrado) || !f.ultimoEnvio.errores.isEmpty())
            motivo = QStringLiteral("su envio no quedo registrado sin errores (%1): %2")
                         .arg(static_cast<int>(f.ultimoEnvio.tipo))
                         .arg(f.ultimoEnvio.errores.join(QStringLiteral(" / ")));
        else
            motivo = falta(og, f, conPdf);
        if (!motivo.isEmpty()) {
            QTextStream(stderr) << "la factura " << i << " (" << f.Serie << ' ' << f.numero << ") no cuenta: " << motivo
                                << Qt::endl;
            return 1;
        }
        salida << "factura " << f.codigo << ' ' << f.Serie << ' ' << f.numero << ' ' << QString::number(ms, 'f', 2)
               << '\n';
    }
    salida << "inicio " << inicio << "\nfin " << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
    return 0;
}

// ---- the self-check

bool escribo(const QString &archivo, const QString &texto)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(texto.toUtf8());
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A workstation home on the sample databases of demo, whose settings name
// the service at url.
QString hogar(const QTemporaryDir &dir, const QString &nombre, const QString &demo, const QString &url)
{
    const QString h = dir.filePath(nombre);
    QDir().mkpath(h);
    const QString odbc = QStringLiteral("[ODBC Data Sources]\nMIC=SQLite3\ndna=SQLite3\n\n[MIC]\nDriver=SQLite3\n"
                                        "Database=%1/mic.sqlite\n\n[dna]\nDriver=SQLite3\nDatabase=%1/dna.sqlite\n")
                             .arg(demo);
    if (!escribo(h + QStringLiteral("/.odbc.ini"), odbc) ||
        !escribo(h + QStringLiteral("/orvelina.ini"), QStringLiteral("[EFACTURA]\nURLWS=%1\n").arg(url)))
        return QString();
    return h;
}

int facturas_contadas(const QString &salida)
{
    int n = 0;
    for (const QString &linea : salida.split(u'\n'))
        n += linea.startsWith(QStringLiteral("factura "));
    return n;
}

int autocontrol(const QString &orvelina, const QString &generador)
{
    QTextStream err(stderr);
    const auto falla = [&err](const QString &motivo, const Corrida &c = {}) {
        err << "autocontrol: " << motivo << Qt::endl;
        if (!c.errores.isEmpty())
            err << c.errores.right(4000) << Qt::endl;
        return 1;
    };
    QTemporaryDir dir;
    if (!dir.isValid())
        return falla(QStringLiteral("no hay carpeta temporal"));
    FakeEfactService bueno, malo;
    if (!bueno.isListening() || !malo.isListening())
        return falla(QStringLiteral("el servicio imitado no pudo escuchar"));
    for (FakeEfactService *ws : {&bueno, &malo})
        ws->setCaeData(QStringLiteral("90240001110"), 1, 9999999, QStringLiteral("2099-12-31"));
    malo.setFailure(FakeEfactService::Route::EDoc, FakeEfactService::Failure::Http500);

    const QString origen = dir.filePath(QStringLiteral("origen"));
    Corrida c;
    const QString demo = entorno_demo(origen, orvelina, c);
    if (demo.isEmpty())
        return falla(QStringLiteral("no se hizo el entorno de ejemplo"), c);
    const QString pdf = dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdf);
    c = corro_en(origen, generador, {QStringLiteral("configuro"), pdf},
                 {{QStringLiteral("ODBCINI"), demo + QStringLiteral("/odbc.ini")}});
    if (!c.termino || c.codigo != 0)
        return falla(QStringLiteral("no se configuró la facturación electrónica"), c);

    const QString yo = QCoreApplication::applicationFilePath();
    const QString hMalo = hogar(dir, QStringLiteral("malo"), demo, malo.baseUrl());
    const QString hBueno = hogar(dir, QStringLiteral("bueno"), demo, bueno.baseUrl());
    if (hMalo.isEmpty() || hBueno.isEmpty())
        return falla(QStringLiteral("no se escribieron los hogares de los puestos"));

    c = corro_en(hMalo, yo, {QStringLiteral("1"), QStringLiteral("AUTOCONTROL")});
    if (!c.termino)
        return falla(QStringLiteral("el puesto del servicio que responde HTTP 500 no terminó"), c);
    if (malo.count(FakeEfactService::Route::EDoc) != 1)
        return falla(QStringLiteral("el servicio que responde HTTP 500 recibió %1 envíos, no 1")
                         .arg(malo.count(FakeEfactService::Route::EDoc)),
                     c);
    if (c.codigo == 0)
        return falla(QStringLiteral("una factura enviada a un servicio que responde HTTP 500 se contó como hecha"), c);
    if (facturas_contadas(c.salida) != 0)
        return falla(QStringLiteral("se contó una factura que el servicio rechazó"), c);

    c = corro_en(hBueno, yo, {QStringLiteral("1"), QStringLiteral("AUTOCONTROL")});
    if (!c.termino || c.codigo != 0 || facturas_contadas(c.salida) != 1)
        return falla(QStringLiteral("la factura enviada al servicio imitado no se contó"), c);
    if (bueno.count(FakeEfactService::Route::EDoc) != 1)
        return falla(QStringLiteral("el servicio imitado recibió %1 envíos, no 1")
                         .arg(bueno.count(FakeEfactService::Route::EDoc)),
                     c);
    QTextStream(stdout) << "autocontrol_http_500: falla ok" << Qt::endl;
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
            QTextStream(stderr) << "uso: puesto_bench --autocontrol ORVELINA GENERADOR" << Qt::endl;
            return 2;
        }
        return autocontrol(args.at(1), args.at(2));
    }
    bool conPdf = true;
    if (args.value(0) == u"--sin-pdf") {
        conPdf = false;
        args.removeFirst();
    }
    if (args.size() < 2 || args.size() > 3 || args.at(0).toInt() <= 0) {
        QTextStream(stderr) << "uso: puesto_bench [--sin-pdf] N PREFIJO [ARCHIVO_DE_LARGADA]" << Qt::endl;
        return 2;
    }
    return puesto::corro(
        [&](ObjetosGlobales &og) { return facturo(og, args.at(0).toInt(), args.at(1), args.value(2), conPdf); });
}
