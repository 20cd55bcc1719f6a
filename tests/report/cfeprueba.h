// SPDX-License-Identifier: LicenseRef-Orvelina
// A printed CFE filled for the tests: an e-Factura in dollars, on credit,
// with a QR text and n lines whose texts carry double quotes.
#pragma once

#include "datosprueba.h"
#include "report/pdfefact.h"

namespace {

[[maybe_unused]] const QString kQr =
    QStringLiteral("https://www.efactura.dgi.gub.uy/consultaQR/cfe?211234560019,111,A,123,73200.00,31/01/2024,Ab12Cd");

inline QByteArray plantilla(const char *familia)
{
    return leo_archivo(carpeta_fuentes() + QStringLiteral("/data/plantillas/") + QLatin1String(familia) +
                       QStringLiteral(".fr3"));
}

inline QString linea(int i)
{
    return QStringLiteral("Flete internacional tramo %1 \"urgente\"").arg(i, 2, 10, QLatin1Char('0'));
}

inline void lleno(PdfEFact &c, int lineas)
{
    c.Inicializo();
    c.EPlantilla = plantilla("efactura");
    c.TipoDoc = QStringLiteral("e-Factura");
    c.TipoDocCodigo = QStringLiteral("111");
    c.Serie = QStringLiteral("A");
    c.numero = 123;
    c.TipoPago = 2;
    c.vencimiento = QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    c.FECHA = QStringLiteral("31/01/2024");
    c.TipoDocReceptor = QStringLiteral("RUT COMPRADOR");
    c.RutReceptor = QStringLiteral("214567890012");
    c.RutEmisor = QStringLiteral("211234560019");
    c.empresa = QStringLiteral("Orvelina Transportes");
    c.DirSucursal = QStringLiteral("Av. Italia 1234, Montevideo");
    c.CLIENTE = QStringLiteral("Transportes del Sur S.A.");
    c.DirRecptor = QStringLiteral("Rambla 123");
    c.ciudadCliente = QStringLiteral("Montevideo");
    c.Pais = QStringLiteral("UY");
    c.MONEDA = QStringLiteral("USD");
    c.TC = 39.123;
    c.TASAIVABAS = 22;
    c.TASAIVAMIN = 10.5;
    c.TOTALGRBAS = 60000;
    c.TOTALIVABAS = 13200;
    c.TOTAL = 73200;
    c.TOTALPAG = 73200;
    c.CaeId = QStringLiteral("90240001234");
    c.CaeDesde = 1;
    c.CaeHasta = 5000;
    c.CaeVenc = QStringLiteral("2025-12-31");
    c.CodSeg = QStringLiteral("Ab12Cd");
    c.Adenda = QStringLiteral("Adenda de prueba");
    c.ClienteExtendido = QStringList{QStringLiteral("Transportes del Sur S.A."), QStringLiteral("Rambla 123")};
    for (int i = 1; i <= lineas; ++i) {
        PdfLineaEFact &l = c.Lineas.add();
        l.Linea = linea(i);
        l.Cantidad = 1;
        l.Unitario = 1000;
        l.Valor = 1000 * i;
        l.ValorSinIva = 1000 * i / 1.22;
        l.Iva = 22;
        l.IndFact = 3;
    }
}

} // namespace
