// SPDX-License-Identifier: LicenseRef-Orvelina
// The period prompt with a company: two dates, an invoicing currency, a
// company flagged for invoicing and "Solo con Saldo". The opener sets its
// caption; "Aceptar" closes it only when its checks pass (cobranzas.h).
#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class Tmonedas;
class empresas;
namespace kit {
class EditFecha;
}

class Tfecha_mone_cu : public QDialog {
    Q_OBJECT
public:
    Tfecha_mone_cu(Tmonedas &monedas, ::empresas &empresas, QWidget *parent = nullptr);

    // Every time it comes up: both dates today, no currency and no company,
    // the focus on desde.
    void FormActivate(const QDate &hoy = QDate::currentDate());
    void BitBtn1Click();

    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QComboBox *moneda;
    QComboBox *empresas;
    QCheckBox *con_saldo;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *e) override;
};
