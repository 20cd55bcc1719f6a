// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfacturas.h"

#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/tfrmgenrep.h"
#include "masterdata/empresas.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Named apart: the sources of a library may be compiled together.
namespace operaciones_vista {

// Marks a voided document on column 0 of its row. It is one above Qt::UserRole, apart from
// kRolFilaTotal, which marks the total rows.
constexpr int kRolAnulado = Qt::UserRole + 1;

// A read-only, right-aligned box for one of the footer totals.
QLineEdit *total_de(QWidget *padre, const char *nombre)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, QWidget *control)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setText(texto);
    l->setBuddy(control);
    return l;
}

} // namespace operaciones_vista

// Keeps references to the listing, companies and currencies, so all three must outlive the dialog.
Tfacturas::Tfacturas(ListadoOperaciones &listado, ::empresas &e, Tmonedas &m, QWidget *parent)
    : QDialog(parent), listado_(listado), empresas_(e), monedas_(m)
{
    kit::preparo(this, "facturas", QStringLiteral("Operaciones"));
    cmboperacion = kit::control<QComboBox>(this, "cmboperacion");
    cmboperacion->addItems({QStringLiteral("FACTURAS"), QStringLiteral("RECIBOS"), QStringLiteral("NOTAS DE CREDITO"),
                            QStringLiteral("NOTAS DE DEBITO")});
    // No operation is selected at the start, and the search refuses to run until one is chosen.
    cmboperacion->setCurrentIndex(-1);
    empresas = kit::control<QComboBox>(this, "empresas");
    cmbmoneda = kit::control<QComboBox>(this, "cmbmoneda");
    mskdesde = kit::control<kit::EditFecha>(this, "mskdesde");
    mskhasta = kit::control<kit::EditFecha>(this, "mskhasta");
    FactAnuladas = kit::control<QCheckBox>(this, "FactAnuladas");
    FactAnuladas->setText(QStringLiteral("Incluir facturas anuladas."));
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("&Buscar"));
    BitBtn1->setDefault(true);
    lvfacturas = kit::control<TListViewEx>(this, "lvfacturas");
    lvfacturas->setHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Tipo"), QStringLiteral("Fecha"),
                                 QStringLiteral("Cliente"), QStringLiteral("Nro. de documento"),
                                 QStringLiteral("Referencia"), QStringLiteral("Referencia 2"),
                                 QStringLiteral("SubTotal"), QStringLiteral("IVA"), QStringLiteral("Total")});
    lvfacturas->setRootIsDecorated(false);
    lvfacturas->setAllColumnsShowFocus(true);
    lvfacturas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvfacturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines: each cell framed.
    lvfacturas->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                             "border-bottom: 1px solid #d0d0d0; }"));
    lvfacturas->setDataType(cNumero, ctNumber);
    lvfacturas->setDataType(cFecha, ctDate);
    const int anchos[] = {60, 100, 80, 150, 120, 80, 80, 80, 80, 80};
    // Ten columns, matching both the ten headings and the ten widths in anchos.
    for (int c = 0; c < 10; ++c)
        kit::ancho_columna(lvfacturas, c, anchos[c]);
    lvfacturas->headerItem()->setTextAlignment(cDocumento, Qt::AlignHCenter | Qt::AlignVCenter);
    for (const int c : {cSubTotal, cIva, cTotal}) {
        lvfacturas->setDataType(c, ctNumber);
        lvfacturas->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    edtsub = operaciones_vista::total_de(this, "edtsub");
    edtiva = operaciones_vista::total_de(this, "edtiva");
    edttot = operaciones_vista::total_de(this, "edttot");
    btnReporte = kit::boton(this, "btnReporte", QStringLiteral("&Reporte"));
    btnPlanilla = kit::boton(this, "btnPlanilla", QStringLiteral("&Planilla"));

    auto *criterios = new QGridLayout;
    criterios->addWidget(operaciones_vista::etiqueta(this, "Label1", QStringLiteral("Operacion:"), cmboperacion), 0, 0);
    criterios->addWidget(cmboperacion, 0, 1);
    lblempresa = operaciones_vista::etiqueta(this, "lblempresa", QStringLiteral("Por cuenta y orden de:"), empresas);
    criterios->addWidget(lblempresa, 0, 2);
    criterios->addWidget(empresas, 0, 3, 1, 3);
    criterios->addWidget(operaciones_vista::etiqueta(this, "Label2", QStringLiteral("Moneda:"), cmbmoneda), 1, 0);
    criterios->addWidget(cmbmoneda, 1, 1);
    criterios->addWidget(operaciones_vista::etiqueta(this, "Label3", QStringLiteral("Desde:"), mskdesde), 1, 2);
    criterios->addWidget(mskdesde, 1, 3);
    criterios->addWidget(operaciones_vista::etiqueta(this, "Label4", QStringLiteral("Hasta:"), mskhasta), 1, 4);
    criterios->addWidget(mskhasta, 1, 5);
    criterios->addWidget(FactAnuladas, 2, 1);
    criterios->addWidget(BitBtn1, 2, 5, Qt::AlignRight);
    criterios->setColumnStretch(1, 1);
    criterios->setColumnStretch(3, 1);
    criterios->setColumnStretch(5, 1);
    auto *pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(operaciones_vista::etiqueta(this, "Label5", QStringLiteral("Totales:"), edtsub));
    pie->addWidget(edtsub);
    pie->addWidget(edtiva);
    pie->addWidget(edttot);
    pie->addSpacing(12);
    pie->addWidget(btnReporte);
    pie->addWidget(btnPlanilla);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criterios);
    layout->addWidget(lvfacturas, 1);
    layout->addLayout(pie);
    kit::tamano_cliente(this, {960, 480});

    // The dialog filters the start date's events, so a double click there reaches eventFilter.
    mskdesde->installEventFilter(this);
    connect(cmboperacion, &QComboBox::currentIndexChanged, this, manejador([this] { cmboperacionChange(); }));
    connect(cmbmoneda, &QComboBox::currentIndexChanged, this, manejador([this] { cmbmonedaChange(); }));
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(btnReporte, &QPushButton::clicked, this, manejador([this] { btnReporteClick(); }));
    connect(btnPlanilla, &QPushButton::clicked, this, manejador([this] { btnPlanillaClick(); }));
    muestro_error_y_sigo(QString(), [this] { FormCreate(); });
}

