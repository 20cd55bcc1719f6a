// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tbuscar.h"

#include "billing/factura.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/controles.h"
#include "entry/tfact.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "export/tceldas.h"
#include "listings/busquedafacturas.h"
#include "listings/columnaslista.h"
#include "masterdata/clientes.h"
#include "masterdata/empresa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Setting the buddy makes the label's mnemonic move focus to its control.
QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, QWidget *control)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setText(texto);
    l->setBuddy(control);
    return l;
}

} // namespace

// hoy sets the default period only.
Tbuscar::Tbuscar(const ObjetosEntrada &objetos, QWidget *parent, const QDate &hoy) : QDialog(parent), o_(objetos)
{
    kit::preparo(this, "buscar", QStringLiteral("Buscar Facturas"));
    deref = kit::control<QComboBox>(this, "deref");
    deref->addItems({QStringLiteral("REFERENCIAS"), QStringLiteral("LINEAS DE FACTURA")});
    ref = kit::control<QLineEdit>(this, "ref");
    cboClientes = kit::control<QComboBox>(this, "cboClientes");
    cmbempresas = kit::control<QComboBox>(this, "cmbempresas");
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Buscar"));
    BitBtn1->setDefault(true);
    lista = kit::control<TListViewEx>(this, "lista");
    preparo_lista(lista, columnas_busqueda());
    // Single selection means Ver always has at most one row to open.
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    // The custom policy lets the "pop" menu carry Ver on a right click.
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    pop = menu_de(lista, "pop");
    Ver1 = pop->addAction(QStringLiteral("Ver"));
    Ver1->setObjectName(QStringLiteral("Ver1"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Reporte"));
    BitBtn3 = kit::boton(this, "BitBtn3", QStringLiteral("Excel"));

    // The grid has two label/control pairs per row. Row 2 holds the period, spanning columns 1 to
    // 3, with Buscar pushed to the right.
    auto *filtros = new QGridLayout;
    filtros->addWidget(etiqueta(this, "Label1", QStringLiteral("Buscar por"), deref), 0, 0);
    filtros->addWidget(deref, 0, 1);
    filtros->addWidget(etiqueta(this, "Label2", QStringLiteral("contiene.."), ref), 0, 2);
    filtros->addWidget(ref, 0, 3);
    filtros->addWidget(etiqueta(this, "Label3", QStringLiteral("Cliente"), cboClientes), 1, 0);
    filtros->addWidget(cboClientes, 1, 1);
    filtros->addWidget(etiqueta(this, "Label4", QStringLiteral("Cuenta y orden:"), cmbempresas), 1, 2);
    filtros->addWidget(cmbempresas, 1, 3);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(desde);
    periodo->addWidget(etiqueta(this, "Label6", QStringLiteral("Hasta"), hasta));
    periodo->addWidget(hasta);
    periodo->addStretch();
    periodo->addWidget(BitBtn1);
    filtros->addWidget(etiqueta(this, "Label5", QStringLiteral("Desde"), desde), 2, 0);
    filtros->addLayout(periodo, 2, 1, 1, 3);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(3, 1);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(lista, 1);
    columna->addLayout(kit::botonera({BitBtn2, BitBtn3}));
    kit::tamano_cliente(this, {880, 460});

    // The default period runs from 30 days before hoy through hoy.
    desde->setFecha(hoy.addDays(-30));
    hasta->setFecha(hoy);
    // Item 0 is REFERENCIAS. BitBtn1Click casts the index to BuscarPor, so the order of addItems
    // must match that enum's order.
    deref->setCurrentIndex(0);
    // A first empty entry in each lets the clerk who picked a company or a
    // client search every one again.
    lleno_combo(cmbempresas, o_.empresas->cargo_combo(1));
    ordeno_combo(cmbempresas);
    // The blank entry is inserted after sorting so it stays first, and it carries 0 as its data.
    // Index -1 starts the box with nothing chosen.
    cmbempresas->insertItem(0, QString(), 0);
    cmbempresas->setCurrentIndex(-1);
    lleno_combo(cboClientes, o_.clientes->cargo_combo_factura());
    ordeno_combo(cboClientes);
    cboClientes->insertItem(0, QString(), 0);
    cboClientes->setCurrentIndex(-1);

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(Ver1, &QAction::triggered, this, manejador([this] { Ver1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, manejador([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, manejador([this] { BitBtn3Click(); }));
}

void Tbuscar::BitBtn1Click()
{
    const auto por = static_cast<BuscarPor>(deref->currentIndex());
    // chequeo_busqueda checks the period and the kind of search. A refusal stops before anything
    // is read.
    if (kit::rechazo(this, chequeo_busqueda(desde->fecha(), hasta->fecha(), por)))
        return;
    // With no client chosen, 0 is sent. The blank first entry also holds 0 as its data.
    const int cliente = cboClientes->currentIndex() >= 0 ? doy_objeto_combo(cboClientes) : 0;
    // The company is sent by its text, which is empty for the blank entry or when none is chosen.
    // The list is replaced by the rows found.
    lleno_lista(lista, busco_facturas(*o_.facturas, por, ref->text(), cmbempresas->currentText(), cliente,
                                      desde->fecha(), hasta->fecha()));
    // The subtitle is fixed only after a search, so a later edit to the text does not change what
    // the report says was searched.
    buscado_ = subtitulo_busqueda(deref->currentText(), ref->text());
}

void Tbuscar::Ver1Click()
{
    // fila_elegida returns a negative index when no row is selected, and then nothing happens.
    const int i = fila_elegida(lista);
    if (i < 0)
        return;
    // The invoice code travels in column 0's UserRole data as an id_en_lista.
    const int codigo = int(lista->topLevelItem(i)->data(0, Qt::UserRole).value<id_en_lista>().codigo);
    // cargo_factura_para_ver loads the invoice into the shared *o_.facturas. If it returns a
    // reason, that reason is shown and no form opens.
    if (const std::optional<QString> motivo = cargo_factura_para_ver(*o_.facturas, codigo)) {
        mensaje_error(*motivo);
        return;
    }
    // alta and modifico must be false before cargo_form so the form shows the loaded invoice as an
    // existing one.
    Tfact f(o_, this);
    f.alta = false;
    f.modifico = false;
    f.cargo_form();
    // solo_lectura runs after cargo_form because it checks which combos failed to match the loaded
    // values.
    solo_lectura(f, *o_.facturas, o_.tipos->doy_Nombre(o_.facturas->TipoCFE));
    orv::dialogs().exec(f);
}

QString Tbuscar::BitBtn2Click()
{
    // Before any search, the subtitle is built from the controls as they are now.
    return GeneroReporteHTML(QStringLiteral("FACTURAS"),
                             buscado_ ? *buscado_ : subtitulo_busqueda(deref->currentText(), ref->text()),
                             {listado_de_vista(lista)}, {kTablaCompleta}, {QString()}, true);
}

QString Tbuscar::BitBtn3Click()
{
    TCeldas celdas;
    // The spreadsheet holds the list exactly as shown, and its path is returned.
    celdas.CargoXListView(listado_de_vista(lista));
    return celdas.MuestroPlanilla();
}

void solo_lectura(Tfact &f, const factura &doc, const QString &nombreTipo)
{
    // All commands are disabled first. Then unmatched combos get the saved values, then every edit
    // becomes read-only, and last the choice boxes are disabled.
    f.ok->setVisible(false);
    f.SelCRT->setEnabled(false);
    f.MenuLineas->setEnabled(false);
    f.MenuConoc->setEnabled(false);
    f.popRef->setEnabled(false);
    for (QAction *a : {f.Agregar1, f.Modificar1, f.Eliminar2, f.Eliminar1, f.Agregar2, f.Eliminar3})
        a->setEnabled(false);
    // What the form could not find among its choices is shown as saved.
    const auto muestro = [](QComboBox *combo, const QString &texto, const QVariant &dato) {
        // Nothing is added when the form already found the value or when there is no text to show.
        if (combo->currentIndex() >= 0 || texto.trimmed().isEmpty())
            return;
        // The blocker keeps the added item and the new current index from firing the form's change
        // handlers.
        const QSignalBlocker quieto(combo);
        combo->addItem(texto, dato);
        combo->setCurrentIndex(combo->count() - 1);
    };
    muestro(f.cliente, doc.nomCliente, doc.cliente);
    muestro(f.tipoCFE, nombreTipo, doc.TipoCFE);
    // findChildren searches recursively, so line edits nested anywhere under the form, including
    // inside editable combos, become read-only too.
    for (QLineEdit *e : f.findChildren<QLineEdit *>())
        e->setReadOnly(true);
    f.adenda->setReadOnly(true);
    for (QWidget *w : std::initializer_list<QWidget *>{f.cliente, f.tipoCFE, f.formaPago, f.monedas, f.chkProforma,
                                                       f.cmbempresas, f.condicion, f.transporte, f.modalidad})
        w->setEnabled(false);
}
