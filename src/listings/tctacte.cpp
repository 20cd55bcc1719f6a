// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tctacte.h"

#include "billing/credito.h"
#include "billing/cuentacorriente.h"
#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/controles.h"
#include "entry/cursorespera.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/trec.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "export/tceldas.h"
#include "listings/columnaslista.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Only warnings and above are enabled by default in this category; it records the failures of the
// spreadsheet export below.
Q_LOGGING_CATEGORY(lcCtaCte, "orv.listings.ctacte", QtWarningMsg)

// A list shown for reading: a double click changes nothing.
class SinDobleClic : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // A double click returns true and is swallowed before the list sees it; every other event
        // goes on to QObject::eventFilter, which lets it through to the list.
        return evento->type() == QEvent::MouseButtonDblClick || QObject::eventFilter(objeto, evento);
    }
};

// The filter goes on the viewport because that is where a tree widget's mouse events arrive. It is
// parented to the list, so it is deleted together with the list.
void solo_lectura(QTreeWidget *lista) { lista->viewport()->installEventFilter(new SinDobleClic(lista)); }

// A menu and its commands off, keys included.
void apago(QMenu *menu)
{
    menu->setEnabled(false);
    // Disabling the menu alone would leave each action's shortcut working, so every action is
    // turned off too.
    for (QAction *a : menu->actions())
        a->setEnabled(false);
}

} // namespace

