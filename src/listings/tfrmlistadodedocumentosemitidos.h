// SPDX-License-Identifier: LicenseRef-Orvelina
// "Documentos emitidos": the invoices and electronic debit notes, receipts,
// credit notes and, when asked, e-withholding receipts issued in a period,
// of a client, currency and CFE type, with the totals of each currency. "Ver"
// shows the chosen document in its own entry form, read only; "Vista previa"
// writes the list with its totals to an HTML report and "Reporte" to a
// spreadsheet, neither changing the list on the screen.
//
// The rows and totals are documentosemitidos.h's; the screen moves them
// between the query and its lists.
#pragma once

#include "entry/objetosentrada.h"
#include "listings/documentosemitidos.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QProgressBar;
class QPushButton;
class TListViewEx;
namespace kit {
class EditFecha;
}

class TfrmListadoDeDocumentosEmitidos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListadoDeDocumentosEmitidos(const ObjetosEntrada &objetos, QWidget *parent = nullptr);

    // The combos and the period as they start: every client, currency and
    // type, the last 30 days up to hoy.
    void FormCreate(const QDate &hoy = QDate::currentDate());
    // Checks the choices (a failure is told and the form stays), asks the
    // query and lists.
    void btnBuscarClick();
    // The documents of docs the choices keep, into the lists.
    void cargo_lista_documentos();
    void cargo_lista_totales();
    // The outputs; each gives the path of what it wrote (empty when it
    // wrote nothing).
    QString btnExcelClick();
    QString btnVistaPreviaClick();
    // The selected row's document in its entry form, read only; nothing
    // without a selection, for a withholding receipt or a document no
    // longer stored.
    void Ver1Click();

    // What the choices on the screen say.
    emitidos::Filtro filtro() const;

    emitidos::documentos docs;
    TTotales totales;

    kit::EditFecha *txtDesde;
    kit::EditFecha *txtHasta;
    QComboBox *cbxCliente;
    QComboBox *cbxMoneda;
    QComboBox *cboTiposCfe;
    QCheckBox *chkVerFacturas;
    QCheckBox *chkVerRecibos;
    QCheckBox *chkVerNotasDeCredito;
    QCheckBox *chkVerAnulados;
    QCheckBox *chkVerResguardos;
    QPushButton *btnBuscar;
    TListViewEx *lstDocumentos;
    QMenu *pop;
    QAction *Ver1;
    TListViewEx *listaTotales;
    QProgressBar *bar;
    QPushButton *btnVistaPrevia;
    QPushButton *btnExcel;
    QPushButton *btnCancelar;

private:
    // The list on the screen with its totals, as the outputs write it.
    orv::Listado listado_con_totales() const;

    // The texts of a client, currency and period: those the list was
    // searched for head the outputs, whatever the choices say by then.
    struct Buscado {
        QString cliente, moneda, desde, hasta;
    };
    Buscado elegido() const; // as the choices say now

    ObjetosEntrada o_;
    ListadoEmitidos listado_;
    std::optional<Buscado> buscado_;
};
