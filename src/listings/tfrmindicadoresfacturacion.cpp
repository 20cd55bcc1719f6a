// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmindicadoresfacturacion.h"

#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "data/transaccion.h"
#include "efactura/indicadoresfacturacion.h"
#include "entry/relleno.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The list is filled here, from indicadores_.cargo_lv(), so no separate load call is needed; db is
// only kept, and is used only when "Aceptar" stores.
TfrmIndicadoresFacturacion::TfrmIndicadoresFacturacion(EIndicadores_facturacion &indicadores, DBConn *db,
                                                       QWidget *parent)
    : QDialog(parent), indicadores_(indicadores), db_(db)
{
    kit::preparo(this, "frmIndicadoresFacturacion", QStringLiteral("Indicadores de facturacion"));
    lvIndicadores = kit::control<QTreeWidget>(this, "lvIndicadores");
    lvIndicadores->setHeaderLabels({QStringLiteral("Indicador"), QStringLiteral("Texto"), QStringLiteral("Desde"),
                                    QStringLiteral("Hasta"), QStringLiteral("Monto")});
    lvIndicadores->setRootIsDecorated(false);
    btnAceptar = kit::boton(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnAceptar->setDefault(true);
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(lvIndicadores);
    columna->addLayout(kit::botonera({btnAceptar, btnCancelar}));
    connect(btnAceptar, &QPushButton::clicked, this, &TfrmIndicadoresFacturacion::btnAceptarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Columns are sized after filling, so the widths fit the loaded texts.
    lleno_lista(lvIndicadores, indicadores_.cargo_lv());
    for (int c = 0; c < lvIndicadores->columnCount(); ++c)
        lvIndicadores->resizeColumnToContents(c);
    kit::tamano_cliente(this, {620, 320});
}

void TfrmIndicadoresFacturacion::btnAceptarClick()
{
    // The lambda's work runs under muestro_error_y_sigo, which shows the message with the error on
    // failure; guardado tells whether it got through.
    const bool guardado = muestro_error_y_sigo(QStringLiteral("No se pudieron guardar los indicadores: "), [&] {
        // All rows are written inside one Transaccion on db_, and t.confirmo is reached only after
        // every row has been stored.
        Transaccion t(db_);
        for (int i = 0; i < lvIndicadores->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = lvIndicadores->topLevelItem(i);
            // Every row is written, unchecked ones included, keyed by the indicator code held
            // under Qt::UserRole of column 0.
            indicadores_.set_activo(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
        }
        t.confirmo();
    });
    // On failure the dialog stays open with the ticks as they were, so the user can try again or
    // cancel.
    if (guardado)
        accept();
}
