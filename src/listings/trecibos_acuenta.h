// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado - Recibos a Cuenta": the receipt lines paid on account (naming no
// invoice) of receipts that are not annulled (billing/recibo.h,
// filas_lista_a_cuenta); "Reporte" writes them to an HTML report. The main
// window calls cargo_lista before showing it.
#pragma once

#include "entry/tlistviewex.h"

#include <QDialog>

class QPushButton;
class recibo;

class Trecibos_acuenta : public QDialog {
    Q_OBJECT
public:
    explicit Trecibos_acuenta(::recibo &recibos, QWidget *parent = nullptr);

    void cargo_lista();
    void BitBtn1Click();

    TListViewEx *lista;
    QPushButton *BitBtn1;

private:
    ::recibo &recibos_;
};
