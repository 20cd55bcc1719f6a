// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfecha_mone.h"

#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "listings/periodomoneda.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tfecha_mone::Tfecha_mone(Tmonedas &monedas, QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "fecha_mone", QStringLiteral("Cobranzas"));
    auto *filas = kit::filas();
    // creo_periodo_moneda builds the two date boxes and the currency combo into filas; the dialog
    // keeps only the three pointers it hands back, which FormActivate and BitBtn1Click pass on
    // again as one group.
    const PeriodoMoneda periodo = creo_periodo_moneda(this, filas, monedas);
    desde = periodo.desde;
    hasta = periodo.hasta;
    moneda = periodo.moneda;
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));
    BitBtn1->setDefault(true);

    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {260, 130}, true);

    // Run once here so the boxes already hold today before the first show; showEvent repeats it on
    // every later show, so a dialog opened again never keeps the previous period or currency.
    FormActivate();
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfecha_mone::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tfecha_mone::FormActivate(const QDate &hoy)
{
    reinicio_periodo_moneda({desde, hasta, moneda}, hoy);
    desde->setFocus();
}

QDate Tfecha_mone::fdesde() const { return desde->fecha(); }
QDate Tfecha_mone::fhasta() const { return hasta->fecha(); }

void Tfecha_mone::BitBtn1Click()
{
    // accept is reached only when every check built from the three controls passes; otherwise the
    // dialog stays open with what the clerk typed, for correction.
    if (kit::rechazo(this, chequeo_periodo_pedido(pedido_periodo_moneda({desde, hasta, moneda}))))
        return;
    accept();
}
