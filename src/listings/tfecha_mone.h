// SPDX-License-Identifier: LicenseRef-Orvelina
// The period prompt of the collections ("Cobranzas"): two dates and an
// invoicing currency. "Aceptar" closes it only when its checks pass
// (cobranzas.h); the opener then reads the dates and the currency's name.
#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QPushButton;
class Tmonedas;
namespace kit {
class EditFecha;
}

class Tfecha_mone : public QDialog {
    Q_OBJECT
public:
    explicit Tfecha_mone(Tmonedas &monedas, QWidget *parent = nullptr);

    // Every time it comes up: both dates today, no currency, the focus on
    // desde.
    void FormActivate(const QDate &hoy = QDate::currentDate());
    void BitBtn1Click();

    QDate fdesde() const;
    QDate fhasta() const;

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QComboBox *moneda;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *e) override;
};
