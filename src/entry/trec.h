// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt entry form ("Recibo") with its payment dialog ("Forma de
// Pago") and commission dialog ("Definir comision"). The form edits its
// own copies of the shared receipt and instruments: lines paying the
// client's pending invoices or amounts on account, each with its commission,
// and the instruments received in any currency. OK checks it, saves the
// receipt with its instruments, hands both to the shared objects (nothing
// else changes them), makes its PDF when a receipt template is at
// hand and mails it when the settings ask for it. It runs no SQL of its
// own.
//
// How it is opened:
//   new receipt   inicializo the receipt, inicializar the instruments;
//                 alta true; nuevo(): the counter's number, the date today;
//                 show.
//   show a saved  cargo the receipt and cargo_pagos its instruments; alta
//                 false; cargo_form; show.
#pragma once

#include "entry/objetosentrada.h"

#include <QDialog>
#include <memory>

class Pago;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
namespace kit {
class EditFecha;
}

class Trec : public QDialog {
    Q_OBJECT
public:
    explicit Trec(const ObjetosEntrada &objetos, QWidget *parent = nullptr);
    ~Trec() override;
    // The receipt and instruments the form edits: its own copies of the
    // shared ones.
    recibo &documento() { return *o_.recibos; }
    Pagos &instrumentos() { return *o_.pagos; }

    // A new receipt: the counter's next number (editable only when the
    // counter does not number by itself), today, the client free.
    void nuevo();
    // The form's copies of the shared receipt and instruments taken again (a
    // saved one), and the controls from them.
    void cargo_form();
    void recalculo_pagos();
    void SumarPagos();
    void refresco_lineas_recibo();
    void refresco_pagos();

    void clienteChange();
    void monedasChange();
    void SpeedButton1Click();
    void Modificar1Click();
    void Eliminar1Click();
    void ACuenta1Click();
    void Comision1Click();
    void Agregar1Click();
    void Modificar2Click();
    void Eliminar2Click();
    void pagosDblClick();
    void okClick();

    bool alta = false;

    QComboBox *cliente;
    kit::EditFecha *fecha;
    QLineEdit *numero;
    QComboBox *monedas;
    QCheckBox *anulado;
    QPushButton *SpeedButton1;
    QTreeWidget *lineas;
    QTreeWidget *pagos;
    QLineEdit *total;
    QLineEdit *edtPagos;
    QPushButton *ok;
    QPushButton *cancelar;
    QMenu *PopupMenu1;
    QAction *Modificar1;
    QAction *Eliminar1;
    QAction *ACuenta1;
    QAction *Comision1;
    QMenu *PopupMenu2;
    QAction *Agregar1;
    QAction *Modificar2;
    QAction *Eliminar2;

private:
    int moneda_elegida() const;
    // Opens the line dialog on a line; true on OK.
    bool edito_linea(int indice);
    // After the save: the PDF and the mail.
    void despues_de_salvar();

    // o_.recibos and o_.pagos are the form's own copies of the shared
    // receipt and instruments, which take them back only after a save. The
    // paid invoices are read into the form's own invoice object
    // (o_.facturas), never into the shared one.
    ObjetosEntrada o_;
    std::unique_ptr<factura> facturas_;
    recibo *reciboCompartido_ = nullptr;
    Pagos *pagosCompartidos_ = nullptr;
    std::unique_ptr<recibo> reciboCopia_;
    std::unique_ptr<Pagos> pagosCopia_;
    // The currency the instruments were last converted to (0 for none).
    int monedaDePagos_ = 0;
};

class Tpago : public QDialog {
    Q_OBJECT
public:
    Tpago(const ObjetosEntrada &objetos, QWidget *parent = nullptr);

    // The controls from p.
    void cargo_form();
    void cmbDocumentoChange();
    void cmbMonedaChange();
    void okClick();

    // The receipt's currency code: the rate is asked for any other.
    int monedaRecibo = 0;
    Pago *p = nullptr;

    QComboBox *cmbDocumento;
    QLineEdit *edtNumero;
    QComboBox *cmbBanco;
    kit::EditFecha *mskVencimiento;
    QLineEdit *edtImporte;
    QComboBox *cmbMoneda;
    QLineEdit *edtTipoCambio;
    QLineEdit *sucursal;
    QLineEdit *librador;
    QLineEdit *nro_cuenta;
    QPushButton *ok;
    QPushButton *cancelar;

private:
    ObjetosEntrada o_;
    // Each optional field with its label.
    QList<QPair<QWidget *, QWidget *>> campos_;
};

class Tdef_com : public QDialog {
    Q_OBJECT
public:
    explicit Tdef_com(QWidget *parent = nullptr);
    void BitBtn1Click();

    QLineEdit *valor;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *e) override;
};
