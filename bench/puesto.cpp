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
//   puesto_bench N PREFIJO [ARCHIVO_DE_LARGADA]
// Exit code 0 when every invoice was saved, 1 otherwise, 2 on bad use.
#include "puestocomun.h"

#include "app/objetosglobales.h"
#include "billing/factura.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {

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

int facturo(ObjetosGlobales &og, int cantidad, const QString &prefijo, const QString &largada)
{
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
        if (!f.salvo()) {
            QTextStream(stderr) << "no se guardo la factura " << i << Qt::endl;
            return 1;
        }
        salida << "factura " << f.codigo << ' ' << f.Serie << ' ' << f.numero << ' '
               << QString::number(reloj.nsecsElapsed() / 1e6, 'f', 2) << '\n';
    }
    salida << "inicio " << inicio << "\nfin " << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2 || args.size() > 3 || args.at(0).toInt() <= 0) {
        QTextStream(stderr) << "uso: puesto_bench N PREFIJO [ARCHIVO_DE_LARGADA]" << Qt::endl;
        return 2;
    }
    return puesto::corro(
        [&](ObjetosGlobales &og) { return facturo(og, args.at(0).toInt(), args.at(1), args.value(2)); });
}
