// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfecha_mone_cu.h"

#include "common/kitformulario.h"
#include "entry/controles.h"
#include "listings/cobranzas.h"
#include "masterdata/empresas.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tfecha_mone_cu::Tfecha_mone_cu(Tmonedas &monedas, ::empresas &listaEmpresas, QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "fecha_mone_cu", QString());
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    moneda = kit::control<QComboBox>(this, "moneda");
    empresas = kit::control<QComboBox>(this, "empresas");
    con_saldo = kit::control<QCheckBox>(this, "con_saldo");
    con_saldo->setText(QStringLiteral("Solo con Saldo"));
    con_saldo->setChecked(true);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));
    BitBtn1->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Desde:"), desde);
    kit::fila(filas, "Label2", QStringLiteral("Hasta:"), hasta);
    kit::fila(filas, "Label3", QStringLiteral("Moneda:"), moneda);
    kit::fila(filas, "Label4", QStringLiteral("Empresa:"), empresas);
    filas->addRow(QString(), con_saldo);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {320, 190}, true);

    monedas.cargo_monedas_fact(moneda);
    moneda->model()->sort(0);
    listaEmpresas.cargo_combo(empresas, 1);
    empresas->model()->sort(0);
    moneda->setCurrentIndex(-1);
    empresas->setCurrentIndex(-1);
    FormActivate();
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfecha_mone_cu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tfecha_mone_cu::FormActivate(const QDate &hoy)
{
    hasta->setFecha(hoy);
    desde->setFecha(hoy);
    moneda->setCurrentIndex(-1);
    empresas->setCurrentIndex(-1);
    desde->setFocus();
}

void Tfecha_mone_cu::BitBtn1Click()
{
    if (kit::rechazo(this, chequeo_periodo_pedido({desde->fecha(), hasta->fecha(), moneda->currentIndex() >= 0, true,
                                                   empresas->currentIndex() >= 0})))
        return;
    accept();
}
