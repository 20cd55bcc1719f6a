// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/trecibos_acuenta.h"

#include "billing/recibo.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "listings/columnaslista.h"

#include <QPushButton>
#include <QVBoxLayout>

// The list stays empty until cargo_lista is called.
Trecibos_acuenta::Trecibos_acuenta(::recibo &recibos, QWidget *parent) : QDialog(parent), recibos_(recibos)
{
    kit::preparo(this, "recibos_acuenta", QStringLiteral("Listado - Recibos a Cuenta"));
    lista = kit::control<TListViewEx>(this, "lista");
    using orv::Alineacion;
    using orv::TipoColumna;
    preparo_lista(lista, {{QStringLiteral("Numero"), TipoColumna::Texto, Alineacion::Izquierda, 80},
                          {QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Centro, 80},
                          {QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 150},
                          {QStringLiteral("Moneda"), TipoColumna::Texto, Alineacion::Centro, 80},
                          {QStringLiteral("Importe"), TipoColumna::Importe, Alineacion::Derecha, 100},
                          {QStringLiteral("Texto"), TipoColumna::Texto, Alineacion::Izquierda, 185}});
    lista->setColumnSorted(false);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Reporte"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lista, 1);
    layout->addLayout(kit::botonera({BitBtn1}));
    kit::tamano_cliente(this, {700, 380}, true);

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
}

// Each text row from the receipts becomes a list row with nothing in its second part; the texts
// already come in column order: number, date, client, currency, amount, text.
void Trecibos_acuenta::cargo_lista()
{
    QList<factura::Fila> filas;
    for (const QStringList &textos : recibos_.filas_lista_a_cuenta())
        filas << factura::Fila{textos, {}};
    lleno_lista(lista, filas);
}

// Reports exactly what the list shows, with no subtitle and one full table.
void Trecibos_acuenta::BitBtn1Click()
{
    GeneroReporteHTMLRecibos(QStringLiteral("Recibos a cuenta"), QStringList(), {listado_de_vista(lista)},
                             {kTablaCompleta}, {QString()}, true);
}
