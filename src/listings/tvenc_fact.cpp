// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tvenc_fact.h"

#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/tceldas.h"
#include "listings/chequeofechas.h"
#include "listings/impresionlistados.h"
#include "listings/vistainformes.h"
#include "masterdata/empresas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tvenc_fact::Tvenc_fact(DBConn *fact, ::empresas &e, QWidget *parent) : QDialog(parent), fact_(fact)
{
    kit::preparo(this, "venc_fact", QStringLiteral("Vencimiento de Facturas"));
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    empresas = kit::control<QComboBox>(this, "empresas");
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Buscar"));
    BitBtn2->setDefault(true);
    // Built from an empty set of rows, so the list has the same columns and headers the searches
    // later fill.
    lista = vista_informe(this, "lista", listado_vencimientos({}));
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Mostrar"));
    Imprimir = kit::boton(this, "Imprimir", QStringLiteral("Imprimir"));
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));

    auto *fechas = kit::filas();
    kit::fila(fechas, "Label1", QStringLiteral("Vencimientos desde:"), desde);
    kit::fila(fechas, "Label2", QStringLiteral("Hasta:"), hasta);
    auto *empresa = kit::filas();
    kit::fila(empresa, "Label3", QStringLiteral("Por cuenta y orden de:"), empresas);
    auto *filtros = new QHBoxLayout;
    filtros->addLayout(fechas);
    filtros->addLayout(empresa, 1);
    filtros->addWidget(BitBtn2, 0, Qt::AlignBottom);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(lista, 1);
    columna->addLayout(kit::botonera({BitBtn1, Imprimir, Cancelar}));
    kit::tamano_cliente(this, {620, 400});

    lleno_combo(empresas, e.cargo_combo(1));
    // The blank entry is chosen first; its empty text makes the search apply no company condition.
    empresas->insertItem(0, QString());
    empresas->setCurrentIndex(0);

    connect(BitBtn2, &QPushButton::clicked, this, manejador([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(Imprimir, &QPushButton::clicked, this, manejador([this] { ImprimirClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Example: with hoy on 1 June, desde is 1 June and hasta is 1 July.
void Tvenc_fact::FormCreate(const QDate &hoy)
{
    desde->setFecha(hoy);
    hasta->setFecha(hoy.addDays(30));
}

QString Tvenc_fact::titulo() const { return titulo_vencimientos(desde->text(), hasta->text()); }

void Tvenc_fact::BitBtn2Click()
{
    // Cleared before the dates are checked, so a refused search leaves no rows and no title from
    // an earlier one.
    lista->clear();
    buscado_.clear();
    if (kit::rechazo(this, chequeo_fechas(desde, hasta)))
        return;
    lleno_vista(lista, listado_vencimientos(
                           facturas_por_vencer(fact_, desde->fecha(), hasta->fecha(), empresas->currentText())));
    // Stored only after the list is filled, so "Mostrar" titles the rows with the period that
    // produced them, even if the dates are changed afterwards.
    buscado_ = titulo();
}

QString Tvenc_fact::BitBtn1Click()
{
    if (kit::rechazo(this, chequeo_fechas(desde, hasta)))
        return QString();
    TCeldas celdas;
    // Before any search, the title comes from the dates the controls hold now.
    celdas_vencimientos(celdas, listado_de_vista(lista), buscado_.isEmpty() ? titulo() : buscado_);
    return celdas.MuestroPlanilla();
}

int Tvenc_fact::ImprimirClick()
{
    if (kit::rechazo(this, chequeo_fechas(desde, hasta, QStringLiteral("La fecha es incorrecta"))))
        return 0;
    ImpresionListado impresion(QStringLiteral("vencimientos"), QStringLiteral("VENCIMIENTO DE FACTURAS"));
    // Returns no destination when the clerk cancels the choice, and nothing is printed.
    const auto destino = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), 1, true);
    if (!destino)
        return 0;
    // The invoices are queried again with the current filters instead of read from the list, and
    // the title uses the current dates as well.
    const QList<FilaVencimiento> filas =
        facturas_por_vencer(fact_, desde->fecha(), hasta->fecha(), empresas->currentText());
    if (filas.isEmpty())
        return 0;
    datos_reporte_vencimientos(impresion.reporte, filas, titulo());
    impresion.imprimo(*destino);
    return impresion.paginas();
}
