// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/cobranzas.h"

#include "billing/reportes.h"
#include "export/tceldas.h"

std::optional<kit::Falla> chequeo_periodo_pedido(const PeriodoPedido &p)
{
    // The checks go in the screen's order: the two dates, the period's order, the currency, then
    // the company.
    return kit::Chequeos()
        .exijo([&] { return p.desde.isValid(); }, QStringLiteral("desde"), QStringLiteral("Fecha Desde incorrecta"))
        .exijo([&] { return p.hasta.isValid(); }, QStringLiteral("hasta"), QStringLiteral("Fecha Hasta incorrecta"))
        // A period that ends before it starts would list nothing and show a
        // total of 0 as if nothing had been collected.
        .exijo([&] { return p.desde <= p.hasta; }, QStringLiteral("desde"),
               QStringLiteral("Fecha desde no puede ser mayor que fecha hasta"))
        .exijo([&] { return p.hayMoneda; }, QStringLiteral("moneda"), QStringLiteral("Debe seleccionar la moneda."))
        .exijo([&] { return !p.pideEmpresa || p.hayEmpresa; }, QStringLiteral("empresas"),
               QStringLiteral("Debe seleccionar la empresa."))
        .primera();
}

QList<orv::ColumnaListado> columnas_cobranza()
{
    using orv::Alineacion;
    using orv::TipoColumna;
    return {{QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Izquierda, 70},
            {QStringLiteral("Recibo"), TipoColumna::Entero, Alineacion::Izquierda, 80},
            {QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 170},
            {QStringLiteral("Concepto"), TipoColumna::Texto, Alineacion::Izquierda, 230},
            {QStringLiteral("Importe"), TipoColumna::Importe, Alineacion::Derecha, 80},
            {QStringLiteral("Total"), TipoColumna::Importe, Alineacion::Derecha, 80}};
}

Cobranzas cobranzas_del_periodo(Reportes &reportes, const QDate &desde, const QDate &hasta, int moneda,
                                const QString &nombreMoneda)
{
    Cobranzas c;
    c.moneda = moneda;
    // c.total is passed along with the period and currency; the total text and the title are built
    // after the call returns.
    c.filas = reportes.filas_cobranza_del_periodo(desde, hasta, c.moneda, c.total);
    c.textoTotal = importe_fijo(c.total);
    // The title shows the dates as day, month and year, whatever the desktop's order, followed by
    // the currency's name.
    c.titulo = QStringLiteral("Cobranza desde el ") + fecha_dma(desde) + QStringLiteral(" hasta el ") +
               fecha_dma(hasta) + QStringLiteral(" en ") + nombreMoneda;
    return c;
}

void celdas_cobranza(TCeldas &celdas, const orv::Listado &lista, const QString &total)
{
    celdas.CargoXListView(lista);
    // The total goes on the row at index filas.size() + 1, in the last two columns. With 3 rows
    // and the six columns of columnas_cobranza, that is row 4: "TOTAL" under Importe (index 4) and
    // the amount under Total (index 5).
    const int fila = int(lista.filas.size()) + 1;
    const int columnas = int(lista.columnas.size());
    celdas.CeldaXColumnaFila(columnas - 2, fila).Contenido = QStringLiteral("TOTAL");
    celdas.CeldaXColumnaFila(columnas - 1, fila).Contenido = total;
}
