// SPDX-License-Identifier: LicenseRef-Orvelina
// The prompt for a client, a currency and a period ("Cuenta Corriente"):
// the caller reads the choice after OK (codigo_cliente, codigo_moneda,
// fdesde, fhasta and the two check boxes).
#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Tmonedas;
class clientes;
namespace kit {
class EditFecha;
}

class Tpido_climon : public QDialog {
    Q_OBJECT
public:
    Tpido_climon(clientes &listaClientes, Tmonedas &monedas, QWidget *parent = nullptr);

    // Every time the prompt comes up: the clients again, the single currency
    // chosen, the last 30 days up to hoy proposed, the focus on desde.
    void FormActivate(const QDate &hoy = QDate::currentDate());
    void okClick();

    int codigo_cliente() const;
    int codigo_moneda() const;

    QDate fdesde;
    QDate fhasta;

    QComboBox *cliente;
    QComboBox *monedas;
    kit::EditFecha *desde;
    kit::EditFecha *hasta;
    QCheckBox *chkVerAnulados;
    QCheckBox *chkSoloConSaldo;
    QLabel *Label5;
    QComboBox *tipo_listado;
    QPushButton *ok;
    QPushButton *cancelar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void una_moneda();

    clientes &clientes_;
};
