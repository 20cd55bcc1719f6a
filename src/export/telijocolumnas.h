// SPDX-License-Identifier: LicenseRef-Orvelina
// The column chooser of a report ("Seleccionar columnas"): every column of
// the list, checked; "Generar reporte" gives the list with only the checked
// columns, in their order.
#pragma once

#include "common/listado.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TElijoColumnas : public QDialog {
    Q_OBJECT
public:
    explicit TElijoColumnas(const orv::Listado &lista, QWidget *parent = nullptr);

    // The list with the checked columns.
    orv::Listado elegida() const;

    QListWidget *lstColumnas;
    QPushButton *btnGenerar;

private:
    const orv::Listado &lista_;
};

// Runs the chooser through the dialogs service: the chosen columns after
// "Generar reporte", the list itself when the chooser is closed otherwise.
orv::Listado ElijoColumnasReporte(const orv::Listado &lista);
