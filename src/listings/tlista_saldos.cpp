// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tlista_saldos.h"

#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/controles.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "listings/columnaslista.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The form's bar and the progress window move together; the clerk stops the
// pass with the window's "Cancelar" or by closing the form.
class ProgresoSaldos : public orv::Progreso {
public:
    // Owns the progress window and only refers to the cancel flag, which belongs to the form and
    // so outlives this object, a local of btnBuscarClick.
    ProgresoSaldos(QProgressBar *barra, std::unique_ptr<orv::Progreso> ventana, const bool &cancelado)
        : barra_(barra), ventana_(std::move(ventana)), cancelado_(cancelado)
    {}
    // The bar and the window are always advanced, even once the form has been closed; the pass
    // goes on only while the window's answer is true and the form's flag is still false, so
    // closing the form stops it at the next step.
    bool avanzo(int hechos, int total) override
    {
        avanzo_progreso(hechos, total, barra_);
        const bool sigue = ventana_->avanzo(hechos, total);
        return sigue && !cancelado_;
    }

private:
    QProgressBar *barra_;
    std::unique_ptr<orv::Progreso> ventana_;
    // Read on every step, so a done() that sets the flag during the pass is seen the next time
    // avanzo is called.
    const bool &cancelado_;
};

} // namespace

Tlista_saldos::Tlista_saldos(Reportes &reportes, ::clientes &clientes, Tmonedas &monedas, QWidget *parent)
    : QDialog(parent), reportes_(reportes)
{
    kit::preparo(this, "lista_saldos", QStringLiteral("Listado de Saldos"));
    // Controls in their tab order.
    cmbMoneda = kit::control<QComboBox>(this, "cmbMoneda");
    cmbClientes = kit::control<QComboBox>(this, "cmbClientes");
    fecha_rep = kit::control<kit::EditFecha>(this, "fecha_rep");
    clientesSaldoCero = kit::control<QCheckBox>(this, "clientesSaldoCero");
    clientesSaldoCero->setText(QStringLiteral("Incluir clientes sin Saldo"));
    btnBuscar = kit::boton(this, "btnBuscar", QStringLiteral("Buscar"));
    btnBuscar->setDefault(true);
    lista = kit::control<TListViewEx>(this, "lista");
    using orv::Alineacion;
    using orv::TipoColumna;
    preparo_lista(lista, {{QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 200},
                          {QStringLiteral("Direccion"), TipoColumna::Texto, Alineacion::Izquierda, 180},
                          {QStringLiteral("Telefono"), TipoColumna::Texto, Alineacion::Izquierda, 80},
                          {QStringLiteral("Total Facturas"), TipoColumna::Entero, Alineacion::Centro, 80},
                          {QStringLiteral("Total Notas"), TipoColumna::Entero, Alineacion::Centro, 80},
                          {QStringLiteral("Total Recibos"), TipoColumna::Entero, Alineacion::Centro, 80},
                          {QStringLiteral("Saldo"), TipoColumna::Importe, Alineacion::Derecha, 90}});
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    total = kit::control<QLabel>(this, "total");
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for 15 digit characters, the same width the total is padded to when it is
    // written, so the label does not resize as totals change.
    total->setMinimumWidth(fontMetrics().horizontalAdvance(QString(15, u'0')));
    barra = kit::control<QProgressBar>(this, "barra");
    // Hidden until a pass runs; btnBuscarClick shows it, and AlTerminar hides it again.
    barra->setVisible(false);
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Excel"));
    Button1 = kit::boton(this, "Button1", QStringLiteral("Vista previa"));

    // The buddy is the control that takes the focus when the label's shortcut is used.
    const auto etiqueta = [this](const char *nombre, const QString &texto, QWidget *control) {
        auto *l = kit::control<QLabel>(this, nombre);
        l->setText(texto);
        l->setBuddy(control);
        return l;
    };
    auto *arriba = new QGridLayout;
    arriba->addWidget(etiqueta("Label1", QStringLiteral("Moneda:"), cmbMoneda), 0, 0);
    arriba->addWidget(cmbMoneda, 0, 1);
    arriba->addWidget(etiqueta("Label2", QStringLiteral("Cliente:"), cmbClientes), 1, 0);
    arriba->addWidget(cmbClientes, 1, 1, 1, 3);
    arriba->addWidget(etiqueta("Label3", QStringLiteral("A la fecha:"), fecha_rep), 0, 2);
    arriba->addWidget(fecha_rep, 0, 3, Qt::AlignLeft);
    arriba->addWidget(clientesSaldoCero, 2, 1, 1, 2);
    arriba->addWidget(btnBuscar, 2, 3, Qt::AlignRight);
    arriba->setColumnStretch(1, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(btnExcel);
    abajo->addWidget(Button1);
    abajo->addWidget(barra, 1);
    abajo->addStretch();
    auto *etiquetaTotal = kit::control<QLabel>(this, "Label4");
    etiquetaTotal->setText(QStringLiteral("TOTAL:"));
    abajo->addWidget(etiquetaTotal);
    abajo->addWidget(total);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(lista, 1);
    layout->addLayout(abajo);
    kit::tamano_cliente(this, {820, 440});

    connect(btnBuscar, &QPushButton::clicked, this, manejador([this] { btnBuscarClick(); }));
    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(Button1, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));

    // FormCreate.
    fecha_rep->setFecha(QDate::currentDate());
    lleno_combo(cmbMoneda, monedas.cargo_monedas_fact());
    ordeno_combo(cmbMoneda);
    // No currency is chosen at first, so a search is refused until the clerk picks one.
    cmbMoneda->setCurrentIndex(-1);
    lleno_combo(cmbClientes, clientes.cargo_combo(false));
    cmbClientes->setCurrentIndex(-1);
}