void Tfacturas::FormCreate(const QDate &hoy)
{
    mskdesde->setFecha(hoy);
    mskhasta->setFecha(hoy);
    // Blocks the currency combo's signal so clearing and refilling it does not run cmbmonedaChange
    // each time. The cmboperacionChange call at the end clears the result once.
    const QSignalBlocker bloqueo(cmbmoneda);
    empresas->clear();
    lleno_combo(empresas, empresas_.cargo_combo(1));
    // An empty entry is added to the companies, and no company is selected, so the filter starts
    // with empty text.
    empresas->addItem(QString());
    ordeno_combo(empresas);
    empresas->setCurrentIndex(-1);
    cmbmoneda->clear();
    lleno_combo(cmbmoneda, monedas_.cargo_monedas_fact());
    ordeno_combo(cmbmoneda);
    cmbmoneda->setCurrentIndex(-1);
    edtsub->clear();
    edtiva->clear();
    edttot->clear();
    cmboperacionChange();
}

bool Tfacturas::eventFilter(QObject *objeto, QEvent *evento)
{
    // A double click on the start date sets it and is consumed, so the date edit does not handle
    // it as well.
    if (objeto == mskdesde && evento->type() == QEvent::MouseButtonDblClick) {
        mskdesdeDblClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Sets the start date to the day before the given date.
void Tfacturas::mskdesdeDblClick(const QDate &hoy) { mskdesde->setFecha(hoy.addDays(-1)); }

void Tfacturas::cmboperacionChange()
{
    // Only FACTURAS shows the company filter and heads column cReferencia "Referencia"; every
    // other kind titles it "Factura".
    const bool facturas = cmboperacion->currentText() == QLatin1String("FACTURAS");
    lblempresa->setVisible(facturas);
    empresas->setVisible(facturas);
    lvfacturas->headerItem()->setText(cReferencia, facturas ? QStringLiteral("Referencia") : QStringLiteral("Factura"));
    // The documents listed are of the kind listed: none stay under the
    // headings of another.
    vacio_resultado();
}

void Tfacturas::vacio_resultado()
{
    // Clearing listadoDe_ too makes the report fall back to the current criteria until the next
    // search.
    listadoDe_.clear();
    lvfacturas->clear();
    edtsub->clear();
    edtiva->clear();
    edttot->clear();
}

void Tfacturas::cmbmonedaChange() { vacio_resultado(); }

void Tfacturas::BitBtn1Click()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return cmboperacion->currentIndex() >= 0; }, cmboperacion,
                                      QStringLiteral("Debe seleccionar la operacion"))
                               .exijo([this] { return mskdesde->fecha().isValid(); }, mskdesde,
                                      QStringLiteral("Fecha desde incorrecta"))
                               .exijo([this] { return mskhasta->fecha().isValid(); }, mskhasta,
                                      QStringLiteral("Fecha hasta incorrecta"))
                               .exijo([this] { return mskdesde->fecha() <= mskhasta->fecha(); }, mskdesde,
                                      QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta"))
                               .exijo([this] { return cmbmoneda->currentIndex() >= 0; }, cmbmoneda,
                                      QStringLiteral("Debe seleccionar la moneda"))
                               .primera()))
        return;
    // Indexed by the combo's position, in the order its items were added: 0 FACTURAS gives F, 1
    // RECIBOS R, 2 NOTAS DE CREDITO C, 3 NOTAS DE DEBITO D. The first check guarantees an index of
    // at least 0.
    static const QChar letras[] = {u'F', u'R', u'C', u'D'};
    listo_operacion(letras[cmboperacion->currentIndex()], mskdesde->fecha(), mskhasta->fecha());
    // Stored only after the listing is built, so the report describes the search that filled the
    // list.
    listadoDe_ = descripcion();
}

