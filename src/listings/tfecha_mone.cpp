// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfecha_mone.h"

#include "common/kitformulario.h"
#include "entry/controles.h"
#include "listings/cobranzas.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tfecha_mone::Tfecha_mone(Tmonedas &monedas, QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "fecha_mone", QStringLiteral("Cobranzas"));
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    moneda = kit::control<QComboBox>(this, "moneda");
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));
    BitBtn1->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Desde:"), desde);
    kit::fila(filas, "Label2", QStringLiteral("Hasta:"), hasta);
    kit::fila(filas, "Label3", QStringLiteral("Moneda:"), moneda);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {260, 130}, true);

    monedas.cargo_monedas_fact(moneda);
    moneda->model()->sort(0);
    moneda->setCurrentIndex(-1);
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
    hasta->setFecha(hoy);
    desde->setFecha(hoy);
    moneda->setCurrentIndex(-1);
    desde->setFocus();
}

QDate Tfecha_mone::fdesde() const { return desde->fecha(); }
QDate Tfecha_mone::fhasta() const { return hasta->fecha(); }

void Tfecha_mone::BitBtn1Click()
{
    if (kit::rechazo(this, chequeo_periodo_pedido({desde->fecha(), hasta->fecha(), moneda->currentIndex() >= 0})))
        return;
    accept();
}
