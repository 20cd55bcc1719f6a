// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfecha_mone_cu.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "listings/periodomoneda.h"
#include "masterdata/empresas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tfecha_mone_cu::Tfecha_mone_cu(Tmonedas &monedas, ::empresas &listaEmpresas, QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "fecha_mone_cu", QString());
    auto *filas = kit::filas();
    // The shared period and currency rows come first in filas; the company row and the check box
    // are added under them further down.
    const PeriodoMoneda periodo = creo_periodo_moneda(this, filas, monedas);
    desde = periodo.desde;
    hasta = periodo.hasta;
    moneda = periodo.moneda;
    empresas = kit::control<QComboBox>(this, "empresas");
    con_saldo = kit::control<QCheckBox>(this, "con_saldo");
    con_saldo->setText(QStringLiteral("Solo con Saldo"));
    // Starts ticked once, at construction; FormActivate does not touch it, so the clerk's choice
    // is kept between shows of the same dialog.
    con_saldo->setChecked(true);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));
    BitBtn1->setDefault(true);

    kit::fila(filas, "Label4", QStringLiteral("Empresa:"), empresas);
    filas->addRow(QString(), con_saldo);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {320, 190}, true);

    // Filled once and sorted, then left with no selection (index -1), so a company must be picked
    // on purpose.
    lleno_combo(empresas, listaEmpresas.cargo_combo(1));
    ordeno_combo(empresas);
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
    reinicio_periodo_moneda({desde, hasta, moneda}, hoy);
    // Cleared on every show as well, so a company picked on an earlier opening is never reused
    // without the clerk choosing it again.
    empresas->setCurrentIndex(-1);
    desde->setFocus();
}

void Tfecha_mone_cu::BitBtn1Click()
{
    PeriodoPedido pedido = pedido_periodo_moneda({desde, hasta, moneda});
    // The period and currency checks come from pedido_periodo_moneda; pideEmpresa makes the
    // company compulsory, and hayEmpresa reports whether one is chosen, read from index -1 meaning
    // none.
    pedido.pideEmpresa = true;
    pedido.hayEmpresa = empresas->currentIndex() >= 0;
    if (kit::rechazo(this, chequeo_periodo_pedido(pedido)))
        return;
    accept();
}
