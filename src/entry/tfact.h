// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice and debit-note entry form ("Factura"). It edits its own copy
// of the shared invoice (header, lines, CRT links, references) and on OK
// checks it, saves it (number, tables, current account, CFE), hands the
// saved document to the shared invoice and offers its PDF in production or
// its paper print elsewhere. Any other way out leaves the shared invoice as
// it was. It runs no SQL of its own.
//
// How it is opened:
//   new invoice      inicializar the shared invoice; alta true; fecha and
//                    cliente enabled, fecha today; show.
//   new debit note   the same, then formNotaDeDebito.
//   modify           cargo1 the invoice; alta false; modifico true;
//                    cargo_form; show. Once the document is registered as a
//                    CFE, what enters the CFE (client, type, date, currency,
//                    payment, lines, amounts) stays as it is; the addenda and
//                    the references texts can change.
//   duplicate        cargo1, then key and number 0, dates of today; alta
//                    true; cargo_form; fecha and cliente enabled; show.
//   show             cargo1; cargo_form; show (no OK for a numbered one).
// Every way out but a save gives back the CRTs taken while it was open.
#pragma once

#include "entry/objetosentrada.h"

#include <QDate>
#include <QDialog>
#include <QList>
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

class Tfact : public QDialog {
    Q_OBJECT
public:
    explicit Tfact(const ObjetosEntrada &objetos, QWidget *parent = nullptr);
    ~Tfact() override;
    // The invoice the form edits: its own copy of the shared one.
    factura &documento() { return *o_.facturas; }

    // The form's copy of the shared invoice taken again (a saved one, or a
    // copy), and the controls from it.
    void cargo_form();
    // A debit note: kind "D", its references shown.
    void formNotaDeDebito();
    void recalculo_importes();
    // Every activation: the home country.
    void FormActivate();

    void clienteChange();
    void formaPagoChange();
    // The invoice date changed: a due date the form proposed moves with it.
    void fechaChange();
    void tipoCFEChange();
    void monedasChange();
    void cargo_adenda_por_defecto();

    // Lines.
    void Agregar1Click();
    void Modificar1Click();
    void Eliminar2Click();
    void refresco_lineas();
    // CRTs.
    void SelCRTClick();
    void Eliminar1Click();
    void refresco_crts();
    // References of a debit note.
    void Agregar2Click();
    void Eliminar3Click();
    void refresco_referencias();

    void okClick();

    bool alta = false;
    bool modifico = false;
    QString docCfeTipo = QStringLiteral("F");
    int paisLocal = 0;

    QComboBox *cliente;
    QLineEdit *dir;
    QComboBox *tipoCFE;
    QComboBox *formaPago;
    QWidget *PANEL_VENC;
    kit::EditFecha *venc;
    kit::EditFecha *fecha;
    QComboBox *monedas;
    QLineEdit *compraID;
    QCheckBox *chkProforma;
    QTreeWidget *lista;
    QLineEdit *ref;
    QLineEdit *ref2;
    QComboBox *cmbempresas;
    QPlainTextEdit *adenda;
    QTreeWidget *crts;
    QPushButton *SelCRT;
    QWidget *panelReferencias;
    QTreeWidget *lvDocumentosAfectados;
    QWidget *panelExport;
    QComboBox *condicion;
    QComboBox *transporte;
    QComboBox *modalidad;
    QLineEdit *subtotal;
    QLineEdit *iva;
    QLineEdit *total;
    QLabel *aviso;
    QPushButton *ok;
    QPushButton *cancelar;
    QMenu *MenuLineas;
    QAction *Agregar1;
    QAction *Modificar1;
    QAction *Eliminar2;
    QMenu *MenuConoc;
    QAction *Eliminar1;
    QMenu *popRef;
    QAction *Agregar2;
    QAction *Eliminar3;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int resultado) override;

private:
    // The due date the client change proposed (the invoice date plus the
    // client's days of credit) and those days; invalid: none proposed.
    QDate vencPropuesto_;
    int diasCredito_ = 0;
    // The client the form shows, as its last change took it.
    int clienteMostrado_ = 0;
    // The company the first CRT taken put in "Por cuenta y orden de:" and
    // the one shown before it (-1: none); empty: no CRT of this form set it.
    QString empresaDeCrt_;
    int empresaAntesDeCrt_ = -1;
    // The addenda lines the choices last proposed.
    QStringList propuesta_;
    // The addenda lines the choices shown propose.
    QStringList propuesta_adenda();
    QString tipo_elegido() const;
    // The code of a type shown by its name (empty for none), and of several.
    QString codigo_tipo(const QString &nombre) const;
    QStringList codigos_tipos(const QStringList &nombres) const;
    // The CRTs taken since the last save given back (told when that fails).
    void devuelvo_tomados();
    // Once no CRT is left, the company box shows again what it showed
    // before the first CRT put its company there, unless the clerk chose
    // another since.
    void sin_empresa_de_crt();
    // A registered document opened to change it: what enters its CFE locked.
    void bloqueo_cfe();
    // The client, currency and payment the documents referred to were
    // found for stay while there are any; the last one taken off gives them
    // back the state they had.
    void fijo_por_referencias(bool fijo);
    bool fijadoPorReferencias_ = false;
    QList<bool> antesDeReferencias_;
    // After the save: the PDF (production) or the paper print; pdfProforma
    // tells whether the save made a proforma's PDF, pdfPropio whether the
    // file of the CFE's PDF name is the document's (false when the save
    // numbered it and its sending wrote no PDF).
    void despues_de_salvar(bool pdfProforma, bool pdfPropio);
    // Whether the saved document is offered as its PDF: in production, a
    // proforma or a CFE; an invoice of an internal kind (issued before the
    // site went into production) has no CFE PDF and prints on paper.
    bool ofrezco_pdf() const;
    void imprimo_papel();

    // o_.facturas is the form's own copy of the shared invoice, which takes
    // the copy back only after a save.
    ObjetosEntrada o_;
    factura *compartida_ = nullptr;
    std::unique_ptr<factura> copia_;
    bool registrado_ = false;
};
