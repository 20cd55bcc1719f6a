// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado de CRTs No Facturados": the CRTs of the transport database that
// are invoiced ("Facturados" ticked) or not yet, of a company (all when none
// is chosen) and issued between two dates (a side left blank, or before 9
// January 1900, is open; a text that is no date is told and lists
// nothing), with their spreadsheet and totals report.
#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class Reportes;
class TListViewEx;
class empresas;
namespace kit {
class EditFecha;
}

class TfrmListadoCrtFacturados : public QDialog {
    Q_OBJECT
public:
    TfrmListadoCrtFacturados(empresas &listaEmpresas, Reportes &reportes, QWidget *parent = nullptr);

    // The invoicing companies into the combo.
    void Cargo_Form();
    // "&Buscar": the dates checked (a failure is told, focuses its field and
    // leaves the list as it was), then the CRTs.
    void BitBtn1Click();
    void btnPlanillaClick();
    void btnReporteClick();

    // The bound a date field gives: its date, or none (invalid).
    static QDate limite(const QDate &fecha);

    QComboBox *empresa;
    kit::EditFecha *fchDesde;
    kit::EditFecha *fchhasta;
    QCheckBox *chkFacturados;
    QPushButton *BitBtn1;
    TListViewEx *lvCrts;
    QPushButton *btnPlanilla;
    QPushButton *btnReporte;
    QPushButton *btnCerrar;

private:
    empresas &empresas_;
    Reportes &reportes_;
    // Whether the list holds invoiced CRTs (none before a search): the
    // report's title says what the list holds, whatever the box shows by
    // then.
    std::optional<bool> facturados_;
};
