// SPDX-License-Identifier: LicenseRef-Orvelina
// "Consola SQL": runs again one of the first nineteen upgrade steps of the
// invoicing schema, leaving the stored schema version as it is. The main
// window switches orvelinaFacturacion on before cargo_form; without it the
// screen offers nothing.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class ActualizacionesFacturacion;

class TfrmConsolaSQL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsolaSQL(ActualizacionesFacturacion &actualizaciones, QWidget *parent = nullptr);

    // The steps 1 to 19, each carrying its number, when the flag is on.
    void cargo_form();
    // "Ejecutar": the chosen step once, then "Proceso finalizado." (also
    // with nothing chosen). A failing step shows its error and the choice
    // stays.
    void btnEjecutarActualizacionClick();

    bool orvelinaFacturacion = false;

    QComboBox *cboActualizaciones;
    QPushButton *btnEjecutarActualizacion;
    QPushButton *btnCancelar;

private:
    ActualizacionesFacturacion &actualizaciones_;
};
