// SPDX-License-Identifier: LicenseRef-Orvelina
// The export picker: the invoices, receipts or credit notes of a client,
// currency and period, each with its check box; the caller exports the
// ticked ones after OK.
#pragma once

#include "transport/id_en_lista.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;
class Reportes;
class TListViewEx;
class Tmonedas;
class clientes;
namespace kit {
class EditFecha;
}

class TfrmExportFactLista : public QDialog {
    Q_OBJECT
public:
    TfrmExportFactLista(clientes &listaClientes, Tmonedas &monedas, Reportes &reportes, QWidget *parent = nullptr);

    // 1 invoices, 2 receipts, 3 credit notes; set before showing.
    int tipo = 1;

    // The caption of the kind, the filters as they start (the last 7 days
    // up to hoy).
    void FormActivate(const QDate &hoy = QDate::currentDate());
    void BitBtn1Click();
    void chkTodasClick();
    void okClick();

    // The ticked rows, in the list's order: the caption is the document's
    // number, the record its key (a receipt's number).
    struct Elegido {
        QString numero;
        id_en_lista id;
    };
    QList<Elegido> elegidos() const;

    QDate fdesde;
    QDate fhasta;

    QComboBox *cliente;
    QComboBox *monedas;
    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QPushButton *BitBtn1;
    TListViewEx *Lista;
    QCheckBox *chkTodas;
    QPushButton *ok;
    QPushButton *cancelar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    clientes &clientes_;
    Reportes &reportes_;
    bool activado_ = false;
};
