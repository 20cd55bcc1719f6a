// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tcomi.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/tceldas.h"
#include "listings/reportecomisiones.h"
#include "listings/vistainformes.h"
#include "masterdata/empresas.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A period that ends before it starts would show a total of 0.00, as if
// nothing had earned a commission.
const QString kPeriodoAlReves = QStringLiteral("La fecha inicial no puede ser mayor que la fecha final");

} // namespace

// Keeps the commission calculation by value and fills the company and currency combos once, each
// sorted. The list starts from an empty listing so its columns exist before the first "Calcular".
Tcomi::Tcomi(::empresas &empresas, Tmonedas &monedas, CalculoComisiones calculo, QWidget *parent)
    : QDialog(parent), calculo_(calculo)
{
    kit::preparo(this, "comi", QStringLiteral("Comisiones"));
    fecha = kit::control<kit::EditFecha>(this, "fecha");
    fechafin = kit::control<kit::EditFecha>(this, "fechafin");
    empresa = kit::control<QComboBox>(this, "empresa");
    moneda = kit::control<QComboBox>(this, "moneda");
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Calcular"));
    BitBtn1->setDefault(true);
    // listado_comisiones({}) gives the columns with no rows, the same shape each calculation later
    // fills.
    lista = vista_informe(this, "lista", listado_comisiones({}));
    total = importe_de(this, "total");
    BitBtn3 = kit::boton(this, "BitBtn3", QStringLiteral("&Mostrar"));
    rep = kit::boton(this, "rep", QStringLiteral("&Hacer Reporte"));
    BitBtn4 = kit::boton(this, "BitBtn4", QStringLiteral("Cancelar"));

    auto *izquierda = kit::filas();
    kit::fila(izquierda, "Label1", QStringLiteral("Fecha Inicial:"), fecha);
    kit::fila(izquierda, "Label2", QStringLiteral("Fecha Final:"), fechafin);
    auto *derecha = kit::filas();
    kit::fila(derecha, "Label3", QStringLiteral("Empresa:"), empresa);
    kit::fila(derecha, "Label4", QStringLiteral("Moneda:"), moneda);
    auto *filtros = new QHBoxLayout;
    filtros->addLayout(izquierda);
    filtros->addLayout(derecha, 1);
    filtros->addWidget(BitBtn1, 0, Qt::AlignBottom);
    auto *pie = new QHBoxLayout;
    auto *etiquetaTotal = kit::control<QLabel>(this, "Label5");
    etiquetaTotal->setText(QStringLiteral("Total Comisiones:"));
    etiquetaTotal->setBuddy(total);
    pie->addWidget(etiquetaTotal);
    pie->addWidget(total);
    pie->addStretch();
    pie->addLayout(kit::botonera({BitBtn3, rep, BitBtn4}));
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(lista, 1);
    columna->addLayout(pie);
    kit::tamano_cliente(this, {740, 420}, true);

    lleno_combo(empresa, empresas.cargo_combo(1));
    ordeno_combo(empresa);
    lleno_combo(moneda, monedas.cargo_monedas_fact());
    // Sorting moves items; the currency is still read by each item's own code (codigo_moneda), not
    // by its position.
    ordeno_combo(moneda);

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, manejador([this] { BitBtn3Click(); }));
    connect(rep, &QPushButton::clicked, this, manejador([this] { repClick(); }));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

// FormActivate runs on every show, so a dialog opened again starts clean and never shows the
// previous run's list or total.
void Tcomi::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tcomi::FormActivate(const QDate &hoy)
{
    // An invalid date leaves the first day blank: "Calcular" refuses until the clerk types one.
    fecha->setFecha(QDate());
    fechafin->setFecha(hoy);
    empresa->setCurrentIndex(-1);
    moneda->setCurrentIndex(-1);
    lista->clear();
    total->clear();
    // No rows yet, so no report.
    rep->setEnabled(false);
}

// By the item's code: two currencies may share a name.
int Tcomi::codigo_moneda() const { return doy_objeto_combo(moneda); }

void Tcomi::BitBtn1Click()
{
    // The total and the report belong to the list: a refused or failed
    // calculation leaves none of them.
    lista->clear();
    total->clear();
    rep->setEnabled(false);
    // The checks run in order and only the first failing one is reported, against its own control;
    // nothing is computed then.
    if (kit::rechazo(
            this,
            kit::Chequeos()
                .exijo([&] { return fecha->fecha().isValid(); }, fecha,
                       QStringLiteral("La fecha inicial es incorrecta"))
                .exijo([&] { return fechafin->fecha().isValid(); }, fechafin,
                       QStringLiteral("La fecha final es incorrecta"))
                .exijo([&] { return fecha->fecha() <= fechafin->fecha(); }, fecha, kPeriodoAlReves)
                .exijo([&] { return empresa->currentIndex() >= 0; }, empresa, QStringLiteral("Debe definir la empresa"))
                .exijo([&] { return moneda->currentIndex() >= 0; }, moneda, QStringLiteral("Debe definir la moneda"))
                .primera()))
        return;
    // The company goes by its shown text, the currency by its code.
    const Comisiones c = calculo_.calculo(fecha->fecha(), fechafin->fecha(), empresa->currentText(), codigo_moneda());
    lleno_vista(lista, listado_comisiones(c));
    total->setText(texto_total_comisiones(c.total));
    // The report heads the list with what it was computed for, whatever
    // the filters hold by then.
    calculado_.desde = fecha->fecha();
    calculado_.empresa = empresa->currentText();
    calculado_.moneda = moneda->currentText();
    // Rows, not the total, decide: a period where nothing earned a commission shows a total but
    // leaves the report off.
    rep->setEnabled(lista->topLevelItemCount() > 0);
}

// Computes the commissions again from the filters as they are now, not from the list, so the
// spreadsheet can differ from the screen if the filters changed after "Calcular". It runs the same
// checks, some with plainer messages.
QString Tcomi::BitBtn3Click()
{
    if (kit::rechazo(
            this,
            kit::Chequeos()
                .exijo([&] { return fecha->fecha().isValid(); }, fecha, QStringLiteral("La fecha es incorrecta"))
                .exijo([&] { return fechafin->fecha().isValid(); }, fechafin, QStringLiteral("La fecha es incorrecta"))
                .exijo([&] { return fecha->fecha() <= fechafin->fecha(); }, fecha, kPeriodoAlReves)
                .exijo([&] { return empresa->currentIndex() >= 0; }, empresa, QStringLiteral("Debe definir la empresa"))
                .exijo([&] { return moneda->currentIndex() >= 0; }, moneda, QStringLiteral("Debe definir la moneda"))
                .primera()))
        return QString();
    TCeldas celdas;
    celdas_comisiones(celdas,
                      calculo_.calculo(fecha->fecha(), fechafin->fecha(), empresa->currentText(), codigo_moneda()));
    return celdas.MuestroPlanilla();
}

// Empty without rows even if called directly. Otherwise it takes the heading saved by "Calcular",
// then the rows and the total text as they stand on screen.
QString Tcomi::repClick()
{
    if (lista->topLevelItemCount() == 0)
        return QString();
    ReporteComisiones r = calculado_;
    r.lista = listado_de_vista(lista);
    r.total = total->text();
    return abro_reporte_comisiones(r);
}