QString Tfacturas::descripcion() const
{
    // Uses the dates as their edits display them, not as reformatted dates.
    return QStringLiteral("Listado de ") + cmboperacion->currentText() + QStringLiteral(" desde ") + mskdesde->text() +
           QStringLiteral(" hasta ") + mskhasta->text();
}

void Tfacturas::listo_operacion(QChar letra, const QDate &desde, const QDate &hasta)
{
    // The previous result is cleared first, so a failing request leaves an empty list and empty
    // totals.
    vacio_resultado();
    ListadoOperaciones::Pedido p;
    p.letra = letra;
    p.desde = desde;
    p.hasta = hasta;
    p.moneda = doy_objeto_combo(cmbmoneda);
    // The company and the voided documents option apply only to invoices; other kinds send
    // neither.
    if (letra == u'F') {
        p.empresa = empresas->currentText();
        p.anuladas = FactAnuladas->isChecked();
    }
    const ListadoOperaciones::Resultado r = listado_.listo_operacion(p);

    // Screen updates are off while the items are built, and all rows are then added in a single
    // call.
    lvfacturas->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> items;
    const auto fila = [&](const QStringList &textos) {
        auto *item = new QTreeWidgetItem(textos);
        item->setTextAlignment(cDocumento, Qt::AlignHCenter | Qt::AlignVCenter);
        for (const int c : {cSubTotal, cIva, cTotal})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
        return item;
    };
    for (const ListadoOperaciones::Fila &f : r.filas)
        fila(f.textos)->setData(0, operaciones_vista::kRolAnulado, f.anulado);
    const QString sub = importe_fijo(r.subtotal), iva = importe_fijo(r.iva), tot = importe_fijo(r.total);
    // A blank row and then the totals row follow the documents. Both are marked as total rows,
    // with "Totales" under Referencia 2 and the three amounts, which the footer boxes also show.
    fila(QStringList(10, QString()))->setData(0, kRolFilaTotal, true);
    QStringList totales(10, QString());
    totales[cReferencia2] = QStringLiteral("Totales");
    totales[cSubTotal] = sub;
    totales[cIva] = iva;
    totales[cTotal] = tot;
    fila(totales)->setData(0, kRolFilaTotal, true);
    lvfacturas->addTopLevelItems(items);
    lvfacturas->setUpdatesEnabled(true);
    edtsub->setText(sub);
    edtiva->setText(iva);
    edttot->setText(tot);
}

orv::Listado Tfacturas::listado_para_reporte() const
{
    orv::Listado todo = listado_de_vista(lvfacturas);
    orv::Listado l;
    l.columnas = todo.columnas;
    for (int i = 0; i < todo.filas.size(); ++i) {
        // Total rows and blank rows are left out. A voided document keeps its row, but its three
        // amounts are emptied.
        if (todo.filas[i].total || todo.en_blanco(i))
            continue;
        orv::FilaListado f = todo.filas[i];
        // Relies on row i of the listing being top-level item i of the view.
        if (lvfacturas->topLevelItem(i)->data(0, operaciones_vista::kRolAnulado).toBool())
            for (const int c : {cSubTotal, cIva, cTotal})
                if (c < f.textos.size())
                    f.textos[c].clear();
        l.filas << f;
    }
    return l;
}

QString Tfacturas::btnReporteClick()
{
    // Uses the last search's description, or the current criteria when nothing has been listed
    // since the last clear.
    DetallesBusqueda = listadoDe_.isEmpty() ? descripcion() : listadoDe_;
    return GeneroReporteTotales(listado_para_reporte(), QStringLiteral("Listado de Operaciones"), DetallesBusqueda,
                                {QStringLiteral("SubTotal"), QStringLiteral("IVA"), QStringLiteral("Total")});
}

QString Tfacturas::btnPlanillaClick()
{
    // Returns an empty string when there are no rows, the same as on failure.
    if (lvfacturas->topLevelItemCount() == 0) {
        mensaje_error(QStringLiteral("No hay items en la lista para generar el archivo"));
        return QString();
    }
    try {
        // Unlike the report, the sheet takes the whole view, including the blank and totals rows
        // and the amounts of voided documents.
        return ExportoListaSimpleAPlanilla(listado_de_vista(lvfacturas));
    } catch (const std::exception &e) {
        // What failed goes with it: a full disk, a spreadsheet that will not open.
        muestro_error(QStringLiteral("Error inesperado.\n"), e);
        // An empty string tells the caller the sheet was not produced.
        return QString();
    }
}
