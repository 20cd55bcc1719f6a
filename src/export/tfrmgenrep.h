// SPDX-License-Identifier: LicenseRef-Orvelina
// The totals report ("Reporte"): one row per column of a list, with the
// column's sum and average when it is numeric. The clerk picks which fields
// to print (double click, or "Listar" of the row's menu) and, for numeric
// fields, whether their sum and average go to the report ("Mostrar suma",
// "Mostrar promedio"); "Mostrar número de registro" numbers the rows.
// The rules are reportetotales.h.
#pragma once

#include "common/listado.h"
#include "export/reportetotales.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;

class TfrmGenRep : public QDialog {
    Q_OBJECT
public:
    TfrmGenRep(const orv::Listado &lista, const QString &titulo, const QString &subtitulo, const QStringList &numericas,
               QWidget *parent = nullptr);

    // On the selected row; nothing without one.
    void ListarClick();
    void MostrarSumaClick();
    void MostrarPromedioClick();
    // Listar; a numeric field no longer listed loses its sum and average.
    void LstCamposDblClick();
    // The menu's checks and which of its commands the row offers.
    void mnuVerPopup();

    // Writes the report with the choices made; its path.
    QString genero_reporte(bool abrir) const;

    const QList<CampoTotales> &campos() const { return campos_; }

    QLabel *pnlTitulo;
    QLabel *pnlDetalle;
    QTreeWidget *LstCampos;
    QCheckBox *chkNumReg;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QStatusBar *StatusBar1;
    QMenu *mnuVer;
    QAction *Listar;
    QAction *MostrarSuma;
    QAction *MostrarPromedio;

private:
    void muestro(int fila);

    const orv::Listado &lista_;
    QList<CampoTotales> campos_;
};

// Shows the form over the list; on "Aceptar" writes and opens the report
// and gives its path, else an empty text.
QString GeneroReporteTotales(const orv::Listado &lista, const QString &titulo, const QString &subtitulo,
                             const QStringList &numericas);
