// SPDX-License-Identifier: LicenseRef-Orvelina
// "Facturas Anuladas": the annulled invoices of one currency issued in a
// period, and their HTML report. The opener calls CargoForm once before
// showing it. The rows and checks are facturasanuladas.h's.
#pragma once

#include "listings/facturasanuladas.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;
class QToolButton;
class TListViewEx;
class Tmonedas;
class factura;
namespace kit {
class EditFecha;
}

class TfrmFacturasAnuladas : public QDialog {
    Q_OBJECT
public:
    TfrmFacturasAnuladas(factura &facturas, Tmonedas &monedas, QWidget *parent = nullptr);

    // The currencies with none chosen, the period from the first of hoy's
    // month to hoy, the list empty.
    void CargoForm(const QDate &hoy = QDate::currentDate());
    // "Buscar": the list emptied, the checks (a failure is told and focuses
    // its control), the rows.
    void BitBtn1Click();
    // The report of the list as shown, even an empty one, headed by the
    // period and currency the list was searched for; its path.
    QString SpeedButton1Click();

    anuladas::Pedido pedido() const;

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QComboBox *moneda;
    QPushButton *BitBtn1;
    QToolButton *SpeedButton1;
    TListViewEx *lista;

private:
    Tmonedas &monedas_;
    ListadoAnuladas listado_;
    std::optional<anuladas::Pedido> buscado_; // what filled the list
};
