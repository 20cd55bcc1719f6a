// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tadeudados.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "listings/vistainformes.h"
#include "masterdata/empresas.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Each control is created under its object name, and the company box is filled with
// cargo_combo(1). Until the first search, the list shows the columns of an empty listing,
// listado_adeudados({}).
Tadeudados::Tadeudados(DBConn *fact, Tmonedas &monedas, ::empresas &e, QWidget *parent) : QDialog(parent), fact_(fact)
{
    kit::preparo(this, "adeudados", QStringLiteral("Facturas con Saldo"));
    cmbmoneda = kit::control<QComboBox>(this, "cmbmoneda");
    maskfi = kit::control<kit::EditFecha>(this, "maskfi");
    maskff = kit::control<kit::EditFecha>(this, "maskff");
    empresas = kit::control<QComboBox>(this, "empresas");
    // The company box takes typed text. With NoInsert the typed text is never added as an item,
    // and BitBtn1Click sends it, trimmed, as the filter.
    empresas->setEditable(true);
    empresas->setInsertPolicy(QComboBox::NoInsert);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("&Buscar"));
    BitBtn1->setDefault(true);
    lista = vista_informe(this, "lista", listado_adeudados({}));
    print = kit::boton(this, "print", QStringLiteral("Imprimir"));
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));

    auto *izquierda = kit::filas();
    kit::fila(izquierda, "Label1", QStringLiteral("Moneda:"), cmbmoneda);
    kit::fila(izquierda, "Label4", QStringLiteral("Por cuenta y orden de:"), empresas);
    auto *derecha = kit::filas();
    kit::fila(derecha, "Label2", QStringLiteral("Desde:"), maskfi);
    kit::fila(derecha, "Label3", QStringLiteral("Hasta:"), maskff);
    auto *filtros = new QHBoxLayout;
    filtros->addLayout(izquierda, 1);
    filtros->addLayout(derecha);
    filtros->addWidget(BitBtn1, 0, Qt::AlignBottom);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(lista, 1);
    columna->addLayout(kit::botonera({print, Cancelar}));
    kit::tamano_cliente(this, {740, 400});

    // The currency items come from the billing currencies and are sorted after loading.
    lleno_combo(cmbmoneda, monedas.cargo_monedas_fact());
    ordeno_combo(cmbmoneda);
    lleno_combo(empresas, e.cargo_combo(1));

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(print, &QPushButton::clicked, this, manejador([this] { printClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tadeudados::showEvent(QShowEvent *e)
{
    // The base handler runs first, then FormActivate, so every time the screen comes up it starts
    // with nothing chosen.
    QDialog::showEvent(e);
    FormActivate();
}

void Tadeudados::FormActivate()
{
    cmbmoneda->setCurrentIndex(-1);
    empresas->setCurrentIndex(-1);
    // Clearing the index alone would leave typed text in the editable box, which BitBtn1Click
    // would then use as a company filter.
    empresas->setEditText(QString());
    lista->clear();
    // These two buttons are enabled again only by a search that returns rows.
    print->setEnabled(false);
    Cancelar->setEnabled(false);
}

// hoy is the day that "desde" may not pass.
void Tadeudados::BitBtn1Click(const QDate &hoy)
{
    // A currency is required. primera() keeps only the first failing check, and when rechazo
    // reports it, nothing is searched.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([&] { return cmbmoneda->currentIndex() >= 0; }, cmbmoneda,
                                      QStringLiteral("Debe seleccionar la moneda"))
                               .primera()))
        return;
    // The date checks are skipped only when both fields are empty. If only one is filled, the
    // empty one is still checked.
    const bool sinFechas = maskfi->vacia() && maskff->vacia();
    const QDate desde = maskfi->fecha(), hasta = maskff->fecha();
    // The checks run in order and the first failure is shown. For example, a valid "desde" after a
    // valid "hasta" that is not after hoy fails only the fourth check. "hasta" may be later than
    // hoy.
    if (!sinFechas &&
        kit::rechazo(
            this, kit::Chequeos()
                      .exijo([&] { return desde.isValid(); }, maskfi, QStringLiteral("La fecha desde es incorrecta"))
                      .exijo([&] { return hasta.isValid(); }, maskff, QStringLiteral("La fecha hasta es incorrecta"))
                      .exijo([&] { return desde <= hoy; }, maskfi, QStringLiteral("La fecha desde es posterior a hoy"))
                      .exijo([&] { return desde <= hasta; }, maskfi,
                             QStringLiteral("La fecha desde es posterior a la fecha hasta"))
                      .primera()))
        return;
    // Null dates tell facturas_adeudadas there is no period. An empty company text means no
    // company filter.
    const Adeudados a = facturas_adeudadas(fact_, doy_objeto_combo(cmbmoneda), sinFechas ? QDate() : desde,
                                           sinFechas ? QDate() : hasta, empresas->currentText().trimmed());
    lleno_vista(lista, listado_adeudados(a));
    // A search that finds no rows leaves both buttons disabled again.
    const bool hay = !a.filas.isEmpty();
    print->setEnabled(hay);
    Cancelar->setEnabled(hay);
}

QString Tadeudados::printClick()
{
    // The report has an empty subtitle and one full table, taken from the list as it stands. The
    // path comes from GeneroReporteHTML.
    return GeneroReporteHTML(QStringLiteral("Facturas con Saldo"), QString(), {listado_de_vista(lista)},
                             {kTablaCompleta}, {QString()}, true);
}
