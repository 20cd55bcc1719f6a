// SPDX-License-Identifier: LicenseRef-Orvelina
// The print settings of a print job, asked of the clerk: the template (from
// the print program's template list), printing (printer, copies, preview)
// and export (type and file).
#pragma once

#include "report/tvexmundalprintxml.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormPrintParameters : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrintParameters(QWidget *parent = nullptr);

    // Fills the dialog for a job type: its templates, the printers, one copy.
    void cargo_form(const QString &stype);

    // The template of the chosen entry; null when none is chosen.
    const TTemplate *plantilla_elegida() const;
    // What the clerk chose, for the print job.
    ParametrosTrabajo parametros() const;

    // Installs the dialog as the print jobs' question (TVexmundalPrintXML),
    // shown through the dialogs service.
    static void instalo();

    QComboBox *cboplantilla;
    QLabel *path_plantilla;
    QLabel *path_imagenes;
    QCheckBox *impresion;
    QGroupBox *grpimpresin;
    QComboBox *impresora;
    QLineEdit *cant_copias;
    QCheckBox *preview;
    QCheckBox *exportacion;
    QGroupBox *grpexport;
    QComboBox *tipo_exportacion;
    QLineEdit *archivo;
    QToolButton *SpeedButton1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void cboplantillaChange();
    void BitBtn1Click();
    void previewClick();
    void SpeedButton1Click();
    void impresionClick();
    void exportacionClick();

private:
    QList<TTemplate> plantillas_;
};

// Fills the combo with the templates of the list for stype, each item's data
// its position in `plantillas`.
void cargo_plantillas(QComboBox *combo, QList<TTemplate> &plantillas, const QString &stype);
