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
// An invoice counts only when its save showed no error, the register holds
// the service's answer for it (its security code, linked to the invoice)
// and its PDF is in the configured folder and not empty; the first one that
// does not stops the run. With --sin-pdf the settings name no PDF folder and
// no PDF is looked for.
//   puesto_bench [--sin-pdf] N PREFIJO [ARCHIVO_DE_LARGADA]
// Exit code 0 when every invoice counted, 1 otherwise, 2 on bad use.
#include "puestocomun.h"

#include "app/dialogosstderr.h"
#include "app/objetosglobales.h"
#include "billing/factura.h"
#include "data/sentencias.h"
#include "efactura/efactconfig.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
                      QStringLiteral("and serie = ") + q.StrQuoted(f.Serie), QStringLiteral("and numero = ") + sql::num(f.numero),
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
    const QString pdf = QDir(carpeta).filePath(f.TipoCFE + f.Serie + QStringLiteral("%1.pdf").arg(f.numero, 10, 10, QLatin1Char('0')));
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
        } lineas[] = {{"FLETE INTERNACIONAL", 1000.0 + i, 3, 22}, {"SEGURO DE CARGA", 12.5, 1, 0},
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
        if (!f.salvo()) {
            QTextStream(stderr) << "no se guardo la factura " << i << Qt::endl;
            return 1;
        }
        const double ms = reloj.nsecsElapsed() / 1e6;
        QString motivo = dialogos.errores > erroresAntes ? QStringLiteral("su guardado mostro un error") : falta(og, f, conPdf);
        if (!motivo.isEmpty()) {
            QTextStream(stderr) << "la factura " << i << " (" << f.Serie << ' ' << f.numero << ") no cuenta: " << motivo
                                << Qt::endl;
            return 1;
        }
        salida << "factura " << f.codigo << ' ' << f.Serie << ' ' << f.numero << ' ' << QString::number(ms, 'f', 2) << '\n';
    }
    salida << "inicio " << inicio << "\nfin " << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    QStringList args = QApplication::arguments().mid(1);
    bool conPdf = true;
    if (args.value(0) == u"--sin-pdf") {
        conPdf = false;
        args.removeFirst();
    }
    if (args.size() < 2 || args.size() > 3 || args.at(0).toInt() <= 0) {
        QTextStream(stderr) << "uso: puesto_bench [--sin-pdf] N PREFIJO [ARCHIVO_DE_LARGADA]" << Qt::endl;
        return 2;
    }
    return puesto::corro([&](ObjetosGlobales &og) {
        return facturo(og, args.at(0).toInt(), args.at(1), args.value(2), conPdf);
    });
}
