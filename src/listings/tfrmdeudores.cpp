// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmdeudores.h"

#include "billing/factura.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "common/numeros.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "listings/vistainformes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The title is shared by the window, the spreadsheet and the HTML report.
const QString kTitulo = QStringLiteral("Listado de deudores");
const QString kListaVacia = QStringLiteral("No hay items en la lista para generar el archivo");

// A fresh column set is built on each call, so the view built in the constructor and the list
// built in cargo_form have the same four columns and widths.
orv::Listado columnas()
{
    using orv::Alineacion;
    using orv::TipoColumna;
    orv::Listado l;
    l.agrego_columna(QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 260);
    l.agrego_columna(QStringLiteral("Numero de documento"), TipoColumna::Texto, Alineacion::Izquierda, 140);
    l.agrego_columna(QStringLiteral("Saldo en dolares"), TipoColumna::Importe, Alineacion::Derecha, 120);
    l.agrego_columna(QStringLiteral("Saldo en pesos"), TipoColumna::Importe, Alineacion::Derecha, 120);
    return l;
}

} // namespace

// The invoice object is held by reference and must outlive the dialog.
TfrmDeudores::TfrmDeudores(factura &facturas, QWidget *parent) : QDialog(parent), facturas_(facturas)
{
    kit::preparo(this, "frmDeudores", kTitulo);
    lista = vista_informe(this, "lista", columnas());
    saldoDolar = importe_de(this, "saldoDolar");
    saldopeso = importe_de(this, "saldopeso");
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Reporte"));
    btnVistaPrevia = kit::boton(this, "btnVistaPrevia", QStringLiteral("Vista previa"));

    auto *totales = kit::filas();
    kit::fila(totales, "Label1", QStringLiteral("Total en dolares:"), saldoDolar);
    kit::fila(totales, "Label2", QStringLiteral("Total en pesos:"), saldopeso);
    auto *pie = new QHBoxLayout;
    pie->addLayout(totales);
    pie->addStretch();
    pie->addLayout(kit::botonera({btnExcel, btnVistaPrevia}));
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(lista, 1);
    columna->addLayout(pie);
    kit::tamano_cliente(this, {680, 420});

    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(btnVistaPrevia, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));
}

void TfrmDeudores::cargo_form()
{
    // Both totals start from Dinero's default and receive their values from the call that returns
    // the rows.
    Dinero dolares, pesos;
    orv::Listado l = columnas();
    // Each row's texts are appended in the order the query returns them.
    for (const factura::Fila &f : facturas_.filas_clientes_con_saldo(dolares, pesos))
        l.agrego_fila(f.textos);
    lleno_vista(lista, l);
    // Both totals are shown with two decimals and thousands grouped: 1234.5 becomes 1,234.50.
    saldoDolar->setText(FormatFloat(QStringLiteral("#,##0.00"), dolares.a_double()));
    saldopeso->setText(FormatFloat(QStringLiteral("#,##0.00"), pesos.a_double()));
}

QString TfrmDeudores::btnExcelClick()
{
    // The empty check counts the rows in the view, so an empty query gives the message rather than
    // an empty file.
    if (lista->topLevelItemCount() == 0) {
        mensaje_error(kListaVacia);
        return QString();
    }
    try {
        // The spreadsheet gets no header lines, only the title.
        return ExportoListaAPlanilla(listado_de_vista(lista), {}, kTitulo);
    } catch (const std::exception &e) {
        // What failed goes with it: a full disk, a spreadsheet that will not open.
        muestro_error(QStringLiteral("Error inesperado.\n"), e);
        return QString();
    }
}

QString TfrmDeudores::btnVistaPreviaClick()
{
    if (lista->topLevelItemCount() == 0) {
        mensaje_error(kListaVacia);
        return QString();
    }
    // The report has no subtitle and one empty note line.
    return GeneroReporteHTML(kTitulo, QString(), {listado_de_vista(lista)}, {kTablaCompleta}, {QString()}, true);
}
