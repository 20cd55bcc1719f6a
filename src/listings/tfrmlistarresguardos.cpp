// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrmlistarresguardos.h"

#include "billing/resguardo.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"
#include "entry/relleno.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the filters, the list and the buttons, wires them, and ends by filling the filters
// through FormCreate.
TfrmListarResguardos::TfrmListarResguardos(const TfrmResguardo::Objetos &o, QWidget *parent) : QDialog(parent), o_(o)
{
    kit::preparo(this, "frmListarResguardos", QStringLiteral("Listado Resguardos"));
    auto *grupo = kit::control<QGroupBox>(this, "GroupBox1");
    cboClientes = kit::control<QComboBox>(grupo, "cboClientes");
    cboMonedas = kit::control<QComboBox>(grupo, "cboMonedas");
    txtfDesde = kit::selector_fecha(grupo, "txtfDesde");
    txtfHasta = kit::selector_fecha(grupo, "txtfHasta");
    btnBuscar = kit::boton(grupo, "btnBuscar", QStringLiteral("Buscar"));
    btnBuscar->setDefault(true);
    lista = kit::control<QTreeWidget>(this, "lista");
    // Per column: the header title, the width and the alignment. btnBuscarClick later copies each
    // header alignment onto every cell of that column.
    const struct {
        const char *titulo;
        int ancho;
        Qt::Alignment alineacion;
    } columnas[] = {{"Fecha", 90, Qt::AlignLeft},
                    {"Numero", 100, Qt::AlignRight},
                    {"Serie", 110, Qt::AlignHCenter},
                    {"Cliente", 200, Qt::AlignLeft},
                    {"Moneda", 80, Qt::AlignHCenter},
                    {"Importe", 100, Qt::AlignRight},
                    {"Importe a anular", 100, Qt::AlignRight},
                    {"Usuario", 180, Qt::AlignHCenter}};
    QStringList titulos;
    for (const auto &c : columnas)
        titulos << QString::fromUtf8(c.titulo);
    lista->setHeaderLabels(titulos);
    // std::size counts the eight entries, so adding a row to the table adds a column with no other
    // change.
    for (int i = 0; i < int(std::size(columnas)); ++i) {
        kit::ancho_columna(lista, i, columnas[i].ancho);
        lista->headerItem()->setTextAlignment(i, columnas[i].alineacion | Qt::AlignVCenter);
    }
    lista->setRootIsDecorated(false);
    // The report and the spreadsheet take the columns in this order.
    lista->header()->setSectionsMovable(false);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    lista->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid); "
                                        "border-bottom: 1px solid palette(mid); }"));
    // A single "Consultar" entry, whose triggered signal is connected to ConsultarClick below.
    PopupMenu1 = menu_de(lista, "PopupMenu1");
    Consultar = PopupMenu1->addAction(QStringLiteral("Consultar"));
    Consultar->setObjectName(QStringLiteral("Consultar"));
    teclas_de_lista(lista, PopupMenu1, {});
    btnVistaPrevia = kit::boton(this, "btnVistaPrevia", QStringLiteral("Vista previa"));
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Excel"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    // With auto-default off, a focused output button does not take over Enter, so Enter keeps
    // pressing the default "Buscar".
    for (QPushButton *b : {btnVistaPrevia, btnExcel, btnCancelar})
        b->setAutoDefault(false);

    auto *filtros = new QGridLayout(grupo);
    // Each label gets the control as its buddy, so clicking or using its mnemonic moves the focus
    // to that control.
    const auto etiqueta = [grupo](const char *nombre, const QString &texto, QWidget *control) {
        auto *l = kit::control<QLabel>(grupo, nombre);
        l->setText(texto);
        l->setBuddy(control);
        return l;
    };
    filtros->addWidget(etiqueta("Label1", QStringLiteral("Cliente"), cboClientes), 0, 0);
    filtros->addWidget(cboClientes, 0, 1);
    filtros->addWidget(etiqueta("Label3", QStringLiteral("Desde"), txtfDesde), 0, 2);
    filtros->addWidget(txtfDesde, 0, 3);
    filtros->addWidget(etiqueta("Label2", QStringLiteral("Moneda"), cboMonedas), 1, 0);
    filtros->addWidget(cboMonedas, 1, 1);
    filtros->addWidget(etiqueta("Label4", QStringLiteral("Hasta"), txtfHasta), 1, 2);
    filtros->addWidget(txtfHasta, 1, 3);
    // "Buscar" spans both filter rows in the last column, centred vertically.
    filtros->addWidget(btnBuscar, 0, 4, 2, 1, Qt::AlignVCenter);
    // Column 1 holds the combos, so they take any extra width.
    filtros->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(lista, 1);
    layout->addLayout(kit::botonera({btnVistaPrevia, btnExcel, btnCancelar}));
    kit::tamano_cliente(this, {1010, 460});

    connect(btnBuscar, &QPushButton::clicked, this, manejador([this] { btnBuscarClick(); }));
    connect(Consultar, &QAction::triggered, this, manejador([this] { ConsultarClick(); }));
    connect(btnVistaPrevia, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));
    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, once both combos exist. Tests may call FormCreate again with another hoy.
    FormCreate();
}

