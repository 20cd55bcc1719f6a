// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado Resguardos": the withholding receipts of a period, of one client
// and one currency when chosen (all otherwise), each with what receipts
// after it annulled of it; "Consultar" opens the selected one read-only in
// its form, "Vista previa" and "Excel" hand the list with three heading
// lines to an HTML report or a spreadsheet.
#pragma once

#include "entry/tfrmresguardo.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

class TfrmListarResguardos : public QDialog {
    Q_OBJECT
public:
    // The receipt form's objects: the shared receipt is the one listed and
    // shown.
    explicit TfrmListarResguardos(const TfrmResguardo::Objetos &o, QWidget *parent = nullptr);

    // The filters as they start: the last 30 days up to hoy, no client, no
    // currency.
    void FormCreate(const QDate &hoy = QDate::currentDate());
    void btnBuscarClick();
    void ConsultarClick();
    void btnVistaPreviaClick();
    void btnExcelClick();

    // The report's heading lines: the client, currency and period of the
    // search that filled the list, whatever the filters hold by then (the
    // filters' own before any search).
    QStringList lineas() const;

    QComboBox *cboClientes;
    QComboBox *cboMonedas;
    QDateEdit *txtfDesde;
    QDateEdit *txtfHasta;
    QPushButton *btnBuscar;
    QTreeWidget *lista;
    QMenu *PopupMenu1;
    QAction *Consultar;
    QPushButton *btnVistaPrevia;
    QPushButton *btnExcel;
    QPushButton *btnCancelar;

private:
    bool hay_items();

    TfrmResguardo::Objetos o_;
    std::optional<QStringList> buscadas_; // the heading lines of the last search
};