// Keeps a reference to the statement object, so it must outlive the dialog. The constructor builds
// the controls, lays them out, connects them and then fills the combos and dates.
Tctacte::Tctacte(feCuentaCorriente &cuenta, const ObjetosEntrada &objetos, QWidget *parent)
    : QDialog(parent), cuenta_(cuenta), o_(objetos)
{
    kit::preparo(this, "ctacte", QStringLiteral("Cuenta Corriente"));
    // Controls in their tab order.
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    for (kit::EditFecha *e : {desde, hasta})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/000000")) + 16);
    cliente = kit::control<QComboBox>(this, "cliente");
    cliente->setMinimumContentsLength(24);
    monedas = kit::control<QComboBox>(this, "monedas");
    monedas->setMinimumContentsLength(14);
    chkVerAnulados = kit::control<QCheckBox>(this, "chkVerAnulados");
    chkVerAnulados->setText(QStringLiteral("Mostrar documentos anulados"));
    // Click focus only, so Tab moves from the combos straight past the checkbox.
    chkVerAnulados->setFocusPolicy(Qt::ClickFocus);
    btnBuscar = kit::boton(this, "btnBuscar", QStringLiteral("Buscar"));
    // As the default button, Enter anywhere in the dialog runs the search.
    btnBuscar->setDefault(true);
    lista = kit::control<TListViewEx>(this, "lista");
    using orv::Alineacion;
    using orv::TipoColumna;
    preparo_lista(lista, {{QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Izquierda, 80},
                          {QStringLiteral("Documento"), TipoColumna::Texto, Alineacion::Izquierda, 163},
                          {QStringLiteral("Numero"), TipoColumna::Entero, Alineacion::Derecha, 80},
                          {QStringLiteral("Debe"), TipoColumna::Importe, Alineacion::Derecha, 100},
                          {QStringLiteral("Haber"), TipoColumna::Importe, Alineacion::Derecha, 100},
                          {QStringLiteral("Saldo"), TipoColumna::Importe, Alineacion::Derecha, 100}});
    // Several rows can be selected; Detalles1Click then settles on a single row.
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A right click makes the list ask for a custom menu instead of showing a default one; menu_de
    // attaches PopupMenu1 to that request.
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Reporte"));
    btnVistaPrevia = kit::boton(this, "btnVistaPrevia", QStringLiteral("Vista previa"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("&Cancelar"));
    BitBtn3 = kit::boton(this, "BitBtn3", QStringLiteral("Planilla"));
    // Hidden but still connected, so its sheet layout is reached only by calling BitBtn3Click
    // directly.
    BitBtn3->setVisible(false);
    PopupMenu1 = menu_de(lista, "PopupMenu1");
    Detalles1 = PopupMenu1->addAction(QStringLiteral("Detalles"));
    Detalles1->setObjectName(QStringLiteral("Detalles1"));

    // Each label gets its control as buddy, so the label's mnemonic moves focus to that control.
    const auto etiqueta = [this](const char *nombre, const QString &texto, QWidget *control) {
        auto *l = kit::control<QLabel>(this, nombre);
        l->setText(texto);
        l->setBuddy(control);
        return l;
    };
    auto *arriba = new QGridLayout;
    arriba->addWidget(etiqueta("Label1", QStringLiteral("Desde:"), desde), 0, 0);
    arriba->addWidget(etiqueta("Label2", QStringLiteral("Hasta:"), hasta), 0, 1);
    arriba->addWidget(etiqueta("Label3", QStringLiteral("Cliente:"), cliente), 0, 2);
    arriba->addWidget(etiqueta("Label4", QStringLiteral("Moneda:"), monedas), 0, 3);
    arriba->addWidget(desde, 1, 0);
    arriba->addWidget(hasta, 1, 1);
    arriba->addWidget(cliente, 1, 2);
    arriba->addWidget(monedas, 1, 3);
    arriba->addWidget(btnBuscar, 1, 4);
    arriba->addWidget(chkVerAnulados, 2, 0, 1, 3);
    arriba->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(lista, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(btnExcel);
    abajo->addWidget(btnVistaPrevia);
    abajo->addStretch();
    abajo->addWidget(BitBtn3);
    abajo->addWidget(BitBtn2);
    layout->addLayout(abajo);
    kit::tamano_cliente(this, {660, 420}, true);

    connect(btnBuscar, &QPushButton::clicked, this, manejador([this] { btnBuscarClick(); }));
    connect(Detalles1, &QAction::triggered, this, manejador([this] { Detalles1Click(); }));
    doble_clic_de_lista(lista, manejador([this] { listaDblClick(); }));
    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(btnVistaPrevia, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, manejador([this] { BitBtn3Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate.
    lleno_combo(monedas, o_.monedas->cargo_monedas_fact());
    // A currency is preselected only when there is exactly one. Otherwise none is chosen and the
    // search asks for one.
    monedas->setCurrentIndex(monedas->count() == 1 ? 0 : -1);
    lleno_combo(cliente, o_.clientes->cargo_combo_factura());
    ordeno_combo(cliente);
    // No client is preselected, so the first search always waits for a choice.
    cliente->setCurrentIndex(-1);
    const QDate hoy = QDate::currentDate();
    // The default period runs from 30 days before today through today.
    desde->setFecha(hoy.addDays(-30));
    hasta->setFecha(hoy);
}

void Tctacte::btnBuscarClick()
{
    // The checks run in the order written. The first one that fails stops the click before the
    // list or the statement is touched.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return cliente->currentIndex() >= 0; }, cliente,
                                      QStringLiteral("Debe seleccionar Cliente"))
                               .exijo([this] { return monedas->currentIndex() >= 0; }, monedas,
                                      QStringLiteral("Debe seleccionar Moneda"))
                               .exijo([this] { return desde->fecha().isValid(); }, desde,
                                      QStringLiteral("La fecha inicial es incorrecta"))
                               .exijo([this] { return hasta->fecha().isValid(); }, hasta,
                                      QStringLiteral("La fecha final es incorrecta"))
                               .exijo([this] { return desde->fecha() <= hasta->fecha(); }, desde,
                                      QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta."))
                               .primera()))
        return;
    const CursorEspera espera;
    lista->clear();
    // The search is recorded here, and the outputs are headed with it whatever the combos and
    // dates show later.
    buscado_ = {cliente->currentText(), monedas->currentText(), desde->fecha(), hasta->fecha()};
    // The order is reset, load, sort, then balance. Without the reset, a previous search's
    // documents could remain, and the balance is figured only after the rows are ordered.
    cuenta_.inicializar();
    cuenta_.cargo(desde->fecha(), hasta->fecha(), doy_objeto_combo(cliente), doy_objeto_combo(monedas),
                  chkVerAnulados->isChecked());
    cuenta_.ordenar();
    cuenta_.calcularSaldoFinal();
    QList<factura::Fila> filas;
    // Rows are added in the statement's order, so list row i stays statement document i.
    // Detalles1Click depends on that.
    for (const QStringList &textos : cuenta_.filas_porFecha())
        filas << factura::Fila{textos, {}};
    lleno_lista(lista, filas);
}

// ---------------------------------------------------------------- a document, read-only

void Tctacte::Detalles1Click()
{
    // After a ctrl-click the current item may be unselected. In that case the first selected row
    // is used instead, and with no selection nothing opens.
    QTreeWidgetItem *fila = lista->currentItem();
    if (!fila || !fila->isSelected()) {
        const QList<QTreeWidgetItem *> elegidas = lista->selectedItems();
        fila = elegidas.isEmpty() ? nullptr : elegidas.first();
    }
    // get_documento returns null for a row without a document, such as the placeholder row, and
    // that ends the click.
    const estado_cuenta::feDocumento *d = fila ? cuenta_.get_documento(lista->indexOfTopLevelItem(fila)) : nullptr;
    if (!d)
        return;
    // Only the types F, R and C open a form; any other type does nothing.
    if (d->tipo == QLatin1String("F"))
        muestro_factura(d->codigo);
    else if (d->tipo == QLatin1String("R"))
        muestro_recibo(d->codigo);
    else if (d->tipo == QLatin1String("C"))
        muestro_credito(d->codigo);
}

void Tctacte::muestro_factura(int codigo)
{
    // The form is filled from the record loaded into the shared object; if the load fails, nothing
    // is shown.
    if (!o_.facturas->cargo1(codigo))
        return;
    Tfact f(o_, this);
    f.alta = false;
    f.cargo_form();
    // Shown, never saved: nothing to accept, no CRT to take, no line to change.
    f.crts->setEnabled(false);
    f.SelCRT->setEnabled(false);
    // Disabling and hiding OK means neither a click nor its shortcut can accept the form.
    f.ok->setEnabled(false);
    f.ok->setVisible(false);
    apago(f.MenuLineas);
    orv::dialogs().exec(f);
}

void Tctacte::muestro_recibo(int numero)
{
    if (!o_.recibos->cargo(numero))
        return;
    // The receipt's payments are loaded under the same number before the form is built and filled.
    o_.pagos->cargo_pagos(numero);
    Trec r(o_, this);
    r.alta = false;
    r.cargo_form();
    r.SpeedButton1->setEnabled(false);
    r.ok->setEnabled(false);
    r.ok->setVisible(false);
    apago(r.PopupMenu1);
    apago(r.PopupMenu2);
    // Double clicks on the receipt's lines and payments are swallowed, so they cannot open
    // anything that edits them.
    solo_lectura(r.lineas);
    solo_lectura(r.pagos);
    orv::dialogs().exec(r);
}

void Tctacte::muestro_credito(int codigo)
{
    if (!o_.creditos->cargo(codigo))
        return;
    Tcred c(o_, this);
    c.alta = false;
    c.cargo_form();
    // The addendum box is disabled, so the credit note's addendum text cannot be edited.
    c.adenda->setEnabled(false);
    c.ok->setEnabled(false);
    c.ok->setVisible(false);
    apago(c.PopupMenu1);
    orv::dialogs().exec(c);
}

// ---------------------------------------------------------------- outputs

bool Tctacte::hay_filas() const
{
    // Only top-level rows are counted. An empty list shows the message and gives false, so no
    // output runs.
    if (lista->topLevelItemCount() > 0)
        return true;
    mensaje_error(QStringLiteral("No hay items en la lista para generar el archivo"));
    return false;
}

void Tctacte::btnExcelClick()
{
    if (!hay_filas())
        return;
    // The headings come from buscado_, the last search, and not from the current controls.
    const QStringList cabeceras{QStringLiteral("Cliente: ") + buscado_.cliente,
                                QStringLiteral("Modena: ") + buscado_.moneda,
                                QStringLiteral("Desde: ") + buscado_.dia(buscado_.desde),
                                QStringLiteral("Hasta: ") + buscado_.dia(buscado_.hasta)};
    try {
        ExportoListaAPlanilla(listado_de_vista(lista), cabeceras, QStringLiteral("Cuenta corriente"), -1);
    } catch (const std::exception &e) {
        // The failure is logged in this file's category and also shown to the user with the
        // exception's text.
        qCWarning(lcCtaCte) << "spreadsheet of the statement:" << exceptionText(e);
        // What failed goes with it: a full disk, a spreadsheet that will not open.
        muestro_error(QStringLiteral("Error inesperado.\n"), e);
    }
}

void Tctacte::btnVistaPreviaClick()
{
    if (!hay_filas())
        return;
    // One table with the client as heading and a line naming the period of the last search.
    GeneroReporteHTML(QStringLiteral("Cuenta corriente"), QStringLiteral("Cliente: ") + buscado_.cliente,
                      {listado_de_vista(lista)}, {kTablaCompleta},
                      {QStringLiteral("Se muestran movimientos desde: ") + buscado_.dia(buscado_.desde) +
                       QStringLiteral(" hasta: ") + buscado_.dia(buscado_.hasta)},
                      true);
}

void Tctacte::BitBtn3Click()
{
    // Dates are written day first by their cell format; the process's own
    // date format stays as it is.
    const QString formatoFecha = QStringLiteral("dd/mm/aaaa");
    TCeldas celdas;
    // Gets the cell at column and row, sets its text, and returns it by reference so the caller
    // can set its format or style.
    auto celda = [&celdas](int columna, int fila, const QString &texto) -> TCelda & {
        TCelda &c = celdas.CeldaXColumnaFila(columna, fila);
        c.Contenido = texto;
        return c;
    };
    // Sheet layout: title at column 2 row 0, period on row 2, client and currency on row 4,
    // headings on row 8, data from row 9. List row 0 goes to sheet row 9, and list row 3 goes to
    // row 12.
    TCelda &titulo = celda(2, 0, QStringLiteral("Cuenta Corriente"));
    titulo.TextoNegrita = true;
    titulo.TextoTamano = 14;
    celda(0, 2, QStringLiteral("Desde:"));
    celda(1, 2, buscado_.dia(buscado_.desde)).formato = formatoFecha;
    celda(4, 2, QStringLiteral("Hasta:"));
    celda(5, 2, buscado_.dia(buscado_.hasta)).formato = formatoFecha;
    celda(0, 4, buscado_.cliente).TextoNegrita = true;
    celda(4, 4, buscado_.moneda);
    const QStringList titulos{QStringLiteral("FECHA"), QStringLiteral("DOCUMENTO"), QStringLiteral("NUMERO"),
                              QStringLiteral("DEBE"),  QStringLiteral("HABER"),     QStringLiteral("SALDO")};
    for (int i = 0; i < titulos.size(); ++i) {
        TCelda &c = celda(i, 8, titulos.at(i));
        c.Color = clSilver;
        // Column 1, DOCUMENTO, is the only heading given a width, 13.
        if (i == 1)
            c.AnchoColumna = 13;
    }
    for (int r = 0; r < lista->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = lista->topLevelItem(r);
        // Only column 0 gets the date format; the other five columns are written as plain text.
        celda(0, 9 + r, item->text(0)).formato = formatoFecha;
        for (int i = 1; i < 6; ++i)
            celda(i, 9 + r, item->text(i));
    }
    celdas.MuestroPlanilla();
}
