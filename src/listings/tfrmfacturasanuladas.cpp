// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrmfacturasanuladas.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The currency list is held by reference, and the report query is built from the invoice object.
TfrmFacturasAnuladas::TfrmFacturasAnuladas(factura &facturas, Tmonedas &monedas, QWidget *parent)
    : QDialog(parent), monedas_(monedas), listado_(facturas)
{
    kit::preparo(this, "frmFacturasAnuladas", QStringLiteral("Facturas Anuladas"));
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    // A whole date in view however the row is shared.
    for (kit::EditFecha *e : {desde, hasta})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    moneda = kit::control<QComboBox>(this, "moneda");
    // The longest currency name whole.
    moneda->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    moneda->setMinimumContentsLength(20);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Buscar"));
    // Enter in any field runs the search.
    BitBtn1->setDefault(true);
    SpeedButton1 = kit::control<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(kit::icono("text-html", QStyle::SP_FileDialogContentsView));
    SpeedButton1->setIconSize(QSize(24, 24));
    SpeedButton1->setToolTip(QStringLiteral("Reporte"));
    lista = kit::control<TListViewEx>(this, "lista");
    // The column headers come from the same query class that gives the rows. Four widths are set;
    // column 0 and column 3 are numbers, column 1 is a date, and column 3 is right-aligned.
    lista->setHeaderLabels(ListadoAnuladas::columnas());
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform heights spare the view from measuring each row of a long result.
    lista->setUniformRowHeights(true);
    const int anchos[] = {70, 80, 210, 110};
    for (int i = 0; i < 4; ++i)
        lista->setColumnWidth(i, anchos[i]);
    lista->setDataType(0, ctNumber);
    lista->setDataType(1, ctDate);
    lista->setDataType(3, ctNumber);
    lista->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);

    auto *emision = kit::control<QLabel>(this, "Label1");
    emision->setText(QStringLiteral("  Emisión  "));
    emision->setBuddy(desde);
    auto *etiquetaMoneda = kit::control<QLabel>(this, "Label2");
    etiquetaMoneda->setText(QStringLiteral("    Moneda:  "));
    etiquetaMoneda->setBuddy(moneda);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(emision);
    arriba->addWidget(desde);
    arriba->addWidget(hasta);
    arriba->addWidget(etiquetaMoneda);
    arriba->addWidget(moneda, 1);
    arriba->addWidget(BitBtn1);
    arriba->addWidget(SpeedButton1);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(lista, 1);
    kit::tamano_cliente(this, {520, 360});

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, manejador([this] { SpeedButton1Click(); }));
}

// The currency combo is refilled, sorted and left with nothing chosen. The period runs from the
// first day of the given day's month to that day, so a mid-month day gives the 1st through that
// day.
void TfrmFacturasAnuladas::CargoForm(const QDate &hoy)
{
    lleno_combo(moneda, monedas_.cargo_monedas_fact());
    ordeno_combo(moneda);
    moneda->setCurrentIndex(-1);
    desde->setFecha(QDate(hoy.year(), hoy.month(), 1));
    hasta->setFecha(hoy);
    lista->clear();
    // Forgetting the last search makes the report fall back to the current filters.
    buscado_.reset();
}

// With no currency chosen, the request carries an empty currency name and no combo object.
anuladas::Pedido TfrmFacturasAnuladas::pedido() const
{
    if (moneda->currentIndex() < 0)
        return {desde->text(), hasta->text(), QString()};
    return {desde->text(), hasta->text(), moneda->currentText(), doy_objeto_combo(moneda)};
}

void TfrmFacturasAnuladas::BitBtn1Click()
{
    // The list and the remembered search are cleared before the check, so a rejected request
    // leaves both empty.
    lista->clear();
    buscado_.reset();
    const anuladas::Pedido p = pedido();
    if (kit::rechazo(this, anuladas::chequeo(p)))
        return;
    // Repainting is paused while the rows are added and resumed afterwards.
    lista->setUpdatesEnabled(false);
    for (const factura::Fila &f : listado_.filas(p)) {
        auto *item = new QTreeWidgetItem(lista, f.textos);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // The invoice's id is kept in column 0's Qt::UserRole.
        item->setData(0, Qt::UserRole, QVariant::fromValue(f.id));
    }
    lista->setUpdatesEnabled(true);
    // The request is remembered only after the rows are in.
    buscado_ = p;
}

// The title is the window's. The subtitle describes the last successful search, or the current
// filters when none has been run.
QString TfrmFacturasAnuladas::SpeedButton1Click()
{
    // The rows are those of the search, whatever the filters say by then.
    return GeneroReporteHTML(windowTitle(), anuladas::subtitulo(buscado_.value_or(pedido())), {listado_de_vista(lista)},
                             {kTablaCompleta}, {QString()}, true);
}
