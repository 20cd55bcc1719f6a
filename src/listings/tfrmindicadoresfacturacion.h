// SPDX-License-Identifier: LicenseRef-Orvelina
// "Indicadores de facturacion": the billing indicators valid today, each
// checked when active; "Aceptar" stores every row's state, checked or not.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class DBConn;
class EIndicadores_facturacion;

class TfrmIndicadoresFacturacion : public QDialog {
    Q_OBJECT
public:
    // db: the indicators' connection, where "Aceptar" stores every row
    // together.
    TfrmIndicadoresFacturacion(EIndicadores_facturacion &indicadores, DBConn *db, QWidget *parent = nullptr);

    void btnAceptarClick();

    QTreeWidget *lvIndicadores;
    QPushButton *btnAceptar;
    QPushButton *btnCancelar;

private:
    EIndicadores_facturacion &indicadores_;
    DBConn *db_;
};
