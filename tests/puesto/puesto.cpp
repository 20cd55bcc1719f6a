// SPDX-License-Identifier: LicenseRef-Orvelina
// A workstation for the tests of a shared server. It starts as the program
// does (the data sources of its ~/.odbc.ini, its own settings; messages on
// the standard error stream), then does one thing a clerk does while another
// workstation does the same, printing one line per result:
//   puesto_prueba clientes N PREFIJO  saves N new clients named PREFIJO-1 to
//                                     PREFIJO-N: "cliente CODE NAME" each
//   puesto_prueba cfes N              numbers N documents as an invoice's
//                                     save does: in one transaction the
//                                     header's key is reserved and an
//                                     e-Factura number claimed for it:
//                                     "cfe KEY SERIES NUMBER" each
//   puesto_prueba crts CODE...        takes these CRTs for invoicing, as a
//                                     clerk picking them does: "crt CODE"
//                                     per CRT it got
//   puesto_prueba facturas N PREFIJO  saves N e-Facturas to the first sample
//                                     client, one line each ("PREFIJO-i" for
//                                     100 + i pesos at the basic rate), each
//                                     posted to the e-invoicing service by
//                                     its save: "factura KEY SERIES NUMBER
//                                     CONCEPT" each
// Exit code 0 when everything it did was saved, 1 otherwise, 2 on bad use.
#include "puestocomun.h"

#include "app/objetosglobales.h"
#include "billing/factura.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/enumeracion.h"
#include "masterdata/clientes.h"
#include "transport/crt.h"

#include <QApplication>
#include <QTextStream>

namespace {

int clientes_nuevos(ObjetosGlobales &og, int cantidad, const QString &prefijo)
{
    QTextStream salida(stdout);
    clientes &c = *og.clientes1;
    for (int i = 1; i <= cantidad; ++i) {
        c.inicializo();
        c.Nombre = prefijo + u'-' + QString::number(i);
        c.Direccion = QStringLiteral("RAMBLA 1");
        c.TipoDocumento = 1;
        c.NumeroDocumento = QString::number(10000000 + i);
        if (!c.salvo(false)) {
            QTextStream(stderr) << "no se guardo " << c.Nombre << Qt::endl;
            return 1;
        }
        salida << "cliente " << c.Codigo << ' ' << c.Nombre << Qt::endl;
    }
    return 0;
}

int numero_documentos(ObjetosGlobales &og, int cantidad)
{
    QTextStream salida(stdout);
    TImpQuery q(og.fact);
    for (int i = 0; i < cantidad; ++i) {
        Transaccion t(og.fact);
        Numeracion_EDoc n;
        n.Codigo = sql::proximo_codigo(q, QStringLiteral("TR000043"), QStringLiteral("codigo"));
        n.TipoDoc = QStringLiteral("111");
        n.Tipo = QLatin1String(letra_registro::Factura);
        if (!og.numeracion->Numero_Doc_DGI(n)) {
            QTextStream(stderr) << "no se numero el documento " << n.Codigo << Qt::endl;
            return 1;
        }
        t.confirmo();
        salida << "cfe " << n.Codigo << ' ' << n.Serie << ' ' << n.NroDoc << Qt::endl;
    }
    return 0;
}

int tomo_crts(ObjetosGlobales &og, const QStringList &codigos)
{
    QTextStream salida(stdout);
    for (const QString &codigo : codigos) {
        if (og.crts->marco_facturado(codigo.toInt(), true))
            salida << "crt " << codigo << Qt::endl;
    }
    return 0;
}

int facturas_nuevas(ObjetosGlobales &og, int cantidad, const QString &prefijo)
{
    QTextStream salida(stdout);
    factura &f = *og.facturas;
    QString nombre;
    const int cliente = puesto::cliente_de_muestra(og, nombre);
    if (cliente == 0)
        return 1;
    for (int i = 1; i <= cantidad; ++i) {
        puesto::preparo_factura(f, cliente, nombre);
        item_factura *l = f.add();
        l->concepto = prefijo + u'-' + QString::number(i);
        l->importe = 100 + i;
        l->iva = true;
        l->ivaIndicador = 3;
        l->TasaIVA = 22;
        if (!f.salvo()) {
            QTextStream(stderr) << "no se guardo la factura " << l->concepto << Qt::endl;
            return 1;
        }
        salida << "factura " << f.codigo << ' ' << f.Serie << ' ' << f.numero << ' ' << l->concepto << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    const QStringList args = QApplication::arguments().mid(1);
    const auto uso = [] {
        QTextStream(stderr) << "uso: puesto_prueba clientes N PREFIJO | cfes N | crts CODIGO... | facturas N PREFIJO"
                            << Qt::endl;
        return 2;
    };
    return puesto::corro([&](ObjetosGlobales &og) {
        if (args.size() == 2 && args.at(0) == u"cfes")
            return numero_documentos(og, args.at(1).toInt());
        if (args.size() == 3 && args.at(0) == u"clientes")
            return clientes_nuevos(og, args.at(1).toInt(), args.at(2));
        if (args.size() == 3 && args.at(0) == u"facturas")
            return facturas_nuevas(og, args.at(1).toInt(), args.at(2));
        if (!args.isEmpty() && args.at(0) == u"crts")
            return tomo_crts(og, args.mid(1));
        return uso();
    });
}
