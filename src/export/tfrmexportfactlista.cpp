// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "export/tfrmexportfactlista.h"

#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"
#include "entry/relleno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmExportFactLista::TfrmExportFactLista(clientes &listaClientes, Tmonedas &m, Reportes &reportes, QWidget *parent)
    : QDialog(parent), clientes_(listaClientes), reportes_(reportes)
{
    kit::preparo(this, "frmExportFactLista", QStringLiteral("Seleccione Facturas a Exportar"));
    cliente = kit::control<QComboBox>(this, "cliente");
    monedas = kit::control<QComboBox>(this, "monedas");
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("&Buscar"));
    Lista = kit::control<TListViewEx>(this, "Lista");
    Lista->setHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Moneda"),
                            QStringLiteral("Cliente"), QStringLiteral("Total")});
    Lista->setDataType(0, ctNumber);
    Lista->setDataType(1, ctDate);
    Lista->setDataType(4, ctNumber);
    Lista->setColumnSorted(true);
    Lista->setRootIsDecorated(false);
    // Every column in view at the form's size, the total included.
    const int anchos[] = {70, 85, 150, 170};
    for (int i = 0; i < 4; ++i)
        kit::ancho_columna(Lista, i, anchos[i]);
    Lista->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    chkTodas = kit::control<QCheckBox>(this, "chkTodas");
    chkTodas->setText(QStringLiteral("Todas"));
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Cliente:"), cliente);
    kit::fila(filas, "Label2", QStringLiteral("Moneda:"), monedas);
    // The dates as wide as a date; the search button beside the second.
    const auto con_margen = [this](QWidget *fecha, QWidget *boton) {
        auto *fila = new QHBoxLayout;
        fila->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(fecha);
        if (boton)
            fila->addWidget(boton);
        fila->addStretch();
        auto *w = new QWidget(this);
        w->setLayout(fila);
        return w;
    };
    for (kit::EditFecha *f : {desde, hasta})
        f->setMaximumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) * 3 / 2);
    kit::fila(filas, "Label3", QStringLiteral("Desde:"), con_margen(desde, nullptr));
    kit::fila(filas, "Label4", QStringLiteral("Hasta:"), con_margen(hasta, BitBtn1));
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(chkTodas);
    abajo->addStretch();
    abajo->addLayout(kit::botonera({ok, cancelar}));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addWidget(Lista, 1);
    layout->addLayout(abajo);
    kit::tamano_cliente(this, {620, 380});

    lleno_combo(monedas, m.cargo_monedas_fact());
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(chkTodas, &QCheckBox::clicked, this, manejador([this] { chkTodasClick(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmExportFactLista::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!activado_)
        muestro_error_y_sigo(QString(), [this] { FormActivate(); });
}

void TfrmExportFactLista::FormActivate(const QDate &hoy)
{
    activado_ = true;
    setWindowTitle(tipo == 2   ? QStringLiteral("Seleccione Recibos a Exportar")
                   : tipo == 3 ? QStringLiteral("Seleccione Notas de Credito a Exportar")
                               : QStringLiteral("Seleccione Facturas a Exportar"));
    lleno_combo(cliente, clientes_.cargo_combo_factura());
    ordeno_combo(cliente);
    cliente->setCurrentIndex(-1);
    monedas->setCurrentIndex(-1);
    desde->setFecha(hoy.addDays(-7));
    hasta->setFecha(hoy);
}

void TfrmExportFactLista::BitBtn1Click()
{
    const int cli = cliente->currentIndex() >= 0 ? doy_objeto_combo(cliente) : 0;
    const int mon = monedas->currentIndex() >= 0 ? doy_objeto_combo(monedas) : 0;
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return desde->fecha().isValid(); }, desde,
                                      QStringLiteral("La fecha inicial es incorrecta"))
                               .exijo([this] { return hasta->fecha().isValid(); }, hasta,
                                      QStringLiteral("La fecha final es incorrecta"))
                               .primera()))
        return;
    fdesde = desde->fecha();
    fhasta = hasta->fecha();
    const Reportes::Exportables que = tipo == 2   ? Reportes::Exportables::Recibos
                                      : tipo == 3 ? Reportes::Exportables::Creditos
                                                  : Reportes::Exportables::Facturas;
    lleno_lista(Lista, factura::filas_lista(reportes_.filas_a_exportar(que, fdesde, fhasta, cli, mon)));
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
        Lista->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        Lista->topLevelItem(i)->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TfrmExportFactLista::chkTodasClick()
{
    const Qt::CheckState estado = chkTodas->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i)
        Lista->topLevelItem(i)->setCheckState(0, estado);
}

void TfrmExportFactLista::okClick()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return !elegidos().isEmpty(); }, Lista,
                                      QStringLiteral("Debe seleccionar al menos una factura."))
                               .primera()))
        return;
    accept();
}

QList<TfrmExportFactLista::Elegido> TfrmExportFactLista::elegidos() const
{
    QList<Elegido> e;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Lista->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            e << Elegido{item->text(0).trimmed(), item->data(0, Qt::UserRole).value<id_en_lista>()};
    }
    return e;
}
