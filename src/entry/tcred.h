// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit-note entry form ("Nota de Credito"). It edits its own copy of
// the shared credit note: the header, and lines that credit lines of the
// client's invoices with an open balance, entered through the line dialog
// (Tdetalle) one at a time or a whole invoice at once (from the pending
// invoices, Tlist_fact). Beside the lines it keeps what the note takes from
// each invoice (creditoFacturas), so that OK refuses a note that takes more
// than an invoice's open balance. OK saves (number, tables, CFE), hands the
// saved note to the shared one (nothing else changes it) and offers the PDF in production or the paper print elsewhere. It builds no SQL of
// its own.
//
// How it is opened:
//   new note    inicializo the shared note; create (alta true, dated
//               today); show.
//   show        cargo the note; create; alta false; cargo_form; show (read
//               only, no OK).
#pragma once

#include "entry/objetosentrada.h"
#include "entry/reglascredito.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
namespace kit {
class EditFecha;
}

class Tcred : public QDialog {
    Q_OBJECT
public:
    explicit Tcred(const ObjetosEntrada &objetos, QWidget *parent = nullptr);
    ~Tcred() override;
    // The note the form edits: its own copy of the shared one.
    credito &documento() { return *o_.creditos; }

    // The form's copy of the shared note taken again (a saved one), and the
    // controls from it.
    void cargo_form();

    void cmbclienteChange();
    void tipoCFEChange();
    void cmbmonedaChange();
    void cargo_adenda_por_defecto();
    void FactPendientesClick();
    void Agregar1Click();
    void Modificar1Click();
    void lineasDblClick();
    void Eliminar1Click();
    void Eliminartodo1Click();
    void refresco_lineas_credito();
    void okClick();

    // What the note takes from each invoice (lives as long as the form).
    creditoFacturas &afectadas() { return afectadas_; }

    bool alta = true;

    QComboBox *cmbcliente;
    QLineEdit *dir;
    kit::EditFecha *fecha;
    QComboBox *tipoCFE;
    QComboBox *cmbmoneda;
    QComboBox *cmbempresas;
    QCheckBox *anulado;
    QPushButton *FactPendientes;
    QPlainTextEdit *adenda;
    QTreeWidget *lineas;
    QLineEdit *subtotal;
    QLineEdit *iva;
    QLineEdit *total;
    QPushButton *ok;
    QPushButton *cancelar;
    QMenu *PopupMenu1;
    QAction *Agregar1;
    QAction *Modificar1;
    QAction *Eliminar1;
    QAction *Eliminartodo1;

private:
    QString tipo_elegido() const;
    // After the save: the PDF (production) or the paper print; pdfPropio
    // tells whether the file of the CFE's PDF name is the note's (false when
    // the save numbered it and its sending wrote no PDF).
    void despues_de_salvar(bool pdfPropio);
    // Whether the saved note is offered as its PDF: in production, a CFE; a
    // note of the internal kind (issued before the site went into
    // production) has no CFE PDF and prints on paper.
    bool ofrezco_pdf() const;
    void imprimo_papel();

    // o_.creditos is the form's own copy of the shared note, which takes the
    // copy back only after a save. The credited invoices are read into the
    // form's own invoice object (o_.facturas), never into the shared one.
    ObjetosEntrada o_;
    credito *compartida_ = nullptr;
    std::unique_ptr<credito> copia_;
    std::unique_ptr<factura> facturas_;
    creditoFacturas afectadas_;
    // The addenda lines the choices last proposed.
    QStringList propuesta_;
    // The addenda lines the choices shown propose.
    QStringList propuesta_adenda();
};
