// SPDX-License-Identifier: LicenseRef-Orvelina
// The pending-invoice list ("Listado de Facturas"): the invoices a client
// owes, each with its check box; the caller fills the list (each row
// carrying its invoice in id_en_lista), sets the caption and reads the
// checked rows after OK. It looks nothing up itself.
#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;

class Tlist_fact : public QDialog {
    Q_OBJECT
public:
    explicit Tlist_fact(QWidget *parent = nullptr);

    // Every row gets its check box, unticked.
    void pongo_casillas();
    // The keys of the checked rows, in list order.
    QList<int> marcadas() const;

    QLabel *Label1;
    QTreeWidget *lista;
    QPushButton *ok;
    QPushButton *cancelar;
};