void Tlista_saldos::btnBuscarClick()
{
    // A second click while a pass is running returns at once, so two passes never share the flags
    // and the bar.
    if (calculando_)
        return;
    // The list and the total are emptied before any check, so a refused or cancelled search never
    // leaves the rows of an earlier one on screen.
    lista->clear();
    total->clear();
    QDate fecha = fecha_rep->fecha();
    if (kit::rechazo(this,
                     kit::Chequeos()
                         .exijo([&fecha] { return fecha.isValid(); }, fecha_rep, QStringLiteral("Fecha incorrecta"))
                         .primera()))
        return;
    // A date after today is brought back to today and shown in the control, so the report never
    // runs past the current day.
    if (fecha > QDate::currentDate()) {
        fecha = QDate::currentDate();
        fecha_rep->setFecha(fecha);
    }
    // The currency is checked only after the date, so a bad date is the first refusal the clerk
    // sees; the combo starts with no entry, so a search always needs one to be chosen.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return cmbMoneda->currentIndex() >= 0; }, cmbMoneda,
                                      QStringLiteral("Falta moneda"))
                               .primera()))
        return;

    // Set before the controls are disabled, so a close that comes during the pass is deferred by
    // done() instead of closing the form under the running pass.
    calculando_ = true;
    cancelado_ = false;
    // The pass can only be stopped: the filters keep what it computes, and
    // the outputs wait for its list.
    const QList<QWidget *> quietos{btnBuscar, cmbMoneda, cmbClientes, fecha_rep, clientesSaldoCero, btnExcel, Button1};
    for (QWidget *w : quietos)
        w->setEnabled(false);
    barra->setValue(0);
    barra->setVisible(true);
    // Its destructor runs on every way out from here on: a cancelled pass, a finished one or an
    // exception. It puts the form back and clears calculando_ before replaying a deferred close,
    // so that done() no longer defers it. For example, if the form is closed with 0 during the
    // pass, cierre_ holds 0, and the form closes with 0 once the pass has stopped.
    struct AlTerminar {
        Tlista_saldos &f;
        const QList<QWidget *> &quietos;
        ~AlTerminar()
        {
            f.barra->setVisible(false);
            for (QWidget *w : quietos)
                w->setEnabled(true);
            f.calculando_ = false;
            if (f.cierre_ >= 0) {
                const int r = f.cierre_;
                // Reset before done() is called, so the same close is never replayed a second
                // time.
                f.cierre_ = -1;
                f.done(r);
            }
        }
    } alTerminar{*this, quietos};
    // Declared after alTerminar, so the progress window goes away before the form is re-enabled or
    // closed.
    ProgresoSaldos progreso(barra,
                            orv::dialogs().progress(QStringLiteral("Listado de Saldos"),
                                                    QStringLiteral("Calculando el saldo de cada cliente..."), true),
                            cancelado_);
    Dinero suma;
    const std::optional<QList<factura::Fila>> filas = reportes_.filas_saldo_cliente(
        fecha, doy_objeto_combo(cmbMoneda), clientesSaldoCero->isChecked(), doy_objeto_combo(cmbClientes), suma,
        [&progreso](int hechos, int total) { return progreso.avanzo(hechos, total); });
    // No rows means the pass was cancelled, from the window or by closing the form; the list and
    // the total stay empty.
    if (!filas)
        return;
    lleno_lista(lista, *filas);
    // Padded to 15 characters with two decimals, which matches the minimum width the label was
    // given.
    total->setText(QStringLiteral("%1").arg(suma.texto(2), 15));
}

// During a pass, the close is only recorded and the pass asked to stop; AlTerminar performs it
// afterwards. If the form is closed twice during the pass, the second result wins.
void Tlista_saldos::done(int resultado)
{
    if (calculando_) {
        cancelado_ = true;
        cierre_ = resultado;
        return;
    }
    QDialog::done(resultado);
}

void Tlista_saldos::btnExcelClick() { ExportoListaSimpleAPlanilla(listado_de_vista(lista)); }

void Tlista_saldos::btnVistaPreviaClick()
{
    // The total goes to the report only: the list on screen stays as it is.
    orv::Listado l = listado_de_vista(lista);
    // Five blank cells, then "TOTAL:" under "Total Recibos" and the on-screen total under "Saldo",
    // matching the seven columns of the list.
    l.agrego_fila({QString(), QString(), QString(), QString(), QString(), QStringLiteral("TOTAL:"), total->text()},
                  true);
    GeneroReporteHTML(QStringLiteral("FACTURACION"), QString(), {l}, {kTablaCompleta}, {QString()}, true);
}
