// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado Facturas DGI": the period and the options of the tax authority's
// listing. "Listar" checks the period and closes the screen with OK; the
// main window's command then fills the listing and writes its file.
#pragma once

#include "listings/listadodgi.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
namespace kit {
class EditFecha;
}

class TfrmlistadoDGI : public QDialog {
    Q_OBJECT
public:
    // The period starts as the previous month of hoy.
    explicit TfrmlistadoDGI(QWidget *parent = nullptr, const QDate &hoy = QDate::currentDate());

    // "Listar": "Fecha inicial Invalida", "Fecha final Invalida" or "Fecha
    // inicial mayor a fecha final" keep the screen open on the date; a good
    // period closes it with OK.
    void ListarClick();

    // What was chosen (the dates as read by the last good "Listar").
    FiltroDGI filtro() const;
    // 0 "Texto", 1 "Excel".
    int tipo_indice() const;
    bool listar_detalle() const;

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QCheckBox *iva;
    QGroupBox *tipo;
    QRadioButton *texto;
    QRadioButton *excel;
    QCheckBox *chkfacturas;
    QCheckBox *chknotacred;
    QCheckBox *chknotadeb;
    QCheckBox *detalle; // hidden
    QPushButton *btnListar;

private:
    QDate fdesde_, fhasta_;
};
