// SPDX-License-Identifier: LicenseRef-Orvelina
// "Buscar Facturas": the invoices whose references, or whose line texts,
// contain a text, of one client and one "cuenta y orden" company when
// chosen, in a period; "Ver" on a row shows the invoice in its entry form
// without letting it change; the list goes to an HTML report or a
// spreadsheet. The rows come from busquedafacturas.h.
#pragma once

#include "entry/objetosentrada.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TListViewEx;
class Tfact;
class factura;
namespace kit {
class EditFecha;
}

class Tbuscar : public QDialog {
    Q_OBJECT
public:
    explicit Tbuscar(const ObjetosEntrada &objetos, QWidget *parent = nullptr, const QDate &hoy = QDate::currentDate());

    // "Buscar".
    void BitBtn1Click();
    // "Ver": the selected row's invoice, shown read-only; nothing without a
    // row.
    void Ver1Click();
    // "Reporte" and "Excel": the file's path; the report is headed by what
    // the search that filled the list looked for.
    QString BitBtn2Click();
    QString BitBtn3Click();

    QComboBox *deref;
    QLineEdit *ref;
    QComboBox *cboClientes;
    QComboBox *cmbempresas;
    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QPushButton *BitBtn1;
    TListViewEx *lista;
    QMenu *pop;
    QAction *Ver1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;

private:
    ObjetosEntrada o_;
    std::optional<QString> buscado_; // the report's subtitle for the last search
};

// The invoice form over the shared invoice as it is loaded, with nothing
// that changes or saves it: no OK, no CRT to take, no line, CRT or
// reference command, nothing to type or choose; a client or a type the
// form does not offer shows as the invoice was saved (the client by its
// saved name, the type by nombreTipo).
void solo_lectura(Tfact &f, const factura &doc, const QString &nombreTipo);
