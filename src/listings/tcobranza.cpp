// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tcobranza.h"

#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "export/tceldas.h"
#include "listings/columnaslista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the collections screen: the list takes its columns from columnas_cobranza() and lets one
// row at a time be chosen, the total is a read-only right-aligned box, and "&Mostrar" and
// "Imprimir" sit beside it.
Tcobranza::Tcobranza(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "cobranza", QString());
    lvcobranza = kit::control<TListViewEx>(this, "lvcobranza");
    preparo_lista(lvcobranza, columnas_cobranza());
    lvcobranza->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *etiqueta = kit::control<QLabel>(this, "Label1");
    etiqueta->setText(QStringLiteral("TOTAL:"));
    edttotal = kit::control<QLineEdit>(this, "edttotal");
    edttotal->setReadOnly(true);
    // Disabled as well as read-only: the total only ever shows the text muestro() hands over,
    // never one the clerk types.
    edttotal->setEnabled(false);
    edttotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiqueta->setBuddy(edttotal);
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("&Mostrar"));
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Imprimir"));

    auto *abajo = new QHBoxLayout;
    abajo->addWidget(etiqueta);
    abajo->addWidget(edttotal);
    abajo->addStretch();
    abajo->addWidget(BitBtn2);
    abajo->addWidget(BitBtn1);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(lvcobranza, 1);
    columna->addLayout(abajo);
    kit::tamano_cliente(this, {750, 420});

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, manejador([this] { BitBtn2Click(); }));
}

// Takes everything ready-made from Cobranzas: the rows and the total's text are shown as given and
// not recomputed. The period and currency are only kept in the public fields; neither output below
// reads them.
void Tcobranza::muestro(const Cobranzas &c, const QDate &desde, const QDate &hasta)
{
    lleno_lista(lvcobranza, c.filas);
    edttotal->setText(c.textoTotal);
    moneda = c.moneda;
    fechad = desde;
    fechah = hasta;
    setWindowTitle(c.titulo);
}

// The report is built from the rows as the list shows them, as one whole table.
QString Tcobranza::BitBtn1Click()
{
    return GeneroReporteHTML(QStringLiteral("Cobranzas"), QString(), {listado_de_vista(lvcobranza)}, {kTablaCompleta},
                             {QString()}, true);
}

// The spreadsheet gets the rows as listed plus the total box's text, so the total under the
// amounts is the opener's, not a sum made here.
QString Tcobranza::BitBtn2Click()
{
    TCeldas celdas;
    celdas_cobranza(celdas, listado_de_vista(lvcobranza), edttotal->text());
    return celdas.MuestroPlanilla();
}
