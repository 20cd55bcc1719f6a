// SPDX-License-Identifier: LicenseRef-Orvelina
// Writing CFEs of type 111 with five lines each, envelope included, as one
// send of a billing document does: fill the document, write the CFE, wrap it
// in its EnvioCFE. Prints CFEs per second on one core.
#include "data/dbconn.h"
#include "efactura/edocumento.h"
#include "efactura/enviocfe.h"
#include "efactura/tipos_doc_dgi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void lleno(EDocumento &d, int n)
{
    d.TipoCFE = QStringLiteral("111");
    d.Serie = QStringLiteral("A");
    d.Numero = n + 1;
    d.Cae_Id = QStringLiteral("90240001110");
    d.CaeNroDesde = 1;
    d.CaeNroHasta = 1000000;
    d.CaeFechaVenc = QStringLiteral("2025-12-31");
    d.fecha = QDate(2024, 5, 2);
    d.Forma_Pago = 2;
    d.Fecha_Vencimiento = QDate(2024, 6, 1);
    d.Rut_Emisor = QStringLiteral("211111110007");
    d.Nombre_Emisor = QStringLiteral("Orvelina Transportes Internacionales S.A.");
    d.Domicilio_Fiscal = QStringLiteral("Rambla 25 de Agosto 1234");
    d.Ciudad = QStringLiteral("Montevideo");
    d.Departamento = QStringLiteral("Montevideo");
    d.Sucursal_Codigo = QStringLiteral("1");
    d.Tasa_minima_iva = cfe::a_fijo4(10);
    d.Tasa_basica_iva = cfe::a_fijo4(22);
    d.Tipo_moneda = QStringLiteral("USD");
    d.Tipo_cambio = cfe::a_fijo4(38.4567);
    d.Tipo_doc_Receptor = 2;
    d.Nro_doc_Receptor_Uruguayo = QStringLiteral("212222220003");
    d.Nombre_Receptor = QStringLiteral("Importadora del Este S.R.L.");
    d.Direccion_Receptor = QStringLiteral("Av. Italia 4455");
    d.Ciudad_Receptor = QStringLiteral("Montevideo");
    d.Pais_Receptor = QStringLiteral("UY");
    static const int indicadores[] = {3, 3, 2, 1, 3};
    for (int i = 0; i < 5; ++i) {
        ELinea *l = d.Lineas.add();
        l->Nro_Linea = i + 1;
        l->Indicador_de_facturacion = indicadores[i];
        l->nombre_del_producto = QStringLiteral("Flete internacional CRT UY%1").arg(100000 + n * 5 + i);
        // As the billing documents read them: doubles from the database.
        l->cantidad = Dinero::de_double(1 + (n + i) % 3);
        l->unidad_de_medida = QStringLiteral("N/A");
        l->precio_unitario = Dinero::de_double(100.25 + (n % 97) * 13.37 + i);
        l->Monto_Item = l->cantidad * l->precio_unitario;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Creating the catalogue probes for its table; those misses are expected.
    QLoggingCategory::setFilterRules(QStringLiteral("orv.*.warning=false"));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("bench.sqlite"));
    QFile(archivo).open(QIODevice::WriteOnly);
    DBConn db;
    TDBParameters p;
    p.Alias = QStringLiteral("BENCH");
    p.Path = archivo;
    if (!db.Connect(p)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    Tipos_Doc_DGI tipos(&db);
    EDocumento::set_fuente_monto_minimo([](const QDate &) { return Dinero(5000); });

    const int cantidad = 10000;
    const QDateTime momento = QDateTime::currentDateTime();
    qint64 bytes = 0; // kept, so the envelopes are really made
    QElapsedTimer reloj;
    reloj.start();
    for (int n = 0; n < cantidad; ++n) {
        EDocumento d(&tipos);
        lleno(d, n);
        const QString cfe = d.Xml_EFactura(nullptr, false, false, true);
        if (cfe.startsWith(QLatin1Char('E'))) {
            std::fprintf(stderr, "%s\n", qPrintable(cfe));
            return 1;
        }
        const QString caratula = xml_caratula(QStringLiteral("219999830019"), d.Rut_Emisor, n + 1, 1, momento);
        bytes += bytes_envio_cfe(lineas_envio_cfe(caratula, {cfe})).size();
    }
    const double segundos = reloj.nsecsElapsed() / 1e9;
    std::printf("cfe_111_cinco_lineas_con_sobre: %.0f CFE/s\n", cantidad / segundos);
    return bytes > 0 ? 0 : 1;
}
