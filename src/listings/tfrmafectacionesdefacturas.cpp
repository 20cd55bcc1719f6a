// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmafectacionesdefacturas.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/controles.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tlistviewex.h"
#include "entry/trec.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "listings/afectaciones.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Named apart: the sources of a library may be compiled together.
namespace afectaciones_vista {

// The field exists only to show the criteria the main window puts in; the clerk cannot type into
// it.
QLineEdit *solo_lectura(QWidget *padre, const char *nombre)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    return e;
}

// A document shown, not changed: its OK and cancel buttons gone (the window
// closes with Escape or its close button).
void sin_botones(QPushButton *ok, QPushButton *cancelar)
{
    // Each button is both disabled and hidden, so it can neither be seen nor be clicked.
    for (QPushButton *b : {ok, cancelar}) {
        b->setEnabled(false);
        b->setVisible(false);
    }
}

// A list's pop-up menu gone: neither the menu nor its keys act.
void sin_menu(QTreeWidget *lista, QMenu *menu)
{
    // Disabling the menu alone would leave the actions' shortcuts working, so each action is
    // disabled as well.
    menu->setEnabled(false);
    for (QAction *a : menu->actions())
        a->setEnabled(false);
    // Right-clicking the list no longer asks for any menu.
    lista->setContextMenuPolicy(Qt::NoContextMenu);
}

} // namespace afectaciones_vista

// The shared list is kept by const reference and must outlive the dialog. The entry objects are
// held by value in o_.
TfrmAfectacionesDeFacturas::TfrmAfectacionesDeFacturas(const afectaciones::feListaDeFacturas &lista,
                                                       const ObjetosEntrada &objetos, QWidget *parent)
    : QDialog(parent), lista_(lista), o_(objetos)
{
    kit::preparo(this, "frmAfectacionesDeFacturas", QStringLiteral("Afectaciones de facturas"));
    cliente = afectaciones_vista::solo_lectura(this, "cliente");
    moneda = afectaciones_vista::solo_lectura(this, "moneda");
    desde = afectaciones_vista::solo_lectura(this, "desde");
    hasta = afectaciones_vista::solo_lectura(this, "hasta");
    // this-> is needed because the constructor parameter is also named lista.
    this->lista = kit::control<TListViewEx>(this, "lista");
    TListViewEx *lv = this->lista;
    lv->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Numero"),
                         QStringLiteral("Debe"), QStringLiteral("Haber"), QStringLiteral("Saldo")});
    // Column 0 holds dates and column 2 numbers; columns 3 to 5 (Debe, Haber, Saldo) hold numbers
    // with right-aligned headers. Column 1 keeps the default type.
    lv->setDataType(0, ctDate);
    lv->setDataType(2, ctNumber);
    for (int c = 3; c < 6; ++c) {
        lv->setDataType(c, ctNumber);
        lv->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    lv->setRootIsDecorated(false);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The custom policy hands right-clicks over to the code instead of a built-in menu; sin_menu
    // later sets NoContextMenu on the entry forms it opens.
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    // There are six widths, one for each header label, in the same order.
    const int anchos[] = {80, 190, 70, 90, 90, 90};
    for (int c = 0; c < 6; ++c)
        kit::ancho_columna(lv, c, anchos[c]);
    btnVistaPrevia = kit::boton(this, "btnVistaPrevia", QStringLiteral("Vista previa"));
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Reporte"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("&Cancelar"));
    PopupMenu1 = menu_de(lv, "PopupMenu1");
    Detalle1 = PopupMenu1->addAction(QStringLiteral("Detalles"));
    Detalle1->setObjectName(QStringLiteral("Detalle1"));
    // Return on the list runs Detalle1, the same as a double click.
    teclas_de_lista(lv, PopupMenu1, {{Detalle1, QKeySequence(Qt::Key_Return)}});

    auto *izquierda = kit::filas();
    kit::fila(izquierda, "Label1", QStringLiteral("Cliente:"), cliente);
    kit::fila(izquierda, "Label2", QStringLiteral("Moneda:"), moneda);
    auto *derecha = kit::filas();
    kit::fila(derecha, "Label3", QStringLiteral("Desde:"), desde);
    kit::fila(derecha, "Label4", QStringLiteral("Hasta:"), hasta);
    auto *criterios = new QHBoxLayout;
    // The client and currency column gets three parts of the width and the dates column gets one.
    criterios->addLayout(izquierda, 3);
    criterios->addLayout(derecha, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criterios);
    layout->addWidget(lv, 1);
    layout->addLayout(kit::botonera({btnVistaPrevia, btnExcel, btnCancelar}));
    kit::tamano_cliente(this, {660, 420});

    connect(btnVistaPrevia, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));
    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Detalle1, &QAction::triggered, this, manejador([this] { Detalle1Click(); }));
    doble_clic_de_lista(lv, manejador([this] { listaDblClick(); }));
}

