// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrmlistadodedocumentosemitidos.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/controles.h"
#include "entry/relleno.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tlistviewex.h"
#include "entry/trec.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used as the dialog's title and as the title of both exports.
const QString kTitulo = QStringLiteral("Documentos emitidos");
// Shown by both exports when the list has no rows; they then return an empty path.
const QString kVacia = QStringLiteral("No hay items en la lista para generar el archivo");
// The "all" entry of the client and type combos; filtro recognises the type entry by comparing its
// text with this one, so the two must stay equal.
const QString kTodos = QStringLiteral(" - TODOS - ");

// Per-column setup for lista_con_columnas: width, header alignment and the value kind that
// TListViewEx sorts by.
struct Columna {
    int ancho;
    Qt::Alignment alineacion;
    TColumnType tipo;
};

// A report-style list with its columns: header texts, widths, alignments
// and the kind of value each holds.
TListViewEx *lista_con_columnas(QWidget *padre, const char *nombre, const QStringList &titulos,
                                const QList<Columna> &columnas)
{
    // Columns are set by index, so columnas follows the order of titulos; columns without a
    // Columna entry keep their defaults.
    auto *l = kit::control<TListViewEx>(padre, nombre);
    l->setHeaderLabels(titulos);
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setUniformRowHeights(true);
    for (int i = 0; i < columnas.size(); ++i) {
        kit::ancho_columna(l, i, columnas[i].ancho);
        // The alignment is stored on the header item, where agrego_fila reads it back for each
        // row's cells.
        l->headerItem()->setTextAlignment(i, columnas[i].alineacion | Qt::AlignVCenter);
        l->setDataType(i, columnas[i].tipo);
    }
    return l;
}

// A row whose cells are aligned as their column headers.
QTreeWidgetItem *agrego_fila(QTreeWidget *lista, const QStringList &textos)
{
    auto *item = new QTreeWidgetItem(lista, textos);
    for (int i = 0; i < lista->columnCount(); ++i)
        item->setTextAlignment(i, Qt::Alignment(lista->headerItem()->textAlignment(i)));
    return item;
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, QWidget *de)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setText(texto);
    // As buddy, the label passes focus to its control when its mnemonic is used.
    l->setBuddy(de);
    return l;
}

QCheckBox *casilla(QWidget *padre, const char *nombre, const QString &texto, bool marcada)
{
    auto *c = kit::control<QCheckBox>(padre, nombre);
    c->setText(texto);
    c->setChecked(marcada);
    return c;
}

// A listed document: its texts, aligned as the column headers, and the
// document it stands for under Qt::UserRole of its first column, made when
// asked for rather than kept in every row.
class FilaDocumento : public FilaVista {
public:
    // The Fila's texts and datos are moved in, so fila is left moved-from.
    explicit FilaDocumento(emitidos::Fila &&fila) : FilaVista(std::move(fila.textos)), datos_(std::move(fila.datos)) {}

    const TDatos &datos() const { return datos_; }

    QVariant data(int columna, int rol) const override
    {
        if (columna == 0 && rol == Qt::UserRole) {
            const QVariant propio = FilaVista::data(columna, rol);
            // A value set on the item itself under Qt::UserRole wins; otherwise datos_ is wrapped
            // in a new QVariant on each call, which is what Ver1Click reads.
            return propio.isValid() ? propio : QVariant::fromValue(datos_);
        }
        return FilaVista::data(columna, rol);
    }
    // Cloning yields a FilaDocumento, so a copy keeps datos_ along with the texts.
    QTreeWidgetItem *clone() const override { return new FilaDocumento(*this); }

private:
    TDatos datos_;
};

} // namespace

