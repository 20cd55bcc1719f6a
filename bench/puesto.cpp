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
#include "app/datosdemo.h"
#include "app/dialogosstderr.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tt.h"
#include "billing/factura.h"
#include "common/error.h"
#include "masterdata/clientes.h"

#include <QApplication>
#include <QDate>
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
    const QString nombre = QString::fromLatin1(kClientesDemo[0]);
    const int cliente = og.clientes1->doy_codigo(nombre);
    if (cliente == 0) {
        QTextStream(stderr) << "no esta el cliente " << nombre << Qt::endl;
        return 1;
    }
    salida << "listo" << Qt::endl;
    if (!largada.isEmpty() && !espero_archivo(largada)) {
        QTextStream(stderr) << "no llego la largada" << Qt::endl;
        return 1;
    }
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer reloj;
    for (int i = 1; i <= cantidad; ++i) {
        reloj.start();
        f.inicializar();
        f.TipoCFE = QStringLiteral("111");
        f.cliente = cliente;
        f.nombre_cliente = nombre;
        f.moneda = 858;
        f.fecha = QDate::currentDate().startOfDay();
        f.formaPago = 1;
        f.empresa = kEmpresaDemo;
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
    static DialogosStderr dialogos;
    orv::setDialogs(&dialogos);
    Tt t;
    if (const auto fin = t.FormCreate({}))
        return *fin;
    try {
        crear_objetos_de_la_primera_activacion(*t.objetos());
        return facturo(*t.objetos(), args.at(0).toInt(), args.at(1), args.value(2));
    } catch (const std::exception &e) {
        QTextStream(stderr) << exceptionText(e) << Qt::endl;
        return 1;
    }
}