// The check looks at the shared list's count, not at the rows shown. It tells the clerk itself, so
// callers only return.
bool TfrmAfectacionesDeFacturas::vacia() const
{
    if (lista_.Count() > 0)
        return false;
    mensaje_error(QStringLiteral("No hay items en la lista para generar el archivo"));
    return true;
}

QString TfrmAfectacionesDeFacturas::btnVistaPreviaClick()
{
    if (vacia())
        return QString();
    // The client goes in the subtitle and the period in the note under the table.
    return GeneroReporteHTML(QStringLiteral("Afectaciones de facturas"), QStringLiteral("Cliente: ") + cliente->text(),
                             {listado_de_vista(lista)}, {kTablaCompleta},
                             {QStringLiteral("Se muestran movimientos desde: ") + desde->text() +
                              QStringLiteral(" hasta: ") + hasta->text()},
                             true);
}

QString TfrmAfectacionesDeFacturas::btnExcelClick()
{
    if (vacia())
        return QString();
    try {
        return ExportoListaAPlanilla(
            listado_de_vista(lista),
            {QStringLiteral("Cliente: ") + cliente->text(), QStringLiteral("Modena: ") + moneda->text(),
             QStringLiteral("Desde: ") + desde->text(), QStringLiteral("Hasta: ") + hasta->text()},
            QStringLiteral("Afectaciones de facturas"));
    } catch (const std::exception &e) {
        // What failed goes with it: a full disk, a spreadsheet that will not open.
        muestro_error(QStringLiteral("Error inesperado.\n"), e);
        return QString();
    }
}

void TfrmAfectacionesDeFacturas::Detalle1Click()
{
    const QTreeWidgetItem *item = lista->currentItem();
    // A current item can exist without being selected, so both conditions are required before a
    // row is opened.
    if (!item || !item->isSelected())
        return;
    const afectaciones::Tregistro r = afectaciones::feListaDeFacturas::registro_de(item);
    // Invoices are found by code alone. busco_factura only confirms the invoice is in the list;
    // the form then loads it through o_.facturas.
    if (r.tipo == QLatin1String("F")) {
        if (lista_.busco_factura(r.codigo))
            muestro_factura(r.codigo);
        return;
    }
    // The kind and the key together: a receipt's number and a credit note's
    // key may be the same value.
    const afectaciones::feDocumento *d = lista_.busco_documento(r.tipo, r.codigo);
    if (!d)
        return;
    // Only receipts ("R") and credit notes ("C") open a form; any other kind found does nothing.
    if (d->tipo == QLatin1String("R"))
        muestro_recibo(d->codDocumento);
    else if (d->tipo == QLatin1String("C"))
        muestro_credito(d->codDocumento);
}

void TfrmAfectacionesDeFacturas::muestro_factura(int codigo)
{
    // Nothing opens when there is no invoice object or the code does not load. The record is
    // loaded before the form exists, and the not-new and unmodified flags are set before
    // cargo_form runs.
    if (!o_.facturas || !o_.facturas->cargo1(codigo))
        return;
    Tfact f(o_, this);
    f.alta = false;
    f.modifico = false;
    f.cargo_form();
    // The lines menu, the crts control and both buttons are disabled before the modal exec, so the
    // form only shows the invoice.
    afectaciones_vista::sin_menu(f.lista, f.MenuLineas);
    f.crts->setEnabled(false);
    afectaciones_vista::sin_botones(f.ok, f.cancelar);
    orv::dialogs().exec(f);
}

void TfrmAfectacionesDeFacturas::muestro_recibo(int numero)
{
    if (!o_.recibos || !o_.recibos->cargo(numero))
        return;
    Trec r(o_, this);
    r.alta = false;
    // The payments of the same receipt number are loaded before cargo_form, but only when a
    // payments object was given.
    if (o_.pagos)
        o_.pagos->cargo_pagos(numero);
    r.cargo_form();
    // SpeedButton1 and the payments control are disabled along with the menu and the buttons.
    r.SpeedButton1->setEnabled(false);
    afectaciones_vista::sin_botones(r.ok, r.cancelar);
    afectaciones_vista::sin_menu(r.lineas, r.PopupMenu1);
    r.pagos->setEnabled(false);
    orv::dialogs().exec(r);
}

void TfrmAfectacionesDeFacturas::muestro_credito(int codigo)
{
    // This follows the same order as the other two: load first, then the not-new flag, then
    // cargo_form, then the disabled controls, then the modal exec.
    if (!o_.creditos || !o_.creditos->cargo(codigo))
        return;
    Tcred c(o_, this);
    c.alta = false;
    c.cargo_form();
    afectaciones_vista::sin_menu(c.lineas, c.PopupMenu1);
    c.adenda->setEnabled(false);
    afectaciones_vista::sin_botones(c.ok, c.cancelar);
    orv::dialogs().exec(c);
}