// listado_ dereferences reportes, tipos and monedas from objetos, so these must be set; FormCreate
// runs at the end, so the combos and dates are ready as soon as the dialog exists.
TfrmListadoDeDocumentosEmitidos::TfrmListadoDeDocumentosEmitidos(const ObjetosEntrada &objetos, QWidget *parent)
    : QDialog(parent), o_(objetos), listado_(*objetos.reportes, *objetos.tipos, *objetos.monedas)
{
    kit::preparo(this, "frmListadoDeDocumentosEmitidos", kTitulo);
    txtDesde = kit::control<kit::EditFecha>(this, "txtDesde");
    txtHasta = kit::control<kit::EditFecha>(this, "txtHasta");
    cbxCliente = kit::control<QComboBox>(this, "cbxCliente");
    cbxMoneda = kit::control<QComboBox>(this, "cbxMoneda");
    cboTiposCfe = kit::control<QComboBox>(this, "cboTiposCfe");
    // Invoices, receipts and credit notes start ticked; annulled documents and resguardos start
    // unticked.
    chkVerFacturas = casilla(this, "chkVerFacturas", QStringLiteral("Ver facturas"), true);
    chkVerRecibos = casilla(this, "chkVerRecibos", QStringLiteral("Ver recibos"), true);
    chkVerNotasDeCredito = casilla(this, "chkVerNotasDeCredito", QStringLiteral("Ver notas de credito"), true);
    chkVerAnulados = casilla(this, "chkVerAnulados", QStringLiteral("Ver documentos anulados"), false);
    chkVerResguardos = casilla(this, "chkVerResguardos", QStringLiteral("Ver Resguardos"), false);
    btnBuscar = kit::boton(this, "btnBuscar", QStringLiteral("Buscar"));
    // As the default button, Enter in any field runs a search.
    btnBuscar->setDefault(true);
    const auto derecha = Qt::AlignRight, izquierda = Qt::AlignLeft;
    // Six columns: date, a number, three texts (the fourth centred) and an amount; each declared
    // type drives how its column sorts.
    lstDocumentos = lista_con_columnas(this, "lstDocumentos", ListadoEmitidos::columnas(),
                                       {{80, izquierda, ctDate},
                                        {80, derecha, ctNumber},
                                        {135, izquierda, ctString},
                                        {60, Qt::AlignHCenter, ctString},
                                        {240, izquierda, ctString},
                                        {100, derecha, ctNumber}});
    // Several rows can be selected, but Ver1Click opens only the first selected one, in list
    // order.
    lstDocumentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstDocumentos->setContextMenuPolicy(Qt::CustomContextMenu);
    pop = menu_de(lstDocumentos, "pop");
    Ver1 = kit::control<QAction>(pop, "Ver1");
    Ver1->setText(QStringLiteral("Ver"));
    pop->addAction(Ver1);
    listaTotales = lista_con_columnas(
        this, "listaTotales", ListadoEmitidos::columnas_totales(),
        // Wide enough for the longest currency name.
        {{170, izquierda, ctString}, {100, derecha, ctNumber}, {100, derecha, ctNumber}, {100, derecha, ctNumber}});
    // The totals are display only; their rows cannot be selected.
    listaTotales->setSelectionMode(QAbstractItemView::NoSelection);
    bar = kit::control<QProgressBar>(this, "bar");
    // The bar runs from 0 to 100 while AvanceDeBarra reports progress, and is reset to 0 before
    // and after each load.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    btnVistaPrevia = kit::boton(this, "btnVistaPrevia", QStringLiteral("Vista previa"));
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Reporte"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("&Cancelar"));

    auto *eleccion = new QGridLayout;
    eleccion->addWidget(etiqueta(this, "Label1", QStringLiteral("Desde:"), txtDesde), 0, 0);
    eleccion->addWidget(txtDesde, 0, 1);
    eleccion->addWidget(etiqueta(this, "Label2", QStringLiteral("Hasta:"), txtHasta), 1, 0);
    eleccion->addWidget(txtHasta, 1, 1);
    eleccion->addWidget(etiqueta(this, "Label3", QStringLiteral("Cliente:"), cbxCliente), 0, 2);
    eleccion->addWidget(cbxCliente, 0, 3);
    eleccion->addWidget(etiqueta(this, "Label4", QStringLiteral("Moneda:"), cbxMoneda), 1, 2);
    eleccion->addWidget(cbxMoneda, 1, 3);
    eleccion->addWidget(etiqueta(this, "Label5", QStringLiteral("Tipo:"), cboTiposCfe), 2, 2);
    eleccion->addWidget(cboTiposCfe, 2, 3);
    eleccion->setColumnStretch(3, 1);
    auto *casillas = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{chkVerFacturas, chkVerRecibos, chkVerNotasDeCredito,
                                                       chkVerAnulados, chkVerResguardos})
        casillas->addWidget(w);
    casillas->addStretch();
    casillas->addWidget(btnBuscar);
    auto *pie = new QHBoxLayout;
    pie->addWidget(listaTotales, 1);
    auto *botones = new QVBoxLayout;
    botones->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnVistaPrevia, btnExcel, btnCancelar})
        botones->addWidget(w);
    pie->addLayout(botones);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(eleccion);
    columna->addLayout(casillas);
    columna->addWidget(lstDocumentos, 1);
    columna->addLayout(pie);
    columna->addWidget(bar);
    // The totals are capped at 120 pixels high, leaving the rest of the height to the documents.
    listaTotales->setMaximumHeight(120);
    kit::tamano_cliente(this, {760, 540}, true);

    connect(btnBuscar, &QPushButton::clicked, this, manejador([this] { btnBuscarClick(); }));
    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(btnVistaPrevia, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));
    connect(Ver1, &QAction::triggered, this, manejador([this] { Ver1Click(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

void TfrmListadoDeDocumentosEmitidos::FormCreate(const QDate &hoy)
{
    // The loaded documents and totals are dropped, so a reload starts from nothing.
    docs.Clear();
    totales.Clear();
    // The leading blank of the "all" entries sorts them first.
    lleno_combo(cbxMoneda, o_.monedas->cargo_monedas_fact());
    // The " - TODAS - " entry carries code 0, which filtro passes on as the currency.
    cbxMoneda->addItem(QStringLiteral(" - TODAS - "), 0);
    ordeno_combo(cbxMoneda);
    cbxMoneda->setCurrentIndex(0);
    lleno_combo(cbxCliente, o_.clientes->cargo_combo_factura());
    cbxCliente->addItem(kTodos, 0);
    ordeno_combo(cbxCliente);
    cbxCliente->setCurrentIndex(0);
    lleno_combo(cboTiposCfe, o_.tipos->Cargo_combo());
    // The type "all" entry carries no data, which is why filtro recognises it by its text.
    cboTiposCfe->addItem(kTodos);
    ordeno_combo(cboTiposCfe);
    cboTiposCfe->setCurrentIndex(0);
    // The default period is the last 30 days: with hoy on 31 March, from 1 March to 31 March.
    txtDesde->setFecha(hoy.addDays(-30));
    txtHasta->setFecha(hoy);
}

emitidos::Filtro TfrmListadoDeDocumentosEmitidos::filtro() const
{
    emitidos::Filtro f;
    // A mistyped date reaches the filter as read from the field; emitidos::chequeo decides whether
    // it passes.
    f.desde = txtDesde->fecha();
    f.hasta = txtHasta->fecha();
    f.cliente = doy_objeto_combo(cbxCliente);
    f.moneda = doy_objeto_combo(cbxMoneda);
    // tipo is set only for a real type; with none chosen or the "all" entry, f.tipo keeps the
    // filter's default.
    if (cboTiposCfe->currentIndex() >= 0 && cboTiposCfe->currentText() != kTodos)
        f.tipo = o_.tipos->doy_Codigo(cboTiposCfe->currentText());
    f.facturas = chkVerFacturas->isChecked();
    f.recibos = chkVerRecibos->isChecked();
    f.notas = chkVerNotasDeCredito->isChecked();
    f.resguardos = chkVerResguardos->isChecked();
    f.anulados = chkVerAnulados->isChecked();
    return f;
}

void TfrmListadoDeDocumentosEmitidos::btnBuscarClick()
{
    const emitidos::Filtro f = filtro();
    // A rejected filter leaves the list and totals untouched, with the result set to 0.
    if (kit::rechazo(this, emitidos::chequeo(f))) {
        setResult(0);
        return;
    }
    // busco fills docs; the rows are then built from docs, and totales is filled as they are
    // built.
    listado_.busco(docs, f);
    cargo_lista_documentos();
    // Taken after the search, so the exports' headings name what was searched even if the controls
    // are changed later.
    buscado_ = elegido();
}

TfrmListadoDeDocumentosEmitidos::Buscado TfrmListadoDeDocumentosEmitidos::elegido() const
{
    return {cbxCliente->currentText(), cbxMoneda->currentText(), txtDesde->text(), txtHasta->text()};
}

void TfrmListadoDeDocumentosEmitidos::cargo_lista_documentos()
{
    bar->setValue(0);
    lstDocumentos->clear();
    listaTotales->clear();
    // The filter is read from the controls again; called right after busco, it matches the one
    // searched with.
    QList<emitidos::Fila> filas = listado_.filas(docs, filtro(), totales, AvanceDeBarra(bar));
    // The count is kept now, since filas is moved from and then emptied before the title is set.
    const qsizetype cuantas = filas.size();
    // Annulled rows in a grey of the system's palette, so that they stand
    // apart whatever the desktop's colours.
    const QBrush anulado = palette().brush(QPalette::Midlight);
    QList<QTreeWidgetItem *> items;
    items.reserve(cuantas);
    for (emitidos::Fila &f : filas) {
        auto *item = new FilaDocumento(std::move(f));
        // Annulled documents get the grey background; the rest keep the default.
        if (item->datos().anulado)
            item->setFondo(anulado);
        items << item;
    }
    // The moved-from rows are released before the items are added.
    filas = {};
    // Updates are off while all items go in with one call, so the list is not repainted row by
    // row.
    lstDocumentos->setUpdatesEnabled(false);
    lstDocumentos->addTopLevelItems(items);
    lstDocumentos->setUpdatesEnabled(true);
    bar->setValue(0);
    cargo_lista_totales();
    // For example, 12 rows give the title "Documentos Emitidos (12)".
    setWindowTitle(QStringLiteral("Documentos Emitidos (") + QString::number(cuantas) + u')');
}

void TfrmListadoDeDocumentosEmitidos::cargo_lista_totales()
{
    listaTotales->clear();
    // Each totals row is aligned like its column headers.
    for (const QStringList &t : listado_.filas_totales(totales))
        agrego_fila(listaTotales, t);
}

orv::Listado TfrmListadoDeDocumentosEmitidos::listado_con_totales() const
{
    // The export joins the rows of both lists, documents first, then totals.
    return con_totales(listado_de_vista(lstDocumentos), listado_de_vista(listaTotales));
}

QString TfrmListadoDeDocumentosEmitidos::btnExcelClick()
{
    if (lstDocumentos->topLevelItemCount() == 0) {
        mensaje_error(kVacia);
        return QString();
    }
    // The headings come from what was searched, or from the current controls if no search has
    // stored it.
    const Buscado b = buscado_.value_or(elegido());
    const QStringList cabeceras{QStringLiteral("Cliente: ") + b.cliente, QStringLiteral("Modena: ") + b.moneda,
                                QStringLiteral("Desde: ") + b.desde, QStringLiteral("Hasta: ") + b.hasta};
    try {
        // Returns the path of the written file; any exception is shown with its message, and an
        // empty path is returned.
        return ExportoListaAPlanilla(listado_con_totales(), cabeceras, kTitulo, -1);
    } catch (const std::exception &e) {
        // What failed goes with it: a full disk, a spreadsheet that will not open.
        muestro_error(QStringLiteral("Error inesperado.\n"), e);
        return QString();
    }
}

QString TfrmListadoDeDocumentosEmitidos::btnVistaPreviaClick()
{
    if (lstDocumentos->topLevelItemCount() == 0) {
        mensaje_error(kVacia);
        return QString();
    }
    const Buscado b = buscado_.value_or(elegido());
    // Returns the report's path; the subtitle names the client and the caption names the period
    // searched.
    return GeneroReporteHTML(
        kTitulo, QStringLiteral("Cliente: ") + b.cliente, {listado_con_totales()}, {kTablaCompleta},
        {QStringLiteral("Se muestran movimientos desde: ") + b.desde + QStringLiteral(" hasta: ") + b.hasta}, true);
}

void TfrmListadoDeDocumentosEmitidos::Ver1Click()
{
    QTreeWidgetItem *item = nullptr;
    // The loop stops at the first selected row, so with several selected only the top one opens.
    for (int i = 0; i < lstDocumentos->topLevelItemCount() && !item; ++i)
        if (lstDocumentos->topLevelItem(i)->isSelected())
            item = lstDocumentos->topLevelItem(i);
    // Rows that hold no TDatos under Qt::UserRole of column 0 open nothing.
    if (!item || !item->data(0, Qt::UserRole).canConvert<TDatos>())
        return;
    const TDatos d = item->data(0, Qt::UserRole).value<TDatos>();
    // Each form opens as it does to show a saved document, and without its
    // OK: what is shown from a listing is not saved again.
    if (d.tipoLetra == QLatin1String("F") || d.tipoLetra == QLatin1String("D")) {
        // The invoice is loaded into o_.facturas before Tfact reads it in cargo_form; if it does
        // not load, no form opens.
        if (!o_.facturas->cargo1(d.codigo.toInt()))
            return;
        Tfact f(o_, this);
        f.alta = false;
        f.cargo_form();
        // The invoice form hides and disables its OK; the receipt and credit note forms only
        // disable it.
        f.ok->setVisible(false);
        f.ok->setEnabled(false);
        orv::dialogs().exec(f);
    } else if (d.tipoLetra == QLatin1String("R")) {
        if (!o_.recibos->cargo(d.numero))
            return;
        // The receipt's payments are loaded too, before the form reads them in cargo_form.
        o_.pagos->cargo_pagos(d.numero);
        Trec r(o_, this);
        r.alta = false;
        r.cargo_form();
        r.ok->setEnabled(false);
        orv::dialogs().exec(r);
    } else if (d.tipoLetra == QLatin1String("C")) {
        if (!o_.creditos->cargo(d.codigo.toInt()))
            return;
        Tcred c(o_, this);
        c.alta = false;
        c.cargo_form();
        c.ok->setEnabled(false);
        orv::dialogs().exec(c);
    }
}
