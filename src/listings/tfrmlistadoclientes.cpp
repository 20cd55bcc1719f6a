// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmlistadoclientes.h"

#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "export/tceldas.h"
#include "listings/listadoclientes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The query and document types are held by reference for each search; the list starts empty.
TfrmListadoClientes::TfrmListadoClientes(TImpQuery &q, TTipo_doc_DGI &tipos, QWidget *parent)
    : QDialog(parent), q_(q), tipos_(tipos)
{
    kit::preparo(this, "frmListadoClientes", QStringLiteral("Listado de Clientes"));
    txtNombre = edit_mayusculas(this, "txtNombre");
    SpeedButton1 = kit::control<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Buscar"));
    SpeedButton1->setIcon(kit::icono("edit-find", QStyle::SP_FileDialogContentsView));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lista = kit::control<TListViewEx>(this, "lista");
    lista->setHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Dirección"), QStringLiteral("Tipo de Doc."),
                            QStringLiteral("Numero de Doc.")});
    lista->setColumnSorted(true);
    lista->setRootIsDecorated(false);
    // Three widths for four columns: "Numero de Doc." keeps its default width.
    const int anchos[] = {260, 220, 110};
    for (int i = 0; i < 3; ++i)
        lista->setColumnWidth(i, anchos[i]);
    kit::titulos_enteros(lista);
    BitBtn3 = kit::boton(this, "BitBtn3", QStringLiteral("Exportar"));
    BitBtn3->setIcon(kit::icono("x-office-spreadsheet", QStyle::SP_FileIcon));
    BitBtn3->setToolTip(QStringLiteral("Planilla"));
    BitBtn4 = kit::boton(this, "BitBtn4", QStringLiteral("Exportar"));
    BitBtn4->setIcon(kit::icono("text-html", QStyle::SP_FileDialogDetailedView));
    BitBtn4->setToolTip(QStringLiteral("Reporte HTML"));
    // Enter in the name must not write a file.
    BitBtn3->setAutoDefault(false);
    BitBtn4->setAutoDefault(false);

    auto *nombre = new QHBoxLayout;
    nombre->setContentsMargins(0, 0, 0, 0);
    nombre->addWidget(txtNombre, 1);
    nombre->addWidget(SpeedButton1);
    // The name field and its button share one widget, so they sit together in the single form row
    // labelled "Nombre:".
    auto *fila = new QWidget(this);
    fila->setLayout(nombre);
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Nombre:"), fila);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addWidget(lista, 1);
    layout->addLayout(kit::botonera({BitBtn3, BitBtn4}));
    kit::tamano_cliente(this, {740, 420});

    connect(SpeedButton1, &QToolButton::clicked, this, manejador([this] { SpeedButton1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, manejador([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, manejador([this] { BitBtn4Click(); }));
}

void TfrmListadoClientes::SpeedButton1Click()
{
    // Emptied first, so each search replaces the list rather than adding to it.
    lista->clear();
    // One QStringList per client, its texts in column order; the typed text goes to the query
    // exactly as it is.
    for (const QStringList &f : filas_listado_clientes(q_, tipos_, txtNombre->text()))
        new QTreeWidgetItem(lista, f);
}

void TfrmListadoClientes::BitBtn3Click()
{
    // Both exports read the list widget itself rather than the query, so they carry only what the
    // last search left there.
    TCeldas celdas;
    celdas.CargoXListView(listado_de_vista(lista));
    celdas.MuestroPlanilla();
}

void TfrmListadoClientes::BitBtn4Click()
{
    // One full table under the title, with an empty subtitle and an empty caption.
    GeneroReporteHTML(QStringLiteral("Listado de Clientes"), QString(), {listado_de_vista(lista)}, {kTablaCompleta},
                      {QString()}, true);
}