void TfrmListarResguardos::FormCreate(const QDate &hoy)
{
    // With hoy a day D, the period runs from D minus 30 days through D, both inclusive.
    txtfDesde->setDate(hoy.addDays(-30));
    txtfHasta->setDate(hoy);
    // A first empty entry in each lets the clerk who picked a client or a
    // currency list every one again.
    lleno_combo(cboClientes, o_.clientes->cargo_combo(false));
    ordeno_combo(cboClientes);
    // The empty entry carries 0 as its data and sits first. setCurrentIndex(-1) then leaves
    // nothing chosen, so the combo shows blank.
    cboClientes->insertItem(0, QString(), 0);
    cboClientes->setCurrentIndex(-1);
    lleno_combo(cboMonedas, o_.monedas->cargo_monedas_fact());
    ordeno_combo(cboMonedas);
    cboMonedas->insertItem(0, QString(), 0);
    cboMonedas->setCurrentIndex(-1);
}

void TfrmListarResguardos::btnBuscarClick()
{
    // Equal dates pass, listing a single day.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return txtfDesde->date() <= txtfHasta->date(); }, txtfDesde,
                                      QStringLiteral("Fecha desde no puede ser mayor a la fecha hasta"))
                               .primera()))
        return;
    lista->clear();
    // Must be reset before the rows are read, because lineas() at the end returns buscadas_ when
    // it is set. Without the reset, a new search would keep the previous search's heading lines.
    buscadas_.reset();
    // The dates go to filas_listo as "yyyyMMdd" text, independent of the locale's date format.
    const QString formato = QStringLiteral("yyyyMMdd");
    // The key under Qt::UserRole and the image index under Qt::UserRole + 1
    // of column 0.
    for (const Resguardo::Fila &f :
         o_.resguardo->filas_listo(doy_objeto_combo(cboClientes), doy_objeto_combo(cboMonedas), 1,
                                   txtfDesde->date().toString(formato), txtfHasta->date().toString(formato)))
        agrego_fila(lista, {f.textos, orv::Marca::Ninguna, f.codigo})->setData(0, Qt::UserRole + 1, f.imagen);
    // agrego_fila leaves cell alignment as it is, so each cell takes its column's header alignment
    // here.
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lista->topLevelItem(i);
        for (int c = 0; c < lista->columnCount(); ++c)
            item->setTextAlignment(c, Qt::Alignment(lista->headerItem()->textAlignment(c)));
    }
    // Freezes the heading lines from the filters that produced this list. Changing the filters
    // afterwards without searching does not change what the outputs print.
    buscadas_ = lineas();
}

// Loads the selected row's receipt into the shared Resguardo and shows it in a receipt form built
// on the same objects. Nothing happens without a selection.
void TfrmListarResguardos::ConsultarClick()
{
    const int fila = fila_elegida(lista);
    if (fila < 0)
        return;
    // The receipt key stored under Qt::UserRole of column 0 by btnBuscarClick.
    const int codigo = lista->topLevelItem(fila)->data(0, Qt::UserRole).toInt();
    Resguardo &r = *o_.resguardo;
    // The shared receipt is reset before loading, so a failed load does not leave the previous
    // receipt's data in it.
    r.inicializo();
    if (!r.cargo(codigo)) {
        mensaje_error(QStringLiteral("No existe el resguardo"));
        return;
    }
    TfrmResguardo f(o_, this);
    // The user name is cleared before the form loads the receipt.
    f.nombreUsuario.clear();
    // The form's client combo gets the cargo_combo_factura list, which differs from the
    // cargo_combo(false) list used by the filter.
    lleno_combo(f.cmbCliente, o_.clientes->cargo_combo_factura());
    f.cargo_form();
    orv::dialogs().exec(f);
}

// After a search, the lines frozen by it. Before any search, the filters as they are now: the
// client and currency texts (blank when nothing is chosen) and the period in "dd/MM/yyyy".
QStringList TfrmListarResguardos::lineas() const
{
    if (buscadas_)
        return *buscadas_;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return {QStringLiteral("Cliente: ") + cboClientes->currentText(),
            QStringLiteral("Moneda: ") + cboMonedas->currentText(),
            QStringLiteral("Se muestran los resguardos Desde: ") + txtfDesde->date().toString(formato) +
                QStringLiteral(" Hasta: ") + txtfHasta->date().toString(formato)};
}

// Shared by both outputs. It returns false after telling the clerk when the list is empty, so
// neither output writes an empty file.
bool TfrmListarResguardos::hay_items()
{
    if (lista->topLevelItemCount() > 0)
        return true;
    mensaje_error(QStringLiteral("No hay items en la lista para generar el archivo"));
    return false;
}

void TfrmListarResguardos::btnVistaPreviaClick()
{
    if (!hay_items())
        return;
    // The list on screen, taken column by column in header order, becomes the report's single
    // table under the window title and the heading lines.
    GeneroReporteHTMLResguardos(windowTitle(), lineas(), {listado_de_vista(lista)}, {kTablaCompleta}, {QString()},
                                true);
}

void TfrmListarResguardos::btnExcelClick()
{
    if (!hay_items())
        return;
    try {
        ExportoListaAPlanilla(listado_de_vista(lista), lineas(), windowTitle());
    } catch (const std::exception &e) {
        // What failed goes with it: a full disk, a spreadsheet that will not open.
        muestro_error(QStringLiteral("Error inesperado.\n"), e);
    }
}
