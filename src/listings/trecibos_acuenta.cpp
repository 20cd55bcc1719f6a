// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/trecibos_acuenta.h"

#include "billing/recibo.h"
#include "common/kitformulario.h"
#include "entry/controles.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "listings/vistacuenta.h"

#include <QPushButton>
#include <QVBoxLayout>

Trecibos_acuenta::Trecibos_acuenta(::recibo &recibos, QWidget *parent) : QDialog(parent), recibos_(recibos)
{
    kit::preparo(this, "recibos_acuenta", QStringLiteral("Listado - Recibos a Cuenta"));
    lista = kit::control<TListViewEx>(this, "lista");
    cuenta_vista::columnas(lista, {{QStringLiteral("Numero"), 80},
                                   {QStringLiteral("Fecha"), 80, Qt::AlignHCenter, ctDate},
                                   {QStringLiteral("Cliente"), 150},
                                   {QStringLiteral("Moneda"), 80, Qt::AlignHCenter},
                                   {QStringLiteral("Importe"), 100, Qt::AlignRight, ctNumber},
                                   {QStringLiteral("Texto"), 185}});
    lista->setColumnSorted(false);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setAllColumnsShowFocus(true);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Reporte"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lista, 1);
    layout->addLayout(kit::botonera({BitBtn1}));
    kit::tamano_cliente(this, {700, 380}, true);

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
}

void Trecibos_acuenta::cargo_lista() { cuenta_vista::lleno(lista, recibos_.filas_lista_a_cuenta()); }

void Trecibos_acuenta::BitBtn1Click()
{
    GeneroReporteHTMLRecibos(QStringLiteral("Recibos a cuenta"), QStringList(), {listado_de_vista(lista)},
                             {kTablaCompleta}, {QString()}, true);
}
